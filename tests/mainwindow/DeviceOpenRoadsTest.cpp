// Files that reach a tab from a navigator, from the temporary folder and from
// the library's chain-route page, on the real main window with the program's
// own services, the map page in its stub mode and simulated drives, driven by
// the keys and clicks of a user: the chosen file opens at once, no question
// holds it up, and the library gets out of the way of the tab it opened.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "ui/FormLibrary.h"

#include "Browser.h"
#include "BusyWindowWatch.h"
#include "FieldPage.h"
#include "SampleDevices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TypedKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QByteArray kRoute = "430000|5210000|Start|4|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n";

class DeviceOpenRoads : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        WriteMyProfileString("Main", "Nav4Only", "0");
        ProgramOnStubPage::SetUp();
    }
    // The tab numbers whose caption is this, in strip order.
    QList<int> TabsCaptioned(const QString &caption) const
    {
        QList<int> tabs;
        for (const TTabSheet &sheet : state.PageControl1.Pages) {
            if (sheet.Caption == caption)
                tabs.append(sheet.Tag);
        }
        return tabs;
    }
    // A click on a button of the main window's tool bar.
    void Click(const char *button)
    {
        auto *widget = window->findChild<QAbstractButton *>(QLatin1String(button));
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The TomTom drive with a route, and the program with an empty "New
    // File", as after a start.
    void RouteOnTheNavigatorAndNewFile(SimulatedDrives &drives)
    {
        drives.add('E', "label=TOMTOM");
        drives.tomTomMarker('E', true, "TomTom GO Sample");
        drives.file('E', "itn/Weekend_Rhine.itn", kRoute);
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(PageReady());
    }
};

// Device > Open from TomTom as the first thing after the start: the route
// chosen in the picker opens while the picker closes, not after a wait of a
// minute during which edits and handed-over files are not taken.
TEST_F(DeviceOpenRoads, ARouteChosenInOpenFromTomTomOpensAtOnce)
{
    SimulatedDrives drives;
    RouteOnTheNavigatorAndNewFile(drives);
    if (HasFatalFailure())
        return;

    // How many tabs there are when the program next takes events after OK.
    const qsizetype tabsBefore = state.PageControl1.Pages.size();
    qsizetype tabsAfterOK = -1;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOpenTomTom", [&](QObject *o) {
        auto *picker = static_cast<QDialog *>(o);
        picker->show();
        auto *list = picker->findChild<QListWidget *>("ListBox1");
        EXPECT_EQ(list->count(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTimer::singleShot(0, window.get(), [&] { tabsAfterOK = state.PageControl1.Pages.size(); });
        QTest::keyClick(list, Qt::Key_Return);
        return picker->result();
    });
    BusyWindowWatch busy;
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs.allConsumed());
    // The busy windows of the search and of the listing say what they wait for.
    EXPECT_EQ(busy.shown,
              QStringList({"Searching for the navigator...", "Reading the navigator's files..."}));

    EXPECT_EQ(tabsAfterOK, tabsBefore + 1)
        << "the route's tab is being made when the program next takes events";
    ASSERT_EQ(TabsCaptioned("Weekend_Rhine").size(), 1);
    EXPECT_EQ(state.PageControl1.Pages.size(), 1) << "the route takes the place of the empty \"New File\"";
    ASSERT_TRUE(state.CurrentFormMaps);
    EXPECT_EQ(state.CurrentFormMaps->ListView2.Captions(), QStringList({"Start", "Middle", "End"}));
}

// With the keyboard alone: Ctrl+Alt+O, Tab from the picker's tabs into its
// list, Down, Return: the route opens.
TEST_F(DeviceOpenRoads, ARouteIsChosenInOpenFromTomTomWithTheKeyboardAlone)
{
    SimulatedDrives drives;
    RouteOnTheNavigatorAndNewFile(drives);
    if (HasFatalFailure())
        return;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOpenTomTom", [&](QObject *o) {
        auto *picker = static_cast<QDialog *>(o);
        picker->show();
        picker->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker));
        TypeKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), picker->findChild<QListWidget *>("ListBox1"));
        TypeKey(Qt::Key_Down);
        TypeKey(Qt::Key_Return);
        return picker->result();
    });
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(TabsCaptioned("Weekend_Rhine").size(), 1);
}

// File > Open of a route on the navigator while View > Overlays > Closed roads still waits
// for the data server, its busy cursor held by the command beneath the open:
// the route opens at once, not after the bound of a wait for that cursor to
// go, which it never could while the open runs inside that command.
TEST_F(DeviceOpenRoads, ARouteOpensAtOnceWhileAnOverlayWaitsForTheServer)
{
    SimulatedDrives drives;
    RouteOnTheNavigatorAndNewFile(drives);
    if (HasFatalFailure())
        return;
    // The busy sign stays away, so the keys reach the window while the
    // overlay waits.
    WriteMyProfileString("Options", "BusySignMs", "600000");
    state.lblInternetData.Caption = pages.server.url("/vexadata/");
    state.ServerAvailable = 1;
    window->findChild<QAction *>("M_Extra_Overlays_Closed")->setChecked(false);

    // After OK the route's tab is made once the few event passes of the open
    // are done. An open that waited for the busy cursor would pass its whole
    // bound in them: after many passes without the tab the probe ends that
    // wait (so the test goes on) and notes it.
    WriteMyProfileString("Options", "BusyWaitMs", "600000");
    bool waitedForTheCursor = false;
    int passes = 0;
    std::function<void()> probe = [&] {
        if (!TabsCaptioned("Weekend_Rhine").isEmpty())
            return;
        if (++passes < 5000) {
            QTimer::singleShot(0, window.get(), probe);
            return;
        }
        waitedForTheCursor = true;
        CancelCommandWaits();
    };
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(drives.root('E') + "/itn/Weekend_Rhine.itn");
    dialogs.expectMessage("was not switched on", MsgBox::IdOk);
    int requests = 0;
    pages.server.route("/vexadata/M_ClosedRoads1.vxa", [&](const TestHttpServer::Request &) {
        if (++requests == 1) {
            QTimer::singleShot(0, window.get(), [&] {
                QTimer::singleShot(0, window.get(), probe);
                TypeKey(Qt::Key_O, Qt::ControlModifier); // File > Open, the route on the navigator
                CancelCommandWaits();                    // the user gives up on the overlay
            });
        }
        TestHttpServer::Response never = TestHttpServer::Response::ok("PK");
        never.silent = true;
        return never;
    });
    TypeKey(Qt::Key_V, Qt::AltModifier); // View
    TypeKey(Qt::Key_V);                  // Overlays
    TypeKey(Qt::Key_C);                  // Closed roads
    WriteMyProfileString("Options", "BusySignMs", "");

    EXPECT_TRUE(dialogs.allConsumed());
    WriteMyProfileString("Options", "BusyWaitMs", "");
    EXPECT_FALSE(waitedForTheCursor) << "the open waited for the busy cursor of the command beneath it";
    EXPECT_EQ(TabsCaptioned("Weekend_Rhine").size(), 1);
    EXPECT_EQ(state.PageControl1.Pages.size(), 1) << "the route takes the place of the empty \"New File\"";
}

// With two navigators attached, a route opened from the temporary folder (an
// attachment, a download) opens without asking which navigator it may have
// come from; Device > Open from TomTom, which needs one, asks.
TEST_F(DeviceOpenRoads, ARouteFromTheTemporaryFolderOpensWithoutTheDeviceQuestion)
{
    SimulatedDrives drives;
    drives.add('E', "label=GO");
    drives.tomTomMarker('E', true, "GO One");
    drives.add('F', "label=RIDER");
    drives.tomTomMarker('F', false, "Rider Two");
    QTemporaryDir temporary(QDir::tempPath() + "/attachment-XXXXXX");
    const QString file = temporary.filePath("Alps.itn");
    WriteBytes(file, kRoute);

    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(file);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    ASSERT_EQ(TabsCaptioned("Alps").size(), 1) << "no question held the open up";
    EXPECT_EQ(state.CurrentFormMaps->lblSaveDisabled.Tag, 1) << "a copy found on no navigator saves as";

    ASSERT_TRUE(PageReady());
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTTSelect", [](QObject *) { return 0; });
    dialogs.expectModal("FormOpenTomTom", [](QObject *) { return 0; });
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs.allConsumed());
}

// Every sample device attached before the program starts.
class DeviceOpenRoadsWithSamples : public DeviceOpenRoads
{
protected:
    void SetUp() override
    {
        samples = std::make_unique<SampleDevices>();
        DeviceOpenRoads::SetUp();
    }
    void TearDown() override
    {
        DeviceOpenRoads::TearDown();
        samples.reset();
    }
    std::unique_ptr<SampleDevices> samples;
};

// A route opened from the temporary folder with every sample device attached
// is looked for on the phone too: the busy window of that search says so.
TEST_F(DeviceOpenRoadsWithSamples, ThePhoneSearchForARouteFromTheTemporaryFolderSaysSo)
{
    QTemporaryDir temporary(QDir::tempPath() + "/attachment-XXXXXX");
    const QString file = temporary.filePath("Alps.itn");
    WriteBytes(file, kRoute);
    BusyWindowWatch busy;
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(file);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.allConsumed());
    ASSERT_EQ(TabsCaptioned("Alps").size(), 1);
    EXPECT_EQ(busy.shown, QStringList{"Searching for the phone..."});
}

// The chain-route page of the stand-in data server in the library (File >
// Library): "open" opens the route in a tab and closes the library, which
// would hide that tab; opening the same route again brings its tab back.
TEST_F(DeviceOpenRoads, AChainRouteOpensInFrontOfTheLibraryAndOnceOnly)
{
    TestHttpServer server;
    server.serveFolder("/", VEXA_SERVER_FOLDER);
    state.lblInternetPagina.Caption = server.url("/krux/");
    state.ChainPath = server.url("/vexadata/chainroute/");
    WriteMyProfileString("Google", "ChainCountry", "");
    WriteMyProfileString("Library", "Web", "0");

    // The user clicks the first route's "open" on the chain page.
    const auto openFirstRoute = [&](QObject *o) {
        auto *library = static_cast<TFormLibrary *>(o);
        library->show();
        EXPECT_EQ(library->PageControl1->currentWidget(), library->TabSheet3);
        auto *view =
            library->chainPage() ? qobject_cast<QWebEngineView *>(library->chainPage()->view()) : nullptr;
        if (!view) {
            ADD_FAILURE() << "no chain page";
            return 0;
        }
        const auto run = [view](const char *script) { return RunScript(view->page(), script).toBool(); };
        EXPECT_TRUE(WaitUntil(
            [&] { return run("!!document.querySelector('#routes button[data-action=open]')"); }, kWaitMs));
        run("document.querySelector('#routes button[data-action=open]').click(); true");
        EXPECT_TRUE(WaitUntil([&] { return library->result() == QDialog::Accepted; }, kWaitMs))
            << "the library closes";
        library->hide();
        return library->result();
    };
    for (int time = 1; time <= 2; ++time) {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLibrary", openFirstRoute);
        Click("SpeedButton13"); // the library
        EXPECT_TRUE(dialogs.allConsumed());
        const QList<int> tabs = TabsCaptioned("Veluwe Chain");
        ASSERT_EQ(tabs.size(), 1) << "opening " << time;
        EXPECT_EQ(state.CurrentFormMaps,
                  state.PageControl1.Pages[state.PageControl1.IndexOfTab(tabs.first())].Form);
        EXPECT_EQ(state.PerTab[tabs.first()].myDataGewijzigd, 1) << "closing it asks to save it";
        ASSERT_TRUE(PageReady());
    }
    WriteMyProfileString("Google", "ChainCountry", "");
    WriteMyProfileString("Library", "Web", "");
}

} // namespace
