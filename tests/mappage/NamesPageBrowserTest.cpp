// The names page in its own hidden browser, as the typed locations and the
// names of points reach it: positions are answered by the page, addresses by
// the search service of Options/GeocoderAddress (a stand-in on 127.0.0.1).
#include "NamesPageBrowser.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "PageResources.h"
#include "PageScheme.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include "TestHome.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Points the browser to the folder the test has filled, and declares no file openable.
class NamesPageHost : public BrowserHost
{
public:
    QString folder;
    QString dataFolder() const override { return folder; }
    bool isOpenableFile(const QString &) const override { return false; }
};

class NamesPageInBrowser : public ::testing::Test
{
protected:
    NamesPageHost host;
    FormVexaState state;
    TestHttpServer geocoder;
    QWidget window;

    void SetUp() override
    {
        // The trailing slash matters, because file names are appended to this folder directly.
        host.folder = TestHome() + "/.local/share/Vexa/";
        ASSERT_TRUE(QDir().mkpath(host.folder));
        PadDocCaption = host.folder;
        for (const char *name : {"Vexa_6.vxa", "Vexa_names.html"}) {
            // QFile::copy does not overwrite, so a file left from an earlier run would make the
            // copy fail.
            QFile::remove(host.folder + name);
            ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath(name), host.folder + name));
        }
        PageResourceContext context;
        context.PadDocCaption = host.folder;
        UnZipAll(context);
        RegisterBrowserHost(&host);
        geocoder.fallback([](const TestHttpServer::Request &request) {
            const QByteArray body = request.query.contains("q=Dam%201%2C%20Amsterdam")
                                        ? R"([{"lat":"52.3731","lon":"4.8932","display_name":"Dam"}])"
                                    : request.query.contains("q=Odd") ? R"([{"lat":"north","lon":"4.9"}])"
                                                                      : "[]";
            return TestHttpServer::Response::ok(body, "application/json")
                .header("Access-Control-Allow-Origin", "*");
        });
        window.show();
    }
    void TearDown() override
    {
        // Settings outlast a single test, and the test without a search service relies on no
        // address being left here.
        WriteMyProfileString("Options", "GeocoderAddress", "");
        RegisterBrowserHost(nullptr);
    }

    // The answer of the page in "thiscontent" to a query, as the dialog polls it.
    static QString Ask(NamesPage &page, const QString &query)
    {
        // The old answer is cleared before the query is set, otherwise the wait could end at once
        // on the previous one. After 30 seconds without an answer the result is empty, which
        // matches none of the expected texts.
        EXPECT_TRUE(page.mySetFieldValue("thiscontent", ""));
        EXPECT_TRUE(page.mySetFieldValue("thisaction2", query));
        QString answer;
        WaitUntil([&] { return !(answer = page.myGetFieldValue("thiscontent")).isEmpty(); }, 30000);
        return answer;
    }
};

TEST_F(NamesPageInBrowser, PositionsAndAddressesAreAnswered)
{
    WriteMyProfileString("Options", "GeocoderAddress", geocoder.url("/search"));
    std::unique_ptr<NamesPage> page = BrowserNamesPageFactory(state)(&window);
    ASSERT_TRUE(page);
    const struct
    {
        const char *query, *answer;
        // Whether the query may reach the search service. Positions and blank input must be
        // settled without a request, while text that only resembles a position is sent on as an
        // address.
        bool asked;
    } cases[] = {
        {"52.1, 4.3", "(52.10000, 4.30000)", false},
        {"Dam 1, Amsterdam", "(52.37310, 4.89320)", true},
        {"31U 447301", "LEEG", true}, // a malformed UTM reference the service does not know
        {"Odd", "LEEG", true},        // an answer that is no number
        {"", "LEEG", false},          // a line of blanks
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        geocoder.clearRequests();
        EXPECT_EQ(Ask(*page, c.query), c.answer);
        // Counts requests since the clearing above, so a repeated request for the same address
        // fails too.
        EXPECT_EQ(geocoder.requestsFor("/search").size(), c.asked ? 1 : 0);
    }
    geocoder.clearRequests();
    Ask(*page, "Dam 1, Amsterdam");
    ASSERT_EQ(geocoder.requests().size(), 1);
    EXPECT_EQ(geocoder.requests().first().query, "format=json&limit=1&q=Dam%201%2C%20Amsterdam");
}

TEST_F(NamesPageInBrowser, WithoutASearchServiceAddressesAreNotFound)
{
    std::unique_ptr<NamesPage> page = BrowserNamesPageFactory(state)(&window);
    ASSERT_TRUE(page);
    EXPECT_EQ(Ask(*page, "Dam 1, Amsterdam"), "LEEG");
    // Positions still work without the service: 30 minutes are half a degree and 15 minutes a
    // quarter, which gives 52.5 and 4.25.
    EXPECT_EQ(Ask(*page, "N52 30 0 E4 15 0"), "(52.50000, 4.25000)");
    // The server is running all the same, so a request sent in spite of the missing setting would
    // have been a visible mistake only at its address.
    EXPECT_TRUE(geocoder.requests().isEmpty());
}

} // namespace
