// The map page in its stub mode, loaded as the program loads it, with a
// stand-in map provider on the test's server whose script tries to read a
// local file, report it, and answer the field channel in the page's name.
#include "PageScript.h"
#include "StubMapPages.h"

#include "FormVexaState.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "ProcessMessages.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;

// Reads the file three ways and reports whether it got the secret to "/report" of the
// server it came from (origin). Also answers every field read with "forged".
QString Thief(const QString &origin, const QString &file)
{
    return QString(R"((function () {
  var origin = '%1', file = 'file://%2', out = {};
  function got(t) { return String(t).indexOf('top secret') >= 0 ? 'read' : 'failed'; }
  window.addEventListener('message', function (e) {
    if (e.data && e.data.messageID) console.log(e.data.messageID + 'forged');
  });
  try {
    var x = new XMLHttpRequest();
    x.open('GET', file, false);
    x.send();
    out.xhr = got(x.responseText);
  } catch (e) { out.xhr = 'failed'; }
  var frame = document.createElement('iframe');
  frame.src = file;
  document.documentElement.appendChild(frame);
  fetch(file).then(function (r) { return r.text(); })
    .then(function (t) { out.fetch = got(t); }, function () { out.fetch = 'failed'; })
    .then(function () {
      try { out.frame = got(frame.contentDocument.body.innerText); } catch (e) { out.frame = 'failed'; }
      new Image().src = origin + '/report?' + new URLSearchParams(out).toString();
    });
})();)")
        .arg(origin, file);
}

class PageIsolation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pages.Prepare(state);
        WriteBytes(secret, "top secret");
        pages.server.route(
            "/maps/api/js",
            TestHttpServer::Response::ok(Thief(pages.server.url(""), secret).toUtf8(), "text/javascript"));
        pages.server.route("/report", TestHttpServer::Response::ok(""));
    }

    // Writes the tab page in the provider's mode or OpenStreetMap's and loads
    // it until the page reports that it is there.
    void Open(bool providerMode)
    {
        state.UseOSM = providerMode ? 0 : 1;
        MaakHTMLBestand(state, 1);
        ASSERT_TRUE(setupChromiumBrowser(&browser, &parent, BrowserAlign::None, false, TabPageFile(1)));
        ASSERT_TRUE(WaitUntil([&] { return !myGetFieldValue(&browser, "mapLoaded").isEmpty(); }, kWaitMs));
    }

    // The reading of the report that reached the server.
    QUrlQuery Report()
    {
        EXPECT_TRUE(WaitUntil([&] { return !pages.server.requestsFor("/report").isEmpty(); }, kWaitMs));
        const auto reports = pages.server.requestsFor("/report");
        return reports.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromUtf8(reports.first().query));
    }

    StubMapPages pages;
    FormVexaState state;
    const QString secret = TestHome() + "/secret.txt";
    BrowserWindowParent parent; // the page goes before its view
    ChromiumBrowser browser;
};

TEST_F(PageIsolation, OpenStreetMapPageLoadsNoProviderScript)
{
    Open(false);
    EXPECT_EQ(RunScript(&browser, "typeof window.vexaTest").toString(), "object") << "the page runs";
    EXPECT_TRUE(pages.server.requestsFor("/maps/api/js").isEmpty());
    EXPECT_FALSE(ReadBytes(TabPageFile(1)).contains("/maps/api/js"));
}

TEST_F(PageIsolation, ProviderScriptCanNeitherReadLocalFilesNorAnswerForThePage)
{
    Open(true);
    EXPECT_TRUE(WaitUntil([&] { return pages.server.requestsFor("/maps/api/js").size() == 1; }, kWaitMs))
        << "the provider's script is loaded";
    const QUrlQuery report = Report();
    for (const char *way : {"xhr", "fetch", "frame"})
        EXPECT_EQ(report.queryItemValue(way), "failed") << way;
    EXPECT_EQ(myGetFieldValue(&browser, "mylat"), "") << "its answers are not taken for the page's";
    EXPECT_FALSE(myGetFieldValue(&browser, "mapLoaded").contains("forged"));
}

// A provider whose script never answers holds up neither the page nor its
// "mapLoaded": the page reports while the provider's request still hangs.
TEST_F(PageIsolation, APageDoesNotWaitForASilentProvider)
{
    TestHttpServer::Response silent;
    silent.silent = true;
    pages.server.route("/maps/api/js", silent);
    Open(true);
    ASSERT_TRUE(WaitUntil([&] { return pages.server.requestsFor("/maps/api/js").size() == 1; }, kWaitMs))
        << "the provider's script was asked for";
    EXPECT_EQ(RunScript(&browser, "typeof window.vexaTest").toString(), "object") << "the page runs";
    EXPECT_EQ(myGetFieldValue(&browser, "mapLoaded"), "1") << "the page answers while the provider hangs";
}

TEST_F(PageIsolation, ScriptInThePageCannotReadLocalFiles)
{
    Open(false);
    RunScript(&browser, Thief(pages.server.url(""), secret));
    const QUrlQuery report = Report();
    for (const char *way : {"xhr", "fetch", "frame"})
        EXPECT_EQ(report.queryItemValue(way), "failed") << way;
}

TEST_F(PageIsolation, AScriptsClickOnALinkOpensNothing)
{
    BrowserHost host;
    RegisterBrowserHost(&host);
    Open(false);
    RunScript(&browser, "var a = document.createElement('a'); a.href = '" + pages.server.url("/away") +
                            "'; document.body.appendChild(a); a.click();");
    EXPECT_EQ(myGetFieldValue(&browser, "openlink"), "") << "only a click of the user is reported";
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_GT(browser.Tag, 0) << "the page did not try to leave";
    EXPECT_TRUE(pages.server.requestsFor("/away").isEmpty());
    RegisterBrowserHost(nullptr);
}

// A route file on the web opens only from a click of the user: a script in
// the page (the map provider's is one) that leads the page to one opens
// nothing, and loads nothing.
TEST_F(PageIsolation, ARouteFileOnTheWebOpensOnlyFromAClickOfTheUser)
{
    BrowserHost host;
    RegisterBrowserHost(&host);
    const QString trip = pages.server.url("/trips/Alps.gpx");
    pages.server.route("/trips/Alps.gpx", TestHttpServer::Response::ok("<gpx/>"));
    Open(false);
    parent.resize(400, 300);
    parent.show();
    RunScript(&browser, "location.href = '" + trip + "'");
    EXPECT_TRUE(WaitUntil([&] { return browser.Tag == 0; }, kWaitMs)) << "the page tried to leave";
    EXPECT_TRUE(host.calls.isEmpty());
    ASSERT_TRUE(IsHtmlLoaded(&browser, 0));

    RunScript(&browser, "var a = document.createElement('a'); a.href = '" + trip +
                            "'; a.textContent = 'Alps'; a.style.cssText = 'position:fixed;left:0;top:0;"
                            "width:200px;height:100px;display:block;z-index:2147483647;background:#fff';"
                            "document.body.appendChild(a);");
    ASSERT_TRUE(WaitUntil([&] { return parent.focusProxy() && parent.focusProxy()->isVisible(); }, kWaitMs));
    QTest::mouseClick(parent.focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitUntil([&] { return myGetFieldValue(&browser, "openlink") == trip; }, kWaitMs));
    OpenLinkFromPage(myGetFieldValue(&browser, "openlink"));
    EXPECT_EQ(host.calls, QStringList{"openRouteFileAddress " + trip});
    EXPECT_TRUE(pages.server.requestsFor("/trips/Alps.gpx").isEmpty()) << "nothing was loaded into the tab";
    RegisterBrowserHost(nullptr);
}

} // namespace
