#include "KmlTrackText.h"

#include "TextUnits.h"

namespace {

// The text at `at` starts with `tag` (given in lower case), ASCII letters in
// any case. Other characters must match as they are.
template <typename View> bool TagAt(View text, qsizetype at, QLatin1String tag)
{
    if (text.size() - at < tag.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        char16_t c = UnitAt(text, at + i);
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(uchar(tag.data()[i])))
            return false;
    }
    return true;
}

// The first `tag` at or after `from`; -1 when there is none. Only the "<"s
// are looked at, so long runs of coordinates are passed over quickly.
template <typename View> qsizetype FindTag(View text, QLatin1String tag, qsizetype from = 0)
{
    while (from < text.size()) {
        const qsizetype lt = IndexOfUnit(text, '<', from);
        if (lt < 0)
            return -1;
        if (TagAt(text, lt, tag))
            return lt;
        from = lt + 1;
    }
    return -1;
}

// The text between the first open tag and the next close tag after it;
// false when either is missing.
bool KmlBetween(QStringView text, QLatin1String open, QLatin1String close, QStringView *inner)
{
    const qsizetype a = FindTag(text, open);
    if (a < 0)
        return false;
    const qsizetype start = a + open.size();
    const qsizetype b = FindTag(text, close, start);
    if (b < 0)
        return false;
    *inner = text.mid(start, b - start);
    return true;
}

bool IsTupleSeparator(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// Appends "(lat,lon)" of one "lon,lat[,alt]" tuple, after a "," when the
// text is not empty.
void AppendTuple(QString &result, QStringView tuple)
{
    const qsizetype first = tuple.indexOf(u',');
    QStringView lon, lat;
    if (first < 0) {
        lat = tuple;
    } else {
        lon = tuple.left(first);
        const qsizetype second = tuple.indexOf(u',', first + 1);
        lat = second < 0 ? tuple.mid(first + 1) : tuple.mid(first + 1, second - first - 1);
    }
    if (!result.isEmpty())
        result.append(u',');
    result.append(u'(').append(lat).append(u',').append(lon).append(u')');
}

// The tuples of a <coordinates> text, separated by blanks and line breaks
// (runs count as one); tabs are dropped wherever they stand.
void AppendCoordinates(QString &result, QStringView coordinates)
{
    result.reserve(result.size() + coordinates.size() + coordinates.size() / 8);
    const qsizetype size = coordinates.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && IsTupleSeparator(coordinates[i]))
            ++i;
        const qsizetype start = i;
        bool tab = false;
        while (i < size && !IsTupleSeparator(coordinates[i])) {
            tab = tab || coordinates[i] == u'\t';
            ++i;
        }
        QStringView tuple = coordinates.mid(start, i - start);
        QString untabbed;
        if (tab) {
            untabbed = tuple.toString();
            untabbed.remove(u'\t');
            tuple = untabbed;
        }
        if (!tuple.isEmpty())
            AppendTuple(result, tuple);
    }
}

} // namespace

namespace {

template <typename View> bool HoldsTracks(View text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = FindTag(text, QLatin1String("<placemark>"), from);
        if (open < 0)
            break;
        const qsizetype start = open + 11;
        const qsizetype close = FindTag(text, QLatin1String("</placemark>"), start);
        if (close < 0)
            break;
        if (FindTag(text.sliced(start, close - start), QLatin1String("<linestring>")) >= 0)
            return true;
        from = close + 12;
    }
    const qsizetype track = FindTag(text, QLatin1String("<gx:track>"));
    return track >= 0 && FindTag(text, QLatin1String("<gx:coord>"), track + 10) >= 0;
}

} // namespace

bool CheckForTracks(const QString &kml)
{
    return HoldsTracks(QStringView(kml));
}

bool CheckForTracksUtf8(QByteArrayView kml)
{
    return HoldsTracks(kml);
}

QString GPXTracksVanKML(const QString &kml)
{
    const QStringView text(kml);
    QString result;
    qsizetype from = 0;
    for (;;) {
        // The next placemark that has a close tag after it and holds a line
        // string; the others are passed over.
        qsizetype open = FindTag(text, QLatin1String("<placemark"), from);
        qsizetype close = -1;
        QStringView content;
        while (open >= 0) {
            close = FindTag(text, QLatin1String("</placemark>"), open + 10);
            if (close < 0)
                return result;
            content = text.mid(open + 10, close - open - 10);
            if (FindTag(content, QLatin1String("<linestring>")) >= 0)
                break;
            open = FindTag(text, QLatin1String("<placemark"), open + 10);
        }
        if (open < 0)
            return result;
        QStringView line, coordinates;
        if (!KmlBetween(content, QLatin1String("<linestring>"), QLatin1String("</linestring>"), &line) ||
            !KmlBetween(line, QLatin1String("<coordinates>"), QLatin1String("</coordinates>"), &coordinates))
            return result;
        AppendCoordinates(result, coordinates);
        from = close + 12;
        if (FindTag(text, QLatin1String("<placemark"), from) < 0)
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
