#pragma once
// Hand-over between instances. A second instance does not show a window: it
// drops its command-line text (a file path or a switch) into a numbered
// hand-over file "_FILE_<n>.txt" of the data folder, drops the restore request
// "_RESTORE_.TXT" beside it and ends. The running instance picks the files up
// as they arrive (its window watches the data folder), in number order; the
// housekeeping tick picks up one that arrived while the window was busy.
//
// Both files hold one line, UTF-8 with CR LF, so any file name survives: a
// path holding a line break, or a blank at either end, is written
// percent-encoded behind a NUL character (which no path holds), so it arrives
// whole; a plain line is read trimmed. Each file is written under a temporary
// name and renamed into place, so a reader never sees a half-written file.

#include <QString>

class QObject;
class Services;
struct FormVexaState;

// The main window's side of a pick-up.
class HandOverWindow
{
public:
    virtual ~HandOverWindow() = default;
    // The housekeeping timer Timer1.
    virtual void setTimer1Enabled(bool on) = 0;
    // A restore request: a minimised main window comes back maximised, and
    // the application comes to the front.
    virtual void restoreRequested() = 0;
    // Whether the tab strip PageControl1 shows.
    virtual bool PageControl1Visible() const = 0;
    // The Tourist Information Manager command.
    virtual void M_Extra_TIMClick(QObject *sender) = 0;
    // A component of the main window by its name (the menu item that a
    // command gets as sender); nullptr when there is none.
    virtual QObject *component(const QString &name) = 0;
};

// How long a second instance keeps trying while the data folder does not take
// its files.
inline constexpr int kHandOverTimeoutMs = 5000;

// Writes the path into the first free hand-over file of the data folder.
// False when no file could be written before timeoutMs passed.
bool IndicateFile2Open(const QString &path, int timeoutMs = kHandOverTimeoutMs);

// The second instance's writer: the restore request and, for a non-empty
// text, one hand-over file (written once). The restore request goes first, so
// the running instance finds it complete with the hand-over file. False when
// the files could not be written before timeoutMs passed.
bool HandOverToRunningInstance(const QString &commandLineText, int timeoutMs = kHandOverTimeoutMs);

// HandOverToRunningInstance, telling the user when it failed. The caller then
// ends the process either way.
void HandOverAndTell(const QString &commandLineText, int timeoutMs = kHandOverTimeoutMs);

// A file waits in the data folder to be opened: a hand-over file of another
// instance or the download hand-over "VexaWeb3.get" of a web page.
bool FileWaitingInDataFolder();

// The running instance's pick-up: takes at most one hand-over file and opens
// its path in a tab or runs its switch. Does nothing while a pick-up runs or
// the instance's own command-line text is still pending. True when it took a
// file.
bool OpenThisFile(FormVexaState &state, Services &services, HandOverWindow &window);

// The file named on the command line (path, as the start read it), once the
// window is ready: when it names an existing file, it opens in a tab
// (BestandOpstartenTag becomes 1). A text that names no file, or a switch
// the start did not run, is dropped without a message (and without a tab).
// The housekeeping timer stays off meanwhile.
void OpenStartUpFile(FormVexaState &state, Services &services, HandOverWindow &window, const QString &path);
