#pragma once
// Nested message pumping: the pause of the main window's polling timers and
// waits that keep the event loop running until a condition or a deadline.

#include <QtGlobal>

#include <functional>

// The main window's polling timers (window state, page event pump,
// housekeeping), registered by the main window once it exists.
class PollingTimers
{
public:
    virtual ~PollingTimers() = default;
    virtual void pausePolling() = 0;  // stop all three
    virtual void resumePolling() = 0; // start all three
};

void RegisterPollingTimers(PollingTimers *timers); // nullptr unregisters

// true pauses the polling timers, false ends that pause. Pauses are counted:
// the timers run again only when the outermost pause ends, so an inner wait
// never restarts them under an outer one. A false without an open pause does
// nothing.
void PrepareProcessMessages(bool on);

// How many pauses are open (0 = timers free to run).
int ProcessMessagesPauseDepth();

// Scoped pause: also ends the pause when an error leaves the wait.
class ProcessMessagesPause
{
public:
    ProcessMessagesPause() { PrepareProcessMessages(true); }
    ~ProcessMessagesPause() { PrepareProcessMessages(false); }
    ProcessMessagesPause(const ProcessMessagesPause &) = delete;
    ProcessMessagesPause &operator=(const ProcessMessagesPause &) = delete;
};

// Runs the event loop until done() is true or timeoutMs milliseconds passed
// (a negative timeout waits without limit — only for waits a user can cancel
// through done()). Sleeps between events; never spins. Returns done() at the
// end.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);

// Waits the given milliseconds with the event loop running and the polling
// timers paused.
void MySleep(int milliseconds);

// Monotonic milliseconds (the tick count of the system).
qint64 TickCount();
