// The Help menu (on-line help, reset of the installation) and the drop-down
// state of the TomTom and Interphone menus.
#include "HelpMenus.h"

#include "ControlState.h"
#include "FormVexaState.h"
#include "Services.h"
#include "document/OpenDocumentsBackup.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Menu items by component name; every command counts as built.
class FakeMenuView : public ControlStateView
{
public:
    bool IsBuilt(const QString &) const override { return true; }
    // Does nothing, so item texts stay as the test or the menu code set them.
    void Translate() override {}
    // Makes the item on first use and returns the same one afterwards. A new QAction is enabled
    // and visible, and its text is its name, so a test that expects an item to become enabled has
    // to disable it first.
    QObject *Component(const QString &name) override
    {
        // A reference into the map, so that the new item is stored under its name and found again
        // by the next call.
        QAction *&item = items[name];
        if (!item) {
            item = new QAction(name, &owner);
            item->setObjectName(name);
        }
        return item;
    }
    // The cast holds because Component puts nothing but QActions into the map.
    QAction *Item(const QString &name) { return static_cast<QAction *>(Component(name)); }
    // Parent of every item, so it deletes them; the map below holds plain pointers.
    QObject owner;
    QMap<QString, QAction *> items;
};

class FakeRouteFiles : public ServicesRouteFiles
{
public:
    QList<int> answers; // save questions' answers in order; 6 when none is left
    QList<int> asked;
    // Notes the Tag of the document asked about, or 0 for a null window, and gives the next
    // prepared answer. With answers {6, 2} the first question gets 6, the second 2 and a third
    // would get 6 again.
    int SaveCurrentFile(TFormMaps *window) override
    {
        asked << (window ? window->Tag : 0);
        return answers.isEmpty() ? 6 : answers.takeFirst();
    }
};

class FakeOnline : public ServicesOnline
{
public:
    bool usbStick = false;
    // The path is recorded as well as answered, so a test can check which drive the menu asked
    // about.
    bool IsUSBStickVexa(const QString &drivePath) override
    {
        record("IsUSBStickVexa", drivePath);
        return usbStick;
    }
};

// An ASSERT needs a function that returns void, and a failure here leaves only this helper, not
// the calling test. The file is closed on return, so the bytes are on disk for the code under
// test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one in the comparisons.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class HelpMenusTest : public ::testing::Test
{
protected:
    // Removes the settings file first, so that values written by an earlier test do not carry
    // over. The data folder is a subfolder of the temporary one because a reset creates its
    // neighbours VexaTmp and Vexa.reset-*, which are then cleaned up with it.
    HelpMenusTest()
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        QDir(root.path()).mkdir("Vexa");
        PadDocCaption = root.filePath("Vexa") + "/";
        RemovableDevice = 0;
        auto files = std::make_unique<FakeRouteFiles>();
        // The pointers to both fakes are taken before the move; the services own the objects, and
        // the tests use the pointers to set answers and read calls.
        routeFiles = files.get();
        services.RouteFiles.replace(std::move(files));
        auto online = std::make_unique<FakeOnline>();
        this->online = online.get();
        services.Online.replace(std::move(online));
    }
    // These are globals that outlive the fixture, so they are cleared for the tests that follow.
    ~HelpMenusTest() override
    {
        PadDocCaption.clear();
        RemovableDevice = 0;
        Taal.clear();
    }
    // Picks the opened addresses out of the main window's calls, so that other calls on that
    // service do not disturb the comparison.
    QStringList Opened() const
    {
        QStringList opened;
        for (const QString &call : services.MainWindow->calls) {
            if (call.startsWith("OpenWebAddress("))
                opened << call;
        }
        return opened;
    }

    QTemporaryDir root;
    FormVexaState state;
    Services services;
    FakeMenuView view;
    // Holds on to state, services and view, so it has to be declared after them: members are built
    // in this order and destroyed in the reverse one.
    HelpMenus menus{state, services, view};
    FakeRouteFiles *routeFiles = nullptr;
    FakeOnline *online = nullptr;
};

TEST(HelpMenuState, PortableModeLimitsUpdateAndReset)
{
    const struct
    {
        // Outside portable mode Update is on and Reset is left alone. In portable mode Update
        // depends on the stick, while Reset is off either way.
        bool portable, usbStick, update;
        bool resetOff;
    } cases[] = {
        {false, false, true, false},
        {true, false, false, true},
        {true, true, true, true},
    };
    for (const auto &c : cases) {
        const MenuState menu = HelpMenuState(c.portable, c.usbStick);
        EXPECT_EQ(menu.enabled.value("M_Help_Update"), c.update) << c.portable << c.usbStick;
        // A missing key also reads as false, so Reset counts as switched off only when the state
        // names it and says false.
        EXPECT_EQ(menu.enabled.contains("M_Help_Reset") && !menu.enabled.value("M_Help_Reset"), c.resetOff);
        EXPECT_TRUE(menu.enabled.value("M_Help_Support"));
    }
}

TEST_F(HelpMenusTest, PortableHelpMenuAsksAboutTheExecutablesMountPoint)
{
    RemovableDevice = 1;
    online->usbStick = true;
    // Only the folder has to exist, not the program file. The mount point above it differs between
    // machines, so the check below asks just for a path that starts with a slash.
    menus.executable = root.filePath("Vexa/vexa");
    state.lblNewMessage2NewUsers.Tag = 1;
    // A new item is enabled already; disabling it first makes the later check prove that the click
    // switched it on.
    view.Item("M_Help_Update")->setEnabled(false);
    menus.M_HelpClick(nullptr);
    ASSERT_EQ(online->calls.size(), 1);
    EXPECT_TRUE(online->calls.first().startsWith("IsUSBStickVexa(/")) << online->calls.first().toStdString();
    EXPECT_TRUE(view.Item("M_Help_Update")->isEnabled());
    EXPECT_FALSE(view.Item("M_Help_Reset")->isEnabled());
    EXPECT_EQ(state.lblNewMessage2NewUsers.Tag, 0);
}

TEST(TomTomMenuState, ItemsFollowModeAndDocument)
{
    const QString del = "M_TomTom_RouteActive_Delete", save = "M_TomTom_RouteActive_Save";
    struct Case
    {
        const char *what;
        TomTomMenuFacts facts;
        QMap<QString, bool> visible, enabled;
    };
    // The ordinary case: a document with points. Each of the other cases copies it and changes one
    // fact, so a difference in the result comes from that fact.
    TomTomMenuFacts route;
    route.document = route.pointsInList = true;
    TomTomMenuFacts cloud = route;
    cloud.nav4Only = 1;
    TomTomMenuFacts garmin = route;
    garmin.garminMode = 1;
    TomTomMenuFacts empty = route;
    empty.pointsInList = false;
    TomTomMenuFacts poi = route;
    poi.poiDocument = true;
    TomTomMenuFacts preview = route;
    preview.preview = true;
    // Each case lists only the items it is about. An empty map means that nothing is checked on
    // that side, not that the menu state has to be empty.
    const Case cases[] = {
        {"TomTom",
         route,
         {{"M_TomTom_CopyHOME", true},
          {"M_TomTom_SplashScreen", true},
          {del, false},
          {"M_TomTom_NavCloud", true}},
         {{save, true}, {"M_TomTom_Tracks", true}, {"M_TomTom_GarminSelect", true}}},
        {"Nav4Only",
         cloud,
         {{"M_TomTom_CopyHOME", false},
          {"M_TomTom_RunHOME", false},
          {"M_TomTom_SplashScreen", false},
          {del, true}},
         {{save, true}}},
        {"Garmin without a Garmin",
         garmin,
         {{del, false}, {"M_TomTom_NavCloud", false}, {"M_TomTom_GarminDrive", true}},
         {{"M_TomTom_GarminSelect", false}}},
        {"empty document", empty, {}, {{save, false}}},
        {"POI list", poi, {}, {{save, false}, {"M_TomTom_Tracks", false}}},
        {"preview", preview, {}, {{save, false}}},
    };
    for (const Case &c : cases) {
        const MenuState menu = TomTomMenuState(c.facts);
        for (auto it = c.visible.cbegin(); it != c.visible.cend(); ++it) {
            // A missing key would read as false and satisfy an expectation of "hidden" by
            // accident, so its presence is checked first. For the enabled items below, false
            // covers both a missing key and a false one.
            ASSERT_TRUE(menu.visible.contains(it.key())) << c.what << " " << it.key().toStdString();
            EXPECT_EQ(menu.visible.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
        }
        for (auto it = c.enabled.cbegin(); it != c.enabled.cend(); ++it)
            EXPECT_EQ(menu.enabled.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
    }
    // Garmin mode keeps the TomTom HOME items as they are.
    EXPECT_FALSE(TomTomMenuState(garmin).visible.contains("M_TomTom_CopyHOME"));
}

TEST_F(HelpMenusTest, TomTomMenuChosenGarminEnablesGarminSelect)
{
    class GarminNavigator : public ServicesNavigator
    {
    public:
        int CurrentGarminMode() override { return 1; }
    };
    services.Navigator.replace(std::make_unique<GarminNavigator>());
    // The name of the chosen Garmin is a global. With it set, GarminSelect is enabled, unlike in
    // the "Garmin without a Garmin" case above; it is cleared right after the click so that no
    // other test sees it.
    lblGarminCaption = "Zumo";
    menus.M_TomTomClick(nullptr);
    lblGarminCaption.clear();
    EXPECT_TRUE(view.Item("M_TomTom_GarminSelect")->isEnabled());
    EXPECT_FALSE(view.Item("M_TomTom_NavCloud")->isVisible());
    EXPECT_FALSE(view.Item("M_TomTom_RouteActive_Save")->isEnabled()); // no document
}

TEST_F(HelpMenusTest, InterphoneMenuUsesIntercomWordingAndShortcutColumn)
{
    // The Interphone menu takes over this text for its own device item, so it has to be set before
    // the click.
    view.Item("M_TomTom_DeviceSelect")->setText("&Select my Navigation Device...");
    TFormMaps doc{1};
    state.PageControl1.Pages = {TTabSheet(1, &doc)};
    state.PageControl1.Visible = true;
    state.CurrentFormMaps = &doc;
    // Makes room for the data of tab 1; the per-tab entries are numbered from 1, like the tabs.
    state.growPerTabArrays(1);
    // The same item is updated twice: the .itn document enables Copy, and the .ov2 one then has to
    // switch it off again.
    for (const char *ext : {".itn", ".ov2"}) {
        state.SetDocumentEnding(doc, ext);
        menus.M_InterphoneClick(nullptr);
        EXPECT_EQ(view.Item("M_Interphone_Copy")->isEnabled(), QString(ext) == ".itn") << ext;
    }
    EXPECT_EQ(view.Item("M_Interphone_DeviceSelect")->text(), "&Select my Navigation Device...");
    const QString open = view.Item("M_Interphone_Open")->text();
    // The shortcut stands behind two tabs as part of the text, which gives the menu its column.
    EXPECT_TRUE(open.endsWith("\t\tCtrl+Alt+O")) << open.toStdString();
    EXPECT_FALSE(open.contains("TomTom")) << open.toStdString();
    EXPECT_FALSE(view.Item("M_Interphone_Copy")->text().contains("TomTom"));
}

TEST(HelpAddress, LanguageFoldedAndConfiguredLink)
{
    // The language name is put in lower case and loses its accents, and a blank becomes %20:
    // "Norsk Bokmål" ends up as norsk%20bokmal.
    EXPECT_EQ(HelpPageAddress("http://h/", "Español"), "http://h/help6/espanol/");
    EXPECT_EQ(HelpPageAddress("http://h/", "Norsk Bokmål"), "http://h/help6/norsk%20bokmal/");
    // Only the first XXX is replaced, so the file name keeps its own. A link without the
    // placeholder comes back unchanged.
    EXPECT_EQ(ConfiguredHelpAddress("http://h/help/XXX/XXX.html", "en"), "http://h/help/en/XXX.html");
    EXPECT_EQ(ConfiguredHelpAddress("http://h/help/", "en"), "http://h/help/");
}

TEST_F(HelpMenusTest, HelpOpensTheLanguagePageOrTheConfiguredLink)
{
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    // Only the Spanish page exists; every other address answers 404, which is how the program
    // learns that a language has no page.
    server.route("/help6/espanol/", TestHttpServer::Response::ok("<html></html>", "text/html"));
    server.fallback(
        [](const TestHttpServer::Request &) { return TestHttpServer::Response::withStatus(404); });
    state.lblInternetPagina.Caption = server.url("/");
    state.LinkVoorHelp = server.url("/help/XXX/index.html");

    Taal = "Español";
    menus.M_Help_GoogleTomTomClick(nullptr);
    EXPECT_EQ(Opened(), QStringList{"OpenWebAddress(" + server.url("/help6/espanol/") + ")"});

    services.MainWindow->calls.clear();
    // There is no page for Deutsch, so the configured link is used, with "en" in place of XXX and
    // not a code for German.
    Taal = "Deutsch";
    menus.M_Help_GoogleTomTomClick(nullptr);
    EXPECT_EQ(Opened(), QStringList{"OpenWebAddress(" + server.url("/help/en/index.html") + ")"});
}

// --- Reset --------------------------------------------------------------------

TEST_F(HelpMenusTest, ResetCancelledAtASaveQuestionCopiesNothing)
{
    WriteFile(PadDocCaption + "trip.itn", "route");
    TFormMaps doc1{1}, doc2{2};
    state.PageControl1.Pages = {TTabSheet(1, &doc1), TTabSheet(2, &doc2)};
    state.growPerTabArrays(2);
    // Both documents count as changed, so each of them leads to a save question.
    state.PerTab[1].myDataGewijzigd = state.PerTab[2].myDataGewijzigd = 1;
    // The answer 2 at the second document ends the reset. Both were asked, but nothing is marked
    // for closing and no VexaTmp folder is made.
    routeFiles->answers = {6, 2};
    ScriptedDialogs dialogs;
    dialogs.expectMessage("", 6).expectMessage("", 6);

    EXPECT_FALSE(menus.M_Help_ResetClick(nullptr));
    EXPECT_EQ(routeFiles->asked, (QList<int>{1, 2}));
    EXPECT_EQ(state.CloseAndReset, 0);
    EXPECT_FALSE(QFileInfo::exists(root.filePath("VexaTmp")));
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(HelpMenusTest, ResetKeepsTheFilesMovesAsideAndRestarts)
{
    // Files are kept by their ending, in capitals too, and only from the data folder itself:
    // trip.itn and pois.OV2 are copied, notes.txt and the one inside the TomTom folder are not.
    WriteFile(PadDocCaption + "trip.itn", "route");
    WriteFile(PadDocCaption + "pois.OV2", "pois");
    WriteFile(PadDocCaption + "notes.txt", "notes");
    QDir(PadDocCaption).mkdir("TomTom");
    WriteFile(PadDocCaption + "TomTom/inner.itn", "inner");
    // The reset must carry this key over, although the settings file itself is moved aside.
    WriteMyProfileString("Google", "APIKey", "KEY-123");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("", 6).expectMessage("", 6).expectMessage("", 1);

    ASSERT_TRUE(menus.M_Help_ResetClick(nullptr));
    EXPECT_EQ(state.CloseAndReset, 1);
    const QString kept = root.filePath("VexaTmp") + "/";
    EXPECT_EQ(ReadFile(kept + "trip.itn"), "route");
    EXPECT_EQ(ReadFile(kept + "pois.OV2"), "pois");
    EXPECT_FALSE(QFileInfo::exists(kept + "notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(kept + "inner.itn"));
    // The three bytes in front are the UTF-8 byte order mark. The last escape ends before the K,
    // because K is not a hexadecimal digit.
    EXPECT_EQ(ReadFile(kept + "AdditionalInfo.txt"), "\xEF\xBB\xBFKEY-123");
    // The word struct is needed because stat is also the name of a function.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(kept + "AdditionalInfo.txt").constData(), &info), 0);
    // The file holds a key in plain text, so only its owner may read or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const QString settings = platform::Registry::DefaultFilePath();
    // Without this check, the later one that the settings file is gone would also pass if it had
    // never been there.
    ASSERT_TRUE(QFileInfo::exists(settings));
    QStringList restartedWith;
    // Stands in for starting the program again: it notes the arguments and reports success.
    FinishResetOnClose(state, [&restartedWith](const QStringList &arguments) {
        restartedWith = arguments;
        return true;
    });
    // The switch is one that a pick-up in the hand-over tests drops without any call.
    EXPECT_EQ(restartedWith, QStringList{"/GoOn"});
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption));
    // The name ends in a part that differs from run to run, hence the pattern. Finding notes.txt
    // inside proves that the old folder was moved and not deleted.
    const QStringList aside = QDir(root.path()).entryList({"Vexa.reset-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFile(root.filePath(aside.first() + "/notes.txt")), "notes");
    EXPECT_FALSE(QFileInfo::exists(settings));
    EXPECT_EQ(QDir(QFileInfo(settings).path()).entryList({"registry.reset-*"}, QDir::Files).size(), 1);

    // The first start afterwards takes the key back and deletes its file.
    QDir().mkpath(PadDocCaption);
    // The folder is made anew because the old one was moved away. Blanking the key makes sure that
    // KEY-123 can only come back from AdditionalInfo.txt.
    WriteMyProfileString("Google", "APIKey", "");
    RestartAfterReset();
    EXPECT_EQ(GetMyProfileString("Google", "APIKey", ""), "KEY-123");
    EXPECT_FALSE(QFileInfo::exists(kept + "AdditionalInfo.txt"));
}

TEST_F(HelpMenusTest, ResetStopsWhenTheTemporaryFolderCannotBeMade)
{
    WriteFile(PadDocCaption + "trip.itn", "route");
    // A plain file under the folder's name makes creating it fail, whatever rights the test's user
    // has.
    WriteFile(root.filePath("VexaTmp"), "a file in the way");
    ScriptedDialogs dialogs;
    // The first three answers are those of a successful reset; the fourth message reports the
    // failure, and afterwards CloseAndReset is still 0, so closing the program would move nothing.
    dialogs.expectMessage("", 6).expectMessage("", 6).expectMessage("", 1).expectMessage("temporary folder",
                                                                                         1);
    EXPECT_FALSE(menus.M_Help_ResetClick(nullptr));
    EXPECT_EQ(state.CloseAndReset, 0);
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST(ResetClose, NothingMovesOnAnOrdinaryClose)
{
    FormVexaState state;
    bool restarted = false;
    // The assignment inside the return both notes the call and reports success. With a fresh
    // state, where no reset was asked for, it must not run at all.
    FinishResetOnClose(state, [&restarted](const QStringList &) { return restarted = true; });
    EXPECT_FALSE(restarted);
}

} // namespace
