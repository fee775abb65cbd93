#pragma once
// The write test of a drive or folder (ProbeerSchijf) and the hooks through
// which the navigator layer turns drive paths ("E:\itn\") into local ones
// and tells whether a drive has a medium.

#include <QString>

#include <functional>

struct DrivePathHooks
{
    // The local path of a drive path; empty when it is refused or missing.
    std::function<QString(const QString &)> toLocal;
    // Whether the drive of a letter (A to Z) has a readable medium.
    std::function<bool(QChar)> diskInDrive;
};

// Installs the hooks (empty members: no drives at all).
void SetDrivePathHooks(DrivePathHooks hooks);

// The local path of a path: a drive path through the hook (empty when
// refused), any other path unchanged.
QString LocalPathOf(const QString &path);

// Whether the drive of a letter (either case) has a medium; false for any
// character outside A to Z.
bool DiskInDrive(QChar letter);

// Creates, writes and deletes a test file "VexaTestFile-<random>.tx_" in the
// folder path (made exclusively, never through a link; a "VexaTestFile.tx_"
// left by an earlier version and the test files runs killed before their
// end left, older than this process, go first), and opens alsoFile (when
// not blank) for appending without writing to it (an existing alsoFile must
// be an ordinary file).
// A path shorter than 2 characters, or on a drive without a medium, fails
// silently; a failed write shows Messages M42 with the path, a file that
// cannot be opened Messages M48 with the file.
bool ProbeerSchijf(const QString &path, const QString &alsoFile);
