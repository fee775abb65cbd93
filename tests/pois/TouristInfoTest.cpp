// Tourist-information sets from a server on 127.0.0.1 onto a simulated
// TomTom drive, offscreen: installing (the map chosen, warnings at 250 m, the
// run's own snapshot put back after a failure), an installed set replaced or
// kept, hostile archive entries, the devices that take no set, removing, and
// the preview through the main window's command.
#include "TouristInfo.h"
#include "MapSettings.h"
#include "POIsServices.h"
#include "ui/FormTIM.h"

#include "ChosenNavigator.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DriveTable.h"
#include "FormVexaState.h"
#include "NavigatorBackend.h"
#include "Services.h"
#include "TFormMaps.h"
#include "ToolsMenu.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"
#include "TouristInfoFiles.h"
#include "ZipArchive.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Response = TestHttpServer::Response;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals
// merely group the bytes.
QByteArray HexBytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The map's settings: a head up to the warning list's marker, one record of
// an earlier set, and a tail.
const QByteArray kOlder = HexBytes("020a83670000 08c409 1b1a011d1b");
// Built from kOlder, which must be defined above it: objects at namespace scope in one source file
// are initialised in order of definition. The tests expect a new record between the marker and
// kOlder.
const QByteArray kTouristSettings = "head" + HexBytes("08fe10") + kOlder + HexBytes("0700") + "tail";
// What the first set ever installed found.
const QByteArray kFirstEver = "head" + HexBytes("08fe10") + HexBytes("0700") + "tail";

// The bytes expected for one category at 250 m. They come from the program's own builder, so the
// comparisons below test where a record is placed and under which name, not its inner layout.
QByteArray Record(const QString &category)
{
    return NewSoundWarning(category, 250, false) + kWarningRecordEnd;
}

// The removal the main window runs (ServicesPlanning::RemoveTIMFiles).
class TouristInfoPlanning : public ServicesPlanning
{
public:
    // Keeps a reference to the fixture's list, the same one the window gets, so that clearing it
    // here is seen by both.
    explicit TouristInfoPlanning(QStringList &files) : files_(files) {}
    void RemoveTIMFiles() override
    {
        // Logs the call first, then deletes the staged files and empties the list, so a second
        // call finds nothing left to delete.
        record("RemoveTIMFiles");
        RemoveTouristInfoFiles(files_, PadDocCaption);
        files_.clear();
    }

private:
    QStringList &files_;
};

class TouristInfoTest : public ::testing::Test
{
protected:
    // Builds the starting state for the tests: drive E: as a TomTom with one map, earlier warnings
    // and an old settings backup, the real POI service, and the test server as the web site.
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        drives.add('E');
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        drives.tomTomMarker('E', true);
        // This file is what makes the folder count as a map; a later test deletes it and the map
        // is no longer found.
        drives.file('E', "Western_Europe/cline.dat", "map");
        drives.file('E', "Western_Europe/MapSettings.cfg", kTouristSettings);
        // Differs from the current settings by the missing earlier record, so a test can tell
        // which of the two copies was put back.
        drives.file('E', "Western_Europe/MapSettingsTIM.old", kFirstEver);
        drives.folder('E', "ITN");
        // Lies outside the map and route folders, as bait for a marker line that points there.
        drives.file('E', "Music/song.ogg", "la");
        auto n = std::make_unique<ChosenNavigator>(
            state, services, std::make_unique<FolderPortableBackend>(dir.path() + "/mtp"));
        // The plain pointer is taken before ownership moves into services; tests use it to change
        // the token and with it the kind of device.
        navigator = n.get();
        n->token = "E:";
        services.Navigator.replace(std::move(n));
        auto pois = std::make_unique<POIsServices>(state, services);
        // Kept for the same reason as the navigator's pointer: the preview test asks it for the
        // list of staged files.
        poi = pois.get();
        services.POIs.replace(std::move(pois));
        services.Planning.replace(std::make_unique<TouristInfoPlanning>(files));
        // The sets are fetched below this address, as tim/ plus the set's name and .tiz, which is
        // the route that Serve() registers.
        state.lblInternetPagina.Caption = server.url("/");
    }
    void TearDown() override { PadDocCaption.clear(); }

    // Writes a real archive and serves its bytes. A failed assertion here ends only this helper,
    // not the test that called it. The archive stays in the folder, so a test can also extract it
    // directly.
    void Serve(const QString &set, const QList<QPair<QString, QByteArray>> &entries)
    {
        const QString archive = dir.path() + "/" + set + ".tiz";
        ASSERT_TRUE(WriteZipArchive(archive, entries));
        server.route("/tim/" + set + ".tiz", Response::ok(ReadBytes(archive), "application/zip"));
    }
    void ServeArdennes()
    {
        // The last entry is the marker: it names the files of the set, one per line, and is what
        // replacing and removing a set go by.
        Serve("Ardennes", {{"Castles.ov2", "\x02pois"},
                           {"Castles.bmp", "BM"},
                           {"Tour.itn", "1|2|A|0|\r\n"},
                           {"Ardennes.tim", "Castles.ov2\r\nCastles.bmp\r\nTour.itn\r\n"}});
    }
    // Opens the window with the wanted sets already checked, in place of whatever list it holds
    // after construction. The order of the names is the order in which the sets are handled.
    std::unique_ptr<TFormTIM> Open(const QStringList &sets = {"Ardennes"})
    {
        auto window = std::make_unique<TFormTIM>(state, services, files);
        window->CheckListBox1->clear();
        for (const QString &set : sets) {
            auto *item = new QListWidgetItem(set, window->CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        return window;
    }
    // The map choice answered with the first map.
    static ScriptedDialogs &ChooseMap(ScriptedDialogs &dialogs)
    {
        // The handler returns 1, the value of QDialog::Accepted, without touching the window, so
        // the preselected map is taken. Returning the script lets a test chain its further
        // messages in the order they will appear.
        return dialogs.expectModal("FormTIMMap", [](QObject *) { return 1; });
    }
    QString OnDrive(const QString &path) const { return drives.root('E') + '/' + path; }
    QByteArray Settings() const { return ReadBytes(OnDrive("Western_Europe/MapSettings.cfg")); }

    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    TestHttpServer server;
    ChosenNavigator *navigator = nullptr;
    POIsServices *poi = nullptr;
    QStringList files;
};

TEST_F(TouristInfoTest, InstallsTheSetOnTheChosenMapWithItsWarnings)
{
    ServeArdennes();
    // Without an existing backup the install has to make one, which is then compared with the
    // settings as they were before the run.
    QFile::remove(OnDrive("Western_Europe/MapSettingsTIM.old"));
    auto window = Open();
    ScriptedDialogs dialogs;
    ChooseMap(dialogs).expectMessage("The file has been copied to your TomTom!\r\n\r\n(Ardennes)",
                                     MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->lblMap, "Western_Europe");
    // POI files go to the map's folder, routes to ITN, and the marker beside the map as the sign
    // that the set is installed.
    EXPECT_EQ(ReadBytes(OnDrive("Western_Europe/Castles.ov2")), "\x02pois");
    EXPECT_EQ(ReadBytes(OnDrive("ITN/Tour.itn")), "1|2|A|0|\r\n");
    EXPECT_TRUE(drives.exists('E', "Western_Europe/Ardennes.tim"));
    // The new record comes directly after the marker, before the earlier one; the bytes around
    // them are unchanged.
    EXPECT_EQ(Settings(), "head" + HexBytes("08fe10") + Record("Castles") + kOlder + HexBytes("0700") + "tail");
    // The backup made by the first install; nothing is left staged.
    EXPECT_EQ(ReadBytes(OnDrive("Western_Europe/MapSettingsTIM.old")), kTouristSettings);
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "TIMtmp"));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(TouristInfoTest, WarningsFollowTheNamesAndASetWithoutPOIsLeavesTheSettingsAlone)
{
    // A set with just a route must not alter a byte of the settings. In the other case the accent
    // is dropped for the warning, "Château Noir" becoming "Chateau Noir", while the file on the
    // drive keeps its name.
    const struct
    {
        QString set;
        const char *poiFile; // empty: the set has none
        QByteArray expected;
    } cases[] = {
        {"Loop", "", kTouristSettings},
        {"Noir", "Château Noir.ov2",
         "head" + HexBytes("08fe10") + Record("Chateau Noir") + kOlder + HexBytes("0700") + "tail"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.poiFile);
        // Puts the settings back for each case, so that an expected value never depends on the
        // case before it.
        drives.file('E', "Western_Europe/MapSettings.cfg", kTouristSettings);
        QList<QPair<QString, QByteArray>> entries{{c.set + ".itn", "1|2|A|0|\r\n"},
                                                  {c.set + ".tim", "x\r\n"}};
        // Looks at the first character: an empty string means that the set gets no POI file.
        if (*c.poiFile)
            entries.append({QString::fromUtf8(c.poiFile), "\x02pois"});
        Serve(c.set, entries);
        auto window = Open({c.set});
        ScriptedDialogs dialogs;
        ChooseMap(dialogs).expectMessage("(" + c.set + ")", MsgBox::IdOk);
        window->Button1Click();
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(Settings(), c.expected);
        if (*c.poiFile) {
            EXPECT_TRUE(QFileInfo::exists(OnDrive("Western_Europe/" + QString::fromUtf8(c.poiFile))));
        }
    }
}

TEST_F(TouristInfoTest, ASetThatCannotBeDownloadedPutsBackTheSettingsOfThisRun)
{
    ServeArdennes();
    // The first set installs and the second fails, so by then the settings have something to undo.
    server.route("/tim/Vosges.tiz", Response::withStatus(404));
    auto window = Open({"Ardennes", "Vosges"});
    ScriptedDialogs dialogs;
    // The failure is reported first; the closing message then names the one set that did arrive.
    ChooseMap(dialogs)
        .expectMessage("Cannot download data from internet!\r\n\r\n(Vosges.tiz)", MsgBox::IdOk)
        .expectMessage("The file has been copied to your TomTom!\r\n\r\n(Ardennes)", MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    // One failed set is enough to keep the window from closing as accepted, even though the other
    // set's files stay on the drive.
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(ReadBytes(OnDrive("Western_Europe/Castles.ov2")), "\x02pois");
    // The earlier record stays: the run's snapshot, not the first backup.
    EXPECT_EQ(Settings(), kTouristSettings);
    // The check marks show the outcome: the installed set keeps its mark and the failed one loses
    // it.
    EXPECT_EQ(window->CheckListBox1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(window->CheckListBox1->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(TouristInfoTest, CancelOnTheProgressPanelStopsBeforeAnyCopy)
{
    class CancellingMainWindow : public ServicesMainWindow
    {
    public:
        // Answers every question about cancelling with yes, so the run stops at the first point
        // where it asks.
        bool ProgressPanelCancelled() override { return true; }
    };
    services.MainWindow.replace(std::make_unique<CancellingMainWindow>());
    ServeArdennes();
    auto window = Open();
    ScriptedDialogs dialogs;
    // No message is scripted after the choice of map, because a cancelled run is expected to end
    // silently.
    ChooseMap(dialogs);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_FALSE(drives.exists('E', "Western_Europe/Castles.ov2"));
    EXPECT_EQ(Settings(), kTouristSettings);
    // The cancellation is noticed before the download, not just before the copy.
    EXPECT_TRUE(server.requestsFor("/tim/Ardennes.tiz").isEmpty());
}

TEST_F(TouristInfoTest, AnInstalledSetIsReplacedOnYesAndKeptOnNo)
{
    ServeArdennes();
    // The order counts, since the drive is not reset between the rounds: after No the new POI file
    // must be absent, which could not be checked once Yes had installed it.
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        // The marker of the installed set names one file beside it and one reached through the
        // parent folder.
        drives.file('E', "Western_Europe/Ardennes.tim", "Old.ov2\r\n..\\Music\\song.ogg\r\n");
        drives.file('E', "Western_Europe/Old.ov2", "old");
        auto window = Open();
        ScriptedDialogs dialogs;
        ChooseMap(dialogs).expectMessage("This file name already exists on your TomTom.", answer);
        // The closing message appears only when something was installed, so after No nothing more
        // is scripted.
        if (answer == MsgBox::IdYes)
            dialogs.expectMessage("(Ardennes)", MsgBox::IdOk);
        window->Button1Click();
        EXPECT_TRUE(dialogs.allConsumed());
        // The old file survives exactly when the answer was No, and the new one exists exactly
        // when it was Yes.
        EXPECT_EQ(drives.exists('E', "Western_Europe/Old.ov2"), answer == MsgBox::IdNo);
        EXPECT_EQ(drives.exists('E', "Western_Europe/Castles.ov2"), answer == MsgBox::IdYes);
        // A marker line naming a file elsewhere deletes nothing.
        EXPECT_TRUE(drives.exists('E', "Music/song.ogg"));
    }
}

TEST_F(TouristInfoTest, HostileEntriesAreExtractedNowhere)
{
    // Three names with a path in them, one climbing up, one absolute and one in a subfolder, mixed
    // with two plain ones. The bad entries are passed over and the set still installs.
    Serve("Ardennes", {{"../evil.txt", "evil"},
                       {"/tmp/abs.txt", "evil"},
                       {"sub/inner.txt", "evil"},
                       {"Tour.itn", "1|2|A|0|\r\n"},
                       {"Ardennes.tim", "Tour.itn\r\n"}});
    auto window = Open();
    ScriptedDialogs dialogs;
    ChooseMap(dialogs).expectMessage("(Ardennes)", MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(drives.exists('E', "ITN/Tour.itn"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/evil.txt"));
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "evil.txt"));
    EXPECT_FALSE(drives.exists('E', "Western_Europe/inner.txt"));
    EXPECT_FALSE(drives.exists('E', "evil.txt"));
    // The function is also called directly: it returns the paths it wrote, in archive order, with
    // the three names left out.
    EXPECT_EQ(QStringList(ExtractTouristInfoSet(dir.path() + "/Ardennes.tiz", dir.path() + "/x")),
              (QStringList{dir.path() + "/x/Tour.itn", dir.path() + "/x/Ardennes.tim"}));
}

TEST_F(TouristInfoTest, ASetPastItsBoundsIsExtractedNowhere)
{
    // Two entries of 17 MB of zeros: past the sets' total, packed small.
    const QByteArray zeros(17 * 1024 * 1024, '\0');
    const QString archive = dir.path() + "/Bomb.tiz";
    ASSERT_TRUE(WriteZipArchive(archive, {{"Trip.itn", zeros}, {"Castles.ov2", zeros}, {"Bomb.tim", "Trip.itn"}}));
    // Shows that the size of the archive itself gives no hint: it is under 1 MB, so the refusal
    // must come from the unpacked sizes.
    ASSERT_LT(QFileInfo(archive).size(), 1024 * 1024);
    // Has the name of the archive's first entry. If extraction began before the total was known,
    // this file would be overwritten.
    WriteBytes(dir.path() + "/x/Trip.itn", "earlier");
    EXPECT_TRUE(ExtractTouristInfoSet(archive, dir.path() + "/x").isEmpty());
    EXPECT_EQ(FolderEntries(dir.path() + "/x"), QStringList{"Trip.itn"});
    EXPECT_EQ(ReadBytes(dir.path() + "/x/Trip.itn"), "earlier");
}

TEST_F(TouristInfoTest, AppsAndDrivesWithoutAMapTakeNoSet)
{
    ServeArdennes();
    // For these devices the refusal comes before any choice of map, hence no map window in the
    // script.
    for (const char *token : {"AND", "NAV", "NA4"}) {
        SCOPED_TRACE(token);
        navigator->token = token;
        auto window = Open();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(
            "This set of Tourist Information is not valid for the device!\r\n\r\n(Ardennes.tiz)",
            MsgBox::IdOk);
        window->Button1Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    navigator->token = "E:";
    // The folder and its settings remain; losing this one file is enough for the map not to be
    // found.
    QFile::remove(OnDrive("Western_Europe/cline.dat"));
    auto window = Open();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("No map could be found on your TomTom device!", MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_FALSE(drives.exists('E', "ITN/Tour.itn"));
    // The server is shared by all the runs above, so this also covers the three refused devices:
    // nothing was downloaded for any of them.
    EXPECT_TRUE(server.requestsFor("/tim/Ardennes.tiz").isEmpty());
}

TEST_F(TouristInfoTest, RemovePageListsInstalledSetsAndDeletesWhatTheirMarkersName)
{
    // A POI file that is looked for beside the marker, a route that is looked for in ITN, an empty
    // line, and an absolute path to something that is no part of the set.
    drives.file('E', "Western_Europe/Alps.tim", "Passes.ov2\r\nAlps.itn\r\n\r\n/etc/passwd\r\n");
    drives.file('E', "Western_Europe/Passes.ov2", "p");
    drives.file('E', "ITN/Alps.itn", "i");
    auto window = Open();
    window->TabSheet2Show();
    ASSERT_EQ(window->CheckListBox2->count(), 1);
    // A row shows the set with its map in brackets.
    EXPECT_EQ(window->CheckListBox2->item(0)->text(), "Alps (Western_Europe)");
    // Placed after the first filling; if the page read the drive again, the count would become 2.
    drives.file('E', "Western_Europe/Later.tim", "x\r\n");
    window->TabSheet2Show(); // not filled again
    EXPECT_EQ(window->CheckListBox2->count(), 1);
    {
        // The inner scope ends this script before the next one is created for the second click.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Select the file(s) to delete first!", MsgBox::IdOk);
        window->Button3Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    // With a row checked the same button asks for confirmation, deletes the files and the marker,
    // and takes the row out of the list.
    window->CheckListBox2->item(0)->setCheckState(Qt::Checked);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    window->Button3Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(window->CheckListBox2->count(), 0);
    EXPECT_FALSE(drives.exists('E', "Western_Europe/Passes.ov2"));
    EXPECT_FALSE(drives.exists('E', "ITN/Alps.itn"));
    EXPECT_FALSE(drives.exists('E', "Western_Europe/Alps.tim"));
    EXPECT_EQ(Settings(), kTouristSettings); // the warnings stay
}

TEST_F(TouristInfoTest, TheHandheldTakesAndGivesBackASet)
{
    SimulatedHandheld handheld;
    // The same layout as on the drive, but with device paths. There is no settings backup here, so
    // the install has to create it.
    handheld.addFile("\\Storage Card\\Europe\\cline.dat", "map");
    handheld.addFile("\\Storage Card\\Europe\\MapSettings.cfg", kTouristSettings);
    handheld.addFolder("\\Storage Card\\ITN");
    // Both paths end in a backslash, as the program appends names to them directly. They tell it
    // where maps and routes lie on the card.
    state.StorageCardPOI = "\\Storage Card\\";
    state.StorageCardITN = "\\Storage Card\\ITN\\";
    // Switches the chosen navigator from the drive to the handheld; the window code called is the
    // same.
    navigator->token = "PDA";
    ServeArdennes();
    auto window = Open();
    {
        ScriptedDialogs dialogs;
        ChooseMap(dialogs).expectMessage("(Ardennes)", MsgBox::IdOk);
        window->Button1Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    // Translates a path on the device into the local file that stands for it, so the results can
    // be read like ordinary files.
    const auto onHandheld = [&](const char *path) {
        return ReadBytes(handheld.local(QString::fromUtf8(path)));
    };
    EXPECT_EQ(onHandheld("\\Storage Card\\Europe\\Castles.ov2"), "\x02pois");
    EXPECT_EQ(onHandheld("\\Storage Card\\ITN\\Tour.itn"), "1|2|A|0|\r\n");
    EXPECT_EQ(onHandheld("\\Storage Card\\Europe\\MapSettingsTIM.old"), kTouristSettings);
    EXPECT_EQ(onHandheld("\\Storage Card\\Europe\\MapSettings.cfg"),
              "head" + HexBytes("08fe10") + Record("Castles") + kOlder + HexBytes("0700") + "tail");

    // A second window, because the remove page fills its list just once per window.
    auto remover = Open();
    remover->TabSheet2Show();
    ASSERT_EQ(remover->CheckListBox2->count(), 1);
    EXPECT_EQ(remover->CheckListBox2->item(0)->text(), "Ardennes (Europe)");
    remover->CheckListBox2->item(0)->setCheckState(Qt::Checked);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    remover->Button3Click();
    EXPECT_TRUE(dialogs.allConsumed());
    for (const char *gone : {"\\Storage Card\\Europe\\Castles.ov2", "\\Storage Card\\ITN\\Tour.itn",
                             "\\Storage Card\\Europe\\Ardennes.tim"})
        EXPECT_FALSE(QFileInfo::exists(handheld.local(QString::fromUtf8(gone)))) << gone;
}

TEST_F(TouristInfoTest, PreviewOpensTheSetsRouteInAPreviewTabWithItsPOIs)
{
    ServeArdennes();
    // Stands in for the part of the program that opens routes and reads POI files, so the test can
    // follow what the preview asks of it.
    class PreviewRouteFiles : public ServicesRouteFiles
    {
    public:
        PreviewRouteFiles(FormVexaState &state, TFormMaps &form) : state_(state), form_(form) {}
        bool BestandOpenenInTab(const QString &path) override
        {
            record("BestandOpenenInTab", path);
            // Makes the prepared form the current one, as opening a route in a tab would; the
            // caller then marks that form as a preview.
            state_.CurrentFormMaps = &form_;
            return true;
        }
        // Answers with one fixed point whatever the file holds: longitude, latitude and name, with
        // the coordinates in units of 1/100,000 degree.
        bool ImportPOI2(const QString &, QStringList *names, QStringList *lines, TFormMaps *) override
        {
            *names = {"Castle"};
            *lines = {"488969|5237403|Castle|0|"};
            return true;
        }

    private:
        FormVexaState &state_;
        TFormMaps &form_;
    };
    TFormMaps preview{2};
    services.RouteFiles.replace(std::make_unique<PreviewRouteFiles>(state, preview));
    ScriptedDialogs dialogs;
    // Runs while the menu command has the window open: it picks the preview page and the first
    // set, presses the button and hands back the result the window then has.
    dialogs.expectModal("FormTIM", [this](QObject *object) {
        auto *window = static_cast<TFormTIM *>(object);
        window->PageControl1->setCurrentIndex(2);
        window->ListBox1->setCurrentRow(0);
        window->Button5Click();
        return window->result();
    });
    M_Extra_TIMClick(state, services);
    EXPECT_TRUE(dialogs.allConsumed());
    const QString staging = PadDocCaption + "TIMtmp/Ardennes/";
    // The extracted files in archive order, then the archive itself. Unlike after an install they
    // remain, because the preview tab still uses them.
    EXPECT_EQ(poi->TIMBestanden(),
              (QStringList{staging + "Castles.ov2", staging + "Castles.bmp", staging + "Tour.itn",
                           staging + "Ardennes.tim", PadDocCaption + "TIMtmp/Ardennes.tiz"}));
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + staging + "Tour.itn)"});
    // The mark that tells a preview tab from an ordinary one.
    EXPECT_EQ(preview.lblPreview.Tag, 1);
    EXPECT_EQ(ReadOverlayNameList(TouristInfoPoiOverlayList()), QStringList{"Castles"});
    // The fixed point 488969|5237403 comes out as 52.37403|4.88969: latitude first and both
    // divided by 100,000. The text starts with a UTF-8 byte order mark and ends with a closing
    // line.
    EXPECT_EQ(ReadBytes(PadDocCaption + "DPPois/TIM/Castles.txt"),
              "\xEF\xBB\xBF*****TIM/Castles\r\n52.37403|4.88969|Castle|\r\n*_*_*end");
    EXPECT_TRUE(QFileInfo(PadDocCaption + "DPPois/TIM/Castles/Castles.ov2").isFile());
}

} // namespace
