/*
 * Reads, writes and copies files so that the caller gets a complete result or a failure. Reads use
 * a descriptor opened without waiting, and BoundedFile holds them to the size seen at opening.
 * Writes fill a temporary file beside the target and rename it over the target: Open, then Write
 * or CopyFrom, then Commit, while Discard clears up when that order breaks off. Long reads and
 * copies stop between pieces once a termination signal was noted. A folder set per thread by
 * OwnFilesIn makes the files written below it private.
 */
#include "SafeFile.h"

#include "Prefault.h"
#include "ProgramEnd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Device and inode are part of the stamp, so a file swapped in by a rename is told apart even with
// the same size and time.
FileStamp StampFrom(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

} // namespace

// Follows links, so the stamp is that of the file a link leads to. A failure of any kind gives the
// default stamp.
FileStamp StampOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return StampFrom(st);
}

// Looks at the name itself: a link, a folder or a device gets the default stamp, just like a
// missing file.
FileStamp StampOfOrdinaryFile(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return StampFrom(st);
}

namespace {

// A read or copy goes in pieces of at most this size; after the first it
// looks whether a termination signal came.
constexpr qint64 kReadPiece = qint64(16) << 20;

// Reports the exact reason through why, if wanted, and folds it into the coarser result: only
// Missing stays Missing. CopyFileAtomically uses it just to set the reason and ignores the result.
ReadResult Refuse(ReadRefusal refusal, ReadRefusal *why)
{
    if (why)
        *why = refusal;
    return refusal == ReadRefusal::Missing ? ReadResult::Missing : ReadResult::Unreadable;
}

} // namespace

// Ends in one of two states: open with the refusal None, or closed with the reason set. The other
// methods test only the descriptor.
BoundedFile::BoundedFile(const QString &path, qint64 maxBytes)
{
    // Without waiting: a FIFO opened for reading would wait for a writer.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        // ENOTDIR means that a part of the path is a file, so nothing can exist below it.
        m_refusal = errno == ENOENT || errno == ENOTDIR ? ReadRefusal::Missing : ReadRefusal::Failed;
        return;
    }
    struct stat st
    {
    };
    // Asks the open descriptor and not the path, so the file checked is the one that is read. The
    // size is stored before it is compared, so a file that is too large can still report it.
    if (::fstat(m_fd, &st) != 0)
        m_refusal = ReadRefusal::Failed;
    else if (!S_ISREG(st.st_mode))
        m_refusal = ReadRefusal::NotOrdinary;
    else if ((m_size = st.st_size) > maxBytes)
        m_refusal = ReadRefusal::TooLarge;
    if (m_refusal != ReadRefusal::None)
        Close();
}

BoundedFile::~BoundedFile()
{
    Close();
}

void BoundedFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The destructor closes again after an earlier Close; the -1 keeps that from hitting a
    // descriptor number that was reused.
    m_fd = -1;
}

// Closing makes every later read return -1 at once, so the first reason stands.
qint64 BoundedFile::Refused(ReadRefusal why)
{
    m_refusal = why;
    Close();
    return -1;
}

namespace {

// A negative at reads from the current position and moves it on; any other uses pread, which
// leaves the position alone. A call interrupted by a signal is repeated.
ssize_t ReadRetrying(int fd, char *data, qint64 size, qint64 at = -1)
{
    ssize_t got;
    do
        got = at < 0 ? ::read(fd, data, size_t(size)) : ::pread(fd, data, size_t(size), off_t(at));
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

// Returns at most one piece for each call, 0 at a verified end and -1 on refusal. With enough
// room, a file of 40 MiB comes as 16, 16 and 8 MiB.
qint64 BoundedFile::read(char *data, qint64 maxSize)
{
    if (m_fd < 0)
        return -1;
    // The first piece is exempt, so a file smaller than 16 MiB is still read in full while the
    // program ends.
    if (m_done >= kReadPiece && ProgramEndNoted())
        return Refused(ReadRefusal::ProgramEnding);
    // Reaching the size is not yet the end: a system file that reports size 0 but holds text is
    // refused here.
    if (m_done >= m_size)
        return NothingFollows() ? 0 : -1;
    const ssize_t got = ReadRetrying(m_fd, data, std::min({maxSize, m_size - m_done, kReadPiece}));
    if (got < 0)
        return Refused(ReadRefusal::Failed);
    // It ends before its size.
    if (got == 0 && maxSize > 0)
        return Refused(ReadRefusal::SizeDiffers);
    m_done += got;
    return got;
}

// What follows a file's size is looked for with this many bytes: some system
// files (/proc/self/pagemap) give nothing to reads of fewer.
constexpr qint64 kProbe = 8;

// Reads from the current position, so it answers correctly only once all bytes up to the size were
// taken. Any other outcome closes the file and records why.
bool BoundedFile::NothingFollows()
{
    if (m_fd < 0)
        return false;
    char probe[kProbe];
    const ssize_t got = ReadRetrying(m_fd, probe, kProbe);
    if (got == 0)
        return true;
    Refused(got < 0 ? ReadRefusal::Failed : ReadRefusal::SizeDiffers);
    return false;
}

// Checks the size without reading the content: for size 10, the byte at 9 must be there and
// nothing may come from 10 on. Reading by position lets it be const and leaves a later read
// unaffected.
bool BoundedFile::EndsAtItsSize() const
{
    if (m_fd < 0)
        return false;
    char probe[kProbe];
    if (m_size > 0 && ReadRetrying(m_fd, probe, 1, m_size - 1) != 1)
        return false;
    return ReadRetrying(m_fd, probe, kProbe, m_size) == 0;
}

ReadRefusal CheckFileToRead(const QString &path, qint64 maxBytes, qint64 *size)
{
    const BoundedFile file(path, maxBytes);
    // Set before the refusal is looked at, so the caller can learn the size of a file that is too
    // large.
    if (size)
        *size = file.size();
    if (file.refusal() != ReadRefusal::None)
        return file.refusal();
    return file.EndsAtItsSize() ? ReadRefusal::None : ReadRefusal::SizeDiffers;
}

// bytes is empty after every refusal, so a partial read does not reach the caller.
ReadResult ReadWholeFile(const QString &path, QByteArray *bytes, qint64 maxBytes, ReadRefusal *why)
{
    bytes->clear();
    BoundedFile file(path, maxBytes);
    if (file.refusal() != ReadRefusal::None)
        return Refuse(file.refusal(), why);
    const qint64 size = file.size();
    try {
        bytes->resize(qsizetype(size));
    } catch (const std::bad_alloc &) {
        bytes->clear();
        return Refuse(ReadRefusal::NoMemory, why);
    }
    // A large file's memory made resident in one step (a page fault a page
    // would cost more than the reading): all of it, the file being known to
    // hold that much.
    PrefaultForWriting(bytes->data(), size_t(size), size_t(size));
    qint64 done = 0;
    // Runs once more after the last byte, with no room left. That call makes BoundedFile look
    // behind the size, and only its 0 ends the loop well; for an empty file it is the first call.
    for (;;) {
        const qint64 got = file.read(bytes->data() + done, size - done);
        if (got < 0) {
            bytes->clear();
            return Refuse(file.refusal(), why);
        }
        if (got == 0)
            break;
        done += got;
    }
    if (why)
        *why = ReadRefusal::None;
    return ReadResult::Read;
}

QString RefusalText(ReadRefusal why)
{
    switch (why) {
    case ReadRefusal::None:
        break;
    case ReadRefusal::Missing:
        return QStringLiteral("no such file");
    case ReadRefusal::NotOrdinary:
        return QStringLiteral("not an ordinary file");
    case ReadRefusal::TooLarge:
        return QStringLiteral("too large");
    case ReadRefusal::SizeDiffers:
        return QStringLiteral("its size does not match what it holds");
    case ReadRefusal::NoMemory:
        return QStringLiteral("not enough memory");
    case ReadRefusal::ProgramEnding:
        return QStringLiteral("the program is ending");
    case ReadRefusal::Failed:
        return QStringLiteral("cannot be read");
    }
    return {};
}

// Stricter about the path than ReadWholeFile, as a link as the last part is refused, but looser
// about the size, as a file that shrank meanwhile is accepted. It does not stop for a termination
// signal.
ReadResult ReadSmallFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    if (ok) {
        // One byte more than allowed tells a file that grew meanwhile.
        bytes->resize(qsizetype(st.st_size) + 1);
        PrefaultForWriting(bytes->data(), size_t(bytes->size()));
        qint64 done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // 0 is the regular end of the file; a negative result is an error and drops what
                // was read.
                ok = got == 0;
                break;
            }
            done += got;
        }
        ok = ok && done <= maxBytes;
        // Cuts off the spare byte, and the rest of the buffer if the file became shorter.
        bytes->resize(qsizetype(done));
    }
    ::close(fd);
    if (!ok) {
        bytes->clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

// The umask still takes bits away: with 022 a document gets 0644, while 0600 is left as it is.
unsigned ModeOfNewFile(NewFile kind)
{
    return kind == NewFile::Document ? 0666 : 0600;
}

// Makes the folder with its missing parents. Folders that exist already keep their mode, also when
// a private one is asked for.
bool MakeFolder(const QString &path, NewFile kind)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders to make, outermost first, up to the first that exists (a
    // link to a folder counts as one, as it does for QDir::mkpath).
    QStringList missing;
    // For "/a/b/c" with only "/a" present, the list becomes "/a/b", "/a/b/c", the order in which
    // mkdir needs them.
    for (QString at = target; !at.isEmpty();) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(at).constData(), &st) == 0)
            break;
        // Any other error leaves open whether the folder exists, so nothing is made.
        if (errno != ENOENT)
            return false;
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    const bool own = kind == NewFile::Private;
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), own ? 0700 : 0777) != 0) {
            if (errno == EEXIST && QFileInfo(folder).isDir())
                continue; // made meanwhile by someone else: left as it is
            return false;
        }
        if (!own)
            continue;
        // An umask that takes the owner's bits away cannot narrow it either.
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    // Also catches a target that exists as a file: the walk stopped there at once and had nothing
    // to make.
    return QFileInfo(target).isDir();
}

// True only when the mode was changed here; a folder that needed no change gives false, like a
// failure. Only write access for group or others counts: 0775 becomes 0700, 0755 stays.
bool KeepFolderPrivate(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool open = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool changed = open && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return changed;
}

namespace {

// The folder of the innermost OwnFilesIn of this thread, resolved and with a
// "/" at its end; empty while none lives.
thread_local QString ownFolder;

// Whether a file to be written lies in that folder.
bool IsOwnFile(const QString &path)
{
    if (ownFolder.isEmpty())
        return false;
    // Resolves the folder and not the file, which may not exist yet. With the "/" at both ends,
    // "/a/bc" is not taken to lie in "/a/b".
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && (folder + u'/').startsWith(ownFolder);
}

} // namespace

// Scopes nest: the previous folder is kept for the destructor, so objects must end in reverse
// order on the thread that made them. A folder that cannot be resolved leaves the outer one in
// force.
OwnFilesIn::OwnFilesIn(const QString &folder) : m_previous(ownFolder)
{
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (!resolved.isEmpty())
        ownFolder = resolved.endsWith(u'/') ? resolved : resolved + u'/';
}

OwnFilesIn::~OwnFilesIn()
{
    ownFolder = m_previous;
}

// On success the caller owns the descriptor and finds the name in path; on failure path is
// untouched and errno tells why.
int CreateUniqueFile(const QString &stem, const QString &suffix, NewFile kind, QString *path)
{
    const mode_t mode = mode_t(ModeOfNewFile(kind));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        // One less than sizeof leaves out the closing NUL, so each of the six places draws from 62
        // characters.
        for (int i = 0; i < 6; ++i)
            name += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        name += suffix;
        // O_EXCL makes the check for an existing name and the creation one step, so two processes
        // cannot both get the same file.
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            *path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// True means that nothing is left under the name, which includes a file that was never there. For
// a link, the link goes and its target stays; folders and devices are refused.
bool RemoveLeftover(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

namespace {

// When this process started, in seconds since the epoch; files changed
// before it cannot belong to a write of this run.
qint64 ProcessStartSeconds()
{
    static const qint64 start = [] {
        QFile self(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        if (!self.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly))
            return QDateTime::currentSecsSinceEpoch();
        // The fields after the command's closing parenthesis; the start time
        // is field 22 of the line, the 20th after it, in clock ticks since boot.
        const QByteArray line = self.readAll();
        // The command may itself hold blanks and parentheses, so the fields are counted from the
        // last ")". The first one in the list is field 3, which puts field 22 at index 19.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        qint64 boot = 0;
        for (const QByteArray &entry : system.readAll().split('\n'))
            if (entry.startsWith("btime "))
                boot = entry.mid(6).trimmed().toLongLong();
        const qint64 ticks = fields.value(19).toLongLong();
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (boot <= 0 || ticks <= 0 || perSecond <= 0)
            return QDateTime::currentSecsSinceEpoch();
        // At 100 ticks a second, 12345 ticks give a start 123 seconds after boot.
        return boot + ticks / perSecond;
    }();
    return start;
}

} // namespace

// Removes the ordinary files in folder whose whole name fits the pattern and that were last
// changed before this process started. isLeftover, if given, is asked only about files that passed
// those tests. The result counts the files actually deleted.
int RemoveOwnLeftovers(const QString &folder, const QString &namePattern,
                       const std::function<bool(const QString &)> &isLeftover)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(namePattern));
    const qint64 start = ProcessStartSeconds();
    int removed = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString file = QDir(folder).filePath(name);
        const QByteArray path = QFile::encodeName(file);
        struct stat st
        {
        };
        // Strictly older: a file of this very second may be a write of this run.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtim.tv_sec < start &&
            (!isLeftover || isLeftover(file)) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

// Compares places after following links. With a link "/r/x" to "/etc", the path "/r/x/new" is not
// below "/r". The root itself counts as below.
bool StaysBelow(const QString &root, const QString &path)
{
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return false;
    QString existing = QDir::cleanPath(path);
    // The path may not exist yet, so the nearest existing folder above it stands for it.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return real == realRoot || real.startsWith(realRoot == u"/" ? realRoot : realRoot + u'/');
}

// Compares names and then demands real folders on the way, so even a link that leads back inside
// is refused. For root "/r" and "/r/a/b/c" it checks "/r/a" and "/r/a/b"; the entry itself may be
// a link. Unlike in StaysBelow, the root does not count as inside.
bool LiesInside(const QString &root, const QString &path)
{
    if (root.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString entry = QDir::cleanPath(path);
    const QString prefix = base == u"/" ? base : base + u'/';
    if (!entry.startsWith(prefix) || entry.size() == prefix.size())
        return false;
    // Every folder on the way from root to the entry, one after the other.
    for (qsizetype slash = entry.indexOf(u'/', prefix.size()); slash >= 0;
         slash = entry.indexOf(u'/', slash + 1)) {
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(entry.left(slash)).constData(), &st) != 0)
            return errno == ENOENT; // nothing further on can be a link
        if (!S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// Must fit the names ReplacingFile::Open makes: "a.txt" matches ".a.txt.Xy12ab.vexa-new". The name
// is escaped so that its dots stand for themselves; an empty name matches the leftovers of any
// file.
QString ReplacingFileLeftoverPattern(const QString &name)
{
    return QStringLiteral("\\.") + (name.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(name)) +
           QStringLiteral("\\.[A-Za-z0-9]{6}\\.vexa-new");
}

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A rename is only durable once the folder that holds the name is synced.
void SyncFolder(const QString &folder)
{
    // Failures are passed over, since the rename has already taken place by then.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace {

// The file a write through path replaces: a symbolic link is kept and its
// target replaced, unless the link itself is to go.
QString ReplacedTarget(const QString &path, LinkAtTarget links)
{
    const QFileInfo info(path);
    if (links == LinkAtTarget::Replace || !info.isSymLink())
        return path;
    const QString resolved = info.canonicalFilePath();
    // A link whose target is missing has no canonical path; the place it points to is used, so the
    // write creates that file.
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// A link is resolved once, here, so Open and Commit work on the same target even if the link
// changes in between.
ReplacingFile::ReplacingFile(QString path, NewFile kind, LinkAtTarget links)
    : m_target(ReplacedTarget(path, links)), m_kind(kind)
{
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

// Returns 0 or an errno value. A write still under way is dropped first, so one object can serve
// several writes in turn.
int ReplacingFile::Open()
{
    Discard();
    const QFileInfo target(m_target);
    const QByteArray targetName = QFile::encodeName(m_target);
    struct stat old
    {
    };
    const bool replacing = ::lstat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return EISDIR;
    // What a killed write of this file left beside it.
    RemoveOwnLeftovers(target.absolutePath(), ReplacingFileLeftoverPattern(target.fileName()));
    const bool own = IsOwnFile(m_target);
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems. Own files are created private whatever kind was asked for.
    const int fd =
        CreateUniqueFile(target.absolutePath() + "/." + target.fileName() + ".", QStringLiteral(".vexa-new"),
                         own ? NewFile::Private : m_kind, &m_tempPath);
    if (fd < 0)
        return errno;
    m_fd = fd;
    // A file that is replaced keeps who may read it, unless it is one of the
    // program's own.
    if (m_keepMode && !own && replacing && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 0777) != 0) {
        // Saved first, as the close and unlink in Discard may change errno.
        const int error = errno;
        Discard();
        return error;
    }
    return 0;
}

// write may take fewer bytes than it is given, so the loop goes on with the rest. Repeated calls
// append.
int ReplacingFile::Write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return EBADF;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int ReplacingFile::CopyFrom(int from)
{
    return CopyFrom(from, -1);
}

// Copies from the current position of from. With a count, a source that ends early gives EIO;
// without one, its end is success.
int ReplacingFile::CopyFrom(int from, qint64 count)
{
    if (m_fd < 0)
        return EBADF;
    // count < 0: to the end. A copy stops at a termination signal between
    // pieces, never before the first.
    qint64 done = 0;
    const auto piece = [&] { return count < 0 ? kReadPiece : std::min(count - done, kReadPiece); };
    const auto ending = [&] { return done >= kReadPiece && ProgramEndNoted(); };
    // Inside the system first; where it cannot copy between these two
    // files, through a buffer.
    while (count < 0 || done < count) {
        if (ending())
            return ECANCELED;
        // The null offsets make the system use and advance the descriptors' own positions, so the
        // buffer loop below can go on from where this one stops.
        const ssize_t copied = ::copy_file_range(from, nullptr, m_fd, nullptr, size_t(piece()), 0);
        if (copied > 0) {
            done += copied;
            continue;
        }
        if (copied == 0)
            return count < 0 ? 0 : EIO;
        if (errno == EINTR)
            continue;
        // These errors are taken to mean that the system cannot copy between this pair; others,
        // such as a full disk, would strike the buffer loop too and end the copy.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
            return errno;
        break;
    }
    char buffer[64 * 1024];
    while (count < 0 || done < count) {
        if (ending())
            return ECANCELED;
        const ssize_t got = ::read(from, buffer, size_t(std::min(piece(), qint64(sizeof buffer))));
        if (got == 0)
            return count < 0 ? 0 : EIO;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = Write(buffer, got))
            return error;
        done += got;
    }
    return 0;
}

// The order matters: the content is synced before the rename, or a crash could leave the target's
// name on a file without its data. Until the rename succeeds, the target keeps its old content.
int ReplacingFile::Commit()
{
    if (m_fd < 0)
        return EBADF;
    int error = !m_sync || ::fsync(m_fd) == 0 ? 0 : errno;
    // The member is cleared before the result is known, as the descriptor must not be closed
    // twice. The result counts, since some file systems report a failed write only now.
    if (::close(std::exchange(m_fd, -1)) != 0 && error == 0)
        error = errno;
    if (error == 0 &&
        ::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        error = errno;
    if (error != 0) {
        Discard();
        return error;
    }
    // The file now bears the target's name; with an empty path, Discard has nothing left to
    // delete.
    m_tempPath.clear();
    if (m_sync)
        SyncFolder(QFileInfo(m_target).absolutePath());
    return 0;
}

// Can be called at any time and repeatedly; after a successful Commit it does nothing.
void ReplacingFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
}

namespace {

bool WriteThrough(ReplacingFile &file, const QByteArray &bytes, QString *error)
{
    // isDir follows links, so a link to a folder is refused here even when links are to be
    // replaced.
    if (QFileInfo(file.TargetPath()).isDir())
        return Fail(error, ErrorText(EISDIR));
    int code = file.Open();
    if (code == 0)
        code = file.Write(bytes);
    if (code == 0)
        code = file.Commit();
    // Returning early is enough after a failure: the caller's ReplacingFile removes the temporary
    // file when it is destroyed.
    return code == 0 || Fail(error, ErrorText(code));
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, NewFile kind, QString *error,
                         LinkAtTarget links)
{
    ReplacingFile file(path, kind, links);
    return WriteThrough(file, bytes, error);
}

// Private applies to a new file; one that is replaced keeps its mode.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, LinkAtTarget links)
{
    return WriteFileAtomically(path, bytes, NewFile::Private, error, links);
}

// Does not take over the mode of the replaced file, so one that others could read becomes 0600.
bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ReplacingFile file(path, NewFile::Private);
    file.KeepModeOfReplacedFile(false);
    return WriteThrough(file, bytes, error);
}

// Without the sync the write is quicker, but it may be lost if the system crashes soon after.
// Readers still see either the old or the new content.
bool WriteRunFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ReplacingFile file(path, NewFile::Private, LinkAtTarget::Replace);
    file.SyncToDisk(false);
    return WriteThrough(file, bytes, error);
}

bool CopyFileAtomically(const QString &source, const QString &path, NewFile kind, QString *error,
                        qint64 maxBytes, ReadRefusal *refusal)
{
    // Starts with no refusal, so a failure on the target's side leaves None and the caller can
    // tell which side failed.
    Refuse(ReadRefusal::None, refusal);
    BoundedFile from(source, maxBytes);
    if (from.refusal() != ReadRefusal::None) {
        Refuse(from.refusal(), refusal);
        return Fail(error, RefusalText(from.refusal()));
    }
    ReplacingFile file(path, kind);
    int code = QFileInfo(file.TargetPath()).isDir() ? EISDIR : file.Open();
    if (code == 0)
        code = file.CopyFrom(from.descriptor(), from.size());
    // A source that ends before its size or gives more after it is not copied.
    ReadRefusal why = ReadRefusal::None;
    // Looks behind the copied bytes, which works because CopyFrom moved the position of the shared
    // descriptor. It has to happen before Commit, while the target is still untouched.
    if (code == EIO || (code == 0 && !from.NothingFollows()))
        why = ReadRefusal::SizeDiffers;
    else if (code == ECANCELED)
        why = ReadRefusal::ProgramEnding;
    if (why != ReadRefusal::None) {
        Refuse(why, refusal);
        return Fail(error, RefusalText(why));
    }
    if (code == 0)
        code = file.Commit();
    return code == 0 || Fail(error, ErrorText(code));
}

// Takes the first free name: ".damaged", then ".damaged2", ".damaged3" and so on. An empty result
// means the file is still in place, and callers then refuse to write over it.
QString KeepDamagedFileAside(const QString &path)
{
    QString aside = path + ".damaged";
    // exists follows links and says no for one whose target is missing, so links are asked about
    // separately; the rename would replace such a link.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + ".damaged" + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        qWarning("Could not move the damaged file %s aside: %s", qPrintable(path), std::strerror(errno));
        return {};
    }
    qWarning("The damaged file %s was kept as %s; a new one takes its place", qPrintable(path),
             qPrintable(aside));
    return aside;
}

} // namespace platform
