// Adding points from a file and the shared insertion of the transfer list:
// the place chosen by the settings or the list question, the types of the old
// and new last points, the page text, and the list question itself.
#include "PointInsertion.h"
#include "AddFromFile.h"
#include "FormLijstVraag.h"

#include "PointDocumentFixture.h"

#include "UndoActions.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The route files as "From file" reaches them: a file read into the lines
// given, or a reader's refusal with its message.
class FakeRouteFiles : public ServicesRouteFiles
{
public:
    QStringList lines; // "name=line"
    bool refuse = false;
    bool BestandOpenen(const QString &path, TListView *L1, TListView *L2, TFormMaps *window) override
    {
        record("BestandOpenen", path, window);
        // A refusal brings its own message and returns before either list is touched; the call is
        // recorded all the same.
        if (refuse) {
            myMessageBox("The file could not be read.", 64);
            return false;
        }
        for (const QString &entry : std::as_const(lines)) {
            // Split at the first '=', so a name can't contain one while the line may. Names go to
            // L2 and point lines to L1, one row in each per entry, which keeps the two lists
            // parallel.
            const qsizetype at = entry.indexOf(u'=');
            L2->Add().Caption = entry.left(at);
            L1->Add().Caption = entry.mid(at + 1);
        }
        return true;
    }
};

class PointInsertion : public PointDocument
{
protected:
    // Borrowed: `services` owns the object after SetUp, and tests use this pointer to set the
    // lines or the refusal.
    FakeRouteFiles *files = nullptr;

    void SetUp() override
    {
        PointDocument::SetUp();
        auto routeFiles = std::make_unique<FakeRouteFiles>();
        files = routeFiles.get();
        services.RouteFiles.replace(std::move(routeFiles));
        // A known start for each test. InsertOrAdd 0 appends, so a test of another place sets it
        // to 1, and AskList 1 lets the list question appear unless the test turns it off.
        Options({{"InsertOrAdd", "0"},
                 {"AskList", "1"},
                 {"WhereToAdd", "2"},
                 {"AddAfterSelected", "1"},
                 {"WhereToAddNow", "2"},
                 {"AddAfterSelectedNow", "1"},
                 {"ReverseOrder", "1"},
                 {"VexaFileTypeDefault", "1"}});
        // With no index stored, the file dialog starts at filter 1.
        WriteMyProfileString("Dialog", "IndexAdd", "");
    }

    // Names the rows A, B, C and so on with the given types, appending to what is there, so a test
    // that fills again calls Clear() first. The assertion leaves only this helper when it fails,
    // not the calling test.
    void Fill(const QList<int> &types)
    {
        for (int i = 0; i < types.size(); ++i) {
            const QString name(QChar(u'A' + i));
            ASSERT_TRUE(AddThisItem(state, -1, name, MakePointLine("1", "2", name, types[i]), false));
        }
        Select({});
    }
    // Replaces the whole transfer list. The shared position shows up as 52.10000 and 4.30000 in
    // the page text.
    void Transfer(const QList<std::pair<const char *, int>> &points)
    {
        doc.ListBox3.clear();
        for (const auto &[name, type] : points)
            doc.ListBox3.append(MakePointLine("430000", "5210000", name, type));
    }
};

// --- The place -----------------------------------------------------------------

TEST_F(PointInsertion, ThePlaceFollowsTheSettings)
{
    // With rows 0 and 1 selected, AddAfterSelected 1 puts X at row 2 and 0 puts it at row 1. The
    // types tell the end from other places: only there does C go from 2 to 0 and Y from 1105 to
    // 1102; elsewhere both stay as they were.
    const struct
    {
        const char *insertOrAdd, *where, *after;
        QList<int> selected;
        const char *rows;
    } cases[] = {
        {"0", "1", "1", {1}, "A:0:0 B:0:0 C:0:0 X:0:0 Y:1102:2"}, // InsertOrAdd 0 appends
        {"1", "3", "1", {}, "X:0:0 Y:1105:0 A:0:0 B:0:0 C:2:2"},  // below nothing selected: the top
        {"1", "1", "1", {2}, "X:0:0 Y:1105:0 A:0:0 B:0:0 C:2:2"},
        {"1", "3", "1", {0, 1}, "A:0:0 B:0:0 X:0:0 Y:1105:0 C:2:2"},
        {"1", "3", "0", {0, 1}, "A:0:0 X:0:0 Y:1105:0 B:0:0 C:2:2"},
        {"1", "7", "1", {0}, "A:0:0 B:0:0 C:0:0 X:0:0 Y:1102:2"}, // outside 1 to 3: the end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.insertOrAdd) + c.where + c.after);
        // Each case starts from a fresh list because the insertion changes rows and types. The
        // selection has to follow Fill, which clears it.
        Clear();
        Fill({0, 0, 2});
        Select(c.selected);
        WriteMyProfileString("Options", "InsertOrAdd", c.insertOrAdd);
        WriteMyProfileString("Options", "WhereToAdd", c.where);
        WriteMyProfileString("Options", "AddAfterSelected", c.after);
        WriteMyProfileString("Options", "AskList", "0");
        Transfer({{"X", 0}, {"Y", 1105}});
        ASSERT_TRUE(InsertTransferList(state, services, true));
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(PointInsertion, AtTheEndTheOldLastPointBecomesAWaypointAndTheNewOneADestinationWithItsSwaps)
{
    Fill({0, 1107});
    Transfer({{"X", 3}, {"Y", 1106}});
    ASSERT_TRUE(InsertTransferList(state, services, true));
    // 1107: toll and highway swaps kept, skipped destination made a waypoint;
    // 1106: a skipped visited waypoint arrives as a destination with its swaps.
    EXPECT_EQ(Rows(), "A:0:0 B:1100:0 X:3:3 Y:1102:2");
    // One snapshot covers the whole insertion, not one per point.
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_ADD});
    // The new rows end up selected, with the focus on the last of them.
    EXPECT_EQ(Selected(), QList<int>({2, 3}));
    EXPECT_EQ(state.ListView1.ItemFocused(), 3);
    // Three messages in this order: the place, with -1 for appending, then all points in one text,
    // then the closing action. A point is latitude, longitude and name; its type isn't in the
    // text.
    EXPECT_EQ(page->sent,
              QStringList({"insertoradd=-1", "frmFromFile=52.10000|4.30000|X||_|_|_|_|52.10000|4.30000|Y|",
                           "thisaction=fromfile"}));
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(PointInsertion, TypedPointsShowTheWaypointIcon)
{
    Transfer({{"X", 3}, {"Y", 0}});
    // With false as the last argument X keeps type 3 but shows icon 0, where true gives icon 3. Y
    // still becomes the destination, as the last row.
    ASSERT_TRUE(InsertTransferList(state, services, false));
    EXPECT_EQ(Rows(), "X:3:0 Y:2:2");
}

TEST_F(PointInsertion, OnePointOrAnEmptyListNeverAsksAndTheQuestionDecidesOtherwise)
{
    WriteMyProfileString("Options", "InsertOrAdd", "1");
    WriteMyProfileString("Options", "WhereToAdd", "1");
    {
        ScriptedDialogs dialogs; // no question expected
        Transfer({{"X", 0}, {"Y", 0}});
        // Place 1 is the top, but in an empty list that is the end too, so Y becomes type 2. Z
        // then goes above X and keeps type 0.
        ASSERT_TRUE(InsertTransferList(state, services, true)); // empty list
        Transfer({{"Z", 0}});
        ASSERT_TRUE(InsertTransferList(state, services, true)); // one point
    }
    EXPECT_EQ(Rows(), "Z:0:0 X:0:0 Y:2:2");

    // Cancel: nothing added, no snapshot.
    editing->snapshots.clear();
    // Emptied so that the checks below see only what the cancelled question and the answered one
    // send.
    page->sent.clear();
    Transfer({{"P", 0}, {"Q", 0}});
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLijstVraag", [](QObject *d) {
            static_cast<TFormLijstVraag *>(d)->Button2->click();
            return 0;
        });
        EXPECT_FALSE(InsertTransferList(state, services, true));
    }
    EXPECT_EQ(Rows(), "Z:0:0 X:0:0 Y:2:2");
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_TRUE(page->sent.isEmpty());

    // OK with "at the end".
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLijstVraag", [](QObject *d) {
            auto *dialog = static_cast<TFormLijstVraag *>(d);
            // The answer overrules the stored WhereToAdd of 1: P and Q go below Y, which drops
            // from 2 to 0 while Q becomes 2.
            dialog->RadioButton5->click();
            dialog->Button1->click();
            return 1;
        });
        ASSERT_TRUE(InsertTransferList(state, services, true));
    }
    EXPECT_EQ(Rows(), "Z:0:0 X:0:0 Y:0:0 P:0:0 Q:2:2");
    // Here the end is sent as a row number, 3 for the three rows already there, whereas
    // InsertOrAdd 0 sends -1.
    EXPECT_EQ(page->sent.first(), "insertoradd=3");
}

TEST_F(PointInsertion, AddingAtTheTopOrInTheMiddleLeavesEveryTypeAlone)
{
    WriteMyProfileString("Options", "InsertOrAdd", "1");
    WriteMyProfileString("Options", "AskList", "0");
    WriteMyProfileString("Options", "WhereToAdd", "3");
    Fill({0, 1105, 1002});
    // Place 3 with row 0 selected means row 1, the number sent to the page. C remains the last
    // row, so no type has to change.
    Select({0});
    Transfer({{"X", 1}, {"Y", 105}});
    ASSERT_TRUE(InsertTransferList(state, services, true));
    EXPECT_EQ(Rows(), "A:0:0 X:1:1 Y:105:0 B:1105:0 C:1002:2");
    EXPECT_EQ(page->sent.first(), "insertoradd=1");
}

// --- From file -------------------------------------------------------------------

TEST_F(PointInsertion, ARowNumberPrefixGoesOnlyWhenItIsTheRowsPosition)
{
    // The number has to be the zero-based row plus one and be followed by a space: "3 Name" loses
    // its prefix at row 2 but not at row 3, and "3Name" keeps it. A name that is nothing but the
    // prefix becomes empty, and a line without fields comes back unchanged.
    const struct
    {
        const char *line;
        int row;
        const char *expected;
    } cases[] = {
        {"1|2|3 Name|0|", 2, "1|2|Name|0|"}, {"1|2|3 Name|0|", 3, "1|2|3 Name|0|"},
        {"1|2|3Name|0|", 2, "1|2|3Name|0|"}, {"1|2|13 Name|0|", 2, "1|2|13 Name|0|"},
        {"1|2|1 |0|", 0, "1|2||0|"},         {"no line", 0, "no line"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LineWithoutRowNumber(c.line, c.row), c.expected);
    }
}

class FromFile : public PointInsertion
{
protected:
    TestHttpServer server;
    void SetUp() override
    {
        PointInsertion::SetUp();
        server.route("/probe", TestHttpServer::Response::withStatus(200));
        // Directs the connection check to the local server, whose answer a test can change by
        // routing "/probe" again.
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    }
    void TearDown() override
    {
        // The variable belongs to the whole process, so it is removed before a later test can
        // probe a server that is gone.
        qunsetenv("VEXA_PROBE_URL");
        PointInsertion::TearDown();
    }
};

TEST_F(FromFile, ThePickedPointsAreAddedAndTheFilterIsRememberedAfterARead)
{
    Fill({0, 2});
    files->lines = {"1 Start=100|200|1 Start|0|", "2 Mill=300|400|2 Mill|1|", "Spa=500|600|Spa|2|"};
    ScriptedDialogs dialogs;
    // The dialog returns filter 5 along with the path, and that index is what IndexAdd holds after
    // the read.
    dialogs.expectFileDialog("/routes/tour.itn", 5);
    dialogs.expectModal("FormAddFromFile", [](QObject *d) {
        auto *dialog = static_cast<TFormAddFromFile *>(d);
        EXPECT_EQ(dialog->ListView1->topLevelItemCount(), 3);
        EXPECT_EQ(dialog->ListView1->topLevelItem(1)->text(0), "2 Mill");
        // Ctrl+A chooses every row; the first is left out again.
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
        QCoreApplication::sendEvent(dialog->ListView1, &ctrlA);
        EXPECT_EQ(dialog->ListView1->selectedItems().size(), 3);
        dialog->ListView1->topLevelItem(0)->setSelected(false);
        dialog->Button1->click();
        return 1;
    });
    ASSERT_TRUE(AddPointsFromFile(state, services));
    // Mill loses its "2 " because it was the second row of the file, although it is the first of
    // the picked points. B gives up its destination type to Spa, the new last row.
    EXPECT_EQ(Rows(), "A:0:0 B:0:0 Mill:1:1 Spa:2:2");
    ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
    const FileDialogRequest &request = dialogs.fileDialogsShown().first();
    EXPECT_EQ(request.caption, "Open File");
    EXPECT_EQ(request.filterIndex, 1);
    // Each filter is a name and a pattern, so 20 of them make 40 parts with 39 bars between.
    EXPECT_EQ(request.filter.count(u'|'), 39); // 20 filters
    EXPECT_EQ(GetMyProfileInt("Dialog", "IndexAdd", 0), 5);
    EXPECT_EQ(files->calls.filter("BestandOpenen(/routes/tour.itn").size(), 1);
}

TEST_F(FromFile, ARefusedFileOrACancelChangesNothing)
{
    Fill({0, 2});
    WriteMyProfileString("Dialog", "IndexAdd", "3");
    files->refuse = true;
    {
        ScriptedDialogs dialogs;
        // The dialog returns filter 8, but the refused read leaves the stored index at 3.
        dialogs.expectFileDialog("/routes/broken.gpx", 8);
        dialogs.expectMessage("could not be read", 1);
        EXPECT_FALSE(AddPointsFromFile(state, services));
        EXPECT_EQ(dialogs.fileDialogsShown().first().filterIndex, 3);
    }
    EXPECT_EQ(GetMyProfileInt("Dialog", "IndexAdd", 0), 3);
    files->refuse = false;
    files->lines = {"Spa=500|600|Spa|2|"};
    {
        ScriptedDialogs dialogs;
        // Two ways of backing out: an empty path ends before the file is read, and Button2 ends
        // after the points have been listed.
        dialogs.expectFileDialog(""); // cancelled
        EXPECT_FALSE(AddPointsFromFile(state, services));
        dialogs.expectFileDialog("/routes/spa.itn", 2);
        dialogs.expectModal("FormAddFromFile", [](QObject *d) {
            static_cast<TFormAddFromFile *>(d)->Button2->click();
            return 0;
        });
        EXPECT_FALSE(AddPointsFromFile(state, services));
    }
    EXPECT_EQ(Rows(), "A:0:0 B:2:2");
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_TRUE(page->sent.isEmpty());
}

TEST_F(FromFile, WithoutAConnectionItSaysSoAndAsksNothing)
{
    // Replaces the 200 from SetUp. The message is the only dialog scripted, as the call has to
    // return before it asks for a file.
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Cannot find the Vexa server", 1);
    EXPECT_FALSE(AddPointsFromFile(state, services));
}

// --- The list question -------------------------------------------------------------

TEST_F(PointInsertion, TheListQuestionStartsFromTheSettingsAndWritesOnlyItsAnswer)
{
    WriteMyProfileString("Options", "ReverseOrder", "0");
    WriteMyProfileString("Options", "WhereToAdd", "3");
    WriteMyProfileString("Options", "AddAfterSelected", "0");
    // Tag carries the result back to the caller: OK sets it to 2, and Cancel leaves it as it was.
    StateLabel answer{0, {}};
    {
        TFormLijstVraag dialog(answer, false);
        EXPECT_FALSE(dialog.CheckBox1->isChecked());
        EXPECT_FALSE(dialog.CheckBox1->isHidden());
        // WhereToAdd 3 checks RadioButton6 and AddAfterSelected 0 checks RadioButton7. The pair 7
        // and 8 matters only for a place relative to the selection, so choosing RadioButton4
        // disables both.
        EXPECT_TRUE(dialog.RadioButton6->isChecked());
        EXPECT_TRUE(dialog.RadioButton7->isChecked());
        EXPECT_TRUE(dialog.RadioButton7->isEnabled());
        dialog.RadioButton4->click();
        EXPECT_FALSE(dialog.RadioButton7->isEnabled());
        EXPECT_FALSE(dialog.RadioButton8->isEnabled());
        dialog.CheckBox1->setChecked(true);
        dialog.Button1->click();
    }
    EXPECT_EQ(answer.Tag, 2);
    EXPECT_EQ(GetMyProfileString("Options", "ReverseOrder", ""), "1");
    // The place goes to the "Now" keys, for this insertion, and WhereToAdd keeps its 3.
    // ReverseOrder has no such twin and is overwritten itself. The disabled pair still writes its
    // 0.
    EXPECT_EQ(GetMyProfileString("Options", "WhereToAddNow", ""), "1");
    EXPECT_EQ(GetMyProfileString("Options", "AddAfterSelectedNow", ""), "0");
    EXPECT_EQ(GetMyProfileString("Options", "WhereToAdd", ""), "3");

    // A value that OK doesn't set, so an unwanted write would show.
    answer.Tag = 10;
    {
        // True selects the points-of-interest form: the check box is hidden, the buttons move up
        // by 12, and the title and text change.
        TFormLijstVraag dialog(answer, true);
        EXPECT_TRUE(dialog.CheckBox1->isHidden());
        EXPECT_EQ(dialog.RadioButton4->y(), 68 - 12);
        EXPECT_EQ(dialog.windowTitle(), "Import Points Of Interest");
        EXPECT_EQ(dialog.Label1->text(), "You are about to add multiple POI's to your list.");
        // Differs from the stored "1", so the last check would fail if Cancel saved the box.
        dialog.CheckBox1->setChecked(false);
        dialog.Button2->click();
    }
    EXPECT_EQ(answer.Tag, 10);
    EXPECT_EQ(GetMyProfileString("Options", "ReverseOrder", ""), "1"); // Cancel writes nothing
}

} // namespace
