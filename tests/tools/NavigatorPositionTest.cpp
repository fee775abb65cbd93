// The navigator's position: the readers of the position record of a TomTom
// map's settings and of a Garmin's position file, the sources in turn over
// simulated drives and portable devices, the geolocation service on a test
// server; and the cloud account's active route with the fake companion.
#include "NavigatorPosition.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "ChosenNavigator.h"
#include "DriveTable.h"
#include "FakeCompanion.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "TestHttpServer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The same id has to be used for adding the simulated device and for naming it as the Garmin.
const QString kGarminId = QStringLiteral("usb#vid_091e&pid_0001&mtp#pos1#");
const QString kNoPosition = QStringLiteral("The file cannot be found!");

// Takes ints so that values above 127 can be written in hex without a cast at each one; the cast
// to char keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// The first byte tells how the number is stored, and the bytes after it come lowest first. 0x08
// and 0x09 bring two and three bytes without a sign: 10 27 is 0x2710, or 10000. 0x0A brings four
// signed bytes. 0x0B and 0x0C are two and three bytes of a negative number: F0 D8 is 55536 - 65536
// = -10000. The two single-byte cases fit the byte less 27, wrapped at 256: 127 gives 100 and 0
// gives 229.
TEST(MapSettingsPosition, NumbersOfTheRecord)
{
    const struct
    {
        QByteArray bytes;
        std::optional<qint32> value;
        qsizetype next;
    } cases[] = {
        {Bytes({0x08, 0x10, 0x27}), 10000, 3},
        {Bytes({0x09, 0x40, 0xE2, 0x01}), 123456, 4},
        {Bytes({0x0A, 0xC0, 0x1D, 0xFE, 0xFF}), -123456, 5},
        {Bytes({0x0C, 0xC0, 0x1D, 0xFE}), -123456, 4},
        {Bytes({0x0B, 0xF0, 0xD8}), -10000, 3},
        {Bytes({0x7F}), 100, 1},
        {Bytes({0x00}), 229, 1},
        {Bytes({0x0A, 0x01, 0x02, 0x03}), std::nullopt, 0},
        {Bytes({0x09}), std::nullopt, 0},
        {QByteArray(), std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        // The position moves past the number only when one was read. For a cut or empty input it
        // stays at 0.
        qsizetype at = 0;
        EXPECT_EQ(MapSettingsNumber(c.bytes, &at), c.value);
        EXPECT_EQ(at, c.next);
    }
}

// Longitude is stored first and latitude second, while TPosition takes latitude first. Both count
// 1/100000 degree, so 123456 reads as "1.23456" and the single byte 0x7F, which is 100, as
// "0.00100".
TEST(MapSettingsPosition, TheRecordAfterItsMarker)
{
    const QByteArray marker = Bytes({0x08, 0xEC, 0x13});
    // Holds the first two marker bytes followed by a different third one, so the search has to go
    // on to the full marker behind it.
    const QByteArray before = Bytes({0x01, 0x08, 0xEC, 0x00, 0x13});
    EXPECT_EQ(MapSettingsPosition(before + marker + Bytes({0x09, 0x40, 0xE2, 0x01, 0x0B, 0xF0, 0xD8}) + marker),
              (TPosition{"-0.10000", "1.23456"}));
    EXPECT_EQ(MapSettingsPosition(marker + Bytes({0x7F, 0x0C, 0xC0, 0x1D, 0xFE})), (TPosition{"-1.23456", "0.00100"}));
    // In turn: no marker, a marker with nothing after it, one number only, and a second number cut
    // off in its bytes.
    for (const QByteArray &cut : {before, marker, marker + Bytes({0x7F}), marker + Bytes({0x7F, 0x0A, 0x01})})
        EXPECT_FALSE(MapSettingsPosition(cut)) << cut.toHex().constData();
    // Beyond the earth: no position.
    EXPECT_FALSE(MapSettingsPosition(marker + Bytes({0x0A, 0xFF, 0xFF, 0xFF, 0x7F, 0x7F})));
}

// The first waypoint counts, and its attributes are found by name in either order, with either
// kind of quote, with spaces around the equals sign and in any case of the tag. Names must match
// whole, so "wptx" and "elat" are passed over. A lacking longitude, a latitude of 95, a value that
// is no plain number or a track point instead of a waypoint gives no position.
TEST(GarminPosition, LatitudeAndLongitudeByName)
{
    const struct
    {
        const char *text;
        std::optional<TPosition> position;
    } cases[] = {
        {"<gpx><wpt lon=\"4.12345\" lat=\"52.54321\"><name>x</name></wpt>"
         "<wpt lat=\"1\" lon=\"2\"/></gpx>",
         TPosition{"52.54321", "4.12345"}},
        {"<gpx>\r\n<WPT\r\n  lat='-33.9' lon = '18.4' /></gpx>", TPosition{"-33.9", "18.4"}},
        {"<gpx><wptx lat=\"1\" lon=\"2\"/><wpt elat=\"1\" lat=\"3\" lon=\"4\"/></gpx>", TPosition{"3", "4"}},
        {"<gpx><wpt lat=\"52.1\"/></gpx>", std::nullopt},
        {"<gpx><wpt lat=\"95\" lon=\"4\"/></gpx>", std::nullopt},
        {"<gpx><wpt lat=\"52');x('\" lon=\"4\"/></gpx>", std::nullopt},
        {"<gpx><trkpt lat=\"52\" lon=\"4\"/></gpx>", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GarminPosition(c.text), c.position) << c.text;
}

// The real navigator service with a chosen search answer and Garmin answers.
class PositionNavigator : public ChosenNavigator
{
public:
    using ChosenNavigator::ChosenNavigator;
    // Starts at 0; the test that has both a TomTom and a Garmin position sets it to 1 to have the
    // Garmin's taken.
    int garminMode = 0;
    int CurrentGarminMode() override { return garminMode; }
    // Both questions are answered with no, so the Garmin of a test is known only through the
    // values that GarminOn sets.
    bool IsDriveGarmin(const QString &, bool) override { return false; }
    bool IsGarminAttached() override { return false; }
};

// Keeps what would be typed into the map page as "field=text", in the order of the calls, so a
// test can compare the whole hand-over at once.
class FieldLog : public ServicesMapPage
{
public:
    QStringList sent;
    // Set to false to play a page that is still loading.
    bool loaded = true;
    bool SetPageField(TFormMaps *, const QString &field, const QString &text) override
    {
        sent.append(field + u'=' + text);
        return true;
    }
    bool MapPageLoaded(TFormMaps *) override { return loaded; }
};

class Position : public ::testing::Test
{
protected:
    QTemporaryDir data;
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    SimulatedMtpDevices mtp;
    TFormMaps doc{1};
    // This pointer and the next one only look on: the services own both objects once they are
    // replaced in SetUp.
    PositionNavigator *navigator = nullptr;
    FieldLog *page = nullptr;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        // The global folder name ends in a slash because file names are appended to it directly.
        PadDocCaption = data.path() + u'/';
        InstallDrivePathHooks();
        // The tests use E for the TomTom and F for the Garmin.
        drives.add('E');
        drives.add('F');
        mtp.addDevice("garmin", kGarminId, "zumo", {"Internal Storage"});
        auto nav = std::make_unique<PositionNavigator>(state, services,
                                                       std::make_unique<FolderPortableBackend>(mtp.root()));
        // Taken before the move, since the unique_ptr is empty afterwards.
        navigator = nav.get();
        services.Navigator.replace(std::move(nav));
        auto fields = std::make_unique<FieldLog>();
        page = fields.get();
        services.MapPage.replace(std::move(fields));
        state.CurrentFormMaps = &doc;
        // The stored address and the environment variable are both cleared, so no geolocation
        // address from the surroundings reaches a test that sets none.
        WriteMyProfileString("Options", "GeolocationAddress", QString());
        qunsetenv("VEXA_GEOLOCATION");
        // Answers whatever message turns up, so the tests can look at the list of shown messages
        // afterwards instead of announcing each one.
        dialogs.answerAnyMessage(MsgBox::IdOk);
    }
    // This caption is global and would otherwise carry the Garmin into the next test.
    void TearDown() override { lblGarminCaption.clear(); }

    void GarminOn(const QString &device, const QString &gpxFolder)
    {
        // The device name is kept both in the state and in the global caption, and the two have to
        // agree.
        state.lblGarmin = {1, device};
        lblGarminCaption = device;
        state.GarminGPXFolder = gpxFolder;
    }
    // A TomTom map folder on drive E with its settings holding a position
    // (whole 1/100000 degree, each below 2^24), written at that time.
    void Map(const QString &folder, int lon, int lat, const QDateTime &written)
    {
        drives.file('E', folder + "/cline.dat", "x");
        // Writes the three-byte form, lowest byte first: 412345 is 0x064AB9 and becomes 09 B9 4A
        // 06. A value of 2^24 or more would lose its top bits here, and a negative one would be
        // read back as positive.
        auto number = [](int v) { return Bytes({0x09, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}); };
        const QString path = folder + "/MapSettings.cfg";
        // The record has the order the reader expects: marker, longitude, latitude. The zero bytes
        // around it stand for other contents of the file.
        drives.file('E', path, Bytes({0x00, 0x08, 0xEC, 0x13}) + number(lon) + number(lat) + Bytes({0x00}));
        QFile file(drives.root('E') + u'/' + path);
        // The time is set once the contents are written, since writing would move it to the
        // present. QFile can change a file time only while the file is open.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // The three fields a found position leaves on the page, in this order: the text goes into two
    // fields, then the action starts the search. Flown("10", "20") expects the text "10, 20".
    QStringList Flown(const QString &lat, const QString &lon) const
    {
        const QString text = lat + ", " + lon;
        return {"flytoheretext=" + text, "newpointname=" + text, "thisaction=btn_search_center"};
    }
    QStringList NoPositionShown() const { return dialogs.messagesShown().filter(kNoPosition); }
};

TEST_F(Position, AGarminOnADriveGivesItsPositionAlsoBesideATomTomWithoutMaps)
{
    GarminOn("F:", "\\Garmin\\GPX\\");
    drives.file('F', "Garmin/GPX/Position.gpx", "<gpx><wpt lon=\"4.12345\" lat=\"52.54321\"/></gpx>");
    navigator->token = "E:";
    DisplayGPSPosition(state, services);
    EXPECT_EQ(page->sent, Flown("52.54321", "4.12345"));
    EXPECT_TRUE(dialogs.messagesShown().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(PadDocCaption + "MyPosG.dat"));
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "MyPosTT.dat"));
}

// Here the Garmin is a portable device without a drive letter, so the GPX folder starts with the
// name of its storage. The file has to lie under that same storage in the simulated device.
TEST_F(Position, AGarminOverMtpGivesItsPosition)
{
    GarminOn(kGarminId, "\\Internal Storage\\Garmin\\GPX\\");
    mtp.addFile(mtp.root() + "/garmin", "Internal Storage/Garmin/GPX/Position.gpx",
                "<gpx><wpt lat=\"-33.90000\" lon=\"18.40000\"/></gpx>");
    DisplayGPSPosition(state, services);
    EXPECT_EQ(page->sent, Flown("-33.90000", "18.40000"));
}

// Each folder is the newer one once, by an hour, so neither the order of the names nor the order
// of listing can give the right answer both times.
TEST_F(Position, TheMapSettingsWrittenLastDecideWhateverTheListingOrder)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    navigator->token = "E:";
    for (const bool alphaNewer : {true, false}) {
        SCOPED_TRACE(alphaNewer);
        page->sent.clear();
        Map("Alpha", 412345, 5254321, alphaNewer ? now : now.addSecs(-3600));
        Map("beta", 100000, 200000, alphaNewer ? now.addSecs(-3600) : now);
        DisplayGPSPosition(state, services);
        EXPECT_EQ(page->sent, alphaNewer ? Flown("52.54321", "4.12345") : Flown("2.00000", "1.00000"));
    }
    // A Garmin's position is taken in Garmin mode, the map settings in
    // TomTom mode.
    GarminOn("F:", "\\Garmin\\GPX\\");
    drives.file('F', "Garmin/GPX/Position.gpx", "<gpx><wpt lat=\"10\" lon=\"20\"/></gpx>");
    // After the loop above beta is the newer map, which is why TomTom mode expects 2.00000,
    // 1.00000.
    for (const int mode : {1, 0}) {
        page->sent.clear();
        navigator->garminMode = mode;
        DisplayGPSPosition(state, services);
        EXPECT_EQ(page->sent, mode == 1 ? Flown("10", "20") : Flown("2.00000", "1.00000"));
    }
}

// The answer is read by lines: the first must be "success", whatever its case and the spaces
// around it, and the eighth and ninth are latitude and longitude. A lacking longitude, another
// first word or a longitude that is no number counts as no position and brings one message.
TEST_F(Position, TheGeolocationServiceAnswersWhenNoNavigatorDoes)
{
    TestHttpServer server;
    QByteArray answer;
    // The handler holds the answer by reference, so each case changes the reply without setting a
    // new route.
    server.route("/geo/line", [&](const TestHttpServer::Request &) { return TestHttpServer::Response::ok(answer); });
    const struct
    {
        QByteArray answer;
        bool found;
    } cases[] = {
        {" Success \r\nNL\r\nNetherlands\r\nNH\r\nNorth Holland\r\nAmsterdam\r\n1012\r\n52.3740\r\n4.8897\r\n", true},
        {"success\n\n\n\n\n\n\n52.3740\n", false},
        {"fail\nprivate range\n\n\n\n\n\n52.3740\n4.8897\n", false},
        {"success\n\n\n\n\n\n\n52.3740\n<script>\n", false},
    };
    WriteMyProfileString("Options", "GeolocationAddress", server.url("/geo/"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.constData());
        answer = c.answer;
        page->sent.clear();
        // The shown messages pile up over the cases, so each one compares with the count before
        // it.
        const int before = int(NoPositionShown().size());
        DisplayGPSPosition(state, services);
        EXPECT_EQ(page->sent, c.found ? Flown("52.3740", "4.8897") : QStringList());
        EXPECT_EQ(NoPositionShown().size(), before + (c.found ? 0 : 1));
    }
    // One request for each case: a refused answer is not asked for again, and a good one does not
    // stop the next call from asking.
    EXPECT_EQ(server.requestsFor("/geo/line").size(), 4);

    // A page not ready yet is sent nothing.
    answer = cases[0].answer;
    // Uses the good answer of the first case, so that only the page's state can be the reason for
    // sending nothing.
    page->loaded = false;
    page->sent.clear();
    DisplayGPSPosition(state, services);
    EXPECT_TRUE(page->sent.isEmpty());
}

// Without a navigator's file and without a usable service address there is
// no position, and the message says that no position service is set and
// where it is set, not that a file cannot be found.
TEST_F(Position, WithoutAnAcceptableServiceThereIsNoPosition)
{
    // No address, an http address on another host and a scheme other than http are all treated as
    // if no service were set. The test above shows http to the local test server being accepted.
    for (const char *address : {"", "http://example.org/geo", "ftp://127.0.0.1/x"}) {
        SCOPED_TRACE(address);
        WriteMyProfileString("Options", "GeolocationAddress", address);
        const int before = int(dialogs.messagesShown().filter("no position service is set up").size());
        DisplayGPSPosition(state, services);
        EXPECT_TRUE(page->sent.isEmpty());
        EXPECT_EQ(dialogs.messagesShown().filter("no position service is set up").size(), before + 1);
        EXPECT_TRUE(dialogs.messagesShown().last().contains("on the Map page under \"Position service\""));
        EXPECT_TRUE(NoPositionShown().isEmpty());
        // No file of a service answer may be left behind when no service was asked.
        EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "MyPosW.dat"));
    }
}

// The companion is a fake that logs its calls, so these tests compare the commands sent for the
// route instead of a real account.
class ActiveRoute : public ::testing::Test
{
protected:
    FakeCompanion companion;
    FormVexaState state;
    Services services;
    SimulatedMtpDevices mtp;
    TFormMaps doc{1};

    void SetUp() override
    {
        // The document belongs to tab 1, so the arrays kept for each tab need room for that index.
        state.growPerTabArrays(1);
        state.TestConnectionNow = 0;
        // A low limit, so that four points are already too many.
        state.MaxWaypointsMyDrive = 3;
        WriteMyProfileString("Main", "Nav4Only", QString());
        services.Navigator.replace(CloudNavigator(state, services, mtp.root()));
        state.CurrentFormMaps = &doc;
        // The commands the route may use are set to succeed beforehand; the tests then see from
        // the log which of them were chosen.
        companion.succeed({"delete-route", "set-route1", "set-route2", "set-route3", "set-route4"});
    }
    // n points: point i at 52 + i degrees north, 4 + i east.
    void Points(int n)
    {
        doc.ListView1.Clear();
        for (int i = 0; i < n; ++i)
            doc.ListView1.Add().Caption = MakePointLine(QString::number(400000 + i * 100000),
                                                        QString::number(5200000 + i * 100000), "P", 0);
    }
    // Gives each companion call as one string, its words joined by spaces, in the order of the
    // calls.
    QStringList Actions() const
    {
        QStringList actions;
        for (const FakeCompanion::Call &call : companion.calls())
            actions << call.action().join(' ');
        return actions;
    }
};

// The old route is deleted first. One point goes out alone with set-route1. From two points on,
// set-route4 gets the last point, then the first, then all points before the last joined by
// semicolons, so the first appears twice. Coordinates go out ten times finer than in the point
// lines: 5200000 becomes 52000000.
TEST_F(ActiveRoute, OriginViaAndDestinationFollowTheNumberOfPoints)
{
    const struct
    {
        int points;
        const char *set;
    } cases[] = {
        {1, "set-route1 52000000,4000000"},
        {2, "set-route4 53000000,5000000 52000000,4000000 52000000,4000000"},
        {3, "set-route4 54000000,6000000 52000000,4000000 52000000,4000000;53000000,5000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        Points(c.points);
        companion.clearLog();
        EXPECT_TRUE(SendActiveRoute(state, services));
        const QStringList actions = Actions();
        ASSERT_FALSE(actions.isEmpty());
        // The filter leaves out other companion calls, so only the route commands and their order
        // are compared.
        EXPECT_EQ(actions.filter("route").join(" | "), QString("delete-route | ") + c.set);
    }
}

// Four points pass the limit of 3 and bring the one announced message. An empty document and no
// document at all return false silently, which the final count of 1 checks.
TEST_F(ActiveRoute, TooManyPointsOrNoneSendNothing)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Too many waypoints. The maximum allowed number for this action is: 3.", MsgBox::IdOk);
    Points(4);
    companion.clearLog();
    EXPECT_FALSE(SendActiveRoute(state, services));
    Points(0);
    EXPECT_FALSE(SendActiveRoute(state, services));
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(SendActiveRoute(state, services));
    EXPECT_TRUE(Actions().filter("route").isEmpty());
    EXPECT_EQ(dialogs.messagesShown().size(), 1);
}

} // namespace
