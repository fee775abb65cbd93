/*
 * Builds, reads and dates files for tests, and changes limits of the process or a folder for the
 * length of a scope. The makers create the parent folder first and check the outcome with ASSERT,
 * which leaves only the helper itself: the calling test runs on unless it looks at
 * HasFatalFailure(). The scope classes store the old state in the constructor and put it back in
 * the destructor, so nested ones must end in reverse order.
 */
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Utf8FileText(const QString &path)
{
    QByteArray bytes = ReadBytes(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool WaitForFile(const QString &path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void MakeLink(const QString &link, const QString &where)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_EQ(::symlink(QFile::encodeName(where).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

void MakeFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void MakeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // Growing the file by resize() writes no data, so the added range is a hole that reads as
    // zeros.
    ASSERT_TRUE(file.resize(size));
}

int FileMode(const QString &path)
{
    struct stat st
    {
    };
    // Follows a symbolic link, so the mode is that of its target; a regular file with st_mode
    // 0100600 gives 0600.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void MakeOld(const QString &path)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

UmaskScope::UmaskScope(unsigned mask) : m_old(::umask(mode_t(mask))) {}

UmaskScope::~UmaskScope()
{
    ::umask(mode_t(m_old));
}

FileSizeLimit::FileSizeLimit(long long maxBytes)
{
    struct rlimit limit
    {
    };
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    // The signal is ignored before the limit drops, as its default action would end the process
    // instead of letting the write fail.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes: a process without privileges may raise it again up to the hard
    // limit, but could not restore a lowered hard limit.
    limit.rlim_cur = rlim_t(maxBytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit
    {
    };
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_oldSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

LockedFolder::LockedFolder(const QString &folder) : folder_(folder)
{
    // Permission bits do not stop the superuser, so root needs the immutable flag; others just
    // lose the write bit.
    if (::geteuid() == 0)
        done_ = Immutable(true);
    else
        done_ = QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
}

LockedFolder::~LockedFolder()
{
    // A lock that failed changed nothing that needs undoing.
    if (!done_)
        return;
    if (::geteuid() == 0)
        Immutable(false);
    else
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool LockedFolder::Immutable(bool on)
{
    const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags were read first so that the folder's other flags survive the change.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
