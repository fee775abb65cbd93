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
#include <QFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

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

} // namespace

TEST(LibraryRoutesPage, RouteDownloadsAreTakenOverAndOthersIgnored)
{
    QTemporaryDir dir(TestHome() + "/librarydownload-XXXXXX");
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    const LibraryStandIns standIns = InstallLibraryStandIns(dir.path(), state, services);
    (void)standIns;
    ScriptedDialogs dialogs;
    DataFolderHost host;
    RegisterBrowserHost(&host);
    RegisterFieldPageFactory(BrowserFieldPageFactory(state));
    WriteMyProfileString("Google", "ChainCountry", "NL");
    WriteMyProfileString("Library", "Web", "0");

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
    RegisterFieldPageFactory({});
    RegisterBrowserHost(nullptr);
    PadDocCaption.clear();
}
