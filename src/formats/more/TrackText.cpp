#include "TrackText.h"

#include "Coordinates.h"
#include "ProcessMessages.h"
#include "UtcClock.h"

#include <QCoreApplication>
#include <QList>

namespace {

// One point of the walk: the coordinates normalised to five decimals, or
// false when the item holds no usable pair.
bool ReadPoint(QStringView item, QString &lat, QString &lon, bool &hasComma)
{
    if (item.startsWith(u",(") || item.startsWith(u"_("))
        item = item.mid(2);
    if (item.startsWith(u'('))
        item = item.mid(1);
    const qsizetype comma = item.indexOf(u',');
    hasComma = comma >= 0;
    const QString la = (comma < 0 ? item : item.first(comma)).trimmed().toString();
    const QString lo = comma < 0 ? QString() : item.mid(comma + 1).trimmed().toString();
    if (!IsDecimalLatLon(la, lo))
        return false;
    lat = TomTom2Google(Google2TomTom(la));
    lon = TomTom2Google(Google2TomTom(lo));
    return true;
}

} // namespace

QString ConvertTracks(const QString &GPXTracks, bool GoogleTracks)
{
    const QString T = GpxTimeStamp();
    if (GPXTracks.isEmpty())
        return QString();

    // Every point after the first starts with ",(" (or "_(" where a leg
    // starts); the first counts as if it did too, so that a repeat of it is
    // recognised.
    const bool comma = GPXTracks.contains(QLatin1String("),(")) && !GPXTracks.startsWith(u',');
    auto same = [&](QStringView item, QStringView previous, bool previousIsFirst) {
        if (comma && previousIsFirst)
            return item.startsWith(u',') && item.mid(1) == previous;
        return item == previous;
    };

    // The items between the ")", repeated points dropped: an item that
    // equals the one before it.
    QList<QStringView> items;
    items.reserve(GPXTracks.count(u')') + 1);
    QStringView before;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= GPXTracks.size(); ++i) {
        if (i < GPXTracks.size() && GPXTracks[i] != u')')
            continue;
        const QStringView item = QStringView(GPXTracks).mid(from, i - from);
        if (from == 0 || !same(item, before, before.data() == GPXTracks.constData()))
            items += item;
        before = item;
        from = i + 1;
    }

    const qsizetype count = items.size();
    const qsizetype step = count <= 10000 ? 1 : count / 10000 + 1;
    const qsizetype last = count - 2; // the last real point; the item after it is empty

    QString result;
    result.reserve(int(qMin<qsizetype>(count, 10001) * (GoogleTracks ? 24 : 96)));
    auto append = [&](const QString &lat, const QString &lon) {
        if (GoogleTracks) {
            result += lon;
            result += u',';
            result += lat;
            result += QLatin1String(",0 ");
        } else {
            result += QLatin1String("\r\n<trkpt lat=\"");
            result += lat;
            result += QLatin1String("\" lon=\"");
            result += lon;
            result += QLatin1String("\"><ele>0.000000</ele><time>");
            result += T;
            result += QLatin1String("</time></trkpt>");
        }
    };

    // The walk keeps the window alive now and then; the polling timers stay
    // paused meanwhile.
    ProcessMessagesPause pause;
    qsizetype i = 0;
    qsizetype previous = -1;
    bool finalVisit = false;
    for (qsizetype visits = 0; i >= 0 && i < count; ++visits) {
        if (visits % 256 == 0)
            QCoreApplication::processEvents();
        QString lat, lon;
        bool hasComma = false;
        const bool usable = ReadPoint(items[i], lat, lon, hasComma);
        const bool repeated = finalVisit && previous >= 0 && items[i] == items[previous];
        if (usable && !repeated)
            append(lat, lon);
        if (finalVisit || !hasComma)
            break;
        previous = i;
        i += step;
        if (i > last) {
            i = last;
            finalVisit = true;
        }
    }
    return result;
}
