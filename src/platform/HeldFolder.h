#pragma once
// A private folder that a process holds for its life, and the clean-up of
// such folders that nobody holds any more. The folder holds a lock file, and
// the hold is a lock on it, which the kernel releases when the process ends,
// however it ends: a folder of a crashed or killed run is free, one of a
// living run is not.

#include <QString>

namespace platform {

// The file a held folder holds, whose lock is the hold.
inline constexpr char kHeldFolderLockFile[] = "vexa.lock";

class HeldFolder
{
public:
    // Makes a new folder "<parent>/<prefix>XXXXXX" that only the user may
    // enter (mode 0700), puts the lock file in it and holds it; isValid() is
    // false when it cannot.
    HeldFolder(const QString &parent, const QString &prefix);
    // Removes the folder with its content and lets it go.
    ~HeldFolder();
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    bool isValid() const { return descriptor_ >= 0; }
    QString path() const { return path_; }

private:
    QString path_;
    int descriptor_ = -1;
};

// Removes, with their content, the folders a HeldFolder made that no living
// process holds: "<parent>/<prefix>" and six letters or digits (in that
// case), a folder of this user, holding the lock file as an ordinary file of
// this user. Anything else stays: another name, a link (and what it names),
// a file, another user's folder, a folder without the lock file. Inside a
// folder that goes, a link is removed as a link, never followed. The number
// of folders removed.
int RemoveFoldersNobodyHolds(const QString &parent, const QString &prefix);

} // namespace platform
