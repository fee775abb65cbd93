#pragma once
// The navigator's last known position on the map, and the route sent to the
// cloud account as its active route.
//
// DisplayGPSPosition looks in turn at the position file of an attached Garmin
// ("Position.gpx" of its GPX folder, on a drive or a portable device), the map
// settings of an attached TomTom (the newest "MapSettings.cfg" of its map
// folders) and, when neither gave a file, the IP-geolocation service named by
// Options/GeolocationAddress, or the environment's VEXA_GEOLOCATION when it
// is set (local runs against the stand-in server): https, or http on the
// loopback; "/line" is appended; empty: no lookup. Each source leaves a staging file in the data
// folder: "MyPosG.dat", "MyPosTT.dat" and "MyPosW.dat"; the next call removes
// them first. A position found is flown to on the current document's map
// (fields "flytoheretext", "newpointname", then "thisaction"
// "btn_search_center"); none shows Messages/M7A + " " + M7B, and neither a
// navigator's file nor a usable service address says that no position
// service is set and where it is set (Messages/NoPositionService).
//
// The readers take outside bytes: each answers a position only when both
// coordinates are plain decimal degrees within range, else nothing.

#include <QByteArray>
#include <QString>

#include <optional>

struct FormVexaState;
class Services;

// Decimal-degree texts as the map page takes them.
struct TPosition
{
    QString lat, lon;
    bool operator==(const TPosition &) const = default;
};

// One number of the position record of "MapSettings.cfg", read at *at: a lead
// byte L and its data bytes (8: 2 bytes unsigned, 9: 3 bytes unsigned, 10: 4
// bytes signed, 11: 2 bytes and 12: 3 bytes of a negative number whose
// missing high bytes are FF; any other L stands alone for (L − 27) mod 256),
// little-endian. *at moves past it. Nothing when the bytes end first.
std::optional<qint32> MapSettingsNumber(const QByteArray &bytes, qsizetype *at);

// The position of a "MapSettings.cfg": the longitude and then the latitude in
// 1/100000 degree after the first bytes 08 EC 13. Nothing without the marker
// or when the record is cut short.
std::optional<TPosition> MapSettingsPosition(const QByteArray &bytes);

// The position in a Garmin's "Position.gpx": the lat and lon attributes of its
// first wpt element.
std::optional<TPosition> GarminPosition(const QByteArray &bytes);

// The answer of the geolocation service: line 0 "success" (case and blanks
// aside), line 7 the latitude and line 8 the longitude.
std::optional<TPosition> GeolocationPosition(const QByteArray &bytes);

// The geolocation service's address with "/line", or empty when none is set
// or the address is not acceptable.
QString GeolocationLineAddress();

// Finds the position and flies the current document's map to it (see above).
void DisplayGPSPosition(FormVexaState &FormVexa, Services &services);

// Makes the current document's route the cloud account's active route: the
// last point the destination, the first the origin, the origin and the
// points between the via list (latitude "," longitude, five decimals, joined
// by ";"). False without a document or points, and with more points than
// MaxWaypointsMyDrive (Messages/M76 shown); else what the account answered.
bool SendActiveRoute(FormVexaState &FormVexa, Services &services);
