/*
 * Supplies the default host behind the browser bridge and the free functions that reach whichever
 * host is current. The default host opens nothing and closes nothing: its action methods only
 * append a line to calls, so the requests can be read back in order. A single pointer holds the
 * current host and is never null, so callers use it unchecked.
 */
#include "BrowserHost.h"

#include "BrowserRules.h"
#include "Dialogs.h"
#include "Language.h"

#include <QStandardPaths>

QString BrowserHost::dataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Vexa/";
}

bool BrowserHost::isOpenableFile(const QString &) const
{
    return false;
}

void BrowserHost::enableOpenFileTimer()
{
    calls.append("enableOpenFileTimer");
}

void BrowserHost::shellOpen(const QUrl &address)
{
    calls.append("shellOpen " + address.toString(QUrl::FullyEncoded));
}

void BrowserHost::postMainWindowClose()
{
    calls.append("postMainWindowClose");
}

void BrowserHost::restartAfterBrowserError(bool restart)
{
    calls.append(restart ? "restartAfterBrowserError yes" : "restartAfterBrowserError no");
}

namespace {
BrowserHost g_defaultHost;
BrowserHost *g_host = &g_defaultHost;
// Nothing sets this back, so the restart question is put at most once in a run.
bool g_restartOffered = false;
} // namespace

BrowserHost *CurrentBrowserHost()
{
    return g_host;
}

BrowserHost *RegisterBrowserHost(BrowserHost *host)
{
    // The old host goes back to the caller, who can register it again later. Only the pointer is
    // kept, so a registered host must outlive its registration.
    BrowserHost *old = g_host;
    g_host = host ? host : &g_defaultHost;
    return old;
}

void PrepRestartAfterBrowserError(const QString &)
{
    // Set before asking: the question runs the event loop, and channel
    // operations started meanwhile must not ask again.
    if (g_restartOffered)
        return;
    g_restartOffered = true;
    const int answer = myMessageBox(
        GetText(
            "Messages", "M80",
            "Due to an internal error Vexa cannot continue and must be restarted.____On reopening Vexa "
            "will also attempt to reopen all currently open files.____Click 'Yes' to restart Vexa.__Click "
            "'No' to close Vexa."),
        MsgBox::YesNo | MsgBox::IconInformation);
    // The host is looked up after the answer, so one registered while the question was open
    // receives it. Any answer but Yes counts as no restart.
    CurrentBrowserHost()->restartAfterBrowserError(answer == MsgBox::IdYes);
}

void ShellOpen(const QString &address)
{
    const QUrl url(address);
    if (!ShellOpenAllowed(url)) {
        qWarning("Refused to open %s outside the program", qPrintable(address));
        return;
    }
    CurrentBrowserHost()->shellOpen(url);
}
