// Marco Polo routes, Medion tours and CoPilot trips: written, read back,
// opened through the file dispatch, with GPSBabel as the Marco Polo peer.
#include "FurtherFormatsFixture.h"

#include "PointLine.h"

#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "UtmMercator.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Refused scripts a dialog with exactly this text, so rewording the program's message makes each
// refusal test here fail.
const QByteArray kM21 = "This file does not have a valid format!";

// Shared ground for the tests of three route formats. A test builds a file from literal bytes or
// writes the open document, then opens the result through the file dispatch and compares the point
// lines and names in the two lists.
class ProgramRoutes : public FurtherFormats
{
protected:
    // The Medion test changes both options and ends with toll roads avoided, and a failed ASSERT
    // can leave it halfway. Resetting here covers both ways out, before the base class takes its
    // fixture down.
    void TearDown() override
    {
        WriteMyProfileString("Options", "MAvoidHighways", "0");
        WriteMyProfileString("Options", "MAvoidTollRoads", "0");
        FurtherFormats::TearDown();
    }
    // Every reader refuses these bytes with M21.
    void Refused(const char *name, const QList<QByteArray> &files)
    {
        // Each byte string gets its own scripted dialog and empty lists, so one refusal cannot
        // stand in for the next. The files share a name because its extension helps pick the
        // reader.
        for (const QByteArray &bytes : files) {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(QString::fromLatin1(kM21), 1);
            TListView L1, L2;
            EXPECT_FALSE(Open(File(name, bytes), L1, L2, nullptr)) << bytes.toStdString();
            // A refusal must leave nothing behind: points read before the fault was noticed may
            // not stay in the list.
            EXPECT_EQ(L1.Count(), 0);
        }
    }
};

// --- Marco Polo

TEST_F(ProgramRoutes, MarcoPoloKeysNameTheirPoints)
{
    // Keys differ by case here: STATION1 and station1 are two points with two names, and STATION2
    // takes "Upper", not "lower". Xstation1 must not match as a tail of another key, and STATION9
    // stands outside the coordinates section, so it gives no point. In the names "|" becomes "_",
    // since it separates the fields of a point line, and "&amp;" is decoded.
    const QString path =
        File("m.bcr", "[CLIENT]\r\nREQUEST=TRUE\r\n[COORDINATES]\r\nSTATION1=1000000,6800000\r\n"
                      "\r\nSTATION2= 0 \r\nSTATION3=12.5,3\r\nSTATION4=-5,x\r\nSTATION5=1,2,3\r\n"
                      "station1=-1000000, -6800000 \r\n[ROUTE]\r\nSTATION9=1,1\r\n"
                      "[DESCRIPTION]\r\nSTATION1=Berlin|Mitte &amp; more\r\nstation2=lower\r\n"
                      "STATION2=Upper\r\nXstation1=never\r\nstation1=Lower one\r\n");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // A value without "," is the point 0,0; coordinates that are no whole
    // numbers give no point; a key the description lacks names its point.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{MercatorToLon(1000000) + "|" + MercatorToLat(6800000) + "|Berlin_Mitte & more|0|",
                           "0|0|Upper|0|",
                           MercatorToLon(-1000000) + "|" + MercatorToLat(-6800000) + "|Lower one|2|"}));
    EXPECT_TRUE(files->CheckSize);

    TListView L1, L2;
    // Section headings are found in lower case too, but keys are not: "station1=x" does not name
    // STATION1, so the point falls back to its own key.
    ASSERT_TRUE(
        Open(File("k.bcr", "[client]\r\n[coordinates]\r\nSTATION1=1,1\r\n[description]\r\nstation1=x\r\n"),
             L1, L2, nullptr));
    EXPECT_EQ(L2.Captions(), QStringList{"STATION1"});

    // The first file has a station but no description section, the second both sections but no
    // station, and the third is empty.
    Refused("x.bcr", {"[CLIENT]\r\n[COORDINATES]\r\nA=1,1\r\n", "[coordinates]\r\n[description]\r\n", ""});
}

// Checks our reader against an independent one: GPSBabel writes the route as a Marco Polo file,
// then lists that same file itself, and both readings must agree point by point.
TEST_F(ProgramRoutes, WeReadTheMarcoPoloRoutesGpsBabelWrites)
{
    // The points cover north and south, east and west, and a longitude close to 180 degrees, where
    // a wrong sign or scale in the Mercator conversion would show. The names hold no comma, as the
    // listing is split at commas below.
    const QString gpx = File("in.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                                       "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><name>R</name>"
                                       "<rtept lat=\"46.1\" lon=\"7.2\"><name>Start</name></rtept>"
                                       "<rtept lat=\"-33.45678\" lon=\"-70.5\"><name>Camp</name></rtept>"
                                       "<rtept lat=\"60.00001\" lon=\"179.9\"><name>North</name></rtept>"
                                       "</rte></gpx>");
    const QString bcr = folder.filePath("out.bcr");
    Babel({"-r", "-i", "gpx", "-f", gpx, "-o", "bcr", "-F", bcr});
    const QStringList babel = BabelLines("bcr", bcr);
    TListView L1, L2;
    ASSERT_TRUE(Open(bcr, L1, L2, nullptr));
    // The listing begins with a heading line, hence one line less here and the index i + 1 in the
    // loop. This has to be an ASSERT, since the loop indexes the listing by our count.
    ASSERT_EQ(L1.Count(), babel.size() - 1) << babel.join('\n').toStdString();
    for (int i = 0; i < L1.Count(); ++i) {
        // No,Latitude,Longitude,Name,Description,Notes: the notes are the
        // point's name, which our line holds with the rest of its
        // description line.
        const QStringList f = babel[i + 1].split(',');
        TPointLine ours;
        ReadPointLine(L1.Items(i).Caption, &ours);
        const double lat = f[1].toDouble(), lon = f[2].toDouble();
        // Length of one degree on a sphere of 6,371 km radius: 6371000 * pi / 180 is about 111,195
        // m.
        constexpr double metresPerDegree = 111195.0;
        // Point lines hold hundred-thousandths of a degree, about 1.1 m of latitude each, so a
        // limit of 1 m does not even allow a full unit of difference.
        EXPECT_LE(std::abs(ours.Lat.toInt() / 1e5 - lat) * metresPerDegree, 1.0) << i;
        // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees north one
        // unit is only some 0.56 m.
        EXPECT_LE(std::abs(ours.Lon.toInt() / 1e5 - lon) * metresPerDegree * std::cos(lat * M_PI / 180), 1.0)
            << i;
        EXPECT_TRUE(ours.Name.startsWith(QString(f[5]).remove('"') + ',')) << ours.Name.toStdString();
    }
}

// --- Medion

TEST_F(ProgramRoutes, AMedionTourIsWrittenAndReadBack)
{
    // The options say what to avoid, the file says what is allowed, so the values turn round:
    // avoiding highways gives MotorWays="0", and not avoiding toll roads gives TollRoad="1".
    WriteMyProfileString("Options", "MAvoidHighways", "1");
    WriteMyProfileString("Options", "MAvoidTollRoads", "0");
    // The first name carries quotes, a non-ASCII letter and a tail after ">", the second "&" and
    // "<". The writer must drop the tail from ">" on, keep the space before it, and escape the
    // rest for XML.
    Document({"712345|4612345|Caf\u00e9 \"Alp\" >0612|0|", "-7054321|-3345678|Camp & <2|2|"});
    const QString path = folder.filePath("tour.xml");
    ASSERT_TRUE(formats->Write(FileFormatRow(".xml"), path));
    const QByteArray bytes = ReadBytes(path);
    // The whole file is compared, byte order mark and CRLF line ends included, so a change to an
    // attribute or to the order of attributes fails here.
    EXPECT_EQ(
        bytes,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<tour>\r\n"
        "<options VehicleSpeedNonMotorway=\"27\" VehicleSpeedMotorway=\"33\" "
        "VehicleSpeedInPedestrianArea=\"2\" Type=\"3\" Tunnels=\"1\" TollRoad=\"1\" TTIMode=\"0\" "
        "PedestrianSpeed=\"1\" MotorWays=\"0\" Mode=\"2\" Ferries=\"1\" CyclistSpeed=\"4\"/>\r\n"
        "<dest Longitude=\"" +
            MercatorFromLon(712345).toLatin1() + "\" Latitude=\"" + MercatorFromLat(4612345).toLatin1() +
            "\" Country=\"0\" City=\"Caf\xC3\xA9 &quot;Alp&quot; \"/>\r\n"
            "<dest Longitude=\"" +
            MercatorFromLon(-7054321).toLatin1() + "\" Latitude=\"" + MercatorFromLat(-3345678).toLatin1() +
            "\" Country=\"0\" City=\"Camp &amp; &lt;2\"/>\r\n"
            "</tour>\r\n");

    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    ASSERT_EQ(read.ListView1.Count(), 2);
    EXPECT_EQ(read.ListView2.Captions(), (QStringList{"Caf\u00e9 \"Alp\" ", "Camp & <2"}));
    const int expected[2][2] = {{712345, 4612345}, {-7054321, -3345678}};
    for (int i = 0; i < 2; ++i) {
        TPointLine p;
        ReadPointLine(read.ListView1.Items(i).Caption, &p);
        // The file holds whole Mercator metres and a point line steps of about 1.1 m, so a
        // coordinate may come back one unit off.
        EXPECT_NEAR(p.Lon.toInt(), expected[i][0], 1) << i;
        EXPECT_NEAR(p.Lat.toInt(), expected[i][1], 1) << i;
        // The file has no field for the type. The reader gives it by position: the last point
        // becomes the destination, type 2, and the one before it 0.
        EXPECT_EQ(p.Type, i == 1 ? 2 : 0);
    }

    // Both options reversed and written over the same file: now TollRoad must be 0 and MotorWays
    // 1.
    WriteMyProfileString("Options", "MAvoidHighways", "0");
    WriteMyProfileString("Options", "MAvoidTollRoads", "1");
    ASSERT_TRUE(formats->Write(FileFormatRow(".xml"), path));
    EXPECT_TRUE(
        ReadBytes(path).contains("TollRoad=\"0\" TTIMode=\"0\" PedestrianSpeed=\"1\" MotorWays=\"1\""));
}

TEST_F(ProgramRoutes, MedionDestinationsInDegrees)
{
    TListView L1, L2;
    // Here the coordinates are decimal degrees, not metres: 46.12345 becomes 4612345 and -7.5
    // becomes -750000. Tags and attributes match in any case, also where latitude and longitude
    // stand in a tag without a name of its own. The destination "cut" has no position and is
    // dropped, so "Top" before it is the last point and gets type 2.
    ASSERT_TRUE(
        Open(File("d.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tour>\n"
                           "<destination><city name=\"Hotel &amp; Spa\"/><coordinate latitude=\"46.12345\" "
                           "longitude=\"-7.5\"/></destination>\n"
                           "<DESTINATION><City Name=\"Top\"/><Latitude=\"1.5\" Longitude=\"2.5\"/>"
                           "</DESTINATION>\n<destination><city name=\"cut\"/></destination></tour>\n"),
             L1, L2, nullptr));
    EXPECT_EQ(L1.Captions(), (QStringList{"-750000|4612345|Hotel & Spa|0|", "250000|150000|Top|2|"}));

    // A tour without destinations, one without the XML declaration and one whose tour element is
    // not closed.
    Refused("x.xml", {"<?xml version=\"1.0\"?><tour></tour>", "<tour><dest Longitude=\"1\"/></tour>",
                      "<?xml version=\"1.0\"?><tour><dest Longitude=\"1\"/>"});
}

// --- CoPilot

TEST_F(ProgramRoutes, ACoPilotTripIsWrittenAndReadBack)
{
    // The types are chosen for the Show field: a middle point of type 0 is written with Show=0,
    // while types 2 and 1102 give Show=1. The first and the last point get Show=1 although their
    // type is 0.
    Document({"-512345|5212345|Start>0612|0|", "100000|200000|Via|2|", "300000|400000|Shaping|0|",
              "500000|600000|Swapped|1102|", "700000|800000|End|0|"});
    doc.Auteur.Caption = "Ann";
    const QString path = folder.filePath("trip.trp");
    ASSERT_TRUE(formats->Write(FileFormatRow(".trp"), path, {.newFile = false}));
    // The trip takes its name from the first point, without the tail after ">", and its creator
    // from the document's author.
    QString expected =
        "Data Version:2.14.6.1\r\nStart Trip=Start\r\nCreator=Ann\r\nTollClosed=0\r\nEnd Trip\r\n\r\n";
    // Longitude, latitude, name and Show of each stop. CoPilot counts in millionths of a degree,
    // ten times our unit: -512345 becomes -5123450.
    const char *stops[][4] = {{"-5123450", "52123450", "Start", "1"},
                              {"1000000", "2000000", "Via", "1"},
                              {"3000000", "4000000", "Shaping", "0"},
                              {"5000000", "6000000", "Swapped", "1"},
                              {"7000000", "8000000", "End", "1"}};
    // Stops count from 0. The first arg call fills every %1 at once: the stop's number, its
    // sequence and the number of its option block.
    for (int n = 0; n < 5; ++n)
        expected +=
            QStringLiteral("Start Stop=Stop %1\r\nLongitude=%2\r\nLatitude=%3\r\nAddress=%4\r\nCity=\r\n"
                           "Show=%5\r\nSequence=%1\r\nEnd Stop\r\n\r\n"
                           "Start StopOpt=Stop %1\r\nLoaded=1\r\nEnd StopOpt\r\n\r\n")
                .arg(n)
                .arg(QLatin1String(stops[n][0]))
                .arg(QLatin1String(stops[n][1]))
                .arg(QLatin1String(stops[n][2]))
                .arg(QLatin1String(stops[n][3]));
    const QByteArray bytes = ReadBytes(path);
    // The text is UTF-16 little endian behind a byte order mark, which is cut off before decoding
    // because the expected text has none.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(QString(QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2))), expected);

    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // Show tells only stop from shaping point, so types do not all survive: 1102 comes back as 2,
    // and the last point, written as type 0, as the destination, 2. The first point stays 0 in
    // spite of Show=1.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"-512345|5212345|Start|0|", "100000|200000|Via|2|", "300000|400000|Shaping|0|",
                           "500000|600000|Swapped|2|", "700000|800000|End|2|"}));
    EXPECT_EQ(read.Auteur.Caption, "Ann");
    EXPECT_TRUE(files->CheckSize);
}

TEST_F(ProgramRoutes, CoPilotStopsFromElsewhere)
{
    // Stop 0 has neither address nor city and is called "Waypoint"; stop 1 has a blank address and
    // takes its trimmed city. Stop 2 has a longitude that is no number and is dropped. Stop 3
    // lacks its end line but still counts, and the "Longitude=5" inside its address must not
    // replace its real longitude.
    QString trip =
        "Data Version:3.0\r\nStart Trip=x\r\nEnd Trip\r\n\r\n"
        "Start Stop=Stop 0\r\nLongitude=4895321\r\nLatitude=-52379189\r\nAddress=\r\nCity=\r\nShow=1\r\n"
        "End Stop\r\n\r\n"
        "Start Stop=Stop 1\r\nLongitude=1000001\r\nLatitude=2000002\r\nAddress= \r\nCity= Paris \r\n"
        "Show=0\r\nEnd Stop\r\n\r\n"
        "Start Stop=Stop 2\r\nLongitude=1x0\r\nLatitude=2\r\nAddress=No position\r\nEnd Stop\r\n\r\n"
        "Start Stop=Stop 3\r\nLongitude=30\r\nLatitude=40\r\nAddress=Longitude=5|0 \r\nShow=1\r\n";
    // UTF-16 with an odd last byte, as a cut file ends.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    TFormMaps read{2};
    ASSERT_TRUE(Open(File("t.trp", "\xFF\xFE" + QByteArray(utf16(trip)) + "\x01"), read.ListView1,
                     read.ListView2, &read));
    // The last digit is cut, not rounded: -52379189 gives -5237918, where rounding would give
    // -5237919.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"489532|-5237918|Waypoint|0|", "100000|200000|Paris|0|", "3|4|Longitude=5_0|2|"}));
    EXPECT_EQ(read.Auteur.Caption, "");

    // The first text has no stop block; the second is a byte order mark and half a character. Its
    // length is given because it contains a zero byte, at which a plain C string would end.
    Refused("x.trp", {"Start Trip=x\r\nLongitude=10\r\n", QByteArray("\xFF\xFE\0", 3)});
}

// --- Every reader that counts its records

TEST_F(ProgramRoutes, CancelAfterThreeRecordsKeepsThemAndEndsTheOpening)
{
    // The hook runs with the number of records read so far and sets the stop flag at the third, as
    // a cancel in the middle of the import. All four readers below share this one hook.
    formats->frame().afterRecord = [&](int read) {
        if (read == 3)
            state.StopImport.Tag = 1;
    };
    QByteArray pcx = "H  SOFTWARE NAME & VERSION\r\nH  IDNT   LATITUDE    LONGITUDE    DESCRIPTION\r\n", rte,
               fresh = "<?xml version=\"1.0\"?><route>", bcr = "[client]\r\n[coordinates]\r\n";
    // Five records in each format, so that two remain unread when the flag is set at three.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The spaces count: this format is read by column, so name, latitude, longitude and
        // description must stand under their headings.
        pcx += "W  00" + n + "    N5" + n + "         E4           P" + n + "\r\n";
        rte += "[P" + n + "|][0][10]|||4|5" + n + "||\r\n";
        fresh += "<point><name>P" + n + "</name><x>4</x><y>5" + n + "</y></point>";
        // The description section stays empty, so the points are named by their keys, P1 to P5,
        // like those of the other formats.
        bcr += "P" + n + "=1000,200" + n + "\r\n";
    }
    const std::pair<const char *, QByteArray> files[] = {{"c.wpt", pcx},
                                                         {"c.rte", rte},
                                                         {"c.freshroute", fresh + "</route>"},
                                                         {"c.bcr", bcr + "[description]\r\n"}};
    for (const auto &[name, bytes] : files) {
        TListView L1, L2;
        // A cancelled opening reports false, yet the points read so far stay in the lists.
        EXPECT_FALSE(Open(File(name, bytes), L1, L2, nullptr)) << name;
        // The third point is marked as the destination though two more records follow: the reader
        // finishes the shortened list as it would a whole one.
        EXPECT_EQ(Types(L1), (QStringList{"0:0", "0:0", "2:2"})) << name;
        EXPECT_EQ(L2.Captions(), (QStringList{"P1", "P2", "P3"})) << name;
        EXPECT_EQ(L2.Items(2).ImageIndex, 2) << name;
    }
}

// --- Points off the earth

TEST_F(ProgramRoutes, PointsOffTheEarthAreDroppedAndMedionMetresStayFinite)
{
    // Points at 90, 92.5 and 52 degrees north (and one at 200 degrees east) in
    // each route text: the pole and 52 degrees are read, the others are not.
    const QByteArray ozi = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                           "R,0,TOUR,,\r\n";
    const auto oziPoint = [](const QByteArray &name, const QByteArray &lat, const QByteArray &lon) {
        return "W,0,1,1," + name + "," + lat + "," + lon + ",,0,1,3,0,65535,,0,0\r\n";
    };
    const auto pcxPoint = [](const QByteArray &name, const QByteArray &lat, const QByteArray &lon) {
        // Padded to fixed widths because this format is read by column; the name comes again at
        // the end as the description.
        return "W  " + name.leftJustified(7, ' ') + lat.leftJustified(12, ' ') + lon.leftJustified(13, ' ') +
               "01-JAN-99 00:00:00 -9999  " + name + "\r\n";
    };
    // The same four points in each text. Pole lies exactly on the limit of 90 degrees and must
    // stay; Beyond fails by its latitude and East by its longitude. Home comes last, to show that
    // reading goes on after a point left out.
    const std::pair<const char *, QByteArray> files[] = {
        {"o.rte", ozi + oziPoint("Pole", "90", "7") + oziPoint("Beyond", "92.5", "7") +
                      oziPoint("East", "52", "200") + oziPoint("Home", "52", "7")},
        {"n.rte", "[Pole|][10]|||7|90||\r\n[Beyond|][10]|||7|92.5||\r\n[East|][10]|||200|52||\r\n"
                  "[Home|][10]|||7|52||\r\n"},
        {"p.wpt", "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\nH  R DATUM\r\nM  G WGS 84\r\n"
                  "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n" +
                      pcxPoint("Pole", "N90.0", "E007.0") + pcxPoint("Beyond", "N92.5", "E007.0") +
                      pcxPoint("East", "N52.0", "E200.0") + pcxPoint("Home", "N52.0", "E007.0")},
        {"m.wpt", "#tms-marker\r\n+007,90,Pole\r\n+007,92.5,Beyond\r\n200,52,East\r\n7,52,Home\r\n"},
        {"f.freshroute", "<?xml version=\"1.0\"?><route><point><name>Pole</name><x>7</x><y>90</y></point>"
                         "<point><name>Beyond</name><x>7</x><y>92.5</y></point>"
                         "<point><name>East</name><x>200</x><y>52</y></point>"
                         "<point><name>Home</name><x>7</x><y>52</y></point></route>"},
        {"d.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tour>\n"
                  "<destination><city name=\"Pole\"/><coordinate latitude=\"90\" longitude=\"7\"/></destination>\n"
                  "<destination><city name=\"Beyond\"/><coordinate latitude=\"92.5\" longitude=\"7\"/>"
                  "</destination>\n<destination><city name=\"East\"/><coordinate latitude=\"52\" "
                  "longitude=\"200\"/></destination>\n<destination><city name=\"Home\"/><coordinate "
                  "latitude=\"52\" longitude=\"7\"/></destination>\n</tour>\n"},
    };
    for (const auto &[name, bytes] : files) {
        TListView L1, L2;
        const QString path = File(name, bytes);
        ScriptedDialogs dialogs;
        // Both kinds of bad point are counted together in one message.
        dialogs.expectMessage("2 points of the file \"" + path + "\" lie off the earth", MsgBox::IdOk);
        // Leaving points out is no failure: the opening still succeeds with the two that remain.
        EXPECT_TRUE(Open(path, L1, L2, nullptr)) << name;
        EXPECT_EQ(L2.Captions(), (QStringList{"Pole", "Home"})) << name;
        EXPECT_TRUE(L1.Count() == 2 && L1.Items(0).Caption.startsWith("700000|9000000|") &&
                    L1.Items(1).Caption.startsWith("700000|5200000|"))
            << name << " " << L1.Captions().join(' ').toStdString();
    }

    // The poles are written at the Mercator limit, as far north or south as
    // 180 degrees lie east.
    Document({"700000|9000000|North|0|", "700000|-9000000|South|2|"});
    const QString path = folder.filePath("poles.xml");
    ASSERT_TRUE(formats->Write(FileFormatRow(".xml"), path));
    const QByteArray bytes = ReadBytes(path);
    // Half the earth's circumference on a sphere of 6,371 km radius: 6371000 * pi is about
    // 20,015,087 m, which is also the value for 180 degrees of longitude.
    EXPECT_TRUE(bytes.contains("Latitude=\"20015087\" Country=\"0\" City=\"North\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Latitude=\"-20015087\" Country=\"0\" City=\"South\"")) << bytes.toStdString();
}

} // namespace
