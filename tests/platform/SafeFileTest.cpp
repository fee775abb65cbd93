#include "SafeFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace platform;

namespace {

class SafeFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(SafeFileTest, WriteReplacesTheFileWithMode0600AndLeavesNoTemporaryFile)
{
    const QString path = Path("settings");
    WriteBytes(path, "old contents");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(FileMode(path), 0600);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"settings"});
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

TEST_F(SafeFileTest, ReplacingFileTakesItsPlaceOnlyOnCommit)
{
    const QString path = Path("download");
    WriteBytes(path, "good");
    {
        ReplacingFile file(path);
        ASSERT_EQ(file.Open(), 0);
        ASSERT_EQ(file.Write("partial"), 0);
        EXPECT_EQ(ReadBytes(path), "good");
    } // dropped without Commit
    EXPECT_EQ(ReadBytes(path), "good");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"download"});

    ReplacingFile file(path, 0640);
    ASSERT_EQ(file.Open(), 0);
    ASSERT_EQ(file.Write("new "), 0);
    ASSERT_EQ(file.Write("version"), 0);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadBytes(path), "new version");
    EXPECT_EQ(FileMode(path) & 0700, 0600);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"download"});

    ReplacingFile missing(Path("none/download"));
    EXPECT_EQ(missing.Open(), ENOENT);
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
