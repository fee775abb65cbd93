/*
 * Keeps one process-wide pointer to the host in use, with a built-in plain host to fall back on.
 */
#include "UpdateDownload.h"

#include "Settings.h"

namespace {
UpdateDownloadHost g_plain;
UpdateDownloadHost *g_host = &g_plain;
} // namespace

UpdateDownloadHost &CurrentUpdateDownload()
{
    return *g_host;
}

UpdateDownloadHost *InstallUpdateDownload(UpdateDownloadHost *host)
{
    UpdateDownloadHost *previous = g_host;
    g_host = host ? host : &g_plain;
    // The plain host is reported as nullptr, which a caller can pass back later to restore it.
    return previous == &g_plain ? nullptr : previous;
}

void CancelUpdateDownload()
{
    CurrentUpdateDownload().SetDoUpdate(UpdateState::Cancelled);
    WriteMyProfileString("Options", "DoUpdate", QString::number(UpdateState::Cancelled));
}
