// Installing the chosen POI sets from a server on 127.0.0.1 (plain and
// https) onto a simulated TomTom drive, the cloud account, a folder and a
// Garmin over MTP, through the real navigator service: the counts, the
// reports, the checks of a download, the comparison with the navigator's
// copy, log-ons, the address probes and hostile names.
#include "ChosenSets.h"
#include "POIInstallation.h"
#include "POIsServices.h"
#include "SiteLogins.h"

#include "ChosenNavigator.h"
#include "FakeNavigatorService.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DriveTable.h"
#include "FormVexaState.h"
#include "NavigatorBackend.h"
#include "Services.h"
#include "Settings.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using Response = TestHttpServer::Response;

namespace {

// A download is judged by its content: this one, starting with 02, is accepted throughout, while
// one starting with 04 fails with code 5 below.
const QByteArray kPoiFile = QByteArray::fromHex("02") + QByteArray(20, 'p');

// The main window as far as the run reaches it: it records, and may press
// Cancel or Escape when the progress panel shows.
class PanelWindow : public ServicesMainWindow
{
public:
    // Set by a test before the run starts. Both are off by default, so a run goes through
    // undisturbed.
    bool pressCancel = false, pressEscape = false;
    QWidget anyWindow;
    // The base class call comes first so that the panel still appears in the recorded calls, which
    // the tests compare.
    void ShowProgressPanel(QWidget *window, const QString &title, int maximum) override
    {
        ServicesMainWindow::ShowProgressPanel(window, title, maximum);
        if (pressEscape) {
            // Pressed and let go, as a user does: a key left down would
            // count as held in every later test of the process.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent() delivers at once, so the key has been seen by the time the panel call
            // returns and before the first set is handled.
            QApplication::sendEvent(&anyWindow, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&anyWindow, &release);
        }
    }
    // Answers from the flag alone, so the reset of the cancel state at the start of a run does not
    // undo a Cancel set by the test.
    bool ProgressPanelCancelled() override { return pressCancel; }
};

class POIInstallationTest : public ::testing::Test
{
protected:
    // Builds the default world of the tests: drive E: with a TomTom whose current map is Europe, a
    // navigator pointed at that drive, and a main window that records calls. Tests that need
    // another target replace or redirect the navigator after this.
    void SetUp() override
    {
        // The slash at the end matters, since file names are appended to this global directly.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        // Passwords stay in memory, so a test neither reads nor changes the password store of the
        // machine it runs on.
        platform::InstallPasswordStore(SitePasswordUse(), platform::MakeMemoryPasswordStore());
        drives.add('E');
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        // CurrentMap decides the folder the sets go to; OnDrive() builds its paths on the same
        // name.
        drives.tomTomMarker('E', true, "TomTom GO", "CurrentMap=Europe\r\n");
        drives.file('E', "Europe/cline.dat", "map");
        auto n = std::make_unique<ChosenNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(dir.path() + "/mtp"));
        // The token names the device in use. Other tests clear it for no navigator or set it to
        // "PDA" for a handheld.
        n->token = "E:";
        services.Navigator.replace(std::move(n));
        auto m = std::make_unique<PanelWindow>();
        // The pointer is taken before ownership moves to the services, and stays valid as long as
        // they keep this window.
        main = m.get();
        services.MainWindow.replace(std::move(m));
        services.POIs.replace(std::make_unique<POIsServices>(state, services));
    }
    // These are globals of the process and outlive the fixture, so later tests would inherit them.
    void TearDown() override
    {
        platform::InstallPasswordStore(SitePasswordUse(), nullptr);
        lblGarminCaption.clear();
        PadDocCaption.clear();
    }

    // A ticked set served at path, installed as name.
    void Choose(const QString &path, const QString &name, const QString &image = QString())
    {
        // The address is the key of the entry and the name is what the file is called on the
        // navigator. An ASSERT in a helper leaves only the helper, so the calling test goes on
        // after a failure here.
        ChosenSet set;
        set.download = true;
        set.site = server.url("/");
        set.fileName = name;
        set.displayName = name;
        set.image = image;
        ASSERT_TRUE(WriteChosenSet(server.url(path), set));
    }
    // A menu run; the summary is answered No, the error question too.
    POIInstallResult Install(ScriptedDialogs &dialogs)
    {
        // Messages a test wants answered otherwise are registered with expectMessage() before
        // Install() is called.
        dialogs.answerAnyMessage(MsgBox::IdNo);
        POIInstallation run(state, services, nullptr);
        run.Run();
        return run.Result();
    }
    // The file starts with a UTF-8 byte order mark, removed here so that tests can compare the
    // text from its first letter.
    QString Errors() const { return QString::fromUtf8(ReadBytes(POIsErrorsFile())).remove(QChar(0xFEFF)); }
    QString OnDrive(const QString &path) const { return drives.root('E') + "/Europe/" + path; }

    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    TestHttpServer server;
    PanelWindow *main = nullptr;
};

TEST_F(POIInstallationTest, AChosenSetsFileWithoutSetsCountsNothing)
{
    // The file exists and downloading is switched on, but no set has a section. The run must still
    // go through its summary and report zeros.
    WriteBytes(ChosenSetsFile(), "[Main]\r\nDLPois=true\r\n");
    ScriptedDialogs dialogs;
    const POIInstallResult result = Install(dialogs);
    EXPECT_EQ(dialogs.messagesShown(),
              QStringList{"POI files to download and install: 0\r\n\r\nSuccessful: 0\r\nSkipped: 0 (already up to "
                          "date)\r\nNot successful: 0\r\n\r\nDo you want to see a full report?"});
    EXPECT_EQ(result.failed, 0);
    EXPECT_TRUE(state.LabelTomTom.Caption.isEmpty());
    // The order counts: the cancel state is reset before the panel shows, or a Cancel left from an
    // earlier run would end this one. With no sets the maximum is 0.
    EXPECT_THAT(main->calls.filter("ProgressPanel"),
                ElementsAre("ResetProgressPanelCancel()", "ShowProgressPanel(nil, Downloading and installing. "
                                                          "Please wait., 0)",
                            "HideProgressPanel()"));
}

TEST_F(POIInstallationTest, ASetIsInstalledWithItsIconAndTheReportListsIt)
{
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    server.route("/sets/cams.bmp", Response::ok("BM icon"));
    Choose("/sets/Cams.ov2", "Cams.ov2", server.url("/sets/cams.bmp"));
    ScriptedDialogs dialogs;
    // Answering Yes to the full report is what leads to the OpenLocalFile call checked below.
    dialogs.expectMessage("POI files to download and install: 1", MsgBox::IdYes);
    const POIInstallResult result = Install(dialogs);
    EXPECT_EQ(ReadBytes(OnDrive("Cams.ov2")), kPoiFile);
    // The icon takes the name of the set, not the name it has on the server, cams.bmp.
    EXPECT_EQ(ReadBytes(OnDrive("Cams.bmp")), "BM icon");
    EXPECT_EQ(result.installedSets, QStringList{"Cams.ov2"});
    EXPECT_EQ(ReadBytes(POIsReportFile()), "\xEF\xBB\xBFPOI files to download and install: 1\r\n\r\nSuccessful: 1\r\n"
                                           "Cams.ov2\r\n\r\nSkipped: 0 (already up to date)\r\n\r\nNot successful: "
                                           "0\r\n");
    EXPECT_EQ(main->calls.filter("OpenLocalFile"), QStringList{"OpenLocalFile(" + POIsReportFile() + ")"});
    // Only the reports stay in the data folder.
    EXPECT_THAT(QDir(PadDocCaption).entryList(QDir::Files), ElementsAre("DLPOIs.vxa", "POIsReport.txt"));
}

TEST_F(POIInstallationTest, BadDownloadsFailWithTheirCodeAndLeaveNothing)
{
    Response broken = Response::ok(kPoiFile);
    // The answer breaks off after four bytes, so the start of the body looks valid and only the
    // missing rest gives the failure away.
    broken.breakAfter = 4;
    // Each way to fail has its own code: 5 for a wrong first byte, 9 for an empty body, 4 for a
    // broken transfer and 3 when no address answers.
    const struct
    {
        const char *name;
        Response response;
        int code;
    } cases[] = {
        {"Four.ov2", Response::ok(QByteArray::fromHex("04") + "x"), 5},
        {"Empty.ov2", Response::ok(QByteArray()), 9},
        {"Broken.ov2", broken, 4},
        // Not found at any of the addresses probed.
        {"Gone.ov2", Response::withStatus(404), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sets of earlier passes would be tried again and the lists would hold
        // more than one name.
        ASSERT_TRUE(ClearChosenSets());
        server.route(QString("/sets/") + c.name, c.response);
        Choose(QString("/sets/") + c.name, c.name);
        ScriptedDialogs dialogs;
        const POIInstallResult result = Install(dialogs);
        EXPECT_EQ(result.failedSets, QStringList{c.name});
        EXPECT_EQ(Errors(), QString("Error\r\nFile: %1\r\nTarget: E:\\Europe\\\r\nError #%2: %3\r\n\r\n")
                                .arg(c.name)
                                .arg(c.code)
                                .arg(POIsErrorText(c.code)));
        // Neither the working copy in the data folder nor a file on the drive may remain, as a
        // partial set would look installed.
        EXPECT_FALSE(QFileInfo::exists(PadDocCaption + c.name));
        EXPECT_FALSE(QFileInfo::exists(OnDrive(c.name)));
    }
}

TEST_F(POIInstallationTest, TheSameFileOnTheDriveIsSkippedAndItsIconKept)
{
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    // The served icon is made available on purpose: the test shows that it is not even requested
    // when the set itself is unchanged.
    server.route("/sets/cams.bmp", Response::ok("BM new icon"));
    drives.file('E', "Europe/Cams.ov2", kPoiFile);
    Choose("/sets/Cams.ov2", "Cams.ov2", server.url("/sets/cams.bmp"));
    ScriptedDialogs dialogs;
    const POIInstallResult result = Install(dialogs);
    EXPECT_EQ(result.skippedSets, QStringList{"Cams.ov2"});
    // A skipped set is counted in upToDate and named in skippedSets; the two have to agree.
    EXPECT_EQ(result.upToDate, 1);
    EXPECT_FALSE(QFileInfo::exists(OnDrive("Cams.bmp")));
    EXPECT_TRUE(server.requestsFor("/sets/cams.bmp").isEmpty());
}

TEST_F(POIInstallationTest, ADownloadLineWithBlanksIsCountedAsItIsInstalled)
{
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Cams.ov2", "Cams.ov2");
    QByteArray text = ReadBytes(ChosenSetsFile());
    // Editing the file by hand puts blanks around the equals sign, a form that WriteChosenSet()
    // does not produce here.
    text.replace("Download=1", "Download = 1");
    WriteBytes(ChosenSetsFile(), text);
    ScriptedDialogs dialogs;
    const POIInstallResult result = Install(dialogs);
    // The number to do and the number installed must both accept the blanks. If only one did, the
    // summary would report a wrong number of failures.
    EXPECT_EQ(result.todo, 1);
    EXPECT_EQ(result.installed, 1);
    EXPECT_TRUE(dialogs.messagesShown().value(0).contains("Not successful: 0"));
}

TEST_F(POIInstallationTest, EscapeOrCancelBeforeTheFirstSetFailsEverything)
{
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Cams.ov2", "Cams.ov2");
    // Each pass sets one flag and clears the other, so Escape and Cancel are proved separately.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        main->pressEscape = escape;
        main->pressCancel = !escape;
        ScriptedDialogs dialogs;
        const POIInstallResult result = Install(dialogs);
        EXPECT_EQ(result.failed, 1);
        // The run stops before it reaches a set, so the failure has an empty name, and the error
        // entry shows [unknown] for both file and target.
        EXPECT_EQ(result.failedSets, QStringList{QString()});
        EXPECT_TRUE(dialogs.messagesShown().value(0).contains("Not successful: 1"));
        EXPECT_TRUE(Errors().contains("File: [unknown]\r\nTarget: [unknown]\r\nError #7: "));
        // Stopping this early must also mean that nothing was downloaded.
        EXPECT_TRUE(server.requestsFor("/sets/Cams.ov2").isEmpty());
    }
}

TEST_F(POIInstallationTest, TheCloudAccountNeverCountsASetAsUpToDate)
{
    class Cloud : public FakeNavigatorService
    {
    public:
        using FakeNavigatorService::FakeNavigatorService;
        // Reports the cloud account as the navigator found, whatever kinds of device the run asks
        // for.
        QString ZoekTomTom(bool, bool, bool, bool, bool) override { return "AND"; }
    };
    auto cloud = std::make_unique<Cloud>(dir.path() + "/pda", dir.path() + "/wpd", dir.path() + "/cloud");
    Cloud *nav = cloud.get();
    services.Navigator.replace(std::move(cloud));
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Cams.ov2", "Cams.ov2");
    // The second run offers the same bytes again. On a drive that would be a skip; here it must
    // count as installed once more.
    for (int run = 0; run < 2; ++run) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(Install(dialogs).installed, 1);
    }
    // Two equal entries, one per run, show that the file really was sent twice and not just
    // counted.
    EXPECT_EQ(nav->calls.filter("Nav4_Upload"), QStringList(2, "Nav4_Upload(Cams.ov2)"));
    EXPECT_EQ(ReadBytes(dir.path() + "/cloud/Cams.ov2"), kPoiFile);
}

TEST_F(POIInstallationTest, LogOnsGoInPercentEncodedAndNeverIntoTheReports)
{
    server.route("/members.ov2", [](const TestHttpServer::Request &request) {
        // The query is compared in its raw form. An ampersand in the password has to arrive as
        // %26; sent as it is, it would end the value after s3cr, and the server would answer 403.
        return request.query == "u=alice&p=s3cr%26t" ? Response::ok(kPoiFile) : Response::withStatus(403);
    });
    // The log-on is stored under the address of the site, the same address the chosen sets carry
    // as their site.
    ASSERT_TRUE(StoreSiteLogin(server.url("/"), "alice", "s3cr&t"));
    // Covers two more details: the placeholders work in either letter case, and &amp; in the
    // stored address stands for a plain ampersand.
    Choose("/members.ov2?u=%username%&amp;p=%PASSWORD%", "Members.ov2");
    server.route("/gone.ov2", Response::withStatus(404));
    // A set that fails although its address holds the password: an address copied into the error
    // report would expose it. It is built by hand because Choose() always sets a file name, which
    // this one lacks.
    ChosenSet gone;
    gone.download = true;
    gone.site = server.url("/");
    gone.displayName = "Gone.ov2";
    ASSERT_TRUE(WriteChosenSet(server.url("/gone.ov2?p=%password%"), gone));
    ScriptedDialogs dialogs;
    // Both questions are answered Yes so that the run goes through the report as well as the error
    // list.
    dialogs.expectMessage("Successful: 1", MsgBox::IdYes);
    dialogs.expectMessage("There were errors.", MsgBox::IdYes);
    const POIInstallResult result = Install(dialogs);
    EXPECT_EQ(result.installedSets, QStringList{"Members.ov2"});
    EXPECT_EQ(ReadBytes(OnDrive("Members.ov2")), kPoiFile);
    // Looking for the first letters only catches the password in both its plain and its
    // percent-encoded form.
    for (const QString &file : {POIsReportFile(), POIsErrorsFile()})
        EXPECT_FALSE(ReadBytes(file).contains("s3cr")) << file.toStdString();
    for (const QString &message : dialogs.messagesShown())
        EXPECT_FALSE(message.contains("s3cr"));
}

TEST_F(POIInstallationTest, AnAddressIsProbedAsWrittenThenInPercentFormThenAsSiteAndFileName)
{
    server.route("/files/Cams.ov2", Response::ok(kPoiFile));
    ChosenSet set;
    set.download = true;
    // The site folder differs from the folder in the address, so only the third attempt, site plus
    // file name, can find the file.
    set.site = server.url("/files/");
    set.fileName = "Cams.ov2";
    set.displayName = "Cams.ov2";
    ASSERT_TRUE(WriteChosenSet(server.url("/sets/Cams(1).ov2"), set));
    ScriptedDialogs dialogs;
    EXPECT_EQ(Install(dialogs).installed, 1);
    QStringList asked;
    for (const TestHttpServer::Request &request : server.requests())
        asked << QString::fromLatin1(request.target);
    // Only the first request for each address is kept, so repeated requests do not disturb the
    // order being checked.
    asked.removeDuplicates();
    EXPECT_THAT(asked, ElementsAre("/sets/Cams(1).ov2", "/sets/Cams%281%29.ov2", "/files/Cams.ov2"));
}

TEST_F(POIInstallationTest, AHostileNameWritesNothingOutsideItsFolder)
{
    server.route("/sets/x.ov2", Response::ok(kPoiFile));
    // The first name tries to climb out of the folder. The second is nothing but a step upwards
    // and leaves no usable file name.
    for (const char *name : {"../../x.ov2", ".."}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ClearChosenSets());
        Choose("/sets/x.ov2", name);
        ScriptedDialogs dialogs;
        const POIInstallResult result = Install(dialogs);
        // Either outcome is accepted for each name, but the set has to be accounted for exactly
        // once.
        EXPECT_EQ(result.installed + result.failed, 1);
    }
    // Places a climbing path could reach from the data folder or from the map folder on the drive.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x.ov2"));
    EXPECT_FALSE(QFileInfo::exists(drives.root('E') + "/x.ov2"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(drives.root('E')).path() + "/x.ov2"));
    // The separators turn into underscores, so ../../x.ov2 becomes one plain file name inside the
    // map folder.
    EXPECT_TRUE(QFileInfo::exists(OnDrive(".._.._x.ov2")));
    // The error file is read after the last pass, so it holds the entry for "..", which fails with
    // code 6 instead of being renamed.
    EXPECT_TRUE(Errors().contains("File: ..\r\n"));
    EXPECT_TRUE(Errors().contains("Error #6: "));
}

TEST_F(POIInstallationTest, WithoutANavigatorTheChosenFolderTakesTheSets)
{
    // An empty token means that no navigator is chosen. The cast relies on SetUp() having
    // installed a ChosenNavigator.
    static_cast<ChosenNavigator &>(*services.Navigator).token.clear();
    const QString folder = dir.path() + "/chosen/";
    QDir().mkpath(folder);
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Cams.ov2", "Cams.ov2");
    ScriptedDialogs dialogs;
    // Stands in for the user picking a folder: the dialog hands its answer back through
    // LabelCopyPOI, with the path in the caption, and returns 1 for OK.
    dialogs.expectModal("FormSavePOIsTo", [&](QObject *) {
        state.LabelCopyPOI.Tag = 1;
        state.LabelCopyPOI.Caption = folder;
        return 1;
    });
    EXPECT_EQ(Install(dialogs).installed, 1);
    EXPECT_EQ(ReadBytes(folder + "Cams.ov2"), kPoiFile);
    EXPECT_TRUE(state.LabelTomTom.Caption.isEmpty());
}

TEST_F(POIInstallationTest, AHandheldGetsTheSetInItsMapAndKnowsItTheSecondTime)
{
    SimulatedHandheld handheld;
    // The handheld keeps its current map in this file, as the drive does in its marker file, so
    // the set should land in the Europe folder of the card.
    handheld.addFile("\\Storage Card\\ttnavigator.bif", "[TomTom NAVIGATOR]\r\nCurrentMap=Europe\r\n");
    handheld.addFile("\\Storage Card\\Europe\\cline.dat", "map");
    // Both settings name the storage card, with a backslash at the end.
    state.StorageCardPOI = state.MyStorageCardFolder = "\\Storage Card\\";
    static_cast<ChosenNavigator &>(*services.Navigator).token = "PDA";
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    server.route("/sets/cams.bmp", Response::ok("BM icon"));
    Choose("/sets/Cams.ov2", "Cams.ov2", server.url("/sets/cams.bmp"));
    ScriptedDialogs first;
    EXPECT_EQ(Install(first).installed, 1);
    EXPECT_EQ(ReadBytes(handheld.local("\\Storage Card\\Europe\\Cams.ov2")), kPoiFile);
    EXPECT_EQ(ReadBytes(handheld.local("\\Storage Card\\Europe\\Cams.bmp")), "BM icon");
    ScriptedDialogs second;
    // The second run compares the download with the copy on the handheld, finds the same bytes and
    // skips the set.
    EXPECT_EQ(Install(second).skippedSets, QStringList{"Cams.ov2"});
}

TEST_F(POIInstallationTest, AChooserRunEndsAtOnceWhenItsNavigatorIsGone)
{
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Cams.ov2", "Cams.ov2");
    // A preset target makes this a chooser run: Tag is 1 and the caption names the navigator. Such
    // a run does not look for another navigator when this one is missing.
    state.LabelTomTom.Tag = 1;
    state.LabelTomTom.Caption = "PDA"; // no handheld answers
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Your TomTom cannot be found!\r\nMake sure it is properly attached to\r\nyour computer "
                          "and try again!",
                          MsgBox::IdOk);
    // Run directly instead of through Install(), whose answer to any message could hide one that
    // is not expected.
    POIInstallation run(state, services, nullptr);
    run.Run();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(server.requests().isEmpty());
    // The chooser's target is left as it was, whereas the menu runs above end with an empty
    // caption.
    EXPECT_EQ(state.LabelTomTom.Caption, "PDA");
}

TEST_F(POIInstallationTest, TomTomHomeGetsAPackagePerSet)
{
    const QString download = dir.path() + "/home/";
    QDir().mkpath(download);
    // The target below is this same folder with a star in front, which stands for TomTom HOME
    // rather than a plain folder.
    WriteMyProfileString("TTHOME", "DownloadFolder", download);
    server.route("/sets/Speed cams.ov2", Response::ok(kPoiFile));
    Choose("/sets/Speed cams.ov2", "Speed cams.ov2");
    state.LabelTomTom.Tag = 1;
    state.LabelTomTom.Caption = "*" + download;
    state.LabelCopyPOI.Tag = 2;
    ScriptedDialogs dialogs;
    // The summary has no line for skipped sets here.
    dialogs.expectMessage("POI files to download and install: 1\r\n\r\nSuccessful: 1\r\nNot successful: 0",
                          MsgBox::IdNo);
    POIInstallation run(state, services, nullptr);
    run.Run();
    // The fixture does not clear this setting, so it is emptied before the checks to keep it from
    // later tests.
    WriteMyProfileString("TTHOME", "DownloadFolder", "");
    EXPECT_TRUE(dialogs.allConsumed());
    // The blank in the name becomes an underscore in the folder and in both files of the package.
    EXPECT_TRUE(QFileInfo(download + "Vexa/Speed_cams/Speed_cams.zip").isFile());
    EXPECT_TRUE(QFileInfo(download + "Vexa/Speed_cams/Speed_cams.toc").isFile());
    EXPECT_FALSE(QFileInfo::exists(download + "Speed cams.ov2"));
    EXPECT_EQ(state.LabelTomTom.Caption, "*" + download);
}

// --- https -------------------------------------------------------------------

class SecurePOIInstallationTest : public POIInstallationTest
{
protected:
    void SetUp() override
    {
        // The base comes first, so the fixture is complete even when the test is skipped below and
        // TearDown() still runs.
        POIInstallationTest::SetUp();
        // A skip returns from here before saved is filled. TearDown() tests the same condition, so
        // it does not put an empty configuration in place of the default.
        if (!Certificate().isValid())
            GTEST_SKIP() << Certificate().error.toStdString();
        // The default configuration applies to the whole process. The test certificate is added to
        // a copy, and the saved one is put back afterwards.
        saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration config = saved;
        config.addCaCertificate(Certificate().certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }
    void TearDown() override
    {
        // Mirrors the check in SetUp(): the configuration is restored only where it was changed.
        if (Certificate().isValid())
            QSslConfiguration::setDefaultConfiguration(saved);
        POIInstallationTest::TearDown();
    }
    // Made on first use and then shared by all callers, so the server presents the same
    // certificate that was added to the configuration, and the address passed to the server stays
    // valid.
    static const TestCertificate &Certificate()
    {
        static const TestCertificate made = MakeTestCertificate();
        return made;
    }
    QSslConfiguration saved;
};

TEST_F(SecurePOIInstallationTest, ASetOfTheWebsiteIsFetchedOverHttpsFromItsSecurePath)
{
    TestHttpServer secure(&Certificate());
    secure.route("/poidata/Cams.ov2", Response::ok(kPoiFile));
    secure.route("/poidata/cams.bmp", Response::ok("BM icon"));
    QString website = secure.url("/");
    // The sets are listed with http addresses although this server speaks https. Only /poidata/
    // has routes, so the test passes only if both the scheme and the path are changed.
    website.replace("https://", "http://");
    state.lblInternetPagina.Caption = website;
    ChosenSet set;
    set.download = true;
    set.site = website + "poi_/";
    set.displayName = "Cams.ov2";
    // The icon address has to go through the same change as the address of the set.
    set.image = website + "poi_/cams.bmp";
    ASSERT_TRUE(WriteChosenSet(website + "poi_/Cams.ov2", set));
    ScriptedDialogs dialogs;
    EXPECT_EQ(Install(dialogs).installed, 1);
    EXPECT_EQ(ReadBytes(OnDrive("Cams.ov2")), kPoiFile);
    EXPECT_EQ(ReadBytes(OnDrive("Cams.bmp")), "BM icon");
}

// --- Garmin --------------------------------------------------------------------

// The POI reader and the Garmin writer as far as the conversion needs them.
class PoiReader : public ServicesRouteFiles
{
public:
    // Returns one fixed point whatever the file holds, so the text arriving on the device can be
    // followed from here through the writer.
    bool ImportPOI2(const QString &file, QStringList *names, QStringList *lines, TFormMaps *) override
    {
        record("ImportPOI2", QFileInfo(file).fileName());
        *names = {"Cam"};
        *lines = {"512345|5212345|Cam|0|"};
        return true;
    }
};
class GpiWriter : public ServicesFormats
{
public:
    QByteArray icon;
    // Only .gpi is handled here; any other format goes to the base class. The caption of the first
    // point is written into the file, which lets the test recognise the reader's line on the
    // device.
    bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how) override
    {
        if (qstrcmp(format.ending, ".gpi") != 0)
            return ServicesFormats::Write(format, file, how);
        const TListView *points = how.points;
        record("SaveGPI", QFileInfo(file).fileName(), how.documentIcon, points->Count());
        // The icon is read at the moment of writing, since this is when the writer needs it in
        // place; the test looks at the kept copy after the run.
        icon = ReadBytes(PadDocCaption + "Garmin/MyGPI.bmp");
        WriteBytes(file, "GPI " + points->Items(0).Caption.toUtf8());
        return true;
    }
};
class MtpGarmin : public ChosenNavigator
{
public:
    using ChosenNavigator::ChosenNavigator;
    // Fixed, so that the run takes the Garmin path without detecting a real device.
    int CurrentGarminMode() override { return 1; }
};

TEST_F(POIInstallationTest, AGarminOverMtpGetsAGpiWithTheSetsIcon)
{
    const QString id = "usb#vid_091e&pid_0003&mtp#garmin#";
    SimulatedMtpDevices devices;
    const QString garmin = devices.addDevice("garmin", id, "Garmin Zumo", {"Internal Storage"});
    devices.addFolder(garmin, "Internal Storage/Garmin/POI/Vexa");
    services.Navigator.replace(
        std::make_unique<MtpGarmin>(state, services, std::make_unique<FolderPortableBackend>(devices.root())));
    // Ties the run to the simulated device: the same id was given to addDevice(). The global is
    // cleared in TearDown().
    lblGarminCaption = id;
    // The folder on the device in the form the settings use, with backslashes at both ends; it
    // names the folder created above.
    state.GarminGPIFolder = "\\Internal Storage\\Garmin\\POI\\Vexa\\";
    services.RouteFiles.replace(std::make_unique<PoiReader>());
    auto writer = std::make_unique<GpiWriter>();
    // A plain pointer to an object that Formats owns from the next line on, so it may be used only
    // until Formats gets another service further down.
    GpiWriter *gpi = writer.get();
    services.Formats.replace(std::move(writer));
    server.route("/sets/Cams.ov2", Response::ok(kPoiFile));
    server.route("/sets/cams.bmp", Response::ok("BM icon"));
    Choose("/sets/Cams.ov2", "Cams.ov2", server.url("/sets/cams.bmp"));

    ScriptedDialogs dialogs;
    const POIInstallResult result = Install(dialogs);
    EXPECT_EQ(result.installed, 1);
    // As with TomTom HOME, the summary for this target has no line for skipped sets.
    EXPECT_FALSE(dialogs.messagesShown().value(0).contains("Skipped"));
    EXPECT_EQ(gpi->icon, "BM icon");
    // The set keeps its name but changes its ending, as the device receives the converted file and
    // not the .ov2.
    EXPECT_EQ(devices.fileBytes(garmin, "Internal Storage/Garmin/POI/Vexa/Cams.gpi"), "GPI 512345|5212345|Cam|0|");
    // Both the download and the converted file are working copies and must be gone from the data
    // folder after the transfer.
    EXPECT_TRUE(QDir(PadDocCaption).entryList({"*.gpi", "*.ov2"}, QDir::Files).isEmpty());

    // Without a Garmin writer the set is not copied.
    services.Formats.replace(std::make_unique<ServicesFormats>());
    ScriptedDialogs again;
    again.expectMessage("is not available in this version.", MsgBox::IdOk);
    // The same set that was installed a moment ago now fails, with code 6, because it cannot be
    // converted.
    EXPECT_EQ(Install(again).failed, 1);
    EXPECT_TRUE(Errors().contains("Error #6: "));
}

TEST(POIInstallationTexts, AnErrorEntryReadsWhole)
{
    // Compared whole, including the blank line at the end that separates one entry from the next
    // in the error file.
    EXPECT_EQ(POIsErrorEntry("Cams.ov2", "E:\\Europe\\", 3),
              "Error\r\nFile: Cams.ov2\r\nTarget: E:\\Europe\\\r\nError #3: The URL is invalid. Is your internet "
              "connection OK? Is there a firewall that is obstructing Vexa?\r\n\r\n");
    // A code without a text of its own gets this general one, so an entry is not left without an
    // explanation.
    EXPECT_EQ(POIsErrorText(8), "Unknown Error");
}

TEST(POIInstallationTexts, SecureSetsMoveToThePoidataPathOverHttps)
{
    // Only the /poi_/ directly after the site is replaced; a later one in the path stays. The site
    // matches in either letter case and keeps its spelling, while the scheme becomes a lower-case
    // https. An address of another site is left alone.
    const struct
    {
        const char *address;
        const char *moved; // empty: unchanged
    } cases[] = {
        {"http://site.example/poi_/a/poi_/x.ov2", "https://site.example/poidata/a/poi_/x.ov2"},
        {"HTTP://SITE.example/POI_/x.ov2", "https://SITE.example/poidata/x.ov2"},
        {"http://other.example/poi_/x.ov2", ""},
    };
    for (const auto &c : cases) {
        bool moved = false;
        const QString result = SecureSetAddress(c.address, "http://site.example/", &moved);
        // The flag must agree with the result: it stays false exactly where the address comes back
        // unchanged.
        EXPECT_EQ(moved, *c.moved != 0) << c.address;
        EXPECT_EQ(result, *c.moved ? c.moved : c.address);
    }
}

} // namespace
