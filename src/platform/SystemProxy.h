#pragma once
// The user's proxy configuration as this platform keeps it: the environment
// every program of the session shares (http_proxy, https_proxy, all_proxy and
// no_proxy, in lower or upper case, the lower-case form first). There is no
// automatic detection and no configuration script here.

#include <QString>

namespace platform {

struct ProxyConfiguration
{
    bool autoDetect = false;
    QString autoConfigUrl;
    QString proxy;  // the proxy for requests of the given scheme; empty: none
    QString bypass; // the addresses that go direct (no_proxy)
};

// The configuration that applies to requests with this scheme ("http", "https").
ProxyConfiguration UserProxyConfiguration(const QString &scheme);

// The proxy the configuration names for every request (http_proxy, else
// https_proxy, else all_proxy); empty when it names none.
QString GlobalProxyServer();

} // namespace platform
