#pragma once
// Small file helpers for tests that build their own fixtures.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// A text from UTF-8 source bytes.
inline QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Test failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The file's bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString &path);

// The file's text read as UTF-8, without a leading byte-order mark; empty
// when it cannot be read.
QString Utf8FileText(const QString &path);

// Writes the file in place (same inode), making its folder first; the test
// fails when it cannot.
void WriteBytes(const QString &path, const QByteArray &bytes);

// Waits until the file is there, as a program the test started writes it (to
// a temporary name first, then renamed); false only when it is not there
// after timeoutMs, a bound only a fault reaches.
bool WaitForFile(const QString &path, int timeoutMs = 30000);

// Names of the entries of a folder, hidden ones included.
QStringList FolderEntries(const QString &folder);

// Hostile entries, as a drive or a device folder may hold them, each with
// its folder made; the test fails when one cannot be made. A symbolic link
// (where may name anything, also a missing file); a FIFO, which nobody ever
// opens for writing, so a reader that opens it waits for ever; a sparse
// file of size bytes, which takes no room on the disk.
void MakeLink(const QString &link, const QString &where);
void MakeFifo(const QString &path);
void MakeSparseFile(const QString &path, qint64 size);

// Dates the entry itself (a link, not what it names) an hour back, before
// this process started, as a file a killed earlier run left.
void MakeOld(const QString &path);

// The permission bits of a file (0600 for rw-------), -1 when it is missing.
int FileMode(const QString &path);

// While it lives, the process's umask is mask (files the user makes then get
// 0666 less those bits).
class UmaskScope
{
public:
    explicit UmaskScope(unsigned mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    unsigned m_old;
};

// While it lives, no file of this process can grow beyond maxBytes: writes
// past that fail with EFBIG, as they would on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long maxBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_oldSoft;
    void (*m_oldHandler)(int);
};

// While it lives, nothing can be written into the folder, also by the
// superuser (the folder is made immutable then). done() is false when the
// file system cannot lock it.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;
    bool done() const { return done_; }

private:
    bool Immutable(bool on);
    QString folder_;
    bool done_ = false;
};
