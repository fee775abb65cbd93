// The hand-over to TomTom HOME in a test home: the download folder from the
// setting, from HOME's profile in a Wine prefix or in the documents folder;
// the package of a POI file judged by xmllint; the start of HOME's program
// and the navigator menu's Run command with it.
#include "TomTomHome.h"
#include "POIsServices.h"

#include "HomePackage.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "OsWrappers.h"
#include "ScopedEnvironment.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "XmlLint.h"
#include "ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using ::testing::UnorderedElementsAre;

namespace {

// The text the last test expects in the message box when the program set for HOME cannot be
// started.
const char kM50[] = "An error has occurred trying to run TomTom HOME!";

// Gives a test a program it can start. The file is written first because permissions can be set
// only on a file that exists. The mode is replaced as a whole, so group and others get no rights.
void MakeExecutable(const QString &path, const QByteArray &text)
{
    WriteBytes(path, text);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class TomTomHomeTest : public ::testing::Test
{
protected:
    // The global data folder and the TTHOME keys are shared by the whole process, so both are set
    // to a known state before a test body runs. A Program or DownloadFolder left by another test
    // would change which branch is taken.
    void SetUp() override
    {
        // The trailing slash belongs to the value: file names are appended to it without a
        // separator.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        for (const char *key : {"DownloadFolder", "Program", "Version"})
            WriteMyProfileString("TTHOME", key, "");
    }
    // Blanks the same keys again, so a test that sets Program or Version leaves nothing behind for
    // tests in other fixtures.
    void TearDown() override
    {
        for (const char *key : {"DownloadFolder", "Program", "Version"})
            WriteMyProfileString("TTHOME", key, "");
        PadDocCaption.clear();
    }
    // HOME's roaming folder in the prefix.
    QString Roaming() const { return prefix + "/drive_c/users/rider/AppData/Roaming/TomTom/HOME/"; }

    // Must stay the first member: prefix and winePrefix are initialised from its path, in order of
    // declaration. Destruction runs the other way round, so the folder is removed after the
    // environment objects are gone.
    QTemporaryDir dir{TestHome() + "/home-XXXXXX"};
    QString prefix = dir.path() + "/wine";
    ScopedEnvironment winePrefix{"WINEPREFIX", (dir.path() + "/wine").toUtf8()};
    // Fixes the user name to the one in the path that Roaming() builds, whoever runs the tests.
    ScopedEnvironment user{"USER", "rider"};
};

TEST_F(TomTomHomeTest, TheDownloadFolderComesFromTheSettingTheWinePrefixOrTheDocuments)
{
    const QString documents = SpecialDirectory(Csidl::Personal) + "TomTom/HOME/";
    // Three lines, of which the last must win: the first has another key, the second the right key
    // but USER_PREF in capitals and another folder. Four backslashes in the source are two in the
    // file, which stand for one in the value. The third line therefore means C:\Users\rider\My
    // HOME, found below the prefix as drive_c/Users/rider/My HOME/.
    const QString prefs =
        "user_pref(\"browser.startup\", \"x\");\r\n"
        "USER_PREF(\"tomtom.localitems.download.folder\", \"C:\\\\old\\\\\");\r\n"
        "user_pref(\"tomtom.localitems.download.folder\", \"C:\\\\Users\\\\rider\\\\My HOME\");\r\n";
    const struct
    {
        const char *what;
        const char *profile; // [Profile0] Path; nullptr: no Profiles.ini
        QString prefsFolder; // where Prefs.js lies
        const char *version; // TTHOME/Version
        QString setting;     // TTHOME/DownloadFolder
        // When set, the expected path ends in "complete/", so that subfolder is preferred where it
        // exists.
        bool complete;       // the folder holds "complete/"
        QString expected;
    } cases[] = {
        {"documents", nullptr, "", "", "", false, documents + "Downloads/"},
        {"documents of HOME 2", nullptr, "", "2", "", false, documents + "Download/"},
        {"relative profile", "Profiles/ab.default", Roaming() + "Profiles/ab.default", "", "", false,
         prefix + "/drive_c/Users/rider/My HOME/"},
        {"profile with a drive", "C:\\Profiles\\p1", prefix + "/drive_c/Profiles/p1", "", "", true,
         prefix + "/drive_c/Users/rider/My HOME/complete/"},
        {"profile without Prefs.js", "Profiles/none", "", "", "", false, documents + "Downloads/"},
        {"setting", "Profiles/ab.default", Roaming() + "Profiles/ab.default", "", dir.path() + "/mine", false,
         dir.path() + "/mine/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are emptied for each case. A Profiles.ini from an earlier case would
        // otherwise still be found, and a folder made earlier would satisfy the check that the
        // call creates it.
        QDir(prefix).removeRecursively();
        QDir(documents).removeRecursively();
        // A null profile skips the file altogether, which differs from the case where Profiles.ini
        // names a profile that has no Prefs.js. Both end in the documents folder.
        if (c.profile)
            WriteBytes(Roaming() + "Profiles.ini", QByteArray("[General]\r\nStartWithLastProfile=1\r\n\r\n"
                                                              "[Profile0]\r\nName=default\r\nPath=") +
                                                       c.profile + "\r\n");
        if (!c.prefsFolder.isEmpty())
            WriteBytes(c.prefsFolder + "/Prefs.js", prefs.toUtf8());
        // Has to exist before the call, since its presence decides the answer.
        if (c.complete)
            QDir().mkpath(prefix + "/drive_c/Users/rider/My HOME/complete");
        WriteMyProfileString("TTHOME", "Version", c.version);
        WriteMyProfileString("TTHOME", "DownloadFolder", c.setting);
        // With Version "2" the fallback is Download/, with an empty version Downloads/. The last
        // case has a complete profile as well as a setting, and the setting wins; its missing
        // final slash is added.
        EXPECT_EQ(GetHOMEDownLoadLocatie(), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << "made with its parents";
    }
}

TEST_F(TomTomHomeTest, WindowsPathsAndPreferenceLines)
{
    // Drive C maps to drive_c, another letter to its entry under dosdevices, where the colon
    // stays. A network path has no place in the prefix and gives an empty string.
    EXPECT_EQ(WinePath("C:\\Users\\me\\x", "/p"), "/p/drive_c/Users/me/x");
    EXPECT_EQ(WinePath("d:\\HOME", "/p"), "/p/dosdevices/d:/HOME");
    EXPECT_EQ(WinePath("\\\\server\\share", "/p"), "");
    // The doubled backslashes of the preference line become single ones, and a closing backslash
    // is added when the value has none. A value without quotes, or a line with another key, gives
    // an empty string.
    EXPECT_EQ(PrefsDownloadFolder({"user_pref(\"tomtom.localitems.download.folder\", \"C:\\\\a\\\\b\");"}),
              "C:\\a\\b\\");
    EXPECT_EQ(PrefsDownloadFolder({"user_pref(\"tomtom.localitems.download.folder\", broken);"}), "");
    EXPECT_EQ(PrefsDownloadFolder({"user_pref(\"other\", \"C:\\\\a\");"}), "");
}

TEST_F(TomTomHomeTest, APOIFileBecomesAPackageInItsOwnFolder)
{
    // The space in the folder name is deliberate: it has to come out as %20 in the location
    // written to the table of contents.
    const QString download = dir.path() + "/HOME downloads/";
    WriteMyProfileString("TTHOME", "DownloadFolder", download);
    const QString poi = dir.path() + "/sets/Speed cams.ov2";
    // The length is given explicitly: one byte 0x02 and six letters make 7, the number expected in
    // the Size element below.
    WriteBytes(poi, QByteArray("\x02points", 7));
    QImage red(16, 16, QImage::Format_RGB888);
    red.fill(Qt::red);

    ASSERT_TRUE(POIs2TTHOME(poi, red));
    // The space in "Speed cams" becomes an underscore in the folder, the archive and the table of
    // contents, while the Id and the entries inside the archive keep the original name.
    const QString folder = download + "Vexa/Speed_cams/";
    EXPECT_THAT(QDir(folder).entryList(QDir::Files),
                UnorderedElementsAre("Speed_cams.zip", "Speed_cams.toc"));
    EXPECT_EQ(XmlLint(folder + "Speed_cams.toc"), "");
    const QString toc = QString::fromUtf8(ReadBytes(folder + "Speed_cams.toc"));
    EXPECT_TRUE(toc.contains("<Id>Speed cams</Id>"));
    EXPECT_TRUE(toc.contains("<Size>7</Size>"));
    EXPECT_TRUE(toc.contains("/Vexa/Speed_cams/Speed_cams.zip</Location>"));
    EXPECT_TRUE(toc.contains("HOME%20downloads"));
    ZipArchive zip;
    ASSERT_TRUE(zip.open(folder + "Speed_cams.zip"));
    EXPECT_THAT(zip.entryNames(), UnorderedElementsAre("Speed cams.ov2", "Speed cams.bmp"));
    EXPECT_EQ(QDir(PadDocCaption).entryList(QDir::Files), QStringList()) << "no staging file left";
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/sets/Speed cams.bmp")) << "no icon left beside the file";

    // The icon beside the file goes into the package as it is.
    WriteBytes(dir.path() + "/sets/Speed cams.bmp", "own icon");
    // The second run writes over the first package, so the archive is opened anew before its icon
    // is read. This time the red image must not be used.
    ASSERT_TRUE(POIs2TTHOME(poi, red));
    ASSERT_TRUE(zip.open(folder + "Speed_cams.zip"));
    QByteArray icon;
    ASSERT_TRUE(zip.read(zip.find("Speed cams.bmp"), &icon));
    EXPECT_EQ(icon, "own icon");

    EXPECT_FALSE(POIs2TTHOME(dir.path() + "/sets/missing.ov2", red));
}

TEST_F(TomTomHomeTest, APackageFolderThatTakesNoFilesIsAFailure)
{
    const QString download = dir.path() + "/HOME/";
    WriteMyProfileString("TTHOME", "DownloadFolder", download);
    const QString folder = download + "Vexa/cams/";
    WriteBytes(dir.path() + "/cams.ov2", "\x02");
    // Two ways to make the write fail, each with the step that undoes it. The lambdas refer to the
    // local folder path, which outlives the loop.
    const struct
    {
        const char *what;
        std::function<void()> block, unblock;
    } cases[] = {
        {"a folder where the table of contents goes", [&] { QDir().mkpath(folder + "cams.toc"); },
         [&] { QDir(folder + "cams.toc").removeRecursively(); }},
        {"a read-only package folder",
         [&] {
             QDir().mkpath(folder);
             // Read and execute rights stay, so the folder can still be entered; what is taken
             // away is creating files in it.
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (QString(c.what).contains("read-only") && geteuid() == 0)
            continue; // root writes into read-only folders
        c.block();
        EXPECT_FALSE(POIs2TTHOME(dir.path() + "/cams.ov2", QImage()));
        c.unblock();
        // Looked at after unblocking. An archive written before the table of contents failed must
        // have been removed again, both here and in the staging folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << "no archive without its table";
        EXPECT_EQ(QDir(PadDocCaption).entryList(QDir::Files), QStringList());
    }
}

TEST_F(TomTomHomeTest, HomeStartsOnceWithItsArgumentOrNotAtAll)
{
    const QString out = dir.path() + "/arguments";
    // The script writes its arguments, each followed by a bar, to a temporary file and then
    // renames it. The waiting test therefore never sees a half-written file under the final name.
    MakeExecutable(dir.path() + "/home.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" +
                                                out.toUtf8() +
                                                ".tmp\"\n"
                                                "mv \"" +
                                                out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n");
    WriteBytes(dir.path() + "/not-executable", "#!/bin/sh\n");
    // Has the right to execute, so a check of permissions passes; the start itself fails because
    // the interpreter does not exist.
    MakeExecutable(dir.path() + "/broken", "#!/nonexistent/interpreter\n");
    const struct
    {
        QString program;
        int result;
    } cases[] = {
        {"", 0},         {dir.path() + "/missing", 0}, {dir.path() + "/not-executable", 0},
        {dir.path(), 0}, {dir.path() + "/broken", 0},  {dir.path() + "/home.sh", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        WriteMyProfileString("TTHOME", "Program", c.program);
        EXPECT_EQ(RunTTHOME("-i"), c.result);
    }
    // The program runs as a process of its own and may still be busy when RunTTHOME returns, hence
    // the wait.
    ASSERT_TRUE(WaitForFile(out)) << "HOME was started";
    EXPECT_EQ(ReadBytes(out), "-i|");

    // The version is a setting; asking for it starts nothing.
    QFile::remove(out);
    // An empty Version setting counts as 0, and the word is recognised in capitals as well as in
    // mixed case.
    EXPECT_EQ(RunTTHOME("VERSION"), 0);
    WriteMyProfileString("TTHOME", "Version", "3");
    EXPECT_EQ(RunTTHOME("Version"), 3);
    EXPECT_EQ(RunTTHOME(""), 1);
    ASSERT_TRUE(WaitForFile(out)) << "HOME was started";
    // The file is empty because the script's loop had nothing to go through. An empty string
    // passed on as an argument would have left a single bar.
    EXPECT_EQ(ReadBytes(out), "") << "no argument";
}

TEST_F(TomTomHomeTest, TheRunCommandSaysWhenHomeCannotStart)
{
    FormVexaState state;
    Services services;
    // Puts the real implementation behind the interface, so the menu command goes all the way to
    // the attempt to start the program.
    services.POIs.replace(std::make_unique<POIsServices>(state, services));
    WriteBytes(dir.path() + "/not-executable", "#!/bin/sh\n");
    MakeExecutable(dir.path() + "/broken", "#!/nonexistent/interpreter\n");
    for (const QString &program : {dir.path() + "/not-executable", dir.path() + "/broken"}) {
        WriteMyProfileString("TTHOME", "Program", program);
        // Stands for a package handed over earlier; a failed start must leave the mark as it is.
        WriteMyProfileString("TTHOME", "Added", "1");
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kM50, MsgBox::IdOk);
        M_TomTom_RunHOMEClick(services);
        EXPECT_EQ(GetMyProfileString("TTHOME", "Added", ""), "1") << "the package waits";
    }
}

} // namespace
