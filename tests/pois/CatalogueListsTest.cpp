// The catalogue lists in the data folder, the local copies of catalogues
// fetched from a server on 127.0.0.1, and the catalogue of the stand-in data
// server as the shipped list names it.
#include "Catalogue.h"
#include "CatalogueLists.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "FakePollingTimers.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using ::testing::ElementsAre;
using Response = TestHttpServer::Response;

namespace {

const char kM45[] = "An error has occurred trying to download the file.";

// Gives each test its own empty data folder and a local server with no routes yet. The code under
// test finds the folder through PadDocCaption, which lives outside the fixture and so has to be
// set and cleared around each test.
class CatalogueListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The closing slash matters: Data() puts the file name straight behind this text.
        PadDocCaption = dir.path() + "/";
        ASSERT_TRUE(server.isListening());
    }
    void TearDown() override { PadDocCaption.clear(); }

    QString Data(const QString &name) const { return PadDocCaption + name; }
    // Counts the requests so far. Tests compare two counts instead of expecting an exact number,
    // so they do not depend on how many requests one fetch takes.
    int Fetches(const QString &path) const { return int(server.requestsFor(path).size()); }

    // Declared first and therefore destroyed last, so the folder outlives the server, timers and
    // dialogs.
    QTemporaryDir dir{TestHome() + "/data-XXXXXX"};
    FakePollingTimers timers;
    TestHttpServer server;
    ScriptedDialogs dialogs;
};

TEST_F(CatalogueListsTest, BothListsAreReadInOrderWithDuplicatesAndEmptyEntries)
{
    // Four lines give three entries: the line that starts with an equals sign counts as an empty
    // address, while the line without one is dropped.
    WriteBytes(Data("pois.txt"), "[POI]\r\nhttps://a/x.xml=https://a/\r\n=https://empty/\r\nno equals sign\r\n"
                                 "https://b/y.xml=https://b/site\r\n");
    EXPECT_THAT(XMLFilesInlezen(QString()), ElementsAre("https://a/x.xml", "", "https://b/y.xml"));
    // The second list is appended to the first, and an address present in both is returned twice.
    WriteBytes(Data("pois2.txt"), "[POI]\r\nhttps://a/x.xml=https://mine/\r\n");
    EXPECT_THAT(XMLFilesInlezen(QString()),
                ElementsAre("https://a/x.xml", "", "https://b/y.xml", "https://a/x.xml"));
    EXPECT_EQ(CatalogueSite("https://b/y.xml", QString()), "https://b/site");
    EXPECT_EQ(CatalogueSite("https://a/x.xml", QString()), "https://a/") << "pois.txt first";

    // An added catalogue goes to pois2.txt and can be looked up at once.
    ASSERT_TRUE(AddCatalogue("https://c/z.xml", "https://c/"));
    EXPECT_EQ(CatalogueSite("https://c/z.xml", QString()), "https://c/");
    EXPECT_TRUE(ReadBytes(Data("pois2.txt")).contains("https://c/z.xml=https://c/"));
}

TEST_F(CatalogueListsTest, RemovingAnAddressKeepsAddressesThatMerelyBeginWithIt)
{
    WriteBytes(Data("pois.txt"), "[POI]\r\nhttps://h/a.xml=https://h/\r\nhttps://h/a.xml2=https://h/\r\n");
    WriteBytes(Data("pois2.txt"), "[POI]\r\nhttps://h/a.xml=https://mine/\r\nhttps://h/b.xml=https://h/\r\n");
    RemoveCatalogue("https://h/a.xml", QString());
    EXPECT_EQ(ReadBytes(Data("pois.txt")), "[POI]\r\nhttps://h/a.xml2=https://h/\r\n");
    EXPECT_EQ(ReadBytes(Data("pois2.txt")), "[POI]\r\nhttps://h/b.xml=https://h/\r\n");
    // The rewrite must not leave a backup behind for either list.
    EXPECT_FALSE(QFile::exists(Data("pois.old")));
    EXPECT_FALSE(QFile::exists(Data("pois2.old")));
}

TEST_F(CatalogueListsTest, AddressesWithoutSchemeLieOnTheDataServer)
{
    WriteBytes(Data("pois.txt"), "[POI]\r\n../krux/poi/c.xml=../krux/poi/\r\n");
    // The relative entry is resolved against this base: ../ climbs out of vexadata/ to the server
    // root, and krux/poi/c.xml is added there.
    const QString base = "http://127.0.0.1:8000/vexadata/";
    const QString address = "http://127.0.0.1:8000/krux/poi/c.xml";
    EXPECT_THAT(XMLFilesInlezen(base), ElementsAre(address));
    EXPECT_EQ(CatalogueSite(address, base), "http://127.0.0.1:8000/krux/poi/");
    // The site as it stands in the list, before it is resolved against the base.
    EXPECT_EQ(CatalogueSiteAsWritten(address, base), "../krux/poi/");
    // The caller passes the full address, yet the line holds the relative one, so removal has to
    // resolve each line before comparing.
    RemoveCatalogue(address, base);
    EXPECT_EQ(ReadBytes(Data("pois.txt")), "[POI]\r\n");
}

// A copy is kept only for an address that ends in .xml and has a folder part. Question marks and
// backslashes turn into underscores, and %2F is not decoded, so no name can gain a path separator
// and leave the data folder.
TEST_F(CatalogueListsTest, TheLocalCopyIsNamedAfterTheAddressAndStaysInTheDataFolder)
{
    const struct
    {
        const char *address;
        const char *name; // empty: no copy
    } table[] = {
        {"https://h/x/Cat.XML", "Cat.XML"},
        {"https://h/cat.php?f=a.xml", "cat.php_f=a.xml"},
        {"https://h/a\\..\\b.xml", "a_.._b.xml"},
        {"https://h/..%2Fup.xml", "..%2Fup.xml"},
        {"cat.xml", ""},
        {"https://h/cat.txt", ""},
    };
    for (const auto &row : table) {
        const QString copy = CatalogueLocalCopy(row.address);
        // A row whose name is empty expects an empty result, which is how the function reports
        // that there is no copy.
        EXPECT_EQ(copy, *row.name ? Data(row.name) : QString()) << row.address;
    }
}

TEST_F(CatalogueListsTest, AOneLineCatalogueIsSplitOnceAndThenUsedUntilUpdate)
{
    // Everything stands on one line behind a byte order mark, but entries are read line by line,
    // so the text must be split before it is of use.
    const QByteArray oneLine = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><pois>  <poi>    "
                               "<description>Caf\xC3\xA9</description>    <url>/c.ov2</url>    <map>M</map>  "
                               "</poi></pois>";
    server.route("/cat/one.xml", Response::ok(oneLine, "application/xml"));
    const QString address = server.url("/cat/one.xml");

    std::optional<ObtainedCatalogue> got = ObtainCatalogue(address, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->localCopy, Data("one.xml"));
    const QByteArray saved = ReadBytes(Data("one.xml"));
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF<?xml")) << "saved back in the encoding it came in";
    // Breaks are put around the poi tags. The elements inside an entry stay together on one line,
    // which is why the entry below still has four spaces between them.
    EXPECT_TRUE(saved.contains("\r\n<poi>\r\n"));
    const POICatalogue catalogue(got->lines);
    EXPECT_THAT(MapsQuery(catalogue), ElementsAre("M"));
    EXPECT_THAT(catalogue.entries(), ElementsAre(U("<description>Café</description>    <url>/c.ov2</url>    "
                                                   "<map>M</map></poi>")));

    // The count after the first call is the mark for the next two: without update it must stay the
    // same, with update it must rise.
    const int fetched = Fetches("/cat/one.xml");
    EXPECT_GE(fetched, 1);
    ASSERT_TRUE(ObtainCatalogue(address, false));
    EXPECT_EQ(Fetches("/cat/one.xml"), fetched) << "the local copy serves";
    ASSERT_TRUE(ObtainCatalogue(address, true));
    EXPECT_GT(Fetches("/cat/one.xml"), fetched) << "Update fetches it again";
}

// The declaration in the first line is compared with case. This catalogue is accepted, but its
// saved copy does not count as usable, so the second call goes to the server although no update
// was asked for.
TEST_F(CatalogueListsTest, ACopyWhoseFirstLineLacksTheExactDeclarationIsFetchedEveryTime)
{
    server.route("/upper.xml", Response::ok("<?XML VERSION=\"1.0\"?>\r\n<pois>\r\n<poi>\r\n<map>M</map>\r\n"
                                            "</poi>\r\n</pois>\r\n"));
    const QString address = server.url("/upper.xml");
    ASSERT_TRUE(ObtainCatalogue(address, false));
    const int fetched = Fetches("/upper.xml");
    ASSERT_TRUE(ObtainCatalogue(address, false));
    EXPECT_GT(Fetches("/upper.xml"), fetched);
}

TEST_F(CatalogueListsTest, AnAnswerThatIsNoCatalogueGivesM45AndNoCopy)
{
    // Two ways to fail: an error status, and a successful answer whose body is a web page.
    server.route("/gone.xml", Response::withStatus(404, "<html><body>Not Found</body></html>"));
    server.route("/page.xml", Response::ok("<html><body>Welcome</body></html>", "text/html"));
    // Without a declaration this old copy cannot serve in place of the fetch, and after the failed
    // fetch it must be gone too.
    WriteBytes(Data("gone.xml"), "an old copy without declaration");
    for (const char *path : {"/gone.xml", "/page.xml"}) {
        // Announced before the call, because the message comes up while ObtainCatalogue is still
        // running.
        dialogs.expectMessage(kM45, MsgBox::IdOk);
        EXPECT_FALSE(ObtainCatalogue(server.url(path), false)) << path;
        EXPECT_FALSE(QFile::exists(Data(QString(path).mid(1)))) << path;
    }
}

// Walks the whole path with real data: list, catalogue, maps, groups, sets, details, and last the
// files that the details point to.
TEST_F(CatalogueListsTest, TheShippedListFindsTheStandInServersCatalogue)
{
    ASSERT_TRUE(QFile::copy(VEXA_DATA_FOLDER "/pois.txt", Data("pois.txt")));
    server.serveFolder("/", VEXA_SERVER_FOLDER);
    // The served folder is the server root, so relative addresses in the shipped list resolve from
    // /krux/ into that folder.
    const QString base = server.url("/krux/");

    const QStringList addresses = XMLFilesInlezen(base);
    // Has to stop the test on failure, since the first address is used right below.
    ASSERT_EQ(addresses.size(), 1);
    std::optional<ObtainedCatalogue> got = ObtainCatalogue(addresses[0], false);
    ASSERT_TRUE(got);
    const POICatalogue catalogue(got->lines);
    EXPECT_THAT(MapsQuery(catalogue), ElementsAre("Belgium", "Netherlands"));
    const GroupTable table = ReadGroupTable(catalogue);
    const QString site = CatalogueSite(addresses[0], base);
    for (const QString &map : MapsQuery(catalogue)) {
        SCOPED_TRACE(map.toStdString());
        EXPECT_EQ(GroupsQuery(catalogue, map, table).size(), 2) << "one group and [All]";
        const QList<CatalogueSet> sets = SetsQuery(catalogue, map, "[All]", table, site);
        ASSERT_EQ(sets.size(), 1);
        // The description from the sets query is the key to the details, so both must treat the
        // text alike.
        const SetDetails details = FindSetDetails(catalogue, sets[0].description, map, "[All]", table, site);
        for (const QString &address : {details.setAddress, details.iconAddress}) {
            const QString local = dir.filePath("fetched");
            EXPECT_TRUE(TFormOptionsBase::GetInetFile(address, local, false, SmallFileLimit)) << address.toStdString();
            // Both downloads use the same local name. Removing the file keeps the icon's check
            // from finding the set's file there.
            QFile::remove(local);
        }
    }
}

} // namespace
