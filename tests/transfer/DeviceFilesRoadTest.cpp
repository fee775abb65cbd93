// The device documents on the whole road: the real opening in a tab, the
// real navigator service before a fake network navigator, and Save. Only the
// navigator search's answers are fixed.
#include "DeviceFiles.h"
#include "OpenFromNavigator.h"
#include "OpenInTabFixture.h"
#include "TransferServices.h"

#include "DriveTable.h"
#include "FakeNavigator.h"
#include "NavigatorBackend.h"
#include "PortableDeviceServices.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"

#include "DocumentOrigins.h"
#include "ScriptedDialogs.h"

namespace {

class DfRoadNavigator : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    QString token, map, activeRoute;
    int garminMode = 0;
    QString ZoekTomTom(bool, bool, bool, bool, bool) override { return token; }
    QString GetTomTomMap(const QString &) override { return map; }
    QString Nav4_GetActiveRoute() override { return activeRoute; }
    int CurrentGarminMode() override { return garminMode; }
};

class DeviceFilesRoad : public OpenInTab
{
protected:
    SimulatedMtpDevices mtp;
    FakeNavigator network;
    DfRoadNavigator *navigator = nullptr;
    TransferServices *transfer = nullptr; // the devices service

    void SetUp() override
    {
        OpenInTab::SetUp();
        SetNavigatorBackend(nullptr);
        network.use();
        auto nav = std::make_unique<DfRoadNavigator>(state, services,
                                                     std::make_unique<FolderPortableBackend>(mtp.root()));
        navigator = nav.get();
        services.Navigator.replace(std::move(nav));
        auto devices = std::make_unique<TransferServices>(state, services);
        transfer = devices.get();
        services.Devices.replace(std::move(devices));
    }
    void TearDown() override
    {
        SetNavigatorBackend(nullptr);
        OpenInTab::TearDown();
    }
    DeviceFiles &files() { return transfer->Files(); }
    // The navigator on drive E, its active route opened in a tab.
    TFormMaps *OpenActiveRoute(SimulatedDrives &drives)
    {
        InstallDrivePathHooks();
        drives.add('E');
        drives.file('E', "itn/temporary.iti", "420000|5210000|Home|4|\r\n430000|5220000|Work|2|\r\n");
        navigator->token = "E:";
        files().M_TomTom_RouteActive_OpenClick(nullptr);
        return state.CurrentFormMaps;
    }
    // A point added to the active route's tab, Save replaces the route on
    // drive E and leaves no work file.
    void SaveReplacesTheActiveRoute(SimulatedDrives &drives, TFormMaps &doc)
    {
        AddPoint(doc, "440000|5230000|Shop|2|");
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage("replace the currently active route", MsgBox::IdYes);
            dialogs.expectMessage("has been copied", MsgBox::IdOk);
            services.RouteFiles->M_File_SaveClick(nullptr);
        }
        EXPECT_TRUE(ReadBytes(drives.root('E') + "/itn/temporary.iti").contains("Shop"));
        EXPECT_EQ(state.PerTab[doc.Tag].myDataGewijzigd, 0);
        EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom [temporary].itn"));
    }
    // The user adds a point at the end of the document.
    void AddPoint(TFormMaps &doc, const QString &line)
    {
        doc.ListView1.Add().Caption = line;
        doc.ListView2.Add().Caption = line.section('|', 2, 2);
        doc.ListViewNotes.Add();
        state.ListView1.Add().Caption = line.section('|', 2, 2);
        state.DataGewijzigd = state.PerTab[doc.Tag].myDataGewijzigd = 1;
    }
};

TEST_F(DeviceFilesRoad, NetworkNavigatorFavouritesSaveBackToTheNavigator)
{
    navigator->map = "NAV_NAV3";
    network.files["Favorites.ov2"] = DeviceFavourites::PoiRecord(420000, 5210000, "Mill");
    files().M_TomTom_OpenFavClick(nullptr);
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->ListView2.Items(0).Caption, "Mill");

    doc->ListView1.Add().Caption = "520000|5200000|Added|2|";
    doc->ListView2.Add().Caption = "Added";
    state.ListView1.Add().Caption = "Added";
    state.DataGewijzigd = state.PerTab[doc->Tag].myDataGewijzigd = 1;
    {
        ScriptedDialogs dialogs; // no question, no box
        services.RouteFiles->M_File_SaveClick(nullptr);
    }
    EXPECT_EQ(state.DataGewijzigd, 0);
    ASSERT_EQ(network.uploads.size(), 1);
    EXPECT_TRUE(network.uploads[0].contains("filename=\"Favorites.ov2\""));
    EXPECT_TRUE(network.uploads[0].contains("Added"));
}

TEST_F(DeviceFilesRoad, GarminFavouritesOpenAsTheDevicesWaypoints)
{
    SimulatedDrives drives;
    InstallDrivePathHooks();
    drives.add('G');
    drives.file('G', "Garmin/GPX/Current.gpx",
                "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"zumo\">\n"
                "<wpt lat=\"52.10000\" lon=\"4.20000\"><name>Mill</name></wpt>\n"
                "<wpt lat=\"51.50000\" lon=\"-0.12000\"><name>Bridge</name></wpt>\n</gpx>\n");
    navigator->garminMode = 1;
    state.lblGarmin.Tag = 1; // attached
    lblGarminCaption = "G:";
    state.GarminGPXFolder = "\\Garmin\\GPX\\";
    {
        ScriptedDialogs dialogs; // no box: the favourites open
        files().M_TomTom_OpenFavClick(nullptr);
    }
    lblGarminCaption.clear();
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->ListView2.Captions(), (QStringList{"Mill", "Bridge"}));
    EXPECT_EQ(doc->ListView1.Items(1).Caption.section('|', 0, 1), "-012000|5150000");
    EXPECT_EQ(doc->Identity.ending, ".gpx");
    EXPECT_EQ(state.PerTab[doc->Tag].myDataGewijzigd, 1) << "it lives in a private folder: closing asks";
}

TEST_F(DeviceFilesRoad, TheActiveRouteIsSavedBackToTheDriveWhateverItsTabShows)
{
    SimulatedDrives drives;
    TFormMaps *doc = OpenActiveRoute(drives);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->ListView1.Count(), 2);
    // The route's distance arrives and the tab shows it.
    tabs.SetCaption(doc->Tag, "/ Active Route \\ ([0:34] 39.5 km.)");
    SaveReplacesTheActiveRoute(drives, *doc);
}

// The tab of the active route keeps the work file's name while its points
// go back to the navigator: shown again after another tab, Save still
// replaces the active route and asks for no name, and no work file is left.
TEST_F(DeviceFilesRoad, TheActiveRouteShownAgainIsStillSavedToTheNavigator)
{
    SimulatedDrives drives;
    TFormMaps *doc = OpenActiveRoute(drives);
    ASSERT_TRUE(doc);
    services.RouteFiles->BestandOpenenInTab(File("other.itn"));
    ASSERT_NE(state.CurrentFormMaps, doc);
    tabs.ShowTab(doc->Tag);
    ASSERT_EQ(state.CurrentFormMaps, doc);
    SaveReplacesTheActiveRoute(drives, *doc);
    EXPECT_EQ(ReadBytes(folder + "other.itn"), "1|2|A|0|\r\n3|4|B|2|");
}

TEST_F(DeviceFilesRoad, ASilentNetworkNavigatorLosesNothing)
{
    const NavigatorTimeouts kept = CurrentNavigatorTimeouts();
    CurrentNavigatorTimeouts() = {.connectMs = 300, .requestMs = 300, .uploadPerMbMs = 300};
    navigator->map = "NAV_NAV3";
    network.files["Favorites.ov2"] = DeviceFavourites::PoiRecord(420000, 5210000, "Mill");
    network.mode = FakeNavigator::Mode::Silent;
    const QString earlier = PadDocCaption + "TomTom/Favorites.ov2";
    QDir().mkpath(PadDocCaption + "TomTom");
    WriteBytes(earlier, "fetched before");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The favorites on your TomTom cannot be found!", MsgBox::IdOk);
        files().M_TomTom_OpenFavClick(nullptr);
    }
    EXPECT_EQ(state.CurrentFormMaps, nullptr);
    EXPECT_EQ(ReadBytes(earlier), "fetched before");
    CurrentNavigatorTimeouts() = kept;
}

TEST_F(DeviceFilesRoad, CloudActiveRouteOpensAsTwoPointsNamedWayPoint)
{
    navigator->token = "NA4";
    navigator->activeRoute = "52.1,4.2;52.1,4.2;51.5,-0.12;";
    files().M_TomTom_RouteActive_OpenClick(nullptr);
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->ListView1.Count(), 2);
    EXPECT_EQ(doc->ListView2.Items(0).Caption, "WayPoint");
    EXPECT_EQ(doc->ListView2.Items(1).Caption, "WayPoint");
    EXPECT_TRUE(doc->ListView1.Items(0).Caption.endsWith("|0|"));
    EXPECT_TRUE(doc->ListView1.Items(1).Caption.endsWith("|2|"));
    const QString caption = Sheet(doc->Tag).Caption;
    EXPECT_TRUE(caption.startsWith('/') && caption.endsWith('\\')) << caption.toStdString();
    for (DeviceKind kind : kOriginKinds)
        EXPECT_FALSE(doc->Identity.writesBackTo(kind));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom [temporary].itn"));
}

// A file picked with "Open from TomTom" goes back where it came from on Save:
// a POI file of the network navigator by its origin.
TEST_F(DeviceFilesRoad, APickedFileIsSavedBackWhereItCameFrom)
{
    network.files["Speed.ov2"] = DeviceFavourites::PoiRecord(420000, 5210000, "Camera");
    state.MijnTomTom = "NAV";
    OpenFromNavigator picker(state, services);
    picker.Read();
    ASSERT_EQ(picker.Open(1, 0), OpenFromNavigator::Outcome::Opened);
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    EXPECT_EQ(OriginPath(doc->Identity, DeviceKind::Network), "Speed.ov2");
    AddPoint(*doc, "520000|5200000|Added|2|");
    {
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        services.RouteFiles->M_File_SaveClick(nullptr);
    }
    ASSERT_EQ(network.uploads.size(), 1);
    EXPECT_TRUE(network.uploads[0].contains("filename=\"Speed.ov2\""));
    EXPECT_TRUE(network.uploads[0].contains("Added"));
}

// The drive half: an own route file beside a TomTom drive's itinerary opens
// in its place, and Save gives the itinerary on the drive the edited route.
TEST_F(DeviceFilesRoad, AnOwnRouteFileBesideADrivesItineraryIsSavedBackToTheItinerary)
{
    SimulatedDrives drives;
    InstallDrivePathHooks();
    drives.add('E');
    // The own route file is made by our own writer from a computer route
    // (without a map page the opening answers no, but the tab holds it).
    services.RouteFiles->BestandOpenenInTab(File("made.itn", "420000|5210000|Home|4|\r\n430000|5220000|Work|2|\r\n"));
    ASSERT_TRUE(state.CurrentFormMaps);
    const QString made = folder + "made.vxr";
    ASSERT_TRUE(services.RouteFiles->SaveVXR(made, true, false));
    drives.file('E', "ITN/tour.itn", "420000|5210000|Home|4|\r\n430000|5220000|Work|2|\r\n");
    drives.file('E', "ITN/tour.vxf", ReadBytes(made));

    state.MijnTomTom = "E:";
    OpenFromNavigator picker(state, services);
    picker.Read();
    ASSERT_EQ(picker.lists[0].size(), 1);
    ASSERT_EQ(picker.Open(0, 0), OpenFromNavigator::Outcome::Opened);
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->OpenITNasVXR.Tag, 1);
    EXPECT_EQ(doc->OpenITNasVXR.Caption, "E:\\ITN\\tour.itn");
    ASSERT_EQ(doc->ListView1.Count(), 2);

    AddPoint(*doc, "440000|5230000|Shop|2|");
    {
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        services.RouteFiles->M_File_SaveClick(nullptr);
    }
    EXPECT_EQ(state.PerTab[doc->Tag].myDataGewijzigd, 0);
    const QByteArray itinerary = ReadBytes(drives.root('E') + "/ITN/tour.itn");
    EXPECT_TRUE(itinerary.contains("Home")) << itinerary.toStdString();
    EXPECT_TRUE(itinerary.contains("Shop"));
    EXPECT_FALSE(ReadBytes(folder + "made.itn").contains("Shop")) << "the computer route is untouched";
}

} // namespace
