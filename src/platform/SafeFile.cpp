#include "SafeFile.h"

#include "Prefault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

FileStamp StampFrom(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

} // namespace

FileStamp StampOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return StampFrom(st);
}

FileStamp StampOfOrdinaryFile(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return StampFrom(st);
}

ReadResult ReadWholeFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? ReadResult::Unreadable : ReadResult::Missing;
    // A file of known size goes into memory made resident in one step (a
    // large file would otherwise take a page fault a page); what a file that
    // grew meanwhile, or one without a size, holds beyond is read after it.
    const qint64 size = file.isSequential() ? 0 : file.size();
    qint64 done = 0;
    if (size > 0 && size < qint64(std::numeric_limits<qsizetype>::max() / 2)) {
        bytes->resize(qsizetype(size));
        PrefaultForWriting(bytes->data(), size_t(size));
        while (done < size) {
            const qint64 got = file.read(bytes->data() + done, size - done);
            if (got <= 0)
                break;
            done += got;
        }
        bytes->truncate(qsizetype(done));
    }
    if (done == size && file.error() == QFileDevice::NoError)
        bytes->append(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

ReadResult ReadSmallFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    if (ok) {
        // One byte more than allowed tells a file that grew meanwhile.
        bytes->resize(qsizetype(st.st_size) + 1);
        qint64 done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            done += got;
        }
        ok = ok && done <= maxBytes;
        bytes->resize(qsizetype(done));
    }
    ::close(fd);
    if (!ok) {
        bytes->clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

unsigned ModeOfNewFile(NewFile kind)
{
    return kind == NewFile::Document ? 0666 : 0600;
}

bool MakeFolder(const QString &path, NewFile kind)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders to make, outermost first, up to the first that exists (a
    // link to a folder counts as one, as it does for QDir::mkpath).
    QStringList missing;
    for (QString at = target; !at.isEmpty();) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(at).constData(), &st) == 0)
            break;
        if (errno != ENOENT)
            return false;
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    const bool own = kind == NewFile::Private;
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), own ? 0700 : 0777) != 0) {
            if (errno == EEXIST && QFileInfo(folder).isDir())
                continue; // made meanwhile by someone else: left as it is
            return false;
        }
        if (!own)
            continue;
        // An umask that takes the owner's bits away cannot narrow it either.
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return QFileInfo(target).isDir();
}

bool KeepFolderPrivate(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool open = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool changed = open && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return changed;
}

int CreateUniqueFile(const QString &stem, const QString &suffix, NewFile kind, QString *path)
{
    const mode_t mode = mode_t(ModeOfNewFile(kind));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        name += suffix;
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            *path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool RemoveLeftover(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

namespace {

// When this process started, in seconds since the epoch; files changed
// before it cannot belong to a write of this run.
qint64 ProcessStartSeconds()
{
    static const qint64 start = [] {
        QFile self(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        if (!self.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly))
            return QDateTime::currentSecsSinceEpoch();
        // The fields after the command's closing parenthesis; the start time
        // is field 22 of the line, the 20th after it, in clock ticks since boot.
        const QByteArray line = self.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        qint64 boot = 0;
        for (const QByteArray &entry : system.readAll().split('\n'))
            if (entry.startsWith("btime "))
                boot = entry.mid(6).trimmed().toLongLong();
        const qint64 ticks = fields.value(19).toLongLong();
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (boot <= 0 || ticks <= 0 || perSecond <= 0)
            return QDateTime::currentSecsSinceEpoch();
        return boot + ticks / perSecond;
    }();
    return start;
}

} // namespace

int RemoveOwnLeftovers(const QString &folder, const QString &namePattern,
                       const std::function<bool(const QString &)> &isLeftover)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(namePattern));
    const qint64 start = ProcessStartSeconds();
    int removed = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString file = QDir(folder).filePath(name);
        const QByteArray path = QFile::encodeName(file);
        struct stat st
        {
        };
        // Strictly older: a file of this very second may be a write of this run.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtim.tv_sec < start &&
            (!isLeftover || isLeftover(file)) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool StaysBelow(const QString &root, const QString &path)
{
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return false;
    QString existing = QDir::cleanPath(path);
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return real == realRoot || real.startsWith(realRoot == u"/" ? realRoot : realRoot + u'/');
}

QString ReplacingFileLeftoverPattern(const QString &name)
{
    return QStringLiteral("\\.") + (name.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(name)) +
           QStringLiteral("\\.[A-Za-z0-9]{6}\\.vexa-new");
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
// target replaced, unless the link itself is to go.
QString ReplacedTarget(const QString &path, LinkAtTarget links)
{
    const QFileInfo info(path);
    if (links == LinkAtTarget::Replace || !info.isSymLink())
        return path;
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ReplacingFile::ReplacingFile(QString path, NewFile kind, LinkAtTarget links)
    : m_target(ReplacedTarget(path, links)), m_kind(kind)
{
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

int ReplacingFile::Open()
{
    Discard();
    const QFileInfo target(m_target);
    const QByteArray targetName = QFile::encodeName(m_target);
    struct stat old
    {
    };
    const bool replacing = ::lstat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return EISDIR;
    // What a killed write of this file left beside it.
    RemoveOwnLeftovers(target.absolutePath(), ReplacingFileLeftoverPattern(target.fileName()));
    const int fd = CreateUniqueFile(target.absolutePath() + "/." + target.fileName() + ".",
                                    QStringLiteral(".vexa-new"), m_kind, &m_tempPath);
    if (fd < 0)
        return errno;
    m_fd = fd;
    // A file that is replaced keeps who may read it.
    if (m_keepMode && replacing && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 0777) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    return 0;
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

int ReplacingFile::CopyFrom(int from)
{
    if (m_fd < 0)
        return EBADF;
    // Inside the system first; where it cannot copy between these two
    // files, through a buffer.
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, m_fd, nullptr, size_t(1) << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
            return errno;
        break;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = Write(buffer, got))
            return error;
    }
}

int ReplacingFile::Commit()
{
    if (m_fd < 0)
        return EBADF;
    int error = !m_sync || ::fsync(m_fd) == 0 ? 0 : errno;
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
    if (m_sync)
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

namespace {

bool WriteThrough(ReplacingFile &file, const QByteArray &bytes, QString *error)
{
    if (QFileInfo(file.TargetPath()).isDir())
        return Fail(error, QStringLiteral("%1 is a folder").arg(file.TargetPath()));
    int code = file.Open();
    if (code == 0)
        code = file.Write(bytes);
    if (code == 0)
        code = file.Commit();
    return code == 0 || Fail(error, ErrorText(code));
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, NewFile kind, QString *error,
                         LinkAtTarget links)
{
    ReplacingFile file(path, kind, links);
    return WriteThrough(file, bytes, error);
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, LinkAtTarget links)
{
    return WriteFileAtomically(path, bytes, NewFile::Private, error, links);
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ReplacingFile file(path, NewFile::Private);
    file.KeepModeOfReplacedFile(false);
    return WriteThrough(file, bytes, error);
}

bool WriteRunFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ReplacingFile file(path, NewFile::Private, LinkAtTarget::Replace);
    file.SyncToDisk(false);
    return WriteThrough(file, bytes, error);
}

bool CopyFileAtomically(const QString &source, const QString &path, NewFile kind, QString *error)
{
    const int from = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return Fail(error, ErrorText(errno));
    ReplacingFile file(path, kind);
    int code = QFileInfo(file.TargetPath()).isDir() ? EISDIR : file.Open();
    if (code == 0)
        code = file.CopyFrom(from);
    ::close(from);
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
