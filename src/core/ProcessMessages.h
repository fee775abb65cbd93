#pragma once
// Nested message pumping: the pause of the main window's polling timers,
// waits that keep the event loop running until a condition or a deadline, and
// the commands that wait: their busy sign with its Cancel and their guard
// against being started again inside themselves.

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
// end. The wait also ends at once when it is interrupted (WaitInterruption):
// the user cancels the command that waits, or a termination signal came
// (also before it began).
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);

// Whether a wait that began when this was made is to end early: the user
// cancelled the waiting commands since, or a termination signal came, before
// it began or since, so a logout is never held by a wait begun after its
// signal. The waits of the program's own close after a termination
// (BeginCloseAfterTermination) are the exception: they run to their own
// bounds, as the close needs their answers, and only a further termination
// signal ends them.
class WaitInterruption
{
public:
    WaitInterruption();
    bool Interrupted() const;

private:
    quint64 cancelsAtStart_;
    int endsAtStart_;  // termination signals noted when it began
    bool inTheClose_;  // begun in the close after a termination
};

// A termination signal came that ends every wait beginning now: one came and
// the program's close after it has not begun. Work that goes from one wait to
// the next (a loop over downloads) stops when this is true.
bool WaitsEndForProgramEnd();

// The program's close after a termination signal begins: from now on a wait
// that begins counts only a termination signal that comes after it began.
// Never taken back.
void BeginCloseAfterTermination();

// --- Commands that wait

// What the user sees of a command that waits: a window with a running bar and
// a Cancel, registered by the main window once it exists (nothing shows
// without one). Once it shows it keeps the other windows from the user, so
// their menus and keys wait with the command; its Cancel calls
// CancelCommandWaits.
class WaitSignView
{
public:
    virtual ~WaitSignView() = default;
    virtual void ShowWaitSign() = 0; // the first command began to wait
    virtual void HideWaitSign() = 0; // the last one ended
    // The sign is up, so a wait may take the user's input: it can only reach
    // the sign's Cancel.
    virtual bool WaitSignShowing() const = 0;
};

void RegisterWaitSign(WaitSignView *view); // nullptr unregisters

// True while the registered sign is up.
bool WaitSignShowing();

// The sign's Cancel (or Escape): every command that waits now gives up, and
// the waits running now end at once.
void CancelCommandWaits();

// A user command that may wait: made first thing in the command. While one
// lives the sign shows. The same command started again while it waits (from
// a menu, a key or a timer handled during the wait) is refused: it must do
// nothing then.
class CommandWait
{
public:
    explicit CommandWait(const char *command);
    ~CommandWait();
    CommandWait(const CommandWait &) = delete;
    CommandWait &operator=(const CommandWait &) = delete;

    bool Refused() const { return refused_; }
    // The user cancelled its waits since it began, or a termination signal
    // came (WaitInterruption): the command gives up and leaves nothing behind.
    bool Cancelled() const;

private:
    const char *command_;
    bool refused_;
    WaitInterruption interruption_;
};

// Waits the given milliseconds with the event loop running and the polling
// timers paused.
void MySleep(int milliseconds);

// Monotonic milliseconds (the tick count of the system).
qint64 TickCount();
