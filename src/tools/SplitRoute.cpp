/*
 * Divides the rows of a route into parts of limited size, moves rows between neighbouring parts
 * and works out the length of each part. A move only shifts rows across the border between
 * neighbours, so the parts read one after another still give the route in its order. That is why
 * distances_ can be indexed by the row's place in the whole route, whatever the division.
 * DefineDistances fills it with estimates and TakeRoadDistances then overwrites those the page
 * answers, so they belong in that order.
 */
#include "SplitRoute.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Settings.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kSplitDefaultMaxWayPointsG = 250;

TLocation SplitRowLocation(const QString &line)
{
    TLocation location;
    // The row starts with the longitude and has the latitude second.
    location.lng = TomTom2Google(line.section(u'|', 0, 0).trimmed());
    location.lat = TomTom2Google(line.section(u'|', 1, 1).trimmed());
    return location;
}

} // namespace

int SplitMaximum(const QString &extension, int maxWayPointsG, int currentMaxWayPoints)
{
    // For ".gpx" in any case a setting of 0 gives 250 and one of 100 stays 100; other formats use
    // the current maximum, at least 1.
    if (extension.toLower() == u".gpx")
        return maxWayPointsG < 1 ? kSplitDefaultMaxWayPointsG : maxWayPointsG;
    return std::max(1, currentMaxWayPoints);
}

TSplitModel::TSplitModel(const QList<TSplitRow> &rows, int maximum)
    : all_(rows), maximum_(std::max(1, maximum))
{
    // The bound of 1 on maximum_ keeps this loop moving. Seven rows with a maximum of 3 give parts
    // of 3, 3 and 1; no rows give no parts.
    for (qsizetype i = 0; i < rows.size(); i += maximum_) {
        TSplitPart part;
        part.rows = rows.mid(i, maximum_);
        parts_.append(part);
    }
    distances_.assign(rows.size(), 0);
}

void TSplitModel::Normalise(int part)
{
    TSplitPart &p = parts_[part];
    // A part of one row has no place to split, so its mark is dropped, as is one beyond the end.
    if (p.rows.size() <= 1 || p.selectedFrom >= p.rows.size())
        p.selectedFrom = -1;
    if (p.current >= p.rows.size())
        p.current = p.rows.isEmpty() ? -1 : 0;
}

void TSplitModel::Click(int part, int row)
{
    if (part < 0 || part >= PartCount())
        return;
    TSplitPart &p = parts_[part];
    if (row < 0 || row >= p.rows.size()) {
        // A click outside the rows clears the mark but leaves the current row.
        p.selectedFrom = -1;
        return;
    }
    p.selectedFrom = row;
    p.current = row;
    Normalise(part);
}

bool TSplitModel::MoveToPrevious(int part)
{
    if (part <= 0 || part >= PartCount())
        return false;
    TSplitPart &p = parts_[part];
    // The mark is also the number of rows before it, and those are the rows that move. Without a
    // mark only the last part may move, and then as a whole.
    int i = p.selectedFrom;
    if (i == 0)
        return false;
    if (i < 0) {
        if (part != PartCount() - 1)
            return false;
        i = int(p.rows.size());
    }
    TSplitPart &previous = parts_[part - 1];
    // All or nothing: with a maximum of 10, 8 rows there and 3 to move, the parts stay as they
    // are.
    if (previous.rows.size() + i > maximum_)
        return false;
    const int firstMoved = int(previous.rows.size());
    previous.rows.append(p.rows.mid(0, i));
    p.rows.remove(0, i);
    previous.selectedFrom = firstMoved;
    previous.current = firstMoved;
    p.selectedFrom = p.rows.isEmpty() ? -1 : 0;
    p.current = p.rows.isEmpty() ? -1 : 0;
    Normalise(part - 1);
    // p refers into parts_, so it must not be used once the part has been removed.
    if (p.rows.isEmpty())
        parts_.removeAt(part);
    else
        Normalise(part);
    return true;
}

bool TSplitModel::MoveToNext(int part)
{
    if (part < 0 || part >= PartCount())
        return false;
    const int i = parts_[part].selectedFrom;
    if (i <= 0)
        return false;
    const bool made = part == PartCount() - 1;
    // Appended before the references below are taken, as growing the list may move its elements.
    if (made)
        parts_.append(TSplitPart());
    TSplitPart &p = parts_[part];
    TSplitPart &next = parts_[part + 1];
    const int moved = int(p.rows.size()) - i;
    next.rows = p.rows.mid(i) + next.rows;
    p.rows.remove(i, moved);
    p.selectedFrom = -1;
    next.selectedFrom = 0;
    // Keeps the row that headed the next part current: with 2 rows put before it, it is now at
    // index 2.
    next.current = made ? 0 : moved;
    Normalise(part);
    Normalise(part + 1);

    // Each part over the maximum gives its excess to the front of the next.
    for (int k = part; k < PartCount(); ++k) {
        if (parts_[k].rows.size() <= maximum_)
            continue;
        // The new part is visited by the loop as well, so with a maximum of 3 a last part of 8
        // rows ends as 3, 3 and 2.
        if (k == PartCount() - 1)
            parts_.append(TSplitPart());
        TSplitPart &full = parts_[k];
        TSplitPart &after = parts_[k + 1];
        const int excess = int(full.rows.size()) - maximum_;
        after.rows = full.rows.mid(maximum_) + after.rows;
        full.rows.resize(maximum_);
        // The rows here moved back by the excess, so mark and current row move along to stay on
        // the same rows.
        if (after.selectedFrom >= 0)
            after.selectedFrom += excess;
        if (after.current >= 0)
            after.current += excess;
        Normalise(k);
        Normalise(k + 1);
    }
    return true;
}

void TSplitModel::DefineDistances()
{
    const int n = int(all_.size());
    distances_.assign(n, 0);
    if (n == 0)
        return;
    TLocation previous = SplitRowLocation(all_[0].line);
    for (int k = 1; k < n; ++k) {
        const TLocation location = SplitRowLocation(all_[k].line);
        try {
            // Entry k is the leg from row k-1 to row k, so entry 0 stays 0. A distance of 1000 is
            // kept as 1300.
            distances_[k] = qint32(std::nearbyint(GetDistanceBetween(previous, location) * 1.3));
        } catch (const std::invalid_argument &) {
            distances_[k] = 0;
        }
        previous = location;
    }
}

bool TSplitModel::TakeRoadDistances(const QString &reply)
{
    if (reply.contains(u"leeg", Qt::CaseInsensitive))
        return false;
    const QStringList values = reply.split(u',');
    const int legs = std::max(0, int(distances_.size()) - 1);
    for (int j = 0; j < legs && j < values.size(); ++j) {
        // A value that is no number or is negative leaves the estimate: "1200,x,800" sets entries
        // 1 and 3 and keeps entry 2.
        bool ok = false;
        const int metres = values[j].trimmed().toInt(&ok);
        if (ok && metres >= 0)
            distances_[j + 1] = metres;
    }
    return true;
}

qint64 TSplitModel::PartMetres(int part) const
{
    // Sums the rows of the earlier parts to find where this one starts. The leg that leads to its
    // first row counts as its own.
    qint64 first = 0;
    for (int k = 0; k < part; ++k)
        first += parts_[k].rows.size();
    qint64 metres = 0;
    const qint64 end = first + parts_[part].rows.size();
    for (qint64 k = first; k < end && k < qint64(distances_.size()); ++k)
        metres += distances_[k];
    return metres;
}

QString TSplitModel::DisplayDistance(int part, bool miles, const QString &unit) const
{
    // 12600 metres show as 13 in kilometres and as 8 in miles.
    const double value = double(PartMetres(part)) / (miles ? 1609.344 : 1000.0);
    return QStringLiteral("± ") + QString::number(qint64(std::nearbyint(value))) + u' ' + unit;
}

QStringList TSplitModel::PartTexts() const
{
    QStringList texts;
    for (const TSplitPart &part : parts_) {
        QStringList lines;
        lines.reserve(part.rows.size());
        for (const TSplitRow &row : part.rows)
            lines.append(row.line);
        texts.append(lines.join(QStringLiteral("\r\n")));
    }
    return texts;
}

QList<int> TSplitModel::PartCounts() const
{
    QList<int> counts;
    for (const TSplitPart &part : parts_)
        counts.append(int(part.rows.size()));
    return counts;
}

QString TSplitModel::DistancePageText() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const char *key : {"MWalk", "MAvoidHighways", "MAvoidTollRoads"})
        text += QString::number(GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), 0)) + u'|';
    // Goes through the whole route, not the parts, so the legs in the answer match distances_. The
    // latitude is sent first, the reverse of the row.
    for (const TSplitRow &row : all_) {
        const TLocation location = SplitRowLocation(row.line);
        text += crlf + location.lat + u'|' + location.lng + u'|';
    }
    return text + crlf + QStringLiteral("_____");
}
