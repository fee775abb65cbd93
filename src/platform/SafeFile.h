#pragma once
// Whole-file reading and writing for the settings files: a write never leaves
// a half-written file behind (a crash or a full disk keeps the old one), and a
// reader can tell cheaply whether a file changed since it last looked.
//
// Removable drives, device folders and folders an archive left are hostile
// ground: a file there may be a link to a file of the user, a FIFO that never
// answers or a device file without end. The writers here create their
// temporary files exclusively under unpredictable names and never through a
// link; ReadSmallFile reads only an ordinary file within a bound.

#include <QByteArray>
#include <QString>

#include <functional>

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
// The stamp of the entry itself (never what a link names), and only of an
// ordinary file; anything else counts as no file.
FileStamp StampOfOrdinaryFile(const QString &path);

enum class ReadResult { Read, Missing, Unreadable };

// Reads the whole file into bytes (emptied unless the result is Read). The
// memory for a large file is made resident in one step (Prefault.h).
ReadResult ReadWholeFile(const QString &path, QByteArray *bytes);

// Reads a file from hostile ground: only an ordinary file, never through a
// link (the last name), opened without waiting (a FIFO cannot hold the
// program up), and only when it holds at most maxBytes. Anything else is
// Unreadable; bytes is emptied unless the result is Read.
ReadResult ReadSmallFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

// Whose a new file is; the one rule for the permission bits of every file the
// program creates. A file that is replaced keeps its bits either way.
enum class NewFile {
    Document, // the user's own (a route, a POI list, an icon beside it, a printed
              // or exported file): the mode the user's umask gives, as editors do
    Private,  // the program's own (settings, passwords, account and login files,
              // caches, backups, staging copies): 0600
};

// The mode to create a file of that kind with (the umask still applies).
unsigned ModeOfNewFile(NewFile kind);

// Makes the folder path with every missing parent; the same rule gives the
// folders made their permission bits. The program's own (the data,
// configuration and runtime folders, caches, staging folders and everything
// inside the data folder) are 0700 whatever the umask, so no other user can
// put a file there that the program later reads or unpacks; a folder of the
// user's (an export target, a folder on a navigator) gets 0777 less the
// umask, as other programs make them. A folder that exists is left as it is.
// True when path is a folder afterwards.
bool MakeFolder(const QString &path, NewFile kind);

// A folder of the program's own that an earlier run made open to others
// (under umask 000, say): when it belongs to this user, is no link and the
// group or others may write in it, it becomes 0700. True when it was changed.
bool KeepFolderPrivate(const QString &path);

// What a write does with a symbolic link that stands where the file goes.
enum class LinkAtTarget {
    Follow,  // the file the link names is replaced (the user's own folders)
    Replace, // the link itself is replaced, never what it names (drives, devices)
};

// Replaces the file with bytes: they go into a temporary file in the same
// folder, which is synced and then renamed over the file. A file that is
// replaced keeps its permission bits; a new one gets the mode of its kind.
// On failure the old file stays untouched, no temporary file is left, and
// error (when given) says why.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, NewFile kind, QString *error = nullptr,
                         LinkAtTarget links = LinkAtTarget::Follow);
// The same for one of the program's own files (NewFile::Private).
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         LinkAtTarget links = LinkAtTarget::Follow);
// The same for a private file (a password): mode 0600 whatever the old file had.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same with a copy of the file source as the bytes: they go from file to
// file inside the system, never through this program's memory (a large file
// costs no buffer). A source that cannot be read fails like a write.
bool CopyFileAtomically(const QString &source, const QString &path, NewFile kind, QString *error = nullptr);
// Writes bytes as WriteFileAtomically does, for a file of this run only (the
// page files unpacked at the start and removed at the end): one of the
// program's own, never written through a link, and not synced to disk, as a
// start after a crash unpacks it again.
bool WriteRunFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Creates a new file "<stem><six random letters><suffix>" exclusively and
// never through a link, open for writing; the descriptor, or -1 with errno
// set. The name made goes to *path.
int CreateUniqueFile(const QString &stem, const QString &suffix, NewFile kind, QString *path);

// Removes a leftover of a name this program uses: only when lstat finds an
// ordinary file or a link, and then that entry itself (never what a link
// names). Yes when nothing of that name remains.
bool RemoveLeftover(const QString &path);

// The program's own temporary files left in folder by a run that was killed:
// entries whose names match (QRegularExpression, whole name), ordinary files
// only (lstat: never a link nor what it names), last changed before this
// process started, and, when isLeftover is given, those it confirms (it gets
// the path). Removes them and returns how many went.
int RemoveOwnLeftovers(const QString &folder, const QString &namePattern,
                       const std::function<bool(const QString &)> &isLeftover = {});

// Whether path, its links resolved as far as it exists, lies in the folder
// root (or is root itself). A folder inside root that is a link to somewhere
// else leads out of it.
bool StaysBelow(const QString &root, const QString &path);

// The name pattern of the temporary files that ReplacingFile leaves beside
// the file it replaces when it is killed: "." + name + "." + six letters +
// ".vexa-new"; the ending tells them from any file of the user.
QString ReplacingFileLeftoverPattern(const QString &name = QString());

// A new version of a file written piece by piece: the bytes go into a
// temporary file beside it, which Commit() syncs and renames over the file.
// Until then, and when anything fails, the old file stays as it was; an
// uncommitted temporary file is removed. A file that is replaced keeps its
// permission bits. Every step answers 0 or the system's error number.
class ReplacingFile
{
public:
    // kind: whose a new file is, which gives its permission bits.
    explicit ReplacingFile(QString path, NewFile kind, LinkAtTarget links = LinkAtTarget::Follow);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    int Open();
    int Write(const char *data, qint64 size);
    int Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // Writes what is left to read from the open file descriptor `from`.
    int CopyFrom(int from);
    int Commit();
    void Discard();

    // The file that Commit() replaces (with LinkAtTarget::Follow the target
    // of a symbolic link).
    const QString &TargetPath() const { return m_target; }
    // The temporary file gets the mode of its kind, not the replaced file's bits.
    void KeepModeOfReplacedFile(bool keep) { m_keepMode = keep; }
    // Whether Commit() syncs the file and its folder to disk (it does unless told).
    void SyncToDisk(bool sync) { m_sync = sync; }

private:
    QString m_target;
    QString m_tempPath;
    NewFile m_kind;
    bool m_keepMode = true;
    bool m_sync = true;
    int m_fd = -1;
};

// Renames a damaged file to the first free name "<path>.damaged",
// "<path>.damaged2", … beside it, so a fresh file can take its place without
// destroying what may still be recovered. Returns the new path, or an empty
// text when the rename failed.
QString KeepDamagedFileAside(const QString &path);

} // namespace platform
