#pragma once
// Small file helpers for tests that build their own fixtures.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The file's bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString &path);

// Writes the file in place (same inode); the test fails when it cannot.
void WriteBytes(const QString &path, const QByteArray &bytes);

// Names of the entries of a folder, hidden ones included.
QStringList FolderEntries(const QString &folder);

// The permission bits of a file (0600 for rw-------), -1 when it is missing.
int FileMode(const QString &path);

// Runs body while this process may write files of at most maxBytes, so a
// write beyond that fails part-way as on a full disk.
void WithFileSizeLimit(qint64 maxBytes, const std::function<void()> &body);
