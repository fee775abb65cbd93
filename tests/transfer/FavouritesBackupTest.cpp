// The backup of every favourites set: the archive's entries (listed by
// Python's zipfile module), the marker of the active set, and the questions
// before an existing archive is replaced.

#include "FavouritesBackup.h"
#include "TransferTestKit.h"

#include "ScriptedDialogs.h"
#include "ZipArchive.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

// Runs BackupFavourites with scripted dialog answers and inspects the zip it leaves, once through
// Python and once through ZipArchive, so writer and reader cannot share the same mistake. SetUp
// prepares an empty target folder and makes Trips the active set, WriteSets puts the input files
// in place, and Run plays a backup that meets no existing archive. Cases where something already
// stands under the archive's name script their own dialogs, because the replace question comes in
// between. FavoritesPath must be chosen before WriteSets, which writes to the folder it is given.
class FavouritesBackupTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        target = dir.path() + "/backup";
        QDir().mkpath(target);
        WriteMyProfileString("Options", "MFavSet", "Trips");
    }
    void WriteSets(const QString &folder)
    {
        WriteBytes(folder + "Default.vxl", FavFile({"1.00000|1.00000|Home||"}));
        WriteBytes(folder + "Trips.vxl", FavFile({"2.00000|2.00000|Lake||"}));
        // Neither folder layout may pick this file up: the expected entry lists leave it out.
        WriteBytes(folder + "notes.txt", "not a set");
        // Always goes to PadDocCaption, so it is expected in the archive only when the sets live
        // in that same folder.
        WriteBytes(PadDocCaption + "favorites.txt", FavFile({"2.00000|2.00000|Lake||"}));
    }
    // The entry names as Python's zipfile module lists them.
    QStringList Listed(const QString &archive)
    {
        QProcess python;
        python.start("python3", {"-m", "zipfile", "-l", archive});
        // A timeout only records a failure; the method then goes on with whatever output there is.
        EXPECT_TRUE(python.waitForFinished(30000));
        QStringList names;
        const QStringList lines =
            QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The first line is the column header. The name is cut at the first blank, so this works
        // only for entry names without blanks.
        for (const QString &line : lines.mid(1))
            names << line.section(' ', 0, 0);
        // Makes the comparison independent of the order in the zip. Capitals sort first, which is
        // why "favorites.txt" comes after "Trips.vxl" in the expected list.
        names.sort();
        return names;
    }
    // Needs a target without VexaFavorites.zip, as no answer to the replace question is scripted.
    void Run(const QString &folderAnswer)
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("backup all your favorites groups", MsgBox::IdYes);
        dialogs.expectFolder(folderAnswer);
        dialogs.expectMessage("This is the file that contains your backup: " + target + "/VexaFavorites.zip",
                              MsgBox::IdOk);
        BackupFavourites(state, services);
    }

    QString target;
};

struct BackupCase
{
    const char *title;
    bool favouritesInDataFolder;
    // Must be in the order Listed sorts them.
    QStringList entries;
};

class FavouritesBackupEntriesTest : public FavouritesBackupTest,
                                    public ::testing::WithParamInterface<BackupCase>
{
};

TEST_P(FavouritesBackupEntriesTest, ArchiveHoldsEverySetAndOneMarker)
{
    const BackupCase &c = GetParam();
    if (c.favouritesInDataFolder)
        state.FavoritesPath = PadDocCaption;
    WriteSets(state.FavoritesPath);
    Run(target); // without the closing "/"
    const QString archive = target + "/VexaFavorites.zip";
    EXPECT_THAT(Listed(archive), ElementsAreArray(c.entries));
    EXPECT_FALSE(QFile::exists(state.FavoritesPath + "Trips.act")) << "the marker is not left behind";

    ZipArchive zip;
    ASSERT_TRUE(zip.open(archive));
    QByteArray marker, set;
    ASSERT_TRUE(zip.read(zip.find("Trips.act"), &marker));
    // The marker holds a UTF-8 byte order mark and then its own file name. The last hex escape
    // ends at "T", which is no hex digit.
    EXPECT_EQ(marker, QByteArray("\xEF\xBB\xBFTrips.act"));
    ASSERT_TRUE(zip.read(zip.find("Trips.vxl"), &set));
    EXPECT_EQ(set, ReadBytes(state.FavoritesPath + "Trips.vxl"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesBackupEntriesTest,
    ::testing::Values(BackupCase{"own_folder", false, {"Default.vxl", "Trips.act", "Trips.vxl"}},
                      BackupCase{
                          "data_folder", true, {"Default.vxl", "Trips.act", "Trips.vxl", "favorites.txt"}}),
    [](const auto &info) { return std::string(info.param.title); });

TEST_F(FavouritesBackupTest, MarkerOfAnUnsafeSetNameIsTheDefault)
{
    const auto entries = FavouritesBackupEntries(state.FavoritesPath, "../x");
    // Stops here on an empty list, since last() needs an element.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().first, "Default.act");
}

TEST_F(FavouritesBackupTest, ExistingArchiveIsReplacedOnlyOnYes)
{
    WriteSets(state.FavoritesPath);
    const QString archive = target + "/VexaFavorites.zip";
    WriteBytes(archive, "old archive");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("backup all your favorites groups", MsgBox::IdYes);
        dialogs.expectFolder(target + "/");
        // No ends the run at once: no closing message is scripted and the old bytes must still be
        // there.
        dialogs.expectMessage("This file name already exists", MsgBox::IdNo);
        BackupFavourites(state, services);
    }
    EXPECT_EQ(ReadBytes(archive), QByteArray("old archive"));
    {
        ScriptedDialogs dialogs;
        // No to the first question ends the run before a folder is asked for.
        dialogs.expectMessage("backup all your favorites groups", MsgBox::IdNo);
        BackupFavourites(state, services);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("backup all your favorites groups", MsgBox::IdYes);
        dialogs.expectFolder(target);
        dialogs.expectMessage("This file name already exists", MsgBox::IdYes);
        dialogs.expectMessage("contains your backup", MsgBox::IdOk);
        BackupFavourites(state, services);
    }
    // Three entries: Default.vxl, Trips.vxl and the marker Trips.act.
    EXPECT_EQ(Listed(archive).size(), 3);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::Hidden).contains("VexaFavorites.zip"));
    // Hidden files are counted too, so a leftover whose name starts with a dot would also show up.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

TEST_F(FavouritesBackupTest, ArchiveThatCannotBeWrittenIsReported)
{
    WriteSets(state.FavoritesPath);
    // A folder that is not empty takes the archive's name, so the write fails whatever rights the
    // user running the tests has. It also counts as existing, hence the replace question below.
    QDir().mkpath(target + "/VexaFavorites.zip/inside");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("backup all your favorites groups", MsgBox::IdYes);
    dialogs.expectFolder(target);
    dialogs.expectMessage("This file name already exists", MsgBox::IdYes);
    dialogs.expectMessage(
        "An error has occurred trying to save the file:\r\n" + target + "/VexaFavorites.zip", MsgBox::IdOk);
    BackupFavourites(state, services);
    EXPECT_TRUE(QFileInfo(target + "/VexaFavorites.zip/inside").isDir());
}

} // namespace
