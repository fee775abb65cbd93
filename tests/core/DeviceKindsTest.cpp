// What a device token says about its navigator, and paths found on a
// navigator whose names are matched without regard to case.

#include "DeviceKinds.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(DeviceKindsTest, EachTokenIsOneKindOfDevice)
{
    // In this table each group lies within the next: a cloud account is also phone-like or cloud,
    // and whatever is that is reached without folders. Tokens match by case, so na4 belongs to
    // none of them.
    const struct
    {
        const char *token;
        bool cloudAccount, phoneLikeOrCloud, withoutFolders;
    } cases[] = {
        {"NA4", true, true, true},   {"N4A", true, true, true},    {"AND", false, true, true},
        {"NAV", false, false, true}, {"PDA", false, false, false}, {"E:", false, false, false},
        {"", false, false, false},   {"na4", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsCloudAccountDevice(c.token), c.cloudAccount) << c.token;
        EXPECT_EQ(IsPhoneLikeOrCloudDevice(c.token), c.phoneLikeOrCloud) << c.token;
        EXPECT_EQ(IsReachedWithoutFolders(c.token), c.withoutFolders) << c.token;
    }
}

TEST(DeviceKindsTest, EveryKindParsesFromItsTokenAndFormatsBackToIt)
{
    const struct
    {
        DeviceKind kind;
        const char *token;
    } kinds[] = {
        {DeviceKind::Portable, "WPD"},     {DeviceKind::Handheld, "PDA"},
        {DeviceKind::PhoneApp, "AND"},     {DeviceKind::Network, "NAV"},
        {DeviceKind::CloudAccount, "NA4"}, {DeviceKind::MotorcycleNavigator, "N4A"},
    };
    // A row added to kDeviceKindRows stops the test here until the table above has it too.
    ASSERT_EQ(std::size(kinds), std::size(kDeviceKindRows));
    for (const auto &k : kinds) {
        // Both directions are checked with the same row, so a token that is exchanged between two
        // kinds cannot go unnoticed.
        EXPECT_EQ(DeviceKindOf(k.token), k.kind) << k.token;
        EXPECT_EQ(DeviceToken(k.kind), QLatin1String(k.token)) << k.token;
    }
    // Not a kind's token: a drive, a Garmin's MTP identifier, nothing, another case or blanks.
    for (const char *other : {"E:", "E:\\", "usb#vid_091e&pid_4cb4&mtp#1#", "", "pda", "Nav", " NAV", "NAV ",
                              "NA", "N4A4", "COM"})
        EXPECT_EQ(DeviceKindOf(other), DeviceKind::Other) << other;
    // Other has no token of its own; unknown tokens parse to it, but it formats to an empty text,
    // so their original spelling is lost.
    EXPECT_EQ(DeviceToken(DeviceKind::Other), QString());
}

TEST(DeviceKindsTest, EachPredicateOverEveryKind)
{
    // CloudAccount and MotorcycleNavigator differ only in the last column: a route is not sent to
    // the cloud account for the latter.
    const struct
    {
        DeviceKind kind;
        bool cloudAccount, phoneLikeOrCloud, withoutFolders, routeToCloud;
    } cases[] = {
        {DeviceKind::Other, false, false, false, false},
        {DeviceKind::Portable, false, false, false, false},
        {DeviceKind::Handheld, false, false, false, false},
        {DeviceKind::PhoneApp, false, true, true, true},
        {DeviceKind::Network, false, false, true, false},
        {DeviceKind::CloudAccount, true, true, true, true},
        {DeviceKind::MotorcycleNavigator, true, true, true, false},
    };
    // The extra case is Other, which has no row in kDeviceKindRows.
    ASSERT_EQ(std::size(cases), std::size(kDeviceKindRows) + 1);
    for (const auto &c : cases) {
        // For Other the token is empty, so the text versions below are also asked about an empty
        // token and must answer no.
        const QString token = DeviceToken(c.kind);
        EXPECT_EQ(IsCloudAccountDevice(c.kind), c.cloudAccount) << token.toStdString();
        EXPECT_EQ(IsPhoneLikeOrCloudDevice(c.kind), c.phoneLikeOrCloud) << token.toStdString();
        EXPECT_EQ(IsReachedWithoutFolders(c.kind), c.withoutFolders) << token.toStdString();
        EXPECT_EQ(IsRouteSentToCloudAccount(c.kind), c.routeToCloud) << token.toStdString();
        // The token asks the same as its kind.
        EXPECT_EQ(IsCloudAccountDevice(token), c.cloudAccount) << token.toStdString();
        EXPECT_EQ(IsPhoneLikeOrCloudDevice(token), c.phoneLikeOrCloud) << token.toStdString();
        EXPECT_EQ(IsReachedWithoutFolders(token), c.withoutFolders) << token.toStdString();
    }
}

TEST(DeviceKindsTest, APathIsFoundInTheDevicesOwnSpellingHiddenFoldersToo)
{
    QTemporaryDir device;
    const QString root = device.path();
    WriteBytes(root + "/.Vexa/Route.itn", "x");
    WriteBytes(root + "/ITN/a.itn", "x");
    // This needs a file system that tells ITN from itn; otherwise both files land in one folder
    // and the expected spellings below do not hold.
    WriteBytes(root + "/itn/b.itn", "x"); // two spellings: the exact one wins
    // Without the link, out would be just a name that does not exist yet, and the last case would
    // get a path instead of an empty text.
    ASSERT_TRUE(QFile::link(QDir::tempPath(), root + "/out"));

    // Names are looked up one folder at a time. Those that do not exist are appended as given, so
    // a new file can be created at the result, and an empty list gives the root. A name that is
    // empty, a dot or two dots, or that holds a slash of either kind, makes the whole result
    // empty.
    const struct
    {
        QStringList names;
        QString found;
    } cases[] = {
        {{".VEXA", "route.ITN"}, root + "/.Vexa/Route.itn"},
        {{"itn", "b.itn"}, root + "/itn/b.itn"},
        {{"ITN", "a.itn"}, root + "/ITN/a.itn"},
        {{"New", "Sub", "x.ov2"}, root + "/New/Sub/x.ov2"},
        {{}, root},
        {{".."}, ""},
        {{"."}, ""},
        {{""}, ""},
        {{"a/b"}, ""},
        {{"a\\b"}, ""},
        {{"out", "x"}, ""}, // a link that leads off the device
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindDevicePathIgnoringCase(root, c.names), c.found) << c.names.join('|').toStdString();
}

TEST(DeviceKindsTest, ANavigatorsMemoryIsToldFromAPlainStick)
{
    // One known file or folder is enough, and case does not matter. A similar name is not:
    // cline.dat in a subfolder marks a navigator, cline.txt does not.
    const struct
    {
        const char *file;
        bool navigator;
    } cases[] = {
        {"TTGO.BIF", true},          {"ttnavigator.bif", true}, {"Europe/cline.dat", true},
        {"garmin/GPX/a.gpx", true},  {"BMWData/Nav/x", true},   {"MobileNavigator/x.exe", true},
        {"Photos/cline.txt", false}, {"Vexa/vexa", false},      {"", false},
    };
    for (const auto &c : cases) {
        // A new volume for each case keeps the marker of an earlier one from deciding a later
        // answer.
        QTemporaryDir volume;
        // The case without a file name leaves the volume empty, which must not count as a
        // navigator.
        if (*c.file)
            WriteBytes(volume.filePath(c.file), "x");
        EXPECT_EQ(IsNavigatorVolume(volume.path()), c.navigator) << c.file;
    }
}

} // namespace
