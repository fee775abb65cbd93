// The portable decision, the data folder and the program's own temporary
// folder.
#include "DataFolder.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Checks how the program picks its data folder, makes it, tidies it and finds its shared files,
// using real folders and links below a fresh temporary root. SetUp lays out a program folder and a
// second folder and fills a probe with their paths; the decision test varies the other probe
// fields and hands the probe to DecideDataFolder. The remaining tests call the file system
// functions directly and then look at what is left on disk.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(root.filePath("stick/vexa"));
        QDir().mkpath(root.filePath("elsewhere"));
        // Only the folder is created, not the program file, so the decision has to work from the
        // path alone.
        probe.exePath = root.filePath("stick/vexa/vexa");
        // The closing slash is needed because AppDataVexa() appends "Vexa/" directly.
        probe.appDataFolder = root.filePath("home/.local/share") + "/";
    }
    QString AppDataVexa() const { return probe.appDataFolder + "Vexa/"; }
    QString ExeFolder() const { return root.filePath("stick/vexa") + "/"; }

    // Each test gets its own fixture object, so it starts with an empty root, which QTemporaryDir
    // deletes along with the fixture.
    QTemporaryDir root;
    PortableProbe probe;
};

TEST_F(DataFolderTest, PortableDecisionCases)
{
    const struct
    {
        const char *name;
        bool network, removable;
        // No value means that no installed copy is known. A folder equal to the program's own,
        // even in other letter case or with a closing slash, makes a removable drive count as not
        // portable.
        std::optional<QString> installed;
        bool removableDeviceFolder;
        // Empty means no redirection. A folder named here counts only if it exists and the mode is
        // not portable.
        QString newPath;
        quint8 portable;
        QString folder;
    } cases[] = {
        {"fixed drive", false, false, std::nullopt, false, "", 0, AppDataVexa()},
        {"removable drive", false, true, std::nullopt, false, "", 1, ExeFolder()},
        {"the installed copy on a removable drive", false, true, root.filePath("STICK/vexa"), false, "", 0,
         AppDataVexa()},
        {"installed folder given with its slash", false, true, root.filePath("stick/vexa/"), false, "", 0,
         AppDataVexa()},
        {"another installed copy", false, true, root.filePath("elsewhere"), false, "", 1, ExeFolder()},
        {"RemovableDevice folder on a fixed drive", false, false, std::nullopt, true, "", 1, ExeFolder()},
        {"the installed copy with a RemovableDevice folder", false, true, root.filePath("stick/vexa"), true,
         "", 1, ExeFolder()},
        {"network path with a RemovableDevice folder", true, true, std::nullopt, true, "", 0, AppDataVexa()},
        {"VexaPath.txt names a folder", false, false, std::nullopt, false, root.filePath("elsewhere"), 0,
         root.filePath("elsewhere") + "/"},
        {"VexaPath.txt names a missing folder", false, false, std::nullopt, false, root.filePath("gone"), 0,
         AppDataVexa()},
        {"VexaPath.txt does not count in portable mode", false, false, std::nullopt, true,
         root.filePath("elsewhere"), 1, ExeFolder()},
    };
    // The rows fix the precedence: a network path beats everything, then a RemovableDevice folder
    // makes the run portable even for the installed copy, and only then does a removable drive
    // count. Every field that varies is set again on each pass, so no row inherits from the one
    // before.
    for (const auto &c : cases) {
        probe.onNetworkVolume = c.network;
        probe.onRemovableVolume = c.removable;
        probe.installedFolder = c.installed;
        probe.removableDeviceFolder = c.removableDeviceFolder;
        probe.vexaPathNewPath = c.newPath;
        const DataFolderDecision decision = DecideDataFolder(probe);
        EXPECT_EQ(decision.RemovableDevice, c.portable) << c.name;
        EXPECT_EQ(decision.PadDocCaption, c.folder) << c.name;
    }
}

TEST_F(DataFolderTest, TheProbeFindsTheRemovableDeviceFolderAndVexaPath)
{
    const QString exe = ExeFolder() + "vexa";
    EXPECT_FALSE(ProbeThisMachine(exe).removableDeviceFolder);
    QDir().mkpath(ExeFolder() + "RemovableDevice");
    EXPECT_TRUE(ProbeThisMachine(exe).removableDeviceFolder);
    // The blanks around the value and the CR line ends are deliberate: the path must come back
    // without them.
    WriteBytes(VexaPathFile(), "[Vexa]\r\nNewPath=  " + root.filePath("elsewhere").toUtf8() + "  \r\n");
    EXPECT_EQ(ProbeThisMachine(exe).vexaPathNewPath, root.filePath("elsewhere"));
    // The location comes from VexaPathFile() and not from root, so the test removes the file
    // itself.
    QFile::remove(VexaPathFile());
}

TEST_F(DataFolderTest, OnlyTheOwnTemporaryFolderIsRemoved)
{
    const QString data = root.filePath("data/Vexa/");
    QDir().mkpath(data);
    const QString own = root.filePath("data/VexaTmp");
    // The temporary folder is a sibling of the data folder, not a child: data/Vexa/ gives
    // data/VexaTmp/.
    EXPECT_EQ(OwnTemporaryFolder(data), own + "/");

    // A link inside points at files that must survive.
    WriteBytes(root.filePath("elsewhere/precious.vxr"), "keep");
    QDir().mkpath(own + "/sub");
    WriteBytes(own + "/sub/copy.vxr", "x");
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), own + "/link"));
    // Another folder named anywhere else is never removed.
    QDir().mkpath(root.filePath("other/VexaTmp"));
    WriteBytes(root.filePath("other/VexaTmp/file"), "x");
    // The right last name is not enough: this VexaTmp does not lie beside the given data folder. A
    // wrong name and a relative path are refused as well.
    EXPECT_FALSE(RemoveOwnTemporaryFolder(root.filePath("other/VexaTmp"), {data}));
    EXPECT_FALSE(RemoveOwnTemporaryFolder(root.filePath("elsewhere"), {data}));
    EXPECT_FALSE(RemoveOwnTemporaryFolder("VexaTmp", {data}));
    EXPECT_TRUE(QFileInfo::exists(root.filePath("other/VexaTmp/file")));

    // A match with any listed data folder suffices, here the second, and a closing slash does no
    // harm.
    EXPECT_TRUE(RemoveOwnTemporaryFolder(own + "/", {root.filePath("else/Vexa/"), data}));
    EXPECT_FALSE(QFileInfo::exists(own));
    // Removal has to delete the link itself without descending into its target.
    EXPECT_EQ(ReadBytes(root.filePath("elsewhere/precious.vxr")), "keep");

    // The own folder itself as a link to another folder is left alone.
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), own));
    EXPECT_FALSE(RemoveOwnTemporaryFolder(own, {data}));
    EXPECT_EQ(ReadBytes(root.filePath("elsewhere/precious.vxr")), "keep");
}

TEST_F(DataFolderTest, DataFoldersAreMadeAndAFirstStartIsRecognised)
{
    const QString data = root.filePath("deep/new/Vexa/");
    // False reports that the folder was not there before, which marks a first start; the missing
    // parents are made too. The second call finds it and returns true.
    EXPECT_FALSE(MakeDataFolders(data));
    for (const char *sub : {"DPTracks", "Garmin", "WPD", "TomTom"})
        EXPECT_TRUE(QFileInfo(data + sub).isDir()) << sub;
    EXPECT_TRUE(MakeDataFolders(data));
}

// A run that was killed while it wrote leaves its temporary files behind;
// the next run removes them: only files of the names it gives them, only
// ordinary files, only older than itself.
TEST_F(DataFolderTest, LeftoversOfAKilledRunGoAtTheNextStart)
{
    const QString data = root.filePath("Vexa/");
    const QString config = root.filePath("config/Vexa");
    MakeDataFolders(data);
    const auto put = [](const QString &path, bool old) {
        WriteBytes(path, "x");
        if (old) {
            // Sets access and modification time to one billion seconds after the epoch, far older
            // than the running process.
            struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        }
    };
    const QStringList gone = {data + ".Vexa.ini.a1B2c3.vexa-new", data + "TomTom/.Tour.itn.Zz9yX8.vexa-new",
                              data + "TomTom/Tour.part",         data + "TomTom/Tour.vxr.part",
                              data + "TomTom/Tour.vx_",          data + "TomTom/Tour.part.q1W2e3",
                              config + "/.registry.k9J8h7.vexa-new"};
    // Place matters as well as name: Tour.part goes from TomTom but stays in the data folder
    // itself, and a dotted name with a random part stays without the .vexa-new ending.
    const QStringList kept = {data + "Tour.vx_",         data + "Tour.part",         data + "TomTom/Tour.itn",
                              data + "TomTom/Tour.gpx",  data + "TomTom/.hidden",    data + ".notes.a1B2c3",
                              config + "/.registry.backup"};
    // The kept files are aged too, so that only their name or place can save them.
    for (const QString &path : gone + kept)
        put(path, true);
    // Name and place fit a leftover, so its fresh time alone must save it.
    put(data + "TomTom/Now.vx_", false);
    MakeLink(data + "TomTom/Link.vx_", root.filePath("elsewhere/file"));
    RemoveLeftoversOfKilledRuns(data, config);
    for (const QString &path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : kept + QStringList{data + "TomTom/Now.vx_"})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The link's target is never created, so exists(), which follows links, would be false even
    // with the link in place.
    EXPECT_TRUE(QFileInfo(data + "TomTom/Link.vx_").isSymLink());
}

TEST_F(DataFolderTest, TheSharedFolderLiesBesideTheInstallationOrTheBuildTree)
{
    // The folder does not exist yet, so the answer is empty rather than a path that leads nowhere.
    EXPECT_EQ(SharedDataFolder(root.filePath("usr/bin/vexa")), "");
    QDir().mkpath(root.filePath("usr/share/vexa"));
    EXPECT_EQ(SharedDataFolder(root.filePath("usr/bin/vexa")), root.filePath("usr/share/vexa") + "/");
    QDir().mkpath(root.filePath("build/share/vexa"));
    QDir().mkpath(root.filePath("build/src/mainwindow"));
    // In the build tree the share folder is two levels above the program's folder, against one
    // level for usr/bin.
    EXPECT_EQ(SharedDataFolder(root.filePath("build/src/mainwindow/vexa")),
              root.filePath("build/share/vexa") + "/");
}

} // namespace
