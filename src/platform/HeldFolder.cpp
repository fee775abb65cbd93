#include "HeldFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens the folder at path and takes its lock without waiting; -1 when it is
// no folder of this user (a link included), or another process holds it.
// The lock is on the folder that still has that path when it is taken, so a
// folder removed or replaced in between is never taken for it.
int HoldFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat held = {}, named = {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::fstat(descriptor, &held) != 0 ||
        ::lstat(name.constData(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino ||
        held.st_uid != ::geteuid()) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

HeldFolder::HeldFolder(const QString &parent, const QString &prefix)
{
    // Another start may clean up between the making and the hold; a folder
    // lost so is made again under a new name.
    for (int attempt = 0; attempt < 10 && descriptor_ < 0; ++attempt) {
        QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data()))
            return;
        path_ = QFile::decodeName(pattern);
        descriptor_ = HoldFolder(path_);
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
    const QDir folder(parent);
    int removed = 0;
    for (const QString &name :
         folder.entryList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QString path = folder.filePath(name);
        const int descriptor = HoldFolder(path);
        if (descriptor < 0)
            continue;
        // Held while it goes, so no start takes it meanwhile.
        if (QDir(path).removeRecursively())
            ++removed;
        ::close(descriptor);
    }
    return removed;
}

} // namespace platform
