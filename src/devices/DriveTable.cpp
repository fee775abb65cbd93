/*
 * Keeps the table of drive letters and turns drive paths such as "E:\itn\x.itn" into local paths.
 * A lookup runs through Drives into Refresh, which collects candidates from VEXA_DRIVES, or else
 * from the mount table and Options/DriveRoots, and gives each a letter. Find works on that fresh
 * list, and both HasMedium and LocalPath start from Find, so no caller has to refresh first. The
 * letters survive between refreshes in letters_, keyed by volume, and unanswered medium questions
 * are kept in pending_, keyed by root.
 */
#include "DriveTable.h"

#include "DeviceKinds.h"
#include "DriveWriteTest.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/statvfs.h>

// One medium question, shared by the asking thread and the worker that runs the probe. Both hold
// it through a shared_ptr, because the worker may finish long after the asker has given up
// waiting. The mutex guards done and result.
struct DriveTable::Pending
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool result = false;
};

namespace {

// "\040" and the other octal escapes of the mount table.
QString DecodeMountField(const QByteArray &field)
{
    // Bytes are collected first and decoded as UTF-8 at the end, since one character may be spread
    // over several escapes. "\040" is octal 40, that is 32, a space. A backslash without three
    // octal digits after it, or with a value above 255 such as "\777" (511), is copied as it
    // stands.
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// The folder itself does not count, only something below it: "/media/STICK" passes, "/media/" does
// not.
bool UnderMediaFolder(const QString &mountPoint)
{
    for (const char *base : {"/media/", "/run/media/"}) {
        const QString prefix = QString::fromLatin1(base);
        if (mountPoint.startsWith(prefix) && mountPoint.size() > prefix.size())
            return true;
    }
    return false;
}

// Makes roots comparable and lets callers append "/" themselves: "/media/STICK//" becomes
// "/media/STICK". A lone "/" is kept, as it would otherwise become empty.
QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// This call can block for as long as the file system does not respond, which is why HasMedium runs
// it on a thread of its own.
bool StatvfsAnswers(const QString &root)
{
    struct statvfs info;
    return statvfs(QFile::encodeName(root).constData(), &info) == 0;
}

// The label of a folder that is the root of its volume; empty otherwise.
QString VolumeLabel(const QString &root)
{
    // QStorageInfo describes the volume a folder lies on, so an ordinary folder would otherwise
    // carry the label of the whole disk.
    const QStorageInfo storage(root);
    if (!storage.isValid() || WithoutTrailingSlash(storage.rootPath()) != WithoutTrailingSlash(root))
        return {};
    return storage.name();
}

} // namespace

DriveTable &DriveTable::Instance()
{
    static DriveTable table;
    return table;
}

DriveTable::DriveTable() : probe_(StatvfsAnswers) {}

void DriveTable::setSources(const QString &mountInfoFile, const QString &sysRoot)
{
    mountInfo_ = mountInfoFile;
    sysRoot_ = sysRoot;
}

// An empty function brings back the statvfs question, since calling an empty std::function would
// throw. The probe is called from a worker thread, so it must not depend on the thread that set
// it.
void DriveTable::setMediumProbe(std::function<bool(const QString &)> probe)
{
    probe_ = probe ? std::move(probe) : std::function<bool(const QString &)>(StatvfsAnswers);
}

// Workers still running are not stopped; they hold their own reference to their Pending and finish
// into it unnoticed.
void DriveTable::reset()
{
    letters_.clear();
    drives_.clear();
    pending_.clear();
}

QList<MountedVolume> DriveTable::RemovableMediaMounts(const QByteArray &mountInfo)
{
    QList<MountedVolume> volumes;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // Splitting at spaces works because the table writes spaces inside names as "\040". In "36
        // 25 8:17 / /media/STICK rw - vfat /dev/sdb1 rw" the device is field 2, the mount point
        // field 4, the separator field 6 and the type field 7.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id parent major:minor root mount-point options [optional…] - type source super
        const qsizetype separator = fields.indexOf("-");
        // Optional fields vary in number, so the type is found from the "-" and not from a fixed
        // place. Six fields come before it at least; a line without it gives -1 and is skipped, as
        // is the empty last line.
        if (fields.size() < 5 || separator < 6 || separator + 1 >= fields.size())
            continue;
        MountedVolume volume;
        volume.device = QString::fromLatin1(fields[2]);
        volume.mountPoint = WithoutTrailingSlash(DecodeMountField(fields[4]));
        volume.fsType = QString::fromLatin1(fields[separator + 1]);
        if (UnderMediaFolder(volume.mountPoint))
            volumes.append(volume);
    }
    return volumes;
}

bool DriveTable::IsRemovableDevice(const QString &sysRoot, const QString &majorMinor)
{
    // The sysfs entry is a link, and its resolved path names the buses the device hangs on, which
    // the next test searches. An unknown device resolves to an empty path and counts as not
    // removable.
    const QString device = QFileInfo(sysRoot + QStringLiteral("/dev/block/") + majorMinor).canonicalFilePath();
    if (device.isEmpty())
        return false;
    if (device.contains(QStringLiteral("/usb")) || device.contains(QStringLiteral("/mmc")))
        return true;
    // A partition's "removable" is its disk's, one folder up.
    for (const QString &folder : {device, QFileInfo(device).path()}) {
        QFile removable(folder + QStringLiteral("/removable"));
        // The first of the two files that opens decides.
        if (removable.open(QIODevice::ReadOnly))
            return removable.readAll().trimmed() == "1";
    }
    return false;
}

QList<DriveTable::Candidate> DriveTable::candidates()
{
    QList<Candidate> found;
    // Set, even empty, the variable replaces the mount table (tests set it
    // empty, so no real volume is ever looked at).
    if (qEnvironmentVariableIsSet("VEXA_DRIVES")) {
        const QString simulated = qEnvironmentVariable("VEXA_DRIVES");
        for (const QString &entry : simulated.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype equals = entry.indexOf(u'=');
            const QString letter = entry.left(equals).trimmed().toUpper();
            // equals is -1 when there is no "=", so such an entry is dropped here before its parts
            // are used.
            if (equals < 0 || letter.size() != 1 || letter[0] < u'A' || letter[0] > u'Z')
                continue;
            // "F=/other,fixed" gives letter F, root "/other" and removable false. Unknown options
            // are ignored, and an entry with an empty root is left out.
            const QStringList parts = entry.mid(equals + 1).split(u',');
            Candidate c;
            c.key = QStringLiteral("env:") + letter;
            c.fixedLetter = true;
            c.drive.letter = letter[0];
            c.drive.root = WithoutTrailingSlash(parts.value(0).trimmed());
            for (const QString &option : parts.mid(1)) {
                if (option == u"fixed")
                    c.drive.removable = false;
                else if (option == u"nomedium")
                    c.drive.noMedium = true;
                else if (option.startsWith(u"label="))
                    c.drive.label = option.mid(6);
            }
            if (!c.drive.root.isEmpty())
                found.append(c);
        }
        return found;
    }
    QFile table(mountInfo_);
    if (table.open(QIODevice::ReadOnly)) {
        for (const MountedVolume &volume : RemovableMediaMounts(table.readAll())) {
            Candidate c;
            // Device and mount point together identify the volume, so the same device mounted at
            // another place counts as a new volume and may get another letter.
            c.key = volume.device + u' ' + volume.mountPoint;
            c.drive.root = volume.mountPoint;
            c.drive.removable = IsRemovableDevice(sysRoot_, volume.device);
            c.drive.label = VolumeLabel(volume.mountPoint);
            found.append(c);
        }
    }
    const QString roots = GetMyProfileString(QStringLiteral("Options"), QStringLiteral("DriveRoots"), QString());
    for (const QString &folder : roots.split(u';', Qt::SkipEmptyParts)) {
        const QString root = WithoutTrailingSlash(QDir::cleanPath(folder.trimmed()));
        // A relative folder, or one that does not exist now, gets no drive; it is looked at again
        // on the next refresh.
        if (!QDir::isAbsolutePath(root) || !QFileInfo(root).isDir())
            continue;
        Candidate c;
        c.key = QStringLiteral("root:") + root;
        c.drive.root = root;
        c.drive.label = VolumeLabel(root);
        found.append(c);
    }
    return found;
}

void DriveTable::Refresh()
{
    const QList<Candidate> now = candidates();
    // Letters already held are reserved in a first pass, before any new one is given. Otherwise a
    // new volume listed earlier could take the letter of an older one listed later. Keys no longer
    // among the candidates are not carried over, which frees their letters.
    QHash<QString, QChar> kept;
    for (const Candidate &c : now) {
        if (c.fixedLetter)
            kept.insert(c.key, c.drive.letter);
        else if (letters_.contains(c.key))
            kept.insert(c.key, letters_.value(c.key));
    }
    QList<Drive> drives;
    for (Candidate c : now) {
        QChar letter = kept.value(c.key);
        if (letter.isNull()) {
            // With D and E held and D's volume gone, the next new volume gets D again, the lowest
            // free letter.
            for (char16_t l = u'D'; l <= u'Z'; ++l) {
                if (!kept.values().contains(QChar(l))) {
                    letter = QChar(l);
                    break;
                }
            }
            if (letter.isNull())
                continue; // more volumes than letters
            kept.insert(c.key, letter);
        }
        c.drive.letter = letter;
        drives.append(c.drive);
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive &a, const Drive &b) { return a.letter < b.letter; });
    letters_ = kept;
    drives_ = drives;
}

QList<Drive> DriveTable::Drives()
{
    Refresh();
    return drives_;
}

// Reads the sources again on each call, so the answer reflects what is mounted now. drive may be
// null when only the existence matters; it is left untouched when nothing is found.
bool DriveTable::Find(QChar letter, Drive *drive)
{
    letter = letter.toUpper();
    for (const Drive &d : Drives()) {
        if (d.letter == letter) {
            if (drive)
                *drive = d;
            return true;
        }
    }
    return false;
}

bool DriveTable::HasMedium(QChar letter)
{
    Drive drive;
    if (!Find(letter, &drive) || drive.noMedium)
        return false;
    if (auto it = pending_.find(drive.root); it != pending_.end()) {
        std::lock_guard lock((*it)->mutex);
        if (!(*it)->done)
            return false; // still hung: no second question, no wait
        pending_.erase(it);
    }
    auto pending = std::make_shared<Pending>();
    // The worker gets copies of the probe and the root and never touches the table, so it can be
    // detached and outlive this call. The probe runs before the lock is taken; otherwise a hung
    // one would hold the mutex and block the asker too.
    std::thread([pending, probe = probe_, root = drive.root] {
        const bool answer = probe(root);
        std::lock_guard lock(pending->mutex);
        pending->result = answer;
        pending->done = true;
        pending->answered.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    // The predicate covers an answer that arrives before the wait begins. A positive answer still
    // needs the root to be a folder.
    if (pending->answered.wait_for(lock, std::chrono::milliseconds(mediumWaitMs_), [&] { return pending->done; }))
        return pending->result && QFileInfo(drive.root).isDir();
    // Reached only when the wait ran out. The question is remembered so that the next call does
    // not start another thread for the same root.
    pending_.insert(drive.root, pending);
    return false;
}

QString DriveTable::LocalPath(const QString &drivePath)
{
    Drive drive;
    if (!IsDrivePath(drivePath) || !Find(drivePath[0], &drive))
        return {};
    // "E:" gives the root without a slash and "E:\" the root with one. One leading separator is
    // dropped, so "E:itn" and "E:\itn" mean the same.
    QString rest = drivePath.mid(2);
    rest.replace(u'\\', u'/');
    if (rest.isEmpty())
        return drive.root;
    if (rest.startsWith(u'/'))
        rest.remove(0, 1);
    // The trailing separator is taken off before the split, as it would yield an empty last name,
    // and is put back at the end: "E:\ITN\" is looked up as "ITN" and returned with "/".
    const bool trailing = rest.isEmpty() || rest.endsWith(u'/');
    if (trailing && !rest.isEmpty())
        rest.chop(1);
    const QString path =
        rest.isEmpty() ? drive.root : FindDevicePathIgnoringCase(drive.root, rest.split(u'/'));
    if (path.isEmpty())
        return {};
    return trailing ? path + u'/' : path;
}

bool IsDrivePath(const QString &path)
{
    // Only ASCII letters count, in either case. Whether such a drive exists is not asked here.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

QString DriveLocalPath(const QString &path)
{
    return IsDrivePath(path) ? DriveTable::Instance().LocalPath(path) : path;
}

void InstallDrivePathHooks()
{
    // The hooks fetch the table at each call, so they see the drives of that moment and not those
    // at installation.
    SetDrivePathHooks({[](const QString &path) { return DriveTable::Instance().LocalPath(path); },
                       [](QChar letter) { return DriveTable::Instance().HasMedium(letter); }});
}
