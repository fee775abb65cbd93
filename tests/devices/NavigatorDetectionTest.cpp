// The navigator search over simulated drives, devices and layers: which
// tokens it finds, the choice dialog, the write test, the maps and markers of
// a TomTom, the Garmin and BMW navigators and the device family.

#include "NavigatorDetection.h"

#include "DeviceChoiceDialogs.h"
#include "DriveTable.h"
#include "FolderPortableBackend.h"
#include "PortableDevices.h"
#include "TomTomMarkers.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DriveWriteTest.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The network navigator's choice line ends in these: one when navCore is 12, two when it is 13.
// The tests count them exactly.
const QChar kNbsp(0x00A0);
// One string serves as the portable device's identifier, as the key under "WPD_SD" and as the
// entry in attached[2], so all three have to stay the same text.
const QString kGarminId = QStringLiteral("usb#vid_091e&pid_0001&mtp#garmin1#");

// Drives, portable devices and dialogs are simulated, and the questions put to the other layers
// are answered from plain fields. A test sets those fields and queues the dialogs it expects
// before it calls the search.
class NavigatorDetectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The closing slash is needed, because file names are appended to this folder directly, as
        // in PadDocCaption + "ttnavigator.bif".
        PadDocCaption = data.path() + u'/';
        InstallDrivePathHooks();
        // Both switches start at "0", so that no test depends on what an earlier one wrote.
        // Nav4Only would turn the search to the cloud, and Nav3Found would add a network navigator
        // to its candidates.
        for (const char *key : {"Nav4Only", "Nav3Found"})
            WriteMyProfileString("Main", key, "0");
        state.TTNav3Personal = QStringLiteral("http://127.0.0.1:9/personal/");
        wpd = std::make_unique<PortableDevices>(state, services, std::make_unique<FolderPortableBackend>(mtp.root()));
        detection = std::make_unique<NavigatorDetection>(state, services, wpd.get());
        // The lambdas capture the fixture and read its fields when they are called. A test may
        // therefore change attached, cloud, java or navCore after SetUp, even between two
        // searches, and the next search sees the new value.
        auto &l = detection->layers;
        l.wpdAttached = [this](int kind) { return attached.value(kind); };
        l.cloudConnected = [this](bool) { return cloud; };
        l.checkJava = [this](bool) { return java; };
        l.urlValid = [](const QString &) { return true; };
        l.navCore = [this] { return navCore; };
        // This serial shows up twice: as the caption of lblDeviceNav34 and, through navName, in
        // the choice line "GO 5200 SER1".
        l.navSerial = [] { return QStringLiteral("SER1"); };
        l.navName = [](const QString &serial) { return QStringLiteral("GO 5200 ") + serial; };
        l.rememFriendlyName = [this] { return remembered; };
        l.garminNamesTmp = [this] { return garminNames; };
    }

    // The choice dialog is expected: its lines are kept, the line picked
    // (-1: the window's close button) and the dialog's Tag afterwards.
    void ExpectChoice(int pick, QStringList *lines, int *selected = nullptr)
    {
        // The dialog opens later, inside the search, so this must be queued first. The lambda
        // copies the pointers, not what they point to: lines and selected have to live until the
        // search returns. Lines are appended, so a list that is used twice needs clearing in
        // between.
        dialogs.expectModal("FormTTSelect", [=](QObject *o) {
            auto *d = static_cast<TFormTTSelect *>(o);
            for (int i = 0; i < d->ListBox1->count(); ++i)
                lines->append(d->ListBox1->item(i)->text());
            // Read before the pick below changes the row, so the caller gets the line that the
            // dialog itself had preselected.
            if (selected)
                *selected = d->ListBox1->currentRow();
            if (pick < 0) {
                d->close();
                return d->isVisible() ? 1 : 0;
            }
            d->ListBox1->setCurrentRow(pick);
            d->Button1Click();
            return 1;
        });
    }

    QString Root(QChar letter) { return drives.root(letter); }
    // The defaults suit a plain search. With findSD a drive that only holds a map folder is listed
    // beside marker drives; without it such a drive counts only when nothing else was found.
    // nav4Only set to false makes the search look at the drives even when the "Nav4Only" setting
    // is on.
    QString Search(bool allowPDA = true, bool raise = true, bool findSD = false, bool busy = false,
                   bool nav4Only = true)
    {
        return detection->ZoekTomTom(allowPDA, raise, findSD, busy, nav4Only);
    }

    QTemporaryDir data;
    SimulatedDrives drives;
    SimulatedMtpDevices mtp;
    ScriptedDialogs dialogs;
    FormVexaState state;
    Services services;
    // Members are destroyed in reverse order of declaration. Placed here, wpd outlives detection,
    // which was given its raw pointer, and state and services outlive both.
    std::unique_ptr<PortableDevices> wpd;
    std::unique_ptr<NavigatorDetection> detection;
    // Device identifiers by kind, as wpdAttached returns them: 2 for Garmins, 3 for phones, 4 for
    // motorcycle navigators. A kind that was not filled in gives an empty list.
    QHash<int, QStringList> attached;
    QStringList garminNames;
    bool cloud = false, java = true;
    // 12 makes the network navigator "NAV" and 13 makes it "NA4". The value matters only while
    // Nav3Found is "1"; at "0" the search gives no network navigator.
    int navCore = 12;
    QString remembered;
};

TEST_F(NavigatorDetectionTest, CloudOnlyModeAsksNothingElse)
{
    // An ordinary search would find this drive by its marker. The result "NA4" below therefore
    // shows that the drives were not looked at.
    drives.add(u'E');
    drives.tomTomMarker(u'E', true);
    WriteMyProfileString("Main", "Nav4Only", "1");
    state.MijnTomTom = "OLD";
    cloud = true;
    EXPECT_EQ(Search(true, true, true, true, true), "NA4");
    EXPECT_EQ(state.MijnTomTom, "NA4");
    cloud = false;
    dialogs.expectMessage("Connection with MyDrive not possible!", MsgBox::IdOk);
    EXPECT_EQ(Search(true, true, true, true, true), "");
    // A failed cloud search leaves the previous navigator in place, although the search itself
    // returns no token.
    EXPECT_EQ(state.MijnTomTom, "NA4");
    // Both searches asked for the busy message, yet the cloud answer comes without it.
    EXPECT_FALSE(services.MainWindow->calls.join(' ').contains("ShowBusyMsg"));
    // The wizard's search looks at the drives anyway.
    EXPECT_EQ(Search(true, true, true, false, false), "E:");
    WriteMyProfileString("Main", "Nav4Only", "0");
}

TEST_F(NavigatorDetectionTest, CandidatesInProbeOrderWithTheirLines)
{
    drives.add(u'E', "label=NAVDISK");
    drives.tomTomMarker(u'E', false, "Nav", "DeviceVersionHW=V5\r\n");
    // A second marker on the same drive gives a second line. Both lines read "NAVDISK V5",
    // although the version was written only into the other marker: it is looked up for the drive,
    // not for the marker behind the line.
    drives.tomTomMarker(u'E', true, "GO");
    // A fixed drive is not excluded. Its two map folders give one line together, and without a
    // label that line ends after the dash.
    drives.add(u'F', "fixed");
    drives.folder(u'F', "Europe");
    drives.file(u'F', "Europe/cline.dat");
    drives.file(u'F', "Benelux/CLINE.DAT");
    // The marker on G must not produce a line, because the drive has no medium.
    drives.add(u'G', "nomedium");
    drives.tomTomMarker(u'G', true);
    // Several phones share the one line "Device (Android)", and the first identifier is the one
    // kept. Motorcycle navigators differ: two of them would give no line at all, so the next list
    // holds just one.
    attached[3] = QStringList{"phone-1", "phone-2"};
    attached[4] = QStringList{"rider-1"};
    remembered = "Rider 450";
    WriteMyProfileString("Main", "Nav3Found", "1");
    navCore = 13;

    QStringList lines;
    int selected = -2;
    // Rows count from 0, so 5 is the sixth and last line, the motorcycle navigator, whose token is
    // "N4A".
    ExpectChoice(5, &lines, &selected);
    EXPECT_EQ(Search(true, true, true, true), "N4A");
    const QString e = "E: (" + Root(u'E') + ")", f = "F: (" + Root(u'F') + ")";
    // The order is that of probing: drives by letter, then the phone, the network navigator and
    // the motorcycle navigator. The rows of the dialog depend on it, so a new kind of candidate
    // put in between shifts the picks in these tests.
    EXPECT_EQ(lines, (QStringList{e + " - NAVDISK V5", e + " - NAVDISK V5", f + " - ", "Device (Android)",
                                  QString("GO 5200 SER1") + kNbsp + kNbsp, "Rider 450"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(state.MijnTomTom, "N4A");
    // The phone and the network navigator are recorded although the motorcycle navigator was
    // chosen. The labels are filled for what was found, not only for what was picked.
    EXPECT_EQ(state.lblDevIdCaption, "phone-1");
    EXPECT_EQ(state.lblRider400Caption, "rider-1");
    EXPECT_EQ(state.lblDeviceNav34.Caption, "SER1");
    EXPECT_EQ(state.lblDeviceNav34.Tag, 13);
    const QString busy = services.MainWindow->calls.join(' ');
    EXPECT_TRUE(busy.contains("ShowBusyMsg(true)") && busy.contains("ShowBusyMsg(false)"));
    EXPECT_EQ(state.HideCancelButton, 0);
    WriteMyProfileString("Main", "Nav3Found", "0");
}

// One pick from the same four lines. The drive and the devices stay as they are from row to row,
// so only the chosen line can change the result.
struct ChoiceCase
{
    const char *why;
    int pick;             // the line chosen
    const char *expected; // the result; "E:" etc.
    const char *mijn;     // MijnTomTom afterwards
};

TEST_F(NavigatorDetectionTest, EachLineChoosesItsToken)
{
    drives.add(u'E'); // no label: the line ends in a blank
    drives.tomTomMarker(u'E', true);
    WriteMyProfileString("Main", "Nav3Found", "1");
    attached[3] = QStringList{"phone-1"};
    attached[4] = QStringList{"rider-1"};
    const ChoiceCase cases[] = {
        {"a drive without a label", 0, "E:", "E:"},
        {"the phone", 1, "AND", "AND"},
        {"the network navigator", 2, "NAV", "NAV"},
        {"the motorcycle navigator without a remembered name", 3, "N4A", "N4A"},
    };
    for (const auto &c : cases) {
        // A fresh list for each row, since ExpectChoice appends to it.
        QStringList lines;
        ExpectChoice(c.pick, &lines);
        EXPECT_EQ(Search(), c.expected) << c.why;
        EXPECT_EQ(state.MijnTomTom, c.mijn) << c.why;
        // With no remembered name the line falls back to this fixed text. value() returns an empty
        // string for a missing row, so a shorter list fails the check instead of stopping the run.
        EXPECT_EQ(lines.value(3), "Rider > 40");
        EXPECT_TRUE(lines.value(0).endsWith(" - ")) << c.why;
        // Exactly one no-break space: the line ends in one but not in two, as navCore is 12 here.
        EXPECT_TRUE(lines.value(2).endsWith(kNbsp) && !lines.value(2).endsWith(QString(2, kNbsp)));
    }
    // The itinerary folder is made on the chosen drive; the test file is gone.
    EXPECT_TRUE(QFileInfo(Root(u'E') + "/itn").isDir());
    EXPECT_FALSE(drives.exists(u'E', "VexaTestFile.tx_"));
    WriteMyProfileString("Main", "Nav3Found", "0");
}

TEST_F(NavigatorDetectionTest, TheChoiceCannotBeClosedWithoutALine)
{
    drives.add(u'E');
    drives.tomTomMarker(u'E', true);
    // The second marker gives E a second line, which is what makes a choice necessary with a
    // single drive.
    drives.tomTomMarker(u'E', false);
    QStringList lines;
    dialogs.expectModal("FormTTSelect", [](QObject *o) {
        auto *d = static_cast<TFormTTSelect *>(o);
        d->show();
        // Both ways out are tried, the window's close and the dialog's reject. Neither may hide
        // the dialog or set its Tag while no line has been confirmed.
        d->close();
        d->reject();
        // Taken before the button is clicked, because confirming a line ends the dialog. Row 1
        // belongs to E as well, so the search still returns "E:".
        const bool stayed = d->isVisible() && d->Tag == 0;
        d->ListBox1->setCurrentRow(1);
        d->Button1Click();
        return stayed ? 1 : 0;
    });
    EXPECT_EQ(Search(), "E:");
}

// One search with its surroundings. A mijn of "PREV" means that the search must leave MijnTomTom
// as it was, and a navCore of 0 also switches Nav3Found to "0".
struct SearchCase
{
    const char *why;
    bool markerE;       // E holds "ttgo.bif" naming a device
    bool mapOnF;        // F holds a map folder but no marker
    bool findSDCard;
    bool riders2;       // two motorcycle navigators
    bool phone;
    int navCore;        // 0: no network navigator
    bool java;
    const char *expected;
    const char *mijn;
};

// Every line of the choice shows whole: a drive line names its folder.
TEST(FormTTSelect, TheWindowIsAsWideAsItsLongestLine)
{
    FormVexaState state;
    TFormTTSelect dialog(state, QString());
    const QString drive = "E: (/home/rider/devices/drives/TomTom GO Premium X, TOMTOM)";
    for (const QString &line : {drive, QStringLiteral("PDA"), QStringLiteral("TomTom GO Sample Network")})
        dialog.ListBox1->addItem(line);
    ScriptedDialogs dialogs;
    bool whole = false;
    dialogs.expectModal("FormTTSelect", [&](QObject *) {
        dialog.show();
        // The layout has to settle before it is measured; until the events are handled the list
        // may still have its initial width.
        QCoreApplication::processEvents();
        QListWidget *list = dialog.ListBox1;
        // Two checks: the longest text is narrower than the visible area, and the horizontal
        // scroll bar has nothing to scroll.
        whole = list->fontMetrics().horizontalAdvance(drive) < list->viewport()->width() &&
                list->horizontalScrollBar()->maximum() == 0;
        // Hidden directly, since this dialog does not let itself be closed while it holds lines
        // and none was chosen.
        dialog.hide();
        return 0;
    });
    dialog.ShowModal();
    EXPECT_TRUE(whole);
}

TEST_F(NavigatorDetectionTest, SingleCandidatesAndEmptySearches)
{
    drives.add(u'E');
    drives.add(u'F');
    const SearchCase cases[] = {
        {"marker drive only", true, false, false, false, false, 0, true, "E:", "E:"},
        {"map folder skipped while a marker was found", true, true, false, false, false, 0, true, "E:", "E:"},
        {"map folder found when nothing else was", false, true, false, false, false, 0, true, "F:", "F:"},
        {"two motorcycle navigators give none", false, false, false, true, false, 0, true, "", "PREV"},
        {"a phone whatever the count", false, false, false, true, true, 0, true, "AND", "AND"},
        {"navigation core 12 is NAV", false, false, false, false, false, 12, true, "NAV", "NAV"},
        {"13 is NA4", false, false, false, false, false, 13, true, "NA4", "NA4"},
        {"NA4 without Java", false, false, false, false, false, 13, false, "", "NA4"},
    };
    for (const auto &c : cases) {
        // The drives serve all rows, so the marker and the map folder of the previous row must go
        // first. Otherwise the marker from the second row would still be there in the third and F
        // would not be reached.
        QFile::remove(Root(u'E') + "/ttgo.bif");
        QDir(Root(u'F') + "/Map").removeRecursively();
        if (c.markerE)
            drives.tomTomMarker(u'E', true);
        if (c.mapOnF)
            drives.file(u'F', "Map/cline.dat");
        // Two phones still give "AND", while two motorcycle navigators give nothing. The phone row
        // sets both, to show that the pair of motorcycle navigators does not get in the phone's
        // way.
        attached[3] = c.phone ? QStringList{"p1", "p2"} : QStringList{};
        attached[4] = c.riders2 ? QStringList{"r1", "r2"} : QStringList{};
        WriteMyProfileString("Main", "Nav3Found", c.navCore ? "1" : "0");
        navCore = c.navCore;
        java = c.java;
        state.MijnTomTom = "PREV";
        // The message belongs to searches that found nothing. The row without Java also returns no
        // token, but there a navigator was found and MijnTomTom became "NA4", so this message is
        // not expected.
        if (QString(c.expected).isEmpty() && QString(c.mijn) == "PREV")
            dialogs.expectMessage("Your TomTom cannot be found!", MsgBox::IdOk);
        // The handheld is allowed only in the phone row; in the others it is not asked and cannot
        // add a candidate.
        EXPECT_EQ(Search(false || c.phone, true, c.findSDCard), c.expected) << c.why;
        EXPECT_EQ(state.MijnTomTom, c.mijn) << c.why;
    }
    WriteMyProfileString("Main", "Nav3Found", "0");
}

TEST_F(NavigatorDetectionTest, ADriveThatRefusesTheTestFileIsDropped)
{
    drives.add(u'E');
    drives.tomTomMarker(u'E', true);
    dialogs.expectMessage("Cannot change data on this drive: E:\\ (" + Root(u'E') + ")", MsgBox::IdOk);
    {
        // The limit lives in this block only, so the checks after it run without it. E is the sole
        // candidate and is dropped by the write test, which leaves the search with nothing to
        // return.
        FileSizeLimit full(4); // the test file's text does not fit
        EXPECT_EQ(Search(), "");
    }
    EXPECT_EQ(state.MijnTomTom, "");
}

TEST_F(NavigatorDetectionTest, TheHandheldWithItsFolders)
{
    SimulatedHandheld handheld;
    // The marker does two jobs: its folder becomes the storage card folder and the POI folder, and
    // its CurrentMap line supplies the map in the checks below.
    handheld.addFile("\\Storage Card\\ttnavigator.bif", "[TomTom NAVIGATOR]\r\nCurrentMap=Europe\r\n");
    handheld.addFile("\\Storage Card\\Europe\\cline.dat");
    handheld.addFile("\\Storage Card\\Europe\\cnode.dat");
    handheld.addFolder("\\Program Files\\Navigator\\ITN");
    WriteMyProfileString("Main", "PDAProgramFiles", "Program Files");
    EXPECT_EQ(Search(), "PDA");
    EXPECT_EQ(state.MyStorageCardFolder, "\\Storage Card\\");
    EXPECT_EQ(state.StorageCardPOI, "\\Storage Card\\");
    EXPECT_EQ(state.StorageCardITN, "\\Program Files\\Navigator\\ITN\\");
    EXPECT_EQ(detection->GetCurrentTTMap("PDA"), "Europe");
    EXPECT_EQ(detection->GetTomTomMap("PDA"), "PDA_Europe");
    // The marker is read through a local copy, which must be gone afterwards.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "ttnavigator.bif"));

    // From here both itinerary places are possible. This one takes precedence over the folder
    // under "Program Files", and its missing ITN subfolder is made by the search.
    handheld.addFolder("\\iPAQ File Store\\iPAQ GPS\\Navigator");
    dialogs.expectMessage("cannot be found", MsgBox::IdOk);
    EXPECT_EQ(Search(false), ""); // without AllowPDA the handheld is not asked
    EXPECT_EQ(Search(), "PDA");
    EXPECT_EQ(state.StorageCardITN, "\\iPAQ File Store\\iPAQ GPS\\Navigator\\ITN\\");
    EXPECT_TRUE(QFileInfo(handheld.local("\\iPAQ File Store\\iPAQ GPS\\Navigator\\ITN")).isDir());
}

TEST_F(NavigatorDetectionTest, TheWriteTestOfDrivesAndFolders)
{
    drives.add(u'E');
    drives.add(u'G', "nomedium");
    drives.file(u'E', "ITN/Trip.itn", "kept");
    QTemporaryDir local;
    EXPECT_TRUE(ProbeerSchijf("E:", ""));
    // Neither the drive letter nor the names need the case used on the disk: "e:\itn" and
    // "trip.itn" lead to ITN/Trip.itn.
    EXPECT_TRUE(ProbeerSchijf("e:\\itn", "E:\\ITN\\trip.itn"));
    EXPECT_EQ(QFile(Root(u'E') + "/ITN/Trip.itn").size(), 4); // opened, not emptied
    EXPECT_TRUE(ProbeerSchijf(local.path(), local.path() + "/new.itn"));
    EXPECT_FALSE(QFile::exists(local.path() + "/new.itn")) << "a file not there yet is not made";
    EXPECT_FALSE(drives.exists(u'E', "VexaTestFile.tx_"));
    EXPECT_FALSE(QFile::exists(local.path() + "/VexaTestFile.tx_"));
    // Silent failures: too short, a drive without medium or unknown.
    EXPECT_FALSE(ProbeerSchijf("E", ""));
    EXPECT_FALSE(ProbeerSchijf("G:", ""));
    EXPECT_FALSE(ProbeerSchijf("H:\\", ""));
    // The folder itself is passed as the file to save. It can be written to, but a folder cannot
    // be opened as a file, so the message names the file and not the drive.
    dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + local.path(), MsgBox::IdOk);
    EXPECT_FALSE(ProbeerSchijf(local.path(), local.path()));
    // A path that climbs out of the drive is refused. The message shows it with a closing
    // backslash, which the caller did not pass.
    dialogs.expectMessage("Cannot change data on this drive: E:\\..\\", MsgBox::IdOk);
    EXPECT_FALSE(ProbeerSchijf("E:\\..", ""));
    // A digit is no drive letter, while a letter in lower case is accepted.
    EXPECT_FALSE(DiskInDrive(u'1'));
    EXPECT_TRUE(DiskInDrive(u'e'));
}

// The write test never writes through what a drive holds: a link at the
// test file's name of earlier versions goes itself, the file it names
// outside the drive keeps its bytes, and a FIFO in place of the file to be
// saved is an error rather than a wait for ever.
TEST_F(NavigatorDetectionTest, TheWriteTestFollowsNoLinkPlantedOnTheDrive)
{
    drives.add(u'E');
    QTemporaryDir home;
    const QString outside = home.path() + "/thesis.txt";
    WriteBytes(outside, "the user's own file");
    // One link in the root and one in the itinerary folder, because the write test runs in
    // whichever folder it is given.
    MakeLink(Root(u'E') + "/VexaTestFile.tx_", outside);
    MakeLink(Root(u'E') + "/itn/VexaTestFile.tx_", outside);
    EXPECT_TRUE(ProbeerSchijf("E:", ""));
    EXPECT_TRUE(ProbeerSchijf("E:\\itn", ""));
    EXPECT_EQ(ReadBytes(outside), "the user's own file");
    // Nothing is left behind: neither the link nor the test file written in its place. The next
    // check shows that nothing was added beside the user's file either.
    EXPECT_TRUE(FolderEntries(Root(u'E') + "/itn").isEmpty());
    EXPECT_EQ(FolderEntries(home.path()), QStringList{"thesis.txt"});

    MakeFifo(Root(u'E') + "/itn/Trip.itn");
    dialogs.expectMessage("An error has occurred trying to save the file:\r\nE:\\itn\\Trip.itn", MsgBox::IdOk);
    EXPECT_FALSE(ProbeerSchijf("E:\\itn", "E:\\itn\\Trip.itn"));
}

TEST_F(NavigatorDetectionTest, MapsOfATomTom)
{
    drives.add(u'E');
    drives.tomTomMarker(u'E', true);
    drives.file(u'E', "Europe/cline.dat");
    EXPECT_EQ(detection->GetTomTomMap("E:"), "E:_Europe");
    // Without a token the map comes from the TomTom that is attached, here E.
    EXPECT_EQ(detection->GetTomTomMap(""), "E:_Europe");
    // These navigators have no drive to look through, so the answer is the token with a fixed
    // ending and no map is searched for.
    for (const char *token : {"AND", "NAV", "NA4", "N4A"})
        EXPECT_EQ(detection->GetTomTomMap(token), QString(token) + "_NAV3");

    // A second map turns the direct answer into a choice. The file name in capitals must count as
    // a map as well.
    drives.file(u'E', "Benelux/CLINE.DAT");
    for (int pick : {1, -1}) {
        QStringList lines;
        int selected = -2;
        // pick is copied, while lines and selected are taken by reference; they belong to this
        // pass, in which the dialog also runs. Returning 0 stands for leaving the dialog, and then
        // no map is given.
        dialogs.expectModal("FormMapSelect", [&, pick](QObject *o) {
            auto *d = static_cast<TFormMapSelect *>(o);
            for (int i = 0; i < d->ListBox1->count(); ++i)
                lines << d->ListBox1->item(i)->text();
            selected = d->ListBox1->currentRow();
            if (pick >= 0) {
                d->ListBox1->setCurrentRow(pick);
                d->Button1Click();
            }
            return pick >= 0 ? 1 : 0;
        });
        EXPECT_EQ(detection->GetTomTomMap("E:"), pick >= 0 ? "E:_Europe" : "");
        // Sorted by name, although Europe was created first. Row 1 is therefore Europe.
        EXPECT_EQ(lines, (QStringList{"Benelux", "Europe"}));
        EXPECT_EQ(selected, 0);
    }
    drives.add(u'F');
    dialogs.expectMessage("No map could be found on your TomTom device!", MsgBox::IdOk);
    EXPECT_EQ(detection->GetTomTomMap("F:"), "");
}

TEST_F(NavigatorDetectionTest, LabelsSerialAndCurrentMapFromTheMarkers)
{
    drives.add(u'E', "label=VOLUME");
    // The label in this file wins over the volume's own label, and its name is found in capitals
    // too.
    drives.file(u'E', "AUTORUN.INF", "[autorun]\r\nlabel=My GO v3\r\n");
    drives.tomTomMarker(u'E', true, "GO", "DeviceVersionHW=V3\r\nDeviceSerialNumber=AB12\r\nCurrentMap=Europe\r\n");
    // The markers contradict each other on purpose. The label takes its version from this one,
    // giving "My GO v3 N6", whereas the current map comes from the other one, giving "Europe".
    drives.tomTomMarker(u'E', false, "Nav", "DeviceVersionHW=N6\r\nCurrentMap=Benelux\r\n");
    drives.add(u'F', "label=VOLUME");
    // The version equals the label here, and it is still appended: the result is "VOLUME VOLUME".
    drives.tomTomMarker(u'F', false, "Nav", "DeviceVersionHW=VOLUME\r\nCurrentMap=Iberia\r\n");
    EXPECT_EQ(detection->GetTTDriveLabel("E:"), "My GO v3 N6");
    EXPECT_EQ(detection->GetTTDriveLabel("F:\\"), "VOLUME VOLUME");
    EXPECT_EQ(detection->GetTomTomMUID("E:"), "AB12");
    EXPECT_EQ(detection->GetTomTomMUID("F:"), "");
    EXPECT_EQ(detection->GetCurrentTTMap("E:"), "Europe"); // "ttgo.bif" read last
    EXPECT_EQ(detection->GetCurrentTTMap("F:"), "Iberia");
    EXPECT_EQ(detection->GetCurrentTTMap("NAV"), "NAV_NAV3");

    // For a portable device the label is its friendly name, found by its identifier; no marker is
    // needed.
    mtp.addDevice("a", "usb#vid_1#pid_2#x#", "Phone Nav", {"Main"});
    EXPECT_EQ(detection->GetTTDriveLabel("usb#vid_1#pid_2#x#"), "Phone Nav");
}

TEST_F(NavigatorDetectionTest, FavouritesOfAMap)
{
    drives.add(u'E');
    // The length is given explicitly because the text contains zero bytes, at the first of which
    // QByteArray would otherwise stop.
    QByteArray record("A\x00\x08\x00", 4);
    // The numbers are degrees times 100000, and the second one is printed first: 100000 and 200000
    // become "2.00000|1.00000".
    record += QByteArray("\xa0\x86\x01\x00\x40\x0d\x03\x00", 8); // 100000, 200000
    // The empty arrays are needed: char + char would be added as integers, while char + QByteArray
    // joins bytes.
    record += char(27) + QByteArray() + char(27) + QByteArray() + char(31) + QByteArray("Home");
    // A damaged record (its first length byte too small) between two
    // favourites: the one after it is read too.
    QByteArray damaged("B\x00\x08\x00", 4);
    damaged += QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00", 8) + char(20) + QByteArray("lost");
    QByteArray work("C\x00\x08\x00", 4);
    work += QByteArray("\x40\x0d\x03\x00\xa0\x86\x01\x00", 8); // 200000, 100000
    work += char(27) + QByteArray() + char(27) + QByteArray() + char(31) + QByteArray("Work");
    // The Home record stands in the file twice but appears once in the result, so repeated
    // favourites are dropped. The four lines expected are two favourites between two border lines.
    drives.file(u'E', "Europe/MapSettings.CFG", record + damaged + record + work);
    EXPECT_TRUE(detection->GetMapSettingsCFG("E:", "europe"));
    EXPECT_EQ(detection->ReadMapSettingsCFG(),
              (QStringList{"_____", "2.00000|1.00000|Home|", "1.00000|2.00000|Work|", "_____"}));
    EXPECT_EQ(state.myCFGLines.size(), 4);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TTMapsettings.dat"));
    // Reading uses up the local copy, so a second reading finds nothing. GetMapSettingsCFG has to
    // come before each ReadMapSettingsCFG.
    EXPECT_TRUE(detection->ReadMapSettingsCFG().isEmpty());

    drives.file(u'E', "Other/mapsettings.cfg", "no records");
    // Fetching a file succeeds whatever it contains. Without records the list is empty and lacks
    // even the border lines.
    EXPECT_TRUE(detection->GetMapSettingsCFG("E:", "Other"));
    EXPECT_TRUE(detection->ReadMapSettingsCFG().isEmpty());
    EXPECT_FALSE(detection->GetMapSettingsCFG("E:", "Missing"));
    EXPECT_FALSE(detection->GetMapSettingsCFG("E:", ".."));
}

// A navigator's file that is no small ordinary file is not read at all: a
// FIFO (whose opening would wait for ever), a link to a device without end,
// or one far larger than any real one. Detection goes on and finds nothing.
TEST_F(NavigatorDetectionTest, NavigatorFilesThatAreNoSmallOrdinaryFilesAreNotRead)
{
    enum Kind { Fifo, DeviceLink, Oversized };
    const auto make = [](Kind kind, const QString &path, const QByteArray &content, qint64 limit) {
        // The path must be free first: writing the oversized file over the link left by the
        // previous pass would go to the device instead of making a file.
        QFile::remove(path);
        if (kind == Fifo)
            MakeFifo(path);
        else if (kind == DeviceLink)
            MakeLink(path, "/dev/zero");
        else
            WriteBytes(path, content + QByteArray(limit, ' '));
    };
    QByteArray record("A\x00\x08\x00", 4);
    record += QByteArray("\xa0\x86\x01\x00\x40\x0d\x03\x00", 8);
    record += char(27) + QByteArray() + char(27) + QByteArray() + char(31) + QByteArray("Home");
    drives.add(u'E');
    drives.add(u'F');
    // The content is valid in front, and the oversized file passes the limit by exactly the length
    // of that content, so only its size can be the reason for leaving it unread.
    for (const Kind kind : {Fifo, DeviceLink, Oversized}) {
        SCOPED_TRACE(int(kind));
        make(kind, Root(u'E') + "/ttgo.bif", "[TomTomGo]\r\nDeviceName=GO\r\nCurrentMap=Europe\r\n",
             kMarkerFileLimit);
        make(kind, Root(u'E') + "/Europe/mapsettings.cfg", record, kDeviceDescriptionLimit);
        make(kind, Root(u'F') + "/Garmin/GarminDevice.xml",
             "<Device><Model><Description>Zumo XT</Description></Model></Device>", kDeviceDescriptionLimit);
        EXPECT_EQ(detection->GetCurrentTTMap("E:"), "");
        EXPECT_FALSE(detection->GetMapSettingsCFG("E:", "Europe"));
        EXPECT_FALSE(detection->IsGarminNewDevice("F:"));
        // A search that finds nothing does not touch MijnTomTom, so this value only makes sure
        // that no earlier result is mistaken for a new one.
        state.MijnTomTom = "PREV";
        dialogs.expectMessage("Your TomTom cannot be found!", MsgBox::IdOk);
        EXPECT_EQ(Search(false, true, false), "");
    }
}

// One arrangement of folders on a drive and what recognising it must do to the two folder settings
// and to the drive.
struct GarminLayout
{
    const char *why;
    QStringList folders;
    bool tomTomMarker;
    bool findFolders;
    bool garmin;
    const char *gpx, *gpi; // the folders afterwards ("-": unchanged)
    const char *poiMade;   // the POI folder left on the drive, "" for none
};

TEST_F(NavigatorDetectionTest, GarminDrivesByTheirFolders)
{
    const GarminLayout cases[] = {
        {"Garmin\\GPX", {"Garmin/GPX"}, false, true, true, "\\Garmin\\GPX\\", "\\Garmin\\POI\\Vexa\\",
         "Garmin/POI/Vexa"},
        {"Garmin and GPX apart", {"Garmin", "GPX"}, false, true, true, "\\GPX\\", "\\POI\\Vexa\\", "POI/Vexa"},
        {"in another case", {"GARMIN/gpx"}, false, true, true, "\\Garmin\\GPX\\", "\\Garmin\\POI\\Vexa\\",
         "GARMIN/POI/Vexa"},
        {"a TomTom with the folders", {"Garmin/GPX"}, true, true, false, "-", "-", ""},
        {"Garmin alone", {"Garmin"}, false, true, false, "-", "-", ""},
        {"only recognised", {"Garmin/GPX"}, false, false, true, "-", "-", ""},
    };
    for (const auto &c : cases) {
        // Each row gets drives of its own, since a successful row creates a POI folder that would
        // otherwise still be there in the next.
        SimulatedDrives own;
        own.add(u'E');
        for (const QString &f : c.folders)
            own.folder(u'E', f);
        if (c.tomTomMarker)
            own.tomTomMarker(u'E', true);
        // The switch decides whether the folders are worked out and made. At 0 the Garmin is still
        // recognised, but the settings keep "-" and nothing is created.
        state.FindGarminFolderNames = c.findFolders ? 1 : 0;
        state.GarminGPXFolder = state.GarminGPIFolder = "-";
        EXPECT_EQ(detection->IsDriveGarmin("E:", true), c.garmin) << c.why;
        EXPECT_EQ(state.GarminGPXFolder, c.gpx) << c.why;
        EXPECT_EQ(state.GarminGPIFolder, c.gpi) << c.why;
        // An empty text begins with its terminating zero, so this asks whether a folder is
        // expected at all.
        if (*c.poiMade)
            EXPECT_TRUE(own.exists(u'E', c.poiMade)) << c.why;
        else
            EXPECT_FALSE(own.exists(u'E', "POI") || own.exists(u'E', "Garmin/POI")) << c.why;
    }
    state.FindGarminFolderNames = 1;
    drives.add(u'G', "nomedium");
    drives.folder(u'G', "Garmin/GPX");
    EXPECT_FALSE(detection->IsDriveGarmin("G:", true));
    EXPECT_FALSE(detection->IsDriveGarmin("", true));
}

TEST_F(NavigatorDetectionTest, APortableGarminAndItsCard)
{
    const QString device = mtp.addDevice("g", kGarminId, "Zumo", {"Internal Storage", "SD card"});
    mtp.addFolder(device, "Internal Storage/Garmin/GPX");
    mtp.addFolder(device, "SD card/Garmin/GPX");
    // "0" selects the internal storage and "1" the card. This is why the folders below lie in
    // "Internal Storage", although the card holds Garmin/GPX as well.
    WriteMyProfileString("WPD_SD", kGarminId, "0");
    EXPECT_TRUE(detection->IsDriveGarmin(kGarminId, false));
    EXPECT_TRUE(detection->IsDriveGarmin(kGarminId, true));
    EXPECT_EQ(state.GarminGPXFolder, "\\Internal Storage\\Garmin\\GPX\\");
    EXPECT_EQ(state.GarminGPIFolder, "\\Internal Storage\\Garmin\\POI\\Vexa\\");
    EXPECT_TRUE(mtp.entries(device, "Internal Storage/Garmin/POI").contains("Vexa"));

    attached[2] = QStringList{kGarminId};
    garminNames = QStringList{"Zumo"};
    // This call fills myGarmins, from which SelectGarminDevice builds its lines. If it fails,
    // going on would be pointless, hence ASSERT.
    ASSERT_TRUE(detection->IsGarminAttached());
    QStringList lines;
    int selected = -2;
    ExpectChoice(1, &lines, &selected);
    detection->SelectGarminDevice(0);
    // One device gives two lines because it also has a card. Picking the second stores "1" for the
    // device, while the identifier in the label stays the same for both.
    EXPECT_EQ(lines, (QStringList{"WPD - Zumo", "WPD - Zumo (SD card)"}));
    EXPECT_EQ(selected, 0); // the current Garmin without its card
    EXPECT_EQ(GetMyProfileString("WPD_SD", kGarminId, ""), "1");
    EXPECT_EQ(state.lblGarmin.Caption, kGarminId);
    EXPECT_EQ(lblGarminCaption, kGarminId);
    // Next time the card line is preselected.
    lines.clear();
    ExpectChoice(0, &lines, &selected);
    detection->SelectGarminDevice(0);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(GetMyProfileString("WPD_SD", kGarminId, ""), "0");
}

TEST_F(NavigatorDetectionTest, TheCurrentGarminIsKeptWhileTomTomIsPreferred)
{
    drives.add(u'E');
    drives.folder(u'E', "Garmin/GPX");
    drives.add(u'F');
    drives.folder(u'F', "Garmin/GPX");
    state.DefaultMode = 0;
    ASSERT_TRUE(detection->IsGarminAttached());
    EXPECT_EQ(state.myGarmins, (QStringList{"E:", "F:"}));
    EXPECT_EQ(state.lblGarmin.Caption, "E:");
    // With DefaultMode 0 a current Garmin that is still attached stays selected, here F. With
    // DefaultMode 1 the same call goes back to the first one found, E.
    state.lblGarmin.Caption = "F:";
    EXPECT_TRUE(detection->IsGarminAttached());
    EXPECT_EQ(state.lblGarmin.Caption, "F:");
    state.DefaultMode = 1;
    EXPECT_TRUE(detection->IsGarminAttached());
    EXPECT_EQ(state.lblGarmin.Caption, "E:");
    QDir(Root(u'E') + "/Garmin").removeRecursively();
    QDir(Root(u'F') + "/Garmin").removeRecursively();
    EXPECT_FALSE(detection->IsGarminAttached());
    EXPECT_EQ(state.lblGarmin.Tag, 0);
    EXPECT_EQ(state.lblGarmin.Caption, "");
}

TEST_F(NavigatorDetectionTest, AChoiceWithoutLinesCanBeLeft)
{
    state.lblGarmin.Caption = "E:";
    // E does not exist among the simulated drives, so it yields no line. An empty dialog must let
    // itself be closed, unlike one with lines, or the user could not get out.
    state.myGarmins = QStringList{"E:"}; // no longer a Garmin
    dialogs.expectModal("FormTTSelect", [](QObject *o) {
        auto *d = static_cast<TFormTTSelect *>(o);
        d->show();
        d->close();
        return d->isVisible() ? 1 : 0;
    });
    detection->SelectGarminDevice(1);
    EXPECT_EQ(state.lblGarmin.Caption, "");
    const QString calls = services.MainWindow->calls.join(' ');
    // The window has to be usable again even though nothing was chosen: these three calls come
    // last, in this order.
    EXPECT_TRUE(calls.endsWith("ShowBusyMsg(false) EnableEnvironment(true, false) ShowHourglass(false)")) << calls.toStdString();
}

TEST_F(NavigatorDetectionTest, TheFamilyOfTheNextTransfer)
{
    const struct
    {
        // The chosen family gives way only when its own device is absent and the other's is
        // present. With TomTom chosen, Garmin follows only from tags 1 and 0; with Garmin chosen,
        // TomTom follows only from tags 0 and 1.
        int defaultMode, garminTag, tomTomTag, expected;
    } rows[] = {{0, 1, 0, 1}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0},  // TomTom chosen
                {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, {1, 0, 1, 0}}; // Garmin chosen
    for (const auto &r : rows) {
        state.DefaultMode = r.defaultMode;
        state.lblGarmin.Tag = r.garminTag;
        state.lblTomTom.Tag = r.tomTomTag;
        EXPECT_EQ(detection->CurrentGarminMode(), r.expected);
    }
}

TEST_F(NavigatorDetectionTest, IsTomTomAttachedMarksTheLabel)
{
    drives.add(u'E');
    // A map folder is enough to count as a TomTom, without any marker.
    drives.file(u'E', "Europe/cline.dat");
    EXPECT_TRUE(detection->IsTomTomAttached(false));
    EXPECT_EQ(state.lblTomTom.Caption, "E:");
    EXPECT_EQ(state.lblTomTom.Tag, 1);
    QDir(Root(u'E') + "/Europe").removeRecursively();
    EXPECT_FALSE(detection->IsTomTomAttached(false));
    EXPECT_EQ(state.lblTomTom.Tag, 0);
}

TEST_F(NavigatorDetectionTest, BmwOnlyOnRemovableDrivesFromD)
{
    // C has the right folder but its letter is passed over, and E is passed over because it is
    // fixed. F is accepted even with the folder name in lower case.
    drives.add(u'C');
    drives.folder(u'C', "BMWData");
    drives.add(u'E', "fixed");
    drives.folder(u'E', "BMWData");
    EXPECT_EQ(detection->FindDeviceBMW(), "");
    drives.add(u'F');
    drives.folder(u'F', "bmwdata");
    EXPECT_EQ(detection->FindDeviceBMW(), "F:");
    // Finding the navigator also creates its missing folders, but only on the drive that was
    // accepted; E must stay as it was.
    EXPECT_TRUE(drives.exists(u'F', "bmwdata/Nav"));
    EXPECT_TRUE(drives.exists(u'F', "bmwdata/Navigation/Routes"));
    EXPECT_FALSE(drives.exists(u'E', "BMWData/Nav"));
}

TEST_F(NavigatorDetectionTest, NewGarminModelsByTheServerList)
{
    TestHttpServer server;
    // The list begins with a blank line, which must not match every device, since an entry counts
    // when it occurs anywhere in the description.
    server.route("/garmin/GarminWPDs.txt", TestHttpServer::Response{200, {}, "\r\nzumo xt\r\nDrive 5\r\n"});
    state.lblInternetPagina.Caption = server.url("/");
    drives.add(u'E');
    drives.add(u'F');
    drives.file(u'E', "Garmin/GarminDevice.xml",
                "<?xml version=\"1.0\"?><Device><Model><Description>Zumo XT</Description></Model></Device>");
    drives.file(u'F', "garmin/garmindevice.xml",
                "<Device><Model><Description>Nuvi 2</Description></Model></Device>");
    // "Zumo XT" matches the entry "zumo xt" here, while IsThisDeviceGarminWPD, asked directly,
    // heeds case.
    EXPECT_TRUE(detection->IsGarminNewDevice("E:"));
    EXPECT_FALSE(detection->IsGarminNewDevice("F:")); // the blank line matches nothing
    EXPECT_FALSE(detection->IsGarminNewDevice("G:"));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminComp0.txt"));
    EXPECT_FALSE(detection->IsThisDeviceGarminWPD("description>drive 5")); // case counts

    // Only the list's first lines count.
    WriteMyProfileString("Options", "MaxDeviceListEntries", "2");
    // The guard resets the setting however the test ends. With a limit of 2 the blank line and
    // "zumo xt" are used, and the blank one counts as an entry.
    const auto restored = qScopeGuard([] { WriteMyProfileString("Options", "MaxDeviceListEntries", ""); });
    EXPECT_TRUE(detection->IsThisDeviceGarminWPD("a zumo xt"));
    // The case is right this time, so only the limit can rule it out: "Drive 5" is the third line.
    EXPECT_FALSE(detection->IsThisDeviceGarminWPD("Drive 5"));

    const QString device = mtp.addDevice("g", kGarminId, "Zumo", {"Internal Storage"});
    mtp.addFile(device, "Internal Storage/Garmin/GarminDevice.xml",
                "<Device><Model><Description>ZUMO XT</Description></Model></Device>");
    EXPECT_TRUE(detection->IsGarminNewDevice(kGarminId));
    // The description is copied from the portable device in order to be read, and the copy must
    // not stay behind.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminDevice.xml"));
}

} // namespace

namespace {

TEST_F(NavigatorDetectionTest, PortableDeviceCopiesReachDrivesThroughTheirTokens)
{
    drives.add(u'E');
    drives.file(u'E', "ITN/Trip.itn", "route");
    const QString device = mtp.addDevice("n", "usb#vid_2#pid_3#n#", "Nav", {"Main"});
    mtp.addFolder(device, "Main/itn");
    // The path with the drive letter decides the direction, here from drive to device. It is
    // resolved without regard to case, so "trip.ITN" finds Trip.itn.
    EXPECT_TRUE(wpd->WPD_CopyFile("usb#vid_2#pid_3#n#", "e:\\itn\\trip.ITN", "\\Main\\itn\\Trip.itn"));
    EXPECT_EQ(mtp.fileBytes(device, "Main/itn/Trip.itn"), "route");
    // The other direction. The file lands in the existing ITN folder and does not create a second
    // one named "itn".
    EXPECT_TRUE(wpd->WPD_CopyFile("usb#vid_2#pid_3#n#", "\\Main\\itn\\Trip.itn", "E:\\itn\\Back.itn"));
    EXPECT_TRUE(drives.exists(u'E', "ITN/Back.itn"));
    // A target that climbs out of the drive is refused, and the next check looks in the folder
    // above the drive's root, where the file would have ended up.
    EXPECT_FALSE(wpd->WPD_CopyFile("usb#vid_2#pid_3#n#", "\\Main\\itn\\Trip.itn", "E:\\..\\Back.itn"));
    EXPECT_FALSE(QFile::exists(QFileInfo(Root(u'E')).path() + "/Back.itn"));
}

} // namespace
