// The overlay files of the data folder: their layouts written and read back,
// the names they are known by, the lists, and archives from the data server
// unpacked by allowed bare names only.
#include "OverlayFiles.h"

#include "AppGlobals.h"
#include "ZipArchive.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Points the global data folder at a fresh temporary one for each test, so that the overlay
// functions, which take their paths from PadDocCaption, write there.
class OverlayFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        // The final slash is needed: names are appended to this path directly, as in PadDocCaption
        // + "DPPois".
        PadDocCaption = dir.path() + "/data/";
        ASSERT_TRUE(QDir().mkpath(PadDocCaption));
    }
    // Emptied so that a later test without this fixture does not get a path into a removed folder.
    void TearDown() override { PadDocCaption.clear(); }

    QTemporaryDir dir;
};

TEST(OverlayTrackNames, PointsKeepFiveDecimals)
{
    // The hard cases are the small negative ones: -12345 / 100000 is 0 in whole numbers, which
    // loses the minus, so the sign has to be handled apart. The smallest qint32 has no positive
    // counterpart in 32 bits, so it cannot simply be negated in that type.
    const struct
    {
        qint32 e5;
        const char *text;
    } cases[] = {{500000, "5.00000"}, {5237403, "52.37403"}, {-12345, "-0.12345"},
                 {-1, "-0.00001"},    {0, "0.00000"},        {-18000000, "-180.00000"},
                 {std::numeric_limits<qint32>::min(), "-21474.83648"}};
    for (const auto &c : cases)
        EXPECT_EQ(DegreesFromE5(c.e5), c.text) << c.e5;
    // A point is latitude, '*', longitude and a closing '|', so a track is a plain concatenation
    // of points.
    EXPECT_EQ(OverlayPointFromE5(5237403, 488969), "52.37403*4.88969|");
}

TEST(OverlayTrackNames, KindsAreTestedAtTheStartOfTheNameOnly)
{
    // The Sperrung and closedroads beginnings count in any letter case, and so does "AP - ".
    // "[vr]Eifel", in small letters and without the blank, is an ordinary track. Own tracks and
    // alpine passes are listed; prohibited, closed and video ones are not.
    const struct
    {
        const char *name;
        OverlayTrackKind kind;
        bool listed;
    } cases[] = {
        {"SPERRUNG12", OverlayTrackKind::Prohibited, false},
        {"Sperrung1", OverlayTrackKind::Prohibited, false},
        {"closedRoads3", OverlayTrackKind::Closed, false},
        {"mysperrung", OverlayTrackKind::Own, true},
        {"my closedroads", OverlayTrackKind::Own, true},
        {"[VR] Eifel", OverlayTrackKind::Video, false},
        {"[vr]Eifel", OverlayTrackKind::Own, true},
        {"AP - Stelvio (I)", OverlayTrackKind::AlpinePass, true},
        {"ap - Furka (CH)", OverlayTrackKind::AlpinePass, true},
        {"Trip AP - x", OverlayTrackKind::Own, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OverlayTrackKindOf(c.name), c.kind) << c.name;
        EXPECT_EQ(IsListedOverlayTrack(c.name), c.listed) << c.name;
    }
}

TEST_F(OverlayFilesTest, ItineraryRoundTripWithBomCrLfAndNoFinalLineEnd)
{
    // The name has a letter outside ASCII, so both the file's name and its text go through the
    // encoding.
    const OverlayTrack track{"Über den Pass",
                             OverlayPointFromE5(500000, 400000) + OverlayPointFromE5(5209083, 512222)};
    ASSERT_TRUE(WriteOverlayTrack("Über den Pass", track));
    const QString file = OverlayTracksFolder() + "Über den Pass.txt";
    // The layout byte by byte: a UTF-8 mark, the head line, the points on one line, the name, and
    // the end mark without a line end. "5.00000" shows that zeros at the end are kept.
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBF+++++\r\n5.00000*4.00000|52.09083*5.12222|\r\n") +
                                   QString("Über den Pass").toUtf8() + "\r\n+_+_+end");

    const std::optional<OverlayTrack> read = ReadOverlayTrack(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, track.name);
    EXPECT_EQ(read->points, track.points);
    const QList<OverlayPoint> points = OverlayTrackPoints(read->points);
    ASSERT_EQ(points.size(), 2);
    EXPECT_DOUBLE_EQ(points[1].lat, 52.09083);
    EXPECT_DOUBLE_EQ(points[1].lng, 5.12222);
    // The list gives the names without ".txt", in the form that WriteOverlayTrack takes.
    EXPECT_EQ(OverlayTrackNames(), QStringList{"Über den Pass"});
}

TEST_F(OverlayFilesTest, ItineraryReaderTakesOtherLineEndsAndRefusesOtherFiles)
{
    // LF and CR alone are accepted as line ends, the end mark may be missing, and the line of
    // points may be empty. The head and the name line are required: a POI file, a file that stops
    // after its points and an empty one are refused.
    const struct
    {
        const char *bytes;
        bool taken;
        const char *name;
    } cases[] = {
        {"+++++\n1.5*2|x*y|3*4.25|\nLF only\n+_+_+end\n", true, "LF only"},
        {"+++++\r1*2|\rCR only", true, "CR only"},
        {"\xEF\xBB\xBF+++++\r\n\r\nNo points\r\n+_+_+end", true, "No points"},
        {"*****Fuel\r\n52|4|A|\r\n*_*_*end", false, ""},
        {"+++++\r\n1*2|", false, ""},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        const std::optional<OverlayTrack> track = ParseOverlayTrack(c.bytes);
        // An ASSERT, because the block below reads through the optional only when a track was
        // parsed.
        ASSERT_EQ(bool(track), c.taken) << c.bytes;
        if (track) {
            EXPECT_EQ(track->name, c.name);
        }
    }
    // Of the four points, x*y and nan*1 are dropped. Qt's number parser accepts "nan" as a valid
    // number, so a successful conversion alone is not enough to keep a point.
    EXPECT_EQ(OverlayTrackPoints("1.5*2|x*y|3*4.25|nan*1|").size(), 2);
    EXPECT_FALSE(ReadOverlayTrack(OverlayTracksFolder() + "missing.txt"));
}

TEST_F(OverlayFilesTest, UnusableNamesGiveNoPathAndWriteNothing)
{
    // An empty path is how the path functions say no, so callers must test for it before they use
    // the result. The names cover steps upwards, subfolders, absolute paths, drive letters and the
    // two dot folders.
    for (const char *name : {"", "../x", "a/b", "/etc/x", "C:x", ".", ".."}) {
        EXPECT_TRUE(OverlayTrackFile(name).isEmpty()) << name;
        EXPECT_TRUE(PoiOverlayTextFile(name).isEmpty()) << name;
        EXPECT_TRUE(PoiOverlayFolder(name).isEmpty()) << name;
        EXPECT_FALSE(WriteOverlayTrack(name, {"x", "1*2|"})) << name;
        EXPECT_FALSE(AddToOverlayNameList(ServerPoiOverlayList(), name)) << name;
    }
    // Looks one level above the data folder, where "../x" taken from that folder would land.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"data"});
}

TEST_F(OverlayFilesTest, PoiOverlayRoundTripKeepsEveryNameOnItsLine)
{
    EXPECT_EQ(PoiOverlayName("/media/x/Fuel stations.ov2"), "Fuel stations");
    // Names holding the field separator or line ends would break the line layout, so each such
    // character becomes one blank: "A|B\r\nC" is written as "A B  C", with two blanks for CR and
    // LF. Other characters, also those beyond 16 bits, stay as they are.
    const PoiOverlay overlay{"Fuel",
                             {{5237403, 488969, "Shell"},
                              {-100000, 500, "A|B\r\nC"},
                              {-5, -17999999, QString::fromUtf8("Caf\xC3\xA9 | \xE2\x82\xAC\n")},
                              {1, 2, QString::fromUtf8("Tent \xF0\x9F\x8F\x95|\xC3\xA9")}}};
    ASSERT_TRUE(WritePoiOverlay(overlay));
    const QString file = PoiOverlayTextFile("Fuel");
    EXPECT_EQ(ReadBytes(file),
              "\xEF\xBB\xBF*****Fuel\r\n52.37403|4.88969|Shell|\r\n-1.00000|0.00500|A B  C|\r\n"
              "-0.00005|-179.99999|Caf\xC3\xA9   \xE2\x82\xAC |\r\n"
              "0.00001|0.00002|Tent \xF0\x9F\x8F\x95 \xC3\xA9|\r\n*_*_*end");
    // The 18 bytes are 3 for the UTF-8 mark, 5 stars, 8 for "TIM/Fuel" and 2 for the line end. The
    // place changes the title in the head line.
    EXPECT_EQ(PoiOverlayBytes(overlay, PoiOverlayPlace::TouristInfo).left(18), "\xEF\xBB\xBF*****TIM/Fuel\r\n");
    const std::optional<PoiOverlay> read = ReadPoiOverlay(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Fuel");
    ASSERT_EQ(read->pois.size(), 4);
    EXPECT_EQ(read->pois[1].latE5, -100000);
    EXPECT_EQ(read->pois[1].lngE5, 500);
    EXPECT_EQ(read->pois[1].name, "A B  C");

    // A line without the fields of a point is skipped and reading goes on, while the end mark
    // stops it: "3|4|after|" is well formed but comes too late, so one point remains.
    const std::optional<PoiOverlay> damaged =
        ParsePoiOverlay("*****X\nbad line\n1|2|ok|\n*_*_*end\n3|4|after|");
    ASSERT_TRUE(damaged);
    ASSERT_EQ(damaged->pois.size(), 1);
    EXPECT_EQ(damaged->pois[0].name, "ok");
    EXPECT_FALSE(ParsePoiOverlay("+++++\r\n"));
}

// A POI file of many thousand points is written as its points come, piece
// by piece: every line whole, once and in order, also a name longer than a
// piece.
TEST_F(OverlayFilesTest, PoiOverlayOfManyPointsIsWrittenWhole)
{
    PoiOverlay overlay{"Many", {}};
    QByteArray expected = "\xEF\xBB\xBF*****Many\r\n";
    // Latitudes run from 0 down to -259987 and longitudes from -50000 up to 89993, so the lines
    // vary in length and sign.
    for (int i = 0; i < 20000; ++i) {
        // The euro sign takes three bytes in UTF-8, so entry 7000 has a name of 120,000 bytes.
        const QString name = i == 7000 ? QString(40000, QChar(0x20AC)) : QString::fromUtf8("P%1 \xC3\xA9").arg(i);
        overlay.pois.append({-i * 13, i * 7 - 50000, name});
        expected += DegreesFromE5(-i * 13).toUtf8() + '|' + DegreesFromE5(i * 7 - 50000).toUtf8() + '|' +
                    name.toUtf8() + "|\r\n";
    }
    expected += "*_*_*end";
    qsizetype next = 0;
    // The writer asks for one point at a time: the callback fills the entry and returns true, or
    // returns false when there are no more. The points need not be held in memory together.
    ASSERT_TRUE(WritePoiOverlay("Many", PoiOverlayPlace::User, [&](PoiOverlayEntry *poi) {
        if (next == overlay.pois.size())
            return false;
        *poi = overlay.pois[next++];
        return true;
    }));
    EXPECT_EQ(ReadBytes(PoiOverlayTextFile("Many")), expected);
    // Writing piece by piece and building the text in one go must give the same bytes.
    EXPECT_EQ(PoiOverlayBytes(overlay), expected);
    // No partial or temporary file may stay beside the finished one.
    EXPECT_EQ(FolderEntries(PadDocCaption + "DPPois"), QStringList{"Many.txt"});
}

TEST_F(OverlayFilesTest, NameListsHoldEachNameOnceAndCompareExactly)
{
    const QString list = ServerPoiOverlayList();
    EXPECT_TRUE(ReadOverlayNameList(list).isEmpty());
    // Adding "Fuel" a second time still returns true, though the list does not grow: a name
    // already present is a success. "fuel" is another name, because letter case counts.
    for (const char *name : {"Fuel", "fuel", "Fuel", "Hotels"})
        ASSERT_TRUE(AddToOverlayNameList(list, name));
    EXPECT_EQ(ReadBytes(list), "\xEF\xBB\xBF"
                               "Fuel\r\nfuel\r\nHotels\r\n");
    ASSERT_TRUE(RemoveFromOverlayNameList(list, "fuel"));
    EXPECT_EQ(ReadOverlayNameList(list), (QStringList{"Fuel", "Hotels"}));

    // An ANSI list written by hand, with blank lines and a stale path.
    WriteBytes(UserPoiOverlayList(), "Caf\xE9s\r\n\r\n../../secret\r\nBikers");
    // The lone byte E9 is not valid UTF-8 and the file has no mark, so it is read as ANSI. Blank
    // lines and names unusable as a file name are dropped, and the last name counts without a line
    // end.
    EXPECT_EQ(ReadOverlayNameList(UserPoiOverlayList()), (QStringList{U("Cafés"), "Bikers"}));
}

TEST(OverlayListTest, HeadAndBodyLines)
{
    // The first "-----" ends the head; items come from the lines after it. There an optional ';'
    // marks a removal, then one character gives the state, on for '1', and the name starts after
    // the next one. A second "-----" is read the same way: '-' is not '1', so it is off, and
    // dropping two characters leaves the name "---".
    const struct
    {
        const char *what;
        QStringList lines;
        // The archives to download, from head and body alike, each name once and in order of first
        // appearance.
        QStringList fetch;
        QString items; // archive:on:removal, joined by blanks
    } cases[] = {
        {"head and body",
         {"1 Head", "-----", "1 Gas", "0 Hotels", ";1 Old", "-----", "x Later"},
         {"Head", "Gas", "Hotels", "Old", "---", "Later"},
         "Gas:1:0 Hotels:0:0 Old:1:1 ---:0:0 Later:0:0"},
        {"no separator: fetched, no items", {"1 A", "0 B"}, {"A", "B"}, ""},
        {"a removal and an entry of one name fetch it once",
         {"-----", ";0 Gas", "1 Gas"},
         {"Gas"},
         "Gas:0:1 Gas:1:0"},
        {"unsafe archive names are left out",
         {"-----", "1 ../Vexa", "1 a/b", "1 ", "1 ok"},
         {"ok"},
         "ok:1:0"},
    };
    for (const auto &c : cases) {
        // An archive named twice is fetched once but keeps both items, since a removal and an
        // entry are separate steps in the list.
        const OverlayList list = ParseOverlayList(c.lines);
        EXPECT_EQ(list.fetch, c.fetch) << c.what;
        QStringList items;
        for (const OverlayListItem &item : list.items)
            items << QString("%1:%2:%3").arg(item.archive).arg(int(item.on)).arg(int(item.removal));
        EXPECT_EQ(items.join(' '), c.items) << c.what;
    }
}

TEST_F(OverlayFilesTest, TipListsAreFramedAnsiFiles)
{
    // An empty list still has both of its frame lines.
    EXPECT_EQ(TipListText({}), "*****\r\n*****");
    const QString list = TipFolder() + "read.txt";
    ASSERT_TRUE(WriteTipList(list, {U("Cafés"), "Passes"}));
    // Unlike the overlay files, tip lists carry no UTF-8 mark, and "é" is the single byte E9.
    EXPECT_EQ(ReadBytes(list), "*****\r\nCaf\xE9s\r\nPasses\r\n*****");
    EXPECT_EQ(ReadTipList(list), (QStringList{U("Cafés"), "Passes"}));
    // The reader is more lenient than the writer: padding is trimmed, a blank line is dropped and
    // a line end after the closing frame does no harm.
    WriteBytes(list, "*****\r\n  padded  \r\n\r\n*****\r\n");
    EXPECT_EQ(ReadTipList(list), QStringList{"padded"});

    // A kind becomes a folder name, so TipKindFolder gives an empty path for each one that
    // IsValidTipKind refuses. Blanks, digits, '_' and '-' pass within a name, but blanks alone do
    // not.
    const struct
    {
        const char *kind;
        bool valid;
    } kinds[] = {{"Biker cafes", true}, {"Pass_1-a", true}, {"../x", false}, {"a/b", false},
                 {"", false},           {"  ", false},      {"a%2e", false}, {"tab\there", false}};
    for (const auto &k : kinds) {
        EXPECT_EQ(IsValidTipKind(k.kind), k.valid) << k.kind;
        EXPECT_EQ(TipKindFolder(k.kind).isEmpty(), !k.valid) << k.kind;
    }
}

TEST_F(OverlayFilesTest, ArchivesGiveOnlyAllowedBareNames)
{
    const QString archivePath = dir.path() + "/overlay.vxa";
    // Three entries are usable. The others step upwards, lie in a subfolder, have an absolute
    // path, are of a type not allowed for this kind, or consist of an extension alone.
    ASSERT_TRUE(WriteZipArchive(archivePath, {{"Gas.OV2", "ov2"},
                                              {"Gas.png", "png"},
                                              {"Gas.otl", "[Language]"},
                                              {"../Vexa.html", "page"},
                                              {"sub/Gas.bmp", "bmp"},
                                              {"/tmp/abs.ov2", "abs"},
                                              {"Vexa.ini", "settings"},
                                              {".ov2", "no name"}}));
    OverlayArchive archive(OverlayArchiveKind::Overlay);
    ASSERT_TRUE(archive.open(archivePath));
    EXPECT_EQ(archive.entryNames(), (QStringList{"Gas.OV2", "Gas.png", "Gas.otl"}));
    // Letter case is ignored in the search, but the name comes back as the archive spells it.
    EXPECT_EQ(archive.find("gas.ov2"), "Gas.OV2");
    EXPECT_TRUE(archive.find("Vexa.ini").isEmpty());
    EXPECT_EQ(archive.read("GAS.OTL").value_or(""), "[Language]");
    // The archive does hold this entry; it is refused because its name is not a bare one.
    EXPECT_FALSE(archive.extract("../Vexa.html", PadDocCaption));

    // The result follows the order in the archive, whereas FolderEntries below sorts by name, so
    // the two lists differ in order.
    EXPECT_EQ(archive.extractAll(PadDocCaption), (QStringList{"Gas.OV2", "Gas.png", "Gas.otl"}));
    EXPECT_EQ(FolderEntries(PadDocCaption), (QStringList{"Gas.OV2", "Gas.otl", "Gas.png"}));
    // One level above the target there is nothing but the data folder and the archive itself.
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"data", "overlay.vxa"}));

    // The same archive read as itineraries offers nothing; a missing or
    // broken archive does not open.
    OverlayArchive itineraries(OverlayArchiveKind::Itinerary);
    // Opening succeeds because the archive is intact; the kind then decides which names are
    // offered, and none of these fits an itinerary.
    ASSERT_TRUE(itineraries.open(archivePath));
    EXPECT_TRUE(itineraries.entryNames().isEmpty());
    WriteBytes(dir.path() + "/broken.vxa", "PK not really");
    EXPECT_FALSE(itineraries.open(dir.path() + "/broken.vxa"));
    EXPECT_FALSE(itineraries.open(dir.path() + "/missing.vxa"));
}

// Archives past their kind's bounds, packed small as a server could send
// them: none opens, nothing is written, what an earlier archive left stays.
TEST_F(OverlayFilesTest, ArchiveBombsOfEveryKindWriteNothing)
{
    constexpr int MB = 1024 * 1024;
    // Sized for the largest single entry below. Zeros pack to a tiny fraction, which is what keeps
    // the archives small.
    const QByteArray zeros(33 * MB, '\0'); // shared by every entry
    const auto sized = [&](int bytes) { return zeros.left(bytes); };
    QList<QPair<QString, QByteArray>> many;
    // The <= is deliberate: it makes one entry more than the bound allows.
    for (int i = 0; i <= ArchiveBoundsOf(OverlayArchiveKind::Tips).entries; ++i)
        many.append({QString("P%1.bmp").arg(i), "x"});
    struct Case
    {
        const char *name;
        OverlayArchiveKind kind;
        QList<QPair<QString, QByteArray>> entries;
    };
    // The cases over a total add up to 4 × 17 = 68 MB, 2 × 33 = 66 MB, 3 × 3 = 9 MB and 2 × 17 =
    // 34 MB. The 3 MB tip pictures are fine one by one, as the 4 MB picture further down shows, so
    // there it is the sum that counts. The other size cases have a single entry that is too large.
    const Case cases[] = {
        {"fuel brands over the total", OverlayArchiveKind::Overlay,
         {{"Aral.ov2", sized(17 * MB)}, {"Shell.ov2", sized(17 * MB)}, {"Esso.ov2", sized(17 * MB)},
          {"Total.ov2", sized(17 * MB)}}},
        {"an overlay title over its reader's bound", OverlayArchiveKind::Overlay,
         {{"Gas.ov2", "ov2"}, {"Gas.otl", sized(5 * MB)}}},
        {"tips of too many entries", OverlayArchiveKind::Tips, many},
        {"itineraries over the total", OverlayArchiveKind::Itinerary,
         {{"Pass1.txt", sized(33 * MB)}, {"Pass2.txt", sized(33 * MB)}}},
        {"a tip over its reader's bound", OverlayArchiveKind::Tips, {{"Cafe.txt", sized(2 * MB)}}},
        {"a tip picture over its bound", OverlayArchiveKind::Tips, {{"Cafe.jpg", sized(5 * MB)}}},
        {"tips over the total", OverlayArchiveKind::Tips,
         {{"A.jpg", sized(3 * MB)}, {"B.jpg", sized(3 * MB)}, {"C.jpg", sized(3 * MB)}}},
        {"a tourist-information set over the total", OverlayArchiveKind::TouristInfo,
         {{"Trip.itn", sized(17 * MB)}, {"Castles.ov2", sized(17 * MB)}}},
        {"a tourist-information marker over its bound", OverlayArchiveKind::TouristInfo,
         {{"Trip.itn", "itn"}, {"Trip.tim", sized(2 * MB)}}},
    };
    const QString target = PadDocCaption;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archivePath = dir.path() + "/bomb.vxa";
        ASSERT_TRUE(WriteZipArchive(archivePath, c.entries));
        // The packed file is small, so its size gives no hint: the bounds have to be applied to
        // the unpacked sizes.
        EXPECT_LT(QFileInfo(archivePath).size(), 2 * MB);
        // An earlier archive's copy of the first entry.
        QDir(target).removeRecursively();
        WriteBytes(target + c.entries.first().first, "earlier");
        OverlayArchive archive(c.kind);
        // After a refused open the object acts as an empty archive, so a caller that goes on
        // regardless still writes nothing.
        EXPECT_FALSE(archive.open(archivePath));
        EXPECT_TRUE(archive.entryNames().isEmpty());
        EXPECT_FALSE(archive.extract(c.entries.first().first, target));
        EXPECT_TRUE(archive.extractAll(target).isEmpty());
        EXPECT_EQ(FolderEntries(target), QStringList{c.entries.first().first});
        // The content is compared too, because an extraction that started and then failed could
        // have replaced or emptied the earlier file.
        EXPECT_EQ(ReadBytes(target + c.entries.first().first), "earlier");
    }

    // Up to the bounds an archive opens and is written whole.
    const QString archivePath = dir.path() + "/full.vxa";
    // The sizes add up to exactly 8 MB: 4 + 1 + 3 MB less one byte, plus the one byte of D.txt.
    // A.jpg and B.txt are also larger than most tips need to be, yet below the 5 MB and 2 MB
    // refused above.
    ASSERT_TRUE(WriteZipArchive(archivePath, {{"A.jpg", sized(4 * MB)}, {"B.txt", sized(1 * MB)},
                                              {"C.jpg", sized(3 * MB - 1)}, {"D.txt", "x"}}));
    OverlayArchive tips(OverlayArchiveKind::Tips);
    ASSERT_TRUE(tips.open(archivePath));
    // The target folder is gone at this point, so extractAll has to create it.
    QDir(target).removeRecursively();
    EXPECT_EQ(tips.extractAll(target), (QStringList{"A.jpg", "B.txt", "C.jpg", "D.txt"}));
    // A size one byte short of a round number shows that the file is neither cut nor padded.
    EXPECT_EQ(QFileInfo(target + "C.jpg").size(), 3 * MB - 1);
}

} // namespace
