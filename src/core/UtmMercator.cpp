/*
 * Converts between spherical Mercator metres and integer coordinates, and turns typed UTM text
 * into a latitude and longitude pair. The Mercator functions are single formulas that share one
 * rounding step. UTM text takes a longer path: blanks and prefixes are tidied, the text is split
 * at blanks or commas, the fields are checked and reduced to digits, and only then does the
 * ellipsoid formula run. An empty result means "not a reference" at each stage, so the caller can
 * try the next reading.
 */
#include "UtmMercator.h"

#include "Coordinates.h"
#include "Extra.h"
#include "NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kMercatorPi = 3.141592653589793;
constexpr double kMercatorRadius = 6371000;

// The latitude (integer form) where the Mercator square ends: y = pi x radius,
// the same as the x of 180 degrees. Beyond it y grows without bound, and at
// the poles it has no value.
constexpr double kMercatorLimit = 8505112.87798066;

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsSingleLetter(QStringView s)
{
    return s.size() == 1 && IsAsciiLetter(s[0]);
}

// A converted value cut to five decimals; whole numbers and exponent forms
// (no ".") stay as written.
QString FiveDecimals(double v)
{
    const QString t = GeneralFloatText(v);
    return t.contains(u'.') ? TomTom2Google(Google2TomTom(t)) : t;
}

// The fields of a reference: four fields (zone, band, easting,
// northing) or three (zone with band, easting, northing).
QString FromFields(const QStringList &f, bool *fourFieldForm)
{
    *fourFieldForm = false;
    int e = 0, n = 0;
    if (f.size() == 4 && IsSingleLetter(TrimBlanks(f[1]))) {
        *fourFieldForm = true;
        // In "31 U 447301 5412346" the band has a field of its own, so the easting is field 2 and
        // the northing field 3.
        e = 2;
        n = 3;
    } else if (f.size() == 3) {
        // Here the band must be the last character of the zone field. "31U" passes and is later
        // reduced to 31, while a bare "31" is refused.
        const QStringView first = TrimBlanks(f[0]);
        if (first.isEmpty() || !IsAsciiLetter(first.back()))
            return {};
        e = 1;
        n = 2;
    } else {
        return {};
    }
    const auto digits = [&](int i) { return UTMPureNumbers(TrimBlanks(f[i]).toString()); };
    const QString zone = digits(0), easting = digits(e), northing = digits(n);
    // The flag is taken back on failure, so that GetLatLngFromUTM still tries the commas.
    if (!isValidUTM(zone, northing, easting)) {
        *fourFieldForm = false;
        return {};
    }
    return ConvertUTM2LatLng(zone.toInt(), northing.toInt(), easting.toInt());
}

// Removes a leading prefix compared without regard to case, then trims.
QStringView DropPrefix(QStringView s, QLatin1String prefix)
{
    if (s.startsWith(prefix, Qt::CaseInsensitive))
        s = s.mid(prefix.size());
    return TrimBlanks(s);
}

} // namespace

QString MercatorRounded(double v)
{
    if (std::isnan(v))
        return QStringLiteral("0");
    // 2^63 is the first double beyond the 64-bit range.
    constexpr double kBeyond = 9223372036854775808.0;
    // Converting a double outside the 64-bit range to an integer is undefined, so both ends are
    // settled before the cast. The lower test is strict because -2^63 itself still fits.
    if (v >= kBeyond)
        return QString::number(std::numeric_limits<qint64>::max());
    if (v < -kBeyond)
        return QString::number(std::numeric_limits<qint64>::min());
    // In the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return QString::number(qint64(std::nearbyint(v)));
}

QString MercatorToLon(qint32 x)
{
    // Half the sphere's circumference is about 20015086.8 m, so x = 20015087 gives 18000000, which
    // is 180 degrees.
    return MercatorRounded(x / kMercatorRadius / kMercatorPi * 180 * 100000);
}

QString MercatorToLat(qint32 y)
{
    // At y = 0 the exponential is 1 and twice its arctangent is pi/2, so the subtraction leaves
    // latitude 0.
    return MercatorRounded((2 * std::atan(std::exp(y / kMercatorRadius)) - kMercatorPi / 2) / kMercatorPi *
                           180 * 100000);
}

QString MercatorFromLon(qint32 lon)
{
    return MercatorRounded(lon / 100000.0 * kMercatorPi / 180 * kMercatorRadius);
}

QString MercatorFromLat(qint32 lat)
{
    // A latitude of 9000000 (the pole) is held at the limit and gives 20015087, the same as
    // longitude 18000000.
    const double clamped = std::clamp(double(lat), -kMercatorLimit, kMercatorLimit);
    return MercatorRounded(
        std::log(std::tan((clamped / 100000.0 * kMercatorPi / 180 + kMercatorPi / 2) / 2)) * kMercatorRadius);
}

QString UTMPureNumbers(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            out += c;
    return out;
}

bool isValidUTM(const QString &zone, const QString &northing, const QString &easting)
{
    qint32 z = 0, n = 0, e = 0;
    return ReadInt32Text(zone, &z) && z >= -999 && ReadInt32Text(northing, &n) && n >= 0 &&
           ReadInt32Text(easting, &e) && e >= 0;
}

QString ConvertUTM2LatLng(qint32 zone, qint32 northing, qint32 easting)
{
    // The angle constant is the short one the conversion was calibrated with.
    constexpr double pi = 3.14159265;
    constexpr double rad2deg = 180 / pi;
    constexpr double a = 6378137;
    constexpr double e2 = 0.00669438;
    constexpr double k0 = 0.9996;

    // UTM gives the central meridian an easting of 500000, so 447301 lies 52699 m west of it and x
    // is negative.
    const double x = easting - 500000.0;
    const double y = northing;
    // Zones are 6 degrees wide and this is the middle of one: zone 31 gives 3 degrees east.
    const double originLon = 6.0 * zone - 183;

    const double ep2 = e2 / (1 - e2);
    const double e1 = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
    const double M = y / k0;
    const double mu = M / (a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
    // The series turns the distance along the meridian into the footpoint latitude, where the
    // point's northing meets the central meridian. The terms below correct it for the distance
    // from that meridian.
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                        (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                        (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu);

    const double sinPhi = std::sin(phi1);
    const double cosPhi = std::cos(phi1);
    const double tanPhi = std::tan(phi1);
    const double N1 = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double T1 = tanPhi * tanPhi;
    const double C1 = ep2 * cosPhi * cosPhi;
    const double R1 = a * (1 - e2) / std::pow(1 - e2 * sinPhi * sinPhi, 1.5);
    // With an easting of 500000, D is 0: both corrections vanish, leaving phi1 and the zone's
    // central longitude.
    const double D = x / (N1 * k0);

    double lat = phi1 - (N1 * tanPhi / R1) *
                            (D * D / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D * D * D * D / 24 +
                             (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D * D * D *
                                 D * D * D / 720);
    lat = lat * rad2deg;
    double lon = (D - (1 + 2 * T1 + C1) * D * D * D / 6 +
                  (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D * D * D * D * D / 120) /
                 cosPhi;
    lon = originLon + lon * rad2deg;

    return FiveDecimals(lat) + QLatin1String(", ") + FiveDecimals(lon);
}

QString GetLatLngFromUTM(const QString &text)
{
    QStringList fields;
    Split(u' ', text, &fields);
    bool fourFieldForm = false;
    QString result = FromFields(fields, &fourFieldForm);
    // Only a valid reference with a separate band settles the matter here. Otherwise the commas
    // are tried as well, and their result wins when there is one.
    if (!fourFieldForm) {
        Split(u',', text, &fields);
        bool unused = false;
        const QString fromCommas = FromFields(fields, &unused);
        if (!fromCommas.isEmpty())
            result = fromCommas;
    }
    return result;
}

QString UTM2LatLng(const QString &text)
{
    const QStringView trimmed = TrimBlanks(text);

    // Runs of blanks shrink to one, so "31  U" becomes "31 U" and the band can be found right
    // after the first blank.
    QString reduced;
    reduced.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] != u' ' || i == 0 || trimmed[i - 1] != u' ')
            reduced += trimmed[i];
    const qsizetype blank = reduced.indexOf(u' ');
    // The zone may have one or two characters before the blank. If the band test or the conversion
    // fails, the prefix path below still gets its turn.
    if (blank == 1 || blank == 2) {
        qsizetype end = reduced.indexOf(u' ', blank + 1);
        if (end < 0)
            end = reduced.size();
        if (IsSingleLetter(QStringView(reduced).mid(blank + 1, end - blank - 1))) {
            const QString r = GetLatLngFromUTM(reduced);
            if (!r.isEmpty())
                return r;
        }
    }

    // This path starts from the trimmed text, not the reduced one. The order of prefixes matters:
    // dropping "UTM " first would leave the colon of "UTM : 31U" in front of the zone.
    QStringView rest = trimmed;
    rest = DropPrefix(rest, QLatin1String("UTM :"));
    rest = DropPrefix(rest, QLatin1String("UTM:"));
    rest = DropPrefix(rest, QLatin1String("UTM "));
    return GetLatLngFromUTM(rest.toString());
}
