// The overlay list of the data server and the archives it names, fetched
// from a stand-in on 127.0.0.1 into a data folder of the test's own; the
// overlays and menu items the set-up makes of them, read with the real POI
// reader.
#include "ServerOverlays.h"
#include "ToolsServices.h"

#include "RouteFilesServices.h"

#include "OverlayFiles.h"
#include "Registry.h"
#include "SafeFile.h"
#include "Settings.h"

#include "DataServerTest.h"
#include "Pictures.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace {

struct Poi
{
    qint32 lngE5, latE5;
    QByteArray name;
};

// A POI file of ".ov2" records.
QByteArray Ov2(const QList<Poi> &pois)
{
    QByteArray bytes;
    for (const Poi &poi : pois) {
        bytes.append(char(2));
        for (qint32 field : {qint32(14 + poi.name.size()), poi.lngE5, poi.latE5}) {
            char le[4];
            qToLittleEndian(field, le);
            bytes.append(le, 4);
        }
        bytes.append(poi.name).append('\0');
    }
    return bytes;
}

// An archive as a web server serves a file: dated, and answered with "304
// Not Modified" to a client whose copy is not older.
TestHttpServer::Handler Dated(const QByteArray &archive)
{
    return [archive](const TestHttpServer::Request &request) {
        const QByteArray date = "Mon, 01 Jan 2024 10:00:00 GMT";
        TestHttpServer::Response response = TestHttpServer::Response::ok(archive, "application/zip");
        if (request.header("If-Modified-Since") == date)
            response = TestHttpServer::Response::withStatus(304, "");
        response.header("Last-Modified", date);
        return response;
    };
}

// Every file below folder as it stands (inode, size, time), but the lists a
// start writes anew: the tip lists and the kinds list of the server.
QMap<QString, platform::FileStamp> FilesAsTheyStand(const QString &folder)
{
    QMap<QString, platform::FileStamp> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() != "read.txt" && it.fileName() != "Vexa_Tip.vxa")
            files.insert(path, platform::StampOf(path));
    }
    return files;
}

class ServerOverlaysTest : public DataServerTest
{
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        QFile::remove(platform::Registry::DefaultFilePath());
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        auto tools = std::make_unique<ToolsServices>(state, services);
        planning = tools.get();
        services.Planning.replace(std::move(tools));
    }
    void TearDown() override
    {
        Taal.clear();
        DataServerTest::TearDown();
    }

    QStringList Targets() const
    {
        QStringList targets;
        for (const TestHttpServer::Request &request : server.requests())
            targets.append(QString::fromLatin1(request.target));
        return targets;
    }
    void Local(const QString &name, const QList<QPair<QString, QByteArray>> &entries)
    {
        WriteBytes(PadDocCaption + name, Zip(entries));
    }
    QStringList ServerList() const { return ReadOverlayNameList(ServerPoiOverlayList()); }
    QList<OverlayMenuItem> &Overlays() { return state.OverlayMenu.overlays; }
    QStringList OverlayItems()
    {
        QStringList names;
        for (const OverlayMenuItem &item : Overlays())
            names.append(item.name);
        return names;
    }
    // The overlay steps of a start of the program, as the main window runs them.
    void Start()
    {
        planning->DownloadOverlayFiles();
        planning->DisplayOverlays();
    }

    ToolsServices *planning = nullptr;
    const QByteArray fooPois = Ov2({{488969, 5237403, "Dam"}, {-12345, 4512345, "Quai"}});
};

TEST_F(ServerOverlaysTest, EveryNamedArchiveIsFetchedOnceAndTheListDeleted)
{
    const QByteArray foo = Zip({{"Foo.ov2", "ov2"}, {"Foo.bmp", "bmp"}, {"Foo.otl", "Titel"}});
    server.route("/vexadata/M_VexaOVL.vxa",
                 Response::ok("1 Vexa_Gas\r\n-----\r\n1 Foo\r\n;0 Old Set\r\n0 Foo\r\n1 ../x\r\n1\r\n\r\n"));
    server.route("/vexadata/Vexa_Gas.vxa", Response::ok(foo, "application/zip"));
    server.route("/vexadata/Foo.vxa", Response::ok(foo, "application/zip"));
    server.route("/vexadata/Old Set.vxa", Response::ok(foo, "application/zip"));

    ToolsServices(state, services).DownloadOverlayFiles();

    QStringList archives;
    for (const QString &target : Targets())
        if (target.endsWith(".vxa") && !target.contains("Vexa_Tip"))
            archives.append(target);
    archives.removeDuplicates();
    EXPECT_EQ(archives, (QStringList{"/vexadata/M_VexaOVL.vxa", "/vexadata/Vexa_Gas.vxa", "/vexadata/Foo.vxa",
                                     "/vexadata/Old%20Set.vxa"}));
    QStringList local = FolderEntries(PadDocCaption).filter(".vxa");
    local.removeAll("Vexa_Tip.vxa");
    EXPECT_EQ(local, (QStringList{"Foo.vxa", "Old Set.vxa", "Vexa_Gas.vxa"}));
    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.vxa"), foo);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.vxa"));
}

TEST_F(ServerOverlaysTest, FailedOrDamagedDownloadsKeepTheEarlierCopy)
{
    const QByteArray earlier = Zip({{"Foo.ov2", "earlier"}});
    WriteBytes(PadDocCaption + "Foo.vxa", earlier);
    WriteBytes(PadDocCaption + "Bar.vxa", earlier);
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n1 Bar\r\n"));
    server.route("/vexadata/Foo.vxa", Response::ok("<html>no archive</html>", "application/zip"));
    server.route("/vexadata/Bar.vxa", Response::withStatus(404, "gone"));

    EXPECT_TRUE(ServerOverlays(state, services).DownloadOverlayList());

    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.vxa"), earlier);
    EXPECT_EQ(ReadBytes(PadDocCaption + "Bar.vxa"), earlier);
    EXPECT_EQ(FolderEntries(PadDocCaption), (QStringList{"Bar.vxa", "Foo.vxa"}));
}

TEST_F(ServerOverlaysTest, WithoutTheListNoArchiveIsFetched)
{
    server.route("/vexadata/M_VexaOVL.vxa", Response::withStatus(404, "1 Foo\r\n"));
    server.route("/vexadata/Foo.vxa", Response::ok(Zip({{"Foo.ov2", "x"}}), "application/zip"));

    EXPECT_FALSE(ServerOverlays(state, services).DownloadOverlayList());

    EXPECT_TRUE(server.requestsFor("/vexadata/Foo.vxa").isEmpty());
    EXPECT_TRUE(FolderEntries(PadDocCaption).isEmpty());
}

TEST_F(ServerOverlaysTest, ListedOverlayBecomesACheckedItemTitledInTheActiveLanguage)
{
    Taal = U("Fran\u00e7ais");
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("1 Head\r\n-----\r\n1 Foo\r\n0 Plain\r\n1 Empty\r\n1 Bar\r\n"));
    const QByteArray foo = Zip({{"Foo.ov2", fooPois},
                                {"Foo.bmp", Bmp(40, 30)},
                                {"Foo.otl", "\xEF\xBB\xBF[Language]\r\nEnglish=Title\r\nFrancais=Titre\r\n"}});
    server.route("/vexadata/Foo.vxa", Response::ok(foo, "application/zip"));
    server.route("/vexadata/Plain.vxa",
                 Response::ok(Zip({{"Plain.ov2", Ov2({{100000, 200000, "P"}})}}), "application/zip"));
    server.route("/vexadata/Empty.vxa", Response::ok(Zip({{"notes.otl", "x"}}), "application/zip"));
    server.route("/vexadata/Bar.vxa", Response::ok(Zip({{"Bar (2).ov2", fooPois}}), "application/zip"));

    planning->DownloadOverlayFiles();
    planning->ExtraOverlays();

    // The head line and the separator count, so the first item has Tag 2; an
    // archive without a POI file adds no item.
    EXPECT_EQ(Overlays(), (QList<OverlayMenuItem>{{"M_Overlay_Foo", "&Titre", 2, true},
                                                  {"M_Overlay_Plain", "&Plain", 3, false},
                                                  {"M_Overlay_Bar__2_", "&Bar (2)", 4, true}}));
    EXPECT_EQ(state.myOverlayMenuItems, (QStringList{"", "", "Foo.ov2", "Plain.ov2", "Bar (2).ov2"}));
    EXPECT_EQ(ServerList(), (QStringList{"Foo", "Bar (2)"}));
    const std::optional<PoiOverlay> overlay = ReadPoiOverlay(PoiOverlayTextFile("Foo"));
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->pois.size(), 2);
    EXPECT_EQ(overlay->pois[0].latE5, 5237403);
    EXPECT_EQ(overlay->pois[0].lngE5, 488969);
    EXPECT_EQ(overlay->pois[1].name, "Quai");
    EXPECT_EQ(ReadBytes(PoiOverlayFolder("Foo") + "Foo.ov2"), fooPois);
    const QImage icon(PoiOverlayFolder("Foo") + "Foo.bmp");
    EXPECT_EQ(icon.size(), QSize(22, 22));
    EXPECT_EQ(ReadBytes(PoiOverlayFolder("Foo") + "Foo.bmp").mid(28, 2), QByteArray("\x18\0", 2)) << "24 bits";
    EXPECT_FALSE(QFile::exists(PoiOverlayTextFile("Plain")));
    EXPECT_EQ(services.MainWindow->calls.count("MirrorOverlayMenus()"), 1);
}

TEST_F(ServerOverlaysTest, MenuSettingsDecideOverTheListFlag)
{
    state.myOVLFiles = {"-----", "1 Foo", "0 Bar"};
    Local("Foo.vxa", {{"Foo.ov2", fooPois}});
    Local("Bar.vxa", {{"Bar.ov2", fooPois}});
    WriteMyProfileString("Menu", "M_Overlay_Foo", "0");
    WriteMyProfileString("Menu", "M_Overlay_Bar", "1");

    planning->ExtraOverlays();

    ASSERT_EQ(Overlays().size(), 2);
    EXPECT_FALSE(Overlays()[0].checked);
    EXPECT_TRUE(Overlays()[1].checked);
    EXPECT_EQ(ServerList(), QStringList{"Bar"});
    EXPECT_FALSE(QFile::exists(PoiOverlayTextFile("Foo")));
}

TEST_F(ServerOverlaysTest, ListWithoutSeparatorFetchesEveryArchiveButMakesNoItem)
{
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("1 Foo\r\n1 Bar\r\n"));
    for (const char *name : {"Foo", "Bar"})
        server.route(QString("/vexadata/%1.vxa").arg(name).toLatin1(),
                     Response::ok(Zip({{QString(name) + ".ov2", fooPois}}), "application/zip"));

    planning->DownloadOverlayFiles();
    planning->ExtraOverlays();

    EXPECT_TRUE(QFile::exists(PadDocCaption + "Foo.vxa"));
    EXPECT_TRUE(QFile::exists(PadDocCaption + "Bar.vxa"));
    EXPECT_TRUE(Overlays().isEmpty());
    EXPECT_TRUE(ServerList().isEmpty());
}

TEST_F(ServerOverlaysTest, RemovalLineTakesTheOverlayOffTheMaps)
{
    const struct
    {
        bool pngIcon;
        bool folderStays;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        Local("Foo.vxa", {{"Foo.ov2", fooPois}});
        WriteBytes(PadDocCaption + "Foo.ov2", fooPois);
        if (c.pngIcon)
            WriteBytes(PadDocCaption + "Foo.png", "png");
        planning->AddThesePOI2Overlay(PadDocCaption + "Foo.ov2");
        AddToOverlayNameList(ServerPoiOverlayList(), "Other");
        ASSERT_TRUE(QFile::exists(PoiOverlayTextFile("Foo")));
        state.myOVLFiles = {"-----", ";1 Foo"};

        planning->ExtraOverlays();

        EXPECT_FALSE(QFile::exists(PoiOverlayTextFile("Foo")));
        EXPECT_FALSE(QFile::exists(PoiOverlayFolder("Foo") + "Foo.ov2"));
        EXPECT_EQ(QFile::exists(PoiOverlayFolder("Foo")), c.folderStays);
        EXPECT_EQ(ServerList(), QStringList{"Other"});
        EXPECT_TRUE(Overlays().isEmpty());
        QFile::remove(PadDocCaption + "Foo.png");
        QDir(OverlayPoisFolder()).removeRecursively();
        QFile::remove(ServerPoiOverlayList());
    }
}

// A POI file put on the maps (a View menu's overlay item): its copy and the
// icon made from the picture beside it are the program's own files of its
// data folder, whatever the umask.
TEST_F(ServerOverlaysTest, AnOverlaysCopiesAreTheProgramsOwnFiles)
{
    const UmaskScope umask(022);
    WriteBytes(PadDocCaption + "Foo.ov2", fooPois);
    WriteBytes(PadDocCaption + "Foo.bmp", Bmp(4, 4));
    planning->AddThesePOI2Overlay(PadDocCaption + "Foo.ov2");
    for (const char *copy : {"Foo.ov2", "Foo.bmp"}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(QFile::exists(PoiOverlayFolder("Foo") + copy));
        EXPECT_EQ(FileMode(PoiOverlayFolder("Foo") + copy), 0600);
    }
}

TEST_F(ServerOverlaysTest, OldVideoRoutesGoUpToTheFirstGap)
{
    for (const char *file : {"VideoRoute1.txt", "VideoRoute2.txt", "VideoRoute4.txt"})
        WriteBytes(OverlayTracksFolder() + file, "x");
    WriteOverlayNameList(ServerPoiOverlayList(), {"VideoRoute", "VideoRoute", "Foo"});

    EXPECT_TRUE(ServerOverlays(state, services).RemoveOldVideoRoutes());

    EXPECT_EQ(FolderEntries(OverlayTracksFolder()), QStringList{"VideoRoute4.txt"});
    EXPECT_EQ(ServerList(), QStringList{"Foo"});
}

TEST_F(ServerOverlaysTest, FuelBrandsStandBetweenTheSeparatorsAndAllAppearsWithTwo)
{
    const QByteArray pois = Ov2({{100000, 200000, "Station"}});
    // One brand: its item and N28; All and N29 stay hidden.
    Local("M_Gas.vxa", {{"Shell (A).ov2", pois}, {"Shell (A).bmp", Bmp(4, 4)}});
    planning->ExtraTankStations();
    EXPECT_EQ(state.OverlayMenu.fuelBrands, (QList<OverlayMenuItem>{{"M_Gas_Shell__A_", "&Shell (A)", 1}}));
    EXPECT_EQ(state.OverlayMenu.designed["N28"].visible, true);
    EXPECT_EQ(state.OverlayMenu.designed["N29"].visible, false);
    EXPECT_EQ(state.OverlayMenu.designed["M_Extra_Overlays_Gas_All"].visible, false);
    EXPECT_TRUE(ServerList().isEmpty());

    // Two brands with All on: every brand drawn and hidden, N29 hidden.
    state.OverlayMenu = {};
    Local("M_Gas.vxa", {{"Esso.ov2", pois}, {"Shell (A).ov2", pois}});
    WriteMyProfileString("Menu", "OverlaysGasAll", "1");
    planning->ExtraTankStations();
    ASSERT_EQ(state.OverlayMenu.fuelBrands.size(), 2);
    for (const OverlayMenuItem &brand : state.OverlayMenu.fuelBrands)
        EXPECT_FALSE(brand.visible) << brand.name.toStdString();
    EXPECT_EQ(state.OverlayMenu.designed["M_Extra_Overlays_Gas_All"].visible, true);
    EXPECT_EQ(state.OverlayMenu.designed["M_Extra_Overlays_Gas_All"].checked, true);
    EXPECT_EQ(state.OverlayMenu.designed["N29"].visible, false);
    EXPECT_EQ(ServerList(), (QStringList{"Esso", "Shell (A)"}));
}

TEST_F(ServerOverlaysTest, IconFollowsThePoiFileAndTheListHoldsItOnce)
{
    const struct
    {
        const char *beside; // icon file beside the POI file
        const char *icon;   // what the overlay folder holds
    } cases[] = {{"Foo.png", "Foo.png"}, {"Foo_x2.bmp", "Foo.bmp"}, {nullptr, "Foo.bmp"}};
    for (const auto &c : cases) {
        WriteBytes(PadDocCaption + "Foo.ov2", fooPois);
        if (c.beside)
            WriteBytes(PadDocCaption + c.beside, QString(c.beside).endsWith(".png") ? Bmp(30, 30) : Bmp(44, 44));
        planning->AddThesePOI2Overlay(PadDocCaption + "Foo.ov2");
        planning->AddThesePOI2Overlay(PadDocCaption + "Foo.ov2");

        QStringList expected{c.icon, "Foo.ov2"};
        expected.sort();
        EXPECT_EQ(FolderEntries(PoiOverlayFolder("Foo")), expected);
        const QImage icon(PoiOverlayFolder("Foo") + c.icon);
        EXPECT_EQ(icon.size(), QString(c.icon).endsWith(".png") ? QSize(30, 30) : QSize(22, 22)) << c.icon;
        EXPECT_EQ(ServerList(), QStringList{"Foo"});
        if (c.beside)
            QFile::remove(PadDocCaption + c.beside);
        QDir(OverlayPoisFolder()).removeRecursively();
    }
}

TEST_F(ServerOverlaysTest, RejectedPoiFileLeavesNothingBehindAndSaysNothing)
{
    ScriptedDialogs dialogs; // expects no message
    WriteBytes(PadDocCaption + "Bad.ov2", "<html>not a POI file</html>");
    WriteBytes(PadDocCaption + "Bad.bmp", Bmp(4, 4));
    AddToOverlayNameList(ServerPoiOverlayList(), "Other");

    planning->AddThesePOI2Overlay(PadDocCaption + "Bad.ov2");

    EXPECT_FALSE(QFile::exists(PoiOverlayFolder("Bad")));
    EXPECT_FALSE(QFile::exists(PoiOverlayTextFile("Bad")));
    EXPECT_EQ(ServerList(), QStringList{"Other"});
}

TEST_F(ServerOverlaysTest, AnOverlayWhoseTextCannotBeWrittenIsNotListed)
{
    // A folder where the overlay's text file belongs: the write fails.
    ASSERT_TRUE(QDir().mkpath(PoiOverlayTextFile("Hotels")));
    Local("Vexa_Hotels.vxa", {{"Hotels.ov2", fooPois}});

    EXPECT_FALSE(planning->AddOverlay("Vexa_Hotels", true));

    EXPECT_TRUE(ServerList().isEmpty());
    EXPECT_FALSE(QFile::exists(PoiOverlayFolder("Hotels")));
}

TEST_F(ServerOverlaysTest, MissingOrDamagedArchivesChangeNothing)
{
    WriteBytes(PadDocCaption + "Vexa_Hotels.vxa", "<html>not a zip</html>");
    for (bool on : {true, false}) {
        EXPECT_FALSE(planning->AddOverlay("Vexa_Gas", on));
        EXPECT_FALSE(planning->AddOverlay("Vexa_Hotels", on));
    }
    EXPECT_EQ(FolderEntries(PadDocCaption), QStringList{"Vexa_Hotels.vxa"});

    Local("Vexa_Hotels.vxa", {{"Hotels.ov2", fooPois}});
    EXPECT_TRUE(planning->AddOverlay("Vexa_Hotels", true));
    EXPECT_EQ(ServerList(), QStringList{"Hotels"});
    EXPECT_TRUE(planning->AddOverlay("Vexa_Hotels", false));
    EXPECT_TRUE(ServerList().isEmpty());
    EXPECT_TRUE(QFile::exists(PoiOverlayTextFile("Hotels"))) << "switching off keeps the files";
}

TEST_F(ServerOverlaysTest, StartSetUpInstallsWhatTheSettingsSwitchOn)
{
    Local("Vexa_Hotels.vxa", {{"Hotels.ov2", fooPois}});
    Local("Vexa_Gas.vxa", {{"Cheap.ov2", fooPois}});
    Local("M_ClosedRoads1.vxa", {{"ClosedRoads.ov2", fooPois}});
    Local("M_ClosedRoads2.vxa", {{"ClosedRoads1.txt", "+++++\r\n1*2|\r\nA\r\n+_+_+end"}});
    server.route("/vexadata/Videoroutes.vxa",
                 Response::ok(Zip({{"[VR] Coast.txt", "+++++\r\n1*2|\r\nCoast\r\n+_+_+end"}}), "application/zip"));
    server.route("/vexadata/Alpenpassen.vxa",
                 Response::ok(Zip({{"AP - Stelvio.txt", "+++++\r\n1*2|\r\nStelvio\r\n+_+_+end"}}), "application/zip"));
    WriteBytes(OverlayTracksFolder() + "AP - Stelvio.txt", "old");

    planning->DisplayOverlays();

    // Defaults: closed roads and hotels on, prohibited roads and cheap fuel off.
    QMap<QString, OverlayMenuChange> &designed = state.OverlayMenu.designed;
    EXPECT_EQ(designed["M_Extra_Overlays_Closed"].checked, true);
    EXPECT_EQ(designed["M_Extra_Overlays_Hotels"].checked, true);
    EXPECT_EQ(designed["M_Extra_Overlays_Gas_Cheap"].checked, false);
    EXPECT_EQ(designed["M_Extra_Overlays_Prohibited"].checked, false);
    EXPECT_EQ(designed["M_Extra_Overlays_Prohibited"].visible, true);
    EXPECT_EQ(ServerList(), (QStringList{"ClosedRoads", "Hotels"}));
    EXPECT_EQ(FolderEntries(OverlayTracksFolder()), (QStringList{"ClosedRoads1.txt", "[VR] Coast.txt"}));
    EXPECT_TRUE(server.requestsFor("/vexadata/M_Sperrungen1.vxa").isEmpty());
}

// A list naming many archives, each a small download that unpacks big: a
// start takes the list's first lines only and unpacks within its bound; the
// next start goes on with what is left and does not unpack the rest again.
TEST_F(ServerOverlaysTest, AListOfManyArchivesIsTakenWithinTheBoundsOfAStart)
{
    WriteMyProfileString("Options", "MaxOverlayListEntries", "5");
    WriteMyProfileString("Options", "MaxUnpackPerStartMB", "1");
    QByteArray list = "-----\r\n";
    for (int n = 1; n <= 8; ++n) {
        const QString name = QString("Set%1").arg(n);
        list += "1 " + name.toLatin1() + "\r\n";
        server.route(
            "/vexadata/" + name + ".vxa",
            Dated(Zip({{name + ".ov2", fooPois}, {name + " pad.bmp", QByteArray(400 * 1024, 'x')}})));
    }
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok(list));
    const auto unpacked = [this] {
        qint64 bytes = 0;
        for (const QFileInfo &file :
             QDir(PadDocCaption).entryInfoList({"Set*.ov2", "Set* pad.bmp"}, QDir::Files))
            bytes += file.size();
        return bytes;
    };

    Start();

    // The list's first five lines: the separator and four archives.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(server.requestsFor(QString("/vexadata/Set%1.vxa").arg(n)).size(), n <= 4 ? 1 : 0) << n;
    EXPECT_EQ(state.myOVLFiles.size(), 5);
    // 1 MB a start: two archives of 400 KB fit, the others wait.
    EXPECT_LE(unpacked(), 1024 * 1024);
    EXPECT_EQ(OverlayItems(), (QStringList{"M_Overlay_Set1", "M_Overlay_Set2"}));

    const platform::FileStamp first = platform::StampOf(PadDocCaption + "Set1 pad.bmp");
    Start();

    EXPECT_EQ(OverlayItems(),
              (QStringList{"M_Overlay_Set1", "M_Overlay_Set2", "M_Overlay_Set3", "M_Overlay_Set4"}));
    EXPECT_EQ(platform::StampOf(PadDocCaption + "Set1 pad.bmp"), first) << "unpacked once";
    EXPECT_LE(unpacked(), 2 * 1024 * 1024);
    EXPECT_TRUE(server.requestsFor("/vexadata/Set5.vxa").isEmpty());
}

// Files an earlier version unpacked into the data folder without noting
// their archive go once the list comes, and the archives at hand give what is
// still needed again; a file of the user's that was never unpacked stays.
TEST_F(ServerOverlaysTest, FilesUnpackedLooseByAnEarlierVersionGoAndTheArchivesGiveThemAgain)
{
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n"));
    server.route("/vexadata/Foo.vxa", Dated(Zip({{"Foo.ov2", fooPois}})));
    Start();
    ASSERT_TRUE(QFile::exists(PadDocCaption + "Foo.ov2"));
    // The record as an earlier version wrote it: no archive named, and one
    // more file it unpacked whose archive is gone.
    WriteBytes(PadDocCaption + "Stale.ov2", "stale");
    WriteBytes(PadDocCaption + "Mine.ov2", "mine");
    QByteArray record;
    for (const char *name : {"Foo.ov2", "Stale.ov2"}) {
        const platform::FileStamp stamp = platform::StampOf(PadDocCaption + name);
        record += "z " + QByteArray::number(stamp.size) + " 1\t" + QByteArray::number(stamp.size) + '\t' +
                  QByteArray::number(stamp.modifiedNs) + '\t' + QByteArray::number(stamp.device) + '\t' +
                  QByteArray::number(stamp.inode) + '\t' + QFile::encodeName(PadDocCaption + name) + '\n';
    }
    WriteBytes(PadDocCaption + "Unpacked.txt", record);

    Start();

    EXPECT_FALSE(QFile::exists(PadDocCaption + "Stale.ov2"));
    EXPECT_EQ(ReadBytes(PadDocCaption + "Mine.ov2"), "mine");
    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.ov2"), fooPois);
    EXPECT_EQ(OverlayItems(), QStringList{"M_Overlay_Foo"});
}

// The record of what was unpacked ("Unpacked.txt") names only files of the
// data folder: a line naming a file outside it, or one inside it reached
// through a folder that is a link, is refused, so a start whose list no
// longer names their archive deletes none of them; an archive of the data
// folder the list no longer names goes with what it gave, as before.
TEST_F(ServerOverlaysTest, TheRecordOfWhatWasUnpackedReachesNothingOutsideTheDataFolder)
{
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n"));
    server.route("/vexadata/Foo.vxa", Dated(Zip({{"Foo.ov2", fooPois}})));
    const QString outside = dir.path() + "/outside/";
    const QStringList users{"precious.txt", "given.txt", "linked.ov2", "climbed.ov2"};
    for (const QString &name : users)
        WriteBytes(outside + name, "the user's " + name.toUtf8());
    ASSERT_TRUE(QFile::link(outside, PadDocCaption + "Linked"));
    WriteBytes(PadDocCaption + "Old.vxa", Zip({{"Old.ov2", fooPois}}));
    WriteBytes(PadDocCaption + "Old.ov2", fooPois);
    // A line as the record holds it, with the stamp of the file as it stands.
    const auto line = [](const QByteArray &origin, const QString &path, const QString &owner = QString()) {
        const platform::FileStamp stamp = platform::StampOfOrdinaryFile(path);
        QByteArray text = origin + '\t' + QByteArray::number(stamp.size) + '\t' +
                          QByteArray::number(stamp.modifiedNs) + '\t' + QByteArray::number(stamp.device) +
                          '\t' + QByteArray::number(stamp.inode) + '\t' + QFile::encodeName(path);
        return text + (owner.isEmpty() ? QByteArray() : '\t' + QFile::encodeName(owner)) + '\n';
    };
    const QString old = PadDocCaption + "Old.vxa";
    WriteBytes(PadDocCaption + "Unpacked.txt",
               line("s 0 M_VexaOVL.vxa", outside + "precious.txt") +
                   line("z 10 1", outside + "given.txt", outside + "precious.txt") +
                   line("z 10 1", PadDocCaption + "Linked/linked.ov2", old) +
                   line("z 10 1", PadDocCaption + "../outside/climbed.ov2", old) +
                   line("s 0 M_VexaOVL.vxa", old) + line("z 10 1", PadDocCaption + "Old.ov2", old));

    Start();

    for (const QString &name : users)
        EXPECT_EQ(ReadBytes(outside + name), "the user's " + name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(PadDocCaption + "Linked").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "Old.ov2"));
    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.ov2"), fooPois);
}

// A start whose server has nothing new asks for each archive only if it
// changed, and the archives, what they unpacked and the overlays made of them
// stay as they are.
TEST_F(ServerOverlaysTest, AStartWithNothingChangedFetchesAndUnpacksNothingAgain)
{
    const QByteArray track = "+++++\r\n1*2|\r\nCoast\r\n+_+_+end";
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n1 Bar\r\n"));
    server.route("/vexadata/Foo.vxa",
                 Dated(Zip({{"Foo.ov2", fooPois}, {"Foo.bmp", Bmp(30, 30)}, {"Foo.otl", "[Language]\r\n"}})));
    server.route("/vexadata/Bar.vxa", Dated(Zip({{"Bar.ov2", fooPois}})));
    server.route("/vexadata/Videoroutes.vxa", Dated(Zip({{"[VR] Coast.txt", track}})));
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("Views\r\n"));
    server.route("/vexadata/Vexa_Tip_Views.vxa", Dated(Zip({{"Lookout.txt", "tip"}, {"view.png", "png"}})));
    Start();
    ASSERT_EQ(ServerList(), (QStringList{"Foo", "Bar"}));
    ASSERT_TRUE(QFile::exists(OverlayTracksFolder() + "[VR] Coast.txt"));
    ASSERT_TRUE(QFile::exists(TipFolder() + "Views/Lookout.txt"));
    const QMap<QString, platform::FileStamp> before = FilesAsTheyStand(PadDocCaption);
    server.clearRequests();

    Start();

    for (const char *archive : {"Foo", "Bar", "Videoroutes", "Vexa_Tip_Views"}) {
        const QList<TestHttpServer::Request> asked =
            server.requestsFor(QString("/vexadata/%1.vxa").arg(archive));
        ASSERT_EQ(asked.size(), 1) << archive;
        EXPECT_FALSE(asked[0].header("If-Modified-Since").isEmpty()) << archive;
    }
    EXPECT_EQ(FilesAsTheyStand(PadDocCaption), before);
    EXPECT_EQ(OverlayItems(), (QStringList{"M_Overlay_Foo", "M_Overlay_Bar"}));
    EXPECT_EQ(ServerList(), (QStringList{"Foo", "Bar"}));
    EXPECT_EQ(state.allTipsContent, "^^^^^Views^_^_^\r\nLookout\r\ntip\r\n^^^^^");
}

// A server that sends its archives again whether they changed or not: what
// they hold is neither unpacked nor made into overlays again.
TEST_F(ServerOverlaysTest, AnArchiveSentAgainUnchangedIsNotUnpackedAgain)
{
    const QByteArray track = "+++++\r\n1*2|\r\nA\r\n+_+_+end";
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n"));
    server.route("/vexadata/Foo.vxa", Response::ok(Zip({{"Foo.ov2", fooPois}}), "application/zip"));
    server.route(
        "/vexadata/M_ClosedRoads1.vxa",
        Response::ok(Zip({{"ClosedRoads.ov2", fooPois}, {"ClosedRoads.bmp", Bmp(4, 4)}}), "application/zip"));
    server.route("/vexadata/M_ClosedRoads2.vxa",
                 Response::ok(Zip({{"ClosedRoads1.txt", track}}), "application/zip"));
    Start();
    ASSERT_EQ(ServerList(), (QStringList{"ClosedRoads", "Foo"}));
    const QMap<QString, platform::FileStamp> overlays = FilesAsTheyStand(OverlayPoisFolder());
    const QMap<QString, platform::FileStamp> tracks = FilesAsTheyStand(OverlayTracksFolder());
    const platform::FileStamp foo = platform::StampOf(PadDocCaption + "Foo.ov2");

    Start();

    EXPECT_EQ(server.requestsFor("/vexadata/M_ClosedRoads1.vxa").size(), 2);
    EXPECT_EQ(FilesAsTheyStand(OverlayPoisFolder()), overlays);
    EXPECT_EQ(FilesAsTheyStand(OverlayTracksFolder()), tracks);
    EXPECT_EQ(platform::StampOf(PadDocCaption + "Foo.ov2"), foo);
    EXPECT_EQ(ServerList(), (QStringList{"ClosedRoads", "Foo"}));
}

} // namespace
