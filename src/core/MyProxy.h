#pragma once
// The proxy of the program's web requests: the user's proxy configuration and
// the proxy that the start-up sets for the process when its first probe fails.
//
// Every request of the process (the downloads and URL checks, and the map
// pages through the application proxy) asks ProxyForUrl. A proxy set with
// SetProxy serves every address except local ones: loopback and link-local
// addresses (169.254.0.0/16, fe80::/10) and host names without a dot, so a
// navigator reached at its link-local address is never sent to a proxy.
// Without one, the user's configuration applies, with its own bypass list and
// the same local addresses going direct.

#include <QString>
#include <QtGlobal>

class QNetworkProxy;
class QUrl;

// The result of the proxy look-up.
struct TProxyInfo
{
    QString ProxyURL;               // the proxy server list
    QString ProxyBypass;            // the addresses that bypass the proxy
    bool ProxyAutoDetected = false; // from automatic detection or a configuration script
};

// Looks up the user's proxy for url. Empties info first; returns 0 on success,
// otherwise the error code of the step that failed.
quint32 GetProxyInfo(const QString &url, TProxyInfo &info);

// The proxy server list of the user's global configuration; empty when it
// names none.
QString GetMyProxySettings();

// Sets the proxy server of every later request of the process ("host:port",
// "http://[user:password@]host:port", or a list "http=host:port;https=…").
// An empty text sets none: the user's configuration applies again.
void SetProxy(const QString &server);

// The proxy a request to url goes through (QNetworkProxy::NoProxy: direct).
QNetworkProxy ProxyForUrl(const QUrl &url);

// True for the addresses that never go through a proxy set with SetProxy.
bool IsLocalProxyBypass(const QString &host);

// Makes the process's requests choose their proxy through ProxyForUrl. Safe
// to call any number of times; the download routines call it themselves.
void UseProgramProxies();
