// The View menu's overlay and tips commands and the window's other small
// commands (mark buttons, advertising button, Cancel, the family and provider
// keys), on the real main window with fake planning, POI and device services.
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "MainWindowCommands.h"
#include "OverlayMenus.h"
#include "Services.h"
#include "TTimer.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ControlTag.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHttpServer.h"
#include "document/FormMapsWindow.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The overlay operations answer as the test says and record their calls.
class FakeOverlays : public ServicesPlanning
{
public:
    // The result a switch-on call gives; it has no effect on a switch-off, which returns false
    // either way.
    bool answer = true;
    // Borrowed from the fixture, which sets it right after creating the fake. ShowFormAlpinePasses
    // and WaypointOrDestinationVisited write through it without a check, so a fake used elsewhere
    // needs it set first.
    FormVexaState *state = nullptr;
    int dialogTag = 0; // what the passes dialog leaves in lblOverlaysChanged

    bool AddOverlay(const QString &archiveName, bool on) override
    {
        record("AddOverlay", archiveName, on);
        // The result stands for the overlay's new state, not for success: switching off gives
        // false, and switching on gives whatever the test put in answer.
        return on && answer;
    }
    bool AddProhibited(bool on) override
    {
        record("AddProhibited", on);
        return on && answer;
    }
    bool AddClosed(bool on) override
    {
        record("AddClosed", on);
        return on && answer;
    }
    void ShowFormAlpinePasses() override
    {
        record("ShowFormAlpinePasses");
        // Written on every call, also with 0, so a tag left by an earlier dialog cannot pass for a
        // change made in this one.
        state->lblOverlaysChanged.Tag = dialogTag;
    }
    // Marks visited as the planning tools do: the hand-over tag holds the
    // number of selected points for the click that follows.
    int selected = 1;
    void WaypointOrDestinationVisited(QObject *pressedButton) override
    {
        record("WaypointOrDestinationVisited", pressedButton);
        // The count goes into the tag of MarkW1 whichever button was pressed, so a press on MarkB1
        // is handed over through MarkW1 too.
        state->MarkW1.Tag = selected;
    }
};

// Plays the POI display dialog: it records the call and leaves dialogTag in the same label the
// passes dialog uses, which is how the caller learns whether anything changed.
class FakePOIs : public ServicesPOIs
{
public:
    FormVexaState *state = nullptr;
    int dialogTag = 0;
    void ShowFormPOIsDisplay() override
    {
        record("ShowFormPOIsDisplay");
        state->lblOverlaysChanged.Tag = dialogTag;
    }
};

// Plays the device family dialog. The chosen family comes back through the tag of lblSwitchMode,
// not through a return value.
class FakeDevices : public ServicesDevices
{
public:
    FormVexaState *state = nullptr;
    int choice = -1; // -1: the dialog is cancelled
    void ShowFormSwitch() override
    {
        record("ShowFormSwitch");
        // 0 is a real family, so only a negative choice counts as cancelled. The tag then stays
        // untouched, and the caller has to cope with whatever it held before.
        if (choice >= 0)
            state->lblSwitchMode.Tag = choice;
    }
};

// Builds the real main window on a fresh state with three recording fakes. The window holds on to
// state and services, so both are declared before it and it is deleted by hand in the destructor
// body, while they still exist.
class ViewMenuCommandsTest : public ::testing::Test
{
protected:
    ViewMenuCommandsTest()
    {
        // Settings live in a file that outlasts a test. Removing it lets the tests tell a key that
        // was never written, read back as the default "?", from one that was.
        QFile::remove(platform::Registry::DefaultFilePath());
        RemovableDevice = 0;
        // The data folder is a global and file names are simply appended to it, as in
        // PadDocCaption + "A.ov2", so it must end with a slash.
        PadDocCaption = data.path() + "/";
        auto overlays = std::make_unique<FakeOverlays>();
        overlays->state = &state;
        // The plain pointer is taken before the move, because services owns the fake from then on.
        // It stays valid as long as the fake is not replaced again.
        planning = overlays.get();
        // The window member was already constructed when this body runs. The fakes are reached
        // only if the window's code asks services for them at the moment of a call, not if it
        // keeps what it found at construction.
        services.Planning.replace(std::move(overlays));
        auto pois = std::make_unique<FakePOIs>();
        pois->state = &state;
        this->pois = pois.get();
        services.POIs.replace(std::move(pois));
        auto devices = std::make_unique<FakeDevices>();
        devices->state = &state;
        this->devices = devices.get();
        services.Devices.replace(std::move(devices));
    }
    ~ViewMenuCommandsTest() override
    {
        // The global would otherwise go on naming a temporary folder that is deleted together with
        // data.
        PadDocCaption.clear();
        // Members are destroyed only after this body, so state, services and both documents are
        // still alive while the window is taken down.
        delete window;
    }

    // Two documents in the tab strip, as the overlay commands see them.
    void OpenDocuments(bool shown = true)
    {
        // The tabs point at doc1 and doc2 without owning them. With shown false the pages exist
        // but the strip is hidden, which the commands must treat as having no map on screen.
        state.PageControl1.Pages = {TTabSheet(1, &doc1), TTabSheet(2, &doc2)};
        state.PageControl1.Visible = shown;
        state.CurrentFormMaps = &doc1;
    }
    QAction *Item(const QString &name) const { return window->findChild<QAction *>(name); }
    // Returns the list itself and not a copy, so a test can clear it between steps and then
    // compare only the calls of the next step.
    QStringList &Calls(ServiceCalls &service) { return service.calls; }
    // Counts exact matches of this one call; other calls to the map page do not disturb the
    // number.
    int Refreshes() { return int(Calls(*services.MapPage).count("ApplyNewOptionsNow()")); }
    // A fuel-brand item as the overlay set-up makes it.
    QAction *Brand(const QString &name, bool checked)
    {
        // The item is placed before N29 and belongs to the gas menu, which deletes it. The name
        // decides both the object name and the file: "A" becomes M_Gas_A and is expected to load
        // A.ov2 from the data folder.
        auto *gas = window->findChild<QMenu *>("M_Extra_Overlays_Gas");
        auto *item = new QAction("&" + name, gas);
        item->setObjectName("M_Gas_" + name);
        item->setCheckable(true);
        item->setChecked(checked);
        SetTag(item, 1);
        gas->insertAction(Item("N29"), item);
        return item;
    }

    // Declared first and so destroyed last; the folder and everything the tests wrote into it
    // vanish with it.
    QTemporaryDir data;
    FormVexaState state;
    Services services;
    FakeOverlays *planning = nullptr;
    FakePOIs *pois = nullptr;
    FakeDevices *devices = nullptr;
    // Takes state and services by reference, so these three members must keep their order.
    TFormVexa *window = new TFormVexa(state, services);
    TFormMaps doc1{1}, doc2{2};
};

// Runs each of the four overlays through both starting marks and both answers, sixteen passes in
// all, and checks mark, stored setting, service call and map refresh together.
TEST_F(ViewMenuCommandsTest, CheckedOverlaysFollowTheOperationsAnswer)
{
    using O = OverlayMenus;
    // Handlers are kept as member pointers so that one loop can call them all. Each row also holds
    // the exact text the fake records for switching on and for switching off.
    const struct
    {
        const char *item, *key;
        void (OverlayMenus::*handler)(QObject *);
        const char *onCall, *offCall;
    } overlays[] = {
        {"M_Extra_Overlays_Hotels", "OverlayHotels", &O::M_Extra_Overlays_HotelsClick,
         "AddOverlay(Vexa_Hotels, true)", "AddOverlay(Vexa_Hotels, false)"},
        {"M_Extra_Overlays_Prohibited", "OverlayProhibited", &O::M_Extra_Overlays_ProhibitedClick,
         "AddProhibited(true)", "AddProhibited(false)"},
        {"M_Extra_Overlays_Closed", "OverlayClosed", &O::M_Extra_Overlays_ClosedClick, "AddClosed(true)",
         "AddClosed(false)"},
        {"M_Extra_Overlays_Gas_Cheap", "OverlayGasStations", &O::M_Extra_Overlays_Gas_CheapClick,
         "AddOverlay(Vexa_Gas, true)", "AddOverlay(Vexa_Gas, false)"},
    };
    OpenDocuments();
    for (const auto &overlay : overlays) {
        for (const bool checked : {false, true}) {
            for (const bool answer : {false, true}) {
                const std::string what = std::string(overlay.item) + (checked ? " checked" : " unchecked") +
                                         (answer ? ", answers true" : ", answers false");
                QAction *item = Item(overlay.item);
                item->setChecked(checked);
                planning->answer = answer;
                Calls(*planning).clear();
                Calls(*services.MapPage).clear();
                // Both tags start at 0 in each pass, so the sum checked below comes from this
                // click alone.
                doc1.lblNewOptions.Tag = doc2.lblNewOptions.Tag = 0;
                // A road set of the data server that could not be switched on
                // says so.
                const bool roads = QByteArray(overlay.item).endsWith("Prohibited") ||
                                   QByteArray(overlay.item).endsWith("Closed");
                // Created anew in each pass, so a message expected in one combination does not
                // carry over to the next.
                ScriptedDialogs dialogs;
                // Only a failed switch-on has something to report. A checked item is being
                // switched off, where a false result is normal, and the hotel and fuel overlays
                // stay silent even when they fail.
                if (roads && !checked && !answer)
                    dialogs.expectMessage("could not be switched on", MsgBox::IdOk);

                (window->Overlays().*overlay.handler)(item);

                // Unchecked with answer true ends on. Unchecked with answer false stays off, and a
                // checked item goes off whatever the answer is.
                const bool on = !checked && answer;
                EXPECT_EQ(item->isChecked(), on) << what;
                EXPECT_EQ(GetMyProfileString("Options", overlay.key, "?"), on ? "1" : "0") << what;
                // Comparing the whole list also proves that the operation ran just once: a failed
                // switch-on is neither repeated nor followed by a switch-off.
                EXPECT_EQ(Calls(*planning), QStringList{checked ? overlay.offCall : overlay.onCall}) << what;
                // One refresh although two documents are open: the options tag is set for both,
                // but the page call is made once.
                EXPECT_EQ(Refreshes(), 1) << what;
                EXPECT_EQ(doc1.lblNewOptions.Tag + doc2.lblNewOptions.Tag, 2) << what;
            }
        }
    }
}

TEST_F(ViewMenuCommandsTest, WithoutADocumentOnlySettingsAndMarksChange)
{
    for (const bool tabsOpen : {false, true}) {
        // No tabs at all, or tabs whose strip is not shown.
        if (tabsOpen)
            OpenDocuments(false);
        // Cleared in each pass so that the emptiness check below speaks for this click only.
        Calls(*services.MapPage).clear();
        // The first pass leaves the item checked. Without this reset the second click would switch
        // the overlay off and the expected "1" would fail.
        Item("M_Extra_Overlays_Closed")->setChecked(false);
        window->Overlays().M_Extra_Overlays_ClosedClick(Item("M_Extra_Overlays_Closed"));
        EXPECT_TRUE(Item("M_Extra_Overlays_Closed")->isChecked());
        EXPECT_EQ(GetMyProfileString("Options", "OverlayClosed", "?"), "1");
        EXPECT_TRUE(Calls(*services.MapPage).isEmpty()) << "nothing goes to a page";
    }
    // Only the second pass had tabs, so the tag comes from the click with the strip hidden: the
    // document is flagged even though no page was called.
    EXPECT_EQ(doc1.lblNewOptions.Tag, 1) << "the tab applies the options when it shows";
}

// The handler is expected to move a waiting Vexa_Gas.zip over Vexa_Gas.vxa before it uses the
// overlay. The test covers the normal move and then two ways in which it cannot succeed.
TEST_F(ViewMenuCommandsTest, AFreshCheapFuelArchiveReplacesTheOldOneWhole)
{
    const QString zip = data.path() + "/Vexa_Gas.zip", vxa = data.path() + "/Vexa_Gas.vxa";
    // ASSERT_TRUE leaves the enclosing function with a plain return, so this lambda must return
    // void, and a failure inside it ends the lambda but not the test.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    QAction *cheap = Item("M_Extra_Overlays_Gas_Cheap");
    // The new archive is taken over on a switch-off as well as on a switch-on, so both starting
    // marks must give the same files.
    for (const bool checked : {false, true}) {
        write(vxa, "old");
        write(zip, "new");
        cheap->setChecked(checked);
        window->Overlays().M_Extra_Overlays_Gas_CheapClick(cheap);
        EXPECT_EQ(read(vxa), "new") << checked;
        EXPECT_FALSE(QFile::exists(zip)) << checked;
    }

    // A rename that fails keeps both files and goes on with the old data: a
    // read-only folder, or a folder in the archive's place.
    write(zip, "new");
    // The plain file has to go first, because a folder cannot be created under a name that a file
    // still holds.
    QFile::remove(vxa);
    // The folder gets a subfolder so that it is not empty; a rename cannot put a file in its
    // place.
    ASSERT_TRUE(QDir().mkpath(vxa + "/inside"));
    Calls(*planning).clear();
    cheap->setChecked(false);
    window->Overlays().M_Extra_Overlays_Gas_CheapClick(cheap);
    EXPECT_EQ(read(zip), "new");
    EXPECT_TRUE(QFileInfo(vxa).isDir());
    // The failed move does not stop the command: the overlay is still asked to switch on.
    EXPECT_EQ(Calls(*planning), QStringList{"AddOverlay(Vexa_Gas, true)"});
    // Permission bits do not hold back root, so as root the rename would succeed and this part
    // would prove nothing.
    if (geteuid() != 0) {
        QDir(vxa).removeRecursively();
        write(vxa, "old");
        // Renaming changes the folder's entries and therefore needs write permission on the
        // folder, not on the files. Reading and entering it stay allowed, so only the move fails.
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner);
        window->Overlays().M_Extra_Overlays_Gas_CheapClick(cheap);
        // Write permission comes back before anything else, since the temporary folder could not
        // be emptied at the end without it.
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(read(zip), "new");
        EXPECT_EQ(read(vxa), "old");
    }
}

TEST_F(ViewMenuCommandsTest, CheapFuelWithoutAnArchiveStaysOff)
{
    QAction *cheap = Item("M_Extra_Overlays_Gas_Cheap");
    planning->answer = false; // the overlay set-up finds no archive
    window->Overlays().M_Extra_Overlays_Gas_CheapClick(cheap);
    EXPECT_FALSE(cheap->isChecked());
    EXPECT_EQ(GetMyProfileString("Options", "OverlayGasStations", "?"), "0");
    // The failed switch-on must not leave a file behind under the archive's name either.
    EXPECT_FALSE(QFile::exists(data.path() + "/Vexa_Gas.vxa"));
}

// Starts with A chosen and B not. Switching All on must show both brands on the maps without
// losing that difference, because switching it off again has to restore it.
TEST_F(ViewMenuCommandsTest, AllBrandsKeepTheBrandsChosenOneByOne)
{
    QAction *a = Brand("A", true);
    QAction *b = Brand("B", false);
    QAction *all = Item("M_Extra_Overlays_Gas_All");
    const QString fileA = PadDocCaption + "A.ov2", fileB = PadDocCaption + "B.ov2";

    window->Overlays().M_Extra_Overlays_Gas_AllClick(all);
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "OverlaysGasAll", "?"), "1");
    // While All is on, the single brands and N29 are hidden. Hiding leaves the brands' check marks
    // alone, and these are the memory of the earlier choice.
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(Item("N29")->isVisible());
    // Every brand is added, A included, although its mark already stood; the handler does not skip
    // brands that were chosen before.
    EXPECT_EQ(Calls(*planning),
              (QStringList{"AddThesePOI2Overlay(" + fileA + ")", "AddThesePOI2Overlay(" + fileB + ")"}));

    Calls(*planning).clear();
    window->Overlays().M_Extra_Overlays_Gas_AllClick(all);
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "OverlaysGasAll", "?"), "0");
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(Item("N29")->isVisible());
    EXPECT_TRUE(a->isChecked()) << "A stays on the maps";
    EXPECT_FALSE(b->isChecked());
    // Only the brand without a mark is removed. Removing A as well would take away a brand the
    // user had chosen by itself.
    EXPECT_EQ(Calls(*planning), QStringList{"RemoveThesePOI2Overlay(" + fileB + ")"});
}

TEST_F(ViewMenuCommandsTest, BrandAndDownloadedItemsSwitchTheirFileFromTheMenu)
{
    // Clicked in their menus, as the overlay set-up leaves them.
    QAction *b = Brand("B", false);
    // Qt flips a checkable item before it emits triggered, whereas a direct handler call arrives
    // with the old mark. Going through trigger() checks that a menu click still ends as one change
    // and not as two that cancel out.
    b->trigger();
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "M_Gas_B", "?"), "1");
    b->trigger();
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "M_Gas_B", "?"), "0");
    const QString fileB = PadDocCaption + "B.ov2";
    EXPECT_EQ(Calls(*planning),
              (QStringList{"AddThesePOI2Overlay(" + fileB + ")", "RemoveThesePOI2Overlay(" + fileB + ")"}));

    auto *overlays = window->findChild<QMenu *>("M_Extra_Overlays");
    auto *cols = new QAction("&Cols", overlays);
    cols->setObjectName("MenuCols");
    cols->setCheckable(true);
    // The tag is an index into myOverlayMenuItems: 2 picks "Cols.ov2" from the list below, whose
    // entry 0 is left empty. The file name comes from that list and not from the caption.
    SetTag(cols, 2);
    overlays->addAction(cols);
    state.myOverlayMenuItems = {QString(), "Other.ov2", "Cols.ov2"};
    Calls(*planning).clear();
    cols->trigger();
    EXPECT_TRUE(cols->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "MenuCols", "?"), "1");
    EXPECT_EQ(Calls(*planning), QStringList{"AddThesePOI2Overlay(" + PadDocCaption + "Cols.ov2)"});
}

TEST_F(ViewMenuCommandsTest, NamesFromTheServerNeverReachOtherSettingsOrFolders)
{
    // A brand name that is no settings key is shown and switched, but its
    // choice is not stored; one that names another folder is not drawn.
    QAction *odd = Brand("X=1", false);
    QAction *escape = Brand("../../etc/passwd", false);
    // Calls the handler directly, so the mark seen afterwards was set by the handler itself and
    // not by Qt.
    window->Overlays().GasMenuClick(odd);
    EXPECT_TRUE(odd->isChecked());
    EXPECT_EQ(GetMyProfileString("Menu", "M_Gas_X=1", "?"), "?");
    // Read under the shorter name too: a key cut at its equals sign would have landed in the entry
    // of a brand called X.
    EXPECT_EQ(GetMyProfileString("Menu", "M_Gas_X", "?"), "?");
    window->Overlays().GasMenuClick(escape);
    EXPECT_TRUE(escape->isChecked());
    // Both items were clicked, yet only one call is recorded. The name with ../ gets its mark but
    // never reaches the planning service as a path.
    EXPECT_EQ(Calls(*planning), QStringList{"AddThesePOI2Overlay(" + PadDocCaption + "X=1.ov2)"});

    auto *overlays = window->findChild<QMenu *>("M_Extra_Overlays");
    auto *item = new QAction("&Far", overlays);
    item->setObjectName("MenuFar");
    SetTag(item, 1);
    overlays->addAction(item);
    // Here the path out of the data folder sits in the file list and not in the item's name, so
    // the list entry needs its own check before it is joined to PadDocCaption.
    state.myOverlayMenuItems = {QString(), "../Far.ov2"};
    Calls(*planning).clear();
    window->Overlays().OverlayMenuClick(item);
    EXPECT_TRUE(Calls(*planning).isEmpty());
}

// The overlay set-up only fills a model; MirrorOverlayMenus turns it into real menu items. The
// test mirrors three times to show what is created, what is kept and what is removed.
TEST_F(ViewMenuCommandsTest, OverlaySetUpIsMirroredIntoTheMenus)
{
    // A reference into the state, so the changes below are what the main window reads when it
    // mirrors.
    OverlayMenuModel &model = state.OverlayMenu;
    model.fuelBrands = {{"M_Gas_Esso", "&Esso", 1, true}, {"M_Gas_Shell__A_", "&Shell (A)", 1, false}};
    model.overlays = {{"M_Overlay_Foo", "&Titre", 2, true}};
    // The flags, not the lists, tell the mirror to rebuild. A list filled without its flag would
    // leave the menu as it is.
    model.fuelBrandsRebuilt = model.overlaysRebuilt = true;
    model.SetVisible("N28", true);
    model.SetChecked("M_Extra_Overlays_Closed", true);
    model.SetVisible("M_Extra_Overlays_Passes", true);
    model.SetCaption("M_Extra_Overlays_Passes", "&Alpine passes (Route tracks)...");

    services.MainWindow->MirrorOverlayMenus();

    QStringList gas;
    for (const QAction *item : window->findChild<QMenu *>("M_Extra_Overlays_Gas")->actions())
        gas << item->objectName();
    // The order matters as well as the names: the brands go between N28 and N29, in the order of
    // the model.
    EXPECT_EQ(gas, (QStringList{"M_Extra_Overlays_Gas_Cheap", "N28", "M_Gas_Esso", "M_Gas_Shell__A_", "N29",
                                "M_Extra_Overlays_Gas_All"}));
    EXPECT_EQ(window->Overlays().FuelBrandItems(), (QList<QAction *>{Item("M_Gas_Esso"), Item("M_Gas_Shell__A_")}));
    EXPECT_TRUE(Item("M_Gas_Esso")->isChecked());
    EXPECT_TRUE(Item("M_Gas_Shell__A_")->isEnabled());
    EXPECT_TRUE(Item("N28")->isVisible());
    EXPECT_TRUE(Item("M_Extra_Overlays_Closed")->isChecked());
    EXPECT_TRUE(Item("M_Extra_Overlays_Passes")->isVisible());
    EXPECT_TRUE(Item("M_Extra_Overlays_Passes")->isEnabled());
    EXPECT_EQ(Item("M_Extra_Overlays_Passes")->text(), "&Alpine passes (Route tracks)...");
    // Changes to the designed items are used up by the mirror, so a later call does not apply them
    // a second time.
    EXPECT_TRUE(model.designed.isEmpty());

    // A mirrored overlay item switches its POI file through the handlers.
    QAction *foo = Item("M_Overlay_Foo");
    ASSERT_NE(foo, nullptr);
    EXPECT_TRUE(window->Overlays().IsOverlayItem(foo));
    state.myOverlayMenuItems = {QString(), QString(), "Foo.ov2"};
    Calls(*planning).clear();
    // Foo was mirrored as checked, so this click switches it off. Its tag 2 selects "Foo.ov2" from
    // the list set above.
    foo->trigger();
    EXPECT_FALSE(foo->isChecked());
    EXPECT_EQ(Calls(*planning), QStringList{"RemoveThesePOI2Overlay(" + PadDocCaption + "Foo.ov2)"});

    // A rebuild replaces the old items; an untouched list stays.
    model.fuelBrands = {{"M_Gas_Aral", "&Aral", 1}};
    // Only the brands are flagged this time. The overlay list still holds Foo, but it must be left
    // alone.
    model.fuelBrandsRebuilt = true;
    services.MainWindow->MirrorOverlayMenus();
    EXPECT_EQ(window->Overlays().FuelBrandItems(), QList<QAction *>{Item("M_Gas_Aral")});
    // No event loop runs in between, so the old item must be out of the window's children as soon
    // as the mirror returns.
    EXPECT_EQ(Item("M_Gas_Esso"), nullptr);
    // Compares pointers, not names: an item that was deleted and made again under the same name
    // would not meet the promise that an untouched list stays.
    EXPECT_EQ(Item("M_Overlay_Foo"), foo);
    model.overlays.clear();
    // An empty list with its flag set means remove all, which is different from an empty list
    // without the flag.
    model.overlaysRebuilt = true;
    services.MainWindow->MirrorOverlayMenus();
    EXPECT_EQ(Item("M_Overlay_Foo"), nullptr);
}

TEST_F(ViewMenuCommandsTest, DialogsRefreshTheMapsOnlyWhenTheyChangedSomething)
{
    OpenDocuments();
    // The passes dialog is shown only when this archive exists; the test needs just the file, so
    // it is created empty.
    const QString passes = data.path() + "/Alpenpassen.vxa";
    // In the last row the tag is 1 but the archive is missing. No dialog opens, so nothing sets
    // the label and no refresh may follow.
    const struct
    {
        bool archive;
        int tag;
        const char *shown; // the dialog shown, nullptr for none
        int refreshes;
    } cases[] = {{true, 0, "ShowFormAlpinePasses()", 0},
                 {true, 1, "ShowFormAlpinePasses()", 1},
                 {false, 1, nullptr, 0}};
    for (const auto &c : cases) {
        QFile::remove(passes);
        if (c.archive)
            QFile(passes).open(QIODevice::WriteOnly);
        planning->dialogTag = c.tag;
        Calls(*planning).clear();
        Calls(*services.MapPage).clear();
        window->Overlays().M_Extra_Overlays_PassesClick(nullptr);
        EXPECT_EQ(Calls(*planning), c.shown ? QStringList{c.shown} : QStringList()) << c.archive << c.tag;
        EXPECT_EQ(Refreshes(), c.refreshes) << c.archive << c.tag;
    }
    for (const int tag : {0, 1}) {
        // The value serves as input and as expected count: 0 must give no refresh and 1 exactly
        // one.
        pois->dialogTag = tag;
        Calls(*services.MapPage).clear();
        window->Overlays().M_Extra_Overlays_POIClick(nullptr);
        EXPECT_EQ(Refreshes(), tag) << "POI dialog, changed " << tag;
    }
    EXPECT_EQ(Calls(*services.POIs), (QStringList{"ShowFormPOIsDisplay()", "ShowFormPOIsDisplay()"}));

    // The itineraries dialog applies its own changes, on the page asked for.
    state.lblOverlaysChanged.Tag = 5;
    Calls(*planning).clear();
    Calls(*services.MapPage).clear();
    window->Overlays().M_Extra_Overlays_RoutesClick(nullptr);
    window->Overlays().M_Extra_Overlays_RoutesWithPreviewClick(nullptr);
    EXPECT_EQ(Calls(*planning), (QStringList{"ShowFormTracksDisplay(0)", "ShowFormTracksDisplay(1)"}));
    // The label held 5 before both clicks. It must be cleared, and the old value must not be taken
    // for a change that needs a refresh.
    EXPECT_EQ(state.lblOverlaysChanged.Tag, 0);
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(ViewMenuCommandsTest, OverlayItemsAreBuiltAndTheTipsWaitForADocument)
{
    // The tips are built; without a document they are off.
    for (const char *name : {"M_View_Tips_Find", "M_View_Tips_New"}) {
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    }
    // The server overlays and the itineraries and alpine passes windows are
    // built; All, Entrance prohibited and the alpine passes show once the
    // overlay set-up asks for them.
    for (const char *name :
         {"M_Extra_Overlays_POI", "M_Extra_Overlays_Hotels", "M_Extra_Overlays_Gas_Cheap",
          "M_Extra_Overlays_Gas_All", "M_Extra_Overlays_Closed", "M_Extra_Overlays_Prohibited",
          "M_Extra_Overlays_Routes", "M_Extra_Overlays_RoutesWithPreview", "M_Extra_Overlays_Passes"}) {
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
        // Items still hidden until the overlay set-up asks for them must be disabled too, so the
        // two properties are compared with each other instead of with a fixed value.
        EXPECT_EQ(Item(name)->isEnabled(), Item(name)->isVisible()) << name;
    }
    // The marks are built; without a document the buttons are off.
    for (const char *name : {"MarkW1", "MarkB1"}) {
        EXPECT_TRUE(IsBuiltCommand(window->findChild<QToolButton *>(name))) << name;
        EXPECT_FALSE(window->findChild<QToolButton *>(name)->isEnabled()) << name;
    }
    for (const char *name : {"M_Waypoint_Mark_W1", "M_Waypoint_Mark_B1"})
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
    // The advertising button opens the library, which is built.
    EXPECT_TRUE(window->btnAdvertize->isEnabled());
    EXPECT_TRUE(IsBuiltCommand(window->btnAdvertize));
    EXPECT_TRUE(Item("M_View_Tips_Display")->isEnabled());
    // The hidden keys work without a document.
    for (const char *name : {"M_File_Switch", "M_File_Switch_Google_OSM"})
        EXPECT_TRUE(IsBuiltCommand(Item(name))) << name;
    EXPECT_TRUE(window->findChild<QToolButton *>("btnCancel")->isEnabled());
}

TEST_F(ViewMenuCommandsTest, TipsSubmenuFollowsTheDocumentAndTheSetting)
{
    auto *tips = window->findChild<QMenu *>("M_View_Tips");
    QAction *find = Item("M_View_Tips_Find");
    QAction *display = Item("M_View_Tips_Display");
    QAction *newTip = Item("M_View_Tips_New");
    EXPECT_TRUE(IsBuiltCommand(find));
    EXPECT_TRUE(IsBuiltCommand(newTip));
    // The two conditions are independent: the document decides whether Find and New are enabled,
    // the setting decides the mark of Display. An empty setting counts as on.
    const struct
    {
        bool document;
        const char *useTips;
        bool checked;
    } cases[] = {{false, "1", true}, {true, "0", false}, {true, "", true}};
    for (const auto &c : cases) {
        state.CurrentFormMaps = c.document ? &doc1 : nullptr;
        WriteMyProfileString("Options", "UseTips", c.useTips);
        // The submenu updates its items just before it opens; emitting the signal runs that step
        // without showing a menu.
        emit tips->aboutToShow();
        EXPECT_EQ(find->isEnabled(), c.document) << c.document;
        EXPECT_EQ(newTip->isEnabled(), c.document) << c.document;
        EXPECT_EQ(display->isChecked(), c.checked) << c.useTips;
    }

    OpenDocuments();
    // The last row above left the setting empty, which means on, so the first click must store "0"
    // and the second "1".
    for (const char *expected : {"0", "1"}) {
        doc1.lblNewOptions.Tag = doc2.lblNewOptions.Tag = 0;
        Calls(*services.MapPage).clear();
        display->trigger();
        EXPECT_EQ(GetMyProfileString("Options", "UseTips", "?"), expected);
        EXPECT_EQ(display->isChecked(), QString(expected) == "1");
        EXPECT_EQ(doc1.lblNewOptions.Tag + doc2.lblNewOptions.Tag, 2);
        EXPECT_EQ(Refreshes(), 1);
    }

    // The tip download hides the submenu and shows it when a tip arrived.
    for (const bool visible : {false, true}) {
        services.MainWindow->SetMenuVisible("M_View_Tips", visible);
        EXPECT_EQ(tips->menuAction()->isVisible(), visible);
    }
}

TEST_F(ViewMenuCommandsTest, NewTipShowsItsHintAndWaitsOverTheMap)
{
    // Answers the probe locally with status 503, so its result does not depend on the network of
    // the machine.
    TestHttpServer server;
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    window->setSimpleTabs(true);
    window->show();
    // The returned number is part of the document's object name, so 1 is what makes the search for
    // FormMaps_1 below valid.
    ASSERT_EQ(window->AddTab(false), 1);
    QAction *newTip = Item("M_View_Tips_New");
    // New was disabled while no document was open and is looked at again only when the submenu is
    // about to show.
    emit window->findChild<QMenu *>("M_View_Tips")->aboutToShow();
    ASSERT_TRUE(newTip->isEnabled());
    newTip->trigger();

    auto *document = window->findChild<QWidget *>("FormMaps_1");
    ASSERT_NE(document, nullptr);
    auto *panel = document->findChild<QWidget *>("PanelNewTip");
    auto *label = document->findChild<QLabel *>("lblNewTip");
    EXPECT_EQ(label->text(), "Double click on the map to create a new Vexa tip.");
    // The label sits 8 pixels from the left and the panel leaves the same on the right: a label
    // 300 wide gives a panel of 316.
    EXPECT_EQ(panel->width(), label->width() + 16);
    EXPECT_EQ(panel->height(), label->height() * 2);
    EXPECT_EQ(label->x(), 8);
    auto *timer = document->findChild<QTimer *>("TimerNewTip");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(TagOf(timer), 0);
    auto *map = static_cast<QWidget *>(state.CurrentFormMaps->CEFWindowParent1);
    // The pointer is moved over the map, 100 to the right and 15 down from its corner, converted
    // to screen coordinates because QCursor works in those.
    EXPECT_EQ(QCursor::pos(), map->mapToGlobal(QPoint(100, 15)));

    // The planning tools end the mode through the main window.
    SetTag(timer, 1);
    // Shown on purpose, so that its being hidden afterwards is the work of EndNewTipMode. The tag
    // was set to 1 for the same reason.
    panel->show();
    services.MainWindow->EndNewTipMode(state.CurrentFormMaps);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(TagOf(timer), 0);
    EXPECT_FALSE(panel->isVisible());
    // The map pop-up's item lights the place and opens the suggestion window;
    // the web-map link of the Tools menu is built too.
    QAction *popupTip = document->findChild<QAction *>("Map_M_NewVexaTip");
    ASSERT_NE(popupTip, nullptr);
    EXPECT_TRUE(IsBuiltCommand(popupTip));
    EXPECT_TRUE(popupTip->isEnabled());
    state.myLatLng = "52.1,4.3";
    Calls(*services.MapPage).clear();
    popupTip->trigger();
    // The coordinates are passed on exactly as they stand in myLatLng; only the beginning of the
    // call is compared, so what follows them is left open.
    EXPECT_TRUE(Calls(*services.MapPage).last().startsWith("SetPageField(object, thisaction, lightgifshow_52.1,4.3)"));
    EXPECT_EQ(Calls(*services.Online).last(), "ShowFormRecommendation()");
    EXPECT_TRUE(IsBuiltCommand(Item("M_Extra_GoogleSite")));
    window->RemoveTab(1);
    // The environment belongs to the whole process, and later tests would otherwise probe a server
    // that is gone.
    qunsetenv("VEXA_PROBE_URL");
}

// A press with Shift does the marking, and the click Qt sends after it must not mark a second
// time. The tag of MarkW1 carries the message from the press handler to the click handler.
TEST_F(ViewMenuCommandsTest, ShiftPressOnAMarkButtonMarksVisitedAndTheClickChangesNoKind)
{
    auto *markW1 = window->findChild<QToolButton *>("MarkW1");
    auto *markB1 = window->findChild<QToolButton *>("MarkB1");
    MainWindowCommands &commands = window->OtherCommands();
    // With one point selected, the pressed button stays down and the other comes up, showing the
    // kind of that point. With three selected, both come up.
    const struct
    {
        QToolButton *button;
        int selected;
        bool w1Down, b1Down;
    } cases[] = {{markW1, 1, true, false}, {markB1, 1, false, true}, {markW1, 3, false, false}};
    for (const auto &c : cases) {
        planning->selected = c.selected;
        Calls(*planning).clear();
        // Both start down, so each false in the table proves that the button was really released.
        state.MarkW1.Down = state.MarkB1.Down = true;
        // Press first, then click, as Qt delivers them. MarkW1MouseDown serves both buttons and
        // tells them apart by the object passed in.
        commands.MarkW1MouseDown(c.button, Qt::LeftButton, Qt::ShiftModifier);
        c.button == markW1 ? commands.MarkW1Click(markW1) : commands.MarkB1Click(markB1);
        EXPECT_EQ(Calls(*planning),
                  QStringList{"WaypointOrDestinationVisited(" + c.button->objectName() + ")"});
        // If the tag stayed set, the next ordinary click would be swallowed as well.
        EXPECT_EQ(state.MarkW1.Tag, 0) << "the hand-over is settled";
        EXPECT_EQ(state.MarkW1.Down, c.w1Down) << c.selected;
        EXPECT_EQ(state.MarkB1.Down, c.b1Down) << c.selected;

        // The next click marks again.
        c.button == markW1 ? commands.MarkW1Click(markW1) : commands.MarkB1Click(markB1);
        // The number passed on is the kind to mark: 0 from MarkW1 and 2 from MarkB1.
        EXPECT_EQ(Calls(*planning).last(),
                  c.button == markW1 ? "WaypointOrDestinationToVisit(0)" : "WaypointOrDestinationToVisit(2)");
    }

    // Without Shift, or with another button, a press marks nothing visited.
    Calls(*planning).clear();
    commands.MarkW1MouseDown(markW1, Qt::LeftButton, Qt::NoModifier);
    // The right button with Shift must leave no hand-over behind, or the click below would be
    // taken for the end of a visited press and mark nothing.
    commands.MarkW1MouseDown(markW1, Qt::RightButton, Qt::ShiftModifier);
    commands.MarkW1Click(markW1);
    // The sender is the menu item here and not the button; the handler must still pass 2.
    commands.MarkB1Click(Item("M_Waypoint_Mark_B1"));
    EXPECT_EQ(Calls(*planning),
              (QStringList{"WaypointOrDestinationToVisit(0)", "WaypointOrDestinationToVisit(2)"}));
}

TEST_F(ViewMenuCommandsTest, AdvertisingButtonOpensTheLibraryOnItsVideoRoutes)
{
    MainWindowCommands &commands = window->OtherCommands();
    // Started by hand so that the pointer entering has a running timer to stop, and leaving has
    // one to start again.
    window->TimerAdvertize->start();
    commands.btnAdvertizeMouseEnter(window->btnAdvertize);
    EXPECT_FALSE(window->TimerAdvertize->isActive());
    commands.btnAdvertizeMouseLeave(window->btnAdvertize);
    EXPECT_TRUE(window->TimerAdvertize->isActive());

    commands.btnAdvertizeClick(window->btnAdvertize);
    EXPECT_EQ(GetMyProfileString("Main", "ButtonInternalAd1", "?"), "0");
    EXPECT_EQ(GetMyProfileString("Library", "RoutesPreviewForce", "?"), "1");
    // Unlike the pointer leaving, a click stops the timer for good, in step with the stored "0".
    EXPECT_FALSE(window->TimerAdvertize->isActive());
    // The recorded sender is the library's menu item, so the button takes the same way as the menu
    // and does not pass itself.
    EXPECT_EQ(Calls(*services.RouteFiles), QStringList{"M_File_LibraryClick(M_File_Library)"});

    // The Cancel of the progress panel.
    auto *cancel = window->findChild<QToolButton *>("btnCancel");
    cancel->click();
    // The click leaves its mark in the button's own tag, where it can be read after the click has
    // returned.
    EXPECT_EQ(TagOf(cancel), 1);
}

TEST_F(ViewMenuCommandsTest, FamilySwitchSetsTheModeAndTheDefaultEndings)
{
    MainWindowCommands &commands = window->OtherCommands();
    // Ctrl+T, and Ctrl+T pressed in a map page, open the dialog; cancelled,
    // nothing changes.
    state.DefaultMode = 1;
    state.DefaultExt1 = ".gpx";
    state.DefaultExt2 = ".gpi";
    window->findChild<QAction *>("M_File_Switch_Key")->trigger();
    // Together with the trigger above this gives two dialogs, one for each way the key can arrive.
    services.MainWindow->ActivateShortCut("t"); // Ctrl+T as a map page reports it
    EXPECT_EQ(Calls(*devices), (QStringList{"ShowFormSwitch()", "ShowFormSwitch()"}));
    EXPECT_EQ(state.DefaultMode, 1);
    EXPECT_EQ(state.DefaultExt1, ".gpx");
    EXPECT_EQ(state.DefaultExt2, ".gpi");
    // A cancelled dialog must not write the current mode to the settings either; the key is still
    // missing.
    EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", "?"), "?");

    // Chosen: the mode is stored and the endings follow it.
    WriteMyProfileString("Options", "VexaFileTypeDefault", "0");
    // Family 0 is chosen, the value most easily mistaken for no choice.
    devices->choice = 0;
    commands.M_File_SwitchClick(Item("M_File_Switch"));
    EXPECT_EQ(state.DefaultMode, 0);
    EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", "?"), "0");
    EXPECT_EQ(state.DefaultExt1, ".itn");

    // From the device wizard, which set the family itself: no dialog.
    QObject wizard;
    wizard.setObjectName("FormDeviceSelect");
    // A setting that is empty or "1" gives .vxr and .vxp in either mode. With "0" or "2" the mode
    // decides: 1 gives .gpx and .gpi, 0 gives .itn and .ov2.
    const struct
    {
        const char *vexaDefault; // "" unset
        int mode;
        const char *ext1, *ext2;
    } cases[] = {{"", 0, ".vxr", ".vxp"},  {"", 1, ".vxr", ".vxp"},  {"1", 1, ".vxr", ".vxp"},
                 {"0", 1, ".gpx", ".gpi"}, {"0", 0, ".itn", ".ov2"}, {"2", 0, ".itn", ".ov2"}};
    for (const auto &c : cases) {
        WriteMyProfileString("Options", "VexaFileTypeDefault", c.vexaDefault);
        state.DefaultMode = c.mode;
        Calls(*devices).clear();
        // The handler knows the wizard by its object name, so a plain QObject with that name is
        // enough to stand for it.
        services.MainWindow->M_File_SwitchClick(&wizard);
        EXPECT_TRUE(Calls(*devices).isEmpty());
        EXPECT_EQ(state.DefaultMode, c.mode);
        EXPECT_EQ(state.DefaultExt1, c.ext1) << c.vexaDefault << " " << c.mode;
        EXPECT_EQ(state.DefaultExt2, c.ext2) << c.vexaDefault << " " << c.mode;
    }
}

// UseOSM, the stored UseGMaps and the waypoint limit must change together. UseGMaps is the
// opposite of UseOSM, so 1 goes with "0".
TEST_F(ViewMenuCommandsTest, ProviderSwitchTwiceIsBackWhereItStarted)
{
    OpenDocuments();
    state.UseOSM = 1;
    state.WP_GROUPMAX_OSM = 100;
    state.WP_GROUPMAX_GOO = 23;
    state.WP_GROUPMAX = 100;
    WriteMyProfileString("Google", "UseGMaps", "0");
    doc1.lblThisMapOSM.Tag = 1;
    // One message is expected for each switch, in this order, each naming the provider just
    // chosen.
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Google Maps will be used when opening new maps.", MsgBox::IdOk)
        .expectMessage("Open Street Maps will be used when opening new maps.", MsgBox::IdOk);
    QAction *provider = Item("M_File_Switch_Google_OSM");

    provider->trigger();
    EXPECT_EQ(state.UseOSM, 0);
    // The limit is copied from the chosen provider's own value: 23 now, and back to 100 after the
    // second switch.
    EXPECT_EQ(state.WP_GROUPMAX, 23);
    EXPECT_EQ(GetMyProfileString("Google", "UseGMaps", "?"), "1");
    provider->trigger();
    EXPECT_EQ(state.UseOSM, 1);
    EXPECT_EQ(state.WP_GROUPMAX, 100);
    EXPECT_EQ(GetMyProfileString("Google", "UseGMaps", "?"), "0");

    // The open maps keep their provider and are not redrawn.
    EXPECT_EQ(doc1.lblThisMapOSM.Tag, 1);
    EXPECT_EQ(doc1.lblNewOptions.Tag, 0);
    EXPECT_EQ(Refreshes(), 0);
}

} // namespace
