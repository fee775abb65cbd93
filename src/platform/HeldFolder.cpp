#include "HeldFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The lock file is made under this name and takes its own once it is
// locked, so no clean-up ever finds it without its lock.
constexpr char kLockFileBeingMade[] = "vexa.lock.new";

// Opens the folder at path without following a link; -1 when it is no folder
// of this user.
int OpenOwnFolder(const QByteArray &path)
{
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {};
    if (folder >= 0 && (::fstat(folder, &st) != 0 || st.st_uid != ::geteuid())) {
        ::close(folder);
        return -1;
    }
    return folder;
}

// Takes the lock of the lock file in the open folder without waiting; -1
// when there is no such ordinary file of this user, or another process holds
// it.
int HoldLockFile(int folder)
{
    const int lock = ::openat(folder, kHeldFolderLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0)
        return -1;
    struct stat st = {};
    if (::fstat(lock, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return -1;
    }
    return lock;
}

// Whether the folder open as descriptor still has that path.
bool StillAt(int folder, const QByteArray &path)
{
    struct stat held = {}, named = {};
    return ::fstat(folder, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Puts the lock file into the new folder at path and holds it; -1 when it
// cannot.
int MakeLockFile(const QByteArray &path)
{
    const int folder = OpenOwnFolder(path);
    if (folder < 0)
        return -1;
    int lock = ::openat(folder, kLockFileBeingMade, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock >= 0 && (::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
                      ::renameat(folder, kLockFileBeingMade, folder, kHeldFolderLockFile) != 0 ||
                      !StillAt(folder, path))) {
        ::close(lock);
        lock = -1;
    }
    ::close(folder);
    return lock;
}

} // namespace

HeldFolder::HeldFolder(const QString &parent, const QString &prefix)
{
    // A folder lost before its lock file is in place is made again under a
    // new name.
    for (int attempt = 0; attempt < 10 && descriptor_ < 0; ++attempt) {
        QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data()))
            return;
        path_ = QFile::decodeName(pattern);
        descriptor_ = MakeLockFile(pattern);
    }
    if (descriptor_ < 0)
        path_.clear();
}

HeldFolder::~HeldFolder()
{
    if (descriptor_ < 0)
        return;
    QDir(path_).removeRecursively();
    ::close(descriptor_);
}

int RemoveFoldersNobodyHolds(const QString &parent, const QString &prefix)
{
    // The names mkdtemp makes, in their own case.
    const QRegularExpression made(QRegularExpression::anchoredPattern(QRegularExpression::escape(prefix) +
                                                                      QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir folder(parent);
    int removed = 0;
    for (const QString &name :
         folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (!made.match(name).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int open = OpenOwnFolder(encoded);
        if (open < 0)
            continue;
        // Held while it goes, so no start takes it meanwhile; the content
        // goes without following a link (QDir removes a link as a link).
        const int lock = StillAt(open, encoded) ? HoldLockFile(open) : -1;
        ::close(open);
        if (lock < 0)
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
        ::close(lock);
    }
    return removed;
}

} // namespace platform
