// The installation on a removable drive, over temporary folders laid out
// like a data folder, a program folder and a drive's volume; free space is
// made up; the drive list comes as the main window hands it over.
#include "PortableInstall.h"
#include "PreferencesServices.h"
#include "ui/FormInstall2USB.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "IniFiles.h"
#include "Registry.h"
#include "Settings.h"

#include "ScriptedDialogs.h"
#include "StickLayout.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plays the installation on a removable drive from the window to the files it leaves. The fixture
// lays out a data folder, a program, its shared files and a "stick" folder, and Show queues the
// scripted user and the expected message before it opens the window, since the window runs to its
// end inside that call. Afterwards the tests look at the stick, at the user's own settings and at
// the arrow files. A last test checks on its own which settings may travel.
constexpr qint64 MiB = 1048576;

// Reports the same number of free bytes for whatever path is asked, so a test can set the limit to
// the byte.
class FixedSpace : public StorageProvider
{
public:
    explicit FixedSpace(qint64 bytes) : bytes_(bytes) {}
    qint64 FreeBytes(const QString &) override { return bytes_; }

private:
    qint64 bytes_;
};

// The arrows drawn in the colour and brightness of the settings; it notes
// whether the window's buttons could be pressed meanwhile.
class ArrowsPage : public ServicesMapPage
{
public:
    bool buttonsEnabled = false;
    void CreateArrows() override
    {
        ServicesMapPage::CreateArrows();
        // The page has no pointer to the window, so it finds the buttons by name among all
        // widgets. The flag is only ever raised: one call with a button enabled is enough to fail
        // the test.
        for (const QWidget *widget : QApplication::allWidgets())
            if (widget->window()->objectName() == "FormInstall2USB" &&
                (widget->objectName() == "Button1" || widget->objectName() == "Button2"))
                buttonsEnabled = buttonsEnabled || widget->isEnabled();
        // The file's content tells which settings were in force, for example "#ff0000/8" for the
        // user's. Without stored keys it reads "#0000ff/5", which is how the default arrows are
        // recognised.
        const QByteArray drawn = (GetMyProfileString("Options", "RouteColor", "#0000ff") + u'/' +
                                  GetMyProfileString("Options", "MBrightness", "5"))
                                     .toUtf8();
        for (const char *name : {"dir_0.png", "DIR_3.png"})
            WriteBytes(PadDocCaption + "arrows/" + name, drawn);
    }
};

class PortableInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = dir.path() + "/data/";
        // Only route.vxr and Vexa_6.vxa of these are expected in the copy; the other five are
        // there to be left out.
        for (const char *name : {"route.vxr", "Vexa_6.vxa", "DPPois.vxa", "login.vxa", "TTNC.vxa",
                                 "VEXA_RESTORE_.VXA", "XRESX_1.vxr"})
            WriteBytes(PadDocCaption + name, name);
        WriteBytes(PadDocCaption + "DPPois/set/set.ov2", "poi");
        WriteBytes(PadDocCaption + "arrows/other.png", "not an arrow");
        program = dir.path() + "/program/vexa";
        QDir().mkpath(dir.path() + "/program");
        // A real executable, since one test starts the copy. A failed copy ends the test here.
        ASSERT_TRUE(QFile::copy(VEXA_STAND_IN_PROGRAM, program));
        WriteBytes(dir.path() + "/program/notes.txt", "no program");
        shared = dir.path() + "/share/vexa/";
        WriteBytes(shared + "page/Vexa.html", "<html>");
        root = dir.path() + "/stick";
        QDir().mkpath(root);
        auto page = std::make_unique<ArrowsPage>();
        // Taken before the move, after which services owns the page; the plain pointer is just for
        // looking at buttonsEnabled.
        arrows = page.get();
        services.MapPage.replace(std::move(page));
        // Colour and brightness differ from the defaults, so the user's arrows and the stick's
        // cannot be mistaken for each other.
        Set("Options", "RouteColor", "#ff0000");
        Set("Options", "MBrightness", "8");
    }
    void TearDown() override { PadDocCaption.clear(); }

    static void Set(const char *section, const char *key, const QString &value)
    {
        WriteMyProfileString(QLatin1String(section), QLatin1String(key), value);
    }
    // The Install command's window for the drives, with free space; play
    // acts the user.
    // acts the user; the message box that follows is expected with its text
    // (none when empty).
    void Show(const QStringList &drives, qint64 freeBytes, const std::function<void(TFormInstall2USB &)> &play,
              const QString &message)
    {
        auto preferences = std::make_unique<PreferencesServices>(state, services);
        // Must come before the window opens: it supplies the program, the shared folder and the
        // made-up free space that the installation works with.
        preferences->SetPortableInstallation(program, shared, std::make_unique<FixedSpace>(freeBytes));
        services.Preferences.replace(std::move(preferences));
        dialogs.expectModal("FormInstall2USB", [&](QObject *o) {
            // The cast relies on the object name asked for in expectModal.
            auto &form = *static_cast<TFormInstall2USB *>(o);
            play(form);
            return form.result();
        });
        // Tests often pass just a part, such as "Start it with", where the full message goes on
        // with the script's path.
        if (!message.isEmpty())
            dialogs.expectMessage(message, MsgBox::IdOk);
        services.Preferences->ShowFormInstall2USB(drives);
    }
    // A line as the window gets it: the folder, a space and the volume's name in brackets. The
    // copy has to land in the folder without that ending.
    QStringList Drives() const { return {root + " (STICK)"}; }
    static void Ok(TFormInstall2USB &form) { form.Button1->click(); }
    QString Copy() const { return root + "/Vexa/"; }

    // Declared first and so destroyed last: the folder is still there while services and dialogs
    // are taken down.
    QTemporaryDir dir{TestHome() + "/stick-XXXXXX"};
    QString program, shared, root;
    FormVexaState state;
    Services services;
    ArrowsPage *arrows = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(PortableInstallTest, CopiesTheProgramItsDataAndTheSettingsWithoutPathsOrSecrets)
{
    Set("Options", "TrackColor", "#0000ff");
    Set("Main", "Recent1", "/home/rider/routes/alps.vxr");
    Set("Main", "LastFolder", "C:\\Routes");
    Set("Email", "SmtpPassword", "secret");
    Set("Google", "APIKey", "AIza-key");
    // The key contains "Pass" but is no password, so it has to be carried along, unlike
    // SmtpPassword.
    Set("Options", "AlpinePasses", "1");
    // 250 MiB is enough, while the test of too little space fails one byte below 249.5 MiB.
    Show(Drives(), 250 * MiB, [](TFormInstall2USB &form) {
        EXPECT_EQ(form.windowTitle(), "Install Vexa to USB");
        EXPECT_TRUE(form.ListBox1->item(0)->isSelected()) << "the first drive is chosen";
        EXPECT_TRUE(form.CheckBox2->isChecked());
        Ok(form);
    }, "Start it with: sh " + root + "/Start-Vexa.sh");

    const QString ini = Copy() + "Vexa.ini";
    for (const char *file : {"route.vxr", "Vexa_6.vxa", "vexa", "share/vexa/page/Vexa.html"})
        EXPECT_TRUE(QFileInfo(Copy() + file).isFile()) << file;
    // The backup of the documents open on this computer (and its
    // companions) stays too: the copy's first start would offer to reopen them.
    for (const char *file : {"DPPois.vxa", "login.vxa", "TTNC.vxa", "DPPois", "notes.txt", "arrows/other.png",
                             "VEXA_RESTORE_.VXA", "XRESX_1.vxr"})
        EXPECT_FALSE(QFileInfo::exists(Copy() + file)) << file;
    EXPECT_TRUE(QFileInfo(Copy() + "RemovableDevice").isDir()) << "the copy starts portable";
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("Options", "TrackColor", "-", ini), "#0000ff");
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("Options", "AlpinePasses", "-", ini), "1");
    // Two keys stay behind for their values, which are paths, and two for their names, whatever
    // their value.
    for (const auto &[section, key] : {std::pair{"Main", "Recent1"}, {"Main", "LastFolder"},
                                       {"Email", "SmtpPassword"}, {"Google", "APIKey"}})
        EXPECT_EQ(GetMyPrivateProfileStringUTF8(section, key, "-", ini), "-") << key;
    EXPECT_EQ(MissingStickMarks(root), QStringList()) << "the stick is known by its marks";
}

// A drive line names the drive's folder: it shows whole.
TEST_F(PortableInstallTest, EveryDriveLineShowsWhole)
{
    const QStringList drives = {root + "/with a long name of a removable drive (STICK)", root + " (STICK)"};
    bool whole = false;
    Show(drives, 300 * MiB, [&](TFormInstall2USB &form) {
        // The list has its final width only once the window is shown and its events are handled,
        // so measuring comes after both.
        form.show();
        QCoreApplication::processEvents();
        QListWidget *list = form.ListBox1;
        whole = list->fontMetrics().horizontalAdvance(drives.first()) < list->viewport()->width() &&
                list->horizontalScrollBar()->maximum() == 0;
        // Cancelled, so nothing is copied and no message is expected.
        form.Button2->click();
    }, QString());
    EXPECT_TRUE(whole);
}

TEST_F(PortableInstallTest, TheStickGetsDefaultArrowsAndTheUserKeepsHisColour)
{
    Show(Drives(), 300 * MiB, [](TFormInstall2USB &form) {
        form.CheckBox2->setChecked(false);
        Ok(form);
    }, "Start it with");
    EXPECT_FALSE(QFileInfo::exists(Copy() + "Vexa.ini")) << "no settings without the box";
    EXPECT_EQ(ReadBytes(Copy() + "arrows/dir_0.png"), "#0000ff/5");
    EXPECT_EQ(ReadBytes(Copy() + "arrows/DIR_3.png"), "#0000ff/5");
    // Default arrows are drawn from default settings, so the user's colour and brightness have to
    // be back afterwards.
    EXPECT_EQ(GetMyProfileString("Options", "RouteColor", ""), "#ff0000");
    EXPECT_EQ(GetMyProfileString("Options", "MBrightness", ""), "8");
    // SetUp writes no dir_0.png, so this content proves that the arrows were drawn again after the
    // user's settings had returned.
    EXPECT_EQ(ReadBytes(PadDocCaption + "arrows/dir_0.png"), "#ff0000/8") << "the user's arrows drawn again";
    EXPECT_FALSE(arrows->buttonsEnabled) << "OK and Cancel wait while files are copied";
}

TEST_F(PortableInstallTest, TooLittleSpaceChangesNothing)
{
    // 249.5 MiB less one byte, that is 261619711 bytes.
    Show(Drives(), 249 * MiB + MiB / 2 - 1, [](TFormInstall2USB &form) {
        Ok(form);
        // The refusal leaves the window open and usable, so the script has to close it itself.
        EXPECT_TRUE(form.Button1->isEnabled());
        form.reject();
    }, "There is not enough disk space on disk " + root + "!");
    // Not even an empty target folder may be left behind.
    EXPECT_EQ(FolderEntries(root), QStringList());
}

TEST_F(PortableInstallTest, WithoutADriveOkSaysSoAndWithoutAChosenOneItBeeps)
{
    Show({}, 300 * MiB, [&](TFormInstall2USB &form) {
        // Expected from inside the script because this message appears while the window is still
        // open; Show gets no text for afterwards.
        dialogs.expectMessage("No removable drive was found", MsgBox::IdOk);
        Ok(form);
        EXPECT_TRUE(dialogs.allConsumed());
        form.reject();
    }, QString());
    // Checked before the second Show, since the recorded calls of both end up in the same list.
    EXPECT_FALSE(services.MainWindow->calls.contains("Beep()"));

    Show(Drives(), 300 * MiB, [](TFormInstall2USB &form) {
        form.ListBox1->clearSelection();
        Ok(form);
        form.reject();
    }, QString());
    EXPECT_TRUE(services.MainWindow->calls.contains("Beep()"));
    EXPECT_EQ(FolderEntries(root), QStringList());
}

TEST_F(PortableInstallTest, FailedWritesAreCountedAndTheFirstIsNamed)
{
    LockedFolder locked(root);
    if (!locked.done())
        GTEST_SKIP() << "this file system cannot lock a folder";
    // Ends at the folder, so the test does not depend on which file is tried first.
    Show(Drives(), 300 * MiB, Ok, "could not be written on the drive. The first:\r\n" + root + "/Vexa/");
}

// Links planted on the stick where its marks go: a link standing where a
// file goes is replaced itself, and a folder whose real place is off the
// volume gets nothing; that write counts as failed and is named.
TEST_F(PortableInstallTest, LinksPlantedOnTheStickNeverLeadAWriteOffIt)
{
    const QString user = dir.path() + "/home";
    const struct
    {
        const char *link;
        const char *to;     // below the user's folder
        const char *failed; // the write named at the end, or "" for none
    } cases[] = {
        {"Extra", "", "Extra/Vexa.ico"},
        {"Extra/Vexa.ico", "photo.jpg", ""},
        {"Start-Vexa.sh", "photo.jpg", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Both folders start anew for each case; a Vexa folder left on the stick would make the
        // next copy Vexa_1.
        QDir(root).removeRecursively();
        QDir(user).removeRecursively();
        QDir().mkpath(root);
        WriteBytes(user + "/photo.jpg", "the user's photo");
        MakeLink(root + "/" + c.link, user + "/" + c.to);
        const QString failed = root + "/" + c.failed;
        Show(Drives(), 300 * MiB, Ok,
             *c.failed ? "could not be written on the drive. The first:\r\n" + failed
                       : QString("Start it with"));
        // The same dialogs serve all cases, so each has to have used up its own window and
        // message.
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(FolderEntries(user), QStringList{"photo.jpg"}) << "nothing written off the stick";
        EXPECT_EQ(ReadBytes(user + "/photo.jpg"), "the user's photo");
        if (!*c.failed) {
            EXPECT_FALSE(QFileInfo(root + "/" + c.link).isSymLink()) << "the link itself was replaced";
            EXPECT_EQ(MissingStickMarks(root), QStringList());
        }
    }
}

TEST_F(PortableInstallTest, TheFolderNameFollowsThoseOnTheDrive)
{
    EXPECT_EQ(PortableTargetFolder(root), root + "/Vexa/");
    QDir(root).mkpath("Vexa");
    // With Vexa and Vexa_1 taken, the next number is 2.
    QDir(root).mkpath("Vexa_1");
    EXPECT_EQ(PortableTargetFolder(root), root + "/Vexa_2/");
    Show(Drives(), 300 * MiB, Ok, "Vexa_2");
    EXPECT_TRUE(Utf8FileText(root + "/Start-Vexa.sh").contains("/'Vexa_2'")) << "the script starts the new copy";
}

TEST_F(PortableInstallTest, TheStartScriptRunsTheCopyFromADriveWithoutExecRights)
{
    Show(Drives(), 300 * MiB, Ok, "Start it with");
    // As vfat gives them: no file may run.
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        QFile::setPermissions(files.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QProcess start;
    // Started from another folder, so the script has to find the copy by its own place; the second
    // marker line shows that it also changes into the copy's folder.
    start.setWorkingDirectory(dir.path());
    start.start("sh", {root + "/Start-Vexa.sh"});
    ASSERT_TRUE(start.waitForFinished(60000));
    EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
    const QStringList marker = Utf8FileText(Copy() + "started.txt").split(u'\n');
    ASSERT_GE(marker.size(), 3) << "the copied program did not start";
    EXPECT_EQ(marker[0], Copy() + "vexa") << "the program knows where it lies";
    EXPECT_EQ(marker[1], root + "/Vexa");
    // The helper's path can only be expected on a system that has it there.
    if (QFileInfo("/usr/lib/qt6/libexec/QtWebEngineProcess").isExecutable()) {
        EXPECT_EQ(marker[2], "/usr/lib/qt6/libexec/QtWebEngineProcess");
    }
}

TEST_F(PortableInstallTest, SticksOfWindowsLaunchersGetThePlainFolder)
{
    const struct
    {
        QStringList files;
        StickPlatform platform;
        // An empty caption belongs to the case that is no launcher's stick; Start.exe alone does
        // not make one, and no window is opened for it.
        QString caption;
    } cases[] = {
        {{"LaunchU3.exe", "System/Apps/lpdb.xml", "System/Apps/LPGDB.XML"}, StickPlatform::U3, "&U3"},
        {{"StartPortableApps.exe", "PortableApps/.keep"}, StickPlatform::PortableApps, "&PortableApps"},
        {{"Start.exe"}, StickPlatform::None, ""},
    };
    for (const auto &c : cases) {
        QTemporaryDir stick(dir.path() + "/drive-XXXXXX");
        for (const QString &file : c.files)
            WriteBytes(stick.path() + "/" + file, "");
        EXPECT_EQ(PlatformOfDrive(stick.path()), c.platform) << c.files.join(' ').toStdString();
        if (c.platform == StickPlatform::None)
            continue;
        Show({stick.path() + " (STICK)"}, 300 * MiB, [&](TFormInstall2USB &form) {
            EXPECT_EQ(form.CheckBox1->text(), c.caption);
            EXPECT_FALSE(form.CheckBox1->isEnabled());
            EXPECT_FALSE(form.LabelPlatform->isHidden()) << "the note says why";
            Ok(form);
        }, "Start it with");
        // Launcher or not, the copy goes into the same Vexa folder as on an ordinary stick.
        EXPECT_TRUE(QFileInfo(stick.path() + "/Vexa/vexa").isFile());
    }
}

TEST_F(PortableInstallTest, AProgramOfTheSystemIsNotCopied)
{
    // Set up by hand because Show would expect the window, and here the message comes in its
    // place.
    services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
    auto *preferences = static_cast<PreferencesServices *>(&*services.Preferences);
    preferences->SetPortableInstallation("/usr/bin/env", shared, std::make_unique<FixedSpace>(300 * MiB));
    dialogs.expectMessage("cannot be copied", MsgBox::IdOk);
    services.Preferences->ShowFormInstall2USB(Drives());
    EXPECT_EQ(FolderEntries(root), QStringList());
}

TEST(PortableSettings, PathsAndSecretsStayBehind)
{
    const struct
    {
        QString key, value;
        bool carried;
    } cases[] = {
        {"RouteColor", "#0000ff", true},
        {"Server", "https://example.org/data/", true},
        {"Recent1", "/home/rider/route.vxr", false},
        {"Folder", "~/routes", false},
        {"Sound", "beep*/home/rider/a.ogg", false},
        {"Old", "C:\\Routes\\a.itn", false},
        {"SmtpPassword", "x", false},
        {"ProxyPwd", "x", false},
        {"APIKey", "x", false},
        {"MDig", "x", false},
        {"AlpinePasses", "1", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TransferableSetting(c.key, c.value), c.carried) << c.key.toStdString();
}

} // namespace
