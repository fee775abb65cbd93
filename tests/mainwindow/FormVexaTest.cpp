// The main window's components, its recent-files items and its menu icons.
#include "FormVexa.h"
#include "HousekeepingWindow.h"
#include "BuiltCommands.h"

#include "FormBusy.h"
#include "FormVexaState.h"
#include "HandOver.h"
#include "HelpAndOnlineServices.h"
#include "MenuIcons.h"
#include "RecentFiles.h"
#include "Services.h"
#include "TTimer.h"

#include "ProxyLogin.h"

#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"
#include "PreferencesServices.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ControlTag.h"
#include "Pictures.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QAuthenticator>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Each test gets its own state, services and window. The window is declared after the two objects
// it refers to, so it is built after them and destroyed before them. PadDocCaption, the
// environment and the settings file live outside the fixture and outlast a test, which is why many
// tests clear them at their end.
class FormVexaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members are constructed before this runs, so the window already exists when the
        // settings file goes. Removing it keeps values written by an earlier test from being read
        // by this one.
        QFile::remove(platform::Registry::DefaultFilePath());
        RemovableDevice = 0;
    }
    // Looks the item up by object name on each call, so an item that was deleted and made again is
    // found as it is now. The result is null when no action of that name lies below the window.
    QAction *Item(const char *name) const { return window.findChild<QAction *>(name); }
    QStringList FileMenuNames() const
    {
        QStringList names;
        for (const QAction *item : window.M_File->actions())
            names << item->objectName();
        return names;
    }

    // Plain tabs whose map pages stay offline (the probe answers 503).
    void PlainTabsOffline(TestHttpServer &server)
    {
        server.route("/probe", TestHttpServer::Response::withStatus(503));
        // The variable belongs to the whole process and outlives the local server whose address it
        // holds. A test that calls this helper therefore unsets it and clears PadDocCaption before
        // it ends.
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        // The trailing slash is part of the value, because file names are appended to
        // PadDocCaption directly, as in PadDocCaption + "TomTom/Alps.itn".
        PadDocCaption = folder.path() + "/";
        window.setSimpleTabs(true);
    }

    FormVexaState state;
    Services services;
    TFormVexa window{state, services};
    QTemporaryDir folder;
};

// The Size submenu as the route files set it when it opens.
class SizeMenuFiles : public ServicesRouteFiles
{
public:
    // Keeps a reference to the state, not a copy: the override changes the very flags that the
    // window under test shows, so the state has to outlive this object.
    explicit SizeMenuFiles(FormVexaState &state) : state_(state) {}
    void M_File_SizeClick(QObject *sender) override
    {
        // The base class is called first so that the call still lands in the recorded list, which
        // the test compares. The two flags are then set to opposite values, so that a menu that
        // enables or disables everything alike cannot pass.
        ServicesRouteFiles::M_File_SizeClick(sender);
        state_.M_File_Split.Enabled = true;
        state_.M_File_Expand.Enabled = false;
    }

private:
    FormVexaState &state_;
};

TEST_F(FormVexaTest, EveryButtonShowsAPictureOrACaption)
{
    for (const char *panel : {"PanelButtons", "PanelListButtons", "SearchPanel", "PanelFavButtons"}) {
        // The lookup goes through the panel, so only buttons below it are judged. The assertion on
        // null matters: a renamed panel would otherwise crash the test at findChildren instead of
        // naming the panel.
        auto *parent = window.findChild<QWidget *>(panel);
        ASSERT_NE(parent, nullptr) << panel;
        for (const QToolButton *button : parent->findChildren<QToolButton *>()) {
            if (button->objectName().isEmpty())
                continue; // a part of another control (a scroll arrow)
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_TRUE(!button->text().isEmpty() || ShowsSomething(button->icon()));
        }
    }
    // The copy button's two pictures lie in hidden images for the device
    // wording; it starts with the TomTom one.
    const auto *tomTom = window.findChild<QLabel *>("imgButtonTomTom");
    const auto *garmin = window.findChild<QLabel *>("imgButtonGarmin");
    ASSERT_TRUE(tomTom && garmin);
    // Both pictures are brought to one pixel format before they are compared, because QImage
    // counts images of different formats as unequal even when they look the same. Without that,
    // the inequality below would prove nothing and the equality at the end could fail for no
    // visible reason.
    const QImage tomTomPicture = tomTom->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(ShowsSomething(tomTomPicture));
    EXPECT_NE(tomTomPicture, garmin->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(window.findChild<QToolButton *>("SpeedButton15")
                  ->icon()
                  .pixmap(16, 16)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32),
              tomTomPicture);
}

// The progress panel of a long operation: shown over the window it watches,
// labelled and advanced there, cancelled by its button, given back after.
TEST_F(FormVexaTest, TheProgressPanelShowsOverAWindowAndItsCancelIsRead)
{
    window.resize(800, 600);
    auto *panel = window.findChild<QWidget *>("Panel7");
    ASSERT_NE(panel, nullptr);
    // The chooser is a local widget that becomes the panel's parent for a while. A Qt parent
    // deletes its children, so the panel has to be back below the main window before the chooser
    // goes out of scope; the parent check at the end of each round covers this.
    QWidget chooser;
    chooser.resize(500, 400);
    ServicesMainWindow &main = *services.MainWindow;
    // Runs the same operation twice: null stands for the main window as host, the second round
    // uses the chooser. The second round also shows that the panel can be used again after it was
    // hidden and given back.
    for (QWidget *over : {static_cast<QWidget *>(nullptr), &chooser}) {
        SCOPED_TRACE(over ? "over the chooser" : "over the main window");
        main.ResetProgressPanelCancel();
        main.ShowProgressPanel(over, "Downloading and installing. Please wait.", 2);
        QWidget *host = over ? over : static_cast<QWidget *>(&window);
        EXPECT_EQ(panel->parentWidget(), host);
        EXPECT_FALSE(panel->isHidden());
        // The panel is centred in its host by integer division. Over the chooser of 500 by 400, a
        // panel of 200 by 100 would stand at (150, 150).
        EXPECT_EQ(panel->pos(), QPoint((host->width() - panel->width()) / 2, (host->height() - panel->height()) / 2));
        EXPECT_EQ(panel->findChild<QLabel *>("Label6")->text(), "Downloading and installing. Please wait.");
        main.SetProgressPanelItem("Speed cams");
        EXPECT_EQ(panel->findChild<QLabel *>("Label9")->text(), "Speed cams");
        // The bar was set up with 2 steps, and one step moves it to 1. It must read 1 in the
        // second round too, so showing the panel has to start the count afresh.
        main.StepProgressPanel();
        EXPECT_EQ(panel->findChild<QProgressBar *>("ProgressBar1")->value(), 1);
        EXPECT_FALSE(main.ProgressPanelCancelled());
        // The click only sets a mark, which the long operation reads through
        // ProgressPanelCancelled. The panel does not close itself: HideProgressPanel below does
        // that.
        panel->findChild<QToolButton *>("btnCancel")->click();
        EXPECT_TRUE(main.ProgressPanelCancelled());
        main.HideProgressPanel();
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(panel->parentWidget(), &window);
    }
    // The last round ended with a click on Cancel. The reset has to clear that mark, or the next
    // long operation would find itself cancelled before its first step.
    main.ResetProgressPanelCancel();
    EXPECT_FALSE(main.ProgressPanelCancelled());
}

// Component has to tell the main window's own controls from those of documents. Documents sit
// below the tab strip and so are descendants of the window too, and a plain search by name through
// all children could return either one.
TEST_F(FormVexaTest, ComponentsAreTheMainWindowsOwnNotADocumentsOfTheSameName)
{
    // A document window below the tab strip with a control of a main-window name.
    auto *document = new QWidget;
    auto *documentButton = new QToolButton(document);
    documentButton->setObjectName("btnCancel");
    // Adding the tab makes the document a child of the tab strip, which then owns it. From here on
    // two buttons named btnCancel exist below the window, the other one being in Panel7.
    window.PageControl1->addTab(document, "Route");
    QObject *button = window.Component("btnCancel");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button, documentButton);
    EXPECT_EQ(button, window.findChild<QWidget *>("Panel7")->findChild<QToolButton *>("btnCancel"));

    // A control deleted and made again (a recent-files item) is found anew.
    auto *item = window.M_File->addAction("one");
    item->setObjectName("MM_Test");
    // This first lookup gives Component the chance to remember the item. After the item is
    // deleted, a remembered pointer would dangle, so the second lookup must return the new item of
    // the same name.
    EXPECT_EQ(window.Component("MM_Test"), item);
    delete item;
    auto *again = window.M_File->addAction("two");
    again->setObjectName("MM_Test");
    EXPECT_EQ(window.Component("MM_Test"), again);
    EXPECT_EQ(window.Component("NoSuchControl"), nullptr);
}

// Translate runs six times here, twice in each of three rounds, while the document's ending
// changes between .ov2 and .itn. A caption must be rebuilt from its base text on each run; if
// tails were added to the text already shown, they would pile up.
TEST_F(FormVexaTest, CaptionsFollowTheDocumentsKindAndEachTailIsAddedOnce)
{
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    for (int round = 0; round < 3; ++round) {
        // The ending decides the wording of the list label: "&POIs:" for .ov2 and "Way&points:"
        // for .itn. Translate reads it from the current document, so the ending has to be set
        // first.
        state.SetDocumentEnding(doc, ".ov2");
        window.Translate();
        EXPECT_EQ(window.findChild<QLabel *>("Label1")->text(), "&POIs:");
        state.SetDocumentEnding(doc, ".itn");
        window.Translate();
    }
    // The document is a local object, so the pointer to it must not stay in the state. The checks
    // below read only texts that Translate has already set.
    state.CurrentFormMaps = nullptr;
    const auto *label = window.findChild<QLabel *>("Label1");
    EXPECT_EQ(label->text(), "Way&points:");
    EXPECT_EQ(label->buddy(), window.findChild<QWidget *>("ListView1")) << "the & marks a hot key";
    EXPECT_EQ(window.M_Waypoint->title(), "&Waypoint");
    // After six runs the key text still appears exactly once. A count is used instead of a
    // comparison with the whole caption, because repetition is what this guards against.
    EXPECT_EQ(Item("M_File_Exit")->text().count("Alt+F4"), 1);
    EXPECT_EQ(window.findChild<QMenu *>("M_Waypoint_Retrieve")->title().count("(Google Earth)"), 1);
}

TEST_F(FormVexaTest, BuiltDeviceAndViewCommandsThatNoRuleGovernsAreEnabled)
{
    // A TomTom drive is attached; these commands ask for none, they are
    // always there once built.
    SimulatedDrives drives;
    drives.add('E');
    drives.tomTomMarker('E', true);
    // ShowControlState copies the flags of the state onto the widgets. The menus are never really
    // opened here, so their aboutToShow signals are emitted by hand to run the rules that belong
    // to opening them; the slots run before emit returns.
    window.ShowControlState();
    emit window.M_TomTom->aboutToShow();
    emit window.M_View->aboutToShow();
    for (const char *name : {"M_TomTom_Delete", "M_TomTom_POI_Delete", "M_Interphone_Delete",
                             "M_TomTom_DeviceSelect", "M_Interphone_DeviceSelect", "M_TomTom_SplashScreen",
                             "M_TomTom_RunHOME", "M_Extra_Home", "M_Extra_Work", "M_Extra_Google"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Item(name), nullptr);
        EXPECT_TRUE(IsBuiltCommand(Item(name)));
        EXPECT_TRUE(Item(name)->isEnabled());
    }
    for (const char *button : {"SpeedButton27", "SpeedButton21"})
        EXPECT_TRUE(window.findChild<QToolButton *>(button)->isEnabled()) << button;
}

// Records each copy and whether a former run's mark was still set then.
class CopyRecorder : public ServicesDevices
{
public:
    // Replaces the device service for one command. The override does not call the base class, so
    // these copies do not show up in its list of calls; the test looks at marks instead.
    explicit CopyRecorder(FormVexaState &state) : state_(state) {}
    // Holds one entry for each copy, taken while the handler runs. Reading the flag after the
    // click would not tell whether it was cleared before the handler or only later.
    QList<int> marks;
    void M_TomTom_CopyClick(QObject *) override { marks.append(state_.GeenTweedeOpdracht); }

private:
    FormVexaState &state_;
};

TEST_F(FormVexaTest, ACopyMenuClickIsNotHeldBackByAFormerRunThatFoundNoDevice)
{
    // The service container takes ownership of the recorder, and the raw pointer kept beside it is
    // only for reading the result. It is valid as long as this service is not replaced again.
    auto recorder = std::make_unique<CopyRecorder>(state);
    CopyRecorder *copies = recorder.get();
    services.Devices.replace(std::move(recorder));
    for (const char *name : {"M_TomTom_Copy", "M_TomTom_RouteActive_Save"}) {
        state.GeenTweedeOpdracht = 1; // a run that found no device
        // An action that has been disabled ignores trigger(), so without this line the handler
        // might never run and the list would stay empty.
        Item(name)->setEnabled(true);
        Item(name)->trigger();
    }
    // The flag was set to 1 before each click, yet the handler saw 0 both times. So it is cleared
    // on the way from the menu item to the handler, for both items.
    EXPECT_EQ(copies->marks, (QList<int>{0, 0}));
}

// Opening the submenu must first ask the route files for the state and then show it. The replaced
// service sets Split on and Expand off, and the items must carry those values as soon as the
// signal has been handled.
TEST_F(FormVexaTest, TheSizeSubmenuAsksForItsStateWhenItOpens)
{
    auto files = std::make_unique<SizeMenuFiles>(state);
    SizeMenuFiles *recorded = files.get();
    services.RouteFiles.replace(std::move(files));
    auto *size = window.findChild<QMenu *>("M_File_Size");
    ASSERT_NE(size, nullptr);
    emit size->aboutToShow();
    // The sender recorded is the menu itself, not an item of it. Exactly one call is expected, so
    // opening the menu must not ask twice.
    EXPECT_EQ(recorded->calls, QStringList{"M_File_SizeClick(M_File_Size)"});
    EXPECT_TRUE(Item("M_File_Split")->isEnabled());
    EXPECT_FALSE(Item("M_File_Expand")->isEnabled());
    Item("M_File_Sort")->trigger();
    Item("M_File_Reduce")->trigger();
    // The first recorded call is the one made by opening the menu, so the comparison starts at
    // index 1 and covers just the two triggered items.
    EXPECT_EQ(recorded->calls.mid(1),
              (QStringList{"M_File_SortClick(M_File_Sort)", "M_File_ReduceClick(M_File_Reduce)"}));
}

TEST_F(FormVexaTest, DocumentTabsLiveInTheTabStrip)
{
    TestHttpServer server;
    PlainTabsOffline(server);

    // AddTab returns the tab number, which counts from 1, while the tab strip and the state's page
    // list count from 0. The first tab is therefore number 1, widget(0), Pages[0] and the control
    // FormMaps_1.
    EXPECT_EQ(window.AddTab(false), 1);
    EXPECT_EQ(window.PageControl1->count(), 1);
    EXPECT_FALSE(window.PageControl1->isHidden());
    EXPECT_TRUE(window.PanelLogo->isHidden());
    EXPECT_FALSE(window.PageControl1->tabsClosable()) << "plain tabs have no close glyphs";
    EXPECT_NE(window.PageControl1->widget(0)->findChild<QWidget *>("FormMaps_1"), nullptr);
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.timer("TimerEnvironment")->Tag, 1);
    // The current document and the form stored for the page must be one and the same object. Code
    // that reaches the document through either of them then changes the same data.
    EXPECT_EQ(state.CurrentFormMaps, state.PageControl1.Pages[0].Form);

    // RemoveTab takes the number that AddTab returned, not the strip's index. With the last tab
    // gone the strip and the logo swap places again, and the current document must become null
    // rather than point at a deleted one.
    window.RemoveTab(1);
    EXPECT_EQ(window.PageControl1->count(), 0);
    EXPECT_TRUE(window.PageControl1->isHidden());
    EXPECT_FALSE(window.PanelLogo->isHidden());
    EXPECT_EQ(state.CurrentFormMaps, nullptr);
    qunsetenv("VEXA_PROBE_URL");
    PadDocCaption.clear();
}

TEST_F(FormVexaTest, TheTouristicSetUpShowsOnTheNewDocument)
{
    TestHttpServer server;
    PlainTabsOffline(server);
    // isVisible is true only when the widget and all its ancestors are shown. Without showing the
    // window first, the checks on the panels below would fail even if the set-up had opened them.
    window.show();
    ASSERT_EQ(window.AddTab(false), 1);
    QWidget *document = window.PageControl1->widget(0)->findChild<QWidget *>("FormMaps_1");
    ASSERT_NE(document, nullptr);

    // The adapter drives the window's current document, so it needs the tab added above. The calls
    // below take the set-up through its stages: restart, the end location, close.
    HousekeepingWindow view(window);
    view.RestartTouristicSetUp();
    EXPECT_TRUE(document->findChild<QWidget *>("panelTouristicRoute")->isVisible()) << "the set-up panel shows";
    EXPECT_TRUE(document->findChild<QWidget *>("pnlTR0")->isVisible()) << "with the loop-or-route choice";
    EXPECT_TRUE(view.RoundTripChosen());
    view.ShowEndLocationPanel();
    EXPECT_TRUE(view.EndLocationPanelShown());
    view.CloseTouristicSetUp();
    // Closing hides the set-up panel but leaves the document itself open, so the tab still has to
    // be removed by the test.
    EXPECT_FALSE(document->findChild<QWidget *>("panelTouristicRoute")->isVisible());

    window.RemoveTab(1);
    qunsetenv("VEXA_PROBE_URL");
    PadDocCaption.clear();
}

TEST_F(FormVexaTest, TheTouristicStepsSayWholeWhatToDoEnterTakesTheChoiceAndEscapeCancels)
{
    TestHttpServer server;
    PlainTabsOffline(server);
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in an active window, and activation may take a while to arrive.
    // Without this wait, focusWidget could be null or belong to nothing in this window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    ASSERT_EQ(window.AddTab(false), 1);
    QWidget *document = window.PageControl1->widget(0)->findChild<QWidget *>("FormMaps_1");
    ASSERT_NE(document, nullptr);
    HousekeepingWindow view(window);
    view.RestartTouristicSetUp();
    // The panel was opened through the adapter, so the test sets the mark for a running set-up
    // itself. Escape has to bring it back to 0, which is checked at the end.
    state.CreatingTouristicRoute = 1;

    // Enter takes the loop-or-route choice, as its OK does: now the start,
    // then (a route) the end.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to whichever widget has the focus, as a real key press would. The test thereby
    // also covers that the set-up puts the focus where Enter is understood.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(document->findChild<QWidget *>("pnlTR1")->isVisible());
    EXPECT_FALSE(document->findChild<QWidget *>("pnlTR0")->isVisible());
    auto *panel = document->findChild<QWidget *>("panelTouristicRoute");
    // Two steps are checked by the same rules. Label8 is already on show after Enter; Label9
    // belongs to the later step, so that step is opened inside the loop just before its label is
    // examined.
    for (const auto &[name, words] : {std::pair{"Label8", "start location"}, {"Label9", "end location"}}) {
        SCOPED_TRACE(name);
        if (QLatin1String(name) == "Label9")
            view.ShowEndLocationPanel();
        auto *text = document->findChild<QLabel *>(name);
        ASSERT_NE(text, nullptr) << "the step says what to do";
        ASSERT_TRUE(text->isVisible());
        EXPECT_TRUE(text->text().endsWith(words));
        // A label's geometry is relative to its own parent. Adding the parent's position gives
        // coordinates one level up: a label at x = 10 in a parent at x = 5 lies at 15, which can
        // then be compared with the edges of the whole set-up panel.
        const QRect shown = text->geometry().translated(text->parentWidget()->pos());
        EXPECT_GE(shown.left(), 0) << "the step text is not cut on the left";
        EXPECT_LE(shown.right(), panel->width()) << "nor on the right";
        // The label must be at least as wide as its text asks for. Lying inside the panel is not
        // enough, since a narrow label would still cut its words.
        EXPECT_GE(text->width(), text->sizeHint().width());
    }

    // Escape, with the focus in the point list, ends the set-up as Cancel does.
    window.findChild<QWidget *>("ListView1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The mark falls back within the key press, but the tab closes later, from the event loop.
    // Hence the direct check here and the waiting check for the tab count.
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.PageControl1->count() == 0; }, 30000))
        << "the round trip's tab is closed";
    qunsetenv("VEXA_PROBE_URL");
    PadDocCaption.clear();
}

// Commands exist as items from the start, whether or not they can be used. With no document open,
// the listed ones must be present but disabled, while others work on their own.
TEST_F(FormVexaTest, CommandsArePresentAndOnlyBuiltOnesAreEnabled)
{
    // The global pointer must refer to the window of this fixture, since code outside the class
    // reaches the main window through it.
    EXPECT_EQ(FormVexa, &window);
    for (const char *name :
         {"M_File_Save", "M_File_Print", "M_Waypoint_Undo", "M_Waypoint_SearchInList",
          "M_Extra_Overlays_Passes", "M_View_Tips_Find", "MM_SimpleTabs",
          "MM_Names_CityName", "MM_Names_Cut", "MM_File_Save"}) {
        const QAction *item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isEnabled()) << name;
    }
    EXPECT_TRUE(window.M_File_Exit->isEnabled());
    EXPECT_TRUE(Item("M_TomTom_Tracks_Color")->isEnabled()) << "the trail colour is always there";
    EXPECT_TRUE(Item("M_Extra_USB")->isEnabled()) << "installing on a removable drive is built";
    for (const char *name : {"PageControl1",     "PanelList",    "PanelLocations", "PanelFav",
                             "Splitter1",        "Splitter2",    "PanelLogo",      "ImageLogo",
                             "SearchPanel",      "btnAdvertize", "SpeedButton22",  "SpeedButton26",
                             "MarkW1",           "Menu37",       "menu8",          "CEFWindowParentVexaMain",
                             "ChromiumVexaMain", "Timer1",       "TimerBackup",    "TimerDoUpdateNow"})
        EXPECT_NE(window.component(name), nullptr) << name;
    EXPECT_TRUE(window.PageControl1->isHidden());
    EXPECT_FALSE(window.N5->isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(FormVexaTest, OtherSubsystemsFindGoogleEarthThroughTheWindow)
{
    const QString earth = folder.path() + "/google/googleearth";
    // The file is written first and then given execute permission for its owner on top of the
    // permissions it has. The settings name its path, and both the returned path and the caption
    // kept in the state have to agree with that.
    WriteBytes(earth, "#!/bin/sh\n");
    QFile::setPermissions(earth, QFile::permissions(earth) | QFile::ExeOwner);
    WriteMyProfileString("Google", "Location", earth);
    EXPECT_EQ(services.MainWindow->WaarIsGE(false), earth);
    EXPECT_EQ(state.PlekGoogle.Caption, earth);
}

TEST_F(FormVexaTest, HelpAboutIsBuiltAndOpensTheAboutWindow)
{
    // The default service only records its calls. To see a real dialog open, it is replaced by the
    // working one before the item is triggered.
    services.Online.replace(std::make_unique<HelpAndOnlineServices>(state, services));
    QAction *about = Item("M_Help_About");
    EXPECT_TRUE(IsBuiltCommand(about));
    EXPECT_TRUE(about->isEnabled());
    ScriptedDialogs dialogs;
    bool shown = false;
    // The dialog is modal, so trigger() below does not return until it closes. The script
    // therefore has to be in place beforehand; it notes that the dialog appeared and ends it with
    // a rejection.
    dialogs.expectModal("FormAbout", [&shown](QObject *o) {
        shown = true;
        static_cast<QDialog *>(o)->reject();
        return int(QDialog::Rejected);
    });
    about->trigger();
    EXPECT_TRUE(shown);
}

// Update, message, support and videos reach the online services; the update
// item follows the Help menu's rule when the menu opens.
TEST_F(FormVexaTest, TheOnlineHelpItemsAreBuiltAndReachTheServices)
{
    // Each item is paired with the calls it must cause, in order. The message item needs two: it
    // first asks whether there is a new message and then displays it.
    const std::pair<const char *, QStringList> items[] = {
        {"M_Help_Update", {"CheckForUpdates"}},
        {"M_Help_Message", {"IsNewMessageAvailable", "DisplayMessage"}},
        {"M_Help_Support", {"ShowFormSupport"}},
        {"M_Help_Video", {"ShowFormVideoInstructions"}},
    };
    for (const auto &[name, expected] : items) {
        QAction *item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(IsBuiltCommand(item)) << name;
        services.Online->calls.clear();
        // The state of these items depends on rules that run when the menu opens, and a disabled
        // action ignores trigger(). Enabling the item keeps this loop about where the command
        // goes; the rule itself is checked after the loop.
        item->setEnabled(true);
        item->trigger();
        QStringList called;
        // Recorded calls have the form name(arguments). Cutting at the first parenthesis turns
        // "ShowFormSupport()" into "ShowFormSupport", so the arguments do not matter here.
        for (const QString &call : services.Online->calls)
            called.append(call.section('(', 0, 0));
        EXPECT_EQ(called, expected) << name;
    }
    emit window.M_Help->aboutToShow();
    EXPECT_TRUE(Item("M_Help_Update")->isEnabled()) << "an installed copy checks for updates";
    EXPECT_TRUE(Item("M_Help_Support")->isEnabled());
}

TEST_F(FormVexaTest, ThePreferencesCommandsAndButtonOpenTheDialogInTheirModes)
{
    TestHttpServer server;
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    PadDocCaption = folder.path() + "/";
    WriteMyProfileString("Main", "OptionsDone", "1");
    services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
    ScriptedDialogs dialogs;
    // Collects the value of VexaFileOpts at the moment each dialog is open: 0 for the general
    // preferences and 1 for those of the route itself. The list grows by one for each opening, so
    // it also shows that no command opened a dialog twice.
    QList<int> modes;
    auto expectDialog = [&] {
        dialogs.expectModal("FormOptions", [&](QObject *o) {
            modes.append(state.VexaFileOpts);
            static_cast<QDialog *>(o)->reject();
            return int(QDialog::Rejected);
        });
    };
    for (const char *name : {"M_Extra_Options", "M_Extra_OptionsVXR"})
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
    EXPECT_TRUE(Item("M_Extra_Options")->isEnabled());
    // One expectation covers one dialog, so the helper is called again before each command that
    // opens one. The order matters, because the command blocks until the dialog is closed.
    expectDialog();
    Item("M_Extra_Options")->trigger();
    EXPECT_EQ(modes, QList<int>{0});

    // A document's Preferences button: the general dialog on its Route page,
    // the dialog for the route itself with an own route file.
    window.setSimpleTabs(true);
    ASSERT_EQ(window.AddTab(false), 1);
    auto *button = window.PageControl1->widget(0)->findChild<QToolButton *>("SpeedButton25");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsBuiltCommand(button));
    EXPECT_TRUE(button->isEnabled());
    expectDialog();
    button->click();
    EXPECT_EQ(modes, (QList<int>{0, 0}));
    // The Tools menu opened on a file that is no own route leaves the route
    // item disabled; the button of an own route still opens it.
    emit window.M_Extra->aboutToShow();
    ASSERT_FALSE(Item("M_Extra_OptionsVXR")->isEnabled());
    // Only the document's ending changes here; the menu is not opened again, so its item is still
    // disabled from before. The button must look at the document itself and open mode 1 all the
    // same.
    state.SetDocumentEnding(*state.CurrentFormMaps, ".vxr");
    expectDialog();
    button->click();
    EXPECT_EQ(modes, (QList<int>{0, 0, 1}));
    // Opening the menu once more applies its rule to the new ending, and only then does the route
    // item become usable. The list of modes ends as 0, 0, 1, 1.
    emit window.M_Extra->aboutToShow();
    ASSERT_TRUE(Item("M_Extra_OptionsVXR")->isEnabled());
    expectDialog();
    Item("M_Extra_OptionsVXR")->trigger();
    EXPECT_EQ(modes, (QList<int>{0, 0, 1, 1}));
    window.RemoveTab(1);
    qunsetenv("VEXA_PROBE_URL");
    PadDocCaption.clear();
}

TEST_F(FormVexaTest, UndoAndRedoRunFromTheMenuTheKeysAndTheButtons)
{
    // A menu item and its tool button have separate flags in the state, so both are set together.
    // Nothing changes on the widgets until ShowControlState has copied the flags over.
    state.SpeedButton9.Enabled = state.M_Waypoint_Undo.Enabled = true;
    state.SpeedButton4.Enabled = state.M_Waypoint_Redo.Enabled = false;
    window.ShowControlState();
    EXPECT_TRUE(Item("M_Waypoint_Undo")->isEnabled());
    EXPECT_FALSE(Item("M_Waypoint_Redo")->isEnabled());
    EXPECT_EQ(Item("M_Waypoint_Undo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Item("M_Waypoint_Redo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    Item("M_Waypoint_Undo")->trigger();
    window.findChild<QToolButton *>("SpeedButton9")->click();
    // Redo starts disabled, so its flags have to be raised and shown before its item and button
    // can act. The expected list then holds two undo calls followed by two redo calls, one from
    // the item and one from the button each time.
    state.SpeedButton4.Enabled = state.M_Waypoint_Redo.Enabled = true;
    window.ShowControlState();
    Item("M_Waypoint_Redo")->trigger();
    window.findChild<QToolButton *>("SpeedButton4")->click();
    EXPECT_EQ(services.Editing->calls, QStringList({"DoUndo()", "DoUndo()", "DoRedo()", "DoRedo()"}));
}

TEST_F(FormVexaTest, ClipboardAddAndCaptureItemsReachTheirHandlers)
{
    state.SpeedButton16.Enabled = state.SpeedButton17.Enabled = true;
    state.M_Waypoint_Cut.Enabled = state.M_Waypoint_Copy.Enabled = true;
    window.ShowControlState();
    // Paste follows the clipboard in the housekeeping tick.
    Item("M_Waypoint_Paste")->setEnabled(true);
    // The flags above cover Cut and Copy only. Paste is governed by the clipboard instead, so its
    // item and button are enabled directly on the widgets, after ShowControlState, which might
    // otherwise overwrite them.
    window.findChild<QToolButton *>("SpeedButton18")->setEnabled(true);
    for (const char *name : {"M_Waypoint_Cut", "M_Waypoint_Copy", "M_Waypoint_Paste"})
        Item(name)->trigger();
    for (const char *name : {"SpeedButton16", "SpeedButton17", "SpeedButton18"})
        window.findChild<QToolButton *>(name)->click();
    QAction *fromFile = Item("M_Waypoint_Add_FromFile");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    EXPECT_EQ(Item("M_Waypoint_Add")->menu()->actions().first(), fromFile);
    fromFile->trigger();
    // Each recorded call names its sender in parentheses. That is how one handler reached from
    // both an item and a button can be told apart, and it shows that the window passes the real
    // sender on.
    EXPECT_EQ(services.Editing->calls,
              QStringList({"M_Waypoint_CutClick(M_Waypoint_Cut)", "M_Waypoint_CopyClick(M_Waypoint_Copy)",
                           "M_Waypoint_PasteClick(M_Waypoint_Paste)", "M_Waypoint_CutClick(SpeedButton16)",
                           "M_Waypoint_CopyClick(SpeedButton17)", "M_Waypoint_PasteClick(SpeedButton18)",
                           "M_Waypoint_Add_FromFileClick(M_Waypoint_Add_FromFile)"}));
    QAction *manually = Item("M_Waypoint_Add_Manually");
    ASSERT_NE(manually, nullptr);
    EXPECT_EQ(manually->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    EXPECT_TRUE(Item("M_Waypoint_Add")->menu()->actions().contains(manually));
    manually->trigger();
    EXPECT_EQ(services.Editing->calls.last(), "M_Waypoint_Add_ManuallyClick(M_Waypoint_Add_Manually)");

    // Hold and Activate exclude each other: choosing one writes "0" or "1" into the caption that
    // serves as the switch, and the check mark moves with it. Both directions are tried, since the
    // starting position alone could make one of them pass.
    Item("M_Waypoint_Retrieve_Hold")->trigger();
    EXPECT_EQ(state.lblGetDataFromEarth.Caption, "0");
    EXPECT_FALSE(Item("M_Waypoint_Retrieve_Activate")->isChecked());
    EXPECT_TRUE(Item("M_Waypoint_Retrieve_Hold")->isChecked());
    Item("M_Waypoint_Retrieve_Activate")->trigger();
    EXPECT_EQ(state.lblGetDataFromEarth.Caption, "1");
    EXPECT_TRUE(Item("M_Waypoint_Retrieve_Activate")->isChecked());
    EXPECT_FALSE(Item("M_Waypoint_Retrieve_Hold")->isChecked());
    EXPECT_EQ(Item("M_Waypoint_Retrieve_Hold")->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
}

// One delete handler serves three menu items and can tell them apart only by its sender. Each item
// must therefore pass itself on and not a common object.
TEST_F(FormVexaTest, TheThreeDeleteItemsRunTheDeleteCommandWithThemselvesAsSender)
{
    for (const char *name : {"M_TomTom_Delete", "M_TomTom_POI_Delete", "M_Interphone_Delete"}) {
        ASSERT_NE(Item(name), nullptr) << name;
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
        Item(name)->setEnabled(true); // as the menus' state enables it
        Item(name)->trigger();
    }
    EXPECT_EQ(services.Devices->calls, QStringList({"M_TomTom_DeleteClick(M_TomTom_Delete)",
                                                    "M_TomTom_DeleteClick(M_TomTom_POI_Delete)",
                                                    "M_TomTom_DeleteClick(M_Interphone_Delete)"}));
}

TEST_F(FormVexaTest, WidgetsShowTheControlState)
{
    auto button = [this](const char *name) { return window.findChild<QToolButton *>(name); };
    // A document without a window is enough here, because the menu rules look only at the current
    // document and its ending. It is local, so the pointer in the state is cleared at the end of
    // the test.
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.SetDocumentEnding(doc, ".ov2");
    state.PageControl1.Visible = true;
    // Applies the rules for the current kind of document to the state and the widgets. It does not
    // watch for changes, so it is called again below after the ending becomes .rt2.
    window.Menu_Weergeven();
    EXPECT_TRUE(Item("M_File_AlwaysAsANSI")->isEnabled()) << "built, and a document is open";
    EXPECT_TRUE(Item("M_File_Save")->isEnabled()) << "built, and a document is open";
    EXPECT_TRUE(button("MarkW1")->isHidden());
    EXPECT_FALSE(window.findChild<QWidget *>("PanelPhone")->isHidden());
    EXPECT_TRUE(Item("M_File_Sort")->isVisible());
    // The button is placed relative to the last one shown above it, 30 pixels further down. For
    // .ov2 that is ButtonAddFav and for .rt2 it is SpeedButtonSkip, so with the latter at y = 90
    // it would stand at 120.
    EXPECT_EQ(button("ButtonAddFromPic")->y(), button("ButtonAddFav")->y() + 30);

    state.SetDocumentEnding(doc, ".rt2");
    window.Menu_Weergeven();
    EXPECT_FALSE(button("MarkW1")->isHidden());
    EXPECT_EQ(button("MarkW1")->toolTip(), "Regular waypoint");
    EXPECT_EQ(button("ButtonAddFromPic")->y(), button("SpeedButtonSkip")->y() + 30);

    // With the arguments false and true the tool bar, the menus and the splitter handle are
    // switched off, while the tabs and the list stay usable. The call with true and false below
    // gives the rest back.
    window.EnableEnvironment(false, true);
    EXPECT_FALSE(window.PanelButtons->isEnabled());
    EXPECT_FALSE(window.M_File->menuAction()->isEnabled());
    EXPECT_TRUE(window.PageControl1->isEnabled());
    EXPECT_TRUE(window.PanelList->isEnabled());
    // A QSplitter's handle 0 lies before the first widget and is not shown. The one a user can
    // drag between the first two widgets is number 1.
    EXPECT_FALSE(window.Splitter1->handle(1)->isEnabled());
    window.EnableEnvironment(true, false);
    EXPECT_TRUE(window.PanelButtons->isEnabled());
    EXPECT_TRUE(window.M_File->menuAction()->isEnabled());
    EXPECT_TRUE(window.Splitter1->handle(1)->isEnabled());

    // The slot is called directly with the hidden item as its sender. It must forward to the
    // ordinary save handler and keep that sender.
    window.MM_File_SaveClick(Item("MM_File_Save"));
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"M_File_SaveClick(MM_File_Save)"});
    state.CurrentFormMaps = nullptr;
}

TEST_F(FormVexaTest, TheDeviceMenuStaysHiddenWhileAnIntercomNavigatorIsAttached)
{
    // The drives are held by pointer so that the test can take them away in the middle. The folder
    // and file created here are what makes drive E recognisable as the intercom's navigator.
    auto drives = std::make_unique<SimulatedDrives>();
    drives->add('E');
    drives->file('E', "MobileNavigator/MobileNavigator.exe");
    drives->folder('E', "NDrive");
    // An empty set of portable devices. With it the service finds nothing beside the simulated
    // drive, whatever is really plugged into the machine that runs the test.
    SimulatedMtpDevices none;
    auto owned = std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(none.root()));
    PortableDeviceServices *usb = owned.get();
    services.Navigator.replace(std::move(owned));
    state.BusyOpeningApp = 0;
    // Joins the visible menus into one word. If both showed at once the result would be
    // "deviceintercom", and if neither did it would be empty, so comparing with one word also
    // proves that the other menu is hidden.
    auto shown = [this] {
        return QString(window.M_TomTom->menuAction()->isVisible() ? "device" : "") +
               (window.M_Interphone->menuAction()->isVisible() ? "intercom" : "");
    };
    EXPECT_EQ(shown(), "device");
    usb->UsbIN("Intercom", {}, {}, {}, "X");
    EXPECT_EQ(shown(), "intercom");
    // The drive is still there and the message is about some other device. The menus must not fall
    // back to the device wording just because something was unplugged.
    usb->UsbOUT("Pixel 7 Mobile", {}, {}, {}, {}); // another device goes, the intercom stays
    EXPECT_EQ(shown(), "intercom");
    // The drive has to vanish before the message about it is delivered, as on a real unplugging.
    // In the other order the service could still find the intercom during its check.
    drives.reset(); // the intercom goes
    usb->UsbOUT("Intercom", {}, {}, {}, "X");
    EXPECT_EQ(shown(), "device");
}

// One start of the program as far as the device family goes: the family
// read from the settings, the window translated, then the device check that
// follows the start-up. Gives the Device menu's title and the family of the
// next transfer.
std::pair<QString, int> StartWithBothFamiliesAttached()
{
    // These are built anew on each call, so nothing but the settings file and the simulated drives
    // carries over from one start to the next. That is what makes a second call a restart.
    FormVexaState state;
    Services services;
    TFormVexa window{state, services};
    SimulatedMtpDevices none;
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(none.root())));
    // Only a stored 1 selects mode 1. A missing entry and all other numbers give mode 0, so a
    // stored 2 would count as 0.
    state.DefaultMode = GetMyProfileInt("Options", "DefaultMode", 0) == 1 ? 1 : 0;
    window.Translate();
    state.BusyOpeningApp = 0;
    // The flag is raised just around this one check, so that the check is treated as part of the
    // start and not as a device newly plugged in. Empty names are passed because no particular
    // device triggered it.
    state.CheckAfterStartUp = 1;
    services.Navigator->DeviceAttached(QString(), QString());
    state.CheckAfterStartUp = 0;
    return {window.M_TomTom->title(), services.Navigator->CurrentGarminMode()};
}

// Tools > Install Vexa to USB, chosen with the keys, with a TomTom and a plain
// stick attached: the stick comes first and is the line OK takes at once; the
// navigator's memory follows, marked as a navigator. With the navigator
// alone, no line is taken until the user chooses one.
TEST_F(FormVexaTest, InstallToUsbOffersThePlainStickBeforeTheNavigatorsMemory)
{
    PadDocCaption = folder.path() + "/";
    services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
    auto drives = std::make_unique<SimulatedDrives>();
    // The call returns the drive's path, which the test later needs to build the expected list
    // lines. The marker added next is what turns this drive into a navigator.
    const QString navigator = drives->add('E', "label=TOMTOM");
    drives->tomTomMarker('E', true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));

    // Opens the installation dialog by keyboard, copies all lines of its list and notes the line
    // that OK would take. It can be used again after the drives have changed, as the dialog reads
    // them anew on each opening.
    auto offered = [&](QStringList *lines, QString *taken) {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormInstall2USB", [&](QObject *form) {
            auto *list = static_cast<QWidget *>(form)->findChild<QListWidget *>("ListBox1");
            for (int row = 0; row < list->count(); ++row)
                lines->append(list->item(row)->text());
            // In a list widget the current item need not be selected. Both are required here,
            // because only a line that is current and selected is really chosen; otherwise taken
            // is left as it was.
            if (list->currentItem() && list->currentItem()->isSelected())
                *taken = list->currentItem()->text();
            // Rejecting closes the dialog without installing anything, so the simulated drives
            // stay as they are for the next opening.
            return int(QDialog::Rejected);
        });
        // The script for the dialog is registered before any key is sent, because the second key
        // press opens the modal dialog and returns only after it has closed.
        QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+L opens the Tools menu";
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
    };

    QStringList lines;
    QString taken;
    offered(&lines, &taken);
    EXPECT_EQ(lines, QStringList{navigator + " (TOMTOM, navigator)"});
    EXPECT_EQ(taken, "") << "OK does not put the program on the navigator at once";

    const QString stick = drives->add('F', "label=STICK");
    // Only the list is emptied, as the helper appends to it. The other variable is still empty
    // from the first opening and is filled when a line is selected.
    lines.clear();
    offered(&lines, &taken);
    EXPECT_EQ(lines, QStringList({stick + " (STICK)", navigator + " (TOMTOM, navigator)"}));
    EXPECT_EQ(taken, stick + " (STICK)");
    window.hide();
    PadDocCaption.clear();
}

// With the TomTom family served only through the cloud account (Main/Nav4Only
// 1) the account stands for no navigator on the desk: a Garmin plugged in
// takes over the Device menu and the next transfer, and the TomTom wording
// comes back when it goes.
TEST(DeviceFamilyTest, AGarminPluggedInTakesOverBesideACloudAccount)
{
    // There is no fixture here, so the test prepares the shared settings itself, and it does so
    // before the window is built. The window therefore already sees these values during its
    // construction.
    QFile::remove(platform::Registry::DefaultFilePath());
    RemovableDevice = 0;
    WriteMyProfileString("Options", "DefaultMode", "0");
    WriteMyProfileString("Main", "TomTomAccount", "rider@example.com");
    WriteMyProfileString("Main", "Nav4Only", "1");
    FormVexaState state;
    Services services;
    TFormVexa window{state, services};
    SimulatedMtpDevices none;
    auto owned = std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(none.root()));
    PortableDeviceServices *usb = owned.get();
    services.Navigator.replace(std::move(owned));
    window.Translate();
    state.BusyOpeningApp = 0;
    state.CheckAfterStartUp = 1;
    usb->DeviceAttached(QString(), QString());
    state.CheckAfterStartUp = 0;
    // A precondition for the rest: the search must answer with the account although no drive is
    // attached. If it found nothing, the checks below would not show that a plugged-in device wins
    // over the account.
    ASSERT_EQ(usb->ZoekTomTom(true, false, true, false, true), "NA4") << "the account answers for the TomTom";
    EXPECT_EQ(window.M_TomTom->title(), "&Device (TomTom)");
    EXPECT_EQ(usb->CurrentGarminMode(), 0);

    // The drive exists before the message about it is sent, because the service looks at the
    // drives while it handles the message. The folder Garmin/GPX is what lets it recognise drive
    // F.
    auto drives = std::make_unique<SimulatedDrives>();
    drives->add('F', "label=ZUMO");
    drives->folder('F', "Garmin/GPX");
    usb->UsbIN("Garmin USB GPS", {}, {}, {}, "0000F1");
    EXPECT_EQ(window.M_TomTom->title(), "&Device (Garmin)");
    EXPECT_EQ(usb->CurrentGarminMode(), 1);
    EXPECT_EQ(state.lblGarmin.Caption, "F:");

    // Removing the drive first and then sending the message repeats the order of a real
    // unplugging. The menu title and the mode must both return to their values from before.
    drives.reset();
    usb->UsbOUT("Garmin USB GPS", {}, {}, {}, "0000F1");
    EXPECT_EQ(window.M_TomTom->title(), "&Device (TomTom)");
    EXPECT_EQ(usb->CurrentGarminMode(), 0);
    // The settings file outlasts this test, so the two entries are emptied again and do not change
    // how devices are found in later tests.
    WriteMyProfileString("Main", "Nav4Only", "");
    WriteMyProfileString("Main", "TomTomAccount", "");
}

TEST(DeviceFamilyTest, TheChosenFamilyStaysAcrossRestartsWithBothFamiliesAttached)
{
    QFile::remove(platform::Registry::DefaultFilePath());
    RemovableDevice = 0;
    // The drives stay attached across all four starts below. With a device of each family present,
    // only the stored choice can decide between them.
    SimulatedDrives drives;
    drives.add('E', "label=GO");
    drives.tomTomMarker('E', true);
    drives.add('F', "label=ZUMO");
    drives.folder('F', "Garmin/GPX");
    const struct
    {
        const char *chosen;
        const char *menu;
        int garminMode;
    } rows[] = {{"0", "&Device (TomTom)", 0}, {"1", "&Device (Garmin)", 1}};
    for (const auto &r : rows) {
        WriteMyProfileString("Options", "DefaultMode", r.chosen);
        // Two starts are needed for each choice. The first could come up correctly and still store
        // the other family; the mistake would then show only in the second, or in the check of the
        // stored value after each start.
        for (int start = 1; start <= 2; ++start) {
            const auto [menu, garminMode] = StartWithBothFamiliesAttached();
            EXPECT_EQ(menu, r.menu) << "chosen " << r.chosen << ", start " << start;
            EXPECT_EQ(garminMode, r.garminMode) << "chosen " << r.chosen << ", start " << start;
            EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", ""), r.chosen);
        }
    }
}

// A copy shows its message box over the busy window, which takes the keyboard
// back when the box closes; the busy window then closes too. Without a window
// manager nothing else would take the keyboard: the main window does, so that
// its menus answer their keys again.
TEST_F(FormVexaTest, TheKeyboardComesBackToTheWindowWhenTheBusyWindowThatHadItCloses)
{
    window.show();
    window.activateWindow();
    // Activation is carried by events, so the queue is emptied before the active window is asked
    // for. The same is done after each later change of window.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    ShowBusyMsg(true);
    // The busy window is made on demand and held in a guarded pointer, so its existence is checked
    // before it is used.
    ASSERT_TRUE(busyForm);
    busyForm->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), busyForm.data());
    // Closing the busy window while it is active leaves no active window unless another one is
    // activated. After the events have run, that has to be the main window.
    ShowBusyMsg(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    window.hide();
}

TEST_F(FormVexaTest, RecentItemsStandBeforeTheExitAndOpenTheirFile)
{
    const QString one = folder.filePath("one.itn"), two = folder.filePath("Bed & Breakfast.vxr");
    WriteBytes(one, "x");
    WriteBytes(two, "x");
    // The file with the ampersand is stored first and the other second, so both the order of the
    // items and the handling of a special character are covered.
    WriteMyProfileString("Menu", "Recent1", two);
    WriteMyProfileString("Menu", "Recent2", one);
    window.ReadRecentFilesMenu();
    window.ReadRecentFilesMenu(); // a rebuild replaces the items
    QStringList names = FileMenuNames();
    // Looks at the tail of the menu only: the recent items in their stored order, then a
    // separator, then Exit. As the menu was read twice, the count below shows that the old items
    // were removed and not doubled.
    EXPECT_EQ(names.mid(names.size() - 4), (QStringList{"MM_Recent1", "MM_Recent2", "N1", "M_File_Exit"}));
    EXPECT_EQ(names.count("MM_Recent1"), 1);
    EXPECT_TRUE(window.N5->isVisible());

    QAction *first = Item("MM_Recent1");
    ASSERT_NE(first, nullptr);
    // The leading & makes the digit the hot key, the ending is dropped, and the & in the file name
    // is doubled. A single one would be taken as a hot-key mark and vanish from the caption.
    EXPECT_EQ(first->text(), "&1 Bed && Breakfast");
    first->trigger();
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + two + ")"});

    // The active document comes first.
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.SetDocumentName(doc, folder.filePath("one"), ".itn");
    // The open document is "one" with the ending .itn, which stood second in the stored list.
    // Writing the menu moves it to the front, so the item numbered 1 now carries its name.
    window.WriteRecentFilesMenu();
    state.CurrentFormMaps = nullptr;
    EXPECT_EQ(Item("MM_Recent1")->text(), "&1 one");

    // A count of 0 switches the list off although entries are still stored. The items have to
    // disappear together with the separator that sets them apart.
    WriteMyProfileString("Menu", "RecentCount", "0");
    window.ReadRecentFilesMenu();
    names = FileMenuNames();
    EXPECT_FALSE(names.contains("MM_Recent1"));
    EXPECT_FALSE(window.N5->isVisible());
}

// A route file that a page names by its web address is downloaded into the
// staging folder under its own name and opened in a tab; one that cannot be
// had opens nothing and says why.
TEST_F(FormVexaTest, ARouteFileNamedByAPageIsDownloadedIntoStagingAndOpened)
{
    TestHttpServer server;
    server.route("/get/Alps.itn", TestHttpServer::Response::ok("4.1|52.1|Start|4|\r\n"));
    // This address has no file name in its path; the name appears only in the query. The file is
    // then staged as Download with the ending taken from x.gpx, which gives Download.gpx.
    server.route("/get", TestHttpServer::Response::ok("<gpx/>"));
    PadDocCaption = folder.path() + "/";
    const struct
    {
        QString address;
        QString staged; // empty: nothing is opened
    } cases[] = {
        {server.url("/get/Alps.itn"), "TomTom/Alps.itn"},
        {server.url("/get?file=x.gpx"), "TomTom/Download.gpx"},
        {server.url("/missing.itn"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        services.RouteFiles->calls.clear();
        // The script belongs to a single round, so a message expected for the missing file cannot
        // be used up by another case, and a message in a successful case is noticed.
        ScriptedDialogs dialogs;
        if (c.staged.isEmpty())
            dialogs.expectMessage("The route file could not be downloaded", MsgBox::IdOk);
        // The call only starts the work and returns. The check right after it shows that no file
        // is opened yet, since the page that asked for it is still inside its own handler.
        window.openRouteFileAddress(QUrl(c.address));
        EXPECT_TRUE(services.RouteFiles->calls.isEmpty()) << "not while the page's handler runs";
        if (c.staged.isEmpty()) {
            EXPECT_TRUE(WaitUntil([&] { return dialogs.allConsumed(); }, 30000));
            // The server has no route for this path and answers with status 404. The message must
            // carry that number, so that the user learns why nothing was opened.
            EXPECT_TRUE(dialogs.messagesShown().join('\n').contains("status 404"));
            EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
            continue;
        }
        EXPECT_TRUE(WaitUntil([&] { return !services.RouteFiles->calls.isEmpty(); }, 30000));
        EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + PadDocCaption + c.staged + ")"});
        EXPECT_TRUE(dialogs.messagesShown().isEmpty());
    }
    // The staged file holds the very bytes the server sent, including the line end of carriage
    // return and line feed.
    EXPECT_EQ(ReadBytes(PadDocCaption + "TomTom/Alps.itn"), "4.1|52.1|Start|4|\r\n");
    PadDocCaption.clear();
}

// A returning user's start with the file First.itn on the command line and
// Second.itn to be handed over, the housekeeping timer slowed to an hour.
class FormVexaStartUpFiles : public FormVexaTest
{
protected:
    void SetUp() override
    {
        // The base class removes the settings file, so it has to run before the entries below are
        // written. In the other order they would be lost.
        FormVexaTest::SetUp();
        PadDocCaption = folder.path() + "/Vexa/";
        ASSERT_TRUE(QDir().mkpath(PadDocCaption));
        WriteMyProfileString("Main", "OptionsDone", "1");
        WriteMyProfileString("Device", "Selected", "1");
        WriteBytes(first, "500000|5200000|Start|4|\r\n");
        WriteBytes(second, "600000|5000000|Here|4|\r\n");
        state.BestandOpstartenCaption = first;
        // 3600 * 1000 milliseconds are one hour. The waits in these tests end after 30 seconds, so
        // a file that opens in time cannot have been opened by a tick of this timer.
        window.Timer1->setInterval(3600 * 1000);
    }
    void TearDown() override { PadDocCaption.clear(); }
    // Runs the event loop until the recorded calls contain the opening of this file, or gives up
    // after 30 seconds. It looks for the call anywhere in the list, so earlier openings do not
    // disturb it.
    bool Opened(const QString &file)
    {
        return WaitUntil([&] { return services.RouteFiles->calls.contains("BestandOpenenInTab(" + file + ")"); },
                         30000);
    }

    // The base class members exist before these are initialised, so the temporary folder's path
    // can be used here. Both files lie beside the Vexa folder and not in it.
    const QString first = folder.path() + "/First.itn", second = folder.path() + "/Second.itn";
};

// The deferred start-up runs as soon as the start-up ends, and a file that
// another instance hands over opens as soon as it is there: neither waits
// for the housekeeping timer, here slowed to an hour.
TEST_F(FormVexaStartUpFiles, TheStartUpFileAndAHandedOverFileDoNotWaitForTheHousekeepingTimer)
{
    window.enablePollingTimers();
    EXPECT_TRUE(Opened(first));
    ASSERT_TRUE(IndicateFile2Open(second));
    EXPECT_TRUE(Opened(second));
    // The interval must still be the hour that was set. Otherwise the files might have opened in
    // time only because something made the timer faster.
    EXPECT_EQ(window.Timer1->interval(), 3600 * 1000);
}

// They open on their events, not on a tick: with the housekeeping timer
// stopped from the start on.
TEST_F(FormVexaStartUpFiles, TheStartUpFileAndAHandedOverFileOpenWithTheHousekeepingTimerStopped)
{
    window.enablePollingTimers();
    window.Timer1->stop();
    EXPECT_TRUE(Opened(first));
    // The timer is stopped a second time because the start-up ran in between and may have started
    // it again. The handed-over file must open without it.
    window.Timer1->stop();
    ASSERT_TRUE(IndicateFile2Open(second));
    EXPECT_TRUE(Opened(second));
}

TEST_F(FormVexaTest, AlwaysAnsiItemFollowsTheStartUpAndRemembersTheClick)
{
    // Setting the check mark through the window must reach the state too, as the start-up does it.
    // The two clicks below then switch it off and on again.
    window.setChecked("M_File_AlwaysAsANSI", true);
    EXPECT_TRUE(state.M_File_AlwaysAsANSI.Checked);
    QAction *item = Item("M_File_AlwaysAsANSI");
    item->setEnabled(true);
    item->trigger();
    EXPECT_FALSE(state.M_File_AlwaysAsANSI.Checked);
    // The question mark is returned when the entry does not exist. It keeps a setting that was
    // never written from passing as "0".
    EXPECT_EQ(GetMyProfileString("Options", "ITNsaveANSI", "?"), "0");
    item->trigger();
    EXPECT_TRUE(state.M_File_AlwaysAsANSI.Checked);
    EXPECT_EQ(GetMyProfileString("Options", "ITNsaveANSI", "?"), "1");
}

// Samples a 16 by 16 rendering near its middle, at (8, 8), so that a border or a transparent edge
// of the picture does not decide the colour.
QRgb Centre(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(16, 16, mode).toImage().pixel(8, 8);
}

TEST_F(FormVexaTest, MenuIconsShowTheTrackColourAndGreyWhenDisabled)
{
    // White in either letter case becomes the slightly darker #fafafa, and other colours pass
    // through unchanged. Text that is no colour gives blue, (0, 0, 255).
    EXPECT_EQ(MenuTrackColourText("#FFFFFF"), "#fafafa");
    EXPECT_EQ(MenuTrackColourText("#ffffff"), "#fafafa");
    EXPECT_EQ(MenuTrackColourText("#00ff00"), "#00ff00");
    EXPECT_EQ(MenuTrackColour("#00FF80"), QColor(0, 255, 128));
    EXPECT_EQ(MenuTrackColour("nonsense"), QColor(0, 0, 255));

    // Builds the whole list of pictures with this trail colour. The text #ff8000 stands for 255,
    // 128, 0, which is what the middle of the enabled picture must show; in the disabled one all
    // three parts are equal, which makes it grey.
    window.MenuImages("#ff8000");
    ASSERT_EQ(window.MenuImageList.size(), kMenuImageCount);
    const QIcon track = window.MenuImageList[kTrackColourImage];
    EXPECT_EQ(QColor(Centre(track, QIcon::Normal)), QColor(255, 128, 0));
    const QColor grey(Centre(track, QIcon::Disabled));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // Every picture of the list is the picture of the control with that number.
    EXPECT_EQ(Item("M_TomTom_Tracks_Color")->icon().cacheKey(), track.cacheKey());
    EXPECT_FALSE(Item("M_File_New")->icon().isNull());
    EXPECT_TRUE(Item("M_File_NextFile")->icon().isNull()); // an item without a picture number

    QPixmap red(16, 16);
    red.fill(Qt::red);
    // Replacing a picture in the list is not enough, since an action keeps its own icon. The call
    // also has to hand the new picture to the item that uses this number.
    window.ReplaceMenuImage(kTrackColourImage, red);
    EXPECT_EQ(QColor(Centre(Item("M_TomTom_Tracks_Color")->icon(), QIcon::Normal)), QColor(Qt::red));

    // A new trail colour paints the hidden picture and the item's icon.
    services.MainWindow->PaintTrackColour("#204060");
    EXPECT_EQ(QColor(Centre(Item("M_TomTom_Tracks_Color")->icon(), QIcon::Normal)), QColor(0x20, 0x40, 0x60));
    const auto *menu37 = qobject_cast<QLabel *>(window.component("Menu37"));
    ASSERT_NE(menu37, nullptr);
    EXPECT_EQ(QColor(menu37->pixmap().toImage().pixel(0, 0)), QColor(0x20, 0x40, 0x60));
}

// Counts a pixel as visible when its alpha is above 64 of 255, about a quarter. Fainter traces do
// not make a picture, and an empty image gives false because neither loop runs.
bool HasVisiblePixels(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 64)
                return true;
        }
    }
    return false;
}

TEST_F(FormVexaTest, EveryPictureAMenuItemUsesShowsAndLooksDisabledWhenDisabled)
{
    window.MenuImages("#0000ff");
    QSet<int> used;
    for (QAction *item : window.findChildren<QAction *>()) {
        // The picture number is kept as a dynamic property. An action without one returns an
        // invalid QVariant and is passed over, so the checks cover just the items that are meant
        // to have a picture.
        const QVariant index = item->property("ImageIndex");
        if (!index.isValid())
            continue;
        used << index.toInt();
        const QImage normal = item->icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = item->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        EXPECT_TRUE(HasVisiblePixels(normal)) << item->objectName().toStdString();
        EXPECT_NE(normal, disabled) << item->objectName().toStdString();
    }
    // The File menu's numbers as designed, and pictures well beyond them.
    for (const auto &[name, index] : {std::pair{"M_File_New", 1},
                                      {"M_File_Open", 2},
                                      {"M_File_Save", 3},
                                      {"M_File_SaveAs", 4},
                                      {"M_File_Library", 5},
                                      {"M_File_Properties", 7},
                                      {"M_File_Exit", 13},
                                      {"M_File_Print", 43}})
        EXPECT_EQ(Item(name)->property("ImageIndex"), index) << name;
    // Guards the loop above against passing on nothing: if the property were no longer set, the
    // set would be empty and none of its checks would have run.
    EXPECT_GT(used.size(), 30);

    // A desktop without an icon theme shows the pictures bundled with the program.
    const QStringList themePaths = QIcon::themeSearchPaths();
    // With no search paths, no themed icon is found and each picture must come from the program
    // itself. The setting holds for the whole process, so the old paths are saved before and put
    // back after the loop.
    QIcon::setThemeSearchPaths({});
    for (int index : std::as_const(used)) {
        // The trail colour's picture is painted from a colour and replaced at run time, so it is
        // left out of this look at the bundled pictures.
        if (index != kTrackColourImage) {
            EXPECT_TRUE(HasVisiblePixels(MenuPicture(index).toImage())) << index;
        }
    }
    QIcon::setThemeSearchPaths(themePaths);
}

// Waits pause and resume the polling timers often; a timer keeps ticking at
// its rhythm however often that happens.
TEST(TTimerTest, PausesMoreFrequentThanItsIntervalDoNotStarveItsTicks)
{
    TTimer timer;
    // The pauses come every 50 ms and the interval is 300 ms. If resuming began a full interval
    // each time, the next tick would be put off for ever, so the timer has to go on with the time
    // that was left.
    timer.setInterval(300);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QTimer waits;
    QObject::connect(&waits, &QTimer::timeout, [&] {
        timer.pause();
        timer.resume();
    });
    waits.start(50);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }, 30000));
    // While resuming may use a shorter remainder for the next tick, the interval that callers read
    // must remain 300.
    EXPECT_EQ(timer.interval(), 300);

    // A timer stopped before the pause starts a full interval afterwards.
    timer.stop();
    waits.stop();
    timer.pause();
    timer.resume();
    // Resuming starts the timer even though it was stopped before the pause. Nothing of an earlier
    // interval is left in that case, so the full 300 ms apply.
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 300);
}

// A handler that waits (for a page's answer) pauses the polling timers and
// runs the event loop, where the timer, running again, ticks: those ticks
// are left out instead of running the handler inside itself, and the ticks
// go on once it returns.
TEST(TTimerTest, AHandlerThatWaitsIsNotRunAgainInsideItsWait)
{
    // Counts the timer events that reach the timer, whether or not its handler is run for them.
    // The comparison adds 0 or 1, and returning false lets the event go on to the timer. It is
    // declared before the timer and so outlives it.
    struct TimerEvents : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Timer;
            return false;
        }
    } events;
    TTimer timer;
    timer.installEventFilter(&events);
    timer.setInterval(10);
    int running = 0, deepest = 0, ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The depth goes up on entry and down on leaving, and the largest value is kept. A handler
        // started inside its own wait would bring it to 2.
        deepest = std::max(deepest, ++running);
        // Only the first run waits. Its own event has already been counted, so reaching 3 means
        // that two more arrived while it was running; these must not start the handler again.
        if (ticks++ == 0) {
            timer.pause();
            timer.resume();
            WaitUntil([&] { return events.count >= 3; }, 30000);
        }
        --running;
    });
    timer.start();
    // The second tick can only come once the first run has returned. It proves that leaving out
    // ticks during the wait does not silence the timer for good.
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }, 30000));
    EXPECT_GE(events.count, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(MenuIconTest, DesaturatedKeepsBrightnessAndTransparency)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 40, 10, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 0));
    const QImage grey = Desaturated(picture);
    // Qt's qGray weighs the parts as (11 * r + 16 * g + 5 * b) / 32. For 200, 40, 10 that is 2890
    // / 32, which gives 90, so the first pixel must become 90, 90, 90 with its full alpha.
    const int g = qGray(qRgb(200, 40, 10));
    EXPECT_EQ(grey.pixel(0, 0), qRgba(g, g, g, 255));
    // The second pixel is fully transparent and must stay so. Its colour is not checked, as it
    // cannot be seen.
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0);
}

// The user answers the proxy's question with a name and a password.
std::function<int(QObject *)> LogOn(const QString &user, const QString &password)
{
    // The strings are captured by value, because the returned function runs later, when the dialog
    // opens, and the arguments may be gone by then. The texts go into the dialog's fields as if
    // typed, followed by an accept.
    return [user, password](QObject *dialog) {
        dialog->findChild<QLineEdit *>("EditUser")->setText(user);
        dialog->findChild<QLineEdit *>("EditPassword")->setText(password);
        return int(QDialog::Accepted);
    };
}

TEST(ProxyLoginTest, TheLogOnIsAskedOnceAndAskedAgainWhenTheProxyRefusesIt)
{
    // The log-on is remembered for the whole process, so it is forgotten both before the test and
    // at its end. Otherwise the first question might not be asked at all.
    ForgetProxyCredentials();
    QFile::remove(platform::Registry::DefaultFilePath());
    // Only the addresses of these two numbers matter: they tell the pages apart. A second request
    // from the same page means that the proxy refused the last answer, while a request from
    // another page can be served with the log-on already known.
    int page1 = 0, page2 = 0;
    QAuthenticator first, second, again, cancelled;
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormProxyCredentials", LogOn("anna", "s3cret"));
        EXPECT_TRUE(AnswerProxyAuthentication(&first, "proxy.lan", &page1));
        EXPECT_TRUE(AnswerProxyAuthentication(&second, "proxy.lan", &page2)); // given without asking
        dialogs.expectModal("FormProxyCredentials", LogOn("anna", "better"));
        EXPECT_TRUE(AnswerProxyAuthentication(&again, "proxy.lan", &page1)); // the proxy refused it
        dialogs.expectModal("FormProxyCredentials", [](QObject *) { return int(QDialog::Rejected); });
        // Cancelling gives false and leaves the authenticator empty, as checked below. The refused
        // log-on must not be offered once more in its place.
        EXPECT_FALSE(AnswerProxyAuthentication(&cancelled, "proxy.lan", &page1));
    }
    EXPECT_EQ(first.user(), "anna");
    EXPECT_EQ(first.password(), "s3cret");
    EXPECT_EQ(second.password(), "s3cret");
    EXPECT_EQ(again.password(), "better");
    EXPECT_TRUE(cancelled.user().isEmpty());
    // Nothing of it reaches the settings.
    EXPECT_FALSE(QFile::exists(platform::Registry::DefaultFilePath()) &&
                 ReadBytes(platform::Registry::DefaultFilePath()).contains("anna"));
    ForgetProxyCredentials();
}

TEST(ProxyLoginTest, TheWindowLoadsThePageOnceAndClosesWhenItIsThere)
{
    TestHttpServer server;
    server.route("/", TestHttpServer::Response::ok("<html><body>online</body></html>", "text/html"));
    // The value 7 is neither of the two results, so the change to 0 shows that the constructor
    // itself writes to it. The window goes on writing to this variable later and must not outlive
    // it.
    quint8 ready = 7;
    // The window deletes itself once the page is there, and the guarded pointer turns null when
    // that happens. The test therefore waits for null and does not delete the window.
    QPointer<TFormProxyLogin> window = new TFormProxyLogin(server.url("/"), ready);
    EXPECT_EQ(ready, 0);
    window->show();
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }, 30000));
    EXPECT_EQ(ready, 1);
    // A single request shows that the window did not load the page a second time before it closed.
    EXPECT_EQ(server.requestsFor("/").size(), 1);
}

// The File menu as designed: order, names, captions, keys, visibility and the
// picture numbers that are the items' Tags too.
TEST_F(FormVexaTest, TheFileMenuFollowsItsTable)
{
    // One row for each entry, in menu order; an empty key text means no shortcut. The two convert
    // items share the tag 6, but only the first is visible at the start. A new menu item needs its
    // row at the same place here.
    const struct
    {
        const char *name;
        const char *caption; // "-": a separator
        const char *keys;
        bool visible;
        int tag;
    } table[] = {
        {"M_File_New", "&New", "Ctrl+N", true, 1},
        {"M_File_Open", "&Open...", "Ctrl+O", true, 2},
        {"M_File_Save", "&Save", "Ctrl+S", true, 3},
        {"M_File_SaveAs", "Save &as...", "F12", true, 4},
        {"N21", "-", "", true, 0},
        {"M_File_Library", "&Library...", "", true, 5},
        {"N11", "-", "", true, 0},
        {"M_File_Convert1", "&Convert to TomTom POI file", "", true, 6},
        {"M_File_Convert2", "&Convert to TomTom itinerary", "", false, 6},
        {"M_File_AlwaysAsANSI", "Al&ways save in ANSI Format", "", true, 0},
        {"M_File_Properties", "&Properties...", "", true, 7},
        {"N14", "-", "", true, 0},
        {"M_File_Print", "P&rint...", "Ctrl+P", true, 43},
        {"M_File_Document", "Save as &document...", "Ctrl+Alt+D", true, 0},
        {"M_File_XML", "&Publish in XML...", "", true, 0},
        {"N10", "-", "", true, 0},
        {"M_File_Import", "&Import...", "", true, 8},
        {"N9", "-", "", true, 0},
        {"", "Si&ze", "", true, 0},
        {"M_File_Sort", "Sort &Alphabetically...", "", false, 0},
        {"N5", "-", "", false, 0},
        {"M_File_Debug", "DEBUG", "Ctrl+Shift+F10", false, 0},
        {"M_File_Maximize", "MAXIMIZE", "Ctrl+Shift+F11", false, 0},
        {"M_File_CloseFile", "CLOSE CURRENT FILE", "Ctrl+W", false, 0},
        {"M_File_CloseFile2", "CLOSE CURRENT FILE", "Ctrl+F4", false, 0},
        {"M_File_NextFile", "ACTIVATE NEXT FILE", "", false, 0},
        {"M_File_NextFile2", "ACTIVATE NEXT FILE2", "Ctrl+F6", false, 0},
        {"M_File_PreviousFile", "ACTIVATE PREVIOUS FILE", "Ctrl+Shift+Tab", false, 0},
        {"M_File_PreviousFile2", "ACTIVATE PREVIOUS FILE2", "Ctrl+PgUp", false, 0},
        {"M_File_Switch", "SWITCH BETWEEN TOMTOM AND GARMIN", "Ctrl+T", false, 0},
        {"M_File_Insert", "SWITCH BETWEEN WAYS TO INSERT WP'S", "Ctrl+I", false, 0},
        {"M_File_DeviceMessage", "DEVICE MESSAGE", "Ctrl+Shift+F9", false, 0},
        {"M_File_DevicesInRegistry", "EDIT REGISTRY DEVICES TOMTOM AND GARMIN", "Ctrl+Shift+F8", false, 0},
        {"M_File_Switch_Google_OSM", "SWITCH BETWEEN GOOGLE AND OSM", "Ctrl+Alt+G", false, 0},
        {"M_File_OpenRoadBook", "OPEN ROAD BOOK", "Ctrl+Alt+R", false, 0},
        {"N1", "-", "", true, 0},
        {"M_File_Exit", "E&xit", "", true, 13},
    };
    const QList<QAction *> items = window.M_File->actions();
    // The sizes are compared with an assertion, because the loop uses the same index for both
    // lists and would read past the end of the table if the menu were longer.
    ASSERT_EQ(items.size(), std::size(table));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QAction *item = items[i];
        const auto &row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item->objectName(), row.name);
        if (QString(row.caption) == "-") {
            EXPECT_TRUE(item->isSeparator());
        } else {
            EXPECT_EQ(item->text(), row.caption);
        }
        EXPECT_EQ(item->shortcut().toString(QKeySequence::PortableText), row.keys);
        EXPECT_EQ(item->isVisible(), row.visible);
        EXPECT_EQ(TagOf(item), row.tag);
    }
    // The Size submenu.
    const QMenu *size = items[18]->menu();
    ASSERT_NE(size, nullptr);
    // The submenu's entry in the table has an empty name, since the name belongs to the QMenu and
    // not to the action that opens it.
    EXPECT_EQ(size->objectName(), "M_File_Size");
    QStringList sizeItems;
    for (const QAction *item : size->actions())
        sizeItems << item->objectName() + " " + item->text() + " " + QString::number(TagOf(item));
    EXPECT_EQ(sizeItems, (QStringList{"M_File_Split Sp&lit... 10", "M_File_Reduce &Reduce... 11",
                                      "M_File_Expand E&xpand... 12"}));
    // The Waypoint menu's separator keeps its name for the control state.
    EXPECT_EQ(window.component("N9")->parent(), window.M_Waypoint);

    // The second main menu: a hidden File menu with hidden items.
    const QMenu *file = window.MainMenu2->findChild<QMenu *>("MM_File");
    ASSERT_NE(file, nullptr);
    // An item can be visible in itself while its menu is hidden, so the menu's own action is
    // checked here. The list below adds "shown" to an item's text if it is visible, and none may
    // carry it.
    EXPECT_FALSE(file->menuAction()->isVisible());
    QStringList second;
    for (const QAction *item : file->actions())
        second << item->objectName() + " " + item->text() + " " +
                      item->shortcut().toString(QKeySequence::PortableText) +
                      (item->isVisible() ? " shown" : "");
    EXPECT_EQ(second, (QStringList{"MM_File_Save FILESAVE Ctrl+S", "MM_File_Maximize MAXIMIZE Ctrl+Shift+F11",
                                   "MM_Waypoint_Add_Search SEARCHONMAP Ctrl+F"}));
}

TEST_F(FormVexaTest, FileCommandsReachTheirHandlersFromItemsButtonsAndKeys)
{
    for (const char *name : {"M_File_New", "M_File_Open", "M_File_Library", "M_File_Import", "M_File_Exit"})
        EXPECT_TRUE(Item(name)->isEnabled()) << name << " works without a document";
    const struct
    {
        const char *button;
        const char *item;
        const char *handler;
    } shared[] = {{"SpeedButton6", "M_File_New", "M_File_NewClick"},
                  {"SpeedButton5", "M_File_Open", "M_File_OpenClick"},
                  {"SpeedButton13", "M_File_Library", "M_File_LibraryClick"}};
    // A button and its item run the same handler. The calls are cleared in each round, and the
    // button is pressed first, so the expected pair differs only in the sender.
    for (const auto &entry : shared) {
        services.RouteFiles->calls.clear();
        auto *button = window.findChild<QToolButton *>(entry.button);
        ASSERT_NE(button, nullptr) << entry.button;
        EXPECT_TRUE(button->isEnabled());
        button->click();
        Item(entry.item)->trigger();
        EXPECT_EQ(services.RouteFiles->calls,
                  (QStringList{QString("%1(%2)").arg(entry.handler, entry.button),
                               QString("%1(%2)").arg(entry.handler, entry.item)}));
    }
    // SpeedButton3 runs Save, which is not built here.
    services.RouteFiles->calls.clear();
    window.findChild<QToolButton *>("SpeedButton3")->click();
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty()) << "a disabled button does nothing";

    // A hidden item's key lives on the window; Ctrl+F4 belongs to the
    // application events.
    QStringList keys;
    for (const QAction *action : window.actions())
        keys << action->objectName() + " " + action->shortcut().toString(QKeySequence::PortableText);
    // These actions carry the item's name with _Key added and hold the shortcut on the window
    // itself. Qt does not fire the shortcut of a hidden action, so the hidden items need them for
    // their keys to work.
    EXPECT_TRUE(keys.contains("M_File_NextFile2_Key Ctrl+F6"));
    EXPECT_TRUE(keys.contains("M_File_CloseFile_Key Ctrl+W"));
    EXPECT_FALSE(keys.join(u'|').contains("Ctrl+F4"));
    services.RouteFiles->calls.clear();
    window.findChild<QAction *>("M_File_NextFile2_Key")->trigger();
    // The key action passes the menu item on as the sender, not itself. Both next-file items lead
    // to the one handler M_File_NextFileClick.
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"M_File_NextFileClick(M_File_NextFile2)"});
}

TEST_F(FormVexaTest, DeviceFileCommandsReachTheDevicesServiceFromItemsButtonAndKeys)
{
    // Some items share a handler: both open items lead to M_TomTom_OpenClick, and the two POI
    // items for installing and managing to M_TomTom_POI_InstallClick. The sender in the recorded
    // call is what distinguishes them.
    const struct
    {
        const char *item;
        const char *call;
    } items[] = {{"M_TomTom_Open", "M_TomTom_OpenClick"},
                 {"M_Interphone_Open", "M_TomTom_OpenClick"},
                 {"M_TomTom_OpenFav", "M_TomTom_OpenFavClick"},
                 {"M_TomTom_RouteActive_Open", "M_TomTom_RouteActive_OpenClick"},
                 {"M_TomTom_RouteActive_Delete", "M_TomTom_RouteActive_DeleteClick"},
                 {"M_TomTom_POI_Install", "M_TomTom_POI_InstallClick"},
                 {"M_TomTom_POI_POIManagement", "M_TomTom_POI_InstallClick"},
                 {"M_TomTom_POI_Update", "M_TomTom_POI_UpdateClick"},
                 {"M_TomTom_GarminDrive", "M_TomTom_GarminDriveClick"},
                 {"M_TomTom_GarminSelect", "M_TomTom_GarminSelectClick"},
                 {"M_TomTom_NavCloud", "M_TomTom_NavCloudClick"}};
    for (const auto &entry : items) {
        services.Devices->calls.clear();
        ASSERT_NE(Item(entry.item), nullptr) << entry.item;
        Item(entry.item)->trigger();
        EXPECT_EQ(services.Devices->calls, QStringList{QString("%1(%2)").arg(entry.call, entry.item)});
    }
    services.Devices->calls.clear();
    window.findChild<QToolButton *>("SpeedButtonPOIs")->click();
    EXPECT_EQ(services.Devices->calls, QStringList{"M_TomTom_POI_InstallClick(SpeedButtonPOIs)"});

    // The keys work while their items are hidden (the Garmin app item shows
    // only in Garmin mode), and not while a long operation disables the menus.
    const struct
    {
        const char *item, *keys;
    } keys[] = {{"M_TomTom_Open", "Ctrl+Alt+O"},
                {"M_TomTom_POI_Install", "F7"},
                {"M_TomTom_POI_Update", "F8"},
                {"M_TomTom_GarminDrive", "Ctrl+D"},
                {"M_TomTom_NavCloud", "Ctrl+M"}};
    for (const auto &entry : keys) {
        auto *key = window.findChild<QAction *>(QString(entry.item) + "_Key");
        ASSERT_NE(key, nullptr) << entry.item;
        EXPECT_EQ(key->shortcut().toString(QKeySequence::PortableText), entry.keys);
        // Two actions with the same window-wide shortcut would be ambiguous for Qt, and neither
        // would run. The item keeps its key for display only, while the action ending in _Key
        // holds the one that works.
        EXPECT_EQ(Item(entry.item)->shortcutContext(), Qt::WidgetShortcut) << "one binding a key";
    }
    EXPECT_FALSE(Item("M_TomTom_GarminDrive")->isVisible());
    services.Devices->calls.clear();
    window.findChild<QAction *>("M_TomTom_GarminDrive_Key")->trigger();
    EXPECT_EQ(services.Devices->calls, QStringList{"M_TomTom_GarminDriveClick(M_TomTom_GarminDrive)"});
    // A flag in the state stands for the disabled menu. The key action has to ask it on each
    // press, because it is no part of the menu and would otherwise still run; the count stays at
    // the one call made before.
    state.M_TomTom.Enabled = false;
    window.findChild<QAction *>("M_TomTom_POI_Install_Key")->trigger();
    EXPECT_EQ(services.Devices->calls.size(), 1);
}

TEST_F(FormVexaTest, TheMaximisedLayoutHidesTheBarsAndGivesThemBack)
{
    window.show();
    // The sizes are read before the list is hidden. Leaving the maximised layout has to restore
    // these numbers and not some default division.
    const QList<int> sizes = window.Splitter1->sizes();
    window.ShowMaximisedLayout(true);
    EXPECT_FALSE(window.MainMenu1->isVisible());
    EXPECT_FALSE(window.PanelButtons->isVisible());
    EXPECT_FALSE(window.PanelList->isVisible());
    // While the menu bar is hidden, the second menu's save key takes over. It has the same keys,
    // Ctrl+S, as the ordinary save item, so it must be off again once the normal layout is back.
    EXPECT_TRUE(window.findChild<QAction *>("MM_File_Save_Key")->isEnabled());
    window.ShowMaximisedLayout(false);
    EXPECT_TRUE(window.MainMenu1->isVisible());
    EXPECT_TRUE(window.PanelButtons->isVisible());
    EXPECT_TRUE(window.PanelList->isVisible());
    EXPECT_EQ(window.Splitter1->sizes(), sizes);
    EXPECT_FALSE(window.findChild<QAction *>("MM_File_Save_Key")->isEnabled());
}

TEST_F(FormVexaTest, TheBlinkingVideoRoutesButtonLeavesTheToolBarInPlace)
{
    window.show();
    QWidget *after = window.findChild<QWidget *>("PanelAds");
    ASSERT_NE(after, nullptr);
    window.btnAdvertize->show();
    // A layout is redone by a posted event. Sending just those events at once settles the
    // positions without running the whole event loop, so the place read next is final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint place = after->pos();
    window.btnAdvertize->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The neighbour must not move when the button disappears, so a hidden button has to keep its
    // room. Otherwise the tool bar would jump with each blink.
    EXPECT_EQ(after->pos(), place);
}

TEST_F(FormVexaTest, CopyItemsAndTheCopyButtonRunTheCopyCommandAndItsPopUpsNeverEndClear)
{
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.SetDocumentEnding(doc, ".itn");
    for (const char *name : {"M_TomTom_Copy", "M_TomTom_RouteActive_Save", "M_Interphone_Copy"}) {
        Item(name)->setEnabled(true);
        Item(name)->trigger();
    }
    // With both choices checked, one click on the button has to run the copy twice. The last two
    // expected calls are these: one with M_TomTom_Copy as the sender and one with
    // MM_TomTom_RouteActive_Save.
    Item("MM_TomTom_Copy")->setChecked(true);
    Item("MM_TomTom_RouteActive_Save")->setChecked(true);
    auto *button = window.findChild<QToolButton *>("SpeedButton15");
    button->setEnabled(true);
    button->click();
    EXPECT_EQ(
        services.Devices->calls,
        QStringList({"M_TomTom_CopyClick(M_TomTom_Copy)", "M_TomTom_CopyClick(M_TomTom_RouteActive_Save)",
                     "M_TomTom_CopyClick(M_Interphone_Copy)", "M_TomTom_CopyClick(M_TomTom_Copy)",
                     "M_TomTom_CopyClick(MM_TomTom_RouteActive_Save)"}));

    const QStringList route = {"MM_TomTom_Copy", "MM_TomTom_RouteActive_Save"};
    const QStringList garmin = {"MM_Garmin_Copy_Waypoints", "MM_Garmin_Copy_Tracks"};
    // The same rule is checked for both pop-up menus. The list itself decides which menu is looked
    // up, and the order of its names has to match the order of the items.
    for (const QStringList &menu : {route, garmin}) {
        QStringList shown;
        for (const QAction *item :
             window.findChild<QMenu *>(menu == route ? "PopupMenuCopyRoute" : "PopupMenuCopyRouteGarmin")
                 ->actions())
            shown << item->objectName();
        EXPECT_EQ(shown, menu);
        // Starts from the first item checked and the second clear. Triggering the first one clears
        // it, which would leave nothing to copy, so the second has to become checked in its place.
        Item(qPrintable(menu[0]))->setChecked(true);
        Item(qPrintable(menu[1]))->setChecked(false);
        Item(qPrintable(menu[0]))->trigger(); // would leave both clear
        EXPECT_FALSE(Item(qPrintable(menu[0]))->isChecked());
        EXPECT_TRUE(Item(qPrintable(menu[1]))->isChecked());
    }
    // The default of -1 shows that the entries were really written. After the loop the second item
    // is the checked one in both menus, which is stored as 1, 1 and, for the cleared waypoints
    // item, 0.
    EXPECT_EQ(GetMyProfileInt("Options", "CopyMode", -1), 1);
    EXPECT_EQ(GetMyProfileInt("Options", "CopyModeGarmin", -1), 1);
    EXPECT_EQ(GetMyProfileInt("Options", "CopyModeGarminWP", -1), 0);
    state.CurrentFormMaps = nullptr;
}

TEST_F(FormVexaTest, TheMailCommandsAreBuiltAndOpenTheMailDialog)
{
    services.Online.replace(std::make_unique<HelpAndOnlineServices>(state, services));
    // Makes entry 1 of the per-tab arrays exist before a document with that number is used, since
    // at the start they hold entry 0 alone.
    state.growPerTabArrays(1);
    TFormMaps doc{1};
    doc.ListView1.Add().Caption = "500000|5200000|P1|4|";
    // The point is put both into the document's own list and into the list of the state, with the
    // same text, so that the two agree as they do for an open document.
    state.ListView1.Add().Caption = doc.ListView1.Items(0).Caption;
    state.CurrentFormMaps = &doc;
    auto *button = window.findChild<QToolButton *>("SpeedButton14");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsBuiltCommand(button));
    button->setEnabled(true);
    const struct
    {
        const char *what;
        std::function<void()> press;
        bool phone;
    } commands[] = {
        {"M_Extra_Send", [this] { Item("M_Extra_Send")->trigger(); }, false},
        {"SpeedButton14", [button] { button->click(); }, false},
        {"M_Extra_iPhone", [this] { Item("M_Extra_iPhone")->trigger(); }, true},
    };
    // Three ways lead to the same dialog. The last one differs in that it must show the phone
    // panel, and each round has its own script, so that each command is seen to open the dialog.
    for (const auto &command : commands) {
        SCOPED_TRACE(command.what);
        for (const char *name : {"M_Extra_Send", "M_Extra_iPhone"}) {
            EXPECT_TRUE(IsBuiltCommand(Item(name)));
            Item(name)->setEnabled(true);
        }
        ScriptedDialogs dialogs;
        bool shown = false;
        dialogs.expectModal("FormMail", [&](QObject *form) {
            shown = true;
            // isHidden tells whether the panel itself was hidden, whatever its parents show.
            // isVisible would also depend on the dialog being on the screen at this moment.
            EXPECT_EQ(!form->findChild<QWidget *>("PaneliPhone")->isHidden(), command.phone);
            return int(QDialog::Rejected);
        });
        command.press();
        EXPECT_TRUE(shown);
    }
    // The current document is a local object, so the pointer to it is cleared before it goes out
    // of scope; the window and the state live on until the fixture is destroyed.
    state.CurrentFormMaps = nullptr;
}

} // namespace
