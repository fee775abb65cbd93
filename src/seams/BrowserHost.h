#pragma once
// What the browser bridge (map pages) needs of the main window: opening a dropped file,
// the data folder, the shell's "open", closing the main window and the
// restart after a page error. The main window registers its own host; until
// then a default host answers and records every call, so the bridge works
// (and tests can watch it) without a main window.

#include <QString>
#include <QStringList>
#include <QUrl>

class BrowserHost
{
public:
    virtual ~BrowserHost() = default;

    // The data folder (ending in "/"); the system's own local pages live here.
    virtual QString dataFolder() const;
    // True when the file is one the system opens in a tab (by its ending).
    virtual bool isOpenableFile(const QString &name) const;
    // Starts the main window's one-shot open-file timer, which opens
    // FileFromDragDropOnBrowser in a tab.
    virtual void enableOpenFileTimer();
    // Opens an address in the user's default program (web browser, mail).
    // Only called with addresses that passed ShellOpenAllowed.
    virtual void shellOpen(const QUrl &address);
    // A page named a route or POI file on the web (an http or https address):
    // downloads it into the data folder's staging folder and opens it in a
    // tab, after the current event has been handled.
    virtual void openRouteFileAddress(const QUrl &address);
    // Posts a close request to the main window.
    virtual void postMainWindowClose();
    // After the restart question: with restart true writes the backup of the
    // open documents and starts a new instance; either way ends this one.
    virtual void restartAfterBrowserError(bool restart);
    // The user's browser debug mode (Main/BrowserDebug): a map page then
    // offers its developer tools in its context menu.
    virtual bool browserDebugMode() const;

    // Every call the default implementations received, e.g. "shellOpen https://x".
    QStringList calls;
};

// The host in use; never null (the default host until one is registered).
BrowserHost *CurrentBrowserHost();
// Registers a host and returns the one it replaces; nullptr restores the
// default. The caller keeps ownership.
BrowserHost *RegisterBrowserHost(BrowserHost *host);
