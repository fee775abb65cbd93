// Warning sounds of an own route file on a simulated TomTom drive and the
// simulated handheld, through the real navigator service: the category
// files, the warning records, the route copy and the list file, the undo by
// the next copy and by the delete window, hostile list files and a drive
// that fails while the settings file is written.
#include "MapSettings.h"
#include "POIsServices.h"
#include "RouteSounds.h"

#include "DeleteFromNavigator.h"

#include "ChosenNavigator.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"

#include "DriveTable.h"
#include "FormVexaState.h"
#include "NavigatorBackend.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// fromHex skips characters that are no hex digits, so the blanks in the literals below only group
// the bytes and add none to the result.
QByteArray Bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The warning record that is in the settings before any test copies a route. New records are
// expected directly in front of it, and it must come through every undo unchanged.
const QByteArray kAbc250 = Bytes("020a83670000 08c409 1b1a011d1b");
// Every byte value, 0x81, 0x8D, 0x8F, 0x90 and 0x9D among them, in the
// parts of the settings file that are no warning record.
QByteArray AllBytes(bool descending)
{
    // The run is 256 bytes long, zero byte included, so code that treats the settings as text or
    // as a zero-terminated string would damage it and fail the comparisons.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(descending ? 255 - b : b));
    return all;
}
// The settings are put together from three parts so that a test can state the exact result of an
// installation: kHead, the new records, kAbc250, kTail. These constants are initialised from top
// to bottom, so kSettings has to stay below the parts it joins.
const QByteArray kHead = AllBytes(false) + "TTCFG" + Bytes("080811");
const QByteArray kTail = AllBytes(true) + Bytes("02");
const QByteArray kSettings = kHead + kAbc250 + kTail;
// The record expected for "Castle Tour" with 500, spelled out as bytes. Other expectations are
// built with NewSoundWarning; this one does not depend on it, so an error in that function cannot
// hide on both sides of the comparison.
const QByteArray kCastleTourRecord = Bytes("020a723c3c02 088813 1b1a011d1b");

// The own route file writer: a small known file.
class RouteCopyWriter : public ServicesRouteFiles
{
public:
    // Records the call with the bare file name, so expected calls do not contain the temporary
    // folder, and writes a fixed text by which the tests recognise the route copy on the device.
    bool SaveVXR(const QString &file, bool newFile, bool ownPOIFile) override
    {
        record("SaveVXR", QFileInfo(file).fileName(), newFile, ownPOIFile);
        WriteBytes(file, "VXR route");
        return true;
    }
};

// Sets up a drive E: with one map, Europe, one itinerary, itn/Tour.itn, and an open route document
// named Tour.vxr. A test adds waypoints with Row, installs their sounds with Copy and then
// compares the files on the drive byte for byte. The undo is reached through a further Copy,
// through DeleteAdditionalFiles or through the delete window.
class RouteSoundsTest : public ::testing::Test
{
public:
    // Declared first and therefore destroyed last: the folder is removed only after the other
    // members are gone. In the same way state outlives services, whose objects are built with
    // references to it.
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    SimulatedHandheld handheld;
    TFormMaps form{1};
    // Not owned. SetUp hands the object to services, which keeps it; the same holds for writer.
    ChosenNavigator *nav = nullptr;
    RouteCopyWriter *writer = nullptr;
    QString map; // the drive's map folder

    void SetUp() override
    {
        // The global serves as the data folder here. It needs its final slash because the tests
        // append names such as "TomTom/Tour.itn" directly.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        drives.add('E');
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        // The serial number does not begin with K4, so the tests get the general distance codes.
        // The K4 test writes this marker again with another serial.
        drives.tomTomMarker('E', true, "TomTom GO",
                            "CurrentMap=Europe\r\nDeviceSerialNumber=AB12\r\nApplicationVersionVersionNumber=9100\r\n");
        drives.file('E', "Europe/cline.dat", "map");
        drives.file('E', "Europe/MapSettings.cfg", kSettings);
        drives.file('E', "itn/Tour.itn", "itinerary");
        map = drives.root('E') + "/Europe/";
        auto n = std::make_unique<ChosenNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(dir.path() + "/mtp"));
        // The plain pointer has to be taken before the move, which leaves n empty. The object
        // itself stays where it is on the heap, so nav remains valid under its new owner.
        nav = n.get();
        nav->token = "E:";
        services.Navigator.replace(std::move(n));
        auto w = std::make_unique<RouteCopyWriter>();
        writer = w.get();
        services.RouteFiles.replace(std::move(w));
        // The shared data folder given here is the one Installed() reads, so a waypoint with the
        // sound "default" can be compared with the installed default.ogg.
        services.POIs.replace(std::make_unique<POIsServices>(state, services, QStringLiteral(VEXA_SHARED_DATA)));
        state.CurrentFormMaps = &form;
        state.AutoNumbering.Tag = 1;
        // Only the name of the document is set. No file exists at this path until a test writes
        // one, as the test with sounds inside the route file does.
        state.SetDocumentBaseName(form, dir.path() + "/routes/Tour");
        state.SetDocumentEnding(form, ".vxr");
        state.StorageCardPOI = "\\Storage Card\\";
        state.MyStorageCardFolder = "\\Storage Card\\";
        state.StorageCardITN = "\\Storage Card\\ITN\\";
    }
    // PadDocCaption is global and would otherwise still name this test's removed folder when the
    // next test starts.
    void TearDown() override { PadDocCaption.clear(); }

    // A waypoint: its display name, point line and sound column entry.
    void Row(const QString &name, const QString &sound, const QString &line = {})
    {
        // The three lists run in step: one index means the same waypoint in each of them, so every
        // Row adds to all three. The numbers in the point line come back in the .ov2 file with the
        // lowest byte first: 512345 is 0x0007D159 and is stored as 59 d1 07 00.
        form.ListView1.Add().Caption = line.isEmpty() ? "512345|5212345|" + name + "|0|" : line;
        form.ListView2.Add().Caption = name;
        form.ListViewSounds.Add().Caption = sound;
    }
    // Installs the sounds for an itinerary and returns the result of AddSounds. The list file
    // Tour.vxs and the route copy Tour.vxf appear beside the target, under its base name.
    bool Copy(const QString &device = "COM", const QString &target = "E:\\itn\\Tour.itn")
    {
        return services.POIs->AddSounds(device, "ITN", PadDocCaption + "TomTom/Tour.itn", target, false);
    }
    // Gives the handheld the same map, settings and itinerary as the drive and makes it the chosen
    // navigator. Call it before a copy to "PDA". Settings() and MapFiles() go on reading the
    // drive, so handheld tests look at the files through handheld.local.
    void UseHandheld()
    {
        handheld.addFile("\\Storage Card\\ttnavigator.bif",
                         "[TomTom NAVIGATOR]\r\nCurrentMap=Europe\r\nApplicationVersionVersionNumber=9100\r\n");
        handheld.addFile("\\Storage Card\\Europe\\cline.dat", "map");
        handheld.addFile("\\Storage Card\\Europe\\MapSettings.cfg", kSettings);
        handheld.addFile("\\Storage Card\\ITN\\Tour.itn", "itinerary");
        nav->token = "PDA";
    }
    // Lists the navigator's itineraries in the delete window and deletes "Tour".
    void DeleteTourFromTheNavigator()
    {
        // An ASSERT that fails in this helper leaves only the helper; the calling test goes on
        // with its own checks.
        DeleteFromNavigator del(state, services);
        ASSERT_TRUE(del.Prepare(DeleteFromNavigator::Origin::Navigator));
        // The row is looked up by name, so the test does not depend on the order of the list. If
        // "Tour" is missing, row stays -1 and the check below stops before Delete is called.
        int row = -1;
        for (int i = 0; i < del.pages[0].entries.size(); ++i)
            if (del.pages[0].entries[i].name == u"Tour")
                row = i;
        ASSERT_GE(row, 0);
        ScriptedDialogs dialogs;
        // The answer has to be scripted before Delete runs, because the question comes up during
        // that call.
        dialogs.expectMessage("Are you sure", MsgBox::IdYes);
        EXPECT_EQ(del.Delete(0, {row}), DeleteFromNavigator::Outcome::Deleted);
    }
    QByteArray Settings() const { return ReadBytes(map + "MapSettings.cfg"); }
    // Leaves out the files that belong to the map or to the settings and their backup, so an empty
    // list means that no category file is installed.
    QStringList MapFiles() const
    {
        QStringList files = FolderEntries(map);
        files.removeAll("cline.dat");
        files.removeAll("MapSettings.cfg");
        files.removeAll("MapSettingsSND.old");
        return files;
    }
    static QByteArray Installed() { return ReadBytes(QStringLiteral(VEXA_SHARED_DATA) + "default.ogg"); }
};

TEST_F(RouteSoundsTest, AWaypointsSoundBecomesACategoryOfTheMapWithItsWarning)
{
    // The sound column holds the sound and the distance, parted by a star. The leading "12 " is
    // not part of the category name, and the blank becomes an underscore in the file names:
    // Castle_Tour.
    Row("12 Castle Tour", "default*500");
    ASSERT_TRUE(Copy());

    EXPECT_EQ(MapFiles(), QStringList({"Castle_Tour.bmp", "Castle_Tour.ogg", "Castle_Tour.ov2"}));
    // Without this check a missing default.ogg could make the next comparison one of two empty
    // arrays, which would prove nothing.
    ASSERT_FALSE(Installed().isEmpty());
    EXPECT_EQ(ReadBytes(map + "Castle_Tour.ogg"), Installed());
    // One type-2 record: length 25, the position, the name without its number.
    EXPECT_EQ(ReadBytes(map + "Castle_Tour.ov2"),
              Bytes("02 19000000 59d10700 b9884f00") + "Castle Tour" + Bytes("00"));
    // The icon is decoded instead of compared byte by byte, so the test fixes the BMP format and
    // the size of 22 by 22 but not the picture.
    const QImage icon = QImage::fromData(ReadBytes(map + "Castle_Tour.bmp"), "BMP");
    EXPECT_EQ(icon.size(), QSize(22, 22));
    // The new record stands between the head and the record that was there before; all other bytes
    // keep their place.
    EXPECT_EQ(Settings(), kHead + kCastleTourRecord + kAbc250 + kTail);
    // A list line names a category by its path from the root of the drive, without an ending,
    // because one line stands for the .bmp, .ogg and .ov2 files together.
    EXPECT_EQ(ReadBytes(drives.root('E') + "/itn/Tour.vxs"), "\\Europe\\Castle_Tour\r\n");
    EXPECT_EQ(ReadBytes(drives.root('E') + "/itn/Tour.vxf"), "VXR route");
    EXPECT_EQ(writer->calls, QStringList{"SaveVXR(Tour.vxf, false, false)"});
    EXPECT_EQ(ReadBytes(map + "MapSettingsSND.old"), kSettings);
    EXPECT_TRUE(FolderEntries(PadDocCaption + "TomTom").isEmpty()) << "no working copy is left";
}

TEST_F(RouteSoundsTest, ADriveNavigatorWithAK4SerialGetsItsOwnDistanceCodes)
{
    // The serial is in small letters, so the K4 check must not depend on case.
    drives.tomTomMarker('E', true, "TomTom GO",
                        "CurrentMap=Europe\r\nDeviceSerialNumber=k4ab\r\nApplicationVersionVersionNumber=9100\r\n");
    Row("1 Castle Tour", "default*500");
    Row("2 Mill", "default*lots"); // not a number: 250 m
    ASSERT_TRUE(Copy());
    // Compared with kCastleTourRecord only the middle group of the record differs. The last
    // argument of NewSoundWarning asks for the same K4 codes; the tests on the AB12 drive pass
    // false.
    EXPECT_EQ(Settings(), kHead + Bytes("020a723c3c02 087017 1b1a011d1b") +
                              NewSoundWarning("Mill", 250, true) + kWarningRecordEnd + kAbc250 + kTail);
    // The undo has to recognise records with K4 codes too, and gives back the original settings
    // byte for byte.
    services.POIs->DeleteAdditionalFiles("COM", "E:\\itn\\Tour.vxs");
    EXPECT_EQ(Settings(), kSettings);
}

TEST_F(RouteSoundsTest, EveryCopyUndoesTheInstallationBefore)
{
    // The list file of the last copy tells the next one what to remove. Two equal copies therefore
    // leave two records and not four, and a waypoint that lost its sound loses its files and its
    // record as well.
    Row("1 Castle Tour", "default*500");
    Row("2 Mill", "default*100");
    ASSERT_TRUE(Copy());
    ASSERT_TRUE(Copy());
    // NewSoundWarning gives a record without its end, so kWarningRecordEnd is added wherever a
    // complete record is expected.
    const QByteArray mill100 = NewSoundWarning("Mill", 100, false) + kWarningRecordEnd;
    EXPECT_EQ(Settings(), kHead + kCastleTourRecord + mill100 + kAbc250 + kTail) << "one record a category";

    // The mill loses its sound between two copies.
    form.ListViewSounds.Items(1).Caption.clear();
    ASSERT_TRUE(Copy());
    EXPECT_EQ(MapFiles(), QStringList({"Castle_Tour.bmp", "Castle_Tour.ogg", "Castle_Tour.ov2"}));
    EXPECT_EQ(Settings(), kHead + kCastleTourRecord + kAbc250 + kTail);

    // No sound at all: the earlier installation still goes, the list stays empty.
    form.ListViewSounds.Items(0).Caption.clear();
    ASSERT_TRUE(Copy());
    EXPECT_TRUE(MapFiles().isEmpty());
    EXPECT_EQ(Settings(), kSettings);
    EXPECT_EQ(ReadBytes(drives.root('E') + "/itn/Tour.vxs"), "");
    // Content and existence are checked separately, so that a missing list file cannot pass for an
    // empty one.
    EXPECT_TRUE(drives.exists('E', "itn/Tour.vxs"));
    EXPECT_EQ(ReadBytes(drives.root('E') + "/itn/Tour.vxf"), "VXR route");
    EXPECT_EQ(ReadBytes(map + "MapSettingsSND.old"), kSettings) << "the backup is made once";
}

TEST_F(RouteSoundsTest, NamesThatFoldAlikeGetNumbersAndAreUndoneExactly)
{
    // "Castle Tour" and "Castle/Tour" both fold to Castle_Tour, so the second becomes
    // Castle_Tour_2; "Château" loses its accent. Without the number the second category would
    // overwrite the files of the first.
    Row("1 Castle Tour", "default*500");
    Row("2 Castle/Tour", "*250"); // a sound chosen without a file: no ".ogg"
    Row("3 Château", "default*10");
    ASSERT_TRUE(Copy());
    EXPECT_EQ(MapFiles(), QStringList({"Castle_Tour.bmp", "Castle_Tour.ogg", "Castle_Tour.ov2", "Castle_Tour_2.bmp",
                                       "Castle_Tour_2.ov2", "Chateau.bmp", "Chateau.ogg", "Chateau.ov2"}));
    EXPECT_EQ(ReadBytes(drives.root('E') + "/itn/Tour.vxs"),
              "\\Europe\\Castle_Tour\r\n\\Europe\\Castle_Tour_2\r\n\\Europe\\Chateau\r\n");
    // The records follow the order of the waypoints, and the numbered category is entered under
    // its file name. The row without a sound file still gets its record.
    EXPECT_EQ(Settings(), kHead + kCastleTourRecord + NewSoundWarning("Castle_Tour_2", 250, false) + kWarningRecordEnd +
                              NewSoundWarning("Chateau", 10, false) + kWarningRecordEnd + kAbc250 + kTail);

    services.POIs->DeleteAdditionalFiles("COM", "E:\\itn\\Tour.vxs");
    EXPECT_TRUE(MapFiles().isEmpty());
    EXPECT_EQ(Settings(), kSettings);
    EXPECT_FALSE(drives.exists('E', "itn/Tour.vxs"));
    EXPECT_FALSE(drives.exists('E', "itn/Tour.vxf"));
}

TEST_F(RouteSoundsTest, SoundsComeFromTheRouteFileOrFromAFile)
{
    QDir().mkpath(dir.path() + "/routes");
    // Written at the path SetUp gave the document, so the sound of the first row can be found in
    // the open route file.
    ASSERT_TRUE(WriteZipArchive(dir.path() + "/routes/Tour.vxr", {{"Tour.itn", "x"}, {"Rider.ogg", "from the route"}}));
    WriteBytes(dir.path() + "/sounds/bell.ogg", "from a file");
    // The archive holds "Rider.ogg": the name is found without regard to case.
    Row("1 Inside", "rider.OGG*50");
    Row("2 Outside", dir.path() + "/sounds/bell.ogg*500");
    Row("3 Lost", "Missing.ogg*250"); // not in the route file: no sound, the rest stays
    WriteBytes(dir.path() + "/private/notes.txt", "private");
    Row("4 Private", dir.path() + "/private/notes.txt*250"); // no sound file: stays on the computer
    ASSERT_TRUE(Copy());
    // No Private.ogg may appear. The category itself is still installed, just as for the lost
    // sound below.
    EXPECT_EQ(MapFiles().filter("Private"), QStringList({"Private.bmp", "Private.ov2"}));
    EXPECT_EQ(ReadBytes(map + "Inside.ogg"), "from the route");
    EXPECT_EQ(ReadBytes(map + "Outside.ogg"), "from a file");
    EXPECT_EQ(MapFiles().filter("Lost"), QStringList({"Lost.bmp", "Lost.ov2"}));
    // Sounds unpacked on the way to the navigator must not stay in the working folder.
    EXPECT_TRUE(FolderEntries(PadDocCaption + "TomTom/Sounds").isEmpty());
}

TEST_F(RouteSoundsTest, TheHandheldGetsTheSameInstallation)
{
    UseHandheld();
    Row("12 Castle Tour", "default*500");
    ASSERT_TRUE(Copy("PDA", "\\Storage Card\\ITN\\Tour.itn"));
    const QString folder = handheld.local("\\Storage Card\\Europe") + "/";
    EXPECT_EQ(ReadBytes(folder + "Castle_Tour.ogg"), Installed());
    EXPECT_TRUE(QFileInfo::exists(folder + "Castle_Tour.ov2"));
    EXPECT_TRUE(QFileInfo::exists(folder + "Castle_Tour.bmp"));
    EXPECT_EQ(ReadBytes(folder + "MapSettings.cfg"), kHead + kCastleTourRecord + kAbc250 + kTail);
    EXPECT_EQ(ReadBytes(folder + "MapSettingsSND.old"), kSettings);
    // On the handheld a list line carries the whole device path, storage card included; on a drive
    // it begins at the drive's root.
    EXPECT_EQ(ReadBytes(handheld.local("\\Storage Card\\ITN\\Tour.vxs")), "\\Storage Card\\Europe\\Castle_Tour\r\n");
    EXPECT_EQ(ReadBytes(handheld.local("\\Storage Card\\ITN\\Tour.vxf")), "VXR route");

    // The second copy has to find the first installation through these longer paths, or the record
    // would be there twice.
    ASSERT_TRUE(Copy("PDA", "\\Storage Card\\ITN\\Tour.itn"));
    EXPECT_EQ(ReadBytes(folder + "MapSettings.cfg"), kHead + kCastleTourRecord + kAbc250 + kTail);
    services.POIs->DeleteAdditionalFiles("PDA", "\\Storage Card\\ITN\\Tour.vxs");
    EXPECT_EQ(ReadBytes(folder + "MapSettings.cfg"), kSettings);
    EXPECT_FALSE(QFileInfo::exists(folder + "Castle_Tour.ov2"));
    EXPECT_FALSE(QFileInfo::exists(handheld.local("\\Storage Card\\ITN\\Tour.vxs")));
}

TEST_F(RouteSoundsTest, DeletingTheItineraryFromTheNavigatorUndoesItsSounds)
{
    Row("12 Castle Tour", "default*500");
    ASSERT_TRUE(Copy());
    DeleteTourFromTheNavigator();
    EXPECT_TRUE(MapFiles().isEmpty());
    EXPECT_EQ(Settings(), kSettings);
    // The folder held the itinerary, the list file and the route copy; deleting the one entry
    // takes all three.
    EXPECT_TRUE(FolderEntries(drives.root('E') + "/itn").isEmpty());

    // The same waypoints now go to the handheld. The navigator has to be switched before the
    // delete window is opened, since that lists the chosen navigator's itineraries.
    UseHandheld();
    ASSERT_TRUE(Copy("PDA", "\\Storage Card\\ITN\\Tour.itn"));
    DeleteTourFromTheNavigator();
    EXPECT_EQ(ReadBytes(handheld.local("\\Storage Card\\Europe\\MapSettings.cfg")), kSettings);
    EXPECT_FALSE(QFileInfo::exists(handheld.local("\\Storage Card\\Europe\\Castle_Tour.ogg")));
    EXPECT_TRUE(FolderEntries(handheld.local("\\Storage Card\\ITN")).isEmpty());
}

TEST_F(RouteSoundsTest, TheRouteCopyStaysWhenSparedOrOpen)
{
    // Each case installs afresh and then undoes. List file and category files go every time; only
    // the fate of Tour.vxf differs.
    const struct
    {
        const char *what;
        int spare;
        bool openHere;
        bool stays;
    } cases[] = {
        {"an earlier installation", 0, false, false},
        {"the write-back of the route opened from the navigator", 1, false, true},
        {"the route copy open in Vexa", 0, true, true},
    };
    Row("12 Castle Tour", "default*500");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Copy());
        // Set after Copy and put back to 0 at the end of the round, so it acts on the explicit
        // undo alone and not on the one inside the next Copy.
        state.SpareVXR = c.spare;
        if (c.openHere) {
            // Base name and ending together make the open document the very file the undo would
            // delete, itn/Tour.vxf on the drive.
            state.SetDocumentBaseName(form, drives.root('E') + "/itn/Tour");
            state.SetDocumentEnding(form, ".vxf");
        }
        services.POIs->DeleteAdditionalFiles("COM", "E:\\itn\\Tour.vxs");
        EXPECT_EQ(drives.exists('E', "itn/Tour.vxf"), c.stays);
        EXPECT_FALSE(drives.exists('E', "itn/Tour.vxs"));
        EXPECT_TRUE(MapFiles().isEmpty());
        state.SpareVXR = 0;
        state.SetDocumentEnding(form, ".vxr");
    }
}

TEST_F(RouteSoundsTest, AListLineOutsideAMapFolderDeletesNothing)
{
    drives.file('E', "x.ov2", "keep");
    drives.file('E', "Other/y.ov2", "keep");
    drives.file('E', "Europe/Castle_Tour.ov2", "goes");
    // The lines in turn climb above the drive, name an absolute path, the drive's root, a folder
    // without a map, and a way out of the map folder through "..". The last line is a proper one,
    // which shows that refused lines do not keep the later ones from being carried out.
    drives.file('E', "itn/Tour.vxs",
                "\\..\\..\\x\r\n/etc/x\r\n\\x\r\n\\Other\\y\r\n\\Europe\\..\\x\r\nEurope\\Castle_Tour\r\n"
                "\\Europe\\Castle_Tour\r\n");
    services.POIs->DeleteAdditionalFiles("COM", "E:\\itn\\Tour.vxs");
    EXPECT_EQ(ReadBytes(drives.root('E') + "/x.ov2"), "keep");
    EXPECT_EQ(ReadBytes(drives.root('E') + "/Other/y.ov2"), "keep");
    EXPECT_FALSE(drives.exists('E', "Europe/Castle_Tour.ov2"));
    // The list file goes even though some of its lines were refused.
    EXPECT_FALSE(drives.exists('E', "itn/Tour.vxs"));
    EXPECT_EQ(Settings(), kSettings);
}

TEST_F(RouteSoundsTest, NothingIsWrittenForOtherDocumentsDevicesOrSettings)
{
    // In each case one condition keeps the installation from starting, while the waypoint and its
    // sound are valid. The last settings lack the bytes with which kHead ends, directly in front
    // of the records.
    const struct
    {
        const char *what, *ext, *device, *kind;
        QByteArray settings;
    } cases[] = {
        {"an itinerary document", ".itn", "COM", "ITN", kSettings},
        {"a GPX copy", ".vxr", "COM", "GPX", kSettings},
        {"a phone", ".vxr", "WPD", "ITN", kSettings},
        {"an app device", ".vxr", "AND", "ITN", kSettings},
        {"settings without a warning list", ".vxr", "COM", "ITN", "TTCFG" + kAbc250},
    };
    Row("1 Castle Tour", "default*500");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drives.file('E', "Europe/MapSettings.cfg", c.settings);
        state.SetDocumentEnding(form, c.ext);
        // Having nothing to install counts as success, so the result is true in every case.
        EXPECT_TRUE(services.POIs->AddSounds(c.device, c.kind, "local.itn", "E:\\itn\\Tour.itn", false));
        EXPECT_TRUE(MapFiles().isEmpty());
        EXPECT_EQ(Settings(), c.settings);
        // Neither a list file nor a route copy may appear beside the itinerary.
        EXPECT_EQ(FolderEntries(drives.root('E') + "/itn"), QStringList{"Tour.itn"});
    }
}

TEST_F(RouteSoundsTest, ADriveFailingDuringTheSettingsWriteLeavesTheOldFileWhole)
{
    // The settings file is the one large file of the installation; the
    // drive takes no more than a limit below its size, as a drive pulled
    // halfway through.
    const QByteArray large = kHead + kAbc250 + kTail + QByteArray(256 * 1024, 'p');
    drives.file('E', "Europe/MapSettings.cfg", large);
    // The backup is there beforehand, so none has to be written. Otherwise that equally large copy
    // could be what meets the limit, and not the settings file.
    drives.file('E', "Europe/MapSettingsSND.old", large);
    Row("12 Castle Tour", "default*500");
    // Writing beyond the file size limit raises SIGXFSZ, which ends the process by default. With
    // the signal ignored the write fails with an error instead, as it would on a failing drive.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // 128 KiB is about half of the settings, which are a little over 256 KiB, so the write breaks
    // off midway. Only the soft limit is lowered; the hard one stays, so the process may raise it
    // again.
    limited.rlim_cur = 128 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later, so that limit and signal handler are back in place
    // before any check can fail. Both belong to the whole process and would disturb the tests that
    // follow.
    const bool copied = Copy();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(copied);
    EXPECT_EQ(Settings(), large);
    EXPECT_EQ(FolderEntries(map).filter("MapSettings"), QStringList({"MapSettings.cfg", "MapSettingsSND.old"}))
        << "no temporary file is left";
}

} // namespace
