// POI lists, motorcycle tours and intercom routes through the copy command.
#include "CopyToNavigatorKit.h"

#include "Dialogs.h"

#include <gtest/gtest.h>

namespace {

// The devices, the prompt, the recording services and Copy() come from CopyFixture; gtest builds a
// new object for each test, so members changed in one test do not reach the next.
class PoiListCopyTest : public ::testing::Test, public CopyFixture
{
};

TEST_F(PoiListCopyTest, TourGoesIntoBothMotorcycleFoldersAndAnUnnamedOneTakesANumber)
{
    nav->bmwDrive = "E:";
    drives.folder('E', "BMWData/Nav");
    drives.folder('E', "BMWData/Navigation/Routes");
    const struct
    {
        QString path;
        const char *name;
    } cases[] = {{dir.path() + "/routes/Tour", "Tour.tar.gz"}, {"", "Route 3_1.tar.gz"}};
    // The prompt would answer Trip, and a Trip.tar.gz is already there. Had the answer become the
    // file name, this file would be in the way; instead the unnamed document lands as Route 3_1
    // and the content here is still "mine" at the end.
    drives.file('E', "BMWData/Nav/Trip.tar.gz", "mine");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document("Route 3", c.path, ".gpx");
        prompt->answers = {"Trip"};
        // Copy() leaves 1 here, so the flag is put back before each run; otherwise the second case
        // would pass on the first one's value.
        state.GeenTweedeOpdracht = 0;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        EXPECT_EQ(ReadBytes(drive + "/BMWData/Nav/" + c.name), "TOUR");
        EXPECT_EQ(ReadBytes(drive + "/BMWData/Navigation/Routes/" + c.name), "TOUR");
        EXPECT_EQ(state.GeenTweedeOpdracht, 1);
        EXPECT_TRUE(FolderEntries(Staging()).isEmpty());
    }
    EXPECT_EQ(ReadBytes(drive + "/BMWData/Nav/Trip.tar.gz"), "mine");
}

TEST_F(PoiListCopyTest, PoiListToAMotorcycleOrIntercomNavigatorIsRefused)
{
    Document("Fuel", dir.path() + "/pois/Fuel", ".ov2");
    // First the motorcycle drive is set with the intercom tag at 0, then the drive is empty with
    // the tag at 1. The caption E: is the same in both rounds. The empty call logs show that the
    // refusal comes before any conversion or writing.
    for (const bool bmw : {true, false}) {
        nav->bmwDrive = bmw ? "E:" : "";
        state.lblInterphone.Tag = bmw ? 0 : 1;
        state.lblInterphone.Caption = "E:";
        state.GeenTweedeOpdracht = 0;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file type is not supported!", MsgBox::IdOk);
        Copy();
        EXPECT_EQ(state.GeenTweedeOpdracht, 1);
        EXPECT_TRUE(writers->calls.isEmpty());
        EXPECT_TRUE(formats->calls.isEmpty());
    }
}

TEST_F(PoiListCopyTest, IntercomRouteLandsAsKmlInItsNavigatorsFolder)
{
    const struct
    {
        int tag;
        const char *folder;
    } cases[] = {{1, "NDrive/itineraries"}, {2, "MobileNavigator/content/userdata/route"}};
    state.lblInterphone.Caption = "E:";
    // Both folders lie on the same drive, and the first still exists in the second round, so the
    // tag and not the folders found must pick the destination. The name Tour is the fixture's own,
    // as no Document() call is made here.
    for (const auto &c : cases) {
        drives.folder('E', c.folder);
        state.lblInterphone.Tag = c.tag;
        state.GeenTweedeOpdracht = 0;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied to your Interphone", MsgBox::IdOk);
        Copy();
        EXPECT_EQ(ReadBytes(drive + "/" + c.folder + "/Tour.kml"), "INTERCOM KML");
    }
}

TEST_F(PoiListCopyTest, PoiListsGoToTheGarminAsGpiOrAsTheirGpxWaypoints)
{
    const struct
    {
        const char *ext;
        int gpxPart;
        QStringList landed; // in the Garmin drive's folders
    } cases[] = {
        {".csv", 0, {"Garmin/POI/Vexa/Fuel.gpi", "Garmin/POI/Vexa/Fuel.bmp"}},
        {".vxp", 0, {"Garmin/POI/Vexa/Fuel.gpi", "Garmin/POI/Vexa/Fuel.bmp"}},
        {".gpx", 1, {"Garmin/GPX/Fuel.gpx"}},
    };
    nav->garminMode = true;
    lblGarminCaption = "G:";
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ext);
        Document("Fuel", dir.path() + "/pois/Fuel", c.ext);
        form.MemoGpxContent.Tag = c.gpxPart;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied to your Garmin", MsgBox::IdOk);
        Copy();
        for (const QString &file : c.landed) {
            EXPECT_TRUE(QFile::exists(garminDrive + "/" + file)) << file.toStdString();
            // The .csv and .vxp cases land under the same names. Without the removal, the second
            // would meet the first one's files and its existence checks would prove nothing.
            QFile::remove(garminDrive + "/" + file);
        }
    }
}

TEST_F(PoiListCopyTest, AnExistingGarminPoiFileAsksEvenForAnUnnamedDocument)
{
    nav->garminMode = true;
    lblGarminCaption = "G:";
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    Document("Fuel", "", ".csv");
    drives.file('G', "Garmin/POI/Vexa/Trip.gpi", "mine");
    prompt->answers = {"Trip"};
    ScriptedDialogs dialogs;
    dialogs.expectMessage("already exists on your Garmin", MsgBox::IdNo);
    Copy();
    EXPECT_EQ(ReadBytes(garminDrive + "/Garmin/POI/Vexa/Trip.gpi"), "mine");
    // The folder holding nothing else shows that declining also keeps an icon from landing next to
    // the old list.
    EXPECT_EQ(FolderEntries(garminDrive + "/Garmin/POI/Vexa"), QStringList{"Trip.gpi"});
}

TEST_F(PoiListCopyTest, PoiListToADriveOrHandheldHandsOverToThePoiCopyDialog)
{
    Document("Fuel", dir.path() + "/pois/Fuel", ".vxp");
    for (const char *token : {"E:", "PDA"}) {
        nav->token = token;
        pois->calls.clear();
        Copy();
        // value(0) gives an empty string when no call was recorded, so a missing call fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(pois->calls.value(0),
                  QString("ShowFormCopyPOI(Fuel.ov2, %1)").arg(QString(token) == "PDA" ? "true" : "false"));
        // The staged file must still exist while the dialog runs and be gone once Copy() returns,
        // so its presence is noted at the time of the call.
        EXPECT_EQ(pois->stagingSeen.last(), "there");
        EXPECT_TRUE(FolderEntries(Staging()).isEmpty());
    }
    EXPECT_EQ(writers->calls.value(0), "SavePOI(Fuel.ov2, true)");
    EXPECT_EQ(state.lblSavePOIimage.Tag, 0);
}

TEST_F(PoiListCopyTest, PoiListToNetworkNavigatorOrCloud)
{
    Document("Fuel", dir.path() + "/pois/Fuel", ".ov2");
    {
        nav->token = "NAV";
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        EXPECT_TRUE(nav->calls.contains("NAV3_CopyFilesTo(Fuel.ov2, true)"));
    }
    {
        nav->token = "NA4";
        WriteBytes(nav->cloud + "/Fuel.ov2", "old");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("already exists on your TomTom (MyDrive)", MsgBox::IdNo);
        Copy();
        EXPECT_EQ(ReadBytes(nav->cloud + "/Fuel.ov2"), "old");
    }
}

} // namespace
