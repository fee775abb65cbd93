#include "Placement.h"

#include <algorithm>
#include <limits>

namespace {

// Squared distance from the point to the nearest point of the rectangle.
qint64 DistanceSquared(const QRect &r, QPoint p)
{
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

// Squared gap between two rectangles that do not meet.
qint64 GapSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const qint64 dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

// Index of the monitor with the lowest score; -1 when there are none.
template <typename Score> int Lowest(const QList<MonitorInfo> &monitors, Score score)
{
    int best = -1;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 s = score(monitors[i].bounds);
        if (s < bestScore) {
            best = i;
            bestScore = s;
        }
    }
    return best;
}

} // namespace

int NearestMonitor(const QList<MonitorInfo> &monitors, QPoint point)
{
    return Lowest(monitors, [&](const QRect &bounds) { return DistanceSquared(bounds, point); });
}

int MonitorOfRect(const QList<MonitorInfo> &monitors, const QRect &rect)
{
    // A shared area beats any gap; the larger area, the smaller gap wins.
    return Lowest(monitors, [&](const QRect &bounds) {
        const QRect common = bounds.intersected(rect);
        return common.isEmpty() ? GapSquared(bounds, rect) : -qint64(common.width()) * common.height();
    });
}

DesktopPlacement LocateOnMonitors(const QList<MonitorInfo> &monitors, QPoint mouse, int storedMonitor,
                                  int storedCount, const QRect &form, bool center)
{
    DesktopPlacement result;
    result.topLeft = form.topLeft();
    if (storedCount != monitors.size()) {
        result.resetMonitorKeys = true;
        storedMonitor = 0;
    }
    result.monitor = NearestMonitor(monitors, mouse);
    if (storedMonitor >= 1 && storedMonitor <= monitors.size())
        result.monitor = storedMonitor - 1;
    if (result.monitor < 0)
        return result;

    const MonitorInfo &m = monitors[result.monitor];
    // Only a window beyond the far edges is brought back; one to the left of
    // or above the monitor stays where it is.
    if (result.topLeft.x() > m.bounds.left() + m.bounds.width())
        result.topLeft = QPoint(0, 0);
    if (result.topLeft.y() > m.bounds.top() + m.bounds.height())
        result.topLeft = QPoint(0, 0);
    if (center)
        result.topLeft = QPoint(m.bounds.left() + (m.workArea.width() - form.width()) / 2,
                                m.bounds.top() + (m.workArea.height() - form.height()) / 2);
    return result;
}

QPoint CenteredOver(const QRect &outer, QSize form)
{
    // Integer division rounds towards zero, also for a window larger than the
    // outer one.
    return QPoint(outer.left() + (outer.width() - form.width()) / 2,
                  outer.top() + (outer.height() - form.height()) / 2);
}

QRect KeptInside(QRect form, const QRect &area)
{
    if (form.left() < area.left())
        form.moveLeft(area.left());
    if (form.top() < area.top())
        form.moveTop(area.top());
    if (form.left() + form.width() > area.left() + area.width())
        form.moveLeft(area.left() + area.width() - form.width());
    if (form.top() + form.height() > area.top() + area.height())
        form.moveTop(area.top() + area.height() - form.height());
    return form;
}
