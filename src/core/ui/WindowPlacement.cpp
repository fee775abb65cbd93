/*
 * Reads the real monitors and windows, lets the placement arithmetic work out a position, and
 * moves the window there. Moves of a window's position check PlatformPlacesWindows first, while
 * the monitor keys in the settings are read and written on every platform. The main window is
 * reached through its registered view, and the helpers that need it do nothing while none is
 * registered. The rest decides which window gets the keyboard or owns a dialog, and fits a window
 * to the work area.
 */
#include "WindowPlacement.h"

#include "MainWindowView.h"
#include "Settings.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPointer<QWidget> ActiveDialogWindowHandle;

namespace {

void MoveWindow(QWidget *form, QPoint topLeft)
{
    if (PlatformPlacesWindows() && form->pos() != topLeft)
        form->move(topLeft);
}

} // namespace

bool PlatformPlacesWindows()
{
    // The prefix test also covers platform names such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QList<MonitorInfo> CurrentMonitors()
{
    QList<MonitorInfo> monitors;
    for (const QScreen *screen : QGuiApplication::screens())
        monitors.append({screen->geometry(), screen->availableGeometry()});
    return monitors;
}

void LocateOnDesktop(QWidget *form, bool center)
{
    const QList<MonitorInfo> monitors = CurrentMonitors();
    const DesktopPlacement placement =
        LocateOnMonitors(monitors, QCursor::pos(), GetMyProfileInt("Main", "ScreenMonitor", 0),
                         GetMyProfileInt("Main", "ScreenMonitorCount", 1), form->frameGeometry(), center);
    // The old monitor number means nothing once the set of monitors has changed, so both keys go
    // back to their defaults.
    if (placement.resetMonitorKeys) {
        WriteMyProfileString("Main", "ScreenMonitor", "0");
        WriteMyProfileString("Main", "ScreenMonitorCount", "1");
    }
    MoveWindow(form, placement.topLeft);
}

void CenterOnMainForm(QWidget *form)
{
    if (const MainWindowView *main = RegisteredMainWindowView())
        MoveWindow(form, CenteredOver(main->frameRect(), form->frameGeometry().size()));
}

void CenterOnMainFormOrScreen(QWidget *form)
{
    const MainWindowView *main = RegisteredMainWindowView();
    // A minimised main window has no useful place on screen to centre over.
    if (main && !main->isMinimized()) {
        CenterOnMainForm(form);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        if (PlatformPlacesWindows())
            form->move(CenteredOver(screen->availableGeometry(), form->frameGeometry().size()));
    }
}

void KeyboardToMainWindow()
{
    // An open modal window blocks input to the main window, so activating that would not help.
    if (QApplication::activeModalWidget())
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"FormVexa" && window->isVisible() && !window->isMinimized()) {
            window->activateWindow();
            return;
        }
    }
}

void SaveMyMonitor()
{
    const MainWindowView *main = RegisteredMainWindowView();
    if (!main)
        return;
    const QList<MonitorInfo> monitors = CurrentMonitors();
    WriteMyProfileString("Main", "ScreenMonitor",
                         QString::number(MonitorOfRect(monitors, main->frameRect()) + 1));
    WriteMyProfileString("Main", "ScreenMonitorCount", QString::number(monitors.size()));
}

void KeepFormOnMap(QWidget *form)
{
    const MainWindowView *main = RegisteredMainWindowView();
    if (!main || !main->hasCurrentFormMaps())
        return;
    // The tab control's place within the window is added to the window's own
    // left and top; the frame and caption are not.
    const QRect tabs = main->pageControlRect();
    // With the frame at (100, 50) and the tab control at (10, 80) within the window, the area
    // starts at (110, 130).
    const QRect area(main->frameRect().topLeft() + tabs.topLeft(), tabs.size());
    MoveWindow(form, KeptInside(form->frameGeometry(), area).topLeft());
}

void FocusOnDialogWindow(QWidget *dialog)
{
    if (!dialog || dialog == ActiveDialogWindowHandle)
        return;
    // The QPointer turns null when the dialog is destroyed, so a later dialog that gets the same
    // address is not taken for the old one.
    ActiveDialogWindowHandle = dialog;
    QWidget *window = dialog->window();
    // The embedded browser keeps the activation once it has it; asking for
    // the dialog's window gives the dialog the keyboard focus back.
    if (PlatformPlacesWindows()) {
        window->raise();
        window->activateWindow();
    }
    // Focus goes to the child that last had it in this window, or to the window itself when no
    // child has been given focus.
    if (QWidget *focus = window->focusWidget())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    else
        window->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget *DialogOwner(QWidget *mainWindow)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : mainWindow;
}

namespace {

// The title bar and borders of the desktop, as a window already shown has
// them; none before any window is shown.
QMargins DesktopFrame()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        // A window whose frame equals its content has no decoration to measure, so the search goes
        // on to the next one.
        if (outer != inner)
            return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom()};
    }
    return {};
}

} // namespace

void CoverWorkArea(QWidget *window)
{
    // setGeometry takes the content without the frame, so the frame is taken off first: a 1920 x
    // 1040 area with margins 1, 30, 1, 1 leaves 1918 x 1009 at (1, 30).
    if (QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry() - DesktopFrame());
}
