// USB arrival and removal: the texts made from sysfs, and the handlers fed by
// a fake event source over a fake navigator service (no real device).

#include "UsbArrival.h"
#include "UsbDeviceInfo.h"
#include "UsbWatcher.h"

#include "DeviceChoiceDialogs.h"
#include "DriveTable.h"
#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// VEXA_UDEV_FIXTURES must expand to a string literal, because it is joined with "/" at compile
// time. Callers pass a path relative to that root, such as "phone/1-3".
QString UdevFixture(const QString &path)
{
    return QStringLiteral(VEXA_UDEV_FIXTURES "/") + path;
}

// --- Texts from sysfs

struct SysfsCase
{
    // Relative to the fixture root. The part before the first slash also becomes the test's name.
    const char *folder;
    // The expected texts; an empty string means that the text must come out empty, not that it
    // goes unchecked.
    const char *type, *id1, *id2, *driver, *friendly;
};

// The body runs once for each SysfsCase, so a new device needs only a fixture folder and a line in
// the list below.
class UsbSysfsTexts : public ::testing::TestWithParam<SysfsCase>
{
};

TEST_P(UsbSysfsTexts, FollowTheRules)
{
    const SysfsCase &c = GetParam();
    // Reading the folder and wording the texts are separate steps; the test runs them together, so
    // a wrong text can come from either.
    const UsbDeviceTexts t = UsbTextsFromSysfs(ReadUsbSysfs(UdevFixture(QString::fromLatin1(c.folder))));
    EXPECT_EQ(t.devType, QString::fromUtf8(c.type));
    EXPECT_EQ(t.devId1, QString::fromLatin1(c.id1));
    EXPECT_EQ(t.devId2, QString::fromLatin1(c.id2));
    EXPECT_EQ(t.driverName, QString::fromLatin1(c.driver));
    EXPECT_EQ(t.friendlyName, QString::fromLatin1(c.friendly));
}

// The wording matters beyond this test: the handlers further down are fed the same forms, such as
// a type starting with "%tomtom%;" or ending in "Mobile", and an identifier of the form
// VID_18D1&PID_4EE1.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, UsbSysfsTexts,
    ::testing::Values(SysfsCase{"tomtom/1-2", "%tomtom%;TomTom Rider", "VID_1390&PID_7474", "K12345678901",
                                "TomTom", "TomTom Rider Internal"},
                      SysfsCase{"phone/1-3", "Pixel 7 Mobile", "VID_18D1&PID_4EE1", "AB1_2_C_D", "", ""},
                      SysfsCase{"garmin/1-4", "zumo XT", "VID_091E&PID_4CB4", "0000ABCD", "", ""},
                      SysfsCase{"iphone/1-5", "iphone.appleusb iPhone", "VID_05AC&PID_12A8", "00008030001A",
                                "", ""},
                      SysfsCase{"keyboard/1-6", "USB Input Device", "VID_046D&PID_C31C", "", "", ""},
                      SysfsCase{"billboard/1-7", "Billboard Device", "VID_2109&PID_0100", "", "", ""},
                      SysfsCase{"camera/1-8", "Canon Camera Mobile", "VID_04A9&PID_3218", "", "", ""},
                      SysfsCase{"stick/1-9", "Cruzer Blade", "VID_0781&PID_5567", "4C530001", "", ""},
                      // Unreadable numbers give no identifier; control characters and
                      // invalid bytes never reach the texts; only the first line counts.
                      SysfsCase{"broken/2-1", "Navigator", "", "", "", ""},
                      SysfsCase{"missing/9-9", "", "", "", "", ""}),
    [](const ::testing::TestParamInfo<SysfsCase> &info) {
        // GoogleTest wants unique parameter names without slashes or dashes, so "tomtom/1-2"
        // becomes "tomtom". Two cases under the same top folder would clash.
        return QString::fromLatin1(info.param.folder).section(u'/', 0, 0).toStdString();
    });

TEST(UsbWatcher, RemovalCarriesTheTextsOfItsArrival)
{
    // No real device is involved: the events are handed to HandleEvent by hand, and both callbacks
    // write to one list, so their order is checked as well.
    TUsbClass watcher(nullptr, false);
    QStringList seen;
    watcher.OnUsbInsertion = [&](TUsbClass *, const UsbDeviceTexts &t) {
        seen << QStringLiteral("in ") + t.devType + u' ' + t.devId1;
    };
    watcher.OnUsbRemoval = [&](TUsbClass *, const UsbDeviceTexts &t) {
        seen << QStringLiteral("out ") + t.devType + u' ' + t.devId1;
    };
    // "add" and "bind" for the same device path must give a single arrival; a second one would
    // show up as an extra "in" entry.
    watcher.HandleEvent("add", "/devices/x/1-3", UdevFixture("phone/1-3"), 0);
    watcher.HandleEvent("bind", "/devices/x/1-3", UdevFixture("phone/1-3"), 0);
    // The arrival is reported later, not from within HandleEvent, so the removal must wait for it.
    // Otherwise this would become the case of a device removed before it was read.
    ASSERT_TRUE(WaitUntil([&] { return !seen.isEmpty(); }, 30000));
    // The folder given here does not lead to the fixture, so the texts of the removal can only
    // come from what was kept for the device path when it arrived.
    watcher.HandleEvent("remove", "/devices/x/1-3", "/gone", 0);
    // Removed before its arrival was read: nothing at all.
    watcher.HandleEvent("add", "/devices/x/1-4", UdevFixture("garmin/1-4"), 200);
    watcher.HandleEvent("remove", "/devices/x/1-4", "/gone", 0);
    // There before the watcher: a removal without texts.
    watcher.HandleEvent("remove", "/devices/x/1-9", "/gone", 0);
    // Longer than the 200 given with the withdrawn arrival, so that a report which was wrongly
    // left pending would still land in the list before it is compared.
    MySleep(300);
    // The last entry is "out " followed by an empty type, a blank and an empty identifier, hence
    // its two trailing blanks.
    EXPECT_EQ(seen, QStringList({"in Pixel 7 Mobile VID_18D1&PID_4EE1",
                                 "out Pixel 7 Mobile VID_18D1&PID_4EE1", "out  "}));
}

TEST(UsbArrivalRules, MotorcycleNavigatorIds)
{
    // A K in either case and eleven digits are needed, but they are not enough: K10000000000 has
    // that form and is still turned down. Ten digits, twelve digits, another first letter or
    // letters among the digits fail as well.
    const struct
    {
        const char *id;
        bool yes;
    } cases[] = {
        {"K12345678901", true},   {"k00010000000", true},  {"K10000000000", false}, {"K1234567890", false},
        {"K123456789012", false}, {"X12345678901", false}, {"K1ab34567890", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsMotorcycleNavigatorId(QString::fromLatin1(c.id)), c.yes) << c.id;
}

TEST(UsbArrivalRules, IgnoredTypesInAnyCase)
{
    // The ignored wording may stand anywhere in the type, as "HID-compliant USB INPUT DEVICE"
    // shows, but it must be complete: "USB Input" alone is not ignored.
    for (const char *type : {"USB Input Device", "usb input device", "HID-compliant USB INPUT DEVICE",
                             "Billboard Device", "BILLBOARD DEVICE"})
        EXPECT_TRUE(IgnoreThisUSBDeviceType(QString::fromLatin1(type))) << type;
    for (const char *type : {"", "Pixel 7 Mobile", "%tomtom%;TomTom Rider", "USB Input"})
        EXPECT_FALSE(IgnoreThisUSBDeviceType(QString::fromLatin1(type))) << type;
}

// --- The handlers

class UsbFakeNavigator : public ServicesNavigator
{
public:
    // Keeps a reference, so the state must outlive this object. IsGarminAttached writes to it.
    explicit UsbFakeNavigator(FormVexaState &state) : state_(state) {}
    // Used only while folderDevices is empty.
    QStringList usbIds;    // the portable devices listed
    // Lets a device appear while a wait is running, since the folder is listed afresh at each
    // query.
    QString folderDevices; // or: the devices of this folder
    QStringList riders;
    // Answers both IsGarminAttached and IsDriveGarmin, so the two cannot contradict each other.
    QStringList garmins; // attached Garmins
    bool tomTom = false;
    // Counts only the queries for WPD_USB_DEVICE, so it shows how often a wait has looked for the
    // device.
    int enumerations = 0;
    // Runs inside SelectGarminDevice, so a test can look at the windows at the very moment the
    // choice would open.
    std::function<void()> onSelect;

    QStringList WPD_IsWPDattached(int kind) override
    {
        // Each call is kept as text with its arguments, such as "Vexa2Garmin(true, false)"; the
        // tests compare these texts exactly.
        record("WPD_IsWPDattached", kind);
        if (kind == WPD_TOMTOM_RIDER_400)
            return riders;
        if (kind != WPD_USB_DEVICE)
            return {};
        ++enumerations;
        if (folderDevices.isEmpty())
            return usbIds;
        QList<PortableDeviceInfo> devices;
        FolderPortableBackend(folderDevices).listDevices(devices);
        QStringList ids;
        for (const PortableDeviceInfo &d : devices)
            ids << d.id;
        return ids;
    }
    bool IsDriveGarmin(const QString &device, bool check) override
    {
        record("IsDriveGarmin", device, check);
        return garmins.contains(device);
    }
    bool IsGarminAttached() override
    {
        record("IsGarminAttached");
        // Overwrites the list of the previous detection. Tests that depend on a change in the
        // number of Garmins therefore set state.myGarmins first, to stand for what was known
        // before.
        state_.myGarmins = garmins;
        return !garmins.isEmpty();
    }
    bool IsTomTomAttached(bool handheld) override
    {
        record("IsTomTomAttached", handheld);
        return tomTom;
    }
    void Vexa2Garmin(bool garmin, bool tomTomAttached) override
    {
        record("Vexa2Garmin", garmin, tomTomAttached);
    }
    void SelectGarminDevice(int busy) override
    {
        record("SelectGarminDevice", busy);
        if (onSelect)
            onSelect();
    }
    bool CheckJava(bool messages) override
    {
        record("CheckJava", messages);
        return true;
    }

private:
    FormVexaState &state_;
};

class UsbFakeWindow : public ServicesMainWindow
{
public:
    // With 3, the first three queries read as not pressed and the fourth as pressed. The default
    // of -1 means that Escape is not pressed at all.
    int escapeAfter = -1; // Escape reads as pressed from this query on
    int escapeQueries = 0;
    bool EscapePressed() override
    {
        ++escapeQueries;
        return escapeAfter >= 0 && escapeQueries > escapeAfter;
    }
};

// The identifier the phone fixture yields. The handlers use it under Mobiles as both key and
// value.
const QString kPhoneId1 = QStringLiteral("VID_18D1&PID_4EE1");

// Sets up the handlers over a recording navigator and window. Members are destroyed in reverse
// order, so usb goes before the services and the state it was built on; keep it declared after
// them.
class UsbArrivalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are not part of this object, so whatever an earlier test wrote is reset
        // here. NavCloudDone left at "1", for example, would suppress the account dialog.
        for (const char *key : {"IgnoreAllUsbDevicesInOut"})
            WriteMyProfileString("Options", key, "0");
        for (const char *key : {"Nav3Found", "NavCloudDone", "TomTomAccount"})
            WriteMyProfileString("Main", key, "");
        WriteMyProfileString("Mobiles", kPhoneId1, "");
        state.BusyOpeningApp = 0;
        // The longest wait for a device to show up, in seconds. Tests about the wait itself set
        // their own value.
        state.TimeToWaitBeforeCancelling = 7;
        lblGarminCaption.clear();
        auto n = std::make_unique<UsbFakeNavigator>(state);
        // The raw pointer is taken before ownership moves to the services. It stays valid only as
        // long as the services keep this object.
        nav = n.get();
        services.Navigator.replace(std::move(n));
        auto w = std::make_unique<UsbFakeWindow>();
        window = w.get();
        services.MainWindow.replace(std::move(w));
        usb = std::make_unique<UsbArrival>(state, services);
        usb->layers.urlValid = [](const QString &) { return false; };
        // Records only whether the intercom menu is switched on or off, in order.
        usb->layers.showInterphoneMenu = [this](bool on, const QString &) { menus << on; };
        // The drive table is shared by the whole process, so drives seen by an earlier test must
        // be forgotten.
        DriveTable::Instance().reset();
    }

    // How long a call took, in milliseconds.
    template <typename F> qint64 Timed(F f)
    {
        QElapsedTimer clock;
        clock.start();
        f();
        return clock.elapsed();
    }
    // Compares the whole text: "Vexa2Garmin(false, false)" does not count a call with other
    // arguments.
    int Count(const QString &call) const { return int(nav->calls.count(call)); }

    SimulatedDrives drives; // none unless a test adds them
    FormVexaState state;
    Services services;
    UsbFakeNavigator *nav = nullptr;
    UsbFakeWindow *window = nullptr;
    std::unique_ptr<UsbArrival> usb;
    QList<bool> menus;
};

TEST_F(UsbArrivalTest, IgnoredTypesChangeNothingEitherWay)
{
    // The last type also ends in "Mobile", which on its own would get the phone learned. Ignoring
    // a type must therefore come before learning it.
    for (const char *type : {"USB Input Device", "billboard device", "BILLBOARD DEVICE Mobile"}) {
        usb->UsbIN(QString::fromLatin1(type), {}, {}, kPhoneId1, "SER");
        usb->UsbOUT(QString::fromLatin1(type), {}, {}, kPhoneId1, "SER");
    }
    EXPECT_TRUE(nav->calls.isEmpty()) << nav->calls.join('\n').toStdString();
    EXPECT_EQ(GetMyProfileString("Mobiles", kPhoneId1, ""), "");
}

TEST_F(UsbArrivalTest, IgnoreSettingStopsArrivalsButNotTheStartUpCheck)
{
    WriteMyProfileString("Options", "IgnoreAllUsbDevicesInOut", "1");
    usb->UsbIN("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER");
    usb->UsbOUT("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER");
    usb->DeviceAttached({}, {});
    EXPECT_TRUE(nav->calls.isEmpty());
    EXPECT_EQ(GetMyProfileString("Mobiles", kPhoneId1, ""), "");
    // The start-up check gets through although the setting is still on; the same call just before
    // it did nothing.
    state.CheckAfterStartUp = 1;
    usb->DeviceAttached({}, {});
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, PhonesAreLearnedUnderMobiles)
{
    // The phone is already listed, in lower case, so the arrivals below need not wait for the
    // time-out.
    nav->usbIds = {QStringLiteral("usb#vid_18d1&pid_4ee1&mtp#ser#")};
    const struct
    {
        const char *type;
        bool learned;
    } cases[] = {{"Pixel 7 Mobile", true},
                 {"PIXEL MOBILE", true},
                 {"iphone.appleusb iPhone", true},
                 {"IPHONE.APPLEUSB", true},
                 {"Cruzer Blade", false}};
    for (const auto &c : cases) {
        // Cleared in each round, or an entry learned in the previous one would make the next case
        // pass.
        WriteMyProfileString("Mobiles", kPhoneId1, "");
        usb->UsbIN(QString::fromLatin1(c.type), {}, {}, kPhoneId1, "SER");
        EXPECT_EQ(GetMyProfileString("Mobiles", kPhoneId1, ""), c.learned ? kPhoneId1 : QString()) << c.type;
    }
    // Each arrival ran the re-detection once.
    EXPECT_EQ(Count("IsGarminAttached()"), 5);
}

TEST_F(UsbArrivalTest, TomTomArrivalsAndTheMotorcycleNavigator)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto devices = std::make_unique<ServicesDevices>();
    ServicesDevices *dev = devices.get();
    services.Devices.replace(std::move(devices));

    // A plain TomTom: its wording, Nav3Found, no re-detection.
    usb->UsbIN("%tomtom%;TomTom GO", {}, {}, "VID_1390&PID_5454", "K10000000000");
    // K10000000000 fails IsMotorcycleNavigatorId, so this TomTom takes the plain path although its
    // serial number starts with a K.
    EXPECT_EQ(GetMyProfileString("Main", "Nav3Found", ""), "1");
    EXPECT_EQ(Count("IsGarminAttached()"), 0);
    EXPECT_EQ(Count("Vexa2Garmin(false, false)"), 1);
    EXPECT_TRUE(dev->calls.isEmpty());

    // The motorcycle navigator: the wait ends at once, the account dialog
    // is offered once, on its own (with the cloud options).
    // (A time-out beyond the test's own time limit: only the device ends the wait.)
    state.TimeToWaitBeforeCancelling = 600;
    usb->UsbIN("%TomTom%;TomTom Rider", {}, {}, "VID_1390&PID_7474", "K12345678901");
    EXPECT_EQ(state.lblDeviceNav34.Caption, "K12345678901");
    EXPECT_EQ(state.lblRider400.Tag, 0);
    // The count runs on from the plain TomTom, which added nothing, so this one belongs to the
    // motorcycle navigator.
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
    EXPECT_EQ(dev->calls, QStringList({"ShowFormNavCloud(true)"}));
    EXPECT_EQ(Count("CheckJava(true)"), 1);
    // This mark keeps the dialog from being offered again: the second arrival below leaves the
    // number of device calls at one.
    EXPECT_EQ(GetMyProfileString("Main", "NavCloudDone", ""), "1");
    usb->UsbIN("%tomtom%;TomTom Rider", {}, {}, "VID_1390&PID_7474", "K12345678901");
    EXPECT_EQ(dev->calls.size(), 1);

    // Removed: a re-detection marked as a removal.
    nav->calls.clear();
    // The calls were cleared just before, so the single detection counted next comes from the
    // removal.
    usb->UsbOUT("%tomtom%;TomTom Rider", {}, {}, "VID_1390&PID_7474", "K12345678901");
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, TheWaitEndsAtTheTimeOut)
{
    // Nothing is listed as attached, so only the time-out can end this wait.
    state.TimeToWaitBeforeCancelling = 1;
    const qint64 took = Timed([&] { usb->UsbIN("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER"); });
    // Somewhat less than the full second, to allow for coarse timers. More than one enumeration
    // shows that the wait kept looking instead of just sleeping.
    EXPECT_GE(took, 900);
    EXPECT_GT(nav->enumerations, 1);
    // The wait must leave its timer stopped and reset, or the next arrival would start from old
    // values.
    EXPECT_EQ(window->TimerTag("TimerUSB"), 0);
    EXPECT_FALSE(window->TimerEnabled("TimerUSB"));
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, TheWaitEndsAtEscape)
{
    // The fourth query reads as pressed, so the wait must have asked for Escape repeatedly before
    // it ends.
    window->escapeAfter = 3;
    state.TimeToWaitBeforeCancelling = 600; // beyond the test's time limit: only Escape ends the wait
    usb->UsbIN("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER");
    // Giving up the wait does not give up the detection; it still runs once.
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, TheWaitEndsWhenTheDeviceShowsUp)
{
    SimulatedMtpDevices mtp;
    nav->folderDevices = mtp.root();
    // Fires from the event loop that runs inside the wait. If UsbIN blocked without handling
    // events, the device would not be added during the wait.
    QTimer::singleShot(600, [&] {
        mtp.addDevice("zumo", "usb#vid_091e&pid_4cb4&mtp#0000abcd#", "zumo XT", {"Internal Storage"});
    });
    state.TimeToWaitBeforeCancelling = 600; // beyond the test's time limit: only the device ends the wait
    const qint64 took = Timed([&] { usb->UsbIN("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD"); });
    // Shows that the wait did not end before the device was added at 600 ms; the margin allows for
    // timer inaccuracy.
    EXPECT_GE(took, 500);
}

TEST_F(UsbArrivalTest, RemovalClearsOnlyTheCurrentGarmin)
{
    // The tag goes with the drive or device in the caption, and lblGarminCaption holds the same
    // caption globally. All three have to change together.
    state.lblGarmin = {1, QStringLiteral("E:")};
    lblGarminCaption = QStringLiteral("E:");
    // The current Garmin still answers, so removing another device must leave it alone.
    nav->garmins = {QStringLiteral("E:")};
    usb->UsbOUT("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER");
    EXPECT_EQ(state.lblGarmin.Caption, "E:");
    EXPECT_EQ(state.lblGarmin.Tag, 1);

    // Now E: no longer answers as a Garmin. What clears it is that check, not the removed device's
    // texts, which do not mention E:.
    nav->garmins.clear();
    usb->UsbOUT("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD");
    EXPECT_EQ(state.lblGarmin.Caption, "");
    EXPECT_EQ(state.lblGarmin.Tag, 0);
    EXPECT_EQ(lblGarminCaption, "");
}

TEST_F(UsbArrivalTest, ASecondGarminEndsTheOpenChoiceBeforeItsOwnOpens)
{
    state.myGarmins = {QStringLiteral("E:")};
    nav->garmins = {QStringLiteral("E:"), QStringLiteral("usb#vid_091e&pid_4cb4&mtp#0000abcd#")};
    // The new Garmin is already listed, so the arrival does not sit in its wait while the dialog
    // is open.
    nav->usbIds = {nav->garmins.last()};
    auto choice = std::make_unique<TFormTTSelect>(state, QString());
    choice->ListBox1->addItem("E: - Garmin"); // refuses to close until a line is chosen
    // Becomes null when the dialog is deleted, which shows whether the handler freed a window it
    // does not own.
    QPointer<TFormTTSelect> alive(choice.get());
    bool choiceWhileOpen = false;
    // The pointer is tested first because the choice may come after the dialog has been destroyed.
    nav->onSelect = [&] { choiceWhileOpen = alive && alive->isVisible(); };
    // Runs inside the loop of exec() below, as a real arrival would while the user has the choice
    // open.
    QTimer::singleShot(50, [&] { usb->UsbIN("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD"); });
    // Set by hand because the test opens the dialog itself; the flag tells the handlers that there
    // is a window to end first.
    state.ModalWindowActive = 1;
    const int result = choice->exec();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(state.ModalWindowActive, 0);
    EXPECT_TRUE(alive); // freed only by its owner, after the loop returned
    // The new choice must not open from within the old dialog's loop. It is postponed and needs
    // the event loop to run again, which the wait below provides.
    EXPECT_EQ(Count("SelectGarminDevice(0)"), 0);
    choice.reset();
    EXPECT_TRUE(WaitUntil([&] { return Count("SelectGarminDevice(0)") == 1; }, 30000));
    EXPECT_FALSE(choiceWhileOpen);

    // Without such a window the choice follows at once.
    nav->calls.clear();
    // The last detection stored both Garmins. Going back to one makes the number rise from one to
    // two again.
    state.myGarmins = {QStringLiteral("E:")};
    usb->UsbIN("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD");
    EXPECT_EQ(Count("SelectGarminDevice(0)"), 1);
    // The same count as before: no choice.
    usb->UsbIN("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD");
    // This time two were known and two were found, so the count stays at one.
    EXPECT_EQ(Count("SelectGarminDevice(0)"), 1);
}

TEST_F(UsbArrivalTest, IntercomDrivesSwapTheMenus)
{
    const struct
    {
        const char *folder;
        int tag;
        const char *routes;
    } cases[] = {{"NDrive", 1, "NDrive/itineraries"},
                 {"MobileNavigator/content", 2, "MobileNavigator/content/userdata/route"}};
    for (const auto &c : cases) {
        menus.clear();
        auto intercom = std::make_unique<SimulatedDrives>();
        intercom->add('E');
        // The program marks the drive as an intercom; the folder added next decides between tag 1
        // and tag 2.
        intercom->file('E', "MobileNavigator/MobileNavigator.exe");
        intercom->folder('E', QString::fromLatin1(c.folder));
        usb->UsbIN("Intercom", {}, {}, {}, "X");
        EXPECT_EQ(state.lblInterphone.Tag, c.tag) << c.folder;
        EXPECT_EQ(state.lblInterphone.Caption, "E:");
        // The test did not make this routes folder, so it must have been created while the arrival
        // was handled.
        EXPECT_TRUE(intercom->exists('E', QString::fromLatin1(c.routes))) << c.routes;
        EXPECT_FALSE(state.M_TomTom.Visible);

        // The drive has to be gone before UsbOUT is called, since the removal looks for the
        // intercom again.
        intercom.reset(); // unplugged
        usb->UsbOUT("Intercom", {}, {}, {}, "X");
        EXPECT_EQ(state.lblInterphone.Tag, 0);
        EXPECT_EQ(state.lblInterphone.Caption, "");
        EXPECT_TRUE(state.M_TomTom.Visible);
        EXPECT_EQ(menus, QList<bool>({true, false}));
    }
    // A drive without the program is no intercom.
    SimulatedDrives plain;
    plain.add('F');
    plain.folder('F', "NDrive");
    usb->UsbIN("Stick", {}, {}, {}, "X");
    EXPECT_EQ(state.lblInterphone.Tag, 0);
}

TEST_F(UsbArrivalTest, CtrlShiftOnTheSplashSkipsExactlyOne)
{
    // The request to skip is used up by the first detection that would really run. An event while
    // the window opens returns earlier and must leave it at 1.
    state.IgnoreMyDevicesOnOpening = 1;
    state.BusyOpeningApp = 1;
    usb->UsbOUT("Pixel 7 Mobile", {}, {}, {}, {}); // while the window opens: kept for the start-up check
    EXPECT_EQ(state.IgnoreMyDevicesOnOpening, 1);
    state.BusyOpeningApp = 0;
    state.CheckAfterStartUp = 1;
    usb->DeviceAttached({}, {});
    // Reset without a single navigator call: the detection was skipped, and the next one runs
    // normally.
    EXPECT_EQ(state.IgnoreMyDevicesOnOpening, 0);
    EXPECT_TRUE(nav->calls.isEmpty());
    usb->DeviceAttached({}, {});
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, NothingRunsWhileTheWindowOpens)
{
    // An event that comes this early is dropped without touching the navigator; the test before
    // this one covers the check that follows start-up.
    state.BusyOpeningApp = 1;
    usb->DeviceAttached({}, {});
    EXPECT_TRUE(nav->calls.isEmpty());
}

TEST_F(UsbArrivalTest, ARemovalDuringTheWaitIsHandledAfterIt)
{
    state.TimeToWaitBeforeCancelling = 1;
    state.lblGarmin = {1, QStringLiteral("E:")};
    // Both removals come 200 ms into a wait of one second, so they are handled by its event loop
    // while UsbIN is still running.
    QTimer::singleShot(200, [&] {
        usb->UsbOUT("zumo XT", {}, {}, {}, {});
        usb->UsbOUT("Pixel 7 Mobile", {}, {}, {}, {}); // coalesced with the first
    });
    usb->UsbIN("Pixel 7 Mobile", {}, {}, kPhoneId1, "SER");
    // One detection for the arrival and one for both removals together; handled separately, the
    // removals would make it three.
    EXPECT_EQ(Count("IsGarminAttached()"), 2);
    // The first detection belongs to the arrival. A removal handled inside the wait would put its
    // drive check before it. If the check were missing, its index of -1 would fail the comparison
    // too.
    const int firstDetection = int(nav->calls.indexOf("IsGarminAttached()"));
    const int removalCheck = int(nav->calls.indexOf("IsDriveGarmin(E:, true)"));
    EXPECT_GT(removalCheck, firstDetection); // not nested inside the wait
    EXPECT_FALSE(usb->running());
}

TEST_F(UsbArrivalTest, TheDeviceErrorTimerRedetects)
{
    // Enabled first, so that finding it off afterwards shows that the handler stopped it.
    window->SetTimerEnabled("Timer_WPD_Err", true);
    usb->Timer_WPD_ErrTimer();
    EXPECT_FALSE(window->TimerEnabled("Timer_WPD_Err"));
    EXPECT_EQ(Count("IsGarminAttached()"), 1);
}

TEST_F(UsbArrivalTest, FamilyWording)
{
    // The modes differ only when both families are attached: mode 0 reports the TomTom alone, mode
    // 1 reports both.
    const struct
    {
        int mode;
        bool garmin, tomTom;
        const char *wording;
    } cases[] = {{0, true, false, "Vexa2Garmin(true, false)"},
                 {0, false, true, "Vexa2Garmin(false, true)"},
                 {0, true, true, "Vexa2Garmin(false, true)"}, // the chosen family stays
                 {1, true, false, "Vexa2Garmin(true, false)"},
                 {1, true, true, "Vexa2Garmin(true, true)"},
                 {1, false, true, "Vexa2Garmin(false, true)"}};
    for (const auto &c : cases) {
        nav->calls.clear();
        state.DefaultMode = c.mode;
        nav->garmins = c.garmin ? QStringList{"E:"} : QStringList{};
        // The same list as before the detection, so no Garmin choice follows and the wording stays
        // the last call recorded.
        state.myGarmins = nav->garmins;
        nav->tomTom = c.tomTom;
        usb->DeviceAttached({}, {});
        EXPECT_EQ(nav->calls.last(), QString::fromLatin1(c.wording)) << c.mode << c.garmin << c.tomTom;
    }
}

// A back end that hears USB changes while it opens a device, as the event
// loop runs inside the waits of a real device operation.
class EventfulBackend : public FolderPortableBackend
{
public:
    using FolderPortableBackend::FolderPortableBackend;
    std::function<void()> duringOpen;
    bool open(const QString &deviceId) override
    {
        // Emptied before it runs, so the events are heard once only, and a device opened from
        // within them does not start them again.
        if (const std::function<void()> events = std::exchange(duringOpen, nullptr))
            events();
        return FolderPortableBackend::open(deviceId);
    }
};

TEST(UsbArrivalDuringDeviceWork, ChangesWaitUntilTheOperationEndsAndKeepTheGarmin)
{
    const QString zumo = QStringLiteral("usb#vid_091e&pid_4cb4&mtp#0000abcd#");
    SimulatedDrives drives; // none
    SimulatedMtpDevices mtp;
    mtp.addFolder(mtp.addDevice("zumo", zumo, "zumo XT", {"Internal Storage"}),
                  "Internal Storage/Garmin/GPX");
    WriteMyProfileString("WPD_SD", zumo, "0");
    WriteMyProfileString("Options", "IgnoreAllUsbDevicesInOut", "0");
    FormVexaState state;
    Services services;
    state.BusyOpeningApp = 0;
    state.TimeToWaitBeforeCancelling = 1;
    // The Garmin is current from the start; the test checks that neither event loses it while the
    // device is busy.
    state.lblGarmin = {1, zumo};
    lblGarminCaption = zumo;
    auto owned = std::make_unique<EventfulBackend>(mtp.root());
    // Both raw pointers are taken before ownership moves on: the back end goes into the navigator,
    // and the navigator into the services.
    EventfulBackend *backend = owned.get();
    auto navigator = std::make_unique<PortableDeviceServices>(state, services, std::move(owned));
    PortableDeviceServices *nav = navigator.get();
    services.Navigator.replace(std::move(navigator));
    // The navigator here is the real one and records nothing, so detections are counted by the
    // busy message each shows in the main window.
    const auto redetections = [&] { return int(services.MainWindow->calls.count("ShowBusyMsg(true)")); };

    QString garminDuring;
    // Starts at -1 so that the comparison with 0 fails if the callback did not run at all.
    int redetectionsDuring = -1;
    backend->duringOpen = [&] {
        nav->UsbIN("zumo XT", {}, {}, "VID_091E&PID_4CB4", "0000ABCD");
        nav->UsbOUT("Pixel 7 Mobile", {}, {}, "VID_18D1&PID_4EE1", "SER");
        // Taken inside the operation, right after both events. By then neither may have started a
        // detection, since it would find the device busy and could drop the Garmin.
        garminDuring = state.lblGarmin.Caption;
        redetectionsDuring = redetections();
    };
    // Opens the device, which sets off the two events above, and must still find the folder
    // afterwards.
    EXPECT_TRUE(nav->Wpd().WPD_DirectoryExists(zumo, "\\Internal Storage\\Garmin"));
    EXPECT_EQ(garminDuring, zumo);
    EXPECT_EQ(redetectionsDuring, 0);

    // Once the operation has ended, both run and find the Garmin still there.
    EXPECT_TRUE(WaitUntil([&] { return redetections() == 2 && !nav->Usb().running(); }, 30000));
    EXPECT_EQ(state.lblGarmin.Caption, zumo);
    EXPECT_EQ(state.lblGarmin.Tag, 1);
    EXPECT_EQ(lblGarminCaption, zumo);
    // A global that outlives this test, so it is left empty for the next one.
    lblGarminCaption.clear();
}

} // namespace
