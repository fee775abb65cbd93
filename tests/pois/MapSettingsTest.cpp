// The warning list of a TomTom map's settings file: category ids, distance
// codes, the marker order of each program version, the record parse, the
// split and merge, the removal, and every byte value carried through.
#include "MapSettings.h"

#include "ChosenNavigator.h"
#include "SimulatedDrives.h"

#include "DriveTable.h"
#include "FormVexaState.h"
#include "Services.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// fromHex() skips characters that are not hex digits, so the blanks in the literals only set
// fields apart.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A whole 14-byte record for 500 m: 02, the byte 0a, the four id bytes 723c3c02, the distance
// 088813 and five closing bytes. The distance is in tenths of a metre, low byte first: 5000 is
// 0x1388, stored as 88 13.
const QByteArray kCastleTour500 = Hex("020a723c3c02088813 1b1a011d1b");

TEST(MapSettingsTest, CategoryIdsFollowTheHashOfTheName)
{
    // The id is the hash as four bytes, low byte first: 26499 is 0x6783, stored as 83 67 00 00.
    // For "A", 65 + 20000 = 20065 = 0x4e61. A blank and an underscore give the same id.
    const struct
    {
        const char *name, *id;
    } cases[] = {
        {"abc", "83670000"},
        {"A", "614e0000"}, // 65 is raised by 20000
        {"Castle_Tour", "723c3c02"},
        {"Castle Tour", "723c3c02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetTeleAtlasID(c.name).toHex(), QByteArray(c.id));
    }
    EXPECT_EQ(MakePoiTypeCode("abc"), 26499u);
    // Long names fold the high bits down and stay within 31 bits.
    EXPECT_LT(MakePoiTypeCode(QString(200, u'z')), 0x80000000u);
}

TEST(MapSettingsTest, DistanceCodesWithAndWithoutTheSerialRule)
{
    // After the 08 comes the distance times ten in two bytes, low byte first; the "K4" column adds
    // 1000 to it. For 10 m that is 100 (6400) and 1100 (4c04). Zero stays zero in both. 6553 m
    // gives 65530, which still fits, but 66530 does not, so that column falls back to the 250 m
    // code.
    const struct
    {
        int metres;
        const char *plain, *k4;
    } cases[] = {
        {10, "086400", "084c04"},    {50, "08f401", "08dc05"},  {100, "08e803", "08d007"},
        {250, "08c409", "08ac0d"},   {500, "088813", "087017"}, {0, "080000", "080000"},
        {6553, "08faff", "08ac0d"},  // the largest that fits; with "K4" it no longer does
        {7000, "08c409", "08ac0d"},  // too large: 250 m, never wrapped
        {-10, "08c409", "08ac0d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(MapSettingsDistance(c.metres, false).toHex(), QByteArray(c.plain));
        EXPECT_EQ(MapSettingsDistance(c.metres, true).toHex(), QByteArray(c.k4));
    }
}

TEST(MapSettingsTest, RecordLengthsFollowTheirFields)
{
    // The first nine bytes run up to the end of the distance. A trailing 02 is not counted, as it
    // would start the next record. The second case adds up as 9 + 5 + 5 + 1 + 2 = 22. In the last
    // one the length ends with the data, so a reader cannot run past it.
    const struct
    {
        const char *bytes;
        qsizetype length;
    } cases[] = {
        {"020a723c3c02088813 1b1a011d1b 02", 14},                  // our own record
        {"020a723c3c02088813 0a01020304 ff01020304 05 0607 02", 22}, // field 0A, no 1A after it
        {"020a723c3c02088813 09010203 1a 05 0607", 17},
        {"020a723c3c02088813 77010203 04 05 0607", 17},             // no field: 5 bytes
        {"020a723c3c0208", 7},                                     // cut short by the end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(WarningRecordLength(Hex(c.bytes), 0), c.length);
    }
}

TEST(MapSettingsTest, EveryByteValueSurvivesTheSplitAndAnUnchangedWrite)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Head, marker, two records, and a tail that starts with 05. As all 256 byte values stand in
    // both head and tail, a text conversion or a stop at a zero byte would show up.
    const QByteArray content = all + Hex("08fe10") + kCastleTour500 + Hex("020a83670000 08c409 1b1a011d1b") +
                               Hex("05") + all;
    POIWarningList list;
    ASSERT_TRUE(list.Split(content, WarningListMarkers(0)));
    EXPECT_EQ(list.Records().size(), 2);
    EXPECT_EQ(list.Tail(), Hex("05") + all);
    // Without a Merge the parts must join up to exactly the bytes that were split.
    EXPECT_EQ(list.Content(), content);

    QTemporaryDir dir;
    const QString path = dir.filePath("MapSettings.cfg");
    ASSERT_TRUE(WriteMapSettings(path, list.Content()));
    QByteArray read;
    ASSERT_TRUE(ReadMapSettings(path, &read));
    EXPECT_EQ(read, content);

    POIWarningList none;
    // None of the markers occurs in the ascending bytes, so the split fails and leaves the list
    // empty rather than half filled.
    EXPECT_FALSE(none.Split(all, WarningListMarkers(9500)));
    EXPECT_TRUE(none.Records().isEmpty());
    EXPECT_TRUE(none.Content().isEmpty());
}

TEST(MapSettingsTest, MergePutsNewRecordsFirstAndDropsExistingOnesWithTheirKey)
{
    const QByteArray abc = Hex("020a83670000 08c409 1b1a011d1b");
    const QByteArray other = Hex("020b723c3c02 086400 1b1a011d1b"); // same id, other second byte
    const QByteArray oldCastle = Hex("020a723c3c02 086400 1b1a011d1b");
    POIWarningList list;
    ASSERT_TRUE(list.Split("head" + Hex("080811") + oldCastle + abc + other + oldCastle + "tail",
                           WarningListMarkers(9000)));
    // The new record shares its second byte and id with both oldCastle records, so the merge drops
    // both although their distance differs. The one called other has the same id but 0b as second
    // byte, and stays.
    list.AddNew(NewSoundWarning("Castle Tour", 500, false));
    // NewSoundWarning() returns a record without its end; Merge() supplies it. The removal test
    // below appends kWarningRecordEnd itself for the same reason.
    list.Merge(kWarningRecordEnd);
    EXPECT_EQ(list.Content(), "head" + Hex("080811") + kCastleTour500 + abc + other + "tail");

    // A list with the marker and no records takes them right after it.
    POIWarningList empty;
    ASSERT_TRUE(empty.Split("h" + Hex("08f410") + "tail", WarningListMarkers(0)));
    empty.AddNew(NewSoundWarning("Castle_Tour", 500, false));
    empty.Merge(kWarningRecordEnd);
    EXPECT_EQ(empty.Content(), "h" + Hex("08f410") + kCastleTour500 + "tail");
}

TEST(MapSettingsTest, RemovalTakesOnlyAWholeRecordOfTheList)
{
    const QByteArray castle100 = NewSoundWarning("Castle_Tour", 100, false) + kWarningRecordEnd;
    const QByteArray castle25 = NewSoundWarning("Castle_Tour", 25, false) + kWarningRecordEnd;
    // The same bytes in the head and in the tail are no record and stay.
    const QByteArray head = castle100 + Hex("08fe10");
    const QByteArray tail = Hex("07") + castle100;
    POIWarningList list;
    // The list proper holds three records: one of 25 m and two equal ones of 100 m. Each call
    // removes a single record, so the second 100 m record needs a second call.
    ASSERT_TRUE(list.Split(head + castle25 + castle100 + castle100 + tail, WarningListMarkers(0)));
    EXPECT_TRUE(list.RemoveCategory("Castle_Tour", false));
    EXPECT_EQ(list.Content(), head + castle25 + castle100 + tail);
    EXPECT_TRUE(list.RemoveCategory("Castle_Tour", false));
    EXPECT_FALSE(list.RemoveCategory("Castle_Tour", false)) << "25 m is none of the distances tried";
    EXPECT_EQ(list.Content(), head + castle25 + tail);
}

TEST(MapSettingsTest, MarkerOrderFollowsTheNavigatorsProgramVersion)
{
    // All four markers are present, so the expected head shows which one the version prefers, not
    // merely which one was found. For 9499 that is 080811, although 08fe10 stands earlier in the
    // data.
    const QByteArray all = "a" + Hex("08fe10") + "b" + Hex("08f410") + "c" + Hex("080811") + "d" + Hex("081211");
    QTemporaryDir dir;
    // A global of the process, which is why it is cleared again at the end of the test.
    PadDocCaption = dir.path() + "/";
    SimulatedDrives drives;
    drives.add('E');
    InstallDrivePathHooks();
    FormVexaState state;
    Services services;
    ChosenNavigator navigator(state, services, std::make_unique<FolderPortableBackend>(dir.path()));
    // 9499 and 9500 lie on either side of a limit. A version that is no number is treated like an
    // old one such as 8999.
    const struct
    {
        const char *version;
        QByteArray headEnd;
    } cases[] = {{"9499", Hex("080811")}, {"9500", Hex("081211")}, {"abc", Hex("08fe10")}, {"8999", Hex("08fe10")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // The marker file is written anew on each pass, and this Split() overload takes the
        // version from the drive instead of a marker list.
        drives.tomTomMarker('E', true, "TomTom GO", QByteArray("ApplicationVersionVersionNumber=") + c.version);
        POIWarningList list;
        ASSERT_TRUE(list.Split(all, navigator, state, "E:"));
        EXPECT_TRUE(list.Head().endsWith(c.headEnd));
        // The head includes its three marker bytes: 080811 starts at index 9, so the head is 12
        // bytes long.
        EXPECT_EQ(list.Head().size(), all.indexOf(c.headEnd) + 3);
    }
    PadDocCaption.clear();
}

} // namespace
