#include "HttpRequest.h"

#include "MyProxy.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// How often a wait looks whether it was interrupted.
constexpr int kWatchMs = 50;

bool IsRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

} // namespace

HttpRequest::HttpRequest(const QUrl &url, const Options &options) : options_(options)
{
    if (options_.throughProxy)
        UseProgramProxies();
    else
        manager_.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    if (!options_.agent.isEmpty())
        request.setRawHeader("User-Agent", options_.agent);
    if (!options_.contentType.isEmpty())
        request.setRawHeader("Content-Type", options_.contentType);
    if (options_.ifModifiedSince.isValid())
        request.setHeader(QNetworkRequest::IfModifiedSinceHeader, options_.ifModifiedSince.toUTC());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options_.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                  : QNetworkRequest::ManualRedirectPolicy);
    reply_ = options_.verb == "GET" && options_.body.isEmpty()
                 ? manager_.get(request)
                 : manager_.sendCustomRequest(request, options_.verb, options_.body);

    const auto wake = [this] {
        Moved();
        loop_.quit();
    };
    QObject::connect(reply_, &QNetworkReply::requestSent, &loop_, [this] {
        sent_ = true;
        Moved();
    });
    QObject::connect(reply_, &QNetworkReply::uploadProgress, &loop_, [this] { Moved(); });
    QObject::connect(reply_, &QNetworkReply::downloadProgress, &loop_, [this] { Moved(); });
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, &loop_, wake);
    QObject::connect(reply_, &QNetworkReply::readyRead, &loop_, wake);
    QObject::connect(reply_, &QNetworkReply::finished, &loop_, &QEventLoop::quit);

    stall_.setSingleShot(true);
    QObject::connect(&stall_, &QTimer::timeout, &loop_, [this] { End(Stop::Stalled); });
    deadline_.setSingleShot(true);
    // Never before its time: a request that ends with the deadline of its
    // batch finds the batch over (DownloadBatch).
    deadline_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline_, &QTimer::timeout, &loop_, [this] { End(Stop::Deadline); });
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, &loop_, [this] {
        if (interruption_.Interrupted())
            End(Stop::Interrupted);
    });
    Moved();
    deadline_.start(qMax(0, options_.bounds.deadlineMs));
    watch_.start();
}

HttpRequest::~HttpRequest()
{
    QObject::disconnect(reply_, nullptr, &loop_, nullptr);
    reply_->abort();
}

void HttpRequest::Moved()
{
    const RequestBounds &bounds = options_.bounds;
    stall_.start(qMax(0, !sent_ && bounds.connectMs > 0 ? bounds.connectMs : bounds.stallMs));
}

void HttpRequest::End(Stop why)
{
    if (stop_ != Stop::None || reply_->isFinished())
        return;
    stop_ = why;
    stall_.stop();
    deadline_.stop();
    watch_.stop();
    reply_->abort();
    loop_.quit();
}

void HttpRequest::Abort()
{
    End(Stop::Abandoned);
}

bool HttpRequest::WaitForHeaders()
{
    WaitFor([this] {
        return reply_->isFinished() ||
               (Status() > 0 && !(options_.followRedirects && IsRedirectStatus(Status())));
    });
    return Status() > 0;
}

int HttpRequest::Status() const
{
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return status.toInt();
    // Qt answers a refused log-on with an error instead of the status.
    switch (reply_->error()) {
    case QNetworkReply::AuthenticationRequiredError:
        return 401;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return 407;
    default:
        return 0;
    }
}

QByteArray HttpRequest::RawHeader(const char *name) const
{
    return reply_->rawHeader(name);
}

QDateTime HttpRequest::LastModified() const
{
    return reply_->header(QNetworkRequest::LastModifiedHeader).toDateTime();
}

QByteArray HttpRequest::ReadBlock(qint64 maxSize)
{
    WaitFor([this] { return reply_->bytesAvailable() > 0 || reply_->isFinished(); });
    if (stop_ != Stop::None || !reply_->isOpen())
        return {};
    QByteArray block = reply_->read(maxSize);
    received_ += block.size();
    return block;
}

bool HttpRequest::BodyComplete() const
{
    if (stop_ != Stop::None || !reply_->isFinished() || reply_->error() != QNetworkReply::NoError)
        return false;
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return true;
    bool ok = false;
    const qint64 announced = reply_->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return !ok || announced == received_;
}

bool HttpRequest::TransportFailed() const
{
    // Errors below 200 are those of the transport; above lie the statuses.
    return stop_ != Stop::None || (reply_->error() != QNetworkReply::NoError && int(reply_->error()) < 200);
}

void HttpRequest::WaitFor(const std::function<bool()> &ready)
{
    // Every change of the reply ends the inner loop, and the stall limit and
    // the deadline end the reply, so the wait is never endless. Once the
    // application was told to quit, a nested loop returns at once without
    // looking at any event; the wait then takes the events itself, so the
    // reply (and its bounds) still move on instead of the loop spinning.
    while (!ready()) {
        // A request begun after a termination signal ends before it waits.
        if (interruption_.Interrupted()) {
            End(Stop::Interrupted);
            if (ready())
                return;
        }
        const QEventLoop::ProcessEventsFlags flags =
            WaitSignShowing() ? QEventLoop::AllEvents : options_.waitFlags;
        if (loop_.exec(flags) != 0)
            QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
}
