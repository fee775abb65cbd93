// Save and Save as: the writer of each ending, the modified flag, the
// questions, failed and cancelled writes over an existing file, and the
// write-back to a navigator whose handheld and cloud account are folders.
#include "SaveCommands.h"

#include "RouteFilesServices.h"

#include "FormatsServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "DocumentOrigins.h"
#include "FakeNavigatorService.h"
#include "FileDialogUser.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "WaypointListServices.h"
#include "ZipArchive.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// The route files with writers a test may make fail, and the conversion and
// reduce commands recorded.
class SaveFiles : public RouteFilesServices
{
public:
    using RouteFilesServices::RouteFilesServices;
    // When set, SaveVXR reports failure before the real writer is reached, so a file already there
    // is not touched.
    bool failVXR = false;
    // One entry for each overridden command that ran: the sender's name for a conversion, "reduce
    // " or "open " with its argument, or "close". An empty list proves that a save started none of
    // them.
    QStringList converted;
    bool SaveVXR(const QString &file, bool newFile, bool ownPOIFile) override
    {
        return !failVXR && RouteFilesServices::SaveVXR(file, newFile, ownPOIFile);
    }
    void M_File_Convert1Click(QObject *sender) override { converted << (sender ? sender->objectName() : "nil"); }
    // Unlike the conversion above, this one needs a sender, because its object name goes into the
    // record.
    void M_File_ReduceClick(QObject *sender) override { converted << "reduce " + sender->objectName(); }
    void M_File_CloseFileClick(QObject *) override { converted << "close"; }
    // Claims success without opening anything, so the document under test stays as the save left
    // it.
    bool BestandOpenenInTab(const QString &path) override
    {
        converted << "open " + path;
        return true;
    }
};

// Further-format writers that write a marker file.
class SaveFormats : public ServicesFormats
{
public:
    bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how) override
    {
        if (qstrcmp(format.ending, ".rt3") == 0) {
            record("SaveNavigonRTE", file);
            // The four characters of ".rt3" make way for ".rte", so "Nav & Co.rt3" is written as
            // "Nav & Co.rte". Success needs both the opening and all 3 bytes.
            QFile out(file.left(file.size() - 4) + ".rte");
            return out.open(QIODevice::WriteOnly) && out.write("rte") == 3;
        }
        if (qstrcmp(format.ending, ".tar.gz") == 0) {
            // The third value recorded shows whether the caller said that the system made the file
            // name.
            record("SaveBMW", file, how.madeBySystem);
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write("tour") == 4;
        }
        return ServicesFormats::Write(format, file, how);
    }
};

// Whether the current document holds the waypoints of a GPX file, as the
// document windows tell it.
class SaveWaypointLists : public WaypointListServices
{
public:
    explicit SaveWaypointLists(FormVexaState &state) : state_(state) {}
    bool CurrentDocumentHoldsGpxWaypoints() override
    {
        // Tag 1 stands for a GPX file of waypoints; a route that is part of a GPX file has Tag 2
        // and does not count. With no current document the answer is false.
        return state_.CurrentFormMaps && state_.CurrentFormMaps->MemoGpxContent.Tag == 1;
    }

private:
    // Refers to the fixture's own state, which is declared before this object and so outlives it.
    FormVexaState &state_;
};

class SaveCommandsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    // Both pointers only look into objects that `services` owns; they stay valid until a test
    // replaces that service.
    SaveFiles *files = nullptr;
    FakeNavigatorService *nav = nullptr;
    TFormMaps doc{1};
    SaveWaypointLists lists{state};

    void SetUp() override
    {
        RegisterWaypointListServices(&lists);
        ASSERT_TRUE(dir.isValid());
        // PerTab[1] must exist before Document() sets its flag, and 1 is the number given to both
        // the tab and `doc`.
        state.growPerTabArrays(1);
        state.CurrentMaxWayPoints = 255;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
        auto f = std::make_unique<SaveFiles>(state, services);
        // The plain pointer is taken before the move, since `f` is empty afterwards.
        files = f.get();
        services.RouteFiles.replace(std::move(f));
        services.Formats.replace(std::make_unique<SaveFormats>());
        auto n = std::make_unique<FakeNavigatorService>(dir.filePath("handheld"), dir.filePath("mtp"),
                                                        dir.filePath("cloud"));
        nav = n.get();
        // The device folder has to exist for the tests that put a route on the handheld.
        QDir().mkpath(nav->handheld + "/My Documents");
        services.Navigator.replace(std::move(n));
        // The program's data folder, apart from the user's files.
        PadDocCaption = dir.filePath("data") + "/";
        QDir().mkpath(PadDocCaption);
        // Keeps the GPX version question away; the tests about that question set the option to 1
        // themselves.
        WriteMyProfileString("Options", "GpxFormatAsk", "0");
        // The starting document for tests that do not make their own: two points, named and
        // already modified.
        Document("Route", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    }
    void TearDown() override
    {
        // The registration is global and points into this fixture, so it has to go before the
        // fixture does.
        RegisterWaypointListServices(nullptr);
        PadDocCaption.clear();
    }

    // A modified document named base + ending in the test folder (unnamed
    // for an empty base).
    void Document(const QString &base, const QString &ending, const QStringList &lines)
    {
        state.SetDocumentName(doc, base.isEmpty() ? QString() : dir.filePath(base), ending);
        // The modified flag exists twice, for the current document and for its tab; a save has to
        // clear both.
        state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
        doc.lblGPXFormat.Tag = 1; // the GPX version question is settled
        doc.ListView1.Clear();
        state.ListView1.Clear();
        for (const QString &line : lines) {
            // The document's first list holds whole lines, the second the names alone, and the
            // main window's list repeats the names. Field 2 of "500000|5000000|A|0|" is "A".
            doc.ListView1.Add().Caption = line;
            doc.ListView2.Add().Caption = line.section('|', 2, 2);
            state.ListView1.Add().Caption = line.section('|', 2, 2);
        }
    }
    // Read from the state at each call, so after Save as it gives the new name, and after a
    // refused save the old one.
    QString Path() const { return state.ActiveBaseName() + state.ActiveEnding(); }
    // Called through the service, which makes the command use the overrides of SaveFiles.
    void Save() { services.RouteFiles->M_File_SaveClick(nullptr); }
    void SaveAs() { services.RouteFiles->M_File_SaveAsClick(nullptr); }
};

TEST_F(SaveCommandsTest, SaveWritesEachKindToItsOwnFileAndClearsTheFlag)
{
    for (const char *ending : {".itn", ".ov2", ".vxr", ".vxp", ".gpx"}) {
        // The ending is also part of the base name, giving "Doc.itn.itn" and so on, so each kind
        // has a file to itself.
        Document(QString("Doc") + ending, ending, {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        ScriptedDialogs dialogs;
        Save();
        EXPECT_GT(QFileInfo(Path()).size(), 0) << ending;
        EXPECT_EQ(state.DataGewijzigd, 0) << ending;
        EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0) << ending;
        // A finished save copies the saved lines into ListViewOriginal.
        ASSERT_EQ(doc.ListViewOriginal.Count(), 2) << ending;
        EXPECT_EQ(doc.ListViewOriginal.Items(1).Caption, "510000|5010000|B|2|") << ending;
    }
    // What Save wrote opens again with its points.
    Document("Doc.itn", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    ScriptedDialogs dialogs;
    Save();
    TListView l1, l2;
    // Reading the file back without a form checks its contents, not merely that something was
    // written.
    ASSERT_TRUE(files->BestandOpenen(Path(), &l1, &l2, nullptr));
    EXPECT_EQ(l2.Items(1).Caption, "B");
}

// Save and Save as test the folder with a file of their own before any
// writer runs; one a killed save left there goes with the next save into
// that folder, whatever the file's kind. One of this run, and a link named
// like one (or what it names), stay.
TEST_F(SaveCommandsTest, TheTestFileOfAKilledSaveGoesWithTheNextSave)
{
    const QString outside = dir.filePath("outside.txt");
    WriteBytes(outside, "the user's own file");
    // Not made old, so it counts as a file of this run and has to survive all the saves below.
    WriteBytes(dir.filePath("VexaTestFile-n0w000.tx_"), "a save of this run");
    MakeLink(dir.filePath("VexaTestFile-L1nk00.tx_"), outside);
    // The link is aged as well, which leaves its being a link as the one thing that keeps it from
    // removal.
    MakeOld(dir.filePath("VexaTestFile-L1nk00.tx_"));
    // ".rt3" goes to the marker writer of SaveFormats, which knows nothing of test files, so the
    // removal there must come from the save command itself.
    for (const char *ending : {".itn", ".ov2", ".vxr", ".vxp", ".gpx", ".rt3"}) {
        SCOPED_TRACE(ending);
        Document("Doc", ending, {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        // Planted again in each pass, because the save of the pass before has removed it.
        WriteBytes(dir.filePath("VexaTestFile-a1B2c3.tx_"), "Testing...\r\n");
        MakeOld(dir.filePath("VexaTestFile-a1B2c3.tx_"));
        ScriptedDialogs dialogs;
        Save();
        EXPECT_EQ(state.DataGewijzigd, 0);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("VexaTestFile-a1B2c3.tx_")));
    }
    const QString other = dir.filePath("other");
    QDir().mkpath(other);
    WriteBytes(other + "/VexaTestFile-zzzzzz.tx_", "Testing...\r\n");
    MakeOld(other + "/VexaTestFile-zzzzzz.tx_");
    {
        ScriptedDialogs dialogs;
        // The second argument is the type chosen in the dialog, counted from 1; 5 is GPX.
        dialogs.expectFileDialog(other + "/Doc.gpx", 5);
        SaveAs();
    }
    EXPECT_TRUE(QFileInfo::exists(other + "/Doc.gpx"));
    // Hidden files are listed too, so a test file with a hidden attribute would not slip past the
    // check.
    EXPECT_EQ(QDir(other).entryList({"VexaTestFile*"}, QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("VexaTestFile-n0w000.tx_")));
    EXPECT_TRUE(QFileInfo(dir.filePath("VexaTestFile-L1nk00.tx_")).isSymLink());
    EXPECT_EQ(ReadBytes(outside), "the user's own file");
}

TEST_F(SaveCommandsTest, EmptyListsAndUnwritableFoldersStopWithTheirMessage)
{
    // The wording depends on the kind of document: a POI file is called a list, an itinerary a
    // route.
    Document("Route", ".ov2", {});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("You cannot save an empty list!", MsgBox::IdOk);
        Save();
    }
    Document("Route", ".itn", {});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("You cannot save an empty route!", MsgBox::IdOk);
        SaveAs();
    }
    // The folder "gone" does not exist, so the test of the folder fails before a writer is asked.
    Document("gone/Route", ".itn", {"500000|5000000|A|0|"});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Cannot change data on this drive:", MsgBox::IdOk);
        Save();
    }
    // The refused save leaves the document modified, and the user can still save it elsewhere.
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(SaveCommandsTest, FailedAndCancelledWritesKeepTheOldFileAndTheFlag)
{
    // A failing writer under Save and under Save as.
    Document("Route", ".vxr", {"500000|5000000|A|0|"});
    WriteBytes(Path(), "old own route");
    files->failVXR = true;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + Path(), MsgBox::IdOk);
        Save();
    }
    Document("Other", ".itn", {"500000|5000000|A|0|"});
    {
        ScriptedDialogs dialogs;
        // Picks the existing "Route.vxr" for another document while the ".vxr" writer still fails,
        // so both the old file and the old name are at stake.
        dialogs.expectFileDialog(dir.filePath("Route.vxr"), 1);
        dialogs.expectMessage("An error has occurred trying to save the file:", MsgBox::IdOk);
        SaveAs();
    }
    EXPECT_EQ(ReadBytes(dir.filePath("Route.vxr")), "old own route");
    EXPECT_EQ(Path(), dir.filePath("Other.itn")) << "not re-labelled";
    EXPECT_EQ(state.DataGewijzigd, 1);

    // The GPX version question cancelled over an existing file.
    WriteBytes(dir.filePath("Track.gpx"), "old gpx");
    // Document() marks the version question as settled; it comes up again only with this Tag at 0
    // and the option at 1.
    doc.lblGPXFormat.Tag = 0;
    WriteMyProfileString("Options", "GpxFormatAsk", "1");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Track.gpx"), 5);
        // The result 0 stands for a cancelled window. The choice must then stay open, so that the
        // next GPX save asks again.
        dialogs.expectModal("FormGPXFormat", [](QObject *) { return 0; });
        SaveAs();
    }
    EXPECT_EQ(ReadBytes(dir.filePath("Track.gpx")), "old gpx");
    EXPECT_EQ(Path(), dir.filePath("Other.itn"));
    EXPECT_EQ(doc.lblGPXFormat.Tag, 0);
}

TEST_F(SaveCommandsTest, KmlAndKmzAreWrittenByTheFurtherFormatsAndTheirFailuresTold)
{
    // Puts the real writers in the place of the marker writers from SetUp.
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    for (const char *ending : {".kml", ".kmz"}) {
        Document("Trip", ending, {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        {
            ScriptedDialogs dialogs;
            Save();
        }
        // Three bytes of byte order mark and "<?xml" make the 8 bytes compared for ".kml"; a
        // ".kmz" is a ZIP archive, which starts with "PK".
        EXPECT_EQ(ReadBytes(Path()).left(QString(ending) == ".kml" ? 8 : 2),
                  QString(ending) == ".kml" ? "\xEF\xBB\xBF<?xml" : "PK")
            << ending;
        EXPECT_EQ(state.DataGewijzigd, 0) << ending;

        // A target that cannot be replaced (a folder of that name): told,
        // the folder and the flag kept.
        Document("Blocked", ending, {"500000|5000000|A|0|"});
        // Writing a file below the target's name makes that target a folder with something in it,
        // which a save can neither replace nor remove.
        WriteBytes(Path() + "/kept", "old");
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + Path(), MsgBox::IdOk);
            Save();
        }
        EXPECT_EQ(ReadBytes(Path() + "/kept"), "old") << ending;
        EXPECT_EQ(state.DataGewijzigd, 1) << ending;
    }
}

TEST_F(SaveCommandsTest, ACancelledRouteTrackWindowSavesNothingAndSaysNothing)
{
    // The user cancels the window that computes the route's track.
    class CancellingPage : public ServicesMapPage
    {
    public:
        explicit CancellingPage(FormVexaState &state) : state_(state) {}
        QString getMyTracks(const TListView &list, bool force) override
        {
            // Cancels in the middle of the track computation, after the save has begun and before
            // anything is written, then lets the base class answer as usual.
            state_.CancelCreatingTracks = 1;
            return ServicesMapPage::getMyTracks(list, force);
        }

    private:
        FormVexaState &state_;
    };
    // The replacement has to be in place before the first save, since a GPX file needs the track
    // of the route.
    services.MapPage.replace(std::make_unique<CancellingPage>(state));
    Document("Track", ".gpx", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    WriteBytes(Path(), "old gpx");
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save as" : "Save");
        // Without clearing, the calls of the first pass could satisfy the check of the second.
        services.MainWindow->calls.clear();
        ScriptedDialogs dialogs;
        if (saveAs)
            dialogs.expectFileDialog(dir.filePath("Other.gpx"), 5);
        saveAs ? SaveAs() : Save();
        EXPECT_EQ(ReadBytes(Path()), "old gpx");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("Other.gpx")));
        EXPECT_EQ(Path(), dir.filePath("Track.gpx"));
        EXPECT_EQ(state.DataGewijzigd, 1);
        const QStringList switched = services.MainWindow->calls.filter("EnableEnvironment");
        // The main window is switched off during a save, so the last call has to switch it on
        // again, also after a cancel. value() gives an empty string if there was no call, so the
        // check fails instead of reading outside the list.
        EXPECT_EQ(switched.value(switched.size() - 1), "EnableEnvironment(true, false)");
    }
}

TEST_F(SaveCommandsTest, FormatsWithoutAWriterAreNotAvailable)
{
    // The base class has no writers at all, which brings each further format to the same message.
    services.Formats.replace(std::make_unique<ServicesFormats>());
    // The numbers are positions in the list of types of the Save as dialog, from 1. ".rte" occurs
    // twice, as types 9 and 11, so the ending alone does not settle the format.
    const struct
    {
        const char *name;
        int index;
    } cases[] = {{"x.gpi", 6},  {"x.csv", 16},       {"x.kml", 7},     {"x.kmz", 8},
                 {"x.rte", 9},  {"x.rt2", 10},       {"x.rte", 11},    {"x.freshroute", 12},
                 {"x.tar.gz", 13}, {"x.xml", 14},     {"x.trp", 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document("Route", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        doc.ListViewSounds.Clear();
        // A save in a format that is not the program's own drops the sounds of a route, but that
        // may happen only once the file is written. Here nothing is, so the sound and its button
        // must remain.
        doc.ListViewSounds.Add().Caption = "bell.ogg*250";
        state.SpeedButtonSound.Enabled = true;
        WriteBytes(dir.filePath(c.name), "old");
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath(c.name), c.index);
        dialogs.expectMessage("is not available in this version.", MsgBox::IdOk);
        SaveAs();
        // One message is enough: the general error text must not follow the one about the format.
        EXPECT_TRUE(dialogs.messagesShown().filter("An error has occurred").isEmpty());
        EXPECT_EQ(ReadBytes(dir.filePath(c.name)), "old");
        EXPECT_EQ(Path(), dir.filePath("Route.itn"));
        EXPECT_EQ(state.DataGewijzigd, 1);
        EXPECT_EQ(doc.ListViewSounds.Count(), 1);
        EXPECT_TRUE(state.SpeedButtonSound.Enabled);
    }
}

TEST_F(SaveCommandsTest, AReadOnlyOwnPoiFileSavedInAnOwnFormatOpensEditable)
{
    const struct
    {
        const char *name;
        int index;
    } cases[] = {{"Copy.vxp", 2}, {"Copy.vxr", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document("Shops", ".vxp", {"500000|5000000|Shop|0|", "510000|5010000|Bakery|0|"});
        // Marks the source as read-only. Saving in an own format makes a file of the user's own,
        // so the mark has to disappear from the document and must not be written into the file
        // either.
        doc.lblReadOnly.Tag = 1;
        doc.lblMyOptions = {1, "1|22|22|0|1|0|0|0|0|"};
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath(c.name), c.index);
        SaveAs();
        ASSERT_EQ(Path(), dir.filePath(c.name));
        EXPECT_EQ(doc.lblReadOnly.Tag, 0);
        // A second, empty document receives the saved file, so the check does not lean on what
        // `doc` still has in memory.
        TFormMaps back{2};
        ASSERT_TRUE(files->BestandOpenen(dir.filePath(c.name), &back.ListView1, &back.ListView2, &back));
        EXPECT_EQ(back.ListView2.Captions(), QStringList({"Shop", "Bakery"}));
        EXPECT_EQ(back.lblReadOnly.Tag, 0);
    }
}

TEST_F(SaveCommandsTest, OwnFormatQuestionIsAskedOncePerDocument)
{
    // The 104 in the last field is what an ".itn" cannot hold and what brings up the question; the
    // 2 used in the other tests does not.
    const QStringList skipped = {"500000|5000000|A|0|", "510000|5010000|B|104|"};
    Document("Route", ".itn", skipped);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("only be kept if the route is saved in the Vexa format", MsgBox::IdYes);
        // An empty name means that the dialog is cancelled. Answering Yes leads to Save as with
        // the program's own route type, number 1, already chosen.
        dialogs.expectFileDialog(QString());
        Save();
        ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
        EXPECT_EQ(dialogs.fileDialogsShown()[0].filterIndex, 1);
        EXPECT_TRUE(dialogs.fileDialogsShown()[0].filter.startsWith("Vexa Itinerary Files|*.vxr|"));
    }
    Document("Route", ".itn", skipped);
    // Document() leaves this mark alone, so it has to be put back to 0 for the question to come a
    // second time.
    doc.lblSwapSaveWarning.Tag = 0;
    {
        ScriptedDialogs dialogs;
        // Answering No writes the ".itn" after all, and the mark then keeps both Save and Save as
        // from asking again.
        dialogs.expectMessage("only be kept if the route is saved in the Vexa format", MsgBox::IdNo);
        Save();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Route.itn")));
    ScriptedDialogs dialogs; // neither asks again
    Document("Route", ".itn", skipped);
    Save();
    dialogs.expectFileDialog(dir.filePath("Copy.itn"), 3);
    SaveAs();
    EXPECT_EQ(state.DataGewijzigd, 0);
}

TEST_F(SaveCommandsTest, SaveAsPresetFollowsSettingsAndTheDocumentsEnding)
{
    // The table covers the ways to a preset. A named document keeps its own type, whatever the
    // settings and the case of its ending, so ".RT3" gives 11, and an ending without a type falls
    // back to 3. Unnamed, the program's own formats as default give 1 for a route and 2 for POIs;
    // otherwise a Garmin turns a POI list from type 4 into 5.
    struct Case
    {
        const char *ext;
        bool named, vexaDefault, garmin;
        int index;
    } cases[] = {
        {".itn", false, true, false, 1}, {".vxp", false, true, false, 2},  {".ov2", false, false, true, 5},
        {".gpi", false, false, true, 6}, {".ov2", false, false, false, 4}, {".gpx", false, false, false, 3},
        {".RT3", true, true, false, 11}, {".tar.gz", true, false, false, 13}, {".csv", true, true, true, 16},
        {".abc", true, false, false, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveAsPresetIndex(c.ext, c.named, c.vexaDefault, c.garmin), c.index) << c.ext;
}

TEST_F(SaveCommandsTest, SaveAsRelabelsByTheWrittenName)
{
    // An ending no writer knows: an itinerary named with both endings.
    {
        ScriptedDialogs dialogs;
        // Type 3 is the itinerary. As ".abc" is no ending that type knows, ".itn" is added behind
        // it and ".abc" becomes part of the base name.
        dialogs.expectFileDialog(dir.filePath("x.abc"), 3);
        SaveAs();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("x.abc.itn")));
    EXPECT_EQ(state.ActiveBaseName(), dir.filePath("x.abc"));
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "x.abc");
    EXPECT_EQ(state.DataGewijzigd, 0);
    // ... and a file of that longer name is replaced only when the user says so.
    WriteBytes(dir.filePath("y.abc.itn"), "keep");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("y.abc"), 3);
        // The dialog was given "y.abc", which does not exist, so the question about "y.abc.itn"
        // has to come from the save command.
        dialogs.expectMessage("already exists", MsgBox::IdNo);
        SaveAs();
    }
    EXPECT_EQ(ReadBytes(dir.filePath("y.abc.itn")), "keep");

    // The Navigon entry records ".rt3" and writes ".rte"; the next Save
    // writes the ".rte" again and leaves a file of the recorded name, which
    // is the user's, alone.
    {
        ScriptedDialogs dialogs;
        // Type 11 writes through the ".rt3" entry although the name ends in ".rte"; the ending
        // recorded for the document is therefore not the one of the file on disk.
        dialogs.expectFileDialog(dir.filePath("Nav & Co.rte"), 11);
        SaveAs();
    }
    EXPECT_EQ(state.ActiveEnding(), ".rt3");
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "Nav & Co");
    EXPECT_EQ(ReadBytes(dir.filePath("Nav & Co.rte")), "rte");
    WriteBytes(dir.filePath("Nav & Co.rt3"), "the user's own file");
    // Other contents than the writer's "rte" prove that the second save really wrote this file
    // again.
    WriteBytes(dir.filePath("Nav & Co.rte"), "old");
    state.DataGewijzigd = 1;
    Save();
    EXPECT_EQ(ReadBytes(dir.filePath("Nav & Co.rte")), "rte");
    EXPECT_EQ(ReadBytes(dir.filePath("Nav & Co.rt3")), "the user's own file");
    EXPECT_EQ(state.DataGewijzigd, 0);
    // Checked before the next step, in which a conversion is expected.
    EXPECT_TRUE(files->converted.isEmpty());

    // A route saved as POI file converts without asking.
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Pois.ov2"), 4);
        SaveAs();
    }
    // SaveAs() passes no sender, so the name recorded here is that of an object the save command
    // hands over itself. It tells the conversion that it was started by Save as.
    EXPECT_EQ(files->converted, QStringList{"M_File_SaveAs"});
    // The folder alone is remembered, without file name and closing slash.
    EXPECT_EQ(GetMyProfileString("Dialog", "SavePath", ""), dir.path());
}

TEST_F(SaveCommandsTest, PoiListSavedAsGpxStaysAPoiListAndSoundsGoWithTheOwnFormat)
{
    Document("Pois", ".ov2", {"500000|5000000|A|0|"});
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Pois.gpx"), 5);
        SaveAs();
    }
    // Tag 1 marks the GPX file as one of waypoints. Without it the document would count as a route
    // after the save.
    EXPECT_EQ(doc.MemoGpxContent.Tag, 1);
    EXPECT_TRUE(files->converted.isEmpty());
    EXPECT_EQ(Path(), dir.filePath("Pois.gpx"));

    struct Case
    {
        const char *name;
        int index;
        bool soundsKept;
    } cases[] = {{"Sounds.vxr", 1, true}, {"Sounds.itn", 3, false}};
    for (const Case &c : cases) {
        Document("Sounds", ".vxr", {"500000|5000000|A|0|"});
        doc.ListViewSounds.Clear();
        doc.ListViewSounds.Add().Caption = "bell.wav";
        // Both controls are switched on by hand because Document() does not touch them; the second
        // case would otherwise start with what the first one left.
        state.SpeedButtonSound.Enabled = state.M_Waypoint_Sound.Enabled = true;
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath(c.name), c.index);
        SaveAs();
        EXPECT_EQ(doc.ListViewSounds.Count() == 1, c.soundsKept) << c.name;
        EXPECT_EQ(state.SpeedButtonSound.Enabled, c.soundsKept) << c.name;
        EXPECT_EQ(state.M_Waypoint_Sound.Enabled, c.soundsKept) << c.name;
    }
}

TEST_F(SaveCommandsTest, TooManyPointsForAnItineraryAskToReduce)
{
    QStringList many;
    // The points run from 500000 to 500299 in longitude, so no two are equal.
    for (int i = 0; i < 300; ++i)
        many << QString("%1|5000000|P%1|0|").arg(500000 + i);
    // The message names this 100 and not the 255 that SetUp put in CurrentMaxWayPoints, so the
    // limit is taken from the option.
    WriteMyProfileString("Options", "MaxWayPoints", "100");
    struct Case
    {
        const char *from;
        bool asked;
    } cases[] = {{".gpx", true}, {".vxr", false}, {".itn", false}};
    // Of these three just the GPX file is asked about: the other two are itineraries already, and
    // saving them as another itinerary goes through with all 300 points.
    for (const Case &c : cases) {
        Document("Big", c.from, many);
        files->converted.clear();
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Big.itn"), 3);
        if (c.asked)
            dialogs.expectMessage("maximum number (100)", MsgBox::IdYes);
        // The reduce command records its sender's name, so the usual SaveAs() with its null sender
        // would not do here.
        QObject saveAs;
        saveAs.setObjectName("M_File_SaveAs");
        services.RouteFiles->M_File_SaveAsClick(&saveAs);
        EXPECT_EQ(files->converted.contains("reduce M_File_SaveAs"), c.asked) << c.from;
    }
    // Empties the option again, so that the low limit does not reach other tests.
    WriteMyProfileString("Options", "MaxWayPoints", "");
}

TEST_F(SaveCommandsTest, BackupModeWritesSilentlyWithFlagsUnchanged)
{
    // This document has two reasons for a dialog or a copy: the 104 would raise the question about
    // the own format, and the origin set next would send the file to the handheld.
    Document("Route", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|104|"});
    FormVexaState::SetDocumentOrigin(doc, {DeviceKind::Handheld, "/My Documents/Route.itn", true});
    WriteBytes(nav->handheld + "/My Documents/Route.itn", "device");
    // This Tag turns Save into a backup: the file is written, but the question, the copy to the
    // device and the clearing of the flag are left out.
    state.MM_File_Save.Tag = 1;
    ScriptedDialogs dialogs; // no question, no box
    Save();
    state.MM_File_Save.Tag = 0;
    EXPECT_TRUE(QFileInfo::exists(Path()));
    EXPECT_EQ(state.DataGewijzigd, 1);
    // The question about the own format has not been used up and still comes at the next ordinary
    // save.
    EXPECT_EQ(doc.lblSwapSaveWarning.Tag, 0);
    EXPECT_EQ(ReadBytes(nav->handheld + "/My Documents/Route.itn"), "device");
}

TEST_F(SaveCommandsTest, SaveWritesBackToTheHandheldAndRetriesAfterAFailure)
{
    const QString onDevice = "/My Documents/Route.itn";
    FormVexaState::SetDocumentOrigin(doc, {DeviceKind::Handheld, onDevice, true});
    // The file must be there already, because a save passes over a device file that no longer
    // exists.
    WriteBytes(nav->handheld + onDevice, "device");
    nav->failCopies = true;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + onDevice, MsgBox::IdOk);
        Save();
    }
    // The file on the computer has been written by now, but the flag stays up so that the next
    // Save tries the device again.
    EXPECT_EQ(state.DataGewijzigd, 1);
    const QStringList switched = services.MainWindow->calls.filter("EnableEnvironment");
    // Exactly one pair, off and then on, even though the copy failed in between.
    EXPECT_EQ(switched, QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));
    nav->failCopies = false;
    {
        ScriptedDialogs dialogs;
        Save();
    }
    EXPECT_EQ(ReadBytes(nav->handheld + onDevice), ReadBytes(Path()));
    EXPECT_EQ(state.DataGewijzigd, 0);

    // A device file that is gone is skipped; the save is done.
    QFile::remove(nav->handheld + onDevice);
    nav->calls.clear();
    state.DataGewijzigd = 1;
    Save();
    EXPECT_FALSE(nav->calls.join(' ').contains("PDA_CopyFile"));
    EXPECT_EQ(state.DataGewijzigd, 0);
}

// Save as makes the document a file of the computer's own: the Saves after
// it write nothing back to the navigators it came from.
TEST_F(SaveCommandsTest, AfterSaveAsSaveWritesNothingBackToTheDevicesTheDocumentCameFrom)
{
    const QString onHandheld = "/My Documents/Route.itn";
    FormVexaState::SetDocumentOrigin(doc, {DeviceKind::Handheld, onHandheld, true});
    // One document can have an origin on several devices at once; Save as has to end the
    // write-back for both of them.
    FormVexaState::SetDocumentOrigin(doc, {DeviceKind::CloudAccount, "Route.itn", true});
    WriteBytes(nav->handheld + onHandheld, "device");
    WriteBytes(nav->cloud + "/Route.itn", "cloud");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Copy.itn"), 3);
        SaveAs();
    }
    ASSERT_EQ(Path(), dir.filePath("Copy.itn"));
    // New contents make a write-back visible, as the files on the devices would then no longer
    // read "device" and "cloud".
    doc.ListView1.Items(0).Caption = "500000|5000000|Changed|0|";
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    // Save as may have used the navigator itself; only the calls of the Save that follows matter.
    nav->calls.clear();
    {
        ScriptedDialogs dialogs;
        Save();
    }
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_TRUE(ReadBytes(Path()).contains("Changed"));
    EXPECT_EQ(ReadBytes(nav->handheld + onHandheld), "device");
    EXPECT_EQ(ReadBytes(nav->cloud + "/Route.itn"), "cloud");
    EXPECT_TRUE(nav->calls.filter("PDA_CopyFile").isEmpty()) << nav->calls.join(' ').toStdString();
    EXPECT_TRUE(nav->calls.filter("Nav4_Upload").isEmpty()) << nav->calls.join(' ').toStdString();
    for (const DeviceKind kind : {DeviceKind::Handheld, DeviceKind::CloudAccount}) {
        // Either outcome will do: no origin recorded any more, or one that no longer writes back.
        const DocumentOriginPlace *place = doc.Identity.originOf(kind);
        EXPECT_FALSE(place && place->writesBack);
    }
    EXPECT_FALSE(doc.Identity.writesBackTo(DeviceKind::Handheld));
    EXPECT_TRUE(OriginPath(doc.Identity, DeviceKind::Handheld).isEmpty());
}

TEST_F(SaveCommandsTest, SaveWritesBackToThePhoneAndTheGarmin)
{
    QDir().mkpath(nav->portable + "/Internal");
    const QString onDevice = "/Internal/Route.itn";
    for (const DeviceKind kind : {DeviceKind::PhoneApp, DeviceKind::Portable}) {
        // An origin set in one pass stays with the document. Switching both off leaves the pass
        // with just the kind set next, so a copy by the other kind cannot pass for it.
        FormVexaState::SetOriginWritesBack(doc, DeviceKind::PhoneApp, false);
        FormVexaState::SetOriginWritesBack(doc, DeviceKind::Portable, false);
        FormVexaState::SetDocumentOrigin(doc, {kind, onDevice, true});
        WriteBytes(nav->portable + onDevice, "device");
        state.DataGewijzigd = 1;
        ScriptedDialogs dialogs;
        Save();
        EXPECT_EQ(ReadBytes(nav->portable + onDevice), ReadBytes(Path()));
        EXPECT_EQ(state.DataGewijzigd, 0);
    }
}

TEST_F(SaveCommandsTest, FailedCloudUploadIsRetriedWithoutTheExistenceTest)
{
    FormVexaState::SetDocumentOrigin(doc, {DeviceKind::CloudAccount, "Route.itn", true});
    WriteBytes(nav->cloud + "/Route.itn", "cloud");
    // The old file in the cloud is deleted before the new one is sent, so a failed upload leaves
    // none there.
    nav->failCopies = true;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Route.itn", MsgBox::IdOk);
        Save();
    }
    EXPECT_FALSE(QFileInfo::exists(nav->cloud + "/Route.itn")) << "deleted before the upload";
    nav->failCopies = false;
    state.DataGewijzigd = 1;
    // A test for the file's existence, as made for the handheld, would now skip the upload for
    // good. The save has to send the file although the account no longer has it.
    Save();
    EXPECT_EQ(ReadBytes(nav->cloud + "/Route.itn"), ReadBytes(Path()));
    EXPECT_EQ(state.DataGewijzigd, 0);
}

TEST_F(SaveCommandsTest, FirstMotorcycleTourIsWrittenWithoutBlanksAndTheDocumentKept)
{
    {
        ScriptedDialogs dialogs;
        // "My Tour" loses its blank the first time a document is written as a tour, and the
        // document takes the name that was really written.
        dialogs.expectFileDialog(dir.filePath("My Tour.tar.gz"), 13);
        SaveAs();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("MyTour.tar.gz")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("My Tour.tar.gz")));
    // An "open ..." entry here would mean that the tab had been loaded again from the tour file.
    EXPECT_TRUE(files->converted.isEmpty()) << "the tab is not reopened from the tour";
    EXPECT_EQ(Path(), dir.filePath("MyTour.tar.gz"));
    // Tag 1 notes that the document has been written as a tour; the second Save as below depends
    // on it to keep the blank in "Next Tour".
    EXPECT_EQ(doc.ImageBMW.Tag, 1);
    EXPECT_EQ(state.ActiveEnding(), ".tar.gz");

    // Once written as a tour, the name stays as typed.
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Next Tour.tar.gz"), 13);
        SaveAs();
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Next Tour.tar.gz")));
    EXPECT_TRUE(files->converted.isEmpty());
    EXPECT_EQ(Path(), dir.filePath("Next Tour.tar.gz"));
}

TEST_F(SaveCommandsTest, AnIntercomNavigatorStartsAnUnnamedRouteOnKml)
{
    // The intercom changes the preset to type 7, KML, for just one kind of document: an unnamed
    // ".itn". An unnamed ".vxr" stays at 1 and a named ".itn" at 3.
    struct Case
    {
        const char *base, *ending;
        int intercom, index;
    } cases[] = {
        {"", ".itn", 1, 7}, {"", ".itn", 2, 7},      {"", ".itn", 0, 1},
        {"", ".vxr", 1, 1}, {"Named", ".itn", 1, 3},
    };
    for (const Case &c : cases) {
        Document(c.base, c.ending, {"500000|5000000|A|0|"});
        state.lblInterphone.Tag = c.intercom;
        ScriptedDialogs dialogs;
        // The dialog is cancelled, since the type it opens with is all that is looked at.
        dialogs.expectFileDialog(QString());
        SaveAs();
        ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
        EXPECT_EQ(dialogs.fileDialogsShown()[0].filterIndex, c.index) << c.base << c.ending << c.intercom;
    }
    state.lblInterphone.Tag = 0;
}

TEST_F(SaveCommandsTest, AKmlSavedWithAnIntercomAttachedKeepsItsNameAndRouteLine)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    // An intercom navigator's drive is attached, as its arrival marks it.
    state.lblInterphone = {1, "E:"};
    // The document has no name before the save, so "Trip" in the file can come only from the name
    // chosen in the dialog.
    Document("", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Trip.kml"), 7);
        SaveAs();
    }
    const QString text = QString::fromUtf8(ReadBytes(dir.filePath("Trip.kml")));
    EXPECT_TRUE(text.contains("<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">\r\n<name>Trip</name>"));
    EXPECT_EQ(text.count("<name>Path</name>"), 1);
    // KML wants longitude, latitude and height in degrees: 510000|5010000 becomes
    // 5.10000,50.10000,0, with a blank after each point.
    EXPECT_TRUE(text.contains("<coordinates>\r\n5.00000,50.00000,0 5.10000,50.10000,0 \r\n"));
    state.lblInterphone = {0, ""};
}

TEST_F(SaveCommandsTest, ARoutePartOfAGpxFileBecomesAFileOfItsOwn)
{
    // Sets up the same document twice, because the second half must not depend on what the
    // cancelled save left. Tag 2 says that the route is one part of a GPX file, and the two labels
    // name that part and the file.
    const auto part = [this] {
        Document("Trip", ".gpx", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        doc.MemoGpxContent = {2, "<gpx/>"};
        doc.LabelGpxPartName.Caption = "Day 1";
        doc.LabelGpxFileName.Caption = dir.filePath("Trip.gpx");
        state.PageControl1.Pages[0].Caption = "Trip (Day 1)";
    };
    // The GPX version question cancelled: the part and its caption stay.
    part();
    // Has to come after part(), whose call of Document() marks the question as settled.
    doc.lblGPXFormat.Tag = 0;
    WriteMyProfileString("Options", "GpxFormatAsk", "1");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Day1.gpx"), 5);
        dialogs.expectModal("FormGPXFormat", [](QObject *) { return 0; });
        SaveAs();
    }
    // Put back before the checks, so that the second save is not asked for a version.
    WriteMyProfileString("Options", "GpxFormatAsk", "0");
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "Trip (Day 1)");
    EXPECT_EQ(doc.MemoGpxContent.Tag, 2);
    EXPECT_EQ(doc.LabelGpxPartName.Caption, "Day 1");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Day1.gpx")));

    // Written: a whole GPX file of its own under its own name.
    part();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(dir.filePath("Day1.gpx"), 5);
        SaveAs();
    }
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "Day1");
    // Tag 0 and the emptied file label cut the tie to "Trip.gpx"; the document now stands for the
    // whole of "Day1.gpx".
    EXPECT_EQ(doc.MemoGpxContent.Tag, 0);
    EXPECT_TRUE(doc.LabelGpxFileName.Caption.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Day1.gpx")));
}

TEST_F(SaveCommandsTest, AGarminPoiFileIsWrittenByItsWriterAndAFailedWriteIsReported)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    Document("Cafes", ".gpi", {"500000|5000000|A|0|"});
    WriteBytes(Path(), "old gpi");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + Path(), MsgBox::IdOk);
        // No file may grow past 100 bytes while this object lives, which stops the writer midway.
        // The block ends it before the second save.
        FileSizeLimit fullDisk(100);
        Save();
    }
    EXPECT_EQ(ReadBytes(Path()), "old gpi");
    EXPECT_EQ(state.DataGewijzigd, 1);
    ScriptedDialogs dialogs;
    Save();
    // "GRMREC01" belongs to the header of a Garmin POI file and shows that the real writer made
    // it.
    EXPECT_TRUE(ReadBytes(Path()).contains("GRMREC01"));
    EXPECT_EQ(state.DataGewijzigd, 0);
}

// A route or POI list the user saves is the user's document: a new one gets
// what the user's umask gives, as an editor's file would, and its icon beside
// it too; a file saved again keeps the bits it had.
TEST_F(SaveCommandsTest, NewFilesGetTheUsersUmaskAndSavedFilesKeepTheirBits)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    // New files are asked for with 0666; taking away 022 leaves the 0644 checked below.
    const UmaskScope umask(022);
    // A POI list without an icon of its own writes the default one beside it, so that default
    // needs a real picture here.
    doc.ImagePOIoriginal.Picture = QImage(22, 22, QImage::Format_RGB32);
    doc.ImagePOIoriginal.Picture.fill(Qt::red);
    const struct
    {
        const char *ending;
        const char *beside; // a file written with it, or ""
    } cases[] = {
        {".itn", ""}, {".ov2", ".bmp"}, {".gpx", ""}, {".csv", ""}, {".vxr", ""}, {".vxp", ""},
        {".kml", ""}, {".kmz", ""},     {".gpi", ""}, {".trp", ""}, {".xml", ""}, {".rt2", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        // The ending without its dot goes into the name: ".ov2" gives "Newov2.ov2" with
        // "Newov2.bmp" beside it, so no two kinds share a file.
        const QString base = QString("New") + QString(c.ending).mid(1);
        Document(base, c.ending, {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        {
            ScriptedDialogs dialogs;
            Save();
        }
        ASSERT_TRUE(QFileInfo::exists(Path()));
        EXPECT_EQ(FileMode(Path()), 0644);
        if (*c.beside)
            EXPECT_EQ(FileMode(dir.filePath(base + c.beside)), 0644);
        EXPECT_EQ(state.DataGewijzigd, 0);

        // 0640 is something the umask would not give a new file, so finding it after the second
        // save proves that the bits came from the file replaced.
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
        state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
        {
            ScriptedDialogs dialogs;
            Save();
        }
        EXPECT_EQ(FileMode(Path()), 0640);
    }
}

// Under umask 000 the program keeps its own folders private, but a route the
// user saves still gets what the umask gives.
TEST_F(SaveCommandsTest, UnderUmask000ASavedRouteStillFollowsTheUmask)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    const UmaskScope umask(0);
    Document("Open", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    {
        ScriptedDialogs dialogs;
        Save();
    }
    ASSERT_TRUE(QFileInfo::exists(Path()));
    // With nothing masked out, 0666 stays 0666; a tighter mode would mean that the rule for the
    // program's own folders had reached the user's file.
    EXPECT_EQ(FileMode(Path()), 0666);
}

// Saves of a ".kmz" killed half-way left the archive writer's temporary files
// beside it; the next save removes them, but never a link named like one, a
// finished archive of the user's, or one of this run.
TEST_F(SaveCommandsTest, TheArchivesLeftByKilledKmzSavesGoWithTheNextSave)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    Document("Trip", ".kmz", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    const QString outside = dir.filePath("photo.jpg");
    WriteBytes(outside, "the user's photo");
    // Begins like a ZIP archive but has no directory at its end, as when a save is killed while
    // writing. The empty file below is one killed before its first byte.
    WriteBytes(Path() + ".k3j9x2", QByteArray("PK\3\4", 4) + QByteArray(5000, 'x'));
    WriteBytes(Path() + ".000000", "");
    MakeLink(Path() + ".l1nk22", outside);
    // ".backup" also has six characters after the dot, just like the temporary names, so the name
    // does not tell them apart; being a complete archive is what saves it.
    ASSERT_TRUE(WriteZipArchive(Path() + ".backup", {{"doc.kml", "<kml/>"}}));
    for (const char *name : {".k3j9x2", ".000000", ".l1nk22", ".backup"})
        MakeOld(Path() + name);
    // Written after the ageing loop, so it is still young and counts as a file of this run.
    WriteBytes(Path() + ".n0w123", QByteArray("PK\3\4", 4));
    {
        ScriptedDialogs dialogs;
        Save();
    }
    EXPECT_EQ(ReadBytes(Path()).left(2), "PK");
    // The dot at the end of the filter leaves out "Trip.kmz" itself.
    const QStringList left = FolderEntries(dir.path()).filter("Trip.kmz.");
    EXPECT_EQ(left, QStringList({"Trip.kmz.backup", "Trip.kmz.l1nk22", "Trip.kmz.n0w123"}));
    EXPECT_EQ(ReadBytes(outside), "the user's photo");
}

// Save as through the program's own dialog: a name typed with a dot of its
// own while "Google Earth KMZ Files" is chosen is saved as that type, under
// the name with the type's ending.
TEST_F(SaveCommandsTest, ANameWithADotTypedInTheDialogIsSavedAsTheTypeChosen)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    ScriptedDialogs nothingElse;
    RealFileDialogs dialogs;
    // Has to be set before SaveAs(), which does not return until the dialog is closed.
    WhenFileDialogShown([](QFileDialog *dialog) {
        // Rows are counted from 0 here, so 7 is the type that the scripted dialogs call 8.
        ChooseFileType(dialog, 7); // "Google Earth KMZ Files"
        if (!TypeName(dialog, "Rit 12.06"))
            return false;
        // Presses the dialog's own Save button, so the name passes through the dialog's handling
        // of endings as it would for a user.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        return true;
    });
    SaveAs();
    EXPECT_EQ(ReadBytes(dir.filePath("Rit 12.06.kmz")).left(2), "PK");
    // ".06" must not be taken for an ending that the save then answers with an itinerary.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Rit 12.06.itn")));
    EXPECT_EQ(Path(), dir.filePath("Rit 12.06.kmz"));
    EXPECT_EQ(state.DataGewijzigd, 0);
}

// Save as of a document never saved starts where File > Open does, in the
// user's route folder among the documents, not in the program's data folder
// beside the backups; a folder the user saved to before still comes first.
TEST_F(SaveCommandsTest, SaveAsOfANewRouteStartsInTheDocumentsFolder)
{
    state.VexaDocLocatie = MaakMyDocLocatie(QString()) + "/";
    ASSERT_FALSE(state.VexaDocLocatie.startsWith(PadDocCaption));
    // Three places are tried in turn: the folder last saved to, the folder of the last dialog,
    // then the documents folder. The first two are emptied here so that the last one shows.
    MyDialogPath.clear();
    WriteMyProfileString("Dialog", "SavePath", "");
    Document("", ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(QString());
        SaveAs();
        ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
        EXPECT_EQ(dialogs.fileDialogsShown()[0].folder, state.VexaDocLocatie);
    }
    // The folder of the last dialog, as File > Open takes it.
    MyDialogPath = dir.filePath("trips");
    {
        // SavePath is still empty, so the folder of the last dialog decides.
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(QString());
        SaveAs();
        EXPECT_EQ(dialogs.fileDialogsShown().value(0).folder, dir.filePath("trips"));
    }
    MyDialogPath.clear();
    // The folder saved to last comes first.
    WriteMyProfileString("Dialog", "SavePath", dir.path());
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(QString());
        SaveAs();
        EXPECT_EQ(dialogs.fileDialogsShown().value(0).folder, dir.path());
    }
    // A file the program keeps in its data folder (the sample route of the
    // first start, a file fetched from a page) is saved elsewhere too, under
    // its own name.
    WriteMyProfileString("Dialog", "SavePath", "");
    // The names below start with "data/", and this makes sure that they really lie in the
    // program's data folder.
    ASSERT_EQ(PadDocCaption, dir.filePath("data/"));
    for (const QString kept : {"data/Somewhere on earth", "data/TomTom/Download"}) {
        SCOPED_TRACE(kept.toStdString());
        Document(kept, ".itn", {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        MyDialogPath.clear();
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(QString());
        SaveAs();
        ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
        // The document's own folder is passed over because it belongs to the program, but its name
        // is still offered: "data/TomTom/Download" opens the dialog on "Download".
        EXPECT_EQ(dialogs.fileDialogsShown()[0].folder, state.VexaDocLocatie);
        EXPECT_EQ(dialogs.fileDialogsShown()[0].fileName, QFileInfo(kept).fileName());
    }
}

// A save that fails says why, whichever writer failed: here the file to
// replace is a folder, so each writer's own write is refused.
TEST_F(SaveCommandsTest, EveryWriterSaysWhyASaveFailed)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    WriteMyProfileString("Main", "GpiInfo", "0");
    // The system's text for "is a directory" depends on the language set, so it is asked for here
    // and not written out.
    const QString why = QString::fromLocal8Bit(std::strerror(EISDIR));
    for (const char *ending : {".gpx", ".ov2", ".vxr", ".vxp", ".csv", ".kmz"}) {
        SCOPED_TRACE(ending);
        Document("Blocked", ending, {"500000|5000000|A|0|", "510000|5010000|B|2|"});
        // Makes the target a folder that holds a file, so replacing it fails with EISDIR for each
        // of these writers.
        WriteBytes(Path() + "/kept", "old");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + Path(), MsgBox::IdOk);
        Save();
        ASSERT_EQ(dialogs.messagesShown().size(), 1);
        // The message ends with an empty line, the path and the system's reason, so the reason has
        // to come up unchanged from the writer to the save command.
        EXPECT_TRUE(dialogs.messagesShown()[0].endsWith("\r\n\r\n" + Path() + ": " + why))
            << dialogs.messagesShown()[0].toStdString();
        EXPECT_EQ(ReadBytes(Path() + "/kept"), "old");
        EXPECT_EQ(state.DataGewijzigd, 1);
        QDir(Path()).removeRecursively();
    }
}

} // namespace
