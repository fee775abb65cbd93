// Garmin POI files: the bytes written, the points, image and sound read back,
// hostile and cut-short files, and GPSBabel as a peer both ways.
#include "FormatFrame.h"
#include "FormatsServices.h"
#include "GarminBytes.h"
#include "GpiReader.h"
#include "GpiWriter.h"
#include "PoiBitmap.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "FormVexaState.h"
#include "GpsBabel.h"
#include "Language.h"
#include "PoiIconCopies.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "TestFiles.h"
#include "UtcClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Writes Garmin POI files from list rows and checks them at three levels: the exact bytes, what
// the program's own reader gives back, and what GPSBabel makes of them. The free helpers pick
// fields out of a file by offset or build files the way another program would. The fixture holds
// two documents, and tests usually write from doc, tab 1, and read into other, tab 2, so that data
// carried over through the file can be told from data already there. The clock, the documents
// folder and the language are global state, so a test that changes one has to put it back.
qint32 Int32At(const QByteArray &bytes, qsizetype at)
{
    return GarminBytes(bytes).Int32(at).value_or(-1);
}

// Gives -1 for a position outside the bytes. The value is signed, so a record type FF FF also
// reads as -1, and a caller that needs the unsigned number has to cast it.
qint16 Int16At(const QByteArray &bytes, qsizetype at)
{
    return GarminBytes(bytes).Int16(at).value_or(-1);
}

// Characters that are not hex digits are skipped, so the spaces in the expected strings merely
// group the fields.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The positions of every record frame that starts with these four bytes.
QList<qsizetype> FramesOf(const QByteArray &bytes, const QByteArray &start)
{
    // Compares bytes at each position and does not follow the record lengths. Data that happens to
    // hold the same four bytes is found as well, so a test must use rows for which the pattern is
    // unique.
    QList<qsizetype> found;
    for (qsizetype at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 1))
        found += at;
    return found;
}

// The bitmap record: the first after the last waypoint record (the header's
// record 15 also has the bytes 05 00 00 00).
qsizetype BitmapAt(const QByteArray &file)
{
    const QList<qsizetype> waypoints = FramesOf(file, QByteArray::fromHex("02000800"));
    // With no waypoint found, value(-1) gives 0 and the search starts behind the first record.
    // Otherwise it starts behind the last waypoint: 12 bytes of header plus the length at offset
    // 4, which covers the main data and the nested records.
    const qsizetype last = waypoints.value(waypoints.size() - 1);
    return file.indexOf(QByteArray::fromHex("05000000"), last + 12 + Int32At(file, last + 4));
}

// A picture whose top half is red and bottom half blue, so that a picture
// upside down shows.
QImage TopRed(int width, int height, QImage::Format format = QImage::Format_RGB888)
{
    QImage picture(width, height, format);
    picture.fill(Qt::blue);
    // With an odd height the middle row stays blue. The tests look at the corner pixels, red at
    // the top and blue at the bottom.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, Qt::red);
    return picture;
}

// A localised text with these entries (language code, bytes), in order.
QByteArray Localised(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    // Each entry is a two-letter code, a 16-bit length and the text, and a 32-bit length of all
    // entries goes in front. "EN" with "metro" gives 09 00 00 00, "EN", 05 00, "metro": 2 + 2 + 5
    // = 9.
    QByteArray body;
    for (const auto &[code, text] : entries) {
        body += code;
        AppendInt16(body, text.size());
        body += text;
    }
    QByteArray out;
    AppendInt32(out, body.size());
    return out + body;
}

// A record with flags 8: its main data, then nested records.
QByteArray Framed(int type, const QByteArray &main, const QByteArray &nested = {})
{
    // The first length covers main data and nested records together, the second the main data
    // alone, which is how a reader finds where the nested records begin. A main part of 23 bytes
    // with 10 nested bytes gives 33 and 23.
    return RecordHeader(type, main.size() + nested.size(), main.size()) + main + nested;
}

// A GPI file as other programs write it: the code page the header names and
// every point named in the languages given, each point a row of entries.
QByteArray ForeignGpi(int codePage, const QList<QList<std::pair<QByteArray, QByteArray>>> &points)
{
    const QByteArray base = "metro";
    // The four zero bytes after the signature are where the program's own files carry their time
    // stamp.
    QByteArray headerMain = "GRMREC01" + QByteArray(4, '\0') + QByteArray("\x03\x00", 2);
    AppendInt16(headerMain, base.size());
    headerMain += base;
    // The literal is split before "01" because \0 followed by digits would be read as one octal
    // escape, \001, and the bytes would come out wrong. The explicit length 8 keeps the NULs.
    QByteArray poiMain("POI\0\0\0" "01", 8);
    AppendInt16(poiMain, codePage);
    AppendInt16(poiMain, 17);
    const QByteArray name17 = QByteArray("\x04\x04\0\0\0\0\0\0", 8) + Localised({{"EN", base}});
    QByteArray waypoints;
    int i = 0;
    for (const auto &entries : points) {
        // Each point lies 0.01 degree north and east of the one before, starting at latitude 59.9
        // and longitude 30.3, so no two points share a position.
        const QByteArray main = GarminLatLonToChar(QString::number(5990000 + 1000 * i)) +
                                GarminLatLonToChar(QString::number(3030000 + 1000 * i)) +
                                QByteArray("\x01\x00\x00", 3) + Localised(entries);
        waypoints += Framed(2, main, RecordHeader(4, 2) + QByteArray(2, '\0'));
        ++i;
    }
    // The box is written as north, east, south, west: 60, 31, 59 and 30 degrees. It encloses the
    // points as long as a test gives no more than about ten of them.
    const QByteArray areaMain = GarminLatLonToChar("6000000") + GarminLatLonToChar("3100000") +
                                GarminLatLonToChar("5900000") + GarminLatLonToChar("3000000") +
                                QByteArray(4, '\0') + QByteArray("\x01\x00\x00", 3);
    // The records stand in the order 0, 1, 9 and the end mark FF FF, with the area inside the
    // group and the waypoints inside the area. There is no bitmap record, so a reader has to cope
    // without an image.
    return Framed(0, headerMain, RecordHeader(15, 5) + QByteArray(5, '\0')) +
           Framed(1, poiMain, RecordHeader(17, name17.size()) + name17) +
           Framed(9, Localised({{"EN", base}}) + Framed(8, areaMain, waypoints)) +
           QByteArray("\xFF\xFF\0\0\0\0\0\0", 8);
}

// Gives each test an empty folder, a fixed clock and two documents. The order of the members
// matters: frame is built from state and services and therefore has to come after them.
class GpiFileTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    // The number is the document's index into state.PerTab, where its sound is kept: doc uses
    // entry 1 and other entry 2.
    TFormMaps doc{1};
    TFormMaps other{2};
    TListView lines, names;

    void SetUp() override
    {
        // Paths are made by putting a name directly behind this text, so the slash at the end is
        // needed.
        PadDocCaption = folder.path() + "/";
        QDir().mkpath(PadDocCaption + "Garmin");
        // Entries 1 and 2 of the per-tab data must exist before a test sets or reads a sound.
        state.growPerTabArrays(2);
        state.CurrentFormMaps = &doc;
        // ImgGPI1 holds the picture upside down, the way the writer expects it, so TopRed is
        // turned before it is stored.
        doc.ImgGPI1.Picture = PoiIconUpsideDown8Bit(TopRed(22, 22));
        other.ImagePOIoriginal.Picture = TopRed(4, 4);
        // 1990-01-01 00:00:30 on the local clock.
        SetClock(QDateTime(QDate(1990, 1, 1), QTime(0, 0, 30)));
    }
    void TearDown() override
    {
        // The clock and the documents folder are globals that outlive the fixture. Left as they
        // were, they would give the next test a fixed time and a folder that has been deleted.
        SetUtcClock({});
        PadDocCaption.clear();
    }

    void SetClock(const QDateTime &local)
    {
        // The time is given on the local clock and converted here, so the stamp expected in the
        // file is the same in any time zone the tests run in.
        const QDateTime utc = local.toUTC();
        SetUtcClock([utc] { return utc; });
    }
    QString Path(const QString &name) const { return folder.path() + "/" + name; }
    void Document(const QStringList &rows)
    {
        doc.ListView1.Clear();
        for (const QString &row : rows)
            doc.ListView1.Add().Caption = row;
    }
    void WithSound(const QString &kind, const QByteArray &bytes, int distance)
    {
        // The sound is kept as text: three letters for the kind, then one character for each byte
        // of the sound, which AnsiToString makes and which can be turned back into the same bytes.
        state.PerTab[1].myGPIdataSND = kind + AnsiToString(bytes);
        state.PerTab[1].myGPIdataSND_Dist = distance;
    }
    QByteArray Written(const QStringList &rows, const QString &name = "Two.gpi")
    {
        Document(rows);
        EXPECT_TRUE(SaveGPI(frame, Path(name), true, doc.ListView1));
        return ReadBytes(Path(name));
    }
    bool Read(const QString &name, TFormMaps *form = nullptr)
    {
        // Both lists are emptied first, so their captions afterwards come from this file alone.
        // Without a form the lists are scratch lists and no document receives an image or a sound.
        lines.Clear();
        names.Clear();
        return ImportGPI(frame, Path(name), lines, names, form);
    }
};

// --- Layout

TEST_F(GpiFileTest, TwoPointsWithoutPhoneOrSoundHaveTheExpectedBytes)
{
    // The 95 bytes are two records: 12 + 32 for the header record and 12 + 39 for the POI record.
    // Within the first, 32 is the main part of 19 plus record 15 with 8 + 5 bytes.
    const QByteArray file = Written({"450000|5210000|Cafe|0|", "460000|5220000|Shop|0|"});
    // Header record (base name "Two", 1990-01-01 00:00:30 = 86,430 s) and
    // POI header record.
    EXPECT_EQ(QString::fromLatin1(file.left(95).toHex(' ')),
              Hex("0000 0800 20000000 13000000"
                  "47524d5245433031 9e510100 0300 0300 54776f"
                  "0f00 0000 05000000 0000000000"
                  "0100 0800 27000000 0c000000"
                  "504f49000000 3031 e404 1100"
                  "1100 0000 13000000 0404000000000000 07000000 454e 0300 54776f")
                  .toHex(' ')
                  .constData());
    // Group record, its name, then the area record with main length 23.
    EXPECT_EQ(file.mid(95, 4), Hex("09000800"));
    // The group's name starts behind its 12-byte header and takes 11 bytes: a 32-bit length of 7,
    // "EN", a 16-bit length of 3 and "Two". The area record therefore starts at 95 + 12 + 11 =
    // 118.
    EXPECT_EQ(file.mid(95 + 12, 11), Hex("07000000454e030054776f"));
    EXPECT_EQ(file.mid(118, 4), Hex("08000800"));
    // The 23 bytes are the box of four 32-bit values, four more bytes and the three flag bytes at
    // the end.
    EXPECT_EQ(Int32At(file, 126), 23);
    EXPECT_EQ(file.right(8), Hex("ffff000000000000"));
    // Walked by their lengths the records end exactly where the file does,
    // and the group's main length holds the whole area record.
    qsizetype at = 0;
    QList<int> types;
    while (at + 8 <= file.size()) {
        // Int16At gives -1 for the end mark, and the cast turns it into 0xFFFF for the comparison
        // below.
        const int type = quint16(Int16At(file, at));
        // Flags 8 mean that a second length follows, which makes the header 12 bytes instead of 8.
        // The length at offset 4 counts from behind the header in both cases.
        const bool nested = Int16At(file, at + 2) == 8;
        types += type;
        at += (nested ? 12 : 8) + Int32At(file, at + 4);
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(types, QList<int>({0, 1, 9, 0xFFFF}));
    EXPECT_EQ(Int32At(file, 95 + 8), 11 + 12 + Int32At(file, 118 + 4));
}

// Names Windows-1252 lacks make the whole file UTF-8 (code page 65001), so
// they come back whole; a name cut to its byte limit keeps whole characters.
TEST_F(GpiFileTest, NamesWindows1252LacksMakeAUtf8FileThatGivesThemBack)
{
    // The rows cover letters of two bytes in UTF-8, a name with a phone number, an emoji of four
    // bytes, and a name far over the length limit. The file name is outside ASCII too, since it
    // becomes the category's name.
    const QString moscow = U("\u041c\u043e\u0441\u043a\u0432\u0430 3");
    const QString long_ = QString(200, QChar(0x0416));
    const QByteArray file =
        Written({"450000|5210000|" + moscow + "|0|", U("460000|5220000|Z\u00fcrich>7495|0|"),
                 U("470000|5230000|Ride \U0001F600|0|"), "480000|5240000|" + long_ + "|0|"},
                U("\u00dcber.gpi"));
    const qsizetype poi = file.indexOf(QByteArray("POI\0\0\0"
                                                  "01",
                                                  8));
    // E9 FD is 0xFDE9 in little-endian order, which is 65001.
    EXPECT_EQ(file.mid(poi + 8, 2), Hex("e9fd"));
    EXPECT_TRUE(file.contains(CreateNamebits(U("\u00dcber").toUtf8())));
    EXPECT_TRUE(file.contains(CreateNamebits(moscow.toUtf8())));
    ASSERT_TRUE(Read(U("\u00dcber.gpi")));
    // The long name has 200 letters of two bytes, 400 bytes in all. 115 letters come back, 230
    // bytes, so the cut falls between two letters and not inside one.
    EXPECT_EQ(names.Captions(),
              QStringList({moscow, U("Z\u00fcrich"), U("Ride \U0001F600"), QString(115, QChar(0x0416))}));
    EXPECT_EQ(lines.Items(1).Caption.section('|', 2, 2), U("Z\u00fcrich>7495"));

    // GPSBabel reads the names whole too.
    const QStringList rows = BabelLines("garmin_gpi", Path(U("\u00dcber.gpi")));
    ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[1].contains(moscow)) << rows[1].toStdString();
    EXPECT_TRUE(rows[3].contains(U("Ride \U0001F600"))) << rows[3].toStdString();

    // Names Windows-1252 holds keep the file in that code page.
    const QByteArray plain = Written({U("450000|5210000|Z\u00fcrich|0|")});
    EXPECT_EQ(plain.mid(plain.indexOf(QByteArray("POI\0\0\0"
                                                 "01",
                                                 8)) +
                            8,
                        2),
              Hex("e404"));
}

TEST_F(GpiFileTest, WaypointRecordsCarryNamePhoneAndBitmapReference)
{
    const QByteArray file = Written({"450000|5210000|Shop>112|0|", "450000|5210000||0|"});
    const QList<qsizetype> waypoints = FramesOf(file, Hex("02000800"));
    ASSERT_EQ(waypoints.size(), 2);
    const qsizetype shop = waypoints[0];
    // A nameless point has 19 bytes of main data: 8 for the position, 3 flag bytes, and an empty
    // localised text of 4 + 2 + 2 bytes. "Shop" adds its four letters.
    EXPECT_EQ(Int32At(file, shop + 8), 19 + 4);
    EXPECT_EQ(file.mid(shop + 20, 3), Hex("010000"));
    EXPECT_EQ(file.mid(shop + 23, 12), Hex("08000000454e0400") + "Shop");
    // Right behind the main data, at 12 + 23 = 35, comes record 12 with 8 bytes: 01 00, the length
    // 4 and "+112". The writer puts the "+" in front of the number, and record 4 follows.
    EXPECT_EQ(file.mid(shop + 35, 20), Hex("0c000000080000000100 0400") + "+112" + Hex("04000000"));
    EXPECT_EQ(Int32At(file, waypoints[1] + 8), 19);
}

TEST_F(GpiFileTest, BoundingBoxOfSouthernAndWesternPoints)
{
    // All coordinates are negative. A box that started from zero instead of from the first point
    // would keep 0 as its north and east edge, which these rows would show.
    const QByteArray file =
        Written({"-450000|-3310000|A|0|", "-7000000|-3300000|B|0|", "-100000|-3400000|C|0|"});
    const qsizetype area = FramesOf(file, Hex("08000800")).value(0);
    const QByteArray box = file.mid(area + 12, 16);
    EXPECT_EQ(box.left(4), GarminLatLonToChar("-3300000"));
    EXPECT_EQ(box.mid(4, 4), GarminLatLonToChar("-100000"));
    EXPECT_EQ(box.mid(8, 4), GarminLatLonToChar("-3400000"));
    EXPECT_EQ(box.mid(12, 4), GarminLatLonToChar("-7000000"));
}

TEST_F(GpiFileTest, CoordinatesTextsAndBaseNames)
{
    const struct
    {
        const char *text;
        // The unit is 180 / 2147483000 degree. 5212345 is 621856793.20 units; the stored 621856793
        // means 5212344.998, and dropping the fraction gives 5212344. In the same way 1 becomes
        // 119 units, then 0.997, then 0. 180 and 90 degrees are whole numbers of units and come
        // back unchanged.
        const char *back;
    } coordinates[] = {{"5212345", "5212344"},  {"1", "0"}, {"-1", "0"}, {"0", "0"}, {"18000000", "18000000"},
                       {"-9000000", "-9000000"}};
    for (const auto &c : coordinates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GarminCharToLatLon(GarminUnits(c.text)), c.back);
    }
    EXPECT_EQ(GarminUnits("18000000"), 2147483000);
    EXPECT_EQ(GarminText(U("Caf\u00e9 \u20ac")), QByteArray("Caf\xe9 \x80"));
    // A character that Windows-1252 lacks becomes a single byte FF, even the emoji, which takes
    // two UTF-16 units. The literal is split because B and C are hex digits and would be read as
    // part of the escape \xff.
    EXPECT_EQ(GarminText(U("A\u4e2dB\U0001F600C")), QByteArray("A\xff"
                                                               "B\xff"
                                                               "C"));
    EXPECT_EQ(GpiBaseName("/x/POIs/Cafes.gpi"), "Cafes");
}

TEST_F(GpiFileTest, IconIsStoredAt8BitsUprightWithItsPalette)
{
    // Set directly instead of through PoiIconUpsideDown8Bit, so the writer itself has to bring the
    // 24-bit picture down to 8 bits.
    doc.ImgGPI1.Picture = TopRed(22, 22).mirrored(false, true); // 24 bits a pixel
    const QByteArray file = Written({"450000|5210000|A|0|"});
    const qsizetype bitmap = BitmapAt(file);
    EXPECT_EQ(Int16At(file, bitmap + 10), 22); // height
    EXPECT_EQ(Int16At(file, bitmap + 12), 22); // width
    // A line of 22 bytes is filled up to a multiple of four, 24, so the pixels take 24 * 22 = 528
    // bytes.
    EXPECT_EQ(Int16At(file, bitmap + 14), 24); // line
    EXPECT_EQ(Int16At(file, bitmap + 16), 8);
    const qint32 pixels = Int32At(file, bitmap + 20);
    EXPECT_EQ(pixels, 24 * 22);
    // The pixels start 44 bytes from the start of the record and the palette follows at 44 + 528 =
    // 572. Both offsets count from the record's start, header included.
    EXPECT_EQ(Int32At(file, bitmap + 24), 44);
    EXPECT_EQ(Int32At(file, bitmap + 28), 256);
    EXPECT_EQ(file.mid(bitmap + 32, 4), Hex("ff00ff00"));
    EXPECT_EQ(Int32At(file, bitmap + 40), 44 + pixels);
    // The length leaves out the 8-byte header: 44 - 8 = 36 bytes of fields, 528 of pixels and 256
    // * 4 = 1024 of palette.
    EXPECT_EQ(Int32At(file, bitmap + 4), 36 + pixels + 1024);
    // The first row holds the top of the picture: red, palette red-green-blue.
    const int index = quint8(file[bitmap + 44]);
    // The order of the palette is up to the conversion, so the test takes the index from the first
    // pixel and looks up its colour instead of expecting a fixed index.
    EXPECT_EQ(file.mid(bitmap + 44 + pixels + 4 * index, 4), Hex("ff000000"));
}

TEST_F(GpiFileTest, TwoWritesASecondApartDifferOnlyInTheTimeStamp)
{
    const QStringList rows{"450000|5210000|Cafe|0|", "460000|5220000|Shop>112|0|"};
    const QByteArray first = Written(rows, "A.gpi");
    SetClock(QDateTime(QDate(1990, 1, 1), QTime(0, 0, 31)));
    const QByteArray second = Written(rows, "A.gpi");
    ASSERT_EQ(first.size(), second.size());
    QList<qsizetype> differ;
    for (qsizetype i = 0; i < first.size(); ++i)
        if (first[i] != second[i])
            differ += i;
    // Offset 20 is the lowest byte of the time stamp, behind the 12-byte header and the eight
    // letters of the signature. 86430 is 0x1519E and 86431 is 0x1519F, so the other three bytes
    // stay the same.
    EXPECT_EQ(differ, QList<qsizetype>({20}));
    EXPECT_EQ(Int32At(second, 20), 86431);
}

TEST_F(GpiFileTest, SoundGivesAlertFlagsAndAlertRecords)
{
    // The last two bytes are above 7F, so a sound that does not survive the way through text and
    // back would show. The length is given because the data holds NULs.
    const QByteArray wav = QByteArray("RIFF\x04\x00\x00\x00WAVE\x80\xff", 14);
    WithSound("wav", wav, 250);
    const QByteArray file = Written({"450000|5210000|A|0|", "460000|5220000|B|0|"});
    const qsizetype area = FramesOf(file, Hex("08000800")).value(0);
    // This is the last of the area's 23 main bytes. The waypoints have the same flag as the last
    // of their three bytes at offsets 20 to 22.
    EXPECT_EQ(file[area + 12 + 22], '\x01');
    for (const qsizetype waypoint : FramesOf(file, Hex("02000800"))) {
        EXPECT_EQ(file[waypoint + 22], '\x01');
        // Record 3 with a length of 12 holds the alert: the distance in its first two bytes and 01
        // 20 in its last two. The search starts at the waypoint, so each waypoint is checked for
        // an alert behind it.
        const qsizetype alert = file.indexOf(Hex("030000000c000000"), waypoint);
        ASSERT_GT(alert, waypoint);
        EXPECT_EQ(Int16At(file, alert + 8), 250);
        EXPECT_EQ(file[alert + 8 + 10], '\x01');
        EXPECT_EQ(file[alert + 8 + 11], '\x20');
    }
    const qsizetype sound = FramesOf(file, Hex("12000800")).value(0);
    // The third of these bytes, at offset 14 of the record, gives the format, 00 for this WAV.
    EXPECT_EQ(file.mid(sound + 12, 3), Hex("012000"));
    // The sound bytes begin at offset 25 and the end mark follows them at once, so the sound
    // record is the last one before the end.
    EXPECT_EQ(file.mid(sound + 25), wav + Hex("ffff000000000000"));

    ASSERT_TRUE(Read("Two.gpi", &other));
    // The kind comes back in capitals although "wav" was set, and it is stored for tab 2, the
    // document read into, rather than for the current one.
    EXPECT_EQ(state.PerTab[2].myGPIdataSND, "WAV" + AnsiToString(wav));
    EXPECT_EQ(state.PerTab[2].myGPIdataSND_Dist, 250);
    EXPECT_EQ(state.PerTab[2].myGPIdataSND_File, Path("Two.gpi"));

    // Written back from the document read, the sound comes out the same.
    state.CurrentFormMaps = &other;
    // The writer takes the sound and image from the current document, which is why other is made
    // current and given the rows before saving.
    other.ListView1 = lines;
    ASSERT_TRUE(SaveGPI(frame, Path("Again.gpi"), true, other.ListView1));
    QByteArray again = ReadBytes(Path("Again.gpi"));
    EXPECT_EQ(again.mid(FramesOf(again, Hex("12000800")).value(0)), file.mid(sound));

    // Any format byte but 01 is a WAV file.
    again[FramesOf(again, Hex("12000800")).value(0) + 14] = '\x02';
    WriteBytes(Path("Format2.gpi"), again);
    ASSERT_TRUE(Read("Format2.gpi", &other));
    EXPECT_TRUE(state.PerTab[2].myGPIdataSND.startsWith("WAV"));
}

TEST_F(GpiFileTest, TheInstallersFileTakesTheLeftImageAndNeverTheTabsSound)
{
    WithSound("MP3", "ID3 sound", 100);
    // The picture is 6 by 6 while the document's own icon is 22 by 22, so the size read back tells
    // which of the two was written.
    TopRed(6, 6).save(PadDocCaption + "Garmin/MyGPI.bmp");
    Document({"450000|5210000|A|0|"});
    ASSERT_TRUE(SaveGPI(frame, Path("Set.gpi"), false, doc.ListView1));
    const QByteArray file = ReadBytes(Path("Set.gpi"));
    EXPECT_TRUE(FramesOf(file, Hex("12000800")).isEmpty());
    // The image left in the folder is used up by the save; a later file must not pick it up by
    // accident.
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "Garmin/MyGPI.bmp"));
    ASSERT_TRUE(Read("Set.gpi", &other));
    EXPECT_EQ(other.ImgGPI2.Picture.size(), QSize(6, 6));
    EXPECT_EQ(other.ImgGPI2.Picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(state.PerTab[2].myGPIdataSND.isEmpty());
}

TEST_F(GpiFileTest, TheFormatsServiceWritesAndReadsThem)
{
    FormatsServices formats(state, services);
    Document({"450000|5210000|Shop>112|0|"});
    // Goes through the format table's ".gpi" row rather than calling SaveGPI, so the link from the
    // table to this writer and reader is checked as well.
    ASSERT_TRUE(formats.Write(FileFormatRow(".gpi"), Path("S.gpi"), {.points = &doc.ListView1}));
    EXPECT_FALSE(formats.TakeNotAvailable());
    ASSERT_TRUE(formats.Read(FileFormatRow(".gpi"), Path("S.gpi"), &lines, &names, nullptr));
    EXPECT_EQ(names.Captions(), QStringList({"Shop"}));
    EXPECT_FALSE(formats.ImportGPI_Bitmap(Path("S.gpi")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("S.bmp")));
}

// --- Reading

TEST_F(GpiFileTest, RoundTripGivesNamesPhonesPositionsAndTheImage)
{
    Written({"450000|5212345|Cafe|0|", "1|1|Shop>112|0|", "-7012500|-3325000|Hotel|0|"});
    ASSERT_TRUE(Read("Two.gpi", &other));
    // Positions are whole units, so a value may lose one step. -70.125 degrees is 836623585.42
    // units, is stored as 836623585 and comes back as 7012499; -33.25 is 396687831.94 units, goes
    // up to 396687832 and keeps its value.
    EXPECT_EQ(lines.Captions(),
              QStringList({"450000|5212344|Cafe|0|", "0|0|Shop>112|0|", "-7012499|-3325000|Hotel|0|"}));
    EXPECT_EQ(names.Captions(), QStringList({"Cafe", "Shop", "Hotel"}));
    // The image comes back upright, kept upside down for writing.
    EXPECT_EQ(other.ImgGPI2.Picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(other.ImgGPI2.Picture.pixelColor(0, 21), QColor(Qt::blue));
    // The same picture is held twice, upright in ImgGPI2 for showing and upside down in ImgGPI1,
    // so that a later save can write it without turning it.
    EXPECT_EQ(other.ImgGPI1.Picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(other.ImagePOIreal.Tag, 1);
    EXPECT_EQ(other.ImagePOI.Picture.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(GpiFileTest, NamelessAndOverlongNamesDoNotLoseTheLaterPoints)
{
    const QString longName(300, u'x');
    Written({"450000|5210000||0|", "450000|5210000|" + longName + "|0|", "450000|5210000|After|0|"});
    ASSERT_TRUE(Read("Two.gpi"));
    // A nameless point is shown as "WayPoint" with its number, but its row keeps the name field
    // empty, so saving it again does not give it that made-up name.
    EXPECT_EQ(names.Captions(), QStringList({"WayPoint 1", QString(kGpiMaxNameBytes, u'x'), "After"}));
    EXPECT_EQ(lines.Items(0).Caption, "450000|5210000||0|");

    // A "|" in a name of another program's file would end the name field.
    QByteArray file = Written({"450000|5210000|AxB|0|"});
    // The replacement has the same length, so the length fields around the name still fit.
    file.replace("AxB", "A|B");
    WriteBytes(Path("Bar.gpi"), file);
    ASSERT_TRUE(Read("Bar.gpi"));
    EXPECT_EQ(lines.Captions(), QStringList({"450000|5210000|A_B|0|"}));
}

TEST_F(GpiFileTest, FourBytesLikeAWaypointInsideTheCategoryAreNotTheEnd)
{
    // A category of 128 to 192 KB under a four-letter name: its main length
    // ends in 02 00 and the name's length 8 follows, the bytes a waypoint
    // record starts with, before the first real one.
    QStringList rows;
    // The number of points is what brings the group's length into the needed range, with 02 in its
    // third byte. Far fewer or more points, or other name lengths, would move it out.
    for (int i = 0; i < 3000; ++i)
        rows += QString("%1|%2|POI %3 Caf\u00e9|0|").arg(400000 + i).arg(5000000 + i).arg(i);
    const QByteArray file = Written(rows, "ours.gpi");
    // Makes sure that the misleading four bytes really stand before the first waypoint. Without
    // this check a change in the rows could leave the test passing without testing anything.
    ASSERT_LT(file.indexOf(QByteArray("\x02\x00\x08\x00", 4)), file.indexOf("POI 0"));
    ASSERT_TRUE(Read("ours.gpi"));
    ASSERT_EQ(lines.Count(), 3000);
    EXPECT_EQ(names.Items(2999).Caption, QString("POI 2999 Caf\u00e9"));
}

TEST_F(GpiFileTest, EightByteNameReadsLikeARecordHeader)
{
    // Its localised length field reads 0C 00 00 00: the phone search starts in
    // the name and still finds a phone behind it, but not across an alert.
    Written({"450000|5210000|ABCDEFGH>112|0|"});
    ASSERT_TRUE(Read("Two.gpi"));
    // The text length is 2 + 2 + 8 = 12, and 12 is also the type of the contact record, hence the
    // likeness.
    EXPECT_EQ(names.Captions(), QStringList({"ABCDEFGH"}));
    EXPECT_EQ(lines.Items(0).Caption, "450000|5210000|ABCDEFGH>112|0|");

    WithSound("WAV", "RIFF", 100);
    Written({"450000|5210000|ABCDEFGH>112|0|"});
    ASSERT_TRUE(Read("Two.gpi"));
    EXPECT_EQ(lines.Items(0).Caption, "450000|5210000|ABCDEFGH|0|");
}

TEST_F(GpiFileTest, PhonesInContactAndCommentTexts)
{
    // A number counts after a leading "+" or after "Phone:" in any case, with spaces allowed
    // before the colon. Without the colon, after other words, or with a character such as "(" in
    // it, the result is empty. Control characters and spaces around the number are dropped, as
    // "\x01+112\x02 " shows.
    const struct
    {
        const char *text;
        const char *phone;
    } cases[] = {{"+31 20-123", "31 20-123"},
                 {"\x01+112\x02 ", "112"},
                 {"Phone: 0612", "0612"},
                 {"PHONE :  55 ", "55"},
                 {"phone 0612", ""},
                 {"call 0612", ""},
                 {"+31 (20)", ""},
                 {"x+", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindPhoneInText(c.text), c.phone);
    }
    // A waypoint without a contact record takes its comment record's phone.
    Written({"450000|5210000|Shop|0|"});
    QByteArray file = ReadBytes(Path("Two.gpi"));
    const qsizetype waypoint = FramesOf(file, Hex("02000800")).value(0);
    const QByteArray text = CreateNamebits("Phone: 0612");
    // Record 10 is the comment. It has the plain 8-byte header, as it has no nested records.
    const QByteArray comment = RecordHeader(10, text.size()) + text;
    QByteArray length;
    AppendInt32(length, Int32At(file, waypoint + 4) + comment.size());
    // The comment goes directly behind the main data, as the first nested record. The waypoint's
    // whole length grows by its size, while the main length stays. Inserting before replacing
    // works because the length field lies in front of the inserted bytes and does not move.
    file.insert(waypoint + 12 + Int32At(file, waypoint + 8), comment);
    file.replace(waypoint + 4, 4, length);
    WriteBytes(Path("Comment.gpi"), file);
    ASSERT_TRUE(Read("Comment.gpi"));
    EXPECT_EQ(lines.Items(0).Caption, "450000|5210000|Shop>0612|0|");
}

TEST_F(GpiFileTest, NamesInTwoLanguagesGiveOneLanguageDecodedAsTheFileSays)
{
    // Russian first, then English, in UTF-8 (code page 65001).
    WriteBytes(Path("metro.gpi"),
               ForeignGpi(65001, {{{"RU", "\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0\xD1\x86\xD0\xBA\xD0\xBE\xD0\xB5"},
                                   {"EN", "RYBACKOE"}},
                                  {{"RU", "\xD0\x9D\xD0\xB5\xD0\xB2\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
                                   {"EN", "NEVSKII PROSPEKT"}}}));
    EXPECT_TRUE(GpiFileComplete(GarminBytes(ReadBytes(Path("metro.gpi")))));
    // The program speaks English: the English names.
    ASSERT_TRUE(Read("metro.gpi", &other));
    EXPECT_EQ(names.Captions(), QStringList({"RYBACKOE", "NEVSKII PROSPEKT"}));
    // GPSBabel, told the language, reads the same.
    const QStringList babel = BabelLines("garmin_gpi,languagecode=EN", Path("metro.gpi"));
    ASSERT_EQ(babel.size(), 3) << babel.join('\n').toStdString();
    EXPECT_TRUE(babel[1].contains("\"RYBACKOE\"")) << babel[1].toStdString();

    // A program in Russian reads the Russian names, decoded as UTF-8.
    WriteBytes(PadDocCaption + "Russian.kxl", "[Main]\r\nGMLang=ru\r\n");
    TaalBestand = "Russian";
    ActivateLanguage(TaalBestand);
    ASSERT_TRUE(Read("metro.gpi", &other));
    EXPECT_EQ(names.Captions(), QStringList({U("\u0420\u044b\u0431\u0430\u0446\u043a\u043e\u0435"),
                                             U("\u041d\u0435\u0432\u0441\u043a\u0438\u0439")}));
    // The language is global, so it is cleared here. The case below and later tests would
    // otherwise still prefer Russian.
    TaalBestand.clear();
    myLanguageContent.clear();

    // Without the program's language, the first; a Windows code page other
    // than 1252 is decoded as that code page (1251: Cyrillic).
    WriteBytes(Path("two.gpi"), ForeignGpi(1251, {{{"RU", "\xD0\xFB\xE1\xE0\xF6\xEA\xEE\xE5"},
                                                   {"DE", "Fischerdorf"}}}));
    // The entries are RU and DE and the program speaks English again, so the first entry is used.
    ASSERT_TRUE(Read("two.gpi", &other));
    EXPECT_EQ(names.Captions(), QStringList({U("\u0420\u044b\u0431\u0430\u0446\u043a\u043e\u0435")}));
}

TEST_F(GpiFileTest, FilesThatAreNoGpiGiveM39AndLeaveTheLists)
{
    const QByteArray good = Written({"450000|5210000|A|0|"});
    QByteArray noHeader = good;
    // Each damaged copy breaks one thing: the type of the first record, or a letter of the
    // signature at the same length, or the first waypoint's main length, set to 18 where a
    // nameless point needs 19.
    noHeader[0] = '\x01';
    QByteArray noSignature = good;
    noSignature.replace("GRMREC", "GRMxEC");
    QByteArray namelessFirst = Written({"450000|5210000||0|"});
    namelessFirst[FramesOf(namelessFirst, Hex("02000800")).value(0) + 8] = 18;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"header", noHeader}, {"signature", noSignature}, {"short main", namelessFirst}, {"empty", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("bad.gpi"), c.bytes);
        lines.Clear();
        // A row put in beforehand shows that a refused file leaves the list alone instead of
        // clearing it before the check.
        lines.Add().Caption = "kept";
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This is not a valid POI file", MsgBox::IdOk);
        EXPECT_FALSE(ImportGPI(frame, Path("bad.gpi"), lines, names, &other));
        EXPECT_EQ(lines.Captions(), QStringList({"kept"}));
    }
    // Opening a FIFO that nobody writes to would block for ever, so it has to be refused for its
    // kind before it is read.
    MakeFifo(Path("fifo.gpi"));
    for (const char *name : {"missing.gpi", "fifo.gpi"}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This is not a valid POI file", MsgBox::IdOk);
        EXPECT_FALSE(ImportGPI(frame, Path(name), lines, names, nullptr)) << name;
    }
    // A link in the user's own folders is read like the file.
    MakeLink(Path("link.gpi"), Path("Two.gpi"));
    // Two.gpi is still a proper file here: the damage above was done to copies in memory, and the
    // last file written under that name has one nameless point.
    EXPECT_TRUE(ImportGPI(frame, Path("link.gpi"), lines, names, nullptr));
}

TEST_F(GpiFileTest, EveryPrefixOfAFileReadsWithoutHarm)
{
    WithSound("MP3", QByteArray(40, '\x11'), 100);
    const QByteArray file = Written({"450000|5210000|Cafe|0|", "460000|5220000|Shop>112|0|"});
    // Runs up to and including the full size, so it takes in cuts in the header, in a waypoint, in
    // the bitmap and in the sound. The return value is not looked at; what counts is that the
    // reader comes back with no more than the two points that exist.
    for (qsizetype size = 0; size <= file.size(); ++size) {
        WriteBytes(Path("cut.gpi"), file.left(size));
        QStringList read;
        ImportGPI_(frame, Path("cut.gpi"), &other, &read);
        ASSERT_LE(read.size(), 2);
    }
    // Lengths that point past the end end the search, the points before stay.
    QByteArray crafted = file;
    const qsizetype second = FramesOf(file, Hex("02000800")).value(1);
    // The length becomes 7FFFFFFF, the largest positive 32-bit value. Adding a position to it in
    // 32 bits would overflow, so the reader has to compare it with the bytes left.
    crafted.replace(second + 4, 4, Hex("ffffff7f"));
    WriteBytes(Path("crafted.gpi"), crafted);
    ASSERT_TRUE(Read("crafted.gpi"));
    EXPECT_EQ(names.Captions(), QStringList({"Cafe"}));
}

TEST_F(GpiFileTest, ACutShortFileOpensItsPointsBeforeTheCutAndSaysSo)
{
    const QByteArray file = Written({"450000|5210000|Cafe|0|", "460000|5220000|Shop|0|", "470000|5230000|Inn|0|"});
    EXPECT_TRUE(GpiFileComplete(GarminBytes(file)));
    // The whole file opens without a word.
    ASSERT_TRUE(Read("Two.gpi", &other));
    // Cut inside the third waypoint, and at its start.
    const qsizetype third = FramesOf(file, Hex("02000800")).value(2);
    // The first cut leaves the third waypoint its header and position but no name. The second
    // falls exactly between two records, so each record left is whole and the damage shows only by
    // the lengths around them and the missing end.
    for (const qsizetype size : {third + 20, third}) {
        SCOPED_TRACE(size);
        WriteBytes(Path("cut.gpi"), file.left(size));
        EXPECT_FALSE(GpiFileComplete(GarminBytes(file.left(size))));
        ScriptedDialogs dialogs;
        dialogs.expectMessage("is damaged or incomplete", MsgBox::IdOk);
        ASSERT_TRUE(Read("cut.gpi", &other));
        EXPECT_EQ(names.Captions(), QStringList({"Cafe", "Shop"}));
        EXPECT_TRUE(dialogs.messagesShown().value(0).contains("The 2 points before the damage"));
    }
    // Scratch lists (no document) read it without a box.
    EXPECT_TRUE(Read("cut.gpi"));
}

TEST_F(GpiFileTest, AFileInTheStagingFolderSurvivesSavingAndReading)
{
    Written({"450000|5210000|A|0|"}, "Garmin/Here.gpi");
    EXPECT_TRUE(QFileInfo::exists(Path("Garmin/Here.gpi")));
    // The file is read twice: the second read succeeds only if the first one left the file in the
    // folder.
    ASSERT_TRUE(Read("Garmin/Here.gpi"));
    EXPECT_TRUE(QFileInfo::exists(Path("Garmin/Here.gpi")));
    ASSERT_TRUE(Read("Garmin/Here.gpi"));
}

TEST_F(GpiFileTest, FailedWriteReturnsFalseAndKeepsTheOldFile)
{
    WriteBytes(Path("full/Old.gpi"), "old");
    Document({"450000|5210000|A|0|"});
    {
        // The limit of 100 bytes is far below the size of a POI file with its image, so the write
        // fails part-way. The inner block ends the limit before the checks below.
        FileSizeLimit fullDisk(100);
        EXPECT_FALSE(SaveGPI(frame, Path("full/Old.gpi"), true, doc.ListView1));
    }
    EXPECT_EQ(ReadBytes(Path("full/Old.gpi")), "old");
    // Looks at the whole folder, so a temporary file left behind by the failed write would show as
    // a second entry.
    EXPECT_EQ(FolderEntries(Path("full")), QStringList({"Old.gpi"}));
}

TEST_F(GpiFileTest, AReadOnlyDestinationStaysUnchanged)
{
    // File permissions do not hold back root, so the save would succeed and the test would fail
    // for no reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    WriteBytes(Path("ro/Old.gpi"), "old");
    QFile::setPermissions(Path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    Document({"450000|5210000|A|0|"});
    EXPECT_FALSE(SaveGPI(frame, Path("ro/Old.gpi"), true, doc.ListView1));
    // The write permission comes back before the checks, as the temporary folder could not be
    // removed with its contents otherwise.
    QFile::setPermissions(Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadBytes(Path("ro/Old.gpi")), "old");
    EXPECT_EQ(FolderEntries(Path("ro")), QStringList({"Old.gpi"}));
}

// --- The image alone, and the bitmap records of other files

TEST_F(GpiFileTest, ImageAloneIsWrittenUprightBesideTheFile)
{
    Written({"450000|5210000|A|0|"}, "Garmin/Icon.gpi");
    const QByteArray bmp = ImportGPI_Bitmap(Path("Garmin/Icon.gpi"));
    ASSERT_FALSE(bmp.isEmpty());
    // Offset 38 of a BMP file is the horizontal resolution in pixels per metre.
    EXPECT_EQ(Int32At(bmp, 38), 2851);
    EXPECT_EQ(LoadBmp(bmp).pixelColor(0, 0), QColor(Qt::blue)); // as built: upside down
    const QImage beside(Path("Garmin/Icon.bmp"));
    EXPECT_EQ(beside.pixelColor(0, 0), QColor(Qt::red));

    // Without a bitmap record nothing comes back and nothing is written.
    QByteArray file = ReadBytes(Path("Garmin/Icon.gpi"));
    // Turning the type 5 into 6 hides the bitmap from the search while the lengths stay right, so
    // the file differs in nothing but the missing image.
    file[BitmapAt(file)] = '\x06';
    WriteBytes(Path("None.gpi"), file);
    EXPECT_TRUE(ImportGPI_Bitmap(Path("None.gpi")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("None.bmp")));
}

TEST_F(GpiFileTest, BitmapRecordsOfEveryDepthAndBrokenShapes)
{
    // 4 bits a pixel: the GPI holds the left pixel in the low half.
    BmpImage bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitsPerPixel = 4;
    bmp.palette = Hex("00000000 0000ff00 ff000000"); // black, red, blue (BGR0)
    // In a BMP the left pixel is the high half of the byte: 12 means colour 1, red, then colour 2,
    // blue. The other three bytes fill the line up to four.
    bmp.pixels = Hex("12000000");
    const QByteArray record = CreateBMPbits(bmp);
    EXPECT_EQ(record.mid(44, 1), Hex("21"));
    // The palette starts at 44 + 4, behind the one line of pixels, and the next 4 skip black. The
    // colours change from blue-green-red to red-green-blue order: 0000ff00 becomes ff000000.
    EXPECT_EQ(record.mid(44 + 4 + 4, 8), Hex("ff000000 0000ff00")); // red, blue as RGB0
    // The record counts 16 colours, all that 4 bits can address, although the image gave three.
    EXPECT_EQ(Int32At(record, 28), 16);
    const auto back = BmpFromGpiBitmap(GarminBytes(record), 0);
    ASSERT_TRUE(back);
    // Reading swaps the halves back, so the bytes must equal those put in, padding included.
    EXPECT_EQ(back->pixels, bmp.pixels);
    const QImage picture = LoadBmp(EncodeBmp(*back, 2800));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(1, 0), QColor(Qt::blue));

    // 24 bits a pixel: no palette.
    BmpImage deep;
    deep.width = 1;
    deep.height = 2;
    deep.bitsPerPixel = 24;
    // Two rows of one pixel, three bytes each and one byte of filling. With no palette, both the
    // number of colours and the palette offset in the record are 0.
    deep.pixels = Hex("ff000000 0000ff00");
    const QByteArray deepRecord = CreateBMPbits(deep);
    EXPECT_EQ(Int32At(deepRecord, 28), 0);
    EXPECT_EQ(Int32At(deepRecord, 40), 0);
    ASSERT_TRUE(BmpFromGpiBitmap(GarminBytes(deepRecord), 0));

    const struct
    {
        const char *name;
        qsizetype at;
        QByteArray bytes;
    } broken[] = {{"3 bits", 16, Hex("0300")},
                  {"no width", 12, Hex("0000")},
                  {"negative height", 10, Hex("ffff")},
                  {"pixels past the record", 20, Hex("ff000000")},
                  {"pixel offset past", 24, Hex("00010000")},
                  {"length past the end", 4, Hex("ffffff7f")}};
    for (const auto &c : broken) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy, so one broken field at a time is tested.
        QByteArray bad = record;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_FALSE(BmpFromGpiBitmap(GarminBytes(bad), 0));
    }
}

// --- GPSBabel as a peer

TEST_F(GpiFileTest, GpsBabelReadsOurFile)
{
    Written({"450000|5212345|Cafe|0|", "-7012500|-3325000|Shop>3120123|0|", U("100|200|Caf\u00e9|0|")});
    const QStringList rows = BabelLines("garmin_gpi", Path("Two.gpi"));
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    // GPSBabel writes only columns that have data, so the positions are looked up by name. A
    // missing Phone column means that the phone was not read at all.
    const QStringList header = rows[0].split(',');
    const int latColumn = header.indexOf("Latitude"), lonColumn = header.indexOf("Longitude");
    const int nameColumn = header.indexOf("Name"), phoneColumn = header.indexOf("Phone");
    ASSERT_GE(phoneColumn, 0) << rows[0].toStdString();
    const struct
    {
        double lat, lon;
        const char *name, *phone;
    } expected[] = {
        {52.12345, 4.5, "Cafe", ""}, {-33.25, -70.125, "Shop", "+3120123"}, {0.002, 0.001, "Caf\u00e9", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList fields = rows[i + 1].split(',');
        EXPECT_NEAR(fields.value(latColumn).toDouble(), expected[i].lat, 3e-5);
        EXPECT_NEAR(fields.value(lonColumn).toDouble(), expected[i].lon, 3e-5);
        EXPECT_EQ(fields.value(nameColumn).remove('"'), U(expected[i].name));
        EXPECT_EQ(fields.value(phoneColumn).remove('"'), expected[i].phone);
    }
}

TEST_F(GpiFileTest, WeReadWhatGpsBabelWrites)
{
    WriteBytes(Path("in.gpx"), "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                               "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">"
                               "<wpt lat=\"52.1\" lon=\"4.5\"><name>Caf\xc3\xa9 A</name><extensions>"
                               "<gpxx:WaypointExtension><gpxx:PhoneNumber>+31 20 1234</gpxx:PhoneNumber>"
                               "</gpxx:WaypointExtension></extensions></wpt>"
                               "<wpt lat=\"-33.25\" lon=\"-70.125\"><name>Shop</name></wpt>"
                               "<wpt lat=\"10\" lon=\"20\"><name>Third</name></wpt></gpx>\n");
    // The three sets give files of different make-up: the defaults, a category with a name of its
    // own, and alerts with a distance. The points read must be the same in each.
    const QStringList options[] = {{}, {"category=Bikes"}, {"alerts=1", "proximity=300m"}};
    for (const QStringList &extra : options) {
        SCOPED_TRACE(extra.join(',').toStdString());
        const QString format = extra.isEmpty() ? "garmin_gpi" : "garmin_gpi," + extra.join(',');
        Babel({"-i", "gpx", "-f", Path("in.gpx"), "-o", format, "-F", Path("babel.gpi")});
        // GPSBabel's unit is 180 / 2^31 degree, a little smaller than ours.
        const QStringList rows = BabelLines("garmin_gpi", Path("babel.gpi"));
        // One header line and three points. The check comes first because the loop below indexes
        // these rows.
        ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
        ASSERT_TRUE(Read("babel.gpi"));
        EXPECT_TRUE(GpiFileComplete(GarminBytes(ReadBytes(Path("babel.gpi")))));
        EXPECT_EQ(names.Captions(), QStringList({U("Caf\u00e9 A"), "Shop", "Third"}));
        const QStringList header = rows[0].split(',');
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QStringList babel = rows[i + 1].split(',');
            const QStringList ours = lines.Items(i).Caption.split('|');
            // The caption has longitude first and latitude second, hence the crossed indexes, both
            // in hundred-thousandths of a degree. The tolerance covers the different units and the
            // digits dropped.
            EXPECT_NEAR(ours[1].toDouble() / 1e5, babel.value(header.indexOf("Latitude")).toDouble(), 3e-5);
            EXPECT_NEAR(ours[0].toDouble() / 1e5, babel.value(header.indexOf("Longitude")).toDouble(), 3e-5);
        }
    }
}

} // namespace
