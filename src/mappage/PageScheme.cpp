#include "PageScheme.h"

#include "BrowserHost.h"

#include "AppGlobals.h"
#include "PoiIconCopies.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

const QLatin1String kPageHost("local");
bool g_registered = false;
QStringList g_extraFolders;

const QStringList &PageResourceEndings()
{
    static const QStringList endings{"html", "htm", "js",  "css",  "png",  "gif",   "jpg", "jpeg",
                                     "bmp",  "svg", "ico", "webp", "woff", "woff2", "ttf"};
    return endings;
}

// The real path of a folder with a closing "/"; empty when it does not exist.
QString RealFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QString() : real + u'/';
}

QStringList ServedFolders()
{
    QStringList folders{RealFolder(PadDocCaption), RealFolder(CurrentBrowserHost()->dataFolder())};
    for (const QString &folder : g_extraFolders)
        folders.append(RealFolder(folder));
    folders.removeAll(QString());
    return folders;
}

QByteArray MimeTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm")
        return "text/html";
    if (suffix == u"js")
        return "text/javascript";
    if (suffix == u"css")
        return "text/css";
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
}

// A bitmap as the page shows it: a PNG with the transparent colour of icon
// bitmaps see-through, as the engine would show the magenta itself. Null when
// the file is no bitmap that can be read; the page then gets it as it is.
QIODevice *ShownBitmap(const QString &path, QObject *parent)
{
    if (QFileInfo(path).suffix().compare(u"bmp", Qt::CaseInsensitive) != 0)
        return nullptr;
    const QImage picture = ReadPoiBitmap(path);
    QByteArray bytes;
    QBuffer out(&bytes);
    if (picture.isNull() || !out.open(QIODevice::WriteOnly) || !PoiIconShown(picture).save(&out, "PNG"))
        return nullptr;
    auto *shown = new QBuffer(parent);
    shown->setData(bytes);
    shown->open(QIODevice::ReadOnly);
    return shown;
}

} // namespace

void RegisterPageScheme()
{
    if (g_registered || QCoreApplication::instance())
        return;
    // Host syntax makes it a standard scheme: relative addresses resolve as
    // in a web page. No flag: the scheme is neither local nor allowed to reach
    // local schemes, and fetch() of it is not supported.
    QWebEngineUrlScheme scheme(PageSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
    g_registered = true;
}

bool PageSchemeRegistered()
{
    return g_registered;
}

void InstallPageScheme(QWebEngineProfile *profile)
{
    if (!g_registered) {
        qWarning("The page scheme was not registered before the engine started; pages will not load");
        return;
    }
    profile->installUrlSchemeHandler(PageSchemeName, new PageSchemeHandler(profile));
}

QUrl PageAddress(const QString &localPath)
{
    QUrl url;
    url.setScheme(PageSchemeName);
    url.setHost(kPageHost);
    url.setPath(QFileInfo(localPath).absoluteFilePath());
    return url;
}

QString LocalPathOfPage(const QUrl &address)
{
    if (address.scheme() != QLatin1String(PageSchemeName) || address.host() != kPageHost)
        return {};
    return QDir::cleanPath(address.path(QUrl::FullyDecoded));
}

QUrl BrowserAddress(const QString &address)
{
    if (address.startsWith(u'/'))
        return PageAddress(address);
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isLocalFile())
        return PageAddress(url.toLocalFile());
    return url;
}

void ServePageFolder(const QString &folder)
{
    if (!g_extraFolders.contains(folder))
        g_extraFolders.append(folder);
}

void StopServingPageFolder(const QString &folder)
{
    g_extraFolders.removeAll(folder);
}

bool IsServedPageFile(const QString &path)
{
    const QFileInfo file(path);
    if (!PageResourceEndings().contains(file.suffix().toLower()))
        return false;
    const QString real = file.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return false;
    for (const QString &folder : ServedFolders())
        if (real.startsWith(folder))
            return true;
    return false;
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QString path = LocalPathOfPage(job->requestUrl());
    if (job->requestMethod() != "GET" || path.isEmpty() || !IsServedPageFile(path)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The file stays as navigators take it; only the page's copy changes.
    if (QIODevice *shown = ShownBitmap(path, job)) {
        job->reply("image/png", shown);
        return;
    }
    auto *file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(MimeTypeOf(path), file);
}
