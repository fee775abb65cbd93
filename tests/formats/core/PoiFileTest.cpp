// TomTom POI files: records read from byte fixtures, the bytes written, the
// icon beside the file, and GPSBabel as a peer both ways.
#include "PoiFile.h"
#include "GpsBabel.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The low byte goes first, and the cast to quint32 makes a negative value shift as its two's
// complement: 500 gives F4 01 00 00, -100 gives 9C FF FF FF.
QByteArray Int32(qint32 value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((quint32(value) >> shift) & 0xFF);
    return bytes;
}

// A POI record: type 2 or 3, the length counting everything after the type too.
QByteArray Poi(qint32 lon, qint32 lat, const QByteArray &name, int type = 2, const QByteArray &extra = {})
{
    const QByteArray body = Int32(lon) + Int32(lat) + name + '\0' + extra;
    // The 5 stands for the type byte and the four length bytes. A four-letter name makes a body of
    // 4 + 4 + 4 + 1 = 13 bytes and so a length of 18.
    return char(type) + Int32(qint32(5 + body.size())) + body;
}

QByteArray Skipper()
{
    // Four numbers of 4 bytes after the 5 header bytes make the fixed length of 21.
    return char(1) + Int32(21) + Int32(-100) + Int32(-200) + Int32(300) + Int32(400);
}

QByteArray Deleted(int type, int length)
{
    // The length includes the 5 header bytes, so the filler is that much shorter: Deleted(0, 10)
    // carries five 'x' bytes. A length under 5 would no longer match the bytes made.
    return char(type) + Int32(length) + QByteArray(length - 5, 'x');
}

// A record header claiming `length` with the given bytes after it.
QByteArray Claimed(int type, qint32 length, const QByteArray &rest)
{
    // Nothing compares `length` with the size of `rest`, which lets a case build a header that
    // disagrees with its data.
    return char(type) + Int32(length) + rest;
}

QImage Filled(int size, Qt::GlobalColor colour)
{
    // RGB888 has 24 bits a pixel, the depth the icon tests expect of the picture shown.
    QImage image(size, size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

class PoiFileTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    TFormMaps doc{1};
    TListView lines, names;

    void SetUp() override
    {
        // Code under test appends file names straight to this global, hence the closing slash.
        // TearDown empties it, or the next test would inherit a folder that is already deleted.
        PadDocCaption = folder.path() + "/";
        state.CurrentFormMaps = &doc;
        // Green marks the default icon. The icon files in these tests are mostly red or blue, so
        // one pixel tells which picture was taken.
        doc.ImagePOIoriginal.Picture = Filled(16, Qt::green);
    }
    void TearDown() override { PadDocCaption.clear(); }

    QString Path(const QString &name) const { return folder.path() + "/" + name; }
    bool Read(const QByteArray &bytes, TFormMaps *form = nullptr, const QString &name = "in.ov2")
    {
        WriteBytes(Path(name), bytes);
        return ImportPOI(state, Path(name), lines, names, form);
    }
    QByteArray Written(const QStringList &pointLines, const QString &name = "out.ov2")
    {
        // Lines are added to what the list already holds, so a second call in one test would write
        // the first call's points again.
        for (const QString &line : pointLines)
            doc.ListView1.Add().Caption = line;
        EXPECT_TRUE(SavePOI(state, Path(name), false));
        return ReadBytes(Path(name));
    }
    // A failed ASSERT leaves just this helper; the calling test runs on.
    void Icon(const QString &name, const QImage &image) { ASSERT_TRUE(image.save(Path(name), "BMP")); }
    // The reading straight into lists gives the rows' lines and names.
    void ExpectTheSameLines(const QString &name = "in.ov2")
    {
        // Both lists start with a stale entry, so the comparison also proves that a reading
        // replaces their contents, and empties them when the file is refused.
        QStringList pointLines{"old"}, shown{"old"};
        ScriptedDialogs dialogs;
        // An empty `lines` means that the earlier Read refused the file, so this second reading of
        // the same file has to show the message once more.
        if (lines.Count() == 0)
            dialogs.expectMessage(kNotPoi, 0);
        EXPECT_EQ(ImportPOILines(state, Path(name), &pointLines, &shown, nullptr), lines.Count() > 0);
        EXPECT_EQ(pointLines, lines.Captions());
        EXPECT_EQ(shown, names.Captions());
    }
    static constexpr const char *kNotPoi = "not a valid POI file";
};

struct RecordCase
{
    const char *what;
    QByteArray file;
    QStringList lines; // empty: M39
};

TEST_F(PoiFileTest, RecordsAreReadUntilTheFirstRecordThatCannotBe)
{
    const QByteArray a = Poi(500, -1234, "A");
    const QByteArray b = Poi(123456, 5234567, "B");
    // Longitudes are padded to six digits and latitudes to five, with a minus sign in front of the
    // digits: 500 becomes 000500 and -1234 becomes -01234.
    const QStringList ab = {"000500|-01234|A|0|", "123456|5234567|B|0|"};
    // The cut cases count bytes: Poi(1, 2, "Long name") has 5 + 8 + 10 = 23, so left(16) keeps the
    // coordinates and "Lon", while left(12) keeps 7 of the 8 coordinate bytes. The shortest POI is
    // 5 + 8 + 1 = 14 bytes, its name being just the closing zero. Degrees are stored times 100000,
    // which puts the edges at 18000000 and 9000000.
    const RecordCase cases[] = {
        {"a skipper then POIs", Skipper() + a + b, ab},
        {"type 3 gives its name only", Poi(500, -1234, "A", 3, QByteArray("0123\0more\0", 10)) + b, ab},
        {"type 5 ends the reading",
         a + Claimed(5, 19, Int32(1) + Int32(2) + "C\0" + QByteArray(4, 'x')) + b,
         {ab[0]}},
        {"deleted records 0 and 100 are skipped", Deleted(0, 10) + a + Deleted(100, 8) + b, ab},
        {"a POI shorter than 14 bytes ends the reading",
         a + Claimed(2, 13, Int32(7) + Int32(8)) + b,
         {ab[0]}},
        {"coordinates on the edges of the earth", Poi(-18000000, 9000000, "E") + a,
         {"-18000000|9000000|E|0|", ab[0]}},
        {"a point off the earth is left out, the next read", Poi(-2147483647 - 1, 2147483647, "E") + a,
         {ab[0]}},
        {"14 bytes is a POI without a name",
         Claimed(2, 14, Int32(7) + Int32(8) + '\0') + a,
         {"000007|00008||0|", ab[0]}},
        {"a length below 1 ends the reading", a + Claimed(0, 0, QByteArray(10, 'x')) + b, {ab[0]}},
        {"a skipper with 20 bytes left ends the reading", a + Skipper().left(20), {ab[0]}},
        {"a record header cut short ends the reading", a + QByteArray("\x02\x10", 2), {ab[0]}},
        {"a record running past the end keeps what is there",
         a + Poi(1, 2, "Long name").left(16),
         {ab[0], "000001|00002|Lon|0|"}},
        {"coordinates cut short end the reading", a + Poi(1, 2, "Long name").left(12), {ab[0]}},
        {"an empty file", QByteArray(), {}},
        {"a first byte of 7", QByteArray(1, 7) + a, {}},
        {"only a skipper", Skipper(), {}},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share these lists, and ExpectTheSameLines judges by their count whether the
        // file was accepted.
        lines.Clear();
        names.Clear();
        {
            // The block ends this script before ExpectTheSameLines starts its own; a refused file
            // shows its message once in each reading.
            ScriptedDialogs dialogs;
            if (c.lines.isEmpty())
                dialogs.expectMessage(kNotPoi, 0);
            EXPECT_EQ(Read(c.file), !c.lines.isEmpty());
            EXPECT_EQ(lines.Captions(), c.lines);
        }
        ExpectTheSameLines();
    }
}

TEST_F(PoiFileTest, NamesKeepTheirBarAndPhoneOnlyWhereTheyBelong)
{
    // A bar separates the fields of a point line, so there it turns into an underscore, while the
    // shown name keeps it. The phone number after '>' stays in the line and is left off the shown
    // name. Byte E9 is é in Windows-1252.
    ASSERT_TRUE(Read(Poi(1, 2, "Bar|Grill") + Poi(3, 4, "Shop>0123") + Poi(5, 6, "Caf\xe9")));
    EXPECT_EQ(lines.Captions(), QStringList({"000001|00002|Bar_Grill|0|", "000003|00004|Shop>0123|0|",
                                             U("000005|00006|Café|0|")}));
    EXPECT_EQ(names.Captions(), QStringList({"Bar|Grill", "Shop", U("Café")}));
    ExpectTheSameLines();
}

TEST_F(PoiFileTest, TwoPointsAreWrittenByteForByte)
{
    // The lengths are 5 + 8 + 4 + 1 = 18 (0x12) and 5 + 8 + 9 + 1 = 23 (0x17). The explicit size 5
    // is needed because a plain literal would stop at its first zero byte. The last field of a
    // line, 0 or 2, leaves no trace in the file.
    const QByteArray expected = QByteArray("\x02\x12\x00\x00\x00", 5) + Int32(500) + Int32(-1234) +
                                "Caf\xe9" + '\0' + QByteArray("\x02\x17\x00\x00\x00", 5) + Int32(123456) +
                                Int32(5234567) + "B\xfcro>0123" + '\0';
    EXPECT_EQ(Written({U("500|-1234|Café|0|"), U("123456|5234567|Büro>0123|2|")}), expected);
}

TEST_F(PoiFileTest, CoordinatesThatAreNoIntegersAreWrittenAsZero)
{
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold. The coordinates are the 8
    // bytes after the 5 header bytes.
    const QByteArray bytes = Written({"abc|4294967296|A|0|"});
    EXPECT_EQ(bytes.mid(5, 8), Int32(0) + Int32(0));
}

TEST_F(PoiFileTest, NamesOutsideWindows1252RoundTripThroughTheEscapedForm)
{
    const QString name = U("Дом ★ Ω");
    const QByteArray bytes = Written({"100|200|" + name + "|0|"});
    // The name starts at offset 13, after 5 header and 8 coordinate bytes; ">>" there opens the
    // escaped form.
    EXPECT_EQ(bytes.mid(13, 2), ">>");
    ASSERT_TRUE(ImportPOI(state, Path("out.ov2"), lines, names, nullptr));
    EXPECT_EQ(names.Captions(), QStringList({name}));
}

TEST_F(PoiFileTest, ReadingIntoAWindowMakesAPoiListWithItsIcon)
{
    // Visible and the author are set beforehand, so that the checks below prove the reading
    // changed them. The icon has to lie beside the file before the reading starts.
    state.M_File_Convert1.Visible = true;
    Icon("in.bmp", Filled(8, Qt::red));
    doc.Auteur.Caption = "someone";
    ASSERT_TRUE(Read(Poi(1, 2, "A"), &doc));
    EXPECT_EQ(state.M_File_Convert1.Tag, 1);
    EXPECT_FALSE(state.M_File_Convert1.Visible);
    EXPECT_TRUE(state.M_File_Convert2.Visible);
    EXPECT_TRUE(doc.Auteur.Caption.isEmpty());
    EXPECT_EQ(doc.ImagePOIreal.Tag, 1);
    EXPECT_EQ(doc.ImagePOI.Picture.pixelColor(0, 0), QColor(Qt::red));
}

// --- Icons

struct ShownCase
{
    const char *what;
    const char *document; // the file name the icon belongs to
    int bmpSize;          // 0: no ".bmp"
    int x2Size;           // 0: no "_x2.bmp"
    Qt::GlobalColor shown;
};

TEST_F(PoiFileTest, TheIconShownFollowsItsFileAndSize)
{
    // Each case has its own file stem, so an icon saved for one case cannot be found by a later
    // one.
    const ShownCase cases[] = {
        {".bmp before _x2.bmp", "a.ov2", 8, 8, Qt::red},
        {"_x2.bmp when alone", "b.ov2", 0, 44, Qt::blue},
        {"44 by 44 is shown", "c.ov2", 44, 0, Qt::red},
        {"64 by 64 beside a POI file shows the default", "d.ov2", 64, 0, Qt::green},
        {"64 by 64 beside an own POI file shows the default", "e.vxp", 64, 0, Qt::green},
        {"other files show any size", "f.gpi", 64, 0, Qt::red},
        {"_x2.bmp keeps the limit for other files", "g.gpi", 0, 64, Qt::green},
        {"no icon", "h.ov2", 0, 0, Qt::green},
    };
    for (const ShownCase &c : cases) {
        SCOPED_TRACE(c.what);
        // All endings in the table are four characters long with their dot: "a.ov2" leaves "a".
        const QString stem = QString(c.document).chopped(4);
        if (c.bmpSize)
            Icon(stem + ".bmp", Filled(c.bmpSize, Qt::red));
        if (c.x2Size)
            Icon(stem + "_x2.bmp", Filled(c.x2Size, Qt::blue));
        // Without this reset the Tag set by an earlier case would still be there in the case
        // without an icon.
        doc.ImagePOIreal = {};
        PlaatjeOpenenBijPOI(state, Path(c.document), &doc);
        EXPECT_EQ(doc.ImagePOI.Picture.pixelColor(0, 0), QColor(c.shown));
        // Tag 1 tells that an icon file was found, even one too large to show: "d.ov2" has Tag 1
        // and yet shows the green default.
        EXPECT_EQ(doc.ImagePOIreal.Tag, c.bmpSize || c.x2Size ? 1 : 0);
        EXPECT_EQ(state.ImageList3, QList<QImage>(4, doc.ImagePOI.Picture));
        EXPECT_EQ(doc.ImagePOI.Picture.depth(), 24);
    }
}

TEST_F(PoiFileTest, TheGarminCopiesAreTheIconUpsideDownAndAsLoaded)
{
    // The upper row is red and the lower one blue, so turning the picture upside down swaps the
    // colours at the corners tested.
    QImage icon(2, 2, QImage::Format_RGB888);
    icon.setPixelColor(0, 0, Qt::red);
    icon.setPixelColor(1, 0, Qt::red);
    icon.setPixelColor(0, 1, Qt::blue);
    icon.setPixelColor(1, 1, Qt::blue);
    Icon("a.bmp", icon);
    PlaatjeOpenenBijPOI(state, Path("a.ov2"), &doc);
    EXPECT_EQ(doc.ImgGPI1.Picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(doc.ImgGPI1.Picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(doc.ImgGPI1.Picture.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(doc.ImgGPI2.Picture.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PoiFileTest, AnExistingIconIsKeptUnlessForced)
{
    Icon("out.bmp", Filled(8, Qt::red));
    const QByteArray before = ReadBytes(Path("out.bmp"));
    // Blue in the document against red on disk shows which one ends up in the file. Unforced, the
    // existing ".bmp" also keeps "_x2.bmp" from being written.
    doc.ImagePOIreal.Picture = Filled(8, Qt::blue);
    doc.ImagePOIreal.Tag = 1;
    doc.ListView1.Add().Caption = "1|2|A|0|";
    ASSERT_TRUE(SavePOI(state, Path("out.ov2"), false));
    EXPECT_EQ(ReadBytes(Path("out.bmp")), before);
    EXPECT_FALSE(QFileInfo::exists(Path("out_x2.bmp")));

    ASSERT_TRUE(SavePOI(state, Path("out.ov2"), true));
    for (const char *name : {"out.bmp", "out_x2.bmp"})
        EXPECT_EQ(QImage(Path(name)).pixelColor(0, 0), QColor(Qt::blue)) << name;
}

TEST_F(PoiFileTest, ALargeIconIsShownAsTheDefaultAndWrittenBackUnchanged)
{
    QImage large = Filled(64, Qt::red);
    // One yellow corner pixel would be lost or blurred if the icon were scaled down on its way to
    // the copy.
    large.setPixelColor(63, 63, Qt::yellow);
    Icon("big.bmp", large);
    ASSERT_TRUE(Read(Poi(1, 2, "A"), &doc, "big.ov2"));
    EXPECT_EQ(doc.ImagePOI.Picture, doc.ImagePOIoriginal.Picture.convertToFormat(QImage::Format_RGB888));
    ASSERT_TRUE(SavePOI(state, Path("copy.ov2"), false));
    const QImage written(Path("copy.bmp"));
    EXPECT_EQ(written.size(), QSize(64, 64));
    EXPECT_EQ(written.pixelColor(63, 63), QColor(Qt::yellow));
    EXPECT_EQ(ReadBytes(Path("copy.bmp")), ReadBytes(Path("copy_x2.bmp")));
}

TEST_F(PoiFileTest, AListWithoutAnIconOfItsOwnWritesTheDefaultIconBesideItsFile)
{
    TFormMaps plain{2}; // a document as the program makes it: no icon of its own
    state.CurrentFormMaps = &plain;
    plain.ListView1.Add().Caption = "1|2|A|0|";
    ASSERT_TRUE(SavePOI(state, Path("plain.ov2"), false));
    for (const char *name : {"plain.bmp", "plain_x2.bmp"})
        EXPECT_EQ(QImage(Path(name)).convertToFormat(QImage::Format_RGB888), DefaultPoiPicture()) << name;
    // `plain` ends with this test body, while `state` belongs to the fixture and lives longer, so
    // its pointer must go back to `doc`.
    state.CurrentFormMaps = &doc;
}

TEST_F(PoiFileTest, TheDeviceCopyAlwaysRewritesTheIcons)
{
    Icon("out.bmp", Filled(8, Qt::red));
    doc.ImagePOIreal.Picture = Filled(8, Qt::blue);
    // With this Tag the red icon is replaced, although ImagePOIreal.Tag was left alone and no
    // force argument is given.
    state.lblSavePOIimage.Tag = 1;
    ASSERT_TRUE(PlaatjeOpslaanBijPOI(state, Path("out.ov2")));
    EXPECT_EQ(QImage(Path("out.bmp")).pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(PoiFileTest, AFailedWriteLeavesTheOldFile)
{
    const QByteArray old = Poi(1, 2, "Old");
    WriteBytes(Path("old.ov2"), old);
    // Ten records of 5 + 8 + 17 + 1 = 31 bytes make 310, well past the limit of 100 set below.
    for (int i = 0; i < 10; ++i)
        doc.ListView1.Add().Caption = "3|4|A longer new name|0|";
    {
        FileSizeLimit full(100); // the disk fills up halfway
        EXPECT_FALSE(SavePOI(state, Path("old.ov2"), false));
    }
    EXPECT_EQ(ReadBytes(Path("old.ov2")), old);
    // One entry in the folder means that neither a half-written temporary file nor an icon was
    // left behind.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList({"old.ov2"}));
}

// --- GPSBabel as a peer

TEST_F(PoiFileTest, GpsBabelReadsOurFile)
{
    // Lines hold longitude first in units of 1/100000 degree, GPSBabel prints latitude first:
    // 450000|5210000 comes out as 52.100000,4.500000.
    Written({U("450000|5210000|Café A|0|"), U("-7012500|-3325000|Büro|0|")});
    const QString csv = Babel({"-i", "tomtom", "-f", Path("out.ov2"), "-o", "unicsv", "-F", "-"});
    EXPECT_TRUE(csv.contains(U("52.100000,4.500000,\"Café A\""))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(U("-33.250000,-70.125000,\"Büro\""))) << csv.toStdString();
}

TEST_F(PoiFileTest, WeReadGpsBabelsFileWithItsSkipperRecord)
{
    WriteBytes(Path("in.gpx"), "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\">"
                               "<wpt lat=\"52.1\" lon=\"4.5\"><name>Caf\xc3\xa9 A</name></wpt>"
                               "<wpt lat=\"-33.25\" lon=\"-70.125\"><name>B\xc3\xbcro</name></wpt>"
                               "<wpt lat=\"10\" lon=\"20\"><name>Third</name></wpt></gpx>\n");
    Babel({"-i", "gpx", "-f", Path("in.gpx"), "-o", "tomtom", "-F", Path("babel.ov2")});
    // The test is about the skipper record, type 1, so it stops if GPSBabel's file does not begin
    // with one.
    ASSERT_EQ(ReadBytes(Path("babel.ov2")).left(1), QByteArray(1, 1)) << "GPSBabel wrote no skipper record";
    ASSERT_TRUE(ImportPOI(state, Path("babel.ov2"), lines, names, nullptr));
    EXPECT_EQ(names.Captions(), QStringList({U("Café A"), U("Büro"), "Third"}));
    // Fields 0 to 1 are longitude and latitude, so 4.5 and 52.1 degrees give 450000|5210000.
    EXPECT_EQ(lines.Items(0).Caption.section('|', 0, 1), "450000|5210000");
    EXPECT_EQ(lines.Items(2).Caption.section('|', 0, 1), "2000000|1000000");
}

} // namespace
