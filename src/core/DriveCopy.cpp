#include "DriveCopy.h"

#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr qint64 kDriveCopyBlock = 64 * 1024;

qint64 VolumeFreeSpace(const QString &folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

bool WriteAll(int fd, const char *data, qint64 size, int *error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Errors by which a vanished medium shows itself.
bool IsDeviceGoneError(int error)
{
    return error == EIO || error == ENODEV || error == ENXIO || error == ENOENT || error == ESTALE;
}

} // namespace

DeviceCopyResult DriveCopier::copy(const QString &source, const QString &target) const
{
    // Only an ordinary file, and no more than its size says: a link to a
    // system file that reads without end would fill the drive.
    platform::BoundedFile input(source, std::numeric_limits<qint64>::max());
    const QString folder = QFileInfo(target).absolutePath();
    if (input.refusal() != platform::ReadRefusal::None || !QFileInfo(folder).isDir())
        return DeviceCopyResult::Failed;
    // The part file of the fixed name earlier versions used, should a run
    // have left it: that entry itself goes, never a file a link there names.
    platform::RemoveLeftover(target + QStringLiteral(".vexa-part"));
    // What killed copies of this file left: a drive fills up with them, so
    // they go before the free space is counted.
    platform::RemoveOwnLeftovers(folder, QRegularExpression::escape(QFileInfo(target).fileName()) +
                                             QStringLiteral("\\.[A-Za-z0-9]{6}\\.vexa-part"));
    const qint64 total = input.size();
    const qint64 free = freeSpace ? freeSpace(folder) : VolumeFreeSpace(folder);
    if (free >= 0 && total > free)
        return DeviceCopyResult::NoSpace;

    // A name nobody can foresee, made exclusively: nothing planted on the
    // drive is written through, and the rename puts the copy in the place of
    // the target's entry itself (a link there is replaced, not followed).
    QString part;
    int error = 0;
    const int fd = platform::CreateUniqueFile(target + u'.', QStringLiteral(".vexa-part"),
                                              platform::NewFile::Document, &part);
    const QByteArray partPath = QFile::encodeName(part);
    bool ok = fd >= 0;
    if (!ok)
        error = errno;
    qint64 done = 0;
    QByteArray block(kDriveCopyBlock, Qt::Uninitialized);
    while (ok) {
        const qint64 got = input.read(block.data(), block.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = WriteAll(fd, block.constData(), got, &error);
        done += got;
        if (ok && progress)
            progress(done, total);
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(partPath.constData(), QFile::encodeName(target).constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) {
        // The rename itself reaches the medium before the copy counts as done.
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return DeviceCopyResult::Copied;
    }
    const bool gone = !QFileInfo(folder).isDir();
    if (!gone && fd >= 0)
        ::unlink(partPath.constData());
    if (gone || IsDeviceGoneError(error))
        return DeviceCopyResult::Disconnected;
    if (error == ENOSPC)
        return DeviceCopyResult::NoSpace;
    return DeviceCopyResult::Failed;
}
