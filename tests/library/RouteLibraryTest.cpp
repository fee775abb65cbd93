// The route library's rows and commands without a window: the rebuild modes
// over a home folder in the test's folder, a website on 127.0.0.1 and
// navigators whose access layers are folders.
#include "LibraryKit.h"
#include "LibraryFiles.h"
#include "RouteLibrary.h"

#include "FoundationLink.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "DocumentOrigins.h"
#include "DriveWriteTest.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A library of its own over a fresh state, a folder navigator and opening
// route files: set up, then list the device's files alone.
struct OwnLibrary
{
    // Members are initialised before this body runs, so the library already exists when the folder
    // navigator goes into services. Callers still change the state and the navigator afterwards
    // and must do so before ListDevice(), where detection reads them.
    explicit OwnLibrary(const QString &root)
    {
        const LibraryStandIns standIns = InstallLibraryStandIns(root, state, services);
        layers = standIns.navigator;
        opened = standIns.routeFiles;
    }
    // Detection has to come before loading: without a device family there is nothing to list and
    // the result is false. With the website and the computer unticked, mode 3 leaves only device
    // rows, so callers may compare the whole row list or use row 0.
    bool ListDevice()
    {
        if (!library.DetectDeviceFamily())
            return false;
        library.DetectAccessLayers();
        library.source(LibrarySource::Web).ticked = false;
        library.source(LibrarySource::Computer).ticked = false;
        library.LoadFiles(3);
        return true;
    }
    FormVexaState state;
    Services services;
    FolderLayers *layers = nullptr;
    OpeningRouteFiles *opened = nullptr;
    // Declared last because it is built from the state and services above it. C++ initialises
    // members in declaration order, so moving it up would hand over objects that do not exist yet.
    RouteLibrary library{state, services};
};

class RouteLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const LibraryStandIns standIns = InstallLibraryStandIns(dir.path(), state, services);
        nav = standIns.navigator;
        files = standIns.routeFiles;
        // The handler returns whatever webList holds at the moment of the request. A test can
        // therefore assign another response, such as a 404, and the next website rebuild gets it
        // without a new route.
        server.route("/krux/download/files/files.vxa",
                     [this](const TestHttpServer::Request &) { return webList; });
        server.serveFolder("/krux/download/files/", dir.path() + "/web");
        state.lblInternetPagina.Caption = server.url("/krux/");
        // Off here, so that the computer rows come from the folders a test names with
        // searchFolders(). The one test that scans the profile folder switches it on itself.
        WriteMyProfileString("Library", "UseProfileFolders", "0");
        // Maps drive E: into the test's folder: "E:\itn\a.itn" gets forward slashes, loses its
        // first two characters and becomes "<dir>/drive/itn/a.itn". A path on another drive gives
        // a null string.
        SetDrivePathHooks({[this](const QString &path) {
                               QString local = path;
                               local.replace(u'\\', u'/');
                               return local.startsWith("E:") ? dir.path() + "/drive" + local.mid(2) : QString();
                           },
                           {}});
    }
    // The hooks, the captions and the profile value are global and outlive the fixture. The hook
    // also holds this fixture's pointer, so it must be gone before the object is destroyed.
    void TearDown() override
    {
        SetDrivePathHooks({});
        lblGarminCaption.clear();
        WriteMyProfileString("Library", "UseProfileFolders", "1");
        PadDocCaption.clear();
    }

    QString path(const QString &relative) const { return dir.path() + "/" + relative; }
    // Writes the search folder list as UTF-8 with a byte order mark and CRLF between the entries,
    // none after the last. The file replaces an earlier list and takes effect at the next scan of
    // the computer.
    void searchFolders(const QStringList &folders)
    {
        WriteBytes(PadDocCaption + "LibFolders.vxa", "\xEF\xBB\xBF" + folders.join("\r\n").toUtf8());
    }
    // Keeps the order of the rows, so a comparison checks the sorting too. Only the type is put in
    // lower case: a row "Alps" of type "ITN" becomes "Alps.itn", while a wrong case in the name
    // would still show.
    QStringList names(LibrarySource source) const
    {
        QStringList list;
        for (const LibraryRow &row : library.rows)
            if (row.source == source)
                list.append(row.name + "." + row.type.toLower());
        return list;
    }
    // Looks for the name without its ending and takes the first match in any source. Where two
    // files share a stem, such as "p.itn" and "p.ov2", it cannot reach the second one. No match
    // gives -1, which is not a row to pass on.
    int rowOf(const QString &name) const
    {
        for (int i = 0; i < library.rows.size(); ++i)
            if (library.rows.at(i).name == name)
                return i;
        return -1;
    }
    // The cache of the computer scan, one full path per line. Tests read it to see what a later
    // load from the cache would start with.
    QStringList ReadLibraryLines() const { return ReadLibraryFile(PadDocCaption + "LibFiles_Com.txt"); }
    // The captions and the navigator's flag must be set before the two detection calls, and the
    // family must be known before its access layers are looked up. It lists nothing: a LoadFiles()
    // has to follow before the phone's files become rows.
    void tomTomPhone()
    {
        nav->tomTom = true;
        state.lblTomTom.Caption = "AND"; // the phone app is the navigator found
        state.lblDevIdCaption = "phone-1";
        library.DetectDeviceFamily();
        library.DetectAccessLayers();
    }

    // The first member is destroyed last, so the temporary folder is removed only after the
    // library, the server and the services that work in it are gone.
    QTemporaryDir dir{TestHome() + "/library-XXXXXX"};
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    FolderLayers *nav = nullptr;
    OpeningRouteFiles *files = nullptr;
    TestHttpServer server;
    TestHttpServer::Response webList = TestHttpServer::Response::ok("Alps.itn|Switzerland\r\nCoast.itn|France\r\n");
    ScriptedDialogs dialogs;
    RouteLibrary library{state, services};
};

// One library goes through all steps, and each step starts from the rows, counts and cache files
// the step before it left. The steps cannot be reordered or run alone.
TEST_F(RouteLibraryTest, ModesRebuildTheirSources)
{
    WriteBytes(path("routes/a.itn"), "x");
    // The data folder is among the search folders below, yet this file is in none of the expected
    // lists: a scan must pass over the program's own folder even when the user names it.
    WriteBytes(PadDocCaption + "in-data.itn", "x");
    searchFolders({path("routes/"), PadDocCaption});
    library.source(LibrarySource::Device).enabled = false;

    struct Step
    {
        const char *what;
        std::function<void()> before;
        int mode;
        QStringList web, computer;
        // Kept apart from the web list because the two can differ: when the website cannot be
        // reached the rows are gone, but the count stays at the 2 of the last good load.
        int webCount;
    };
    // "b.gpx" shows the difference between the modes: mode 2 reads the cache and misses the new
    // file, mode 4 scans the folders and finds it. Once "a.itn" is deleted the cache still names
    // both, and mode 2 drops the path that no longer exists. Modes 1 and 5 rebuild the website's
    // rows and leave the computer's alone.
    const Step steps[] = {
        {"first fill", [] {}, 0, {"Alps.itn", "Coast.itn"}, {"a.itn"}, 2},
        {"cache used", [this] { WriteBytes(path("routes/b.gpx"), "x"); }, 2, {"Alps.itn", "Coast.itn"}, {"a.itn"}, 2},
        {"full scan", [] {}, 4, {"Alps.itn", "Coast.itn"}, {"a.itn", "b.gpx"}, 2},
        {"vanished path skipped", [this] { QFile::remove(path("routes/a.itn")); }, 2, {"Alps.itn", "Coast.itn"},
         {"b.gpx"}, 2},
        {"hidden in other case",
         [this] { WriteBytes(PadDocCaption + "LibFiles_Web.txt", "\xEF\xBB\xBF" "ALPS.ITN|SWITZERLAND\r\n"); }, 1,
         {"Coast.itn"}, {"b.gpx"}, 1},
        {"website update shows all", [] {}, 5, {"Alps.itn", "Coast.itn"}, {"b.gpx"}, 2},
        {"website unreachable", [this] { webList = TestHttpServer::Response::withStatus(404); }, 1, {}, {"b.gpx"}, 2},
        {"no profile, no folders", [this] { QFile::remove(PadDocCaption + "LibFolders.vxa"); }, 4, {}, {}, 2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        library.LoadFiles(step.mode);
        QStringList web = names(LibrarySource::Web), computer = names(LibrarySource::Computer);
        EXPECT_EQ(web, step.web);
        EXPECT_EQ(computer, step.computer);
        EXPECT_EQ(library.source(LibrarySource::Web).count, step.webCount);
        EXPECT_EQ(library.source(LibrarySource::Computer).count, step.computer.size());
        // Mode 5 brings hidden entries back by deleting the list of hidden ones, not by ignoring
        // it once. Otherwise "Alps.itn" would disappear again at the next rebuild.
        if (step.mode == 5) {
            EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "LibFiles_Web.txt"));
        }
    }
    // The last full scan found nothing and left an empty cache.
    EXPECT_EQ(ReadBytes(PadDocCaption + "LibFiles_Com.txt"), QByteArray("\xEF\xBB\xBF"));
}

// No folder list is written here, so the file can only be found through the profile folder.
TEST_F(RouteLibraryTest, ProfileFolderScannedWithoutTheDataFolderAndALinkLoopEnds)
{
    WriteMyProfileString("Library", "UseProfileFolders", "1");
    WriteBytes(path("mine/tour.vxr"), "x");
    WriteBytes(PadDocCaption + "staged.itn", "x");
    // The link points back to the folder it lies in. A scan that followed it blindly would go down
    // "mine/again/again/..." without end or list the tour more than once; exactly one row under
    // the direct path is expected.
    MakeLink(path("mine/again"), path("mine"));
    library.source(LibrarySource::Web).ticked = false;
    library.source(LibrarySource::Device).enabled = false;
    library.LoadFiles(4);
    EXPECT_EQ(names(LibrarySource::Computer), QStringList{"tour.vxr"});
    EXPECT_EQ(library.rows.first().path, path("mine/tour.vxr"));
    EXPECT_EQ(ReadLibraryLines(), QStringList{path("mine/tour.vxr")});
}

TEST_F(RouteLibraryTest, ADamagedCacheIsBuiltAnew)
{
    WriteBytes(path("routes/a.itn"), "x");
    // Given without a closing slash, unlike in the test of the modes. Both forms must lead to the
    // same paths, with a single slash before the file name.
    searchFolders({path("routes")});
    // The length is passed explicitly because the text holds a NUL byte, where a plain C string
    // would end. That byte makes the cache unreadable as a list of paths.
    WriteBytes(PadDocCaption + "LibFiles_Com.txt", QByteArray("\xEF\xBB\xBF/x\0\xFF", 6));
    library.source(LibrarySource::Web).ticked = false;
    library.source(LibrarySource::Device).enabled = false;
    // Mode 2 would normally trust the cache. Here it has to fall back to a scan of the folders and
    // also write the cache again, so that the next load does not meet the damage a second time.
    library.LoadFiles(2);
    EXPECT_EQ(names(LibrarySource::Computer), QStringList{"a.itn"});
    EXPECT_EQ(ReadLibraryLines(), QStringList{path("routes/a.itn")});
}

// One navigator set-up with the files put on it and the rows that must result. A file named in
// deviceFiles but not in rows is one the listing has to leave out.
struct LayerCase
{
    const char *what;
    std::function<void(FormVexaState &, FolderLayers &)> setUp;
    QStringList deviceFiles; // below the device (or drive) folder
    QStringList rows;        // names with endings, in name order
    LibraryLayer layer;
};

TEST_F(RouteLibraryTest, DeviceRowsPerLayerWithTheNavigatorsOwnFilesLeftOut)
{
    const LayerCase cases[] = {
        {"phone app",
         [](FormVexaState &s, FolderLayers &n) {
             // The phone's own "default.ov2" is left out, while a POI file of the user in the same
             // folder is listed.
             n.tomTom = true;
             s.lblTomTom.Caption = "AND";
             s.lblDevIdCaption = "phone-1";
         },
         {"TomTom/a.itn", "TomTom/default.ov2", "TomTom/b.ov2"},
         {"a.itn", "b.ov2"},
         LibraryLayer::PhoneApp},
        {"garmin over mtp",
         [](FormVexaState &s, FolderLayers &n) {
             // The navigator's own files are recognised by their full name: "current.gpx" and
             // "position.gpx" go, but "currenttracklog.gpx" stays although it starts the same way.
             // The global caption is needed besides the one in the state.
             n.garmin = true;
             s.lblGarmin.Caption = "garmin-1";
             lblGarminCaption = "garmin-1";
         },
         {"GPX/current.gpx", "GPX/position.gpx", "GPX/currenttracklog.gpx", "GPX/trip.gpx", "POI/x.gpi"},
         {"currenttracklog.gpx", "trip.gpx", "x.gpi"},
         LibraryLayer::GarminMtp},
        {"network navigator",
         [](FormVexaState &s, FolderLayers &n) {
             n.tomTom = true;
             s.lblTomTom.Caption = "NAV";
         },
         {"favorites.ov2", "cafes.ov2"},
         {"cafes.ov2"},
         LibraryLayer::Network},
        {"cloud account",
         [](FormVexaState &s, FolderLayers &n) {
             // The account answers with text instead of files: ":::" separates the entries and
             // "***" stands between a name and its number. A name without an ending gets one from
             // its list, so "Fuel***2" becomes "Fuel.ov2" and "Ride***3" from the tracks becomes
             // "Ride.gpx". "Cafes.ov2" is not given a second ending.
             n.tomTom = true;
             s.lblTomTom.Caption = "NA4";
             n.cloudPOIs = ":::Cafes.ov2***1:::Fuel***2:::";
             n.cloudTracks = ":::Ride***3:::";
         },
         {},
         {"Cafes.ov2", "Fuel.ov2", "Ride.gpx"},
         LibraryLayer::Cloud},
        {"handheld",
         [](FormVexaState &s, FolderLayers &n) {
             // The two card folders are listed together. Below the POI folder the subfolders count
             // as well, and an itinerary found there is a row too; the picture is not.
             n.tomTom = true;
             s.lblTomTom.Caption = "PDA";
             s.StorageCardITN = "\\SD\\ITN";
             s.StorageCardPOI = "\\SD\\POI";
         },
         {"SD/ITN/a.itn", "SD/POI/Cafes/b.ov2", "SD/POI/Cafes/c.itn", "SD/POI/Cafes/b.bmp"},
         {"a.itn", "b.ov2", "c.itn"},
         LibraryLayer::Handheld},
        {"tomtom drive lists everything",
         [](FormVexaState &s, FolderLayers &n) {
             // On a drive nothing is held back: the same "default.ov2" that the phone app hides is
             // expected as a row.
             n.tomTom = true;
             s.lblTomTom.Caption = "E:";
         },
         {"../drive/itn/a.itn", "../drive/Europe/default.ov2"},
         {"a.itn", "default.ov2"},
         LibraryLayer::Drive},
        {"intercom, second app",
         [](FormVexaState &s, FolderLayers &) {
             // Both intercom cases put the same two files on the drive, so only the Tag decides
             // the folder: 2 reads the one below "MobileNavigator", 1 the one below "NDrive".
             s.lblInterphone.Caption = "E:";
             s.lblInterphone.Tag = 2;
         },
         {"../drive/MobileNavigator/content/userdata/route/r.itn", "../drive/NDrive/itineraries/n.itn"},
         {"r.itn"},
         LibraryLayer::Drive},
        {"intercom, first app",
         [](FormVexaState &s, FolderLayers &) {
             s.lblInterphone.Caption = "E:";
             s.lblInterphone.Tag = 1;
         },
         {"../drive/MobileNavigator/content/userdata/route/r.itn", "../drive/NDrive/itineraries/n.itn"},
         {"n.itn"},
         LibraryLayer::Drive},
    };
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the table gives each case a folder of its own, "dev-0", "dev-1" and so
        // on. The loop variable must stay a reference, since a copy would have no address inside
        // the array.
        OwnLibrary own(path(QString("dev-") + QString::number(&c - cases)));
        FolderLayers &layers = *own.layers;
        c.setUp(own.state, layers);
        // The drive stands beside the device folder.
        for (const QString &file : c.deviceFiles)
            WriteBytes(layers.root + "/" + file, "x");
        // Replaces the fixture's hook for this case. It holds a reference to the case's own
        // navigator, which is why it is set anew each time round. It does not look at the drive
        // letter, so any drive path ends up in the folder beside the device.
        SetDrivePathHooks({[&layers](const QString &p) {
                               QString local = p;
                               local.replace(u'\\', u'/');
                               return layers.root + "/../drive" + local.mid(2);
                           },
                           {}});
        ASSERT_TRUE(own.ListDevice());
        RouteLibrary &lib = own.library;
        QStringList got;
        for (const LibraryRow &row : lib.rows) {
            got.append(row.name + "." + row.type.toLower());
            EXPECT_EQ(row.layer, c.layer);
            EXPECT_EQ(row.source, LibrarySource::Device);
        }
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(lib.source(LibrarySource::Device).count, c.rows.size());
        // This caption is global and not part of the case's state. Left as it is, it would still
        // name the Garmin while the following cases run.
        lblGarminCaption.clear();
        QDir(layers.root + "/../drive").removeRecursively();
    }
}

// The same library and state serve all cases, so each detection must also clear the flags of the
// one before. At most one of the three may be set afterwards.
TEST_F(RouteLibraryTest, DeviceFamily)
{
    struct Case
    {
        int defaultMode;
        bool garmin, tomTom;
        int intercomTag;
        quint8 useGarmin, useTomTom, useInterphone;
        bool found;
    };
    // With both navigators present, DefaultMode 0 takes the TomTom and 1 the Garmin; with only the
    // other one there, that one is used. An intercom with Tag 1 wins over both. With nothing
    // connected the flags are all 0 and the result is false.
    const Case cases[] = {
        {0, true, true, 0, 0, 1, 0, true},  {1, true, true, 0, 1, 0, 0, true}, // the chosen family first
        {0, false, true, 0, 0, 1, 0, true}, {1, true, false, 0, 1, 0, 0, true},
        {0, true, true, 1, 0, 0, 1, true},  {0, false, false, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.defaultMode << c.garmin << c.tomTom << c.intercomTag);
        state.DefaultMode = c.defaultMode;
        nav->garmin = c.garmin;
        nav->tomTom = c.tomTom;
        state.lblInterphone.Tag = c.intercomTag;
        EXPECT_EQ(library.DetectDeviceFamily(), c.found);
        EXPECT_EQ(state.UseGarmin, c.useGarmin);
        EXPECT_EQ(state.UseTomTom, c.useTomTom);
        EXPECT_EQ(state.UseInterphone, c.useInterphone);
    }
}

TEST_F(RouteLibraryTest, OpenPerLayerSetsTheDeviceOrigin)
{
    tomTomPhone();
    WriteBytes(nav->root + "/TomTom/trip.itn", "phone");
    WriteBytes(nav->root + "/TomTom/trip.bmp", "icon");
    WriteBytes(PadDocCaption + "TomTom/trip.bmp", "old icon");
    WriteBytes(path("routes/home.itn"), "pc");
    searchFolders({path("routes")});
    library.LoadFiles(0);
    // The phone's "trip.itn", the computer's "home.itn" and the two website entries. The picture
    // "trip.bmp" travels with its file and is no row of its own.
    ASSERT_EQ(library.rows.size(), 4);

    // A device file: fetched with its picture, the document knows its origin.
    ASSERT_EQ(library.Open({rowOf("trip")}), 1);
    EXPECT_EQ(ReadBytes(PadDocCaption + "TomTom/trip.itn"), "phone");
    // An older picture was already in the staging folder. It must be overwritten, or the document
    // would show an icon that no longer belongs to the file on the phone.
    EXPECT_EQ(ReadBytes(PadDocCaption + "TomTom/trip.bmp"), "icon");
    EXPECT_EQ(OriginPath(files->documents.back().Identity, DeviceKind::PhoneApp), "\\TomTom\\trip.itn");
    EXPECT_TRUE(files->documents.back().Identity.writesBackTo(DeviceKind::PhoneApp));
    // The buttons follow the document opened last: off for a file from the device, on again below
    // once files from elsewhere are open.
    EXPECT_FALSE(state.SpeedButton15.Enabled);
    EXPECT_FALSE(state.M_TomTom_Copy.Enabled);

    // A computer file opens where it lies; a website file from the website.
    WriteBytes(path("web/Alps.itn"), "alps");
    ASSERT_EQ(library.Open({rowOf("home"), rowOf("Alps")}), 2);
    EXPECT_FALSE(files->documents.at(1).Identity.writesBackTo(DeviceKind::PhoneApp));
    EXPECT_EQ(files->calls.at(1), "BestandOpenenInTab(" + path("routes/home.itn") + ")");
    EXPECT_TRUE(files->calls.at(2).endsWith("/Alps.itn)"));
    EXPECT_TRUE(state.SpeedButton15.Enabled);
}

TEST_F(RouteLibraryTest, EachDeviceLayerOpensWithItsOrigin)
{
    // The same file is opened through each layer. What differs is the path the document keeps: a
    // full device path for the layers with folders, the bare name for the network navigator and
    // the cloud account.
    struct Case
    {
        const char *what;
        std::function<void(FormVexaState &, FolderLayers &)> setUp;
        const char *file;       // below the device folder
        const char *devicePath; // as the document remembers it
        DeviceKind origin;
    };
    const Case cases[] = {
        {"handheld",
         [](FormVexaState &s, FolderLayers &) {
             s.lblTomTom.Caption = "PDA";
             s.StorageCardITN = "\\SD\\ITN";
         },
         "SD/ITN/trip.itn", "\\SD\\ITN\\trip.itn", DeviceKind::Handheld},
        {"network navigator", [](FormVexaState &s, FolderLayers &) { s.lblTomTom.Caption = "NAV"; },
         "trip.ov2", "trip.ov2", DeviceKind::Network},
        {"phone app",
         [](FormVexaState &s, FolderLayers &) {
             s.lblTomTom.Caption = "AND";
             s.lblDevIdCaption = "phone-1";
         },
         "TomTom/trip.itn", "\\TomTom\\trip.itn", DeviceKind::PhoneApp},
        {"garmin over mtp",
         [](FormVexaState &s, FolderLayers &n) {
             // The loop switches the TomTom on before setUp runs, so this case has to take it away
             // again for the Garmin to be the family found.
             n.tomTom = false;
             n.garmin = true;
             s.lblGarmin.Caption = "garmin-1";
             lblGarminCaption = "garmin-1";
         },
         "GPX/trip.gpx", "\\GPX\\trip.gpx", DeviceKind::Portable},
        {"cloud account",
         [](FormVexaState &s, FolderLayers &n) {
             s.lblTomTom.Caption = "NA4";
             // The list makes the row, but the contents still come from the file of that name
             // below the navigator's folder.
             n.cloudPOIs = ":::trip.ov2***7:::";
         },
         "trip.ov2", "trip.ov2", DeviceKind::CloudAccount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OwnLibrary own(path(QString("open-") + QString::number(&c - cases)));
        FolderLayers &layers = *own.layers;
        OpeningRouteFiles &opened = *own.opened;
        FormVexaState &fresh = own.state;
        RouteLibrary &lib = own.library;
        layers.tomTom = true;
        c.setUp(fresh, layers);
        WriteBytes(layers.root + "/" + c.file, "from the device");
        ASSERT_TRUE(own.ListDevice());
        ASSERT_EQ(lib.rows.size(), 1);
        ASSERT_EQ(lib.Open({0}), 1);
        // Each layer fetches into the same staging folder, the Garmin included, and the tab opens
        // that copy. The device path lives on only in the document's identity.
        const QString copy = PadDocCaption + "TomTom/" + LibraryFileNameOf(c.file);
        EXPECT_EQ(ReadBytes(copy), "from the device");
        EXPECT_EQ(opened.calls, QStringList{"BestandOpenenInTab(" + copy + ")"});
        EXPECT_EQ(OriginPath(opened.documents.back().Identity, c.origin), c.devicePath);
        EXPECT_TRUE(opened.documents.back().Identity.writesBackTo(c.origin));
        EXPECT_FALSE(fresh.M_TomTom_Tracks_Copy.Enabled);
        lblGarminCaption.clear();
    }
}

TEST_F(RouteLibraryTest, FailedFetchesOpenNothingAndAreNamed)
{
    tomTomPhone();
    WriteBytes(nav->root + "/TomTom/trip.itn", "phone");
    // A copy from an earlier fetch. If it were opened when the new fetch fails, the user would
    // edit old contents and could write them back to the phone, so it has to be gone at the end.
    WriteBytes(PadDocCaption + "TomTom/trip.itn", "stale copy");
    library.source(LibrarySource::Computer).ticked = false;
    library.LoadFiles(0);
    // Set only after loading, so that the file is listed and just the fetch fails.
    nav->failFetch = true;
    dialogs.expectMessage("trip.itn", MsgBox::IdOk);
    dialogs.expectMessage("Coast.itn", MsgBox::IdOk);
    // The website has no such file.
    EXPECT_EQ(library.Open({rowOf("trip")}), 0);
    EXPECT_EQ(library.Open({rowOf("Coast")}), 0);
    EXPECT_TRUE(files->calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "TomTom/trip.itn"));
}

TEST_F(RouteLibraryTest, RowsReachOnlyTheirOwnLayer)
{
    tomTomPhone();
    // Changed without a new detection, so that the caption matches the start of the row's path
    // below. A choice by path text would take the row for a device file; its source and layer must
    // decide.
    state.lblTomTom.Caption = "PDA";
    // A computer file whose path looks like a device path.
    LibraryRow row;
    row.name = "x";
    row.type = "ITN";
    row.path = "PDA\\Storage Card\\x.itn";
    row.source = LibrarySource::Computer;
    row.layer = LibraryLayer::Computer;
    library.rows = {row};
    // Forgets the calls made during detection. The check at the end then speaks only of opening
    // and removing.
    nav->calls.clear();
    library.Open({0});
    EXPECT_EQ(files->calls, QStringList{"BestandOpenenInTab(PDA\\Storage Card\\x.itn)"});
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    EXPECT_TRUE(library.Remove({0}));
    EXPECT_TRUE(nav->calls.isEmpty());
}

TEST_F(RouteLibraryTest, RemovePerSource)
{
    nav->tomTom = true;
    state.lblTomTom.Caption = "PDA";
    state.StorageCardITN = "\\SD\\ITN";
    state.StorageCardPOI = "\\SD\\POI";
    library.DetectDeviceFamily();
    library.DetectAccessLayers();
    for (const char *file : {"SD/POI/Cafes/b.ov2", "SD/POI/Cafes/b.bmp", "SD/POI/Cafes/b_x2.bmp", "SD/POI/Cafes/b.inf"})
        WriteBytes(nav->root + "/" + file, "x");
    for (const char *file : {"routes/p.ov2", "routes/p.bmp", "routes/p_x2.bmp", "routes/p.inf", "routes/p.itn",
                             "routes/keep.itn"})
        WriteBytes(path(file), "x");
    searchFolders({path("routes")});
    // All three sources are filled, so that a single Remove() below has to treat each chosen row
    // in the way of its own source.
    library.LoadFiles(0);
    ASSERT_EQ(names(LibrarySource::Computer), (QStringList{"keep.itn", "p.itn", "p.ov2"}));

    // The last row is the POI file "p.ov2".
    dialogs.expectMessage("Are you sure you want to delete these 3 selected files?", MsgBox::IdYes);
    // "p.ov2" is addressed by position because rowOf("p") would stop at "p.itn", which comes first
    // and must survive.
    ASSERT_TRUE(library.Remove({rowOf("Alps"), rowOf("b"), int(library.rows.size()) - 1}));
    // The computer's POI file went with its pictures and ".inf"; the
    // itinerary of the same stem stays unless chosen.
    EXPECT_EQ(FolderEntries(path("routes")), (QStringList{"keep.itn", "p.itn"}));
    EXPECT_TRUE(FolderEntries(nav->root + "/SD/POI/Cafes").isEmpty());
    // A website file cannot be deleted from here, so removing it means hiding it: its line goes
    // into the hidden list in the same "name|country" form the website uses.
    EXPECT_EQ(Utf8FileText(PadDocCaption + "LibFiles_Web.txt"), QString("Alps.itn|Switzerland\r\n"));
    // The cache is corrected together with the rows, so that a later load from it does not start
    // with the deleted path.
    EXPECT_EQ(ReadLibraryLines(), (QStringList{path("routes/keep.itn"), path("routes/p.itn")}));
    EXPECT_EQ(names(LibrarySource::Web), QStringList{"Coast.itn"});
    EXPECT_EQ(library.source(LibrarySource::Computer).count, 2);
    EXPECT_EQ(library.source(LibrarySource::Device).count, 0);

    // The hidden website entry stays hidden after a website rebuild.
    library.LoadFiles(1);
    EXPECT_EQ(names(LibrarySource::Web), QStringList{"Coast.itn"});
}

TEST_F(RouteLibraryTest, AFailedDeletionKeepsTheRow)
{
    tomTomPhone();
    WriteBytes(nav->root + "/TomTom/trip.itn", "phone");
    library.source(LibrarySource::Web).ticked = false;
    library.LoadFiles(0);
    // Set after loading, so the row exists. The user confirms, the navigator refuses, and a second
    // message names the file; the row may go only when the file really has gone.
    nav->failDelete = true;
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes)
        .expectMessage("trip.itn", MsgBox::IdOk);
    library.Remove({0});
    EXPECT_EQ(names(LibrarySource::Device), QStringList{"trip.itn"});
    EXPECT_TRUE(QFileInfo::exists(nav->root + "/TomTom/trip.itn"));
}

TEST_F(RouteLibraryTest, CopyWithoutANavigatorOrOfDeviceRows)
{
    library.source(LibrarySource::Computer).ticked = false;
    library.LoadFiles(0);
    // Without a navigator the copy ends at this message: no device command is sent, and the marker
    // of a running copy is back at 0.
    dialogs.expectMessage("Your TomTom cannot be found!", MsgBox::IdOk);
    library.Copy({0});
    EXPECT_TRUE(services.Devices->calls.isEmpty());
    EXPECT_EQ(state.LibActiveCopy, 0);

    tomTomPhone();
    WriteBytes(nav->root + "/TomTom/trip.itn", "phone");
    WriteBytes(path("web/Alps.itn"), "alps");
    // Detection alone adds no rows. This load brings in the phone's "trip.itn", so that the next
    // copy holds one website row and one device row.
    library.LoadFiles(0);
    dialogs.expectMessage("The file could not be copied to your TomTom.", MsgBox::IdOk);
    library.Copy({rowOf("Alps"), rowOf("trip")});
    // The website file went through the copy command from the staging folder.
    EXPECT_EQ(ReadBytes(PadDocCaption + "TomTom/Alps.itn"), "alps");
    // Two rows were chosen but just one copy command is sent. The one tab opened for it is closed
    // again.
    EXPECT_EQ(services.Devices->calls, QStringList{"M_TomTom_CopyClick(nil)"});
    EXPECT_EQ(services.MainWindow->calls.filter("CloseDocument").size(), 1);
    EXPECT_EQ(state.MyCopyFile, "Alps");
    EXPECT_EQ(state.LibActiveCopy, 0);
    EXPECT_EQ(names(LibrarySource::Device), QStringList{"trip.itn"});
}

// Copying a computer file that is open in a tab copies that tab and leaves
// it open (with its edits); a file the copy opened itself is closed again.
TEST_F(RouteLibraryTest, CopyLeavesATabTheUserHadOpen)
{
    tomTomPhone();
    WriteBytes(path("routes/Alps.itn"), "alps");
    WriteBytes(path("routes/Coast.itn"), "coast");
    searchFolders({path("routes/")});
    library.source(LibrarySource::Web).ticked = false;
    library.LoadFiles(0);
    // From here on, opening a file that already has a tab brings that tab back, which is the
    // situation under test.
    files->bringsOpenTabBack = true;
    ASSERT_TRUE(files->BestandOpenenInTab(path("routes/Alps.itn")));
    TFormMaps *mine = state.CurrentFormMaps;
    // The arrays must reach the tab's number before the next line indexes them with it.
    state.growPerTabArrays(mine->Tag);
    // Marks the tab as edited, both in the current state and in its own entry, so that a copy that
    // closed or reloaded it would be noticed.
    state.DataGewijzigd = state.PerTab[mine->Tag].myDataGewijzigd = 1;

    library.Copy({rowOf("Alps"), rowOf("Coast")});
    EXPECT_EQ(services.Devices->calls, (QStringList{"M_TomTom_CopyClick(nil)", "M_TomTom_CopyClick(nil)"}));
    // One call came from the test itself and one from the copy of each file. The copy asks for
    // Alps as well and has to recognise that it got an existing tab back.
    EXPECT_EQ(files->calls.filter("BestandOpenenInTab").size(), 3);
    EXPECT_EQ(services.MainWindow->calls.filter("CloseDocument").size(), 1) << "only the tab of Coast";
    EXPECT_EQ(state.PerTab[mine->Tag].myDataGewijzigd, 1);
}

} // namespace
