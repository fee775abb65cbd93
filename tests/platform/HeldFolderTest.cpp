#include "HeldFolder.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using platform::HeldFolder;
using platform::RemoveFoldersNobodyHolds;

namespace {

TEST(HeldFolders, AFolderIsPrivateAndStaysWhileItsHolderLivesAndGoesWithIt)
{
    QTemporaryDir parent;
    auto held = std::make_unique<HeldFolder>(parent.path(), "run-");
    ASSERT_TRUE(held->isValid());
    const QString path = held->path();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("run-"));
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(path) & others);
    WriteBytes(path + "/staged.kml", "staged");

    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "run-"), 0);
    EXPECT_TRUE(QFileInfo::exists(path + "/staged.kml"));
    held.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A folder whose process ended without its clean-up (a kill) is free.
TEST(HeldFolders, TheFolderOfAProcessThatEndedWithoutCleaningUpGoes)
{
    QTemporaryDir parent;
    const pid_t child = ::fork();
    if (child == 0) {
        HeldFolder held(parent.path(), "run-");
        WriteBytes(held.path() + "/staged.kml", "staged");
        ::_exit(held.isValid() ? 0 : 1); // no destructor: as a kill leaves it
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(QDir(parent.path()).entryList({"run-*"}, QDir::Dirs).size(), 1);

    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "run-"), 1);
    EXPECT_TRUE(QDir(parent.path()).entryList({"run-*"}, QDir::Dirs).isEmpty());
}

// Only folders of the name go: a file of the name and a link stay, and a
// link is never followed, whatever it names.
TEST(HeldFolders, AFileOrALinkOfTheNameStaysAndTheLinksTargetToo)
{
    QTemporaryDir parent;
    const auto In = [&](const QString &name) { return parent.filePath(name); };
    WriteBytes(In("run-plain/inside/staged.kml"), "staged");
    WriteBytes(In("run-file"), "a file");
    QTemporaryDir outside;
    WriteBytes(outside.filePath("keep.txt"), "kept");
    ASSERT_TRUE(QFile::link(outside.path(), In("run-link")));
    ASSERT_TRUE(QFile::link(outside.path(), In("run-plain/inside/link")));

    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "run-"), 1);
    EXPECT_FALSE(QFileInfo::exists(In("run-plain")));
    EXPECT_EQ(ReadBytes(In("run-file")), "a file");
    EXPECT_TRUE(QFileInfo(In("run-link")).isSymLink());
    EXPECT_EQ(ReadBytes(outside.filePath("keep.txt")), "kept");
    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "other-"), 0);
}

} // namespace
