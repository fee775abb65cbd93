#pragma once
// Great-circle distances between points given as decimal-degree texts.

#include <QList>
#include <QString>

// One point as the route optimiser and the elevation profile pass it around.
// The distance functions read only lat and lng.
struct TLocation
{
    QString lat; // decimal degrees, "." as decimal separator
    QString lng; // decimal degrees, "." as decimal separator
    QString name;
    QString kind;              // the point's type text
    qint32 nearest = -1;       // optimiser: index of a location, -1 for none
    qint32 secondnearest = -1; // optimiser: index of a location, -1 for none
    bool relocated = false;    // optimiser
};

using TLocationsArray = QList<TLocation>;

// Haversine distance on a sphere of 6,371,000 m in whole metres (halves to
// even). Each coordinate counts to four decimals, further ones cut off, so
// the same pair always gives the same metres. Throws std::invalid_argument
// when a text is not a decimal number.
qint32 GetDistanceBetween(const TLocation &a, const TLocation &b);

// The same distance in metres, not rounded.
double GetDistanceBetweenExact(const TLocation &a, const TLocation &b);

// The same distance in metres, not rounded, of two points given in whole
// 1/10000 degree (what the texts count): for long point lists that keep
// their coordinates as integers.
double DistanceOfTenThousandths(qint64 latA, qint64 lngA, qint64 latB, qint64 lngB);

// A location read once, for searches that measure it against many others:
// its coordinates in whole 1/10000 degree and the cosine of its latitude.
// The distance of two readings equals GetDistanceBetween of their texts.
struct TLocationReading
{
    qint64 lat = 0;
    qint64 lng = 0;
    double cosLat = 1;
};

// Throws std::invalid_argument as GetDistanceBetween does.
TLocationReading ReadLocation(const TLocation &location);
qint32 GetDistanceBetween(const TLocationReading &a, const TLocationReading &b);

// The sum of the rounded legs between neighbours in array order; 0 for fewer
// than two locations.
qint32 CountDistances(const TLocationsArray &locations);
