/*
 * Checks the values a fresh state starts with and how its per-tab arrays follow the number of
 * tabs. Tab numbers count from 1 and serve directly as indexes, so an array's length is the
 * highest tab count asked for plus one, and entry 0 stays unused.
 */
#include "FormVexaState.h"

#include "Colours.h"

#include <gtest/gtest.h>

namespace {

TEST(FormVexaStateTest, StartValuesThatAreNotZero)
{
    const FormVexaState state;
    EXPECT_EQ(state.BusyOpeningApp, 1);
    EXPECT_EQ(state.ListUpdate, 1);
    EXPECT_EQ(state.MakeUndo, 1);
    EXPECT_EQ(state.findNames, 1);
    EXPECT_EQ(state.FindGarminFolderNames, 1);
    EXPECT_EQ(state.AllowRightClick, 1);
    EXPECT_EQ(state.ItemRename, -1);
    EXPECT_EQ(state.myActiveMouseTab, -1);
    EXPECT_EQ(state.VersionHtmlFile, "version0_x64.html");
    // Tab colours as red, green, blue.
    EXPECT_EQ(ColorToWebColor(state.clActiveTab), "#C4E9F2");
    EXPECT_EQ(ColorToWebColor(state.clInactiveTab), "#FFFFFF");
    EXPECT_EQ(ColorToWebColor(state.clMouseTab), "#DBF1F7");
    EXPECT_EQ(state.PrevInst, 0);
    EXPECT_EQ(state.BusyOpeningFileOnCommandLine, 0);
}

TEST(FormVexaStateTest, PerTabArraysStartWithTheUnusedEntryGrowWithTabsAndNeverShrink)
{
    FormVexaState state;
    EXPECT_EQ(myBestandsNaamCaption.length(), 1);
    EXPECT_EQ(state.myUndoActions.length(), 1);

    // Room must be made before tab 1 is written: until this call the arrays hold entry 0 alone.
    // The three values set next are the ones looked for again after the later calls.
    state.growPerTabArrays(1);
    myBestandsNaamCaption[1] = "/routes/first";
    state.myDataGewijzigd[1] = 1;
    state.myUndoActions[1].UndoPos = 4;

    state.growPerTabArrays(3);
    for (int length :
         {myBestandsNaamCaption.length(), state.myExtNameCaption.length(),
          state.myDataGewijzigd.length(), state.myGPXTracks.length(), state.myElevationWaypoints.length(),
          state.myElevationTracks.length(), state.myUndoActions.length(), state.myGPIdataSND.length(),
          state.myGPIdataSND_File.length(), state.myGPIdataSND_Dist.length(), state.myBMWPlaatje.length()})
        EXPECT_EQ(length, 4);
    EXPECT_EQ(myBestandsNaamCaption[1], "/routes/first");
    EXPECT_EQ(state.myUndoActions[1].UndoPos, 4);
    EXPECT_EQ(state.myDataGewijzigd[3], 0);
    EXPECT_EQ(state.myGPIdataSND_Dist[3], 0);
    EXPECT_TRUE(state.myUndoActions[3].Data.isEmpty());

    // Asking for two tabs after three must leave the length at 3 + 1 = 4 and the entry of tab 1 as
    // it was.
    state.growPerTabArrays(2);
    EXPECT_EQ(myBestandsNaamCaption.length(), 4);
    EXPECT_EQ(state.myDataGewijzigd[1], 1);
}

} // namespace
