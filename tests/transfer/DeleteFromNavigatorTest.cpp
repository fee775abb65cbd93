// Delete from the navigator over simulated devices of every kind: drives,
// the handheld, a Garmin over MTP, the network navigator on the test HTTP
// server, and a cloud account kept in memory or played by the fake companion.
// The real navigator service does the device work; only its search answers
// with a chosen token.
#include "DeleteFromNavigator.h"
#include "ui/FormDelete.h"

#include "ChosenNavigator.h"
#include "FakeCompanion.h"
#include "FakeNavigator.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DriveTable.h"
#include "NavigatorBackend.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Origin = DeleteFromNavigator::Origin;
using Outcome = DeleteFromNavigator::Outcome;

// The real navigator service with a chosen search answer and a cloud
// account of name -> identifier maps.
class DeleteNavigator : public ChosenNavigator
{
public:
    using ChosenNavigator::ChosenNavigator;
    int garminMode = 0;
    bool garminPresent = true;
    // Keys are the names the account reports and values their identifiers. Route keys have no file
    // ending, as in "Alps", while POI keys keep theirs, as in "Speed.ov2". Nav4_Delete relies on
    // this difference.
    QMap<QString, QString> routes, pois, favourites;
    QString activeRoute;

    int CurrentGarminMode() override { return garminMode; }
    // One flag answers both presence questions, so a test can't have the Garmin attached but its
    // drive unrecognised.
    bool IsDriveGarmin(const QString &, bool) override { return garminPresent; }
    bool IsGarminAttached() override { return garminPresent; }
    QString Nav4_ITN_GetFilesList() override { return List(routes); }
    QString Nav4_POI_GetFilesList() override { return List(pois); }
    QString Nav4_FAV_GetList(bool) override
    {
        // Builds the favourites list with two extra fields for the position: {"Home", "f1"} gives
        // ":::Home***f1***48.1***11.5:::". Each favourite gets the same position, since these
        // tests tell them apart by name only.
        QString out = ":::";
        for (auto it = favourites.cbegin(); it != favourites.cend(); ++it)
            out += it.key() + "***" + it.value() + "***48.1***11.5:::";
        return out;
    }
    bool Nav4_Delete(const QString &name) override
    {
        // The ending decides which map is searched, so a route and a POI set of the same name
        // can't be confused. A POI key is looked up whole, while a route loses its four-character
        // ".gpx" first: "Dolomites.gpx" removes "Dolomites". A name with neither ending, or one
        // not in its map, returns false and changes nothing.
        if (name.endsWith(".ov2"))
            return pois.remove(name) == 1;
        return name.endsWith(".gpx") && routes.remove(name.chopped(4)) == 1;
    }
    bool Nav4_FAV_Delete(const QString &name) override { return favourites.remove(name) == 1; }
    QString Nav4_GetActiveRoute() override { return activeRoute; }
    bool Nav4_DeleteActiveRoute() override
    {
        activeRoute.clear();
        return true;
    }

private:
    static QString List(const QMap<QString, QString> &items)
    {
        // Entries are both led and closed by ":::", so {"Alps", "r1"} becomes ":::Alps***r1:::"
        // and an empty map gives just ":::". QMap iterates in key order, which keeps the answer
        // the same from run to run.
        QString out = ":::";
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            out += it.key() + "***" + it.value() + ":::";
        return out;
    }
};

// SetUp registers the simulated device under this identifier and UseGarminMtp puts the same one
// into the state, so both sides have to use this constant.
const QString kGarminId = QStringLiteral("usb#vid_091e&pid_0001&mtp#del1#");

class DeleteTest : public ::testing::Test
{
public:
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    SimulatedHandheld handheld;
    SimulatedMtpDevices mtp;
    FakeNavigator network;
    // Borrowed pointer into the service that services.Navigator owns. It may be used only until
    // that service is replaced again.
    DeleteNavigator *nav = nullptr;
    QString garmin; // the MTP device's folder

    void SetUp() override
    {
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        network.use();
        drives.add('E');
        drives.add('F');
        garmin = mtp.addDevice("garmin", kGarminId, "zumo", {"Internal Storage"});
        state.StorageCardITN = "\\Storage Card\\ITN\\";
        state.StorageCardPOI = "\\Storage Card\\";
        state.SetNewDocumentEnding(".vxr");
        // Both settings are emptied because they are stored outside the fixture:
        // CloudDeletesByItsNamesAndSynchronisesFavourites writes "1" to them, which would
        // otherwise carry over into the next test in the same profile.
        for (const char *key : {"SyncFavs", "Nav4Only"})
            WriteMyProfileString("Main", key, QString());
        auto n = std::make_unique<DeleteNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(mtp.root()));
        // The raw pointer has to be taken before the move, because n is empty afterwards.
        nav = n.get();
        services.Navigator.replace(std::move(n));
    }
    void TearDown() override
    {
        // What follows are process-wide values that single tests change: the timeouts, the Garmin
        // caption and the default locale. Left as they are, they would make later tests depend on
        // the order of running, for example by sorting names the German way.
        SetNavigatorBackend(nullptr);
        CurrentNavigatorTimeouts() = {};
        lblGarminCaption.clear();
        QLocale::setDefault(QLocale::c());
    }

    void UseTomTomDrive() { nav->token = "E:"; }
    void UseGarminDrive()
    {
        // A Garmin drive is known by its letter, and its folders are given from the root of the
        // drive. The MTP variant below uses the device identifier instead, and its folders start
        // with the name of the storage.
        nav->garminMode = 1;
        state.lblGarmin = {1, "E:"};
        state.GarminGPXFolder = "\\Garmin\\GPX\\";
        state.GarminGPIFolder = "\\Garmin\\POI\\";
    }
    void UseGarminMtp()
    {
        nav->garminMode = 1;
        state.lblGarmin = {1, kGarminId};
        lblGarminCaption = kGarminId;
        state.GarminGPXFolder = "\\Internal Storage\\Garmin\\GPX\\";
        state.GarminGPIFolder = "\\Internal Storage\\Garmin\\POI\\";
    }
    void Net(std::initializer_list<const char *> names)
    {
        // Uses the network navigator's token and puts the names on its server. The content "x" is
        // a mere filler, as these tests look only at names.
        nav->token = "NAV";
        for (const char *name : names)
            network.files[U(name)] = "x";
    }

    // The pages as text: a hidden page "-", else its entries with the
    // no-break space shown as "~".
    static QString Pages(const DeleteFromNavigator &del)
    {
        // A hidden page and a visible but empty one must stay distinguishable: "- |  | - | -"
        // means that page 1 is shown with no entries. Marking the no-break space as "~" also
        // separates it from an ordinary space inside a name. The text is copied before the
        // replacement, so the entry itself is not changed.
        QStringList out;
        for (const DeletePage &page : del.pages) {
            QStringList texts;
            for (const DeleteEntry &e : page.entries)
                texts << QString(e.text).replace(QChar(0x00A0), u'~');
            out << (page.visible ? texts.join(", ") : "-");
        }
        return out.join(" | ");
    }
    static int Row(const DeleteFromNavigator &del, int page, const QString &name)
    {
        // Compares the bare name, not the text with its folder, and takes the first match. Rows
        // are positions in the current listing, so they have to be looked up anew after a delete
        // has listed the page again.
        for (int i = 0; i < del.pages[page].entries.size(); ++i)
            if (del.pages[page].entries[i].name == name)
                return i;
        ADD_FAILURE() << "no entry " << name.toStdString();
        return -1;
    }
    // Lists, then deletes the named entries of a page, answering Yes.
    Outcome DeleteNamed(DeleteFromNavigator &del, int page, const QStringList &names,
                        const QString &alsoMessage = {})
    {
        // Rows are looked up in the pages as they stand, so Prepare must have succeeded before
        // this is called. The script expects the question first and then, if given, the message
        // about the result.
        QList<int> rows;
        for (const QString &name : names)
            rows << Row(del, page, name);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Are you sure", MsgBox::IdYes);
        if (!alsoMessage.isEmpty())
            dialogs.expectMessage(alsoMessage, MsgBox::IdOk);
        return del.Delete(page, rows);
    }
};

struct ListCase
{
    const char *what;
    // Receives the fixture as an argument, because the table is built outside any test and its
    // functions have no fixture of their own.
    std::function<void(DeleteTest &)> setUp;
    Origin origin;
    const char *pages;
    int firstPage;
};

class DeleteListing : public DeleteTest, public ::testing::WithParamInterface<int>
{
};

const ListCase kListCases[] = {
    {"TomTom drive: never default.ov2, a route trail once",
     [](DeleteTest &t) {
         // Of the eight files three entries remain. "b.txt" is no itinerary, "Default.ov2" is left
         // out whatever its capitals, and the three Trip-VexaRoute- files fold into one entry
         // under the base name. "x.OV2" shows that the ending may be in capitals. Entries are
         // sorted by name, not by folder, so the one from Asia comes last.
         t.UseTomTomDrive();
         for (const char *f : {"itn/A.itn", "itn/b.txt", "Europe/Default.ov2", "Europe/Caf\xC3\xA9s.ov2",
                               "Europe/Trip-VexaRoute-.ov2", "Europe/Trip-VexaRoute-1.ov2",
                               "Europe/Trip-VexaRoute-5.ov2", "Asia/x.OV2"})
             t.drives.file('E', U(f));
     },
     Origin::Navigator, "A | Caf\xC3\xA9s~(E:\\Europe), Trip-VexaRoute-~(E:\\Europe), x~(E:\\Asia) | - | -",
     0},
    {"TomTom drive from the POI command: no itineraries page",
     [](DeleteTest &t) {
         // The drive does hold an itinerary, yet page 0 is hidden because of the origin. Page 1 is
         // shown although it is empty, and it becomes the first page.
         t.UseTomTomDrive();
         t.drives.file('E', "itn/A.itn");
     },
     Origin::POIs, "- |  | - | -", 1},
    {"network navigator: never favorites.ov2",
     [](DeleteTest &t) {
         // The network navigator has no itineraries page even from the general menu item, so page
         // 1 opens first. Its entries carry no folder, and part 2 of the trail folds into the base
         // entry.
         t.Net({"Favorites.ov2", "Speed.ov2", "T-VexaRoute-.ov2", "T-VexaRoute-2.ov2"});
     },
     Origin::Navigator, "- | Speed, T-VexaRoute- | - | -", 1},
    {"Garmin over MTP: never its own track files; POI files of its POI folder only",
     [](DeleteTest &t) {
         // Current.gpx, the archived CurrentTrackLog.gpx and Position.GPX are all absent from the
         // expected pages. Old.gdb is listed although it lies outside the GPX folder, while
         // Stray.gpi is dropped because it lies outside the POI folder.
         t.UseGarminMtp();
         for (const char *f :
              {"Internal Storage/Garmin/GPX/Trip.gpx", "Internal Storage/Garmin/GPX/Current.gpx",
               "Internal Storage/Garmin/GPX/Archive/CurrentTrackLog.gpx",
               "Internal Storage/Garmin/Position.GPX", "Internal Storage/Garmin/Data/Old.gdb",
               "Internal Storage/Garmin/POI/Speed.gpi", "Internal Storage/Other/Stray.gpi"})
             t.mtp.addFile(t.garmin, f, "x");
     },
     Origin::Navigator, "Trip | Old~(\\Internal Storage\\Garmin\\Data\\) | Speed | -", 0},
    {"Garmin drive: database files anywhere",
     [](DeleteTest &t) {
         t.UseGarminDrive();
         for (const char *f :
              {"Garmin/GPX/Trip.gpx", "Garmin/POI/Speed.gpi", "deep/a/Base.GDB", "Anchor.gdb"})
             t.drives.file('E', f);
     },
     Origin::Navigator, "Trip | Anchor~(E:\\), Base~(E:\\deep\\a\\) | Speed | -", 0},
    {"handheld: entries with their folders",
     [](DeleteTest &t) {
         // Folders of the handheld end with a backslash in the entry text, whereas those of a
         // TomTom drive, such as "E:\Europe", do not. The expected strings depend on this
         // difference.
         t.nav->token = "PDA";
         t.handheld.addFile("\\Storage Card\\ITN\\Route.itn");
         t.handheld.addFile("\\Storage Card\\Europe\\Fuel.ov2");
     },
     Origin::Navigator, "Route~(\\Storage Card\\ITN\\) | Fuel~(\\Storage Card\\Europe\\) | - | -", 0},
    {"intercom first, for every menu item",
     [](DeleteTest &t) {
         // Once lblInterphone names a drive, that drive wins: A.itn on E: isn't listed, and even
         // the POI command gets the itineraries page with the intercom's route.
         t.UseTomTomDrive();
         t.state.lblInterphone = {1, "F:"};
         t.drives.file('F', "NDrive/itineraries/Tour.kml");
         t.drives.file('E', "itn/A.itn");
     },
     Origin::POIs, "Tour~(F:\\NDrive\\itineraries) | - | - | -", 0},
    {"cloud account: routes, POI sets and favourites",
     [](DeleteTest &t) {
         t.nav->token = "NA4";
         t.nav->routes = {{"Alps", "r1"}};
         t.nav->pois = {{"Speed.ov2", "p1"}};
         t.nav->favourites = {{"Home", "f1"}};
     },
     Origin::Navigator, "Alps | Speed | - | Home", 0},
};

TEST_P(DeleteListing, ListsWhatMayBeRemoved)
{
    // The parameter is an index into kListCases, so a failing test is named by a number only. The
    // trace adds the description of the case.
    const ListCase &c = kListCases[GetParam()];
    SCOPED_TRACE(c.what);
    c.setUp(*this);
    DeleteFromNavigator del(state, services);
    // A fatal check, since the pages are worth comparing only after a successful listing.
    ASSERT_TRUE(del.Prepare(c.origin));
    EXPECT_EQ(Pages(del), U(c.pages));
    EXPECT_EQ(del.FirstPage(), c.firstPage);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeleteListing, ::testing::Range(0, int(std::size(kListCases))));

TEST_F(DeleteTest, IntercomListsItsRoutesWithTheirFolder)
{
    UseTomTomDrive();
    state.lblInterphone = {1, "F:"};
    drives.file('F', "NDrive/itineraries/Tour.kml");
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Interphone));
    EXPECT_EQ(Pages(del), "Tour~(F:\\NDrive\\itineraries) | - | - | -");
    EXPECT_EQ(DeleteNamed(del, 0, {"Tour"}), Outcome::Deleted);
    EXPECT_FALSE(drives.exists('F', "NDrive/itineraries/Tour.kml"));
    // The entry is gone without another call to Prepare, so Delete itself brings the page up to
    // date.
    EXPECT_TRUE(del.pages[0].entries.isEmpty());
}

TEST_F(DeleteTest, GarminPagesNameTheirFileKinds)
{
    UseGarminDrive();
    // No files are placed on the drive, so the captions and help texts must come from the kind of
    // device and not from what the listing finds.
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    EXPECT_EQ(del.pages[0].caption, "&Itineraries (*.gpx)");
    EXPECT_EQ(del.pages[1].caption, "&Itineraries (*.gdb)");
    EXPECT_EQ(del.pages[2].caption, "&POI files");
    EXPECT_TRUE(del.pages[1].help[0].endsWith(" (*.gdb)"));
    EXPECT_TRUE(del.pages[2].help[0].contains("POI files"));
}

TEST_F(DeleteTest, PhoneAppAndMissingGarminAreTold)
{
    nav->token = "AND";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("no longer supported for your device", MsgBox::IdOk);
        DeleteFromNavigator del(state, services);
        EXPECT_FALSE(del.Prepare(Origin::Navigator));
    }
    // The token is still "AND" here, but the Garmin mode takes precedence: the missing device is
    // reported and the phone message doesn't appear again.
    nav->garminMode = 1;
    nav->garminPresent = false;
    state.DefaultMode = 1;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("cannot be found", MsgBox::IdOk);
        DeleteFromNavigator del(state, services);
        EXPECT_FALSE(del.Prepare(Origin::Navigator));
    }
    // Both refusals come before the busy message is shown, so there is nothing to take down when
    // Prepare returns false.
    EXPECT_FALSE(services.MainWindow->calls.contains("ShowBusyMsg(true)"));
}

TEST_F(DeleteTest, RouteTrailGoesWithAllItsFiles)
{
    // The trail is 13 files: the base .ov2 and .bmp, the icon numbered 0 that has no .ov2 of its
    // own, and an .ov2 with a .bmp for each of the parts 1 to 5.
    QStringList trail = {"Trip-VexaRoute-.ov2", "Trip-VexaRoute-.bmp", "Trip-VexaRoute-0.bmp"};
    for (int n = 1; n <= 5; ++n)
        trail << QString("Trip-VexaRoute-%1.ov2").arg(n) << QString("Trip-VexaRoute-%1.bmp").arg(n);
    // A drive's map folder and the handheld's POI folder.
    struct Case
    {
        const char *token;
        std::function<void(const QString &)> place;
        std::function<bool(const QString &)> exists;
        const char *left;
    } cases[] = {
        {"E:", [&](const QString &f) { drives.file('E', "Europe/" + f); },
         [&](const QString &f) { return drives.exists('E', "Europe/" + f); },
         " | Other~(E:\\Europe) | - | -"},
        {"PDA", [&](const QString &f) { handheld.addFile("\\Storage Card\\Europe\\" + f); },
         [&](const QString &f) { return QFileInfo::exists(handheld.local("\\Storage Card\\Europe\\" + f)); },
         " | Other~(\\Storage Card\\Europe\\) | - | -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.token);
        // Drive and handheld live side by side in the fixture, and the token alone selects which
        // one is listed.
        nav->token = c.token;
        for (const QString &f : trail + QStringList{"Other.ov2", "Other.bmp"})
            c.place(f);
        DeleteFromNavigator del(state, services);
        ASSERT_TRUE(del.Prepare(Origin::Navigator));
        // The 15 files placed must show as two entries, the folded trail and Other.
        ASSERT_EQ(del.pages[1].entries.size(), 2);

        EXPECT_EQ(DeleteNamed(del, 1, {"Trip-VexaRoute-"}), Outcome::Deleted);
        for (const QString &f : trail)
            EXPECT_FALSE(c.exists(f)) << f.toStdString();
        // The neighbour in the same folder, with its own icon, guards against a delete that
        // matches too widely.
        EXPECT_TRUE(c.exists("Other.ov2"));
        EXPECT_TRUE(c.exists("Other.bmp"));
        EXPECT_EQ(Pages(del), c.left);
    }
}

TEST_F(DeleteTest, TripSetHandsItsDudFileOver)
{
    struct Case
    {
        const char *token;
        std::function<void()> place;
        const char *call;
    } cases[] = {
        {"E:",
         [&] {
             drives.file('E', "itn/Trip.itn");
             drives.file('E', "itn/Trip.dud");
         },
         "DeleteAdditionalFiles(COM, E:\\itn\\Trip.dud)"},
        {"PDA",
         [&] {
             handheld.addFile("\\Storage Card\\ITN\\Trip.itn");
             handheld.addFile("\\Storage Card\\ITN\\Trip.dud");
         },
         "DeleteAdditionalFiles(PDA, \\Storage Card\\ITN\\Trip.dud)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.token);
        nav->token = c.token;
        c.place();
        // The services are shared by both cases, and the check below compares the whole list of
        // calls, so the calls of the first case have to be cleared.
        services.POIs->calls.clear();
        DeleteFromNavigator del(state, services);
        ASSERT_TRUE(del.Prepare(Origin::Navigator));
        EXPECT_EQ(DeleteNamed(del, 0, {"Trip"}), Outcome::Deleted);
        // The companion file is not expected to vanish from disk here. What counts is that its
        // full path, next to the itinerary, is handed to the POI service exactly once, marked COM
        // for a drive and PDA for the handheld.
        EXPECT_EQ(services.POIs->calls, QStringList{c.call});
        EXPECT_TRUE(del.pages[0].entries.isEmpty()) << "the page is listed again";
    }
}

TEST_F(DeleteTest, ThreeFilesAskWithTheirNumberAndNoKeepsThem)
{
    UseTomTomDrive();
    for (const char *f : {"itn/a.itn", "itn/b.itn", "itn/c.itn"})
        drives.file('E', f);
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    {
        ScriptedDialogs dialogs;
        // The count is part of the question. With a single file the wording is "the selected
        // file", as the dialog test below expects.
        dialogs.expectMessage("Are you sure you want to delete these 3 selected files?", MsgBox::IdNo);
        EXPECT_EQ(del.Delete(0, {0, 1, 2}), Outcome::Declined);
    }
    EXPECT_TRUE(drives.exists('E', "itn/b.itn"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Select the file(s) to delete first!", MsgBox::IdOk);
        // An empty selection is answered with the hint and never reaches the question, even on a
        // page that this device doesn't show.
        EXPECT_EQ(del.Delete(3, {}), Outcome::NothingSelected);
    }
}

TEST_F(DeleteTest, FailedMainDeleteKeepsItsIcons)
{
    UseTomTomDrive();
    for (const char *f : {"Europe/Fuel.ov2", "Europe/Fuel.bmp", "Europe/Fuel_x2.bmp", "Europe/Fuel.inf"})
        drives.file('E', f);
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    // The navigator lost the file after the listing; its companions are still there.
    QFile::remove(drives.root('E') + "/Europe/Fuel.ov2");
    EXPECT_EQ(DeleteNamed(del, 1, {"Fuel"}, "A problem occurred trying to delete the file(s)."),
              Outcome::Failed);
    // Companions may go only after the main file has gone. If the icons were deleted first, or
    // regardless of the result, a failed delete would leave a POI set without them.
    for (const char *f : {"Europe/Fuel.bmp", "Europe/Fuel_x2.bmp", "Europe/Fuel.inf"})
        EXPECT_TRUE(drives.exists('E', f)) << f;
}

TEST_F(DeleteTest, NamesWithBracketsAndNoBreakSpacesDeleteTheirOwnFile)
{
    UseTomTomDrive();
    // The name contains both characters that the entry text uses to append the folder, and the
    // folder has brackets as well. Cutting the text at the first bracket or no-break space would
    // give "Café", which is a real file in the same folder and would be deleted instead.
    const QString odd = U("Caf\xC3\xA9 (Rome)\xC2\xA0old");
    drives.file('E', "My (POIs)/" + odd + ".ov2");
    drives.file('E', "My (POIs)/Caf\xC3\xA9.ov2");
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    EXPECT_EQ(DeleteNamed(del, 1, {odd}), Outcome::Deleted);
    EXPECT_FALSE(drives.exists('E', "My (POIs)/" + odd + ".ov2"));
    EXPECT_TRUE(drives.exists('E', U("My (POIs)/Caf\xC3\xA9.ov2")));
}

TEST_F(DeleteTest, LocaleSortedNamesDeleteTheChosenFile)
{
    // The navigator lists in byte order (Zug, apple, Äpfel); the page shows
    // the user's order (Äpfel, apple, Zug).
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // On the page Äpfel is row 0, but the first name in byte order belongs to Zug. Using the row
    // as an index into the unsorted list would therefore delete the wrong file. Zug.bmp adds no
    // entry, as only .ov2 files are listed.
    Net({"Zug.ov2", "apple.ov2", "\xC3\x84pfel.ov2", "Zug.bmp"});
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    ASSERT_EQ(Pages(del), U("- | \xC3\x84pfel, apple, Zug | - | -"));

    EXPECT_EQ(DeleteNamed(del, 1, {U("\xC3\x84pfel")}), Outcome::Deleted);
    EXPECT_FALSE(network.files.contains(U("\xC3\x84pfel.ov2")));
    EXPECT_TRUE(network.files.contains("Zug.ov2"));
    EXPECT_TRUE(network.files.contains("apple.ov2"));
    EXPECT_EQ(Pages(del), "- | apple, Zug | - | -");
}

TEST_F(DeleteTest, NetworkRouteTrailGoesWithItsParts)
{
    // Parts 2 to 4 are missing on purpose: gaps in the trail must neither fail the delete nor stop
    // it before part 5.
    Net({"T-VexaRoute-.ov2", "T-VexaRoute-0.bmp", "T-VexaRoute-1.ov2", "T-VexaRoute-1.bmp",
         "T-VexaRoute-5.ov2", "Keep.ov2"});
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    EXPECT_EQ(DeleteNamed(del, 1, {"T-VexaRoute-"}), Outcome::Deleted);
    EXPECT_EQ(network.files.keys(), QStringList{"Keep.ov2"});
}

TEST_F(DeleteTest, SilentNetworkNavigatorLosesNothing)
{
    // Short timeouts keep the test quick, because the delete below has to wait until the server is
    // given up.
    CurrentNavigatorTimeouts() = {.connectMs = 300, .requestMs = 300, .uploadPerMbMs = 300};
    Net({"Speed.ov2", "Fuel.ov2"});
    // Shares its base name with the POI set on the network navigator, to show that a failed
    // network delete doesn't turn to a drive instead.
    drives.file('E', "itn/Speed.itn");
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    // Silenced only after Prepare, since the listing itself needs a server that answers.
    network.mode = FakeNavigator::Mode::Silent;
    EXPECT_EQ(DeleteNamed(del, 1, {"Speed"}, "Deleting could not be finished"), Outcome::Failed);
    EXPECT_EQ(network.files.size(), 2);
    // The old listing stays in place after the failure, so the user can try again.
    EXPECT_EQ(Pages(del), "- | Fuel, Speed | - | -");
    EXPECT_TRUE(drives.exists('E', "itn/Speed.itn"));
}

TEST_F(DeleteTest, CloudDeletesByItsNamesAndSynchronisesFavourites)
{
    nav->token = "N4A";
    nav->routes = {{"Alps", "r1"}, {"Dolomites", "r2"}};
    nav->pois = {{"Speed.ov2", "p1"}};
    nav->favourites = {{"Home", "f1"}, {"Pub", "f2"}};
    nav->activeRoute = "48.1,11.5;";
    WriteMyProfileString("Main", "SyncFavs", "1");
    WriteMyProfileString("Main", "Nav4Only", "1");
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    EXPECT_TRUE(del.activeRouteShown);
    EXPECT_TRUE(del.activeRouteEnabled);

    // The page shows bare names, but the account's fake removes a route only under ".gpx" and a
    // POI set only under ".ov2". Delete therefore has to add the ending that fits the page, and
    // page 3 goes through the separate call for favourites.
    EXPECT_EQ(DeleteNamed(del, 0, {"Dolomites"}), Outcome::Deleted);
    EXPECT_EQ(DeleteNamed(del, 1, {"Speed"}), Outcome::Deleted);
    EXPECT_EQ(DeleteNamed(del, 3, {"Pub"}), Outcome::Deleted);
    EXPECT_EQ(nav->routes.keys(), QStringList{"Alps"});
    EXPECT_TRUE(nav->pois.isEmpty());
    EXPECT_EQ(nav->favourites.keys(), QStringList{"Home"});
    EXPECT_EQ(Pages(del), "Alps |  | - | Home");
    // Three deletes lead to a single synchronisation, so removing routes and POI sets must not
    // start one.
    EXPECT_EQ(services.Devices->calls, QStringList{"SyncFavsNow(true)"});

    del.DeleteActiveRoute();
    EXPECT_TRUE(nav->activeRoute.isEmpty());
    EXPECT_FALSE(del.activeRouteEnabled);
}

TEST_F(DeleteTest, CloudPoiSetListedWithoutItsEndingIsDeletedAsAPoiSet)
{
    FakeCompanion companion;
    // The POI set comes without ".ov2" and shares its name with a track, so only the page tells
    // them apart. The identifiers p1 and t1 show in the log which of the two was asked for.
    companion.reply("retrieve-pois", "{\"success\":true,\"pois\":[{id=p1}{name=Cafes}]}");
    companion.reply("retrieve-tracks", "{\"success\":true,\"tracks\":[{id=t1}{name=Cafes}]}");
    // Both kinds of delete would succeed, so a request of the wrong kind can't be noticed by its
    // result, only in the log.
    companion.succeed({"delete-poi", "delete-track"});
    state.TestConnectionNow = 0;
    // This replaces the service that nav points to, so nav must not be used in the rest of this
    // test.
    services.Navigator.replace(CloudNavigator(state, services, mtp.root()));
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    EXPECT_EQ(Pages(del), "Cafes | Cafes | - | ");
    // Drops the requests made for the listing, so that the checks see only what the delete sends.
    companion.clearLog();
    EXPECT_EQ(DeleteNamed(del, 1, {"Cafes"}), Outcome::Deleted);
    QStringList requests;
    for (const FakeCompanion::Call &call : companion.calls())
        requests << call.action().join(' ');
    EXPECT_TRUE(requests.contains("delete-poi p1")) << requests.join(", ").toStdString();
    EXPECT_FALSE(requests.join(' ').contains("delete-track")) << requests.join(", ").toStdString();
}

TEST_F(DeleteTest, GarminOverMtpDeletesTheListedPaths)
{
    UseGarminMtp();
    for (const char *f : {"Internal Storage/Garmin/GPX/Sub/Trip.gpx", "Internal Storage/Garmin/POI/Speed.gpi",
                          "Internal Storage/Garmin/POI/Speed.bmp", "Internal Storage/Garmin/POI/Fuel.gpi"})
        mtp.addFile(garmin, f, "x");
    DeleteFromNavigator del(state, services);
    ASSERT_TRUE(del.Prepare(Origin::Navigator));
    // The route lies in a subfolder of the GPX folder, so the delete has to use the path found by
    // the listing rather than join the name to the configured folder.
    EXPECT_EQ(DeleteNamed(del, 0, {"Trip"}), Outcome::Deleted);
    EXPECT_EQ(DeleteNamed(del, 2, {"Speed"}), Outcome::Deleted);
    EXPECT_EQ(mtp.entries(garmin, "Internal Storage/Garmin/GPX/Sub"), QStringList{});
    // Speed.bmp goes along with Speed.gpi, while the other POI file stays.
    EXPECT_EQ(mtp.entries(garmin, "Internal Storage/Garmin/POI"), QStringList{"Fuel.gpi"});
    EXPECT_EQ(Pages(del), " |  | Fuel | -");
}

// --- The dialog

TEST_F(DeleteTest, DialogDeletesTheSelectedEntries)
{
    UseTomTomDrive();
    for (const char *f : {"itn/a.itn", "itn/b.itn"})
        drives.file('E', f);
    ScriptedDialogs dialogs;
    // The whole script has to be ready before the menu handler is called, because the function
    // given here runs while the dialog is open, inside that call.
    dialogs.expectModal("FormDelete", [&](QObject *object) {
        auto *form = static_cast<TFormDelete *>(object);
        EXPECT_EQ(form->windowTitle(), "Delete from TomTom");
        EXPECT_FALSE(form->PageControl1->isTabVisible(2));
        EXPECT_FALSE(form->PageControl1->isTabVisible(3));
        // Asked relative to the form, which tells whether the button would show with it and
        // doesn't depend on the form being on screen.
        EXPECT_FALSE(form->Button3->isVisibleTo(form));
        EXPECT_EQ(form->CurrentPage(), 0);
        form->Button1Click(); // nothing selected
        // Row 1 is "b", so "a" must be the one left, both in the list and on the drive.
        form->List(0)->item(1)->setSelected(true);
        form->Button1Click();
        EXPECT_EQ(form->List(0)->count(), 1);
        EXPECT_EQ(form->List(0)->item(0)->text(), "a");
        // Ends the modal dialog. The deletion has already been done by the button, so the rejected
        // result doesn't undo it.
        return int(QDialog::Rejected);
    });
    dialogs.expectMessage("Select the file(s) to delete first!", MsgBox::IdOk);
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    M_TomTom_DeleteClick(state, services, "M_TomTom_Delete");
    EXPECT_FALSE(drives.exists('E', "itn/b.itn"));
    EXPECT_TRUE(drives.exists('E', "itn/a.itn"));
    EXPECT_TRUE(services.MainWindow->calls.contains("EnableEnvironment(true, false)"));
    EXPECT_EQ(state.HideCancelButton, 0);
}

} // namespace
