// The cloud account's operations with the fake companion: the requests they
// make, how they read the replies, the files they write and leave behind.

#include "CloudAccount.h"

#include "FolderPortableBackend.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "FakeCompanion.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The smallest reply that the operations below accept as success.
const QByteArray kOk = "{\"success\":true}";

// The route files' writers as far as the uploads use them: each writes a
// small file and remembers how it was asked.
class WritingRouteFiles : public ServicesRouteFiles
{
public:
    bool SaveGPX_TomTom(const QString &file, bool newFile, bool useTracks) override
    {
        // The base class records the call in its list, which the tests compare later. The file is
        // written here because the upload needs something on disk.
        ServicesRouteFiles::SaveGPX_TomTom(file, newFile, useTracks);
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write("<gpx/>") == 6;
    }
    bool SaveGPX(const QString &file, bool newFile, bool ignoreTracks) override
    {
        ServicesRouteFiles::SaveGPX(file, newFile, ignoreTracks);
        QFile out(file);
        // The content differs from that of SaveGPX_TomTom, so a test can tell from the bytes which
        // writer made a file. Success means that all 16 bytes were written.
        return out.open(QIODevice::WriteOnly) && out.write("<gpx>track</gpx>") == 16;
    }
};

class TrackingMapPage : public ServicesMapPage
{
public:
    // Two points as the map page reports them. A test empties this to play a document without
    // geometry.
    QString track = QStringLiteral("(52.1,4.1),(52.2,4.2)");
    QString getMyTracks(const TListView &list, bool force) override
    {
        ServicesMapPage::getMyTracks(list, force);
        return track;
    }
};

// Gives each test a fake companion that answers by action name and logs the requests, plus an
// account working on one open document. The account sees later changes to state and services, so
// tests steer it through them. It is declared after both and is therefore destroyed before them.
class CloudAccountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto routeFiles = std::make_unique<WritingRouteFiles>();
        // The plain pointer has to be taken before the move, after which services owns the object.
        // The same holds for the map page below.
        writers = routeFiles.get();
        services.RouteFiles.replace(std::move(routeFiles));
        auto mapPage = std::make_unique<TrackingMapPage>();
        page = mapPage.get();
        services.MapPage.replace(std::move(mapPage));
        // The document's Tag is its index into the per-tab arrays, so these must be grown to hold
        // entry 1 before an upload stores a track there.
        document.Tag = 1;
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &document;
    }

    FakeCompanion companion;
    FormVexaState state;
    Services services;
    TFormMaps document;
    WritingRouteFiles *writers = nullptr;
    TrackingMapPage *page = nullptr;
    // Without portable devices the uploads go through the companion. The MTP test builds its own
    // account with a device list.
    CloudAccount account{state, services, nullptr};
};

TEST_F(CloudAccountTest, TheCheckAsksOnlyWhenDueAndRestartsItsTimer)
{
    ScriptedDialogs dialogs;
    // TestConnectionNow is still 0, so no check is due. The account counts as connected and the
    // companion is not asked.
    EXPECT_TRUE(account.Nav4_IsConnected(true));
    EXPECT_TRUE(companion.calls().isEmpty());

    struct Case
    {
        QByteArray reply;
        bool connected;
        const char *shown; // a part of the message; empty: none
    };
    // An exception in the reply outweighs "success":true in the same text, and credential errors
    // are recognised in any letter case. Other errors show their reason with the e-mail address
    // replaced by ***. In the third case the text before the word Exception is cut off as well,
    // and what follows it is masked.
    const Case cases[] = {
        {"nl.vexa.CredentialEXCEPTION {\"success\":true}", false,
         "Connection with MyDrive not possible!\r\nCheck your user name and password."},
        {"NavCloudConnectionException: no route to host, user rider@example.org {\"success\":true}", false,
         "possible!\r\n\r\nReason:\r\nNavCloudConnectionException: no route to host, user *** {\"success\":true}"},
        {"at x.y(Main.java) java.lang.IllegalStateException: s3cret pass", false,
         "Reason:\r\nException: ***"},
        {kOk, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.constData());
        // Each round makes the check due again and stops the timer, so a running timer afterwards
        // proves that this call started it. A failure leaves TestConnectionNow at 1, and the next
        // call asks again.
        state.TestConnectionNow = 1;
        services.MainWindow->SetTimerEnabled("TimerCheckNavCloud", false);
        companion.reply("retrieve-favs", c.reply);
        if (*c.shown)
            dialogs.expectMessage(c.shown, MsgBox::IdOk);
        EXPECT_EQ(account.Nav4_IsConnected(true), c.connected);
        EXPECT_EQ(state.TestConnectionNow, c.connected ? 0 : 1);
        EXPECT_EQ(services.MainWindow->TimerEnabled("TimerCheckNavCloud"), c.connected);
    }
    // The two explanations exclude each other: a message either asks to check the login or gives
    // the technical reason.
    for (const QString &shown : dialogs.messagesShown())
        EXPECT_FALSE(shown.contains("Reason:") && shown.contains("Check your user name"));
    // A silent check says nothing.
    state.TestConnectionNow = 1;
    companion.reply("retrieve-favs", "CredentialException");
    EXPECT_FALSE(account.Nav4_IsConnected(false));
}

TEST_F(CloudAccountTest, FileNamesChooseTheOperation)
{
    // The cloud stores a route without its extension. "Tour.ITN" and "Tour.gpx" are therefore
    // looked up as "Tour" and give t1, while .kml is not cut off and "Tour.kml" finds t2.
    companion.reply("retrieve-tracks", "\"tracks\":[{id=t1}{name=Tour}{id=t2}{name=Tour.kml}]");
    companion.reply("delete-track", kOk);
    for (const char *name : {"Tour.ITN", "Tour.gpx", "Tour.kml"}) {
        // With an empty log, call 0 is the lookup of the list and call 1 the deletion by id.
        companion.clearLog();
        EXPECT_TRUE(account.Nav4_Delete(name)) << name;
        ASSERT_EQ(companion.calls().size(), 2);
        EXPECT_THAT(companion.calls()[1].action(),
                    ElementsAre("delete-track", QString(name) == "Tour.kml" ? "t2" : "t1"));
    }
    EXPECT_FALSE(account.Nav4_Delete("Other.gpx"));
    EXPECT_TRUE(account.Nav4_FileExists("Tour.itn"));
    // The extension may differ in case, but the name itself may not.
    EXPECT_FALSE(account.Nav4_FileExists("tour.itn"));

    const QString poi = companion.folder() + "/Route.OV2";
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(poi).open(QIODevice::WriteOnly);
    companion.reply("upload-poi", kOk);
    companion.clearLog();
    EXPECT_TRUE(account.Nav4_Upload(poi, false));
    // The extension .OV2 in capitals still leads to the POI upload rather than the track upload.
    EXPECT_THAT(companion.actions(), ElementsAre("upload-poi"));
}

TEST_F(CloudAccountTest, APoiSetWithAccentsGoesUpFromAnAccentFreeCopyThatIsRemoved)
{
    const QString folder = companion.folder() + "/My POIs";
    QDir().mkpath(folder);
    QFile file(folder + "/Cafés.ov2");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("poi bytes");
    file.close();
    // This file already has the name that the accent-free copy would get. A copy made beside the
    // source would overwrite it.
    QFile(folder + "/Cafes.ov2").open(QIODevice::WriteOnly); // the user's own, never touched
    companion.reply("upload-poi", kOk);
    EXPECT_TRUE(account.Nav4_POI_Upload(folder + "/Cafés.ov2"));
    ASSERT_EQ(companion.calls().size(), 1);
    // The copy is staged in the data folder, so the name sent is free of accents while the user's
    // folder stays as it was.
    EXPECT_THAT(companion.calls()[0].action(),
                ElementsAre("upload-poi", companion.dataFolder() + "TomTom/Cafes.ov2"));
    EXPECT_FALSE(QFile::exists(companion.dataFolder() + "TomTom/Cafes.ov2"));
    // Still empty, so "poi bytes" did not land in the user's file. The count below shows that
    // nothing was added next to it.
    EXPECT_EQ(QFileInfo(folder + "/Cafes.ov2").size(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    companion.reply("retrieve-pois", "{\"pois\":[{id=p1}{name=Cafes.ov2}]}");
    // The name asked for loses its accents too before it is compared, as the set was uploaded
    // under the plain name.
    EXPECT_TRUE(account.Nav4_POI_FileExists("Cafés.ov2"));
    companion.reply("retrieve-pois", "{\"success\":true}");
    EXPECT_EQ(account.Nav4_POI_GetFilesList(), "");
    EXPECT_FALSE(account.Nav4_POI_FileExists("Cafés.ov2"));
}

TEST_F(CloudAccountTest, APoiSetIsDownloadedOnlyFromASafeAddressUnderASafeName)
{
    TestHttpServer server;
    server.route("/p/17.ov2", TestHttpServer::Response::ok("ov2 bytes"));
    // The second entry has a valid id, so its refusal below comes from its name and not from a
    // failed lookup.
    companion.reply("retrieve-pois", "\"pois\":[{id=17}{name=Bars.ov2}{id=18}{name=../evil.ov2}]");
    companion.reply("download-poi", "{\"success\":true,\"url\":\"" + server.url("/p/17.ov2").toUtf8() + "\"}");
    // With an empty target the file goes to the TomTom folder inside the data folder, under its
    // name in the cloud.
    EXPECT_TRUE(account.Nav4_Download("Bars.ov2", ""));
    QFile file(companion.dataFolder() + "TomTom/Bars.ov2");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ov2 bytes");
    EXPECT_FALSE(account.Nav4_Download("../evil.ov2", ""));
    // Joined to the TomTom folder, "../evil.ov2" would end up exactly here, one level higher.
    EXPECT_FALSE(QFile::exists(companion.dataFolder() + "evil.ov2"));
    // The address in the reply is checked before anything is written: plain http to this host is
    // refused and the target file is not even created.
    companion.reply("download-poi", "{\"success\":true,\"url\":\"http://cdn.example.org/p/17.ov2\"}");
    EXPECT_FALSE(account.Nav4_Download("Bars.ov2", companion.folder() + "/other.ov2"));
    EXPECT_FALSE(QFile::exists(companion.folder() + "/other.ov2"));
}

TEST_F(CloudAccountTest, ARouteIsUploadedAsTheStagedGpxOfTheDocument)
{
    // Positions are whole numbers in hundred-thousandths of a degree, so 5200000 is 52.0.
    for (int i = 0; i < 3; ++i)
        document.ListView1.Add().Caption = "400000|5200000|P|0|";
    companion.reply("upload-track", kOk);
    // The folder in the argument need not exist. Its base name is used for the staged file, and
    // the content comes from the open document.
    EXPECT_TRUE(account.Nav4_Upload("/somewhere/My Ride.itn", false));
    const QString staged = companion.dataFolder() + "TomTom/My Ride.gpx";
    ASSERT_EQ(companion.calls().size(), 1);
    EXPECT_THAT(companion.calls()[0].action(), ElementsAre("upload-track", staged));
    // Unlike the copy of a POI set, the staged route stays on disk after the upload.
    EXPECT_TRUE(QFile::exists(staged));
    // The upload fetches the geometry from the map page and keeps it with the document. The last
    // argument, true, asks the writer to include the tracks.
    EXPECT_EQ(state.PerTab[1].myGPXTracks, page->track);
    EXPECT_THAT(services.RouteFiles->calls, ElementsAre("SaveGPX_TomTom(" + staged + ", false, true)"));

    // No geometry, tracks off: the route alone.
    state.PerTab[1].myGPXTracks.clear();
    page->track.clear();
    WriteMyProfileString("Options", "UseTracks", "0");
    services.RouteFiles->calls.clear();
    EXPECT_TRUE(account.Nav4_Upload("/somewhere/My Ride.itn", false));
    EXPECT_THAT(services.RouteFiles->calls, ElementsAre("SaveGPX_TomTom(" + staged + ", false, false)"));
    // The setting lives outside the fixture, so it is reset by hand to keep it from reaching other
    // tests.
    WriteMyProfileString("Options", "UseTracks", "");
}

TEST_F(CloudAccountTest, DownloadedCoordinatesLoseTheirLastDigit)
{
    companion.reply("retrieve-tracks", "\"tracks\":[{id=t7}{name=Ride}]");
    // The service counts in millionths of a degree, the program in hundred-thousandths. The last
    // digit is cut and not rounded: 52123456 becomes 52.12345, where rounding would give 52.12346.
    companion.reply("download-track", "{\"success\":true,\"route\":[{lat=52123456}{lon=4987654}]}");
    const QString target = companion.folder() + "/one.gpx";
    ASSERT_TRUE(account.Nav4_Download("Ride.itn", target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<rtept lat=\"52.12345\" lon=\"4.98765\">"));
}

TEST_F(CloudAccountTest, ARouteWithoutPointsWritesNothing)
{
    companion.reply("retrieve-tracks", "\"tracks\":[{id=t7}{name=Ride}]");
    // A reply without a route and one with an empty route both succeed at the service, yet the
    // download fails and leaves no empty GPX behind.
    for (const QByteArray &reply : {QByteArray("{\"success\":true}"), QByteArray("{\"success\":true,\"route\":[]}")}) {
        companion.reply("download-track", reply);
        EXPECT_FALSE(account.Nav4_Download("Ride.gpx", ""));
        EXPECT_FALSE(QFile::exists(companion.dataFolder() + "TomTom/Ride.gpx"));
    }
}

// Builds the exact bytes of a download with n points, as a route or as a track. It follows the
// formulas of the replies made in the test below, so both have to change together.
QByteArray ExpectedGpx(int n, bool track)
{
    // The comparison includes the UTF-8 byte order mark, the CRLF line ends and the lack of a line
    // break after the closing tag.
    QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<gpx version=\"1.0\" creator=\"TomTom MyDrive - https://mydrive.tomtom.com\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/0\" "
                      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
                      "http://www.topografix.com/GPX/1/0/gpx.xsd\">\r\n"
                      "<time>2026-02-03T08:05:07Z</time>\r\n";
    text += track ? "<trk>\r\n<name>Ride</name>\r\n<trkseg>\r\n" : "<rte>\r\n  <name>Ride</name>\r\n";
    for (int i = 0; i < n; ++i) {
        // For i = 1 this gives 5000100 / 100000 = 50.00100, and the longitude 400200 / 100000 =
        // 4.00200.
        const QByteArray lat = QByteArray::number((5000000 + 100 * i) / 100000.0, 'f', 5);
        const QByteArray lon = QByteArray::number((400000 + 200 * i) / 100000.0, 'f', 5);
        if (track) {
            text += "<trkpt lat=\"" + lat + "\" lon=\"" + lon + "\"><ele>0.000000</ele></trkpt>\r\n";
        } else {
            text += "  <rtept lat=\"" + lat + "\" lon=\"" + lon + "\">\r\n    <name>WayPoint</name>\r\n  </rtept>\r\n";
        }
    }
    text += track ? "</trkseg>\r\n</trk>\r\n</gpx>" : "</rte>\r\n</gpx>";
    return text;
}

// The points GPSBabel reads from a file, as "lat,lon" lines.
QStringList PointsByGpsBabel(const QString &file, bool track)
{
    QProcess babel;
    babel.start("gpsbabel", {track ? "-t" : "-r", "-i", "gpx", "-f", file, "-o", "unicsv", "-F", "-"});
    // A failure comes back as a single line, so the caller's check of the count fails and prints
    // the reason.
    if (!babel.waitForFinished(30000) || babel.exitCode() != 0)
        return {"gpsbabel failed: " + QString::fromUtf8(babel.readAllStandardError())};
    QStringList lines = QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    const QStringList header = lines.takeFirst().trimmed().split(',');
    // The columns are found by their headings, not by position. A missing heading gives -1, for
    // which value() returns an empty string instead of failing.
    const qsizetype lat = header.indexOf("Latitude"), lon = header.indexOf("Longitude");
    QStringList points;
    for (const QString &line : lines) {
        const QStringList fields = line.trimmed().split(',');
        points.append(fields.value(lat) + ',' + fields.value(lon));
    }
    return points;
}

TEST_F(CloudAccountTest, HundredPointsAreARouteAndHundredAndOneATrackByteForByte)
{
    // 9:05:07 in a zone one hour ahead of UTC must appear as 08:05:07Z in the file.
    account.setClock([] { return QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7), QTimeZone(3600)); });
    // The two sides of the limit: 100 points are still written as a route, 101 as a track.
    for (const int n : {100, 101}) {
        SCOPED_TRACE(n);
        companion.reply("retrieve-tracks", "\"tracks\":[{id=t7}{name=Ride}]");
        QByteArray reply = "{\"success\":true,\"route\":[";
        // The added 9 is the digit that must be cut: 50001009 becomes 50.00100, while rounding
        // would give 50.00101. The comma left after the last point must not disturb the reading.
        for (int i = 0; i < n; ++i)
            reply += "{lat=" + QByteArray::number(50000000 + 1000 * i + 9) + "}{lon=" +
                     QByteArray::number(4000000 + 2000 * i + 9) + "},";
        companion.reply("download-track", reply + "]}");
        const QString target = companion.folder() + QString("/Ride%1.gpx").arg(n);
        ASSERT_TRUE(account.Nav4_Download("Ride.gpx", target));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), ExpectedGpx(n, n > 100));

        QStringList expected;
        for (int i = 0; i < n; ++i)
            expected.append(QString::number((5000000 + 100 * i) / 100000.0, 'f', 5) + ',' +
                            QString::number((400000 + 200 * i) / 100000.0, 'f', 5));
        // An independent reader has to find the same points, which shows that the file is usable
        // and not merely equal to the expected text.
        const QStringList read = PointsByGpsBabel(target, n > 100);
        // This has to stop the test on a mismatch, because the loop below indexes read up to n.
        ASSERT_EQ(read.size(), n) << read.value(0).toStdString();
        for (int i = 0; i < n; ++i) {
            const QStringList got = read[i].split(',');
            const QStringList want = expected[i].split(',');
            ASSERT_EQ(got.size(), 2) << read[i].toStdString();
            // Compared as numbers, so the count of digits that gpsbabel prints does not matter.
            EXPECT_DOUBLE_EQ(got[0].toDouble(), want[0].toDouble());
            EXPECT_DOUBLE_EQ(got[1].toDouble(), want[1].toDouble());
        }
    }
}

TEST_F(CloudAccountTest, RouteAndPointNamesAreEscapedInTheGpx)
{
    // The ampersand must be replaced before the other characters. Otherwise the one in &lt; would
    // be escaped again and give &amp;lt;.
    const QString text =
        CloudAccount::GpxText({"400000|5200000|A <b> & \"c\"|2|"}, "R&D <1>", QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(text.contains("  <name>R&amp;D &lt;1&gt;</name>"));
    EXPECT_TRUE(text.contains("    <name>A &lt;b&gt; &amp; &quot;c&quot;</name>"));
}

TEST_F(CloudAccountTest, LinesWithoutAPositionGiveNoPointInTheGpx)
{
    // Two of the five lines survive. The others have text in place of a number, a value of
    // 999.99999 degrees, and no fields at all. Dropping the second also keeps its quote marks from
    // opening a new attribute in the rtept tag.
    const QString text = CloudAccount::GpxText({"400000|5200000|Good|2|", "1\" onload=\"x|5200000|Bad|0|",
                                                "400000|99999999|Far|0|", "|||", "410000|5210000|End|3|"},
                                               "R", QDateTime::currentDateTimeUtc());
    EXPECT_EQ(text.count("<rtept"), 2) << text.toStdString();
    EXPECT_FALSE(text.contains("onload"));
    EXPECT_FALSE(text.contains("Far"));
}

TEST_F(CloudAccountTest, Favourites)
{
    companion.reply("add-fav", kOk);
    EXPECT_TRUE(account.Nav4_FAV_Upload("München Straße", "52.12345", "-4.5", true));
    // Accents are removed from the name, with ß becoming a single s. Degrees are sent in
    // millionths, so 52.12345 turns into 52123450 and -4.5 into -4500000.
    EXPECT_THAT(companion.calls().last().action(), ElementsAre("add-fav", "Munchen Strase", "52123450", "-4500000"));

    companion.reply("retrieve-favs", "{\"success\":true,\"favorites\":[{id=f1}{name=A\\/B}{lat=52123456}"
                                     "{lon=4123456}{id=f2}{name=Pompe}{lat=1}{lon=2}]}");
    // Entries are enclosed by ::: and their fields parted by ***, in the order name, id, latitude,
    // longitude. The escaped slash is restored, and a latitude of 1 millionth is cut to 0.00000.
    EXPECT_EQ(account.Nav4_FAV_GetList(false), ":::A/B***f1***52.12345***4.12345:::Pompe***f2***0.00000***0.00000:::");
    EXPECT_TRUE(account.Nav4_FAV_Exists("A/B"));
    EXPECT_FALSE(account.Nav4_FAV_Exists("a/b"));
    companion.reply("delete-fav", kOk);
    // Deleting ignores the case of the name, whereas the check for existence above does not.
    EXPECT_TRUE(account.Nav4_FAV_Delete("pompe"));
    EXPECT_THAT(companion.calls().last().action(), ElementsAre("delete-fav", "f2"));
    companion.clearLog();
    EXPECT_FALSE(account.Nav4_FAV_Delete("Pompé"));
    // The accent does not match "Pompe", so the list was fetched but no deletion was sent.
    EXPECT_THAT(companion.actions(), ElementsAre("retrieve-favs"));
}

TEST_F(CloudAccountTest, AFailedFavouritesRequestIsNoEmptyAccount)
{
    // The list starts with content to show that a successful but empty answer replaces it.
    QString list = "old";
    companion.reply("retrieve-favs", "{\"success\":true,\"favorites\":[]}");
    EXPECT_TRUE(account.Nav4_FAV_ReadList(&list));
    EXPECT_TRUE(list.isEmpty());
    companion.reply("retrieve-favs", "{\"success\":true,\"favorites\":[{id=f1}{name=A}{lat=1}{lon=2}]}");
    EXPECT_TRUE(account.Nav4_FAV_ReadList(&list));
    EXPECT_EQ(list, ":::A***f1***0.00000***0.00000:::");
    companion.reply("retrieve-favs", "NavCloudConnectionException: no route to host");
    // The return value separates a failed request from an account without favourites, since the
    // list is empty in both cases. The entry read just before must not survive the failure.
    EXPECT_FALSE(account.Nav4_FAV_ReadList(&list));
    EXPECT_TRUE(list.isEmpty());
    // Now the connection check is due as well, and a refused login is reported as a failure too.
    state.TestConnectionNow = 1;
    companion.reply("retrieve-favs", "CredentialException");
    EXPECT_FALSE(account.Nav4_FAV_ReadList(&list));
}

TEST_F(CloudAccountTest, HomeAndWork)
{
    companion.reply("retrieve-home", "{\"success\":true,\"favorites\":[]}");
    EXPECT_EQ(account.Nav4_FAV_getHOME(), "");
    companion.reply("retrieve-home", "java.net.UnknownHostException: api");
    // An error and a home that was not set give the same empty text, so the caller cannot tell
    // them apart here.
    EXPECT_EQ(account.Nav4_FAV_getHOME(), "");
    companion.reply("retrieve-work", "{\"success\":true,\"favorites\":[{name=Kantoor}{lat=51000009}{lon=5000009}]}");
    // The result is name, latitude and longitude, each closed by a bar. The ninth millionth is
    // cut, so 51000009 reads 51.00000.
    EXPECT_EQ(account.Nav4_FAV_getWORK(), "Kantoor|51.00000|5.00000|");
    companion.reply("set-home", kOk);
    EXPECT_TRUE(account.Nav4_FAV_setHOME("Thuis é", "52.1", "4.2"));
    // The name of home keeps its accent, unlike that of an ordinary favourite.
    EXPECT_THAT(companion.calls().last().action(), ElementsAre("set-home", "Thuis é", "52100000", "4200000"));
    companion.reply("delete-work", kOk);
    EXPECT_TRUE(account.Nav4_FAV_deleteWORK());
    // The reply was set for delete-work alone, so deleting home finds no success.
    EXPECT_FALSE(account.Nav4_FAV_deleteHOME());
}

TEST_F(CloudAccountTest, ActiveRoute)
{
    companion.reply("retrieve-route", "{\"success\":true,\"route\":[\"52123456,4123456\",\"51000000,5000000\"]}");
    // Points are cut to five decimals, and each is closed by a semicolon, the last one included.
    EXPECT_EQ(account.Nav4_GetActiveRoute(), "52.12345,4.12345;51.00000,5.00000;");
    companion.reply("retrieve-route", "{\"route\":[\"52123456,4123456\"]}");
    // Without "success":true the points in the reply are not used.
    EXPECT_EQ(account.Nav4_GetActiveRoute(), "");

    // The arguments choose the action: the first position alone gives set-route1, one more
    // position set-route2, several parted by semicolons set-route3, and a filled last argument
    // set-route4. The first position leads in all four.
    const struct
    {
        const char *origin, *points;
        QStringList action;
    } cases[] = {
        {"", "", {"set-route1", "52000000,4000000"}},
        {"51.5,4.5", "", {"set-route2", "52000000,4000000", "51500000,4500000"}},
        {"51.5,4.5;51.6,4.6", "", {"set-route3", "52000000,4000000", "51500000,4500000;51600000,4600000"}},
        {"51.5,4.5", "51.6,4.6", {"set-route4", "52000000,4000000", "51500000,4500000", "51600000,4600000"}},
    };
    for (const auto &c : cases) {
        const QString action = c.action[0];
        companion.reply(action, kOk);
        EXPECT_TRUE(account.Nav4_SetActiveRoute("52.0,4.0", c.origin, c.points)) << c.origin;
        EXPECT_EQ(companion.calls().last().action(), c.action);
    }

    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error occurred copying the file to your TomTom (MyDrive)!\r\nThe file could not be copied to "
                          "your TomTom.\r\n\r\nError message: \r\n\"Maximum number of waypoints exceeded\"",
                          MsgBox::IdOk);
    // The quoted text after the failure is what the user sees as the error message.
    companion.reply("set-route1", "{\"success\":false,\"Maximum number of waypoints exceeded\"}");
    EXPECT_FALSE(account.Nav4_SetActiveRoute("52.0,4.0", "", ""));
    dialogs.expectMessage("could not be copied to your TomTom.", MsgBox::IdOk);
    // An empty reply has no text to quote, so the message must leave out the "Error message" part.
    companion.reply("set-route1", "");
    EXPECT_FALSE(account.Nav4_SetActiveRoute("52.0,4.0", "", ""));
    EXPECT_FALSE(dialogs.messagesShown().last().contains("Error message"));
}

TEST_F(CloudAccountTest, TheMotorcycleNavigatorGetsRouteAndTrackFilesOverMtp)
{
    const QString id = "usb#vid_1234&pid_0004&mtp#rider#";
    WriteMyProfileString("WPD_SD", id, "0");
    const QString route = companion.folder() + "/Tour.itn";
    QFile file(route);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("route");
    file.close();

    // The choice works as two bits: 1 stands for the track file and 2 for the route file, so 3
    // sends both and 0 neither.
    const struct
    {
        int choice;
        bool routeFile, trackFile;
    } cases[] = {{3, true, true}, {1, false, true}, {2, true, false}, {0, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        // New devices for each case, so a file copied in an earlier round cannot satisfy a later
        // check.
        SimulatedMtpDevices devices;
        const QString rider = devices.addDevice("rider", id, "Rider", {"Internal Storage"});
        PortableDevices wpd(state, services, std::make_unique<FolderPortableBackend>(devices.root()));
        CloudAccount oldWay(state, services, &wpd);
        // The upload finds its device by the id in this caption, and the Tag below carries the
        // chosen formats.
        state.lblRider400Caption = id;
        state.lblSaveInFormat.Tag = c.choice;
        // The upload also reports success for choice 0, where nothing is copied.
        EXPECT_TRUE(oldWay.Nav4_Upload(route, true));
        EXPECT_EQ(devices.fileBytes(rider, "Internal Storage/Tour.itn"), c.routeFile ? "route" : "");
        EXPECT_EQ(devices.fileBytes(rider, "Internal Storage/T-Tour.gpx"), c.trackFile ? "<gpx>track</gpx>" : "");
        // The track file is made only for the transfer and must not remain next to the user's
        // route. JustTRK has to be back at 0 as well.
        EXPECT_FALSE(QFile::exists(companion.folder() + "/T-Tour.gpx"));
        EXPECT_EQ(state.JustTRK, 0);
        EXPECT_TRUE(companion.calls().isEmpty());

        // An id that matches no connected device makes the upload fail.
        state.lblRider400Caption = "usb#vid_1234&pid_0004&mtp#gone#";
        EXPECT_FALSE(oldWay.Nav4_Upload(route, true));
    }
}

} // namespace
