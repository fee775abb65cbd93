// Points off the earth (a latitude beyond 90 degrees, a longitude beyond 180)
// in a file of every format that can hold one, opened through File > Open:
// the good points around them all come, those off the earth are left out and
// one message says how many; CSV and GPI files keep the points after their
// bad line. The document saved again in every format reopens with the same
// points.
#include "FormatsServices.h"
#include "GpiWriter.h"
#include "ImportDialogs.h"
#include "PoiBitmap.h"

#include "OpenInTabFixture.h"

#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "UtmMercator.h"
#include "ZipArchive.h"

#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>

#include <cmath>

namespace {

// The points of the fixtures in file order: three on the earth around two
// off it. A format that cannot hold a longitude of 200 degrees (its unit
// wraps or stops at 180) leaves that one out.
struct EarthPlace
{
    QByteArray name;
    double lat, lon;
    // The texts a decimal format writes in place of the numbers, when set.
    QByteArray latText = {}, lonText = {};
};
const EarthPlace kA{"A", 52, 7}, kLat95{"Lat95", 95, 7}, kB{"B", 52.5, 7.5}, kLon200{"Lon200", 52, 200}, kC{"C", 53, 8};
const QList<EarthPlace> kBoth{kA, kLat95, kB, kLon200, kC};
const QList<EarthPlace> kLat95Only{kA, kLat95, kB, kC};
const QList<EarthPlace> kLon200Only{kA, kB, kLon200, kC};
const QList<EarthPlace> kGood{kA, kB, kC};
// Coordinates the point line's 32-bit integer cannot hold (beyond some
// 21,474 degrees) and texts that are no finite number: as far off the earth
// as 95 degrees, not at 0.
const EarthPlace kHuge{"Huge", 0, 7, "30000.5"}, kMinus{"Minus", 52, 0, {}, "-99999"}, kNaN{"NaN", 0, 7, "nan"},
    kInf{"Inf", 52, 0, {}, "-inf"}, kOver{"Over", 0, 7, "1e400"};
const QList<EarthPlace> kTooLarge{kA, kHuge, kB, kMinus, kNaN, kInf, kOver, kC};
// A CSV file holds only plain decimal numbers.
const QList<EarthPlace> kTooLargeDecimals{kA, kHuge, kB, kMinus, kC};

QByteArray Degrees(double value)
{
    return QByteArray::number(value, 'f', 5);
}

QByteArray Lat(const EarthPlace &p)
{
    return p.latText.isEmpty() ? Degrees(p.lat) : p.latText;
}

QByteArray Lon(const EarthPlace &p)
{
    return p.lonText.isEmpty() ? Degrees(p.lon) : p.lonText;
}

qint32 Hundred000ths(double degrees)
{
    return qint32(std::lround(degrees * 100000));
}

QByteArray LittleEndian(qint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(value) >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray EarthItinerary(const QList<EarthPlace> &places)
{
    QByteArrayList lines;
    for (const EarthPlace &p : places)
        lines << QByteArray::number(Hundred000ths(p.lon)) + '|' + QByteArray::number(Hundred000ths(p.lat)) + '|' +
                     p.name + "|0|";
    return lines.join("\r\n");
}

QByteArray PoiFile(const QList<EarthPlace> &places)
{
    QByteArray bytes;
    for (const EarthPlace &p : places)
        bytes += '\x02' + LittleEndian(qint32(14 + p.name.size())) + LittleEndian(Hundred000ths(p.lon)) +
                 LittleEndian(Hundred000ths(p.lat)) + p.name + '\0';
    return bytes;
}

QByteArray EarthCsv(const QList<EarthPlace> &places)
{
    QByteArray text = "\r\n";
    for (const EarthPlace &p : places)
        text += Lon(p) + ',' + Lat(p) + ",\"" + p.name + "\"\r\n";
    return text;
}

QByteArray Gpi(const QList<EarthPlace> &places)
{
    QStringList lines;
    for (const EarthPlace &p : places)
        lines << QString("%1|%2|%3|0|").arg(Hundred000ths(p.lon)).arg(Hundred000ths(p.lat)).arg(p.name);
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(Qt::red);
    return SaveGPI_("t", lines, Bmp8Bit(picture), GpiSound());
}

QByteArray EarthGpx(const QList<EarthPlace> &places)
{
    QByteArray text = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">";
    for (const EarthPlace &p : places)
        text += "<wpt lat=\"" + Lat(p) + "\" lon=\"" + Lon(p) + "\"><name>" + p.name + "</name></wpt>";
    return text + "</gpx>";
}

// A route whose names count its points ("1 A", "2 Lat95", ...): the counts
// go, also after a point left out.
QByteArray NumberedGpxRoute(const QList<EarthPlace> &places)
{
    QByteArray text = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><name>R</name>";
    int n = 0;
    for (const EarthPlace &p : places)
        text += "<rtept lat=\"" + Lat(p) + "\" lon=\"" + Lon(p) + "\"><name>" +
                QByteArray::number(++n) + ' ' + p.name + "</name></rtept>";
    return text + "</rte></gpx>";
}

QByteArray EarthKml(const QList<EarthPlace> &places)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document>";
    for (const EarthPlace &p : places)
        text += "<Placemark><name>" + p.name + "</name><Point><coordinates>" + Lon(p) + ',' + Lat(p) +
                ",0</coordinates></Point></Placemark>\r\n";
    return text + "</Document></kml>\r\n";
}

QByteArray OziRoute(const QList<EarthPlace> &places)
{
    QByteArray text = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\nR,0,TOUR,,\r\n";
    int n = 0;
    for (const EarthPlace &p : places) {
        ++n;
        text += "W,0," + QByteArray::number(n) + ',' + QByteArray::number(n) + ',' + p.name + ',' + Lat(p) +
                ',' + Lon(p) + ",,0,1,3,0,65535,,0,0\r\n";
    }
    return text;
}

QByteArray NavigonRoute(const QList<EarthPlace> &places)
{
    QByteArray text;
    for (const EarthPlace &p : places)
        text += '[' + p.name + "|][10]|||" + Lon(p) + '|' + Lat(p) + "||\r\n";
    return text;
}

QByteArray PcxWaypoints(const QList<EarthPlace> &places)
{
    QByteArray text = "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\nH  R DATUM\r\nM  G WGS 84\r\n"
                      "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n";
    for (const EarthPlace &p : places)
        text += "W  " + p.name.leftJustified(7, ' ') + ("N" + Lat(p)).leftJustified(12, ' ') +
                ("E" + Lon(p)).leftJustified(13, ' ') + "01-JAN-99 00:00:00 -9999  " + p.name + "\r\n";
    return text;
}

QByteArray Freshroute(const QList<EarthPlace> &places)
{
    QByteArray text = "<?xml version=\"1.0\"?><route>";
    for (const EarthPlace &p : places)
        text += "<point><name>" + p.name + "</name><x>" + Lon(p) + "</x><y>" + Lat(p) + "</y></point>";
    return text + "</route>";
}

QByteArray MedionTour(const QList<EarthPlace> &places)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tour>\n";
    for (const EarthPlace &p : places)
        text += "<destination><city name=\"" + p.name + "\"/><coordinate latitude=\"" + Lat(p) +
                "\" longitude=\"" + Lon(p) + "\"/></destination>\n";
    return text + "</tour>\n";
}

QByteArray CoPilotTrip(const QList<EarthPlace> &places)
{
    QString trip = "Data Version:2.14.6.1\r\nStart Trip=t\r\nEnd Trip\r\n\r\n";
    int n = 0;
    for (const EarthPlace &p : places)
        trip += QString("Start Stop=Stop %1\r\nLongitude=%2\r\nLatitude=%3\r\nAddress=%4\r\nCity=\r\nShow=1\r\n"
                        "End Stop\r\n\r\n")
                    .arg(n++)
                    .arg(std::lround(p.lon * 1000000))
                    .arg(std::lround(p.lat * 1000000))
                    .arg(QString::fromLatin1(p.name));
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    return "\xFF\xFE" + QByteArray(utf16(trip));
}

// Marco Polo stations in Mercator metres, which hold no latitude beyond the
// poles.
QByteArray MarcoPoloRoute(const QList<EarthPlace> &places)
{
    QByteArray coordinates, names;
    int n = 0;
    for (const EarthPlace &p : places) {
        const QByteArray key = "STATION" + QByteArray::number(++n);
        coordinates += key + '=' + MercatorFromLon(Hundred000ths(p.lon)).toLatin1() + ',' +
                       MercatorFromLat(Hundred000ths(p.lat)).toLatin1() + "\r\n";
        names += key + '=' + p.name + "\r\n";
    }
    return "[CLIENT]\r\nREQUEST=TRUE\r\n[COORDINATES]\r\n" + coordinates + "[DESCRIPTION]\r\n" + names;
}

// A motorcycle navigator's tour: a delivery package whose points are all
// to be visited.
QByteArray TourPackage(const QList<EarthPlace> &places)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DeliveryPackage xmlns=\"x\">\n"
                     " <GuidedTour><Routes><Route><Destination>9</Destination>\n";
    int n = 0;
    for (const EarthPlace &p : places)
        xml += "  <WayPoint><Id>" + QByteArray::number(++n) +
               "</Id><Locations><Location><Address><ParsedAddress><ParsedStreetAddress><ParsedStreetName>"
               "<StreetName>" +
               p.name +
               "</StreetName></ParsedStreetName></ParsedStreetAddress></ParsedAddress></Address><GeoPosition>"
               "<Latitude>" +
               Lat(p) + "</Latitude><Longitude>" + Lon(p) +
               "</Longitude></GeoPosition></Location></Locations><Importance>always</Importance></WayPoint>\n";
    return xml + " <Criteria>0</Criteria></Route></Routes></GuidedTour></DeliveryPackage>\n";
}

class PointsOffTheEarth : public OpenInTab
{
protected:
    void SetUp() override
    {
        OpenInTab::SetUp();
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        // The tour writer works in the data folder, beside the navigator's picture.
        ASSERT_TRUE(QFile::copy(VEXA_DATA_DIR "/bmw.png", PadDocCaption + "bmw.png"));
    }

    // The message of a file with points left out.
    static QString Told(const QString &path, int count)
    {
        return count == 1 ? "One point of the file \"" + path + "\" lies off the earth"
                          : QString("%1 points of the file \"%2\" lie off the earth").arg(count).arg(path);
    }

    // File > Open of the file: with points left out, their message once.
    // A database of one track first asks which track to take, a foreign
    // tour which points: the first offered is taken.
    void OpenFile(const QString &path, int leftOut, const char *asks = nullptr)
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path);
        if (asks) {
            dialogs.expectModal(asks, [](QObject *dialog) {
                if (dialog->objectName() == "FormImportTracksGDB") {
                    auto *tracks = static_cast<TFormImportTracksGDB *>(dialog);
                    tracks->ListBox1->setCurrentRow(0);
                    tracks->Button1->click();
                    return tracks->result();
                }
                auto *kind = static_cast<TFormImportGPX *>(dialog);
                kind->Button1->click();
                return kind->result();
            });
        }
        if (leftOut > 0)
            dialogs.expectMessage(Told(path, leftOut), MsgBox::IdOk);
        files->M_File_OpenClick(nullptr);
    }

    // The open document holds the good points, in order; their names too
    // where the format keeps them.
    void ExpectGoodPoints(bool named, const QString &what)
    {
        const TFormMaps *doc = state.CurrentFormMaps;
        ASSERT_TRUE(doc) << what.toStdString();
        const QStringList lines = doc->ListView1.Captions();
        ASSERT_EQ(lines.size(), kGood.size()) << what.toStdString() << ": " << lines.join(' ').toStdString();
        for (int i = 0; i < kGood.size(); ++i) {
            TPointLine point;
            ASSERT_TRUE(ReadPointLine(lines[i], &point)) << lines[i].toStdString();
            // Garmin units and Mercator metres come back within a metre or two.
            EXPECT_NEAR(point.Lat.toInt(), Hundred000ths(kGood[i].lat), 2) << what.toStdString() << " #" << i;
            EXPECT_NEAR(point.Lon.toInt(), Hundred000ths(kGood[i].lon), 2) << what.toStdString() << " #" << i;
        }
        if (named) {
            EXPECT_EQ(doc->ListView2.Captions(), (QStringList{"A", "B", "C"})) << what.toStdString();
        }
    }

    void CloseDocument()
    {
        if (state.CurrentFormMaps)
            tabs.RemoveTab(state.CurrentFormMaps->Tag);
    }

    // The tour of the places packed as the navigator's archive.
    bool PackTour(const QString &tour, const QList<EarthPlace> &places)
    {
        const QString packing = folder + "packing";
        QDir().mkpath(packing);
        WriteBytes(packing + "/t.xml", TourPackage(places));
        QProcess tar;
        tar.setWorkingDirectory(packing);
        tar.start("tar", {"-czf", tour, "t.xml"});
        return tar.waitForFinished(30000) && tar.exitCode() == 0;
    }
};

TEST_F(PointsOffTheEarth, EveryReaderLeavesThemOutAndSaysHowManyOnce)
{
    const QString gdb = folder + "t.gdb";
    {
        // GPSBabel keeps a track point at 95 degrees (and stops a longitude
        // at 180).
        QByteArray track = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>T</name><trkseg>";
        for (const EarthPlace &p : kLat95Only)
            track += "<trkpt lat=\"" + Lat(p) + "\" lon=\"" + Lon(p) + "\"></trkpt>";
        const QString gpx = File("track.gpx", track + "</trkseg></trk></gpx>");
        Babel({"-i", "gpx", "-f", gpx, "-o", "gdb,ver=3", "-F", gdb});
        ASSERT_TRUE(QFileInfo::exists(gdb));
    }
    const QString vxr = folder + "t.vxr";
    ASSERT_TRUE(WriteZipArchive(vxr, {{"t.vx_", EarthItinerary(kBoth) + "\r\n0|\r\nO"},
                                      {"WaypointNotes.txt", "Note A\r\nNote Lat95\r\nNote B\r\nNote Lon200\r\nNote C"},
                                      {"Sounds.txt", "1_a.wav\r\n2_lat95.wav\r\n3_b.wav"}}));
    const QString vxp = folder + "t.vxp";
    ASSERT_TRUE(WriteZipArchive(vxp, {{"t.vxr", EarthItinerary(kBoth) + "\r\n0|\r\nO"}}));
    const QString tour = folder + "t.tar.gz";
    ASSERT_TRUE(PackTour(tour, kBoth));

    const struct
    {
        QString path;
        int leftOut;
        bool named; // the format keeps the names
        const char *asks = nullptr;
    } cases[] = {
        {File("t.itn", EarthItinerary(kBoth)), 2, true},
        {File("t.ov2", PoiFile(kBoth)), 2, true},
        {vxr, 2, true},
        {vxp, 2, true},
        {File("t.csv", EarthCsv(kBoth)), 2, true},
        {File("t.gpi", Gpi(kLat95Only)), 1, true},
        {File("t.gpx", EarthGpx(kBoth)), 2, true},
        {File("numbered.gpx", NumberedGpxRoute(kBoth)), 2, true},
        {File("t.kml", EarthKml(kBoth)), 2, true},
        {File("ozi.rte", OziRoute(kBoth)), 2, true},
        {File("navigon.rte", NavigonRoute(kBoth)), 2, true},
        {File("t.wpt", PcxWaypoints(kBoth)), 2, true},
        {File("t.freshroute", Freshroute(kBoth)), 2, true},
        {File("t.xml", MedionTour(kBoth)), 2, true},
        {File("t.trp", CoPilotTrip(kBoth)), 2, true},
        {File("t.bcr", MarcoPoloRoute(kLon200Only)), 1, true},
        {gdb, 1, false, "FormImportTracksGDB"},
        {tour, 2, true, "FormImportGPX"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        OpenFile(c.path, c.leftOut, c.asks);
        ExpectGoodPoints(c.named, c.path);
        if (c.path == vxr) {
            // Each note and sound stays with its point.
            EXPECT_EQ(state.CurrentFormMaps->ListViewNotes.Captions(), (QStringList{"Note A", "Note B", "Note C"}));
            EXPECT_EQ(state.CurrentFormMaps->ListViewSounds.Captions(),
                      (QStringList{"a.wav*250", "b.wav*250", ""}));
        }
        CloseDocument();
    }

    // A file in the temporary folder opens from a copy in the data folder;
    // the message names the file the user opened.
    const QString temporary = TestHome() + "/tmp/t.itn";
    WriteBytes(temporary, EarthItinerary(kBoth));
    OpenFile(temporary, 2);
    ExpectGoodPoints(true, temporary);
}

TEST_F(PointsOffTheEarth, NumbersThePointLineCannotHoldAreOffTheEarthNotAtZero)
{
    const QString tour = folder + "large.tar.gz";
    ASSERT_TRUE(PackTour(tour, kTooLarge));
    const int all = int(kTooLarge.size() - kGood.size());
    const struct
    {
        QString path;
        int leftOut;
        const char *asks = nullptr;
    } cases[] = {
        {File("large.csv", EarthCsv(kTooLargeDecimals)), 2},
        {File("large.gpx", EarthGpx(kTooLarge)), all},
        {File("numbered.gpx", NumberedGpxRoute(kTooLarge)), all},
        {File("large.kml", EarthKml(kTooLarge)), all},
        {File("ozi.rte", OziRoute(kTooLarge)), all},
        {File("navigon.rte", NavigonRoute(kTooLarge)), all},
        {File("large.wpt", PcxWaypoints(kTooLarge)), all},
        {File("large.freshroute", Freshroute(kTooLarge)), all},
        {File("large.xml", MedionTour(kTooLarge)), all},
        {tour, all, "FormImportGPX"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        OpenFile(c.path, c.leftOut, c.asks);
        ExpectGoodPoints(true, c.path);
        CloseDocument();
    }
}

// A planner database's route with a point off the earth, in every version:
// the route's header tells where its points begin, so the bad point is left
// out and counted, and the others come, the last as the destination.
TEST_F(PointsOffTheEarth, ADatabaseRouteLeavesOutItsPointOffTheEarth)
{
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        QByteArray route = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><name>R</name>";
        for (const EarthPlace &p : kLat95Only)
            route += "<rtept lat=\"" + Lat(p) + "\" lon=\"" + Lon(p) + "\"><name>" + p.name + "</name></rtept>";
        const QString gpx = File("route.gpx", route + "</rte></gpx>");
        const QString gdb = folder + QString("route%1.gdb").arg(version);
        Babel({"-i", "gpx", "-f", gpx, "-o", "gdb,ver=" + QString::number(version), "-F", gdb});
        ASSERT_TRUE(QFileInfo::exists(gdb));
        // GPSBabel writes 95 degrees as -85: the bytes of that latitude,
        // as its waypoint of the point holds them, become 95 degrees
        // again wherever they stand (the route's link points among them).
        QByteArray bytes = ReadBytes(gdb);
        const qsizetype nameEnd = bytes.indexOf(kLat95.name + '\0') + kLat95.name.size();
        const qsizetype textEnd = bytes.indexOf('\0', nameEnd + 5);
        ASSERT_GT(nameEnd, kLat95.name.size());
        ASSERT_GT(textEnd, nameEnd);
        const QByteArray written = bytes.mid(textEnd + 1 + 22, 4);
        ASSERT_GE(bytes.count(written), 3);
        bytes.replace(written, LittleEndian(qint32(std::lround(95 / 8.381905700766898e-08))));
        WriteBytes(gdb, bytes);
        OpenFile(gdb, 1, "FormImportTracksGDB");
        ExpectGoodPoints(true, gdb);
        CloseDocument();
    }
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "0");
}

TEST_F(PointsOffTheEarth, AFileWithOnlyPointsOffTheEarthOpensNothing)
{
    const QList<EarthPlace> bad{kLat95, kLon200};
    const struct
    {
        QString path;
        const char *refusal;
    } cases[] = {
        {File("bad.itn", EarthItinerary(bad)), "This is not a valid TomTom File!"},
        {File("bad.ov2", PoiFile(bad)), "This is not a valid POI file"},
        {File("bad.csv", EarthCsv(bad)), "does not contain any useful data"},
        {File("bad.gpi", Gpi({kLat95})), "This is not a valid POI file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int points = c.path.endsWith(".gpi") ? 1 : 2;
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(c.path)
            .expectMessage(c.refusal, MsgBox::IdOk)
            .expectMessage(Told(c.path, points), MsgBox::IdOk);
        files->M_File_OpenClick(nullptr);
        EXPECT_EQ(Numbers(), QList<int>{});
    }
}

// The route of a file with points off the earth, saved in every format and
// opened again: the same three points.
TEST_F(PointsOffTheEarth, EveryWriterGivesTheSamePointsBack)
{
    const QString itinerary = File("t.itn", EarthItinerary(kBoth));
    // No GPX version question; a KML file gives its points, not its line.
    WriteMyProfileString("Options", "GpxFormatAsk", "0");
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    const struct
    {
        int filter; // in the Save-as dialog
        const char *file;
    } writers[] = {
        {1, "s.vxr"},   {2, "s.vxp"},  {3, "s.itn"},        {4, "s.ov2"},         {5, "s.gpx"},  {6, "s.gpi"},
        {7, "s.kml"},   {8, "s.kmz"},  {9, "ozi.rte"},      {10, "s.rt2"},        {11, "navigon.rte"},
        {12, "s.freshroute"},          {13, "s.tar.gz"},    {14, "s.xml"},        {15, "s.trp"}, {16, "s.csv"},
    };
    for (const auto &w : writers) {
        SCOPED_TRACE(w.file);
        const QString saved = folder + w.file;
        OpenFile(itinerary, 2);
        {
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(saved, w.filter);
            files->M_File_SaveAsClick(nullptr);
        }
        CloseDocument();
        OpenFile(saved, 0);
        ExpectGoodPoints(true, saved);
        CloseDocument();
    }
}

} // namespace
