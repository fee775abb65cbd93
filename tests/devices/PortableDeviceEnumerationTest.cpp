// Finding and classifying the attached portable devices, the learned device
// lists and the identifiers of MTP devices.

#include "MtpPortableBackend.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Settings.h"
#include "SimulatedDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const QString kGarmin = QStringLiteral("GarminDefinitions");
const QString kTomTom = QStringLiteral("TomTomDefinitions");

// The devices made with this share vendor and product and differ in the serial, so one "Mobiles"
// entry for VID_1234&PID_0001 turns them all into phones.
QString Id(const char *serial)
{
    return QStringLiteral("usb#vid_1234&pid_0001&mtp#%1#").arg(serial);
}

class EnumerationTest : public ::testing::Test
{
protected:
    // Learned names are kept in the settings and would carry over from test to test. An empty
    // value ends a list, so writing "" to the numbered keys is enough to clear it.
    void SetUp() override
    {
        for (const char *prefix : {"myGarmin", "noGarmin"})
            for (int n = 0; n < 6; ++n)
                WriteMyProfileString(kGarmin, prefix + QString::number(n), "");
        for (const char *prefix : {"myTomTom", "noTomTom"})
            for (int n = 0; n < 6; ++n)
                WriteMyProfileString(kTomTom, prefix + QString::number(n), "");
        WriteMyProfileString("Mobiles", "VID_1234&PID_0001", "");
        // PortableDevices takes ownership, so the raw pointer is fetched before the move. It stays
        // valid as long as wpd does and lets a test inject faults and see which devices were
        // opened.
        auto owned = std::make_unique<FaultyFolderBackend>(devices.root());
        backend = owned.get();
        wpd = std::make_unique<PortableDevices>(state, services, std::move(owned));
    }

    // Runs the enumeration and checks that its three results agree. Use it with at least one
    // device present: with none the call leaves count alone, so -1 would stay and fail the size
    // check.
    QStringList attached(int mode)
    {
        QStringList ids;
        int count = -1;
        const bool any = wpd->WPD_IsWPDattached(ids, count, mode);
        EXPECT_EQ(any, count > 0);
        EXPECT_EQ(count, ids.size());
        return ids;
    }

    // Members are destroyed in reverse order, so wpd goes before the state, the services and the
    // device folder it was built on.
    SimulatedMtpDevices devices;
    FormVexaState state;
    Services services;
    FaultyFolderBackend *backend = nullptr;
    std::unique_ptr<PortableDevices> wpd;
};

TEST_F(EnumerationTest, DriveLikeAndObjectlessDevices)
{
    devices.addDevice("1", Id("drive"), "E:", {"Storage"});
    devices.addDevice("2", Id("volume"), "Volume", {"F:"});
    devices.addDevice("3", Id("empty"), "Empty", {});
    devices.addDevice("4", Id("phone"), "Phone", {"Storage"});
    // A device named like a drive ("E:") or holding a drive-like storage ("F:") counts for the USB
    // mode alone. The one without storages is passed over in every mode listed here.
    struct
    {
        int mode;
        QStringList selected;
    } cases[] = {
        {WPD_USB_DEVICE, {Id("drive"), Id("volume"), Id("phone")}},
        {WPD_ANYWPD_DEVICE, {Id("phone")}},
        {WPD_FRIENDLY_NAME, {Id("phone")}},
        {7, {Id("phone")}}, // other modes act as mode 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(attached(c.mode), c.selected);
    }
}

TEST_F(EnumerationTest, NoDeviceLeavesOutputsAndListsAlone)
{
    // The values are set beforehand to something the call would not produce, so an output that is
    // cleared or zeroed shows up.
    wpd->myFriendlyNames = {"kept"};
    QStringList ids{"kept"};
    int count = 5;
    EXPECT_FALSE(wpd->WPD_IsWPDattached(ids, count, WPD_FRIENDLY_NAME));
    EXPECT_THAT(ids, ElementsAre("kept"));
    EXPECT_EQ(count, 5);
    EXPECT_THAT(wpd->myFriendlyNames, ElementsAre("kept"));
}

TEST_F(EnumerationTest, DisplayNamesOfAllDevicesInOrder)
{
    devices.addDevice("1", Id("a"), "Phone A", {"S"});
    // Without a friendly name the description takes its place in the list.
    devices.addDevice("2", Id("b"), "", {"S"}, "Described B");
    devices.addDevice("3", Id("c"), "Nav C", {"S"});
    EXPECT_EQ(attached(WPD_FRIENDLY_NAME), QStringList({Id("a"), Id("b"), Id("c")}));
    EXPECT_THAT(wpd->myFriendlyNames, ElementsAre("Phone A", "Described B", "Nav C"));
    // A run in another mode empties the names, so they must be read before the next enumeration.
    attached(WPD_ANYWPD_DEVICE);
    EXPECT_THAT(wpd->myFriendlyNames, IsEmpty());
}

TEST_F(EnumerationTest, GarminByModelWordsIsLearned)
{
    // The list already has an entry, so the new name has to go behind it and not over it.
    WriteMyProfileString(kGarmin, "myGarmin0", "Other");
    devices.addDevice("1", Id("zumo"), "Zumo 660", {"Internal"});
    // "Zumo" inside a longer word does not count, so this device is opened, refused and remembered
    // as no Garmin.
    devices.addDevice("2", Id("myzumo"), "MyZumo", {"Internal"});
    EXPECT_EQ(attached(WPD_GARMIN_DEVICE), QStringList{Id("zumo")});
    EXPECT_THAT(wpd->myGarminNamesTMP, ElementsAre("Zumo 660"));
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("Other", "Zumo 660"));
    EXPECT_THAT(ReadLearnedList(kGarmin, "noGarmin"), ElementsAre("MyZumo"));
    // The next run knows both and does not open the refused one.
    backend->opened.clear();
    EXPECT_EQ(attached(WPD_GARMIN_DEVICE), QStringList{Id("zumo")});
    // Only the accepted device is opened; the name on the refused list is enough to skip the
    // other.
    EXPECT_THAT(backend->opened, ElementsAre(Id("zumo")));
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("Other", "Zumo 660"));
}

TEST_F(EnumerationTest, GarminByFoldersButNeverAPhone)
{
    const QString nav = devices.addDevice("1", Id("nav"), "Nav X", {"Internal"});
    devices.addFolder(nav, "Internal/Garmin/GPX");
    // The phone has the same Garmin/GPX folders as the navigator, so its identifier is what rules
    // it out.
    const QString phone =
        devices.addDevice("2", "usb#vid_04e8&pid_6860&mtp&samsung_android#s1#", "Galaxy", {"Phone"});
    devices.addFolder(phone, "Phone/Garmin/GPX");
    EXPECT_EQ(attached(WPD_GARMIN_DEVICE), QStringList{Id("nav")});
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("Nav X"));
    EXPECT_THAT(ReadLearnedList(kGarmin, "noGarmin"), ElementsAre("Galaxy"));
}

TEST_F(EnumerationTest, RefusedDeviceIsExaminedAgainOnlyForTheWizard)
{
    const QString nav = devices.addDevice("1", Id("nav"), "Nav X", {"Internal"});
    devices.addFolder(nav, "Internal/Garmin/GPX");
    WriteMyProfileString(kGarmin, "noGarmin0", "Nav X");
    WriteMyProfileString(kGarmin, "noGarmin1", "Other");
    // The name on the refused list keeps the device from being opened, although its folders would
    // qualify it.
    EXPECT_THAT(attached(WPD_GARMIN_DEVICE), IsEmpty());
    EXPECT_THAT(backend->opened, IsEmpty());

    state.FindAnyWpdDevice = 1;
    EXPECT_EQ(attached(WPD_GARMIN_DEVICE), QStringList{Id("nav")});
    // Accepting the device takes it off the refused list. "Other" moves from number 1 to 0 and the
    // old key is emptied, since a gap at 0 would hide the rest of the list.
    EXPECT_THAT(ReadLearnedList(kGarmin, "noGarmin"), ElementsAre("Other"));
    EXPECT_EQ(GetMyProfileString(kGarmin, "noGarmin1", ""), "");
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("Nav X"));
}

// The wizard's search examines a refused device every time it runs; the
// device stays listed once.
TEST_F(EnumerationTest, ARefusedDeviceExaminedAgainIsListedOnce)
{
    devices.addDevice("2", "usb#vid_04e8&pid_6860&mtp&samsung_android#s1#", "Galaxy", {"Phone"});
    state.FindAnyWpdDevice = 1;
    for (int run = 0; run < 3; ++run)
        EXPECT_THAT(attached(WPD_GARMIN_DEVICE), IsEmpty());
    EXPECT_THAT(ReadLearnedList(kGarmin, "noGarmin"), ElementsAre("Galaxy"));
}

TEST_F(EnumerationTest, PhoneWithTheNavigationApp)
{
    // This entry makes the first two devices phones. The third has the app's folder too but
    // another vendor number, so it is no phone and the folder does not count.
    WriteMyProfileString("Mobiles", "VID_1234&PID_0001", "vid_1234&pid_0001");
    const QString withApp = devices.addDevice("1", Id("app"), "Phone App", {"Internal shared storage"});
    devices.addFolder(withApp, "Internal shared storage/Android/data/com.tomtom.gplay.navapp.nds");
    devices.addDevice("2", Id("noapp"), "Phone Plain", {"Internal shared storage"});
    const QString notPhone = devices.addDevice("3", "usb#vid_5555&pid_0001&mtp#x#", "Tablet", {"Storage"});
    devices.addFolder(notPhone, "Storage/Android/data/com.tomtom.gplay.navapp.nds");
    EXPECT_EQ(attached(WPD_TOMTOM_DEVICE), QStringList{Id("app")});
    EXPECT_THAT(ReadLearnedList(kTomTom, "myTomTom"), ElementsAre("Phone App"));

    // A learned name is selected by the list alone; an excluded one is passed over.
    WriteMyProfileString(kTomTom, "myTomTom1", "Tablet");
    // "Phone App" is now on both lists, and the exclusion wins over the learned entry.
    WriteMyProfileString(kTomTom, "noTomTom0", "Phone App");
    EXPECT_EQ(attached(WPD_TOMTOM_DEVICE), QStringList{"usb#vid_5555&pid_0001&mtp#x#"});
}

TEST_F(EnumerationTest, MotorcycleNavigatorByDisplayName)
{
    // The first device has no friendly name, so its description is what matches. Case does not
    // matter, but "Rider4" without the blank is not taken, and rememFriendlyName ends up with the
    // last match.
    devices.addDevice("1", Id("a"), "", {"S"}, "TomTom RIDER 400");
    devices.addDevice("2", Id("b"), "Rider 5x", {"S"});
    devices.addDevice("3", Id("c"), "Rider4", {"S"});
    EXPECT_EQ(attached(WPD_TOMTOM_RIDER_400), QStringList({Id("a"), Id("b")}));
    EXPECT_EQ(wpd->rememFriendlyName, "Rider 5x");
}

TEST_F(EnumerationTest, FailedFolderSearchArmsTheDeviceCheckOncePerMinute)
{
    const QString nav = devices.addDevice("1", Id("nav"), "Nav Y", {"Internal"});
    devices.addFolder(nav, "Internal/Locked");
    backend->refuseChildrenOf = "Locked";
    EXPECT_THAT(attached(WPD_GARMIN_DEVICE), IsEmpty());
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer_WPD_Err"));
    EXPECT_EQ(services.MainWindow->TimerTag("Timer_WPD_Err"), 0);

    // The timer is switched off by hand, so if it were on afterwards the second failed search
    // would have armed it. The wizard flag lets a refused device be examined again.
    services.MainWindow->SetTimerEnabled("Timer_WPD_Err", false);
    state.FindAnyWpdDevice = 1;
    attached(WPD_GARMIN_DEVICE);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("Timer_WPD_Err"));
}

TEST_F(EnumerationTest, LearnedNamesLoseLineBreaks)
{
    // The tab and the line separator U+2028 are removed, which gives "zumo 590LM". The device
    // still reports the raw name in the second run, so the cleaned form must be compared, or the
    // name would be learned twice.
    devices.addDevice("1", Id("z"), QString::fromUtf8("zumo 590\tLM\u2028"), {"S"});
    EXPECT_EQ(attached(WPD_GARMIN_DEVICE), QStringList{Id("z")});
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("zumo 590LM"));
    attached(WPD_GARMIN_DEVICE);
    EXPECT_THAT(ReadLearnedList(kGarmin, "myGarmin"), ElementsAre("zumo 590LM"));
}

TEST(LearnedListTest, GapsAreClosed)
{
    WriteMyProfileString(kTomTom, "myTomTom0", "a");
    WriteMyProfileString(kTomTom, "myTomTom1", "b");
    WriteMyProfileString(kTomTom, "myTomTom2", "");
    WriteMyProfileString(kTomTom, "myTomTom3", "c");
    int firstFree = -1;
    // Reading stops at the first empty key, so "c" behind the gap at 2 is not seen until the
    // repair moves it there and empties key 3.
    EXPECT_THAT(ReadLearnedList(kTomTom, "myTomTom", &firstFree), ElementsAre("a", "b"));
    EXPECT_EQ(firstFree, 2);
    FixListOfDevicesInRegistry();
    EXPECT_THAT(ReadLearnedList(kTomTom, "myTomTom"), ElementsAre("a", "b", "c"));
    EXPECT_EQ(GetMyProfileString(kTomTom, "myTomTom3", ""), "");
}

TEST(PhoneTest, PhonesByIdentifierOrMobilesList)
{
    WriteMyProfileString("Mobiles", "VID_22B8&PID_2E82", "vid_22b8&pid_2e82");
    struct
    {
        const char *id;
        bool phone;
    } cases[] = {
        {"usb#vid_04e8&pid_6860&mtp&samsung_android#r58m#", true},
        {"usb#vid_22b8&pid_2e82&mtp#zy22#", true},
        {"USB#VID_22B8&PID_2E82&MTP#ZY22#", true},
        {"usb#vid_22b8&pid_2e83&mtp#zy22#", false},
        {"usb#vid_22b8&pid_2e82", false}, // no "&" after the product number
        {"usb#vid_22b8&mtp#zy22#", false},
        {"vid_22b8&pid_2e82&mtp", false}, // no "#"
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPhone(QString::fromUtf8(c.id)), c.phone) << c.id;
}

TEST(MtpIdentifierTest, IdentifiersFromUsbNumbersAndSerial)
{
    // The numbers are written as four lower-case hex digits, so 0x0001 gives 0001. In the serial,
    // blanks, "/", "\", "#" and "." style separators must not disturb the "#" fields; the first
    // four become "_" here. An empty serial leaves "##".
    struct
    {
        quint16 vendor, product;
        const char *serial;
        const char *id;
    } cases[] = {
        {0x091e, 0x4cb4, "0000ABCD1234", "usb#vid_091e&pid_4cb4&mtp#0000abcd1234#"},
        {0x1390, 0x5455, "Rider 400/2\\x#y", "usb#vid_1390&pid_5455&mtp#rider_400_2_x_y#"},
        {0x04e8, 0x6860, "R58M 12", "usb#vid_04e8&pid_6860&mtp&samsung_android#r58m_12#"},
        {0x0001, 0x0002, "", "usb#vid_0001&pid_0002&mtp##"},
    };
    for (const auto &c : cases) {
        const QString id = MtpDeviceIdentifier(c.vendor, c.product, QString::fromUtf8(c.serial));
        EXPECT_EQ(id, QString::fromUtf8(c.id));
        // A blank separates the identifier from the path in mySourceFile, so one inside the
        // identifier would make that text ambiguous.
        EXPECT_FALSE(id.contains(u' '));
    }
    EXPECT_TRUE(isPhone(MtpDeviceIdentifier(0x04e8, 0x6860, "x")));
}

TEST(MtpIdentifierTest, ObjectIdentifiers)
{
    quint32 storage = 0, object = 0;
    bool root = false;
    EXPECT_TRUE(ParseMtpObjectId(MtpStorageRootId(0x10001), &storage, &object, &root));
    EXPECT_EQ(storage, 0x10001u);
    EXPECT_TRUE(root);
    EXPECT_TRUE(ParseMtpObjectId(MtpObjectId(1, 0x2a), &storage, &object, &root));
    EXPECT_EQ(storage, 1u);
    EXPECT_EQ(object, 0x2au);
    EXPECT_FALSE(root);
    // No identifier looks like a drive volume to the enumeration.
    EXPECT_NE(MtpObjectId(1, 2).at(1), u':');
    for (const char *bad : {"", "DEVICE", ":root", "zz:1", "1:zz"})
        EXPECT_FALSE(ParseMtpObjectId(QString::fromUtf8(bad), &storage, &object, &root)) << bad;
}

TEST(BackendChoiceTest, SimulatedDevicesReplaceLibmtp)
{
    SimulatedMtpDevices devices;
    devices.addDevice("1", Id("sim"), "Simulated", {"S"});
    const QByteArray before = qgetenv("VEXA_MTP_DEVICES");
    qputenv("VEXA_MTP_DEVICES", devices.root().toUtf8());
    const std::unique_ptr<PortableBackend> backend = CreatePortableBackend();
    // The variable is put back as soon as the back end exists, before the assertions that may
    // leave the test early.
    qputenv("VEXA_MTP_DEVICES", before);
    QList<PortableDeviceInfo> listed;
    ASSERT_TRUE(backend->listDevices(listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, Id("sim"));
    EXPECT_EQ(listed.first().friendlyName, "Simulated");
}

} // namespace
