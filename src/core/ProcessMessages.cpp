/*
 * Runs the waits of commands inside nested event loops and decides when they end early. WaitUntil
 * takes a WaitInterruption as it starts and checks it on every turn against the cancel counter and
 * the number of termination signals. CommandWait keeps the list of waiting commands, which shows
 * the sign for the first and hides it after the last.
 */
#include "ProcessMessages.h"

#include "ProgramEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <chrono>

namespace {
PollingTimers *g_timers = nullptr;
int g_depth = 0;

WaitSignView *g_sign = nullptr;
QList<const char *> g_waitingCommands; // the commands waiting, outermost first
// A counter, not a flag: each wait compares it with the value at its own start, so a cancel ends
// the waits already running and leaves later ones alone, with nothing to reset.
quint64 g_cancels = 0;                 // Cancels of the sign so far
bool g_closeAfterTermination = false;  // the program's close after a termination runs
} // namespace

void RegisterPollingTimers(PollingTimers *timers) { g_timers = timers; }

void PrepareProcessMessages(bool on)
{
    if (on) {
        if (g_depth++ == 0 && g_timers)
            g_timers->pausePolling();
        return;
    }
    // Without this return the depth would fall to -1, and the next pause would not stop the
    // timers.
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
    // Made after the first done(), so a condition already met gives true even when a termination
    // signal was noted.
    const WaitInterruption interruption;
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
        // A timeout of 0 ends here on the first pass, before any event is handled.
        if (interruption.Interrupted() || (timeoutMs >= 0 && clock.elapsed() >= timeoutMs))
            return done();
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

void RegisterWaitSign(WaitSignView *view)
{
    g_sign = view;
}

bool WaitSignShowing()
{
    return g_sign && g_sign->WaitSignShowing();
}

void CancelCommandWaits()
{
    ++g_cancels;
}

CommandWait::CommandWait(const char *command) : command_(command), refused_(false)
{
    for (const char *waiting : std::as_const(g_waitingCommands)) {
        // Compared by text, so equal names at different addresses match. A refused command is not
        // listed, and its destructor must leave the outer one's entry alone.
        if (qstrcmp(waiting, command) == 0) {
            refused_ = true;
            return;
        }
    }
    // Only the pointer is kept, so the name must outlive this object.
    g_waitingCommands.append(command);
    if (g_waitingCommands.size() == 1 && g_sign)
        g_sign->ShowWaitSign();
}

CommandWait::~CommandWait()
{
    if (refused_)
        return;
    g_waitingCommands.removeOne(command_);
    if (g_waitingCommands.isEmpty() && g_sign)
        g_sign->HideWaitSign();
}

bool CommandWait::Cancelled() const
{
    return !refused_ && interruption_.Interrupted();
}

WaitInterruption::WaitInterruption()
    : cancelsAtStart_(g_cancels), endsAtStart_(platform::ProgramEndCount()),
      inTheClose_(g_closeAfterTermination)
{
}

bool WaitInterruption::Interrupted() const
{
    if (g_cancels != cancelsAtStart_)
        return true;
    const int ends = platform::ProgramEndCount();
    // With one signal noted, a wait in the close goes on until the count reaches 2; any other wait
    // ends at once.
    return inTheClose_ ? ends > endsAtStart_ : ends > 0;
}

bool WaitsEndForProgramEnd()
{
    return !g_closeAfterTermination && platform::ProgramEndNoted();
}

void BeginCloseAfterTermination()
{
    g_closeAfterTermination = true;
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
