// The main window's start-up, run against the repository's stand-in data
// server with a window stand-in that records what the start-up asks of it.
#include "StartUp.h"

#include "DataFolder.h"
#include "PreferencesServices.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "OsWrappers.h"
#include "PrivateProfile.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SoundOutput.h"
#include "StandInServer.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace {

class RecordingWindow : public StartUpWindow
{
public:
    // One line for each recorded request, in the order of arrival, with its arguments after the
    // name. Whole lists are compared, so changing a line's wording means changing the expected
    // lists too.
    QStringList calls;
    // Filled by name and not listed in calls. A name that was never set is missing from the map:
    // count() finds that out, while at() throws and so fails the test.
    std::map<QString, bool> checked, enabled;
    QString clipboard;
    QRect area{0, 0, 1600, 1000};

    void setChecked(const QString &name, bool on) override { checked[name] = on; }
    void setEnabled(const QString &name, bool on) override { enabled[name] = on; }
    // Buttons share the map with the menu items, so a test looks up "SpeedButton26" in checked as
    // well.
    void setDown(const QString &name, bool down) override { checked[name] = down; }
    void prepareHiddenBrowsers() override { calls << "prepareHiddenBrowsers"; }
    void showProxyLogin(const QString &address) override { calls << "showProxyLogin " + address; }
    void setSimpleTabs(bool simple) override { calls << QString("setSimpleTabs %1").arg(simple); }
    void translate() override { calls << "translate"; }
    void installApplicationEvents() override { calls << "installApplicationEvents"; }
    void prepareControls(const QString &year) override { calls << "prepareControls " + year; }
    // These two fixed places come back as the first two numbers of "arrangeLists 300 400 1".
    int Splitter1Left() const override { return 300; }
    int Splitter2Top() const override { return 400; }
    void arrangeLists(int width, int height, bool favourites) override
    {
        calls << QString("arrangeLists %1 %2 %3").arg(width).arg(height).arg(favourites);
    }
    void prepareMenuImages(const QString &colour) override { calls << "prepareMenuImages " + colour; }
    QString clipboardText() const override { return clipboard; }
    void prepareNamesBrowser(const QString &page) override { calls << "prepareNamesBrowser " + page; }
    void ReadRecentFilesMenu() override { calls << "ReadRecentFilesMenu"; }
    void ZetOmgevingOpNul(bool clear) override { calls << QString("ZetOmgevingOpNul %1").arg(clear); }
    void arrangeLogoAndSearch() override { calls << "arrangeLogoAndSearch"; }
    QRect workArea() const override { return area; }
    void placeWindow(const QRect &b, bool maximised) override
    {
        // Each arg() fills the lowest place still open, so the order is left, top, width, height,
        // and then 1 or 0 for maximised.
        calls << QString("placeWindow %1 %2 %3 %4 %5")
                     .arg(b.x())
                     .arg(b.y())
                     .arg(b.width())
                     .arg(b.height())
                     .arg(maximised);
    }
    void startBackupTimer(int interval, int tag) override
    {
        calls << QString("startBackupTimer %1 %2").arg(interval).arg(tag);
    }
    void enablePollingTimers() override { calls << "enablePollingTimers"; }
};

// The configured server, with the map-name replacement recorded.
class RecordingServer : public ConfiguredServer
{
public:
    int replacements = 0;
    void ApplyMapNameReplacement(FormVexaState &state) override
    {
        ++replacements;
        // The real replacement still runs after the count, so the state ends up as it would in the
        // program.
        ConfiguredServer::ApplyMapNameReplacement(state);
    }
};

// A complete start with a data server of its own. Unless a test says otherwise, it is the very
// first start of a user: no settings, no data folder and no language chosen.
class StartUpTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One server serves all tests of the suite. Its address stands in the environment only
        // while the suite runs, so that later suites don't reach for a server that is gone.
        standIn = new StandInServer(VEXA_SERVER_FOLDER);
        const QString error = standIn->start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        qputenv("VEXA_SERVER", (standIn->url() + "/").toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete standIn;
        standIn = nullptr;
        qunsetenv("VEXA_SERVER");
    }

    void SetUp() override
    {
        // What an earlier test left would turn a first start into a later one. The globals are
        // cleared for the same reason: the test of the portable copy, for one, ends with
        // PadDocCaption still naming its program folder.
        QFile::remove(platform::Registry::DefaultFilePath());
        QDir(DataFolder()).removeRecursively();
        RemovableDevice = 0;
        PadDocCaption.clear();
        Taal.clear();
        TaalBestand.clear();
        TTOnly = 0;
        environment.arguments = {"vexa"};
        // The executable lies in a temporary folder of this test, so a test can put "Vexa.ini" or
        // "RemovableDevice" beside it.
        environment.exePath = program.filePath("bin/vexa");
        environment.portable.exePath = environment.exePath;
        environment.portable.appDataFolder = SpecialDirectory(Csidl::AppData);
        environment.sharedDataFolder = QString(VEXA_SHARE_DIR) + "/";
        // Fixed locale, user and year make the results independent of the machine: "Japanese" as
        // the language, "tester" as the user and "prepareControls 2031" in the record.
        environment.localeName = "ja_JP";
        environment.userName = "tester";
        environment.year = 2031;
        environment.languageEditorOpenElsewhere = [] { return false; };
        // No process is started. The arguments are kept as one line joined by spaces, and true
        // reports the new instance as started.
        environment.startNewInstance = [this](const QStringList &arguments) {
            restarts << arguments.join(' ');
            return true;
        };
    }

    static QString DataFolder() { return TestHome() + "/.local/share/Vexa/"; }

    // Hands over the members as they are, so settings, arguments and state must be ready before
    // the call.
    StartUpOutcome Run() { return FormCreate(state, services, window, server, environment); }

    static inline StandInServer *standIn = nullptr;
    QTemporaryDir program;
    FormVexaState state;
    Services services;
    StartUpEnvironment environment;
    RecordingWindow window;
    RecordingServer server;
    QStringList restarts;
};

TEST_F(StartUpTest, FirstStartPreparesTheDataFolderAndRestartsWithTheChosenProvider)
{
    // The real service opens the provider window, which the scripted dialog below then answers; it
    // still records its calls.
    services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormSelectMap", [](QObject *o) {
        auto *select = static_cast<QDialog *>(o);
        select->reject(); // closed by its box: the preselected choice counts
        return select->result();
    });

    const StartUpOutcome outcome = Run();
    // The start ends itself once the provider is stored: a new instance with "/GoOn" goes on with
    // the choice, so the polling timers are never enabled here.
    EXPECT_EQ(outcome.kind, StartUpOutcome::End);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(restarts, QStringList{"/GoOn"});
    EXPECT_EQ(services.Preferences->calls, QStringList{"ShowFormSelectMap()"});
    // The default 2 is not the expected value, so reading 0 proves that the choice was written.
    EXPECT_EQ(GetMyProfileInt("Google", "UseGMaps", 2), 0); // no key: OpenStreetMap offered
    EXPECT_FALSE(window.calls.contains("enablePollingTimers"));

    EXPECT_EQ(PadDocCaption, DataFolder());
    for (const char *sub : {"DPTracks", "Garmin", "WPD", "TomTom"})
        EXPECT_TRUE(QFileInfo(DataFolder() + sub).isDir()) << sub;
    EXPECT_TRUE(services.Formats->calls.contains("BMWDirExists()"));
    EXPECT_EQ(state.NieuweVersie.Tag, 2);
    // The installation's files were taken over and the page archive unpacked.
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "Vexa_6.vxa"));
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "Vexa_names.html"));
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "Vexa.html"));
    EXPECT_TRUE(QFileInfo(DataFolder() + "arrows").isDir());
    // Reading with "-" as default tells a missing key from a stored one: NewUpdate was written as
    // "0", while NewVersion below was never written.
    EXPECT_EQ(GetMyProfileString("Main", "NewUpdate", "-"), "0");
    EXPECT_EQ(GetMyProfileString("CheckUpdate", "NewVersion", "-"), "-"); // first start: nothing is new
    EXPECT_EQ(state.lblNewMessage.Tag, 1);
    EXPECT_EQ(state.ServerAvailable, 1);
    EXPECT_EQ(Taal, "Japanese");
}

TEST_F(StartUpTest, LaterStartRunsEveryStepInOrderAndEnablesThePollingTimers)
{
    // A stored provider lets the start go on without a question. Of the other settings,
    // BackupInterval 0 must come out as 60000 in the timer call, and NameDetails 2 as the item
    // with the house number first.
    WriteMyProfileString("Google", "UseGMaps", "0");
    WriteMyProfileString("Main", "NewUpdate", "0");
    WriteMyProfileString("Options", "BackupInterval", "0"); // would run the backup without pause
    WriteMyProfileString("Options", "TrackTTColor", "#FFFFFF");
    WriteMyProfileString("Options", "NameDetails", "2");
    WriteMyProfileString("Names", "tester", "Tess");
    QDir().mkpath(DataFolder() + "TomTom"); // the data folder of an earlier start
    environment.arguments = {"vexa", "/GoOn"};
    // The text is kept twice: unchanged in KlemBordTekst and split into lines in Memo2.
    window.clipboard = "line one\r\nline two";

    const StartUpOutcome outcome = Run();
    ASSERT_EQ(outcome.kind, StartUpOutcome::Running);
    EXPECT_TRUE(restarts.isEmpty());
    // The complete list, so an added, missing or moved step fails the test. With no window place
    // stored, placeWindow gets the whole work area and maximised. The polling timers come last,
    // when everything they may touch is ready.
    const QStringList expected = {
        "prepareHiddenBrowsers",       "setSimpleTabs 0",          "translate",
        "installApplicationEvents",    "prepareControls 2031",     "arrangeLists 300 400 1",
        "prepareMenuImages #fafafa",
        "prepareNamesBrowser ", // the map pages do not make the local names page yet
        "ReadRecentFilesMenu",         "ZetOmgevingOpNul 1",       "arrangeLogoAndSearch",
        "placeWindow 0 0 1600 1000 1", "startBackupTimer 60000 0", "enablePollingTimers",
    };
    EXPECT_EQ(window.calls, expected);
    // The data server's tips and overlays wait for the window.
    EXPECT_EQ(services.Planning->calls, QStringList{});
    // The start only notes that the downloads are due.
    EXPECT_EQ(state.StartDownloadsDue, 1);
    EXPECT_EQ(state.UseOSM, 1);
    EXPECT_EQ(server.replacements, 1);
    // With OpenStreetMap in use the limit is the one for that provider.
    EXPECT_EQ(state.WP_GROUPMAX, state.WP_GROUPMAX_OSM);
    EXPECT_EQ(state.NieuweVersie.Tag, 0);
    // "/GoOn" with nothing after it stays as the caption; when a file follows, the caption holds
    // the file alone, as a later test shows.
    EXPECT_EQ(state.BestandOpstartenCaption, "/GoOn");
    EXPECT_EQ(state.KlemBordTekst, "line one\r\nline two");
    EXPECT_EQ(state.Memo2, (QStringList{"line one", "line two"}));
    // The installation's KML style block, taken over into the data folder.
    EXPECT_TRUE(state.KMLStyles.contains("\t<Style id=\"lineStyle\">"));
    EXPECT_EQ(state.CurrentUser.Caption, "tester");
    // The creator is the name stored in the section "Names" under the user's name.
    EXPECT_EQ(state.CurrentCreator.Caption, "Tess");
    EXPECT_EQ(state.myState, 2);
    EXPECT_EQ(state.myStateW, 1600);
    // No DefaultMode is stored here; with mode 1 the ending is ".gpx", as in the test of the
    // portable copy.
    EXPECT_EQ(state.DefaultExt1, ".vxr");
    EXPECT_EQ(state.ActiveEnding(), ".vxr");
    EXPECT_EQ(state.FavoritesPath, DataFolder());
    EXPECT_TRUE(window.checked.at("MM_Names_StreetNameAndHouseNumber_HouseNumberFirst"));
    EXPECT_FALSE(window.checked.at("MM_Names_StreetName"));
    EXPECT_TRUE(window.checked.at("MM_TomTom_Copy"));
    EXPECT_TRUE(window.checked.at("SpeedButton26"));
    EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", "-"), "0");
    // Sound goes to the default output device at 44,100 Hz; a machine without
    // one (as here) carries on without asking anything.
    EXPECT_TRUE(CurrentSoundOutput().prepared);
    EXPECT_EQ(CurrentSoundOutput().sampleRate, kSoundSampleRate);
    EXPECT_EQ(CurrentSoundOutput().channels, 2);
    EXPECT_EQ(state.BezigMetGeluidAfspelen, 0);
}

// Under umask 000 every folder the start makes is the user's alone, so no
// other user can replace what the program unpacks at every start (the map
// pages from "Vexa_6.vxa"); the data and configuration folders an earlier run
// left open become so too. The user's documents folder follows the umask.
TEST_F(StartUpTest, UnderUmask000TheProgramsFoldersAreTheUsersAlone)
{
    // Must live until the end of the test: with a mask of 0 a folder made without an explicit mode
    // would be open to everyone, and that is what the checks look for.
    const UmaskScope open(0);
    WriteMyProfileString("Google", "UseGMaps", "0");
    WriteMyProfileString("Main", "NewUpdate", "0");
    WriteMyProfileString("Options", "BackupInterval", "0");
    environment.arguments = {"vexa", "/GoOn"};
    const QString documents = TestHome() + "/Documents/Vexa";
    // Removed so that this start makes it. Its mode 0777 at the end then shows the umask at work,
    // while the program's own folders don't follow it.
    QDir(documents).removeRecursively();
    const QString config = QFileInfo(platform::Registry::DefaultFilePath()).path();
    // The folders exist beforehand with mode 0777, as left by an earlier run. The start therefore
    // has to tighten them and not merely create them with the right mode.
    for (const QString &folder : {DataFolder(), config}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }

    ASSERT_EQ(Run().kind, StartUpOutcome::Running);

    QStringList folders{DataFolder(), config};
    for (const QString &root : {DataFolder(), config}) {
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            folders << it.next();
    }
    // Keeps the loop below from passing on a nearly empty list: besides the two roots at least
    // five folders below them must have been found.
    EXPECT_GT(folders.size(), 6);
    for (const QString &folder : folders)
        EXPECT_EQ(FileMode(folder), 0700) << folder.toStdString();
    EXPECT_EQ(FileMode(documents), 0777);
}

TEST_F(StartUpTest, TheSettingsBeforeThePortableDecisionComeFromTheRegistry)
{
    // A portable copy: a folder "RemovableDevice" beside the executable.
    const QString exeFolder = program.filePath("bin/");
    QDir().mkpath(exeFolder + "RemovableDevice");
    environment.portable.removableDeviceFolder = true;
    // A temporary folder with a file in it, named in the registry. The start must remove the
    // folder with its contents and then the setting that names it.
    const QString ownTemporary = program.filePath("VexaTmp");
    QDir().mkpath(ownTemporary);
    WriteBytes(ownTemporary + "/kept.vxr", "x");
    WriteMyProfileString("Main", "RemoveTmpFolder", ownTemporary);
    WriteMyProfileString("Options", "DefaultMode", "1");
    WriteMyProfileString("Options", "VexaFileTypeDefault", "0");
    WriteMyProfileString("Main", "SimpleTabs", "1");
    WriteMyProfileString("Options", "ConfirmDelete", "1");
    // Each setting in both places has 1 in the registry and 0 in "Vexa.ini", so the value that
    // arrives tells which was read. The file is written directly, because WriteMyProfileString
    // goes to the registry while RemovableDevice is 0.
    const QString ini = exeFolder + "Vexa.ini";
    for (const auto &[section, key, value] :
         {std::tuple{"Options", "DefaultMode", "0"}, std::tuple{"Main", "SimpleTabs", "0"},
          std::tuple{"Options", "ConfirmDelete", "0"}, std::tuple{"Google", "UseGMaps", "0"}})
        ASSERT_TRUE(platform::WritePrivateProfileString(section, key, value, ini));

    ASSERT_EQ(Run().kind, StartUpOutcome::Running);
    EXPECT_EQ(RemovableDevice, 1);
    EXPECT_EQ(PadDocCaption, exeFolder);
    EXPECT_FALSE(window.enabled.at("M_Extra_USB"));
    // DefaultMode and SimpleTabs come from the registry, with 1, because they are read before the
    // copy is known to be portable.
    EXPECT_EQ(state.DefaultMode, 1);
    EXPECT_EQ(state.DefaultExt1, ".gpx");
    EXPECT_EQ(state.DefaultExt2, ".gpi");
    EXPECT_TRUE(window.calls.contains("setSimpleTabs 1"));
    EXPECT_EQ(state.ConfirmDelete, 0); // read after the decision: from "Vexa.ini"
    EXPECT_FALSE(QFileInfo::exists(ownTemporary));
    // Back to 0 so that the next call reads the registry again and not "Vexa.ini"; the default "-"
    // then shows that the key is gone.
    RemovableDevice = 0;
    EXPECT_EQ(GetMyProfileString("Main", "RemoveTmpFolder", "-"), "-");
    // Portable copies never take over the installation's files.
    EXPECT_EQ(platform::GetPrivateProfileString("Main", "NewUpdate", "-", ini), "0");
}

TEST_F(StartUpTest, LangEditInAnyCaseShowsTheEditorAndStartsNoTimer)
{
    // The odd mix of capitals is the point: the argument is recognised whatever its case.
    environment.arguments = {"vexa", "/LangEDIT"};
    EXPECT_EQ(Run().kind, StartUpOutcome::LanguageEditor);
    EXPECT_EQ(services.Preferences->calls, QStringList{"ShowFormLangEdit()"});
    EXPECT_TRUE(services.Online->calls.contains("FreeFormSplashForm()"));
    EXPECT_FALSE(window.calls.contains("enablePollingTimers"));
    EXPECT_FALSE(window.calls.contains("startBackupTimer 60000 0"));
    // This process is the editor now; a start beside it would be refused.
    EXPECT_FALSE(LanguageEditorRunsElsewhere());
}

TEST_F(StartUpTest, AnEditorOfAnotherInstanceEndsTheStartAfterTelling)
{
    // The answer yes stops the start at its first decisions. It ends with exit code 0, since this
    // is a refusal the user was told about and not an error.
    environment.languageEditorOpenElsewhere = [] { return true; };
    ScriptedDialogs dialogs;
    dialogs.expectMessage("You are editing a language file!", MsgBox::IdOk);
    const StartUpOutcome outcome = Run();
    EXPECT_EQ(outcome.kind, StartUpOutcome::End);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(PadDocCaption.isEmpty()); // ended before the data folder was decided
}

TEST_F(StartUpTest, ASecondInstanceHandsItsFileOverAndEnds)
{
    WriteBytes(program.filePath("a.itn"), "x");
    environment.arguments = {"vexa", program.filePath("a.itn")};
    // Marks that an instance runs already. The file's full path goes into "_FILE_1.txt" in the
    // data folder, as one line ending in CR LF, and this start ends before the window is
    // translated.
    state.PrevInst = 1;
    const StartUpOutcome outcome = Run();
    EXPECT_EQ(outcome.kind, StartUpOutcome::End);
    EXPECT_EQ(ReadBytes(DataFolder() + "_FILE_1.txt"), program.filePath("a.itn").toUtf8() + "\r\n");
    EXPECT_FALSE(window.calls.contains("translate"));
}

// What the command line names waits for the window: a file is left for it
// to open; the restart after a browser error reopens the open documents and
// leaves nothing.
TEST_F(StartUpTest, TheCommandLineLeavesItsFileForTheWindowAndTheBrowserRestartNothing)
{
    WriteMyProfileString("Google", "UseGMaps", "0");
    WriteMyProfileString("Main", "NewUpdate", "0");
    WriteMyProfileString("Options", "BackupInterval", "0");
    WriteBytes(program.filePath("a.itn"), "1|2|A|2|");
    // The second case shows "/GoOn" being dropped in front of a file. In the third the argument
    // leaves no file behind and sets RestartOldFiles instead.
    const struct
    {
        QStringList arguments;
        QString left;
        quint8 restart;
    } cases[] = {
        {{"vexa", program.filePath("a.itn")}, program.filePath("a.itn"), 0},
        {{"vexa", "/GoOn", program.filePath("a.itn")}, program.filePath("a.itn"), 0},
        {{"vexa", "/GoOnRestartAfterBrowserError"}, QString(), 1},
    };
    for (const auto &c : cases) {
        // A new state for each case, so a file or restart mark of the case before can't be taken
        // for this one's. Settings, services and window are shared.
        FormVexaState started;
        environment.arguments = c.arguments;
        ASSERT_EQ(FormCreate(started, services, window, server, environment).kind, StartUpOutcome::Running);
        EXPECT_EQ(started.BestandOpstartenCaption, c.left) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(started.BestandOpstartenTag, 0);
        EXPECT_EQ(started.RestartOldFiles, c.restart) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(StartUpTest, AnErrorInAStepIsReportedAndEndsTheStart)
{
    WriteMyProfileString("Main", "NewUpdate", "0");
    QDir().mkpath(DataFolder() + "UTF8Code.txt"); // a folder where a file belongs: unreadable
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Vexa could not start.", MsgBox::IdOk);
    const StartUpOutcome outcome = Run();
    EXPECT_EQ(outcome.kind, StartUpOutcome::End);
    // Exit code 1 sets a failure apart from the ends the start chooses itself, which give 0.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(window.calls.contains("enablePollingTimers"));
}

// --- Single steps

TEST(StartUpStepTest, LanguageFollowsTheLocaleTable)
{
    // Capitals don't matter, and "-" parts language and country as well as "_" does. A locale
    // without an entry gives English: "no" is Norsk, but "nb_NO" has no match of its own. Both
    // Chinese locales give the same language.
    const std::pair<const char *, const char *> cases[] = {
        {"ja_JP", "Japanese"},
        {"nb_NO", "English"},
        {"zh_TW", "Traditional Chinese"},
        {"zh_CN", "Traditional Chinese"},
        {"", "English"},
        {"de-DE", "Deutsch"},
        {"FR_fr", "Francais"},
        {"no", "Norsk"},
        {"C", "English"},
        {"pt_BR", "Portugues"},
    };
    for (const auto &[locale, language] : cases)
        EXPECT_EQ(LanguageForLocale(locale), language) << locale;
}

TEST(StartUpStepTest, OnlyWebAddressesGoToTheBrowser)
{
    // Only http and https count, in any case and with spaces around them, on any host and port.
    for (const char *address :
         {"https://www.vexa-route.example/help/", "http://127.0.0.1:8000/x.html", " HTTPS://host/page "})
        EXPECT_TRUE(IsWebAddress(address)) << address;
    for (const char *address :
         {"file:///etc/passwd", "javascript:alert(1)", "../vexadata/help/", "", "mailto:me@example.org",
          "https://", "smb://server/share", "/usr/bin/xterm"}) {
        EXPECT_FALSE(IsWebAddress(address)) << address;
        EXPECT_FALSE(OpenWebAddress(address)) << address;
    }
    // Only an ordinary file of this computer goes to the desktop's opener.
    QTemporaryDir folder;
    // A folder, a missing file and a web address: each is refused, so nothing is handed to the
    // desktop here.
    for (const QString &path : {folder.path(), folder.filePath("missing.xml"), QString("https://host/x.xml")})
        EXPECT_FALSE(OpenLocalFile(path)) << path.toStdString();
}

TEST(StartUpStepTest, OnlyAnExistingExecutableIsStarted)
{
    QTemporaryDir folder;
    WriteBytes(folder.filePath("not-a-program"), "x");
    // The file exists but has no execute permission; the next two cases are a missing path and a
    // folder.
    EXPECT_FALSE(StartNamedProgram(folder.filePath("not-a-program"), {}));
    EXPECT_FALSE(StartNamedProgram(folder.filePath("missing"), {}));
    EXPECT_FALSE(StartNamedProgram(folder.path(), {}));
    // Run by a shell, this text would create the file x. It must be taken as one file name, which
    // doesn't exist, and the missing x proves that no shell saw it.
    EXPECT_FALSE(StartNamedProgram("true; touch " + folder.filePath("x"), {}));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("x")));
}

// For single steps that need only the settings: no server, window or data folder. RemovableDevice
// 0 makes the settings go to the registry file that was just removed.
class StartUpSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        RemovableDevice = 0;
    }
};

TEST_F(StartUpSettingsTest, WindowPlacementFollowsTheStoredState)
{
    // The area starts at 10, 20 and not at 0, 0, so a plan that drops the offset of the work area,
    // or mixes it up with the stored 5, 6, is noticed.
    const QRect area(10, 20, 1600, 1000);
    // Maximised results from a stored 2 or from no stored state; 0, 1 and the unknown 7 give a
    // normal window. The bounds are decided apart from that: stored ones are used even when
    // maximised, and without them the work area is taken.
    const struct
    {
        const char *state; // nullptr: nothing stored
        bool bounds;       // stored bounds written
        QRect expected;
        bool maximised;
    } cases[] = {
        {nullptr, false, area, true},
        {"2", true, QRect(5, 6, 700, 500), true},
        {"1", true, QRect(5, 6, 700, 500), false}, // minimised starts normal
        {"0", false, area, false},
        {"7", true, QRect(5, 6, 700, 500), false},
    };
    for (const auto &c : cases) {
        // Otherwise the case "0", which stores no bounds, would find the 5, 6, 700, 500 of the
        // case before it.
        QFile::remove(platform::Registry::DefaultFilePath());
        if (c.state)
            WriteMyProfileString("Main", "WindowState", c.state);
        if (c.bounds) {
            WriteMyProfileString("Main", "WindowLeft", "5");
            WriteMyProfileString("Main", "WindowTop", "6");
            WriteMyProfileString("Main", "WindowWidth", "700");
            WriteMyProfileString("Main", "WindowHeight", "500");
        }
        const WindowPlacementPlan plan = PlanWindowPlacement(area);
        EXPECT_EQ(plan.bounds, c.expected) << (c.state ? c.state : "none");
        EXPECT_EQ(plan.maximised, c.maximised) << (c.state ? c.state : "none");
    }
}

TEST_F(StartUpSettingsTest, CopyModesCheckTheirItems)
{
    // Copy mode 0 checks the copy item, 1 the active route, 2 both and 9 neither. For Garmin, mode
    // 2 takes tracks from UseTracks, 5 has them on although UseTracks is 0, and 0 has them off
    // although it is 1. When tracks and waypoints would both be off, waypoints are checked and "1"
    // is written back.
    const struct
    {
        const char *copyMode, *garmin, *useTracks, *garminWP;
        bool copy, active, tracks, waypoints;
        const char *writtenWP;
    } cases[] = {
        {"0", "2", "1", "1", true, false, true, true, "1"},
        {"1", "0", "1", "1", false, true, false, true, "1"},
        {"2", "5", "0", "0", true, true, true, false, "0"},
        {"9", "2", "0", "0", false, false, false, true, "1"}, // neither Garmin item: waypoints
    };
    for (const auto &c : cases) {
        QFile::remove(platform::Registry::DefaultFilePath());
        WriteMyProfileString("Options", "CopyMode", c.copyMode);
        WriteMyProfileString("Options", "CopyModeGarmin", c.garmin);
        WriteMyProfileString("Options", "UseTracks", c.useTracks);
        WriteMyProfileString("Options", "CopyModeGarminWP", c.garminWP);
        // A new window for each case, because the checks below ask whether an item was set at all.
        RecordingWindow window;
        ApplyCopyModes(window);
        // The two TomTom items are judged by whether they were set, the two Garmin items by their
        // value, so those must be set in every case.
        EXPECT_EQ(window.checked.count("MM_TomTom_Copy") > 0, c.copy) << c.copyMode;
        EXPECT_EQ(window.checked.count("MM_TomTom_RouteActive_Save") > 0, c.active) << c.copyMode;
        EXPECT_EQ(window.checked.at("MM_Garmin_Copy_Tracks"), c.tracks) << c.garmin;
        EXPECT_EQ(window.checked.at("MM_Garmin_Copy_Waypoints"), c.waypoints) << c.garminWP;
        EXPECT_EQ(GetMyProfileString("Options", "CopyModeGarminWP", ""), c.writtenWP);
    }
}

// The provider window and the key dialog as a user who picks something.
class ChoosingPreferences : public ServicesPreferences
{
public:
    QString provider; // written to Google/UseGMaps; empty: the window is closed without a choice
    QString key;      // written to Google/APIKey; empty: left without a key
    void ShowFormSelectMap() override
    {
        // The base call records the request, which the test compares; only then is the setting
        // written, as if the user had chosen while the window was open.
        ServicesPreferences::ShowFormSelectMap();
        if (!provider.isEmpty())
            WriteMyProfileString("Google", "UseGMaps", provider);
    }
    void ShowFormGoogleAPI() override
    {
        // Works like the provider window: recorded first, then the key is stored unless it is
        // empty.
        ServicesPreferences::ShowFormGoogleAPI();
        if (!key.isEmpty())
            WriteMyProfileString("Google", "APIKey", key);
    }
};

TEST_F(StartUpSettingsTest, TheProviderRoadRestartsWithGoOnOnceAChoiceIsStored)
{
    // A missing provider or key ends this start in every case; the restart follows only when the
    // user supplied what was missing. In the first case UseOSM stays 0 although "0" was chosen,
    // because the new instance is the one to apply it. The stored 7 is treated like 1 and needs a
    // key too.
    const struct
    {
        const char *useGMaps; // nullptr: never chosen
        const char *storedKey;
        const char *chosen, *keyEntered;
        StartUpOutcome::Kind kind;
        bool restart;
        int useOSM;
        const char *asked;
    } cases[] = {
        {nullptr, "", "0", "", StartUpOutcome::End, true, 0, "ShowFormSelectMap()"},
        {nullptr, "", "", "", StartUpOutcome::End, false, 0, "ShowFormSelectMap()"},
        {"0", "", "", "", StartUpOutcome::Running, false, 1, ""},
        {"1", "k", "", "", StartUpOutcome::Running, false, 0, ""},
        {"7", "k", "", "", StartUpOutcome::Running, false, 0, ""},
        {"1", "", "", "", StartUpOutcome::End, false, 0, "ShowFormGoogleAPI()"},
        {"1", "", "", "new key", StartUpOutcome::End, true, 0, "ShowFormGoogleAPI()"},
    };
    for (const auto &c : cases) {
        // The case before stored a provider or key, which would send this one down another road.
        QFile::remove(platform::Registry::DefaultFilePath());
        if (c.useGMaps)
            WriteMyProfileString("Google", "UseGMaps", c.useGMaps);
        WriteMyProfileString("Google", "APIKey", c.storedKey);
        FormVexaState state;
        Services services;
        auto preferences = std::make_unique<ChoosingPreferences>();
        preferences->provider = c.chosen;
        preferences->key = c.keyEntered;
        services.Preferences.replace(std::move(preferences));
        RecordingServer server;
        StartUpEnvironment environment;
        QStringList restarts;
        environment.startNewInstance = [&](const QStringList &arguments) {
            restarts << arguments.join(' ');
            return true;
        };
        const QString name = QString(c.useGMaps ? c.useGMaps : "none") + "/" + c.storedKey;

        const StartUpOutcome outcome = ChooseMapProvider(state, services, server, environment, QString());
        EXPECT_EQ(outcome.kind, c.kind) << name.toStdString();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(restarts, c.restart ? QStringList{"/GoOn"} : QStringList()) << name.toStdString();
        EXPECT_EQ(state.UseOSM, c.useOSM) << name.toStdString();
        // The map names are replaced once when the start goes on with OpenStreetMap, and not at
        // all on any other road, so the count equals useOSM.
        EXPECT_EQ(server.replacements, c.useOSM) << name.toStdString();
        EXPECT_EQ(services.Preferences->calls.join(""), c.asked) << name.toStdString();
        // Asking for the key also leaves Google/Selecting at 1, whether or not a key is entered.
        if (QString(c.asked) == "ShowFormGoogleAPI()") {
            EXPECT_EQ(GetMyProfileString("Google", "Selecting", ""), "1");
        }
        // A start with a file restarts with it, so the new start opens it.
        if (c.restart) {
            restarts.clear();
            // The first call stored the choice, so a second one would simply go on without a
            // restart. The settings go back to where the case began; the preferences still give
            // the same answers.
            QFile::remove(platform::Registry::DefaultFilePath());
            if (c.useGMaps)
                WriteMyProfileString("Google", "UseGMaps", c.useGMaps);
            WriteMyProfileString("Google", "APIKey", c.storedKey);
            ChooseMapProvider(state, services, server, environment, "/home/me/Route.itn");
            // The file follows "/GoOn" as an argument of its own; the recorder joins the two with
            // a space.
            EXPECT_EQ(restarts, QStringList{"/GoOn /home/me/Route.itn"}) << name.toStdString();
        }
    }
}

// Two temporary folders play the parts: shared is the installation's folder, data the user's data
// folder. Both hold "Vexa_6.vxa" with different contents, which shows whether a take-over
// happened.
class VersionTakeOverTest : public StartUpSettingsTest
{
protected:
    void SetUp() override
    {
        // First, since it resets the settings and RemovableDevice. PadDocCaption needs the closing
        // slash because file names are appended to it directly.
        StartUpSettingsTest::SetUp();
        PadDocCaption = data.path() + "/";
        WriteBytes(shared.filePath("Vexa_6.vxa"), "new archive");
        // A file in a subfolder, to show that only the files directly in the installation's folder
        // are taken.
        QDir(shared.path()).mkdir("sub");
        WriteBytes(shared.filePath("sub/deep.txt"), "not taken");
        WriteBytes(data.filePath("Vexa_6.vxa"), "old archive");
    }
    void TearDown() override
    {
        // Both are globals and would otherwise leave later tests with a portable copy or a data
        // folder that is gone.
        RemovableDevice = 0;
        PadDocCaption.clear();
    }
    // Looks at the contents, because a file of this name is there before the take-over too.
    bool TakenOver() const { return ReadBytes(data.filePath("Vexa_6.vxa")) == "new archive"; }
    // An earlier start of that version took over already.
    static void Installed(const QString &version)
    {
        // With NewUpdate at "0" no take-over is requested, so only a difference in the version can
        // cause one.
        WriteMyProfileString("Main", "Version", version);
        WriteMyProfileString("Main", "NewUpdate", "0");
    }

    QTemporaryDir shared, data;
    FormVexaState state;
};

TEST_F(VersionTakeOverTest, FirstInstallationTakesOverWithoutAskingWhatIsNew)
{
    // Tag 2 marks a first installation. The files are taken and the version is stored, but
    // NewVersion stays unset, as a new user has no older version to compare with.
    state.NieuweVersie.Tag = 2;
    AndereVersieOverzetten(state, "6.1 (build 7)", shared.path(), false);
    EXPECT_TRUE(TakenOver());
    EXPECT_FALSE(QFileInfo::exists(data.filePath("sub")));
    EXPECT_EQ(GetMyProfileString("Main", "Version", ""), "6.1 (build 7)");
    EXPECT_EQ(GetMyProfileString("Main", "NewUpdate", ""), "0");
    EXPECT_EQ(GetMyProfileString("CheckUpdate", "NewVersion", "-"), "-");
    EXPECT_EQ(state.lblNewMessage.Tag, 1);
}

TEST_F(VersionTakeOverTest, AVersionChangeTakesOverAndAsksWhatIsNew)
{
    // From 6.0 to 6.1 with no take-over requested: the difference alone is enough, and NewVersion
    // becomes 1.
    Installed("6.0");
    AndereVersieOverzetten(state, "6.1", shared.path(), false);
    EXPECT_TRUE(TakenOver());
    EXPECT_EQ(GetMyProfileString("CheckUpdate", "NewVersion", ""), "1");
}

TEST_F(VersionTakeOverTest, WithoutTheSharedFolderTheTakeOverStaysDue)
{
    Installed("6.0");
    AndereVersieOverzetten(state, "6.1", data.filePath("missing"), false);
    EXPECT_FALSE(TakenOver());
    // The old version stays stored, so the next start sees the difference again and tries once
    // more.
    EXPECT_EQ(GetMyProfileString("Main", "Version", ""), "6.0");
    EXPECT_EQ(state.lblNewMessage.Tag, 1);
}

TEST_F(VersionTakeOverTest, TheSameVersionOrADeveloperBuildTakesNothingOver)
{
    Installed("6.0");
    // Equal versions give no reason to take over. In the next call the versions differ, but the
    // last argument marks a developer's build, which ignores that.
    AndereVersieOverzetten(state, "6.0", shared.path(), false);
    AndereVersieOverzetten(state, "6.1", shared.path(), true);
    EXPECT_FALSE(TakenOver());
    EXPECT_EQ(state.lblNewMessage.Tag, 0);
    // A requested take-over happens in a developer's build too.
    WriteMyProfileString("Main", "NewUpdate", "1");
    // The same call as the second one above except for NewUpdate, now "1": the request outweighs
    // the developer's build.
    AndereVersieOverzetten(state, "6.1", shared.path(), true);
    EXPECT_TRUE(TakenOver());
}

TEST_F(VersionTakeOverTest, APortableCopyNeverTakesOver)
{
    // The versions differ from nothing stored, which would count as a change for an installed
    // copy.
    RemovableDevice = 1;
    AndereVersieOverzetten(state, "6.1", shared.path(), false);
    EXPECT_FALSE(TakenOver());
    // The default is "-", so the empty result means that the key was written with an empty value
    // and is not missing.
    EXPECT_EQ(GetMyProfileString("Main", "Version", "-"), "");
    EXPECT_EQ(GetMyProfileString("Main", "NewUpdate", ""), "0");
    EXPECT_EQ(GetMyProfileString("CheckUpdate", "NewVersion", ""), "0");
}

} // namespace
