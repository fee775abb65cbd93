#pragma once
// The two lists of the data folder that the Preferences offer: the map list
// "Vexa_ShowMap.vxa" (one map a line: name, tile address template, maximum
// zoom, second template, further fields, each separated by "|") and the
// Garmin device list "GarminMaxWaypointsItems.vxa" (one device type a line).
// Both are read leniently: a missing file gives an empty list, a line that
// cannot be a map is skipped, so the dialogs always open.
//
// The rules of the map choice and of the Garmin limits live here as well.

#include <QString>
#include <QStringList>

#include <optional>

inline constexpr char kMapListFile[] = "Vexa_ShowMap.vxa";
inline constexpr char kGarminDeviceListFile[] = "GarminMaxWaypointsItems.vxa";

// Files larger than this are not read (a list of maps is a few kilobytes).
inline constexpr qint64 kListFileLimit = 1024 * 1024;

// --- Map list

// The map lines of a text: every line with a name and at least four fields;
// other lines are skipped. File order is kept.
QStringList MapLinesOf(const QString &text);

struct MapListFile
{
    QStringList lines;
    bool found = false; // false: missing, unreadable or too large
};
MapListFile ReadMapList(const QString &path);

// A map whose name starts with "google" (case ignored) is a Google map.
bool IsGoogleMap(const QString &name);
// Maps of the "OSM Google Map" family carry the options panel.
bool IsOsmGoogleMap(const QString &name);
// The names of the provider's maps, in file order.
QStringList MapsOfProvider(const QStringList &lines, bool google);
// The entry to choose among the provider's maps: the stored name, else the
// first map (OpenStreetMap: the first without "google" anywhere, else the
// first); -1 for an empty list.
int ChosenMap(const QStringList &maps, const QString &stored, bool google);
// The map's whole line: the last line that starts with the name and "|".
QString MapInfoOf(const QStringList &lines, const QString &name);

// Map/MapOptionsOSMGoogle: the map type ('m' road, 'y' hybrid, 's'
// satellite, 'p' terrain) and the traffic and cycle-path layers.
struct OsmGoogleOptions
{
    QChar type = u'm';
    bool traffic = true;
    bool bike = false;
    bool operator==(const OsmGoogleOptions &) const = default;
};
OsmGoogleOptions ReadOsmGoogleOptions(const QString &stored);
QString OsmGoogleOptionsText(const OsmGoogleOptions &options);

// --- Garmin device list and limits

// The device types of a text: every non-blank line, trimmed.
QStringList DeviceLinesOf(const QString &text);
struct DeviceListFile
{
    QStringList devices;
    bool found = false;
};
DeviceListFile ReadGarminDeviceList(const QString &path);

struct GarminLimits
{
    int via = 0;
    int shaping = 0;
    int all = 0;
    bool operator==(const GarminLimits &) const = default;
};
// The limits built in for a position of the list; none for the custom entry
// (0) and for positions past the known devices.
std::optional<GarminLimits> BuiltInGarminLimits(int position);
// The position to choose: -1 for an empty list, the first entry for a stored
// position outside the list.
int GarminListPosition(int stored, int count);
