#pragma once
// Copies to a navigator's drive that never lose the file already there: the
// new file goes to "<target>.<random>.vexa-part" beside the target (made
// exclusively, never through a link), is flushed to the medium and only then
// renamed over the target. A full drive, a write error or a pulled cable
// leave the old file as it was.

#include <QString>

#include <functional>

enum class DeviceCopyResult {
    Copied,
    Failed,       // the source, the folder or a write failed
    NoSpace,      // the drive cannot take the whole file; nothing was written
    Disconnected, // the drive went away during the copy
};

class DriveCopier
{
public:
    // Called after every block written (bytes done, bytes in all), e.g. to
    // show progress.
    std::function<void(qint64, qint64)> progress;
    // The free bytes of the volume holding a folder, -1 when unknown;
    // QStorageInfo unless replaced.
    std::function<qint64(const QString &)> freeSpace;

    // Copies the local file source to the local path target (its folder
    // must exist: no folder is created on a device).
    DeviceCopyResult copy(const QString &source, const QString &target) const;
};
