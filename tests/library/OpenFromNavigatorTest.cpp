// Open from the navigator over simulated devices of every kind: drives, the
// handheld, MTP devices (a Garmin, the phone app), the network navigator on
// the test HTTP server and a cloud account kept in memory. The real navigator
// service does the device work; only its search answers with a chosen token.
#include "OpenFromNavigator.h"
#include "ui/FormOpenTomTom.h"

#include "ChosenNavigator.h"
#include "FakeNavigator.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DriveTable.h"
#include "NavigatorBackend.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DocumentOrigins.h"
#include "NavigatorServices.h"
#include "SafeFile.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using Outcome = OpenFromNavigator::Outcome;

// The real navigator service with a chosen search answer and a cloud
// account of name -> bytes maps.
class PickerNavigator : public ChosenNavigator
{
public:
    using ChosenNavigator::ChosenNavigator;
    int garminMode = 0;
    // Routes are kept under their bare name, POI sets under whatever name the account gives them,
    // with or without an ending.
    QMap<QString, QByteArray> routes, pois;
    QString cloudTail; // after the last item: a piece without its closing ":::"

    int CurrentGarminMode() override { return garminMode; }
    QString Nav4_ITN_GetFilesList() override { return List(routes); }
    QString Nav4_POI_GetFilesList() override { return List(pois); }
    bool Nav4_Download(const QString &name, const QString &target) override
    {
        // A route is asked for with .gpx added, so "Alps.gpx" is looked up as "Alps". A POI set is
        // looked up exactly as asked.
        const bool route = name.endsWith(".gpx") && routes.contains(name.chopped(4));
        // Leaves without touching the target, so an old file there is not overwritten by a failed
        // download.
        if (!route && !pois.contains(name))
            return false;
        return platform::WriteFileAtomically(target,
                                             route ? routes.value(name.chopped(4)) : pois.value(name));
    }

private:
    // Builds the account's list text, such as ":::Fuel***id1:::Speed.ov2***id2:::". QMap runs
    // through its keys in order, which fixes the order the tests expect; an empty map gives ":::"
    // alone.
    QString List(const QMap<QString, QByteArray> &items) const
    {
        QString out = ":::";
        int id = 0;
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            out += it.key() + "***id" + QString::number(++id) + ":::";
        return out + cloudTail;
    }
};

// Opening a file makes a document model the current one and keeps what the
// file held at that moment.
class NavigatorRouteFiles : public ServicesRouteFiles
{
public:
    explicit NavigatorRouteFiles(FormVexaState &state) : state_(state) {}
    bool BestandOpenenInTab(const QString &path) override
    {
        // Recorded ahead of any refusal, so calls shows the attempts while opened shows only the
        // successes.
        record("BestandOpenenInTab", path);
        QByteArray bytes;
        // Returns before CurrentFormMaps changes. The tests for failed opens build on this: the
        // document shown before is still the current one.
        if (refused.contains(QFileInfo(path).fileName()) ||
            platform::ReadWholeFile(path, &bytes) != platform::ReadResult::Read)
            return false;
        opened.append(path);
        // The bytes are kept now because a staged copy may be deleted right after the open.
        contents.append(bytes);
        state_.CurrentFormMaps = &documents.emplace_back(int(documents.size()) + 1);
        return true;
    }
    QStringList opened;
    QStringList refused; // file names the reading turns down (damaged, too large, a No)
    QList<QByteArray> contents;
    // A deque, so that growing does not move the documents CurrentFormMaps has pointed to.
    std::deque<TFormMaps> documents;

private:
    FormVexaState &state_;
};

const QString kGarminId = QStringLiteral("usb#vid_091e&pid_0001&mtp#open1#");
const QString kPhoneId = QStringLiteral("usb#vid_0bb4&pid_0c02&mtp#phone1#");

// Each test gets a data folder, empty simulated devices of each kind and the two services. A Use
// method or MijnTomTom then selects the device, Read lists it and Open fetches from it. The
// members are public because the setUp functions in the case tables work on the fixture from
// outside.
class PickerTest : public ::testing::Test
{
public:
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    SimulatedHandheld handheld;
    SimulatedMtpDevices mtp;
    FakeNavigator network;
    // Both objects belong to services; these pointers only give the tests access to their switches
    // and records.
    PickerNavigator *nav = nullptr;
    NavigatorRouteFiles *files = nullptr;
    QString garmin, phone; // the MTP devices' folders
    QTemporaryDir data;

    void SetUp() override
    {
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        // The slash matters: Staged appends "TomTom/" directly to this text.
        PadDocCaption = data.path() + "/";
        network.use();
        // Two drives, so that a navigator on E and a phone on F can be present together.
        drives.add('E');
        drives.add('F');
        garmin = mtp.addDevice("garmin", kGarminId, "zumo", {"Internal Storage"});
        phone = mtp.addDevice("phone", kPhoneId, "Phone", {"Phone"});
        state.StorageCardITN = "\\Storage Card\\ITN\\";
        state.StorageCardPOI = "\\Storage Card\\";
        auto n = std::make_unique<PickerNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(mtp.root()));
        nav = n.get();
        services.Navigator.replace(std::move(n));
        auto f = std::make_unique<NavigatorRouteFiles>(state);
        files = f.get();
        services.RouteFiles.replace(std::move(f));
        // Switched on beforehand, so a test can see exactly which copy commands an open turns off.
        for (StateControl *c : {&state.SpeedButton15, &state.M_TomTom_Copy, &state.M_TomTom_Tracks_Copy})
            c->Enabled = true;
    }
    // These values live outside the fixture and would otherwise carry this test's device and its
    // deleted data folder into the next one.
    void TearDown() override
    {
        SetNavigatorBackend(nullptr);
        CurrentNavigatorTimeouts() = {};
        lblGarminCaption.clear();
        PadDocCaption.clear();
    }

    // The second field of lblGarmin tells the two Garmin kinds apart: a drive letter here, a
    // device id in UseGarminMtp. The folders are written without the drive.
    void UseGarminDrive()
    {
        nav->garminMode = 1;
        state.lblGarmin = {1, "E:"};
        state.GarminGPXFolder = "\\Garmin\\GPX\\";
        state.GarminGPIFolder = "\\Garmin\\POI\\";
    }
    void UseGarminMtp()
    {
        nav->garminMode = 1;
        state.lblGarmin = {1, kGarminId};
        // The id has to stand in both places, in the state and in the global caption, which
        // TearDown clears again.
        lblGarminCaption = kGarminId;
        state.GarminGPIFolder = "\\Internal Storage\\Garmin\\POI\\";
    }
    void UsePhone()
    {
        state.MijnTomTom = "AND";
        state.lblDevIdCaption = kPhoneId;
    }

    // The lists as text: a hidden tab "-", else its entries with the
    // no-break space shown as "~".
    static QString Lists(const OpenFromNavigator &picker)
    {
        QStringList out;
        for (int tab = 0; tab < OpenFromNavigator::kTabs; ++tab) {
            QStringList texts;
            for (const PickerEntry &e : picker.lists[size_t(tab)])
                texts << QString(e.text).replace(QChar(0x00A0), u'~');
            // A hidden tab gives "-" and a visible but empty one gives nothing, so " |  | -" reads
            // as two empty tabs and a hidden third.
            out << (picker.tabVisible[size_t(tab)] ? texts.join(", ") : "-");
        }
        return out.join(" | ");
    }
    // Finds the first entry with this name, without folder or ending. On a miss the test is marked
    // as failed and -1 goes on to Open, which treats it as no choice.
    static int Row(const OpenFromNavigator &picker, int tab, const QString &name)
    {
        for (int i = 0; i < picker.lists[size_t(tab)].size(); ++i)
            if (picker.lists[size_t(tab)][i].name == name)
                return i;
        ADD_FAILURE() << "no entry " << name.toStdString();
        return -1;
    }
    // Lists, then opens the named entry of a tab.
    Outcome OpenNamed(int tab, const QString &name, OpenFromNavigator *picker = nullptr)
    {
        // Serves when the caller passes no picker and is gone after the call; a test that wants to
        // look at the lists afterwards passes its own.
        OpenFromNavigator own(state, services);
        OpenFromNavigator &p = picker ? *picker : own;
        // Has to come before Row and Open, since both work on the lists it fills.
        p.Read();
        return p.Open(tab, Row(p, tab, name));
    }
    // Files from a device that is no drive are copied here first and opened from the copy.
    QString Staged(const QString &name) const { return PadDocCaption + "TomTom/" + name; }
    bool CopyCommandsOn() const
    {
        return state.SpeedButton15.Enabled && state.M_TomTom_Copy.Enabled &&
               state.M_TomTom_Tracks_Copy.Enabled;
    }
};

struct ListCase
{
    const char *what;
    std::function<void(PickerTest &)> setUp;
    // The expected text in the form made by Lists, one part for each tab.
    const char *lists;
    int firstTab;
};

// The parameter is an index into kListCases, so a new row is run without any other change.
class PickerListing : public PickerTest, public ::testing::WithParamInterface<int>
{
};

const ListCase kListCases[] = {
    {"TomTom drive: routes of ITN, POI files of every map folder but default.ov2, a trail once",
     [](PickerTest &t) {
         // b.txt has the wrong ending, and Default.ov2 is dropped whatever its case. Of the trail
         // only the file without a number is shown; Trip-VexaRoute-3 belongs to the same trail.
         // The two folders show that POI files are not tied to one map.
         t.state.MijnTomTom = "E:";
         for (const char *f : {"ITN/A.itn", "ITN/b.txt", "Europe/Default.ov2", "Europe/Caf\xC3\xA9 (old).ov2",
                               "Europe/Trip-VexaRoute-.ov2", "Europe/Trip-VexaRoute-3.ov2", "Asia/x.OV2"})
             t.drives.file('E', U(f));
     },
     "A~(E:\\ITN\\) | Caf\xC3\xA9 (old)~(E:\\Europe\\), Trip-VexaRoute-~(E:\\Europe\\), x~(E:\\Asia\\) | -",
     0},
    {"network navigator: no routes tab, never favorites.ov2",
     [](PickerTest &t) {
         // Entries have no folder here. The numbered trail file is left out even though its file
         // without a number is not there.
         t.state.MijnTomTom = "NAV";
         for (const char *name : {"Favorites.ov2", "Speed.ov2", "T-VexaRoute-2.ov2"})
             t.network.files[name] = "x";
     },
     "- | Speed | -", 1},
    {"handheld: default.ov2 shows",
     [](PickerTest &t) {
         // The same default.ov2 that a TomTom drive and the phone app hide is listed on the
         // handheld.
         t.state.MijnTomTom = "PDA";
         t.handheld.addFile("\\Storage Card\\ITN\\Route.itn");
         t.handheld.addFile("\\Storage Card\\Europe\\default.ov2");
     },
     "Route~(\\Storage Card\\ITN\\) | default~(\\Storage Card\\Europe\\) | -", 0},
    {"phone app: itineraries anywhere, never default.ov2",
     [](PickerTest &t) {
         // The folder itn is none of the folders set in the state, so the file is found by its
         // ending across the device.
         t.UsePhone();
         for (const char *f : {"Phone/itn/A.itn", "Phone/maps/Default.ov2", "Phone/maps/Cams.ov2"})
             t.mtp.addFile(t.phone, f, "x");
     },
     "A~(\\Phone\\itn\\) | Cams~(\\Phone\\maps\\) | -", 0},
    {"Garmin over MTP: never its own track files; GPI files of its POI folder only",
     [](PickerTest &t) {
         // mycurrent.gpx and CurrentTrackLog.gpx go the same way as Current.gpx, so the word
         // counts at the start and inside a longer name; Position.GPX is dropped too. Stray.gpi
         // has the right ending but lies outside the POI folder.
         t.UseGarminMtp();
         for (const char *f :
              {"Internal Storage/Garmin/GPX/Trip.gpx", "Internal Storage/Garmin/GPX/Current.gpx",
               "Internal Storage/Garmin/GPX/Archive/CurrentTrackLog.gpx",
               "Internal Storage/Garmin/mycurrent.gpx", "Internal Storage/Garmin/Position.GPX",
               "Internal Storage/Garmin/Data/Old.gdb", "Internal Storage/Garmin/POI/Speed.gpi",
               "Internal Storage/Other/Stray.gpi"})
             t.mtp.addFile(t.garmin, f, "x");
     },
     "Trip~(\\Internal Storage\\Garmin\\GPX\\) | Old~(\\Internal Storage\\Garmin\\Data\\) | "
     "Speed~(\\Internal Storage\\Garmin\\POI\\)",
     0},
    {"Garmin drive: GPI files of the POI folder only, databases anywhere",
     [](PickerTest &t) {
         // x.gpi in the drive's top folder is ignored, while Base.GDB is found two folders down
         // and in upper case.
         t.UseGarminDrive();
         for (const char *f : {"Garmin/GPX/Trip.gpx", "Garmin/POI/Speed.gpi", "x.gpi", "deep/a/Base.GDB"})
             t.drives.file('E', f);
     },
     "Trip~(E:\\Garmin\\GPX\\) | Base~(E:\\deep\\a\\) | Speed~(E:\\Garmin\\POI\\)", 0},
    {"Garmin drive with GPI files only: the GPI tab first",
     [](PickerTest &t) {
         // The first two tabs stay visible though empty, so the first tab with entries is number
         // 2.
         t.UseGarminDrive();
         t.drives.file('E', "Garmin/POI/Speed.gpi");
     },
     " |  | Speed~(E:\\Garmin\\POI\\)", 2},
    {"NDrive phone: its kml routes, no POI tabs",
     [](PickerTest &t) {
         // The TomTom drive is connected too, but the phone on F wins: A.itn is not listed. The
         // .itn beside the .kml is ignored as well.
         t.state.MijnTomTom = "E:";
         t.drives.file('E', "ITN/A.itn");
         t.state.lblInterphone = {1, "F:"};
         for (const char *f : {"NDrive/itineraries/Tour.kml", "NDrive/itineraries/Tour.itn"})
             t.drives.file('F', f);
     },
     "Tour~(F:\\NDrive\\itineraries\\) | - | -", 0},
    {"cloud account: up to the first piece without its closing mark",
     [](PickerTest &t) {
         // The list ends in ":::Cut***id9" with no mark behind it, so Cut is taken for an
         // incomplete piece and dropped. Speed.ov2 loses its ending in the list; Fuel has none to
         // lose.
         t.state.MijnTomTom = "NA4";
         t.nav->routes = {{"Alps", "r"}};
         t.nav->pois = {{"Speed.ov2", "p"}, {"Fuel", "p"}};
         t.nav->cloudTail = "Cut***id9";
     },
     "Alps | Fuel, Speed | -", 0},
    {"no navigator: empty lists", [](PickerTest &) {}, " |  | -", 0},
};

TEST_P(PickerListing, ListsTheNavigatorsFiles)
{
    const ListCase &c = kListCases[GetParam()];
    SCOPED_TRACE(c.what);
    c.setUp(*this);
    OpenFromNavigator picker(state, services);
    picker.Read();
    EXPECT_EQ(Lists(picker), U(c.lists));
    EXPECT_EQ(picker.FirstTab(), c.firstTab);
    // Exactly one pair: the busy message is shown once and taken away again, also when nothing is
    // connected.
    EXPECT_EQ(services.MainWindow->calls.filter("ShowBusyMsg"),
              QStringList({"ShowBusyMsg(true)", "ShowBusyMsg(false)"}));
}

INSTANTIATE_TEST_SUITE_P(Devices, PickerListing, ::testing::Range(0, int(std::size(kListCases))));

// The no-break space between name and folder is the only divider. Brackets and ordinary spaces may
// occur in either part, as in "Tour (b)" and "E:\a (1)\", and must not split it.
TEST(PickerEntries, SplitAtTheFirstNoBreakSpace)
{
    const QString text = OpenFromNavigator::EntryText("Tour (b)", "E:\\a (1)\\");
    QString name, folder;
    OpenFromNavigator::SplitEntry(text, &name, &folder);
    EXPECT_EQ(name, "Tour (b)");
    EXPECT_EQ(folder, "E:\\a (1)\\");
    // Without a divider the whole text is the name, and the folder left from the call before has
    // to be emptied.
    OpenFromNavigator::SplitEntry("Alone", &name, &folder);
    EXPECT_EQ(name, "Alone");
    EXPECT_EQ(folder, "");
}

// Each layer opens its file with its origin; a drive file opens in place.
struct OpenCase
{
    const char *what;
    std::function<void(PickerTest &)> setUp;
    int tab;
    const char *name;
    const char *opened; // "@E/…" a drive's file, else a staged name
    DeviceKind origin;  // Other: none
    const char *originPath;
};

// As with PickerListing, the parameter is an index, here into kOpenCases.
class PickerOpening : public PickerTest, public ::testing::WithParamInterface<int>
{
};

const OpenCase kOpenCases[] = {
    {"TomTom drive: in place, no origin",
     [](PickerTest &t) {
         // The name ends in brackets like the folder text of an entry, so a split at the wrong
         // bracket would look for another file.
         t.state.MijnTomTom = "E:";
         t.drives.file('E', "ITN/Tour (2).itn", "route");
     },
     0, "Tour (2)", "@E/ITN/Tour (2).itn", DeviceKind::Other, ""},
    {"Garmin drive: in place",
     [](PickerTest &t) {
         t.UseGarminDrive();
         t.drives.file('E', "Garmin/GPX/Trip.gpx", "route");
     },
     0, "Trip", "@E/Garmin/GPX/Trip.gpx", DeviceKind::Other, ""},
    {"handheld",
     [](PickerTest &t) {
         // The origin keeps the full device path, while the staged copy has only the file name.
         t.state.MijnTomTom = "PDA";
         t.handheld.addFile("\\Storage Card\\ITN\\Route.itn", "route");
     },
     0, "Route", "Route.itn", DeviceKind::Handheld, "\\Storage Card\\ITN\\Route.itn"},
    {"phone app",
     [](PickerTest &t) {
         t.UsePhone();
         t.mtp.addFile(t.phone, "Phone/maps/Cams.ov2", "route");
     },
     1, "Cams", "Cams.ov2", DeviceKind::PhoneApp, "\\Phone\\maps\\Cams.ov2"},
    {"Garmin over MTP",
     [](PickerTest &t) {
         // Same path form as the phone app but another origin kind, so writing back goes to the
         // Garmin.
         t.UseGarminMtp();
         t.mtp.addFile(t.garmin, "Internal Storage/Garmin/GPX/Trip.gpx", "route");
     },
     0, "Trip", "Trip.gpx", DeviceKind::Portable, "\\Internal Storage\\Garmin\\GPX\\Trip.gpx"},
    {"network navigator",
     [](PickerTest &t) {
         // This layer has no folders, so the origin is the bare file name.
         t.state.MijnTomTom = "NAV";
         t.network.files["Speed.ov2"] = "route";
     },
     1, "Speed", "Speed.ov2", DeviceKind::Network, "Speed.ov2"},
    {"cloud account: a route",
     [](PickerTest &t) {
         // N4A here and NA4 in the listing case both lead to the cloud account. The origin
         // includes the .gpx that was added for the download.
         t.state.MijnTomTom = "N4A";
         t.nav->routes = {{"Alps", "route"}};
     },
     0, "Alps", "Alps.gpx", DeviceKind::CloudAccount, "Alps.gpx"},
};

TEST_P(PickerOpening, OpensWithTheOriginOfItsLayer)
{
    const OpenCase &c = kOpenCases[GetParam()];
    SCOPED_TRACE(c.what);
    c.setUp(*this);
    ASSERT_EQ(OpenNamed(c.tab, U(c.name)), Outcome::Opened);
    // "@E/ITN/a.itn" becomes the root of drive E followed by "/ITN/a.itn"; anything else is a name
    // in the staging folder.
    const QString expected =
        c.opened[0] == '@' ? drives.root(QChar(c.opened[1])) + U(c.opened).mid(2) : Staged(U(c.opened));
    EXPECT_EQ(files->opened, QStringList{expected});
    EXPECT_EQ(files->contents.value(0), "route");
    const TFormMaps &document = files->documents.back();
    // Goes through all origin kinds, so a document that got a second origin besides the right one
    // fails too.
    for (DeviceKind kind : kOriginKinds) {
        const bool mine = kind == c.origin;
        EXPECT_EQ(document.Identity.writesBackTo(kind), mine);
        EXPECT_EQ(OriginPath(document.Identity, kind), mine ? U(c.originPath) : QString());
    }
    // Tag and caption are only filled when an own route file was opened instead of an itinerary.
    EXPECT_EQ(document.OpenITNasVXR.Tag, 0);
    EXPECT_EQ(document.OpenITNasVXR.Caption, QString());
    // A drive file is opened where it lies and keeps the copy commands on; a document fetched from
    // another device turns this one off.
    EXPECT_EQ(state.SpeedButton15.Enabled, c.origin == DeviceKind::Other);
    EXPECT_EQ(state.M_TomTom_Copy.Enabled, c.origin == DeviceKind::Other);
    // A cloud route leaves "Copy tracks" on.
    EXPECT_EQ(state.M_TomTom_Tracks_Copy.Enabled,
              c.origin == DeviceKind::Other || c.origin == DeviceKind::CloudAccount);
}

INSTANTIATE_TEST_SUITE_P(Layers, PickerOpening, ::testing::Range(0, int(std::size(kOpenCases))));

// The set is called Fuel in the account, without an ending. The staged copy gets .ov2 so it can be
// opened, but the origin keeps the account's name, because a write back under Fuel.ov2 would be
// another item.
TEST_F(PickerTest, ACloudPoiSetTurnsCopyTracksOffToo)
{
    state.MijnTomTom = "NA4";
    nav->pois = {{"Fuel", "pois"}};
    ASSERT_EQ(OpenNamed(1, "Fuel"), Outcome::Opened);
    EXPECT_EQ(files->opened, QStringList{Staged("Fuel.ov2")});
    EXPECT_EQ(OriginPath(files->documents.back().Identity, DeviceKind::CloudAccount), "Fuel")
        << "the account's own name";
    EXPECT_FALSE(state.M_TomTom_Tracks_Copy.Enabled);
}

// A file that vanished between listing and opening opens nothing, and the
// user learns which one could not be fetched.
TEST_F(PickerTest, AVanishedFileOpensNothingOnEveryLayer)
{
    const struct
    {
        const char *what;
        // setUp runs before the listing and vanish between listing and opening, so the entry
        // exists but its file does not.
        std::function<void()> setUp, vanish;
        int tab;
        const char *name;
    } cases[] = {
        {"handheld",
         [&] {
             state.MijnTomTom = "PDA";
             handheld.addFile("\\Storage Card\\ITN\\Route.itn", "x");
         },
         [&] { QFile::remove(handheld.local("\\Storage Card\\ITN\\Route.itn")); }, 0, "Route"},
        {"phone app",
         [&] {
             UsePhone();
             mtp.addFile(phone, "Phone/itn/A.itn", "x");
         },
         [&] { QFile::remove(phone + "/Phone/itn/A.itn"); }, 0, "A"},
        {"Garmin over MTP",
         [&] {
             UseGarminMtp();
             mtp.addFile(garmin, "Internal Storage/Trip.gpx", "x");
         },
         [&] { QFile::remove(garmin + "/Internal Storage/Trip.gpx"); }, 0, "Trip"},
        {"network navigator",
         [&] {
             state.MijnTomTom = "NAV";
             network.files["Speed.ov2"] = "x";
         },
         [&] { network.files.clear(); }, 1, "Speed"},
        {"cloud account",
         [&] {
             state.MijnTomTom = "NA4";
             nav->pois = {{"Fuel.ov2", "x"}};
         },
         [&] { nav->pois.clear(); }, 1, "Fuel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // An old copy of the same name is never taken for the file.
        QDir().mkpath(Staged(""));
        OpenFromNavigator picker(state, services);
        picker.Read();
        const int row = Row(picker, c.tab, U(c.name));
        // The entry's own local name is used, so the old copy lies exactly where the fetch would
        // put the file.
        const QString staged = Staged(picker.lists[size_t(c.tab)].value(row).local);
        WriteBytes(staged, "old copy");
        c.vanish();
        ScriptedDialogs dialogs;
        // The script is new for each case, so each layer has to show its own message.
        dialogs.expectMessage("could not be fetched", MsgBox::IdOk);
        EXPECT_EQ(picker.Open(c.tab, row), Outcome::NotFetched);
        EXPECT_TRUE(files->opened.isEmpty());
        // The old copy must be gone as well; left behind, it could pass for the file on the
        // device.
        EXPECT_FALSE(QFileInfo::exists(staged));
        EXPECT_TRUE(CopyCommandsOn());
        // All cases share one fixture and each setUp sets only its own fields. A Garmin mode left
        // on, for instance, would still be there in the network case.
        state.MijnTomTom.clear();
        state.lblGarmin = {};
        nav->garminMode = 0;
    }
    // A drive file that vanished opens nothing either.
    state.MijnTomTom = "E:";
    drives.file('E', "ITN/A.itn");
    OpenFromNavigator picker(state, services);
    picker.Read();
    QFile::remove(drives.root('E') + "/ITN/A.itn");
    ScriptedDialogs dialogs;
    // Only the outcome matters here, so any message is accepted and none is required.
    dialogs.answerAnyMessage(MsgBox::IdOk);
    EXPECT_NE(picker.Open(0, 0), Outcome::Opened);
    EXPECT_TRUE(files->opened.isEmpty());
}

// A name from the device that cannot be a local file name is fetched
// nowhere, and the user is told.
TEST_F(PickerTest, ANameThatWouldLeaveTheStagingFolderIsRefused)
{
    state.MijnTomTom = "NA4";
    // From the TomTom folder, "../../Evil" leads to the folder above the data folder, which is
    // where the check below looks for it.
    nav->routes = {{"../../Evil", "route"}, {"..", "route"}};
    OpenFromNavigator picker(state, services);
    picker.Read();
    // The names are still listed; the refusal comes when one is opened.
    ASSERT_EQ(picker.lists[0].size(), 2);
    for (int row = 0; row < 2; ++row) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("could not be fetched", MsgBox::IdOk);
        EXPECT_EQ(picker.Open(0, row), Outcome::NotFetched);
    }
    EXPECT_TRUE(files->opened.isEmpty());
    EXPECT_EQ(QDir(data.path() + "/..").entryList({"Evil*"}), QStringList());
    // Nothing may be left in the staging folder either, for instance under a changed name.
    EXPECT_EQ(QDir(Staged("")).entryList(QDir::Files), QStringList());
}

// Row -1 is what a list without a selection gives. It is no error: no message, just one beep.
TEST_F(PickerTest, WithoutAChoiceItBeeps)
{
    state.MijnTomTom = "E:";
    OpenFromNavigator picker(state, services);
    picker.Read();
    EXPECT_EQ(picker.Open(0, -1), Outcome::NothingSelected);
    EXPECT_EQ(services.MainWindow->calls.filter("Beep"), QStringList{"Beep()"});
    EXPECT_TRUE(files->opened.isEmpty());
}

// The start-and-end file of a route trail opens the points kept in its
// sister file; the staging copy goes after the open.
TEST_F(PickerTest, ARouteTrailOpensItsSistersPoints)
{
    for (int layer = 0; layer < 2; ++layer) {
        SCOPED_TRACE(layer == 0 ? "drive" : "network navigator");
        // Both rounds use the same fixture, so the first round's records would spoil the
        // comparison in the second.
        files->opened.clear();
        files->contents.clear();
        if (layer == 0) {
            state.MijnTomTom = "E:";
            drives.file('E', "Europe/Trip-VexaRoute-.ov2", "trail");
            drives.file('E', "Europe/Trip-VexaRoute-0.bmp", "points");
            // Differs from the points file only by the missing 0. Taking it instead would give
            // "icon" as the contents.
            drives.file('E', "Europe/Trip-VexaRoute-.bmp", "icon");
        } else {
            state.MijnTomTom = "NAV";
            network.files["Trip-VexaRoute-.ov2"] = "trail";
            network.files["Trip-VexaRoute-0.bmp"] = "points";
        }
        ASSERT_EQ(OpenNamed(1, "Trip-VexaRoute-"), Outcome::Opened);
        // The points come out of a .bmp but are opened under the trail's .ov2 name, so the
        // document is read and titled as the trail.
        EXPECT_EQ(files->opened, QStringList{Staged("Trip-VexaRoute-.ov2")});
        EXPECT_EQ(files->contents.value(0), "points");
        // The contents above could be checked only because the route files service kept them at
        // the open; by now the copies are deleted.
        EXPECT_FALSE(QFileInfo::exists(Staged("Trip-VexaRoute-.ov2")));
        EXPECT_FALSE(QFileInfo::exists(Staged("Trip-VexaRoute-.bmp")));
    }
}

// An own route file beside an itinerary opens in its place, and the
// document remembers the itinerary.
TEST_F(PickerTest, AnOwnRouteFileBesideTheItineraryOpensInItsPlace)
{
    // Even on a drive the own route file is opened from a staged copy, since its .vxf ending has
    // to become .vxr.
    state.MijnTomTom = "E:";
    drives.file('E', "ITN/tour.itn", "itinerary");
    drives.file('E', "ITN/tour.vxf", "own route");
    ASSERT_EQ(OpenNamed(0, "tour"), Outcome::Opened);
    EXPECT_EQ(files->opened, QStringList{Staged("tour.vxr")});
    EXPECT_EQ(files->contents.value(0), "own route");
    // Tag 1 marks the swap and the caption keeps the itinerary's full path on the drive, not that
    // of the .vxf file.
    EXPECT_EQ(files->documents.back().OpenITNasVXR.Tag, 1);
    EXPECT_EQ(files->documents.back().OpenITNasVXR.Caption, "E:\\ITN\\tour.itn");

    files->opened.clear();
    state.MijnTomTom = "PDA";
    handheld.addFile("\\Storage Card\\ITN\\Hills.itn", "itinerary");
    handheld.addFile("\\Storage Card\\ITN\\Hills.vxf", "own route");
    ASSERT_EQ(OpenNamed(0, "Hills"), Outcome::Opened);
    EXPECT_EQ(files->opened, QStringList{Staged("Hills.vxr")});
    EXPECT_EQ(files->documents.back().OpenITNasVXR.Tag, 1);
    // The origin names the .vxf file that was really fetched, neither the itinerary beside it nor
    // the staged .vxr name.
    EXPECT_EQ(OriginPath(files->documents.back().Identity, DeviceKind::Handheld),
              "\\Storage Card\\ITN\\Hills.vxf");
}

// A device file that does not open while the current tab shows a computer
// file of the same name: the open fails, and the computer document gets no
// origin, so its Save can never go to the navigator.
TEST_F(PickerTest, AFileThatDoesNotOpenLendsNoOriginToADocumentOfTheSameName)
{
    const struct
    {
        const char *what;
        std::function<void()> setUp;
        int tab;
        const char *name;
        // Equal to the name of the staged copy, so a check by file name alone would take the
        // computer's document for the one just opened.
        const char *shown; // the computer file in the current tab
    } cases[] = {
        {"network navigator",
         [&] {
             state.MijnTomTom = "NAV";
             network.files["Speed.ov2"] = "damaged";
         },
         1, "Speed", "Speed.ov2"},
        {"own route file beside a drive's itinerary",
         [&] {
             state.MijnTomTom = "E:";
             drives.file('E', "ITN/tour.itn", "itinerary");
             drives.file('E', "ITN/tour.vxf", "damaged");
         },
         0, "tour", "tour.vxr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        TFormMaps computer{1};
        // Room for document 1 has to be there before a name is stored for it.
        state.growPerTabArrays(1);
        const QString shown = data.path() + "/docs/" + U(c.shown);
        // Split at the last dot into the path without ending and the ending with its dot:
        // ".../docs/Speed" and ".ov2".
        state.SetDocumentName(computer, shown.left(shown.lastIndexOf('.')),
                              shown.mid(shown.lastIndexOf('.')));
        state.CurrentFormMaps = &computer;
        // The fetch itself succeeds and only the opening is turned down, so the outcome is
        // NotOpened and not NotFetched.
        files->refused = QStringList{U(c.shown)};

        EXPECT_EQ(OpenNamed(c.tab, U(c.name)), Outcome::NotOpened);
        // The current document is the same before and after, which is why it cannot serve as proof
        // that the open worked.
        EXPECT_EQ(state.CurrentFormMaps, &computer);
        EXPECT_TRUE(computer.Identity.origins.isEmpty());
        EXPECT_EQ(computer.OpenITNasVXR.Tag, 0);
        EXPECT_EQ(computer.OpenITNasVXR.Caption, QString());
        EXPECT_TRUE(CopyCommandsOn());
        // computer ends with this round of the loop, so the state must not go on pointing to it.
        state.CurrentFormMaps = nullptr;
    }
}

// The window: captions per family, the first tab with entries, OK opens the
// chosen entry and closes; without a choice it only beeps.
TEST_F(PickerTest, TheWindowShowsTheListsAndOpensTheChoice)
{
    UseGarminDrive();
    drives.file('E', "Garmin/POI/Speed.gpi", "pois");
    TFormOpenTomTom window(state, services);
    EXPECT_EQ(window.PageControl1->tabText(0), "&Itineraries (*.gpx)");
    EXPECT_EQ(window.PageControl1->tabText(1), "&Itineraries (*.gdb)");
    EXPECT_EQ(window.PageControl1->tabText(2), "&POI files");
    EXPECT_EQ(window.windowTitle(), "Open from Garmin");
    // The constructor has already read the device: the window stands on the GPI tab, the first
    // with an entry, without any further call.
    EXPECT_EQ(window.CurrentTab(), 2);
    ASSERT_EQ(window.Lists[2]->count(), 1);

    // No row is chosen yet, although the tab has one entry; the window does not pick it by itself.
    window.Button1->click();
    EXPECT_EQ(services.MainWindow->calls.filter("Beep"), QStringList{"Beep()"});
    EXPECT_TRUE(files->opened.isEmpty());

    // Selects on the tab that is already showing, so OK takes both tab and row from the window.
    window.Lists[2]->setCurrentRow(0);
    window.Button1->click();
    EXPECT_EQ(files->opened, QStringList{drives.root('E') + "/Garmin/POI/Speed.gpi"});
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
