#pragma once
// Shared pieces of the fuzz harnesses: a private folder for the files a
// reader reads, and a quiet process (no dialogs, no log lines), so that a
// harness runs unattended for hours and never touches the user's files.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The harness's own folder, made on the first call and removed at exit. HOME
// and the XDG folders point into it from then on.
QString FuzzFolder();

// Writes the bytes into name in FuzzFolder() and returns the file's path.
QString FuzzFile(const QString &name, const uint8_t *data, size_t size);
QString FuzzFile(const QString &name, const QByteArray &bytes);

// Removes everything inside FuzzFolder(), so one input never sees another's files.
void ClearFuzzFolder();

// Drops Qt's log lines and answers every dialog with Cancel or nothing.
void QuietProcess();
