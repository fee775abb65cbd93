#include "SafeFile.h"

#include "ProgramEnd.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>


using namespace platform;

namespace {

class SafeFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
};

// A replaced file keeps who may read it (a route in a shared folder stays
// readable to the group); a new document gets what the user's umask gives, a
// new file of the program's own is private, and a password stays private
// whatever the old file allowed.
TEST_F(SafeFileTest, WriteKeepsTheModeOfAReplacedFileAndLeavesNoTemporaryFile)
{
    const UmaskScope umask(022);
    enum Writer { Document, Own, Password };
    const struct
    {
        const char *what;
        int before; // -1: no file yet
        Writer writer;
        int after;
    } cases[] = {
        {"replaced, shared", 0664, Document, 0664},  {"replaced, read-only", 0444, Document, 0444},
        {"replaced, private", 0600, Document, 0600}, {"own file replaced, shared", 0644, Own, 0644},
        {"new document", -1, Document, 0644},        {"new own file", -1, Own, 0600},
        {"new password", -1, Password, 0600},        {"a password over a shared file", 0644, Password, 0600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path("route.itn");
        QFile::remove(path);
        if (c.before >= 0) {
            WriteBytes(path, "old contents");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.before)), 0);
            ASSERT_EQ(FileMode(path), c.before);
        }
        ASSERT_TRUE(c.writer == Password ? WritePrivateFileAtomically(path, "new")
                    : c.writer == Own    ? WriteFileAtomically(path, "new")
                                         : WriteFileAtomically(path, "new", NewFile::Document));
        EXPECT_EQ(ReadBytes(path), "new");
        EXPECT_EQ(FileMode(path), c.after);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"route.itn"});
    }
}
// Inside a folder of the program's own files (the data folder while the
// backup writes its copies), a document's writer makes a private file, new
// or replaced, also in a folder below it and through a link to the folder;
// outside it, and once the scope has ended, a document is the user's.
TEST_F(SafeFileTest, EveryFileWrittenInAFolderOfOwnFilesIsPrivate)
{
    const UmaskScope umask(022);
    QDir(dir.path()).mkpath("data/TomTom");
    QDir(dir.path()).mkpath("database");
    MakeLink(Path("link"), Path("data"));
    WriteBytes(Path("data/old.itn"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("data/old.itn")).constData(), 0644), 0);
    {
        const OwnFilesIn ownFiles(Path("data"));
        for (const char *name : {"data/copy.itn", "data/TomTom/copy.itn", "link/linked.itn", "data/old.itn",
                                 "database/user.itn"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(WriteFileAtomically(Path(name), "new", NewFile::Document));
            EXPECT_EQ(FileMode(Path(name)), QString(name).startsWith("database") ? 0644 : 0600);
        }
    }
    ASSERT_TRUE(WriteFileAtomically(Path("data/later.itn"), "new", NewFile::Document));
    EXPECT_EQ(FileMode(Path("data/later.itn")), 0644);
}


// The program's folders are the user's alone whatever the umask (no other
// user can put a file in them that the program later reads); a folder of
// the user's gets what the umask gives, and a folder that exists stays as
// it is.
TEST_F(SafeFileTest, NewFoldersOfTheProgramArePrivateWhateverTheUmask)
{
    const struct
    {
        unsigned umask;
        NewFile kind;
        int mode;
    } cases[] = {
        {0, NewFile::Private, 0700},  {022, NewFile::Private, 0700},  {0277, NewFile::Private, 0700},
        {0, NewFile::Document, 0777}, {022, NewFile::Document, 0755},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.umask);
        QDir(Path("a")).removeRecursively();
        const UmaskScope umask(c.umask);
        ASSERT_TRUE(MakeFolder(Path("a/b/c"), c.kind));
        for (const char *folder : {"a", "a/b", "a/b/c"})
            EXPECT_EQ(FileMode(Path(folder)), c.mode) << folder;
        ASSERT_EQ(::chmod(QFile::encodeName(Path("a")).constData(), 0750), 0);
        EXPECT_TRUE(MakeFolder(Path("a/b/d"), c.kind));
        EXPECT_EQ(FileMode(Path("a")), 0750);
    }
    WriteBytes(Path("file"), "x");
    EXPECT_FALSE(MakeFolder(Path("file/sub"), NewFile::Private));
}

// A folder an earlier run left open to others' writes becomes private again;
// one that is merely readable stays, and a link is never followed.
TEST_F(SafeFileTest, AnOwnFolderLeftOpenToOthersBecomesPrivate)
{
    const struct
    {
        int before;
        bool changed;
        int after;
    } cases[] = {{0777, true, 0700}, {0770, true, 0700}, {0755, false, 0755}, {0700, false, 0700}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(QDir().mkpath(Path("data")));
        ASSERT_EQ(::chmod(QFile::encodeName(Path("data")).constData(), mode_t(c.before)), 0);
        EXPECT_EQ(KeepFolderPrivate(Path("data")), c.changed);
        EXPECT_EQ(FileMode(Path("data")), c.after);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(Path("data")).constData(), 0777), 0);
    MakeLink(Path("link"), Path("data"));
    EXPECT_FALSE(KeepFolderPrivate(Path("link")));
    EXPECT_EQ(FileMode(Path("data")), 0777);
}

TEST_F(SafeFileTest, FailedWriteKeepsTheOldFile)
{
    // A folder in the way: the final rename fails.
    QDir(dir.path()).mkdir("taken");
    QString error;
    EXPECT_FALSE(WriteFileAtomically(Path("taken"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteFileAtomically(Path("missing/settings"), "x"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"taken"});

    // A full disk: the write itself fails part-way.
    const QString path = Path("settings");
    WriteBytes(path, "good");
    {
        FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(100000, 'x')));
    }
    EXPECT_EQ(ReadBytes(path), "good");
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"settings", "taken"}));
}

TEST_F(SafeFileTest, WriteThroughASymbolicLinkReplacesItsTarget)
{
    WriteBytes(Path("real"), "old");
    QFile::link(Path("real"), Path("link"));
    ASSERT_TRUE(WriteFileAtomically(Path("link"), "new"));
    EXPECT_TRUE(QFileInfo(Path("link")).isSymLink());
    EXPECT_EQ(ReadBytes(Path("real")), "new");
}

// On a drive or a device a link where the file goes is replaced itself:
// the file it names keeps its bytes.
TEST_F(SafeFileTest, OnHostileGroundALinkIsReplacedNotFollowed)
{
    WriteBytes(Path("outside"), "the user's own file");
    MakeLink(Path("splash.bmp"), Path("outside"));
    MakeLink(Path("trail.ov2"), Path("missing"));
    for (const char *name : {"splash.bmp", "trail.ov2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFileAtomically(Path(name), "new", nullptr, LinkAtTarget::Replace));
        EXPECT_FALSE(QFileInfo(Path(name)).isSymLink());
        EXPECT_EQ(ReadBytes(Path(name)), "new");
    }
    EXPECT_EQ(ReadBytes(Path("outside")), "the user's own file");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"outside", "splash.bmp", "trail.ov2"}));
}

// What a killed write left beside a file goes with the next write of that
// file; only ordinary files of that very pattern, and only older than this
// run (a user's ".route.itn.backup" is never touched).
TEST_F(SafeFileTest, LeftoversOfAKilledWriteGoWithTheNextWrite)
{
    const auto aged = [](const QString &path) {
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
    };
    for (const char *name : {".route.itn.a1B2c3.vexa-new", ".other.itn.a1B2c3.vexa-new", ".route.itn.backup",
                             ".route.itn.a1B2c3"}) {
        WriteBytes(Path(name), "left");
        aged(Path(name));
    }
    WriteBytes(Path(".route.itn.Fresh1.vexa-new"), "written by a writer that runs now");
    WriteBytes(Path("outside"), "the user's own file");
    MakeLink(Path(".route.itn.Link00.vexa-new"), Path("outside"));
    aged(Path(".route.itn.Link00.vexa-new"));
    QDir(dir.path()).mkdir(".route.itn.Folder.vexa-new");
    ASSERT_TRUE(WriteFileAtomically(Path("route.itn"), "new"));
    EXPECT_EQ(FolderEntries(dir.path()),
              QStringList({".other.itn.a1B2c3.vexa-new", ".route.itn.Folder.vexa-new", ".route.itn.Fresh1.vexa-new",
                           ".route.itn.Link00.vexa-new", ".route.itn.a1B2c3", ".route.itn.backup", "outside",
                           "route.itn"}));
    EXPECT_EQ(RemoveOwnLeftovers(dir.path(), ReplacingFileLeftoverPattern()), 1) << ".other.itn.a1B2c3.vexa-new";
    EXPECT_EQ(ReadBytes(Path("outside")), "the user's own file");
}

// Files of hostile ground are read only when they are small ordinary files:
// never through a link, never a FIFO (which would wait for ever) or a device.
TEST_F(SafeFileTest, SmallFilesAreReadOnlyWhenOrdinaryAndWithinTheirBound)
{
    WriteBytes(Path("marker"), "[TomTomGo]");
    MakeLink(Path("link"), Path("marker"));
    MakeLink(Path("zero"), "/dev/zero");
    MakeFifo(Path("fifo"));
    const struct
    {
        const char *name;
        qint64 limit;
        ReadResult result;
    } cases[] = {
        {"marker", 10, ReadResult::Read}, {"marker", 9, ReadResult::Unreadable},
        {"link", 64, ReadResult::Unreadable}, {"zero", 64, ReadResult::Unreadable},
        {"fifo", 64, ReadResult::Unreadable}, {"missing", 64, ReadResult::Missing},
    };
    for (const auto &c : cases) {
        QByteArray bytes = "stale";
        EXPECT_EQ(ReadSmallFile(Path(c.name), c.limit, &bytes), c.result) << c.name << " " << c.limit;
        EXPECT_EQ(bytes, c.result == ReadResult::Read ? QByteArray("[TomTomGo]") : QByteArray()) << c.name;
    }
}

TEST_F(SafeFileTest, ReplacingFileTakesItsPlaceOnlyOnCommit)
{
    const QString path = Path("download");
    WriteBytes(path, "good");
    {
        ReplacingFile file(path, NewFile::Document);
        ASSERT_EQ(file.Open(), 0);
        ASSERT_EQ(file.Write("partial"), 0);
        EXPECT_EQ(ReadBytes(path), "good");
    } // dropped without Commit
    EXPECT_EQ(ReadBytes(path), "good");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"download"});

    ReplacingFile file(path, NewFile::Private);
    ASSERT_EQ(file.Open(), 0);
    ASSERT_EQ(file.Write("new "), 0);
    ASSERT_EQ(file.Write("version"), 0);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadBytes(path), "new version");
    EXPECT_EQ(FileMode(path) & 0700, 0600);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"download"});

    ReplacingFile missing(Path("none/download"), NewFile::Private);
    EXPECT_EQ(missing.Open(), ENOENT);
}

// A copy is the source's bytes under the rules of a write: a new private
// file, a replaced file's mode kept, and the old file left as it was when
// anything fails.
TEST_F(SafeFileTest, CopyReplacesAFileOnlyWithTheWholeSource)
{
    QByteArray source;
    for (int i = 0; i < 300000; ++i)
        source += char(i * 7 % 251);
    WriteBytes(Path("big.ov2"), source);
    QString error;
    ASSERT_TRUE(CopyFileAtomically(Path("big.ov2"), Path("copy.ov2"), NewFile::Private, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("copy.ov2")), source);
    EXPECT_EQ(FileMode(Path("copy.ov2")), 0600);
    WriteBytes(Path("empty"), "");
    ASSERT_TRUE(CopyFileAtomically(Path("empty"), Path("copy.ov2"), NewFile::Private));
    EXPECT_EQ(ReadBytes(Path("copy.ov2")), "");

    const QString target = Path("shared.ov2");
    WriteBytes(target, "good");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    EXPECT_FALSE(CopyFileAtomically(Path("none.ov2"), target, NewFile::Private, &error));
    EXPECT_FALSE(error.isEmpty());
    QDir(dir.path()).mkdir("folder");
    EXPECT_FALSE(CopyFileAtomically(Path("folder"), target, NewFile::Private));
    EXPECT_FALSE(CopyFileAtomically(Path("big.ov2"), Path("folder"), NewFile::Private));
    {
        FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(CopyFileAtomically(Path("big.ov2"), target, NewFile::Private));
    }
    EXPECT_EQ(ReadBytes(target), "good");
    ASSERT_TRUE(CopyFileAtomically(Path("big.ov2"), target, NewFile::Private));
    EXPECT_EQ(ReadBytes(target), source);
    EXPECT_EQ(FileMode(target), 0644);
    EXPECT_EQ(FolderEntries(dir.path()),
              (QStringList{"big.ov2", "copy.ov2", "empty", "folder", "shared.ov2"}));
}

// What the system cannot copy file to file (here a pipe) goes through a
// buffer.
TEST_F(SafeFileTest, ACopyFromAPipeGoesThroughABuffer)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const QByteArray text = "piped POI bytes";
    ASSERT_EQ(::write(ends[1], text.constData(), size_t(text.size())), text.size());
    ::close(ends[1]);
    ReplacingFile file(Path("out"), NewFile::Private);
    ASSERT_EQ(file.Open(), 0);
    EXPECT_EQ(file.CopyFrom(ends[0]), 0);
    ::close(ends[0]);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadBytes(Path("out")), text);
}

TEST_F(SafeFileTest, StampChangesWithEveryNewVersion)
{
    const QString path = Path("f");
    EXPECT_FALSE(StampOf(path).exists);
    WriteBytes(path, "one");
    const FileStamp first = StampOf(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(StampOf(path), first);
    WriteBytes(path, "three"); // edited in place
    const FileStamp second = StampOf(path);
    EXPECT_NE(second, first);
    ASSERT_TRUE(WriteFileAtomically(path, "three")); // replaced, same size
    EXPECT_NE(StampOf(path), second);
}

TEST_F(SafeFileTest, ReadTellsMissingFromUnreadable)
{
    QByteArray bytes = "stale";
    EXPECT_EQ(ReadWholeFile(Path("none"), &bytes), ReadResult::Missing);
    EXPECT_TRUE(bytes.isEmpty());
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(ReadWholeFile(Path("folder"), &bytes), ReadResult::Unreadable);
    WriteBytes(Path("f"), QByteArray("a\0b", 3));
    EXPECT_EQ(ReadWholeFile(Path("f"), &bytes), ReadResult::Read);
    EXPECT_EQ(bytes, QByteArray("a\0b", 3));
    // A large file whole, and a file that tells no size (the system's own).
    QByteArray large;
    for (int i = 0; i < 1 << 20; ++i)
        large += char(i * 13 % 256);
    WriteBytes(Path("large"), large);
    EXPECT_EQ(ReadWholeFile(Path("large"), &bytes), ReadResult::Read);
    EXPECT_EQ(bytes, large);
    WriteBytes(Path("empty"), "");
    EXPECT_EQ(ReadWholeFile(Path("empty"), &bytes), ReadResult::Read);
    EXPECT_TRUE(bytes.isEmpty());
    // A system file that tells no size gives other bytes than it claims.
    EXPECT_EQ(ReadWholeFile("/proc/self/status", &bytes), ReadResult::Unreadable);
    EXPECT_TRUE(bytes.isEmpty());
}

// A whole read or copy takes only an ordinary file that gives the bytes its
// size says, within its bound: a system file that claims no size and reads
// without end (/proc/self/pagemap), one that claims a page and gives a line
// (sysfs), a device, a FIFO and a sparse file beyond the bound are refused
// at once, the check tells them without reading, and a copy's target stays.
TEST_F(SafeFileTest, WholeReadsAndCopiesTakeOnlyFilesThatGiveWhatTheirSizeSays)
{
    const QByteArray route = "1|2|A|2|";
    WriteBytes(Path("route.itn"), route);
    MakeLink(Path("pagemap"), "/proc/self/pagemap");
    MakeLink(Path("status"), "/proc/self/status");
    MakeLink(Path("cpus"), "/sys/devices/system/cpu/online");
    MakeLink(Path("zero"), "/dev/zero");
    MakeFifo(Path("fifo"));
    MakeSparseFile(Path("sparse"), qint64(20) << 30);
    QDir(dir.path()).mkdir("folder");
    const struct
    {
        const char *name;
        qint64 limit;
        ReadRefusal refusal;
    } cases[] = {
        {"route.itn", 8, ReadRefusal::None},
        {"route.itn", 7, ReadRefusal::TooLarge},
        {"missing", kDefaultReadLimit, ReadRefusal::Missing},
        {"pagemap", kDefaultReadLimit, ReadRefusal::SizeDiffers},
        {"status", kDefaultReadLimit, ReadRefusal::SizeDiffers},
        {"cpus", kDefaultReadLimit, ReadRefusal::SizeDiffers},
        {"zero", kDefaultReadLimit, ReadRefusal::NotOrdinary},
        {"fifo", kDefaultReadLimit, ReadRefusal::NotOrdinary},
        {"folder", kDefaultReadLimit, ReadRefusal::NotOrdinary},
        {"sparse", kDefaultReadLimit, ReadRefusal::TooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool read = c.refusal == ReadRefusal::None;
        EXPECT_EQ(CheckFileToRead(Path(c.name), c.limit), c.refusal);

        QByteArray bytes = "stale";
        ReadRefusal why = ReadRefusal::Failed;
        EXPECT_EQ(ReadWholeFile(Path(c.name), &bytes, c.limit, &why), read ? ReadResult::Read
                                                                      : c.refusal == ReadRefusal::Missing
                                                                          ? ReadResult::Missing
                                                                          : ReadResult::Unreadable);
        EXPECT_EQ(why, c.refusal);
        EXPECT_EQ(bytes, read ? route : QByteArray());

        WriteBytes(Path("copy"), "good");
        QString error;
        why = ReadRefusal::Failed;
        EXPECT_EQ(CopyFileAtomically(Path(c.name), Path("copy"), NewFile::Private, &error, c.limit, &why),
                  read);
        EXPECT_EQ(why, c.refusal);
        EXPECT_EQ(error.isEmpty(), read);
        EXPECT_EQ(ReadBytes(Path("copy")), read ? route : QByteArray("good"));
    }
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"copy", "cpus", "fifo", "folder", "pagemap",
                                                      "route.itn", "sparse", "status", "zero"}));
}

// A file read in pieces (a copy to a drive) gives no more than its size.
TEST_F(SafeFileTest, APieceByPieceReadEndsAtTheSizeOrIsRefused)
{
    WriteBytes(Path("route.itn"), "1|2|A|2|");
    MakeLink(Path("pagemap"), "/proc/self/pagemap");
    BoundedFile file(Path("route.itn"), kDefaultReadLimit);
    char piece[5];
    EXPECT_EQ(file.read(piece, 5), 5);
    EXPECT_EQ(file.read(piece, 5), 3);
    EXPECT_EQ(file.read(piece, 5), 0);
    EXPECT_EQ(file.refusal(), ReadRefusal::None);

    BoundedFile endless(Path("pagemap"), kDefaultReadLimit);
    EXPECT_EQ(endless.size(), 0);
    char more[8];
    EXPECT_EQ(endless.read(more, 8), -1);
    EXPECT_EQ(endless.refusal(), ReadRefusal::SizeDiffers);
    EXPECT_EQ(endless.descriptor(), -1);
}

// Memory for a large file that cannot be had refuses the file; the program
// goes on (no uncaught allocation failure ends it). In a process of its own,
// whose address space leaves 64 MB beside what it holds.
void ReadWithoutMemory(const QString &path)
{
    QFile status("/proc/self/status");
    qint64 used = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                used = line.mid(7).trimmed().split(' ').value(0).toLongLong() << 10;
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(used + (qint64(64) << 20));
    QByteArray bytes;
    ReadRefusal why = ReadRefusal::None;
    const bool refused = used > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0 &&
                         ReadWholeFile(path, &bytes, kDefaultReadLimit, &why) == ReadResult::Unreadable &&
                         why == ReadRefusal::NoMemory;
    std::fprintf(stderr, "%s\n", refused ? "refused" : "not refused");
    // The process ends without its fixture's clean-up.
    QDir(QFileInfo(path).path()).removeRecursively();
    std::_Exit(0);
}

TEST_F(SafeFileTest, AReadWithoutMemoryForItRefusesTheFileAndTheProgramGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves address space of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeSparseFile(Path("large"), qint64(200) << 20);
    EXPECT_EXIT(ReadWithoutMemory(Path("large")), ::testing::ExitedWithCode(0), "^refused");
}

// A termination signal ends a long read or copy at its next piece (its
// handler notes it at once), so the program gets back to the close the
// signal asked for; a short read of a settings file still ends well.
void ReadAfterTheSignal(const QString &shortFile, const QString &longFile, const QString &copy)
{
    NoteProgramEnd();
    QByteArray bytes;
    const bool shortRead = ReadWholeFile(shortFile, &bytes) == ReadResult::Read;
    ReadRefusal read = ReadRefusal::None;
    ReadWholeFile(longFile, &bytes, kDefaultReadLimit, &read);
    ReadRefusal copied = ReadRefusal::None;
    const bool copyMade =
        CopyFileAtomically(longFile, copy, NewFile::Private, nullptr, kDefaultReadLimit, &copied);
    const bool stopped = shortRead && read == ReadRefusal::ProgramEnding && !copyMade &&
                         copied == ReadRefusal::ProgramEnding && !QFileInfo::exists(copy);
    std::fprintf(stderr, "%s\n", stopped ? "stopped" : "went on");
    // The process ends without its fixture's clean-up.
    QDir(QFileInfo(copy).path()).removeRecursively();
    std::_Exit(0);
}

TEST_F(SafeFileTest, ALongReadOrCopyStopsWhenATerminationSignalCame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteBytes(Path("short"), "[Options]");
    MakeSparseFile(Path("long"), qint64(40) << 20);
    EXPECT_EXIT(ReadAfterTheSignal(Path("short"), Path("long"), Path("copy")), ::testing::ExitedWithCode(0),
                "^stopped");
}

TEST_F(SafeFileTest, DamagedFilesAreKeptAsideUnderFreeNames)
{
    const QString path = Path("registry");
    WriteBytes(path, "first");
    EXPECT_EQ(KeepDamagedFileAside(path), path + ".damaged");
    WriteBytes(path, "second");
    EXPECT_EQ(KeepDamagedFileAside(path), path + ".damaged2");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadBytes(path + ".damaged"), "first");
    EXPECT_EQ(ReadBytes(path + ".damaged2"), "second");
    EXPECT_TRUE(KeepDamagedFileAside(path).isEmpty());
}

} // namespace
