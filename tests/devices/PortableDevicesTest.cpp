// The portable-device operations on simulated devices: paths, lookups,
// listings, folders and copies, and what failed transfers leave behind.

#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

const QString kNav = QStringLiteral("usb#vid_1234&pid_0001&mtp#nav1#");
const QString kOneStorage = QStringLiteral("usb#vid_1234&pid_0002&mtp#one#");

class PortableDevicesTest : public ::testing::Test
{
protected:
    // The itn folder holds near misses on purpose: "x.itn.bak" has the ending in the middle and
    // "itn" is a file without a dot. "trip" has no ending, for the motorcycle rule, and
    // cardfile.txt lies on the card of one device and in the single storage of the other.
    void SetUp() override
    {
        nav = devices.addDevice("a-nav", kNav, "Nav One", {"Internal Storage", "SD card"});
        devices.addFile(nav, "Internal Storage/Garmin/gpx/trip.gpx", "<gpx/>");
        devices.addFile(nav, "Internal Storage/itn/route.itn", "old route");
        devices.addFile(nav, "Internal Storage/itn/x.itn.bak");
        devices.addFile(nav, "Internal Storage/itn/itn");
        devices.addFile(nav, "Internal Storage/itn/deep/Other.ITN");
        devices.addFile(nav, "Internal Storage/itn/TEMPORARY.ITI");
        devices.addFile(nav, "Internal Storage/temporary.iti");
        devices.addFile(nav, "Internal Storage/trip", "rider trip");
        devices.addFile(nav, "SD card/cardfile.txt");
        one = devices.addDevice("b-one", kOneStorage, "Single", {"Main"});
        devices.addFile(one, "Main/cardfile.txt");
        auto owned = std::make_unique<FaultyFolderBackend>(devices.root());
        backend = owned.get();
        wpd = std::make_unique<PortableDevices>(state, services, std::move(owned));
        // Both paths end in a slash, because the tests append file names to them directly.
        local = scratch.path() + QStringLiteral("/local/");
        QDir().mkpath(local);
        PadDocCaption = scratch.path() + QStringLiteral("/data/");
        // The card setting is kept under the device's identifier and outlasts a test, so it is set
        // back to 0 for both devices.
        WriteMyProfileString("WPD_SD", kNav, "0");
        WriteMyProfileString("WPD_SD", kOneStorage, "0");
    }

    SimulatedMtpDevices devices;
    QTemporaryDir scratch;
    QString nav, one, local;
    FormVexaState state;
    Services services;
    FaultyFolderBackend *backend = nullptr;
    std::unique_ptr<PortableDevices> wpd;
};

// One path lookup with the two settings that change how a path is read: the card setting, which
// moves the start folder, and the motorcycle navigator, whose routes have no ending on the device.
struct LookUp
{
    const char *path;
    bool file;  // a file lookup, else a folder walk
    bool card;  // WPD_SD/<id> = 1
    bool rider; // the device is the motorcycle navigator
    bool found;
};

TEST_F(PortableDevicesTest, PathsResolveFromTheStartFolderInAnyCase)
{
    // With the card setting at 0 a path starts at the device, so it names the storage first. At 1
    // it starts inside the card: "cardfile.txt" is found, but "\SD card\cardfile.txt" is not, as
    // the card has no such folder in it. On the motorcycle navigator "trip.itn" finds the file
    // "trip"; "trip.itnx" does not.
    const LookUp cases[] = {
        {"\\Internal Storage\\Garmin\\gpx\\", false, false, false, true},
        {"Internal Storage\\Garmin\\gpx", false, false, false, true},
        {"\\INTERNAL STORAGE\\GARMIN\\", false, false, false, true},
        {"\\", false, false, false, true},
        {"\\Internal Storage\\Missing\\", false, false, false, false},
        {"\\Internal Storage\\itn\\route.itn", false, false, false, false}, // a file is no folder
        {"Internal Storage\\itn\\route.itn", true, false, false, true},
        {"\\INTERNAL STORAGE\\ITN\\ROUTE.ITN", true, false, false, true},
        {"\\Internal Storage\\Garmin\\gpx", true, false, false, false}, // a folder is no file
        {"cardfile.txt", true, false, false, false},
        {"cardfile.txt", true, true, false, true},
        {"\\SD card\\cardfile.txt", true, true, false, false},
        {"\\Internal Storage\\trip.itn", true, false, true, true},
        {"\\Internal Storage\\trip.itn", true, false, false, false},
        {"\\Internal Storage\\trip.itnx", true, false, true, false},
    };
    for (const LookUp &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.path << " card " << c.card << " rider " << c.rider);
        // Both settings are written in every round, so a case does not depend on the one before
        // it.
        WriteMyProfileString("WPD_SD", kNav, c.card ? "1" : "0");
        state.lblRider400Caption = c.rider ? kNav : QString();
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(c.file ? wpd->WPD_FileExists(kNav, path) : wpd->WPD_DirectoryExists(kNav, path), c.found);
    }
}

TEST_F(PortableDevicesTest, CardSettingOfASingleStorageDeviceIsReset)
{
    WriteMyProfileString("WPD_SD", kOneStorage, "1");
    // The device has no second storage to start from, so the lookup falls back to the device root,
    // where cardfile.txt is not found without its storage name. The setting is corrected to 0 on
    // the way.
    EXPECT_FALSE(wpd->WPD_FileExists(kOneStorage, "cardfile.txt"));
    EXPECT_EQ(GetMyProfileString("WPD_SD", kOneStorage, ""), "0");
    EXPECT_TRUE(wpd->WPD_FileExists(kOneStorage, "\\Main\\cardfile.txt"));
}

TEST_F(PortableDevicesTest, StoragesAndNames)
{
    QString id;
    EXPECT_EQ(wpd->WPD_GetMainFolder(kNav), "Internal Storage");
    // The card is the second storage, so a device with just one gives an empty name.
    EXPECT_EQ(wpd->WPD_GetRootFolderOnCard(kNav, id), "SD card");
    EXPECT_EQ(wpd->WPD_GetRootFolderOnCard(kOneStorage, id), "");
    EXPECT_EQ(wpd->WPD_FriendlyName(kNav), "Nav One");
    // A device that is gone still gets a general name to display, while the connection check
    // reports it as DeviceGone.
    EXPECT_EQ(wpd->WPD_FriendlyName("usb#vid_ffff&pid_ffff&mtp#gone#"), "Portable Device");
    EXPECT_TRUE(wpd->WPD_IsConnected(kNav));
    EXPECT_FALSE(wpd->WPD_IsConnected("usb#vid_ffff&pid_ffff&mtp#gone#"));
    EXPECT_EQ(wpd->WPD_LastError(), WpdError::DeviceGone);
}

TEST_F(PortableDevicesTest, RenderingStoragesAreNoMainStorage)
{
    const QString id = "usb#vid_1234&pid_0003&mtp#r#";
    // The storage with "Rendering" in its name is skipped in both counts: the second storage
    // becomes the main one and the third the card.
    devices.addDevice("c-r", id, "R", {"A Rendering store", "B Phone", "C Card"});
    EXPECT_EQ(wpd->WPD_GetMainFolder(id), "B Phone");
    QString cardId;
    EXPECT_EQ(wpd->WPD_GetRootFolderOnCard(id, cardId), "C Card");
}

TEST_F(PortableDevicesTest, ListingsMatchWholeEndingsAndNamesAtAnyDepth)
{
    EXPECT_THAT(
        wpd->WPD_FindAllFilesWithExt(kNav, "itn"),
        ElementsAre("\\Internal Storage\\itn\\deep\\Other.ITN", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_THAT(
        wpd->WPD_FindAllFilesFullNames(kNav, "temporary.iti"),
        UnorderedElementsAre("\\Internal Storage\\itn\\TEMPORARY.ITI", "\\Internal Storage\\temporary.iti"));
    // The member keeps the result of the latest listing, here the two files named temporary.iti.
    EXPECT_THAT(wpd->FilesFound, ::testing::SizeIs(2));
    // Every path handed out can be passed back.
    for (const QString &path : wpd->WPD_FindAllFilesWithExt(kNav, "ITN"))
        EXPECT_TRUE(wpd->WPD_FileExists(kNav, path)) << path.toStdString();
}

TEST_F(PortableDevicesTest, FolderSearchGivesTheFirstMatchInTheCallersSpelling)
{
    // The found folder's own name is given as the caller wrote it, but its parents as the device
    // spells them: "GPX" gives "Garmin\GPX". The path ends in a backslash, and no match gives an
    // empty text.
    EXPECT_EQ(wpd->WPD_GetFolderPath(kNav, "garmin"), "\\Internal Storage\\garmin\\");
    EXPECT_EQ(wpd->WPD_GetFolderPath(kNav, "GPX"), "\\Internal Storage\\Garmin\\GPX\\");
    EXPECT_EQ(wpd->WPD_GetFolderPath(kNav, "nowhere"), "");
}

TEST_F(PortableDevicesTest, MkDirCreatesOnlyTheLastName)
{
    // The cases build on each other: the first creates the folder that makes the second fail. A
    // missing parent is not created, and a bare name without a storage is refused.
    struct
    {
        const char *path;
        bool made;
    } cases[] = {
        {"\\Internal Storage\\POI", true},
        {"\\Internal Storage\\POI\\", false}, // exists now
        {"\\Internal Storage\\Missing\\POI", false},
        {"POI", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(wpd->WPD_MkDir(kNav, QString::fromUtf8(c.path)), c.made);
    }
    EXPECT_TRUE(QFileInfo(nav + "/Internal Storage/POI").isDir());
    EXPECT_FALSE(QFileInfo(nav + "/Internal Storage/Missing").exists());
}

TEST_F(PortableDevicesTest, EmptyFileRoundTrip)
{
    WriteBytes(local + "empty.itn", {});
    // The same call copies in both directions; which of the two paths is the local one decides. A
    // file of no bytes must still be created, so its existence is checked apart from its content.
    ASSERT_TRUE(wpd->WPD_CopyFile(kNav, local + "empty.itn", "\\Internal Storage\\itn\\empty.itn"));
    EXPECT_TRUE(QFileInfo(nav + "/Internal Storage/itn/empty.itn").isFile());
    ASSERT_TRUE(wpd->WPD_CopyFile(kNav, "\\Internal Storage\\itn\\empty.itn", local + "back.itn"));
    EXPECT_TRUE(QFileInfo(local + "back.itn").isFile());
    EXPECT_EQ(ReadBytes(local + "back.itn"), QByteArray());
}

TEST_F(PortableDevicesTest, CopiesReplaceExistingFilesOnBothSides)
{
    WriteBytes(local + "route.itn", "new route");
    ASSERT_TRUE(wpd->WPD_CopyFileTo(kNav, local + "route.itn", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), "new route");
    // The unchanged list shows that the replace left neither its temporary file nor the old file
    // behind.
    EXPECT_THAT(devices.entries(nav, "Internal Storage/itn"),
                ElementsAre("TEMPORARY.ITI", "deep", "itn", "route.itn", "x.itn.bak"));

    // The device's file gets other content first, so the copy back cannot pass merely because the
    // local file already matched.
    devices.addFile(nav, "Internal Storage/itn/route.itn", "device route");
    ASSERT_TRUE(wpd->WPD_CopyFileFrom(kNav, "\\Internal Storage\\itn\\route.itn", local + "route.itn"));
    EXPECT_EQ(ReadBytes(local + "route.itn"), "device route");
    EXPECT_THAT(FolderEntries(local), ElementsAre("route.itn"));
}

TEST_F(PortableDevicesTest, DeleteFollowsTheMotorcycleRule)
{
    // The identifier in this caption marks the motorcycle navigator, so "trip.itn" stands for the
    // file "trip". The second delete fails because that file is gone.
    state.lblRider400Caption = kNav;
    EXPECT_TRUE(wpd->WPD_DeleteFile(kNav, "\\Internal Storage\\trip.itn"));
    EXPECT_FALSE(QFileInfo::exists(nav + "/Internal Storage/trip"));
    EXPECT_FALSE(wpd->WPD_DeleteFile(kNav, "\\Internal Storage\\trip.itn"));
}

// A failed transfer to the device keeps the device's old file byte for byte.
TEST_F(PortableDevicesTest, FailedSendKeepsTheOldFile)
{
    // 5000 bytes are well beyond the limit of 100, so the transfer breaks off in the middle and
    // not before it starts.
    WriteBytes(local + "route.itn", QByteArray(5000, 'n'));
    struct
    {
        const char *what;
        bool unplug;
        WpdError error;
    } cases[] = {
        {"fails after 100 bytes", false, WpdError::Refused},
        {"unplugged mid-transfer", true, WpdError::DeviceGone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        backend->failAfterBytes = 100;
        backend->unplugOnFailure = c.unplug;
        EXPECT_FALSE(wpd->WPD_CopyFileTo(kNav, local + "route.itn", "\\Internal Storage\\itn\\route.itn"));
        EXPECT_EQ(wpd->WPD_LastError(), c.error);
        // Reconnects the device, so that the next round does not start unplugged.
        backend->replug();
        EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), "old route");
        // A device that was pulled cannot be tidied up at that moment, so leftovers are checked
        // just for the refused transfer.
        if (!c.unplug) {
            EXPECT_THAT(devices.entries(nav, "Internal Storage/itn"),
                        ElementsAre("TEMPORARY.ITI", "deep", "itn", "route.itn", "x.itn.bak"));
        }
    }
}

const char *const kItnFolder = "Internal Storage/itn";
// The names SetUp puts into the itn folder, in the order entries() gives them, with capitals
// first. A test that adds or removes a file there has to change this list too.
const QStringList kItnEntries{"TEMPORARY.ITI", "deep", "itn", "route.itn", "x.itn.bak"};

// A device that refuses renames gets the new file all the same, and a whole
// copy of it is on the device all the while.
TEST_F(PortableDevicesTest, DeviceThatRefusesRenamesStillGetsTheNewFile)
{
    // Without renames the new file cannot simply take the old one's name, so it is sent twice:
    // once under a temporary name and then again under the real one.
    backend->refuseRename = true;
    WriteBytes(local + "route.itn", "new route");
    EXPECT_TRUE(wpd->WPD_CopyFileTo(kNav, local + "route.itn", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), "new route");
    EXPECT_EQ(devices.entries(nav, kItnFolder), kItnEntries);

    // The second send, under the name, fails: the new file waits whole under
    // its temporary name and takes the name at the next listing.
    WriteBytes(local + "route.itn", QByteArray(5000, 'n'));
    backend->failAfterBytes = 100;
    // The limit is counted from the first send of the test, so the files already sent are added.
    // One more send goes through, the temporary copy, and the next one breaks off.
    backend->sendsBeforeFailure = backend->filesSent + 1;
    EXPECT_FALSE(wpd->WPD_CopyFileTo(kNav, local + "route.itn", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn.vexa-new"), QByteArray(5000, 'n'));
    // The old file is already gone at this point, which is why the copy under the temporary name
    // has to be complete.
    EXPECT_FALSE(devices.entries(nav, kItnFolder).contains("route.itn"));
    backend->failAfterBytes = -1;
    // Renames are still refused here, so the lookup has to finish the replace by another way than
    // renaming the waiting file.
    EXPECT_TRUE(wpd->WPD_FileExists(kNav, "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), QByteArray(5000, 'n'));
    EXPECT_EQ(devices.entries(nav, kItnFolder), kItnEntries);
}

TEST_F(PortableDevicesTest, ReplaceCutOffBetweenItsRenamesIsFinishedAtTheNextListing)
{
    WriteBytes(local + "route.itn", "new route");
    // The first rename moves the old file aside and the second would give the new one its name.
    // Cutting in between leaves the name missing while both contents are on the device.
    backend->renamesBeforeUnplug = 1; // pulled once the old file is aside
    EXPECT_FALSE(wpd->WPD_CopyFileTo(kNav, local + "route.itn", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(wpd->WPD_LastError(), WpdError::DeviceGone);
    backend->replug();
    EXPECT_FALSE(devices.entries(nav, kItnFolder).contains("route.itn"));
    // The listing itself repairs the folder before it reports, so the file appears under its real
    // name in the same call.
    EXPECT_THAT(wpd->WPD_FindAllFilesWithExt(kNav, "itn"),
                ::testing::Contains("\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), "new route");
    EXPECT_EQ(devices.entries(nav, kItnFolder), kItnEntries);
}

TEST_F(PortableDevicesTest, ListingFinishesOnlyAReplaceThatLostItsName)
{
    // The new copy is preferred, and the old one is used when it is alone. If the name is present,
    // nothing was lost: the file and both leftovers stay as they are.
    const struct
    {
        const char *what;
        bool name, fresh, old, refuseRename;
        const char *bytes;  // of route.itn afterwards
        const char *others; // leftovers afterwards
    } cases[] = {
        {"new and old", false, true, true, false, "new", ""},
        {"new only, renames refused", false, true, false, true, "new", ""},
        {"old only", false, false, true, false, "old", ""},
        {"old only, renames refused", false, false, true, true, "old", ""},
        {"the name is there", true, true, true, false, "route", "route.itn.vexa-new route.itn.vexa-old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is built anew for each case, since leftovers from one would change what the
        // next one finds.
        QDir(nav + "/Internal Storage/itn").removeRecursively();
        devices.addFolder(nav, kItnFolder);
        if (c.name)
            devices.addFile(nav, "Internal Storage/itn/route.itn", "route");
        if (c.fresh)
            devices.addFile(nav, "Internal Storage/itn/route.itn.vexa-new", "new");
        if (c.old)
            devices.addFile(nav, "Internal Storage/itn/route.itn.vexa-old", "old");
        backend->refuseRename = c.refuseRename;
        // This lookup does the repair that the following lines examine, so it has to come before
        // them.
        EXPECT_TRUE(wpd->WPD_FileExists(kNav, "\\Internal Storage\\itn\\route.itn"));
        EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), c.bytes);
        QStringList others = devices.entries(nav, kItnFolder);
        // With the file itself taken out, the joined rest is empty exactly when no leftovers
        // remain.
        others.removeOne("route.itn");
        EXPECT_EQ(others.join(' '), c.others);
    }
}

TEST_F(PortableDevicesTest, FailedSendOfANewFileLeavesNoPartObject)
{
    WriteBytes(local + "new.itn", QByteArray(5000, 'n'));
    // No old file needs protecting here, but the first 100 bytes have reached the device and must
    // be removed again.
    backend->failAfterBytes = 100;
    EXPECT_FALSE(wpd->WPD_CopyFileTo(kNav, local + "new.itn", "\\Internal Storage\\itn\\new.itn"));
    EXPECT_THAT(devices.entries(nav, "Internal Storage/itn"),
                ElementsAre("TEMPORARY.ITI", "deep", "itn", "route.itn", "x.itn.bak"));
}

TEST_F(PortableDevicesTest, FullStorageRefusesBeforeSending)
{
    // The file is one byte larger than the free space. The 9 bytes of the old route.itn would make
    // room for it but do not count, because that file stays until the new one is complete.
    devices.setFreeSpace(nav, "Internal Storage", 10);
    WriteBytes(local + "big.itn", QByteArray(11, 'b'));
    EXPECT_FALSE(wpd->WPD_CopyFileTo(kNav, local + "big.itn", "\\Internal Storage\\itn\\route.itn"));
    EXPECT_EQ(wpd->WPD_LastError(), WpdError::NoSpace);
    // No send was begun, so the refusal comes from comparing the sizes and not from a transfer
    // that ran out of room.
    EXPECT_EQ(backend->filesSent, 0);
    EXPECT_EQ(devices.fileBytes(nav, "Internal Storage/itn/route.itn"), "old route");
}

// A failed transfer from the device leaves the local side as it was.
TEST_F(PortableDevicesTest, FailedReadLeavesNoPartialLocalFile)
{
    // One target exists and the other does not, so the loop covers both a file that must keep its
    // content and one that must not appear.
    WriteBytes(local + "kept.itn", "local copy");
    for (const bool unplug : {false, true}) {
        SCOPED_TRACE(unplug ? "unplugged" : "read fails");
        // The file on the device has 9 bytes, so a limit of 3 breaks the copy off with part of it
        // already read.
        backend->failAfterBytes = 3;
        backend->unplugOnFailure = unplug;
        EXPECT_FALSE(wpd->WPD_CopyFileFrom(kNav, "\\Internal Storage\\itn\\route.itn", local + "kept.itn"));
        EXPECT_FALSE(wpd->WPD_CopyFileFrom(kNav, "\\Internal Storage\\itn\\route.itn", local + "new.itn"));
        EXPECT_EQ(wpd->WPD_LastError(), unplug ? WpdError::DeviceGone : WpdError::Refused);
        backend->replug();
        EXPECT_EQ(ReadBytes(local + "kept.itn"), "local copy");
        EXPECT_THAT(FolderEntries(local), ElementsAre("kept.itn"));
    }
}

TEST_F(PortableDevicesTest, OperationStartedFromAPumpedEventIsRefused)
{
    // The starting values are the opposite of what is expected, so the test also fails if the
    // timer never fires.
    bool nestedResult = true;
    WpdError nestedError = WpdError::None;
    // The timer is due at once but runs only when events are handled, which the listing below does
    // while it works. The nested call therefore arrives in the middle of an operation.
    QTimer::singleShot(0, [&] {
        nestedResult = wpd->WPD_FileExists(kNav, "\\Internal Storage\\itn\\route.itn");
        nestedError = wpd->WPD_LastError();
    });
    const QStringList found = wpd->WPD_FindAllFilesWithExt(kNav, "itn");
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(nestedError, WpdError::Busy);
    // The refused call must not disturb the running one, which still finds both files.
    EXPECT_THAT(found, ::testing::SizeIs(2));
    // Once the operation ended, the next one runs.
    EXPECT_TRUE(wpd->WPD_FileExists(kNav, "\\Internal Storage\\itn\\route.itn"));
}

TEST_F(PortableDevicesTest, FilePickedOnADeviceIsCopiedLocally)
{
    // The dialog path starts with the device's friendly name, which has to be matched to an
    // identifier. The picked file is copied to the WPD folder under PadDocCaption, and
    // mySourceFile records identifier, blank and device path.
    MyDialogPath = QStringLiteral("\\Nav One\\Internal Storage\\itn");
    const QString copy = wpd->NewNameInCaseFromWPD("route.itn");
    EXPECT_EQ(copy, PadDocCaption + "WPD/route.itn");
    EXPECT_EQ(ReadBytes(copy), "old route");
    EXPECT_EQ(state.mySourceFile, kNav + " \\Internal Storage\\itn\\route.itn");
    EXPECT_TRUE(wpd->IsFileOnWPD(copy));
    // The same file name in another local folder does not count, so the place of the copy matters
    // and not just its name.
    EXPECT_FALSE(wpd->IsFileOnWPD(local + "route.itn"));
}

TEST_F(PortableDevicesTest, NamesThatAreNotOnADeviceComeBackUnchanged)
{
    struct
    {
        const char *dialogPath;
        const char *name;
        bool failingCopy;
    } cases[] = {
        {"\\Nav One\\Internal Storage\\itn", "/home/user/route.itn", false}, // a local path
        {"\\Nav One\\Internal Storage\\itn", "E:/route.itn", false},         // a drive-token path
        {"\\Other Phone\\Internal Storage\\itn", "route.itn", false},        // no such device
        {"\\Nav One\\Internal Storage\\itn", "missing.itn", false},
        {"\\Nav One\\Internal Storage\\itn", "route.itn", true}, // the copy fails
        {"\\Nav One\\Internal Storage", "..", false},            // no local file name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A name that is already a full local path leaves this text alone. A name looked for on a
        // device clears it first, so a failure does not leave the source of an earlier file
        // behind.
        state.mySourceFile = "stale";
        // Two of the file's 9 bytes are passed on before the copy fails; -1 switches the fault off
        // for the other cases.
        backend->failAfterBytes = c.failingCopy ? 2 : -1;
        MyDialogPath = QString::fromUtf8(c.dialogPath);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(wpd->NewNameInCaseFromWPD(name), name);
        EXPECT_EQ(state.mySourceFile, name.startsWith('/') || name.startsWith("E:") ? "stale" : "");
    }
    // No case may leave a copy behind, including the one that broke off halfway.
    EXPECT_THAT(FolderEntries(PadDocCaption + "WPD"), ElementsAre());
}

// A simulated device is a folder a person fills: a link in it is no object
// of the device, and no object leads out of the device's folder; the file
// outside keeps its bytes. Its "device.ini" is read only when it is a small
// ordinary file.
TEST_F(PortableDevicesTest, TheSimulatedDeviceFollowsNoLinkAndBoundsItsDescription)
{
    const QString outside = scratch.path() + "/home";
    WriteBytes(outside + "/secret.txt", "the user's own file");
    // The three links cover a folder, an existing file and a target that does not exist. Writing
    // through the last one would create new.itn outside the device.
    MakeLink(nav + "/Internal Storage/Documents", outside);
    MakeLink(nav + "/Internal Storage/itn/secret.itn", outside + "/secret.txt");
    MakeLink(nav + "/Internal Storage/itn/new.itn", outside + "/new.itn");
    // The back end is used directly, since the operations of PortableDevices would look the
    // objects up in a listing first and not reach the linked ones.
    FolderPortableBackend device(devices.root());
    ASSERT_TRUE(device.open(kNav));
    QList<PortableObject> objects;
    ASSERT_TRUE(device.children("Internal Storage", objects));
    QStringList names;
    for (const PortableObject &object : objects)
        names << object.name;
    EXPECT_FALSE(names.contains("Documents"));
    ASSERT_TRUE(device.children("Internal Storage/itn", objects));
    for (const PortableObject &object : objects)
        EXPECT_FALSE(object.name == "secret.itn" || object.name == "new.itn");
    // Hiding the links from the listing is not enough: an identifier that leads through one must
    // be refused as well, whether it is opened, read, written or removed.
    EXPECT_FALSE(device.children("Internal Storage/Documents", objects));
    EXPECT_FALSE(device.getFile("Internal Storage/itn/secret.itn", local + "got.itn", {}));
    EXPECT_FALSE(device.getFile("Internal Storage/Documents/secret.txt", local + "got.txt", {}));
    WriteBytes(local + "new.itn", "a new route");
    EXPECT_FALSE(device.sendFile(local + "new.itn", "Internal Storage/Documents", "new.itn", nullptr, {}));
    EXPECT_FALSE(device.sendFile(local + "new.itn", "Internal Storage/itn", "new.itn", nullptr, {}));
    EXPECT_FALSE(device.remove("Internal Storage/itn/secret.itn"));
    // The single entry shows that neither of the two sends created new.itn in the outside folder.
    EXPECT_EQ(FolderEntries(outside), QStringList{"secret.txt"});
    EXPECT_EQ(ReadBytes(outside + "/secret.txt"), "the user's own file");
    EXPECT_FALSE(QFile::exists(local + "got.itn"));

    // A FIFO in the open device's place of "device.ini" holds nothing up;
    // an oversized one is not read.
    const QString ini = nav + "/device.ini";
    QFile::remove(ini);
    MakeFifo(ini);
    // Opening a FIFO to read waits for a writer, and there is none, so the point is that this call
    // returns at all; the value may be -1.
    EXPECT_GE(device.freeSpace("Internal Storage"), -1);
    QFile::remove(ini);
    // The valid identifier stands at the start and would be used if the file were read. The 64 KB
    // of semicolons behind it push the file over the limit.
    WriteBytes(ini, "[device]\r\nid=" + kNav.toUtf8() + "\r\n" + QByteArray(64 * 1024, ';'));
    QList<PortableDeviceInfo> listed;
    ASSERT_TRUE(device.listDevices(listed));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, "a-nav") << "the folder's name stands in for the unread description";
}

TEST(PortableBackendTest, NamesFromADeviceBecomeLocalNamesOnlyWhenSafe)
{
    struct
    {
        const char *name;
        bool safe;
    } cases[] = {
        {"route.itn", true}, {"z\xc5\xabmo route.gpx", true},
        {"", false},         {".", false},
        {"..", false},       {"a/b", false},
        {"a\nb", false},     {"a\tb", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeLocalName(QString::fromUtf8(c.name)), c.safe) << c.name;
    // The zero character is built from a QChar because a C string literal would end at it and pass
    // an empty name.
    EXPECT_FALSE(IsSafeLocalName(QString(QChar(0)) + "x"));
}

} // namespace
