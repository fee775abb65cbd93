// The document tabs without a window: numbering, showing, closing and
// removing tabs, the first exchange with a page and the notice page, with the
// tab strip a recording stand-in and the pages answered by a stand-in.
#include "document/DocumentTabs.h"
#include "document/DocumentWindow.h"

#include "FakePages.h"
#include "FakePollingTimers.h"
#include "FakeTabsView.h"
#include "ScriptedDialogs.h"
#include "TestHttpServer.h"

#include "EditingServices.h"
#include "MapEdits.h"
#include "PageEventPump.h"

#include "FormBusy.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Runs DocumentTabs against a shared FormVexaState, a set of Services and FakeTabsView, and judges
// it by what it leaves there: the sheets in PageControl1, the per-tab entries and the recorded
// calls. The tests call the tab methods directly, as the strip or a window would, and then look up
// a document by its number. Showing a tab copies its entries into the shared state, so tests fill
// a document first and activate it afterwards. Page traffic is seen by giving a document a
// FakePages page after AddTab. SaveQuestion stands in for the save question, with an answer the
// test can set.
class SaveQuestion : public ServicesRouteFiles
{
public:
    // With 6 a close goes ahead, which is what a test gets unless it sets another answer; the
    // cancel test sets 2.
    int answer = 6;
    int SaveCurrentFile(TFormMaps *window) override
    {
        // The document's Tag goes into the record, so a test can tell which tab was asked about; a
        // null window is recorded as 0.
        record("SaveCurrentFile", window ? window->Tag : 0);
        return answer;
    }
};

class Tabs : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    TestHttpServer server;
    FakePollingTimers polling;
    FormVexaState state;
    Services services;
    FakeTabsView view;
    // Declared after state, services and view: members are constructed in this order and destroyed
    // in reverse, so those three exist for the whole life of tabs.
    DocumentTabs tabs{state, services, view};
    // Not owned: SetUp hands the object to services.RouteFiles, and the pointer is good until that
    // service is replaced again.
    SaveQuestion *files = nullptr;

    void SetUp() override
    {
        // Tests write settings such as StartWithPOI and TearDown leaves them in place, so each
        // test starts by deleting the settings file; otherwise the result would depend on the
        // order of the tests.
        QFile::remove(platform::Registry::DefaultFilePath());
        // The folder is put before file names by plain concatenation, so it must end in a slash.
        PadDocCaption = dataFolder.path() + "/";
        // The view is constructed before tabs and so gets its pointer to it here, before a test
        // adds the first tab.
        view.tabs = &tabs;
        view.state = &state;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
        auto save = std::make_unique<SaveQuestion>();
        // Taken before the move below, which leaves save empty.
        files = save.get();
        services.RouteFiles.replace(std::move(save));
        Online(true);
        // Points the connection probe at the local test server, so being online or offline is
        // decided by Online() and not by the machine's network.
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    }
    void TearDown() override
    {
        // The environment and PadDocCaption belong to the whole process; left set, they would name
        // a server and a folder that end with this fixture.
        qunsetenv("VEXA_PROBE_URL");
        PadDocCaption.clear();
    }

    // Offline means a 503 answer here, not a refused connection. SetUp has already set the route
    // to up, so a test that calls this again relies on the later answer replacing the earlier one.
    void Online(bool up)
    {
        server.route("/probe",
                     up ? TestHttpServer::Response::ok("up") : TestHttpServer::Response::withStatus(503));
    }
    // The numbers come in strip order, not sorted, so the result also shows where a new or moved
    // tab stands.
    QList<int> Numbers() const
    {
        QList<int> numbers;
        for (const TTabSheet &sheet : state.PageControl1.Pages)
            numbers.append(sheet.Tag);
        return numbers;
    }
    // ActivePage() cannot be called on a const object, hence the cast. Tabs are numbered from 1,
    // so 0 can stand for no active sheet.
    int Active() const
    {
        const TTabSheet *sheet = const_cast<TPageControl &>(state.PageControl1).ActivePage();
        return sheet ? sheet->Tag : 0;
    }
    // Takes the tab's number, not its position in the strip.
    TFormMaps &Doc(int n) { return *view.windows.at(n); }
    QStringList MainCalls() const { return services.MainWindow->calls; }
    // ASSERT_TRUE needs a function returning void, and its failure leaves just this helper: the
    // calling test is marked failed but runs on.
    static void Set(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(WriteMyProfileString(section, key, value));
    }
};

TEST_F(Tabs, NumbersAreTheSmallestFreeOnes)
{
    EXPECT_EQ(tabs.AddTab(false), 1);
    EXPECT_EQ(tabs.AddTab(false), 2);
    EXPECT_EQ(tabs.AddTab(false), 3);
    EXPECT_EQ(state.MyCloseButtons, QList<int>({1, 2, 3}));

    // A removed number leaves -1 in its slot, number 2 being slot 1, and the next AddTab fills the
    // lowest such slot. The sheet itself goes to the end of the strip: after 2 is removed and
    // added again the order is 1, 3, 2, and removing 1 leaves 3, 2.
    tabs.RemoveTab(2);
    EXPECT_EQ(state.MyCloseButtons, QList<int>({1, -1, 3}));
    EXPECT_EQ(tabs.AddTab(false), 2);
    tabs.RemoveTab(1);
    EXPECT_EQ(Numbers(), QList<int>({3, 2}));
    EXPECT_EQ(tabs.AddTab(false), 1);
    // Entries are indexed by tab number, so three tabs need indexes up to 3 and thus a length of
    // 4.
    EXPECT_EQ(state.PerTab.length(), 4) << "grown with the tabs, never shrunk";
}

TEST_F(Tabs, ANewTabIsShownWithFreshEntries)
{
    // Makes the entries for number 1 before that tab exists, so leftovers can be planted that
    // AddTab has to clear.
    state.growPerTabArrays(1);
    state.PerTab[1].myDataGewijzigd = 1;
    state.PerTab[1].myGPXTracks = "(1, 2)";
    state.ListView1.Add().Caption = "stale";

    const int n = tabs.AddTab(false);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(view.stripShown);
    EXPECT_TRUE(state.PageControl1.Visible);
    EXPECT_EQ(view.calls.first(), "AddSheet 1 New File glyph");
    EXPECT_EQ(state.CurrentFormMaps, &Doc(1));
    EXPECT_EQ(Doc(1).Tag, 1);
    EXPECT_EQ(Doc(1).ListView1.Tag, -1);
    EXPECT_EQ(Doc(1).lblBrowserTag.Tag, 0);
    EXPECT_EQ(Doc(1).Identity.ending, ".itn");
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0);
    EXPECT_TRUE(state.PerTab[1].myGPXTracks.isEmpty());
    EXPECT_TRUE(Doc(1).Identity.baseName.isEmpty());
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_EQ(state.lblDistance.Caption, "0 km.") << "the document's distance text once shown";
    EXPECT_TRUE(state.lblDistance.Visible);
    // Both must be disabled; joined by "or" under EXPECT_FALSE, one enabled control is enough to
    // fail.
    EXPECT_FALSE(state.SpeedButton9.Enabled || state.M_Waypoint_Redo.Enabled);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    EXPECT_EQ(services.MainWindow->TimerTag("TimerEnvironment"), 1);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerEnvironment"));

    // The setting is written between two AddTab calls, so the second tab starts with DefaultExt2,
    // .ov2, where the first took DefaultExt1, .itn.
    Set("Options", "StartWithPOI", "1");
    tabs.AddTab(false);
    EXPECT_EQ(Doc(2).Identity.ending, ".ov2");
    EXPECT_FALSE(state.lblDistance.Visible);
    EXPECT_TRUE(state.M_File_Convert2.Visible);
    EXPECT_EQ(state.M_File_Convert1.Tag, 1);
}

TEST_F(Tabs, OfflineANewTabShowsTheNoticePage)
{
    // Must come before AddTab, which probes the server while it makes the tab.
    Online(false);
    tabs.AddTab(false);
    // Tag 1 marks a tab that shows the notice page; such a tab has no map page to talk to.
    EXPECT_EQ(Doc(1).lblBrowserTag.Tag, 1);
    EXPECT_EQ(Doc(1).MapPage(), nullptr);
    QFile page(PadDocCaption + "noserverfound.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The whole file is compared, with the UTF-8 byte order mark in front, so a change of one
    // character in the notice fails here.
    EXPECT_EQ(page.readAll(),
              "\xEF\xBB\xBF<html><head><title>Vexa</title></head><body>Cannot find the Vexa "
              "server. Is your internet connection OK?<form id=\"frmDoAction\" "
              "name=\"frmDoAction\" width=\"300\" height=\"300\" style=\"display:none\"></form>"
              "</body></html>");
}

TEST_F(Tabs, AfterTheLastTabTheLogoShowsAndTheNextTabIsNumberOne)
{
    tabs.AddTab(false);
    tabs.AddTab(false);
    // These are the shared copies for the active document. Removing the last tab must clear them,
    // or the next document would start out as changed and with a track.
    state.DataGewijzigd = 1;
    state.GPXTracks = "(1, 2)";
    tabs.RemoveTab(1);
    EXPECT_TRUE(state.PageControl1.Visible);
    EXPECT_EQ(Active(), 2);
    tabs.RemoveTab(2);

    EXPECT_FALSE(state.PageControl1.Visible);
    EXPECT_FALSE(view.stripShown);
    EXPECT_EQ(state.CurrentFormMaps, nullptr);
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_TRUE(state.GPXTracks.isEmpty());
    EXPECT_TRUE(MainCalls().contains("ZetOmgevingOpNul(true)"));
    EXPECT_TRUE(MainCalls().contains("CloseSearchWindows()"));
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    EXPECT_EQ(tabs.AddTab(false), 1);
}

TEST_F(Tabs, ShowingATabCopiesItsEntriesAndSetsItsControls)
{
    FakePages pages;
    tabs.AddTab(false);
    tabs.AddTab(false);
    TFormMaps &first = Doc(1);
    // Tab 2 was added last and is active, so showing tab 1 below is a real switch. The page is
    // attached after both AddTab calls, which keeps their traffic out of the log.
    first.Chromium1 = FakePages::Page(1);
    first.ListView2.Add().Caption = "A";
    first.ListView2.Add().Caption = "B";
    first.ListView2.Items(1).Selected = true;
    first.ListView1.Add().Caption = "1|1|A|0|";
    first.ListView1.Add().Caption = "2|2|B|0|";
    first.ListView1.Tag = 1;
    first.Label7.Caption = "12 km.";
    first.lblHomeWork.Tag = 1;
    // Marks the document as opened from a portable device, which is what disables SpeedButton15
    // and M_TomTom_Copy below.
    FormVexaState::SetOriginWritesBack(first, DeviceKind::Portable, true);
    state.SetDocumentName(first, "/r/first", ".gpx");
    state.PerTab[1].myDataGewijzigd = 1;
    // The position equals the redo limit: with UndoPos 1 there is a step to undo, and with
    // CanRedoTotHier also 1 there is none to redo.
    state.PerTab[1].myUndoActions.UndoPos = 1;
    state.PerTab[1].myUndoActions.CanRedoTotHier = 1;
    Set("Options", "DisplayDMS", "1");
    // Home is switched on with a position and work is left unset, so the page is told
    // showhome_true|52,4 and showwork_false|0,0.
    Set("Map", "Home", "1");
    Set("Map", "HomePos", "52,4");
    // The lists are later compared whole, order included, so calls made by AddTab have to go
    // first.
    services.MainWindow->calls.clear();
    services.MapPage->calls.clear();

    tabs.ActivateTab(1);
    EXPECT_EQ(state.CurrentFormMaps, &first);
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"A", "B"}));
    EXPECT_TRUE(state.ListView1.Items(1).Selected);
    EXPECT_EQ(state.ListView1.ItemFocused(), 1);
    EXPECT_EQ(state.ActiveBaseName(), "/r/first");
    EXPECT_EQ(state.ActiveEnding(), ".gpx");
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_TRUE(state.SpeedButton9.Enabled && state.M_Waypoint_Undo.Enabled);
    EXPECT_FALSE(state.SpeedButton4.Enabled || state.M_Waypoint_Redo.Enabled);
    EXPECT_EQ(state.lblDistance.Caption, "12 km.");
    EXPECT_EQ(state.saveCurrentDistance, "12 km.");
    EXPECT_TRUE(first.SpeedButton20.Enabled);
    EXPECT_FALSE(state.SpeedButton15.Enabled || state.M_TomTom_Copy.Enabled) << "opened from a device";
    EXPECT_EQ(first.lblHomeWork.Tag, 0);
    EXPECT_EQ(pages.log, QStringList({"1:DMS=1", "1:thisaction=showhome_true|52,4",
                                      "1:thisaction=showwork_false|0,0", "1:namedetails=0"}));
    EXPECT_EQ(MainCalls(), QStringList({"Menu_Weergeven()", "FocusPointList()", "FormResize()",
                                        "BestandsGrootteOK(false)"}));
    EXPECT_EQ(services.MapPage->calls, QStringList({"EnableMapEnvironment(true, false)"}));

    // A read-only or preview document gets fewer map commands; a page that
    // is the notice page gets no field writes.
    first.lblReadOnly.Tag = 1;
    first.lblBrowserTag.Tag = 1;
    pages.log.clear();
    tabs.ActivateTab(1);
    EXPECT_EQ(services.MapPage->calls.last(), "EnableMapEnvironment(false, true)");
    EXPECT_TRUE(pages.log.isEmpty());
}

TEST_F(Tabs, ClosingAnInactiveTabBringsTheActiveOneBack)
{
    for (int i = 0; i < 3; ++i)
        tabs.AddTab(false);
    ASSERT_EQ(Active(), 3);
    // Tab 1 is closed while 3 is active. The question must name document 1, and afterwards both
    // the active sheet and CurrentFormMaps must be those of 3 again.
    tabs.SPClose1Click(1);
    EXPECT_EQ(Numbers(), QList<int>({2, 3}));
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(state.CurrentFormMaps, &Doc(3));
    EXPECT_EQ(files->calls, QStringList{"SaveCurrentFile(1)"});

    // Closing the active tab shows the one that moves into its place.
    tabs.SPClose1Click(2);
    EXPECT_EQ(Numbers(), QList<int>({3}));
    EXPECT_EQ(Active(), 3);
}

TEST_F(Tabs, CancelOnTheSaveQuestionKeepsTheTab)
{
    tabs.AddTab(false);
    tabs.AddTab(false);
    files->answer = 2;
    services.MainWindow->SetTimerEnabled("TimerReceiveData", true);
    tabs.SPClose1Click(1);

    EXPECT_EQ(Numbers(), QList<int>({1, 2}));
    EXPECT_EQ(Active(), 2) << "the tab that was active comes back";
    EXPECT_FALSE(view.calls.contains("StartTimerRemoveTab 1"));
    EXPECT_FALSE(view.calls.contains("FreeBrowser 1"));
    // Left at 1, this would let the next close request through without a save question.
    EXPECT_EQ(state.ClosingMap, 0);
    EXPECT_EQ(services.MainWindow->TimerTag("TimerReceiveData"), 0);
    EXPECT_TRUE(polling.running);
    // Every pause of the polling timers needs its resume on the cancelled path too; otherwise
    // polling would stay stopped after the user keeps the tab.
    EXPECT_EQ(polling.pauses, polling.resumes);
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
}

TEST_F(Tabs, TheCloseEmptiesTheUndoStateAndDeletesTheTabsFiles)
{
    tabs.AddTab(false);
    state.PerTab[1].myUndoActions.UndoPos = 3;
    state.PerTab[1].myUndoActions.Data.append(TUndoData());
    // Vexa_2.html is the counter-check: the close must delete by tab number and leave another
    // tab's file alone.
    for (const QString &name : TabTemporaryFiles(1) + QStringList{"Vexa_2.html"}) {
        QFile file(PadDocCaption + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(tabs.CloseDocument(Doc(1)));
    EXPECT_EQ(state.PerTab[1].myUndoActions.UndoPos, 0);
    EXPECT_TRUE(state.PerTab[1].myUndoActions.Data.isEmpty());
    for (const QString &name : TabTemporaryFiles(1))
        EXPECT_FALSE(QFile::exists(PadDocCaption + name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(PadDocCaption + "Vexa_2.html"));
    EXPECT_TRUE(view.calls.contains("FreeBrowser 1"));
    EXPECT_EQ(view.calls.last(), "StartTimerRemoveTab 1");
    EXPECT_EQ(state.ClosingMap, 0);
    EXPECT_EQ(services.POIs->calls, QStringList{"StopPlaying()"});
    EXPECT_EQ(services.MapPage->calls.last(), "RemoveOtherTracks(object)");

    // A close request while a close is under way passes without a question.
    state.ClosingMap = 1;
    // Starts as true, so the check shows that the query does not turn it false; the empty call
    // list shows that nothing was asked.
    bool canClose = true;
    files->calls.clear();
    tabs.FormCloseQuery(Doc(1), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(files->calls.isEmpty());
}

// The main window as the editing reaches it: showing a tab again after a
// renumbering goes to the tabs.
class TabsWindow : public ServicesMainWindow
{
public:
    // Must be set before the object is moved into services, because ActivateTab uses it for any
    // sheet that is not null.
    DocumentTabs *tabs = nullptr;
    void ActivateTab(TTabSheet *sheet) override
    {
        ServicesMainWindow::ActivateTab(sheet);
        if (sheet)
            tabs->ActivateTab(sheet->Tag);
    }
};

TEST_F(Tabs, APumpTickIsNeverReenteredWhateverItShows)
{
    auto owned = std::make_unique<TabsWindow>();
    owned->tabs = &tabs;
    services.MainWindow.replace(std::move(owned));
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    services.MapEvents.replace(std::make_unique<MapEditEvents>(state, services));
    // The real editing and map event services are in place by now, so a tick goes through the
    // actual editing code, while the page's answers still come from a queue.
    FakePages pages;
    tabs.AddTab(false);
    TFormMaps &doc = Doc(1);
    doc.Chromium1 = FakePages::Page(1);
    for (const char *name : {"P0", "P1"}) {
        doc.ListView1.Add().Caption = QString("0|0|%1|0|").arg(name);
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add();
    }
    tabs.ActivateTab(1);
    services.MainWindow->SetTimerTag("TimerBackup", 1);
    pages.answer(1, "latlonzoom", {"view:(52, 4)_10)"});
    // The page skipped a leg (the renumbering around it shows the tab
    // again, and the question about the own format follows), and has a
    // rename waiting behind it.
    pages.answer(1, "savedata", {"0|29|0|0|P0|5|", "1|1|0|0|Renamed|", ""});

    ScriptedDialogs dialogs;
    dialogs.expectMessage("Vexa format", [&] {
        EXPECT_FALSE(polling.running) << "the polling timers rest while the question is up";
        EXPECT_EQ(services.MainWindow->TimerTag("TimerReceiveData"), 1);
        // The outer tick has set the timer's Tag to 1, so this nested call must return without
        // taking the next record from the queue.
        TimerReceiveDataTimer(state, services); // the pump timer, had it fired
        EXPECT_EQ(doc.ListView2.Items(1).Caption, "P1") << "the waiting record is not applied inside the tick";
        return int(MsgBox::IdNo);
    });
    TimerReceiveDataTimer(state, services);
    EXPECT_EQ(doc.ListView1.Items(0).Caption, "0|0|P0|5|");
    // One tick applies one record: the rename waits for the next call, even though the question
    // has been answered by now.
    EXPECT_EQ(doc.ListView2.Items(1).Caption, "P1");
    EXPECT_EQ(services.MainWindow->TimerTag("TimerReceiveData"), 0);
    EXPECT_TRUE(polling.running);

    TimerReceiveDataTimer(state, services);
    EXPECT_EQ(doc.ListView2.Items(1).Caption, "Renamed");
}

TEST_F(Tabs, DraggingKeepsTheActiveSheet)
{
    for (int i = 0; i < 3; ++i)
        tabs.AddTab(false);
    // Both arguments are strip positions counted from 0. The active tab 3 moves from position 2 to
    // 0, so ActivePageIndex has to change for the same sheet to stay active.
    tabs.TabMoved(2, 0);
    EXPECT_EQ(Numbers(), QList<int>({3, 1, 2}));
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(state.PageControl1.ActivePageIndex, 0);
    tabs.TabShown(1);
    EXPECT_EQ(state.CurrentFormMaps, &Doc(1));
}

TEST_F(Tabs, TheFirstExchangeRepeatsNewSizeUntilThePageTakesIt)
{
    FakePages pages;
    tabs.AddTab(false);
    Doc(1).Chromium1 = FakePages::Page(1);
    // The first two writes of the size get no answer.
    struct Silent : PageChannelStandIn
    {
        FakePages &pages;
        int refusals;
        explicit Silent(FakePages &p, int n) : pages(p), refusals(n) {}
        std::optional<QString> exchange(ChromiumBrowser *b, const QString &name, int kind, bool write,
                                        const QString &text) override
        {
            // With 2 refusals the counter goes 2, 1, 0 and the third newSize passes. The name is
            // tested first, so other fields do not use up a refusal.
            if (name == "newSize" && refusals-- > 0) {
                pages.log.append("1:newSize (no answer)");
                return std::nullopt;
            }
            return pages.exchange(b, name, kind, write, text);
        }
    } silent(pages, 2);
    PageChannelStandIn *previous = InstallPageChannelStandIn(&silent);

    // False asks for another tick and true ends the repetition. changeSizes is sent after the size
    // has been accepted, so it appears once, at the end of the log.
    EXPECT_FALSE(SizeTimerTick(state, 4));
    EXPECT_FALSE(SizeTimerTick(state, 4));
    EXPECT_TRUE(SizeTimerTick(state, 4));
    EXPECT_EQ(pages.log, QStringList({"1:newSize (no answer)", "1:newSize (no answer)", "1:newSize=4",
                                      "1:thisaction=changeSizes"}));

    // The notice page is not sized; the wait panel's fallback waits for a
    // busy dialog, then tells the page.
    pages.log.clear();
    Doc(1).lblBrowserTag.Tag = 1;
    EXPECT_TRUE(SizeTimerTick(state, 4));
    EXPECT_TRUE(pages.log.isEmpty());
    Doc(1).lblBrowserTag.Tag = 0;
    FormBusyActive = 1;
    EXPECT_FALSE(TimerPanelWaitTick(state, Doc(1)));
    EXPECT_TRUE(Doc(1).PanelWait.Visible);
    FormBusyActive = 0;
    EXPECT_TRUE(TimerPanelWaitTick(state, Doc(1)));
    EXPECT_FALSE(Doc(1).PanelWait.Visible);
    EXPECT_EQ(pages.log, QStringList{"1:panelWait="});
    InstallPageChannelStandIn(previous);
}

TEST_F(Tabs, CancellingARoundTripShowsAllTabsAndClosesUnchanged)
{
    tabs.AddTab(false);
    tabs.AddTab(false);
    // The change is marked in the shared state and in tab 2's own entry, as for an edited active
    // document; the cancel has to clear the entry before the tab goes.
    state.DataGewijzigd = 1;
    state.PerTab[2].myDataGewijzigd = 1;
    state.CreatingTouristicRoute = 1;
    tabs.Button2Click(Doc(2));
    EXPECT_EQ(state.PerTab[2].myDataGewijzigd, 0);
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
    EXPECT_TRUE(view.calls.contains("SetTabVisible 1 1"));
    EXPECT_TRUE(view.calls.contains("SetCloseGlyphVisible 1 1"));
    EXPECT_FALSE(view.calls.contains("SetCloseGlyphVisible 2 1")) << "the active tab's glyph stays hidden";
    EXPECT_TRUE(view.calls.contains("StartTimerRemoveTab 2"));
}

} // namespace
