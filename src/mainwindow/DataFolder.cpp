/*
 * Gathers facts about the executable's volume, the installed copy and the configured path, and
 * turns them into a portable flag and a data folder. ProbeThisMachine collects the facts and
 * DecideDataFolder weighs them, asking the disk only whether the configured folder exists. The
 * remaining functions create, find or clean up folders around that result. Several of them append
 * names directly to the data folder, so it must be passed with its ending "/".
 */
#include "DataFolder.h"

#include "OsWrappers.h"
#include "PrivateProfile.h"
#include "Registry.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// An empty name would become "/", the root folder, which is why DecideDataFolder tests NewPath for
// empty before calling this.
QString WithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Makes two spellings of a folder comparable: absolute, without "." or ".." parts and without the
// ending slash. It works on the text and does not resolve symbolic links.
QString Clean(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The installed copy's folder as the installer keeps it. A value that does
// not fit the 260 bytes the decision reads counts as unreadable.
std::optional<QString> InstalledFolder()
{
    const auto value = platform::Registry::CurrentUser().QueryValue(QStringLiteral("SOFTWARE\\Vexa"),
                                                                    QStringLiteral("Path"));
    if (!value ||
        (value->type != platform::Registry::RegSz && value->type != platform::Registry::RegExpandSz))
        return std::nullopt;
    const QString text = platform::Registry::TextOf(value->data);
    // Counts two bytes for each character and for the ending null: 129 characters make 260 bytes
    // and fit, 130 make 262 and do not.
    if ((text.size() + 1) * 2 > 260)
        return std::nullopt;
    return text;
}

bool IsNetworkFileSystem(const QByteArray &type)
{
    static const QByteArrayList kinds = {"nfs",        "nfs4",  "cifs",  "smb3",       "smbfs",
                                         "ncpfs",      "afs",   "9p",    "ceph",       "glusterfs",
                                         "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2"};
    return kinds.contains(type.toLower());
}

} // namespace

// A block device is removable when the kernel says so of the disk; a
// partition asks its disk.
bool IsRemovableBlockDevice(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // Follows links, so that a name such as "/dev/disk/by-uuid/..." leads to the kernel's own
    // device name, which sysfs uses.
    const QString name = QFileInfo(QFile::decodeName(device)).canonicalFilePath().section(u'/', -1);
    if (name.isEmpty())
        return false;
    QString sysfs = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysfs.isEmpty())
        return false;
    // A partition's folder lies inside that of its disk, so for "sdb1" the parent folder is "sdb",
    // where the "removable" file is.
    if (QFileInfo::exists(sysfs + QStringLiteral("/partition")))
        sysfs = QFileInfo(sysfs).path();
    QFile removable(sysfs + QStringLiteral("/removable"));
    return removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
}

DataFolderDecision DecideDataFolder(const PortableProbe &probe)
{
    DataFolderDecision decision;
    const QFileInfo exe(probe.exePath);
    // A network volume rules out the portable mode before anything else is looked at, even with a
    // "RemovableDevice" folder present.
    if (!probe.onNetworkVolume) {
        if (probe.onRemovableVolume) {
            decision.RemovableDevice = 1;
            if (probe.installedFolder && (WithSlash(*probe.installedFolder) + exe.fileName())
                                                 .compare(probe.exePath, Qt::CaseInsensitive) == 0)
                decision.RemovableDevice = 0;
        }
        // Comes after the test for the installed copy so that the folder beside the executable
        // overrules it.
        if (probe.removableDeviceFolder)
            decision.RemovableDevice = 1;
    }
    if (decision.RemovableDevice == 1) {
        decision.PadDocCaption = WithSlash(exe.absolutePath());
        return decision;
    }
    if (!probe.vexaPathNewPath.isEmpty()) {
        const QString folder = WithSlash(probe.vexaPathNewPath);
        // A configured folder that does not exist is ignored, and the application data folder is
        // used instead.
        if (QFileInfo(folder).isDir())
            decision.PadDocCaption = folder;
    }
    if (decision.PadDocCaption.isEmpty())
        decision.PadDocCaption = WithSlash(probe.appDataFolder) + QStringLiteral("Vexa/");
    return decision;
}

PortableProbe ProbeThisMachine(const QString &exePath)
{
    PortableProbe probe;
    probe.exePath = exePath;
    const QStorageInfo volume(exePath);
    probe.onNetworkVolume = volume.isValid() && IsNetworkFileSystem(volume.fileSystemType());
    probe.onRemovableVolume = volume.isValid() && IsRemovableBlockDevice(volume.device());
    probe.installedFolder = InstalledFolder();
    probe.removableDeviceFolder = QFileInfo(QFileInfo(exePath).absolutePath() + "/RemovableDevice").isDir();
    probe.vexaPathNewPath =
        platform::GetPrivateProfileString("Vexa", "NewPath", QString(), VexaPathFile(), 255).trimmed();
    probe.appDataFolder = SpecialDirectory(Csidl::AppData);
    return probe;
}

QString VexaPathFile()
{
    return SpecialDirectory(Csidl::Windows) + QStringLiteral("VexaPath.txt");
}

QString SharedDataFolder(const QString &exePath)
{
    const QString exeFolder = QFileInfo(exePath).absolutePath();
    // A copy on a removable drive holds its own "share/vexa"; installed:
    // <prefix>/bin/vexa beside <prefix>/share/vexa; in the build tree the
    // executable lies one level deeper than the shared folder's root.
    const QStringList candidates = {QDir::cleanPath(exeFolder + QStringLiteral("/share/vexa")),
                                    QDir::cleanPath(exeFolder + QStringLiteral("/../share/vexa")),
                                    QDir::cleanPath(exeFolder + QStringLiteral("/../../share/vexa"))};
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return WithSlash(candidate);
    }
    return {};
}

QString OwnTemporaryFolder(const QString &dataFolder)
{
    // The ending slash has to go first, or path() would return the data folder itself and not its
    // parent. "/home/u/Vexa/" gives "/home/u/VexaTmp/".
    QString folder = Clean(dataFolder);
    return WithSlash(QFileInfo(folder).path()) + QStringLiteral("VexaTmp/");
}

bool RemoveOwnTemporaryFolder(const QString &folder, const QStringList &dataFolders)
{
    // A relative path would depend on the current working folder, so it is refused before anything
    // is compared.
    if (folder.trimmed().isEmpty() || QDir::isRelativePath(folder))
        return false;
    const QString wanted = Clean(folder);
    bool own = false;
    for (const QString &dataFolder : dataFolders)
        own = own || (!dataFolder.isEmpty() && Clean(OwnTemporaryFolder(dataFolder)) == wanted);
    const QFileInfo info(wanted);
    // These tests must precede KillDir, which deletes the contents. The folder has to match one
    // derived from a data folder, and a link in its place is refused.
    if (!own || info.isSymLink() || !info.isDir())
        return false;
    KillDir(wanted);
    return !QFileInfo::exists(wanted);
}

bool MakeDataFolders(const QString &dataFolder)
{
    platform::MakeFolder(dataFolder, platform::NewFile::Private);
    // Must be read before the loop below, which creates "TomTom" itself.
    const bool hadTomTom = QFileInfo(dataFolder + QStringLiteral("TomTom")).isDir();
    for (const char *sub : {"DPTracks", "Garmin", "WPD", "TomTom"})
        platform::MakeFolder(dataFolder + QLatin1String(sub), platform::NewFile::Private);
    return hadTomTom;
}

void RemoveLeftoversOfKilledRuns(const QString &dataFolder, const QString &configFolder)
{
    const QString replaced = platform::ReplacingFileLeftoverPattern();
    platform::RemoveOwnLeftovers(dataFolder, replaced);
    if (!configFolder.isEmpty())
        platform::RemoveOwnLeftovers(configFolder, replaced);
    const QString staging = dataFolder + QStringLiteral("TomTom");
    // The wider patterns are applied only in "TomTom", so a ".part" file directly in the data
    // folder is left alone. The last one matches names such as "map.vxr.Ab12Cd".
    for (const QString &pattern : {replaced, QStringLiteral(".+\\.part"), QStringLiteral(".+\\.vx_"),
                                   QStringLiteral(".+\\.(vxr|vxp|part)\\.[A-Za-z0-9]{6}")})
        platform::RemoveOwnLeftovers(staging, pattern);
}
