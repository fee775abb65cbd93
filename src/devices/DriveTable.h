#pragma once
// The drives a navigator can be reached on, named by tokens "D:" … "Z:".
//
// A drive is a mounted volume whose mount point lies under /media/ or
// /run/media/ (where the desktop mounts removable media), or a folder named
// in the setting Options/DriveRoots (folders separated by ";"). Letters are
// handed out from D: in mount order, stay with their volume for the run and
// are freed when it is unmounted. VEXA_DRIVES replaces the mount table for a
// run: "E=/folder;F=/other,fixed;G=/x,nomedium;H=/y,label=NAME" (set but
// empty: no drives at all).
//
// Paths on a drive ("E:\itn\x.itn") become local paths through LocalPath:
// each name matched without regard to case against what exists (the drives
// are FAT), a missing tail kept as given, and ".", ".." and empty names
// refused, and so is a path whose real folder (links resolved) is no longer
// below the drive's root, so no drive path can leave its drive.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct Drive
{
    QChar letter;     // 'D' … 'Z'
    QString root;     // the mount point or folder, without a trailing "/"
    QString label;    // the volume label; empty when it has none
    bool removable = true;
    bool noMedium = false; // VEXA_DRIVES ",nomedium"
    QString token() const { return QString(letter) + u':'; }
};

// A mounted volume as the mount table lists it.
struct MountedVolume
{
    QString device;     // "major:minor"
    QString mountPoint; // octal escapes decoded
    QString fsType;
};

class DriveTable
{
public:
    // The table of this run.
    static DriveTable &Instance();

    DriveTable();

    // Reads the mount table (or VEXA_DRIVES) again; letters of volumes still
    // mounted stay, those of vanished ones are freed.
    void Refresh();
    // The drives in letter order (after a Refresh).
    QList<Drive> Drives();
    // The drive of a letter (either case); false when there is none.
    bool Find(QChar letter, Drive *drive);

    // Whether the drive is present and its medium answers: the file system
    // must report its size within the bound; a mount that hangs counts as no
    // medium and is not asked again while its question is still pending.
    bool HasMedium(QChar letter);

    // The local path of a drive path ("E:", "E:\", "e:\ITN\x.itn", "E:/a/b");
    // empty when the drive is missing or the path is refused. A trailing
    // separator stays as "/".
    QString LocalPath(const QString &drivePath);

    // --- Sources, for tests: the mount table, the sysfs root, the wait for a
    // medium and the question asked of it (statvfs by default).
    void setSources(const QString &mountInfoFile, const QString &sysRoot);
    void setMediumWaitMs(int ms) { mediumWaitMs_ = ms; }
    void setMediumProbe(std::function<bool(const QString &root)> probe);
    // Forgets every letter (a new run).
    void reset();

    // The volumes of a mountinfo text that lie under /media/ or /run/media/.
    static QList<MountedVolume> RemovableMediaMounts(const QByteArray &mountInfo);
    // Whether the block device "major:minor" is removable: sysfs "removable"
    // is 1 (of it or of the disk it is a partition of), or it sits on the usb
    // or mmc bus.
    static bool IsRemovableDevice(const QString &sysRoot, const QString &majorMinor);

private:
    struct Candidate
    {
        QString key; // identifies the volume for the run
        Drive drive;
        bool fixedLetter = false;
    };
    QList<Candidate> candidates();

    QString mountInfo_ = QStringLiteral("/proc/self/mountinfo");
    QString sysRoot_ = QStringLiteral("/sys");
    int mediumWaitMs_ = 2000;
    std::function<bool(const QString &)> probe_;
    QHash<QString, QChar> letters_; // volume key -> letter
    QList<Drive> drives_;
    bool refreshed_ = false;
    struct Pending;
    QHash<QString, std::shared_ptr<Pending>> pending_; // roots whose question has not come back
};

// The drive path resolved through the table of the run (DriveTable::LocalPath),
// or the path unchanged when it is no drive path (a local "/…" path).
QString DriveLocalPath(const QString &path);
// Whether a text is a drive path: a letter and ":" first.
bool IsDrivePath(const QString &path);

// Lets the write test and DiskInDrive of the foundation reach the drives of
// the run.
void InstallDrivePathHooks();
