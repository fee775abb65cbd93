// The recent-files list of the File menu: the settings, the items and the
// choice of an item.
#include "RecentFiles.h"

#include "AppGlobals.h"
#include "FileFormats.h"
#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with an empty settings file and a temporary folder. The program's data folder
// is set to a "data" path inside it, so files that List creates directly in the folder count as
// the user's own.
class RecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        RemovableDevice = 0;
        saved = PadDocCaption;
        // The closing slash matters, since names are appended to this text directly.
        PadDocCaption = folder.filePath("data") + "/";
    }
    void TearDown() override { PadDocCaption = saved; }

    // Creates the files and lists them as Recent1, Recent2, …; an empty name
    // leaves its key empty.
    QStringList List(const QStringList &names)
    {
        // The files must really exist, because reading the list drops entries whose file is
        // missing. Only the keys for the given names are written; higher ones keep their values.
        QStringList paths;
        for (int i = 0; i < names.size(); ++i) {
            const QString path = names[i].isEmpty() ? QString() : folder.filePath(names[i]);
            if (!path.isEmpty())
                WriteBytes(path, "x");
            WriteMyProfileString("Menu", "Recent" + QString::number(i + 1), path);
            paths << path;
        }
        return paths;
    }
    QStringList Stored() const
    {
        QStringList values;
        for (int i = 1; i <= 9; ++i)
            values << GetMyProfileString("Menu", "Recent" + QString::number(i), "");
        // Only empty values at the end are cut, so a gap between two entries would still show in a
        // comparison.
        while (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        return values;
    }
    bool Open(const QString &path)
    {
        // The path needs an extension: without a dot the index is -1, and both parts would be the
        // whole path.
        const int dot = path.lastIndexOf('.');
        return WriteRecentFile(path.left(dot), path.mid(dot), nullptr);
    }

    QTemporaryDir folder;
    QString saved;
};

TEST_F(RecentFilesTest, TheCountOutsideItsRangeCountsAsFour)
{
    const QStringList paths = List({"a.itn", "b.itn", "c.itn", "d.itn", "e.itn"});
    for (const char *count : {"12", "-1", "x"}) {
        WriteMyProfileString("Menu", "RecentCount", count);
        EXPECT_EQ(ReadRecentFiles().size(), 4) << count;
    }
    WriteMyProfileString("Menu", "RecentCount", "9");
    EXPECT_EQ(ReadRecentFiles().size(), 4); // the compaction at 4 dropped the fifth
    // Zero is a valid count, unlike -1: it gives no items and also erases the stored entries.
    WriteMyProfileString("Menu", "RecentCount", "0");
    EXPECT_TRUE(ReadRecentFiles().isEmpty());
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(RecentFilesTest, AnEmptyKeyEndsTheListAndMissingFilesGiveUpTheirNumber)
{
    const QStringList paths = List({"a.itn", "", "b.itn"});
    QList<RecentFileItem> items = ReadRecentFiles();
    ASSERT_EQ(items.size(), 1);
    // The empty second key ends the reading, and the rewrite removes b.itn from the third key as
    // well.
    EXPECT_EQ(Stored(), QStringList{paths[0]});

    const QStringList more = List({"a.itn", "gone.itn", "c.vxr"});
    QFile::remove(more[1]);
    items = ReadRecentFiles();
    ASSERT_EQ(items.size(), 2);
    // With the second file gone, c.vxr moves from number 3 to 2 in the item's name, its caption
    // and the settings.
    EXPECT_EQ(items[1], (RecentFileItem{"MM_Recent2", "&2 c", more[2]}));
    EXPECT_EQ(Stored(), (QStringList{more[0], more[2]}));
    // Index 0 stays empty so that an entry's index equals its menu number. These texts hold the
    // full path, while the caption holds the short name.
    EXPECT_EQ(RecentFiles, (QStringList{"", "&1 " + more[0], "&2 " + more[2]}));
}

TEST_F(RecentFilesTest, DisplayNamesLoseFolderAndExtension)
{
    EXPECT_EQ(RecentDisplayName("/r/Tour.Alps.itn"), "Tour.Alps");
    // Both parts of .tar.gz go, in any letter case, whereas "Tour.Alps.itn" loses only its last
    // part.
    EXPECT_EQ(RecentDisplayName("/r/tour.TAR.GZ"), "tour");
    EXPECT_EQ(RecentDisplayName("/r/tour.gz"), "tour");
    EXPECT_EQ(RecentDisplayName("/r/noext"), "noext");
    for (const FileFormat &format : FileFormats())
        EXPECT_EQ(RecentDisplayName(QStringLiteral("/r.s/My.Route") + format.ending), "My.Route")
            << format.ending;

    // A single & marks the shortcut key in a menu caption, so one in a file name is doubled to be
    // shown. The lookup still finds the path from such a caption.
    const QStringList paths = List({"Bed & Breakfast.vxr"});
    const QList<RecentFileItem> items = ReadRecentFiles();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].caption, "&1 Bed && Breakfast");
    EXPECT_EQ(RecentFilePathFor(items[0].caption), paths[0]);
}

TEST_F(RecentFilesTest, FilesOfOneNameShowTheirExtensions)
{
    List({"saved.itn", "saved.gpx", "other.ov2", "saved.ov2"});
    QStringList captions;
    for (const RecentFileItem &item : ReadRecentFiles())
        captions.append(item.caption);
    // Three entries share the name "saved" and need their extensions to be told apart; "other" is
    // unique and stays short.
    EXPECT_EQ(captions, (QStringList{"&1 saved.itn", "&2 saved.gpx", "&3 other", "&4 saved.ov2"}));
}

TEST_F(RecentFilesTest, OpeningAFileMovesItFirst)
{
    const QStringList p = List({"A.itn", "B.itn", "C.itn", "D.itn"});
    EXPECT_FALSE(Open(p[0])); // already first: nothing changes
    EXPECT_EQ(Stored(), p);

    EXPECT_TRUE(Open(p[2]));
    // C moves from third place to the front, A and B each go down one, and D keeps its place.
    EXPECT_EQ(Stored(), (QStringList{p[2], p[0], p[1], p[3]}));

    const QString added = folder.filePath("New.itn");
    EXPECT_TRUE(Open(added));
    // A new entry pushes out the last one, D, as four are kept. New.itn was never created:
    // recording does not ask whether the file exists.
    EXPECT_EQ(Stored(), (QStringList{added, p[2], p[0], p[1]}));

    // The same path in another letter case is the same entry.
    EXPECT_TRUE(Open(p[1].chopped(4) + ".ITN"));
    EXPECT_EQ(Stored().size(), 4);
    // The entry takes the spelling of the latest opening, here ".ITN" in place of ".itn".
    EXPECT_EQ(Stored().value(0), p[1].chopped(4) + ".ITN");
}

TEST_F(RecentFilesTest, DocumentsThatAreNoUserFileAreNotRecorded)
{
    List({"A.itn"});
    const QString data = PadDocCaption;
    for (const QString &name : {data + "New File", data + "XRESX_1", QString("/x/TomTom [temporary]/r"),
                                data + "TomTom/route", data + "tomtom/route"})
        EXPECT_FALSE(WriteRecentFile(name, ".itn", nullptr)) << name.toStdString();
    // The callback can refuse a document by its full path, which is the name and the ending
    // joined.
    EXPECT_FALSE(WriteRecentFile("/x/wpd", ".itn", [](const QString &path) { return path == "/x/wpd.itn"; }));
    EXPECT_EQ(Stored().size(), 1);

    // A file opened as .RT3 is recorded under the ending .rte.
    EXPECT_TRUE(WriteRecentFile("/x/ozi", ".RT3", nullptr));
    EXPECT_EQ(Stored().value(0), "/x/ozi.rte");
}

TEST_F(RecentFilesTest, AnItemOpensTheEntryWithItsNumber)
{
    // The number after the & is the index into this list. Number 0 meets the empty first entry,
    // "x" is no number and 3 lies past the end, so all three give an empty path.
    RecentFiles = {"", "&1 /a/one.itn", "&2 /a/two.itn"};
    EXPECT_EQ(RecentFilePathFor("&2 two"), "/a/two.itn");
    EXPECT_EQ(RecentFilePathFor("&0 zero"), "");
    EXPECT_EQ(RecentFilePathFor("&x"), "");
    EXPECT_EQ(RecentFilePathFor("&3 three"), "");
}

} // namespace
