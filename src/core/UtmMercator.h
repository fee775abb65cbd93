#pragma once
// Spherical Mercator metres for route formats that store positions that way,
// and the reading of a typed UTM reference into a decimal-degree pair.

#include <QString>

// Mercator on a sphere of 6,371,000 m: whole metres <-> integer coordinate
// form (1/100000 degree). Results are rounded half to even. A latitude beyond
// the Mercator limit (85.0511 degrees) counts as the limit: the poles have no
// Mercator value.
QString MercatorToLat(qint32 y);
QString MercatorToLon(qint32 x);
QString MercatorFromLat(qint32 lat);
QString MercatorFromLon(qint32 lon);
// A converted value as the whole number written: rounded half to even; NaN
// gives "0" and a value beyond 64 bits (infinity too) the nearest 64-bit bound.
QString MercatorRounded(double v);

// A typed UTM reference ("31 U 447301 5412346", "31U 447301 5412346",
// "UTM: ...", or comma-separated) as "lat, lng"; an empty text when the text
// is no UTM reference. The band letter is required but does not select the
// hemisphere: northings always count from the equator northward.
QString UTM2LatLng(const QString &text);

// The same for a text without "UTM" prefix.
QString GetLatLngFromUTM(const QString &text);

// Inverse transverse Mercator (WGS 84, k0 0.9996) of one UTM position as
// "lat, lng", each value cut to five decimals.
QString ConvertUTM2LatLng(qint32 zone, qint32 northing, qint32 easting);

// The text with everything but the digits 0-9 removed.
QString UTMPureNumbers(const QString &text);

// The zone reads as an integer of at least -999; northing and easting read as
// integers of at least 0.
bool isValidUTM(const QString &zone, const QString &northing, const QString &easting);
