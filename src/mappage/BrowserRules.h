#pragma once
// The browser bridge's rules that need no browser: the engine's locale,
// which navigations and pop-ups a page may make, which addresses the shell
// may open, and when a page is one the program talks to.

#include <QString>
#include <QUrl>

class BrowserHost;

// The locale for the engine from a locale name such as "nl-NL" (or "nl_NL")
// and the folder of the engine's locale files: the name when "<name>.pak" is
// there, else its first two letters when that file is there, else "en-US".
// An empty name counts as "en-US".
QString ChooseBrowserLocale(const QString &localeName, const QString &localesFolder);

// The folder of the engine's own locale files.
QString BrowserLocalesFolder();

// True for a page text that holds one of the two channel markers
// ("frmdoaction" or "frmcontent_1", in any letter case).
bool IsChannelPage(const QString &pageText);

// The local path of a "file:///" address (percent escapes read as UTF-8
// bytes); empty for any other address.
QString LocalPathFromFileAddress(const QString &address);

// True when the last four characters of the address name a route or POI file.
bool IsRouteFileAddress(const QString &address);

// A web (http or https) address of a route file, by its last four characters.
bool IsWebRouteFileAddress(const QString &address);

// Only web and mail addresses are handed to the shell; a page can ask for any
// address, and everything else (local files, programs, custom schemes) is
// refused.
bool ShellOpenAllowed(const QUrl &address);
// Opens a web or mail address in the user's default program through the
// browser host; any other address is refused and logged (false).
bool ShellOpen(const QString &address);

// Where a navigation of a verified page's main frame comes from. The engine
// reports a link the user clicked and a script's "location.href = ..." the
// same way, so every navigation the page starts counts as the page's own.
enum class BrowseSource {
    Page,        // a link or a script of the page
    DroppedFile, // a file dropped onto the browser's window
};

// The before-browse decision for one navigation.
struct BrowseVerdict
{
    enum Action { None, OpenFile };
    bool cancel = true;
    Action action = None;
    QString argument; // the local file to open in a tab
    bool operator==(const BrowseVerdict &) const = default;
};

// The navigation rule. A page never leads its browser elsewhere, and nothing
// it leads to is opened: a script's navigation looks like a click, so a link
// is followed only through the page's own handler of real clicks (see
// OpenLinkFromPage). A dropped file is opened in a tab when the program opens
// files of its kind; the system's own local pages of the data folder
// ("vexa_*.html") are shown; anything else is refused.
BrowseVerdict DecideBeforeBrowse(const QString &address, BrowseSource source, const BrowserHost &host);

// The pop-up rule: every kind of new window the engine asks for (tab,
// background tab, pop-up, window) is refused; with a user gesture the target
// goes to the shell instead.
struct PopupVerdict
{
    bool refuse = true;
    bool shellOpen = false;
    bool operator==(const PopupVerdict &) const = default;
};
enum class PopupKind { NewWindow, NewTab, NewDialog, NewBackgroundTab };
PopupVerdict DecideBeforePopup(PopupKind kind, bool userGesture);
