/*
 * Finds the download folder of TomTom HOME and places a POI file there as a package, with its icon
 * when there is one. The folder comes from the program's settings, else from HOME's own profile
 * inside the Wine prefix, else from a default below the personal folder; an empty string from one
 * step sends the search on to the next. Windows paths read from the profile are turned into Linux
 * paths of the prefix. Starting HOME is a separate call that placing a package does not make.
 */
#include "TomTomHome.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "HomePackageFiles.h"
#include "OsWrappers.h"
#include "PrivateProfile.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kHomeSection = QStringLiteral("TTHOME");

QString FolderWithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool HasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

// The Linux user name under which Wine keeps the user's Windows folders.
QString WineUser()
{
    // Without USER the last part of the home folder serves: "/home/me" gives "me".
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QDir::home().dirName() : user;
}

} // namespace

QString WinePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    QString folder = prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
    // Trailing slashes go because parts such as "/drive_c" are appended to the prefix; a lone "/"
    // stays.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString WinePath(const QString &windowsPath, const QString &prefix)
{
    if (!HasDriveLetter(windowsPath))
        return {};
    const QChar drive = windowsPath[0].toLower();
    QString rest = windowsPath.mid(2);
    rest.replace(u'\\', u'/');
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    // With the prefix "/home/me/.wine", "C:\Maps" becomes "/home/me/.wine/drive_c/Maps" and
    // "D:Maps" becomes "/home/me/.wine/dosdevices/d:/Maps". Only the drive letter is lowered; the
    // rest keeps its case.
    const QString root = drive == u'c' ? prefix + QStringLiteral("/drive_c")
                                       : prefix + QStringLiteral("/dosdevices/") + drive + u':';
    return root + rest;
}

QString PrefsDownloadFolder(const QStringList &prefsLines)
{
    // Has to stay in lower case, as it is searched for in the lowered line.
    static const QString kPreference = QStringLiteral("user_pref(\"tomtom.localitems.download.folder\"");
    QString found;
    for (const QString &line : prefsLines) {
        if (!line.toLower().contains(kPreference))
            continue;
        const qsizetype comma = line.indexOf(u',');
        const QString value = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        const qsizetype open = value.indexOf(u'"');
        // -1 when either quote is missing, so one test below skips a line without a complete
        // quoted value.
        const qsizetype close = open < 0 ? -1 : value.indexOf(u'"', open + 1);
        if (close < 0)
            continue;
        QString folder = value.mid(open + 1, close - open - 1);
        // The preferences file doubles each backslash: "C:\\Maps" is read as "C:\Maps" and
        // returned as "C:\Maps\". An empty value gives "\", which WinePath answers with an empty
        // string for want of a drive letter.
        folder.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        if (!folder.endsWith(u'\\'))
            folder += u'\\';
        // No return here: when the preference occurs more than once, the last complete one counts.
        found = folder;
    }
    return found;
}

QString WineHomeDownloadFolder(const QString &prefix, const QString &user)
{
    const QString home =
        prefix + QStringLiteral("/drive_c/users/") + user + QStringLiteral("/AppData/Roaming/TomTom/HOME/");
    const QString profilesIni = home + QStringLiteral("Profiles.ini");
    if (!QFileInfo(profilesIni).isFile())
        return {};
    QString profile = platform::GetPrivateProfileString(QStringLiteral("Profile0"), QStringLiteral("Path"),
                                                        QString(), profilesIni, 255);
    if (profile.isEmpty())
        return {};
    profile.replace(u'\\', u'/');
    // The profile path may be a full Windows path or one relative to the HOME folder; "Profiles\x"
    // is then looked up below home.
    const QString folder = HasDriveLetter(profile) ? WinePath(profile, prefix) : home + profile;
    const QString prefs = FolderWithSlash(folder) + QStringLiteral("Prefs.js");
    if (!QFileInfo(prefs).isFile())
        return {};
    QStringList lines;
    try {
        lines = OpenFileForLines(prefs);
    } catch (const FileError &) {
        return {};
    }
    const QString download = PrefsDownloadFolder(lines);
    return download.isEmpty() ? QString() : WinePath(download, prefix);
}

QString GetHOMEDownLoadLocatie()
{
    QString folder = GetMyProfileString(kHomeSection, QStringLiteral("DownloadFolder"), QString()).trimmed();
    if (folder.isEmpty())
        folder = WineHomeDownloadFolder(WinePrefix(), WineUser());
    if (folder.isEmpty()) {
        // Asking for the version only reads a setting and starts nothing; without that setting it
        // is 0 and "Downloads/" is used.
        folder = SpecialDirectory(Csidl::Personal) + QStringLiteral("TomTom/HOME/") +
                 (RunTTHOME(QStringLiteral("version")) >= 2 ? QStringLiteral("Download/")
                                                            : QStringLiteral("Downloads/"));
    }
    folder = FolderWithSlash(folder);
    platform::MakeFolder(folder, platform::NewFile::Document);
    // Looked for after the folder is made; a "complete" folder inside it is preferred but not
    // created.
    if (QFileInfo(folder + QStringLiteral("complete")).isDir())
        folder += QStringLiteral("complete/");
    return folder;
}

int RunTTHOME(const QString &parameter)
{
    // For "version" the answer is the configured number, at least 0; for any other parameter it is
    // 1 when the program was started and 0 when not.
    if (parameter.compare(QLatin1String("version"), Qt::CaseInsensitive) == 0)
        return qMax(0, GetMyProfileInt(kHomeSection, QStringLiteral("Version"), 0));
    const QString program = GetMyProfileString(kHomeSection, QStringLiteral("Program"), QString()).trimmed();
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return 0;
    // An empty parameter becomes no argument at all, not an empty one.
    const QStringList arguments = parameter.isEmpty() ? QStringList() : QStringList{parameter};
    return QProcess::startDetached(info.absoluteFilePath(), arguments) ? 1 : 0;
}

QImage HomeIconPicture(const FormVexaState &state)
{
    if (state.CurrentFormMaps && !state.CurrentFormMaps->ImagePOI.Picture.isNull())
        return state.CurrentFormMaps->ImagePOI.Picture;
    return DefaultPoiPicture();
}

bool POIs2TTHOME(const QString &poiFile, const QImage &picture)
{
    const QString download = GetHOMEDownLoadLocatie();
    // The lookup has already tried to make the folder, so a missing one means that failed.
    if (!QFileInfo(download).isDir())
        return false;
    const QString stagedName = QFileInfo(poiFile).fileName();
    const HomePackage package = HomePackagePaths(PadDocCaption, download, stagedName);
    QByteArray bytes;
    // The name needs at least one character before its four-character ending, which is cut off
    // below: "cafe.ov2" gives "cafe.bmp".
    if (stagedName.size() <= 4 || platform::ReadWholeFile(poiFile, &bytes) != platform::ReadResult::Read)
        return false;
    const QString iconName = stagedName.left(stagedName.size() - 4) + QStringLiteral(".bmp");
    QList<QPair<QString, QByteArray>> entries{{stagedName, bytes}};
    const QByteArray icon =
        PoiIconFileBytes(poiFile.left(poiFile.size() - 4) + QStringLiteral(".bmp"), picture);
    // Without icon bytes the package holds the POI file alone.
    if (!icon.isEmpty())
        entries.append({iconName, icon});
    // Placing is tried only after a successful build; the archive and its toc are working files
    // and are removed whatever the outcome.
    const bool placed = BuildHomePackage(package, true, entries, bytes.size()) && PlaceHomePackage(package);
    QFile::remove(package.archive);
    QFile::remove(package.toc);
    return placed;
}
