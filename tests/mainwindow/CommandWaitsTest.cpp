// Commands that wait, on the real main window with the program's own services
// and the map page in its stub mode: File > New waiting for a connection check
// that never answers shows the busy sign, is not started again inside itself
// by its key or its item, and leaves no tab behind when the user cancels or
// the check finds no connection; the start's tips and overlays wait under the
// sign too.
#include "ProgramOnStubPage.h"

#include "Housekeeping.h"

#include "Browser.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TypedKeys.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Response = TestHttpServer::Response;

QWidget *VisibleSign()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"FormWait" && window->isVisible())
            return window;
    }
    return nullptr;
}

// The user gives up on the sign: its Cancel, when it shows. Whether it did.
bool CancelOnTheSign()
{
    QWidget *sign = VisibleSign();
    if (sign)
        QTest::mouseClick(sign->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    return sign != nullptr;
}

// An answer that never comes: nothing is sent, the connection stays.
Response Never()
{
    Response never = Response::ok("up");
    never.silent = true;
    return never;
}

// The busy sign shows at once, so a test sees it without waiting.
class CommandWaitsTest : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        WriteMyProfileString("Options", "BusySignMs", "0");
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        WriteMyProfileString("Options", "BusySignMs", "");
    }
};

TEST_F(CommandWaitsTest, FileNewWaitsUnderTheSignOnceAndItsCancelLeavesNoTab)
{
    int checks = 0;
    qsizetype tabsWhileWaiting = -1;
    bool signShown = false;
    pages.server.route("/probe", [&](const TestHttpServer::Request &) {
        if (++checks == 1) {
            QTimer::singleShot(0, window.get(), [&] {
                // The user tries File > New again, by its key and its item.
                QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
                window->findChild<QAction *>("M_File_New")->trigger();
                tabsWhileWaiting = state.PageControl1.Pages.size();
                // Then gives up on the sign.
                signShown = CancelOnTheSign();
            });
        }
        return Never();
    });

    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);

    EXPECT_TRUE(signShown) << "the wait shows";
    EXPECT_EQ(tabsWhileWaiting, 1);
    EXPECT_EQ(checks, 1) << "File > New did not start again inside itself";
    EXPECT_TRUE(state.PageControl1.Pages.isEmpty()) << "no tab is left";
    EXPECT_EQ(window->PageControl1->count(), 0);
    EXPECT_EQ(VisibleSign(), nullptr);
    EXPECT_EQ(state.EnvironmentEnabled, 1) << "the window is usable again";

    // With the check answering, File > New opens its tab as before.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window.get()) << "the keyboard is back on the window";
    pages.Online(true);
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(state.PageControl1.Pages.size(), 1);
}

// File > New without a connection: whether the check gives up on a probe that
// never answers (at its stall limit, shortened here) or the probe says no, no
// tab is left and a message says why once the busy sign is gone; once the
// probe answers, File > New opens its tab.
TEST_F(CommandWaitsTest, FileNewWithoutAConnectionLeavesNoTabAndSaysWhy)
{
    WriteMyProfileString("Options", "DownloadStallSeconds", "1");
    const struct
    {
        const char *what;
        Response probe;
    } cases[] = {{"the check gives up", Never()}, {"the probe says no", Response::withStatus(503)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pages.server.route("/probe", c.probe);
        ScriptedDialogs dialogs;
        bool signBehind = true;
        dialogs.expectMessage("Cannot find the Vexa server. Is your internet connection OK?", [&] {
            signBehind = VisibleSign() != nullptr;
            return MsgBox::IdOk;
        });
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs)) << "the keyboard is on the window";
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.allConsumed()) << "the user is told why";
        EXPECT_FALSE(signBehind) << "the message is the one window to answer";
        EXPECT_TRUE(state.PageControl1.Pages.isEmpty()) << "no tab is left";
        EXPECT_EQ(window->PageControl1->count(), 0);
        EXPECT_EQ(VisibleSign(), nullptr);
        EXPECT_EQ(state.EnvironmentEnabled, 1) << "the window is usable again";
    }
    WriteMyProfileString("Options", "DownloadStallSeconds", "");

    pages.Online(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs));
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(state.PageControl1.Pages.size(), 1);
}

// View > Overlays > Closed roads with the keys while the data server sends
// nothing for its archive: the wait shows the sign, whose Cancel ends it at
// once; the item stays off, the busy cursor goes and a message says why.
TEST_F(CommandWaitsTest, ClosedRoadsWaitForTheServerUnderTheSignAndItsCancelSaysSo)
{
    state.lblInternetData.Caption = pages.server.url("/vexadata/");
    state.ServerAvailable = 1;
    int requests = 0;
    bool signShown = false;
    pages.server.route("/vexadata/M_ClosedRoads1.vxa", [&](const TestHttpServer::Request &) {
        if (++requests == 1)
            QTimer::singleShot(0, window.get(), [&] { signShown = CancelOnTheSign(); });
        return Never();
    });
    auto *item = window->findChild<QAction *>("M_Extra_Overlays_Closed");
    ASSERT_NE(item, nullptr);
    item->setChecked(false);

    ScriptedDialogs dialogs;
    dialogs.expectMessage("was not switched on: the fetch of its data was cancelled", MsgBox::IdOk);
    TypeKey(Qt::Key_V, Qt::AltModifier); // View
    TypeKey(Qt::Key_V);                  // Overlays
    TypeKey(Qt::Key_C);                  // Closed roads

    EXPECT_TRUE(signShown) << "the wait shows";
    EXPECT_EQ(requests, 1) << "nothing more is fetched once the user cancelled";
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no busy cursor stays";
    EXPECT_EQ(VisibleSign(), nullptr);
}

// The start's archives from a server that sends nothing wait under the sign;
// its Cancel ends the wait, asks for no further archive and shows what is at
// hand. A later start fetches the archives left.
TEST_F(CommandWaitsTest, TheStartsArchivesWaitUnderTheSignAndItsCancelLeavesTheRestForALaterStart)
{
    state.lblInternetData.Caption = pages.server.url("/vexadata/");
    state.ServerAvailable = 1;
    pages.server.route("/vexadata/Vexa_Tip.vxa", Response::withStatus(404));
    pages.server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 First\r\n1 Second\r\n1 Third\r\n"));
    bool answering = false;
    bool signShown = false;
    int requests = 0;
    for (const char *name : {"First", "Second", "Third"}) {
        pages.server.route(QString("/vexadata/%1.vxa").arg(name), [&](const TestHttpServer::Request &) {
            ++requests;
            if (answering)
                return Response::withStatus(404);
            QTimer::singleShot(0, window.get(), [&] { signShown = CancelOnTheSign(); });
            return Never();
        });
    }

    state.StartDownloadsDue = 1;
    StartDownloads(state, services);
    EXPECT_TRUE(signShown) << "the wait shows";
    EXPECT_EQ(requests, 1) << "nothing more is fetched once the user cancelled";
    EXPECT_EQ(VisibleSign(), nullptr);
    EXPECT_EQ(state.StartDownloadsDue, 0);

    answering = true;
    requests = 0;
    StartDownloads(state, services);
    EXPECT_EQ(requests, 3) << "a later start asks for every archive";
}

} // namespace
