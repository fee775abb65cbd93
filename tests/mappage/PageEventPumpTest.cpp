// The page event pump: its guards, the order of its reads and where a tick
// ends, the rows it handles itself and what it hands on, with the pages
// answered by a stand-in.
#include "PageEventPump.h"

#include "DocumentFixture.h"

#include "BrowserHost.h"
#include "FormVexaState.h"
#include "ScriptedDialogs.h"

#include <stdexcept>

namespace {

// The main window as the pump sees it: keys and the mouse as the test sets
// them, the close road answered as the test says.
class PumpWindow : public ServicesMainWindow
{
public:
    bool ctrl = false;
    QList<bool> escapes; // the answers of EscapePressed, in turn; then false
    // False plays a save question the user cancels: the document stays open and the pump must not
    // go on to reopen anything.
    bool closeAllowed = true;

    bool CtrlPressed() override { return ctrl; }
    // Each call uses up one scripted answer, so a test lists one value per look at the key. The
    // emptiness check is needed because takeFirst must not be called on an empty list; ticks
    // beyond the script simply see no press.
    bool EscapePressed() override
    {
        record("EscapePressed");
        return escapes.isEmpty() ? false : escapes.takeFirst();
    }
    // A fixed spot, so that popup calls can be compared as whole text ("…, 40, 30)") and the
    // stored point as QPoint(40, 30).
    QPoint CursorPos() override { return {40, 30}; }
    bool CloseDocument(TFormMaps *window) override
    {
        // Recorded before the answer is given, so "CloseDocument(object)" stands in the calls even
        // when closing is refused. A test therefore has to look at what follows to tell a refused
        // close from a done one.
        record("CloseDocument", window);
        return closeAllowed;
    }
};

// Every test starts from the same quiet state: a document with two points, a page that answers its
// view, and the backup check behind it. The page log holds one entry per exchange, "1:field?" for
// a read and "1:field=value" for a write, so an entry that ends in "=" is a field being emptied.
class PageEventPump : public DocumentFixture
{
protected:
    // Only a view of the fake: services.MainWindow owns it once SetUp has handed it over.
    PumpWindow *window = nullptr;
    BrowserHost host;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        auto fake = std::make_unique<PumpWindow>();
        // The plain pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        window = fake.get();
        services.MainWindow.replace(std::move(fake));
        // With the tag at 0 a tick would go into the backup check and end there, before the page
        // events that most tests are about. The tests of the check itself set it back to 0.
        window->SetTimerTag("TimerBackup", 1); // the start-up check is done
        // The last answer of a list is repeated, so this single one serves all ticks of a test. It
        // must not be empty: an empty view ends the tick at this field and later fields would go
        // unread.
        pages.answer(1, "latlonzoom", {"view:(52, 4)_10)"});
        Rows(2);
        RegisterBrowserHost(&host);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn while the
        // member still exists.
        RegisterBrowserHost(nullptr);
        DocumentFixture::TearDown();
    }

    void Tick() { TimerReceiveDataTimer(state, services); }
    // The tag is the pump's own lock: 0 between ticks, and a tick that finds it at 1 does nothing.
    // Tests check for 0 to show that the pump was left free.
    int PumpTag() { return services.MainWindow->TimerTag("TimerReceiveData"); }
    // All three lists grow together because the pump takes a differing number of note rows for an
    // edit in progress and cuts its tick short. One arg call fills each %1 of the caption: row 1
    // becomes "100000|100000|P100000|0|" in the first list and "P1" in the second.
    void Rows(int count)
    {
        for (int i = 0; i < count; ++i) {
            doc.ListView1.Add().Caption = QString("%1|%1|P%1|0|").arg(i * 100000);
            doc.ListView2.Add().Caption = QString("P%1").arg(i);
            doc.ListViewNotes.Add();
        }
    }
    // The list is searched for a whole entry, so "1:mydistance?" is found only for a read of
    // exactly that field and not for a write to it.
    bool WasRead(const QString &field) const { return pages.log.contains("1:" + field + "?"); }
    // Shows where a tick ended, provided the log was cleared or the tick was the latest. The check
    // for an empty log avoids calling last() on an empty list.
    QString LastEntry() const { return pages.log.isEmpty() ? QString() : pages.log.last(); }
    // A page event answered once; later reads find the field empty.
    void Once(const QString &field, const QString &value) { pages.answer(1, field, {value, ""}); }
};

TEST_F(PageEventPump, APageThatLoadedLateGetsItsDataOnTheNextTick)
{
    pages.answer(1, "mapLoaded", {"1", "1", ""}); // the pump, the hand-over, the next tick
    Tick();
    EXPECT_TRUE(pages.log.contains("1:mapLoaded="));
    EXPECT_TRUE(pages.log.contains("1:thisaction=opt_str_wpt"));
    EXPECT_EQ(PumpTag(), 0);

    // Without this the hand-over of the first tick would still be in the log and the check below
    // would fail on it.
    pages.log.clear();
    Tick();
    EXPECT_FALSE(pages.log.contains("1:thisaction=opt_str_wpt")) << "handed over once per report";
}

// The page's report that it painted the hand-over takes the cover away when
// it comes; a read of its field that does not come back in time (a busy
// machine) leaves the report to be tried again instead of taking it.
TEST_F(PageEventPump, ACoverReportWhoseFieldDoesNotAnswerIsTriedAgain)
{
    doc.PanelWait.Visible = true;
    doc.TimerPanelWait.Enabled = true;
    // The three answers are a read that does not come back, the report itself, and the emptied
    // field. PageReported is called directly, so each call below uses up the answers without a
    // whole tick around it.
    pages.answer(1, "panelWait", {std::nullopt, "1", ""});
    EXPECT_FALSE(PageReported(state, services, &doc, "panelWait")) << "a report taken without its field";
    EXPECT_TRUE(doc.PanelWait.Visible);
    // The second try finds "1" and does all of it at once: the cover goes, its timer stops and the
    // field is emptied on the page.
    EXPECT_TRUE(PageReported(state, services, &doc, "panelWait"));
    EXPECT_FALSE(doc.PanelWait.Visible);
    EXPECT_FALSE(doc.TimerPanelWait.Enabled);
    EXPECT_TRUE(pages.log.contains("1:panelWait="));
}

TEST_F(PageEventPump, TheGuardsKeepTheTickFromReadingThePage)
{
    // A page with something to report makes the test sharp: a tick that slipped past a guard would
    // leave at least the read of this field in the log.
    pages.answer(1, "mapLoaded", {"1"});
    // Each entry sets one reason for the pump to stay idle. The last sets two values together, the
    // closing mark and the missing current document, as they are when a map is being closed.
    const std::function<void()> blockers[] = {
        [&] { services.MainWindow->SetTimerTag("TimerReceiveData", 1); },
        [&] { FormBusyActive = 1; },
        [&] { state.BusyImporting = 1; },
        [&] { state.PageControl1.Visible = false; },
        [&] { state.ClosingMap = 1, state.CurrentFormMaps = nullptr; },
    };
    for (const auto &block : blockers) {
        block();
        Tick();
        EXPECT_TRUE(pages.log.isEmpty()) << pages.log.join(' ').toStdString();
        // All the guards are put back after each round, whichever one was set, so that the next
        // round is blocked by its own reason alone. The log needs no clearing, since it has to
        // stay empty throughout.
        services.MainWindow->SetTimerTag("TimerReceiveData", 0);
        FormBusyActive = 0;
        state.BusyImporting = 0;
        state.PageControl1.Visible = true;
        state.ClosingMap = 0;
        state.CurrentFormMaps = &doc;
    }
}

TEST_F(PageEventPump, APageWithoutAMapEndsEveryTickAfterItsButtonsField)
{
    // Three spellings, because the word is recognised whatever its case.
    for (const char *none : {"NONE", "none", "NoNe"}) {
        pages.answer(1, "myButtonsField2", {none});
        pages.log.clear();
        state.ListView1.Tag = 2; // the list sent its selection: no echo will be read
        Tick();
        Tick();
        // The whole log is compared: two ticks with two reads each and no write. So the word stays
        // in the page's field and ends the next tick at the same place again.
        EXPECT_EQ(pages.log, QStringList({"1:mapLoaded?", "1:myButtonsField2?", "1:mapLoaded?",
                                           "1:myButtonsField2?"}))
            << none;
        EXPECT_EQ(state.ListView1.Tag, 0) << none;
    }
}

TEST_F(PageEventPump, CalculationStateRecordsSetTheResultButtons)
{
    // Before each record: all result buttons on but "print map", the travel
    // mode off and a calculation mark no record sets.
    const struct
    {
        // The same record can mean different things in the two fields: "0|30|" in myButtonsField
        // turns all the buttons on, while in myButtonsField2 it changes nothing. The file ending
        // matters too: "0|18|" turns all the buttons off for .itn but leaves them alone for .OV2
        // and .csv.
        const char *record;
        bool buttonsField; // "myButtonsField", else "myButtonsField2"
        const char *ending;
        // The starting state reads "11101111|7|0", so a row with that outcome says the record had
        // no effect on the buttons, the mark or the travel mode. "0|20|" gives "11111111|1|1": the
        // fourth button came on, the mark became 1 and the travel mode was enabled.
        const char *outcome; // SpeedButton7…14 enabled | lblCalc.Tag | ImgRide enabled
    } cases[] = {
        {"0|20|", false, ".itn", "11111111|1|1"}, {"0|20|x|", true, ".itn", "11111111|1|1"},
        {"0|30|", true, ".itn", "11111111|1|1"},  {"0|30|", false, ".itn", "11101111|7|0"},
        {"0|40|", false, ".itn", "11111111|7|0"}, {"0|50|", true, ".itn", "11111111|7|0"},
        {"0|50|", false, ".itn", "11101111|7|0"}, {"0|18|", false, ".itn", "00000000|0|1"},
        {"0|18|", true, ".vxr", "00000000|0|1"},  {"0|18|", false, ".OV2", "11101111|7|0"},
        {"0|18|", false, ".csv", "11101111|7|0"}, {"0|17|", false, ".itn", "00000000|0|1"},
        {"0|21|", true, ".itn", "00000000|0|1"},  {"0|31|", true, ".itn", "00000000|0|1"},
        {"0|31|", false, ".itn", "11101111|7|0"}, {"0|19|", false, ".itn", "11101111|7|0"},
        {"0|28|", false, ".itn", "00000000|1|1"},  {"0|28|", true, ".itn", "00000000|1|1"},
        {"junk", false, ".itn", "11101111|7|0"},
    };
    StateControl *buttons[] = {&doc.SpeedButton7,  &doc.SpeedButton8,  &doc.SpeedButton9,  &doc.SpeedButton10,
                               &doc.SpeedButton11, &doc.SpeedButton12, &doc.SpeedButton13, &doc.SpeedButton14};
    // SpeedButton10 is the fourth above: "print map" off is its 0.
    for (const auto &c : cases) {
        // The state is rebuilt for each row, since the row before may have changed all of it.
        for (StateControl *b : buttons)
            b->Enabled = b != &doc.SpeedButton10;
        doc.lblCalc.Tag = 7;
        doc.ImgRide.Enabled = false;
        SetExtension(c.ending);
        const QString field = c.buttonsField ? "myButtonsField" : "myButtonsField2";
        // The field that is not under test answers empty, so that only one record is in play. The
        // record itself is followed by an empty answer, as after the pump has taken it.
        pages.answer(1, "myButtonsField2", {c.buttonsField ? "" : c.record, ""});
        pages.answer(1, "myButtonsField", {c.buttonsField ? c.record : "", ""});
        pages.log.clear();
        Tick();

        QString outcome;
        for (StateControl *b : buttons)
            outcome += b->Enabled ? '1' : '0';
        outcome += QString("|%1|%2").arg(doc.lblCalc.Tag).arg(doc.ImgRide.Enabled ? 1 : 0);
        EXPECT_EQ(outcome, c.outcome) << c.record << " " << c.ending << " " << field.toStdString();
        // The record is taken and nothing after it is read in this tick.
        EXPECT_EQ(LastEntry(), "1:" + field + "=") << c.record;
    }
}

TEST_F(PageEventPump, ARecordInTheSecondButtonsFieldStopsTheWatchdogAndGivesTheWindowBack)
{
    window->SetTimerEnabled("TimerEnvironment", true);
    window->SetTimerTag("TimerEnvironment", 1);
    Once("myButtonsField2", "0|20|");
    // A second record lies ready in the other field. The check that this field was not read would
    // prove little if there were nothing in it to take.
    pages.answer(1, "myButtonsField", {"0|40|"});
    Tick();
    EXPECT_FALSE(window->TimerEnabled("TimerEnvironment"));
    EXPECT_EQ(window->TimerTag("TimerEnvironment"), 0);
    EXPECT_TRUE(window->calls.contains("EnableEnvironment(true, false)"));
    EXPECT_TRUE(window->calls.contains("FocusPointList()"));
    EXPECT_FALSE(WasRead("myButtonsField")) << "waits for the next tick";

    // While the touristic-route tool works the window stays as it is.
    window->calls.clear();
    // The same kind of record arrives, but the window must not be given back in the middle of the
    // tool's work; the calls were cleared so that the earlier release does not count.
    state.CreatingTouristicRoute = 1;
    Once("myButtonsField2", "0|21|");
    Tick();
    EXPECT_FALSE(window->calls.contains("EnableEnvironment(true, false)"));
}

TEST_F(PageEventPump, APageThatStopsAnsweringOrAHalfDoneEditGetNoLaterReads)
{
    pages.answer(1, "latlonzoom", {""});
    // A distance is waiting behind the view, so its missing read shows that the tick really
    // stopped and did not merely find nothing.
    Once("mydistance", "12 km");
    Tick();
    EXPECT_EQ(LastEntry(), "1:latlonzoom?");
    EXPECT_FALSE(WasRead("mydistance"));

    // Any text that is not empty counts as an answer here, so the tick gets past the view and is
    // stopped by the uneven lists instead, right after the error field.
    pages.answer(1, "latlonzoom", {"view"});
    pages.log.clear();
    doc.ListViewNotes.Add(); // a note row more than points: an edit in progress
    Tick();
    EXPECT_EQ(LastEntry(), "1:myError?");
    EXPECT_FALSE(WasRead("frmMessagebox"));

    // Row 2 is the note added above, counted from 0. With two rows in each list again the tick
    // runs through to "savedata", the last field of a quiet tick.
    doc.ListViewNotes.Delete(2);
    pages.log.clear();
    Tick();
    EXPECT_TRUE(WasRead("frmMessagebox"));
    EXPECT_EQ(LastEntry(), "1:savedata?") << "a quiet page is read to the end";
    EXPECT_EQ(PumpTag(), 0);
}

TEST_F(PageEventPump, TheProgressBarFollowsThePageUntilItsEnd)
{
    const struct
    {
        const char *value;
        bool shown;
        int position;
        bool cleared; // "pbarpos" written empty, the window given back
    } cases[] = {
        {"-1", false, 0, true},
        {"0", true, 0, false},
        {"35", true, 35, false},
        {"x", false, 0, true}, // malformed: the end of the job
    };
    for (const auto &c : cases) {
        // The panel starts as the opposite of what the row expects and the bar at 99, so that each
        // expectation is met by a change the tick made and not by what was left from before.
        doc.PanelProgressBar.Visible = !c.shown;
        doc.ProgressBarWP.Position = 99;
        window->calls.clear();
        pages.log.clear();
        pages.answer(1, "pbarpos", {c.value});
        Tick();
        EXPECT_EQ(doc.PanelProgressBar.Visible, c.shown) << c.value;
        EXPECT_EQ(doc.ProgressBarWP.Position, c.position) << c.value;
        EXPECT_EQ(pages.log.contains("1:pbarpos="), c.cleared) << c.value;
        EXPECT_EQ(window->calls.contains("EnableEnvironment(true, false)"), c.cleared) << c.value;
    }
}

TEST_F(PageEventPump, EscapeStopsAnArmedJobButNotAPressMadeBeforeArming)
{
    // A job at position 3 is running throughout, which is what gives Escape something to stop.
    pages.answer(1, "pbarpos", {"3"});
    // Armed on this tick: the press made before is discarded.
    pages.answer(1, "pbarposEsc", {"1", "2"});
    // The first look at the key finds the old press and uses it up while the job is being armed;
    // the second finds nothing. If the old press were not read away first, it would stop a job the
    // user had only just started.
    window->escapes = {true, false};
    Tick();
    EXPECT_TRUE(pages.log.contains("1:pbarposEsc=2"));
    EXPECT_FALSE(pages.log.contains("1:pbarposStop=1"));

    // Escape pressed while armed.
    pages.log.clear();
    // The field already says "2", so there is no arming step to swallow the press: it goes to the
    // page as a stop request and "2" is not written again.
    pages.answer(1, "pbarposEsc", {"2"});
    window->escapes = {true};
    Tick();
    EXPECT_TRUE(pages.log.contains("1:pbarposStop=1"));
    EXPECT_FALSE(pages.log.contains("1:pbarposEsc=2"));
}

TEST_F(PageEventPump, RightClickMenusOpenOnlyWhenThePageAllowsThem)
{
    // Only the exact text "1" allows the menu; "yes" counts as a refusal just like "0".
    for (const char *allow : {"0", "1", "yes"}) {
        Once("allowrightclick", allow);
        Once("rightclickpos", "52.1,4.3");
        Once("mydistance", "5 km"); // after the right click: waits for the next tick
        window->calls.clear();
        services.Planning->calls.clear();
        pages.log.clear();
        // Cleared so that each round shows it stored its own position. Position and cursor point
        // are kept even when no menu may open.
        state.myLatLng.clear();
        Tick();
        const bool allowed = QString(allow) == "1";
        EXPECT_EQ(state.AllowRightClick, allowed ? 1 : 0) << allow;
        EXPECT_EQ(window->calls.contains("PopupMapMenu(PopupMenuRightMouseClick, 40, 30)"), allowed) << allow;
        EXPECT_EQ(state.myLatLng, "52.1,4.3");
        EXPECT_EQ(state.myTPoint, QPoint(40, 30));
        EXPECT_TRUE(services.Planning->calls.contains("StopNewTip()"));
        EXPECT_EQ(LastEntry(), "1:rightclickpos=") << "the right click ends the tick";
    }
}

TEST_F(PageEventPump, RoutePopupsGiveThePageTheRoutesPointsAndNameTheRoute)
{
    // The name is what stands between the "route_" prefix and the first bar, so its own underscore
    // in "Alps_2" survives. The points are found whatever the case of "LatLng" and reach the page
    // without brackets and blanks: "(52.1, 5.2)" becomes "52.1,5.2", joined by bars.
    Once("myFixedRoute", "route_[VR] Alps_2|_|_|LatLng(52.1, 5.2),latlng(52.3, 5.4)");
    Tick();
    EXPECT_TRUE(pages.log.contains("1:myFixedRoute2=52.1,5.2|52.3,5.4"));
    EXPECT_EQ(doc.M_PopRoute_Name.Caption, "[VR] Alps_2");
    EXPECT_TRUE(doc.M_PopRoute_Name.Visible);
    EXPECT_TRUE(doc.M_PopRoute_Video.Visible) << "a video route has a video";
    EXPECT_EQ(doc.PopupMenuPermanentRoute.Tag, 0);
    EXPECT_TRUE(window->calls.contains("PopupMapMenu(PopupMenuPermanentRoute, 40, 30)"));
    // A second route on the same menu: name and video entry have to be set anew, or the video
    // entry of the route before would stay visible.
    Once("myFixedRoute", "route_Alps|_|_|LatLng(52.1, 5.2)");
    Tick();
    EXPECT_EQ(doc.M_PopRoute_Name.Caption, "Alps");
    EXPECT_FALSE(doc.M_PopRoute_Video.Visible) << "a route without a video";

    // Another tab's route: a menu only for a tab that is open.
    state.PageControl1.Pages.append(TTabSheet{2, nullptr});
    for (const auto &[value, tab] : {std::pair{"tab_2|_|_|LatLng(1, 2)", 2}, std::pair{"tab_7|_|_|LatLng(1, 2)", 0},
                                     std::pair{"tab_x|_|_|LatLng(1, 2)", 0}}) {
        window->calls.clear();
        Once("myOtherRoute", value);
        Tick();
        EXPECT_EQ(doc.PopupMenuPermanentRoute.Tag, tab) << value;
        EXPECT_EQ(window->calls.contains("PopupMapMenu(PopupMenuPermanentRoute, 40, 30)"), tab > 0) << value;
        EXPECT_EQ(state.myLatLng, value);
    }
}

TEST_F(PageEventPump, AFailedMapProviderReloadsTheDocumentOnceAPeriod)
{
    // The base name carries no ending; the reopened path is expected with .itn, the ending the
    // document has in this fixture.
    state.SetDocumentBaseName(doc, dataFolder.path() + "/Alps");
    const QString file = dataFolder.path() + "/Alps.itn";

    // The four error texts of this test share only the word "google" in differing case, and that
    // is enough to be treated as a failed provider. Other errors are shown as a message.
    Once("myError", "Google Maps API error");
    Tick();
    EXPECT_TRUE(window->calls.contains("CloseDocument(object)"));
    EXPECT_TRUE(services.RouteFiles->calls.contains("BestandOpenenInTab(" + file + ")"));
    EXPECT_TRUE(window->TimerEnabled("TimerErrorCount"));
    EXPECT_EQ(PumpTag(), 0);

    // A second failure before TimerErrorCount ticked: closed, not reopened.
    services.RouteFiles->calls.clear();
    window->calls.clear();
    Once("myError", "google is not defined");
    Tick();
    EXPECT_TRUE(window->calls.contains("CloseDocument(object)"));
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());

    // After the period a modified document whose save question is
    // cancelled stays open: nothing is reopened.
    window->SetTimerTag("TimerErrorCount", 0);
    window->closeAllowed = false;
    Once("myError", "GOOGLE");
    Tick();
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
    // A refused close must not use up the period: the tag stays 0, so the next failure may still
    // reload the document.
    EXPECT_EQ(window->TimerTag("TimerErrorCount"), 0);

    // Without a file name an empty document takes its place.
    window->closeAllowed = true;
    state.SetDocumentBaseName(doc, QString());
    Once("myError", "google");
    Tick();
    EXPECT_TRUE(services.RouteFiles->calls.contains("M_File_NewClick(nil)"));
}

TEST_F(PageEventPump, OtherPageErrorsAndMessagesAreShownAsText)
{
    ScriptedDialogs dialogs;
    // Only the text of "myError" gets the heading, and the markup in both messages has to arrive
    // as typed instead of being rendered.
    dialogs.expectMessage("ERROR:\r\n\r\n<b>x</b> failed", MsgBox::IdOk);
    dialogs.expectMessage("<i>Saved</i>", MsgBox::IdOk);
    Once("myError", "<b>x</b> failed");
    Tick();
    EXPECT_TRUE(window->calls.filter("CloseDocument").isEmpty());

    pages.answer(1, "frmMessagebox", {"<i>Saved</i>", ""});
    Tick();
    EXPECT_TRUE(pages.log.contains("1:frmMessagebox="));

    // While the route library is open the page's messages are dropped.
    state.LibActive = 1;
    pages.answer(1, "frmMessagebox", {"Not shown", ""});
    Tick();
}

// The backup timer may write only once the check is over: while the question
// stands a backup would replace the one it offers.
TEST_F(PageEventPump, TheBackupQuestionIsAskedOncePerRun)
{
    for (const int answer : {int(MsgBox::IdYes), int(MsgBox::IdNo)}) {
        // An empty file is enough, as the question depends on the file being there and not on what
        // it holds.
        const QString backup = PadDocCaption + "VEXA_RESTORE_.VXA";
        QFile f(backup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        window->SetTimerTag("TimerBackup", 0);
        window->calls.clear();
        state.BestandOpstartenCaption = "route.itn";
        {
            ScriptedDialogs dialogs;
            // The tag is looked at while the dialog is open. It must hold a third value then: 0
            // would let another tick ask again, and 1 would let the backup timer overwrite the
            // file in question.
            dialogs.expectMessage("did not close properly", [&] {
                EXPECT_NE(window->TimerTag("TimerBackup"), 1) << "no backup while the question stands";
                EXPECT_NE(window->TimerTag("TimerBackup"), 0) << "no second question";
                return answer;
            });
            // Several ticks against one scripted question show that the answer settles the matter
            // for the run.
            for (int i = 0; i < 4; ++i)
                Tick();
        }
        EXPECT_EQ(window->TimerTag("TimerBackup"), 1);
        if (answer == MsgBox::IdYes) {
            EXPECT_EQ(window->calls.filter("ReOpenOldFiles").join(' '), "ReOpenOldFiles(false)");
            // Choosing the backup also drops the file named for opening at start; otherwise it
            // would be opened besides the restored documents.
            EXPECT_TRUE(state.BestandOpstartenCaption.isEmpty());
            EXPECT_TRUE(window->calls.filter("DeleteBackupFiles").isEmpty()) << "the reopening deals with the backup";
        } else {
            EXPECT_TRUE(window->calls.filter("ReOpenOldFiles").isEmpty());
            EXPECT_EQ(window->calls.filter("DeleteBackupFiles").join(' '), "DeleteBackupFiles()")
                << "the backup file and its copies go";
        }
        QFile::remove(backup);
    }
}

TEST_F(PageEventPump, ARestartReopensTheBackedUpDocumentsAtOnce)
{
    // The mark is used once: the tick sets it back to 0 and reopens with true, where an answered
    // question reopens with false.
    state.RestartOldFiles = 1;
    window->SetTimerTag("TimerBackup", 0);
    Tick();
    EXPECT_EQ(state.RestartOldFiles, 0);
    EXPECT_TRUE(window->calls.contains("ReOpenOldFiles(true)"));
    EXPECT_EQ(window->TimerTag("TimerBackup"), 1) << "no question after that";
}

TEST_F(PageEventPump, ATickEndedByAStepOfItsOwnAsksForTheNextTickAtOnce)
{
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        // True where the tick broke off after doing work of its own, so that fields it did not
        // reach are not left waiting for the normal interval. A quiet page, one without a map or
        // one that is silent gives no such reason.
        bool soon;
    } cases[] = {
        {"calculation state", [&] { Once("myButtonsField2", "0|20|"); }, true},
        {"result buttons", [&] { Once("myButtonsField", "0|21|"); }, true},
        {"backup check", [&] { window->SetTimerTag("TimerBackup", 0); }, true},
        {"restart", [&] { state.RestartOldFiles = 1, window->SetTimerTag("TimerBackup", 0); }, true},
        {"nothing new", [] {}, false},
        {"page without a map", [&] { Once("myButtonsField2", "none"); }, false},
        {"page that stopped answering", [&] { pages.answer(1, "latlonzoom", {""}); }, false},
    };
    for (const auto &c : cases) {
        window->calls.clear();
        c.arrange();
        Tick();
        EXPECT_EQ(window->calls.contains("TickTimerSoon(TimerReceiveData)"), c.soon) << c.what;
        // The last row silences the view. Restoring it after each row keeps the rows independent
        // of their order.
        pages.answer(1, "latlonzoom", {"view:(52, 4)_10)"});
    }
}

TEST_F(PageEventPump, ThePageLearnsItRunsInsideTheProgram)
{
    // The pump writes "1" only while the page says something else, so the second tick, which reads
    // "1", writes nothing.
    pages.answer(1, "runningInProgram", {"0", "1"});
    Tick();
    EXPECT_TRUE(pages.log.contains("1:runningInProgram=1"));
    pages.log.clear();
    Tick();
    EXPECT_FALSE(pages.log.contains("1:runningInProgram=1"));
}

TEST_F(PageEventPump, ANestedTickReturnsAtOnceAndAnErrorLeavesThePumpFree)
{
    int nested = 0;
    // The hook runs during an exchange with the page, which is where a second timer tick can come
    // in. The counter lets only the first exchange start one; otherwise each exchange would try
    // again.
    pages.onExchange = [&] {
        if (nested++ == 0) {
            const qsizetype before = pages.log.size();
            Tick();
            EXPECT_EQ(pages.log.size(), before) << "the nested tick read nothing";
        }
    };
    Tick();
    EXPECT_EQ(PumpTag(), 0);

    // The exception must not leave Tick, and the pump's tag must still return to 0. A tag left at
    // 1 would block all later ticks.
    pages.onExchange = [] { throw std::runtime_error("page gone"); };
    Tick();
    EXPECT_EQ(PumpTag(), 0);
    // With the hook gone a full tick has to reach the last field, which shows that the failure
    // left nothing behind.
    pages.onExchange = nullptr;
    pages.log.clear();
    Tick();
    EXPECT_EQ(LastEntry(), "1:savedata?");
}

TEST_F(PageEventPump, SimpleRowsDoTheirPart)
{
    const struct
    {
        const char *field;
        const char *value;
        const char *write;       // the page write expected, or nullptr
        const char *windowCall;  // a call of the main window expected, or nullptr
        bool ends;               // nothing after the field is read
    } cases[] = {
        {"mybeep", "1", "mybeep=", "Beep()", false},
        {"zoomrepair", "14", "thisaction=doZoomRepair_14", nullptr, false},
        {"shortcuts", "ctrl+z", "shortcuts=", "ActivateShortCut(ctrl+z)", true},
        {"moveInListDone", "1", "moveInListDone=", nullptr, false},
    };
    for (const auto &c : cases) {
        window->calls.clear();
        pages.log.clear();
        // Both tags are set again for each row, but their sum is checked only after the loop. So
        // that check speaks for the last row alone, and "moveInListDone" has to stay last.
        state.UpDown1_.Tag = state.UpDown2_.Tag = 1;
        Once(c.field, c.value);
        Tick();
        if (c.write) {
            EXPECT_TRUE(pages.log.contains(QString("1:") + c.write)) << c.field;
        }
        if (c.windowCall) {
            EXPECT_TRUE(window->calls.contains(c.windowCall)) << c.field;
        }
        // "savedata" is the last field of a full tick, so whether it was read tells whether the
        // row's event ended the tick.
        EXPECT_EQ(WasRead("savedata"), !c.ends) << c.field;
    }
    EXPECT_EQ(state.UpDown1_.Tag + state.UpDown2_.Tag, 0) << "the move reached the page";

    pages.log.clear();
    // The wish is left in the profile for the library, a force mark and the route's name, and then
    // the library is opened. The tick ends there.
    Once("gotoVideoRoutes", "Alps tour");
    Tick();
    EXPECT_EQ(GetMyProfileString("Library", "RoutesPreviewForce", ""), "1");
    EXPECT_EQ(GetMyProfileString("Library", "RoutesPreviewForceName", ""), "Alps tour");
    EXPECT_TRUE(services.RouteFiles->calls.contains("M_File_LibraryClick(nil)"));
    EXPECT_FALSE(WasRead("savedata"));

    Once("enhancedZoomBar", "1");
    doc.PanelZoom.Visible = false;
    Tick();
    EXPECT_TRUE(doc.PanelZoom.Visible);
    Once("enhancedZoomBar", "0");
    Tick();
    EXPECT_FALSE(doc.PanelZoom.Visible);

    pages.answer(1, "myZoomFactor", {"105"});
    Tick();
    EXPECT_EQ(doc.LabelZFactor.Tag, 105);
    EXPECT_FALSE(pages.log.contains("1:myZoomFactor=")) << "state the page keeps";
}

TEST_F(PageEventPump, APlacePageOpensOnTheProvidersWebMapWithTheIdEncoded)
{
    // The id holds characters with a meaning of their own in an address. Unencoded, "&" would
    // begin another parameter and "#" would cut off the rest; they become %26 and %23, and the
    // blank %20.
    Once("link2GooglePOI", "ChIJ&x y#z");
    Tick();
    EXPECT_EQ(host.calls, QStringList("shellOpen https://www.google.com/maps/place/?q=place_id:ChIJ%26x%20y%23z"));
}

TEST_F(PageEventPump, ANameLookUpStillRunningIsExplained)
{
    state.InfoMoreAPIs = "apis.html";
    const struct
    {
        int useOSM;
        const char *base;
        int answer;
        const char *opened; // or nullptr
    } cases[] = {
        {1, "https://vexa.example/", MsgBox::IdOk, nullptr},
        {0, "https://vexa.example/", MsgBox::IdYes, "shellOpen https://vexa.example/apis.html"},
        {0, "https://vexa.example/", MsgBox::IdNo, nullptr},
        {0, "http://127.0.0.1:8080/", MsgBox::IdYes, "shellOpen http://127.0.0.1:8080/apis.html"},
        {0, "http://vexa.example/", MsgBox::IdYes, nullptr},
        {0, "file:///etc/", MsgBox::IdYes, nullptr},
    };
    for (const auto &c : cases) {
        state.UseOSM = quint8(c.useOSM);
        state.lblInternetPagina.Caption = c.base;
        host.calls.clear();
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(c.useOSM ? "Still searching for a name" : "enough APIs", c.answer);
            Once("gettingAddress", "1");
            Tick();
        }
        EXPECT_EQ(host.calls, c.opened ? QStringList(c.opened) : QStringList()) << c.base;
    }
}

TEST_F(PageEventPump, TheElevationProfileIsAskedForOnceThePageHoldsAllPoints)
{
    Set("Options", "useElevationData", "1");
    Once("numberofwaypointschanged", "1");
    // The first tick reads 1 against two rows, so the request stays pending in FindElevationData.
    // The second reads 2, matches, and sends it, although the change itself was reported only
    // once.
    pages.answer(1, "numberofwaypoints", {"1", "2"});
    Tick();
    EXPECT_EQ(state.FindElevationData, 1) << "the page holds one point of two";
    EXPECT_FALSE(pages.log.contains("1:thisaction=TR_Elevation"));
    Tick();
    EXPECT_EQ(state.FindElevationData, 0);
    EXPECT_TRUE(pages.log.contains("1:thisaction=TR_Elevation"));

    // With the profile shown, a repaint draws what the page computed.
    doc.PanelElevation.Visible = true;
    doc.PanelElevation.Tag = 1;
    Once("repaint_elevation", "1");
    pages.answer(1, "wp_elevation", {"1,2,3"});
    Tick();
    EXPECT_TRUE(pages.log.contains("1:elevation_shown=0"));
    EXPECT_TRUE(services.MapPage->calls.contains("PaintMyTracksElevation(object, 1,2,3)"));
    EXPECT_TRUE(doc.btnElevation.Enabled);

    // A route of one point closes the open panel through its button.
    for (TListView *list : {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes}) {
        while (list->Count() > 1)
            list->Delete(list->Count() - 1);
    }
    Tick();
    EXPECT_TRUE(services.MainWindow->calls.contains("btnElevationClick(object)"));
    EXPECT_FALSE(doc.btnElevation.Enabled);
}

TEST_F(PageEventPump, OtherTabsGetThisRouteOnlyWhenItChanged)
{
    // The page gives the same tracks in both ticks and the pump does not empty the field, so it
    // must compare with what it stored in theseTracks to pass them on once only.
    pages.answer(1, "separatedtracks", {"(1, 2)_(3, 4)"});
    Tick();
    Tick();
    EXPECT_EQ(services.MapPage->calls.filter("GetTracksIfAvailable").size(), 1);
    EXPECT_EQ(state.theseTracks[1], "(1, 2)_(3, 4)");
    EXPECT_FALSE(pages.log.contains("1:separatedtracks=")) << "state the page keeps";
}

TEST(SaveData, RecordsAreSortedByTheirBeginning)
{
    const struct
    {
        // A record must end with a bar: "3|28|4.1|52.1|A|x" is dropped. The second part is
        // compared as a whole, so "0|7|" is a whole list while "0|70|" is an edit. A lone bar
        // passes as an edit here; sorting does not check the content.
        const char *value;
        SaveDataKind kind;
    } cases[] = {
        {"no bar", SaveDataKind::Dropped},        {"3|28|4.1|52.1|A|x", SaveDataKind::Dropped},
        {"0|7|2|", SaveDataKind::WholeList},      {"0|19|3|", SaveDataKind::Command},
        {"0|24|", SaveDataKind::Command},         {"0|16|", SaveDataKind::Command},
        {"0|6|", SaveDataKind::Command},          {"0|8|", SaveDataKind::Command},
        {"0|23|", SaveDataKind::Command},         {"0|22|*a|b*|", SaveDataKind::Command},
        {"0|20|1|", SaveDataKind::Command},       {"0|2|4.1|52.1|A|", SaveDataKind::Edit},
        {"0|70|4.1|52.1|A|", SaveDataKind::Edit}, {"12|3|4.1|52.1|A|", SaveDataKind::Edit},
        {"|", SaveDataKind::Edit},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClassifySaveData(c.value), c.kind) << c.value;
}

TEST_F(PageEventPump, EventsForOthersAreHandedOnWithTheirFields)
{
    const struct
    {
        QList<std::pair<const char *, const char *>> fields;
        // The expected call shows how a value is cut. "1|Café|x" is split at the first bar only,
        // giving 1 and "Café|x". For "selwaypoint" a number with no row, such as 2 with rows 0 and
        // 1, or no whole number, such as 1.5, is handed on as -1.
        const char *call;
    } cases[] = {
        {{{"savedata", "1|28|4.1|52.1|Moved|"}}, "EditRecord(1|28|4.1|52.1|Moved|)"},
        {{{"savedata", "2|10|4.1|52.1|New|"}}, "EditRecord(2|10|4.1|52.1|New|)"},
        {{{"savedata", "0|7|1|"}}, "WholeListRecord(0|7|1|)"},
        {{{"savedata", "0|20|1|"}}, "CommandRecord(0|20|1|)"},
        {{{"startrenaming", "1|Caf\u00e9|x"}}, "StartRenaming(1, Caf\u00e9|x)"},
        {{{"selectthiswp", "0|more"}}, "SelectThisWP(0, more)"},
        {{{"selwaypoint", "1"}}, "SelWaypoint(1)"},
        {{{"selwaypoint", "2"}}, "SelWaypoint(-1)"},
        {{{"selwaypoint", "1.5"}}, "SelWaypoint(-1)"},
        {{{"prepselwaypoint", "0"}}, "PrepSelWaypoint(0)"},
        {{{"selfavorite", "4"}}, "SelFavorite(4)"},
        {{{"namedfavorite", "52,4|Inn"}}, "NewVexaFavorite(52,4, Inn)"},
        {{{"prepnewtip", "2"}, {"rightclickpos2", "52,4"}}, "PrepNewTip(2, 52,4)"},
        {{{"searchresults", "Hits|A|52,4|"}, {"searchaction", "1"}}, "SearchResults(Hits|A|52,4|)"},
        {{{"recommendtip", "Tip"}, {"recommendtitle", "T"}, {"recommendlabel", "L"}},
         "RecommendTip(Tip, T, L)"},
        {{{"bookmyhotel", "52, 4"}, {"bookmyhotel_name", "Inn"}}, "BookMyHotel(52, 4, Inn)"},
        {{{"streetview1", "52,4"}}, "StreetView1(52,4)"},
    };
    for (const auto &c : cases) {
        services.MapEvents->calls.clear();
        pages.log.clear();
        for (const auto &[field, value] : c.fields)
            Once(field, QString::fromUtf8(value));
        Tick();
        // Comparing the whole list also shows that nothing else was handed on in the same tick.
        EXPECT_EQ(services.MapEvents->calls, QStringList(QString::fromUtf8(c.call))) << c.call;
        for (const auto &[field, value] : c.fields)
            EXPECT_TRUE(pages.log.contains(QString("1:") + field + "=")) << field << " is taken";
    }

    // The program's request for a favourite's name is the page's: the pump
    // leaves it there.
    services.MapEvents->calls.clear();
    pages.log.clear();
    Once("newvexafavorite", "52,4");
    Tick();
    EXPECT_TRUE(services.MapEvents->calls.isEmpty());
    EXPECT_FALSE(pages.log.contains("1:newvexafavorite="));
}

TEST_F(PageEventPump, MalformedAndOutOfRangeValuesAreDroppedAndTheNextTickRuns)
{
    // The document has rows 0 and 1.
    const struct
    {
        const char *field;
        // The limits depend on the kind of record: with two rows "2|28|" names no row and is
        // dropped, while an insertion may name the place after the last one, so "2|10|" is
        // accepted in the test above and "3|10|" is not.
        const char *value;
    } cases[] = {
        {"savedata", "2|28|4.1|52.1|Moved|"},  {"savedata", "-1|1|4.1|52.1|Name|"},
        {"savedata", "3|10|4.1|52.1|New|"},    {"savedata", "0|20|2|"},
        {"savedata", "0|20|x|"},               {"savedata", "1|28|4.1|52.1|no end"},
        {"startrenaming", "2|Name"},           {"startrenaming", "one|Name"},
        {"selectthiswp", "-1|x"},              {"prepselwaypoint", "99999999999999"},
        {"selfavorite", "zz"},                 {"myOtherRoute", "tab_"},
        {"myFixedRoute", "route_"},            {"myFixedRoute", "x"},
        {"myZoomFactor", "wide"},              {"myZoomFactor", "2147483647"},
        {"pbarpos", "99999999999999999"},
        {"RulerOSM", ",,"},                    {"numberofwaypoints", "many"},
        {"mydistance", "\u202e"},              {"myspeed", "-"},
        {"namedfavorite", "52,4"},             {"namedfavorite", "52,4|"},
    };
    Set("Options", "useElevationData", "1");
    state.UseOSM = 1;
    for (const auto &c : cases) {
        services.MapEvents->calls.clear();
        Once(c.field, QString::fromUtf8(c.value));
        Tick();
        EXPECT_EQ(PumpTag(), 0) << c.field;
        EXPECT_EQ(doc.LabelZFactor.Tag, 0) << c.field << " " << c.value << ": the zoom slider stays at its start";
        EXPECT_TRUE(services.MapEvents->calls.isEmpty())
            << c.field << " " << c.value << " " << services.MapEvents->calls.join(' ').toStdString();
        // The second tick has to run to the end, which shows that the bad value neither blocked
        // the pump nor stayed in the way of later fields.
        pages.log.clear();
        Tick();
        EXPECT_EQ(LastEntry(), "1:savedata?") << c.field << " " << c.value;
    }
}

// A link the user clicked on the map reaches the web browser through the
// page's "openlink" field, and only a web or mail address does; a route file
// on the web is opened in a tab.
TEST_F(PageEventPump, AClickedLinkOpensInTheWebBrowser)
{
    const struct
    {
        QString link;
        // An empty list means the link is taken from the page but goes nowhere, as for a file
        // address or a bare path. The ending .gpx sends a web address to the route opener instead
        // of the browser.
        QStringList calls;
    } cases[] = {
        {"https://www.openstreetmap.org/copyright", {"shellOpen https://www.openstreetmap.org/copyright"}},
        {"mailto:tiles@example.org", {"shellOpen mailto:tiles@example.org"}},
        {"https://example.org/trips/Alps.gpx", {"openRouteFileAddress https://example.org/trips/Alps.gpx"}},
        {"file:///etc/passwd", {}},
        {"/usr/bin/xterm", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        host.calls.clear();
        pages.log.clear();
        Once("openlink", c.link);
        Tick();
        EXPECT_TRUE(pages.log.contains("1:openlink=")) << "taken from the page";
        EXPECT_EQ(host.calls, c.calls);
    }
}

} // namespace
