#include "Browser.h"

#include "BrowserHost.h"
#include "OsWrappers.h"
#include "PageRendering.h"
#include "PageScheme.h"
#include "ProcessMessages.h"
#include "StageLog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <malloc.h>

#include <memory>
#include <optional>
#include <utility>

BrowserEngine *GlobalCEFApp = nullptr;
int myBrowserCount = 0;
QStringList myFullHTMLs;
QString myBrowserContent;
QString FileFromDragDropOnBrowser;

namespace {

const QLatin1String kContentWaiting("[dataresult]");

// Every page and view the program made, so the engine's end finds the ones
// still there wherever they are owned.
QList<QPointer<QObject>> &LivePages()
{
    static QList<QPointer<QObject>> pages;
    return pages;
}
QList<QPointer<QObject>> &LiveViews()
{
    static QList<QPointer<QObject>> views;
    return views;
}
void Remember(QList<QPointer<QObject>> &list, QObject *object)
{
    list.removeAll(nullptr);
    list.append(object);
}
void DeleteAll(QList<QPointer<QObject>> &list)
{
    const QList<QPointer<QObject>> objects = std::exchange(list, {});
    for (const QPointer<QObject> &object : objects)
        delete object.data();
}

QPointer<QCoreApplication> g_application;
constexpr int kVerifyPauseMs = 900;
constexpr int kVerifyLastCount = 20;
constexpr int kPageTextWaitMs = 5000;
constexpr int kTrimAfterLetGoMs = 1000;

void AppendChromiumFlags(const QByteArray &flags)
{
    QByteArray all = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!all.isEmpty())
        all += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", all + flags);
}

// True when a console line comes from a file of the program's own pages.
bool IsOwnPageScript(const QString &sourceID)
{
    return !LocalPathOfPage(QUrl(sourceID)).isEmpty();
}

PopupKind ToPopupKind(QWebEngineNewWindowRequest::DestinationType destination)
{
    switch (destination) {
    case QWebEngineNewWindowRequest::InNewTab:
        return PopupKind::NewTab;
    case QWebEngineNewWindowRequest::InNewDialog:
        return PopupKind::NewDialog;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
        return PopupKind::NewBackgroundTab;
    case QWebEngineNewWindowRequest::InNewWindow:
        break;
    }
    return PopupKind::NewWindow;
}

// The user switched the engine's sandbox off (its environment variable or
// its flag among the engine's flags).
bool SandboxSwitchedOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        .split(u' ', Qt::SkipEmptyParts)
        .contains(QStringLiteral("--no-sandbox"));
}

} // namespace

// --- Engine -------------------------------------------------------------

QWebEngineProfile *BrowserEngine::profile()
{
    if (!profile_) {
        // A profile without a storage name keeps everything in memory: no
        // disk cache, no cookies or site data left after the run.
        profile_ = new QWebEngineProfile(qApp);
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setSpellCheckEnabled(false);
        if (!locale.isEmpty())
            profile_->setHttpAcceptLanguage(locale);
        GlobalCEFApp_OnWebKitInitialized(profile_);
        InstallPageScheme(profile_);
    }
    return profile_;
}

BrowserEngine::~BrowserEngine()
{
    delete profile_.data();
}

void CreateGlobalCEFApp()
{
    if (GlobalCEFApp)
        return;
    GlobalCEFApp = new BrowserEngine;
    GlobalCEFApp->locale = mySetCefLanguage();
    SetProcessEndRoutine(ShutDownBrowserEngine);
    RegisterPageScheme();
    if (QCoreApplication::instance()) {
        qWarning("The browser engine was set up after the application started; its defaults apply");
        return;
    }
    PrepareRenderingBeforeApplication();
    // WebRTC may only use proxied connections, so a page cannot learn the
    // machine's local addresses. The program's pages are one site (the page
    // scheme's one host) of one trust level: all of them, whichever tab or
    // window shows them, live in one renderer process rather than one each.
    // Every other site keeps processes of its own, its frames included.
    // The engine's helpers that run without a sandbox (the network service
    // among them) run inside this process, so the second, unsandboxed zygote
    // would only hold memory (about 50 MiB resident); one that is ever needed
    // is started directly. Sandboxed processes keep their zygote.
    // The pages' script engine keeps its heaps small (with ten tabs open the
    // renderer's anonymous memory about halves): the map scripts are small
    // and spend their time drawing, not in long script runs.
    AppendChromiumFlags("--lang=" + GlobalCEFApp->locale.toLatin1() +
                        " --force-webrtc-ip-handling-policy=disable_non_proxied_udp --process-per-site"
                        " --no-unsandboxed-zygote --js-flags=--optimize-for-size");
    // Without the sandbox (the user chose so) the sandboxed zygote has nothing
    // to set up: the renderer is started directly, and the zygote's memory
    // (about 50 MiB resident) is not held for it.
    if (SandboxSwitchedOff())
        AppendChromiumFlags("--no-zygote");
}

void DestroyGlobalCEFApp()
{
    delete GlobalCEFApp;
    GlobalCEFApp = nullptr;
}

void HandApplicationToEngine(QCoreApplication *application)
{
    g_application = application;
}

void ShutDownBrowserEngine()
{
    SetProcessEndRoutine(nullptr);
    // The pages go before their views, and both before the profile: the
    // engine's context ends with the application object and must find no
    // page or profile left.
    DeleteAll(LivePages());
    DeleteAll(LiveViews());
    DestroyGlobalCEFApp();
    delete g_application.data();
}

QString mySetCefLanguage()
{
    const QLocale system = QLocale::system();
    const QString name = system.language() == QLocale::C ? QString() : system.name();
    return ChooseBrowserLocale(name, BrowserLocalesFolder());
}

void GlobalCEFApp_OnWebKitInitialized(QWebEngineProfile *profile)
{
    // Page scripts may call these two freely; nothing in the program listens
    // to what they send.
    QWebEngineScript script;
    script.setName("myextension");
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode("if (!window.myextension) {\n"
                         "  window.myextension = {\n"
                         "    mouseover: function (text) {},\n"
                         "    sendresulttobrowser: function (message, name) {}\n"
                         "  };\n"
                         "}\n");
    profile->scripts()->insert(script);
    if (profile->scripts()->find("myextension").isEmpty())
        qInfo("There was an error registering the JavaScript extension!");
    else
        qInfo("JavaScript extension registered successfully!");
}

// --- Browser component --------------------------------------------------

namespace {
QWebEngineProfile *EngineProfile()
{
    if (!GlobalCEFApp)
        CreateGlobalCEFApp();
    return GlobalCEFApp->profile();
}
} // namespace

ChromiumBrowser::ChromiumBrowser(QObject *parent) : QWebEnginePage(EngineProfile(), parent)
{
    Remember(LivePages(), this);
    // The program's pages come through the page scheme; nothing shown here
    // may read local files.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        StageLog(QStringLiteral("page loading ") + url().fileName());
        processGone_ = false;
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        StageLog(QStringLiteral("page process gone ") + url().fileName());
        processGone_ = true;
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        StageLog(QStringLiteral("page loaded ") + url().fileName());
        programLoad_ = false;
        if (created_)
            documentPresent_ = true;
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        if (handlersAttached)
            TMyChromium::myBeforePopup(this, request.requestedUrl().toString(QUrl::FullyEncoded),
                                       ToPopupKind(request.destination()), request.isUserInitiated());
    });
    connect(this, &QWebEnginePage::windowCloseRequested, this, [this] {
        if (handlersAttached)
            TMyChromium::myClose(this);
    });
    connect(this, &QWebEnginePage::visibleChanged, this, [this](bool visible) {
        if (!visible && goesWhenHidden_)
            letGo();
    });
}

void ChromiumBrowser::letGo()
{
    if (!created_ || letGone_)
        return;
    if (isVisible()) {
        goesWhenHidden_ = true;
        return;
    }
    goesWhenHidden_ = false;
    letGone_ = true;
    documentPresent_ = false;
    Tag = -1;
    setLifecycleState(LifecycleState::Discarded);
    StageLog(QStringLiteral("page let go ") + url().fileName());
    // The engine frees the page's memory in this process soon after; what
    // the allocator keeps of it goes back to the system.
    QTimer::singleShot(kTrimAfterLetGoMs, [] { malloc_trim(0); });
}

bool ChromiumBrowser::wake()
{
    goesWhenHidden_ = false;
    if (!letGone_)
        return false;
    letGone_ = false;
    waking_ = true;
    programLoad_ = true;
    // An active page that was discarded loads its address again.
    setLifecycleState(LifecycleState::Active);
    return true;
}

void ChromiumBrowser::createBrowser(BrowserWindowParent *parent)
{
    // A load of its own takes the place of a page that was let go.
    goesWhenHidden_ = letGone_ = waking_ = false;
    created_ = true;
    documentPresent_ = false;
    parent_ = parent;
    if (parent && parent->page() != this)
        parent->setPage(this);
    if (parent && std::exchange(showWhenCreated, false))
        parent->show();
    load(BrowserAddress(DefaultUrl));
}

void ChromiumBrowser::CloseBrowser()
{
    if (!created_)
        return;
    if (handlersAttached)
        TMyChromium::myBeforeClose(this);
    created_ = false;
    documentPresent_ = false;
    goesWhenHidden_ = letGone_ = waking_ = false;
    Tag = -2;
    load(QUrl("about:blank"));
}

bool ChromiumBrowser::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!handlersAttached)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // The reload of a woken page, of the address it had.
    if (isMainFrame && std::exchange(waking_, false) && url == this->url()) {
        programLoad_ = true;
        return true;
    }
    if (!isMainFrame)
        // Frames inside a page never reach local files.
        return !url.isLocalFile();
    switch (type) {
    case NavigationTypeTyped:
        // Only the program's own loads (load(), setUrl()) arrive as typed.
        programLoad_ = true;
        return true;
    case NavigationTypeRedirect:
        // The server's answer to a load of the program.
        return programLoad_;
    case NavigationTypeReload:
        if (url == this->url())
            return true;
        break;
    case NavigationTypeLinkClicked:
    case NavigationTypeFormSubmitted:
    case NavigationTypeBackForward:
    case NavigationTypeOther:
        break;
    }
    // The page tried to lead its browser elsewhere: it is no longer trusted to
    // speak for the program until it is verified again.
    if (Tag > 0)
        Tag = 0;
    if (followsWebLinks_ && (url.scheme() == u"https" || url.scheme() == u"http")) {
        // A web site's own browsing; its server's redirections may follow.
        programLoad_ = true;
        return true;
    }
    TMyChromium::myBeforeBrowse(this, url.toString(QUrl::FullyEncoded), BrowseSource::Page);
    return false;
}

QWebEnginePage *ChromiumBrowser::createWindow(WebWindowType)
{
    // Every kind of new window is refused (the pop-up handler has opened the
    // target in the web browser when the user asked for it).
    return nullptr;
}

void ChromiumBrowser::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                               int lineNumber, const QString &sourceID)
{
    // The page's own stage lines ("vexa-stage <its time> <what>") go to the
    // stage log (benchmarks), nowhere else.
    if (message.startsWith(QLatin1String("vexa-stage ")) && IsOwnPageScript(sourceID)) {
        const QString line = message.mid(11);
        const qsizetype blank = line.indexOf(u' ');
        bool timed = false;
        const qint64 when = blank < 0 ? 0 : QStringView(line).first(blank).toLongLong(&timed);
        if (timed)
            StageLogAt(when, QStringLiteral("page ") + line.mid(blank + 1));
        return;
    }
    // The tab page's report that its map is ready (from the page's own files
    // only): its document is there, though images such as map tiles may
    // still be loading, or never answer on a network that is down.
    if (message == QLatin1String("vexa-mapLoaded") && IsOwnPageScript(sourceID)) {
        if (created_)
            documentPresent_ = true;
        ++mapLoadedReports_;
        emit pageReported(QStringLiteral("mapLoaded"));
        return;
    }
    // The hand-over is drawn and painted: the loading cover may go.
    if (message == QLatin1String("vexa-panelWait") && IsOwnPageScript(sourceID)) {
        emit pageReported(QStringLiteral("panelWait"));
        return;
    }
    // A value the page event pump reads has changed.
    if (message == QLatin1String("vexa-changed") && IsOwnPageScript(sourceID)) {
        ++changeReports_;
        return;
    }
    // Channel answers count only from the page's own files; a script from
    // elsewhere (a provider's, say) cannot answer in the page's name.
    if (handlersAttached && IsOwnPageScript(sourceID) && TMyChromium::myConsoleMessage(this, message))
        return;
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

// --- Window parent ------------------------------------------------------

namespace {
QString FirstLocalFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}
} // namespace

BrowserWindowParent::BrowserWindowParent(QWidget *parent) : QWebEngineView(parent)
{
    Remember(LiveViews(), this);
    setAcceptDrops(true);
}

void BrowserWindowParent::dragEnterEvent(QDragEnterEvent *event)
{
    if (FirstLocalFile(event->mimeData()).isEmpty())
        return QWebEngineView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void BrowserWindowParent::dragMoveEvent(QDragMoveEvent *event)
{
    if (FirstLocalFile(event->mimeData()).isEmpty())
        return QWebEngineView::dragMoveEvent(event);
    event->acceptProposedAction();
}

void BrowserWindowParent::dropEvent(QDropEvent *event)
{
    const QString path = FirstLocalFile(event->mimeData());
    auto *browser = qobject_cast<ChromiumBrowser *>(page());
    if (path.isEmpty() || !browser || !browser->handlersAttached)
        return QWebEngineView::dropEvent(event);
    event->acceptProposedAction();
    // The engine turns a dropped file into a navigation without a user
    // gesture; the navigation rule decides what happens to it.
    const QString address = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (!TMyChromium::myBeforeBrowse(browser, address, BrowseSource::DroppedFile))
        browser->load(BrowserAddress(path));
}

void BrowserWindowParent::contextMenuEvent(QContextMenuEvent *event)
{
    if (!CurrentBrowserHost()->browserDebugMode())
        return QWebEngineView::contextMenuEvent(event);
    QMenu *menu = createStandardContextMenu();
    AddInspectItem(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void BrowserWindowParent::AddInspectItem(QMenu *menu)
{
    menu->addSeparator();
    QAction *inspect = menu->addAction(QStringLiteral("Inspect"));
    inspect->setObjectName(QStringLiteral("Inspect"));
    connect(inspect, &QAction::triggered, this, &BrowserWindowParent::ShowDevTools);
}

void BrowserWindowParent::ShowDevTools()
{
    if (!devTools_) {
        // A window of its own, shown by the engine inside this process.
        auto *tools = new BrowserWindowParent();
        tools->setObjectName(QStringLiteral("DevTools"));
        tools->setAttribute(Qt::WA_DeleteOnClose);
        tools->setAcceptDrops(false);
        tools->setWindowTitle(QStringLiteral("Inspect - ") +
                              (title().isEmpty() ? url().toString() : title()));
        QWebEngineProfile *profile = GlobalCEFApp ? GlobalCEFApp->profile() : page()->profile();
        auto *toolsPage = new QWebEnginePage(profile, tools);
        tools->setPage(toolsPage);
        page()->setDevToolsPage(toolsPage);
        tools->resize(900, 600);
        connect(this, &QObject::destroyed, tools, &QWidget::close);
        devTools_ = tools;
    }
    devTools_->show();
    devTools_->raise();
    devTools_->activateWindow();
}

// --- Handlers -----------------------------------------------------------

bool TMyChromium::myBeforeBrowse(ChromiumBrowser *, const QString &address, BrowseSource source)
{
    const BrowseVerdict verdict = DecideBeforeBrowse(address, source, *CurrentBrowserHost());
    switch (verdict.action) {
    case BrowseVerdict::OpenFile:
        FileFromDragDropOnBrowser = verdict.argument;
        CurrentBrowserHost()->enableOpenFileTimer();
        break;
    case BrowseVerdict::None:
        break;
    }
    return verdict.cancel;
}

void TMyChromium::myBeforeClose(ChromiumBrowser *browser)
{
    if (browser->objectName() == "ChromiumVexaMain")
        CurrentBrowserHost()->postMainWindowClose();
}

bool TMyChromium::myBeforePopup(ChromiumBrowser *, const QString &targetAddress, PopupKind kind,
                                bool userGesture)
{
    const PopupVerdict verdict = DecideBeforePopup(kind, userGesture);
    if (verdict.shellOpen)
        ShellOpen(targetAddress);
    return verdict.refuse;
}

bool TMyChromium::myClose(ChromiumBrowser *browser)
{
    return browser->browserCreated();
}

void TMyChromium::myTextResultAvailable(ChromiumBrowser *, const QString &text)
{
    myBrowserContent = text;
}

// --- Set-up, loading, verification ---------------------------------------

bool setupChromiumBrowser(ChromiumBrowser *browser, BrowserWindowParent *parent, BrowserAlign align,
                          bool visible, const QString &address)
{
    if (!browser || !parent)
        return false;
    browser->Tag = -2;
    if (align == BrowserAlign::Client && parent->parentWidget()) {
        QWidget *outer = parent->parentWidget();
        if (!outer->layout()) {
            auto *layout = new QVBoxLayout(outer);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        outer->layout()->addWidget(parent);
    }
    // A window parent shown without a page of its own would make the engine's
    // default page, and a renderer process for its empty document: one
    // without a document yet shows once the browser is created in it.
    parent->setVisible(visible && !address.isEmpty());
    browser->showWhenCreated = visible && address.isEmpty();
    browser->settings()->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    browser->handlersAttached = true;
    if (!address.isEmpty()) {
        browser->DefaultUrl = address;
        browser->createBrowser(parent);
        browser->Tag = -1;
    }
    return true;
}

void myLoadURL(const QString &address, ChromiumBrowser *browser, BrowserWindowParent *parent)
{
    if (!browser)
        return;
    if (parent && browser->Tag <= 0) {
        browser->DefaultUrl = address;
        browser->createBrowser(parent);
        browser->Tag = -1;
    } else if (browser->browserCreated()) {
        browser->load(BrowserAddress(address));
    }
}

QString RequestPageText(ChromiumBrowser *browser)
{
    QPointer<ChromiumBrowser> alive(browser);
    auto result = std::make_shared<std::optional<QString>>();
    myBrowserContent = kContentWaiting;
    browser->toHtml([result, alive](const QString &text) {
        *result = text;
        if (alive)
            TMyChromium::myTextResultAvailable(alive, text);
    });
    // Each request waits for its own answer, so that nested verifications of
    // two browsers cannot take each other's text.
    WaitUntil([&] { return result->has_value() || !alive || alive->processGone(); }, kPageTextWaitMs);
    return result->value_or(QString());
}

bool IsHtmlLoaded(ChromiumBrowser *browser, int count)
{
    // A page let go takes no messages until it is woken, nor one whose
    // render process is gone until it loads again.
    if (!browser || browser->Tag == -2 || browser->letGone() || browser->processGone())
        return false;
    if (browser->Tag > 0)
        return true;
    QPointer<ChromiumBrowser> alive(browser);
    ProcessMessagesPause pause;
    bool documentAwaited = false;
    for (;;) {
        if (browser->hasDocument()) {
            browser->Tag = 0;
            const QString text = RequestPageText(browser);
            if (!alive || browser->Tag == -2)
                return false;
            // A nested call may have verified it while this one waited.
            if (browser->Tag > 0)
                return true;
            if (IsChannelPage(text)) {
                browser->Tag = ++myBrowserCount;
                while (myFullHTMLs.size() <= browser->Tag)
                    myFullHTMLs.append(QString());
                myFullHTMLs[browser->Tag] = text;
                return true;
            }
        }
        if (++count > kVerifyLastCount)
            return false;
        // A page still loading is verified as soon as its document is there,
        // not at the end of the pause; that short wait (once a call) does not
        // count as one of the attempts.
        const bool awaitDocument = !browser->hasDocument() && !documentAwaited;
        WaitUntil(
            [&] {
                return !alive || browser->Tag > 0 || browser->Tag == -2 || browser->processGone() ||
                       (awaitDocument && browser->hasDocument());
            },
            kVerifyPauseMs);
        if (!alive || browser->Tag == -2 || browser->processGone())
            return false;
        if (browser->Tag > 0)
            return true;
        if (awaitDocument && browser->hasDocument()) {
            documentAwaited = true;
            --count;
            continue;
        }
        ++count;
    }
}

void OpenLinkFromPage(const QString &address)
{
    // A route file on the web is downloaded and opened in a tab.
    if (IsWebRouteFileAddress(address))
        CurrentBrowserHost()->openRouteFileAddress(QUrl(address));
    else
        ShellOpen(address);
}
