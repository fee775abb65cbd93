/*
 * Decides, from texts, addresses and the file system, what the embedded browser may load, open or
 * hand to the shell. Apart from ShellOpen, the functions only return an answer and leave acting on
 * it to the caller. The navigation and pop-up rules start from a refusing verdict and loosen it
 * case by case, so an unforeseen case stays refused.
 */
#include "BrowserRules.h"

#include "BrowserHost.h"
#include "FileFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

QString ChooseBrowserLocale(const QString &localeName, const QString &localesFolder)
{
    QString name = localeName;
    // The locale files are looked up with a hyphen: "nl_NL" tries "nl-NL.pak", then "nl.pak".
    name.replace(u'_', u'-');
    if (name.isEmpty())
        name = "en-US";
    const QDir folder(localesFolder);
    if (QFileInfo::exists(folder.filePath(name + ".pak")))
        return name;
    const QString language = name.left(2);
    if (QFileInfo::exists(folder.filePath(language + ".pak")))
        return language;
    // Returned without looking for its file, so the result is never empty.
    return "en-US";
}

QString BrowserLocalesFolder()
{
    const QString configured = qEnvironmentVariable("QTWEBENGINE_LOCALES_PATH");
    if (!configured.isEmpty())
        return configured;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtwebengine_locales";
}

bool IsChannelPage(const QString &pageText)
{
    return pageText.contains(QLatin1String("frmdoaction"), Qt::CaseInsensitive) ||
           pageText.contains(QLatin1String("frmcontent_1"), Qt::CaseInsensitive);
}

QString LocalPathFromFileAddress(const QString &address)
{
    static const QLatin1String prefix("file:///");
    if (!address.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    // Keep the "/" that starts the absolute path.
    const QByteArray rest = address.mid(prefix.size() - 1).toUtf8();
    // Unescaping works on bytes, and only then is UTF-8 read, because one character may span
    // several escapes: "%C3%A9" becomes a single "é".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(rest));
}

bool IsRouteFileAddress(const QString &address)
{
    // The ending must close the whole address: with "?a=1" behind the file name, those four
    // characters are what gets tested.
    return IsRouteOrPoiFileEnding(address.right(4).toLower());
}

bool IsWebRouteFileAddress(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty() && IsRouteFileAddress(address);
}

bool ShellOpenAllowed(const QUrl &address)
{
    // An address without a scheme counts as relative and is refused here.
    if (!address.isValid() || address.isRelative())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == "mailto")
        return true;
    return (scheme == "http" || scheme == "https") && !address.host().isEmpty();
}

namespace {

// The system's own local pages: "vexa_*.html" files of the data folder only,
// so that a page cannot lead the browser to some other local file.
bool IsOwnLocalPage(const QString &path, const QString &dataFolder)
{
    const QFileInfo file(path);
    const QString name = file.fileName().toLower();
    if (!name.startsWith("vexa_") || !name.contains(".html"))
        return false;
    // Canonical paths resolve ".." and links, so both folders compare by their real location. A
    // folder that does not exist gives an empty path, which must not match another empty one.
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    return !folder.isEmpty() && file.dir().canonicalPath() == folder;
}

} // namespace

BrowseVerdict DecideBeforeBrowse(const QString &address, BrowseSource source, const BrowserHost &host)
{
    BrowseVerdict verdict;
    // A script can start a navigation as well as the user can: nothing a
    // page leads to is opened (a clicked link reaches OpenLinkFromPage).
    if (source == BrowseSource::Page)
        return verdict;
    const QString path = LocalPathFromFileAddress(address);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return verdict;
    if (host.isOpenableFile(path)) {
        // cancel stays true here: the file goes to a tab through argument, and the browser itself
        // does not navigate.
        verdict.action = BrowseVerdict::OpenFile;
        verdict.argument = path;
    } else if (IsOwnLocalPage(path, host.dataFolder())) {
        verdict.cancel = false;
    }
    return verdict;
}

PopupVerdict DecideBeforePopup(PopupKind kind, bool userGesture)
{
    PopupVerdict verdict;
    // Only the gesture counts here; the target address is not known to this rule and has to be
    // checked where it is opened.
    verdict.shellOpen = userGesture;
    switch (kind) {
    case PopupKind::NewWindow:
    case PopupKind::NewTab:
    case PopupKind::NewDialog:
    case PopupKind::NewBackgroundTab:
        verdict.refuse = true;
        break;
    }
    return verdict;
}

bool ShellOpen(const QString &address)
{
    const QUrl url(address);
    if (!ShellOpenAllowed(url)) {
        qWarning("Refused to open %s outside the program", qPrintable(address));
        return false;
    }
    CurrentBrowserHost()->shellOpen(url);
    // True means the address was handed to the host, not that a program opened it.
    return true;
}
