#pragma once
// The program's one HTTP download routine and the checks that ask a server for
// the status of an address.
//
// Requests go out on Qt Network on the calling (user-interface) thread: each
// call waits in a local event loop, never spinning. Certificates are checked,
// redirections are followed but never from https to http, nothing comes from a
// cache, and the proxy is chosen by MyProxy.h.

#include <QString>

class QUrl;

// The longest time a request may go without receiving anything.
inline constexpr int DefaultStallLimitMs = 60000;

// The Preferences dialog class derives from this, so its class-level download
// operation is reached as TFormOptions::GetInetFile without a dialog.
class TFormOptionsBase
{
public:
    // Copies the body of fileURL into FileName while the user interface keeps
    // running (the polling timers paused). With checkURL, IsUrlValid(fileURL)
    // must answer first, else nothing happens.
    //
    // True only for a complete body of a 2xx response: it goes into a
    // temporary file beside FileName, which then replaces FileName. An
    // address that does not open, an error status, a transfer that breaks off
    // or stops short of its Content-Length, one that receives nothing for
    // stallLimitMs, and the update download's Cancel (UpdateDownload.h) all
    // give false, and FileName stays as it was.
    //
    // While the update state is Downloading, the download window's progress
    // bar gets the announced length / 110 as its maximum and advances by 10
    // per block of 1,024 bytes.
    //
    // Throws std::system_error (with the system's error number) when the
    // file cannot be created or written; the timers run again first.
    static bool GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                            int stallLimitMs = DefaultStallLimitMs);
};

// GetInetFile(address, localFile, checkURL true).
bool GetMyInetFile(const QString &address, const QString &localFile);

// True exactly when the server answers the address with status 200. Reads no
// body; handles no user input while it waits.
bool IsUrlValid(const QString &url, int stallLimitMs = DefaultStallLimitMs);

// "200", "401", "404", "407" or "500" when the server answers with that
// status; "0" for any other status and when the address cannot be opened.
QString IsUrlValid2(const QString &url, int stallLimitMs = DefaultStallLimitMs);

// IsUrlValid of the probe address.
bool IsInternetConnected();

// The probe address: the environment's VEXA_PROBE_URL, else VEXA_SERVER, else
// the setting Options/InternetProbeAddress, else a public search engine's
// home page; the first that IsAcceptableConfiguredAddress accepts.
QString InternetProbeAddress();

// An address read from the configuration must be https; plain http is
// accepted only for loopback addresses.
bool IsAcceptableConfiguredAddress(const QUrl &url);
