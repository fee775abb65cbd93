// What a device token says about its navigator, and paths found on a
// navigator whose names are matched without regard to case.

#include "DeviceKinds.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeviceKindsTest, EachTokenIsOneKindOfDevice)
{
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

TEST(DeviceKindsTest, APathIsFoundInTheDevicesOwnSpellingHiddenFoldersToo)
{
    QTemporaryDir device;
    const QString root = device.path();
    WriteBytes(root + "/.Vexa/Route.itn", "x");
    WriteBytes(root + "/ITN/a.itn", "x");
    WriteBytes(root + "/itn/b.itn", "x"); // two spellings: the exact one wins
    ASSERT_TRUE(QFile::link(QDir::tempPath(), root + "/out"));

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
        QTemporaryDir volume;
        if (*c.file)
            WriteBytes(volume.filePath(c.file), "x");
        EXPECT_EQ(IsNavigatorVolume(volume.path()), c.navigator) << c.file;
    }
}

} // namespace
