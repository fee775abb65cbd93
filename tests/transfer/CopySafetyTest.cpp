// A copy to a navigator never loses the file already on it: a write cut off
// half-way, a pulled cable, a full drive or a failing upload leave the old
// file (or the old cloud route) as it was; a cloud route that cannot be read
// back first is not replaced at all.
#include "CopyToNavigatorKit.h"

#include "ChosenNavigator.h"
#include "Dialogs.h"
#include "FakeCompanion.h"
#include "SimulatedDevices.h"

#include <QDirIterator>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// What the files below a folder take.
qint64 BytesIn(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

class CopySafetyTest : public ::testing::Test, public CopyFixture
{
protected:
    void SetUp() override
    {
        nav->token = "E:";
        drives.file('E', "itn/Tour.itn", "the navigator's own route");
    }
    // A file of the user's outside the drive, and a new route to copy to the
    // navigator's route on it.
    void PrepareUsersFileAndNewRoute()
    {
        WriteBytes(outside, "the user's own file");
        WriteBytes(source, "the new route");
    }
    // Two copies over the navigator's route, each answered yes and each
    // going through; check looks at the navigator after each.
    void CopyTwiceOverTheRoute(const std::function<void()> &check)
    {
        for (int copyNumber = 1; copyNumber <= 2; ++copyNumber) {
            SCOPED_TRACE(copyNumber);
            ScriptedDialogs dialogs;
            dialogs.expectMessage("already exists", MsgBox::IdYes);
            dialogs.expectMessage("has been copied", MsgBox::IdOk);
            Copy();
            EXPECT_TRUE(dialogs.allConsumed());
            check();
        }
    }
    const QString outside = dir.path() + "/the user's file.txt";
    const QString source = dir.path() + "/new.itn";
    const QString target = drive + "/itn/Tour.itn";
};

TEST_F(CopySafetyTest, WriteCutOffHalfWayKeepsTheOldFile)
{
    const QString source = dir.path() + "/big.itn";
    WriteBytes(source, QByteArray(300000, 'x'));
    const QString target = drive + "/itn/Tour.itn";
    DeviceCopyResult result;
    {
        FileSizeLimit full(100000);
        result = DriveCopier().copy(source, target);
    }
    EXPECT_NE(result, DeviceCopyResult::Copied);
    EXPECT_EQ(ReadBytes(target), "the navigator's own route");
    EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
}

TEST_F(CopySafetyTest, UnpluggedDriveOrFullDriveKeepsTheOldFileAndSaysWhy)
{
    const QString aside = dir.path() + "/pulled";
    const struct
    {
        bool unplug;
        const char *says;
    } cases[] = {
        {true, "The device was disconnected during the copy. The file on the device was not changed."},
        {false, "There is not enough free space on the device."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        copy.Drives().progress = [&](qint64, qint64) {
            if (c.unplug)
                QDir().rename(drive, aside);
        };
        copy.Drives().freeSpace = [&](const QString &) -> qint64 { return c.unplug ? -1 : 10; };
        ScriptedDialogs dialogs;
        dialogs.expectMessage("already exists", MsgBox::IdYes);
        dialogs.expectMessage(c.says, MsgBox::IdOk);
        Copy();
        if (c.unplug) {
            QDir().rename(aside, drive); // plugged in again
            for (const QString &name : FolderEntries(drive + "/itn"))
                if (name.endsWith(".vexa-part"))
                    QFile::remove(drive + "/itn/" + name);
        }
        EXPECT_EQ(ReadBytes(drive + "/itn/Tour.itn"), "the navigator's own route");
        if (!c.unplug) {
            EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
        }
        EXPECT_TRUE(FolderEntries(Staging()).isEmpty());
    }
}

// The Garmin as a portable device whose cable is pulled or whose storage is
// full during the copy.
class MtpGarmin : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    int CurrentGarminMode() override { return 1; }
    bool IsDriveGarmin(const QString &, bool) override { return true; }
};

// A portable Garmin whose route "Tour.gpx" is on its storage, reached
// through the backend; its folder.
class PortableGarminCopy : public CopySafetyTest
{
protected:
    template <typename Backend> Backend *UseGarmin()
    {
        const QString id = "usb#vid_091e&pid_0003&mtp#garmin#";
        garmin = devices.addDevice("garmin", id, "Garmin Zumo", {"Internal Storage"});
        devices.addFile(garmin, "Internal Storage/Garmin/GPX/Tour.gpx", "the Garmin's own route");
        auto backend = std::make_unique<Backend>(devices.root());
        Backend *raw = backend.get();
        auto mtp = std::make_unique<MtpGarmin>(state, services, std::move(backend));
        RegisterNavigatorServices(mtp.get());
        services.Navigator.replace(std::move(mtp));
        WriteMyProfileString("WPD_SD", id, "0");
        WriteMyProfileString("Options", "UseGarminDrive", "0");
        lblGarminCaption = id;
        state.GarminGPXFolder = "\\Internal Storage\\Garmin\\GPX\\";
        return raw;
    }
    void TearDown() override { RegisterNavigatorServices(nullptr); }
    SimulatedMtpDevices devices;
    QString garmin;
};

TEST_F(PortableGarminCopy, UnpluggedOrFullKeepsItsFile)
{
    FaultyFolderBackend *faults = UseGarmin<FaultyFolderBackend>();
    const struct
    {
        bool unplug;
        const char *says;
    } cases[] = {{true, "disconnected during the copy"}, {false, "not enough free space"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        faults->failAfterBytes = c.unplug ? 4 : -1;
        faults->unplugOnFailure = c.unplug;
        if (!c.unplug)
            devices.setFreeSpace(garmin, "Internal Storage", 3);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("already exists", MsgBox::IdYes);
        dialogs.expectMessage(c.says, MsgBox::IdOk);
        Copy();
        faults->replug();
        EXPECT_EQ(devices.fileBytes(garmin, "Internal Storage/Garmin/GPX/Tour.gpx"),
                  "the Garmin's own route");
    }
}

// A storage of a fixed size: what its files take is not free.
class NearlyFullBackend : public FaultyFolderBackend
{
public:
    using FaultyFolderBackend::FaultyFolderBackend;
    QString folder;
    qint64 capacity = 0;
    qint64 freeSpace(const QString &) override { return capacity - BytesIn(folder); }
};

// The new file a killed replace left beside the route takes the room the
// next copy needs: it goes before the free space is counted.
TEST_F(PortableGarminCopy, TheNewFileOfAKilledReplaceLeavesRoomOnANearlyFullStorage)
{
    NearlyFullBackend *storage = UseGarmin<NearlyFullBackend>();
    const QString left = "Internal Storage/Garmin/GPX/Tour.gpx.vexa-new";
    devices.addFile(garmin, left, QByteArray(100000, 'x'));
    storage->folder = garmin;
    storage->capacity = BytesIn(garmin) + 5;
    CopyTwiceOverTheRoute([&] {
        EXPECT_EQ(devices.entries(garmin, "Internal Storage/Garmin/GPX"), QStringList{"Tour.gpx"});
        EXPECT_NE(devices.fileBytes(garmin, "Internal Storage/Garmin/GPX/Tour.gpx"),
                  "the Garmin's own route");
    });
}

// A drive with a Linux file system can hold links where the copy writes:
// at the name earlier versions gave the part file, and at the target. The
// copy writes through neither; the file they name, outside the drive, keeps
// its bytes.
TEST_F(CopySafetyTest, LinksPlantedOnTheDriveAreNeverWrittenThrough)
{
    PrepareUsersFileAndNewRoute();
    MakeLink(target + ".vexa-part", outside);
    EXPECT_EQ(DriveCopier().copy(source, target), DeviceCopyResult::Copied);
    EXPECT_EQ(ReadBytes(outside), "the user's own file");
    EXPECT_EQ(ReadBytes(target), "the new route");

    QFile::remove(target);
    MakeLink(target, outside);
    EXPECT_EQ(DriveCopier().copy(source, target), DeviceCopyResult::Copied);
    EXPECT_FALSE(QFileInfo(target).isSymLink()) << "the link itself is replaced";
    EXPECT_EQ(ReadBytes(target), "the new route");
    EXPECT_EQ(ReadBytes(outside), "the user's own file");
    EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
}

// A source that is no ordinary file, or gives more than its size says (a
// link to /proc/self/pagemap claims nothing and reads without end), never
// reaches the drive: the copy fails at once and the navigator keeps its file.
TEST_F(CopySafetyTest, ASourceThatReadsWithoutEndNeverFillsTheDrive)
{
    const QString pagemap = dir.path() + "/pagemap.itn";
    MakeLink(pagemap, "/proc/self/pagemap");
    const QString zero = dir.path() + "/zero.itn";
    MakeLink(zero, "/dev/zero");
    const QString fifo = dir.path() + "/fifo.itn";
    MakeFifo(fifo);
    for (const QString &hostile : {pagemap, zero, fifo}) {
        SCOPED_TRACE(hostile.toStdString());
        EXPECT_EQ(DriveCopier().copy(hostile, target), DeviceCopyResult::Failed);
        EXPECT_EQ(ReadBytes(target), "the navigator's own route");
        EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
    }
}

// Copies killed half-way left their part files beside the target; the next
// copy of that file removes them (a full drive comes from them), but never a
// link named like one, nor a part file of this run or of another file.
TEST_F(CopySafetyTest, PartFilesOfKilledCopiesGoWithTheNextCopyOfTheirFile)
{
    PrepareUsersFileAndNewRoute();
    for (const char *killed : {"/itn/Tour.itn.a1B2c3.vexa-part", "/itn/Tour.itn.zzzzzz.vexa-part"}) {
        WriteBytes(drive + killed, QByteArray(1000, 'x'));
        MakeOld(drive + killed);
    }
    MakeLink(drive + "/itn/Tour.itn.L1nk00.vexa-part", outside);
    MakeOld(drive + "/itn/Tour.itn.L1nk00.vexa-part");
    WriteBytes(drive + "/itn/Tour.itn.n0w000.vexa-part", "a copy of this run");
    WriteBytes(drive + "/itn/Other.itn.a1B2c3.vexa-part", "another file's");
    MakeOld(drive + "/itn/Other.itn.a1B2c3.vexa-part");

    EXPECT_EQ(DriveCopier().copy(source, target), DeviceCopyResult::Copied);
    EXPECT_EQ(ReadBytes(target), "the new route");
    EXPECT_EQ(FolderEntries(drive + "/itn"),
              QStringList({"Other.itn.a1B2c3.vexa-part", "Tour.itn", "Tour.itn.L1nk00.vexa-part",
                           "Tour.itn.n0w000.vexa-part"}));
    EXPECT_EQ(ReadBytes(outside), "the user's own file");
}

// On a nearly full navigator the part file a killed copy left takes the room
// the next copy needs: it goes before the free space is counted, so the copy
// goes through, again and again.
TEST_F(CopySafetyTest, APartFileOfAKilledCopyLeavesRoomOnANearlyFullDrive)
{
    const QString killed = drive + "/itn/Tour.itn.a1B2c3.vexa-part";
    WriteBytes(killed, QByteArray(1000, 'x'));
    MakeOld(killed);
    // A drive nearly full: what its files take is not free.
    const qint64 capacity = BytesIn(drive) + 5;
    copy.Drives().freeSpace = [&](const QString &) { return capacity - BytesIn(drive); };
    CopyTwiceOverTheRoute([&] {
        EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
        EXPECT_NE(ReadBytes(drive + "/itn/Tour.itn"), "the navigator's own route");
    });
}

// A folder of the drive that is a link leads out of the drive: the copy is
// refused and the folder it names keeps its file.
TEST_F(CopySafetyTest, ADriveFolderThatIsALinkLeadsTheCopyNowhere)
{
    const QString outside = dir.path() + "/Documents";
    WriteBytes(outside + "/Tour.itn", "the user's own file");
    QDir(drive + "/itn").removeRecursively();
    MakeLink(drive + "/itn", outside);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(FolderEntries(outside), QStringList{"Tour.itn"});
    EXPECT_EQ(ReadBytes(outside + "/Tour.itn"), "the user's own file");
}

TEST_F(CopySafetyTest, CloudRouteIsPutBackWhenItsReplacementFailsToUpload)
{
    nav->token = "NA4";
    nav->uploadFails = true;
    WriteBytes(nav->cloud + "/Tour.gpx", "old route");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("already exists", MsgBox::IdYes);
    dialogs.expectMessage("The earlier version was put back.", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(ReadBytes(nav->cloud + "/Tour.gpx"), "old route");
    EXPECT_TRUE(nav->calls.contains("Nav4_Delete(Tour.gpx)"));
}

TEST_F(CopySafetyTest, CloudRouteThatCannotBeReadBackIsNotReplaced)
{
    FakeCompanion companion;
    companion.reply("retrieve-tracks", "{\"success\":true,\"tracks\":[{id=t7}{name=Tour}]}");
    companion.reply("download-track", "{\"success\":false}");
    companion.succeed({"delete-track", "upload-track"});
    state.TestConnectionNow = 0;
    SimulatedMtpDevices none;
    auto cloud = CloudNavigator(state, services, none.root());
    RegisterNavigatorServices(cloud.get());
    services.Navigator.replace(std::move(cloud));

    ScriptedDialogs dialogs;
    dialogs.expectMessage("already exists on your TomTom (MyDrive)", MsgBox::IdYes);
    dialogs.expectMessage(
        "could not be read from the account to keep a copy, so it was kept and not replaced", MsgBox::IdOk);
    Copy();
    const QStringList actions = companion.actions();
    EXPECT_TRUE(actions.contains("download-track"));
    EXPECT_FALSE(actions.contains("delete-track"));
    EXPECT_FALSE(actions.contains("upload-track"));
    RegisterNavigatorServices(nullptr);
}

} // namespace
