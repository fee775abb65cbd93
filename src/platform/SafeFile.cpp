#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

namespace {

// The file a write through path replaces: a symbolic link is kept and its
// target replaced.
QString ReplacedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ReplacingFile::ReplacingFile(QString path, unsigned mode) : m_target(ReplacedTarget(path)), m_mode(mode) {}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

int ReplacingFile::Open()
{
    Discard();
    const QFileInfo target(m_target);
    if (target.isDir())
        return EISDIR;
    const QString stem = target.absolutePath() + "/." + target.fileName() + ".";
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode_t(m_mode));
        if (fd >= 0) {
            m_fd = fd;
            m_tempPath = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int ReplacingFile::Write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return EBADF;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int ReplacingFile::Commit()
{
    if (m_fd < 0)
        return EBADF;
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(std::exchange(m_fd, -1)) != 0 && error == 0)
        error = errno;
    if (error == 0 &&
        ::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        error = errno;
    if (error != 0) {
        Discard();
        return error;
    }
    m_tempPath.clear();
    SyncFolder(QFileInfo(m_target).absolutePath());
    return 0;
}

void ReplacingFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ReplacingFile file(path, 0600);
    if (QFileInfo(file.TargetPath()).isDir())
        return Fail(error, QStringLiteral("%1 is a folder").arg(file.TargetPath()));
    int code = file.Open();
    if (code == 0)
        code = file.Write(bytes);
    if (code == 0)
        code = file.Commit();
    return code == 0 || Fail(error, ErrorText(code));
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
