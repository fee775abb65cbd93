/*
 * Default answers for a bridge that runs without a main window: commands append a line to calls
 * and do nothing else, while questions return a fixed no or the standard data path. One file-level
 * pointer selects the host in use.
 */
#include "BrowserHost.h"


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

void BrowserHost::openRouteFileAddress(const QUrl &address)
{
    calls.append("openRouteFileAddress " + address.toString(QUrl::FullyEncoded));
}

void BrowserHost::postMainWindowClose()
{
    calls.append("postMainWindowClose");
}

void BrowserHost::restartAfterBrowserError(bool restart)
{
    calls.append(restart ? "restartAfterBrowserError yes" : "restartAfterBrowserError no");
}

bool BrowserHost::browserDebugMode() const
{
    return false;
}

namespace {
BrowserHost g_defaultHost;
BrowserHost *g_host = &g_defaultHost;
} // namespace

BrowserHost *CurrentBrowserHost()
{
    return g_host;
}

BrowserHost *RegisterBrowserHost(BrowserHost *host)
{
    BrowserHost *old = g_host;
    // Null selects the static default, so g_host stays non-null; the returned old host can be
    // passed back later to restore it.
    g_host = host ? host : &g_defaultHost;
    return old;
}
