#pragma once
// Tests of web requests start from a known proxy state: no proxy in the
// environment and none set for the process.

#include "MyProxy.h"

#include <QtGlobal>

inline void ClearProxyEnvironment()
{
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
    SetProxy(QString());
}
