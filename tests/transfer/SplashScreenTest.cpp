// The splash screen: the bitmap chosen by the navigator's model, its
// download from the website (the repository's own bitmaps served by the test
// server), the checks of the download, the earlier bitmaps kept under
// numbered names, and the failures that leave the drive as it was.

#include "SplashScreen.h"
#include "ui/FormSplashScreen.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DriveTable.h"
#include "ScriptedDialogs.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "TomTomMarkers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The navigator search answers a token; the drive's files are reached through
// the drives of the run (the simulated ones) and read as the device layer
// reads them.
class SplashNavigator : public ServicesNavigator
{
public:
    // What the next search returns: "E:" from SetUp, a navigator code such as "NAV", or empty for
    // no navigator. Tests change it between calls.
    QString token;
    QString ZoekTomTom(bool allowPDA, bool raiseMessage, bool findSDCard, bool showBusy, bool doNav4Only) override
    {
        // The base call is made for its record in calls, which the menu test compares; its own
        // result is dropped in favour of token.
        ServicesNavigator::ZoekTomTom(allowPDA, raiseMessage, findSDCard, showBusy, doNav4Only);
        return token;
    }
    // The leading :: is needed here and in GetTomProfileString: without it the name finds this
    // method first and the call recurses without end.
    QString DriveLocalPath(const QString &drivePath) override { return ::DriveLocalPath(drivePath); }
    QString GetTomProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file) override
    {
        return ::GetTomProfileString(section, key, defaultValue, file);
    }
};

// A whole 24-bit bitmap of exactly size bytes (header included), its pixels
// a filler byte.
QByteArray Bitmap(qint64 size, char filler = 'x')
{
    // The size must be at least 6, as the signature takes bytes 0 and 1 and the length field bytes
    // 2 to 5. The remaining header fields stay filler, so such a bitmap has no sensible width or
    // height.
    QByteArray bytes(size, filler);
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian(quint32(size), bytes.data() + 2);
    return bytes;
}

// A file that cannot be opened reads as "(missing)", so a comparison tells it apart from an
// existing empty file and the failure message shows which it was.
QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Each test gets a fresh data folder, a simulated drive E:, a server and scripted dialogs. The
// installer is reached through state and services alone, so a test steers it by changing the
// token, the model on the drive, the page address or the served answers.
class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // PadDocCaption is a global used as a path prefix, hence the closing slash. It outlives
        // the fixture, so TearDown empties it before the temporary folder is deleted.
        PadDocCaption = data.path() + '/';
        drives.add(u'E');
        auto nav = std::make_unique<SplashNavigator>();
        // The plain pointer is taken before the move, since nav is empty afterwards. Services owns
        // the object; navigator is valid only until that service is replaced or destroyed.
        navigator = nav.get();
        navigator->token = "E:";
        services.Navigator.replace(std::move(nav));
        server.serveFolder("/krux/", VEXA_SPLASH_FOLDER);
        // The bitmap's name is appended to this address, so the closing slash matters: "/site/"
        // and "splash.bmp" give the "/site/splash.bmp" routed in a later test.
        state.lblInternetPagina.Caption = server.url("/krux/");
    }
    void TearDown() override { PadDocCaption.clear(); }

    void Model(const QByteArray &model, const QByteArray &linuxVersion = "0")
    {
        // Writes the marker as CRLF-ended key=value lines. The version is passed as text, and the
        // default "0" stays below the 1000001 at which a RIDER changes kind.
        drives.tomTomMarker(u'E', true, "TomTom", "DeviceVersionHW=" + model + "\r\nLinuxVersion=" + linuxVersion + "\r\n");
    }
    QString Root() const { return drives.root(u'E'); }
    QByteArray Served(const QString &name) const { return ReadFileBytes(QString(VEXA_SPLASH_FOLDER) + '/' + name); }
    // Sorted by name, so tests can compare the whole list in order. The filter ignores case, so a
    // file ending in .BMP is listed too.
    QStringList Bitmaps() const { return QDir(Root()).entryList({"*.bmp"}, QDir::Files, QDir::Name); }
    // Hidden files count as well, so an empty list shows that no partial download stayed behind
    // under a dotted name.
    QStringList DataLeft() const { return QDir(data.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir data;
    SimulatedDrives drives;
    TestHttpServer server;
    ScriptedDialogs dialogs;
    FormVexaState state;
    Services services;
    SplashNavigator *navigator = nullptr;
};

TEST(SplashKind, ChosenByModel)
{
    // Kind 1 is served as splash.bmp, 2 as splashw.bmp and 3 as splashw_r.bmp; 0 means no bitmap.
    // The RIDER rows pin the border: 1000000 still gives 1, 1000001 gives 3.
    const struct
    {
        const char *model;
        int linuxVersion, kind;
    } cases[] = {
        {"TomTom RIDER", 1000001, 3}, {"TomTom RIDER", 1000000, 1}, {"TomTom ONE", 0, 1},
        {"TomTom ONE XL", 0, 2},      {"TomTom GO 510", 0, 2},      {"TomTom GO 500", 0, 1},
        {"GO 300", 0, 1},             {"Rider GO", 1000001, 2},     {"TomTom", 0, 0},
        {"", 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplashKindFor(c.model, c.linuxVersion), c.kind) << c.model << ' ' << c.linuxVersion;
}

TEST(SplashKind, ServedBitmapsAreWholeAndOfTheirSize)
{
    const struct
    {
        const char *name;
        int width, height;
    } bitmaps[] = {{"splash.bmp", 320, 240}, {"splashw.bmp", 480, 272}, {"splashw_r.bmp", 480, 272}};
    for (const auto &b : bitmaps) {
        const QByteArray bytes = ReadFileBytes(QString(VEXA_SPLASH_FOLDER) + '/' + b.name);
        EXPECT_TRUE(IsSplashBitmap(bytes)) << b.name;
        // In a bitmap header the width is at offset 18, the height at 22, both signed 32-bit, and
        // the bits per pixel at 28 in 16 bits, all little-endian.
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 18), b.width) << b.name;
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), b.height) << b.name;
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24) << b.name;
    }
}

// The download button: the model on the drive picks the bitmap and its name
// on the device.
TEST_F(SplashScreenTest, DownloadButtonInstallsTheBitmapOfTheModel)
{
    // The first row is the one where the two names differ: splashw_r.bmp on the server becomes
    // splashw.bmp on the drive.
    const struct
    {
        const char *model, *linuxVersion, *served, *installed;
    } cases[] = {
        {"TomTom RIDER", "1000001", "splashw_r.bmp", "splashw.bmp"},
        {"TomTom RIDER", "1000000", "splash.bmp", "splash.bmp"},
        {"TomTom GO 510", "0", "splashw.bmp", "splashw.bmp"},
        {"TomTom GO 500", "0", "splash.bmp", "splash.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model + std::string(" ") + c.linuxVersion);
        // Without this the splashw.bmp of the first case would still lie beside the splash.bmp of
        // the second, and the check for exactly one bitmap would fail.
        for (const QString &old : Bitmaps())
            QFile::remove(Root() + '/' + old);
        Model(c.model, c.linuxVersion);
        dialogs.expectMessage("The splash screen has been installed onto your TomTom!", MsgBox::IdOk);
        TFormSplashScreen dialog(state, services);
        dialog.Button4->click();
        EXPECT_EQ(Bitmaps(), QStringList{c.installed});
        EXPECT_EQ(ReadFileBytes(Root() + '/' + c.installed), Served(c.served));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(DataLeft(), QStringList());
    }
}

// What the website answers decides: only a whole bitmap of the least size
// reaches the drive; the partial download is gone either way.
TEST_F(SplashScreenTest, OnlyAWholeBitmapOfTheLeastSizeIsInstalled)
{
    // Both the real length and the stated one reach the least size, the real one being 10 bytes
    // longer. Only their disagreement can make the installer refuse it.
    QByteArray wrongLength = Bitmap(SplashMinimumSize + 10);
    qToLittleEndian(quint32(SplashMinimumSize), wrongLength.data() + 2);
    const struct
    {
        const char *what;
        TestHttpServer::Response response;
        bool installed;
    } cases[] = {
        {"exactly the least size", TestHttpServer::Response::ok(Bitmap(SplashMinimumSize)), true},
        {"one byte short", TestHttpServer::Response::ok(Bitmap(SplashMinimumSize - 1)), false},
        {"not a bitmap", TestHttpServer::Response::ok(QByteArray(SplashMinimumSize + 100, 'x')), false},
        {"header disagrees", TestHttpServer::Response::ok(wrongLength), false},
        {"missing", TestHttpServer::Response::withStatus(404), false},
    };
    // Moves away from the served folder, so that each case can set its own answer for the same
    // file name.
    state.lblInternetPagina.Caption = server.url("/site/");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case succeeds and leaves a splash.bmp; the failing cases after it expect an
        // empty list.
        QFile::remove(Root() + "/splash.bmp");
        server.route("/site/splash.bmp", c.response);
        dialogs.expectMessage(c.installed ? "has been installed" : "An error has occurred trying to download the splash screen!",
                              MsgBox::IdOk);
        SplashInstaller installer(state, services);
        EXPECT_EQ(installer.GaOphalen("splash.bmp"), c.installed);
        EXPECT_EQ(Bitmaps(), c.installed ? QStringList{"splash.bmp"} : QStringList());
        EXPECT_EQ(DataLeft(), QStringList());
    }
}

TEST_F(SplashScreenTest, EarlierBitmapsAreKeptUnderNumberedNames)
{
    // The name in capitals still counts as the earlier splash.bmp. The first pass moves it to
    // old_splash0.bmp; the second moves the bitmap just downloaded to old_splash1.bmp, so the
    // lower number is the older picture.
    drives.file(u'E', "SPLASH.BMP", "the maker's picture");
    SplashInstaller installer(state, services);
    for (int i = 0; i < 2; ++i) {
        dialogs.expectMessage("has been installed", MsgBox::IdOk);
        ASSERT_TRUE(installer.GaOphalen("splash.bmp"));
    }
    EXPECT_EQ(Bitmaps(), QStringList({"old_splash0.bmp", "old_splash1.bmp", "splash.bmp"}));
    EXPECT_EQ(ReadFileBytes(Root() + "/old_splash0.bmp"), "the maker's picture");
    EXPECT_EQ(ReadFileBytes(Root() + "/old_splash1.bmp"), Served("splash.bmp"));
    EXPECT_EQ(ReadFileBytes(Root() + "/splash.bmp"), Served("splash.bmp"));
}

// A bitmap on the drive that is a link to a file of the user: the link is
// put aside like any earlier bitmap, and the file it names, outside the
// drive, keeps its bytes.
TEST_F(SplashScreenTest, ALinkPlantedOnTheDriveIsNeverWrittenThrough)
{
    QTemporaryDir home;
    const QString outside = home.path() + "/holiday.bmp";
    WriteBytes(outside, "the user's own picture");
    MakeLink(Root() + "/splash.bmp", outside);
    dialogs.expectMessage("has been installed", MsgBox::IdOk);
    ASSERT_TRUE(SplashInstaller(state, services).GaOphalen("splash.bmp"));
    EXPECT_EQ(ReadFileBytes(outside), "the user's own picture");
    // Nothing was renamed or created beside the user's file either, as would happen if the link
    // were followed when putting the old bitmap aside.
    EXPECT_EQ(FolderEntries(home.path()), QStringList{"holiday.bmp"});
    EXPECT_FALSE(QFileInfo(Root() + "/splash.bmp").isSymLink());
    EXPECT_EQ(ReadFileBytes(Root() + "/splash.bmp"), Served("splash.bmp"));
}

TEST_F(SplashScreenTest, ADriveThatCannotBeWrittenKeepsItsBitmap)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    drives.file(u'E', "splash.bmp", "the maker's picture");
    // Without write permission on the folder, no entry in it can be created, renamed or removed,
    // though the bitmap can still be read.
    QFile::setPermissions(Root(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    dialogs.expectMessage("An error has occurred trying to download the splash screen!", MsgBox::IdOk);
    EXPECT_FALSE(SplashInstaller(state, services).GaOphalen("splash.bmp"));
    // Restored before the remaining checks so that the folder can be cleaned up. The check above
    // is an EXPECT, not an ASSERT, so a failure there still reaches this line.
    QFile::setPermissions(Root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Bitmaps(), QStringList{"splash.bmp"});
    EXPECT_EQ(ReadFileBytes(Root() + "/splash.bmp"), "the maker's picture");
    EXPECT_EQ(DataLeft(), QStringList());
}

TEST_F(SplashScreenTest, NoDriveNoInstallation)
{
    // The drive went away after the search found it.
    navigator->token = "F:";
    dialogs.expectMessage("An error has occurred trying to download the splash screen!", MsgBox::IdOk);
    EXPECT_FALSE(SplashInstaller(state, services).GaOphalen("splash.bmp"));
    EXPECT_EQ(DataLeft(), QStringList());
    // Forgets whatever the F: attempt asked of the server, so the count of zero at the end speaks
    // for the dialog cases alone.
    server.clearRequests();

    // Navigators without a drive, from the dialog.
    Model("TomTom GO 510");
    // The drive still carries a GO 510 marker, a model that has a bitmap, so the refusal comes
    // from the token.
    for (const char *token : {"NAV", "NA4", "AND"}) {
        navigator->token = token;
        dialogs.expectMessage("This file type is not supported!", MsgBox::IdOk);
        TFormSplashScreen dialog(state, services);
        dialog.Button4->click();
    }
    // No navigator: the search has reported, nothing more is said.
    navigator->token.clear();
    TFormSplashScreen(state, services).Button4->click();
    // A model the table does not know.
    navigator->token = "E:";
    // Kind 0: the drive is present, but there is no bitmap to ask for, so the error comes without
    // a request to the server.
    Model("TomTom");
    dialogs.expectMessage("An error has occurred trying to download the splash screen!", MsgBox::IdOk);
    TFormSplashScreen(state, services).Button4->click();
    EXPECT_EQ(Bitmaps(), QStringList());
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(SplashScreenTest, MenuOpensTheDialogOnlyForADriveOrNoNavigator)
{
    // An empty token opens the dialog just as a drive does; the codes for other navigators get the
    // message instead.
    const struct
    {
        const char *token;
        bool dialog;
    } cases[] = {{"E:", true}, {"", true}, {"NA4", false}, {"N4A", false}, {"NAV", false}, {"AND", false},
                 {"PDA", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        navigator->token = c.token;
        // The record grows with each search, so it is emptied to show that one click makes exactly
        // one.
        navigator->calls.clear();
        QString button4;
        if (c.dialog)
            dialogs.expectModal("FormSplashScreen", [&](QObject *o) {
                // Runs while the dialog is open. The caption is copied out here and compared after
                // the click handler has returned, when the dialog may be gone; Button3 closes it,
                // and its result is handed back as the answer.
                auto *d = static_cast<TFormSplashScreen *>(o);
                button4 = d->Button4->text();
                d->Button3->click();
                return d->result();
            });
        else
            dialogs.expectMessage("This function is not supported by your TomTom.", MsgBox::IdOk);
        M_TomTom_SplashScreenClick(state, services);
        // The second argument, raiseMessage, is false: the menu's search stays silent.
        EXPECT_EQ(navigator->calls, QStringList{"ZoekTomTom(true, false, false, true, true)"});
        if (c.dialog) {
            EXPECT_EQ(button4, "&Download and install...");
        }
    }
}

} // namespace
