/*
 * Checks how ExpandWaypoints turns the track between two waypoints into extra shaping points. The
 * fixture holds the application state, recording services and one document. Load fills the
 * document's parallel lists and the main list, a test passes a track string and a scripted
 * progress object, and the lists and service logs are compared afterwards. A RouteFiles service
 * that only records lets the tests see the lists as the expansion left them; one test puts the
 * real reduce in its place. The cancel tests stop the work at a counted question and expect the
 * lists as they were loaded.
 */
#include "ExpandWaypoints.h"

#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "ProcessMessages.h"
#include "Services.h"
#include "UndoActions.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's components by name, as the reduce command's sender.
class NamedComponents : public ServicesMainWindow
{
public:
    // Makes a new object on each call, even for a name asked before. The name is what the reduce
    // log later shows as sender, as in M_File_ReduceClick(M_File_Expand).
    QObject *Component(const QString &name) override
    {
        auto *object = new QObject(&owner);
        object->setObjectName(name);
        return object;
    }
    // Parent of the objects handed out, so they live as long as this service and are deleted with
    // it.
    QObject owner;
};

// Cancel pressed at the n-th question (0: never).
class ScriptedProgress : public ExpandProgress
{
public:
    explicit ScriptedProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    // Counts first and compares after: with cancelAt 2 the first question gives 1 == 2, no, and
    // the second 2 == 2, yes. The count is at least 1 here, so 0 never matches. The match is
    // exact, so a question after the cancelling one is answered no again.
    bool Cancelled() override { return ++asked_ == cancelAt_; }
    int asked() const { return asked_; }

private:
    int cancelAt_, asked_ = 0;
};

// One waypoint as spread over the lists. The line holds longitude, latitude, name and type, each
// closed by a bar; the name is repeated in its own list and must agree with the line.
struct Point
{
    QString line, name, note;
};

class ExpandWaypointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.MainWindow.replace(std::make_unique<NamedComponents>());
        state.CurrentFormMaps = &form;
    }

    // Adds one row per point to each of four lists, so row i is the same waypoint everywhere. The
    // sounds list is left empty; tests that need it fill it themselves with the same number of
    // rows.
    void Load(const QList<Point> &points)
    {
        for (const Point &p : points) {
            form.ListView1.Add().Caption = p.line;
            form.ListView2.Add().Caption = p.name;
            form.ListViewNotes.Add().Caption = p.note;
            state.ListView1.Add().Caption = p.name;
        }
    }

    // The state keeps a plain pointer to the form below. Members are destroyed in reverse order,
    // so the form goes first and the pointer must not be followed during teardown.
    FormVexaState state;
    Services services;
    TFormMaps form{1};
};

// Coordinates are degrees times 100000 with the longitude first: 410000|5210000 is the track point
// (52.1, 4.1), where the latitude comes first.
const QList<Point> kTwo = {{"410000|5210000|Start|2|", "Start", "first"},
                           {"490000|5290000|End|2|", "End", ""}};
// The names carry old numbers on purpose: with numbering on, 7 and 8 must be replaced by the new
// row numbers 1 and 5, not kept in front of them.
const QList<Point> kTwoNumbered = {{"410000|5210000|7 Start|2|", "7 Start", "first"},
                                   {"490000|5290000|8 End|2|", "8 End", ""}};
const QList<Point> kThree = {{"410000|5210000|Start|2|", "Start", ""},
                             {"450000|5250000|Middle|0|", "Middle", ""},
                             {"490000|5290000|End|2|", "End", ""}};

// A, B, C, D: A is the leg's start, the document point itself.
const QString kLegABCD = "(52.1, 4.1),(52.2, 4.2),( 52.3 ,4.3 ),(52.4, 4.4)_";

// One row of the table below. The points are loaded, the numbering goes into AutoNumbering.Tag,
// and lines and names are the full expected lists in row order, the end points included.
struct ExpandCase
{
    const char *what;
    QList<Point> points;
    QString tracks;
    int numbering;
    QStringList lines;
    QStringList names;
};

class ExpandCases : public ExpandWaypointsTest, public ::testing::WithParamInterface<ExpandCase>
{
};

// The maximum of 25 lies above the row count of each case, and the recording service does not
// touch the lists, so what is compared is purely the expansion's result.
TEST_P(ExpandCases, BuildsTheListsBeforeTheReduce)
{
    const ExpandCase &c = GetParam();
    Load(c.points);
    state.AutoNumbering.Tag = c.numbering;
    ScriptedProgress progress;
    ASSERT_EQ(ExpandWaypoints(state, services, c.tracks, 25, progress), ExpandResult::Expanded);

    EXPECT_EQ(form.ListView1.Captions(), c.lines);
    EXPECT_EQ(form.ListView2.Captions(), c.names);
    EXPECT_EQ(state.ListView1.Captions(), c.names);
    // Must stop the test on a mismatch, because the next two checks index into this list.
    ASSERT_EQ(form.ListViewNotes.Count(), c.lines.size());
    EXPECT_EQ(form.ListViewNotes.Items(0).Caption, c.points.first().note);
    // Row 1 is either an inserted point or Middle, which was loaded without a note. In both cases
    // the note of the first waypoint must not have slid down.
    EXPECT_EQ(form.ListViewNotes.Items(1).Caption, "");
}

// Legs end with an underscore and the first vertex of a leg is the waypoint itself, so A, B, C, D
// adds three rows: 2 + 3 = 5. A last vertex equal to the next waypoint is dropped too: (52.90000,
// 4.90000) is End at 490000|5290000, which leaves only 52.5. A leg of one vertex adds nothing but
// still uses up its waypoint, so the second leg's 52.6 lands after Middle. Surplus legs and
// trailing text are ignored. The descriptions become test names, so they must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Tracks, ExpandCases,
    ::testing::Values(
        ExpandCase{"OneLegFourVertices",
                   kTwo,
                   kLegABCD,
                   0,
                   {"410000|5210000|Start|2|", "420000|5220000|*****|0|", "430000|5230000|*****|0|",
                    "440000|5240000|*****|0|", "490000|5290000|End|2|"},
                   {"Start", "*****", "*****", "*****", "End"}},
        ExpandCase{"Numbering",
                   kTwoNumbered,
                   kLegABCD,
                   1,
                   {"410000|5210000|1 Start|2|", "420000|5220000|2 *****|0|", "430000|5230000|3 *****|0|",
                    "440000|5240000|4 *****|0|", "490000|5290000|5 End|2|"},
                   {"1 Start", "2 *****", "3 *****", "4 *****", "5 End"}},
        ExpandCase{"NoPointOnTheNextPoint",
                   kTwo,
                   "(52.1, 4.1),(52.5, 4.5),(52.90000, 4.90000)_",
                   0,
                   {"410000|5210000|Start|2|", "450000|5250000|*****|0|", "490000|5290000|End|2|"},
                   {"Start", "*****", "End"}},
        ExpandCase{"SinglePointLegAddsNothing",
                   kThree,
                   "(52.1, 4.1)_(52.5, 4.5),(52.6, 4.6)_",
                   0,
                   {"410000|5210000|Start|2|", "450000|5250000|Middle|0|", "460000|5260000|*****|0|",
                    "490000|5290000|End|2|"},
                   {"Start", "Middle", "*****", "End"}},
        ExpandCase{"FewerLegsKeepEveryPoint",
                   kThree,
                   "(52.1, 4.1),(52.2, 4.2)_",
                   0,
                   {"410000|5210000|Start|2|", "420000|5220000|*****|0|", "450000|5250000|Middle|0|",
                    "490000|5290000|End|2|"},
                   {"Start", "*****", "Middle", "End"}},
        ExpandCase{"MoreLegsStopAtTheLastPoint",
                   kTwo,
                   "(52.1, 4.1),(52.2, 4.2)_(52.9, 4.9),(53.0, 5.0)_text after the last leg",
                   0,
                   {"410000|5210000|Start|2|", "420000|5220000|*****|0|", "490000|5290000|End|2|"},
                   {"Start", "*****", "End"}}),
    [](const ::testing::TestParamInfo<ExpandCase> &info) { return std::string(info.param.what); });

// Type 1102 gives icon 2 and type 3 gives icon 3. The inserted row between them has type 0 and so
// icon 0, in both of the document's lists.
TEST_F(ExpandWaypointsTest, IconIsTheLastDigitOfTheType)
{
    Load({{"410000|5210000|Start|1102|", "Start", ""}, {"490000|5290000|End|3|", "End", ""}});
    ScriptedProgress progress;
    ExpandWaypoints(state, services, "(52.1, 4.1),(52.2, 4.2)_", 25, progress);
    ASSERT_EQ(form.ListView1.Count(), 3);
    for (auto [row, icon] : {std::pair{0, 2}, {1, 0}, {2, 3}}) {
        EXPECT_EQ(form.ListView1.Items(row).ImageIndex, icon) << row;
        EXPECT_EQ(form.ListView2.Items(row).ImageIndex, icon) << row;
    }
}

// Comparing the whole logs also fails on a second undo point or a second reduce. The maximum given
// as argument must end up in MyMaxWayPoints.
TEST_F(ExpandWaypointsTest, SnapshotFirstThenTheReduceToTheMaximum)
{
    Load(kTwo);
    ScriptedProgress progress;
    ExpandWaypoints(state, services, kLegABCD, 3, progress);
    EXPECT_EQ(services.Editing->calls, QStringList{QString("MaakUndoPunt(%1)").arg(UNDO_ADD)});
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"M_File_ReduceClick(M_File_Expand)"});
    EXPECT_EQ(state.MyMaxWayPoints, 3);
}

// The reduce, noting whether the polling timers were paused when it ran.
class PauseNotingReduce : public ServicesRouteFiles
{
public:
    // Samples the pause depth at the moment of the call; after ExpandWaypoints has returned it
    // would tell nothing about the reduce.
    void M_File_ReduceClick(QObject *) override { depth = ProcessMessagesPauseDepth(); }
    // Not a possible outcome of the check for 0, so the test also fails when the reduce is never
    // called.
    int depth = -1;
};

TEST_F(ExpandWaypointsTest, ReduceRunsWithThePollingTimersRunning)
{
    Load(kTwo);
    auto reduce = std::make_unique<PauseNotingReduce>();
    // Taken before the move, since the unique_ptr is empty afterwards and the services own the
    // object from then on.
    PauseNotingReduce *noted = reduce.get();
    services.RouteFiles.replace(std::move(reduce));
    ScriptedProgress progress;
    ExpandWaypoints(state, services, kLegABCD, 3, progress);
    EXPECT_EQ(noted->depth, 0);
}

// The expansion and the real reduce: the reduce thins the shaping points in
// the same busy window, which names them.
class NamingProgress : public ScriptedProgress
{
public:
    // Ignores the coordinates and the default name and answers from the number alone, so the
    // expected names show in which order the points were named.
    QString GetName(const QString &, const QString &, const QString &, int number) override
    {
        return "Road " + QString::number(number);
    }
};

// Six vertices add five points, which makes seven rows. The maximum of 4 leaves Start, two shaping
// points and End, and the two that remain are named 1 and 2.
TEST_F(ExpandWaypointsTest, TheReduceThinsAndNamesInTheBusyWindow)
{
    Load(kTwo);
    services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    state.growPerTabArrays(1);
    state.CurrentMaxWayPoints = 255;
    NamingProgress progress;
    const QString track = "(52.1, 4.1),(52.2, 4.2),(52.3, 4.3),(52.4, 4.4),(52.5, 4.5),(52.6, 4.6)_";
    ASSERT_EQ(ExpandWaypoints(state, services, track, 4, progress), ExpandResult::Expanded);
    EXPECT_EQ(form.ListView2.Captions(), QStringList({"Start", "Road 1", "Road 2", "End"}));
    EXPECT_EQ(state.ListView1.Captions(), form.ListView2.Captions());
    // Skips the two coordinate fields, so the check covers the name and type without fixing which
    // of the five shaping points survive.
    EXPECT_EQ(form.ListView1.Items(1).Caption.section('|', 2), "Road 1|0|");
    EXPECT_EQ(state.ExpandBusy, nullptr) << "only while the reduce runs";
}

// The second question falls while the track is still being read, before a list has been touched.
// The reduce must not run on a cancelled expansion.
TEST_F(ExpandWaypointsTest, CancelWhileReadingChangesNothing)
{
    Load(kTwo);
    ScriptedProgress progress(2);
    EXPECT_EQ(ExpandWaypoints(state, services, kLegABCD, 3, progress), ExpandResult::CancelledReading);
    EXPECT_EQ(form.ListView1.Captions(), QStringList({kTwo[0].line, kTwo[1].line}));
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"Start", "End"}));
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

TEST_F(ExpandWaypointsTest, CancelWhileRebuildingRestoresListsAndSelection)
{
    Load(kThree);
    // Goes together with a filled sounds list, as in SoundsStayRowAligned; the other tests leave
    // both alone.
    form.ListViewSounds.Tag = 1;
    for (const char *sound : {"a.wav", "", "c.wav"})
        form.ListViewSounds.Add().Caption = sound;
    // Selected in the main list alone, yet after the cancel the same row is expected to be
    // selected in the document's lists as well.
    state.ListView1.Items(1).Selected = true;
    state.ListView1.setItemFocused(1);
    // Three shaping points are read (three questions), then the rebuild is
    // cancelled at its third row.
    ScriptedProgress progress(6);
    EXPECT_EQ(ExpandWaypoints(state, services, "(52.1, 4.1),(52.2, 4.2),(52.3, 4.3)_(52.5, 4.5),(52.6, 4.6)_",
                              3, progress),
              ExpandResult::CancelledRebuilding);
    // Covers the first, middle and last row of the four lists, so a restore that selects too much
    // fails as well as one that selects nothing.
    for (const TListView *list : {&form.ListView1, &form.ListView2, &form.ListViewNotes, &state.ListView1}) {
        ASSERT_EQ(list->Count(), 3);
        EXPECT_FALSE(list->Items(0).Selected);
        EXPECT_TRUE(list->Items(1).Selected);
        EXPECT_FALSE(list->Items(2).Selected);
    }
    EXPECT_EQ(form.ListView1.Captions(), QStringList({kThree[0].line, kThree[1].line, kThree[2].line}));
    EXPECT_EQ(form.ListView2.Captions(), QStringList({"Start", "Middle", "End"}));
    EXPECT_EQ(form.ListViewSounds.Captions(), QStringList({"a.wav", "", "c.wav"}));
    EXPECT_EQ(state.ListView1.ItemFocused(), 1);
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

// The three inserted rows get empty sounds. Without them end.wav would sit at row 1 and belong to
// the first shaping point instead of End.
TEST_F(ExpandWaypointsTest, SoundsStayRowAligned)
{
    Load(kTwo);
    form.ListViewSounds.Tag = 1;
    form.ListViewSounds.Add().Caption = "start.wav";
    form.ListViewSounds.Add().Caption = "end.wav";
    ScriptedProgress progress;
    ExpandWaypoints(state, services, kLegABCD, 25, progress);
    EXPECT_EQ(form.ListViewSounds.Captions(), QStringList({"start.wav", "", "", "", "end.wav"}));
}

// Two ways to have no document: no current form at all, and a form whose lists are empty. Neither
// may leave an undo point behind.
TEST_F(ExpandWaypointsTest, NoDocumentDoesNothing)
{
    ScriptedProgress progress;
    state.CurrentFormMaps = nullptr;
    EXPECT_EQ(ExpandWaypoints(state, services, kLegABCD, 25, progress), ExpandResult::NoDocument);
    state.CurrentFormMaps = &form;
    EXPECT_EQ(ExpandWaypoints(state, services, kLegABCD, 25, progress), ExpandResult::NoDocument);
    EXPECT_TRUE(services.Editing->calls.isEmpty());
}

} // namespace
