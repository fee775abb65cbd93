// Downloads started on the library's routes page, in the real browser
// offscreen: a route file behind "/get_file.php?" is taken over and offered
// on the panel at the pointer, a ".pdf" is ignored, the site's plain links are
// followed, and the engine itself never writes a file.
#include "LibraryKit.h"
#include "ui/FormLibrary.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "FieldPageBrowser.h"
#include "FoundationLink.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

constexpr int kPageWaitMs = 60000;

class DataFolderHost : public BrowserHost
{
public:
    QString dataFolder() const override { return PadDocCaption; }
    bool isOpenableFile(const QString &) const override { return false; }
};

const char kRoutesPage[] = "<html><body style='margin:0'>"
                           "<a id='route' href='/krux/routes/get_file.php?id=12' download>Alps Tour</a>"
                           "<a id='manual' href='/krux/routes/manual.pdf' download>Manual</a>"
                           "<a id='plain' href='/krux/routes/get_file.php?id=13'>Alps Tour</a>"
                           "<a id='next' href='/krux/routes/next.html'>More routes</a>"
                           "</body></html>";

bool RunScript(QWebEngineView *view, const QString &script)
{
    bool done = false, result = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toBool();
        done = true;
    });
    WaitUntil([&] { return done; }, kPageWaitMs);
    return result;
}

// The library's surroundings with the real browser pages: the stand-ins of
// the other services, a data folder of its own, no website list.
struct BrowserLibrary
{
    explicit BrowserLibrary(const QString &chainCountry)
    {
        RegisterBrowserHost(&host);
        RegisterFieldPageFactory(BrowserFieldPageFactory(state));
        WriteMyProfileString("Google", "ChainCountry", chainCountry);
        WriteMyProfileString("Library", "Web", "0");
    }
    ~BrowserLibrary()
    {
        RegisterFieldPageFactory({});
        RegisterBrowserHost(nullptr);
        WriteMyProfileString("Google", "ChainCountry", "");
        PadDocCaption.clear();
    }
    QTemporaryDir dir{TestHome() + "/librarybrowser-XXXXXX"};
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    LibraryStandIns standIns = InstallLibraryStandIns(dir.path(), state, services);
    ScriptedDialogs dialogs;
    DataFolderHost host;
};

} // namespace

TEST(LibraryRoutesPage, RouteDownloadsAreTakenOverAndOthersIgnored)
{
    BrowserLibrary library("NL");
    FormVexaState &state = library.state;
    Services &services = library.services;
    const QTemporaryDir &dir = library.dir;

    TestHttpServer server;
    server.route("/krux/routes/vexa_en.php", TestHttpServer::Response::ok(kRoutesPage, "text/html"));
    server.route("/krux/routes/get_file.php", TestHttpServer::Response::ok("800000|4600000|Start|4|\r\n")
                                                  .header("Content-Disposition", "attachment; filename=\"Alps Tour.itn\""));
    server.route("/krux/routes/Alps Tour.itn", TestHttpServer::Response::ok("800000|4600000|Start|4|\r\n"));
    server.route("/krux/routes/next.html", TestHttpServer::Response::ok("<html><body>More</body></html>", "text/html"));
    server.route("/krux/routes/manual.pdf", TestHttpServer::Response::ok("%PDF-1.4", "application/pdf"));
    server.route("/krux/", TestHttpServer::Response::ok("ok"));
    state.lblInternetPagina.Caption = server.url("/krux/");
    const QString downloads = dir.path() + "/engine-downloads";
    GlobalCEFApp->profile()->setDownloadPath(downloads);

    {
        TFormLibrary form(state, services);
        form.resize(900, 600);
        form.PageControl1->setCurrentIndex(3);
        form.show();
        auto *view = qobject_cast<QWebEngineView *>(form.routesPage()->view());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitUntil(
            [&] { return RunScript(view, "document.getElementById('route') !== null"); }, kPageWaitMs));

        // The pointer near the lower right corner of the page.
        QWidget *area = form.TabSheet4;
        QCursor::setPos(area->mapToGlobal(QPoint(area->width() - 3, area->height() - 3)));
        ASSERT_TRUE(RunScript(view, "document.getElementById('route').click(); true"));
        ASSERT_TRUE(WaitUntil([&] { return !form.PanelDownload2->isHidden(); }, kPageWaitMs));
        EXPECT_EQ(form.lblDownloadFile, server.url("/krux/routes/Alps%20Tour.itn"));
        const QRect panel = form.PanelDownload2->geometry();
        EXPECT_TRUE(area->rect().contains(panel)) << panel.x() << "," << panel.y();
        EXPECT_GT(panel.bottom(), area->height() - panel.height() - 4);

        // A ".pdf" does nothing and hides the panel.
        ASSERT_TRUE(RunScript(view, "document.getElementById('manual').click(); true"));
        ASSERT_TRUE(WaitUntil([&] { return form.PanelDownload2->isHidden(); }, kPageWaitMs));
        EXPECT_FALSE(form.Timer4->isActive());

        // The site is browsed by its plain links: a route file behind one is
        // taken over too, and a page of the site is shown in the tab.
        ASSERT_TRUE(RunScript(view, "document.getElementById('plain').click(); true"));
        ASSERT_TRUE(WaitUntil([&] { return !form.PanelDownload2->isHidden(); }, kPageWaitMs));
        EXPECT_EQ(form.lblDownloadFile, server.url("/krux/routes/Alps%20Tour.itn"));
        ASSERT_TRUE(RunScript(view, "document.getElementById('next').click(); true"));
        EXPECT_TRUE(WaitUntil([&] { return view->url().path() == "/krux/routes/next.html"; }, kPageWaitMs));
        form.reject();
    }
    EXPECT_TRUE(QDir(downloads).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// The chain-route page as the stand-in data server serves its parts, in the
// real browser offscreen: the library opens on it while no country was chosen,
// the countries and the chosen country's routes are drawn (the lists the
// program writes in are not shown as text), another country shows its routes
// and is kept, and a route's open button opens it in a tab.
TEST(LibraryChainPage, TheStandInsPartsDrawCountriesAndRoutesAndARouteOpens)
{
    BrowserLibrary library("");
    FormVexaState &state = library.state;
    Services &services = library.services;
    const LibraryStandIns &standIns = library.standIns;
    ASSERT_TRUE(QFile::copy(VEXA_MAP_SCRIPT, PadDocCaption + "Vexa_Map.js"));

    TestHttpServer server;
    server.serveFolder("/", VEXA_SERVER_FOLDER);
    state.lblInternetPagina.Caption = server.url("/krux/");
    state.ChainPath = server.url("/vexadata/chainroute/");
    {
        TFormLibrary form(state, services);
        form.resize(900, 600);
        form.show();
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet3) << "no country chosen yet";
        ASSERT_TRUE(form.chainPage());
        auto *view = qobject_cast<QWebEngineView *>(form.chainPage()->view());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return RunScript(view, "document.querySelectorAll('#countries option').length === 2"); },
                              kPageWaitMs));
        EXPECT_TRUE(RunScript(view, "document.body.innerText.indexOf('|') < 0")) << "no raw list on the page";
        EXPECT_TRUE(RunScript(view, "document.getElementById('routes').innerText.indexOf('Veluwe Chain') >= 0"));

        ASSERT_TRUE(RunScript(view, "var c = document.getElementById('countries'); c.value = 'Germany';"
                                    "c.dispatchEvent(new Event('change')); true"));
        ASSERT_TRUE(WaitUntil(
            [&] { return RunScript(view, "document.getElementById('routes').innerText.indexOf('Black Forest Chain') >= 0"); },
            kPageWaitMs));
        EXPECT_TRUE(WaitUntil([] { return GetMyProfileString("Google", "ChainCountry", "") == "Germany"; }, kPageWaitMs));

        ASSERT_TRUE(RunScript(view, "document.querySelector('#routes button[data-action=open]').click(); true"));
        ASSERT_TRUE(WaitUntil([&] { return !standIns.routeFiles->documents.empty(); }, kPageWaitMs));
        EXPECT_TRUE(standIns.routeFiles->calls.join(' ').contains("Black Forest Chain.itn"))
            << standIns.routeFiles->calls.join(' ').toStdString();
        form.reject();
    }
}

