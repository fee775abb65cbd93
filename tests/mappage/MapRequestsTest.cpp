// Favourites, home and work, and the page's other requests, run through the
// page event pump with the page answered by a stand-in and the neighbouring
// subsystems by recording services.
#include "MapRequests.h"

#include "DocumentFixture.h"
#include "PageEventPump.h"

#include "BrowserHost.h"
#include "FormVexaState.h"
#include "PrintWindowStandIn.h"
#include "ScriptedDialogs.h"

#include "Settings.h"
#include "TextFiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>

namespace {

// The UTF-8 byte order mark, three bytes, that the expected contents of the favourites files start
// with.
QByteArray Bom()
{
    return QByteArray("\xEF\xBB\xBF");
}

// Opened without text translation, so the mark and the CR LF line ends are compared byte for byte.
// A file that cannot be opened gives "<missing>", which tells an absent file from an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open marks the test as failed but leaves only this function; the caller runs on with
// the file unwritten.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Both overrides record the call through the base class first and run the hook after it, so a test
// can look at files and state while the code under test is still inside the call.
class RequestsWindow : public ServicesMainWindow
{
public:
    QLabel Label2;
    std::function<void()> onStreetView;
    std::function<void(int)> onRemoveTab;
    // Only "Label2" is found; another name gives null.
    QObject *Component(const QString &name) override { return name == "Label2" ? &Label2 : nullptr; }
    // A fixed cursor position, which the tests expect again as 120, 80 in the arguments and state
    // taken from it.
    QPoint CursorPos() override { return {120, 80}; }
    void ShowStreetView() override
    {
        ServicesMainWindow::ShowStreetView();
        if (onStreetView)
            onStreetView();
    }
    void RemoveTab(int tab) override
    {
        ServicesMainWindow::RemoveTab(tab);
        if (onRemoveTab)
            onRemoveTab(tab);
    }
};

class RequestsDevices : public ServicesDevices
{
public:
    // The name the store reports for an added favourite. Left empty it stands for a favourite that
    // was not stored, and then no upload is expected.
    QString storedName;
    // What DeleteHomeOrWork reports. With 0 the settings of the place must stay, with 1 they must
    // be emptied.
    int deleted = 0;
    QString Add2FavFile(const QString &line, const QString &note) override
    {
        ServicesDevices::Add2FavFile(line, note);
        return storedName;
    }
    int DeleteHomeOrWork(const QString &which) override
    {
        ServicesDevices::DeleteHomeOrWork(which);
        return deleted;
    }
};

class RequestsPOIs : public ServicesPOIs
{
public:
    QStringList tim;
    QStringList TIMBestanden() override { return tim; }
};

// The search-results window: what the user does in it happens while it is open.
class RequestsPlanning : public ServicesPlanning
{
public:
    // Runs inside the call that opens the window, so what it does takes effect before the caller
    // goes on to read the user's choice.
    std::function<void()> whileShown;
    void ShowFormSearchResults(const TSearchResultsFill &fill) override
    {
        ServicesPlanning::ShowFormSearchResults(fill);
        if (whileShown)
            whileShown();
    }
};

// The services are owned by the slots they are moved into, and the raw pointers here only look
// into them. After a test installs another service in a slot, the matching pointer must no longer
// be used.
class MapRequests : public DocumentFixture
{
protected:
    RequestsWindow *window = nullptr;
    RequestsDevices *devices = nullptr;
    RequestsPOIs *pois = nullptr;
    RequestsPlanning *planning = nullptr;
    MapRequestEvents *events = nullptr;
    BrowserHost host;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        RegisterBrowserHost(&host);
        window = Install<RequestsWindow>(services.MainWindow);
        devices = Install<RequestsDevices>(services.Devices);
        pois = Install<RequestsPOIs>(services.POIs);
        planning = Install<RequestsPlanning>(services.Planning);
        services.Online.replace(std::make_unique<PrintWindowStandIn>());
        auto e = std::make_unique<MapRequestEvents>(state, services);
        // The pointer is taken before the move, which empties the unique_ptr. The print test needs
        // it to shorten the wait.
        events = e.get();
        services.MapEvents.replace(std::move(e));
        window->SetTimerTag("TimerBackup", 1);
        pages.answer(1, "latlonzoom", {"view:(52, 4)_10)"});
        // Numbering starts switched off, so a number before a favourite's name appears only where
        // a test sets this tag.
        state.AutoNumbering.Tag = 0;
    }
    void TearDown() override
    {
        // The registered pointer leads to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        RegisterBrowserHost(nullptr);
        DocumentFixture::TearDown();
    }
    // Replaces the service in a slot by a new Fake and returns a pointer of the concrete type,
    // through which a test can set fields the service interface does not have.
    template <class Fake, class Slot> Fake *Install(Slot &slot)
    {
        auto fake = std::make_unique<Fake>();
        Fake *raw = fake.get();
        slot.replace(std::move(fake));
        return raw;
    }
    // Lets the page of tab 1 answer a field with the value and then with an empty text, and runs
    // the timer handler directly instead of waiting for a timer. The tests can therefore check the
    // effects as soon as this returns.
    void Record(const QString &field, const QString &value)
    {
        pages.answer(1, field, {value, ""});
        TimerReceiveDataTimer(state, services);
    }
    // The folder is joined to the name without a separator, so PadDocCaption has to end with a
    // slash.
    QString Data(const QString &name) const { return PadDocCaption + name; }
    static QString Setting(const char *key) { return GetMyProfileString("Map", key, "<unset>"); }
};

// --- Favourites --------------------------------------------------------------

TEST_F(MapRequests, AFavouriteFromTheMapGoesToTheStoreWithADummyNumberWhereNumberingApplies)
{
    // Positions are stored as longitude before latitude in units of 1/100000 degree: 4.25 becomes
    // 425000 and 52.5 becomes 5250000. The bar in "Caf|e" turns into an underscore, since a bar
    // separates the fields of the line. Tag 2 puts the "0 " before the name even for .ov2, tag 1
    // does so for .itn but not for .ov2, and tag 0 leaves it out.
    const struct
    {
        int numbering;
        const char *extension;
        const char *line;
    } cases[] = {
        {2, ".ov2", "425000|5250000|0 Caf_e|0|"},
        {1, ".itn", "425000|5250000|0 Caf_e|0|"},
        {1, ".ov2", "425000|5250000|Caf_e|0|"},
        {0, ".itn", "425000|5250000|Caf_e|0|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        state.AutoNumbering.Tag = c.numbering;
        SetExtension(c.extension);
        // The recorder keeps adding calls, so it is emptied to compare each case alone.
        devices->calls.clear();
        Record("addToFavs", "52.5,4.25,Caf|e");
        EXPECT_EQ(devices->calls, QStringList({QString("Add2FavFile(%1, )").arg(c.line)}));
    }
}

TEST_F(MapRequests, AFavouriteIsUploadedOnlyWhenStoredAndBothCloudSettingsAreOn)
{
    // The first row meets all three conditions and each later row breaks exactly one, so a
    // condition that is no longer checked shows up as its own failing row.
    const struct
    {
        const char *stored, *syncFavs, *nav4Only;
        bool upload;
    } cases[] = {{"Cafe", "1", "1", true},
                 {"", "1", "1", false},
                 {"Cafe", "0", "1", false},
                 {"Cafe", "1", "0", false}};
    for (const auto &c : cases) {
        devices->storedName = c.stored;
        Set("Main", "SyncFavs", c.syncFavs);
        Set("Main", "Nav4Only", c.nav4Only);
        services.Navigator->calls.clear();
        Record("addToFavs", "52.5,4.25,Cafe");
        EXPECT_EQ(services.Navigator->calls.contains("Nav4_FAV_Upload(Cafe, 52.50000, 4.25000, false)"),
                  c.upload)
            << c.stored << c.syncFavs << c.nav4Only;
    }
}

TEST_F(MapRequests, AFavouriteNamedOnThePageComesWithItsPlaceAndIsAddedInOneStep)
{
    // Here the number before the name is 1, unlike the 0 that "addToFavs" gives. The place stands
    // before the bar and the name after it.
    state.AutoNumbering.Tag = 2;
    Record("namedfavorite", "52.5,4.25|Harbour");
    EXPECT_EQ(devices->calls, QStringList({"Add2FavFile(425000|5250000|1 Harbour|0|, )"}));
    // The field is written back empty, so that the next pass of the pump does not take the same
    // favourite again.
    EXPECT_TRUE(pages.log.contains("1:namedfavorite=")) << "taken";
}

TEST_F(MapRequests, MalformedFavouritesFromThePageAreDropped)
{
    // In turn: a missing coordinate, a latitude that is no number, a latitude beyond 90 degrees,
    // and no commas at all.
    for (const char *value : {"52.5,Cafe", "north,4.25,Cafe", "95,4.25,Cafe", "52.5 4.25 Cafe"})
        Record("addToFavs", value);
    EXPECT_TRUE(devices->calls.isEmpty()) << devices->calls.join('\n').toStdString();
}

TEST_F(MapRequests, AddingKeepsTheFileOrderAndAppendsTheNewFavouriteAtTheEnd)
{
    state.mySetOfFav = Data("My set.vxf");
    WriteAll(Data("favorites.txt"),
             Bom() + "_____\r\n1.00000|1.00000|Alpha|\r\n2.00000|2.00000|Beta|\r\n_____\r\n");
    // The record carries longitude before latitude, while the file has latitude first, so 4.5|52.5
    // is written as 52.5|4.5. The numbers are kept as they came, without padding to five decimals.
    Record("savedata", "0|11|4.5|52.5|Zed|");

    const QByteArray expected =
        Bom() + "_____\r\n1.00000|1.00000|Alpha|\r\n2.00000|2.00000|Beta|\r\n52.5|4.5|Zed|\r\n_____";
    EXPECT_EQ(ReadAll(Data("favorites.txt")), expected);
    EXPECT_EQ(ReadAll(state.mySetOfFav), expected) << "the active set follows";
    EXPECT_EQ(devices->calls, QStringList({"FavorietenBestand()", "SelectFavouritesNamed(Zed)",
                                           "FavorietenOpnieuwInlezen()"}));
}

TEST_F(MapRequests, RemovingDropsOnlyTheFirstIdenticalLineWithoutANote)
{
    // Three lines share the place and name. The first has a note and must stay, the second is the
    // one to drop, and the last proves that removal stops after one match. The blank line
    // disappears in the rewrite as well.
    WriteAll(Data("favorites.txt"), Bom() +
                                        "_____\r\n52.50000|4.50000|Zed|note|\r\n52.50000|4.50000|Zed|\r\n\r\n"
                                        "1.00000|1.00000|Alpha|\r\n52.50000|4.50000|Zed|\r\n_____\r\n");
    // The record says 4.5 and 52.5 where the file says 4.50000 and 52.50000; the two must still
    // match.
    Record("savedata", "0|12|4.5|52.5|Zed|");
    EXPECT_EQ(ReadAll(Data("favorites.txt")), Bom() + "_____\r\n52.50000|4.50000|Zed|note|\r\n1.00000|1."
                                                      "00000|Alpha|\r\n52.50000|4.50000|Zed|\r\n_____");
    EXPECT_TRUE(devices->calls.contains("FavorietenOpnieuwInlezen()"));

    Record("savedata", "0|26|0|0||");
    EXPECT_EQ(devices->calls.last(), "FavButton2Click()");
}

TEST_F(MapRequests, AFailedFavouritesWriteIsReportedWithItsPathAndKeepsTheFile)
{
    const QByteArray before = Bom() + "_____\r\n1.00000|1.00000|Alpha|\r\n_____";
    WriteAll(Data("favorites.txt"), before);
    // A folder where the set file should be: the copy cannot replace it.
    state.mySetOfFav = Data("set.vxf");
    // The folder inside makes the obstacle non-empty, so it cannot simply be removed or
    // overwritten as an empty one might be.
    ASSERT_TRUE(QDir().mkpath(state.mySetOfFav + "/x"));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("set.vxf", MsgBox::IdOk);
    Record("savedata", "0|11|4.5|52.5|Zed|");
    // After the failure the list must not be read in again as if the favourite had been added.
    EXPECT_FALSE(devices->calls.contains("FavorietenOpnieuwInlezen()"));
}

TEST_F(MapRequests, APlaceOfTheMapProviderGoesSecondIntoItsOwnSet)
{
    const QString file = Data("Google POIs.vxl");
    Record("addToGooglePOIs", "52.5,4.25,Old|Mill");
    // The first place creates the file, with the mark and both rows of underscores. Latitude comes
    // first here, and the bar in the name again becomes an underscore.
    EXPECT_EQ(ReadAll(file), Bom() + "_____\r\n52.5|4.25|Old_Mill|\r\n_____");
    EXPECT_TRUE(devices->calls.isEmpty()) << "another set is shown";

    // The caption names the set on display. Only when it is this one are the favourites read in
    // again; before, the file changed without a call to the devices service.
    window->Label2.setText("&Favorites (Google POIs):");
    Record("addToGooglePOIs", "51,5,Bridge");
    // The newer place stands directly below the opening row and pushes the older one down, unlike
    // favorites.txt, where additions go to the end.
    EXPECT_EQ(ReadAll(file), Bom() + "_____\r\n51|5|Bridge|\r\n52.5|4.25|Old_Mill|\r\n_____");
    EXPECT_EQ(devices->calls, QStringList({"FavorietenBestand()", "FavorietenOpnieuwInlezen()"}));
}

TEST_F(MapRequests, AFavouriteRowFromThePageMustBeAWholeNumber)
{
    Record("selfavorite", "3");
    Record("selfavorite", "x");
    Record("selfavorite", "-1");
    // The whole list is compared, so it also proves that "x" and "-1" never reached the service.
    EXPECT_EQ(devices->calls, QStringList({"SelectFavouriteRow(3)"}));
}

// --- Home and work -------------------------------------------------------------

TEST_F(MapRequests, APlacedMarkerIsStoredWithFiveDecimalsAndMarksTheOtherTabs)
{
    // A second tab beside the one the records come from, to show that only tabs that do not have
    // the marker yet are flagged.
    TFormMaps other{2};
    state.PageControl1.Pages.append(TTabSheet{2, &other});
    Set("Map", "WorkName", "Office");
    Record("homeiconpos", "(52.123456789, 4.5)");
    // The digits after the fifth decimal are cut off: rounding 52.123456789 would give 52.12346.
    // Shorter numbers are padded, as 4.5 becomes 4.50000.
    EXPECT_EQ(Setting("HomePos"), "52.12345,4.50000");
    // Blanks inside the brackets are skipped and the sign of a southern latitude is kept.
    Record("workiconpos", "( -33.8688 , 151.2093 )");
    EXPECT_EQ(Setting("WorkPos"), "-33.86880,151.20930");
    EXPECT_EQ(services.Navigator->calls, QStringList({"Nav4_FAV_setHOME(Home, 52.12345, 4.50000)",
                                                      "Nav4_FAV_setWORK(Office, -33.86880, 151.20930)"}));
    EXPECT_EQ(other.lblHomeWork.Tag, 1);
    EXPECT_EQ(doc.lblHomeWork.Tag, 0) << "the current page shows the marker already";

    Record("homeiconpos", "(ninety, 4.5)");
    // A position that cannot be read leaves the stored one as it was.
    EXPECT_EQ(Setting("HomePos"), "52.12345,4.50000");
}

TEST_F(MapRequests, HidingTogglesHomeForOneAndWorkForAnythingElse)
{
    const struct
    {
        const char *value, *call;
    } cases[] = {{"1", "M_Extra_HomeClick()"}, {"0", "M_Extra_WorkClick()"}, {"2", "M_Extra_WorkClick()"}};
    for (const auto &c : cases) {
        window->calls.clear();
        Record("hidehomeorwork", c.value);
        EXPECT_TRUE(window->calls.contains(c.call)) << c.value;
        // Exactly one of the two may be clicked, so a value that toggled both places would fail
        // here.
        EXPECT_EQ(window->calls.filter("M_Extra_").size(), 1) << c.value;
    }
}

TEST_F(MapRequests, RemovingAPlaceEmptiesItsSettingsOnlyWhenTheStoreRemovedIt)
{
    // The two work keys are filled too, as a check that removing home leaves work alone.
    for (const char *key : {"Home", "HomePos", "HomeName", "HomeFromMyDrive", "Work", "WorkPos"})
        Set("Map", key, "x");
    devices->deleted = 0;
    Record("removehomeorwork", "1");
    EXPECT_EQ(Setting("HomePos"), "x");
    EXPECT_TRUE(window->calls.filter("M_Extra_").isEmpty());
    EXPECT_FALSE(devices->calls.contains("ReadHomeAndWork()"));

    devices->deleted = 1;
    Record("removehomeorwork", "1");
    for (const char *key : {"Home", "HomePos", "HomeName", "HomeFromMyDrive"})
        EXPECT_EQ(GetMyProfileString("Map", key, ""), "") << key;
    EXPECT_EQ(Setting("WorkPos"), "x");
    EXPECT_TRUE(window->calls.contains("M_Extra_HomeClick()"));
    EXPECT_EQ(devices->calls.last(), "ReadHomeAndWork()");
}

// --- Command records --------------------------------------------------------------

TEST(MapRequestTexts, ASoundNumberPlaysTheFilesWhoseFirstCharacterIsTheWholeNumber)
{
    // Only the first character of the file name counts, so 12.ogg belongs to 1 and not to 12, and
    // a number of two digits can match nothing. The extension must be ogg in either case, which
    // leaves out 1c.wav.
    const QStringList tim = {"/tim/1a.ogg", "/tim/12.ogg", "/tim/1b.OGG", "/tim/1c.wav", "/tim/21.ogg"};
    EXPECT_EQ(SoundsOfNumber(tim, 1), QStringList({"/tim/1a.ogg", "/tim/12.ogg", "/tim/1b.OGG"}));
    EXPECT_EQ(SoundsOfNumber(tim, 2), QStringList({"/tim/21.ogg"}));
    EXPECT_TRUE(SoundsOfNumber(tim, 12).isEmpty());
}

TEST_F(MapRequests, SoundRecordsPlayAndStopThroughTheSoundService)
{
    pois->tim = {"/tim/1a.ogg", "/tim/12.ogg"};
    Record("savedata", "0|19|12|");
    EXPECT_TRUE(pois->calls.filter("Afspelen").isEmpty());
    Record("savedata", "0|19|1|");
    EXPECT_EQ(pois->calls.filter("Afspelen"),
              QStringList({"Afspelen(/tim/1a.ogg, 1)", "Afspelen(/tim/12.ogg, 1)"}));
    // Set beforehand, so that the 0 expected below can only come from the stop record.
    window->SetTimerTag("TimerGeluidAfspelen", 1);
    Record("savedata", "0|24|");
    EXPECT_EQ(pois->calls.last(), "Afspelen(, -1)");
    EXPECT_EQ(window->TimerTag("TimerGeluidAfspelen"), 0);
}

TEST_F(MapRequests, APositionIsCopiedInDecimalOrInDegreesMinutesAndSeconds)
{
    AddPoints(1);
    // Longitude and latitude in 1/100000 degree: 450000 is 4.5 and 5212345 is 52.12345.
    doc.ListView1.Add().Caption = "450000|5212345|Harbour|0|";
    for (TListView *list : {&doc.ListView2, &doc.ListViewNotes}) {
        list->Add();
        list->Add();
    }
    const struct
    {
        // In degrees, 0.12345 times 60 is 7.407 minutes, and 0.407 times 60 is 24.42 seconds,
        // hence 52 degrees 7' 24.42" N.
        const char *dms, *text;
    } cases[] = {{"0", "52.12345,4.50000"}, {"1", "52\u00B0 7' 24.42\" N, 4\u00B0 30' 0\" E"}};
    for (const auto &c : cases) {
        Set("Options", "DisplayDMS", c.dms);
        // Known text goes in first, so a record that copies nothing cannot pass on what the
        // previous case left.
        QGuiApplication::clipboard()->setText("before");
        Record("savedata", "0|20|1|");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.text));
    }
    // Rows count from zero and 2 lies past the end, so the clipboard must keep the text of the
    // last case.
    Record("savedata", "0|20|2|");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(cases[1].text)) << "no such row";
}

TEST_F(MapRequests, PrintRecordsOpenThePrintWindowAndStreetViewTheButton)
{
    Record("savedata", "0|6|");
    Record("savedata", "0|8|");
    EXPECT_EQ(services.Online->calls,
              QStringList({"ShowFormPrintRoute(true, false)", "ShowFormPrintRoute(false, false)"}));
    // Checked first, to show that it is record 23 that enables the button.
    EXPECT_FALSE(doc.SpeedButton21.Enabled);
    Record("savedata", "0|23|");
    EXPECT_TRUE(doc.SpeedButton21.Enabled);
}

TEST_F(MapRequests, StreetViewGetsItsDataFileForTheWindowAndLosesItAfterwards)
{
    QByteArray seen;
    // The file exists only while the window is open, so its bytes have to be caught from inside
    // the call.
    window->onStreetView = [&] { seen = ReadAll(Data("SVData.txt")); };
    Record("savedata", "0|22|52.5,4.25|Caf\u00E9|");
    // The accented letter is one byte, E9, where UTF-8 would take two.
    EXPECT_EQ(seen, QByteArray("*|52.5,4.25|Caf\xE9|*|\r\n")) << "ANSI, CR LF";
    EXPECT_TRUE(window->calls.contains("ShowStreetView()"));
    EXPECT_FALSE(QFile::exists(Data("SVData.txt")));
}

TEST_F(MapRequests, AMapPrintWithoutMarkersGivesUpOnAPageThatNeverGetsReadyAndPutsEverythingBack)
{
    const char *markers[] = {"waypoint.png", "waypoint_blue.png", "waypoint_first.png", "waypoint_last.png",
                             "waypoint_new.png"};
    // Each file holds its own name, so a marker put back under the wrong name is noticed.
    for (const char *marker : markers)
        WriteAll(Data(marker), marker);
    // A leftover under the parked name, which is the marker's name with its first letter turned
    // into x. Parking has to replace it rather than fail on it.
    WriteAll(Data("xaypoint.png"), "stale");

    // The itinerary opens in a second tab whose page never enables printing.
    TFormMaps printTab{2};
    printTab.Chromium1 = FakePages::Page(2);
    class PrintFiles : public ServicesRouteFiles
    {
    public:
        std::function<void()> opened;
        // Writes a real file, so that the removal of the itinerary can be checked at the end.
        void SaveITN(const QString &file, bool, bool) override { WriteAll(file, "itinerary"); }
        bool BestandOpenenInTab(const QString &) override
        {
            opened();
            return true;
        }
    };
    auto *files = Install<PrintFiles>(services.RouteFiles);
    bool markersParked = false;
    // Stands for the new tab: it first notes whether the markers were parked by the time the
    // itinerary opens, then makes the second tab the current one.
    files->opened = [&] {
        markersParked =
            !QFile::exists(Data("waypoint.png")) && ReadAll(Data("xaypoint.png")) == "waypoint.png";
        state.PageControl1.Pages.append(TTabSheet{2, &printTab});
        state.CurrentFormMaps = &printTab;
    };
    // The recording service does not touch the tabs, so the hook takes the tab out and makes the
    // first one current again. The list holds the address of the local printTab, which must not
    // stay there when the test ends.
    window->onRemoveTab = [&](int tab) {
        state.PageControl1.Pages.removeAt(state.PageControl1.IndexOfTab(tab));
        state.CurrentFormMaps = &doc;
    };
    pages.answer(2, "myButtonsField2", {"0|18|"});
    // The page never gets ready, so the test sits out the whole wait; 300 ms keeps that short.
    events->printWaitMs = 300;
    // Not 0 at the start, so that the reset expected at the end is visible.
    doc.SpeedButton10.Tag = 2;

    ScriptedDialogs dialogs;
    dialogs.expectMessage("printing", MsgBox::IdOk);
    Record("savedata", "0|16|");

    EXPECT_TRUE(markersParked);
    for (const char *marker : markers) {
        EXPECT_EQ(ReadAll(Data(marker)), marker);
        // Nothing may stay under a parked name, including the leftover written at the start.
        EXPECT_FALSE(QFile::exists(Data(QString(marker).replace(0, 1, "x"))));
    }
    EXPECT_EQ(state.PageControl1.IndexOfTab(2), -1);
    EXPECT_TRUE(window->calls.contains("RemoveTab(2)"));
    EXPECT_TRUE(window->calls.contains("ReadRecentFilesMenu()"));
    EXPECT_FALSE(QFile::exists(Data("VexaPrintRoute.itn")));
    EXPECT_TRUE(services.Online->calls.filter("ShowFormPrintRoute").isEmpty());
    EXPECT_EQ(doc.SpeedButton10.Tag, 0);
}

TEST_F(MapRequests, WithoutAPrintWindowAPrintRequestSaysSoAndPreparesNothing)
{
    services.Online.replace(std::make_unique<ServicesOnline>());
    for (const char *marker : {"waypoint.png", "waypoint_blue.png"})
        WriteAll(Data(marker), marker);
    // Taken after the markers are written, so a marker still parked or a picture left behind
    // changes the list.
    const QStringList before = QDir(PadDocCaption).entryList(QDir::Files);
    const struct
    {
        const char *record;
        int printMapTag;
        const char *command;
    } cases[] = {
        {"0|6|", 0, "Print"}, {"0|8|", 0, "Road book"}, {"0|16|", 0, "Print map"}, {"0|16|", 2, "Print map"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        doc.SpeedButton10.Tag = c.printMapTag;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString("\"%1\" is not available in this version.").arg(c.command),
                              MsgBox::IdOk);
        Record("savedata", c.record);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(doc.SpeedButton10.Tag, 0);
    }
    EXPECT_EQ(QDir(PadDocCaption).entryList(QDir::Files), before) << "no marker parked, no picture";
    EXPECT_TRUE(services.Online->calls.filter("ShowFormPrintRoute").isEmpty());
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty()) << "no itinerary, no tab";
}

// --- Field requests --------------------------------------------------------------

TEST(MapRequestTexts, BookingAddressesGetThePartnerIdAndASearchNearThePlace)
{
    // An existing aid is replaced where it stands, whatever its case, and a missing one is added
    // with "?" or "&" as the address needs. Search pages also get the radius and the order. On
    // another site only "&amp;" is turned back into "&".
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"https://www.booking.example/hotel/x.html?aid=999&amp;lang=en",
         "https://www.booking.example/hotel/x.html?aid=42&lang=en"},
        {"https://www.booking.example/hotel/x.html?AID=999",
         "https://www.booking.example/hotel/x.html?aid=42"},
        {"https://www.booking.example/hotel/x.html", "https://www.booking.example/hotel/x.html?aid=42"},
        {"https://www.booking.example/searchresults.html",
         "https://www.booking.example/searchresults.html?aid=42&radius=10&order=distance"},
        {"https://www.booking.example/searchresults.html?aid=1&amp;ss=x",
         "https://www.booking.example/searchresults.html?aid=42&ss=x&radius=10&order=distance"},
        {"https://hotels.other.example/a?x=1&amp;y=2", "https://hotels.other.example/a?x=1&y=2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookingAddress(c.in, "www.booking.example", "42"), c.out) << c.in;
    EXPECT_EQ(BookingAddress("https://x.example/searchresults.html", "", "42"),
              "https://x.example/searchresults.html")
        << "no booking site configured";
}

TEST(MapRequestTexts, TipTextsAndSearchHitsAreReadAsThePageWritesThem)
{
    // The sequence *_*_* stands for a line break, and entities are recognised in capitals as well.
    EXPECT_EQ(DecodeTipText("Nice &AMP; quiet*_*_*&quot;Go&quot; &lt;now&gt;"),
              "Nice & quiet\r\n\"Go\" <now>");
    // After the caption, names and positions alternate. "Orphan" has an empty position and is
    // dropped, which keeps both lists equally long.
    const TSearchResultsFill fill = ReadSearchResults("Hits|Mill|52.1, 4.2|Bridge|51, 5|Orphan|");
    EXPECT_EQ(fill.caption, "Hits");
    EXPECT_EQ(fill.names, QStringList({"Mill", "Bridge"}));
    EXPECT_EQ(fill.positions, QStringList({"52.1, 4.2", "51, 5"}));
}

TEST_F(MapRequests, TheRequestsFillTheirWindowsAndAnswerThePage)
{
    state.BookingComURL = "https://www.booking.example/index.html";
    state.BookingComAID = "42";
    Record("streetview1", "52.5,4.25");
    // The second part is no number, so nothing may be opened; the list of opened addresses below
    // has just the two valid ones.
    Record("streetview1", "52.5,javascript:alert(1)");
    Record("hotelbooksite", "https://www.booking.example/hotel/x.html");
    Record("recommendtip", "A*_*_*B");
    state.PanelLat.Tag = 1;
    Record("findvexatip", "52.12345, 4.5");
    // The user asks the window to show the hits: the window fills
    // "searchaction", which was cleared before it opened.
    planning->whileShown = [&] {
        EXPECT_TRUE(pages.log.contains("1:searchaction="));
        pages.answer(1, "searchaction", {"1", ""});
    };
    Record("searchresults", "Hits|Mill|52.1, 4.2|");

    EXPECT_EQ(host.calls.filter("shellOpen"),
              QStringList({"shellOpen https://www.google.com/maps?q=&layer=c&cbll=52.5,4.25",
                           "shellOpen https://www.booking.example/hotel/x.html?aid=42"}));
    EXPECT_TRUE(services.Online->calls.contains("ShowFormRecommendationAt(120, 80, A\r\nB, , )"));
    EXPECT_TRUE(services.Online->calls.contains(
        QString::fromUtf8("ShowFormVexaTipsAt(52.12345, 4.5, 52\u00B0 7' 24.42\" N, 4\u00B0 30' 0\" E)")));
    EXPECT_EQ(services.Planning->calls, QStringList({"ShowFormSearchResults(Hits, Mill, 52.1, 4.2)"}));
    // The answer "1", given while the window was open, is what makes the page show the hits.
    EXPECT_TRUE(pages.log.contains("1:thisaction=show_search_result"));
}

TEST_F(MapRequests, AHotelIsBookedOnlyWhenItsDialogSaysSoAndTheBusyWindowAlwaysCloses)
{
    Record("myhotel", "Hotel Mill");
    EXPECT_EQ(services.Online->calls, QStringList());
    // Answers as if the user had chosen to book, where the service installed by SetUp leads to no
    // booking.
    class BookingPOIs : public ServicesPOIs
    {
    public:
        bool ShowFormHotel(const QString &) override { return true; }
    };
    Install<BookingPOIs>(services.POIs);
    Record("myhotel", "Hotel Mill");
    EXPECT_EQ(services.Online->calls, QStringList({"BoekHotel()"}));

    // The name has to be ready first, because the position record below runs the pump at once and
    // the booking needs both.
    pages.answer(1, "bookmyhotel_name", {"Mill", ""});
    Record("bookmyhotel", "52.1, 4.2");
    EXPECT_EQ(services.Online->calls.last(), "BookThisHotel(52.1, 4.2, Mill)");
    EXPECT_EQ(window->calls.filter("ShowBusyMsg"), QStringList({"ShowBusyMsg(true)", "ShowBusyMsg(false)"}));
}

TEST_F(MapRequests, ANewTipEndsWhenTheUserLeftTheMapAndOpensItsDialogForAPlace)
{
    state.ModalWindowActive = 1;
    pages.answer(1, "prepnewtip", {"1"});
    TimerReceiveDataTimer(state, services);
    EXPECT_EQ(services.Planning->calls, QStringList({"StopNewTip()"}));

    // Two fields must be answered before the same pass, so the pump is started by hand rather than
    // through Record, which runs it after one field.
    pages.answer(1, "prepnewtip", {"2", ""});
    pages.answer(1, "rightclickpos2", {"52.1, 4.2", ""});
    TimerReceiveDataTimer(state, services);
    EXPECT_EQ(state.myLatLng, "52.1, 4.2");
    EXPECT_EQ(state.myTPoint, QPoint(120, 80));
    EXPECT_EQ(window->calls.last(), "Map_M_NewVexaTipClick()");
}

} // namespace
