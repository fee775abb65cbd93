// The map list and the Garmin device list as the Preferences read them, and
// the rules of the map choice, the Garmin limits, the map key and the backup.
#include "MapAndDeviceLists.h"
#include "MapProviderChoice.h"

#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kLines = {"OpenStreetMap|a|19|b", "Google Maps|||",     "OSM Google Map Roads|c|20|d|",
                            "Cycle google|e|18|f|", "google Satellite|||", "OpenStreetMap|a2|17|b2|"};

TEST(MapList, ProvidersKeepFileOrderAndTheirOwnMaps)
{
    EXPECT_EQ(MapsOfProvider(kLines, false),
              QStringList({"OpenStreetMap", "OSM Google Map Roads", "Cycle google", "OpenStreetMap"}))
        << "a Google name not at the start is a tile map";
    EXPECT_EQ(MapsOfProvider(kLines, true), QStringList({"Google Maps", "google Satellite"}));
    EXPECT_TRUE(IsOsmGoogleMap("OSM Google Map Roads"));
    EXPECT_FALSE(IsOsmGoogleMap("Google Maps"));
}

TEST(MapList, UnknownStoredMapsChooseTheProvidersFirst)
{
    const struct
    {
        QStringList maps;
        QString stored;
        bool google;
        int chosen;
    } cases[] = {
        {{"A", "B"}, "B", false, 1},
        {{"OSM google", "Topo", "B"}, "Gone", false, 1}, // the first without "google" anywhere
        {{"OSM Google", "Cycle GOOGLE"}, "Gone", false, 0},
        {{"Google Maps", "Google Hybrid"}, "Gone", true, 0},
        {{}, "Gone", true, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChosenMap(c.maps, c.stored, c.google), c.chosen) << c.maps.join(',').toStdString();
}

TEST(MapList, MapInfoIsTheLastLineOfTheName)
{
    EXPECT_EQ(MapInfoOf(kLines, "OpenStreetMap"), "OpenStreetMap|a2|17|b2|");
    EXPECT_EQ(MapInfoOf(kLines, "Google Maps"), "Google Maps|||");
    EXPECT_EQ(MapInfoOf(kLines, "Open"), "") << "only the whole name";
}

TEST(MapList, MalformedLinesAreSkippedAndAMissingFileGivesNone)
{
    EXPECT_EQ(MapLinesOf("A|1|2|3\r\nbroken line\r\nB|1|2\r\n|x|y|z|\r\n\r\nC|1|2|3|4|5\n"),
              QStringList({"A|1|2|3", "C|1|2|3|4|5"}));
    QTemporaryDir dir(TestHome() + "/lists-XXXXXX");
    const MapListFile missing = ReadMapList(dir.filePath("Vexa_ShowMap.vxa"));
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.lines.isEmpty());
    WriteBytes(dir.filePath("Vexa_ShowMap.vxa"), "Topo|t|17|a\r\nnothing\r\n");
    const MapListFile read = ReadMapList(dir.filePath("Vexa_ShowMap.vxa"));
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.lines, QStringList{"Topo|t|17|a"});

    EXPECT_FALSE(ReadGarminDeviceList(dir.filePath("GarminMaxWaypointsItems.vxa")).found);
    WriteBytes(dir.filePath("GarminMaxWaypointsItems.vxa"), "Custom\r\n  zumo 3x0 \r\n\r\n \r\nnuvi\r\n");
    const DeviceListFile devices = ReadGarminDeviceList(dir.filePath("GarminMaxWaypointsItems.vxa"));
    EXPECT_TRUE(devices.found);
    EXPECT_EQ(devices.devices, QStringList({"Custom", "zumo 3x0", "nuvi"}));
}

TEST(MapList, OsmGoogleOptionsReadAndWritten)
{
    const struct
    {
        QString stored;
        OsmGoogleOptions options;
        QString written;
    } cases[] = {
        {"m,traffic", {u'm', true, false}, "m,traffic"},
        {"y,traffic,bike", {u'y', true, true}, "y,traffic,bike"},
        {"p", {u'p', false, false}, "p"},
        {"s,bike", {u's', false, true}, "s,bike"},
        {"", {u'm', false, false}, "m"},
        {"x,traffic", {u'm', true, false}, "m,traffic"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReadOsmGoogleOptions(c.stored), c.options) << c.stored.toStdString();
        EXPECT_EQ(OsmGoogleOptionsText(c.options), c.written);
    }
}

TEST(GarminLimitsRules, BuiltInLimitsAndPositions)
{
    EXPECT_EQ(BuiltInGarminLimits(0), std::nullopt) << "the custom entry keeps the stored values";
    EXPECT_EQ(BuiltInGarminLimits(1), (GarminLimits{29, 125, 1000}));
    EXPECT_EQ(BuiltInGarminLimits(2), (GarminLimits{0, 0, 200}));
    EXPECT_EQ(BuiltInGarminLimits(4), (GarminLimits{29, 125, 1000}));
    EXPECT_EQ(BuiltInGarminLimits(5), (GarminLimits{50, 125, 1000}));
    EXPECT_EQ(BuiltInGarminLimits(6), std::nullopt);
    EXPECT_EQ(GarminListPosition(3, 0), -1);
    EXPECT_EQ(GarminListPosition(3, 4), 3);
    EXPECT_EQ(GarminListPosition(4, 4), 0);
    EXPECT_EQ(GarminListPosition(-1, 4), 0);
}

TEST(BackupRules, IntervalsAndTheFilesOfTheBackup)
{
    EXPECT_EQ(ShownBackupInterval("45"), "60");
    EXPECT_EQ(ShownBackupInterval("300"), "300");
    EXPECT_EQ(ShownBackupInterval("abc"), "60");

    QTemporaryDir dir(TestHome() + "/backup-XXXXXX");
    const QString folder = dir.path() + "/";
    for (const char *name : {"VEXA_RESTORE_.VXA", "XRESX_0.vxr", "XRESX_1.gpx", "XRESX_", "Tour.vxr", "xresx_2.itn"})
        WriteBytes(folder + name, "x");
    EXPECT_TRUE(DeleteOpenDocumentsBackup(folder).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Tour.vxr", "xresx_2.itn"}));
    EXPECT_TRUE(DeleteOpenDocumentsBackup(folder).isEmpty()) << "nothing to delete is no failure";
}

class MapKeyRules : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(platform::Registry::DefaultFilePath()); }
    static QString Get(const char *key) { return GetMyProfileString("Google", QLatin1String(key), ""); }
    static void Set(const char *key, const char *value) { WriteMyProfileString("Google", QLatin1String(key), QLatin1String(value)); }
};

TEST_F(MapKeyRules, AKeyRequestOfTheStartUpEndsWithEveryClose)
{
    const QString key39(39, u'k');
    EXPECT_TRUE(IsFreshMapKey(key39, "old"));
    EXPECT_FALSE(IsFreshMapKey(key39, key39)) << "already there when the dialog opened";
    EXPECT_FALSE(IsFreshMapKey(QString(38, u'k'), "old"));
    EXPECT_FALSE(IsFreshMapKey(QString(40, u'k'), "old"));

    const struct
    {
        const char *selecting, *key, *useGMaps;
    } cases[] = {
        {"1", "", "0"},                // start-up, no key: OpenStreetMap
        {"1", "abc", "1"},             // start-up with a key: unchanged
        {"", "", "1"},                 // from the menu: nothing
    };
    for (const auto &c : cases) {
        Set("Selecting", c.selecting);
        Set("APIKey", c.key);
        Set("UseGMaps", "1");
        MapKeyDialogClosed();
        EXPECT_EQ(Get("UseGMaps"), c.useGMaps) << c.selecting << "/" << c.key;
        EXPECT_EQ(Get("Selecting"), "") << c.selecting << "/" << c.key;
    }
}

TEST(ClipboardText, AClipboardWithoutTextIsEmpty)
{
    auto *data = new QMimeData;
    data->setData("application/octet-stream", "bytes");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(GetClipText(), "");
    QGuiApplication::clipboard()->setText("text");
    EXPECT_EQ(GetClipText(), "text");
}

} // namespace
