#pragma once
// Whole-file reading and writing for the settings files: a write never leaves
// a half-written file behind (a crash or a full disk keeps the old one), and a
// reader can tell cheaply whether a file changed since it last looked.

#include <QByteArray>
#include <QString>

namespace platform {

// One version of a file on disk. A file replaced by a rename gets a new inode;
// one edited in place gets a new size or modification time.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp StampOf(const QString &path);

enum class ReadResult { Read, Missing, Unreadable };

// Reads the whole file into bytes (emptied unless the result is Read).
ReadResult ReadWholeFile(const QString &path, QByteArray *bytes);

// Replaces the file (or the file a symbolic link names) with bytes: they go
// into a temporary file of mode 0600 in the same folder, which is synced and
// then renamed over the file. On failure the old file stays untouched, no
// temporary file is left, and error (when given) says why.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A new version of a file written piece by piece: the bytes go into a
// temporary file beside it, which Commit() syncs and renames over the file
// (or over the file a symbolic link names). Until then, and when anything
// fails, the old file stays as it was; an uncommitted temporary file is
// removed. Every step answers 0 or the system's error number.
class ReplacingFile
{
public:
    // mode: the permission bits of the new file (the umask still applies).
    explicit ReplacingFile(QString path, unsigned mode = 0666);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    int Open();
    int Write(const char *data, qint64 size);
    int Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    int Commit();
    void Discard();

    // The file that Commit() replaces (the target of a symbolic link).
    const QString &TargetPath() const { return m_target; }

private:
    QString m_target;
    QString m_tempPath;
    unsigned m_mode;
    int m_fd = -1;
};

// Renames a damaged file to the first free name "<path>.damaged",
// "<path>.damaged2", … beside it, so a fresh file can take its place without
// destroying what may still be recovered. Returns the new path, or an empty
// text when the rename failed.
QString KeepDamagedFileAside(const QString &path);

} // namespace platform
