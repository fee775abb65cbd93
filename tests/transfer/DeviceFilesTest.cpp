// The navigator menu's device files: the favourites document (its POI file
// read back by GPSBabel), the active route as a document, and the target of
// the POI installation, over navigators that are folders and answers.

#include "DeviceFiles.h"
#include "TransferServices.h"
#include "TransferTestKit.h"

#include "DocumentOrigins.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "ScriptedDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

// The navigator as the commands see it: the detection's answers, the drive
// and the network navigator's store as folders, the cloud account as texts.
class DfNavigator : public ServicesNavigator
{
public:
    // Zero stands for no Garmin in these tests; the cases that follow the Garmin road set 1.
    int garminMode = 0;
    QString token, map, drive, nav3, activeRoute, cloudFavourites;
    bool mapSettings = true;
    QStringList cfgLines;
    QString handheld; // folder standing in for the handheld

    int CurrentGarminMode() override { return garminMode; }
    // The base class runs first and its result is dropped, so the search still lands in calls,
    // where tests look for ZoekTomTom, while the answer comes from token.
    QString ZoekTomTom(bool a, bool b, bool c, bool d, bool e) override
    {
        ServicesNavigator::ZoekTomTom(a, b, c, d, e);
        return token;
    }
    QString GetTomTomMap(const QString &device) override
    {
        ServicesNavigator::GetTomTomMap(device);
        return map;
    }
    bool GetMapSettingsCFG(const QString &d, const QString &m) override
    {
        ServicesNavigator::GetMapSettingsCFG(d, m);
        return mapSettings;
    }
    QStringList ReadMapSettingsCFG() override { return cfgLines; }
    QString Nav4_FAV_GetList(bool) override { return cloudFavourites; }
    bool NAV3_FileExists(const QString &name, bool) override { return QFile::exists(nav3 + "/" + name); }
    bool NAV3_CopyFileFrom(const QString &name, const QString &local) override
    {
        // QFile::copy refuses to write over an existing file, so an older local copy has to go
        // first.
        QFile::remove(local);
        return QFile::copy(nav3 + "/" + name, local);
    }
    QString Nav4_GetActiveRoute() override { return activeRoute; }
    bool Nav4_DeleteActiveRoute() override
    {
        // This base call is what puts the command in calls; the clearing test counts exactly one
        // entry there.
        ServicesNavigator::Nav4_DeleteActiveRoute();
        return true;
    }
    QString DriveLocalPath(const QString &path) override
    {
        // The first two characters are the drive letter and its colon. "E:\itn\temporary.iti"
        // becomes the drive folder plus "/itn/temporary.iti", so whichever letter is given ends up
        // in the same folder.
        return drive + QString(path.mid(2)).replace('\\', '/');
    }
    bool PDA_FileExists(const QString &path) override
    {
        // A handheld path has no drive letter to cut off: "\SD\ITN\temporary.iti" keeps its
        // leading separator and is simply appended to the folder.
        return QFile::exists(handheld + QString(path).replace('\\', '/'));
    }
    bool PDA_RetrieveFile(const QString &path, const QString &local) override
    {
        QFile::remove(local);
        return QFile::copy(handheld + QString(path).replace('\\', '/'), local);
    }
};

// Opening a file in a tab: a document with the file's text as it was then,
// and origin marks as a device file would have left them.
class DfRouteFiles : public ServicesRouteFiles
{
public:
    explicit DfRouteFiles(FormVexaState &state) : state_(state) {}
    QString opened;
    QByteArray content;
    // Owned here, while the state holds a plain pointer to it; opening another file destroys the
    // former document.
    std::unique_ptr<TFormMaps> form;

    bool fails = false; // the file cannot be opened: the current document stays
    QStringList gpxLines; // the point lines a GPX file gives

    bool ImportGPX(const QString &, TListView &lines, TListView &, TFormMaps *, bool) override
    {
        for (const QString &line : gpxLines)
            lines.Add().Caption = line;
        return true;
    }

    bool BestandOpenenInTab(const QString &path) override
    {
        ServicesRouteFiles::BestandOpenenInTab(path);
        // Leaves before anything is stored, so opened stays empty and the state keeps the document
        // it had.
        if (fails)
            return false;
        opened = path;
        // The text has to be read now, because the active route commands delete their temporary
        // file once it is open.
        content = ReadBytes(path);
        form = std::make_unique<TFormMaps>(3);
        // Turning on the mark for the whole of kOriginKinds gives the command something to undo. A
        // document that starts without marks would pass the active route test even if the command
        // cleared nothing.
        for (DeviceKind kind : kOriginKinds)
            FormVexaState::SetOriginWritesBack(*form, kind, true);
        // The document is tab 3, so the per tab arrays must reach that index before code touches
        // PerTab[3].
        state_.growPerTabArrays(3);
        state_.CurrentFormMaps = form.get();
        // Cuts four characters as the extension, so "Favorites.ov2" gives "Favorites" and ".ov2".
        // A test file therefore needs a three letter extension.
        state_.SetDocumentName(*form, path.left(path.size() - 4), path.right(4));
        return true;
    }

private:
    FormVexaState &state_;
};

// The POI installation window and its folder question.
class DfPOIs : public ServicesPOIs
{
public:
    bool windowOpen = false;
    // One means a folder was chosen, zero that the question was cancelled.
    int folderAnswer = 1;
    QString chosenFolder, offeredFolder, labelDuringInstall;
    FormVexaState *state = nullptr;

    // Not recorded, which lets tests compare calls with the exact list of commands.
    bool FormInstallPOIShown() override { return windowOpen; }
    void POIsInstalleren() override { record("POIsInstalleren"); }
    void ShowFormInstallPOI(const QString &target) override
    {
        record("ShowFormInstallPOI", target);
        // Taken during the call, since the command has emptied the label again by the time it
        // returns. The state pointer must be set before this runs.
        labelDuringInstall = state->LabelTomTom.Caption;
    }
    int ShowFormSavePOIsTo(QString &folder) override
    {
        // The incoming value is the folder the command proposes; it is kept before the answer
        // overwrites the same variable.
        offeredFolder = folder;
        folder = folderAnswer ? chosenFolder : QString();
        return folderAnswer;
    }
};

// Puts three doubles into the services and keeps plain pointers to them, so a test scripts an
// answer, runs a command through files() and then reads what the doubles saw.
class DeviceFilesTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        auto n = std::make_unique<DfNavigator>();
        // The pointer is taken before the move; afterwards the services own the double and n is
        // empty.
        nav = n.get();
        nav->drive = dir.path() + "/drive";
        nav->nav3 = dir.path() + "/nav3";
        nav->handheld = dir.path() + "/handheld";
        for (const QString &folder : {nav->drive, nav->nav3, nav->handheld})
            QDir().mkpath(folder);
        services.Navigator.replace(std::move(n));
        auto r = std::make_unique<DfRouteFiles>(state);
        routes = r.get();
        services.RouteFiles.replace(std::move(r));
        auto p = std::make_unique<DfPOIs>();
        pois = p.get();
        pois->state = &state;
        services.POIs.replace(std::move(p));
        transfer = std::make_unique<TransferServices>(state, services);
        // The caption lives outside state, so it is emptied here instead of being trusted to start
        // empty.
        lblGarminCaption.clear();
    }
    // The current document belongs to the route files double or to a test's own stack, so the
    // state must not point at it while the fixture is taken apart.
    void TearDown() override { state.CurrentFormMaps = nullptr; }

    DeviceFiles &files() { return transfer->Files(); }
    // The window was disabled and is enabled again as often.
    void ExpectEnvironmentBack() const
    {
        // Compares how often each call was made, not the order; a command that makes neither call
        // passes too.
        const QStringList &calls = window->calls;
        EXPECT_EQ(calls.count("EnableEnvironment(false, false)"), calls.count("EnableEnvironment(true, false)"));
    }
    QString MissingActiveRoute() const { return QStringLiteral("The file \"temporary.iti\" cannot be found!"); }

    DfNavigator *nav = nullptr;
    DfRouteFiles *routes = nullptr;
    DfPOIs *pois = nullptr;
    std::unique_ptr<TransferServices> transfer;
};

// --- Favourites document -----------------------------------------------------

TEST(DeviceFilesPoiFile, RecordOfAnAccentedNameIsWindows1252AndGpsBabelReadsIt)
{
    // The two "_____" lines frame the list and give no record. The first favourite carries a note,
    // which must not reach the file either.
    const QByteArray bytes = DeviceFiles::FavouritesPoiFile(
        {"_____", "52.37022|4.89517|Café|a note|", "-33.86785|151.20732|Opera|", "_____"});
    ASSERT_GE(bytes.size(), 18);
    // The explicit length is needed because the text holds zero bytes, at which a plain literal
    // would end. 0x12 is 18, stored with the low byte first.
    EXPECT_EQ(bytes.left(5), QByteArray("\x02\x12\x00\x00\x00", 5)); // type 2, length 14 + 4
    // The name starts at byte 13, after one type byte, four length bytes and eight for the
    // coordinates. In Windows-1252 the accented letter is the single byte E9; as UTF-8 it would
    // take two and lengthen the record.
    EXPECT_EQ(bytes.mid(13, 5), QByteArray("Caf\xE9\x00", 5));
    // Café takes 13 + 4 + 1 closing zero = 18 bytes and Opera 13 + 5 + 1 = 19, so a frame line or
    // a note that slipped in would show in the total.
    EXPECT_EQ(bytes.size(), 18 + 19);

    QTemporaryDir dir;
    const QString ov2 = dir.path() + "/fav.ov2";
    ASSERT_TRUE(platform::WriteFileAtomically(ov2, bytes));
    // Records keep five decimals; the sixth digit in this output is padding by GPSBabel.
    EXPECT_EQ(BabelLines("tomtom", ov2),
              QStringList({"No,Latitude,Longitude,Name", "1,52.370220,4.895170,\"Café\"",
                           "2,-33.867850,151.207320,\"Opera\""}));
}

// A favourite line starts with the latitude, the CSV with the longitude, so the two are swapped.
// Quotes inside the name are doubled, the missing note becomes an empty quoted field, and a line
// without a bar is dropped.
TEST(DeviceFilesCsv, LongitudeFirstNameQuotedEmptyFieldCrLf)
{
    EXPECT_EQ(DeviceFiles::FavouritesCsvText({"_____", "52.1|4.2|The \"Inn\"|", "no bar here", "_____"}),
              "4.2,52.1,\"The \"\"Inn\"\"\",\"\"\r\n");
}

TEST_F(DeviceFilesTest, DriveFavouritesOpenFromAPrivateFolderMarkedModified)
{
    // The token stays empty in this test: the map answer decides where the favourites are read
    // from.
    nav->map = "E:_Europe";
    nav->cfgLines = {"_____", "52.37022|4.89517|Home|", "_____"};
    files().M_TomTom_OpenFavClick(nullptr);

    ASSERT_FALSE(routes->opened.isEmpty());
    const QFileInfo file(routes->opened);
    EXPECT_EQ(file.fileName(), "Favorites.ov2");
    EXPECT_EQ(file.absolutePath() + "/", PrivateRunFolder());
    // In Qt's permission flags 0x0077 covers the group and other bits. The check is on the folder,
    // which guards whatever is put inside it.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0077, 0); // nobody else's
    EXPECT_EQ(routes->content, DeviceFiles::FavouritesPoiFile(nav->cfgLines));
    // The icon has to lie beside the POI file under the same base name. QImage is null for a
    // missing file as well as for an unreadable one.
    EXPECT_FALSE(QImage(file.absolutePath() + "/Favorites.bmp").isNull());
    // The modified flag is held twice, for the current document and for its tab; the double opens
    // tab 3, hence that index.
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[3].myDataGewijzigd, 1);
    ExpectEnvironmentBack();
}

struct EmptyRoad
{
    const char *what;
    int garminMode;
    const char *map;
    bool mapSettings;
    QStringList cfgLines;
    // Compared as a part of the shown text, so a few telling words are enough.
    const char *message; // empty: none
};

class DeviceFilesEmptyRoad : public DeviceFilesTest, public ::testing::WithParamInterface<EmptyRoad>
{
};

TEST_P(DeviceFilesEmptyRoad, ShowsItsMessageOpensNothingAndEnablesTheWindow)
{
    const EmptyRoad &c = GetParam();
    nav->garminMode = c.garminMode;
    nav->map = c.map;
    nav->mapSettings = c.mapSettings;
    nav->cfgLines = c.cfgLines;
    state.lblGarmin.Tag = 0; // a Garmin to be looked for
    ScriptedDialogs dialogs;
    // With an empty message no dialog is scripted, since that road is expected to end silently.
    if (*c.message)
        dialogs.expectMessage(c.message, MsgBox::IdOk);
    files().M_TomTom_OpenFavClick(nullptr);
    EXPECT_TRUE(routes->opened.isEmpty());
    ExpectEnvironmentBack();
}

const QString kNoFavs = "The favorites on your TomTom cannot be found!";
// The start of the map answer picks the source: "E:_" reads the map settings on the drive, "NA4_"
// the cloud list and "NAV_" the file on the network navigator. Two frame lines make a list that is
// not empty yet holds no favourite, and this counts as nothing found.
INSTANTIATE_TEST_SUITE_P(
    Roads, DeviceFilesEmptyRoad,
    ::testing::Values(EmptyRoad{"no navigator", 0, "", true, {}, ""},
                      EmptyRoad{"map settings unreadable", 0, "E:_Europe", false, {}, "cannot be found"},
                      EmptyRoad{"frame lines only", 0, "E:_Europe", true, {"_____", "_____"}, "cannot be found"},
                      EmptyRoad{"cloud list empty", 0, "NA4_NAV3", true, {}, "favorites on your"},
                      EmptyRoad{"network navigator without file", 0, "NAV_NAV3", true, {}, "favorites on your"},
                      EmptyRoad{"Garmin not attached", 1, "", true, {}, "properly attached"}),
    [](const auto &info) {
        // GoogleTest accepts letters, digits and underscores in a case name, so "no navigator"
        // becomes "no_navigator".
        QString name = info.param.what;
        return name.replace(' ', '_').toStdString();
    });

TEST_F(DeviceFilesTest, NetworkNavigatorFavouritesSaveBackAndCannotBeCopied)
{
    nav->map = "NAV_NAV3";
    // The longitude comes first, and both are whole numbers of 1/100000 degree: 489517 is 4.89517
    // and 5237022 is 52.37022.
    const QByteArray ov2 = DeviceFavourites::PoiRecord(489517, 5237022, "Home");
    ASSERT_TRUE(platform::WriteFileAtomically(nav->nav3 + "/Favorites.ov2", ov2));
    files().M_TomTom_OpenFavClick(nullptr);

    EXPECT_EQ(routes->opened, PadDocCaption + "TomTom/Favorites.ov2");
    EXPECT_EQ(routes->content, ov2);
    ASSERT_NE(state.CurrentFormMaps, nullptr);
    // The origin is the bare name on the navigator, not the path of the local copy, because that
    // name is where a save has to go back to.
    EXPECT_EQ(OriginPath(state.CurrentFormMaps->Identity, DeviceKind::Network), "Favorites.ov2");
    // The double switched this mark on when it opened the file, so the check is that the command
    // leaves it on, unlike the active route command.
    EXPECT_TRUE(state.CurrentFormMaps->Identity.writesBackTo(DeviceKind::Network));
    EXPECT_FALSE(state.SpeedButton15.Enabled);
    EXPECT_FALSE(state.M_TomTom_Copy.Enabled);
    EXPECT_FALSE(state.M_TomTom_Tracks_Copy.Enabled);
    ExpectEnvironmentBack();
}

// --- Active route --------------------------------------------------------------

struct CloudRoute
{
    // Points are written latitude first, and a semicolon closes each of them.
    const char *route;
    QStringList lines;
};

class DeviceFilesCloudRoute : public ::testing::TestWithParam<CloudRoute>
{
};

TEST_P(DeviceFilesCloudRoute, PointsBecomeItineraryLines)
{
    // The cloud route has no names, so the second argument names every point.
    const QString text = DeviceFiles::CloudRouteItinerary(GetParam().route, "WayPoint");
    EXPECT_EQ(text, GetParam().lines.join("\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DeviceFilesCloudRoute,
    ::testing::Values(
        CloudRoute{"52.1,4.2;52.1,4.2;51.5,-0.12;", {"420000|5210000|WayPoint|0|", "-012000|5150000|WayPoint|2|"}},
        CloudRoute{"52.1,4.2;51.5,-0.12;52.1,4.2;", // a return to the start stays
                   {"420000|5210000|WayPoint|0|", "-012000|5150000|WayPoint|0|", "420000|5210000|WayPoint|2|"}},
        CloudRoute{"52.1,4.2;51.5,-0.1", {"420000|5210000|WayPoint|2|"}}, // text after the last ";"
        CloudRoute{"", {}}, CloudRoute{";;", {}}));

TEST_F(DeviceFilesTest, CloudActiveRouteOpensAsACopyCaptionedAsTheActiveRoute)
{
    nav->token = "NA4";
    nav->activeRoute = "52.1,4.2;52.1,4.2;51.5,-0.12;";
    files().M_TomTom_RouteActive_OpenClick(nullptr);

    EXPECT_EQ(routes->opened, PadDocCaption + "TomTom [temporary].itn");
    // The byte order mark is a literal of its own because a hex escape takes in all hex digits
    // that follow: "\xBF42" would not compile to the byte BF and two digits. The final line has no
    // line break after it.
    EXPECT_EQ(routes->content,
              "\xEF\xBB\xBF"
              "420000|5210000|WayPoint|0|\r\n-012000|5150000|WayPoint|2|");
    EXPECT_FALSE(QFile::exists(routes->opened));
    const TFormMaps &form = *state.CurrentFormMaps;
    // The double had set all these marks, so finding them off shows that the command cleared them.
    // A save must not send this copy back to the navigator.
    for (DeviceKind kind : kOriginKinds)
        EXPECT_FALSE(form.Identity.writesBackTo(kind));
    EXPECT_EQ(window->calls.filter("SetTabCaption").value(0), "SetTabCaption(3, / Active Route \\)");
}

TEST_F(DeviceFilesTest, AnActiveRouteThatCannotBeOpenedLeavesTheCurrentDocumentAlone)
{
    // Plays a document that was already open in tab 2. It lives on this test's stack, separate
    // from the double's own form.
    TFormMaps other(2);
    state.growPerTabArrays(2);
    state.SetDocumentName(other, dir.path() + "/Trip", ".itn");
    FormVexaState::SetOriginWritesBack(other, DeviceKind::Handheld, true);
    state.CurrentFormMaps = &other;
    routes->fails = true;
    nav->token = "N4A";
    nav->activeRoute = "52.1,4.2;";
    files().M_TomTom_RouteActive_OpenClick(nullptr);
    // After a failed opening the current document is still the old one, so clearing marks or
    // setting a caption without looking at the result would hit the wrong document.
    EXPECT_TRUE(other.Identity.writesBackTo(DeviceKind::Handheld));
    EXPECT_EQ(state.ActiveBaseName(), dir.path() + "/Trip");
    EXPECT_TRUE(window->calls.filter("SetTabCaption").isEmpty());
    // The temporary copy has to go on the failing road as well.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom [temporary].itn"));
}

struct MissingRoute
{
    const char *token;
    const char *message; // empty: the "temporary.iti" message
};

class DeviceFilesMissingRoute : public DeviceFilesTest, public ::testing::WithParamInterface<MissingRoute>
{
};

TEST_P(DeviceFilesMissingRoute, SaysWhyAndOpensNothing)
{
    nav->token = GetParam().token;
    state.StorageCardITN = "\\Storage Card\\ITN\\";
    ScriptedDialogs dialogs;
    // An empty message in the row selects the full text about "temporary.iti".
    dialogs.expectMessage(*GetParam().message ? QString(GetParam().message) : MissingActiveRoute(), MsgBox::IdOk);
    files().M_TomTom_RouteActive_OpenClick(nullptr);
    EXPECT_TRUE(routes->opened.isEmpty());
    // The scripted dialog compares a part of the text; here the whole message must match, and it
    // must be the single one shown.
    if (!*GetParam().message) {
        EXPECT_EQ(dialogs.messagesShown(), QStringList{MissingActiveRoute()});
    }
}

// "E:" and "PDA" look for a file in folders the fixture left without one. "N4A" and "AND" ask the
// cloud account, whose route is the empty text, so the wording differs.
INSTANTIATE_TEST_SUITE_P(Tokens, DeviceFilesMissingRoute,
                         ::testing::Values(MissingRoute{"E:", ""}, MissingRoute{"PDA", ""},
                                           MissingRoute{"NAV", "not supported by your TomTom"},
                                           MissingRoute{"N4A", "No route found!"},
                                           MissingRoute{"AND", "No route found!"}));

TEST_F(DeviceFilesTest, DriveAndHandheldActiveRoutesAreFetched)
{
    QDir().mkpath(nav->drive + "/itn");
    ASSERT_TRUE(platform::WriteFileAtomically(nav->drive + "/itn/temporary.iti", "drive route"));
    QDir().mkpath(nav->handheld + "/SD/ITN");
    ASSERT_TRUE(platform::WriteFileAtomically(nav->handheld + "/SD/ITN/temporary.iti", "handheld route"));
    // Must match the folder made above: the slashes are turned and the handheld folder is put in
    // front.
    state.StorageCardITN = "\\SD\\ITN\\";
    for (const auto &[token, content] : {std::pair{"E:", "drive route"}, {"PDA", "handheld route"}}) {
        nav->token = token;
        files().M_TomTom_RouteActive_OpenClick(nullptr);
        // Compares the text the double kept on opening, as the fetched file itself is already
        // gone.
        EXPECT_EQ(routes->content, content) << token;
        EXPECT_FALSE(QFile::exists(routes->opened));
    }
}

TEST_F(DeviceFilesTest, ClearingTheCloudActiveRoute)
{
    ScriptedDialogs dialogs;
    // With no route in the account the first click ends in this message; the second click finds a
    // route and deletes it.
    dialogs.expectMessage("No route found!", MsgBox::IdOk);
    files().M_TomTom_RouteActive_DeleteClick(nullptr);
    nav->activeRoute = "52.1,4.2;";
    files().M_TomTom_RouteActive_DeleteClick(nullptr);
    // The total over both clicks, so it also shows that the empty account got no delete call.
    EXPECT_EQ(nav->calls.count("Nav4_DeleteActiveRoute()"), 1);
    EXPECT_TRUE(nav->calls.filter("ZoekTomTom").isEmpty());
}

// --- POI installation entry -------------------------------------------------------

struct PoiTarget
{
    const char *what;
    int garminMode;
    const char *garmin; // lblGarmin
    const char *token;
    // Matters in the rows without a navigator, where the folder question is put; 1 chooses a
    // folder and 0 cancels.
    int folderAnswer;
    const char *target; // "*" + the chosen folder for "*", empty: nothing installed
};

class DeviceFilesPoiTarget : public DeviceFilesTest, public ::testing::WithParamInterface<PoiTarget>
{
};

TEST_P(DeviceFilesPoiTarget, TargetHandedToTheInstallation)
{
    const PoiTarget &c = GetParam();
    // The catalogue has to exist first, otherwise the command stops with its message about the
    // list of POI sites.
    ASSERT_TRUE(platform::WriteFileAtomically(PadDocCaption + "pois.txt", "list"));
    nav->garminMode = c.garminMode;
    lblGarminCaption = c.garmin;
    nav->token = c.token;
    state.GarminGPIFolder = "\\Garmin\\POI\\Vexa\\";
    pois->folderAnswer = c.folderAnswer;
    pois->chosenFolder = dir.path() + "/chosen/";
    // Stored without a closing slash, while the folder question is expected to receive it with
    // one.
    WriteMyProfileString("InstallPOI", "Path", dir.path() + "/offered");

    files().M_TomTom_POI_InstallClick(nullptr);

    QString target = c.target;
    // A folder picked by hand is marked by a leading star, so the expected target is "*" followed
    // by the folder.
    if (target == "*")
        target += pois->chosenFolder;
    const QStringList installs = pois->calls.filter("ShowFormInstallPOI");
    if (target.isEmpty()) {
        EXPECT_TRUE(installs.isEmpty());
    } else {
        EXPECT_EQ(installs, QStringList{"ShowFormInstallPOI(" + target + ")"});
        EXPECT_EQ(pois->labelDuringInstall, target);
    }
    EXPECT_TRUE(state.LabelTomTom.Caption.isEmpty());
    // The folder question belongs to the case with neither a Garmin nor a TomTom; in the other
    // rows offeredFolder is not filled.
    if (*c.token == 0 && c.garminMode == 0) {
        EXPECT_EQ(pois->offeredFolder, dir.path() + "/offered/");
    }
    // The POI folder is made for the Garmin on a drive and for no other row. The TomTom on "F:"
    // would map to the same test folder, so a folder made there by mistake would show here.
    EXPECT_EQ(QFileInfo(nav->drive + "/Garmin/POI/Vexa").isDir(), QString(c.target) == "E:\\");
    lblGarminCaption.clear();
}

// A drive letter gains a backslash, "E:" giving "E:\", and "PDA" and "N4A" pass through unchanged.
// A Garmin whose caption is a device path instead of a letter is handed over as "WPD".
INSTANTIATE_TEST_SUITE_P(
    Targets, DeviceFilesPoiTarget,
    ::testing::Values(PoiTarget{"Garmin_over_MTP", 1, "\\\\?\\usb#vid_091e", "", 1, "WPD"},
                      PoiTarget{"Garmin_drive", 1, "E:", "", 1, "E:\\"},
                      PoiTarget{"handheld", 0, "", "PDA", 1, "PDA"},
                      PoiTarget{"cloud", 0, "", "N4A", 1, "N4A"},
                      PoiTarget{"TomTom_drive", 0, "", "F:", 1, "F:\\"},
                      PoiTarget{"no_TomTom", 0, "", "", 1, "*"},
                      PoiTarget{"no_TomTom_cancelled", 0, "", "", 0, ""}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(DeviceFilesTest, PoiInstallationWithoutCatalogueOrWithItsWindowOpen)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Cannot find the list of POI sites", MsgBox::IdOk);
        files().M_TomTom_POI_InstallClick(nullptr);
    }
    // The catalogue is looked for first, so no search for a navigator starts when it is missing.
    EXPECT_TRUE(nav->calls.filter("ZoekTomTom").isEmpty());

    ASSERT_TRUE(platform::WriteFileAtomically(PadDocCaption + "pois.txt", "list"));
    pois->windowOpen = true;
    // With the window already open its label supplies the target again, and detection is skipped.
    state.LabelTomTom.Caption = "E:\\";
    files().M_TomTom_POI_InstallClick(nullptr);
    EXPECT_THAT(pois->calls, ElementsAre("ShowFormInstallPOI(E:\\)"));
    EXPECT_TRUE(nav->calls.filter("ZoekTomTom").isEmpty());
}

TEST_F(DeviceFilesTest, SmallCommandsHandOver)
{
    state.LabelTomTom.Tag = 1;
    files().M_TomTom_POI_UpdateClick(nullptr);
    EXPECT_EQ(state.LabelTomTom.Tag, 0);
    EXPECT_THAT(pois->calls, ElementsAre("POIsInstalleren()"));

    files().M_TomTom_GarminSelectClick(nullptr);
    EXPECT_EQ(nav->calls.filter("SelectGarminDevice"), QStringList{"SelectGarminDevice(1)"});

    files().M_TomTom_NavCloudClick(nullptr); // the account dialog on its own
    EXPECT_THAT(services.Devices->calls, ElementsAre("ShowFormNavCloud(true)"));
}

TEST_F(DeviceFilesTest, OpenFromTheNavigatorAsksTheCloudBeforeThePicker)
{
    auto l = std::make_unique<ServicesLibrary>();
    ServicesLibrary *library = l.get();
    // Replaced after the transfer services were built, so the command has to look the library up
    // when it runs.
    services.Library.replace(std::move(l));
    ScriptedDialogs dialogs;
    // Several messages may come by in this test; they are accepted here and the relevant text is
    // looked for afterwards.
    dialogs.answerAnyMessage(MsgBox::IdOk);

    nav->token = "NA4"; // the account does not answer
    files().M_TomTom_OpenClick(nullptr);
    EXPECT_EQ(nav->calls.filter("Nav4_IsConnected"), QStringList{"Nav4_IsConnected(false)"});
    EXPECT_TRUE(library->calls.isEmpty());
    EXPECT_THAT(dialogs.messagesShown().join("").toStdString(), ::testing::HasSubstr("properly attached"));

    nav->token.clear(); // no navigator: detection said so
    files().M_TomTom_OpenClick(nullptr);
    EXPECT_TRUE(library->calls.isEmpty());

    // The token is still empty from the previous step, so reaching the picker shows that this tag
    // goes before detection.
    state.lblInterphone.Tag = 1; // an intercom navigator goes to the picker at once
    files().M_TomTom_OpenClick(nullptr);
    EXPECT_THAT(library->calls, ElementsAre("ShowFormOpenTomTom()"));
}

} // namespace
