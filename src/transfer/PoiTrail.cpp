/*
 * Turns a route's track text into the POI files and icons of a trail. TrailTrackPoints parses the
 * text into integer points, ThinTrail drops those too close together, and FillTrail then halves
 * the wide gaps; thinning goes first because filling adds points that may lie under 50 m apart.
 * TrailFileRecords deals the result out over five files, while the two name lists fix what those
 * files are called and the order they are sent in. The functions share no state, so the order of
 * calls is up to the caller.
 */
#include "PoiTrail.h"

#include "DeviceFavourites.h"

#include "Coordinates.h"
#include "Distances.h"
#include "NumberText.h"
#include "TomTomNames.h"

#include <QPainter>

#include <cmath>

// The results of the two reads are not checked here, so the texts must already be known to be
// decimal coordinates, as TrailTrackPoints makes sure with IsDecimalLatLon.
TrailPoint TrailPointOf(const QString &lat, const QString &lon)
{
    TrailPoint point;
    ReadInt32Text(Google2TomTom(lat), &point.lat);
    ReadInt32Text(Google2TomTom(lon), &point.lon);
    return point;
}

QList<TrailPoint> TrailTrackPoints(const QString &track)
{
    QString text = track;
    // A leg joint ")_(" becomes "),(", so the one split below cuts between legs as well as between
    // points.
    text.replace(u'_', u',');
    QList<TrailPoint> points;
    const QStringList pieces = text.split(QStringLiteral("),("));
    points.reserve(pieces.size());
    for (const QString &piece : pieces) {
        // The first piece keeps its "(", the last its ")" and perhaps a
        // closing ","; a blank may follow the inner comma.
        QStringView view(piece);
        while (!view.isEmpty() && (view.front() == u'(' || view.front() == u' '))
            view = view.mid(1);
        while (!view.isEmpty() && (view.back() == u')' || view.back() == u',' || view.back() == u' '))
            view.chop(1);
        const qsizetype comma = view.indexOf(u',');
        // An empty track gives one empty piece, which is passed over here and leaves the list
        // empty.
        if (comma < 0)
            continue;
        const QString lat = view.left(comma).trimmed().toString();
        const QString lon = view.mid(comma + 1).trimmed().toString();
        if (!IsDecimalLatLon(lat, lon))
            continue;
        points.append(TrailPointOf(lat, lon));
    }
    return points;
}

qint32 TrailDistance(const TrailPoint &a, const TrailPoint &b)
{
    // The distance counts four decimals of each coordinate, the fifth cut
    // off toward zero as in the text.
    return qint32(std::nearbyint(DistanceOfTenThousandths(a.lat / 10, a.lon / 10, b.lat / 10, b.lon / 10)));
}

TrailPoint TrailMidpoint(const TrailPoint &a, const TrailPoint &b)
{
    // The difference is taken in 64 bits so that it cannot overflow. The cut makes the result
    // depend on direction: from 10 to 15 it is 12, from 15 to 10 it is 13.
    return {qint32(a.lat + (qint64(b.lat) - a.lat) / 2), qint32(a.lon + (qint64(b.lon) - a.lon) / 2)};
}

QList<TrailPoint> ThinTrail(const QList<TrailPoint> &points)
{
    const qsizetype n = points.size();
    if (n < 3)
        return points;
    QList<TrailPoint> out;
    out.reserve(n);
    out.append(points.front());
    // Every entry but the last is measured against the last one kept.
    for (qsizetype j = 1; j < n - 1; ++j)
        if (TrailDistance(out.back(), points[j]) >= kTrailThinMetres)
            out.append(points[j]);
    // With entries at 0, 30, 60, 90 and 100 m on a straight line, 0, 60 and 100 stay: the last is
    // added though it lies only 40 m from 60.
    out.append(points.back());
    return out;
}

QList<TrailPoint> FillTrail(const QList<TrailPoint> &points)
{
    const qsizetype n = points.size();
    if (n < 2)
        return points;
    QList<TrailPoint> out;
    out.reserve(n * 2);
    out.append(points.front());
    // The midpoints not yet walked over lie between the last entry of out
    // and points[j], nearest last.
    QList<TrailPoint> pending;
    qsizetype j = 1;
    // The test has to come at the end: for two entries it is false from the start, and their gap
    // would never be looked at. With entries at 0 and 300 m, 150 and then 75 become pending, both
    // are walked over, and the result is 0, 75, 150, 300.
    do {
        const TrailPoint &next = pending.isEmpty() ? points[j] : pending.back();
        const TrailPoint mid = TrailMidpoint(out.back(), next);
        // A midpoint equal to the current entry would make no progress. The sum in the last test
        // is the length the finished list would have if nothing more were filled, so pending
        // entries count toward the limit.
        if (TrailDistance(out.back(), next) <= kTrailFillMetres || mid == out.back() ||
            out.size() + pending.size() + (n - j) >= kTrailMaxPoints) {
            // next may refer to the back of pending, so it must be copied before removeLast takes
            // it away.
            out.append(next);
            if (pending.isEmpty())
                ++j;
            else
                pending.removeLast();
        } else {
            pending.append(mid);
        }
        // The walk ends once at most one entry follows the current one.
    } while (pending.size() + (n - j) > 1);
    for (qsizetype k = pending.size() - 1; k >= 0; --k)
        out.append(pending[k]);
    // The last entry, if the walk stopped short of it, is added without its gap being measured.
    for (; j < n; ++j)
        out.append(points[j]);
    return out;
}

QByteArray TrailPoiRecord(const TrailPoint &point, const QString &name)
{
    // PoiRecord takes the longitude first, the reverse of the order in TrailPoint.
    return DeviceFavourites::PoiRecord(point.lon, point.lat, ConvertToTTNaming(name));
}

QByteArray TrailFileRecords(const QList<TrailPoint> &points, int n, const QString &name)
{
    QByteArray bytes;
    // Neighbouring points land in different files; a file whose number exceeds the count of points
    // gets no records.
    for (qsizetype i = n - 1; i < points.size(); i += 5)
        bytes += TrailPoiRecord(points[i], name);
    return bytes;
}

QStringList TrailStagingNames(const QString &name)
{
    // TrailCopyOrder builds the same stem. The end of a run removes staging files by this list, so
    // a name added only there would be left behind.
    const QString stem = name + QStringLiteral("-VexaRoute-");
    QStringList names;
    for (int n = 1; n <= 5; ++n)
        names << stem + QString::number(n) + QStringLiteral(".ov2");
    for (int n = 1; n <= 5; ++n)
        names << stem + QString::number(n) + QStringLiteral(".bmp");
    names << stem + QStringLiteral(".ov2") << stem + QStringLiteral(".bmp") << stem + QStringLiteral("0.bmp");
    return names;
}

QStringList TrailCopyOrder(const QString &name)
{
    const QString stem = name + QStringLiteral("-VexaRoute-");
    QStringList names;
    for (int n = 1; n <= 5; ++n)
        names << stem + QString::number(n) + QStringLiteral(".ov2")
              << stem + QString::number(n) + QStringLiteral(".bmp");
    names << stem + QStringLiteral(".ov2") << stem + QStringLiteral("0.bmp") << stem + QStringLiteral(".bmp");
    return names;
}

QImage TrailIcon(int number)
{
    QImage picture(22, 22, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    if (number == 0) {
        // A chequered flag on its pole: where the route starts and ends.
        painter.fillRect(3, 2, 2, 19, Qt::black);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column)
                painter.fillRect(5 + column * 3, 3 + row * 3, 3, 3,
                                 (row + column) % 2 ? Qt::white : Qt::black);
        painter.setPen(Qt::black);
        // drawRect paints one pixel beyond the width and height, so 14 by 8 frames the 15 by 9
        // pixels of the squares exactly.
        painter.drawRect(5, 3, 14, 8);
        return picture;
    }
    // A ring: the trail's colour around a white centre.
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPoint(11, 11), 8, 8);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(11, 11), 3, 3);
    return picture;
}

QImage RecolouredTrailIcon(const QImage &picture, const QColor &colour)
{
    // RGB32 gives one QRgb per pixel, which the cast below relies on; the caller's picture stays
    // unchanged because scanLine detaches the copy.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb paint = colour.rgb() | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFFu) != 0xFFFFFFu)
                line[x] = paint;
    }
    return out;
}

QString TrailColourText(const QColor &colour)
{
    const QString text = QColor(colour.red(), colour.green(), colour.blue()).name(QColor::HexRgb).toLower();
    // Only the exact value is replaced; "#fe0000" is stored as it is.
    if (text == u"#ff0000")
        return QStringLiteral("#f00000");
    if (text == u"#ffffff")
        return QStringLiteral("#fafafa");
    return text;
}
