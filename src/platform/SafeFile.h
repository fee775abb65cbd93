#pragma once
// Whole-file reading and writing for the settings files: a write never leaves
// a half-written file behind (a crash or a full disk keeps the old one), and a
// reader can tell cheaply whether a file changed since it last looked.
//
// Removable drives, device folders and folders an archive left are hostile
// ground: a file there may be a link to a file of the user, a FIFO that never
// answers or a device file without end. The writers here create their
// temporary files exclusively under unpredictable names and never through a
// link; ReadSmallFile reads only an ordinary file within a bound. Every other
// file from outside is read whole by ReadWholeFile (or in pieces through
// BoundedFile, or copied by CopyFileAtomically): an ordinary file within its
// bound that gives exactly the bytes its size says.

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

// What keeps a file from being read whole. The size a file claims is only its
// word: a system file (/proc/self/pagemap) claims none and reads without
// end, a sparse file claims gigabytes it never stored, a FIFO waits for ever.
enum class ReadRefusal {
    None,
    Missing,       // no such file, or a link to none
    NotOrdinary,   // a folder, a device, a FIFO or a socket
    TooLarge,      // it claims more than the bound
    SizeDiffers,   // it gives other bytes than its size says
    NoMemory,      // the memory for its bytes could not be had
    ProgramEnding, // a termination signal came during a long read
    Failed,        // the system would not open or read it
};

// The bound of a whole-file read or copy that is given none: the largest
// route or POI file the program opens unless told otherwise.
inline constexpr qint64 kDefaultReadLimit = qint64(256) << 20;

// Whether the file can be read whole, without reading it: it is opened as a
// read opens it (links followed, without waiting), is an ordinary file of at
// most maxBytes, and holds a byte at the last place its size gives and none
// after it. The size it claims goes to *size (0 unless known).
ReadRefusal CheckFileToRead(const QString &path, qint64 maxBytes, qint64 *size = nullptr);

// Reads the whole file into bytes (emptied unless the result is Read): only an
// ordinary file of at most maxBytes, and only when it gives exactly the bytes
// its size says. The memory grows with the bytes read, never beyond the size
// and one byte; a lack of memory refuses the file and never ends the program.
// A read longer than one piece (16 MB) stops when a termination signal came
// (ProgramEnd.h). The memory for a large file is made resident in one step
// (Prefault.h). Why a file was not read goes to *why.
ReadResult ReadWholeFile(const QString &path, QByteArray *bytes, qint64 maxBytes = kDefaultReadLimit,
                         ReadRefusal *why = nullptr);

// A short English text for a refusal (logs, error texts of copies).
QString RefusalText(ReadRefusal why);

// A file opened to be read in pieces under the rules of ReadWholeFile, for
// the readers that stream it (a copy to a drive with its progress): an
// ordinary file of at most maxBytes, which gives the bytes its size says and
// no more. Whoever reads outside input in pieces reads it through this.
class BoundedFile
{
public:
    BoundedFile(const QString &path, qint64 maxBytes);
    ~BoundedFile();
    BoundedFile(const BoundedFile &) = delete;
    BoundedFile &operator=(const BoundedFile &) = delete;

    // None while the file may be read; why not, once it may not.
    ReadRefusal refusal() const { return m_refusal; }
    // The size the file claims: the most bytes it gives.
    qint64 size() const { return m_size; }
    // The next bytes, at most maxSize: how many; 0 once all its size gave and
    // nothing follows; -1 when refused (it ended early or goes on beyond its
    // size, the system failed, or a termination signal came after the first
    // 16 MB). Refused, it is closed.
    qint64 read(char *data, qint64 maxSize);
    // Whether the file ends where its size says, without reading it: a byte
    // at its last place and none after it.
    bool EndsAtItsSize() const;
    // For a copy inside the system: the open descriptor (-1 when refused).
    // After a copy of size() bytes through it, NothingFollows tells whether
    // the file ended there (refused when it did not).
    int descriptor() const { return m_fd; }
    bool NothingFollows();

private:
    void Close();
    qint64 Refused(ReadRefusal why);

    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_done = 0;
    ReadRefusal m_refusal = ReadRefusal::None;
};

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

// While one lives, every file this thread writes inside the folder (at any
// depth, links resolved) is one of the program's own, whatever its writer
// takes it for: it is made 0600, and a file replaced there becomes 0600 too.
// The backup of the open documents writes its copies into the data folder
// with the writers of the user's formats under one.
class OwnFilesIn
{
public:
    explicit OwnFilesIn(const QString &folder);
    ~OwnFilesIn();
    OwnFilesIn(const OwnFilesIn &) = delete;
    OwnFilesIn &operator=(const OwnFilesIn &) = delete;

private:
    QString m_previous;
};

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
// costs no buffer). The source is taken as ReadWholeFile takes a file (an
// ordinary file of at most maxBytes that gives what its size says); a source
// that cannot be read fails like a write, and why goes to *refusal.
bool CopyFileAtomically(const QString &source, const QString &path, NewFile kind, QString *error = nullptr,
                        qint64 maxBytes = kDefaultReadLimit, ReadRefusal *refusal = nullptr);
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

// Whether path names an entry inside the folder root without following a
// link: an absolute path that, "." and ".." resolved on its text, lies below
// root, and none of whose folders between root and the entry is a link (or
// anything but a folder, as far as they exist). The entry itself may be a
// link; it is then that link, never what it names. Root itself is no entry
// inside it.
bool LiesInside(const QString &root, const QString &path);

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
    // Writes the next count bytes of `from`; EIO when it ends before them.
    // A copy longer than one piece stops (ECANCELED) when a termination
    // signal came.
    int CopyFrom(int from, qint64 count);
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
