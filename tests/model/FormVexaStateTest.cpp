/*
 * Checks the values a fresh state starts with and the growth of its per-tab entries. Those entries
 * are indexed by tab number, which starts at 1, so entry 0 exists but belongs to no tab. Growing
 * must keep what earlier tabs stored.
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

TEST(FormVexaStateTest, PerTabEntriesStartWithTheUnusedEntryGrowWithTabsAndNeverShrink)
{
    FormVexaState state;
    EXPECT_EQ(state.PerTab.length(), 1);

    state.growPerTabArrays(1);
    state.PerTab[1].myDataGewijzigd = 1;
    state.PerTab[1].myUndoActions.UndoPos = 4;

    state.growPerTabArrays(3);
    // Tab 3 needs index 3, hence four entries with the unused one; tab 2 gets its entry along the
    // way.
    EXPECT_EQ(state.PerTab.length(), 4);
    EXPECT_EQ(state.PerTab[1].myUndoActions.UndoPos, 4);
    EXPECT_EQ(state.PerTab[3].myDataGewijzigd, 0);
    EXPECT_EQ(state.PerTab[3].myGPIdataSND_Dist, 0);
    EXPECT_TRUE(state.PerTab[3].myUndoActions.Data.isEmpty());

    // A lower tab number than the highest so far must not cut off tab 3's entry.
    state.growPerTabArrays(2);
    EXPECT_EQ(state.PerTab.length(), 4);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
}

} // namespace
