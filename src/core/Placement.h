#pragma once
// Where windows go on the user's monitors and over the main window's map
// area, as plain rectangle arithmetic. The window wrappers in
// src/core/ui/WindowPlacement feed these with the real screens and windows;
// tests feed them any monitor layout.

#include <QList>
#include <QPoint>
#include <QRect>

// One monitor: its whole area and the part that windows may use (without
// panels and docks), both in desktop coordinates.
struct MonitorInfo
{
    QRect bounds;
    QRect workArea;
};

// Index of the monitor that holds the point, else of the one nearest to it;
// -1 when there are no monitors.
int NearestMonitor(const QList<MonitorInfo> &monitors, QPoint point);

// Index of the monitor that holds the largest part of the rectangle, else of
// the one nearest to it; -1 when there are no monitors.
int MonitorOfRect(const QList<MonitorInfo> &monitors, const QRect &rect);

// The stored monitor keys and what placing a window on the desktop makes of
// them.
struct DesktopPlacement
{
    bool resetMonitorKeys = false; // the number of monitors changed since they were stored
    int monitor = -1;              // index of the chosen monitor; -1 without monitors
    QPoint topLeft;                // the window's new left and top
};

// Places a window (its frame rectangle) on the desktop. storedMonitor is the
// 1-based monitor number kept in the settings (0 = the one under the mouse),
// storedCount the number of monitors when it was kept. A window whose left
// (then top) lies beyond the chosen monitor's right (bottom) edge goes to
// 0, 0; with center it is centred on that monitor's work area.
DesktopPlacement LocateOnMonitors(const QList<MonitorInfo> &monitors, QPoint mouse, int storedMonitor,
                                  int storedCount, const QRect &form, bool center);

// The left and top that centre a window of the given size over the outer
// rectangle (negative offsets for a window larger than it).
QPoint CenteredOver(const QRect &outer, QSize form);

// The window moved into the area: left and top edges first, then right and
// bottom, so a window larger than the area ends flush with the area's right
// and bottom edges.
QRect KeptInside(QRect form, const QRect &area);
