// The drive table: which mounts become drives, their letters over a run,
// drive paths turned into local ones, and a medium that stops answering.

#include "DriveTable.h"
#include "Handheld.h"
#include "NavigatorBackend.h"

#include "Settings.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ProcessMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A mount table and a sysfs tree laid out as the kernel shows them.
class MountFixture
{
public:
    MountFixture()
    {
        sys = dir.path() + QStringLiteral("/sys");
        mountInfo = dir.path() + QStringLiteral("/mountinfo");
        // The USB stick's partition, a fixed disk's partition, a card reader.
        blockDevice("8:17", "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdb/sdb1", "0");
        blockDevice("8:33", "devices/pci0000:00/0000:00:17.0/ata2/host1/block/sdc/sdc1", "0");
        blockDevice("8:49", "devices/pci0000:00/0000:00:17.0/ata3/host2/block/sdd/sdd1", "1");
        blockDevice("179:1", "devices/platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0/mmcblk0p1", "0");
    }

    void blockDevice(const char *majorMinor, const char *path, const char *removable)
    {
        const QString device = sys + u'/' + QLatin1String(path);
        QDir().mkpath(device);
        QFile flag(QFileInfo(device).path() + QStringLiteral("/removable"));
        flag.open(QIODevice::WriteOnly);
        flag.write(removable);
        QDir().mkpath(sys + QStringLiteral("/dev/block"));
        QFile::link(device, sys + QStringLiteral("/dev/block/") + QLatin1String(majorMinor));
    }

    void mounts(const QByteArray &lines)
    {
        QFile out(mountInfo);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(lines);
    }

    QTemporaryDir dir;
    QString sys, mountInfo;
};

QByteArray Mount(int id, const char *device, const QString &mountPoint, const char *type = "vfat")
{
    return QByteArray::number(id) + " 1 " + device + " / " + mountPoint.toUtf8() +
           " rw,nosuid shared:1 - " + type + " /dev/x rw\n";
}

class DriveTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qunsetenv("VEXA_DRIVES");
        table.setSources(fixture.mountInfo, fixture.sys);
    }
    void TearDown() override { qputenv("VEXA_DRIVES", ""); }

    QString Letters()
    {
        QString letters;
        for (const Drive &d : table.Drives())
            letters += QString(d.letter) + (d.removable ? u'r' : u'f') + u' ';
        return letters.trimmed();
    }

    MountFixture fixture;
    DriveTable table;
};

TEST_F(DriveTableTest, OnlyMountsUnderTheMediaFoldersBecomeDrives)
{
    const QByteArray table = "22 1 0:21 / /proc rw - proc proc rw\n"
                             "29 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                             "30 29 8:17 / /media/ann/NAV\\040ONE rw shared:2 - vfat /dev/sdb1 rw\n"
                             "31 29 8:33 / /run/media/ann/DATA rw - ext4 /dev/sdc1 rw\n"
                             "32 29 8:49 / /media rw - tmpfs none rw\n"
                             "33 29 8:50 / /mnt/backup rw - ext4 /dev/sdd2 rw\n"
                             "broken line\n";
    const QList<MountedVolume> volumes = DriveTable::RemovableMediaMounts(table);
    ASSERT_EQ(volumes.size(), 2);
    EXPECT_EQ(volumes[0].mountPoint, "/media/ann/NAV ONE");
    EXPECT_EQ(volumes[0].device, "8:17");
    EXPECT_EQ(volumes[1].mountPoint, "/run/media/ann/DATA");
}

TEST_F(DriveTableTest, RemovableFromTheFlagOrTheBus)
{
    const struct
    {
        const char *device;
        bool removable;
    } cases[] = {{"8:17", true}, {"8:33", false}, {"8:49", true}, {"179:1", true}, {"9:9", false}};
    for (const auto &c : cases)
        EXPECT_EQ(DriveTable::IsRemovableDevice(fixture.sys, c.device), c.removable) << c.device;
}

TEST_F(DriveTableTest, LettersFollowMountOrderStayAndAreReused)
{
    fixture.mounts(Mount(1, "8:17", "/media/u/A") + Mount(2, "8:33", "/media/u/B"));
    EXPECT_EQ(Letters(), "Dr Ef");
    fixture.mounts(Mount(2, "8:33", "/media/u/B"));
    EXPECT_EQ(Letters(), "Ef"); // B keeps E while A is gone
    fixture.mounts(Mount(2, "8:33", "/media/u/B") + Mount(3, "179:1", "/media/u/C"));
    EXPECT_EQ(Letters(), "Dr Ef"); // the freed D goes to the next volume
    Drive d;
    ASSERT_TRUE(table.Find(u'd', &d));
    EXPECT_EQ(d.root, "/media/u/C");
}

TEST_F(DriveTableTest, DriveRootsSettingAddsFolders)
{
    QTemporaryDir folder;
    fixture.mounts(Mount(1, "8:17", "/media/u/A"));
    WriteMyProfileString("Options", "DriveRoots", folder.path() + ";relative/ignored;/no/such/folder");
    EXPECT_EQ(Letters(), "Dr Er");
    Drive e;
    ASSERT_TRUE(table.Find(u'E', &e));
    EXPECT_EQ(e.root, folder.path());
    WriteMyProfileString("Options", "DriveRoots", "");
}

TEST_F(DriveTableTest, DrivePathsResolveInAnyCaseAndNeverLeaveTheDrive)
{
    SimulatedDrives drives;
    const QString root = drives.add(u'E');
    drives.file(u'E', "ITN/Route One.itn", "x");
    const struct
    {
        const char *path;
        QString local; // empty: refused
    } cases[] = {
        {"E:", root},
        {"e:\\", root + "/"},
        {"E:\\itn\\route one.ITN", root + "/ITN/Route One.itn"},
        {"E:/itn/", root + "/ITN/"},
        {"E:\\itn\\new\\x.itn", root + "/ITN/new/x.itn"},
        {"E:\\..\\etc", {}},
        {"E:\\itn\\..\\..\\x", {}},
        {"E:\\itn\\.\\x", {}},
        {"E:\\itn\\\\x", {}},
        {"F:\\itn", {}},
        {"/tmp/x", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DriveTable::Instance().LocalPath(QString::fromUtf8(c.path)), c.local) << c.path;
}

// A drive with a Linux file system can hold links: a folder or file that is
// a link to somewhere on the drive is followed, one that leads out of the
// drive is refused.
TEST_F(DriveTableTest, LinksThatLeadOutOfTheDriveAreRefused)
{
    SimulatedDrives drives;
    QTemporaryDir home;
    const QString root = drives.add(u'E');
    drives.file(u'E', "ITN/Route One.itn", "x");
    MakeLink(root + "/itn-link", root + "/ITN");
    MakeLink(root + "/Documents", home.path());
    MakeLink(root + "/ITN/passwords.itn", home.path() + "/passwords.txt");
    WriteBytes(home.path() + "/passwords.txt", "secret");
    MakeLink(root + "/ITN/gone.itn", home.path() + "/missing.txt");
    const struct
    {
        const char *path;
        QString local; // empty: refused
    } cases[] = {
        {"E:\\itn-link\\route one.itn", root + "/itn-link/Route One.itn"},
        {"E:\\itn-link\\", root + "/itn-link/"},
        {"E:\\Documents", {}},
        {"E:\\Documents\\", {}},
        {"E:\\documents\\new\\x.itn", {}},
        {"E:\\ITN\\passwords.itn", {}},
        // A link that names nothing is replaced by a write, never followed.
        {"E:\\ITN\\gone.itn", root + "/ITN/gone.itn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DriveTable::Instance().LocalPath(QString::fromUtf8(c.path)), c.local) << c.path;
}

TEST_F(DriveTableTest, SimulatedDrivesCarryTheirOptions)
{
    SimulatedDrives drives;
    drives.add(u'E');
    drives.add(u'F', "fixed,label=MY NAV");
    drives.add(u'G', "nomedium");
    DriveTable &run = DriveTable::Instance();
    Drive f;
    ASSERT_TRUE(run.Find(u'F', &f));
    EXPECT_FALSE(f.removable);
    EXPECT_EQ(f.label, "MY NAV");
    EXPECT_TRUE(run.HasMedium(u'E'));
    EXPECT_TRUE(run.HasMedium(u'f'));
    EXPECT_FALSE(run.HasMedium(u'G'));
    EXPECT_FALSE(run.HasMedium(u'H'));
}

TEST_F(DriveTableTest, AMediumThatHangsCountsAsNoneOnceTheBoundRunsOut)
{
    SimulatedDrives drives;
    drives.add(u'E');
    DriveTable &run = DriveTable::Instance();
    auto release = std::make_shared<std::atomic<bool>>(false);
    std::atomic<int> asked = 0;
    run.setMediumWaitMs(100);
    run.setMediumProbe([release, &asked](const QString &) {
        ++asked;
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    });
    // A call that waited for the hung probe would never come back: the probe
    // is released only below.
    EXPECT_FALSE(run.HasMedium(u'E'));
    EXPECT_FALSE(run.HasMedium(u'E')); // not asked again while hung
    EXPECT_EQ(asked, 1);
    *release = true;
    EXPECT_TRUE(WaitUntil([&] { return run.HasMedium(u'E'); }, 30000)); // answering again once the probe ended
    run.setMediumProbe(nullptr);
    run.setMediumWaitMs(2000);
}

} // namespace

namespace {

// The same folder, hidden as a navigator may keep one, on a drive, on the
// handheld and on the network navigator: each layer finds it and its file
// whatever the case the path is asked in.
TEST(DevicePathsTest, EveryLayerFindsAHiddenFolderInAnyCase)
{
    SimulatedDrives drives;
    drives.add('E');
    drives.file('E', ".Vexa/Route.itn", "drive");
    SimulatedHandheld handheld;
    handheld.addFile("\\.Vexa\\Route.itn", "handheld");
    QTemporaryDir navigator;
    WriteBytes(navigator.filePath(".Vexa/Route.itn"), "network");
    SetNavigatorBackend(MakeFolderNavigator(navigator.path()));
    DriveTable::Instance().Refresh();

    EXPECT_EQ(ReadBytes(DriveLocalPath("E:\\.VEXA\\route.ITN")), "drive");
    EXPECT_TRUE(PDA_FileExists("\\.VEXA\\route.ITN"));
    EXPECT_EQ(Navigator().Get("/.VEXA/route.ITN", 1024).body, "network");
    SetNavigatorBackend(nullptr);
}

} // namespace
