#include "InstanceLock.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString InstanceLock::HolderProgram(const QString &name, const QString &folder)
{
    QLockFile lock(LockFilePath(name, folder));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return {};
    const QString process = QStringLiteral("/proc/%1/").arg(pid);
    const QString program = QFileInfo(process + QStringLiteral("exe")).symLinkTarget();
    if (program.isEmpty() || !QFileInfo(program).fileName().startsWith(QLatin1String("ld-linux")))
        return program;
    // Started as "<loader> <program> <arguments>": the program is the first
    // argument after the loader's own.
    QFile arguments(process + QStringLiteral("cmdline"));
    if (!arguments.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> words = arguments.read(64 * 1024).split('\0');
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString word = QString::fromLocal8Bit(words[i]);
        if (QDir::isAbsolutePath(word))
            return QDir::cleanPath(word);
    }
    return {};
}

} // namespace platform
