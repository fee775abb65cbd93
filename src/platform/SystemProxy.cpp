/*
 * Reads the proxy settings from environment variables, afresh at each call. Both public functions
 * go through Variable(), so a value of blanks alone counts as unset.
 */
#include "SystemProxy.h"

#include <QByteArray>

namespace platform {

namespace {

QString Variable(const char *lowerName)
{
    QString value = qEnvironmentVariable(lowerName).trimmed();
    // A lower-case variable that is set but empty also falls through to the upper-case one,
    // https_proxy to HTTPS_PROXY.
    if (value.isEmpty())
        value = qEnvironmentVariable(QByteArray(lowerName).toUpper().constData()).trimmed();
    return value;
}

} // namespace

ProxyConfiguration UserProxyConfiguration(const QString &scheme)
{
    ProxyConfiguration config;
    // Every scheme other than https takes http_proxy.
    if (scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        config.proxy = Variable("https_proxy");
    else
        config.proxy = Variable("http_proxy");
    if (config.proxy.isEmpty())
        config.proxy = Variable("all_proxy");
    config.bypass = Variable("no_proxy");
    return config;
}

QString GlobalProxyServer()
{
    for (const char *name : {"http_proxy", "https_proxy", "all_proxy"}) {
        const QString value = Variable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace platform
