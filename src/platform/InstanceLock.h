#pragma once
// The mark of the running instance: a lock file named after the mark in the
// user's runtime folder. The kernel releases the lock when its process ends,
// however it ends, and a lock file whose process is gone counts as free, so an
// instance that crashed or was killed never blocks the next start.

#include <QLockFile>
#include <QString>

namespace platform {

class InstanceLock
{
public:
    // folder: where the lock file lies; empty = the user's runtime folder.
    explicit InstanceLock(const QString &name, const QString &folder = QString());

    // Takes the mark without waiting. False when another living process holds
    // it, or when the lock file cannot be made at all.
    bool tryAcquire();
    bool held() const { return lock_.isLocked(); }

    // The lock file of a mark in a folder (empty = the runtime folder).
    static QString LockFilePath(const QString &name, const QString &folder = QString());

    // The program file of the living process that holds the mark (the
    // program, not the dynamic loader, when the loader started it); empty
    // when no process of this user holds it or its program cannot be read.
    static QString HolderProgram(const QString &name, const QString &folder = QString());

private:
    QLockFile lock_;
};

} // namespace platform
