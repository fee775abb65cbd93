// Garmin CSV POI files: the record grammar, written and read back, the icon
// beside the file, and GPSBabel's garmin_poi format as the peer both ways.
#include "FurtherFormatsFixture.h"
#include "GarminCsv.h"

#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class Csv : public FurtherFormats
{
protected:
    QStringList Read(const QString &path, QStringList *names = nullptr)
    {
        TListView L1, L2;
        EXPECT_TRUE(formats->Read(FileFormatRow(".csv"), path, &L1, &L2, nullptr));
        if (names)
            *names = L2.Captions();
        return L1.Captions();
    }
};

TEST_F(Csv, Records)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"phone after >", "4.5,51.5,Shop>0612-345,x\r\n", {"450000|5150000|Shop>0612-345|0|"}},
        {"quoted name with a comma", "4.5,51.5,\"Shop, corner\"\r\n", {"450000|5150000|Shop, corner|0|"}},
        {"empty quoted name on line 3", "1,2,\"a\"\r\n3,4,\"b\"\r\n4.5,51.5,\"\"\r\n",
         {"100000|200000|a|0|", "300000|400000|b|0|", "450000|5150000|WayPoint 3|0|"}},
        {"quoted phone field", "4.5,51.5,\"Shop\",\"Phone: +1 23\"\r\n", {"450000|5150000|Shop>123|0|"}},
        {"quoted coordinates", "\"-4.5\", \"-51.5\",\"A\"\r\n", {"-450000|-5150000|A|0|"}},
        {"short tail ignored", "4.5,51.5,\"A\"\r\n1,2,\"b\"", {"450000|5150000|A|0|"}},
        {"doubled quotes", "4.5,51.5,\"Say \"\"hi\"\"\"\r\n", {"450000|5150000|Say \"hi\"|0|"}},
        // An empty unquoted name stays this point's: the next line is a point of its own.
        {"empty unquoted name", "4.5,51.5,\r\n5.5,52.5,B\r\n",
         {"450000|5150000|WayPoint 1|0|", "550000|5250000|B|0|"}},
        {"line breaks in a quoted name", "4.5,51.5,\"two\r\nlines|x\"\r\n", {"450000|5150000|two//lines_x|0|"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Read(File("c.csv", c.bytes)), c.lines) << c.name;
}

TEST_F(Csv, AnInvalidRecordRefusesTheWholeFile)
{
    for (const QByteArray &bytes : {QByteArray("Longitude,Latitude,Name\r\n4.5,51.5,\"A\"\r\n"),
                                    QByteArray("4.5,51.5,\"A\"\r\n4.5,9x,\"B\"\r\n"),
                                    QByteArray("4.5,51.5\r\n6.5,52.5,\"B\"\r\n"), QByteArray()}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", 1);
        TListView L1, L2;
        L1.Add().Caption = "kept";
        L2.Add().Caption = "kept";
        EXPECT_FALSE(formats->Read(FileFormatRow(".csv"), File("bad.csv", bytes), &L1, &L2, nullptr))
            << bytes.toStdString();
        EXPECT_EQ(L1.Captions(), QStringList{"kept"});
    }
}

// A file of more than 256 KiB, read a piece at a time, reads as its whole
// text would: the points of its lines, a quoted name whose line break is the
// last one before a piece's end (the piece then ends inside the record), a
// record that runs over the 256 KiB mark, a quoted name of many lines over
// several pieces, lone line feeds, and a short tail that is no record.
TEST_F(Csv, ALargeFileReadsAsItsWholeText)
{
    constexpr qsizetype kPiece = 1 << 18;
    // Lines of points "P<n>" up to a little before the byte `upTo`.
    const auto fill = [](QByteArray *bytes, QStringList *lines, qsizetype upTo) {
        while (bytes->size() + 64 < upTo) {
            const QByteArray name = "P" + QByteArray::number(lines->size());
            *bytes += "4.5,51.5,\"" + name + (lines->size() % 3 ? "\"\r\n" : "\"\n");
            *lines += "450000|5150000|" + name + "|0|";
        }
    };
    const struct
    {
        const char *name;
        // The special record's name before and after its line breaks, the
        // breaks' number, and where in the file its first break ends.
        QByteArray before, after;
        int breaks;
        qsizetype breakEndsAt;
    } cases[] = {
        {"cut inside the quoted name", "", "after", 1, kPiece},
        {"a line over the 256 KiB mark", "", "", 0, kPiece + 40},
        {"a name over several pieces", "", "end", 9000, kPiece - 100},
    };
    for (const auto &c : cases) {
        QByteArray bytes = "\xEF\xBB\xBF\r\n";
        QStringList lines;
        fill(&bytes, &lines, kPiece - 200);
        // The name's padding puts the end of its first line break (or of the
        // name, without breaks) where the case says.
        const QByteArray head = "-12.25,33.75,\"";
        const QByteArray line = QByteArray(99, 'y');
        QByteArray pad(c.breakEndsAt - bytes.size() - head.size() - 2, 'x');
        QByteArray record = head + pad;
        QString name = QString::fromLatin1(pad);
        for (int i = 0; i < c.breaks; ++i) {
            record += i % 2 ? "\n" : "\r\n";
            name += "//";
            if (i + 1 < c.breaks) {
                record += line;
                name += QString::fromLatin1(line);
            }
        }
        record += c.after + "\"\r\n";
        name += QString::fromLatin1(c.after);
        bytes += record;
        lines += "-1225000|3375000|" + name + "|0|";
        fill(&bytes, &lines, bytes.size() + 2 * kPiece);
        bytes += "1,2,\"b\"";
        ASSERT_GT(bytes.size(), 2 * kPiece) << c.name;

        QStringList names;
        const QStringList read = Read(File("large.csv", bytes), &names);
        ASSERT_EQ(read.size(), lines.size()) << c.name;
        EXPECT_EQ(read, lines) << c.name;
        EXPECT_EQ(names.size(), lines.size()) << c.name;
    }
}

// An invalid record far into a large file refuses it whole: the rows read
// before it are taken back.
TEST_F(Csv, AnInvalidRecordInALargeFileLeavesTheListsAsTheyWere)
{
    QByteArray bytes = "\r\n";
    while (bytes.size() < 3 << 18)
        bytes += "4.5,51.5,\"P\"\r\n";
    bytes += "4.5,north,\"Q\"\r\n4.5,51.5,\"R\"\r\n";
    ScriptedDialogs dialogs;
    dialogs.expectMessage("This file does not have a valid format!", 1);
    TListView L1, L2;
    L1.Add().Caption = "kept";
    EXPECT_FALSE(formats->Read(FileFormatRow(".csv"), File("bad.csv", bytes), &L1, &L2, nullptr));
    EXPECT_EQ(L1.Captions(), QStringList{"kept"});
    EXPECT_EQ(L2.Count(), 0);
}

TEST_F(Csv, WrittenAndReadBack)
{
    const QStringList points{"450000|5150000|Shop>0612-345|0|", "-7012500|-3325000|Caf\u00e9 \"Zur Post\"|0|",
                             "000012|-000034|Plain|2|"};
    Document(points);
    const QString path = folder.filePath("pois.csv");
    ASSERT_TRUE(formats->Write(FileFormatRow(".csv"), path, {.newFile = true, .points = &doc.ListView1}));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF\r\n4.50000,51.50000,\"Shop\",\"Phone: +0612-345\"\r\n"
                               "-70.12500,-33.25000,\"Caf\xC3\xA9 \"\"Zur Post\"\"\"\r\n"
                               "0.00012,-0.00034,\"Plain\"\r\n");
    QStringList names;
    EXPECT_EQ(Read(path, &names), (QStringList{"450000|5150000|Shop>0612-345|0|",
                                               "-7012500|-3325000|Caf\u00e9 \"Zur Post\"|0|",
                                               "000012|-000034|Plain|0|"}));
    EXPECT_EQ(names, (QStringList{"Shop", "Caf\u00e9 \"Zur Post\"", "Plain"}));
}

TEST_F(Csv, SaveKeepsTheIconAndSaveAsWritesItAgain)
{
    Document({"450000|5150000|A|0|"});
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    doc.ImagePOIreal.Picture = icon;
    doc.ImagePOIreal.Tag = 1;
    const QString path = folder.filePath("p.csv");
    WriteBytes(folder.filePath("p.bmp"), "mine");
    WriteBytes(folder.filePath("p_x2.bmp"), "mine too");

    ASSERT_TRUE(formats->Write(FileFormatRow(".csv"), path, {.newFile = false, .points = &doc.ListView1}));
    EXPECT_EQ(ReadBytes(folder.filePath("p.bmp")), "mine");
    EXPECT_EQ(ReadBytes(folder.filePath("p_x2.bmp")), "mine too");

    ASSERT_TRUE(formats->Write(FileFormatRow(".csv"), path, {.newFile = true, .points = &doc.ListView1}));
    EXPECT_TRUE(ReadBytes(folder.filePath("p.bmp")).startsWith("BM"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("p_x2.bmp")));
}

TEST_F(Csv, GpsBabelReadsOurFilesAndWeReadItsFiles)
{
    Document({"450000|5150000|Shop>0612-345|0|", "-7012500|-3325000|Hut high|0|"});
    const QString ours = folder.filePath("ours.csv");
    ASSERT_TRUE(formats->Write(FileFormatRow(".csv"), ours, {.newFile = true, .points = &doc.ListView1}));
    // GPSBabel takes our file as it is, empty first line included; it keeps
    // the double quotes around a name as part of it.
    const QStringList babel = BabelLines("garmin_poi", ours);
    ASSERT_EQ(babel.size(), 3) << babel.join('\n').toStdString();
    const QStringList header = babel[0].split(',');
    const qsizetype lat = header.indexOf("Latitude"), lon = header.indexOf("Longitude"),
                    name = header.indexOf("Name");
    ASSERT_GE(name, 0);
    const struct
    {
        double lat, lon;
        const char *name;
    } expected[] = {{51.5, 4.5, "Shop"}, {-33.25, -70.125, "Hut high"}};
    for (int i = 0; i < 2; ++i) {
        const QStringList fields = babel[i + 1].split(',');
        EXPECT_EQ(fields[lat].toDouble(), expected[i].lat);
        EXPECT_EQ(fields[lon].toDouble(), expected[i].lon);
        EXPECT_EQ(QString(fields[name]).remove('"'), expected[i].name);
    }

    // GPSBabel writes names unquoted and leaves their commas out.
    const QString gpx = File("in.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                                       "xmlns=\"http://www.topografix.com/GPX/1/1\">"
                                       "<wpt lat=\"51.25\" lon=\"4.125\"><name>Fuel, north</name></wpt>"
                                       "<wpt lat=\"-12.5\" lon=\"-45.75\"><name>Camp</name></wpt></gpx>");
    const QString theirs = folder.filePath("theirs.csv");
    Babel({"-i", "gpx", "-f", gpx, "-o", "garmin_poi", "-F", theirs});
    QStringList names;
    EXPECT_EQ(Read(theirs, &names), (QStringList{"412500|5125000|Fuel north|0|", "-4575000|-1250000|Camp|0|"}));
    EXPECT_EQ(names, (QStringList{"Fuel north", "Camp"}));
}

} // namespace
