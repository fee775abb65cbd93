#include "InetFile.h"

#include "Dialogs.h"
#include "Language.h"

#include "MyProxy.h"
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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtDebug>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr qint64 BlockSize = 1024;
const char *const DefaultProbeAddress = "https://www.google.com/";

bool IsRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// One GET request with its own access manager, read on the calling thread.
class InetRequest
{
public:
    InetRequest(const QString &address, const QByteArray &agent, int stallLimitMs,
                QEventLoop::ProcessEventsFlags waitFlags, const QDateTime &ifModifiedSince = {})
        : m_waitFlags(waitFlags)
    {
        UseProgramProxies();
        QNetworkRequest request{QUrl(address)};
        request.setRawHeader("User-Agent", agent);
        if (ifModifiedSince.isValid())
            request.setHeader(QNetworkRequest::IfModifiedSinceHeader, ifModifiedSince.toUTC());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(stallLimitMs);
        m_reply = m_manager.get(request);
        const auto wake = [this] { m_loop.quit(); };
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_loop, wake);
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_loop, wake);
        QObject::connect(m_reply, &QNetworkReply::finished, &m_loop, wake);
    }

    ~InetRequest()
    {
        QObject::disconnect(m_reply, nullptr, &m_loop, nullptr);
        m_reply->abort();
    }

    InetRequest(const InetRequest &) = delete;
    InetRequest &operator=(const InetRequest &) = delete;

    // Waits for the head of the final response (after redirections); false
    // when the address did not open.
    bool WaitForHeaders()
    {
        WaitFor([this] { return m_reply->isFinished() || (Status() > 0 && !IsRedirectStatus(Status())); });
        return Status() > 0;
    }

    // The status of the final response; 0 when none arrived.
    int Status() const
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            return status.toInt();
        // Qt answers a refused log-on with an error instead of the status.
        switch (m_reply->error()) {
        case QNetworkReply::AuthenticationRequiredError:
            return 401;
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return 407;
        default:
            return 0;
        }
    }

    QByteArray RawHeader(const char *name) const { return m_reply->rawHeader(name); }
    QDateTime LastModified() const
    {
        return m_reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    }

    // The next block of at most maxSize bytes, once one is there; empty at
    // the end of the body and when the transfer failed or stalled.
    QByteArray ReadBlock(qint64 maxSize)
    {
        WaitFor([this] { return m_reply->bytesAvailable() > 0 || m_reply->isFinished(); });
        if (!m_reply->isOpen())
            return {};
        QByteArray block = m_reply->read(maxSize);
        m_received += block.size();
        return block;
    }

    // True when the whole body arrived: no error, and as many bytes as the
    // response announced (unless it came compressed and Qt unpacked it).
    bool BodyComplete() const
    {
        if (!m_reply->isFinished() || m_reply->error() != QNetworkReply::NoError)
            return false;
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            return true;
        bool ok = false;
        const qint64 announced = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
        return !ok || announced == m_received;
    }

private:
    void WaitFor(const std::function<bool()> &ready)
    {
        // Every change of the reply ends the inner loop; the transfer time-out
        // ends the reply, so the wait is never endless. Once the application
        // was told to quit, a nested loop returns at once without looking at
        // any event; the wait then takes the events itself, so the reply (and
        // its time-out) still move on instead of the loop spinning.
        while (!ready()) {
            if (m_loop.exec(m_waitFlags) != 0)
                QCoreApplication::processEvents(m_waitFlags | QEventLoop::WaitForMoreEvents);
        }
    }

    QEventLoop m_loop;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr; // owned by m_manager
    QEventLoop::ProcessEventsFlags m_waitFlags;
    qint64 m_received = 0;
};

// The Content-Length as the progress bar reads it: up to nine decimal digits,
// anything else counts as 0.
int AnnouncedLength(const QByteArray &header)
{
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
    throw std::system_error(error, std::generic_category(),
                            "Cannot write " + QFile::encodeName(fileName).toStdString());
}

// The status the server answers for url; 0 when the address does not open.
int ResponseStatus(const QString &url, int stallLimitMs)
{
    // The check waits in an event loop that takes no user input; the polling
    // handlers stay out of it as well, as they would during a blocking call.
    ProcessMessagesPause pause;
    InetRequest request(url, QCoreApplication::applicationName().toUtf8(), stallLimitMs,
                        QEventLoop::ExcludeUserInputEvents);
    return request.WaitForHeaders() ? request.Status() : 0;
}

// Dates the file as the server dates its copy.
void TakeServerDate(const QString &fileName, const QDateTime &date)
{
    if (!date.isValid())
        return;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(date.toSecsSinceEpoch()), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0);
}

// The download of GetInetFile. Asked with unchanged (GetInetFileIfNewer), a
// valid copyDate asks for the body only when it is newer, *unchanged tells the
// server's "304 Not Modified", and a file written takes the server's date.
bool Download(const QString &fileURL, const QString &FileName, bool checkURL, DownloadLimit limit,
              int stallLimitMs, const QDateTime &copyDate = {}, bool *unchanged = nullptr)
{
    ProcessMessagesPause pause;
    InetRequest request(fileURL, ExecutableFileName(), stallLimitMs, QEventLoop::AllEvents, copyDate);
    const bool opened = request.WaitForHeaders();
    const int status = request.Status();
    if (unchanged)
        *unchanged = copyDate.isValid() && opened && status == 304;
    // The check reads the status of this same request, so the server is asked
    // once: nothing is stored unless it answers 200.
    if (checkURL && (!opened || status != 200))
        return false;
    if (CurrentUpdateDownload().DoUpdate() == UpdateState::Downloading)
        CurrentUpdateDownload().SetProgressMaximum(
            opened ? AnnouncedLength(request.RawHeader("Content-Length")) / 110 : 0);
    if (!opened || status < 200 || status > 299)
        return false;
    bool announced = false;
    const qint64 length = request.RawHeader("Content-Length").trimmed().toLongLong(&announced);
    if (announced && length > limit.bytes) {
        // Only the host: an address may carry a site's log-on.
        qWarning("Download from %s refused: it announces more than %lld bytes", qPrintable(QUrl(fileURL).host()),
                 limit.bytes);
        return false;
    }

    platform::ReplacingFile file(FileName, limit.kind);
    qint64 stored = 0;
    if (const int error = file.Open())
        ThrowFileError(error, FileName);
    for (;;) {
        const QByteArray block = request.ReadBlock(BlockSize);
        stored += block.size();
        if (stored > limit.bytes) {
            qWarning("Download from %s stopped: more than %lld bytes", qPrintable(QUrl(fileURL).host()),
                     limit.bytes);
            return false;
        }
        if (const int error = file.Write(block))
            ThrowFileError(error, FileName);
        UpdateDownloadHost &update = CurrentUpdateDownload();
        if (update.DoUpdate() == UpdateState::Downloading)
            update.AdvanceProgress(10);
        if (update.DoUpdate() == UpdateState::Cancelled) {
            update.SetDoUpdate(UpdateState::Idle);
            WriteMyProfileString("Options", "DoUpdate", QString::number(UpdateState::Idle));
            return false;
        }
        QCoreApplication::processEvents();
        if (block.isEmpty())
            break;
    }
    if (!request.BodyComplete())
        return false;
    if (const int error = file.Commit())
        ThrowFileError(error, FileName);
    if (unchanged)
        TakeServerDate(file.TargetPath(), request.LastModified());
    return true;
}

} // namespace

bool TFormOptionsBase::GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                                   int stallLimitMs)
{
    return GetInetFile(fileURL, FileName, checkURL, ArchiveLimit, stallLimitMs);
}

bool TFormOptionsBase::GetInetFile(const QString &fileURL, const QString &FileName, bool checkURL,
                                   DownloadLimit limit, int stallLimitMs)
{
    return Download(fileURL, FileName, checkURL, limit, stallLimitMs);
}

FetchResult GetInetFileIfNewer(const QString &fileURL, const QString &FileName, const QDateTime &copyDate,
                               DownloadLimit limit, int stallLimitMs)
{
    bool unchanged = false;
    if (Download(fileURL, FileName, true, limit, stallLimitMs, copyDate, &unchanged))
        return FetchResult::Fetched;
    return unchanged ? FetchResult::Unchanged : FetchResult::Failed;
}

bool GetMyInetFile(const QString &address, const QString &localFile, DownloadLimit limit)
{
    return TFormOptionsBase::GetInetFile(address, localFile, true, limit);
}

bool IsUrlValid(const QString &url, int stallLimitMs)
{
    return ResponseStatus(url, stallLimitMs) == 200;
}

QString IsUrlValid2(const QString &url, int stallLimitMs)
{
    const QString status = QString::number(ResponseStatus(url, stallLimitMs));
    for (const char *known : {"200", "401", "404", "407", "500"})
        if (status == QLatin1String(known))
            return status;
    return QStringLiteral("0");
}

bool IsInternetConnected()
{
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
    const QString candidates[] = {
        qEnvironmentVariable("VEXA_PROBE_URL"),
        qEnvironmentVariable("VEXA_SERVER"),
        GetMyProfileString("Options", "InternetProbeAddress", QString()),
    };
    for (const QString &candidate : candidates) {
        const QString address = candidate.trimmed();
        if (address.isEmpty())
            continue;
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
