/*
 * Reduces coordinate texts to whole 1/10000 degrees and feeds them to one shared haversine. The
 * text overloads parse both points on every call, while a reading carries the parsed integers and
 * the latitude's cosine into the same formula. Metres stay a double until the qint32 functions
 * round them, and the route sum adds legs that are already rounded.
 */
#include "Distances.h"

#include "NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEarthRadius = 6371000;

[[noreturn]] void NotANumber(QStringView text)
{
    throw std::invalid_argument("'" + text.toString().toStdString() +
                                "' is not a valid floating point value");
}

// A decimal-degree text as a whole number of 1/10000 degree, further decimals
// cut off toward zero. Read on the digits, so '0.0003' is exactly 3.
std::int64_t TenThousandths(QStringView text)
{
    const QStringView s = TrimBlanks(text);
    if (s.contains(u'e', Qt::CaseInsensitive)) {
        // Exponent forms are rare; read them as a number and cut.
        bool ok = false;
        const double v = QLocale::c().toDouble(s, &ok);
        // The bound keeps v * 10000 within 1e16, which fits 64 bits.
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e12)
            NotANumber(text);
        return std::int64_t(std::trunc(v * 10000));
    }
    qsizetype i = 0;
    bool negative = false;
    // The sign is kept apart because the whole part of "-0.5" is 0 and could not carry it.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    std::int64_t whole = 0;
    int digits = 0, decimals = 0, fraction = 0;
    bool dot = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'.' && !dot) {
            dot = true;
            continue;
        }
        // A second dot also ends up here, as does a decimal comma.
        if (c < u'0' || c > u'9')
            NotANumber(text);
        ++digits;
        if (!dot) {
            whole = whole * 10 + (c - u'0');
            // Checked at every digit, so neither this product nor the later one by 10000 can
            // overflow.
            if (whole > 1000000000000LL)
                NotANumber(text);
        } else if (decimals < 4) {
            // Decimals after the fourth are still checked as digits but not counted: "-0.00019"
            // gives -1.
            fraction = fraction * 10 + (c - u'0');
            ++decimals;
        }
    }
    if (digits == 0)
        NotANumber(text);
    // Pads to four decimals: "52.5" has fraction 5, which becomes 5000, giving 525000.
    for (; decimals < 4; ++decimals)
        fraction *= 10;
    const std::int64_t v = whole * 10000 + fraction;
    return negative ? -v : v;
}

double LatitudeRadians(qint64 lat)
{
    // 1800000 is 180 degrees in 1/10000 degree, so 900000 gives pi / 2.
    return double(lat) * kPi / 1800000;
}

// The one haversine all distances share, so a cached cosine gives the very
// same metres as one computed on the spot.
double Haversine(qint64 latA, qint64 lngA, double cosLatA, qint64 latB, qint64 lngB, double cosLatB)
{
    const double dLat = double(latB - latA) * kPi / 1800000;
    // Needs no wrapping at the date line: the squared sine of half the difference is the same for
    // 359.8 as for 0.2 degrees.
    const double dLng = double(lngB - lngA) * kPi / 1800000;
    const double sLat = std::sin(dLat / 2), sLng = std::sin(dLng / 2);
    // Rounding can push h a hair past 1 for antipodes; sqrt(1 - h) must stay real.
    const double h = std::clamp(sLat * sLat + cosLatA * cosLatB * sLng * sLng, 0.0, 1.0);
    const double c = 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
    return kEarthRadius * c;
}

} // namespace

double GetDistanceBetweenExact(const TLocation &a, const TLocation &b)
{
    return DistanceOfTenThousandths(TenThousandths(a.lat), TenThousandths(a.lng), TenThousandths(b.lat),
                                    TenThousandths(b.lng));
}

double DistanceOfTenThousandths(qint64 latA, qint64 lngA, qint64 latB, qint64 lngB)
{
    return Haversine(latA, lngA, std::cos(LatitudeRadians(latA)), latB, lngB, std::cos(LatitudeRadians(latB)));
}

qint32 GetDistanceBetween(const TLocation &a, const TLocation &b)
{
    // At most half the sphere's circumference, about 20,015,087 m, so the cast fits.
    return qint32(std::nearbyint(GetDistanceBetweenExact(a, b)));
}

TLocationReading ReadLocation(const TLocation &location)
{
    TLocationReading reading;
    reading.lat = TenThousandths(location.lat);
    reading.lng = TenThousandths(location.lng);
    // Must stay the same expression as in DistanceOfTenThousandths, or readings and texts could
    // round to different metres.
    reading.cosLat = std::cos(LatitudeRadians(reading.lat));
    return reading;
}

qint32 GetDistanceBetween(const TLocationReading &a, const TLocationReading &b)
{
    return qint32(std::nearbyint(Haversine(a.lat, a.lng, a.cosLat, b.lat, b.lng, b.cosLat)));
}

qint32 CountDistances(const TLocationsArray &locations)
{
    // Two legs of 10.4 m count as 20, not 21, because each is rounded before it is added.
    qint64 sum = 0;
    for (qsizetype i = 1; i < locations.size(); ++i)
        sum += GetDistanceBetween(locations[i - 1], locations[i]);
    return qint32(sum);
}
