#include "HeldFolder.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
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

// Only what a run made goes: a folder of the exact name it makes (the prefix
// and six letters or digits, in that case), of this user, holding the lock
// file it puts there. Everything else stays: a folder of another case or
// length, one without the lock file or with a lock file that is no ordinary
// file, a file, a link (and what it names). A link inside a folder that goes
// is removed as a link, never followed.
TEST(HeldFolders, OnlyAFolderAsARunMakesItGoesAndNoLinkIsFollowed)
{
    QTemporaryDir parent;
    const auto In = [&](const QString &name) { return parent.filePath(name); };
    const QString lock = QString(u'/') + platform::kHeldFolderLockFile;
    QTemporaryDir outside;
    WriteBytes(outside.filePath("keep.txt"), "kept");
    WriteBytes(outside.filePath("locked" + lock), "");
    const auto Run = [&](const QString &name) {
        WriteBytes(In(name + lock), "");
        WriteBytes(In(name + "/staged.kml"), "staged");
    };
    Run("run-Ab12cD");
    ASSERT_TRUE(QFile::link(outside.path(), In("run-Ab12cD/link")));
    ASSERT_TRUE(QFile::link(outside.filePath("keep.txt"), In("run-Ab12cD/file-link")));
    const struct
    {
        const char *name;
        std::function<void()> plant;
    } staying[] = {
        {"RUN-Ab12cE", [&] { Run("RUN-Ab12cE"); }},
        {"Run-Ab12cF", [&] { Run("Run-Ab12cF"); }},
        {"run-Notes", [&] { Run("run-Notes"); }},
        {"run-Ab12cD7", [&] { Run("run-Ab12cD7"); }},
        {"run-Ab.2cG", [&] { Run("run-Ab.2cG"); }},
        {"run-Ab12cH", [&] { WriteBytes(In("run-Ab12cH/staged.kml"), "no lock file"); }},
        {"run-Ab12cI",
         [&] {
             QDir().mkpath(In("run-Ab12cI"));
             ASSERT_TRUE(QFile::link(outside.filePath("locked" + lock), In("run-Ab12cI" + lock)));
         }},
        {"run-Ab12cJ", [&] { QDir().mkpath(In("run-Ab12cJ" + lock)); }},
        {"run-Ab12cK", [&] { WriteBytes(In("run-Ab12cK"), "a file"); }},
        {"run-Ab12cL", [&] { ASSERT_TRUE(QFile::link(outside.filePath("locked"), In("run-Ab12cL"))); }},
    };
    for (const auto &entry : staying)
        entry.plant();

    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "run-"), 1);
    EXPECT_FALSE(QFileInfo::exists(In("run-Ab12cD")));
    for (const auto &entry : staying)
        EXPECT_TRUE(QFileInfo(In(entry.name)).exists() || QFileInfo(In(entry.name)).isSymLink())
            << entry.name;
    EXPECT_EQ(ReadBytes(In("RUN-Ab12cE/staged.kml")), "staged");
    EXPECT_EQ(ReadBytes(In("run-Ab12cH/staged.kml")), "no lock file");
    EXPECT_TRUE(QFileInfo(In("run-Ab12cL")).isSymLink());
    EXPECT_EQ(ReadBytes(outside.filePath("keep.txt")), "kept");
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("locked" + lock)));
    EXPECT_EQ(RemoveFoldersNobodyHolds(parent.path(), "other-"), 0);
}

} // namespace
