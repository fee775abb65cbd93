#pragma once
// The program's one HTTP download routine and the checks that ask a server for
// the status of an address.
//
// Requests go out on the one road of HttpRequest.h, on the calling
// (user-interface) thread: each call waits in a local event loop, never
// spinning, bounded by a stall limit and a total deadline (DownloadBounds), and
// ends at once on the Cancel of the command that waits or a termination
// signal. Certificates are checked, redirections are followed but never from
// https to http, nothing comes from a cache, and the proxy is chosen by
// MyProxy.h.

#include "HttpRequest.h"
#include "SafeFile.h"

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

class QDateTime;
class QUrl;

// Which total deadline a download has: a page, list, catalogue, route file or
// check, or a large archive or the update installer.
enum class DownloadDeadline { Page, Archive };

// The largest body a download may store. A longer body (or an announced
// Content-Length beyond it) fails the download, so a hostile or broken server
// cannot fill the disk under the data folder.
struct DownloadLimit
{
    qint64 bytes;
    // Whose a new file is: the program's own copy, or the user's route.
    platform::NewFile kind = platform::NewFile::Private;
    DownloadDeadline deadline = DownloadDeadline::Page;
};
// The server configuration, lists, catalogues, pages and messages.
inline constexpr DownloadLimit SmallFileLimit{4 * 1024 * 1024};
// A route file named by a link on a page: the user's document.
inline constexpr DownloadLimit RouteFileLimit{32 * 1024 * 1024, platform::NewFile::Document};
// Data, overlay and tip archives, POI sets and the update installer; also the
// limit of a call that names none.
inline constexpr DownloadLimit ArchiveLimit{512 * 1024 * 1024, platform::NewFile::Private,
                                            DownloadDeadline::Archive};

// The bounds of every download and check, read from the settings each time:
// nothing received for Options/DownloadStallSeconds (default 60) ends it, and
// so does the whole of it lasting beyond Options/DownloadDeadlineSeconds
// (default 120) for a page, or Options/ArchiveDeadlineSeconds (default 1800)
// for an archive. A value below 1 counts as the default.
RequestBounds DownloadBounds(DownloadDeadline kind = DownloadDeadline::Page);

// --- Downloads that share one bound

// While one lives, the downloads and checks made meanwhile share its bound
// (the start's tip and overlay archives, fetched one after another): each
// also ends when the batch's deadline passes, and none starts any more once
// the deadline passed, the user cancelled the waiting commands since the
// batch began, or a termination signal came. A batch made inside another
// ends with the outer one as well.
class DownloadBatch
{
public:
    explicit DownloadBatch(int deadlineMs);
    ~DownloadBatch();
    DownloadBatch(const DownloadBatch &) = delete;
    DownloadBatch &operator=(const DownloadBatch &) = delete;

    // Milliseconds the downloads made now may still take; -1 without a batch.
    static qint64 RemainingMs();

private:
    QDeadlineTimer deadline_;
    WaitInterruption interruption_;
    DownloadBatch *outer_;
    friend bool DownloadsGivenUp();
};

// No further download is to start: the batch running now is over (its
// deadline passed or the user cancelled it), or a termination signal came
// (WaitsEndForProgramEnd). A loop that fetches one file after another looks
// at it before each; a download asked for meanwhile fails at once.
bool DownloadsGivenUp();

// How a download ended.
enum class DownloadOutcome {
    Done,        // the whole body is stored
    Unreachable, // the address did not open: no such host, refused, a bad address or certificate
    ErrorStatus, // the server answered with a status other than success (200 when it was checked)
    BrokenOff,   // the answer began but stopped short: the connection closed, nothing came
                 // for the stall limit, or the deadline (its own or its batch's) passed
    TooLarge,    // the body or its announced length is beyond the limit
    Cancelled,   // the Cancel of the waiting command or of the update download, or the program's
                 // end; also a download not started because its batch was given up
};

struct DownloadResult
{
    DownloadOutcome outcome = DownloadOutcome::Unreachable;
    int status = 0; // the final status, 0 when none came
    bool ok() const { return outcome == DownloadOutcome::Done; }
};

// The Preferences dialog class derives from this, so its class-level download
// operation is reached as TFormOptions::GetInetFile without a dialog.
class TFormOptionsBase
{
public:
    // Copies the body of fileURL into FileName while the user interface keeps
    // running (the polling timers paused). With checkURL the one request
    // must answer 200 (as IsUrlValid(fileURL) asks), else nothing is written.
    //
    // True only for a complete body of a 2xx response of at most
    // limit.bytes: it goes into a temporary file beside FileName, which then
    // replaces FileName. An address that does not open, an error status, a
    // transfer that breaks off or stops short of its Content-Length, one that
    // receives nothing for the stall limit (stallLimitMs, or with 0 the
    // setting) or outlasts its deadline, a body (or announced length) beyond
    // the limit, the update download's Cancel (UpdateDownload.h), the Cancel of
    // the command that waits and a termination signal all give false; the
    // temporary file is removed and FileName stays as it was.
    //
    // While the update state is Downloading, the download window's progress
    // bar gets the announced length / 110 as its maximum and advances by 10
    // per block of 1,024 bytes.
    //
    // Throws std::system_error (with the system's error number) when the
    // file cannot be created or written; the timers run again first.
    static bool GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                            DownloadLimit limit, int stallLimitMs = 0);
    // The same with ArchiveLimit.
    static bool GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                            int stallLimitMs = 0);
};

// What a download that asks for a newer copy found.
enum class FetchResult { Fetched, Unchanged, Failed };

// GetInetFile(fileURL, FileName, true, limit) for a file the server keeps
// dated (an archive of the data server): with the date of the copy at hand
// (copyDate valid), the server is asked for the body only when its own is
// newer (If-Modified-Since), and its answer "304 Not Modified" gives
// Unchanged without writing anything. A file written gets the server's date
// (Last-Modified) as its modification time, so the next download asks with
// the server's own date. Throws as GetInetFile does.
FetchResult GetInetFileIfNewer(const QString &fileURL, const QString &FileName, const QDateTime &copyDate,
                               DownloadLimit limit, int stallLimitMs = 0);

// Why a download did not give its file, as the user is told it: what names
// the thing fetched ("page", "file"), limit the bound it was read with.
QString WhyNotDownloaded(const DownloadResult &result, const DownloadLimit &limit, const QString &what);

// Tells the user that a web page was not opened in the web browser: that
// no site is set up for it (an address without a host, as an empty site
// setting gives), or that the browser did not take the address.
void SayWebPageNotOpened(const QString &address);

// GetInetFile, telling how it ended.
DownloadResult DownloadFile(const QString &fileURL, const QString &FileName, bool checkURL,
                            DownloadLimit limit, int stallLimitMs = 0);

// GetInetFile(address, localFile, checkURL true, limit).
bool GetMyInetFile(const QString &address, const QString &localFile, DownloadLimit limit = ArchiveLimit);

// True exactly when the server answers the address with status 200. Reads no
// body; handles no user input while it waits (but the busy sign's Cancel). A
// head that does not come within the bounds of a page counts as no answer.
bool IsUrlValid(const QString &url, int stallLimitMs = 0);

// "200", "401", "404", "407" or "500" when the server answers with that
// status; "0" for any other status and when the address cannot be opened.
QString IsUrlValid2(const QString &url, int stallLimitMs = 0);

// IsUrlValid of the probe address.
bool IsInternetConnected();

// Strings/S127, the message for a server that cannot be reached.
QString NoConnectionText();

// IsInternetConnected; without a connection the S127 message is shown in an
// information box first.
bool CheckInternetConnection();

// The probe address: the environment's VEXA_PROBE_URL, else VEXA_SERVER, else
// the setting Options/InternetProbeAddress, else a public search engine's
// home page; the first that IsAcceptableConfiguredAddress accepts.
QString InternetProbeAddress();

// An address read from the configuration must be https; plain http is
// accepted only for loopback addresses.
bool IsAcceptableConfiguredAddress(const QUrl &url);
