#pragma once
// Placing the program's windows: on the user's monitors, over the main
// window, inside its map area; and pulling the keyboard focus into a freshly
// opened dialog. The arithmetic lives in Placement.h; these only read and
// move real windows.
//
// Under Wayland a program cannot place its own top-level windows: there the
// helpers keep their settings work and leave the position to the compositor.

#include "Placement.h"

#include <QList>
#include <QPointer>

class QWidget;

// True where the platform lets a program put its top-level windows where it
// wants (not under Wayland).
bool PlatformPlacesWindows();

// The monitors in the system's order (the primary one first).
QList<MonitorInfo> CurrentMonitors();

// Puts the window on the monitor kept in Main/ScreenMonitor, or the one under
// the mouse; with center, centred on it. Resets the monitor keys when the
// number of monitors changed since they were kept.
void LocateOnDesktop(QWidget *form, bool center);

// Centres the window over the main window (nothing without one).
void CenterOnMainForm(QWidget *form);

// A busy window's place: over the main window unless that is minimised or
// missing, else (where the platform lets the program place windows) in the
// middle of the primary screen.
void CenterOnMainFormOrScreen(QWidget *form);

// Gives the keyboard back to the main window ("FormVexa") when no modal
// window is open: once a busy window that held it is gone, without a window
// manager no other window would take it, and the menus' keys would reach
// nothing.
void KeyboardToMainWindow();

// Keeps the monitor of the main window (1-based) and the number of monitors
// in Main/ScreenMonitor and Main/ScreenMonitorCount.
void SaveMyMonitor();

// Keeps the window inside the main window's map area; nothing when no
// document is open.
void KeepFormOnMap(QWidget *form);

// The dialog last handed to FocusOnDialogWindow.
extern QPointer<QWidget> ActiveDialogWindowHandle;

// Gives a freshly opened dialog the activation and keyboard focus, once per
// dialog: a second call with the same dialog does nothing.
void FocusOnDialogWindow(QWidget *dialog);

// The window a dialog opens over: the modal window the user works in (the
// Preferences, say), else the main window. A dialog owned by the main window
// while another modal window is open brings the main window up over that one.
QWidget *DialogOwner(QWidget *mainWindow);

// Puts the window at the top left of its screen's work area with the work
// area's size, the title bar and borders the desktop gives it included (as
// they are on a window already shown), so that nothing of it lies off the
// screen.
void CoverWorkArea(QWidget *window);
