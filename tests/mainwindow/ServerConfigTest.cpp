#include "ServerConfig.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "Settings.h"
#include "StandInServer.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "TextFiles.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using Response = TestHttpServer::Response;

constexpr int kWaitMs = 30000; // generous; only a hang fails

// A configuration file of count lines (CR LF after each), empty but for the
// lines given.
QByteArray ConfigFile(const std::map<int, QString> &lines, int count = 42)
{
    // The map's keys are zero-based line numbers. ConfigFile({{0, "a"}, {2, "b"}}, 3) gives "a",
    // an empty line and "b", each with CR LF. A key at or above count is never looked up, so its
    // text is silently left out.
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const auto found = lines.find(i);
        text += (found == lines.end() ? QString() : found->second).toUtf8() + "\r\n";
    }
    return text;
}

// VEXA_SERVER for the life of the object; the earlier value comes back.
class ServerVariable
{
public:
    // The old value is read before the body changes the variable. qgetenv gives an empty array
    // both for an unset and for an empty variable, so had_ keeps the difference for the
    // destructor.
    explicit ServerVariable(const std::optional<QByteArray> &value) : saved_(qgetenv("VEXA_SERVER"))
    {
        had_ = qEnvironmentVariableIsSet("VEXA_SERVER");
        // No value means the variable is removed, not set to empty, so a VEXA_SERVER from the
        // developer's own environment cannot reach the test.
        if (value)
            qputenv("VEXA_SERVER", *value);
        else
            qunsetenv("VEXA_SERVER");
    }
    ~ServerVariable()
    {
        if (had_)
            qputenv("VEXA_SERVER", saved_);
        else
            qunsetenv("VEXA_SERVER");
    }

private:
    QByteArray saved_;
    bool had_ = false;
};

// Points the global data folder at a temporary one and restores it, with the three shop addresses,
// after each test. The state lives for one whole test: a second Read in the same test works on the
// values the first one left, which several tests use to show that a line is reset and not merely
// skipped.
class ServerConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        savedFolder = PadDocCaption;
        // The closing slash is part of the value: QTemporaryDir's path has none, and file names
        // are joined straight on to the folder.
        PadDocCaption = data.path() + "/";
        // TearDown restores these by position, so the order here and the indexes there must change
        // together.
        savedShops = {WebShop0, WebShop0_nl, WebShop0_de};
    }
    void TearDown() override
    {
        PadDocCaption = savedFolder;
        WebShop0 = savedShops[0];
        WebShop0_nl = savedShops[1];
        WebShop0_de = savedShops[2];
    }

    // The start-up's read with the server's base at /krux/ answering.
    void ReadFrom(const Response &file)
    {
        // Route and state must be in place before the read. The availability flag and the base are
        // what a successful ProbeServer would have left. A later call replaces the answer for the
        // same path, so one test can read several files in turn.
        server.route("/krux/Vexa_data.txt", file);
        state.ServerAvailable = 1;
        state.lblInternetPagina.Caption = server.url("/krux/");
        ReadServerConfiguration(state);
    }
    void Read(const std::map<int, QString> &lines, int count = 42)
    {
        ReadFrom(Response::ok(ConfigFile(lines, count)));
    }

    QTemporaryDir data;
    TestHttpServer server;
    FormVexaState state;
    QString savedFolder;
    QStringList savedShops;
};

// --- The probe

TEST_F(ServerConfigTest, ProbeAsksTheSecondBaseOnlyWhenTheFirstDoesNotAnswer200)
{
    const struct
    {
        int first, second;
        bool available;
        const char *kept; // the base in lblInternetPagina
        int secondAsked;
    } cases[] = {
        {200, 200, true, "first", 0},
        {404, 200, true, "second", 1},
        {500, 200, true, "second", 1},
        {404, 404, false, "second", 1},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case has paths of its own, such as /1/krux/ and /1/vexadata/ for the first, so the
        // request counts below start at zero without clearing the server.
        const QString first = QString("/%1/krux/").arg(++n), second = QString("/%1/vexadata/").arg(n);
        server.route(first, Response::withStatus(c.first, "index"));
        server.route(second, Response::withStatus(c.second, "index"));
        FormVexaState probed;
        const ServerBases bases{server.url(first), server.url(second), "www.site.example", ""};

        EXPECT_EQ(ProbeServer(probed, bases), c.available) << n;
        EXPECT_EQ(probed.ServerAvailable, c.available ? 1 : 0) << n;
        // When neither base answers 200, the second one stays in the caption although
        // ServerAvailable is 0. The caption alone therefore does not tell that a server was found.
        EXPECT_EQ(probed.lblInternetPagina.Caption, QString(c.kept) == "first" ? bases.first : bases.second)
            << n;
        EXPECT_EQ(probed.WebsitePagina.Caption, "www.site.example") << n;
        EXPECT_EQ(server.requestsFor(first).size(), 1) << n;
        EXPECT_EQ(server.requestsFor(second).size(), c.secondAsked) << n;
    }
}

TEST(ServerConfigNoServerTest, NoBaseAnsweringShowsTheMessageAndEndsWithCodeZero)
{
    // The system picks a free port, and the listener closes at the end of the inner block.
    // Connections to that port are then refused at once, with no wait for a time-out.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // The helper runs as a process of its own, because the exit code is part of what is tested and
    // ending the program here would end the test run.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both bases are built from this one variable, so neither the first nor the second probe can
    // reach a real server.
    environment.insert("VEXA_SERVER", QString("http://127.0.0.1:%1/").arg(closedPort));
    process.setProcessEnvironment(environment);
    process.start(VEXA_NO_SERVER_HELPER, {});
    ASSERT_TRUE(process.waitForFinished(kWaitMs));

    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // An exit code has a meaning only after a normal exit; a crash must not pass for code zero.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.startsWith(
        "message 64: Cannot find the Vexa server.\r\n\r\nCheck your internet connection.\r\n"
        "If it is okay, there is currently a problem with the Vexa server."))
        << output.toStdString();
    EXPECT_FALSE(output.contains("server:"));
}

// --- The configured bases

TEST(ServerConfigBasesTest, VexaServerOverridesTheSettingsWhichOverrideTheBuiltInBases)
{
    const struct
    {
        std::optional<QByteArray> variable;
        QString setting1, setting2;
        QString first, second;
    } cases[] = {
        {std::nullopt, "", "", "https://mirror.vexa-route.example/krux/",
         "https://www.vexa-route.example/vexadata/"},
        {std::nullopt, "https://a.example/k", "https://b.example/v/", "https://a.example/k/",
         "https://b.example/v/"},
        // plain http only on this machine
        {std::nullopt, "http://a.example/k/", "http://127.0.0.1:81/v/",
         "https://mirror.vexa-route.example/krux/", "http://127.0.0.1:81/v/"},
        {QByteArray("http://127.0.0.1:8000"), "https://a.example/k/", "", "http://127.0.0.1:8000/krux/",
         "http://127.0.0.1:8000/vexadata/"},
        {QByteArray("https://s.example/base/"), "", "", "https://s.example/base/krux/",
         "https://s.example/base/vexadata/"},
        {QByteArray("http://s.example/"), "https://a.example/k/", "", "https://a.example/k/",
         "https://www.vexa-route.example/vexadata/"},
    };
    for (const auto &c : cases) {
        ServerVariable variable(c.variable);
        WriteMyProfileString("Options", "ServerBase1", c.setting1);
        WriteMyProfileString("Options", "ServerBase2", c.setting2);
        const ServerBases bases = ConfiguredServerBases();
        EXPECT_EQ(bases.first, c.first)
            << c.variable.value_or("-").constData() << " " << c.setting1.toStdString();
        EXPECT_EQ(bases.second, c.second)
            << c.variable.value_or("-").constData() << " " << c.setting2.toStdString();
        EXPECT_EQ(bases.probe, InternetProbeAddress());
    }
    // An empty setting counts as none, as the first case shows, so this brings the built-in bases
    // back into force.
    WriteMyProfileString("Options", "ServerBase1", "");
    WriteMyProfileString("Options", "ServerBase2", "");

    EXPECT_EQ(ConfiguredServerBases().websiteName, "www.vexa-route.example");
    WriteMyProfileString("Options", "WebsiteName", "www.other.example");
    EXPECT_EQ(ConfiguredServerBases().websiteName, "www.other.example");
    WriteMyProfileString("Options", "WebsiteName", "");
}

// --- The configuration file

TEST_F(ServerConfigTest, EveryLineGoesToItsValueAndTheCopyIsDeleted)
{
    // An old file must exist beforehand, or the check at the end that it is gone would pass
    // without anything being deleted.
    WriteBytes(data.filePath("Vexa_geg.vxa"), "old");
    std::map<int, QString> lines;
    // Every line gets a different text, so a value taken from a neighbouring line fails the test.
    // The addresses are absolute, which keeps them from being resolved against the base.
    for (int i = 0; i < 42; ++i)
        lines[i] = QString("https://h.example/%1").arg(i);
    for (int i : {12, 26, 27, 33, 35, 37})
        lines[i] = QString::number(100 + i);
    lines[0] = "https://data.example/files"; // gets its "/"
    lines[39] = "X";
    Read(lines);

    const auto line = [&](int i) { return lines[i]; };
    EXPECT_EQ(state.lblInternetData.Caption, "https://data.example/files/");
    EXPECT_EQ(WebShop0, line(3));
    EXPECT_EQ(state.FAQNoMap, line(6));
    EXPECT_EQ(state.BookingComAID, line(7));
    EXPECT_EQ(state.APIVersion, line(8));
    EXPECT_EQ(state.AdsInternetDataCaption, line(9));
    EXPECT_EQ(state.CurrentMaxWayPoints, 112);
    EXPECT_EQ(state.DownloadLinkSetupAlgemeen, line(13));
    EXPECT_EQ(WebShop0_nl, line(17));
    EXPECT_EQ(WebShop0_de, line(18));
    EXPECT_EQ(state.strTile1, line(21));
    EXPECT_EQ(state.strTile2, line(22));
    EXPECT_EQ(state.strMyRoute, line(23) + "key=" + line(25) + "&");
    EXPECT_EQ(state.strSetup, line(24));
    EXPECT_EQ(state.strVexaworkKey, line(25));
    EXPECT_EQ(state.WP_GROUPMAX_GOO, 126);
    EXPECT_EQ(state.WP_GROUPMAX_OSM, 127);
    EXPECT_EQ(state.WebsitePagina.Caption, line(28));
    EXPECT_EQ(state.ChainPath, line(29));
    EXPECT_EQ(state.ChainPathCSS, line(30));
    EXPECT_EQ(state.MailToMe, line(31));
    EXPECT_EQ(state.BookingComURL, line(32));
    EXPECT_EQ(state.MaxWaypointsMyDrive, 133);
    EXPECT_EQ(state.InfoMoreAPIs, line(34));
    EXPECT_EQ(state.CheckNumber, 135);
    EXPECT_EQ(state.LinkVoorHelp, line(36));
    EXPECT_EQ(state.TimeToWaitBeforeCancelling, 137);
    EXPECT_EQ(state.LinkVoorVideoApiKey, line(38));
    EXPECT_EQ(state.MapNameSwitch, "X");
    EXPECT_EQ(state.MapNamesToReplace, line(40));
    EXPECT_EQ(state.MapNameReplacement, line(41));
    // after the read
    EXPECT_EQ(state.lblUpdate.Caption, line(24));
    EXPECT_EQ(state.strTile1Original, line(21));
    EXPECT_EQ(state.strTile2Original, line(22));
    EXPECT_FALSE(QFileInfo::exists(data.filePath("Vexa_data.txt")));
    EXPECT_FALSE(QFileInfo::exists(data.filePath("Vexa_geg.vxa")));
}

TEST_F(ServerConfigTest, NumberLinesThatAreNoWholeNumberGiveTheirDefaults)
{
    // A map runs through its keys in ascending order. The values array in the loop below lists the
    // state's fields in that same order, as the two are paired by position only.
    const std::map<int, int> defaults = {{12, 255}, {26, 10}, {27, 10}, {33, 21}, {35, 10}, {37, 7}};
    const struct
    {
        const char *text;
        std::optional<int> value; // none: the line's default
    } cases[] = {
        {"300", 300}, {"-4", -4}, {"+7", 7}, {"0", 0},           {"", {}},    {" 5", {}},
        {"5 ", {}},   {"5a", {}}, {"x", {}}, {"2147483648", {}}, {"1.5", {}}, {"$1F", {}},
    };
    for (const auto &c : cases) {
        std::map<int, QString> lines;
        for (const auto &[line, unused] : defaults)
            lines[line] = c.text;
        Read(lines);
        const int values[] = {state.CurrentMaxWayPoints, state.WP_GROUPMAX_GOO,
                              state.WP_GROUPMAX_OSM,     state.MaxWaypointsMyDrive,
                              state.CheckNumber,         state.TimeToWaitBeforeCancelling};
        int i = 0;
        for (const auto &[line, defaultValue] : defaults)
            EXPECT_EQ(values[i++], c.value.value_or(defaultValue))
                << "line " << line << " \"" << c.text << "\"";
    }
}

TEST_F(ServerConfigTest, TheRoutingAddressIsLine23WithKeyLine25AndAnAmpersand)
{
    // The parts are joined exactly as written. No "?" or "&" is put in before "key=", blanks are
    // kept, and an empty key still leaves "key=&".
    const struct
    {
        const char *line23, *line25, *address;
    } cases[] = {
        {"https://r.example/route?", "k1", "https://r.example/route?key=k1&"},
        {"https://r.example/route", "k1", "https://r.example/routekey=k1&"},
        {"https://r.example/?a=1&", "", "https://r.example/?a=1&key=&"},
        {"https://r.example/? ", " k ", "https://r.example/? key= k &"},
    };
    for (const auto &c : cases) {
        Read({{23, c.line23}, {25, c.line25}});
        EXPECT_EQ(state.strMyRoute, c.address) << c.line23;
    }
}

TEST_F(ServerConfigTest, AddressLinesWithoutSchemeAreTakenRelativeToTheBaseThatAnswered)
{
    // The base is the server's /krux/, so "../vexadata/" climbs to /vexadata/ and "update/"
    // becomes /krux/update/. The routing address is resolved before the key is added: "route/?"
    // with "k" ends as /krux/route/?key=k&.
    Read({{0, "../vexadata/"},
          {24, "update/"},
          {23, "route/?"},
          {25, "k"},
          {36, "help/XXX/index.html"},
          {21, "{z}/{x}/{y}.png"},
          {28, "www.site.example"},
          {31, "makers@site.example"},
          {34, "moreapis.html"}});
    EXPECT_EQ(state.lblInternetData.Caption, server.url("/vexadata/"));
    EXPECT_EQ(state.strSetup, server.url("/krux/update/"));
    EXPECT_EQ(state.strMyRoute, server.url("/krux/route/?key=k&"));
    EXPECT_EQ(state.LinkVoorHelp, server.url("/krux/help/XXX/index.html"));
    // Not addresses of their own: taken as written.
    EXPECT_EQ(state.strTile1, "{z}/{x}/{y}.png");
    EXPECT_EQ(state.WebsitePagina.Caption, "www.site.example");
    EXPECT_EQ(state.MailToMe, "makers@site.example");
    EXPECT_EQ(state.InfoMoreAPIs, "moreapis.html");

    // An empty address is not resolved to the base itself; it only gets its closing slash.
    Read({{0, ""}});
    EXPECT_EQ(state.lblInternetData.Caption, "/");
}

TEST_F(ServerConfigTest, MissingLinesOfAShortFileReadAsEmpty)
{
    Read({{0, "https://data.example/"}, {12, "250"}}, 13);
    EXPECT_EQ(state.lblInternetData.Caption, "https://data.example/");
    EXPECT_EQ(state.CurrentMaxWayPoints, 250);
    EXPECT_EQ(state.strTile1, "");
    EXPECT_EQ(state.strMyRoute, "key=&");
    EXPECT_EQ(state.WP_GROUPMAX_GOO, 10);
    EXPECT_EQ(state.TimeToWaitBeforeCancelling, 7);
    EXPECT_EQ(state.MapNameSwitch, "");

    Read({}, 0);
    EXPECT_EQ(state.lblInternetData.Caption, "/");
    EXPECT_EQ(state.CurrentMaxWayPoints, 255);
}

TEST_F(ServerConfigTest, WithoutTheFileTheStartUpValuesStayAndTheLimitsTakeTheirDefaults)
{
    // An untouched state supplies the expected start-up values, so the test does not repeat them.
    const FormVexaState fresh;
    const struct
    {
        const char *name;
        quint8 available;
        Response file;
    } cases[] = {
        {"missing", 1, Response::withStatus(404)},
        {"broken off", 1,
         [] {
             Response r = Response::ok(ConfigFile({{21, "https://t.example/{z}/{x}/{y}.png"}}));
             r.breakAfter = 100;
             return r;
         }()},
        {"no server", 0, Response::ok(ConfigFile({{21, "https://t.example/{z}/{x}/{y}.png"}}))},
    };
    for (const auto &c : cases) {
        // Each case begins from start-up values, with the website name set as the probe would set
        // it; that name must survive a read that fails.
        FormVexaState started;
        started.WebsitePagina.Caption = "www.site.example";
        state = started;
        WriteBytes(data.filePath("Vexa_data.txt"), "an earlier copy");
        WriteBytes(data.filePath("Vexa_geg.vxa"), "old");
        // Requests of the previous case are dropped, so the check below sees this case alone: a
        // request is sent exactly when the server is marked available, even though the file is
        // there to fetch in the last case.
        server.clearRequests();
        server.route("/krux/Vexa_data.txt", c.file);
        state.ServerAvailable = c.available;
        state.lblInternetPagina.Caption = server.url("/krux/");
        ReadServerConfiguration(state);

        EXPECT_EQ(server.requestsFor("/krux/Vexa_data.txt").isEmpty(), c.available == 0) << c.name;
        EXPECT_EQ(state.lblInternetData.Caption, "") << c.name;
        EXPECT_EQ(state.WebsitePagina.Caption, "www.site.example") << c.name;
        EXPECT_EQ(state.strTile1, fresh.strTile1) << c.name;
        EXPECT_EQ(state.strTile2, fresh.strTile2) << c.name;
        EXPECT_EQ(state.strMyRoute, fresh.strMyRoute) << c.name;
        // The two originals are filled in without a file too, from the start-up values.
        EXPECT_EQ(state.strTile1Original, fresh.strTile1) << c.name;
        EXPECT_EQ(state.strTile2Original, fresh.strTile2) << c.name;
        EXPECT_EQ(state.lblUpdate.Caption, "") << c.name;
        EXPECT_EQ(state.CurrentMaxWayPoints, 255) << c.name;
        EXPECT_EQ(state.WP_GROUPMAX_GOO, 10) << c.name;
        EXPECT_EQ(state.WP_GROUPMAX_OSM, 10) << c.name;
        EXPECT_EQ(state.TimeToWaitBeforeCancelling, 7) << c.name;
        EXPECT_EQ(state.MaxWaypointsMyDrive, 21) << c.name;
        EXPECT_EQ(state.CheckNumber, 10) << c.name;
        EXPECT_EQ(ReadBytes(data.filePath("Vexa_data.txt")), "an earlier copy") << c.name;
        EXPECT_FALSE(QFileInfo::exists(data.filePath("Vexa_geg.vxa"))) << c.name;
    }
}

TEST_F(ServerConfigTest, ADataFolderThatCannotTakeTheCopyCountsAsAFailedDownload)
{
    PadDocCaption = data.filePath("missing") + "/";
    Read({{0, "https://data.example/"}, {26, "3"}});
    EXPECT_EQ(state.lblInternetData.Caption, "");
    EXPECT_EQ(state.WP_GROUPMAX_GOO, 10);
    EXPECT_EQ(state.CurrentMaxWayPoints, 255);
}

// --- The map-name replacement

TEST_F(ServerConfigTest, MapNameReplacementOnlyForAWholeListedNameWithSwitchX)
{
    // A name counts only as a whole entry: "Cyc" and "Standard" are parts of entries and change
    // nothing, nor does an empty current name. On a match the whole replacement goes to MapInfo
    // and the part before its "|" to MapName, so "Topo|topo info" gives "Topo", while "Topo"
    // without a "|" gives an empty name. The switch must be exactly "X", in upper case and without
    // blanks.
    const struct
    {
        const char *switchLine, *names, *replacement, *current;
        const char *mapName, *mapInfo; // afterwards
    } cases[] = {
        {"X", "OSM Standard|Cycle|", "Topo|topo info", "Cycle", "Topo", "Topo|topo info"},
        {"X", "OSM Standard|Cycle|", "Topo|topo info", "OSM Standard", "Topo", "Topo|topo info"},
        {"X", "OSM Standard|Cycle|", "Topo", "Cycle", "", "Topo"},
        {"X", "OSM Standard|Cycle|", "Topo|topo info", "Cyc", "Cyc", "old"},
        {"X", "OSM Standard|Cycle|", "Topo|topo info", "Standard", "Standard", "old"},
        {"X", "OSM Standard|Cycle|", "Topo|topo info", "", "", "old"},
        {"x", "OSM Standard|Cycle|", "Topo|topo info", "Cycle", "Cycle", "old"},
        {"X ", "OSM Standard|Cycle|", "Topo|topo info", "Cycle", "Cycle", "old"},
        {"", "OSM Standard|Cycle|", "Topo|topo info", "Cycle", "Cycle", "old"},
    };
    for (const auto &c : cases) {
        // Written afresh for each case, because a match overwrites both settings. "old" left in
        // MapInfo is the sign that nothing was replaced.
        WriteMyProfileString("Map", "MapName", c.current);
        WriteMyProfileString("Map", "MapInfo", "old");
        state.MapNameSwitch = c.switchLine;
        state.MapNamesToReplace = c.names;
        state.MapNameReplacement = c.replacement;
        ApplyMapNameReplacement(state);
        EXPECT_EQ(GetMyProfileString("Map", "MapName", ""), c.mapName) << c.switchLine << " " << c.current;
        EXPECT_EQ(GetMyProfileString("Map", "MapInfo", "-"), c.mapInfo) << c.switchLine << " " << c.current;
    }
}

// --- Against the stand-in server of the repository

TEST_F(ServerConfigTest, TheStandInServerAnswersTheProbeAndGivesItsConfiguration)
{
    StandInServer standIn(VEXA_SERVER_FOLDER);
    const QString error = standIn.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Set only after the start has succeeded, since it needs the running server's address. Being
    // declared later than the server, it is also destroyed first, so the variable never outlasts
    // the server it names.
    ServerVariable variable(standIn.url().toUtf8());

    const ServerBases bases = ConfiguredServerBases();
    EXPECT_EQ(bases.first, standIn.url() + "/krux/");
    ASSERT_TRUE(ProbeServer(state, bases));
    EXPECT_EQ(state.lblInternetPagina.Caption, bases.first);
    EXPECT_TRUE(IsUrlValid(bases.second + "Vexa_data.txt")); // the second base carries it too

    // Nothing is set by hand here: the read relies on the availability and the base that
    // ProbeServer has just left in the state.
    ReadServerConfiguration(state);
    EXPECT_EQ(state.lblInternetData.Caption, standIn.url() + "/vexadata/");
    EXPECT_EQ(state.strTile1, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_TRUE(state.strTile2.contains("OpenStreetMap</a> contributors"));
    EXPECT_EQ(state.strMyRoute, "https://router.project-osrm.org/?key=&");
    EXPECT_EQ(state.lblUpdate.Caption, standIn.url() + "/vexadata/update/");
    EXPECT_TRUE(state.LinkVoorHelp.contains("XXX"));
    EXPECT_EQ(state.CurrentMaxWayPoints, 255);
    EXPECT_EQ(state.WP_GROUPMAX_OSM, 25);
    EXPECT_EQ(state.MaxWaypointsMyDrive, 21);
    EXPECT_EQ(state.TimeToWaitBeforeCancelling, 7);
    EXPECT_EQ(state.MapNameSwitch, "");
    EXPECT_FALSE(QFileInfo::exists(data.filePath("Vexa_data.txt")));

    // The repository's file is whole and holds no keys.
    const QStringList lines = OpenFileForLines(QString(VEXA_SERVER_FOLDER) + "/vexadata/Vexa_data.txt");
    // value() gives an empty string for an index past the end, so the two checks for empty lines
    // mean something only together with this count.
    EXPECT_EQ(lines.size(), 42);
    EXPECT_EQ(lines.value(1), "");
    EXPECT_EQ(lines.value(25), "");
}

} // namespace
