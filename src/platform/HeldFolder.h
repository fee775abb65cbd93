#pragma once
// A private folder that a process holds for its life, and the clean-up of
// such folders that nobody holds any more. The hold is a lock on the folder
// itself, which the kernel releases when the process ends, however it ends:
// a folder of a crashed or killed run is free, one of a living run is not.

#include <QString>

namespace platform {

class HeldFolder
{
public:
    // Makes a new folder "<parent>/<prefix>XXXXXX" that only the user may
    // enter (mode 0700) and holds it; isValid() is false when it cannot.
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

// Removes, with their content, the folders "<parent>/<prefix>*" of this user
// that no living process holds. A link is removed, never followed; an entry
// of that name that is no folder, or is another user's, stays. The number of
// folders removed.
int RemoveFoldersNobodyHolds(const QString &parent, const QString &prefix);

} // namespace platform
