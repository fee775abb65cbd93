#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileStamp StampOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

ReadResult ReadWholeFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? ReadResult::Unreadable : ReadResult::Missing;
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A rename is only durable once the folder that holds the name is synced.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return Fail(error, QStringLiteral("%1 is a folder").arg(target));
    const QString folder = targetInfo.absolutePath();

    QTemporaryFile temp(folder + "/." + targetInfo.fileName() + ".XXXXXX");
    temp.setAutoRemove(true);
    if (!temp.open())
        return Fail(error, temp.errorString());
    if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Fail(error, temp.errorString());
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return Fail(error, temp.errorString());
    if (::fsync(temp.handle()) != 0)
        return Fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    temp.close();
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return Fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    temp.setAutoRemove(false);
    SyncFolder(folder);
    return true;
}

QString KeepDamagedFileAside(const QString &path)
{
    QString aside = path + ".damaged";
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + ".damaged" + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        qWarning("Could not move the damaged file %s aside: %s", qPrintable(path), std::strerror(errno));
        return {};
    }
    qWarning("The damaged file %s was kept as %s; a new one takes its place", qPrintable(path),
             qPrintable(aside));
    return aside;
}

} // namespace platform
