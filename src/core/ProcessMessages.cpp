#include "ProcessMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace {
PollingTimers *g_timers = nullptr;
int g_depth = 0;
} // namespace

void RegisterPollingTimers(PollingTimers *timers) { g_timers = timers; }

void PrepareProcessMessages(bool on)
{
    if (on) {
        if (g_depth++ == 0 && g_timers)
            g_timers->pausePolling();
        return;
    }
    if (g_depth == 0)
        return;
    if (--g_depth == 0 && g_timers)
        g_timers->resumePolling();
}

int ProcessMessagesPauseDepth() { return g_depth; }

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // Wakes the loop now and then, so the deadline is seen even when no other
    // event arrives.
    QTimer wake;
    wake.setInterval(10);
    QObject::connect(&wake, &QTimer::timeout, &loop, [] {});
    wake.start();
    while (!done()) {
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs)
            return done();
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

void MySleep(int milliseconds)
{
    ProcessMessagesPause pause;
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] { return clock.elapsed() > milliseconds; }, milliseconds + 1);
}

qint64 TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
