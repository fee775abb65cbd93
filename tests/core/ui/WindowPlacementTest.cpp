/*
 * Checks where forms end up on the screen and which window is active or owns a new dialog, using
 * real Qt widgets on the offscreen platform. A FakeMainWindow stands in for the program's main
 * form while it is in scope, supplying the frame, the map area and the flag for an open document.
 * The remembered monitor lives in the "Main" settings, so a test writes stale values first and
 * then reads what the call put in their place. The focus test depends on the order of its calls,
 * because the last dialog handled is kept in a global.
 */
#include "WindowPlacement.h"
#include "FakeMainWindow.h"
#include "Settings.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Under the offscreen platform there is one virtual screen; the rules for
// several monitors are tested on the rectangles alone (PlacementTest).
QRect Work()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(WindowPlacement, LocateOnDesktopAfterAMonitorWasUnplugged)
{
    WriteMyProfileString("Main", "ScreenMonitor", "2");
    WriteMyProfileString("Main", "ScreenMonitorCount", "2");
    QWidget form;
    // The form starts 500 pixels past the right edge, so no part of it is visible. The stored
    // monitor 2 of 2 no longer fits a single screen either, and both have to be corrected by the
    // same call.
    form.setGeometry(Work().right() + 500, 40, 200, 100);
    LocateOnDesktop(&form, false);
    EXPECT_EQ(GetMyProfileString("Main", "ScreenMonitor", "?"), "0");
    EXPECT_EQ(GetMyProfileString("Main", "ScreenMonitorCount", "?"), "1");
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "beyond the monitor's right edge";

    LocateOnDesktop(&form, true);
    // With true the form is centred instead. A work area 800 wide, for example, would give x =
    // (800 - 200) / 2 = 300.
    EXPECT_EQ(form.pos(), QPoint((Work().width() - 200) / 2, (Work().height() - 100) / 2));
}

TEST(WindowPlacement, CenterOnMainFormAndSaveMyMonitor)
{
    QWidget form;
    form.resize(200, 100);
    form.move(7, 7);
    CenterOnMainForm(&form);
    EXPECT_EQ(form.pos(), QPoint(7, 7)) << "no main window yet";

    FakeMainWindow main;
    main.frame = QRect(100, 50, 150, 80); // smaller than the form
    CenterOnMainForm(&form);
    // Centring a larger form gives negative offsets: (150 - 200) / 2 = -25 and (80 - 100) / 2 =
    // -10. The form lands at (75, 40) and sticks out evenly on all sides of the frame.
    EXPECT_EQ(form.pos(), QPoint(100 - 25, 50 - 10));

    WriteMyProfileString("Main", "ScreenMonitor", "5");
    SaveMyMonitor();
    EXPECT_EQ(GetMyProfileString("Main", "ScreenMonitor", "?"), "1");
    EXPECT_EQ(GetMyProfileString("Main", "ScreenMonitorCount", "?"), "1");
}

TEST(WindowPlacement, KeepFormOnMap)
{
    FakeMainWindow main; // map area: 100, 110, 800 x 500
    QWidget form;
    form.setGeometry(50, 50, 900, 100);
    main.documentOpen = false;
    KeepFormOnMap(&form);
    EXPECT_EQ(form.pos(), QPoint(50, 50)) << "no document open";

    main.documentOpen = true;
    KeepFormOnMap(&form);
    // The right edges are aligned, so x = 0 and the form's left part lies outside the map area.
    // The y value moves from 50 down to the area's top at 110.
    EXPECT_EQ(form.pos(), QPoint(100 + 800 - 900, 110)) << "wider than the area: flush with its right edge";
}

TEST(WindowPlacement, FocusOnDialogWindowOncePerDialog)
{
    auto makeDialog = [](const char *name) {
        auto *w = new QWidget;
        w->setObjectName(name);
        auto *edit = new QLineEdit(w);
        (new QVBoxLayout(w))->addWidget(edit);
        w->show();
        return w;
    };
    std::unique_ptr<QWidget> first(makeDialog("first")), other(makeDialog("other")),
        second(makeDialog("second"));

    FocusOnDialogWindow(first.get());
    // Activation arrives through the event queue, so activeWindow() is meaningful after the events
    // have been processed.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), first.get());
    EXPECT_EQ(ActiveDialogWindowHandle, first.get());

    other->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), other.get());
    // ActiveDialogWindowHandle still names this dialog, and a repeated call must not pull the user
    // back from the window chosen since.
    FocusOnDialogWindow(first.get());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), other.get()) << "the same dialog gets the trick only once";

    FocusOnDialogWindow(second.get());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), second.get());
    EXPECT_TRUE(second->findChild<QLineEdit *>()->hasFocus());
}

} // namespace

TEST(WindowPlacement, ADialogOpensOverTheModalWindowTheUserWorksIn)
{
    QWidget main;
    EXPECT_EQ(DialogOwner(&main), &main) << "no modal window";
    QDialog preferences;
    // The modality has to be set before show(), since Qt does not apply a change to a window that
    // is already visible.
    preferences.setWindowModality(Qt::ApplicationModal);
    preferences.show();
    EXPECT_EQ(DialogOwner(&main), &preferences);
    preferences.hide();
    EXPECT_EQ(DialogOwner(&main), &main) << "a closed one owns nothing";
}

TEST(WindowPlacement, AWindowCoveringTheWorkAreaKeepsItsFrameOnTheScreen)
{
    QWidget main;
    main.show();
    // Without a frame the final comparison could not tell a window whose frame fits the work area
    // from one whose contents alone fit.
    ASSERT_NE(main.frameGeometry(), main.geometry()) << "offscreen windows have a frame";
    QWidget cover;
    CoverWorkArea(&cover);
    cover.show();
    EXPECT_EQ(cover.frameGeometry(), cover.screen()->availableGeometry());
}
