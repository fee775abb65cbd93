/*
 * Does the arithmetic and text work of a round-trip search, from the typed length to the accepted
 * track, in functions that share no changing state. A length that passes CheckTouristicLength
 * becomes kilometres in DesiredKilometres, and PassTarget derives the search targets from them.
 * SplitProposals cuts the page's results, ConvertRoute turns each piece into points and metres,
 * and FilterProposals drops what is too far from the desired length.
 */
#include "TouristicRoutes.h"

#include "Coordinates.h"
#include "Distances.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kTouristicMileKm = 1.609344;

qint64 TouristicKmToMetres(double km)
{
    // Rounded before the multiplication, so a bound is a whole number of kilometres: 37.5 gives
    // 38000.
    return qint64(std::nearbyint(km)) * 1000;
}

// A coordinate in decimal degrees within the limit, cut to five decimals.
bool TouristicFiveDecimals(const QString &text, double limit, QString *out)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]+)?$"));
    if (!number.match(text).hasMatch() || std::fabs(text.toDouble()) > limit)
        return false;
    *out = TomTom2Google(Google2TomTom(text));
    return true;
}

} // namespace

int TouristicMinimum()
{
    return 10;
}

int TouristicMaximum(bool miles)
{
    return miles ? 300 : 500;
}

TLengthCheck CheckTouristicLength(const QString &text, bool miles)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no whole number counts as empty, and so does 0; a negative number goes on and
    // is raised to the minimum.
    if (!ok || value == 0)
        return {};
    if (value < TouristicMinimum())
        return {TLengthCheck::Clamped, TouristicMinimum()};
    if (value > TouristicMaximum(miles))
        return {TLengthCheck::Clamped, TouristicMaximum(miles)};
    return {TLengthCheck::Search, value};
}

double DesiredKilometres(int entered, bool miles)
{
    return miles ? entered * kTouristicMileKm : double(entered);
}

int PassTarget(double desiredKm, int pass)
{
    const int d = int(std::nearbyint(desiredKm));
    // The division drops the remainder: 95 km gives 95 - 9 = 86 for pass 0 and 95 + 9 = 104 for
    // pass 1.
    return pass == 0 ? d - d / 10 : d + d / 10;
}

QStringList SplitProposals(const QString &results)
{
    const QString mark = QStringLiteral("*****");
    QStringList proposals;
    qsizetype from = 0;
    for (qsizetype at = results.indexOf(mark); at >= 0; at = results.indexOf(mark, from)) {
        proposals.append(results.mid(from, at - from));
        // Two marks in a row yield an empty text, which ConvertRoute turns into a proposal without
        // points.
        from = at + mark.size();
    }
    return proposals;
}

TProposal ConvertRoute(const QString &track)
{
    TProposal proposal;
    const QString trimmed = track.trimmed();
    if (trimmed.size() < 2)
        return proposal;
    // The first and last character are dropped unseen as the outer parentheses:
    // "(52.1,5.2),(52.3,5.4)" becomes "52.1,5.2|52.3,5.4" and then two pairs.
    const QStringList pairs =
        trimmed.mid(1, trimmed.size() - 2).replace(QStringLiteral("),("), QStringLiteral("|")).split(u'|');
    if (pairs.size() < 2)
        return proposal;
    QStringList points;
    TLocationsArray locations;
    // One unreadable point discards the whole proposal, not just that point.
    for (const QString &pair : pairs) {
        const qsizetype comma = pair.indexOf(u',');
        TLocation location;
        if (comma < 0 || !TouristicFiveDecimals(pair.left(comma).trimmed(), 90, &location.lat) ||
            !TouristicFiveDecimals(pair.mid(comma + 1).trimmed(), 180, &location.lng))
            return {};
        points.append(location.lat + u',' + location.lng);
        locations.append(location);
    }
    for (qsizetype k = 1; k < locations.size(); ++k)
        proposal.metres += GetDistanceBetween(locations[k - 1], locations[k]);
    proposal.points = points.join(u'|');
    return proposal;
}

QList<TProposal> FilterProposals(const QList<TProposal> &proposals, double desiredKm)
{
    // For 100 km the bounds are 150000 and 66000 metres.
    const qint64 longest = TouristicKmToMetres(1.5 * desiredKm);
    const qint64 shortest = TouristicKmToMetres(0.66 * desiredKm);
    QList<TProposal> kept;
    for (const TProposal &p : proposals) {
        if (!p.points.isEmpty() && p.metres <= longest && p.metres >= shortest)
            kept.append(p);
    }
    return kept;
}

int ShownLength(qint64 metres, bool miles)
{
    return int(std::nearbyint(double(metres) / (miles ? 1609.344 : 1000.0)));
}

QString SelectedRouteText(const QString &points)
{
    return u'(' + QString(points).replace(u'|', QStringLiteral("),(")) + QStringLiteral(")_");
}
