/*
 * Carries out requests to a navigator either over HTTP or against a folder that plays its part,
 * and builds the multipart body for uploads. Navigator() picks one of the two back ends on first
 * use and keeps it in a function-local static that SetNavigatorBackend() can replace. An HTTP
 * request reads the address anew, has IsNavigatorPeerAllowed() compare it with the network
 * interfaces, and only then reaches Send(), which bounds it in time and size. The folder back end
 * gives the same kind of replies from local files, so callers read both alike. FetchBounded()
 * shares Send() but goes past the back end and the peer check, with an address rule of its own.
 */
#include "NavigatorBackend.h"

#include "DeviceKinds.h"
#include "HttpRequest.h"
#include "InetFile.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QUrl>

#include <climits>
#include <optional>

namespace {

const QString DefaultNavigatorAddress = QStringLiteral("http://169.254.255.1");

bool IsAddress(const QString &value)
{
    return value.startsWith(QLatin1String("http://")) || value.startsWith(QLatin1String("https://"));
}

// VEXA_NAVIGATOR as an address: http(s) on this machine only.
QString NavigatorAddressFromEnvironment()
{
    const QString value = qEnvironmentVariable("VEXA_NAVIGATOR").trimmed();
    if (!IsAddress(value))
        return {};
    const QUrl url(value, QUrl::StrictMode);
    // QHostAddress does no name lookup and stays null for a host name, so "localhost" needs the
    // separate comparison below.
    const QHostAddress host(url.host());
    if (url.isValid() && (host.isLoopback() || url.host().compare(u"localhost", Qt::CaseInsensitive) == 0))
        return value;
    // The empty result makes NavigatorAddress() go on to the setting; Navigator() still chooses
    // HTTP, since it looks only at the prefix.
    qWarning("VEXA_NAVIGATOR %s ignored: only an address on this machine", qPrintable(value));
    return {};
}

std::unique_ptr<NavigatorBackend> &CurrentBackend()
{
    static std::unique_ptr<NavigatorBackend> backend;
    return backend;
}

// Without a value the system's interfaces are read for each request. A list that is set but empty
// is a real answer: no interface at all, so only loopback hosts pass the peer check.
std::optional<QList<NetInterfaceInfo>> &InterfacesOverride()
{
    static std::optional<QList<NetInterfaceInfo>> interfaces;
    return interfaces;
}

// One request on the program's one road (HttpRequest.h), waiting in a local
// event loop that takes no user input. It ends when the answer is complete,
// when nothing was sent within the connect bound, when the whole request
// outlasts its bound, when the answer grows beyond limit, or on the Cancel of
// the command that waits and a termination signal. Redirects are answered,
// never followed.
NavigatorReply Send(const QUrl &url, const QByteArray &verb, const QByteArray &body,
                    const QByteArray &contentType, int requestMs, qint64 limit, bool throughProxy)
{
    ProcessMessagesPause pause;
    HttpRequest::Options options;
    options.verb = verb;
    options.body = body;
    options.contentType = contentType;
    options.followRedirects = false;
    options.throughProxy = throughProxy;
    // The stall bound equals the whole-request bound, so a quiet stretch does not end a request
    // earlier than its deadline would.
    options.bounds = {
        .stallMs = requestMs, .deadlineMs = requestMs, .connectMs = CurrentNavigatorTimeouts().connectMs};
    options.waitFlags = QEventLoop::ExcludeUserInputEvents;
    HttpRequest request(url, options);
    QByteArray data;
    if (request.WaitForHeaders()) {
        // One byte more than the limit is asked for so that an oversized answer can be told from
        // one that just fits: with a limit of 1048576, a body of 1048576 bytes passes and the
        // 1048577th byte aborts the request.
        for (QByteArray block = request.ReadBlock(limit + 1); !block.isEmpty();
             block = request.ReadBlock(limit + 1)) {
            data += block;
            if (data.size() > limit) {
                request.Abort();
                break;
            }
        }
    }
    NavigatorReply answer;
    answer.status = request.Status();
    // A 404 is still ok, because a response arrived. An oversized body is not ok although its
    // status stays filled in, so callers must look at ok or success() and not at the status alone.
    answer.ok = !request.TransportFailed() && answer.status > 0 && data.size() <= limit;
    if (answer.ok)
        answer.body = data;
    return answer;
}

// Expects a path with its links resolved, such as
// "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0". An interface without a device entry
// yields an empty path and so counts as not USB.
bool IsUsbDevicePath(const QString &path)
{
    return path.contains(QLatin1String("/usb"));
}

class HttpNavigator : public NavigatorBackend
{
public:
    NavigatorReply Get(const QString &path, qint64 limit) override
    {
        return Request("GET", path, {}, {}, limit);
    }

    NavigatorReply Propfind(const QString &path) override
    {
        return Request("PROPFIND", path, {}, {}, NavigatorPageLimit);
    }

    NavigatorReply Delete(const QString &path) override
    {
        return Request("DELETE", path, {}, {}, NavigatorPageLimit);
    }

    NavigatorReply Upload(const QString &path, const QList<UploadFile> &files) override
    {
        bool ok = false;
        const QByteArray body = BuildUploadBody(files, &ok);
        if (!ok)
            return {};
        const NavigatorTimeouts &bounds = CurrentNavigatorTimeouts();
        // Rounds up to whole MB, so 1 byte counts as 1 and 1048577 bytes as 2. With the default
        // bounds a body of 2.5 MB gets 30000 + 3 * 1000 = 33000 ms. The sum is 64-bit and is
        // capped before it is narrowed to int.
        const qint64 megabytes = (body.size() + (1 << 20) - 1) >> 20;
        return Request("POST", path, body,
                       QByteArrayLiteral("multipart/form-data; boundary=") + UploadBoundary,
                       NavigatorPageLimit,
                       int(qMin<qint64>(bounds.requestMs + megabytes * bounds.uploadPerMbMs, INT_MAX)));
    }

    bool Download(const QString &path, const QString &localFile, qint64 limit) override
    {
        const NavigatorReply reply = Get(path, limit);
        return reply.success() && platform::WriteFileAtomically(localFile, reply.body);
    }

private:
    // A negative requestMs stands for the current default bound. A reply with ok false and status
    // 0 comes back without anything being sent when the address is malformed or the peer is
    // refused.
    NavigatorReply Request(const QByteArray &verb, const QString &path, const QByteArray &body,
                           const QByteArray &contentType, qint64 limit, int requestMs = -1)
    {
        QUrl url(NavigatorAddress(), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
            return {};
        const QList<NetInterfaceInfo> interfaces =
            InterfacesOverride() ? *InterfacesOverride() : SystemInterfaces();
        // Checked for each request and not once per back end, so a changed address or an unplugged
        // link counts from the next request on.
        if (!IsNavigatorPeerAllowed(url, interfaces)) {
            qWarning("Navigator address %s refused: not on this machine nor on a USB network link",
                     qPrintable(url.toString()));
            return {};
        }
        QString base = url.path(QUrl::FullyDecoded);
        if (base.endsWith(u'/'))
            base.chop(1);
        // Both parts are in decoded form, and DecodedMode takes them literally, so a space, "%" or
        // "?" in a file name is escaped and not read as URL syntax. An address ending in "/nav"
        // and the path "/personal/pois" give "/nav/personal/pois".
        url.setPath(base + path, QUrl::DecodedMode);
        // No proxy is used: the connection has to go to the very peer that was just checked.
        return Send(url, verb, body, contentType,
                    requestMs >= 0 ? requestMs : CurrentNavigatorTimeouts().requestMs, limit, false);
    }
};

// The store of a simulated navigator: "<folder>/personal/pois/" and
// "<folder>/mpnd/settings". Names are matched without regard to case.
class FolderNavigator : public NavigatorBackend
{
public:
    explicit FolderNavigator(QString folder) : m_root(std::move(folder)) {}

    bool IsFolder() const override { return true; }

    NavigatorReply Get(const QString &path, qint64 limit) override
    {
        const QString local = Local(path);
        const QFileInfo info(local);
        if (local.isEmpty() || !info.exists())
            return {true, 404, {}};
        // A folder answers 200 with an empty body, so a Get can tell whether it exists.
        if (info.isDir())
            return {true, 200, {}};
        QByteArray bytes;
        if (info.size() > limit || platform::ReadWholeFile(local, &bytes) != platform::ReadResult::Read)
            return {};
        return {true, 200, bytes};
    }

    NavigatorReply Propfind(const QString &path) override
    {
        const QString local = Local(path);
        if (local.isEmpty() || !QFileInfo(local).isDir())
            return {true, 404, {}};
        QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<multistatus xmlns=\"DAV:\">";
        // The hrefs repeat the path as the caller spelled it, not as the disk does.
        // Percent-encoding turns "a b.ov2" into "a%20b.ov2" and also escapes "&" and "<", which
        // keeps the XML well formed. Subfolders are not listed.
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        for (const QString &name : QDir(local).entryList(QDir::Files, QDir::Name))
            body += "<response><href>" + QUrl::toPercentEncoding(prefix + name, "/") + "</href></response>";
        body += "</multistatus>\r\n";
        return {true, 207, body};
    }

    NavigatorReply Delete(const QString &path) override
    {
        const QString local = Local(path);
        if (local.isEmpty() || !QFileInfo(local).isFile())
            return {true, 404, "404 Not Found"};
        return QFile::remove(local) ? NavigatorReply{true, 200, "200 OK"} : NavigatorReply{true, 500, "500"};
    }

    NavigatorReply Upload(const QString &path, const QList<UploadFile> &files) override
    {
        bool ok = false;
        // Only ok matters here; the body is dropped. The call also reads each file once, so an
        // unreadable one fails the upload before anything is written.
        BuildUploadBody(files, &ok); // the same names as the HTTP form refuses
        const QString folder = Local(path);
        if (!ok || folder.isEmpty() || !QFileInfo(folder).isDir())
            return {};
        // Files are written one after another, so a 500 can follow files that are already in
        // place.
        for (const UploadFile &file : files) {
            QByteArray bytes;
            if (platform::ReadWholeFile(file.path, &bytes) != platform::ReadResult::Read ||
                !platform::WriteFileAtomically(Local(path + u'/' + file.name), bytes))
                return {true, 500, "500"};
        }
        return {true, 200, "200"};
    }

    bool Download(const QString &path, const QString &localFile, qint64 limit) override
    {
        const NavigatorReply reply = Get(path, limit);
        return reply.success() && platform::WriteFileAtomically(localFile, reply.body);
    }

private:
    // Names are matched as on the navigator: without regard to case.
    QString Local(const QString &path) const
    {
        // Skipping empty parts makes "/personal/pois/" and "personal/pois" name the same folder.
        return FindDevicePathIgnoringCase(m_root, path.split(u'/', Qt::SkipEmptyParts));
    }

    QString m_root;
};

} // namespace

NavigatorTimeouts &CurrentNavigatorTimeouts()
{
    static NavigatorTimeouts timeouts;
    return timeouts;
}

// VEXA_NAVIGATOR is read only when no back end exists yet. The reference returned is valid until
// SetNavigatorBackend() is called, which destroys the object behind it.
NavigatorBackend &Navigator()
{
    std::unique_ptr<NavigatorBackend> &backend = CurrentBackend();
    if (!backend) {
        const QString folder = qEnvironmentVariable("VEXA_NAVIGATOR").trimmed();
        backend = folder.isEmpty() || IsAddress(folder) ? MakeHttpNavigator() : MakeFolderNavigator(folder);
    }
    return *backend;
}

void SetNavigatorBackend(std::unique_ptr<NavigatorBackend> backend)
{
    CurrentBackend() = std::move(backend);
}

std::unique_ptr<NavigatorBackend> MakeHttpNavigator()
{
    return std::make_unique<HttpNavigator>();
}

std::unique_ptr<NavigatorBackend> MakeFolderNavigator(const QString &folder)
{
    return std::make_unique<FolderNavigator>(QDir::cleanPath(folder));
}

QString NavigatorAddress()
{
    QString address = NavigatorAddressFromEnvironment();
    if (address.isEmpty())
        address = GetMyProfileString("Options", "NavigatorAddress", DefaultNavigatorAddress).trimmed();
    if (address.isEmpty())
        address = DefaultNavigatorAddress;
    // Request() appends paths that begin with "/", so the address must not end in one.
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

QByteArray BuildUploadBody(const QList<UploadFile> &files, bool *ok)
{
    // Looked up by the extension of the PC file, not of the name sent. A file with another
    // extension gets no Content-Type line.
    static const struct
    {
        const char *extension;
        const char *type;
    } types[] = {
        {".jpg", "image/pjpeg"},
        {".jpeg", "image/pjpeg"},
        {".png", "image/x-png"},
        {".pdf", "application/pdf"},
        {".ov2", "application/octet-stream"},
        {".ogg", "application/octet-stream"},
        {".bmp", "image/bmp"},
        {".html", "text/html"},
    };
    *ok = false;
    const QByteArray boundary(UploadBoundary);
    QByteArray body;
    // A double quote would end the quoted value early, and a line break would start a new header
    // line inside the part.
    const auto quotable = [](const QString &text) {
        return !text.isEmpty() && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n');
    };
    for (const UploadFile &file : files) {
        // Names go between double quotes in a header line.
        if (!quotable(file.name) || !quotable(file.field) || file.name.contains(u'/') ||
            file.name.contains(u'\\'))
            return {};
        const QByteArray name = file.name.toUtf8();
        if (QString::fromUtf8(name) != file.name) // a lone surrogate half has no UTF-8 form
            return {};
        QByteArray bytes;
        if (platform::ReadWholeFile(file.path, &bytes) != platform::ReadResult::Read)
            return {};
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + file.field.toUtf8() + "\"; filename=\"" + name +
                "\"\r\n";
        for (const auto &known : types)
            if (file.path.endsWith(QLatin1String(known.extension), Qt::CaseInsensitive)) {
                body += QByteArray("Content-Type: ") + known.type + "\r\n";
                break;
            }
        body += "\r\n" + bytes + "\r\n";
    }
    // The closing boundary has two more dashes at its end. An empty list of files gives just this
    // line, with ok true.
    body += "--" + boundary + "--\r\n";
    *ok = true;
    return body;
}

QList<NetInterfaceInfo> SystemInterfaces(const QString &sysNet)
{
    QList<NetInterfaceInfo> found;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        NetInterfaceInfo info;
        info.name = interface.name();
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            info.addresses.append({entry.ip(), entry.prefixLength()});
        // canonicalFilePath() follows the "device" link to the real place in the device tree and
        // is empty when the link does not exist.
        info.usb = IsUsbDevicePath(
            QFileInfo(sysNet + u'/' + info.name + QStringLiteral("/device")).canonicalFilePath());
        found.append(info);
    }
    return found;
}

bool IsNavigatorPeerAllowed(const QUrl &address, const QList<NetInterfaceInfo> &interfaces)
{
    const QString host = address.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress peer(host);
    // A host name other than localhost ends here, since it is not resolved.
    if (peer.isNull())
        return false;
    if (peer.isLoopback())
        return true;
    static const auto linkLocal = QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16"));
    if (peer.protocol() != QAbstractSocket::IPv4Protocol || !peer.isInSubnet(linkLocal))
        return false;
    for (const NetInterfaceInfo &interface : interfaces) {
        if (!interface.usb)
            continue;
        for (const auto &[own, prefix] : interface.addresses)
            if (own.protocol() == QAbstractSocket::IPv4Protocol && own.isInSubnet(linkLocal) &&
                peer.isInSubnet(own, prefix))
                return true;
    }
    return false;
}

void SetNavigatorInterfaces(std::optional<QList<NetInterfaceInfo>> interfaces)
{
    InterfacesOverride() = std::move(interfaces);
}

// Goes to the outside address even while a folder plays the navigator, and may use the proxy,
// unlike requests to the navigator.
NavigatorReply FetchBounded(const QString &address, qint64 limit)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!IsAcceptableConfiguredAddress(url))
        return {};
    return Send(url, "GET", {}, {}, CurrentNavigatorTimeouts().requestMs, limit, true);
}
