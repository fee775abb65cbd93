// Writing POI catalogues: the one-line new catalogue, the entry added to an
// existing one, the set address written, and a written catalogue judged by
// xmllint and read back through the download road.
#include "Catalogue.h"
#include "CatalogueLists.h"
#include "CatalogueWriter.h"

#include "AppGlobals.h"
#include "FakePollingTimers.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "XmlLint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The three bytes of the UTF-8 byte order mark. WriteNewCatalogue and AppendCatalogueEntry put
// them at the start of the file, while the text from NewCatalogueText comes without them.
const QByteArray kBom = "\xEF\xBB\xBF";

// The fields run in the order description, note, group, address, caption, map, image. Note and
// group are empty here, and the address already names an ".ov2" file.
CatalogueEntry Speedcams()
{
    return {"Speed cams", "", "", "https://h/pois/cams.ov2", "cams", "France", "[image placeholder]"};
}

class CatalogueWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir dir{TestHome() + "/writer-XXXXXX"};
    QString path = dir.filePath("catalogue.xml");
    ScriptedDialogs dialogs;
};

TEST_F(CatalogueWriterTest, ANewCatalogueIsOneLine)
{
    CatalogueEntry entry{" Fish & Chips ", "Open late", "Food & drink", "https://h/pois/", "Fish", " UK ",
                         " https://h/i.bmp "};
    ASSERT_TRUE(WriteNewCatalogue(path, entry));
    EXPECT_EQ(ReadBytes(path),
              kBom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?><pois>  <poi>    <description>Fish &amp; Chips"
                     "</description>    <note>Open late</note>    <group>Food &amp; drink</group>    "
                     "<url>https://h/pois/Fish.ov2</url>    <map>UK</map>    <image>https://h/i.bmp</image>  "
                     "</poi></pois>");

    EXPECT_EQ(NewCatalogueText(Speedcams()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><pois>  <poi>    <description>Speed cams</description>"
              "    <url>https://h/pois/cams.ov2</url>    <map>France</map>  </poi></pois>")
        << "no note, group or image when none is typed";
}

TEST_F(CatalogueWriterTest, TheSetAddressNamesTheFileInTheFolderTyped)
{
    // An address that does not end in ".ov2" counts as a folder: a missing slash is added, then
    // the caption and ".ov2", and spaces become "%20". An address ending in ".ov2", in upper or
    // lower case, comes back unchanged with its spaces.
    const struct
    {
        const char *address, *caption, *written;
    } table[] = {
        {"https://h/my pois", "Speed cams", "https://h/my%20pois/Speed%20cams.ov2"},
        {"https://h/my pois/", "x", "https://h/my%20pois/x.ov2"},
        {"https://h/my pois/A b.OV2", "x", "https://h/my pois/A b.OV2"},
    };
    for (const auto &row : table)
        EXPECT_EQ(PublishedSetAddress(row.address, row.caption), row.written) << row.address;
}

TEST_F(CatalogueWriterTest, AnEntryIsAddedBeforeTheGroupTableElseBeforeTheEnd)
{
    // An added entry is written over several lines with CR LF, unlike the single line of a new
    // catalogue.
    const QString entry = "  <poi>\r\n    <description>Speed cams</description>\r\n"
                          "    <url>https://h/pois/cams.ov2</url>\r\n    <map>France</map>\r\n  </poi>\r\n";
    // The end tag is found whatever its case, here "</POIS>". The old file has no byte order mark
    // and the rewritten one does, and one more CR LF follows the last line.
    WriteBytes(path, "<?xml version=\"1.0\"?>\r\n<pois>\r\n<poi><map>A</map></poi>\r\n</POIS>\r\n");
    ASSERT_TRUE(AppendCatalogueEntry(path, Speedcams()));
    EXPECT_EQ(ReadBytes(path), kBom + ("<?xml version=\"1.0\"?>\r\n<pois>\r\n<poi><map>A</map></poi>\r\n" +
                                       entry + "</POIS>\r\n\r\n").toUtf8());

    // With a group table present the entry goes before "<Groups>" and not before "</pois>", so the
    // table stays last in the catalogue.
    WriteBytes(path, "<?xml version=\"1.0\"?>\r\n<pois>\r\n<Groups>\r\n</groups>\r\n</pois>\r\n");
    ASSERT_TRUE(AppendCatalogueEntry(path, Speedcams()));
    EXPECT_EQ(ReadBytes(path), kBom + ("<?xml version=\"1.0\"?>\r\n<pois>\r\n" + entry +
                                       "<Groups>\r\n</groups>\r\n</pois>\r\n\r\n").toUtf8());
}

TEST_F(CatalogueWriterTest, AFileWithoutTheEndOfACatalogueStaysAsItWas)
{
    // Without a "</pois>" there is no place for the entry. The refusal must come before any write,
    // since even a byte order mark would change the bytes compared below.
    const QByteArray notACatalogue = "<?xml version=\"1.0\"?>\r\n<gpx>\r\n</gpx>\r\n";
    WriteBytes(path, notACatalogue);
    dialogs.expectMessage("This file does not have a valid format!", MsgBox::IdOk);
    EXPECT_FALSE(AppendCatalogueEntry(path, Speedcams()));
    EXPECT_EQ(ReadBytes(path), notACatalogue);
}

TEST_F(CatalogueWriterTest, AFailedSaveLeavesTheOldCatalogueWhole)
{
    // The limit leaves room for the old size plus 10 bytes, but the entry alone needs more than
    // 100. Saving therefore breaks off partway, and writing straight over the old file would have
    // damaged it.
    const QByteArray old = "<?xml version=\"1.0\"?>\r\n<pois>\r\n" + QByteArray(4000, ' ') + "\r\n</pois>\r\n";
    WriteBytes(path, old);
    dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + path, MsgBox::IdOk);
    {
        FileSizeLimit full(old.size() + 10);
        EXPECT_FALSE(AppendCatalogueEntry(path, Speedcams()));
    }
    EXPECT_EQ(ReadBytes(path), old);
}

TEST_F(CatalogueWriterTest, AWrittenCatalogueIsWellFormedAndReadsBackToItsTexts)
{
    CatalogueEntry entry = Speedcams();
    // Holds the five characters that XML reserves, so the escaping is tried on each of them.
    entry.description = "Fish & Chips <late> 'n' \"more\"";
    entry.group = "Food & drink";
    ASSERT_TRUE(WriteNewCatalogue(path, entry));
    EXPECT_EQ(XmlLint(path), "");
    // Group and map stay the same, so one query further down must find both sets.
    entry.description = "Cams";
    ASSERT_TRUE(AppendCatalogueEntry(path, entry));
    EXPECT_EQ(XmlLint(path), "");

    // Read back as the set chooser gets it: downloaded and split into lines.
    PadDocCaption = dir.filePath("data") + "/";
    // The data folder lies below the served folder, so that a local copy named "catalogue.xml"
    // cannot land on the file being served.
    QDir().mkpath(PadDocCaption);
    FakePollingTimers timers;
    TestHttpServer server;
    server.serveFolder("/", dir.path());
    const std::optional<ObtainedCatalogue> got = ObtainCatalogue(server.url("/catalogue.xml"), false);
    // Cleared before the assertion, because a failing ASSERT leaves the test at once and the
    // global would go on naming a deleted folder.
    PadDocCaption.clear();
    ASSERT_TRUE(got);
    const POICatalogue catalogue(got->lines);
    const GroupTable table = ReadGroupTable(catalogue);
    // Two entries share the group, yet it is listed once, after the fixed "[All]" row.
    EXPECT_EQ(GroupsQuery(catalogue, "France", table), (QStringList{"[All]", "Food & drink"}));
    QStringList descriptions;
    for (const CatalogueSet &set : SetsQuery(catalogue, "France", "Food & drink", table, "https://h/"))
        descriptions << set.description;
    EXPECT_EQ(descriptions, (QStringList{"Fish & Chips <late> 'n' \"more\"", "Cams"}));
}

} // namespace
