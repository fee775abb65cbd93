/*
 * Drives the main window's timer handlers by hand under Google Test and checks what they leave
 * behind. A test fills a FormVexaState, a Services set and a fake view, scripts the message boxes
 * it expects, then calls a handler such as HousekeepingTick directly, so the test and not an event
 * loop decides how often it runs. Results are read from the calls the services recorded, the
 * view's log, state fields, stored settings and files. Where an answer matters, a small subclass
 * goes into Services through replace() before the handler runs. The shared fixture points the
 * global data folder at a temporary directory and begins as a first run; LaterRun() turns that
 * into a later one.
 */
#include "Housekeeping.h"

#include "FakeHousekeepingView.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "OsWrappers.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "UpdateDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Route files that open by ending: a ".itn" file opens in a new tab whose
// point list gets the file's lines; New File adds an empty one.
class HousekeepingRouteFiles : public ServicesRouteFiles
{
public:
    // Borrowed from the fixture, not owned. It has to be set before a readable file is opened,
    // because BestandOpenenInTab uses it without a check.
    FormVexaState *state = nullptr;
    bool BestandOpenenInTab(const QString &path) override
    {
        // Recorded before the file is tried, so a failed attempt shows up in the calls too.
        record("BestandOpenenInTab", path);
        QFile file(path);
        // Leaves before the list is cleared: an unreadable path keeps the rows that were there.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        state->ListView1.Clear();
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Drops the carriage return and the blank rest after the last line end: "T|1|\r\n"
            // splits into "T|1|\r" and "", and gives one row "T|1|".
            if (!line.trimmed().isEmpty())
                state->ListView1.Add().Caption = QString::fromUtf8(line.trimmed());
        }
        return true;
    }
    // Judges the ending alone, in upper or lower case. The file need not exist, so a path to a
    // missing ".itn" file still passes here.
    bool GeldigBestandsType(const QString &path) override
    {
        return path.endsWith(".itn", Qt::CaseInsensitive) || path.endsWith(".gpx", Qt::CaseInsensitive);
    }
};

// Pins the mode at 1 for the tests of the point limits, which put it into Services before they
// tick.
class HousekeepingGarmin : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

class UsbStickOnline : public ServicesOnline
{
public:
    // The answer to give. Tests set it through the fixture's online pointer, as the service itself
    // belongs to Services by then.
    bool stick = false;
    bool IsUSBStickVexa(const QString &drive) override
    {
        record("IsUSBStickVexa", drive);
        return stick;
    }
};

class Housekeeping : public ::testing::Test
{
protected:
    // Runs before each test. The settings file goes first, because LaterRun() and other tests
    // write to it and a leftover OptionsDone would turn a first run into a later one.
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        savedData = PadDocCaption;
        QDir(root.path()).mkpath("data");
        // File names are appended straight to this global, so the closing slash has to be there.
        PadDocCaption = root.path() + "/data/";
        auto files = std::make_unique<HousekeepingRouteFiles>();
        files->state = &state;
        // The raw pointer is taken before the move hands ownership to services. It stays valid
        // only as long as no test replaces RouteFiles again.
        routeFiles = files.get();
        services.RouteFiles.replace(std::move(files));
        auto online = std::make_unique<UsbStickOnline>();
        // The local variable hides the member of the same name, hence the this->.
        this->online = online.get();
        services.Online.replace(std::move(online));
        // Row numbers start at 0, so -1 means that no rename is waiting; the tick returns to it
        // after writing one back.
        state.ItemRename = -1;
    }
    // Both variables are globals that outlive the fixture. Left as they are, the next test would
    // start with a deleted data folder or as a portable installation.
    void TearDown() override
    {
        PadDocCaption = savedData;
        RemovableDevice = 0;
    }

    // One complete pass, run synchronously; whatever the tick has to remember between passes lives
    // in state, services, view or the settings.
    void Tick() { HousekeepingTick(state, services, view); }
    // Without this setting the tick takes the run for the first one and opens no new file. Call it
    // after SetUp, which deletes the settings.
    void LaterRun() { WriteMyProfileString("Main", "OptionsDone", "1"); }
    // Despite the parameter's name the text may stand anywhere in the entry: "Overlay" finds both
    // DownloadOverlayFiles() and DisplayOverlays().
    QStringList Calls(const QStringList &calls, const QString &prefix) const { return calls.filter(prefix); }
    // A document of rows with the icons, in step in its lists.
    void Open(const QList<int> &icons)
    {
        // Starts from empty lists, so a second Open() in the same test replaces the document and
        // the names count from P1 again.
        form.ListView1.Clear();
        form.ListView2.Clear();
        form.ListViewNotes.Clear();
        for (int i = 0; i < icons.size(); ++i)
            AddRow(icons[i], QString("P%1").arg(i + 1));
        // Makes room for tab number 1, the number form is built with, before that form becomes the
        // current one.
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &form;
    }
    void AddRow(int icon, const QString &name)
    {
        // Adds to three lists at once, since a tick does no work while their row counts differ. A
        // test that wants that state deletes from one list itself.
        form.ListView1.Add().ImageIndex = icon;
        TListItem &shown = form.ListView2.Add();
        shown.Caption = name;
        shown.ImageIndex = icon;
        form.ListViewNotes.Add();
    }
    void RemoveLastRow()
    {
        // Needs at least one row: with an empty list the index would be -1.
        for (TListView *list : {&form.ListView1, &form.ListView2, &form.ListViewNotes})
            list->Delete(list->Count() - 1);
    }

    // Deletes the folder and its contents when the fixture goes; being declared first, it is
    // destroyed after the other members.
    QTemporaryDir root;
    // The data folder from before SetUp, put back by TearDown.
    QString savedData;
    FormVexaState state;
    Services services;
    // This pointer and online look into objects that services owns; they serve to read recorded
    // calls and to set answers.
    HousekeepingRouteFiles *routeFiles = nullptr;
    UsbStickOnline *online = nullptr;
    FakeHousekeepingView view;
    // The single document of these tests. The state knows it only after Open() was called.
    TFormMaps form{1};
};

// --- The deferred start-up --------------------------------------------------

TEST_F(Housekeeping, LaterRunWithoutArgumentOpensExactlyOneNewFile)
{
    // The second tick is the point here: the expected list holds exactly one entry, so a repeated
    // New File would fail. The log check covers the first tick, which switches Timer1 off while it
    // works and on again at its end.
    LaterRun();
    ScriptedDialogs dialogs;
    Tick();
    Tick();
    EXPECT_EQ(Calls(routeFiles->calls, "M_File_NewClick"), QStringList{"M_File_NewClick(M_File_New)"});
    EXPECT_EQ(state.BusyOpeningApp, 0);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer2"));
    EXPECT_EQ(view.log.mid(0, 2), (QStringList{"Timer1 off", "Timer1 on"}));
}

// The data server's tips and overlays come after the start: only once the
// post-start check ran, no question is open and the question whether to
// restore the backup of the open documents was asked (when the document's
// page came). A failure there leaves the overlays out; the maps are drawn
// again with what came.
TEST_F(Housekeeping, TheStartsOverlaysWaitForTheRestoreQuestionAndAFailureLeavesThemOut)
{
    class FailingOverlays : public ServicesPlanning
    {
    public:
        void DisplayOverlays() override
        {
            // Recorded before the throw, so the attempt can be seen although it fails.
            record("DisplayOverlays");
            throw std::runtime_error("no overlays");
        }
    };
    services.Planning.replace(std::make_unique<FailingOverlays>());
    LaterRun();
    ScriptedDialogs dialogs;
    // The server has to be available and the downloads still due; the tick clears the second mark
    // once it has tried.
    state.ServerAvailable = 1;
    state.StartDownloadsDue = 1;
    state.PageControl1.Pages.append(TTabSheet(0, nullptr)); // the New File document
    state.PageControl1.Visible = true;
    // A lambda, so the recorded calls are read afresh at each check.
    const auto fetched = [&] { return Calls(services.Planning->calls, "Overlay"); };

    // This tick does the start-up work and enables Timer2, so it has to come before the test
    // switches that timer off; the other way round the tick would undo it.
    Tick();
    services.MainWindow->SetTimerEnabled("Timer2", false); // the post-start check ran
    Tick();
    EXPECT_EQ(fetched(), QStringList{}) << "the restore question was not asked yet";
    services.MainWindow->SetTimerTag("TimerBackup", 1); // it was asked
    state.ModalWindowActive = 1;
    Tick();
    EXPECT_EQ(fetched(), QStringList{}) << "a question is open";
    state.ModalWindowActive = 0;
    Tick();
    // The exception from DisplayOverlays() ends inside the tick: the due mark is cleared and the
    // maps get their options applied all the same.
    EXPECT_EQ(fetched(), (QStringList{"DownloadOverlayFiles()", "DisplayOverlays()"}));
    EXPECT_EQ(state.StartDownloadsDue, 0);
    EXPECT_TRUE(services.MapPage->calls.contains("ApplyNewOptionsNow()"));
    Tick();
    EXPECT_EQ(fetched().size(), 2) << "once a start";
}

TEST_F(Housekeeping, FirstRunOpensNoNewFileAndHearsNoMessages)
{
    // LaterRun() is left out on purpose: with the settings deleted by SetUp this counts as the
    // first run.
    ScriptedDialogs dialogs;
    Tick();
    EXPECT_TRUE(Calls(routeFiles->calls, "M_File_NewClick").isEmpty());
    EXPECT_EQ(state.lblNewMessage2NewUsers.Tag, 1);
    EXPECT_TRUE(Calls(services.Online->calls, "IsNewMessageAvailable").isEmpty());
}

TEST_F(Housekeeping, TimSwitchRunsOnlyOnLaterRunsThenNewFileInTheSameTick)
{
    ScriptedDialogs dialogs;
    // On a first run the switch is used up without effect: the caption is emptied, TIM is not
    // started and nothing is opened.
    state.BestandOpstartenCaption = "/TIM";
    Tick();
    EXPECT_FALSE(view.log.contains("TIM"));
    EXPECT_TRUE(state.BestandOpstartenCaption.isEmpty());
    EXPECT_TRUE(routeFiles->calls.isEmpty());

    // A fresh state is needed because the tick above already emptied the caption. Services and
    // view are shared, so the log is cleared below. The lower-case "/tim" shows that case does not
    // matter.
    FormVexaState later;
    later.BestandOpstartenCaption = "/tim";
    LaterRun();
    view.log.clear();
    HousekeepingTick(later, services, view);
    EXPECT_TRUE(view.log.contains("TIM"));
    EXPECT_EQ(Calls(routeFiles->calls, "M_File_NewClick"), QStringList{"M_File_NewClick(M_File_New)"});
}

TEST_F(Housekeeping, MissingStartUpPathGivesNoTabNoMessageThenNewFile)
{
    LaterRun();
    ScriptedDialogs dialogs; // any message box fails the test
    // The ending is a valid one and only the file is missing. The check compares the whole list of
    // calls, so an attempt to open the path would fail the test as well.
    state.BestandOpstartenCaption = PadDocCaption + "gone.itn";
    Tick();
    EXPECT_EQ(routeFiles->calls, QStringList{"M_File_NewClick(M_File_New)"});
}

TEST_F(Housekeeping, ListsOutOfStepGiveNoWork)
{
    LaterRun();
    Open({0, 0});
    // Leaves 2, 2 and 1 rows. The tick has to turn back before it even switches Timer1 off, which
    // is why the log stays empty, and the start-up stays pending for a later tick.
    form.ListViewNotes.Delete(1);
    Tick();
    EXPECT_TRUE(routeFiles->calls.isEmpty());
    EXPECT_EQ(state.BusyOpeningApp, 1);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("Timer2"));
    EXPECT_TRUE(view.log.isEmpty());
}

TEST_F(Housekeeping, WhatIsNewIsAskedOnceAndTheSettingIsClearedFirst)
{
    LaterRun();
    // The mark that makes the tick ask. It is "0" afterwards, so the second tick does not ask
    // again; one scripted answer is enough for both.
    WriteMyProfileString("CheckUpdate", "NewVersion", "1");
    state.lblInternetPagina.Caption = "https://www.example.org/";
    ScriptedDialogs dialogs;
    dialogs.expectMessage("what is new", MsgBox::IdYes);
    Tick();
    Tick();
    EXPECT_EQ(GetMyProfileString("CheckUpdate", "NewVersion", ""), "0");
    // The page is the caption with "history.html" appended, so the caption has to end in a slash.
    EXPECT_EQ(Calls(services.MainWindow->calls, "OpenWebAddress"),
              QStringList{"OpenWebAddress(https://www.example.org/history.html)"});
    EXPECT_EQ(state.GeenTimer1, 0);
}

// --- The touristic round trip --------------------------------------------------

// The round-trip dialog answers with its verdict in lblAbort's Tag.
class VerdictPlanning : public ServicesPlanning
{
public:
    // Points at the state of the case being run, not at the fixture's own state.
    FormVexaState *state = nullptr;
    int verdict = 0;
    void ShowFormTouristicRoutes(bool roundTrip) override
    {
        record("ShowFormTouristicRoutes", roundTrip);
        // This is how the tick learns the outcome, as the method returns nothing. The route name
        // set next comes back in the expected ExpandWaypoints(track, 25).
        state->lblAbort.Tag = verdict;
        state->selectedRoute = "track";
    }
};

TEST_F(Housekeeping, RoundTripVerdicts)
{
    // Verdict 0 keeps the route and expands it, 1 gives up and closes the tab, 2 removes the
    // points and tries again. The modified flags start at 1 and are cleared only when the tool is
    // given up with no points: with 2 points they stay 1.
    const struct
    {
        int verdict, points;
        QStringList mainWindow, editing;
        quint8 creating, modified;
    } cases[] = {
        {0, 1, {"ExpandWaypoints(track, 25)", "EnableEnvironment(true, false)"}, {}, 0, 1},
        // Given up: the tab closes, and asks first when it holds points.
        {1, 0, {"EnableEnvironment(true, false)", "CloseDocument(object)"}, {}, 0, 0},
        {1, 2, {"EnableEnvironment(true, false)", "CloseDocument(object)"}, {}, 0, 1},
        {2, 1, {}, {"M_Waypoint_RemoveClick(Timer1)"}, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.verdict << " with " << c.points << " points");
        Open(QList<int>(c.points, 0));
        // Each case gets its own state and services, because flags and recorded calls would
        // otherwise carry over. The form and the view are shared, so Open() refills the one and
        // the log of the other is cleared.
        FormVexaState F;
        Services S;
        auto planning = std::make_unique<VerdictPlanning>();
        planning->state = &F;
        planning->verdict = c.verdict;
        S.Planning.replace(std::move(planning));
        // Open() grew the arrays of the fixture's state only; without this PerTab[1] would not
        // exist in F.
        F.growPerTabArrays(1);
        F.CurrentFormMaps = &form;
        F.PageControl1.OwnerDraw = false;
        F.CreatingTouristicRoute = 1;
        F.PageControl1.Pages.append(TTabSheet(7, nullptr)); // another document, hidden meanwhile
        // Becomes the second argument of the expected ExpandWaypoints call.
        F.RememMaxAantalW = 25;
        // Set to 1 so that the check below can show the setting is still 1 after the tick, also
        // when a tab is closed or points are removed.
        F.ConfirmDelete = 1;
        F.DataGewijzigd = 1;
        F.PerTab[1].myDataGewijzigd = 1;
        F.ListView1.Add();
        view.roundTrip = true;
        view.log.clear();
        HousekeepingTick(F, S, view);
        // Only these three kinds of call are compared, in their order; other calls to the main
        // window do not matter here. The editing calls are compared in full.
        EXPECT_EQ(S.MainWindow->calls.filter(QRegularExpression("Expand|EnableEnv|CloseDoc")), c.mainWindow);
        EXPECT_EQ(S.Editing->calls, c.editing);
        EXPECT_EQ(F.CreatingTouristicRoute, c.creating);
        EXPECT_EQ(S.MainWindow->calls.contains("SetTabVisible(7, true)"), c.verdict != 2)
            << "the other tabs come back whenever the tool ends";
        EXPECT_EQ(F.ConfirmDelete, 1);
        // Trying again ends the tick: the start-up steps wait.
        EXPECT_EQ(F.BusyOpeningApp, c.verdict == 2 ? 1 : 0);
        EXPECT_EQ(F.DataGewijzigd, c.modified);
        EXPECT_EQ(F.PerTab[1].myDataGewijzigd, c.modified) << "the save question follows the tab's flag";
    }
}

TEST_F(Housekeeping, RouteSetUpWaitsForTheEndLocation)
{
    // The tool is on but the round trip is not chosen, so the tick shows the panel for the end
    // location and leaves the planning service alone. The document no longer counts as modified,
    // while the tool stays active.
    state.CreatingTouristicRoute = 1;
    state.DataGewijzigd = 1;
    state.ListView1.Add();
    // An empty document still makes the form the current one; the only row is the one in
    // state.ListView1.
    Open({});
    view.roundTrip = false;
    Tick();
    EXPECT_TRUE(view.endPanelShown);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(state.CreatingTouristicRoute, 1);
    EXPECT_TRUE(services.Planning->calls.isEmpty());
}

// --- Controls the tick keeps in line ------------------------------------------------

TEST_F(Housekeeping, ListPanelGetsItsSizesBack)
{
    // The two values of a pair are corrected together. A list of 100 grows to 263 and locations of
    // 200 to 363, but the latter only with 800 as the first value: with 500 they stay at 200.
    // Favourites at 700 come back to 630.
    const struct
    {
        const char *name;
        ListLayout before, after;
    } cases[] = {
        {"narrow list", {800, 100, 100, 400, 400, false, 0}, {800, 263, 263, 400, 400, false, 0}},
        {"low locations", {800, 300, 300, 200, 200, false, 0}, {800, 300, 300, 363, 363, false, 0}},
        {"low locations, short window", {500, 300, 300, 200, 200, false, 0}, {500, 300, 300, 200, 200, false, 0}},
        {"low favourites", {800, 300, 300, 700, 700, true, 100}, {800, 300, 300, 630, 630, true, 100}},
    };
    ScriptedDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.layout = c.before;
        view.minimised = false;
        Tick();
        EXPECT_EQ(view.layout, c.after);
        // The same faulty sizes again, now minimised: the tick must leave them exactly as they
        // are.
        view.layout = c.before;
        view.minimised = true;
        Tick();
        EXPECT_EQ(view.layout, c.before);
    }
}

TEST_F(Housekeeping, PasteFollowsTheClipboardAndTheDocument)
{
    ScriptedDialogs dialogs;
    // Stands for copied points on disk. The file stays while the clipboard holds points and is
    // deleted by the tick that finds them gone.
    WriteBytes(PadDocCaption + "{CLP}TMP.VXA", "x");
    Open({0});
    view.clipboardHasPoints = true;
    Tick();
    EXPECT_TRUE(view.enabled["M_Waypoint_Paste"] && view.enabled["SpeedButton18"]);
    EXPECT_TRUE(QFile::exists(PadDocCaption + "{CLP}TMP.VXA"));
    // A read-only document switches both paste controls off even though the clipboard still holds
    // points.
    form.lblReadOnly.Tag = 1;
    Tick();
    EXPECT_FALSE(view.enabled["M_Waypoint_Paste"] || view.enabled["SpeedButton18"]);
    form.lblReadOnly.Tag = 0;
    view.clipboardHasPoints = false;
    Tick();
    EXPECT_FALSE(view.enabled["M_Waypoint_Paste"]);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "{CLP}TMP.VXA"));
}

TEST_F(Housekeeping, EditsEndAndRenamedLinesAreWrittenBack)
{
    ScriptedDialogs dialogs;
    for (const char *name : {"A", "B", "C"})
        state.ListView1.Add().Caption = name;
    // The text goes back to the selected row, index 1, and not to a row named by lblEditCaption:
    // its 2 becomes part of the text, giving "2 Bridge".
    state.ListView1.Items(1).Selected = true;
    state.busyEditing = 1;
    state.itemMayHaveChanged = 1;
    state.PageControl1.Enabled = false;
    state.lblEditCaption = {2, "Bridge"};
    // As long as the view reports editing, the tick leaves busyEditing alone; the write-back waits
    // for the tick after it ended.
    view.editing = true;
    Tick();
    EXPECT_EQ(state.busyEditing, 1);
    view.editing = false;
    Tick();
    EXPECT_EQ(state.ListView1.Items(1).Caption, "2 Bridge");
    EXPECT_TRUE(state.PageControl1.Enabled);

    // An index from 0, so this is the third row, "C". The tick resets it to -1, or the same
    // caption would be written again on later ticks.
    state.ItemRename = 2;
    state.ItemCaption = "Castle";
    Tick();
    EXPECT_EQ(state.ListView1.Items(2).Caption, "Castle");
    EXPECT_EQ(state.ItemRename, -1);
}

TEST_F(Housekeeping, SearchPanelGoesWhenThePointerLeavesIt)
{
    ScriptedDialogs dialogs;
    Open({0});
    view.searchPanelVisible = true;
    // The pointer inside the panel is enough to keep it open.
    view.pointerIn = {"SearchPanel"};
    Tick();
    EXPECT_TRUE(view.searchPanelVisible);
    // The pointer has left, but the dropped-down list keeps the panel open, and the tick remembers
    // the drop.
    view.comboDropped = true;
    view.pointerIn.clear();
    Tick();
    EXPECT_TRUE(view.searchPanelVisible); // its list was dropped down
    view.searchPanelVisible = false;
    Tick(); // the panel closed by itself: the combo box's mark goes
    view.searchPanelVisible = true;
    // With the mark gone and the pointer outside, the next tick closes the panel and gives the
    // focus back to the point list.
    view.comboDropped = false;
    Tick();
    EXPECT_FALSE(view.searchPanelVisible);
    EXPECT_TRUE(services.MainWindow->calls.contains("FocusPointList()"));
}

TEST_F(Housekeeping, SkippedCalculationStopsThePageOnce)
{
    class Skipping : public ServicesMapPage
    {
    public:
        // Answers yes on both ticks, so the single stop command in the log shows that the tick
        // itself remembers having sent it.
        bool SkipCalculation(TFormMaps *) override { return true; }
    };
    services.MapPage.replace(std::make_unique<Skipping>());
    ScriptedDialogs dialogs;
    Open({0});
    Tick();
    Tick();
    EXPECT_EQ(view.log.filter("thisaction"), QStringList{"thisaction=stopcalculate"});
}

// --- Garmin limits ----------------------------------------------------------

TEST_F(Housekeeping, TooManyPointsWarnOnceAndRemovingOneRearms)
{
    LaterRun();
    services.Navigator.replace(std::make_unique<HousekeepingGarmin>());
    // One point more than the 250 allowed. Icon 1 keeps the shaping point limit out of play, which
    // the next test reaches with icon 0.
    Open(QList<int>(251, 1));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("reduce the number of waypoints to 250.", MsgBox::IdOk);
    Tick();
    Tick();
    // Checked before the second message is scripted, so a missing first warning cannot be covered
    // by the later one.
    ASSERT_TRUE(dialogs.allConsumed());

    // Back to 250 rows. The tick in between has to see this count, or the warning would not be
    // armed again when the 251st row returns.
    RemoveLastRow();
    Tick();
    AddRow(1, "again");
    dialogs.expectMessage("reduce the number of waypoints to 250.", MsgBox::IdOk);
    Tick();
}

TEST_F(Housekeeping, TooManyShapingPointsNameTheNextViaPointOrTheLastRow)
{
    // Thirty rows with icon 0 are one more than the 29 allowed between via points. With a row of
    // icon 2 behind them the message names that row, #31; without one it names the last row, #30
    // with the caption P30.
    const struct
    {
        bool viaFollows;
        QString named;
    } cases[] = {{true, "Via Point #31 (Via) "}, {false, "Via Point #30 (P30) "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        LaterRun();
        services.Navigator.replace(std::make_unique<HousekeepingGarmin>());
        Open(QList<int>(30, 0));
        if (c.viaFollows)
            AddRow(2, "Via");
        // The form is shared by both cases and the mark of a warning already given would silence
        // the second one.
        form.WarningDoneSP.Tag = 0;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.named + " and the previous one!", MsgBox::IdOk);
        state.BestandOpstartenTag = 1;
        Tick();
        // value(0) gives an empty text when no message was shown, so the check fails instead of
        // reading past the end.
        EXPECT_TRUE(dialogs.messagesShown().value(0).contains("Shaping Points to 29."));
    }
}

TEST_F(Housekeeping, SplitAnswerRunsTheSplitWithItsCheckSkipped)
{
    LaterRun();
    // With this choice the same 251 points lead to the question about splitting instead of the
    // advice to reduce them.
    WriteMyProfileString("Options", "LargeFileGarmin", "3");
    services.Navigator.replace(std::make_unique<HousekeepingGarmin>());
    Open(QList<int>(251, 1));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Do you want to split the route?", MsgBox::IdYes);
    Tick();
    EXPECT_EQ(Calls(routeFiles->calls, "M_File_SplitClick"), QStringList{"M_File_SplitClick(M_File)"});
    // The flag must be back at 0 when the tick returns, so it does not outlast this one split.
    EXPECT_EQ(state.VraagOverslaan, 0);
}

// --- The download hand-over ---------------------------------------------------

TEST_F(Housekeeping, DownloadHandOverLandsPrivatelyAndOpensAtOnce)
{
    LaterRun();
    ScriptedDialogs dialogs;
    TestHttpServer server;
    server.route("/routes/Trip.itn", TestHttpServer::Response::ok("1|2|A|2|\r\n"));
    // The hand-over file holds one address with a line end. The query "?x=1" must not reach the
    // local name, which becomes "Trip.itn".
    WriteBytes(PadDocCaption + "VexaWeb3.get", (server.url("/routes/Trip.itn?x=1") + "\r\n").toUtf8());
    state.BestandOpstartenTag = 1;
    Tick();
    EXPECT_FALSE(QFile::exists(PadDocCaption + "VexaWeb3.get"));
    // The download goes to the private folder and not to the data folder, and the same tick opens
    // it from there.
    const QString local = PrivateRunFolder() + "Trip.itn";
    EXPECT_TRUE(QFile::exists(local));
    // Nobody but the user may enter the folder.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(PrivateRunFolder()) & others);
    EXPECT_EQ(Calls(routeFiles->calls, "BestandOpenenInTab"),
              QStringList{"BestandOpenenInTab(" + local + ")"});
}

TEST_F(Housekeeping, DownloadHandOverRefusesUnsafeAddressesAndNames)
{
    LaterRun();
    ScriptedDialogs dialogs;
    TestHttpServer server;
    // Answers whatever is asked for, so a refusal cannot come from a failed request.
    server.fallback([](const TestHttpServer::Request &) { return TestHttpServer::Response::ok("data"); });
    state.BestandOpstartenTag = 1;
    // Five reasons to refuse: a name of "..", no name at all, a scheme other than HTTP, an ending
    // that GeldigBestandsType denies, and an empty file.
    for (const QString &address : {server.url("/routes/.."), server.url("/routes/"),
                                   QString("ftp://127.0.0.1/a.itn"), server.url("/tool.exe"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        WriteBytes(PadDocCaption + "VexaWeb3.get", address.toUtf8());
        Tick();
        // A refused hand-over is used up as well; if the file stayed, the next tick would find it
        // again.
        EXPECT_FALSE(QFile::exists(PadDocCaption + "VexaWeb3.get"));
        EXPECT_TRUE(state.BestandOpstartenCaption.isEmpty());
    }
    // For these two the decision falls before the network is used: the server has seen no request.
    EXPECT_TRUE(server.requestsFor("/routes/..").isEmpty());
    EXPECT_TRUE(server.requestsFor("/tool.exe").isEmpty());
}

// --- Reset restore ------------------------------------------------------------

TEST_F(Housekeeping, ResetRestoreCopiesPlainFilesButNoLinks)
{
    LaterRun();
    ScriptedDialogs dialogs;
    // Lies beside the data folder, not in it; the tick copies from here into the data folder.
    const QString kept = root.path() + "/VexaTmp/";
    QDir().mkpath(kept);
    WriteBytes(kept + "AdditionalInfo.txt", "key");
    WriteBytes(root.path() + "/secret.txt", "secret");
    // Asserted, because without the link the check that it was not copied would pass for nothing.
    ASSERT_TRUE(QFile::link(root.path() + "/secret.txt", kept + "linked.txt"));
    WriteBytes(PadDocCaption + "CleanVexa.exe", "x");
    Tick();
    EXPECT_EQ(ReadBytes(PadDocCaption + "AdditionalInfo.txt"), "key");
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "linked.txt"));
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "CleanVexa.exe"));
    // The folder's path is stored in the settings with its closing slash; the test does not expect
    // the folder to be gone yet.
    EXPECT_EQ(GetMyProfileString("Main", "RemoveTmpFolder", ""), kept);
}

// --- Timer2 ---------------------------------------------------------------------

class PostStart : public Housekeeping
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the data folder and sets PadDocCaption, which
        // Target() builds on.
        Housekeeping::SetUp();
        program = root.path() + "/program/";
        QDir().mkpath(program);
        state.PadCaption = program;
        // The two samples differ in their first letter, so the content of the copy tells which one
        // was taken.
        WriteBytes(program + "Somewhere on earth.itn", "T|1|\r\n");
        WriteBytes(program + "Ergens.itn", "N|1|\r\n");
        // Names the entry looked up in Somewhere.txt, where the test writes "Nederlands=" and a
        // file name.
        TaalBestand = "Nederlands";
    }
    // The copy has this name whichever sample it came from: the content of Ergens.itn lands here
    // too.
    QString Target() const { return PadDocCaption + "Somewhere on earth.itn"; }
    QString program;
};

TEST_F(PostStart, FirstRunSampleRouteFollowsSomewhereTxt)
{
    // Without an entry an existing sample is kept and only a missing one is copied. With an entry
    // the sample is overwritten: "Ergens" gives that file, while an unknown name falls back to the
    // standard one. So does "../program/Ergens", although the path would lead to an existing file:
    // only plain names count.
    const struct
    {
        const char *value;  // nullptr: no entry
        const char *before; // the sample in the data folder before, nullptr: none
        QByteArray after;
    } cases[] = {
        {nullptr, nullptr, "T|1|\r\n"},
        {nullptr, "old", "old"},
        {"Ergens", "old", "N|1|\r\n"},
        {"Missing", "old", "T|1|\r\n"},
        {"../program/Ergens", "old", "T|1|\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "none");
        // The files of the case before would decide this one. Without a value Somewhere.txt is
        // absent altogether, not merely without the entry.
        QFile::remove(program + "Somewhere.txt");
        if (c.value)
            WriteBytes(program + "Somewhere.txt", QByteArray("[routes]\r\nNederlands=") + c.value + "\r\n");
        QFile::remove(Target());
        if (c.before)
            WriteBytes(Target(), c.before);
        routeFiles->calls.clear();
        view.log.clear();
        // Emptied so that the row counted below can only come from this case's opening.
        state.ListView1.Clear();
        ScriptedDialogs dialogs;
        dialogs.expectMessage("first time you run Vexa", MsgBox::IdOk);
        PostStartCheck(state, services, view);
        // The Tools menu's commands, whose follow-up steps run after the
        // dialogs.
        EXPECT_EQ(view.log.filter("command"),
                  QStringList({"Preferences command", "device selection command"}));
        EXPECT_EQ(ReadBytes(Target()), c.after);
        EXPECT_EQ(routeFiles->calls, QStringList{"BestandOpenenInTab(" + Target() + ")"});
        ASSERT_GT(state.ListView1.Count(), 0);
        EXPECT_TRUE(state.ListView1.Items(0).Selected);
    }
    // Both dialogs are reached through the view's commands, so the services behind them see no
    // direct call.
    EXPECT_TRUE(services.Preferences->calls.isEmpty());
    EXPECT_TRUE(services.Devices->calls.isEmpty());
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerCheckUpdate"));
}

TEST_F(PostStart, PortableFirstRunWithoutDeviceReferenceOpensNewFile)
{
    // Portable and without a stored device: no welcome message is scripted, so none may appear,
    // and the new file takes the place of the sample route.
    RemovableDevice = 1;
    ScriptedDialogs dialogs;
    PostStartCheck(state, services, view);
    EXPECT_EQ(routeFiles->calls, QStringList{"M_File_NewClick(M_File_New)"});
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST_F(PostStart, LaterRunAsksForADeviceAndStartsTheUpdateCheck)
{
    LaterRun();
    ScriptedDialogs dialogs;
    PostStartCheck(state, services, view);
    // No device is stored, so the query goes out with two empty arguments; the device selection
    // follows.
    EXPECT_EQ(services.Navigator->calls.filter("DeviceAttached"), QStringList{"DeviceAttached(, )"});
    EXPECT_EQ(view.log.filter("command"), QStringList{"device selection command"});
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerCheckUpdate"));
    EXPECT_TRUE(routeFiles->calls.isEmpty());
}

// --- The weekly update check ----------------------------------------------------

TEST_F(Housekeeping, WeeklyUpdateCheck)
{
    // The week is compared together with its year. 2 and 6 March 2026 both lie in 2026-W10, so one
    // check runs; 5 March 2025 lies in 2025-W10 and does not count for 2026. A stored bare "10"
    // does not match "2026-W10" either: the first call checks and the second finds the new text. 9
    // March begins W11.
    const struct
    {
        const char *name;
        const char *autoCheck;
        bool portable, stick;
        const char *storedBefore;
        QDate first, second;
        int checks;
    } cases[] = {
        {"same week twice", "1", false, false, nullptr, QDate(2026, 3, 2), QDate(2026, 3, 6), 1},
        {"same week, another year", "1", false, false, nullptr, QDate(2025, 3, 5), QDate(2026, 3, 4), 2},
        {"a bare old number", "1", false, false, "10", QDate(2026, 3, 4), QDate(2026, 3, 4), 1},
        {"automatic check off", "0", false, false, nullptr, QDate(2026, 3, 2), QDate(2026, 3, 9), 0},
        {"portable, no USB stick", "1", true, false, nullptr, QDate(2026, 3, 2), QDate(2026, 3, 9), 0},
        {"portable on a USB stick", "1", true, true, nullptr, QDate(2026, 3, 2), QDate(2026, 3, 9), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the week stored by the case before, which would otherwise hold back this case's
        // check.
        QFile::remove(platform::Registry::DefaultFilePath());
        WriteMyProfileString("Options", "AutoCheckUpdate", c.autoCheck);
        if (c.storedBefore)
            WriteMyProfileString("CheckUpdate", "Week", c.storedBefore);
        RemovableDevice = c.portable ? 1 : 0;
        online->stick = c.stick;
        online->calls.clear();
        for (const QDate &day : {c.first, c.second}) {
            // The handler switches its timer off whether it checks or not, so the timer is set
            // again for the second day.
            services.MainWindow->SetTimerEnabled("TimerCheckUpdate", true);
            TimerCheckUpdateTimer(state, services, view, day);
            EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerCheckUpdate"));
        }
        EXPECT_EQ(online->calls.filter("CheckForUpdates").size(), c.checks);
        EXPECT_EQ(state.AutoUpdate.Tag, 0);
    }
    // 1 January 2027 is a Friday, and its ISO week began in December, so it belongs to the last
    // week of 2026.
    EXPECT_EQ(IsoWeekText(QDate(2027, 1, 1)), "2026-W53");
}

TEST_F(Housekeeping, UpdateCheckWaitsWhileAMessageIsShown)
{
    services.MainWindow->SetTimerEnabled("TimerCheckUpdate", true);
    // Tag 1 stands for a message on screen. The handler then does nothing and leaves its timer on,
    // so the check is put off and not lost.
    services.MainWindow->SetTimerTag("TimerCheckUpdate", 1);
    TimerCheckUpdateTimer(state, services, view, QDate(2026, 3, 2));
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerCheckUpdate"));
    EXPECT_TRUE(online->calls.isEmpty());
}

// --- The update download ----------------------------------------------------------

TEST_F(Housekeeping, UpdateInstallerIsVerifiedBeforeItIsHandedOn)
{
    // Size and checksum both have to hold: 4,999 bytes are refused despite a matching checksum,
    // 5,000 are enough, and the same 5,000 with another checksum are refused.
    const struct
    {
        const char *name;
        int size;
        bool goodChecksum;
        bool handedOn;
    } cases[] = {
        {"4,999 bytes", 4999, true, false},
        {"5,000 bytes, good checksum", 5000, true, true},
        {"5,000 bytes, bad checksum", 5000, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        const QByteArray installer(c.size, 'v');
        // The bad checksum is a well-formed one, taken over the installer plus one byte, so it is
        // the comparison that fails and not the reading.
        const QByteArray digest =
            QCryptographicHash::hash(c.goodChecksum ? installer : installer + "x", QCryptographicHash::Sha256)
                .toHex();
        server.route("/VexaSetup.deb", TestHttpServer::Response::ok(installer));
        // The checksum is fetched from the installer's address with ".sha256" added. Here a file
        // name follows the digest; the next test serves the bare digest, and both forms are
        // accepted.
        server.route("/VexaSetup.deb.sha256", TestHttpServer::Response::ok(digest + "  VexaSetup.deb\n"));
        state.DownloadLinkSetupAlgemeen = server.url("/VexaSetup.deb");
        // The request has to be set for each case, because the handler returns it to Idle on
        // success and on failure alike.
        CurrentUpdateDownload().SetDoUpdate(UpdateState::InstallRequested);
        view.log.clear();
        ScriptedDialogs dialogs;
        if (!c.handedOn)
            dialogs.expectMessage("trying to download Setup", MsgBox::IdOk);
        TimerDoUpdateNowTimer(state, services, view);
        // The local name is fixed and does not follow the link, which ends in ".deb" here.
        const QString local = PadDocCaption + "VexaSetup_x64.exe";
        if (c.handedOn) {
            // The order matters: the program closes only after the installer was started.
            EXPECT_EQ(view.log, (QStringList{"install " + local, "close"}));
        } else {
            EXPECT_TRUE(view.log.isEmpty());
            EXPECT_FALSE(QFile::exists(local));
        }
        EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle);
        // The stored request is cleared too, so a failed download is not tried again on its own.
        EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", ""), "0");
    }
}

TEST_F(Housekeeping, UpdateInstallerThatDoesNotStartGivesM2)
{
    TestHttpServer server;
    // Large enough and served with its matching checksum, so starting the installer is the only
    // step left to fail.
    const QByteArray installer(6000, 'v');
    server.route("/s", TestHttpServer::Response::ok(installer));
    server.route("/s.sha256", TestHttpServer::Response::ok(
                                  QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()));
    state.DownloadLinkSetupAlgemeen = server.url("/s");
    CurrentUpdateDownload().SetDoUpdate(UpdateState::InstallRequested);
    view.installerStarts = false;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("trying to run Setup", MsgBox::IdOk);
    TimerDoUpdateNowTimer(state, services, view);
    // The program stays open when no installer took over, and the request is still dropped.
    EXPECT_FALSE(view.log.contains("close"));
    EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle);
}

// --- Other timers -------------------------------------------------------------------

TEST_F(Housekeeping, PageErrorWindowAllowsOneReopenPerFiveSeconds)
{
    // The page event pump reopens only while the Tag is below 1 and counts.
    auto pageError = [this] {
        if (services.MainWindow->TimerTag("TimerErrorCount") >= 1)
            return false;
        services.MainWindow->SetTimerTag("TimerErrorCount", 1);
        services.MainWindow->SetTimerEnabled("TimerErrorCount", true);
        return true;
    };
    EXPECT_TRUE(pageError());
    EXPECT_FALSE(pageError());
    TimerErrorCountTimer(services);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerErrorCount"));
    EXPECT_TRUE(pageError());
}

TEST_F(Housekeeping, BlinkingButtonAlternatesAndThePointerStopsIt)
{
    // The interval tells the phase: 2000 while the button is shown, 500 while it is hidden. Each
    // call switches to the other phase and sets the interval that goes with it.
    view.intervals["TimerAdvertize"] = 2000;
    TimerAdvertizeTimer(services, view);
    EXPECT_EQ(view.intervals["TimerAdvertize"], 500);
    EXPECT_FALSE(view.visible["btnAdvertize"]);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerAdvertize"));
    TimerAdvertizeTimer(services, view);
    EXPECT_EQ(view.intervals["TimerAdvertize"], 2000);
    EXPECT_TRUE(view.visible["btnAdvertize"]);

    // Entering stops the timer and leaving starts it again, so the button does not vanish under
    // the pointer.
    btnAdvertizeMouseEnter(services);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerAdvertize"));
    btnAdvertizeMouseLeave(services);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerAdvertize"));

    // Starts from the hidden phase, so the handler itself has to show the button before it stops;
    // otherwise it would stay hidden with the blinking switched off.
    view.visible["btnAdvertize"] = false;
    WriteMyProfileString("Main", "ButtonInternalAd1", "0");
    TimerAdvertizeTimer(services, view);
    EXPECT_TRUE(view.visible["btnAdvertize"]);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerAdvertize"));
}

TEST_F(Housekeeping, BlinkingButtonRestsShownWhileNobodyUsesTheProgram)
{
    WriteMyProfileString("Main", "BlinkRestAfterMs", "30000");
    view.intervals["TimerAdvertize"] = 500;
    view.visible["btnAdvertize"] = false;
    // Exactly the limit of 30000, which already counts as rest. The button starts hidden, so the
    // first call has to bring it back.
    view.sinceInput = 30000;
    for (int tick = 0; tick < 3; ++tick) {
        TimerAdvertizeTimer(services, view);
        EXPECT_TRUE(view.visible["btnAdvertize"]);
        EXPECT_EQ(view.intervals["TimerAdvertize"], 2000);
        // The timer keeps running during the rest, because its next call is what notices new
        // input.
        EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerAdvertize"));
    }
    // The next input brings the blinking back.
    view.sinceInput = 10;
    TimerAdvertizeTimer(services, view);
    EXPECT_FALSE(view.visible["btnAdvertize"]);
    EXPECT_EQ(view.intervals["TimerAdvertize"], 500);
}

TEST_F(Housekeeping, WatchdogReenablesTheWindowWithAnUncalculatedRoute)
{
    Open({0, 2});
    view.tabsVisible = true;
    form.SpeedButton7.Enabled = form.SpeedButton10.Enabled = true;
    form.lblCalc.Tag = 1;
    form.ImgRide.Enabled = false;
    services.MainWindow->SetTimerTag("TimerEnvironment", 1);
    services.MainWindow->SetTimerEnabled("TimerEnvironment", true);

    // While the touristic tool is active the handler only resets its Tag and stops the timer. This
    // half comes first because the second one changes the buttons that are checked here.
    state.CreatingTouristicRoute = 1;
    TimerEnvironmentTimer(state, services, view);
    EXPECT_EQ(services.MainWindow->TimerTag("TimerEnvironment"), 0);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerEnvironment"));
    EXPECT_TRUE(services.MainWindow->calls.filter("EnableEnvironment").isEmpty());
    EXPECT_TRUE(form.SpeedButton7.Enabled);

    state.CreatingTouristicRoute = 0;
    // The first call switched the timer off, so it is set again to see that the second call stops
    // it too.
    services.MainWindow->SetTimerEnabled("TimerEnvironment", true);
    TimerEnvironmentTimer(state, services, view);
    EXPECT_EQ(services.MainWindow->calls.filter("EnableEnvironment"),
              QStringList{"EnableEnvironment(true, false)"});
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerEnvironment"));
    // The route was never calculated: the two buttons go off, the calculation mark is cleared and
    // ImgRide can be used again.
    EXPECT_FALSE(form.SpeedButton7.Enabled || form.SpeedButton10.Enabled);
    EXPECT_EQ(form.lblCalc.Tag, 0);
    EXPECT_TRUE(form.ImgRide.Enabled);
    EXPECT_TRUE(view.log.contains("myButtonsField2="));
}

TEST_F(Housekeeping, DeviceWaitEndsOnTimeOut)
{
    // A point in time in milliseconds, not a duration. A minute ahead the wait goes on with Tag 0;
    // one millisecond past, the handler sets Tag 1 and stops the timer.
    state.CancelTime = QDateTime::currentMSecsSinceEpoch() + 60000;
    services.MainWindow->SetTimerEnabled("TimerUSB", true);
    TimerUSBTimer(state, services);
    EXPECT_EQ(services.MainWindow->TimerTag("TimerUSB"), 0);
    state.CancelTime = QDateTime::currentMSecsSinceEpoch() - 1;
    TimerUSBTimer(state, services);
    EXPECT_EQ(services.MainWindow->TimerTag("TimerUSB"), 1);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerUSB"));
}

TEST_F(Housekeeping, WindowStateKeepsTheLastNormalBounds)
{
    // The normal bounds are stored by the first call. The maximised call changes only the state,
    // to 2, so the full-screen 1920 by 1080 never replaces the 800 by 600 to return to.
    view.bounds = QRect(10, 20, 800, 600);
    TimerWindowStateTimer(state, view);
    view.maximised = true;
    view.bounds = QRect(0, 0, 1920, 1080);
    TimerWindowStateTimer(state, view);
    EXPECT_EQ(state.myState, 2);
    EXPECT_EQ(QRect(state.myStateL, state.myStateT, state.myStateW, state.myStateH), QRect(10, 20, 800, 600));
}

TEST_F(Housekeeping, BackupWritesNothingWhileSwitchedOff)
{
    Open({0, 0});
    // Everything else is ready for a backup, with a document open and the timer on, so the setting
    // alone holds it back. The timer stays on afterwards.
    services.MainWindow->SetTimerTag("TimerBackup", 1);
    services.MainWindow->SetTimerEnabled("TimerBackup", true);
    WriteMyProfileString("Options", "BackupIntervalActive", "0");
    TimerBackupTimer(state, services);
    // The data folder starts empty in each test, so a single written file would show.
    EXPECT_TRUE(QDir(PadDocCaption).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerBackup"));
}

} // namespace
