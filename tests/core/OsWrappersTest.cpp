/*
 * Runs the operating-system helpers against real files, links, processes and environment
 * variables. Tests of files work in a temporary folder owned by the fixture. The home folder, the
 * proxy setting and the portable-mode flag are shared by the whole process, so a test that depends
 * on one sets it first or cleans up after itself. Locked files come from a guard object that must
 * end before the temporary folder is removed. Calls that end the process run as death tests, in a
 * child whose exit code and error output are compared.
 */
#include "OsWrappers.h"
#include "AppGlobals.h"
#include "MyProxy.h"
#include "ProxyEnvironment.h"
#include "Shell.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A file that cannot be deleted, as one another program holds open is on the
// system the program was first made for: immutable when the test runs as
// root, else in a read-only folder (so keep it alone in its folder).
class Undeletable
{
public:
    explicit Undeletable(const QString &file) : m_file(file)
    {
        // Root is not held back by folder permissions, so it needs the immutable flag. For other
        // users, deleting a file takes write permission on its folder, not on the file.
        if (::geteuid() == 0)
            m_done = SetImmutable(true);
        else
            m_done = QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
    }
    // Lifts the lock again. A guard local to a test body ends before the fixture's temporary
    // folder does, so that folder can then be removed.
    ~Undeletable()
    {
        if (!m_done)
            return;
        if (::geteuid() == 0)
            SetImmutable(false);
        else
            QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool done() const { return m_done; }

private:
    QString Folder() const { return QFileInfo(m_file).absolutePath(); }
    // Reads the file's flags, changes the one bit and writes them back, so its other flags
    // survive. False means that the file did not open or that the file system or the rights
    // refused a call.
    bool SetImmutable(bool on)
    {
        // Read access has to do: an immutable file cannot be opened for writing, so the flag could
        // not be lifted again.
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // After a failed read, flags still holds the starting 0, so it must not be written back.
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QString m_file;
    bool m_done = false;
};

class OsWrappersTest : public ::testing::Test
{
protected:
    // Joins without cleaning: "sub/../file.txt" reaches the tested function as written.
    QString Path(const QString &relative) const { return dir.filePath(relative); }
    // Creates each file with its parent folders and one byte of content, hence the size of 1
    // expected in FileQuestions.
    void Make(const QStringList &files)
    {
        for (const QString &file : files) {
            QDir().mkpath(QFileInfo(Path(file)).absolutePath());
            WriteBytes(Path(file), "x");
        }
    }
    QTemporaryDir dir;
};

// --- Folders and path forms

TEST_F(OsWrappersTest, SpecialFoldersAreTheUsersOwn)
{
    const QString home = TestHome();
    // The first folder in this list is the one expected for CommonAppData; the second is passed
    // over.
    qputenv("XDG_DATA_DIRS", (home + "/shared:/usr/share").toUtf8());
    struct Case
    {
        int folder;
        QString path;
    } cases[] = {
        {Csidl::Personal, home + "/Documents/"},
        {Csidl::AppData, home + "/.local/share/"},
        {Csidl::Programs, home + "/.local/share/applications/"},
        {Csidl::Profile, home + "/"},
        {Csidl::MyPictures, home + "/Pictures/"},
        {Csidl::InternetCache, home + "/.cache/"},
        {Csidl::Windows, home + "/.config/"},
        {Csidl::CommonAppData, home + "/shared/"},
        {Csidl::ProgramFiles, "/opt/"},
        {12345, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpecialDirectory(c.folder), c.path) << c.folder;
    // The variable belongs to the whole process, so it must not stay for later tests.
    qunsetenv("XDG_DATA_DIRS");
}

// Asking for the folder also creates it: nothing named E exists beforehand. A final slash on the
// drive makes no difference.
TEST_F(OsWrappersTest, PortableDocumentsLieAtTheRootOfTheDrive)
{
    EXPECT_EQ(PortableDocumentsFolder(Path("E")), Path("E/Documents/"));
    EXPECT_TRUE(QFileInfo(Path("E/Documents")).isDir());
    EXPECT_EQ(PortableDocumentsFolder(Path("E/")), Path("E/Documents/"));
}

// The two directions treat a missing file differently: ShortToLongFileName throws, GetShortName
// gives an empty string. Blank input to the former is no error and gives an empty string.
TEST_F(OsWrappersTest, LongAndShortFormsAreTheFullPath)
{
    Make({"file.txt"});
    EXPECT_EQ(ShortToLongFileName(Path("sub/../file.txt")), Path("file.txt"));
    EXPECT_EQ(ShortToLongFileName("   "), "");
    EXPECT_THROW(ShortToLongFileName(Path("missing")), std::runtime_error);
    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(GetTempFolder()).isDir());

    EXPECT_EQ(GetShortName(Path("file.txt")), Path("file.txt"));
    EXPECT_EQ(GetShortName(Path("missing")), "");
    // These two names alone make 200 + 1 + 100 = 301 characters. The folder exists, so the empty
    // answer comes from the length of the path, not from absence.
    const QString deep = Path(QString(200, 'a') + "/" + QString(100, 'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    EXPECT_EQ(GetShortName(deep), "");
}

// A drive path gives its root and a local path "/". A network path is cut before the folder that
// starts with "vexa" in any letter case, so VEXADATA counts too; without such a folder it comes
// back unchanged, with no slash added.
TEST_F(OsWrappersTest, TemporaryFolderForAFileList)
{
    struct Case
    {
        const char *path;
        const char *result;
    } cases[] = {
        {"C:/Users/me/Vexa/Routes", "C:/"},
        {"/home/me/Vexa/Routes", "/"},
        {"//server/share/data/Vexa/Routes", "//server/share/data/"},
        {"//server/share/VEXADATA/x", "//server/share/"},
        {"//server/share/data", "//server/share/data"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TijdelijkPadVoorFileListBox(c.path), c.result) << c.path;
}

// --- Files and folders

TEST_F(OsWrappersTest, FindFilesListsAFolderBeforeItsSubFolders)
{
    // The mask ignores letter case, so b.ITN is found. Hidden files are listed, but a hidden
    // folder is not entered, so f.itn is missing from the expected list.
    Make({"b.ITN", "a.itn", ".c.itn", "notes.txt", "README", "sub/d.itn", "sub/deeper/e.itn",
          ".hidden/f.itn"});
    QFile::link(dir.path(), Path("sub/loop")); // a linked folder is not entered
    // Starts with an entry to show that FindFiles appends and does not clear the list.
    QStringList list{"kept"};
    FindFiles(&list, dir.path(), "*.itn");
    EXPECT_EQ(list, (QStringList{"kept", Path(".c.itn"), Path("a.itn"), Path("b.ITN"), Path("sub/d.itn"),
                                 Path("sub/deeper/e.itn")}));

    QStringList all;
    FindFiles(&all, Path("sub/"), "*.*");
    EXPECT_EQ(all, (QStringList{Path("sub/d.itn"), Path("sub/deeper/e.itn")}));
    all.clear();
    FindFiles(&all, dir.path(), "*.*");
    EXPECT_TRUE(all.contains(Path("README"))) << "every file, also one without a dot";
}

TEST_F(OsWrappersTest, FileQuestions)
{
    Make({"file", "folder/inner"});
    QFile::link(Path("folder"), Path("link"));
    QFile::link(Path("gone"), Path("dangling"));
    EXPECT_TRUE(IsDirectory(Path("folder")));
    EXPECT_TRUE(IsDirectory(Path("link")));
    EXPECT_FALSE(IsDirectory(Path("file")));
    EXPECT_FALSE(IsDirectory(Path("missing")));

    // A size of 0 is also the answer for a missing file or a folder, so it cannot tell whether a
    // file exists.
    EXPECT_EQ(MyFileSize(Path("file")), 1);
    EXPECT_EQ(MyFileSize(Path("missing")), 0);
    EXPECT_EQ(MyFileSize(Path("folder")), 0);
    QFile big(Path("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 3LL << 30 is 3,221,225,472 bytes, more than a signed 32-bit number can hold, so a size cut
    // to 32 bits would show here.
    ASSERT_TRUE(big.resize(3LL << 30)); // sparse: takes no room
    big.close();
    EXPECT_EQ(MyFileSize(Path("big")), 3LL << 30);

    // True means that this call removed something: a second call on the same name gives false. A
    // dangling link counts as a file, though its target does not exist.
    EXPECT_TRUE(DeleteFileIfExists(Path("file")));
    EXPECT_FALSE(QFileInfo::exists(Path("file")));
    EXPECT_FALSE(DeleteFileIfExists(Path("file")));
    EXPECT_FALSE(DeleteFileIfExists(Path("folder")));
    EXPECT_TRUE(DeleteFileIfExists(Path("dangling")));
}

TEST_F(OsWrappersTest, DeleteDirectoryStopsAtTheFirstFailure)
{
    Make({"full/file", "tree/a", "tree/.hidden", "tree/sub/b", "outside/keep"});
    QFile::link(Path("outside"), Path("tree/sub/link"));
    EXPECT_FALSE(DeleteDirectory(Path("full"), false));
    EXPECT_TRUE(QFileInfo::exists(Path("full/file")));

    EXPECT_TRUE(DeleteDirectory(Path("tree"), true));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    EXPECT_TRUE(QFileInfo::exists(Path("outside/keep"))) << "a linked folder is not emptied";
    EXPECT_FALSE(DeleteDirectory(Path("tree"), true));

    // Named directly, a link to a folder is removed as a link.
    QFile::link(Path("outside"), Path("alias"));
    // With a final slash the system resolves the path to the link's target, so the slash must not
    // hide that this is a link.
    EXPECT_TRUE(DeleteDirectory(Path("alias") + "/", true));
    EXPECT_FALSE(QFileInfo(Path("alias")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(Path("outside/keep")));

    Make({"locked/a/held", "locked/b"});
    // The held file is alone in locked/a, because for a user other than root the whole folder
    // becomes read-only.
    Undeletable held(Path("locked/a/held"));
    if (!held.done())
        GTEST_SKIP() << "no way to make an undeletable file here";
    EXPECT_FALSE(DeleteDirectory(Path("locked"), true));
    EXPECT_TRUE(QFileInfo::exists(Path("locked/a/held")));
}

// Unlike DeleteDirectory, KillDir goes on after a failure: what remains is the held file and the
// folders that lead to it.
TEST_F(OsWrappersTest, KillDirRemovesWhatItCan)
{
    Make({"tmp/a", "tmp/.hidden", "tmp/sub/b", "tmp/sub/held/file", "tmp/z/c", "outside/keep"});
    QFile::link(Path("outside"), Path("tmp/link"));
    KillDir(Path("missing/"));
    {
        // The inner block ends the lock, so the second KillDir can remove what the first one had
        // to leave.
        Undeletable held(Path("tmp/sub/held/file"));
        if (!held.done())
            GTEST_SKIP() << "no way to make an undeletable file here";
        KillDir(Path("tmp/"));
        EXPECT_EQ(FolderEntries(Path("tmp")), QStringList{"sub"});
        EXPECT_EQ(FolderEntries(Path("tmp/sub")), QStringList{"held"});
        EXPECT_EQ(FolderEntries(Path("tmp/sub/held")), QStringList{"file"});
    }
    KillDir(Path("tmp"));
    EXPECT_FALSE(QFileInfo::exists(Path("tmp")));
    EXPECT_TRUE(QFileInfo::exists(Path("outside/keep")));
}

TEST_F(OsWrappersTest, KillDirNeverRemovesTheHomeFolder)
{
    // The marker shows that the contents are spared too, not just the folder itself.
    WriteBytes(TestHome() + "/marker", "x");
    KillDir(TestHome() + "/");
    EXPECT_TRUE(QFileInfo::exists(TestHome() + "/marker"));
    QFile::remove(TestHome() + "/marker");
}

// --- Ending programs

TEST(KillTaskDeathTest, EndsTheProgramItself)
{
    // This style starts the test program anew for the child. A plain fork would carry over just
    // the calling thread, which is risky once Qt has started others.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString own = QFileInfo(ExeName()).fileName();
    // Letter case and a final ".exe" do not matter, and the bare name matches as well as the full
    // path.
    EXPECT_EXIT(KillTask(own.toUpper() + ".exe"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(KillTask(ExeName()), ::testing::ExitedWithCode(0), "");
}

// True while the process runs (a zombie has ended).
bool Running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in brackets and may itself hold blanks or brackets, so the last ')'
    // counts. In "4711 (sleep) S 1" two places after it is the state letter S.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

TEST(KillTask, NeverEndsAnotherProgram)
{
    // Another instance of this very program may hold unsaved documents.
    QProcess other;
    // Thirty seconds outlast the checks, so the process does not end by itself before Running
    // looks at it.
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    for (const char *name : {"sleep", "SLEEP.EXE", "/bin/sleep", ""})
        EXPECT_EQ(KillTask(name), 0) << name;
    EXPECT_TRUE(Running(other.processId()));
    other.kill();
    other.waitForFinished();
}

TEST(MyHaltDeathTest, ClearsTheProxyThenEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ClearProxyEnvironment();
    EXPECT_EXIT(
        {
            ProxyServer = "proxy.example:8080";
            SetProxy(ProxyServer);
            std::atexit([] {
                // Exit handlers run on a normal exit only, so the message also proves that MyHalt
                // does not end the process abruptly. At that point the proxy is as MyHalt left it.
                const bool direct =
                    ProxyForUrl(QUrl("http://files.example.com/")).type() == QNetworkProxy::NoProxy;
                std::fprintf(stderr, "proxy at exit: %s\n", direct ? "none" : "set");
            });
            MyHalt(3);
        },
        ::testing::ExitedWithCode(3), "proxy at exit: none");
}

// Every way the process ends runs the process-end routine (the browser
// engine's end) first, once.
TEST(ProcessEndDeathTest, MyHaltAndKillTaskRunTheRoutineFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static, so the routine can count without a capture. Each child starts as a new process and
    // counts from 0, so 1 is expected every time.
    static int runs = 0;
    const auto routine = [] { std::fprintf(stderr, "engine ended %d\n", ++runs); };
    EXPECT_EXIT(
        {
            SetProcessEndRoutine(routine);
            MyHalt(3);
        },
        ::testing::ExitedWithCode(3), "engine ended 1");
    EXPECT_EXIT(
        {
            SetProcessEndRoutine(routine);
            KillTask(ExeName());
        },
        ::testing::ExitedWithCode(0), "engine ended 1");
    // Two direct calls give one run: the first uses the routine up, and the second does nothing.
    EXPECT_EXIT(
        {
            SetProcessEndRoutine(routine);
            RunProcessEndRoutine();
            RunProcessEndRoutine();
            std::fprintf(stderr, "runs %d\n", runs);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "runs 1");
}

TEST(MyTerminate, ClearsTheProxyAndEndsTheEventLoop)
{
    ClearProxyEnvironment();
    ProxyServer = "proxy.example:8080";
    SetProxy(ProxyServer);
    // Queued so that it runs inside exec(). A quit requested before the loop starts has no effect,
    // and exec() would then not return.
    QTimer::singleShot(0, [] { MyTerminate(); });
    QCoreApplication::exec(); // returns when the loop stops
    EXPECT_EQ(ProxyForUrl(QUrl("http://files.example.com/")).type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(ProxyServer, "proxy.example:8080") << "left for the close handler";
    ProxyServer.clear();
}

// --- Menu launchers

TEST(MaakExtraLinks, WritesTheFourLaunchersOutsidePortableMode)
{
    const QString folder = TestHome() + "/.local/share/applications/Vexa/";
    // Portable mode comes first, while the folder does not exist yet: its absence afterwards shows
    // that nothing was written.
    RemovableDevice = 1;
    MaakExtraLinks();
    EXPECT_FALSE(QFileInfo::exists(folder));

    RemovableDevice = 0;
    MaakExtraLinks();
    EXPECT_EQ(FolderEntries(folder),
              (QStringList{"Create or edit language file.desktop", "Library.desktop", "POI Manager.desktop",
                           "Tourist Information Manager.desktop"}));
    const QString exeFolder = QFileInfo(ExeName()).absolutePath() + "/";
    const QStringList lines = QString::fromUtf8(ReadBytes(folder + "POI Manager.desktop")).split('\n');
    EXPECT_TRUE(lines.contains("Name=POI Manager"));
    // The expected value is built with the quoting helper, because the program's own path may hold
    // characters that need quoting.
    EXPECT_TRUE(lines.contains("Exec=" + platform::DesktopExecValue(ExeName(), {"/pois"})));
    EXPECT_TRUE(lines.contains("Path=" + exeFolder));
    EXPECT_TRUE(lines.contains("Icon=" + exeFolder + "iconpoi.ico"));
    QDir(folder).removeRecursively();
}

// The desktop starts what a launcher there names: under umask 000 no other
// user may put one into the folder.
TEST(MaakExtraLinks, TheLaunchersFolderIsTheUsersAloneWhateverTheUmask)
{
    const QString folder = TestHome() + "/.local/share/applications/Vexa/";
    // Removed first, so that the mode checked below is the one the folder gets when it is created.
    QDir(folder).removeRecursively();
    RemovableDevice = 0;
    {
        const UmaskScope open(0);
        MaakExtraLinks();
    }
    // With a umask of 0 nothing is masked out, so 0700 has to be asked for explicitly.
    EXPECT_EQ(FileMode(folder), 0700);
    QDir(folder).removeRecursively();
}

TEST(CreateShellLink, ArgumentsAndIcon)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("Tool.desktop");
    // The arguments are one ready string that goes into the Exec line as it stands, with its
    // quotes.
    ASSERT_TRUE(CreateShellLink(link, "/opt/vexa/vexa", "A tool", "/opt/vexa", "/tim \"two words\"",
                                "/opt/icon.ico", -1));
    const QStringList lines = QString::fromUtf8(ReadBytes(link)).split('\n');
    EXPECT_TRUE(lines.contains("Exec=/opt/vexa/vexa /tim \"two words\""));
    EXPECT_TRUE(lines.contains("Comment=A tool"));
    EXPECT_FALSE(ReadBytes(link).contains("Icon=")) << "no icon for a negative index";
    // The link's folder is not created on the way: if it is missing, the call gives false.
    EXPECT_FALSE(CreateShellLink(dir.filePath("missing/Tool.desktop"), "/opt/vexa/vexa", "", "", "", "", 0));
}

} // namespace
