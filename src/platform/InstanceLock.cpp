#include "InstanceLock.h"
#include "SafeFile.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

InstanceLock::InstanceLock(const QString &name, const QString &folder) : lock_(LockFilePath(name, folder))
{
    // Only a dead owner makes the lock stale; a long-running instance keeps it
    // however old the file grows.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::tryAcquire()
{
    if (lock_.isLocked())
        return true;
    return lock_.tryLock(0);
}

QString InstanceLock::LockFilePath(const QString &name, const QString &folder)
{
    QString where = folder;
    if (where.isEmpty()) {
        where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        MakeFolder(where, NewFile::Private);
    }
    return QDir(where).filePath(name + ".lock");
}

} // namespace platform
