// Closed and prohibited roads installed from the data server's archives (a
// stand-in on 127.0.0.1, or the copies of an earlier run) and removed, and the
// prohibited roads built from a road-ban GPX of a stand-in web site.
#include "ClosedRoads.h"
#include "ToolsServices.h"

#include "RouteFilesServices.h"

#include "OverlayFiles.h"
#include "Registry.h"
#include "Settings.h"

#include "DataServerTest.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>

namespace {

// The route files service as the road-ban command sees it: what it opened
// and whether the GPX reader was told to add descriptions meanwhile.
class OpenedFiles : public ServicesRouteFiles
{
public:
    explicit OpenedFiles(FormVexaState &state) : state_(state) {}
    bool BestandOpenenInTab(const QString &path) override
    {
        // Notes the flag at the moment of the call; by the time the test looks, the command has
        // already set it back.
        opened << QString("%1 with DoSperrungen %2").arg(path).arg(state_.DoSperrungen);
        return true;
    }
    QStringList opened;

private:
    FormVexaState &state_;
};

// Runs the closed-roads commands against the local data server, with PadDocCaption as the data
// folder. Local() puts an archive there as if an earlier run had left it.
class ClosedRoadsTest : public DataServerTest
{
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        // Settings live in this file, so removing it keeps a RoadBanAddress written by one test
        // out of the next.
        QFile::remove(platform::Registry::DefaultFilePath());
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    }
    void Local(const QString &name, const QList<QPair<QString, QByteArray>> &entries)
    {
        WriteBytes(PadDocCaption + name, Zip(entries));
    }
    // The markers and road sections of a closed-roads set.
    QList<QPair<QString, QByteArray>> Markers()
    {
        // The explicit length is needed because the data contains zero bytes; without it the array
        // would end at the first one.
        return {{"ClosedRoads.ov2", QByteArray("\x02\x0f\x00\x00\x00\x10\x27\x00\x00\x20\x4e\x00\x00X\x00", 15)},
                {"ClosedRoads.bmp", "BM"}};
    }
    const QByteArray section = "\xEF\xBB\xBF+++++\r\n45.1*7.2|\r\nPass road\r\n+_+_+end";

    ToolsServices planning{state, services};
};

// Walks through the sources of the two archives: earlier copies, the server, or neither. Success
// needs both, but markers alone are still installed.
TEST_F(ClosedRoadsTest, InstallingFallsBackToEarlierCopiesAndNeedsBothArchives)
{
    const struct
    {
        bool markers, sections, served;
        bool result;
    } cases[] = {
        {true, true, false, true},   // offline, both archives from before
        {true, false, false, false}, // only the markers: drawn, but false
        {false, false, false, false},
        {false, false, true, true}, // both fetched from the server
    };
    for (const auto &c : cases) {
        if (c.markers)
            Local("M_ClosedRoads1.vxa", Markers());
        if (c.sections)
            Local("M_ClosedRoads2.vxa", {{"ClosedRoads1.txt", section}});
        // The routes below are registered in every round; this flag alone decides whether the
        // server counts as available.
        state.ServerAvailable = c.served ? 1 : 0;
        server.route("/vexadata/M_ClosedRoads1.vxa", Response::ok(Zip(Markers()), "application/zip"));
        server.route("/vexadata/M_ClosedRoads2.vxa",
                     Response::ok(Zip({{"ClosedRoads1.txt", section}}), "application/zip"));

        EXPECT_EQ(planning.AddClosed(true), c.result);

        // Markers are expected from either source whatever the result: the second row draws them
        // although AddClosed() returns false.
        const bool markers = c.markers || c.served;
        EXPECT_EQ(QFile::exists(PoiOverlayTextFile("ClosedRoads")), markers);
        EXPECT_EQ(ReadOverlayNameList(ServerPoiOverlayList()), markers ? QStringList{"ClosedRoads"} : QStringList{});
        EXPECT_EQ(QFile::exists(OverlayTrackFile("ClosedRoads1")), c.result);
        EXPECT_FALSE(QFile::exists(PadDocCaption + "ClosedRoads.ov2")) << "no loose files stay";
        EXPECT_FALSE(QFile::exists(PadDocCaption + "ClosedRoads.bmp"));
        // Empties the data folder, so that the next round cannot use copies, overlays or lists
        // from this one. The third row, for example, expects no markers right after the second has
        // drawn them.
        for (const QString &entry : FolderEntries(PadDocCaption))
            QFileInfo(PadDocCaption + entry).isDir() ? (void)QDir(PadDocCaption + entry).removeRecursively()
                                                     : (void)QFile::remove(PadDocCaption + entry);
    }
}

TEST_F(ClosedRoadsTest, AFileThatCannotBeWrittenIsNoSuccess)
{
    Local("M_ClosedRoads1.vxa", Markers());
    Local("M_ClosedRoads2.vxa", {{"ClosedRoads1.txt", section}});
    state.ServerAvailable = 0;
    // A folder where a file belongs: its write fails.
    for (const QString &blocked : {OverlayTrackFile("ClosedRoads1"), PoiOverlayTextFile("ClosedRoads")}) {
        SCOPED_TRACE(blocked.toStdString());
        QFile::remove(blocked); // written by the round before
        // mkpath fails where a plain file has the name, and the first round, which blocks only the
        // track, may have written the marker text. Hence the removal just before.
        ASSERT_TRUE(QDir().mkpath(blocked));
        EXPECT_FALSE(planning.AddClosed(true));
        ASSERT_TRUE(QDir(blocked).removeRecursively());
    }
    // With the blocking folders gone the same call succeeds, which shows that the failures came
    // from them and not from the archives.
    EXPECT_TRUE(planning.AddClosed(true));

    auto files = std::make_unique<OpenedFiles>(state);
    // Ownership moves into the services on the next line; this pointer stays usable as long as
    // that service is not replaced again.
    OpenedFiles *opened = files.get();
    services.RouteFiles.replace(std::move(files));
    server.route(RoadBanPath, Response::ok("<gpx><rte><name>B 500</name><rtept lat=\"47.95\" lon=\"8.01\"/></rte></gpx>"));
    WriteMyProfileString("Options", "RoadBanAddress", server.url("/"));
    // The download works here, but the first track file cannot be written. The command must then
    // return false and must not open the GPX.
    ASSERT_TRUE(QDir().mkpath(OverlayTrackFile("Sperrung1")));
    ScriptedDialogs dialogs; // no message
    EXPECT_FALSE(planning.MakeSperrungenFiles());
    EXPECT_TRUE(opened->opened.isEmpty());
}

// Sperrung1 and Sperrung2 come from the archive. Removal counts up from 1 and ends at the missing
// 3, so Sperrung4 stays, as does ClosedRoads1 with its other prefix.
TEST_F(ClosedRoadsTest, RemovingStopsAtTheFirstMissingNumber)
{
    Local("M_Sperrungen1.vxa", {{"Sperrungen.ov2", Markers()[0].second}, {"Sperrungen.bmp", "BM"}});
    Local("M_Sperrungen2.vxa", {{"Sperrung1.txt", section}, {"Sperrung2.txt", section}});
    state.ServerAvailable = 0;
    ASSERT_TRUE(planning.AddProhibited(true));
    WriteBytes(OverlayTrackFile("Sperrung4"), section);
    WriteBytes(OverlayTrackFile("ClosedRoads1"), section);

    EXPECT_TRUE(planning.AddProhibited(false));

    EXPECT_EQ(FolderEntries(OverlayTracksFolder()), (QStringList{"ClosedRoads1.txt", "Sperrung4.txt"}));
    EXPECT_FALSE(QFile::exists(PoiOverlayTextFile("Sperrungen")));
    EXPECT_FALSE(QFile::exists(PoiOverlayFolder("Sperrungen")));
    // The name stays in the server's overlay list even though its text file and folder are gone.
    EXPECT_EQ(ReadOverlayNameList(ServerPoiOverlayList()), QStringList{"Sperrungen"});
}

TEST_F(ClosedRoadsTest, ArchiveEntriesNeverWriteOutsideTheDataFolder)
{
    // Each archive pairs an entry that climbs out of the folder with a proper one, so the test
    // also shows that a bad entry does not stop the good one.
    Local("M_ClosedRoads1.vxa", {{"../x.ov2", Markers()[0].second}, {"ClosedRoads.ov2", Markers()[0].second}});
    Local("M_ClosedRoads2.vxa", {{"../../y.txt", section}, {"ClosedRoads1.txt", section}});
    state.ServerAvailable = 0;

    EXPECT_TRUE(planning.AddClosed(true));

    // Looks at the parent of the data folder, where "../x.ov2" would have landed.
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"built.zip", "data"}));
    // The climbing entry is not installed under its bare name "x" either.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "DPPois/x"));
    EXPECT_EQ(FolderEntries(OverlayTracksFolder()), QStringList{"ClosedRoads1.txt"});
}

TEST_F(ClosedRoadsTest, RoadBanGpxBecomesOneProhibitedRoadARoute)
{
    auto files = std::make_unique<OpenedFiles>(state);
    OpenedFiles *opened = files.get();
    services.RouteFiles.replace(std::move(files));
    // An old file beyond the three routes below, to show that the command overwrites by number and
    // does not clear the folder first.
    WriteBytes(OverlayTrackFile("Sperrung9"), section);
    // Mixed upper and lower case in tags and attributes checks that both are read. Latitude 97.1
    // is out of range and "x" is no number, so those points should be dropped without losing their
    // routes.
    server.route(RoadBanPath,
                 Response::ok("<gpx><RTE><name>B 500 | Kandel\nsouth</name>"
                              "<rtept lat=\"47.95\" lon=\"8.01\"/><rtept lat=\"97.1\" lon=\"8.02\"/>"
                              "<rtept LAT=\"47.96\" LON=\"8.03\"/></rte>"
                              "<rte><rtept lat=\"48.1\" lon=\"9.1\"/></rte>"
                              "<rte><name>L 123</name><rtept lat=\"x\" lon=\"9.2\"/></rte></gpx>"));
    WriteMyProfileString("Options", "RoadBanAddress", server.url("/"));

    EXPECT_TRUE(planning.MakeSperrungenFiles());

    // In the first name the bar becomes a space, which makes three in a row, and the line feed
    // becomes two spaces. A route without a name keeps the bare prefix, and one without valid
    // points still gets its file, with an empty point list.
    const struct
    {
        const char *file, *name, *points;
    } expected[] = {{"Sperrung1", "[Sperrung] B 500   Kandel  south", "47.95*8.01|47.96*8.03|"},
                    {"Sperrung2", "[Sperrung]", "48.1*9.1|"},
                    {"Sperrung3", "[Sperrung] L 123", ""}};
    for (const auto &e : expected) {
        const std::optional<OverlayTrack> track = ReadOverlayTrack(OverlayTrackFile(e.file));
        ASSERT_TRUE(track) << e.file;
        EXPECT_EQ(track->name, e.name);
        EXPECT_EQ(track->points, e.points);
    }
    EXPECT_TRUE(QFile::exists(OverlayTrackFile("Sperrung9"))) << "files past the last route stay";
    // The flag is 1 while the GPX is opened and back to 0 once the command returns.
    EXPECT_EQ(opened->opened, QStringList{PadDocCaption + "Vexa_NoBikesGermany.gpx with DoSperrungen 1"});
    EXPECT_EQ(state.DoSperrungen, 0);
}

TEST_F(ClosedRoadsTest, RoadBansNeedAnAllowedAddressThatAnswers)
{
    server.route(RoadBanPath, Response::withStatus(404, "gone"));
    // An empty address, a foreign host, another scheme, and the test server, which is accepted but
    // answers 404. All four must end in the same message.
    for (const QString &address : {QString(), QString("http://example.com"), QString("ftp://127.0.0.1/"),
                                   server.url("/")}) {
        WriteMyProfileString("Options", "RoadBanAddress", address);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Bestand voor Sperrungen niet gevonden/gedownload.", MsgBox::IdOk);
        EXPECT_FALSE(planning.MakeSperrungenFiles()) << address.toStdString();
    }
    // Without this check the loop below would pass on an empty list; it shows that the last
    // address really was asked.
    ASSERT_FALSE(server.requests().isEmpty());
    for (const TestHttpServer::Request &request : server.requests())
        EXPECT_EQ(request.target, RoadBanPath) << "only the allowed address is asked";
    // The body of the 404 answer must not be kept as if it were a GPX.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "Vexa_NoBikesGermany.gpx"));
}

} // namespace
