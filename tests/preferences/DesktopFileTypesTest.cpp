// The file types registered on the desktop and the Google Earth repair, with
// the real xdg-mime (its generic mode: no desktop environment) in a private
// home whose system folders hold no launchers.
#include "DesktopFileTypes.h"
#include "PreferencesPages.h"

#include "Services.h"

#include "AppGlobals.h"
#include "Language.h"
#include "Settings.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window's search for Google Earth, answered with a path.
class EarthWindow : public ServicesMainWindow
{
public:
    // Empty stands for a Google Earth that was not found.
    QString earth;
    // The base class is called for the entry it makes in the call list, which a test looks up as
    // WaarIsGE(true); its own answer is dropped.
    QString WaarIsGE(bool force) override
    {
        ServicesMainWindow::WaarIsGE(force);
        return earth;
    }
};

class DesktopFileTypesTest : public ::testing::Test
{
protected:
    // Cuts the test off from the real desktop. The old environment is saved before anything is
    // changed, as TearDown() has nothing else to restore it from.
    void SetUp() override
    {
        const QByteArray root = dir.path().toLocal8Bit();
        // PATH is saved too, although it is not changed here: StubCommand() puts a folder in front
        // of it. Whether a variable was set is kept apart from its value, since unset and empty
        // are not the same to the tools.
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DISPLAY",
                                 "PATH"})
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // Without these variables xdg-mime recognises no desktop and falls back on its generic way
        // of working, whatever session the tests run in.
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DISPLAY"})
            qunsetenv(name);
        // User files, settings and system files each get their own folder below the temporary one,
        // so launchers installed on the machine cannot answer a query.
        qputenv("XDG_DATA_HOME", root + "/data");
        qputenv("XDG_CONFIG_HOME", root + "/config");
        qputenv("XDG_DATA_DIRS", root + "/system");
        QDir().mkpath(dir.path() + "/system/applications");
        PadDocCaption = dir.path() + "/vexa/";
        QDir().mkpath(PadDocCaption);
        // Texts that an earlier test loaded would change the descriptions, so the language starts
        // as English with nothing loaded.
        TaalBestand = QStringLiteral("English");
        myLanguageContent.clear();
        auto window = std::make_unique<EarthWindow>();
        earthWindow = window.get();
        services.MainWindow.replace(std::move(window));
    }
    void TearDown() override
    {
        // A variable that was not set before is removed rather than set to an empty value.
        for (const Saved &s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        // One test shortens this time limit to a second; left in place, it could make the commands
        // of later tests fail.
        WriteMyProfileString("Options", "DesktopCommandSeconds", QString());
        PadDocCaption.clear();
        TaalBestand.clear();
        myLanguageContent.clear();
    }

    // Asks the real tool instead of the class under test, so a registration counts only if the
    // desktop would see it. EXPECT is used since a fatal assertion cannot stand in a function that
    // returns a value.
    static QString DefaultOf(const QString &type)
    {
        QProcess query;
        query.start("xdg-mime", {"query", "default", type});
        EXPECT_TRUE(query.waitForFinished(30000));
        return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    }
    static void MakeDefault(const QString &launcher, const QString &type)
    {
        ASSERT_EQ(QProcess::execute("xdg-mime", {"default", launcher, type}), 0);
    }
    // One state for all four check boxes of the preferences page.
    QList<bool> Boxes(bool all) const { return {all, all, all, all}; }
    QString Data() const { return dir.path() + "/data"; }
    // A program of its own with its launcher in the user's applications.
    QString InstallProgram(const QString &name, const QString &launcher)
    {
        const QString program = dir.path() + "/programs/" + name;
        WriteBytes(program, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        WriteBytes(Data() + "/applications/" + launcher,
                   ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program + " %f\n").toUtf8());
        return program;
    }
    // Commands of these names that fail or never end, found first on PATH.
    void StubCommand(const char *name, const QByteArray &script)
    {
        const QString folder = dir.path() + "/stubs";
        WriteBytes(folder + "/" + name, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(folder + "/" + name, QFile::permissions(folder + "/" + name) | QFile::ExeOwner);
        qputenv("PATH", folder.toLocal8Bit() + ":" + qgetenv("PATH"));
    }

    QTemporaryDir dir{TestHome() + "/desktop-XXXXXX"};
    Services services;
    EarthWindow *earthWindow = nullptr;
    ScriptedDialogs dialogs;

private:
    struct Saved
    {
        // Holds just the pointer, which is enough because the names are string literals.
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

TEST_F(DesktopFileTypesTest, RegistersQueriesAndTakesBackTheTypes)
{
    DesktopFileTypes types("/usr/bin/true");
    ASSERT_TRUE(types.Available());
    EXPECT_TRUE(types.Register(Boxes(true)));
    EXPECT_EQ(types.Registered(), Boxes(true));
    // The program's own types have no check box; they are registered along with whatever the boxes
    // say.
    for (const QString &own : OwnFileTypes())
        EXPECT_EQ(DefaultOf(own), "vexa.desktop") << own.toStdString();
    const QString launcher = Utf8FileText(Data() + "/applications/vexa.desktop");
    EXPECT_TRUE(launcher.contains("Exec=/usr/bin/true %f\n")) << launcher.toStdString();
    EXPECT_TRUE(launcher.contains("application/x-tomtom-itinerary;")) << launcher.toStdString();
    // This file is made by the update of the MIME database, not by writing the launcher, so it
    // shows that the update ran.
    EXPECT_TRUE(QFileInfo(Data() + "/mime/application/x-vexa-route.xml").isFile()) << "the database was updated";
    EXPECT_TRUE(QFileInfo(Data() + "/icons/hicolor/48x48/apps/vexa.png").isFile());
    EXPECT_TRUE(QFileInfo(Data() + "/icons/hicolor/48x48/mimetypes/vexa-poi.png").isFile());

    // Unchecking is a registration too: the types of the boxes are given up and the launcher no
    // longer lists them.
    EXPECT_TRUE(types.Register(Boxes(false)));
    EXPECT_EQ(types.Registered(), Boxes(false));
    for (const QString &own : OwnFileTypes())
        EXPECT_EQ(DefaultOf(own), "vexa.desktop") << "the own types stay with every box unchecked";
    EXPECT_FALSE(Utf8FileText(Data() + "/applications/vexa.desktop").contains("x-tomtom-itinerary"));
}

// The desktop starts what the launchers and types name: under umask 000 no
// other user may put one into the folders the program writes them to.
TEST_F(DesktopFileTypesTest, TheFoldersOfTheLaunchersAndIconsAreTheUsersAlone)
{
    // With an umask of 0 nothing is masked out, so the mode 0700 can only come from the program
    // setting it itself.
    const UmaskScope open(0);
    DesktopFileTypes types("/usr/bin/true");
    ASSERT_TRUE(types.Available());
    EXPECT_TRUE(types.Register(Boxes(true)));
    for (const char *folder :
         {"/applications", "/icons/hicolor/48x48/apps", "/icons/hicolor/48x48/mimetypes"})
        EXPECT_EQ(FileMode(Data() + folder), 0700) << folder;
}

TEST_F(DesktopFileTypesTest, UncheckingLeavesAnotherProgramsTypeAlone)
{
    DesktopFileTypes types("/usr/bin/true");
    ASSERT_TRUE(types.Register(Boxes(true)));
    InstallProgram("other", "other.desktop");
    // The other program takes over the first box's type after the registration, as a user could do
    // on the desktop.
    MakeDefault("other.desktop", FileTypeOfBox(0));

    // Takes back a type only where the program is still its default: the first now belongs to
    // other.desktop and stays, the second is released.
    EXPECT_TRUE(types.Register(Boxes(false)));
    EXPECT_EQ(DefaultOf(FileTypeOfBox(0)), "other.desktop") << ".itn belongs to the other program";
    EXPECT_NE(DefaultOf(FileTypeOfBox(1)), "vexa.desktop") << ".ov2 was the program's own and is taken back";
}

TEST_F(DesktopFileTypesTest, DescriptionsComeInTheActiveLanguage)
{
    const struct
    {
        QByteArray strings;
        QString route, itinerary, garminPoi;
    } cases[] = {
        {"", "Vexa Itinerary File", "TomTom Itinerary File", "Garmin Points Of Interest"},
        {"S1=Routebestand van tomtom\r\nS37=Nuttige punten voor TomTom\r\n", "Routebestand van Vexa",
         "Routebestand van tomtom", "Nuttige punten voor Garmin"},
        {"S1=Reiseroute\r\n", "Reiseroute", "Reiseroute", "Garmin Points Of Interest"},
    };
    for (const auto &c : cases) {
        // The file is rewritten for each case and activated again, so the strings of the case
        // before do not carry over.
        WriteBytes(PadDocCaption + "Taal.kxl", "[Strings]\r\n" + c.strings);
        TaalBestand = QStringLiteral("Taal");
        ActivateLanguage(TaalBestand);
        DesktopFileTypes types("/usr/bin/true");
        ASSERT_TRUE(types.Register(Boxes(true)));
        const auto comment = [&](const char *type) {
            return Utf8FileText(Data() + "/mime/application/" + type + ".xml");
        };
        EXPECT_TRUE(comment("x-vexa-route").contains("<comment>" + c.route + "</comment>")) << c.strings.data();
        EXPECT_TRUE(comment("x-tomtom-itinerary").contains("<comment>" + c.itinerary + "</comment>"));
        EXPECT_TRUE(comment("x-garmin-poi").contains("<comment>" + c.garminPoi + "</comment>"));
    }
}

TEST_F(DesktopFileTypesTest, AFailedCommandIsToldOnceWithItsType)
{
    // Every xdg-mime call now fails, so several types are affected, yet one message naming .vxr is
    // expected and the result is false.
    StubCommand("xdg-mime", "exit 1");
    dialogs.expectMessage("The file type .vxr could not be registered", MsgBox::IdOk);
    EXPECT_FALSE(DesktopFileTypes("/usr/bin/true").Register(Boxes(true)));
}

TEST_F(DesktopFileTypesTest, TheGoogleEarthRepairMakesItsLauncherTheDefault)
{
    // The search reports a program that already has a launcher, so the repair has to find that
    // launcher and use it.
    earthWindow->earth = InstallProgram("google-earth-pro", "google-earth-pro.desktop");
    dialogs.expectMessage("has been finished succesfully", MsgBox::IdOk);
    PreferencesPages("/usr/bin/true").RepairGoogleEarth(services);
    for (const QString &type : GoogleEarthTypes())
        EXPECT_EQ(DefaultOf(type), "google-earth-pro.desktop") << type.toStdString();
    EXPECT_TRUE(earthWindow->calls.contains("WaarIsGE(true)")) << "Google Earth is looked for again";
}

TEST_F(DesktopFileTypesTest, AGoogleEarthWithoutLauncherGetsOneOfTheUsers)
{
    // The same kind of program, but no launcher names it; the repair must write one itself.
    const QString earth = dir.path() + "/programs/googleearth";
    WriteBytes(earth, "#!/bin/sh\n");
    QFile::setPermissions(earth, QFile::permissions(earth) | QFile::ExeOwner);
    earthWindow->earth = earth;
    dialogs.expectMessage("has been finished succesfully", MsgBox::IdOk);
    PreferencesPages("/usr/bin/true").RepairGoogleEarth(services);
    EXPECT_EQ(DefaultOf(GoogleEarthTypes().first()), "vexa-googleearth.desktop");
    // Reads the new launcher back: its Exec line has to lead to the program that was found.
    EXPECT_EQ(DesktopEntryProgram(ReadBytes(Data() + "/applications/vexa-googleearth.desktop")), earth);
}

TEST_F(DesktopFileTypesTest, TheGoogleEarthRepairFailsPlainly)
{
    // The limit for a desktop command, in seconds. The command that never ends is thus given up
    // after one second instead of holding the test for thirty.
    WriteMyProfileString("Options", "DesktopCommandSeconds", "1");
    const struct
    {
        const char *what;
        bool found;
        // The stub stays on PATH once made, so the case with the real command has to come first.
        // In the last one exec lets sleep take over the shell's process, so no child is left when
        // the command is stopped.
        QByteArray xdgMime; // empty: the real one
    } cases[] = {{"not found", false, {}}, {"xdg-mime fails", true, "exit 1"}, {"never ends", true, "exec sleep 30"}};
    for (const auto &c : cases) {
        earthWindow->earth = c.found ? InstallProgram("google-earth-pro", "google-earth-pro.desktop") : QString();
        if (!c.xdgMime.isEmpty())
            StubCommand("xdg-mime", c.xdgMime);
        dialogs.expectMessage("could not be finished", MsgBox::IdOk);
        PreferencesPages("/usr/bin/true").RepairGoogleEarth(services);
        EXPECT_TRUE(dialogs.allConsumed()) << c.what;
    }
}

TEST(DesktopEntries, TheProgramOfAnExecLine)
{
    // Field codes such as %f are cut off and quotes allow spaces. In the third entry the file has
    // two backslashes before the inner quote: the first unescaping leaves one, the second leaves
    // the plain quote. An Exec line in another group, a quote that is never closed and an empty
    // entry give an empty result.
    const struct
    {
        QByteArray entry;
        QString program;
    } cases[] = {
        {"[Desktop Entry]\nExec=/opt/google/earth/pro/google-earth-pro %f\n", "/opt/google/earth/pro/google-earth-pro"},
        {"[Desktop Entry]\nExec=\"/opt/my earth/earth\" %U\n", "/opt/my earth/earth"},
        {"[Desktop Entry]\nExec=\"/opt/a\\\\\"b/earth\"\n", "/opt/a\"b/earth"},
        {"[Desktop Action new]\nExec=/usr/bin/other\n[Desktop Entry]\nName=x\n", ""},
        {"[Desktop Entry]\nExec=\"/opt/unclosed\n", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntryProgram(c.entry), c.program) << c.entry.data();
}

TEST(DesktopEntries, ADefaultIsTakenBackOnlyWhereTheLauncherIsListed)
{
    const QString type = "application/x-tomtom-itinerary";
    // The launcher is taken out of the line for this type under Default Applications. If others
    // are listed they remain, as in "vexa.desktop;other.desktop;" becoming "other.desktop;"; if
    // none is left, the whole line goes. Other types, other groups and lines without the launcher
    // stay byte for byte as they were.
    const struct
    {
        QByteArray before, after;
    } cases[] = {
        {"[Default Applications]\napplication/x-tomtom-itinerary=vexa.desktop\ntext/plain=vexa.desktop\n",
         "[Default Applications]\ntext/plain=vexa.desktop\n"},
        {"[Default Applications]\napplication/x-tomtom-itinerary=vexa.desktop;other.desktop;\n",
         "[Default Applications]\napplication/x-tomtom-itinerary=other.desktop;\n"},
        {"[Added Associations]\napplication/x-tomtom-itinerary=vexa.desktop\n",
         "[Added Associations]\napplication/x-tomtom-itinerary=vexa.desktop\n"},
        {"[Default Applications]\napplication/x-tomtom-itinerary=other.desktop\n",
         "[Default Applications]\napplication/x-tomtom-itinerary=other.desktop\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithoutDefault(c.before, type, "vexa.desktop"), c.after) << c.before.data();
}

} // namespace
