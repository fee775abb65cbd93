#pragma once
// The embedded browser engine: its one-time set-up, the browser components of
// the program's windows and their life from "no page" to "verified page", and
// the handlers every browser gets (navigation, pop-ups, page text, console,
// closing).
//
// A browser component keeps its state in Tag:
//   -2  set up without an address: no page
//   -1  created with an address and loading
//    0  a document is there but not yet verified
//   n>0 verified: its page text holds a channel marker; n is its number in the
//       run (never reused) and the index of its text in myFullHTMLs.

#include "BrowserRules.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

class QCoreApplication;
class QMenu;
class QWebEngineNewWindowRequest;
class BrowserWindowParent;

// The engine object of the process: the settings every browser shares.
class BrowserEngine
{
public:
    QString locale; // chosen by mySetCefLanguage at start-up
    // The profile every browser uses; made on first use (the application
    // object must exist by then). No disk cache, nothing kept after the run.
    QWebEngineProfile *profile();
    ~BrowserEngine();

private:
    QPointer<QWebEngineProfile> profile_;
};

extern BrowserEngine *GlobalCEFApp;

// Creates and configures GlobalCEFApp. Call once at program start, before the
// application object exists (the engine reads its command line then).
void CreateGlobalCEFApp();
// Ends the engine object; all browsers must be gone.
void DestroyGlobalCEFApp();
// The application object that ShutDownBrowserEngine deletes last; the program
// makes it on the heap and hands it over here.
void HandApplicationToEngine(QCoreApplication *application);
// Ends the browser engine and, after it, the application object: deletes
// every page and every view still there, then the profile and the engine
// object, then the application handed over (whose end stops the engine's
// helper processes). Installed as the process-end routine by
// CreateGlobalCEFApp, so MyHalt and KillTask run it; the program's main runs
// it too. Runs once.
void ShutDownBrowserEngine();
// The engine locale: the user's locale when the engine has its locale file,
// else its language when that file is there, else "en-US".
QString mySetCefLanguage();
// Makes the script extension object "myextension" available to every page.
void GlobalCEFApp_OnWebKitInitialized(QWebEngineProfile *profile);

// A browser component of a window.
class ChromiumBrowser : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit ChromiumBrowser(QObject *parent = nullptr);

    int Tag = -2;
    QString DefaultUrl;

    // A browser has been created inside a window parent (Tag was -1 once).
    bool browserCreated() const { return created_; }
    // A document has loaded in it since it was created (or the program's tab
    // page reported its map ready, which it does before its tiles are in).
    bool hasDocument() const { return created_ && documentPresent_; }
    // How many times the program's tab page reported "mapLoaded" on its
    // console: a wait for it wakes at once instead of at its next poll.
    int mapLoadedReports() const { return mapLoadedReports_; }
    // The count of those reports when the program last handed its data over.
    int mapLoadedHandedOver = 0;
    // How many times the tab page said that it changed a value the page
    // event pump reads. The page says so once after each question of the
    // program, so a page that has not said it since the pump last read it
    // has nothing new to report.
    int changeReports() const { return changeReports_; }
    // The window parent the browser was created in.
    BrowserWindowParent *windowParent() const { return parent_; }

    // Creates the browser inside parent and loads DefaultUrl.
    void createBrowser(BrowserWindowParent *parent);
    // Closes the browser: runs the before-close handler; the component is
    // back to "no page" (Tag -2).
    void CloseBrowser();

    // Set by setupChromiumBrowser: the program's handlers decide.
    bool handlersAttached = false;
    // Set by setupChromiumBrowser for a shown browser that has no document
    // yet: its window parent shows once the browser is created in it.
    bool showWhenCreated = false;
    // A page of a web site (the route library's website and routes pages):
    // its links and forms to web addresses are followed inside the page. The
    // program's own pages never lead their browser elsewhere.
    void setFollowsWebLinks(bool follows) { followsWebLinks_ = follows; }

    // Lets the engine drop the page's document while it is not shown: its
    // memory in the renderer goes, and its owner keeps what it shows. A page
    // not shown goes at once, a shown one as soon as it is hidden. Until it
    // is woken, the page is "loading" (Tag -1) and takes no messages.
    void letGo();
    // The page was let go (or is to go once hidden) and not woken since.
    bool letGone() const { return letGone_; }
    bool goesWhenHidden() const { return goesWhenHidden_; }
    // Loads the page that was let go again, from its address; its owner
    // hands it its document once it reports its map. False when the page
    // was not let go (one that was only to go stays as it is).
    bool wake();
    // What the page showed when it was let go, for its rebuild: its view as
    // the page gives it ("latlonzoom"; empty when unknown), the index of its
    // selected point (-1 for none) and where a point double-clicked onto its
    // map goes ("insertmode": empty, "after" or "before").
    QString leftView;
    int leftSelection = -1;
    QString leftInsertMode;
    // The page's route as the other tabs draw it ("separatedtracks"), read
    // as the page is let go, for them while it is.
    QString leftTracks;
    // Woken and not yet handed its document by its owner.
    bool rebuildDue = false;
    // The page's render process ended (it was killed, as in a logout, or it
    // crashed): the page answers nothing until it loads again.
    bool processGone() const { return processGone_; }

signals:
    // The tab page reported an event that the program answers at once
    // rather than at the next tick of its page event pump: "mapLoaded" (the
    // map is ready for the hand-over) or "panelWait" (the hand-over is drawn
    // and painted).
    void pageReported(const QString &field);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    bool created_ = false;
    bool documentPresent_ = false;
    bool programLoad_ = false; // a load of the program runs (its redirections may follow)
    bool followsWebLinks_ = false;
    bool letGone_ = false;
    bool goesWhenHidden_ = false;
    bool waking_ = false; // the reload of a woken page is the program's own
    bool processGone_ = false;
    int mapLoadedReports_ = 0;
    int changeReports_ = 0;
    BrowserWindowParent *parent_ = nullptr;
};

// The window control that shows a browser. Local files dropped on it are
// handed to the browser's navigation rule as dropped files.
class BrowserWindowParent : public QWebEngineView
{
    Q_OBJECT
public:
    explicit BrowserWindowParent(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // In the browser debug mode the page's menu offers "Inspect": the page's
    // developer tools in a window of their own, inside this process (no
    // remote-debugging port is ever opened).
    void contextMenuEvent(QContextMenuEvent *event) override;

public:
    // Adds "Inspect" to a context menu of this view.
    void AddInspectItem(QMenu *menu);
    // Opens (or brings back) the developer tools of this view's page.
    void ShowDevTools();
    // The window of the developer tools; nullptr while none was opened.
    QWebEngineView *devToolsWindow() const { return devTools_; }

private:
    QPointer<QWebEngineView> devTools_;
};

// The handlers every browser gets from setupChromiumBrowser.
class TMyChromium
{
public:
    TMyChromium() = delete;
    // Returns true to cancel the navigation.
    static bool myBeforeBrowse(ChromiumBrowser *browser, const QString &address, BrowseSource source);
    static void myBeforeClose(ChromiumBrowser *browser);
    // Returns true to refuse the pop-up.
    static bool myBeforePopup(ChromiumBrowser *browser, const QString &targetAddress, PopupKind kind,
                              bool userGesture);
    // Returns true to delay the close (the owner decides when it goes).
    static bool myClose(ChromiumBrowser *browser);
    static void myTextResultAvailable(ChromiumBrowser *browser, const QString &text);
    // Returns true when the line answered a channel message (it is then not
    // passed to the engine's console output).
    static bool myConsoleMessage(ChromiumBrowser *browser, const QString &message);
};

enum class BrowserAlign { None, Client };

// Prepares one browser component: handlers, settings, state -2; with an
// address also creates the browser in parent and loads it (state -1).
bool setupChromiumBrowser(ChromiumBrowser *browser, BrowserWindowParent *parent, BrowserAlign align,
                          bool visible, const QString &address);
// Shows an address in a browser, creating the browser in parent first when it
// has none yet (or is not verified); a verified browser keeps its number and
// its stored page text.
void myLoadURL(const QString &address, ChromiumBrowser *browser, BrowserWindowParent *parent);
// True when the browser is verified, verifying it first when needed (up to 11
// attempts, 900 ms apart). Callers pass 0 for count.
bool IsHtmlLoaded(ChromiumBrowser *browser, int count = 0);

// A link the user clicked in a page, as the page's click handler reports it:
// a web address of a route file is downloaded and opened in a tab, another
// web or mail address opens in the user's web browser.
void OpenLinkFromPage(const QString &address);

// Engine state of the run.
extern int myBrowserCount;                // browsers verified so far; never decreases
extern QStringList myFullHTMLs;           // page text of each verified browser at verification
extern QString myBrowserContent;          // last page text delivered ("[dataresult]" while waiting)
extern QString FileFromDragDropOnBrowser; // a dropped file waiting for the open-file timer

// The page text of a browser (bounded wait: empty when it does not come
// within 5 s or the browser goes away).
QString RequestPageText(ChromiumBrowser *browser);
