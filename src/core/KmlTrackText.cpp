#include "KmlTrackText.h"

bool CheckForTracks(const QString &kml)
{
    const QString text = kml.toLower();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("<placemark>"), from);
        if (open < 0)
            break;
        const qsizetype start = open + 11;
        const qsizetype close = text.indexOf(QLatin1String("</placemark>"), start);
        if (close < 0)
            break;
        if (QStringView(text).mid(start, close - start).contains(QLatin1String("<linestring>")))
            return true;
        from = close + 12;
    }
    const qsizetype track = text.indexOf(QLatin1String("<gx:track>"));
    return track >= 0 && text.indexOf(QLatin1String("<gx:coord>"), track + 10) >= 0;
}

namespace {

// The text between the first open tag and the next close tag after it;
// false when either is missing.
bool KmlBetween(QStringView text, QLatin1String open, QLatin1String close, QStringView *inner)
{
    const qsizetype a = text.indexOf(open);
    if (a < 0)
        return false;
    const qsizetype start = a + open.size();
    const qsizetype b = text.indexOf(close, start);
    if (b < 0)
        return false;
    *inner = text.mid(start, b - start);
    return true;
}

} // namespace

QString GPXTracksVanKML(const QString &kml)
{
    const QString text = kml.toLower();
    QString result;
    qsizetype from = 0;
    for (;;) {
        // The next placemark that has a close tag after it and holds a line
        // string; the others are passed over.
        qsizetype open = text.indexOf(QLatin1String("<placemark"), from);
        qsizetype close = -1;
        QStringView content;
        while (open >= 0) {
            close = text.indexOf(QLatin1String("</placemark>"), open + 10);
            if (close < 0)
                return result;
            content = QStringView(text).mid(open + 10, close - open - 10);
            if (content.contains(QLatin1String("<linestring>")))
                break;
            open = text.indexOf(QLatin1String("<placemark"), open + 10);
        }
        if (open < 0)
            return result;
        QStringView line, coordinates;
        if (!KmlBetween(content, QLatin1String("<linestring>"), QLatin1String("</linestring>"), &line) ||
            !KmlBetween(line, QLatin1String("<coordinates>"), QLatin1String("</coordinates>"), &coordinates))
            return result;

        // The tuples are separated by blanks and line breaks (runs count as
        // one); tabs are dropped wherever they stand.
        QString token;
        const auto takeToken = [&result, &token] {
            if (token.isEmpty())
                return;
            const QStringView t(token);
            const qsizetype first = t.indexOf(u',');
            QStringView lon, lat;
            if (first < 0) {
                lat = t;
            } else {
                lon = t.left(first);
                const qsizetype second = t.indexOf(u',', first + 1);
                lat = second < 0 ? t.mid(first + 1) : t.mid(first + 1, second - first - 1);
            }
            if (!result.isEmpty())
                result.append(u',');
            result.append(u'(').append(lat).append(u',').append(lon).append(u')');
            token.clear();
        };
        result.reserve(result.size() + coordinates.size() + coordinates.size() / 8);
        for (const QChar c : coordinates) {
            if (c == u'\t')
                continue;
            if (c == u' ' || c == u'\r' || c == u'\n')
                takeToken();
            else
                token.append(c);
        }
        takeToken();
        from = close + 12;
        if (text.indexOf(QLatin1String("<placemark"), from) < 0)
            return result;
    }
}

QStringList TrackTextPoints(const QString &trackText)
{
    QStringList points;
    if (trackText.isEmpty())
        return points;
    QString work = trackText.mid(1) + QStringLiteral(",(");
    work.replace(QLatin1String(")_("), QLatin1String("),("));
    qsizetype from = 0;
    for (;;) {
        const qsizetype cut = work.indexOf(QLatin1String("),("), from);
        if (cut < 0)
            break;
        points.append(work.mid(from, cut - from));
        from = cut + 3;
    }
    return points;
}
