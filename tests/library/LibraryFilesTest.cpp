// The route library's data files, the website list and the cloud list, and
// the computer scan over a real folder tree.
#include "ComputerScan.h"
#include "LibraryFiles.h"

#include "Settings.h"

#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A leading byte order mark makes the bytes strict UTF-8; without one they are read as ANSI, so
// the lone byte E9 gives é. Bad UTF-8 behind the mark, or a NUL byte, gives up the whole content:
// no lines and damaged set. CRLF and LF both end a line, and a final line end adds no empty line.
TEST(LibraryFiles, LinesByByteOrderMark)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList lines;
        bool damaged;
    };
    const Case cases[] = {
        {"utf8_bom", QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9.itn|France\r\nb.gpx|\r\n"), {U("Café.itn|France"), "b.gpx|"}, false},
        {"ansi", QByteArray("Caf\xE9.itn|France\nlast"), {U("Café.itn|France"), "last"}, false},
        {"bom_not_utf8", QByteArray("\xEF\xBB\xBF" "Caf\xE9.itn"), {}, true},
        {"nul_byte", QByteArray("a.itn\0b", 7), {}, true},
        {"empty", QByteArray(), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails in either direction.
        bool damaged = !c.damaged;
        EXPECT_EQ(LibraryLinesFromBytes(c.bytes, &damaged), c.lines);
        EXPECT_EQ(damaged, c.damaged);
    }
}

TEST(LibraryFiles, WrittenAsUtf8WithByteOrderMarkAndReadBack)
{
    QTemporaryDir dir(TestHome() + "/libfiles-XXXXXX");
    const QString file = dir.filePath("LibFolders.vxa");
    // With false the last line gets no line end; with the argument left out, as in the next write,
    // the file ends in CRLF.
    ASSERT_TRUE(WriteLibraryFile(file, {U("/home/ü/a/"), "/b/"}, false));
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBF/home/\xC3\xBC/a/\r\n/b/"));
    ASSERT_TRUE(WriteLibraryFile(file, {"x"}));
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBFx\r\n"));
    EXPECT_EQ(ReadLibraryFile(file), QStringList{"x"});
    // Set beforehand to show that a missing file clears the flag: it counts as an empty list, not
    // as damage.
    bool damaged = true;
    EXPECT_TRUE(ReadLibraryFile(dir.filePath("missing"), &damaged).isEmpty());
    EXPECT_FALSE(damaged);
}

// A hidden entry matches on name and country together, whatever the case. Names that hold a path,
// only dots or no ending are dropped, while a colon just turns into an underscore. A line without
// a country stays, with the country empty.
TEST(LibraryFiles, WebListSkipsHiddenBlankAndUnsafeNames)
{
    const QStringList lines{"Alps.itn|Switzerland", "  ", "Coast.ITN|France", "../../evil.itn|X", "..|X",
                            "a/b.gpx|X",            "x|X", "Loop.gpx",        "Hid:den.gpx|Y"};
    const QList<WebListEntry> entries = ParseWebList(lines, {"coast.itn|FRANCE"});
    QStringList got;
    for (const WebListEntry &e : entries)
        got.append(e.fileName + "|" + e.country);
    EXPECT_EQ(got, (QStringList{"Alps.itn|Switzerland", "Loop.gpx|", "Hid_den.gpx|Y"}));
}

TEST(LibraryFiles, WebListTakesItsFirstEntriesOnly)
{
    WriteMyProfileString("Options", "MaxLibraryListEntries", "2");
    // Runs even when the ASSERT_EQ below leaves early, so the limit of 2 does not reach later
    // tests.
    const auto restored = qScopeGuard([] { WriteMyProfileString("Options", "MaxLibraryListEntries", ""); });
    // The blank line uses up no place: A and B fill the two.
    const QList<WebListEntry> entries = ParseWebList({"A.itn|X", "  ", "B.itn|Y", "C.itn|Z", "D.itn|Z"}, {});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].fileName, "B.itn");
}

TEST(LibraryFiles, RowTextsAndAddresses)
{
    EXPECT_EQ(LibraryRowName("Alpine Passes.itn"), "Alpine Passes");
    EXPECT_EQ(LibraryRowType("Alpine Passes.itn"), "ITN");
    EXPECT_EQ(LibraryFileNameOf("\\Storage Card\\ITN\\a.itn"), "a.itn");
    EXPECT_EQ(LibraryFileNameOf("/home/u/b.gpx"), "b.gpx");
    EXPECT_EQ(LibraryWebFileAddress("http://h/krux/", "A b&c.itn"), "http://h/krux/download/files/A%20b%26c.itn");
}

// Pieces lie between ::: marks and a name ends at ***, so Cafes.ov2***12 gives Cafes.ov2.
TEST(LibraryFiles, CloudListNames)
{
    EXPECT_EQ(CloudListNames(":::Cafes.ov2***12:::Fuel***13:::"), (QStringList{"Cafes.ov2", "Fuel"}));
    EXPECT_TRUE(CloudListNames("").isEmpty());
    EXPECT_TRUE(CloudListNames("::::::").isEmpty());
}

class ComputerScanTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return dir.path() + "/" + relative; }
    QTemporaryDir dir{TestHome() + "/scan-XXXXXX"};
};

// The ending decides the order first and the path second, so both .itn files precede the .gpx one
// although it lies in the same tree. Endings match in any case but in full: g.itnx is no .itn.
TEST_F(ComputerScanTest, EndingsInTheirOrderFolderByFolder)
{
    for (const char *file : {"b.itn", "a.VXR", "sub/c.itn", "sub/d.kml", "notes.txt", "sub/deeper/e.gpx",
                             ".hidden/f.itn", "z.gpi", "x.ov2", "y.vxp", "sub/g.itnx"})
        WriteBytes(path(file), "x");
    const QStringList found = ScanComputerFolder(dir.path(), {});
    EXPECT_EQ(found, (QStringList{path("a.VXR"), path("y.vxp"), path("b.itn"), path("sub/c.itn"),
                                  path("sub/deeper/e.gpx"), path("x.ov2"), path("z.gpi"), path("sub/d.kml")}));
}

TEST_F(ComputerScanTest, FolderLinksAreNotFollowedAndExcludedFoldersLeftOut)
{
    WriteBytes(path("home/a.itn"), "x");
    WriteBytes(path("home/Data/b.itn"), "x");
    WriteBytes(path("elsewhere/c.itn"), "x");
    // Leads back to its own parent; a scan that followed it would meet a.itn again and again.
    MakeLink(path("home/loop"), path("home"));
    MakeLink(path("home/out"), path("elsewhere"));
    MakeLink(path("home/linked.itn"), path("elsewhere/c.itn"));
    // The excluded folder is written data but is named Data on disk, so the comparison ignores
    // case.
    const QStringList found = ScanComputerFolder(path("home"), {path("home/data/")});
    EXPECT_EQ(found, (QStringList{path("home/a.itn"), path("home/linked.itn")}));
}

// An exclusion drops a folder met on the way down, not a start folder that happens to lie below
// it.
TEST_F(ComputerScanTest, AFolderInsideAnExcludedOneIsStillSearched)
{
    WriteBytes(path("tmp/home/a.itn"), "x");
    EXPECT_EQ(ScanComputerFolder(path("tmp/home"), {path("tmp/")}), QStringList{path("tmp/home/a.itn")});
}

} // namespace
