#pragma once
// How the operations of a navigator reached as a network device (device
// token "NAV") talk to it. The navigator serves plain HTTP at a link-local
// address on a USB network link; the HTTP back end speaks to it. A folder laid
// out like the navigator's store ("personal/pois/", "mpnd/settings") takes its
// place in runs against a simulated navigator (VEXA_NAVIGATOR=<folder>).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QUrl;

// The answer to one request. ok: a response arrived in time and within its
// size limit (any status).
struct NavigatorReply
{
    bool ok = false;
    int status = 0;
    QByteArray body;
    bool success() const { return ok && status >= 200 && status <= 299; }
};

// One file of an upload: its name on the navigator, the PC file and the form
// field it goes in.
struct UploadFile
{
    QString name;
    QString path;
    QString field = QStringLiteral("file");
};

// Size limits of replies.
inline constexpr qint64 NavigatorPageLimit = 1 << 20;    // settings page, listing
inline constexpr qint64 DirectoryLimit = 4 << 20;        // device-type directory
inline constexpr qint64 PoiFileLimit = qint64(64) << 20; // one downloaded file

// Time bounds of requests; tests shorten them.
struct NavigatorTimeouts
{
    int connectMs = 5000;     // until the request is sent
    int requestMs = 30000;    // the whole request
    int uploadPerMbMs = 1000; // added to requestMs for each MB of an upload
};
NavigatorTimeouts &CurrentNavigatorTimeouts();

class NavigatorBackend
{
public:
    virtual ~NavigatorBackend() = default;
    // path: the path on the navigator, not encoded ("/personal/pois/a b.ov2").
    virtual NavigatorReply Get(const QString &path, qint64 limit) = 0;
    virtual NavigatorReply Propfind(const QString &path) = 0;
    virtual NavigatorReply Delete(const QString &path) = 0;
    virtual NavigatorReply Upload(const QString &path, const QList<UploadFile> &files) = 0;
    // The body of a GET into a local file, which only a complete body of a
    // 2xx answer replaces.
    virtual bool Download(const QString &path, const QString &localFile, qint64 limit) = 0;
    // A folder plays the navigator: it answers for itself, without an
    // address or a USB link.
    virtual bool IsFolder() const { return false; }
};

// The back end every operation uses: the folder of VEXA_NAVIGATOR when that is
// set, else HTTP to NavigatorAddress().
NavigatorBackend &Navigator();
// Puts a back end in place (tests); nullptr goes back to the default.
void SetNavigatorBackend(std::unique_ptr<NavigatorBackend> backend);

std::unique_ptr<NavigatorBackend> MakeHttpNavigator();
std::unique_ptr<NavigatorBackend> MakeFolderNavigator(const QString &folder);

// The navigator's address, without a trailing "/": VEXA_NAVIGATOR when that
// holds an http(s) address on this machine (a folder there selects the folder
// back end instead), else the setting Options/NavigatorAddress, by default
// "http://169.254.255.1".
QString NavigatorAddress();

// The multipart form body of an upload, each file in its field, its name sent
// as its UTF-8 bytes. Empty (with ok false) when a file cannot be
// read or a name cannot go into the form.
QByteArray BuildUploadBody(const QList<UploadFile> &files, bool *ok);
inline constexpr char UploadBoundary[] = "---------------------------7dd2ce1d240374";

// A network interface as the peer check sees it.
struct NetInterfaceInfo
{
    QString name;
    QList<QPair<QHostAddress, int>> addresses; // address and prefix length
    bool usb = false;                          // its device lies on a USB bus
};
// The machine's interfaces; an interface is on USB when
// <sysNet>/<name>/device resolves to a path on a USB bus.
QList<NetInterfaceInfo> SystemInterfaces(const QString &sysNet = QStringLiteral("/sys/class/net"));

// Whether requests may go to the address: a loopback host, or a link-local
// IPv4 host (169.254.0.0/16) on the subnet of a USB network interface. Plain
// HTTP stays, since the navigator speaks nothing else.
bool IsNavigatorPeerAllowed(const QUrl &address, const QList<NetInterfaceInfo> &interfaces);
// The interface list the HTTP back end checks against; tests replace it.
void SetNavigatorInterfaces(std::optional<QList<NetInterfaceInfo>> interfaces);

// A GET of an outside address (the device-type directory): https, or http on
// the loopback; redirects not followed; bounded in time and size.
NavigatorReply FetchBounded(const QString &address, qint64 limit);
