#include "MyProxy.h"
#include "FakePollingTimers.h"
#include "InetFile.h"
#include "ProxyEnvironment.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Response = TestHttpServer::Response;

// "direct" or "host:port" of the proxy a request to address takes.
QString Route(const char *address)
{
    const QNetworkProxy proxy = ProxyForUrl(QUrl(QString::fromLatin1(address)));
    if (proxy.type() == QNetworkProxy::NoProxy)
        return QStringLiteral("direct");
    return QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
}

class MyProxyTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearProxyEnvironment(); }
    void TearDown() override { ClearProxyEnvironment(); }
};

TEST_F(MyProxyTest, ASetProxyServesAllButLocalAddresses)
{
    SetProxy("proxy.example:8080");
    struct Case
    {
        const char *address;
        const char *route;
    } cases[] = {
        {"http://files.example.com/a", "proxy.example:8080"},
        {"https://files.example.com/a", "proxy.example:8080"},
        {"http://local.example.com/", "proxy.example:8080"}, // "local" is no host name
        {"http://10.1.2.3/", "proxy.example:8080"},
        {"http://[2001:db8::1]/", "proxy.example:8080"},
        {"http://169.254.10.20/dav/", "direct"}, // a navigator at its link-local address
        {"http://[fe80::1]/", "direct"},
        {"http://127.0.0.1:8000/", "direct"},
        {"http://127.9.9.9/", "direct"},
        {"http://[::1]/", "direct"},
        {"http://localhost:8000/", "direct"},
        {"http://navigator/", "direct"}, // a name without a dot
        {"http://local/", "direct"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Route(c.address), c.route) << c.address;
}

TEST_F(MyProxyTest, ServerTextsInTheUsualForms)
{
    struct Case
    {
        const char *server;
        const char *httpRoute;
        const char *httpsRoute;
    } cases[] = {
        {"proxy.example:3128", "proxy.example:3128", "proxy.example:3128"},
        {"http://user:secret@proxy.example:3128/", "proxy.example:3128", "proxy.example:3128"},
        {"proxy.example", "proxy.example:80", "proxy.example:80"},
        {"http=plain.example:1;https=secure.example:2", "plain.example:1", "secure.example:2"},
        {"", "direct", "direct"},
    };
    for (const Case &c : cases) {
        SetProxy(c.server);
        EXPECT_EQ(Route("http://files.example.com/"), c.httpRoute) << c.server;
        EXPECT_EQ(Route("https://files.example.com/"), c.httpsRoute) << c.server;
    }
    SetProxy("http://user:secret@proxy.example:3128/");
    const QNetworkProxy proxy = ProxyForUrl(QUrl("http://files.example.com/"));
    EXPECT_EQ(proxy.user(), "user");
    EXPECT_EQ(proxy.password(), "secret");
}

TEST_F(MyProxyTest, TheUsersConfigurationAppliesWhenNoneIsSet)
{
    qputenv("http_proxy", "http://plain.example:3128/");
    qputenv("HTTPS_PROXY", "secure.example:3129");
    qputenv("no_proxy", ".intranet.example, 10.0.0.0/8,exact.example");
    struct Case
    {
        const char *address;
        const char *route;
    } cases[] = {
        {"http://files.example.com/", "plain.example:3128"},
        {"https://files.example.com/", "secure.example:3129"},
        {"http://intranet.example/", "direct"},
        {"http://www.intranet.example/", "direct"},
        {"http://10.20.30.40/", "direct"},
        {"http://exact.example/", "direct"},
        {"http://notexact.example/", "plain.example:3128"},
        {"http://169.254.1.1/", "direct"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Route(c.address), c.route) << c.address;

    SetProxy("set.example:1"); // the set proxy wins over the configuration ...
    EXPECT_EQ(Route("http://intranet.example/"), "set.example:1");
    SetProxy(""); // ... until it is cleared
    EXPECT_EQ(Route("http://files.example.com/"), "plain.example:3128");
}

TEST_F(MyProxyTest, LookUpGivesTheStaticConfiguration)
{
    TProxyInfo info{"stale", "stale", true};
    EXPECT_EQ(GetProxyInfo("https://www.example.com/", info), 0u);
    EXPECT_EQ(info.ProxyURL, "");
    EXPECT_EQ(info.ProxyBypass, "");
    EXPECT_FALSE(info.ProxyAutoDetected);
    EXPECT_EQ(GetMyProxySettings(), "");

    qputenv("http_proxy", "plain.example:3128");
    qputenv("https_proxy", "secure.example:3129");
    qputenv("no_proxy", "localhost,.example.org");
    EXPECT_EQ(GetProxyInfo("https://www.example.com/", info), 0u);
    EXPECT_EQ(info.ProxyURL, "secure.example:3129");
    EXPECT_EQ(info.ProxyBypass, "localhost,.example.org");
    EXPECT_FALSE(info.ProxyAutoDetected);
    EXPECT_EQ(GetProxyInfo("http://www.example.com/", info), 0u);
    EXPECT_EQ(info.ProxyURL, "plain.example:3128");
    EXPECT_EQ(GetMyProxySettings(), "plain.example:3128");
}

TEST_F(MyProxyTest, ApplicationProxyIsTheSetOne)
{
    SetProxy("proxy.example:8080");
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), "proxy.example");
    SetProxy("");
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

// --- Requests through a proxy on this machine. Addresses of the host
// "files.vexa.test" can only be answered by the proxy.

class ProxyRequestTest : public MyProxyTest
{
protected:
    void SetUp() override
    {
        MyProxyTest::SetUp();
        proxy.route("/a.txt", Response::ok("through the proxy"));
        server.route("/a.txt", Response::ok("direct"));
    }
    QString ProxyAddress() const { return QStringLiteral("127.0.0.1:%1").arg(proxy.port()); }

    FakePollingTimers timers;
    TestHttpServer proxy, server;
    QTemporaryDir dir;
};

TEST_F(ProxyRequestTest, RequestsGoThroughASetProxy)
{
    SetProxy(ProxyAddress());
    const QString target = dir.filePath("a.txt");
    ASSERT_TRUE(TFormOptionsBase::GetInetFile("http://files.vexa.test/a.txt", target, true));
    EXPECT_EQ(ReadBytes(target), "through the proxy");
    // A checked download is one request, and it goes through the proxy.
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(proxy.requests().at(0).proxied);
    EXPECT_EQ(proxy.requests().at(0).host, "files.vexa.test");

    // A local address goes direct although the proxy is set.
    ASSERT_TRUE(GetMyInetFile(server.url("/a.txt"), target));
    EXPECT_EQ(ReadBytes(target), "direct");
    EXPECT_EQ(proxy.requests().size(), 1);
}

TEST_F(ProxyRequestTest, RequestsFollowTheUsersConfiguration)
{
    qputenv("http_proxy", ("http://" + ProxyAddress() + "/").toUtf8());
    EXPECT_TRUE(IsUrlValid("http://files.vexa.test/a.txt"));
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(proxy.requests().at(0).proxied);
}

TEST_F(ProxyRequestTest, ProxyAskingForALogOnIsReported)
{
    SetProxy(ProxyAddress());
    proxy.route("/", Response::withStatus(407));
    EXPECT_EQ(IsUrlValid2("http://www.vexa.test/"), "407");
}

} // namespace
