#pragma once
// The rules of the Preferences dialog that need no window: how stored values
// are shown, how shown values are stored, the first run's country choice,
// the home location and the keys of earlier versions that are moved or
// cleared once.

#include <QList>
#include <QLocale>
#include <QString>

struct LanguageChoice;

// --- Numbers with a range
// Menu/RecentCount as shown: 0..9, anything else 4.
int RecentCountShown(int stored);
// Stores the count and clears Menu/Recent<n> above it (up to 9).
void StoreRecentCount(int count);
// Options/MaxWayPoints as shown and stored: 5..current, anything else current.
int MaxWayPointsShown(int stored, int current);
// Options/MaxWayPointsG: below 1 counts as 250 (as everywhere in the
// program); then anything outside 10..1000 becomes 1000.
int MaxWayPointsGShown(int stored);
// The Garmin limit's arrows move it by 10: an arrow click from `from` to
// `to` (one up or down) lands on `to` 9 further, unless `to` is a multiple of
// 10.
int GarminLimitStep(int from, int to);
// The waypoint image set to store (0 balloons, 1 flags, 2 numbered, 3 small
// circles): a set whose archive "Vexa_wp_<n+1>.vxa" is missing from the data
// folder stores 0.
int WaypointImagesStored(int chosen, const QString &dataFolder);

// --- First run
// The map size of the first run: 4 on a screen of more than 96 dots per
// inch, else 2.
int FirstRunMapSize(qreal logicalDotsPerInch);
// The Windows country code ("44", "1", "31" ...) of a locale's territory;
// empty for a territory without one in our table.
QString WindowsCountryCode(const QLocale &locale);
// Distances in miles: country 44, or country 1 with the locale "en-US".
bool CountryUsesMiles(const QString &countryCode, const QString &localeName);
// The first language whose file's [Main] "Country" list (";"-separated)
// holds the code; empty when none does (or the code is empty).
QString LanguageForCountry(const QString &countryCode, const QList<LanguageChoice> &languages,
                           const QString &dataFolder);

// --- Keys moved or cleared once
// "Receive data from Google Earth when minimised" lives in Main/RecMin; a
// value of an earlier version under Options/RecMin is moved there (when
// Main/RecMin is missing) and removed. Returns Main/RecMin.
int TakeRecMin();
// Options/MGoogleMap and Options/MHybridMap of earlier versions: when either
// is above 0 both are cleared, and the map they chose is returned ("Google
// Hybrid Map" for both, "Google Road Map" for the road map only); else empty.
QString TakeEarlierMapChoice();

// --- Home location
// The account home (Map/HomePos) when it names a place: a missing value or
// one that reads as 0,0 is none.
QString AccountHome();

struct HomeField
{
    QString text;        // what the field shows (the placeholder when no home)
    bool enabled = true; // false while the account home is in use
    int tag = 0;         // 1: the account home is in use (Map/ConnectBothHomes)
    int zoom = 2;
    bool toggles = false; // an account home is stored: the home image toggles it
};
// The home as the dialog opens (Options/MHome, Map/HomePos,
// Map/ConnectBothHomes, Options/MHomeAltitude).
HomeField ReadHome(const QString &placeholder);
// A click on the home image: the account home on or off.
HomeField ToggleHome(const HomeField &home, const QString &placeholder);
// Stores the home on OK; returns the text the field shows afterwards ("|"
// turned into "_").
QString StoreHome(const HomeField &home, const QString &placeholder);

// --- Service addresses
// An address typed for a service the program asks (the address service,
// Options/GeocoderAddress; the position service, Options/GeolocationAddress):
// empty (none), or an address with a host that is https, or http on this
// machine (IsAcceptableConfiguredAddress). Surrounding blanks do not count.
bool IsUsableServiceAddress(const QString &typed);
