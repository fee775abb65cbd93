// The marks of points to visit and visited on a document of the real editing
// service: the types and icons they leave, the page commands, the undo
// snapshots and the hand-over to the mark buttons' click.
#include "NavigationMarks.h"

#include "PointDocumentFixture.h"

#include "UndoActions.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// The tests share one body over two editing services: SnapshotLog lists the kinds of undo snapshot
// asked for, while EditingServices really undoes. The base depends on the template parameter, so
// its members need "this->" inside this class.
template <class Editing>
class Marks : public PointDocumentWith<Editing>
{
protected:
    // Plain objects handed over as the pressed button; besides their address only the object name,
    // given in SetUp, tells them apart.
    QObject markW1, markB1;

    void SetUp() override
    {
        PointDocumentWith<Editing>::SetUp();
        markW1.setObjectName("MarkW1");
        markB1.setObjectName("MarkB1");
    }
    // Points named P0, P1 … with these types, the selected rows as given.
    void Points(const QList<int> &types, const QList<int> &selected)
    {
        // The document's first list gets the whole point line, its second list and the visible
        // list only the name. All three get the same icon, and a notes row is added for each point
        // so that the lists keep equal lengths. The change flag is cleared last, so a test sees
        // only what its own call changes.
        this->Clear();
        for (int i = 0; i < types.size(); ++i) {
            const QString name = QStringLiteral("P%1").arg(i);
            const QString line = MakePointLine(QString::number(400000 + i), "5200000", name, types[i]);
            for (auto [list, caption] :
                 {std::pair{&this->doc.ListView1, line}, {&this->doc.ListView2, name}, {&this->state.ListView1, name}}) {
                TListItem &item = list->Add();
                item.Caption = caption;
                item.ImageIndex = BasicWayPointType(types[i]);
            }
            this->doc.ListViewNotes.Add();
        }
        this->Select(selected);
        this->state.DataGewijzigd = 0;
    }
    // "type:icon" a row, with the icons of the document's two lists checked
    // against the visible list's.
    QString Types() const
    {
        // The icon follows the type's last digit, with 5 to 9 counted as 0 to 4: 1103 and 8 both
        // show icon 3, 1005 shows 0.
        QStringList rows;
        for (int i = 0; i < this->doc.ListView1.Count(); ++i) {
            const int icon = this->state.ListView1.Items(i).ImageIndex;
            EXPECT_EQ(this->doc.ListView1.Items(i).ImageIndex, icon) << i;
            EXPECT_EQ(this->doc.ListView2.Items(i).ImageIndex, icon) << i;
            rows.append(QStringLiteral("%1:%2").arg(this->TypeOf(i)).arg(icon));
        }
        return rows.join(u' ');
    }
    int Repaints() const { return int(this->page->calls.filter("RepaintMap").size()); }
};

using MarksLogged = Marks<SnapshotLog>;
using MarksWithUndo = Marks<EditingServices>;

// A selected point takes the new kind but keeps its higher digits and its 5: with kind 0, 1102
// becomes 1100 and 7 becomes 5. Visited points after the first selected one go back to their
// unvisited type, so 1 becomes 0, 1006 becomes 1005 and 8 becomes 7, while a visited point before
// it stays. One selected point is sent to the page as "switch_row_type"; several cause one repaint
// instead.
TEST_F(MarksLogged, ToVisitKeepsSkipAndAvoidAndResetsLaterVisitedPoints)
{
    const struct Case
    {
        const char *what;
        QList<int> types, selected;
        int kind;
        const char *after;
        QStringList actions;
        int repaints;
    } cases[] = {
        {"several selected, waypoint", {3, 1102, 1, 7, 1006}, {1, 3}, 0, "3:3 1100:0 0:0 5:0 1005:0", {}, 1},
        {"several selected, destination", {0, 1, 0}, {0, 2}, 2, "2:2 0:0 2:2", {}, 1},
        {"one visited destination, waypoint", {0, 3, 1}, {1}, 0, "0:0 0:0 0:0", {"switch_1_0"}, 0},
        {"one already of the kind", {1, 5, 8}, {1}, 0, "1:1 5:0 7:2", {"switch_1_5"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Points(c.types, c.selected);
        // The cases share one fixture, so the logs start empty after the rows are set up and hold
        // only what the command does.
        editing->snapshots.clear();
        page->sent.clear();
        page->calls.clear();
        WaypointOrDestinationToVisit(state, services, c.kind);
        EXPECT_EQ(Types(), c.after);
        EXPECT_EQ(page->Actions(), c.actions);
        EXPECT_EQ(Repaints(), c.repaints);
        // However many points change, the command takes one snapshot and so is one undo step.
        EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
        EXPECT_EQ(state.DataGewijzigd, 1);
        EXPECT_EQ(state.MarkW1.Down, c.kind == 0);
        EXPECT_EQ(state.M_Waypoint_Mark_W1.Checked, c.kind == 0);
        EXPECT_EQ(state.MarkB1.Down, c.kind == 2);
        EXPECT_EQ(state.M_Waypoint_Mark_B1.Checked, c.kind == 2);
    }
}

// The selected point and those before it become visited, each in its own kind: 1102 turns into
// 1103 and 7 into 8. Types 4 and 9 are left alone, as is the row after the selection. If the
// button's kind differs from an unvisited point's, the kind is switched first, with its own
// snapshot and page command: 0 becomes 2, then 3.
TEST_F(MarksLogged, VisitedMarksThePointAndThoseBeforeIt)
{
    const struct Case
    {
        const char *what;
        QList<int> types;
        int selected;
        bool destinationButton;
        const char *after;
        QList<int> snapshots;
        QStringList actions;
    } cases[] = {
        {"waypoint button on a waypoint", {0, 1102, 7, 4, 9, 0, 0}, 5, false, "1:1 1103:3 8:3 4:4 9:4 1:1 0:0",
         {UNDO_RENAME}, {}},
        {"destination button on a waypoint", {0, 0, 0}, 1, true, "1:1 3:3 0:0", {UNDO_RENAME, UNDO_RENAME},
         {"switch_1_2"}},
        // Already visited of the other kind: the point keeps its kind.
        {"waypoint button on a visited destination", {0, 3}, 1, false, "1:1 3:3", {UNDO_RENAME}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Points(c.types, {c.selected});
        editing->snapshots.clear();
        page->sent.clear();
        WaypointOrDestinationVisited(state, services, c.destinationButton ? &markB1 : &markW1);
        EXPECT_EQ(Types(), c.after);
        EXPECT_EQ(editing->snapshots, c.snapshots);
        EXPECT_EQ(page->Actions(), c.actions);
        // The note for the following click is kept in MarkW1's Tag, also when the destination
        // button was pressed.
        EXPECT_EQ(state.MarkW1.Tag, 1) << "the click only shows the kind";
        EXPECT_EQ(state.DataGewijzigd, 1);
    }
}

// The press leaves a Tag that the next click uses up: 2 means release both buttons, 1 means show
// the kind only. The click must then put the Tag back to 0, or a later ordinary click would be
// swallowed as well.
TEST_F(MarksLogged, TheClickAfterAShiftPressOnlyShowsOrReleasesTheButtons)
{
    // Two selected: nothing changes, and the click releases both buttons.
    Points({0, 2, 2}, {1, 2});
    // Set down beforehand, so that the released state checked below has to come from the click.
    state.MarkW1.Down = state.M_Waypoint_Mark_W1.Checked = true;
    WaypointOrDestinationVisited(state, services, &markW1);
    EXPECT_EQ(state.MarkW1.Tag, 2);
    WaypointOrDestinationToVisit(state, services, 0);
    EXPECT_EQ(Types(), "0:0 2:2 2:2");
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_EQ(state.MarkW1.Tag, 0);
    EXPECT_FALSE(state.MarkW1.Down || state.MarkB1.Down);
    EXPECT_FALSE(state.M_Waypoint_Mark_W1.Checked || state.M_Waypoint_Mark_B1.Checked);
    EXPECT_EQ(state.DataGewijzigd, 0);

    // One selected: the click shows the pressed kind and marks nothing more.
    Points({0, 2}, {1});
    WaypointOrDestinationVisited(state, services, &markB1);
    // Drops the snapshots of the press, so that an empty log shows that the click took none.
    editing->snapshots.clear();
    WaypointOrDestinationToVisit(state, services, 2);
    EXPECT_EQ(Types(), "1:1 3:3");
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_TRUE(state.MarkB1.Down && state.M_Waypoint_Mark_B1.Checked);
    EXPECT_FALSE(state.MarkW1.Down);
    EXPECT_EQ(state.MarkW1.Tag, 0);
}

// The Tag has to stay 0 when the press does nothing; otherwise the next click would be taken for
// the second half of a shift press. The second half of the test has a selected row but no current
// document.
TEST_F(MarksLogged, WithoutDocumentOrSelectionNothingHappens)
{
    Points({0, 3}, {});
    WaypointOrDestinationToVisit(state, services, 2);
    WaypointOrDestinationVisited(state, services, &markW1);
    EXPECT_EQ(state.MarkW1.Tag, 0);
    Select({1});
    state.CurrentFormMaps = nullptr;
    WaypointOrDestinationToVisit(state, services, 2);
    WaypointOrDestinationVisited(state, services, &markW1);
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_EQ(Types(), "0:0 3:3");
    EXPECT_EQ(state.DataGewijzigd, 0);
}

// The waypoint button on the destination 1002 first makes it 1000 and then 1001, and row 0 becomes
// visited along with the second step. The first undo therefore brings back both visited marks, the
// second the kind. Comparing the whole lines at the end also covers names and coordinates.
TEST_F(MarksWithUndo, AShiftPressOnADestinationIsUndoneInTwoSteps)
{
    Points({0, 1002, 2}, {1});
    const QStringList lines = doc.ListView1.Captions();
    WaypointOrDestinationVisited(state, services, &markW1);
    EXPECT_EQ(Types(), "1:1 1001:1 2:2");
    EXPECT_EQ(page->Actions(), QStringList{"switch_1_1000"});

    services.Editing->DoUndo();
    EXPECT_EQ(Types(), "0:0 1000:0 2:2");
    services.Editing->DoUndo();
    EXPECT_EQ(Types(), "0:0 1002:2 2:2");
    EXPECT_EQ(doc.ListView1.Captions(), lines);
}

} // namespace
