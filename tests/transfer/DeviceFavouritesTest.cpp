// The device favourites: the readers of the network navigator, the cloud
// account and a Garmin, the append to the navigator's favourites file (read
// back by GPSBabel), the cloud mirror set and the home and work places.

#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "TransferTestKit.h"

#include "RouteFilesServices.h"

#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "TestHttpServer.h"


#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The navigators as folders: the network navigator's personal POI store, a
// Garmin drive and an MTP device; the cloud account as a list text.
class FolderNavigator : public ServicesNavigator
{
public:
    // Roots that stand for the devices: the overrides below append a device path to one of them.
    // SetUp points them at folders under the test's own directory and creates poiStore; a test
    // that writes no file there sees a device without it.
    QString poiStore, drive, mtp;
    bool uploadOk = true;
    QByteArray uploaded;
    // False makes the list reading fail. An empty favourites text with this still true is a
    // successful answer, and the sync treats the two differently.
    bool answers = true;
    QString favourites;
    bool java = true;
    QString home, work;
    bool removed = true;

    bool NAV3_FileExists(const QString &name, bool) override { return QFile::exists(poiStore + "/" + name); }
    bool NAV3_CopyFileFrom(const QString &name, const QString &local) override
    {
        // QFile::copy refuses an existing target, so an earlier local copy has to go first. A name
        // absent from poiStore makes the copy return false, which is how the tests play an
        // unreachable file.
        QFile::remove(local);
        return QFile::copy(poiStore + "/" + name, local);
    }
    bool NAV3_CopyFilesTo(const QStringList &files, bool extras) override
    {
        // This override logs nothing itself; the base call supplies the entry that the append test
        // looks up in calls.
        ServicesNavigator::NAV3_CopyFilesTo(files, extras);
        // The bytes are taken during the call because the caller deletes its work file afterwards.
        // With an empty list, value(0) gives an empty name instead of an assertion.
        uploaded = ReadBytes(files.value(0));
        return uploadOk;
    }
    bool Nav4_FAV_ReadList(QString *list) override
    {
        *list = answers ? favourites : QString();
        return answers;
    }
    bool IsJavaInstalled() override { return java; }
    bool IsJavaInPath() override { return java; }
    QString Nav4_FAV_getHOME() override { return home; }
    QString Nav4_FAV_getWORK() override { return work; }
    bool Nav4_FAV_deleteHOME() override { return removed; }
    bool Nav4_FAV_deleteWORK() override { return removed; }
    QString DriveLocalPath(const QString &path) override
    {
        // mid(2) drops the drive letter and colon: "E:\Garmin\GPX\Current.gpx" becomes drive +
        // "/Garmin/GPX/Current.gpx", whatever the letter was.
        return drive + QString(path.mid(2)).replace('\\', '/');
    }
    bool WPD_FileExists(const QString &, const QString &path) override
    {
        return QFile::exists(mtp + QString(path).replace('\\', '/'));
    }
    bool WPD_CopyFile(const QString &, const QString &path, const QString &target) override
    {
        return QFile::copy(mtp + QString(path).replace('\\', '/'), target);
    }
};

// Builds a whole favourites file by joining records without a header, so an empty list gives an
// empty file. Longitude comes first, in hundred-thousandths of a degree: 420000 is 4.20000.
QByteArray Ov2(const QList<std::tuple<int, int, QString>> &points)
{
    QByteArray bytes;
    for (const auto &[lon, lat, name] : points)
        bytes += DeviceFavourites::PoiRecord(lon, lat, name);
    return bytes;
}

// The second Mill repeats both name and position and must be dropped. Bridge and Bridge east share
// a position but differ in name, so both stay: four waypoints give three lines.
const QByteArray kGarminGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="52.10000" lon="4.20000"><name>Mill</name></wpt>
<wpt lat="52.10000" lon="4.20000"><name>Mill</name></wpt>
<wpt lat="51.00000" lon="-3.50000"><name>Bridge</name></wpt>
<wpt lat="51.00000" lon="-3.50000"><name>Bridge east</name></wpt>
</gpx>
)";

class DeviceFavouritesTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        nav = UseNavigator<FolderNavigator, RouteFilesServices>();
        nav->poiStore = dir.path() + "/nav/personal/pois";
        nav->drive = dir.path() + "/drive";
        nav->mtp = dir.path() + "/mtp";
        QDir().mkpath(nav->poiStore);
        // The set is written before FavorietenBestand runs, which leaves the row Mine that the
        // failing-account test still expects in the window.
        WriteBytes(Set("Default"), FavFile({"1.00000|1.00000|Mine||"}));
        store.FavorietenBestand();
    }

    FolderNavigator *nav = nullptr;
    // Members are built in declaration order, and device is given store, so store has to stand
    // first.
    FavouritesStore store{state, services};
    DeviceFavourites device{state, services, store};
};

TEST_F(DeviceFavouritesTest, NetworkNavigatorFavouritesWithAndWithoutEmptyOk)
{
    // An empty file is a valid answer: with true it yields the two delimiter lines, with false
    // nothing. The missing file further down yields nothing even with true, so a caller passing
    // true can tell empty from unreachable.
    WriteBytes(nav->poiStore + "/Favorites.ov2", QByteArray());
    EXPECT_THAT(device.GetNav3Favorites(true), ElementsAre("_____", "_____"));
    EXPECT_TRUE(device.GetNav3Favorites(false).isEmpty());
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TTFavorites.ov2"));

    // The record holds longitude first, the line latitude first: 420000, 5210000 is read as
    // "52.10000|4.20000|Mill|". The second point checks that both signs survive.
    WriteBytes(nav->poiStore + "/Favorites.ov2", Ov2({{420000, 5210000, "Mill"}, {-350000, -5100000, "South"}}));
    EXPECT_THAT(device.GetNav3Favorites(false),
                ElementsAre("_____", "52.10000|4.20000|Mill|", "-51.00000|-3.50000|South|", "_____"));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TTFavorites.ov2"));

    QFile::remove(nav->poiStore + "/Favorites.ov2");
    EXPECT_TRUE(device.GetNav3Favorites(true).isEmpty()) << "unreachable file";
}

struct CloudCase
{
    const char *title;
    QString list;
    bool emptyOK;
    QStringList lines;
};

class CloudFavouriteLinesTest : public ::testing::TestWithParam<CloudCase>
{
};

TEST_P(CloudFavouriteLinesTest, ReadsTheRecords)
{
    EXPECT_EQ(DeviceFavourites::CloudFavouriteLines(GetParam().list, GetParam().emptyOK), GetParam().lines);
}

// Records are separated by ":::" and their fields by "***". In "two", the name Mill, the 7 and the
// coordinates become "52.10000|4.20000|Mill|0|": the 7 is dropped and the coordinates stay as
// text, so 46.5 gains no zeros. A pipe or line break in a name would split the line, hence "A_b
// c". A record with a name alone is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudFavouriteLinesTest,
    ::testing::Values(CloudCase{"empty_ok", "", true, {"_____", "_____"}},
                      CloudCase{"empty", "", false, {}},
                      CloudCase{"two", ":::Mill***7***52.10000***4.20000:::Pass***8***46.5***8.1:::", false,
                                {"_____", "52.10000|4.20000|Mill|0|", "46.5|8.1|Pass|0|", "_____"}},
                      CloudCase{"unclosed_last", ":::A***1***1.0***2.0", false, {"_____", "1.0|2.0|A|0|", "_____"}},
                      CloudCase{"pipes_and_breaks", ":::A|b\nc***1***1.0***2.0:::", true,
                                {"_____", "1.0|2.0|A_b c|0|", "_____"}},
                      CloudCase{"no_identifier", ":::A:::", true, {"_____", "_____"}}),
    [](const auto &info) { return std::string(info.param.title); });

TEST_F(DeviceFavouritesTest, GarminDriveAndMtpDeviceGiveEachWaypointOnce)
{
    state.GarminGPXFolder = "\\Garmin\\GPX\\";
    const QStringList expected{"_____", "52.10000|4.20000|Mill|", "51.00000|-3.50000|Bridge|",
                               "51.00000|-3.50000|Bridge east|", "_____"};
    WriteBytes(nav->drive + "/Garmin/GPX/Current.gpx", kGarminGpx);
    lblGarminCaption = "E:";
    EXPECT_EQ(device.GetGarminFavorites(), expected);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminFavs.gpx"));
    EXPECT_EQ(state.GettingGarminGeneralFavsNow, 0);

    WriteBytes(nav->mtp + "/Garmin/GPX/Current.gpx", kGarminGpx);
    // The caption selects the route to the device: a drive letter goes through DriveLocalPath,
    // this device identifier through the WPD calls.
    lblGarminCaption = "USB_VID_091E_PID_0001";
    EXPECT_EQ(device.GetGarminFavorites(), expected);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminFavs.gpx"));

    // The drive folder still holds its Current.gpx, so the empty result also shows that the reader
    // does not fall back to it.
    QFile::remove(nav->mtp + "/Garmin/GPX/Current.gpx");
    EXPECT_TRUE(device.GetGarminFavorites().isEmpty());
}

TEST(PoiRecordTest, FieldsAreLittleEndianAndTheLengthCountsTheRecord)
{
    const QByteArray record = DeviceFavourites::PoiRecord(-1, -5123456, "Ab\u20AC\u03A9e");
    // 19 is one type byte, four length bytes, two coordinates of four bytes each, five name
    // characters and a closing zero. The length field 0x13 therefore counts the header and the
    // zero as well.
    ASSERT_EQ(record.size(), 19);
    EXPECT_EQ(record.left(5), QByteArray("\x02\x13\x00\x00\x00", 5));
    EXPECT_EQ(record.mid(5, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(record.mid(9, 4), QByteArray("\x80\xD2\xB1\xFF", 4)); // -5123456
    // The euro sign becomes 0x80 as in Windows-1252, and the omega, which that code page lacks,
    // becomes 0xFF. The literal is split before "e" because the hex escape would otherwise take it
    // as another digit.
    EXPECT_EQ(record.mid(13), QByteArray("Ab\x80\xFF" "e\x00", 6));
}

TEST_F(DeviceFavouritesTest, AppendWritesTheRecordsAndGpsBabelReadsThem)
{
    WriteBytes(nav->poiStore + "/Favorites.ov2", Ov2({{420000, 5210000, "Old mill"}}));
    // With this setting the leading number goes: "7 South" is stored as "South".
    state.AutoNumbering.Tag = 2;
    device.Add2TTFavNAV3("-350000|-5100000|7 South|0|");
    const QByteArray expected = Ov2({{420000, 5210000, "Old mill"}, {-350000, -5100000, "South"}});
    EXPECT_EQ(nav->uploaded, expected);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom/Favorites.ov2"));
    ASSERT_FALSE(nav->calls.isEmpty());
    EXPECT_TRUE(nav->calls.last().startsWith("NAV3_CopyFilesTo(")) << nav->calls.last().toStdString();
    EXPECT_TRUE(nav->calls.last().endsWith(", false)")) << "no extras";

    const QString file = dir.path() + "/check.ov2";
    WriteBytes(file, nav->uploaded);
    // GPSBabel serves as an independent reader, so a mistake shared by PoiRecord and the expected
    // bytes would still show.
    EXPECT_EQ(BabelLines("tomtom", file),
              QStringList({"No,Latitude,Longitude,Name", "1,52.100000,4.200000,\"Old mill\"",
                           "2,-51.000000,-3.500000,\"South\""}));
}

TEST_F(DeviceFavouritesTest, AppendReportsAnUnreachableFileAndAFailedUpload)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("cannot be found", MsgBox::IdOk);
        device.Add2TTFavNAV3("1|1|A|0|");
    }
    // Now the file exists, though empty, so the append gets as far as the upload, which fails. The
    // work copy must be gone even then.
    WriteBytes(nav->poiStore + "/Favorites.ov2", QByteArray());
    nav->uploadOk = false;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("could not be copied", MsgBox::IdOk);
    device.Add2TTFavNAV3("1|1|A|0|");
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom/Favorites.ov2"));
}

TEST_F(DeviceFavouritesTest, SyncWritesTheMirrorAndMakesItActive)
{
    nav->favourites = ":::Mill***7***52.10000***4.20000:::";
    device.SyncFavsNow(false);
    // The mirror starts with a UTF-8 byte order mark, uses CRLF between lines and has no break
    // after the last delimiter.
    EXPECT_EQ(ReadBytes(store.MirrorSet()), QByteArray("\xEF\xBB\xBF_____\r\n52.10000|4.20000|Mill|\r\n_____"));
    EXPECT_EQ(GetMyProfileString("Options", "MFavSet", ""), "TomTom MyDrive");
    EXPECT_THAT(window->rows(), ElementsAre("Mill"));
    EXPECT_EQ(window->Label2.text(), "F&avorites (TomTom MyDrive):");
    EXPECT_EQ(state.lblOptionsChanged.Tag, 1);

    nav->favourites.clear();
    device.SyncFavsNow(true);
    EXPECT_TRUE(window->rows().isEmpty()) << "a real empty answer empties the mirror";
}

TEST_F(DeviceFavouritesTest, SyncWithAFailingAccountKeepsTheActiveSet)
{
    nav->answers = false;
    device.SyncFavsNow(true);
    EXPECT_FALSE(QFile::exists(store.MirrorSet()));
    // Getting the default "unset" back shows that the key was not written at all.
    EXPECT_EQ(GetMyProfileString("Options", "MFavSet", "unset"), "unset");
    EXPECT_THAT(window->rows(), ElementsAre("Mine"));
}

class HomeAndWorkTest : public DeviceFavouritesTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it creates nav and the store.
        DeviceFavouritesTest::SetUp();
        server.route("/", TestHttpServer::Response::ok("ok"));
        qputenv("VEXA_PROBE_URL", server.url("/").toUtf8());
    }
    // The variable belongs to the process and would otherwise reach later tests with the address
    // of a stopped server.
    void TearDown() override { qunsetenv("VEXA_PROBE_URL"); }
    QString Map(const char *key) { return GetMyProfileString("Map", key, "missing"); }
    TestHttpServer server;
};

TEST_F(HomeAndWorkTest, AccountPlacesGoIntoTheSettings)
{
    nav->home = "My house|52.1|4.2|";
    // A work position without a WorkFromMyDrive mark stays although the account has no work place;
    // the next test sets the mark for home, and there the position is reset to "0,0".
    WriteMyProfileString("Map", "WorkPos", "51,3");
    device.ReadHomeAndWork();
    EXPECT_EQ(Map("Home"), "1");
    EXPECT_EQ(Map("HomePos"), "52.1,4.2");
    EXPECT_EQ(Map("HomeName"), "My house");
    EXPECT_EQ(Map("HomeFromMyDrive"), "1");
    EXPECT_EQ(Map("Work"), "0");
    EXPECT_EQ(Map("WorkPos"), "51,3");
    EXPECT_EQ(Map("WorkName"), "Work");
}

TEST_F(HomeAndWorkTest, PlaceGoneFromTheAccountIsReset)
{
    WriteMyProfileString("Map", "Home", "1");
    WriteMyProfileString("Map", "HomePos", "52.1,4.2");
    WriteMyProfileString("Map", "HomeFromMyDrive", "1");
    device.ReadHomeAndWork();
    EXPECT_EQ(Map("HomePos"), "0,0");
    EXPECT_EQ(Map("Home"), "0");
    EXPECT_EQ(Map("HomeName"), "Home");
}

TEST_F(HomeAndWorkTest, WithoutJavaTheStoredPlacesStay)
{
    nav->java = false;
    nav->home = "My house|52.1|4.2|";
    WriteMyProfileString("Map", "Home", "1");
    WriteMyProfileString("Map", "HomePos", "50,5");
    // The mark is set and the account offers another home, so consulting the account would change
    // HomePos.
    WriteMyProfileString("Map", "HomeFromMyDrive", "1");
    device.ReadHomeAndWork();
    EXPECT_EQ(Map("HomePos"), "50,5");
    EXPECT_EQ(Map("Home"), "1");
}

struct DeleteCase
{
    const char *title;
    int answer;
    bool java;
    bool removed;
    const char *which;
    // 1 when home was removed, 2 for work, 0 when nothing was.
    int result;
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class DeleteHomeOrWorkTest : public DeviceFavouritesTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(DeleteHomeOrWorkTest, AnswersWhatWasRemoved)
{
    const DeleteCase &c = GetParam();
    nav->java = c.java;
    nav->removed = c.removed;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("remove the selected favorite", c.answer);
    EXPECT_EQ(device.DeleteHomeOrWork(c.which), c.result);
}

// Each 0 case breaks one condition: the user's yes, Java, or the account's agreement.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteHomeOrWorkTest,
                         ::testing::Values(DeleteCase{"home", MsgBox::IdYes, true, true, "1", 1},
                                           DeleteCase{"work", MsgBox::IdYes, true, true, "2", 2},
                                           DeleteCase{"no", MsgBox::IdNo, true, true, "1", 0},
                                           DeleteCase{"no_java", MsgBox::IdYes, false, true, "1", 0},
                                           DeleteCase{"refused", MsgBox::IdYes, true, false, "2", 0}),
                         [](const auto &info) { return std::string(info.param.title); });

} // namespace
