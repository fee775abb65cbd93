// Reading POI catalogues: the element texts and their decoding, the maps,
// groups and sets queries, the set and icon addresses and the set details.
#include "Catalogue.h"

#include "Settings.h"

#include "TestFiles.h"
#include "TextFiles.h"

#include <QScopeGuard>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// One entry a line group, as catalogues are usually laid out.
struct Entry
{
    // A null text leaves the element out altogether, while an empty one writes an empty element.
    // Tests for a missing map or url therefore pass QString().
    QString description, map, url;
    QStringList groups = {};
    QString extra = {}; // further elements, written as they stand
};

// Builds a catalogue with one element a line. Texts go in unescaped, so a caller writes &amp;
// itself and can slip in markup such as <line>. The group table is put behind the entries, and
// without one its element is left out.
QStringList CatalogueLines(const QList<Entry> &entries, const QString &groupTable = QString())
{
    QStringList lines{R"(<?xml version="1.0" encoding="UTF-8"?>)", "<pois>"};
    for (const Entry &e : entries) {
        lines << "  <poi>";
        if (!e.description.isNull())
            lines << "    <description>" + e.description + "</description>";
        for (const QString &group : e.groups)
            lines << "    <group>" + group + "</group>";
        if (!e.url.isNull())
            lines << "    <url>" + e.url + "</url>";
        if (!e.map.isNull())
            lines << "    <map>" + e.map + "</map>";
        if (!e.extra.isEmpty())
            lines << "    " + e.extra;
        lines << "  </poi>";
    }
    if (!groupTable.isEmpty())
        lines << "  <groups>" << groupTable << "  </groups>";
    lines << "</pois>";
    return lines;
}

QStringList Descriptions(const QList<CatalogueSet> &sets)
{
    QStringList out;
    for (const CatalogueSet &set : sets)
        out << set.description;
    return out;
}

// Has no closing slash, so expected addresses also show that the slash is added when a path is
// joined on.
const QString kSite = "https://s/d";

// Tags match without regard to case, but the whole name counts, so <maps> is no <map>. Spaces
// inside are kept, </line> becomes a line break while <line> just disappears, an element without
// its end gives nothing, and the first of two wins.
TEST(CatalogueTest, ElementTextsAreTakenAsTheReaderSeesThem)
{
    const struct
    {
        const char *element;
        const char *block;
        const char *text;
    } table[] = {
        {"note", "<NOTE> as written </Note>", " as written "},
        {"note", "<note>a<line>b</line>c</note>", "ab\r\nc"},
        {"note", "</note><note>late", ""},
        {"note", "<note>unclosed", ""},
        {"map", "<maps>x</maps>", ""},
        {"url", "<url>first</url><url>second</url>", "first"},
    };
    for (const auto &row : table)
        EXPECT_EQ(GetString(row.element, row.block), U(row.text)) << row.block;
}

TEST(CatalogueTest, DescriptionsAreDecodedForShowingAndNotesAreNot)
{
    // This is not plain XML decoding, which would turn the second row into &lt; and keep both
    // ampersands in the last. Callers look sets up by the decoded text, so a change here also
    // changes which names match.
    const struct
    {
        const char *written;
        const char *shown;
    } table[] = {
        {"Fish &amp; Chips", "Fish & Chips"},
        {"&amp;lt;", "&<"},
        {"&quot;Joe&apos;s&quot; &gt; 3", "\"Joe's\" > 3"},
        {"a&amp;&amp;b", "a&b"},
    };
    for (const auto &row : table)
        EXPECT_EQ(WegMetBijzondereTekens(row.written), U(row.shown)) << row.written;

    // The same markup in both elements shows the difference: the line break becomes a space in the
    // shown description but stays a break in the note.
    const POICatalogue catalogue(
        CatalogueLines({{"a<line>b</line>c", "M", "https://h/x.ov2", {}, "<note>a<line>b</line>c</note>"}}));
    ASSERT_EQ(catalogue.entries().size(), 1);
    const QString block = catalogue.entries()[0];
    EXPECT_EQ(WegMetBijzondereTekens(GetString("description", block)), "ab c");
    EXPECT_EQ(GetString("note", block), "ab\r\nc");
    // The lookup takes the description as shown, "ab c", not as it is written in the catalogue.
    EXPECT_EQ(FindSetDetails(catalogue, "ab c", "M", AllGroupsText(), {}, kSite).note, "ab\r\nc");
}

// Lines are trimmed and joined without a separator, text ahead of <poi> is dropped, and the
// closing tag stays in the block. A new <poi> ends an entry that was never closed, so B's block
// stops before C begins.
TEST(CatalogueTest, BlocksFollowTheLinesAndAnEntryWithoutItsEndKeepsToItself)
{
    const POICatalogue catalogue(QStringList{
        "<pois>", "text before <poi>", "  <description>A</description>  ", "\t<map>M</map>", "</poi>",
        "<poi>", "<description>B</description>", // no closing line
        "<poi>", "<description>C</description>", "<note>only C's</note>", "<map>M</map>", "</poi>", "</pois>"});
    ASSERT_EQ(catalogue.entries().size(), 3);
    EXPECT_EQ(catalogue.entries()[0], "<description>A</description><map>M</map></poi>");
    EXPECT_EQ(GetString("note", catalogue.entries()[1]), "") << "B never takes C's note";
    EXPECT_EQ(GetString("note", catalogue.entries()[2]), "only C's");
}

TEST(CatalogueTest, EntriesPastTheBoundAreLeftOutAndTheGroupTableStays)
{
    // Must be written before the catalogue is built, since the bound applies while the lines are
    // read.
    WriteMyProfileString("Options", "MaxCatalogueEntries", "2");
    // The guard also runs when an ASSERT leaves the test early, so the bound of 2 cannot leak into
    // later tests.
    const auto restored = qScopeGuard([] { WriteMyProfileString("Options", "MaxCatalogueEntries", ""); });
    const POICatalogue catalogue(CatalogueLines(
        {{"A", "Europe", "a.ov2"}, {"B", "Europe", "b.ov2"}, {"C", "Europe", "c.ov2"}}, "<group>x</group>"));
    ASSERT_EQ(catalogue.entries().size(), 2);
    EXPECT_TRUE(catalogue.entries()[1].contains("<description>B</description>"));
    // Reading goes on past the bound: C is dropped, but the group table behind it is still
    // collected.
    EXPECT_EQ(catalogue.groupTables().size(), 1);
}

// Sorting and merging ignore case, so belgium comes before Norway, and NORWAY folds into the
// spelling met first. Entry d has no map and ends the scan, which is why Spain is missing although
// its own entry is complete.
TEST(CatalogueTest, MapsAreListedOnceSortedAndAnEntryWithoutMapHidesTheRest)
{
    const POICatalogue catalogue(CatalogueLines({{"a", "Norway", "https://h/a.ov2"},
                                                 {"b", "belgium", "https://h/b.ov2"},
                                                 {"c", "NORWAY", "https://h/c.ov2"},
                                                 {"d", QString(), "https://h/d.ov2"},
                                                 {"e", "Spain", "https://h/e.ov2"}}));
    EXPECT_THAT(MapsQuery(catalogue), ElementsAre("belgium", "Norway"));
}

TEST(CatalogueTest, GroupsMergeWithoutCaseButFilterWithCase)
{
    const POICatalogue catalogue(
        CatalogueLines({{"one", "M", "https://h/1.ov2", {"speed"}},
                        {"two", "M", "https://h/2.ov2", {"SPEED", "Fish &amp; Chips"}},
                        {"three", "m", "https://h/3.ov2", {"cams"}},
                        {"four", "Other", "https://h/4.ov2", {"elsewhere"}}},
                       "<group><name>cams</name><description>Speed cameras</description></group>"));
    // The two lists run in parallel: the name at one index of GroepA has its shown text at the
    // same index of GroepB.
    const GroupTable table = ReadGroupTable(catalogue);
    EXPECT_EQ(table.GroepA, QStringList{"cams"});
    EXPECT_EQ(table.GroepB, QStringList{"Speed cameras"});
    // The map is compared without case here, so the group of entry three on map "m" is listed for
    // "M", under its table text. Only one of speed and SPEED is listed.
    EXPECT_THAT(GroupsQuery(catalogue, "M", table), ElementsAre("[All]", "Fish & Chips", "speed", "Speed cameras"));

    // Filtering keeps case, so entry two, whose group is written SPEED, is not found under the
    // merged name.
    EXPECT_EQ(Descriptions(SetsQuery(catalogue, "M", "speed", table, kSite)), QStringList{"one"});
    EXPECT_EQ(Descriptions(SetsQuery(catalogue, "M", "Fish & Chips", table, kSite)), QStringList{"two"});
    EXPECT_EQ(Descriptions(SetsQuery(catalogue, "M", "[All]", table, kSite)), (QStringList{"one", "two"}))
        << "the sets take the map exactly";
    // The chosen text is turned back into its name through the table, "Speed cameras" into "cams",
    // before entries are compared.
    EXPECT_EQ(Descriptions(SetsQuery(catalogue, "m", "Speed cameras", table, kSite)), QStringList{"three"})
        << "a table text stands for its name";
}

// The gpx entry is passed over for its format, while "OV2 v3" is accepted. CAMS repeats Cams apart
// from case and adds nothing. The entry "after" is well formed and on the right map, so its
// absence shows that the scan ends before reaching it.
TEST(CatalogueTest, TheSetsScanSkipsAndStopsAsCataloguesExpect)
{
    const POICatalogue catalogue(CatalogueLines({{"gpx set", "M", "https://h/g.gpx", {}, "<format>gpx</format>"},
                                                 {"Cams", "M", "https://h/c.ov2", {}, "<format>OV2 v3</format>"},
                                                 {"CAMS", "M", "https://h/c2.ov2"},
                                                 {"no dot", "M", "https://h/folder"},
                                                 {"after", "M", "https://h/after.ov2"}}));
    const QList<CatalogueSet> sets = SetsQuery(catalogue, "M", "[All]", {}, kSite);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0], (CatalogueSet{"Cams", "M", "https://h/c.ov2"}));
}

TEST(CatalogueTest, AddressesOfSetsAndIcons)
{
    // A url with a leading slash is joined to the site's folder, not to the server root, and its
    // file part keeps the folders: poi/x.ov2. Otherwise the file part is just the last piece. A
    // site without a closing slash still counts as a folder.
    const struct
    {
        const char *url, *site, *address, *filePart;
    } sets[] = {
        {"/poi/x.ov2", "https://s/d", "https://s/d/poi/x.ov2", "poi/x.ov2"},
        {"/x.ov2", "https://s/d/", "https://s/d/x.ov2", "x.ov2"},
        {"http://other/a/b.ov2", "https://s/d", "http://other/a/b.ov2", "b.ov2"},
        {"sets/y.ov2", "https://s/d", "https://s/d/sets/y.ov2", "y.ov2"}, // relative, as a browser takes it
        {"../y.ov2", "https://s/d/e/", "https://s/d/y.ov2", "y.ov2"},
        {"sets/y.ov2", "", "sets/y.ov2", "y.ov2"}, // no site: as written
    };
    for (const auto &row : sets) {
        const SetAddress set = ResolveSetAddress(row.url, row.site);
        EXPECT_EQ(set.address, row.address) << row.url;
        EXPECT_EQ(set.filePart, row.filePart) << row.url;
    }

    // Each character before the first dot becomes its hex code, S giving %53, and the rest from
    // that dot on is left alone.
    EXPECT_EQ(PercentEncodedStem("Speed cams.ov2"), "%53%70%65%65%64%20%63%61%6D%73.ov2");
    EXPECT_EQ(PercentEncodedStem("a.b.c"), "%61.b.c");
    // Encoding triples the stem, here from 9000 to 27000 characters. An empty result signals that
    // the name was refused.
    EXPECT_EQ(PercentEncodedStem(QString(9000, 'x') + ".ov2"), "") << "too long to encode";

    // Escapes already present are decoded before the stem is encoded, so %20 comes out as %20 and
    // not as %25%32%30. A name without a dot stays as written, and no image gives no address.
    const struct
    {
        const char *image, *icon;
    } icons[] = {
        {"/img/Speed%20cams.bmp", "https://s/d/img/%53%70%65%65%64%20%63%61%6D%73.bmp"},
        {"https://i/x/ab.bmp", "https://i/x/%61%62.bmp"},
        {"https://i/x/noext", "https://i/x/noext"},
        {"img/ab.bmp", "https://s/d/img/%61%62.bmp"},
        {"", ""},
    };
    for (const auto &row : icons)
        EXPECT_EQ(IconAddress(row.image, kSite), row.icon) << row.image;
}

TEST(CatalogueTest, SetDetailsComeFromTheChosenMapsEntry)
{
    // The same description stands on two maps with different notes and files, so each result tells
    // which entry was taken.
    const POICatalogue catalogue(CatalogueLines(
        {{"Cams", "France", "/fr/cams.ov2", {"speed"}, "<note>French</note>"},
         {"Cams", "Spain", "/es/cams.ov2", {"speed"},
          "<note>Spanish</note><query>/login?u=%username%</query><image>/img/Cams.bmp</image>"},
         {"Only here", "Spain", "https://h/o.ov2"}}));
    // The description matches without case: "cams" finds Cams.
    SetDetails spain = FindSetDetails(catalogue, "cams", "Spain", "speed", {}, kSite);
    EXPECT_TRUE(spain.found);
    EXPECT_EQ(spain.note, "Spanish");
    EXPECT_EQ(spain.setAddress, "https://s/d/es/cams.ov2");
    // The placeholder passes through untouched; joining the site must not encode its percent
    // signs.
    EXPECT_EQ(spain.queryAddress, "https://s/d/login?u=%username%");
    EXPECT_EQ(spain.iconAddress, "https://s/d/img/%43%61%6D%73.bmp");
    EXPECT_EQ(spain.displayName, "cams.ov2");
    // Only the file name is encoded. The set address and the display name keep the plain spelling.
    EXPECT_EQ(spain.fileName, "%63%61%6D%73.ov2");
    EXPECT_EQ(FindSetDetails(catalogue, "Cams", "France", "[All]", {}, kSite).note, "French");
    // An unknown map does not make the lookup fail, so a caller cannot take found as proof that
    // the set belongs to the chosen map.
    EXPECT_EQ(FindSetDetails(catalogue, "Cams", "Norway", "[All]", {}, kSite).note, "French")
        << "nothing on the chosen map: the first in the catalogue";
    EXPECT_FALSE(FindSetDetails(catalogue, "missing", "Spain", "[All]", {}, kSite).found);

    // The null url leaves the element out of the entry.
    const POICatalogue withoutUrl(CatalogueLines({{"Bare", "M", QString()}}));
    const SetDetails bare = FindSetDetails(withoutUrl, "Bare", "M", "[All]", {}, kSite);
    // found speaks only for the entry. Whether there is something to download has to be read from
    // setAddress.
    EXPECT_TRUE(bare.found);
    EXPECT_TRUE(bare.setAddress.isEmpty()) << "an entry without url gives no set";
}

} // namespace
