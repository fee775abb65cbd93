// The Size submenu and the POI sort: the thinning grid, the reduce in each of
// its modes (with the converter hand-over and the point-count dialog played
// by fakes), the expansion's own thinning with its name lookup, the enabling
// of Split and Expand, and Split writing real part files.
#include "SizeCommands.h"

#include "RouteFilesServices.h"

#include "ExpandProgress.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "WaypointListServices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both ends are included when the step meets them: Range(0, 9) has ten rows, Range(0, 264, 4) has
// 67.
QList<int> Range(int from, int to, int step = 1)
{
    QList<int> rows;
    for (int i = from; i <= to; i += step)
        rows << i;
    return rows;
}

TEST(ReduceKeptRowsTest, TheGridKeepsEveryStepAndTheEnds)
{
    // 300 rows to 100: every fourth row until 200 are gone, the rest up to
    // the last but one, and the last.
    const QList<int> expected = Range(0, 264, 4) + Range(267, 299);
    EXPECT_EQ(ReduceKeptRows(300, 100), expected);

    const struct
    {
        int rows, target;
        // For 10 rows to 5 the grid keeps 0, 3 and 6 and drops 1, 2, 4, 5 and 7. That is the
        // surplus of five, so 8 and 9 stay as they are.
        QList<int> kept;
    } cases[] = {
        {10, 5, {0, 3, 6, 8, 9}}, {10, 10, Range(0, 9)}, // at the count: nothing removed
        {10, 50, Range(0, 9)},                           // above it
        {10, 2, {0, 9}},          {10, 1, {0, 9}},       // a target below 2 counts as 2
        {10, 0, {0, 9}},          {1, 1, {0}},           {0, 5, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReduceKeptRows(c.rows, c.target), c.kept) << c.rows << " to " << c.target;
}

TEST(ReduceKeptRowsTest, OutsideExpandingEveryReduceEndsAtTheTarget)
{
    // With 2 rows the inner loop has no target to try, so the first real case is 9 rows to 2.
    for (int rows = 2; rows <= 120; rows += 7) {
        for (int target = 2; target < rows; target += 5) {
            const QList<int> kept = ReduceKeptRows(rows, target);
            // An assertion that stops the test, since first() and last() below need a list that is
            // not empty.
            ASSERT_EQ(kept.size(), target) << rows << " to " << target;
            EXPECT_EQ(kept.first(), 0);
            EXPECT_EQ(kept.last(), rows - 1);
            EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
        }
    }
}

TEST(ReduceKeptRowsTest, ExpandingThinsShapingPointsAndKeepsTheEarlierOnes)
{
    // Points at 0, 10 and 20 with shaping points between them.
    QList<bool> shaping(21, true);
    // Three earlier points and 18 shaping points. A target of 7 leaves four places for shaping
    // points.
    shaping[0] = shaping[10] = shaping[20] = false;
    const QList<int> kept = ReduceKeptRows(21, 7, &shaping);
    EXPECT_EQ(kept.size(), 7);
    EXPECT_TRUE(kept.contains(0) && kept.contains(10) && kept.contains(20));

    // Earlier points alone over the target: they go from the end, the
    // destination stays.
    QList<bool> none(10, false);
    // No row is a shaping point here, so the six surplus rows have to come from the earlier
    // points: 3 to 8 go, and 9 stays as the destination.
    EXPECT_EQ(ReduceKeptRows(10, 4, &none), (QList<int>{0, 1, 2, 9}));
    // Never more than the target.
    for (int target = 2; target < 21; ++target)
        EXPECT_LE(ReduceKeptRows(21, target, &shaping).size(), target) << target;
}

TEST(ReduceDistanceOfTest, TheLengthAfterTwoTabs)
{
    // The number is taken from behind the second tab and cut at the decimal point, not rounded.
    EXPECT_EQ(ReduceDistanceOf("Distance:\t\t123.4 km"), 123);
    // Text of the right shape with no number in it gives 0, which differs from the nullopt for
    // text of the wrong shape.
    EXPECT_EQ(ReduceDistanceOf("\t\tabc.4 km"), 0);
    EXPECT_EQ(ReduceDistanceOf("\t\t123 km"), std::nullopt) << "no decimal point";
    EXPECT_EQ(ReduceDistanceOf("\t123.4 km"), std::nullopt);
    // The decimal point alone is not enough; something like " km" has to follow the number.
    EXPECT_EQ(ReduceDistanceOf("\t\t123.4"), std::nullopt);
    EXPECT_EQ(ReduceDistanceOf(""), std::nullopt);
}

// --- The commands on a document.

class SizeEditing : public ServicesEditing
{
public:
    explicit SizeEditing(FormVexaState &state) : state_(state) {}
    // An answer of 0 plays a cancelled dialog, and it is the default for both.
    int reduceAnswer = 0, expandAnswer = 0;
    void ShowFormReduceWaypoints() override
    {
        ServicesEditing::ShowFormReduceWaypoints();
        // The reduce command reads the chosen count from the Tag of its own menu item, so the fake
        // leaves it there after the base class has recorded the call.
        state_.M_File_Reduce.Tag = reduceAnswer;
    }
    void ShowFormMaxWaypoints() override
    {
        ServicesEditing::ShowFormMaxWaypoints();
        // The expansion takes its count from this field and not from a Tag.
        state_.MyMaxWayPoints = expandAnswer;
    }

private:
    FormVexaState &state_;
};

class SizeFormats : public ServicesFormats
{
public:
    // True claims that the converter did the reduction. The fake leaves the rows alone, so an
    // unchanged row count proves that the built-in thinning was skipped.
    bool converterAnswer = false;
    bool TRAILPRESS(int count, bool fromWeb, bool expanding) override
    {
        ServicesFormats::TRAILPRESS(count, fromWeb, expanding);
        return converterAnswer;
    }
};

class SizePlanning : public ServicesPlanning
{
public:
    explicit SizePlanning(FormVexaState &state) : state_(state) {}
    QList<int> counts; // empty: the dialog is cancelled
    // The split dialog, answered with the counts.
    void ShowFormSplitRoute() override
    {
        record("ShowFormSplitRoute");
        for (int count : counts) {
            // Name and count are appended as a pair, because the two lists are parallel: one entry
            // in both for a part.
            state_.NieuweInhoud << QString("part");
            state_.NieuweInhoudAantalItems << count;
        }
    }

private:
    FormVexaState &state_;
};

class SizeMapPage : public ServicesMapPage
{
public:
    explicit SizeMapPage(FormVexaState &state) : state_(state) {}
    // Stands for a map page that has finished loading; while it is false the tracks are not to be
    // relied on.
    bool verified = false;
    bool cancelTracks = false; // the user cancels the route-track window
    QString tracks;
    bool MapPageLoaded(TFormMaps *) override { return verified; }
    QString getMyTracks(const TListView &list, bool force) override
    {
        // Raises the flag during the call, as a user closing the window would. It is not lowered
        // here when cancelTracks is false.
        if (cancelTracks)
            state_.CancelCreatingTracks = 1;
        return ServicesMapPage::getMyTracks(list, force);
    }
    QString CurrentPageField(const QString &field) override
    {
        // Called for its recording; the value it returns is dropped in favour of the one below.
        ServicesMapPage::CurrentPageField(field);
        return field == "separatedtracks" ? tracks : QString();
    }

private:
    FormVexaState &state_;
};

class SizeFiles : public RouteFilesServices
{
public:
    using RouteFilesServices::RouteFilesServices;
    QStringList opened;
    bool BestandOpenenInTab(const QString &path) override
    {
        // Notes the path instead of opening a tab, so tests can check which parts would be opened
        // and in what order. The file commands themselves are the real ones.
        opened << path;
        return true;
    }
};

// The busy window of an expansion: names from a table, the skip button
// pressed before a given row.
class SizeBusy : public ExpandProgress
{
public:
    // The row counter starts at 0 and only grows, so -1 means that the button is not pressed.
    int skipAtRow = -1;
    int row = 0;
    QStringList asked;
    bool Cancelled() override { return false; }
    // The row is simply the number of calls so far, which is what SkipPressed compares with
    // skipAtRow.
    void Advance() override { ++row; }
    bool SkipPressed() override { return row == skipAtRow; }
    QString GetName(const QString &lat, const QString &lon, const QString &, int number) override
    {
        asked << lat + "," + lon;
        // The number makes the names differ, and the word "Street" lets a test count the names
        // that came from a lookup.
        return "Street " + QString::number(number);
    }
};

// Builds one row as four fields, each closed by a bar. Line(3, 0) gives "500003|5000003|P3|0|";
// the last field is the kind of the point.
QString Line(int i, int type = 0, const QString &name = QString())
{
    return QString("%1|%2|%3|%4|")
        .arg(500000 + i)
        .arg(5000000 + i)
        .arg(name.isEmpty() ? "P" + QString::number(i) : name)
        .arg(type);
}

class SizeCommandsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    // Plain pointers to the fakes below. The services own the objects, so a pointer is good only
    // until that service is replaced again.
    SizeFiles *files = nullptr;
    SizeEditing *editing = nullptr;
    SizeFormats *formats = nullptr;
    SizePlanning *planning = nullptr;
    SizeMapPage *page = nullptr;
    // Plain objects that stand for the senders of a command. They differ in nothing but their
    // object name, so the name is what selects the mode of the reduce.
    QObject menuItem, saveAs, mainWindow, expandItem;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        menuItem.setObjectName("M_File_Reduce");
        saveAs.setObjectName("M_File_SaveAs");
        mainWindow.setObjectName("FormVexa");
        expandItem.setObjectName("M_File_Expand");
        state.growPerTabArrays(1);
        state.CurrentMaxWayPoints = 255;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
        state.VexaDocLocatie = dir.filePath("routes") + "/";
        // The folder does not exist in a fresh temporary directory; it is the one proposed for a
        // document without a name.
        QDir().mkpath(state.VexaDocLocatie);
        auto f = std::make_unique<SizeFiles>(state, services);
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        files = f.get();
        services.RouteFiles.replace(std::move(f));
        auto e = std::make_unique<SizeEditing>(state);
        editing = e.get();
        services.Editing.replace(std::move(e));
        auto fo = std::make_unique<SizeFormats>();
        formats = fo.get();
        services.Formats.replace(std::move(fo));
        auto p = std::make_unique<SizePlanning>(state);
        planning = p.get();
        services.Planning.replace(std::move(p));
        auto m = std::make_unique<SizeMapPage>(state);
        page = m.get();
        services.MapPage.replace(std::move(m));
        // A global, not part of the state, so TearDown has to clear it or a later test would see
        // the path of a deleted directory.
        PadDocCaption = dir.path() + "/";
        // Keeps the GPX version question away from tests that write GPX files; the cancel test
        // switches it on for itself.
        WriteMyProfileString("Options", "GpxFormatAsk", "0");
        Document("Route", ".itn", 10);
    }
    void TearDown() override
    {
        PadDocCaption.clear();
        // Settings are not part of the fixture, so the limits and lookup switches a test wrote are
        // emptied here.
        for (const char *key : {"MaxWayPoints", "MaxWayPointsG", "MAutoRetrieve", "MAutoRetrieve2"})
            WriteMyProfileString("Options", key, "");
    }

    void Document(const QString &base, const QString &ending, const QStringList &lines)
    {
        // An empty base makes an unnamed document; any other is placed in the temporary directory,
        // so real files can be written beside it.
        state.SetDocumentName(doc, base.isEmpty() ? QString() : dir.filePath(base), ending);
        // Both modified flags start at 0. A test that needs a modified document has to set them
        // after this call.
        state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 0;
        doc.lblGPXFormat.Tag = 1;
        // The sounds list is cleared but not filled again below, so documents start as routes
        // without sounds.
        for (TListView *list :
             {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &doc.ListViewSounds, &state.ListView1})
            list->Clear();
        for (const QString &line : lines) {
            // The lists are parallel: row n of each belongs to the same point. The name is the
            // third field of the line, so the rows kept can be recognised by name afterwards.
            doc.ListView1.Add().Caption = line;
            doc.ListView2.Add().Caption = line.section('|', 2, 2);
            doc.ListViewNotes.Add().Caption = "note " + line.section('|', 2, 2);
            state.ListView1.Add().Caption = line.section('|', 2, 2);
        }
    }
    void Document(const QString &base, const QString &ending, int rows)
    {
        QStringList lines;
        // The last row gets kind 2 and the others kind 1, so that a reset of the kinds to 0 can be
        // seen.
        for (int i = 0; i < rows; ++i)
            lines << Line(i, i == rows - 1 ? 2 : 1);
        Document(base, ending, lines);
    }
    QStringList Names() const { return doc.ListView2.Captions(); }
    bool Asked(ServiceCalls &service, const QString &call) const
    {
        // Looks for a part of the recorded text: "MaakUndoPunt" finds the call with whatever
        // argument, "MaakUndoPunt(3)" just that one.
        return service.calls.filter(call).size() > 0;
    }
};

TEST_F(SizeCommandsTest, TheDialogsCountIsKeptAndEveryKindReset)
{
    editing->reduceAnswer = 5;
    // Notes shorter than the points count their missing rows as empty.
    while (doc.ListViewNotes.Count() > 3)
        doc.ListViewNotes.Delete(doc.ListViewNotes.Count() - 1);
    services.RouteFiles->M_File_ReduceClick(&menuItem);

    // The same rows as in the grid test for 10 to 5.
    EXPECT_EQ(Names(), (QStringList{"P0", "P3", "P6", "P8", "P9"}));
    // Three notes were left for ten points. The count still ends at five, so the notes stay
    // aligned with the points.
    EXPECT_EQ(doc.ListViewNotes.Count(), 5);
    EXPECT_EQ(doc.ListView1.Items(0).Caption, Line(0, 0)) << "the first row loses its kind";
    // The destination ends with kind 2, and its ImageIndex follows the kind.
    EXPECT_EQ(doc.ListView1.Items(4).Caption, Line(9, 2));
    EXPECT_EQ(doc.ListView1.Items(4).ImageIndex, 2);
    EXPECT_EQ(state.ListView1.Captions(), Names());
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    // The answer is used up; left in place, it could be taken for the answer of the next reduce.
    EXPECT_EQ(state.M_File_Reduce.Tag, 0);
    EXPECT_TRUE(Asked(*editing, "MaakUndoPunt(3)"));
    EXPECT_TRUE(Asked(*services.MapPage, "RepaintMap"));

    // A target at or above the count only resets kinds.
    Document("Route", ".itn", 10);
    editing->reduceAnswer = 10;
    services.RouteFiles->M_File_ReduceClick(&menuItem);
    EXPECT_EQ(doc.ListView1.Count(), 10);
    // No row was dropped, yet kind 1 became 0.
    EXPECT_EQ(doc.ListView1.Items(3).Caption, Line(3, 0));
}

TEST_F(SizeCommandsTest, ACancelledDialogChangesNothing)
{
    editing->reduceAnswer = 0;
    services.RouteFiles->M_File_ReduceClick(&menuItem);
    EXPECT_EQ(doc.ListView1.Count(), 10);
    // Still kind 1: a cancelled dialog does not reset the kinds either.
    EXPECT_EQ(doc.ListView1.Items(0).Caption, Line(0, 1));
    EXPECT_FALSE(Asked(*editing, "MaakUndoPunt"));
    EXPECT_EQ(state.DataGewijzigd, 0);
}

TEST_F(SizeCommandsTest, EachModeAsksTheConverterOnlyWhereItMay)
{
    const struct
    {
        const char *ending;
        QObject *sender;
        // The menu item takes its count from the dialog, Save as and the main window from the
        // setting; the one not in use is 0.
        int dialog, setting;
        bool converterAnswers;
        bool converterAsked;
        int rows;
        bool snapshot;
    } cases[] = {
        {".itn", &menuItem, 60, 0, false, true, 60, true}, // falls back to the thinning
        {".itn", &menuItem, 60, 0, true, true, 100, true}, // the converter did it
        {".itn", &menuItem, 47, 0, true, false, 47, true}, // below its floor
        {".gpx", &menuItem, 60, 0, true, false, 60, true}, // a GPX document from the menu
        {".gpx", &saveAs, 0, 60, true, true, 100, true},   // from Save as
        {".gpx", &saveAs, 0, 60, false, true, 60, true},
        {".itn", &saveAs, 0, 20, true, false, 20, true},       // below the floor from Save as
        {".itn", &mainWindow, 0, 60, true, false, 60, false},  // unattended, no undo
        {".gpx", &mainWindow, 0, 30, true, false, 100, false}, // GPX limit 250 over the count
        {".itn", &saveAs, 0, 1, true, false, 2, true},         // a setting of 1 keeps two rows
    };
    for (const auto &c : cases) {
        // Fresh rows for each case, since the previous one has thinned them.
        Document("Route", c.ending, 100);
        // The recorded calls would otherwise carry over, and Asked() would find those of an
        // earlier case.
        editing->calls.clear();
        formats->calls.clear();
        editing->reduceAnswer = c.dialog;
        formats->converterAnswer = c.converterAnswers;
        WriteMyProfileString("Options", "MaxWayPoints", QString::number(c.setting));
        services.RouteFiles->M_File_ReduceClick(c.sender);
        const QString what =
            QString(c.ending) + " " + c.sender->objectName() + " " + QString::number(c.dialog);
        EXPECT_EQ(Asked(*formats, "TRAILPRESS"), c.converterAsked) << what.toStdString();
        // When the converter is asked, it gets the count that applies: 60 from the dialog or 60
        // from the setting.
        if (c.converterAsked) {
            EXPECT_TRUE(Asked(*formats,
                              QString("TRAILPRESS(%1, false, false)").arg(c.dialog ? c.dialog : c.setting)));
        }
        // 100 rows mean that the thinning did not run, either because the converter claimed the
        // work or because the limit was above the count.
        EXPECT_EQ(doc.ListView1.Count(), c.rows) << what.toStdString();
        EXPECT_EQ(Asked(*editing, "MaakUndoPunt(3)"), c.snapshot) << what.toStdString();
    }
}

TEST_F(SizeCommandsTest, AProgramInTheDataFolderIsNoConverterAndTheThinningRuns)
{
    // Server archives fill the data folder: a "trailpress" there decides
    // nothing; the launch (here: none installed) answers false.
    WriteBytes(dir.filePath("trailpress"), "#!/bin/sh\n");
    // At 60 the converter is asked, as the table above shows; at 47 it would not be, and this test
    // would say nothing.
    editing->reduceAnswer = 60;
    Document("Route", ".itn", 100);
    services.RouteFiles->M_File_ReduceClick(&menuItem);
    EXPECT_TRUE(Asked(*formats, "TRAILPRESS(60, false, false)"));
    EXPECT_EQ(doc.ListView1.Count(), 60);
}

TEST_F(SizeCommandsTest, GpxLimitAppliesToGpxAndUnnamedGarminDocuments)
{
    WriteMyProfileString("Options", "MaxWayPointsG", "0"); // below 1 counts as 250
    Document("Route", ".gpx", 300);
    // Sent by the main window the command takes its limit from the settings, and for a GPX
    // document that is MaxWayPointsG, not MaxWayPoints.
    services.RouteFiles->M_File_ReduceClick(&mainWindow);
    EXPECT_EQ(doc.ListView1.Count(), 250);
    WriteMyProfileString("Options", "MaxWayPointsG", "1");
    Document("Route", ".gpx", 30);
    services.RouteFiles->M_File_ReduceClick(&mainWindow);
    // A limit of 1 is raised to 2, so start and destination survive.
    EXPECT_EQ(doc.ListView1.Count(), 2);
}

TEST_F(SizeCommandsTest, ExpandingKeepsTheEarlierPointsAndNamesTheShapingOnes)
{
    QStringList lines;
    // Rows 0, 10 and 20 are the earlier points. The 18 between them have kind 0 and the name
    // "*****", which marks them as shaping points still to be named.
    for (int i = 0; i < 21; ++i)
        lines << (i % 10 == 0 ? Line(i, i == 20 ? 2 : 1) : Line(i, 0, "*****"));
    Document("Route", ".itn", lines);
    // With this Tag the sounds list has to grow to one row for a point although it is empty now;
    // the Split test shows the opposite for a route without sounds.
    doc.ListViewSounds.Tag = 1;
    SizeBusy busy;
    // The state keeps a pointer to a local object, so it is set back to null at the end of the
    // test.
    state.ExpandBusy = &busy;
    // Seven places, three of them taken by the earlier points, which leaves four shaping points to
    // be named.
    state.MyMaxWayPoints = 7;
    services.RouteFiles->M_File_ReduceClick(&expandItem);

    ASSERT_EQ(doc.ListView1.Count(), 7);
    // Unlike the reduce from the menu, which sets the kind of the first row to 0.
    EXPECT_EQ(doc.ListView1.Items(0).Caption, Line(0, 1)) << "the first row keeps its kind";
    EXPECT_TRUE(Names().contains("P10"));
    EXPECT_EQ(Names().last(), "P20");
    EXPECT_EQ(Names().filter("Street").size(), 4);
    // The earlier points have names already and are not looked up.
    EXPECT_EQ(busy.asked.size(), 4);
    EXPECT_EQ(doc.ListViewSounds.Count(), 7) << "sounds stay row-aligned";
    EXPECT_FALSE(Asked(*formats, "TRAILPRESS"));
    // The expansion's thinning takes no undo snapshot of its own.
    EXPECT_FALSE(Asked(*editing, "MaakUndoPunt"));

    // The skip button before the third row: the rest get the default.
    Document("Route", ".itn", lines);
    // Assigned in place: the address stays the same, so the pointer in the state is still good,
    // while row and asked start anew.
    busy = SizeBusy();
    busy.skipAtRow = 2;
    state.findNames = 1;
    services.RouteFiles->M_File_ReduceClick(&expandItem);
    // Row 0 is an earlier point and row 1 gets its lookup. The skip comes at row 2, so the other
    // three shaping points get the default name.
    EXPECT_EQ(busy.asked.size(), 1);
    EXPECT_EQ(Names().filter("Waypoint").size(), 3);
    // Skipping switches the lookups off in the state too, not just for the rows of this run.
    EXPECT_EQ(state.findNames, 0);

    // No lookups at all with MAutoRetrieve 0.
    WriteMyProfileString("Options", "MAutoRetrieve", "0");
    Document("Route", ".itn", lines);
    busy = SizeBusy();
    state.findNames = 1;
    services.RouteFiles->M_File_ReduceClick(&expandItem);
    EXPECT_TRUE(busy.asked.isEmpty());
    // The filter minds upper and lower case, so "WayPoint" here and "Waypoint" after a skip are
    // two different defaults.
    EXPECT_EQ(Names().filter("WayPoint").size(), 4);
    state.ExpandBusy = nullptr;
}

TEST_F(SizeCommandsTest, TheRouteLengthBoundsTheExpansion)
{
    // Earlier points alone over the length: lost from the end, start and
    // destination kept.
    Document("Route", ".itn", 10);
    // Set well above the ten rows, so that only the length can cause a reduction.
    state.MyMaxWayPoints = 50;
    // 4.2 km is cut to 4, and four rows remain: the first three and the destination.
    state.saveCurrentDistance = "Length\t\t4.2 km";
    services.RouteFiles->M_File_ReduceClick(&expandItem);
    EXPECT_EQ(Names(), (QStringList{"P0", "P1", "P2", "P9"}));

    // A length of 1 km keeps two rows.
    Document("Route", ".itn", 10);
    // Cut to 1, which is raised to the two rows that a route needs.
    state.saveCurrentDistance = "\t\t1.0 km";
    services.RouteFiles->M_File_ReduceClick(&expandItem);
    EXPECT_EQ(Names(), (QStringList{"P0", "P9"}));
}

TEST_F(SizeCommandsTest, TheSizeSubmenuEnablesSplitAndExpand)
{
    WriteMyProfileString("Options", "MaxWayPoints", "50");
    // Split needs two rows and nothing more. Expand also needs a route, a count below the limit
    // and a road track, though a page that is not ready yet gets the benefit of the doubt.
    const struct
    {
        const char *ending;
        int rows;
        bool verified;
        const char *tracks;
        bool split, expand;
    } cases[] = {
        {".itn", 10, false, "", true, true}, // the page may still deliver a track
        {".itn", 10, true, "", true, false}, // no road track
        {".itn", 10, true, "(1, 2)_", true, true},  {".ov2", 10, true, "(1, 2)_", true, false}, // a POI list
        {".itn", 1, true, "(1, 2)_", false, false}, {".itn", 0, true, "(1, 2)_", false, false},
        {".itn", 50, true, "(1, 2)_", true, false}, // at the limit
        {".itn", 49, true, "(1, 2)_", true, true},
    };
    for (const auto &c : cases) {
        // Clears and refills the document, so an enabled item left by the previous case can be
        // told from a new decision by its row count and ending.
        Document("Route", c.ending, c.rows);
        page->verified = c.verified;
        page->tracks = c.tracks;
        services.RouteFiles->M_File_SizeClick(nullptr);
        EXPECT_EQ(state.M_File_Split.Enabled, c.split) << c.ending << c.rows << c.tracks;
        EXPECT_EQ(state.M_File_Expand.Enabled, c.expand) << c.ending << c.rows << c.tracks;
    }
}

TEST_F(SizeCommandsTest, ExpandNeedsTheTrackAndTheDialogsCount)
{
    // A page still loading, and straight legs (off road, no route service):
    // no road to take points from, which Expand says, and no count asked.
    page->verified = false;
    // A usable track is set on purpose: the refusal must come from the page not being ready, not
    // from the track.
    page->tracks = "(1, 2),(1.2, 2.2),(1.5, 2.5)_";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The map is still loading", MsgBox::IdOk);
        services.RouteFiles->M_File_ExpandClick(nullptr);
    }
    EXPECT_FALSE(Asked(*editing, "ShowFormMaxWaypoints"));
    page->verified = true;
    // Two legs with just their two end points each. Without a point in between there is no road to
    // follow.
    page->tracks = "(1, 2),(1.5, 2.5)_(1.5, 2.5),(2, 3),";
    for (const bool offRoad : {false, true}) {
        // The button is the off-road switch. Its position changes the text of the message, not the
        // refusal.
        doc.SpeedButton18.Down = offRoad;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The route has no calculated road to take points from.", MsgBox::IdOk);
        services.RouteFiles->M_File_ExpandClick(nullptr);
        // Stops the test here if no message came, because the next line reads the first one.
        ASSERT_EQ(dialogs.messagesShown().size(), 1);
        EXPECT_EQ(dialogs.messagesShown()[0].contains("Switch \"Off Road\" off"), offRoad);
    }
    doc.SpeedButton18.Down = false;
    EXPECT_FALSE(Asked(*editing, "ShowFormMaxWaypoints"));

    // One point between the ends of the leg is enough to count as a road.
    page->tracks = "(1, 2),(1.2, 2.2),(1.5, 2.5)_";
    editing->expandAnswer = 0;
    services.RouteFiles->M_File_ExpandClick(nullptr);
    EXPECT_TRUE(Asked(*editing, "ShowFormMaxWaypoints"));
    // An answer of 0 is a cancelled dialog, so the expansion must not start although the track is
    // good.
    EXPECT_FALSE(Asked(*services.MainWindow, "ExpandWaypoints"));
    editing->expandAnswer = 80;
    // Has to be written before the command, which takes over the choice into findNames.
    WriteMyProfileString("Options", "MAutoRetrieve2", "0");
    services.RouteFiles->M_File_ExpandClick(nullptr);
    EXPECT_TRUE(Asked(*services.MainWindow, "ExpandWaypoints((1, 2),(1.2, 2.2),(1.5, 2.5)_, 80)"));
    EXPECT_EQ(state.findNames, 0);
    EXPECT_TRUE(Asked(*services.MainWindow, "EnableEnvironment(true, false)")) << "the window comes back";

    // As the map page writes it: legs joined by "_", the last one ended by
    // ","; the expansion gets every leg closed by "_".
    page->tracks = "(1, 2),(1.5, 2.5)_(1.5, 2.5),(1.7, 2.7),(2, 3),";
    // The first leg is straight and the second has a point in between, so one leg with a road is
    // enough. The closing "," turns into "_".
    services.RouteFiles->M_File_ExpandClick(nullptr);
    EXPECT_TRUE(
        Asked(*services.MainWindow, "ExpandWaypoints((1, 2),(1.5, 2.5)_(1.5, 2.5),(1.7, 2.7),(2, 3)_, 80)"));
}

TEST_F(SizeCommandsTest, SortTakesASnapshotFirst)
{
    Document("List", ".ov2", 0);
    services.RouteFiles->M_File_SortClick(nullptr);
    // With no rows there is nothing to sort, and no useless undo step is made.
    EXPECT_TRUE(editing->calls.isEmpty());
    Document("List", ".ov2", 3);
    services.RouteFiles->M_File_SortClick(nullptr);
    // Compares the whole list, so the order counts too: a snapshot taken after the sort could not
    // bring the old order back.
    EXPECT_EQ(editing->calls, (QStringList{"MaakUndoPunt(2)", "SortPOIs()"}));
}

// --- Split.

QStringList PointsIn(RouteFilesServices &files, const QString &path)
{
    // Reads the file back with the real reader; the second list receives the names.
    TListView l1, l2;
    // A file that cannot be read gives one row with its path, so the comparison fails with a text
    // that says why.
    if (!files.BestandOpenen(path, &l1, &l2, nullptr))
        return {"unreadable " + path};
    return l2.Captions();
}

TEST_F(SizeCommandsTest, AGpxRouteSplitsIntoGpxFilesThatReplaceItsTab)
{
    Document("Tour", ".gpx", 9);
    // Set to 1 so that the zeros checked after the split prove that success clears them.
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    planning->counts = {3, 3, 3};
    page->verified = true;
    // The track belongs to the whole route, and the split has to put it back on the page when the
    // parts are written.
    page->tracks = "(1, 2)_";
    ScriptedDialogs dialogs;
    for (int k = 1; k <= 3; ++k)
        dialogs.expectFileDialog(dir.filePath(QString("Tour (%1).gpx").arg(k)));
    dialogs.expectMessage("Your route has been split succesfully!", MsgBox::IdOk);
    services.RouteFiles->M_File_SplitClick(nullptr);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0);

    const QList<FileDialogRequest> &asked = dialogs.fileDialogsShown();
    // Stops the test before the requests are read by index.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].fileName, "Tour (1).gpx");
    EXPECT_EQ(asked[2].fileName, "Tour (3).gpx");
    EXPECT_EQ(asked[0].folder, dir.path());
    EXPECT_EQ(asked[1].caption, "Split TomTom File - Save Part 2");
    EXPECT_TRUE(asked[0].filter.endsWith("*.gpx"));
    // Part k holds the names from 3k to 3k + 2: P0 to P2, P3 to P5, P6 to P8. No point is repeated
    // where two parts meet.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PointsIn(*files, dir.filePath(QString("Tour (%1).gpx").arg(k + 1))),
                  (QStringList{"P" + QString::number(3 * k), "P" + QString::number(3 * k + 1),
                               "P" + QString::number(3 * k + 2)}));
    EXPECT_TRUE(Asked(*services.MainWindow, "RemoveTab(1)"));
    EXPECT_EQ(files->opened, (QStringList{dir.filePath("Tour (1).gpx"), dir.filePath("Tour (2).gpx"),
                                          dir.filePath("Tour (3).gpx")}));
    EXPECT_EQ(doc.ListView1.Count(), 9) << "the lists are restored";
    EXPECT_EQ(doc.ListViewSounds.Count(), 0) << "a route without sounds keeps none";
    EXPECT_TRUE(Asked(*services.MapPage, "SetPageField(object, separatedtracks, (1, 2)_)"));
    // Both lists have to be empty again, because the split dialog appends and a second split would
    // otherwise start with old parts.
    EXPECT_TRUE(state.NieuweInhoud.isEmpty());
    EXPECT_TRUE(state.NieuweInhoudAantalItems.isEmpty());
}

TEST_F(SizeCommandsTest, AnUnnamedRouteProposesSplitFileAndTheChosenFolder)
{
    Document("", ".itn", 6);
    planning->counts = {2, 2, 2};
    QDir().mkpath(dir.filePath("mine"));
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(dir.filePath("mine/first.vxr"));
    dialogs.expectFileDialog(dir.filePath("mine/second.gpx")); // a GPX part of a route
    // Chosen without an ending; the file is then found as third.vxr.
    dialogs.expectFileDialog(dir.filePath("mine/third"));
    dialogs.expectMessage("Your route has been split", MsgBox::IdOk);
    services.RouteFiles->M_File_SplitClick(nullptr);

    const QList<FileDialogRequest> &asked = dialogs.fileDialogsShown();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].folder, state.VexaDocLocatie);
    EXPECT_EQ(asked[0].fileName, "Split File (1).vxr");
    // The second dialog opens in the folder chosen for the first part, no longer in the default
    // one.
    EXPECT_EQ(asked[1].folder, dir.filePath("mine"));
    EXPECT_EQ(asked[2].fileName, "Split File (3).vxr");
    EXPECT_EQ(asked[0].filter, "Vexa Files|*.vxr");
    EXPECT_EQ(PointsIn(*files, dir.filePath("mine/first.vxr")), (QStringList{"P0", "P1"}));
    // The ending chosen for a part decides its format, so one split can mix formats.
    EXPECT_EQ(PointsIn(*files, dir.filePath("mine/second.gpx")), (QStringList{"P2", "P3"}));
    EXPECT_EQ(PointsIn(*files, dir.filePath("mine/third.vxr")), (QStringList{"P4", "P5"}));
}

TEST_F(SizeCommandsTest, CancelOnALaterPartWritesNothing)
{
    // The ten rows come from the document made in SetUp.
    planning->counts = {5, 5};
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(dir.filePath("a.vxr"));
    // An empty path plays a cancelled file dialog.
    dialogs.expectFileDialog(QString());
    dialogs.expectMessage("Your route has not been split!", MsgBox::IdOk);
    services.RouteFiles->M_File_SplitClick(nullptr);
    // The first part had its name already, yet no file exists: the names are asked for all parts
    // before the first one is written.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.vxr")));
    EXPECT_FALSE(Asked(*services.MainWindow, "RemoveTab"));
    EXPECT_TRUE(state.NieuweInhoud.isEmpty());

    // A cancelled split dialog: nothing at all.
    planning->counts.clear();
    // Expects nothing, so it can show that the second run opened no file dialog.
    ScriptedDialogs quiet;
    services.RouteFiles->M_File_SplitClick(nullptr);
    EXPECT_TRUE(quiet.fileDialogsShown().isEmpty());
}

TEST_F(SizeCommandsTest, FewerThanTwoPointsCannotBeSplit)
{
    Document("Route", ".itn", 1);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("less than two waypoints", MsgBox::IdOk);
    services.RouteFiles->M_File_SplitClick(nullptr);
    // The check on the row count comes before the split dialog.
    EXPECT_FALSE(Asked(*planning, "ShowFormSplitRoute"));
}

TEST_F(SizeCommandsTest, CountsBeyondTheRowsLeaveLaterPartsEmpty)
{
    Document("Route", ".itn", 4);
    // Nine points are asked for and four exist: the first part gets P0 to P2, the second P3, and
    // nothing is left for the third.
    planning->counts = {3, 3, 3};
    ScriptedDialogs dialogs;
    for (const char *name : {"p1.vxr", "p2.vxr", "p3.vxr"})
        dialogs.expectFileDialog(dir.filePath(name));
    dialogs.expectMessage("Your route has been split", MsgBox::IdOk);
    services.RouteFiles->M_File_SplitClick(nullptr);
    EXPECT_EQ(PointsIn(*files, dir.filePath("p2.vxr")), (QStringList{"P3"}));
    // The name was asked for, but a part without points is neither written nor opened.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("p3.vxr")));
    EXPECT_EQ(files->opened, (QStringList{dir.filePath("p1.vxr"), dir.filePath("p2.vxr")}));
}

TEST_F(SizeCommandsTest, APartThatCannotBeWrittenKeepsTheDocument)
{
    Document("Route", ".itn", 6);
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    planning->counts = {2, 2, 2};
    WriteBytes(dir.filePath("blocked"), "a file where a folder should be");
    // "blocked" is a plain file, so a path below it cannot be created and the write of the second
    // part has to fail.
    const QString failing = dir.filePath("blocked/p2.vxr");
    ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(MsgBox::IdOk);
    dialogs.expectFileDialog(dir.filePath("p1.vxr"));
    dialogs.expectFileDialog(failing);
    dialogs.expectFileDialog(dir.filePath("p3.vxr"));
    services.RouteFiles->M_File_SplitClick(nullptr);

    EXPECT_FALSE(Asked(*services.MainWindow, "RemoveTab"));
    // The document is still the only complete copy of the route, so it stays open, with all its
    // rows, and marked as modified.
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    EXPECT_EQ(doc.ListView1.Count(), 6);
    EXPECT_TRUE(dialogs.messagesShown()
                    .filter("An error has occurred trying to save the file:")
                    .join("")
                    .contains(failing));
    EXPECT_TRUE(dialogs.messagesShown().filter("split succesfully").isEmpty());
    // The failure in the middle does not stop the split: the third part is still written and
    // opened.
    EXPECT_EQ(files->opened, (QStringList{dir.filePath("p1.vxr"), dir.filePath("p3.vxr")}));
}

TEST_F(SizeCommandsTest, ACancelledLastGpxPartKeepsTheDocumentAndTheWindowOn)
{
    // Two places where the user can back out while a GPX file is being written; both have to end
    // the same way.
    for (const bool versionQuestion : {true, false}) {
        SCOPED_TRACE(versionQuestion ? "the version question" : "the route-track window");
        Document("Tour", ".gpx", 6);
        state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
        // Must follow Document(), which sets the Tag to 1. With 0 and the setting on, the version
        // question appears.
        doc.lblGPXFormat.Tag = versionQuestion ? 0 : 1;
        WriteMyProfileString("Options", "GpxFormatAsk", versionQuestion ? "1" : "0");
        page->cancelTracks = !versionQuestion;
        planning->counts = {3, 3};
        // Both rounds share one fixture, so the records of the first are removed before the
        // second.
        files->opened.clear();
        services.MainWindow->calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("first.vxr"));
        dialogs.expectFileDialog(dir.filePath("last.gpx"));
        if (versionQuestion)
            dialogs.expectModal("FormGPXFormat", [](QObject *) { return 0; });
        services.RouteFiles->M_File_SplitClick(nullptr);

        EXPECT_FALSE(QFileInfo::exists(dir.filePath("last.gpx")));
        // The user knows of the cancel, so neither an error nor a success is reported.
        EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join("|").toStdString();
        EXPECT_FALSE(Asked(*services.MainWindow, "RemoveTab"));
        EXPECT_EQ(state.DataGewijzigd, 1);
        EXPECT_EQ(doc.ListView1.Count(), 6);
        EXPECT_EQ(files->opened, QStringList{dir.filePath("first.vxr")});
        // Takes the last such call, since the window has to end up enabled. With no call at all
        // the index is -1, and value() gives an empty string, which fails the comparison.
        EXPECT_EQ(services.MainWindow->calls.filter("EnableEnvironment").value(
                      services.MainWindow->calls.filter("EnableEnvironment").size() - 1),
                  "EnableEnvironment(true, false)");
        // Removed so that the second round does not find the file already there.
        QFile::remove(dir.filePath("first.vxr"));
    }
    page->cancelTracks = false;
    WriteMyProfileString("Options", "GpxFormatAsk", "0");
}

} // namespace

namespace {

TEST_F(SizeCommandsTest, SaveAsReducesARouteOverTheLimitWhenAsked)
{
    Document("Tour", ".gpx", 300);
    // 300 rows are over this limit, so Save as asks whether to reduce; the Yes below accepts.
    WriteMyProfileString("Options", "MaxWayPoints", "100");
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(dir.filePath("Tour.itn"), 3);
    dialogs.answerAnyMessage(MsgBox::IdYes);
    services.RouteFiles->M_File_SaveAsClick(&saveAs);
    EXPECT_FALSE(dialogs.messagesShown().filter("too many waypoints").isEmpty());
    // The open document is reduced too, not just the file, which is why a snapshot is taken.
    EXPECT_EQ(doc.ListView1.Count(), 100);
    EXPECT_TRUE(Asked(*editing, "MaakUndoPunt(3)"));
    TListView l1, l2;
    // Read back from disk to show that the reduction came before the write.
    ASSERT_TRUE(files->BestandOpenen(dir.filePath("Tour.itn"), &l1, &l2, nullptr));
    EXPECT_EQ(l1.Count(), 100);
}

} // namespace
