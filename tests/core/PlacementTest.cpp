/*
 * Checks the arithmetic that places windows: choosing a monitor, centring a form, and keeping a
 * form inside an area. The functions get monitors, mouse and rectangles as plain values, so no
 * real screen is needed and the results are exact. Most cases share the two-monitor layout below,
 * where a monitor is reported by its index in the list, or -1 when the list is empty.
 */
#include "Placement.h"

#include <gtest/gtest.h>

namespace {

// Two monitors side by side; the right one is smaller and has a panel at its
// top, so its work area differs from its bounds.
const MonitorInfo Left{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
// The panel takes the top 30 rows, which leaves 1024 - 30 = 994 for the work area.
const MonitorInfo Right{QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)};
const QList<MonitorInfo> Two{Left, Right};

// One call of LocateOnMonitors and its expected result; what names the case when a check fails.
struct LocateCase
{
    const char *what;
    QList<MonitorInfo> monitors;
    QPoint mouse;
    // storedMonitor counts from 1, with 0 for the monitor under the mouse, while the resulting
    // monitor counts from 0: stored 2 gives index 1. The keys are reset in the case where
    // storedCount differs from the number of monitors present.
    int storedMonitor, storedCount;
    QRect form;
    bool center;
    bool reset;
    int monitor;
    // With center set, the size of the work area counts: (994 - 200) / 2 = 397 on the right
    // monitor. Otherwise the form keeps its position unless it starts beyond the right or bottom
    // edge, so 1920 stays and 1921 gives 0,0.
    QPoint topLeft;
};

TEST(Placement, LocateOnMonitors)
{
    const LocateCase cases[] = {
        {"monitor unplugged: keys reset, the one under the mouse",
         {Left},
         {100, 100},
         2,
         2,
         {500, 400, 300, 200},
         false,
         true,
         0,
         {500, 400}},
        {"stored monitor chosen over the one under the mouse",
         Two,
         {100, 100},
         2,
         2,
         {500, 400, 300, 200},
         true,
         false,
         1,
         {1920 + (1280 - 300) / 2, (994 - 200) / 2}},
        {"0 means the monitor under the mouse",
         Two,
         {2000, 10},
         0,
         2,
         {500, 400, 300, 200},
         true,
         false,
         1,
         {1920 + 490, 397}},
        {"stored number beyond the monitors falls back to the mouse",
         Two,
         {10, 10},
         3,
         2,
         {500, 400, 300, 200},
         true,
         false,
         0,
         {(1920 - 300) / 2, (1040 - 200) / 2}},
        {"left beyond the right edge goes to 0,0",
         Two,
         {10, 10},
         1,
         2,
         {1921, 400, 300, 200},
         false,
         false,
         0,
         {0, 0}},
        {"left exactly at the right edge stays",
         Two,
         {10, 10},
         1,
         2,
         {1920, 400, 300, 200},
         false,
         false,
         0,
         {1920, 400}},
        {"top beyond the bottom edge goes to 0,0",
         Two,
         {10, 10},
         1,
         2,
         {100, 1081, 300, 200},
         false,
         false,
         0,
         {0, 0}},
        {"left of and above the monitor is not moved",
         Two,
         {2000, 10},
         2,
         2,
         {-50, -20, 300, 200},
         false,
         false,
         1,
         {-50, -20}},
        {"mouse off every monitor: the nearest one",
         Two,
         {5000, 500},
         0,
         2,
         {10, 10, 300, 200},
         false,
         false,
         1,
         {10, 10}},
        {"no monitors: nothing moves", {}, {10, 10}, 0, 0, {10, 10, 300, 200}, true, false, -1, {10, 10}},
    };
    for (const LocateCase &c : cases) {
        const DesktopPlacement p =
            LocateOnMonitors(c.monitors, c.mouse, c.storedMonitor, c.storedCount, c.form, c.center);
        EXPECT_EQ(p.resetMonitorKeys, c.reset) << c.what;
        EXPECT_EQ(p.monitor, c.monitor) << c.what;
        EXPECT_EQ(p.topLeft, c.topLeft) << c.what;
    }
}

TEST(Placement, MonitorOfAWindow)
{
    // The form covers x 1800 to 2199: 120 columns on the left monitor and 280 on the right.
    // Starting at 1700 it has 220 on the left and 180 on the right, so the answer changes.
    EXPECT_EQ(MonitorOfRect(Two, QRect(1800, 100, 400, 300)), 1) << "straddling: the larger share";
    EXPECT_EQ(MonitorOfRect(Two, QRect(1700, 100, 400, 300)), 0);
    EXPECT_EQ(MonitorOfRect(Two, QRect(100, 3000, 400, 300)), 0) << "off every monitor: the nearest";
    EXPECT_EQ(MonitorOfRect({}, QRect(0, 0, 10, 10)), -1);
}

TEST(Placement, CenteredOverTruncatesTowardsZero)
{
    // (800 - 301) / 2 = 249.5 and (600 - 201) / 2 = 199.5 both lose their half.
    EXPECT_EQ(CenteredOver(QRect(100, 50, 800, 600), QSize(301, 201)), QPoint(100 + 249, 50 + 199));
    // A window larger than the main window: negative offsets, rounded towards
    // zero rather than down.
    EXPECT_EQ(CenteredOver(QRect(100, 50, 800, 600), QSize(803, 900)), QPoint(100 - 1, 50 - 150));
}

TEST(Placement, KeptInsideTheMapArea)
{
    // The area ends at x 700 and y 480, so a 100 by 100 form at 650,450 moves back to 600,380. For
    // an oversized form the right and bottom edges win: 700 - 700 = 0 and 480 - 500 = -20.
    const QRect area(100, 80, 600, 400);
    struct
    {
        QRect form, expected;
    } cases[] = {
        {{200, 200, 100, 100}, {200, 200, 100, 100}},
        {{50, 10, 100, 100}, {100, 80, 100, 100}},
        {{650, 450, 100, 100}, {600, 380, 100, 100}},
        // Wider and taller than the area: flush with its right and bottom
        // edges, left and top outside it.
        {{150, 100, 700, 500}, {0, -20, 700, 500}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptInside(c.form, area), c.expected) << c.form.x() << "," << c.form.y();
}

} // namespace
