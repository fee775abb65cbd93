/*
 * Decides whether a web request goes direct or through a proxy. Qt asks the installed factory,
 * which hands the address to ProxyForUrl; that looks at local hosts first, then at the server
 * stored by SetProxy, then at the user's configuration. ProxyFromList picks the entry for the
 * scheme and ParseProxy turns it into a Qt proxy. The stored server is read and written under a
 * mutex.
 */
#include "MyProxy.h"

#include "SystemProxy.h"

#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QUrl>

namespace {

QMutex g_mutex; // the factory may be asked from the network thread
QString g_server;

QString CurrentServer()
{
    // The caller gets its own copy, so the lock is released before the text is parsed.
    QMutexLocker lock(&g_mutex);
    return g_server;
}

// One proxy address in any of the usual forms.
QNetworkProxy ParseProxy(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    // Without a scheme in front, QUrl would read "gate:8080" as scheme "gate" and path "8080".
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const bool socks = url.scheme().startsWith(QLatin1String("socks"), Qt::CaseInsensitive);
    QNetworkProxy proxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                        quint16(url.port(socks ? 1080 : 80)), url.userName(), url.password());
    return proxy;
}

// A proxy list: entries separated by ";" or blanks, each "address" (every
// scheme) or "scheme=address"; an entry for the scheme wins.
QNetworkProxy ProxyFromList(const QString &list, const QString &scheme)
{
    // Holds the first entry without "=", used when no entry names the scheme. With
    // "gate:8080;https=secure:3128", https goes to secure:3128 and http to gate:8080. When neither
    // kind fits, ParseProxy gets an empty text, which means direct.
    QString general;
    const QStringList entries = list.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const int equals = entry.indexOf(u'=');
        if (equals < 0) {
            if (general.isEmpty())
                general = entry;
        } else if (entry.left(equals).compare(scheme, Qt::CaseInsensitive) == 0) {
            return ParseProxy(entry.mid(equals + 1));
        }
    }
    return ParseProxy(general);
}

// no_proxy: names (a leading "." or "*." optional) match the name and its
// sub-domains, addresses with "/bits" match a subnet, "*" matches everything.
bool InBypassList(const QString &host, const QString &list)
{
    const QHostAddress address(host);
    const QStringList entries =
        list.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (QString entry : entries) {
        if (entry == QLatin1String("*"))
            return true;
        if (entry.contains(u'/')) {
            // The prefix length is negative for text that is no subnet, and a host given by name
            // has a null address; neither can match.
            const auto subnet = QHostAddress::parseSubnet(entry);
            if (!address.isNull() && subnet.second >= 0 && address.isInSubnet(subnet))
                return true;
            continue;
        }
        // "[::1]:8080" becomes "::1". Exactly one colon marks a port; several mean a bare IPv6
        // address, which stays whole.
        if (entry.startsWith(QLatin1String("[")) && entry.contains(u']'))
            entry = entry.mid(1, entry.indexOf(u']') - 1);
        else if (entry.count(u':') == 1)
            entry = entry.left(entry.indexOf(u':')); // host:port
        while (entry.startsWith(u'*') || entry.startsWith(u'.'))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        if (host.compare(entry, Qt::CaseInsensitive) == 0 || host.endsWith(u'.' + entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

class ProgramProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        switch (query.queryType()) {
        case QNetworkProxyQuery::UrlRequest:
            return {ProxyForUrl(query.url())};
        case QNetworkProxyQuery::TcpSocket:
            // Asked without an address, the factory answers the proxy of the
            // application as a whole (the map pages take that one).
            if (query.peerHostName().isEmpty())
                return {ProxyForUrl(QUrl())};
            break;
        default:
            break;
        }
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }
};

} // namespace

quint32 GetProxyInfo(const QString &url, TProxyInfo &info)
{
    info = TProxyInfo();
    const platform::ProxyConfiguration config = platform::UserProxyConfiguration(QUrl(url).scheme());
    // The configuration here is always a static one: no detection, no script.
    info.ProxyURL = config.proxy;
    info.ProxyBypass = config.bypass;
    return 0;
}

QString GetMyProxySettings()
{
    return platform::GlobalProxyServer();
}

void SetProxy(const QString &server)
{
    // Puts the factory in place, so the server set here counts even when no download routine has
    // run yet.
    UseProgramProxies();
    QMutexLocker lock(&g_mutex);
    g_server = server.trimmed();
}

bool IsLocalProxyBypass(const QString &host)
{
    // An empty host has no dot and would pass for a local name below, leaving the application-wide
    // query without a proxy.
    if (host.isEmpty())
        return false;
    // Addresses are settled before the dot rule, since an IPv6 address usually has no dot and
    // would pass for a local name.
    const QHostAddress address(host);
    if (!address.isNull())
        return address.isLoopback() || address.isLinkLocal();
    return !host.contains(u'.') || host.compare(QLatin1String("localhost."), Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive);
}

QNetworkProxy ProxyForUrl(const QUrl &url)
{
    const QString host = url.host();
    const QString scheme = url.scheme().isEmpty() ? QStringLiteral("http") : url.scheme();
    if (IsLocalProxyBypass(host))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString server = CurrentServer();
    if (!server.isEmpty())
        return ProxyFromList(server, scheme);
    const platform::ProxyConfiguration config = platform::UserProxyConfiguration(scheme);
    // A query without a host skips the bypass list and takes the configured proxy.
    if (config.proxy.isEmpty() || (!host.isEmpty() && InBypassList(host, config.bypass)))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return ProxyFromList(config.proxy, scheme);
}

void UseProgramProxies()
{
    // The initialiser of a static runs once even when several threads arrive together, so a single
    // factory is made; Qt takes ownership of it.
    static const bool installed = [] {
        QNetworkProxyFactory::setApplicationProxyFactory(new ProgramProxyFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
