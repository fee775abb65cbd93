/*
 * Fetches files and checks addresses over HTTP, and turns the results into outcomes, statuses and
 * message texts. The download functions all end in Download, the address checks in ResponseStatus;
 * both wait on an HttpRequest whose bounds come from the settings and are cut to the time left in
 * the running batches. Those batches form a chain from g_batch outwards, and once one of them is
 * over no new request begins. Download stores the body block by block and commits the file only
 * after the body proved complete.
 */
#include "InetFile.h"

#include "Dialogs.h"
#include "Language.h"

#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "UpdateDownload.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr qint64 BlockSize = 1024;
const char *const DefaultProbeAddress = "https://www.google.com/";

// The Content-Length as the progress bar reads it: up to nine decimal digits,
// anything else counts as 0.
int AnnouncedLength(const QByteArray &header)
{
    // Nine digits at most always fit an int. "1234" gives 1234, while "-5", "12a" and a ten-digit
    // length give 0.
    const QByteArray digits = header.trimmed();
    if (digits.isEmpty() || digits.size() > 9)
        return 0;
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    return digits.toInt();
}

QByteArray ExecutableFileName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return (name.isEmpty() ? QCoreApplication::applicationName() : name).toUtf8();
}

[[noreturn]] void ThrowFileError(int error, const QString &fileName)
{
    // Failures to write the local file leave Download as an exception, apart from the outcomes it
    // returns for trouble with the server.
    throw std::system_error(error, std::generic_category(),
                            "Cannot write " + QFile::encodeName(fileName).toStdString());
}

int BoundSeconds(const char *key, int defaultSeconds)
{
    const int seconds = GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultSeconds);
    // Takes seconds and gives milliseconds: a setting of 90 gives 90000. Zero or a negative number
    // falls back to the default, so a setting cannot switch a bound off.
    return (seconds > 0 ? seconds : defaultSeconds) * 1000;
}

// Head of a chain linked through outer_; null while no batch runs.
DownloadBatch *g_batch = nullptr; // the innermost batch running

RequestBounds BoundsWithStall(DownloadDeadline kind, int stallLimitMs)
{
    RequestBounds bounds = DownloadBounds(kind);
    if (stallLimitMs > 0)
        bounds.stallMs = stallLimitMs;
    // The batch can only shorten the request's deadline: 120000 ms with 45000 left in the batch
    // becomes 45000. A result of -1 means that no batch runs, whereas 0 means its time is used up
    // and must count. The cast cannot overflow, as the value is below an int here.
    const qint64 batch = DownloadBatch::RemainingMs();
    if (batch >= 0 && batch < bounds.deadlineMs)
        bounds.deadlineMs = int(batch);
    return bounds;
}

// Why a request that gave no head failed.
DownloadOutcome NoHeadOutcome(const HttpRequest &request)
{
    if (request.Stopped() == HttpRequest::Stop::Interrupted)
        return DownloadOutcome::Cancelled;
    // A request stopped by the stall limit or the deadline also comes here; whether it had gone
    // out whole decides between a server that fell silent and one never reached.
    return request.Sent() ? DownloadOutcome::BrokenOff : DownloadOutcome::Unreachable;
}

// Only the host goes into the log: an address may carry a site's log-on.
QByteArray HostOf(const QString &address)
{
    return QUrl(address).host().toUtf8();
}

void LogBoundReached(const HttpRequest &request, const QString &address)
{
    if (request.Stopped() == HttpRequest::Stop::Stalled)
        qWarning("Request to %s given up: nothing came for the stall limit", HostOf(address).constData());
    else if (request.Stopped() == HttpRequest::Stop::Deadline)
        qWarning("Request to %s given up: it outlasted its deadline", HostOf(address).constData());
}

// The status the server answers for url; 0 when the address does not open.
int ResponseStatus(const QString &url, int stallLimitMs)
{
    if (DownloadsGivenUp())
        return 0;
    // The check waits in an event loop that takes no user input; the polling
    // handlers stay out of it as well, as they would during a blocking call.
    ProcessMessagesPause pause;
    HttpRequest::Options options;
    options.agent = QCoreApplication::applicationName().toUtf8();
    options.bounds = BoundsWithStall(DownloadDeadline::Page, stallLimitMs);
    // HttpRequest waits with these flags except while the busy sign shows, when it takes all
    // events.
    options.waitFlags = QEventLoop::ExcludeUserInputEvents;
    HttpRequest request{QUrl(url), options};
    const bool answered = request.WaitForHeaders();
    LogBoundReached(request, url);
    return answered ? request.Status() : 0;
}

} // namespace

// A negative time counts as 0, a batch that is over at once; QDeadlineTimer would take -1 as never
// ending.
DownloadBatch::DownloadBatch(int deadlineMs) : deadline_(qMax(0, deadlineMs)), outer_(g_batch)
{
    g_batch = this;
}

DownloadBatch::~DownloadBatch()
{
    // Puts the enclosing batch back as the innermost, so batches must end in the reverse order of
    // their beginning, as nested local objects do.
    g_batch = outer_;
}

qint64 DownloadBatch::RemainingMs()
{
    qint64 remaining = -1;
    // The least time in the chain counts: an inner batch with 20000 ms left inside an outer one
    // with 5000 gives 5000. The -1 stands only until the first batch is read.
    for (const DownloadBatch *batch = g_batch; batch; batch = batch->outer_) {
        const qint64 left = batch->deadline_.remainingTime();
        if (remaining < 0 || left < remaining)
            remaining = left;
    }
    return remaining;
}

bool DownloadsGivenUp()
{
    if (WaitsEndForProgramEnd())
        return true;
    // One batch that is over or interrupted is enough, even an outer one, so an inner batch cannot
    // outlive the one around it.
    for (const DownloadBatch *batch = g_batch; batch; batch = batch->outer_) {
        if (batch->deadline_.hasExpired() || batch->interruption_.Interrupted())
            return true;
    }
    return false;
}

RequestBounds DownloadBounds(DownloadDeadline kind)
{
    RequestBounds bounds;
    bounds.stallMs = BoundSeconds("DownloadStallSeconds", 60);
    bounds.deadlineMs = kind == DownloadDeadline::Archive ? BoundSeconds("ArchiveDeadlineSeconds", 1800)
                                                          : BoundSeconds("DownloadDeadlineSeconds", 120);
    return bounds;
}

bool TFormOptionsBase::GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                                   int stallLimitMs)
{
    return GetInetFile(fileURL, FileName, checkURL, ArchiveLimit, stallLimitMs);
}

bool TFormOptionsBase::GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                                   DownloadLimit limit, int stallLimitMs)
{
    return DownloadFile(fileURL, FileName, checkURL, limit, stallLimitMs).ok();
}

namespace {

// Dates the file as the server dates its copy.
void TakeServerDate(const QString &fileName, const QDateTime &date)
{
    if (!date.isValid())
        return;
    // Only the modification time is set; UTIME_OMIT leaves the access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(date.toSecsSinceEpoch()), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0);
}

// The download of DownloadFile. Asked with unchanged (GetInetFileIfNewer), a
// valid copyDate asks for the body only when it is newer, *unchanged tells the
// server's "304 Not Modified", and a file written takes the server's date.
DownloadResult Download(const QString &fileURL, const QString &FileName, bool checkURL, DownloadLimit limit,
                        int stallLimitMs, const QDateTime &copyDate = {}, bool *unchanged = nullptr)
{
    // Set before the first return, so the caller finds a definite answer on every way out.
    if (unchanged)
        *unchanged = false;
    // A batch whose time has run out also counts as cancelled here; status 0 tells that no request
    // was made.
    if (DownloadsGivenUp())
        return {DownloadOutcome::Cancelled, 0};
    ProcessMessagesPause pause;
    HttpRequest::Options options;
    options.agent = ExecutableFileName();
    options.bounds = BoundsWithStall(limit.deadline, stallLimitMs);
    // An invalid date, the default, makes HttpRequest leave the condition out.
    options.ifModifiedSince = copyDate;
    HttpRequest request{QUrl(fileURL), options};
    const bool opened = request.WaitForHeaders();
    const int status = request.Status();
    const auto ended = [status](DownloadOutcome outcome) { return DownloadResult{outcome, status}; };
    // A 304 counts only when a date was sent, since otherwise the server was not asked to compare.
    if (unchanged)
        *unchanged = copyDate.isValid() && opened && status == 304;
    if (!opened)
        LogBoundReached(request, fileURL);
    // The check reads the status of this same request, so the server is asked
    // once: nothing is stored unless it answers 200.
    if (checkURL && (!opened || status != 200))
        return ended(opened ? DownloadOutcome::ErrorStatus : NoHeadOutcome(request));
    // The bar advances by 10 for each block below, so a maximum of length / 110 is reached a
    // little before the end with full blocks: 1100000 bytes give 10000, which 1000 blocks of 1024
    // bytes fill. A missing or unreadable length gives 0.
    if (CurrentUpdateDownload().DoUpdate() == UpdateState::Downloading)
        CurrentUpdateDownload().SetProgressMaximum(
            opened ? AnnouncedLength(request.RawHeader("Content-Length")) / 110 : 0);
    if (!opened)
        return ended(NoHeadOutcome(request));
    // Without checkURL each 2xx status passes; with it only 200 has come this far.
    if (status < 200 || status > 299)
        return ended(DownloadOutcome::ErrorStatus);
    bool announced = false;
    const qint64 length = request.RawHeader("Content-Length").trimmed().toLongLong(&announced);
    // Refused before the local file is opened. A response without a readable length passes here
    // and is held to the limit by the count in the loop.
    if (announced && length > limit.bytes) {
        qWarning("Download from %s refused: it announces more than %lld bytes", HostOf(fileURL).constData(),
                 limit.bytes);
        return ended(DownloadOutcome::TooLarge);
    }

    platform::ReplacingFile file(FileName, limit.kind);
    qint64 stored = 0;
    if (const int error = file.Open())
        ThrowFileError(error, FileName);
    for (;;) {
        // An empty block means the end of the body, a failure or a stop alike; the checks after
        // the loop tell them apart.
        const QByteArray block = request.ReadBlock(BlockSize);
        stored += block.size();
        // Counted before the block is written, so nothing beyond the limit reaches the file. A
        // body of exactly limit.bytes passes.
        if (stored > limit.bytes) {
            qWarning("Download from %s stopped: more than %lld bytes", HostOf(fileURL).constData(),
                     limit.bytes);
            return ended(DownloadOutcome::TooLarge);
        }
        if (const int error = file.Write(block))
            ThrowFileError(error, FileName);
        UpdateDownloadHost &update = CurrentUpdateDownload();
        if (update.DoUpdate() == UpdateState::Downloading)
            update.AdvanceProgress(10);
        // The cancel is used up here: the state goes back to Idle both in the running program and
        // in the saved settings, so neither still says that an update is under way.
        if (update.DoUpdate() == UpdateState::Cancelled) {
            update.SetDoUpdate(UpdateState::Idle);
            WriteMyProfileString("Options", "DoUpdate", QString::number(UpdateState::Idle));
            return ended(DownloadOutcome::Cancelled);
        }
        // ReadBlock runs no event loop when bytes already lie ready, so without this a fast
        // transfer would leave the program's other events waiting. A cancel set by one of them is
        // seen after the next block.
        QCoreApplication::processEvents();
        if (block.isEmpty())
            break;
    }
    // Must come before BodyComplete, which is false for every stopped request and would report the
    // user's cancel as a broken transfer.
    if (request.Stopped() == HttpRequest::Stop::Interrupted)
        return ended(DownloadOutcome::Cancelled);
    if (!request.BodyComplete()) {
        LogBoundReached(request, fileURL);
        return ended(DownloadOutcome::BrokenOff);
    }
    // The only call of Commit, reached when the body ended without error and matched the announced
    // length where that can be compared.
    if (const int error = file.Commit())
        ThrowFileError(error, FileName);
    // A non-null unchanged marks the call from GetInetFileIfNewer; other downloads keep the date
    // of writing. The date is set after Commit, on the path the file itself names as its target.
    if (unchanged)
        TakeServerDate(file.TargetPath(), request.LastModified());
    return ended(DownloadOutcome::Done);
}

} // namespace

DownloadResult DownloadFile(const QString &fileURL, const QString &FileName, bool checkURL,
                            DownloadLimit limit, int stallLimitMs)
{
    return Download(fileURL, FileName, checkURL, limit, stallLimitMs);
}

FetchResult GetInetFileIfNewer(const QString &fileURL, const QString &FileName, const QDateTime &copyDate,
                               DownloadLimit limit, int stallLimitMs)
{
    bool unchanged = false;
    // With checkURL set, a 304 ends as ErrorStatus before the local file is opened, so the
    // existing copy stays untouched. Only the flag then tells an unchanged file from a failed
    // download.
    if (Download(fileURL, FileName, true, limit, stallLimitMs, copyDate, &unchanged).ok())
        return FetchResult::Fetched;
    return unchanged ? FetchResult::Unchanged : FetchResult::Failed;
}

QString WhyNotDownloaded(const DownloadResult &result, const DownloadLimit &limit, const QString &what)
{
    switch (result.outcome) {
    case DownloadOutcome::BrokenOff:
        return QStringLiteral("The %1 broke off before it was whole: the server stopped sending or was too "
                              "slow.")
            .arg(what);
    case DownloadOutcome::TooLarge:
        // Whole megabytes of 1048576 bytes: a limit of 52428800 is shown as 50.
        return QStringLiteral("The %1 is larger than %2 MB.").arg(what).arg(limit.bytes / (1024 * 1024));
    case DownloadOutcome::ErrorStatus:
        // A redirection that is not followed (to another scheme) gives nothing.
        if (result.status < 300 || result.status > 399)
            return QStringLiteral("The server answered with status %1.").arg(result.status);
        break;
    // Unreachable and Cancelled have no text of their own and get the general one below, as does a
    // 3xx status.
    default:
        break;
    }
    return QStringLiteral("The server could not be reached or did not give the %1.").arg(what);
}

bool GetMyInetFile(const QString &address, const QString &localFile, DownloadLimit limit)
{
    // Asks with checkURL, so only an answer of 200 is stored.
    return TFormOptionsBase::GetInetFile(address, localFile, true, limit);
}

bool IsUrlValid(const QString &url, int stallLimitMs)
{
    return ResponseStatus(url, stallLimitMs) == 200;
}

QString IsUrlValid2(const QString &url, int stallLimitMs)
{
    const QString status = QString::number(ResponseStatus(url, stallLimitMs));
    // Any other status, such as 403 or 204, gives "0", the same as no answer at all.
    for (const char *known : {"200", "401", "404", "407", "500"})
        if (status == QLatin1String(known))
            return status;
    return QStringLiteral("0");
}

bool IsInternetConnected()
{
    // Connected means that the probe address answered exactly 200 after redirections; another
    // status counts as no connection.
    return IsUrlValid(InternetProbeAddress());
}

QString NoConnectionText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S127"),
                   QStringLiteral("Cannot find the Vexa server. Is your internet connection OK?"));
}

bool CheckInternetConnection()
{
    if (IsInternetConnected())
        return true;
    myMessageBox(NoConnectionText(), MsgBox::IconInformation);
    return false;
}

QString InternetProbeAddress()
{
    // In order of precedence: the two environment variables come before the setting, and the first
    // acceptable one is taken.
    const QString candidates[] = {
        qEnvironmentVariable("VEXA_PROBE_URL"),
        qEnvironmentVariable("VEXA_SERVER"),
        GetMyProfileString("Options", "InternetProbeAddress", QString()),
    };
    for (const QString &candidate : candidates) {
        const QString address = candidate.trimmed();
        if (address.isEmpty())
            continue;
        // A refused candidate does not end the search: the next one is tried, and the default is
        // left when none passes.
        if (IsAcceptableConfiguredAddress(QUrl(address)))
            return address;
        qWarning("Probe address %s ignored: only https, or http on this machine", qPrintable(address));
    }
    return QString::fromLatin1(DefaultProbeAddress);
}

bool IsAcceptableConfiguredAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress address(url.host());
    return address.isNull() ? url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                            : address.isLoopback();
}

void SayWebPageNotOpened(const QString &address)
{
    const QUrl url(address.trimmed());
    // Text without a scheme parses as a path with no host, so it too is reported as no web site
    // set up.
    if (address.trimmed().isEmpty() || url.host().isEmpty()) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_NoWebSite"),
                             QStringLiteral("No web site is set up for this page, so it cannot be opened.")),
                     MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    // toDisplayString leaves out a password that the address carries, so the message does not show
    // it.
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_WebPageNotOpened"),
                         QStringLiteral("The web page could not be opened in your web browser:"))
                     + QStringLiteral("\n\n") + url.toDisplayString(),
                 MsgBox::Ok | MsgBox::IconWarning);
}
