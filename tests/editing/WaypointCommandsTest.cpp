// The Waypoint menu's commands on the document model: remove, move, make
// first, reverse and the leg toggles, with the page answered by a logging
// stand-in and the questions by a script.
#include "WaypointCommands.h"

#include "DocumentRows.h"
#include "EditingServices.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Dialogs.h"

#include "PointDocumentFixture.h"
#include "ScriptedDialogs.h"

#include <vector>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test fills the lists through Fill, marks rows with Select, calls a command and then
// compares the rows, the page's log and the undo snapshots. In the expected texts of Rows, each
// row reads name:type:icon, so "C:107:2" is point C with type 107 and icon 2.
class WaypointCommands : public PointDocumentWith<SnapshotLog>
{
protected:
    // Points named A, B, … with the given types; each has the note "nA", …
    // and, with sounds, the sound "sA", ….
    void Fill(const QList<int> &types, bool sounds = false)
    {
        // Set before any point is added, because the loop below writes a caption to row i of the
        // sounds list and needs that row to be there.
        if (sounds)
            doc.ListViewSounds.Tag = 1;
        // Points are added with index -1 but then addressed as row i, so the lists must be empty
        // when Fill starts. A test that fills twice has to clear or remove the earlier rows first.
        for (int i = 0; i < types.size(); ++i) {
            const QString name(QChar(u'A' + i));
            // A failed assertion here leaves only Fill, not the calling test. The row number
            // serves as both leading fields, so row 1 is built from "1", "1", "B" and its type,
            // with the note "nB" behind the separator.
            ASSERT_TRUE(AddThisItem(state, -1, name,
                                    MakePointLine(QString::number(i), QString::number(i), name, types[i]) +
                                        QString::fromUtf16(kNoteSeparator) + u'n' + name,
                                    false));
            if (sounds)
                doc.ListViewSounds.Items(i).Caption = u's' + name;
        }
        // The icon shows the point's kind without the leg flags: 1002 gets icon 2 and 105 gets
        // icon 0. All three lists get it, so a command that updates only one of them shows up as a
        // difference.
        for (int i = 0; i < types.size(); ++i)
            for (TListView *l : {&state.ListView1, &doc.ListView2, &doc.ListView1})
                l->Items(i).ImageIndex = BasicWayPointType(types[i]);
        // Leaves no row selected, which the test for an empty selection relies on.
        Select({});
    }
    QString Notes() const { return doc.ListViewNotes.Captions().join(','); }
    QString Sounds() const { return doc.ListViewSounds.Captions().join(','); }
    // Searches the whole call log, so one earlier repaint is enough to make it true. A check that
    // nothing was repainted must come before the step that repaints.
    bool Repainted() const { return !page->calls.filter(QStringLiteral("RepaintMap(")).isEmpty(); }
    // A Tag of 1 on either control counts as locked, so the lock is free only when both have been
    // reset.
    bool Locked() const { return state.UpDown1_.Tag == 1 || state.UpDown2_.Tag == 1; }
};

// --- Remove ---------------------------------------------------------------------

TEST_F(WaypointCommands, RemovingTheLastRowMakesTheNewLastPointADestinationOfItsKind)
{
    // Types 0 to 4 are plain kinds, 5 to 8 are kinds 0 to 3 with skip set, and 100 and 1000 are
    // added for the two swaps. As last row, kind 0 becomes 2 and kind 1 becomes 3: 1105 loses
    // 1100, leaving 5, which turns into 7, and 106 turns into 8.
    const struct
    {
        int lastLeft;
        int type, icon;
    } cases[] = {
        {1105, 7, 2},                                       // skip kept, both swaps dropped
        {0, 2, 2},       {1, 3, 3}, {106, 8, 3}, {4, 4, 4}, // kind 4 stays
        {1002, 1002, 2},                                    // already a destination: unchanged
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastLeft);
        Clear();
        // The actions are compared as a whole list below, so those of the previous case must go
        // first.
        page->sent.clear();
        Fill({0, c.lastLeft, 2});
        Select({2});
        ASSERT_TRUE(RemoveSelectedPoints(state, services, false));
        EXPECT_EQ(TypeOf(1), c.type);
        EXPECT_EQ(state.ListView1.Items(1).ImageIndex, c.icon);
        EXPECT_EQ(doc.ListView2.Items(1).ImageIndex, c.icon);
        EXPECT_EQ(page->Actions(), QStringList{"delete_2"});
        EXPECT_EQ(editing->snapshots.last(), UNDO_DELETE);
        EXPECT_EQ(Notes(), "nA,nB");
    }
}

TEST_F(WaypointCommands, RemovingEveryRowSendsDeleteForOneRowAndRepaintsForSeveral)
{
    // A single removed row is reported to the page by its index, even when it was the only one,
    // and needs no repaint.
    Fill({2});
    Select({0});
    ASSERT_TRUE(RemoveSelectedPoints(state, services, false));
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_EQ(page->Actions(), QStringList{"delete_0"});
    EXPECT_FALSE(Repainted());

    Fill({0, 5, 2});
    Select({0, 1, 2});
    // Drops the "delete_0" of the first half, so that the empty action list below speaks for the
    // removal of several rows alone.
    page->sent.clear();
    ASSERT_TRUE(RemoveSelectedPoints(state, services, false));
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_TRUE(page->Actions().isEmpty());
    EXPECT_TRUE(Repainted());
    EXPECT_TRUE(state.DataGewijzigd);
}

TEST_F(WaypointCommands, RemoveAsksWhenConfirmDeleteIsOnAndANoChangesNothing)
{
    // The wording depends on the document's kind and on one or several rows. The question mark
    // belongs to each text, so a singular question cannot pass for the plural one.
    const struct
    {
        quint8 confirm;
        const char *ext;
        QList<int> rows;
        const char *question; // nullptr: no question
        int answer;
        bool removed;
    } cases[] = {
        {1, ".itn", {1}, "remove the selected waypoint?", MsgBox::IdYes, true},
        {1, ".itn", {0, 1}, "remove the selected waypoints?", MsgBox::IdNo, false},
        {1, ".ov2", {1}, "remove the selected point of interest?", MsgBox::IdNo, false},
        {1, ".ov2", {0, 1}, "remove the selected points of interest?", MsgBox::IdYes, true},
        {0, ".itn", {0, 1}, nullptr, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question ? c.question : "no question");
        Clear();
        editing->snapshots.clear();
        SetKind(c.ext);
        state.ConfirmDelete = c.confirm;
        Fill({0, 0, 0, 2});
        Select(c.rows);
        {
            ScriptedDialogs dialogs;
            if (c.question)
                dialogs.expectMessage(c.question, c.answer);
            EXPECT_EQ(RemoveSelectedPoints(state, services, false), c.removed);
        }
        // Two rows removed from four leave two; after a No all four remain and no snapshot has
        // been taken, so there is no undo step without a change.
        EXPECT_EQ(state.ListView1.Count(), c.removed ? 4 - int(c.rows.size()) : 4);
        // Compared as a std::vector: Qt's == on two empty QList<int> hands memcmp a null pointer.
        EXPECT_EQ(std::vector<int>(editing->snapshots.begin(), editing->snapshots.end()),
                  c.removed ? std::vector<int>{UNDO_DELETE} : std::vector<int>{});
    }
}

TEST_F(WaypointCommands, TheHousekeepingTimerRemovesWithoutASnapshotOtherCallersTakeOne)
{
    // Both senders are plain QObjects that differ in their object name, and the name "Timer1" is
    // what goes with removing without a snapshot.
    Fill({0, 0, 2});
    Select({0, 1, 2});
    QObject timer;
    timer.setObjectName(QStringLiteral("Timer1"));
    services.Editing->M_Waypoint_RemoveClick(&timer);
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_TRUE(editing->snapshots.isEmpty());

    Fill({0, 2});
    Select({1});
    QObject item;
    item.setObjectName(QStringLiteral("M_Waypoint_Remove"));
    services.Editing->M_Waypoint_RemoveClick(&item);
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_DELETE});
}

TEST_F(WaypointCommands, NothingSelectedRemovesNothing)
{
    Fill({0, 2});
    EXPECT_FALSE(RemoveSelectedPoints(state, services, false));
    EXPECT_EQ(state.ListView1.Count(), 2);
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

// --- Move -------------------------------------------------------------------------

TEST_F(WaypointCommands, MovingPastTheEndDoesNothingAndLeavesTheLockFree)
{
    // The fourth argument is the time of the call and the third is true for down, false for up.
    // The block's lower row is already last, so neither of its rows moves. A refused move must not
    // take the lock, or it would hold up the next valid one.
    Fill({0, 0, 2});
    Select({1, 2});
    EXPECT_FALSE(MoveSelectedPoints(state, services, true, 1000));
    Select({0});
    EXPECT_FALSE(MoveSelectedPoints(state, services, false, 1000));
    EXPECT_FALSE(Locked());
    EXPECT_EQ(doc.ListView2.Captions().join(','), "A,B,C");
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST_F(WaypointCommands, SeparatedRowsMoveOneRowEachAndRepaintWithTheLockFreed)
{
    // A trades places with B and C with D, giving B,A,D,C,E. The selection follows the points to
    // rows 1 and 3, so the same command can be repeated at once.
    Fill({0, 0, 0, 0, 2});
    Select({0, 2});
    ASSERT_TRUE(MoveSelectedPoints(state, services, true, 1000));
    EXPECT_EQ(doc.ListView2.Captions().join(','), "B,A,D,C,E");
    EXPECT_EQ(Notes(), "nB,nA,nD,nC,nE");
    EXPECT_TRUE(state.ListView1.Items(1).Selected && state.ListView1.Items(3).Selected);
    EXPECT_TRUE(page->Actions().isEmpty());
    EXPECT_TRUE(Repainted());
    EXPECT_FALSE(Locked());
    // One snapshot covers the whole command, although two points moved.
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
}

TEST_F(WaypointCommands, ABlockOfRowsMovesUpTogether)
{
    // C and D step over B as one block. B, filled with type 0, ends up last and so becomes type 2.
    Fill({0, 0, 0, 2}, true);
    Select({2, 3});
    ASSERT_TRUE(MoveSelectedPoints(state, services, false, 1000));
    EXPECT_EQ(doc.ListView2.Captions().join(','), "A,C,D,B");
    EXPECT_EQ(Sounds(), "sA,sC,sD,sB");
    EXPECT_EQ(TypeOf(3), 2); // the new last row is the destination
}

TEST_F(WaypointCommands, OneRowMoveHoldsTheLockUntilThePageConfirmsOrTimeRunsOut)
{
    // The message names the old and the new row, so "move_1_2" takes row 1 to row 2.
    Fill({0, 0, 0, 2});
    Select({1});
    ASSERT_TRUE(MoveSelectedPoints(state, services, true, 1000));
    EXPECT_EQ(page->Actions(), QStringList{"move_1_2"});
    EXPECT_TRUE(Locked());

    // A second F11 before the page confirms is ignored.
    EXPECT_FALSE(MoveSelectedPoints(state, services, true, 1000 + kMoveLockTimeoutMs - 1));
    // The refused call came one unit before the time-out, so only the first move shows. At exactly
    // 1000 plus the time-out the lock no longer counts, and the next call succeeds.
    EXPECT_EQ(doc.ListView2.Captions().join(','), "A,C,B,D");

    // The lock frees itself after its time-out.
    ASSERT_TRUE(MoveSelectedPoints(state, services, false, 1000 + kMoveLockTimeoutMs));
    EXPECT_EQ(page->Actions(), (QStringList{"move_1_2", "move_2_1"}));

    // The page's confirmation frees it at once.
    ReleaseMoveLock(state);
    // The following move comes just one unit after the one that took the lock, so it can succeed
    // only because of the release, not through the time-out.
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(MoveSelectedPoints(state, services, true, 1000 + kMoveLockTimeoutMs + 1));
}

// --- Reverse and make first ----------------------------------------------------------

TEST_F(WaypointCommands, ReverseCarriesEachLegsFlagsToItsNewStartAndKeepsNotesAndSounds)
{
    // Flags sit on the row where a leg starts. B's 105 describes the leg from B to C, which now
    // starts at C: C keeps kind 2 and takes over skip and 100, giving 107. C's 1000 moves to D in
    // the same way, and A, now last, becomes 2.
    Fill({0, 105, 1002, 2}, true);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("reverse the route", MsgBox::IdYes);
        ASSERT_TRUE(ReverseRoute(state, services));
    }
    EXPECT_EQ(Rows(), "D:1000:0 C:107:2 B:0:0 A:2:2");
    EXPECT_EQ(Notes(), "nD,nC,nB,nA");
    EXPECT_EQ(Sounds(), "sD,sC,sB,sA");
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
    EXPECT_TRUE(Repainted());
}

TEST_F(WaypointCommands, APoiListReversesWithoutAQuestion)
{
    SetKind(".ov2");
    Fill({2, 0, 0});
    ScriptedDialogs dialogs; // any message would fail
    ASSERT_TRUE(ReverseRoute(state, services));
    EXPECT_EQ(Rows(), "C:0:0 B:0:0 A:2:2");
}

TEST_F(WaypointCommands, ReverseOfAShortRouteOrADeclinedOneChangesNothing)
{
    // One point is too few to reverse, so a notice with OK appears instead of the question.
    Fill({2});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("at least two waypoints", MsgBox::IdOk);
        EXPECT_FALSE(ReverseRoute(state, services));
    }
    Clear();
    Fill({0, 2});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("reverse the route", MsgBox::IdNo);
        EXPECT_FALSE(ReverseRoute(state, services));
    }
    EXPECT_EQ(Rows(), "A:0:0 B:2:2");
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST_F(WaypointCommands, MakeFirstRotatesTheRouteAndTheOldPreviousRowEndsIt)
{
    // Rows 2 and 3 move in front of rows 0 and 1. D goes from 1102 to 1100, losing its kind but
    // not its flags, while B goes from 100 to 2, as no leg starts at the last row.
    Fill({0, 100, 0, 1102}, true);
    Select({2});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("start of your route", MsgBox::IdYes);
        ASSERT_TRUE(MakeFirstPoint(state, services));
    }
    // The old destination D is on the way now: a waypoint that keeps its
    // leg's choices; the route has one destination, its end.
    EXPECT_EQ(Rows(), "C:0:0 D:1100:0 A:0:0 B:2:2");
    EXPECT_EQ(Notes(), "nC,nD,nA,nB");
    EXPECT_EQ(Sounds(), "sC,sD,sA,sB");
    EXPECT_EQ(state.ListView1.ItemIndex(), 0);
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
}

TEST_F(WaypointCommands, MakeFirstOnTheFirstRowKeepsEverythingAndADeclineChangesNothing)
{
    // The first row is still asked about and the command reports success, but A keeps its 105
    // because the order does not change.
    Fill({105, 0, 2});
    Select({0});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("start of your route", MsgBox::IdYes);
        ASSERT_TRUE(MakeFirstPoint(state, services));
    }
    EXPECT_EQ(Rows(), "A:105:0 B:0:0 C:2:2");

    Select({1});
    // Emptied so that the check at the end covers the declined call alone.
    editing->snapshots.clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("start of your route", MsgBox::IdNo);
        EXPECT_FALSE(MakeFirstPoint(state, services));
    }
    EXPECT_EQ(Rows(), "A:105:0 B:0:0 C:2:2");
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

// --- Leg toggles ----------------------------------------------------------------------

TEST_F(WaypointCommands, SwapAndSkipTogglesOneFlagAndTellsThePage)
{
    // Kind 1 toggles skip, kind 2 toggles 100 and kind 3 toggles 1000. Skipping 2 gives 7, and
    // 1007 goes back to 2 without its 1000. Kind 4 does not survive the round trip: it becomes 5,
    // and 5 becomes 0.
    const struct
    {
        int type, kind, result;
        const char *command;
    } cases[] = {
        {0, 1, 5, "skipWaypoint_"},    {0, 2, 100, "swapHW_"},     {0, 3, 1000, "swapTR_"},
        {2, 1, 7, "skipWaypoint_"},    {2, 2, 102, "swapHW_"},     {2, 3, 1002, "swapTR_"},
        {4, 1, 5, "skipWaypoint_"},    {4, 2, 104, "swapHW_"},     {4, 3, 1004, "swapTR_"},
        {5, 1, 0, "skipWaypoint_"},    {5, 2, 105, "swapHW_"},     {5, 3, 1005, "swapTR_"},
        // Skipping drops both avoid flags, whichever way it goes.
        {100, 1, 5, "skipWaypoint_"},  {102, 1, 7, "skipWaypoint_"}, {1000, 1, 5, "skipWaypoint_"},
        {1100, 1, 5, "skipWaypoint_"}, {1100, 2, 1000, "swapHW_"},  {1100, 3, 100, "swapTR_"},
        {105, 1, 0, "skipWaypoint_"},  {105, 2, 5, "swapHW_"},      {105, 3, 1105, "swapTR_"},
        {1007, 1, 2, "skipWaypoint_"}, {1007, 2, 1107, "swapHW_"},  {1007, 3, 7, "swapTR_"},
        {1105, 1, 0, "skipWaypoint_"}, {1006, 1, 1, "skipWaypoint_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kind %2").arg(c.type).arg(c.kind).toStdString());
        Clear();
        page->sent.clear();
        editing->snapshots.clear();
        state.DataGewijzigd = 0;
        // The tested point sits in the middle, so the rule that turns the last row into a
        // destination does not alter its type.
        Fill({0, c.type, 2});
        Select({1});
        ASSERT_TRUE(SwapAndSkip(state, services, c.kind));
        EXPECT_EQ(TypeOf(1), c.result);
        // The page receives the row and the complete new type, not just the flag: type 0 with kind
        // 2 sends "swapHW_1_100".
        EXPECT_EQ(page->Actions(),
                  QStringList{QString::fromLatin1(c.command) + "1_" + QString::number(c.result)});
        EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
        EXPECT_TRUE(state.DataGewijzigd);
    }
}

TEST_F(WaypointCommands, SwapAndSkipNeedsExactlyOneSelectedRow)
{
    // Two selected rows and none are both refused, without a change to the types or a message to
    // the page.
    Fill({0, 0, 2});
    Select({0, 1});
    EXPECT_FALSE(SwapAndSkip(state, services, 1));
    Select({});
    EXPECT_FALSE(SwapAndSkip(state, services, 2));
    EXPECT_EQ(Rows(), "A:0:0 B:0:0 C:2:2");
    EXPECT_TRUE(page->Actions().isEmpty());
}

TEST_F(WaypointCommands, SelectAllSelectsEveryRowAndClosePopUpTellsThePage)
{
    // The selection has to reach the document's own list as well as the visible one, so both are
    // counted.
    Fill({0, 0, 2});
    ASSERT_TRUE(SelectAllPoints(state, services));
    EXPECT_EQ(state.ListView1.SelCount(), 3);
    EXPECT_EQ(doc.ListView1.SelCount(), 3);
    ClosePopUp(state, services);
    EXPECT_TRUE(page->Actions().contains("CloseInfoWindow"));
}

} // namespace
