// The whole road of a copy that came from a navigator: a file in the
// temporary folder is opened in a tab, found on the simulated handheld,
// network navigator or Garmin, edited, and Save writes it back there through
// the real navigator service. Only the navigator search's answer is fixed.
#include "OpenInTabFixture.h"

#include "FakeNavigator.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DeviceChoiceDialogs.h"
#include "PortableDeviceServices.h"

#include "DocumentOrigins.h"
#include "NavigatorBackend.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QListWidget>

#include <QFileInfo>
#include <QtEndian>

namespace {

// The real navigator service whose search answers with a chosen token (and
// Garmin mode) instead of probing drives, phones and the network.
class RoadNavigator : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    QString token;
    int garminMode = 0;
    bool realSearch = false; // the real search over the simulated drives
    QString ZoekTomTom(bool allowPDA, bool raise, bool findSDCard, bool busy, bool nav4Only) override
    {
        if (realSearch)
            return PortableDeviceServices::ZoekTomTom(allowPDA, raise, findSDCard, busy, nav4Only);
        return token;
    }
    int CurrentGarminMode() override { return garminMode; }
};

QByteArray RoadInt32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One POI record of a TomTom POI file.
QByteArray RoadPoi(qint32 lon, qint32 lat, const QByteArray &name)
{
    const QByteArray body = RoadInt32(lon) + RoadInt32(lat) + name + '\0';
    return char(2) + RoadInt32(qint32(5 + body.size())) + body;
}

const QString kGarminId = QStringLiteral("usb#vid_091e&pid_0001&mtp#road1#");

// The opening road with the simulated devices behind the real navigator
// service.
class WriteBackRoad : public OpenInTab
{
protected:
    SimulatedHandheld handheld;
    SimulatedMtpDevices mtp;
    FakeNavigator network;
    RoadNavigator *navigator = nullptr;
    QString temp = TestHome() + "/tmp/";

    void SetUp() override
    {
        OpenInTab::SetUp();
        SetNavigatorBackend(nullptr);
        network.use();
        state.StorageCardITN = "\\Program Files\\Navigator\\ITN\\";
        state.StorageCardPOI = "\\Storage Card\\";
        auto nav = std::make_unique<RoadNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(mtp.root()));
        navigator = nav.get();
        services.Navigator.replace(std::move(nav));
    }
    void TearDown() override
    {
        SetNavigatorBackend(nullptr);
        lblGarminCaption.clear();
        OpenInTab::TearDown();
    }

    // Opens the temporary copy in a tab (no map page takes the points) and
    // gives the document a new last point, as an edit would.
    TFormMaps &OpenAndEdit(const QString &name, const QByteArray &bytes)
    {
        WriteBytes(temp + name, bytes);
        files->BestandOpenenInTab(temp + name);
        TFormMaps *doc = state.CurrentFormMaps;
        EXPECT_TRUE(doc);
        doc->ListView1.Add().Caption = "520000|5200000|Added|2|";
        doc->ListView2.Add().Caption = "Added";
        state.ListView1.Add().Caption = "Added";
        state.DataGewijzigd = state.PerTab[doc->Tag].myDataGewijzigd = 1;
        return *doc;
    }
    QString Saved() const { return state.ActiveBaseName() + state.ActiveEnding(); }
    void Save()
    {
        ScriptedDialogs dialogs; // no question, no box
        services.RouteFiles->M_File_SaveClick(nullptr);
    }
};

TEST_F(WriteBackRoad, AnItineraryFoundOnTheHandheldIsSavedBackThere)
{
    navigator->token = "PDA";
    const QString onHandheld = "\\Program Files\\Navigator\\ITN\\Route.itn";
    handheld.addFile(onHandheld, "100|200|FromDevice|0|\r\n300|400|End|2|\r\n");
    TFormMaps &doc = OpenAndEdit("Route.itn", "1|2|MailCopy|2|\r\n");
    // The handheld's file is what opened, from the staging folder.
    EXPECT_EQ(doc.ListView2.Items(0).Caption, "FromDevice");
    EXPECT_EQ(Saved(), PadDocCaption + "TomTom/Route.itn");
    EXPECT_TRUE(doc.Identity.writesBackTo(DeviceKind::Handheld));
    EXPECT_EQ(OriginPath(doc.Identity, DeviceKind::Handheld), onHandheld);
    EXPECT_EQ(doc.lblSaveDisabled.Tag, 0);

    Save();
    EXPECT_EQ(state.DataGewijzigd, 0);
    const QByteArray written = ReadBytes(Saved());
    EXPECT_TRUE(written.contains("Added"));
    EXPECT_EQ(ReadBytes(handheld.local(onHandheld)), written);
    EXPECT_TRUE(ReadBytes(temp + "Route.itn").contains("MailCopy")) << "the mail's copy stays as it was";
}

TEST_F(WriteBackRoad, APoiFileOfTheHandheldComesWithItsIconAndGoesBack)
{
    navigator->token = "PDA";
    const QString onHandheld = "\\Storage Card\\Europe\\Fuel.ov2";
    handheld.addFolder("\\Storage Card\\Asia");
    handheld.addFile(onHandheld, RoadPoi(500000, 5200000, "Station"));
    handheld.addFile("\\Storage Card\\Europe\\Fuel.bmp", "BMicon");
    TFormMaps &doc = OpenAndEdit("Fuel.ov2", RoadPoi(1, 2, "Old"));
    EXPECT_EQ(OriginPath(doc.Identity, DeviceKind::Handheld), onHandheld);
    EXPECT_EQ(doc.ListView2.Items(0).Caption, "Station");
    EXPECT_EQ(ReadBytes(PadDocCaption + "TomTom/Fuel.bmp"), "BMicon");

    Save();
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_TRUE(ReadBytes(handheld.local(onHandheld)).contains("Added"));
    EXPECT_EQ(ReadBytes(handheld.local(onHandheld)), ReadBytes(Saved()));
}

TEST_F(WriteBackRoad, APoiFileOfTheNetworkNavigatorIsUploadedAgain)
{
    navigator->token = "NAV";
    network.files["Shops.ov2"] = RoadPoi(500000, 5200000, "Shop");
    TFormMaps &doc = OpenAndEdit("Shops.ov2", RoadPoi(500000, 5200000, "Shop"));
    EXPECT_TRUE(doc.Identity.writesBackTo(DeviceKind::Network));
    EXPECT_EQ(OriginPath(doc.Identity, DeviceKind::Network), "Shops.ov2");
    EXPECT_TRUE(OriginPath(doc.Identity, DeviceKind::Handheld).isEmpty());

    Save();
    EXPECT_EQ(state.DataGewijzigd, 0);
    ASSERT_EQ(network.uploads.size(), 1);
    EXPECT_TRUE(network.uploads[0].contains("filename=\"Shops.ov2\""));
    EXPECT_TRUE(network.uploads[0].contains(ReadBytes(Saved())));

    // A navigator that refuses the upload: the box names the file, the
    // document stays modified.
    network.uploadAnswer = "<html><body>refused</body></html>";
    state.DataGewijzigd = 1;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error has occurred trying to save the file:\r\nShops.ov2", MsgBox::IdOk);
    services.RouteFiles->M_File_SaveClick(nullptr);
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(WriteBackRoad, AFileOnTheGarminAndTheNavigatorKeepsBothOriginsAndGoesToBoth)
{
    navigator->token = "NAV";
    navigator->garminMode = 1;
    const QString device = mtp.addDevice("garmin", kGarminId, "zumo", {"Internal Storage"});
    mtp.addFile(device, "Internal Storage/Garmin/GPX/Trip.itn", "on the Garmin");
    state.lblGarmin.Caption = kGarminId;
    lblGarminCaption = kGarminId;
    state.GarminGPXFolder = "\\Internal Storage\\Garmin\\GPX\\";
    state.GarminGPIFolder = "\\Internal Storage\\Garmin\\POI\\";
    network.files["Trip.itn"] = "on the navigator";
    TFormMaps &doc = OpenAndEdit("Trip.itn", "100|200|Start|0|\r\n300|400|End|2|\r\n");
    EXPECT_EQ(OriginPath(doc.Identity, DeviceKind::Portable), "\\Internal Storage\\Garmin\\GPX\\Trip.itn");
    EXPECT_EQ(OriginPath(doc.Identity, DeviceKind::Network), "Trip.itn");
    EXPECT_EQ(doc.lblSaveDisabled.Tag, 0);

    Save();
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(mtp.fileBytes(device, "Internal Storage/Garmin/GPX/Trip.itn"), ReadBytes(Saved()));
    ASSERT_EQ(network.uploads.size(), 1);
    EXPECT_TRUE(network.uploads[0].contains("Added"));
}

// A file from the temporary folder opens at once: where it may have come from
// is looked for on every navigator attached, without asking which one, and
// the navigator the user chose stays the current one.
TEST_F(WriteBackRoad, FilesFromTheTemporaryFolderOpenWithoutAskingWhichOfTwoNavigators)
{
    SimulatedDrives drives;
    drives.add(u'E', "label=GO");
    drives.tomTomMarker(u'E', true, "GO One");
    drives.add(u'F', "label=RIDER");
    drives.tomTomMarker(u'F', false, "Rider Two");
    WriteMyProfileString("Main", "Nav4Only", "0");
    navigator->realSearch = true;
    state.MijnTomTom = "F:";
    ScriptedDialogs dialogs; // no question expected
    for (const char *name : {"One.itn", "Two.itn"}) {
        WriteBytes(temp + name, "1|2|A|0|\r\n3|4|B|2|\r\n");
        files->BestandOpenenInTab(temp + name);
        EXPECT_TRUE(state.CurrentFormMaps) << name << " opened";
    }
    EXPECT_EQ(state.MijnTomTom, "F:");
}

} // namespace
