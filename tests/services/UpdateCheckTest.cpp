// The update check: the version texts, the server's version page, the check
// from the menu and from the weekly timer against a server on 127.0.0.1, the
// stick installations, the offer and the download window.
#include "OnlineFixture.h"
#include "StickLayout.h"
#include "UpdateCheck.h"
#include "ui/FormDownload.h"
#include "ui/FormUpdate.h"

#include "InetFile.h"
#include "UpdateDownload.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// UpdateAvailable answers 1 when the server's version is newer, 2 when the running one is the same
// or newer, and 3 when the two cannot be compared, as with an empty text, a text without a dot or
// an unknown running version.
TEST(UpdateVersions, ServerTextAgainstTheRunningVersion)
{
    const FileVersion v3951{3, 9, 5, 1}, v3952{3, 9, 5, 2}, v4{4, 0, 0, 0}, v3940{3, 9, 4, 0};
    const struct
    {
        const char *text;
        FileVersion running;
        int expected;
    } cases[] = {
        {"3.9.5.2", v3951, 1}, {"3.9.5.2", v3952, 2}, {"3.9.5.2", v4, 2},
        {"3.95", v3940, 1},    {"3.95", {3, 9, 5, 0}, 2},
        // One digit a field: "3.10" is 3.1.0.0, older than 3.9.
        {"3.10", v3940, 2},    {"3.10", {3, 0, 9, 9}, 1},
        {"3952", v3951, 3},    {"", v3951, 3},
        // The build is no number: 3.9.5.0.
        {"3.9.5.2<br", v3951, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateAvailable(c.text, c.running), c.expected) << c.text;
    EXPECT_EQ(UpdateAvailable("3.9.5.2", std::nullopt), 3);
    EXPECT_EQ(VersionOfServerText("3.10"), (FileVersion{3, 1, 0, 0}));
    EXPECT_EQ(VersionOfServerText("3.95"), (FileVersion{3, 9, 5, 0}));
    // A first field that is no number reads as 1, while the digits after the dot are still spread
    // over the remaining fields: 9, 5 and 2.
    EXPECT_EQ(VersionOfServerText("x.952"), (FileVersion{1, 9, 5, 2}));
}

TEST(UpdateVersions, PageTextLosesTagsAndLineBreaks)
{
    const struct
    {
        // A tag is removed only when it is closed. The unfinished "<br" stays in the text and
        // later spoils the build field, which then reads as 0.
        const char *page, *version;
    } cases[] = {
        {"<b>3.9.5.2</b>\r\n", "3.9.5.2"},
        {"<html><body>\r\n <p>3.952</p>\n</body></html>", "3.952"},
        {"3.9.5.2<br", "3.9.5.2<br"},
        {"<i>3.9</i>.5<br", "3.9.5<br"},
        // What a browser does not show is no part of the version.
        {"<html><head><title>v2.0</title><script>var v='9.9';</script></head><!-- 8.8 --><body><b>3.952</b>", "3.952"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VersionOfPageText(c.page), c.version) << c.page;
}

TEST(UpdateVersions, TheProgramsOwnVersionInItsForms)
{
    const FileVersion v{3, 9, 5, 2};
    // The last flag gives the bare number with the build added, 3.952; without it the word comes
    // first and the build is left out. The middle flag picks the capital letter of that word.
    EXPECT_EQ(VersionText(v, false, true), "3.952");
    EXPECT_EQ(VersionText(v, true, false), "Version 3.95");
    EXPECT_EQ(VersionText(v, false, false), "version 3.95");
    EXPECT_EQ(VersionText(std::nullopt, true, true), "");
    EXPECT_EQ(GetThisFileVersion(QCoreApplication::applicationFilePath()), CompiledVersion());
    EXPECT_EQ(GetThisFileVersion("/bin/sh"), std::nullopt) << "other programs carry no version here";
    EXPECT_FALSE(GetMyVersion(true, false).isEmpty());
}

class UpdateCheck : public OnlineFixture
{
protected:
    // The update state is shared by the whole process, so it is put back to Idle for the next
    // test.
    ~UpdateCheck() override { SetUpdateState(UpdateState::Idle); }
    QObject timer{nullptr};
    void check(bool fromTimer)
    {
        timer.setObjectName("TimerCheckUpdate");
        QObject menu;
        services.Online->CheckForUpdates(fromTimer ? &timer : &menu);
    }
};

TEST_F(UpdateCheck, AVersionPageWithBomAndTagsIsReadAndDeleted)
{
    const QString page = PadDocCaption + "version.html";
    // The page starts with the three bytes of a UTF-8 byte order mark; left in, they would stand
    // before the 3 and the first field would be no number.
    WriteBytes(page, "\xEF\xBB\xBF<b>3.9.5.2</b>\r\n");
    EXPECT_EQ(GetNewVersionInfo(page), "3.9.5.2");
    EXPECT_FALSE(QFile::exists(page));
}

// A macro and not a function, because the version is joined with the neighbouring literals at
// compile time; the argument must itself be a string literal. The title holds the word "version",
// which must not reach the version text.
#define TITLED_VERSION_PAGE(version)                                                                          \
    "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Vexa version</title></head>\n<body><b>" version \
    "</b>\n</body>\n</html>\n"

TEST_F(UpdateCheck, MenuAndWeeklyCheckTellWhatTheServerAnswered)
{
    // Failures are reported to the menu and the timer alike, and so is a newer version. The
    // difference is the up-to-date answer, which the weekly check keeps to itself.
    const struct
    {
        int status;
        const char *page;
        bool fromTimer;
        const char *message; // nullptr: none
        bool offered;
    } cases[] = {
        {404, "", false, "Could not check for updates", false},
        {404, "", true, "Could not check for updates", false},
        {200, "<b>0.0.1.0</b>", false, "You already have the most recent version", false},
        {200, "<b>0.0.1.0</b>", true, nullptr, false},
        {200, "no version", true, "Could not check for updates", false},
        {200, "<b>9.9.9.9</b>\r\n", false, nullptr, true},
        {200, "<b>9.9.9.9</b>\r\n", true, nullptr, true},
        // The page as the server writes it, titled; this program is 0.1.0.0.
        {200, TITLED_VERSION_PAGE("0.1.0.0"), false, "You already have the most recent version", false},
        {200, TITLED_VERSION_PAGE("0.0.9.0"), false, "You already have the most recent version", false},
        {200, TITLED_VERSION_PAGE("0.1.0.1"), false, nullptr, true},
    };
    ASSERT_EQ(CompiledVersion(), (FileVersion{0, 1, 0, 0}));
    for (const auto &c : cases) {
        server.route("/update/version0_x64.html", c.status == 200 ? TestHttpServer::Response::ok(c.page, "text/html")
                                                                  : TestHttpServer::Response::withStatus(c.status));
        if (c.message)
            dialogs.expectMessage(c.message, MsgBox::IdOk);
        bool offered = false;
        // The dialog is scripted before the check, which opens it and waits for it. Rejecting it
        // ends the check without a download, and the flag is captured by reference because the
        // handler runs within this round.
        if (c.offered)
            dialogs.expectModal("FormUpdate", [&offered](QObject *o) {
                offered = true;
                static_cast<QDialog *>(o)->reject();
                return int(QDialog::Rejected);
            });
        // Forgets the requests of earlier rounds, so that the count of 1 below belongs to this
        // case.
        server.clearRequests();
        check(c.fromTimer);
        EXPECT_EQ(server.requestsFor("/update/version0_x64.html").size(), 1) << "the page is asked for once";
        EXPECT_EQ(offered, c.offered) << c.page << c.fromTimer;
        EXPECT_FALSE(QFile::exists(PadDocCaption + "version.html"));
    }
}

// The online services of a copy on a drive that is a stick installation.
class StickOnline : public HelpAndOnlineServices
{
public:
    using HelpAndOnlineServices::HelpAndOnlineServices;
    // Ignores the path and answers from the flag, so one test can switch between both cases
    // without laying out a drive.
    bool IsUSBStickVexa(const QString &) override { return stick; }
    bool stick = false;
};

TEST_F(UpdateCheck, APortableCopyChecksOnlyOnAStickAndIsRepairedThroughThePage)
{
    auto service = std::make_unique<StickOnline>(state, services);
    // The reference is taken before the pointer is moved away; services owns the object from then
    // on and keeps it alive for the test.
    StickOnline &stickOnline = *service;
    services.Online.replace(std::move(service));
    RemovableDevice = 1;
    // A version that an ordinary copy would be offered in FormUpdate. Here no dialog is scripted,
    // since a stick installation gets the repair page opened instead.
    server.route("/update/version0_x64.html", TestHttpServer::Response::ok("9.9.9.9", "text/html"));
    check(false);
    EXPECT_TRUE(server.requests().isEmpty()) << "no stick installation: nothing is asked";

    stickOnline.stick = true;
    check(false);
    EXPECT_EQ(main->opened, QStringList{server.url("/update/update/VexaUpdateAndRepair.html")});
}

TEST_F(UpdateCheck, StickInstallationsAreKnownByTheirMarks)
{
    const struct
    {
        const char *name;
        int layout; // 0 none, 1 ours, 2 Windows
        bool stick;
    } cases[] = {{"ours", 1, true}, {"windows", 2, true}, {"neither", 0, false}};
    for (const auto &c : cases) {
        const QString root = folder.path() + "/" + c.name;
        QDir().mkpath(root);
        // Layout 0 leaves the folder empty, which is the case that must not count as a stick.
        if (c.layout)
            LayOutStick(root, c.layout == 2);
        EXPECT_EQ(IsUSBStickVexa(root), c.stick) << c.name;
        EXPECT_EQ(IsUSBStickVexa(root + "/"), c.stick) << c.name;
    }
    const QString noIcon = folder.path() + "/noicon";
    LayOutStick(noIcon);
    // Takes one mark out of an otherwise complete layout: without the icon the folder is no longer
    // known as a stick.
    QFile::remove(noIcon + "/" + kStickIconMark);
    EXPECT_FALSE(IsUSBStickVexa(noIcon));
    EXPECT_FALSE(IsUSBStickVexa("E"));
    EXPECT_FALSE(IsUSBStickVexa(""));
}

TEST_F(UpdateCheck, TheOfferMirrorsTheStateAndClosesPreferencesAndTheMainWindow)
{
    // Starts from a state other than Idle, otherwise the reset by the window's constructor could
    // not be seen.
    SetUpdateState(UpdateState::Cancelled);
    QWidget mainWindow;
    mainWindow.setObjectName("FormVexa");
    // Entered under its object name, so the offer can find and close this window in place of the
    // real main one.
    main->components["FormVexa"] = &mainWindow;
    QDialog preferences;
    preferences.setObjectName("FormOptions");
    mainWindow.show();
    preferences.show();
    state.BezigMetVoorkeuren = 1;

    TFormUpdate offer(state, services);
    EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle) << "creation resets the state";
    EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", ""), "0");
    EXPECT_TRUE(offer.RadioButton1->isChecked());
    offer.Button1->click();
    // Button1 acts on the preselected first choice. The state and the stored DoUpdate value have
    // to change together, here from Idle and "0" to InstallRequested and "1".
    EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::InstallRequested);
    EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", ""), "1");
    EXPECT_FALSE(preferences.isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_TRUE(main->opened.isEmpty());
}

TEST_F(UpdateCheck, NoOpensTheShopOrTheWebsiteAndCancelChangesNothing)
{
    // With a shop address the No choice opens the shop; with an empty one it falls back to the
    // website.
    for (const char *shop : {"https://shop.vexa-route.example/buy", ""}) {
        WebShop0 = shop;
        main->opened.clear();
        TFormUpdate offer(state, services);
        offer.RadioButton2->setChecked(true);
        offer.Button1->click();
        EXPECT_EQ(main->opened, QStringList{*shop ? QString(shop) : "https://www.vexa-route.example"});
        EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle);
    }
    main->opened.clear();
    TFormUpdate offer(state, services);
    offer.Button2->click();
    EXPECT_EQ(offer.result(), QDialog::Rejected);
    EXPECT_TRUE(main->opened.isEmpty());
    EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle);
}

TEST_F(UpdateCheck, CancelInTheDownloadWindowStopsTheDownloadAndLeavesNoFile)
{
    TestHttpServer::Response slow = TestHttpServer::Response::ok(QByteArray(64 * 1024, 'x'), "application/octet-stream");
    // The 64 KiB body goes out in 16 pieces, so the bar can move while most of the data is still
    // to come and Cancel meets a running download.
    slow.pieceSize = 4096;
    server.route("/setup.bin", slow);
    SetUpdateState(UpdateState::Downloading);
    online.ShowFormDownload();
    TFormDownload *window = online.DownloadForm();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The user presses Cancel as soon as the bar moves.
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, window->Button1, &QPushButton::click,
                     Qt::SingleShotConnection);
    const QString local = PadDocCaption + "setup.bin";
    EXPECT_FALSE(GetMyInetFile(server.url("/setup.bin"), local));
    // The bar counts in steps of 110 bytes: 65536 / 110 gives 595 in whole numbers.
    EXPECT_EQ(window->ProgressBar1->maximum(), 64 * 1024 / 110);
    // The pieces already received must not stay behind as a file that looks like a finished setup.
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_EQ(CurrentUpdateDownload().DoUpdate(), UpdateState::Idle);
    EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", ""), "0");
    online.CloseFormDownload();
    EXPECT_EQ(online.DownloadForm(), nullptr);
}

} // namespace
