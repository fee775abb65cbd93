/*
 * Turns a route's options line into RouteOptions and back. Both directions count on the same order
 * of fields, so a field that moves has to move in ReadRouteOptions and RouteOptionsLine alike. The
 * other functions derive the travel-mode picture from the settings and rewrite point lines without
 * their avoid flags.
 */
#include "RouteOptionsLine.h"

#include "PointLine.h"
#include "TListView.h"

namespace {

bool Flag(const QStringList &fields, int index)
{
    // Only an exact "1" counts as on; value() gives an empty string past the end of the list,
    // which reads as off.
    return fields.value(index) == QLatin1String("1");
}

QString Bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The fields of a line that can be read as it stands; empty when it cannot.
QStringList ReadableFields(const QString &line)
{
    // A line closed by "|" splits into one part more than it has fields: 17 fields give 18 parts,
    // the last one empty. So the test is for too few parts, not for an exact number.
    QStringList fields = line.split(u'|');
    if (fields.size() < kRouteOptionsFields)
        return {};
    bool brightnessOk = false, speedOk = false;
    // Blanks around the number are allowed, so " 5 " passes, while an empty field or "5a" makes
    // the whole line unreadable.
    fields[10].trimmed().toInt(&brightnessOk);
    fields[11].trimmed().toInt(&speedOk);
    return brightnessOk && speedOk ? fields : QStringList{};
}

} // namespace

RouteOptions ReadRouteOptions(const QString &line, const QString &freshLine, bool *repaired)
{
    QStringList fields = ReadableFields(line);
    // Tells about the first line only, and is set to false as well when that line could be read.
    // If the fresh line fails too, the struct's defaults are returned.
    if (repaired)
        *repaired = fields.isEmpty();
    if (fields.isEmpty())
        fields = ReadableFields(freshLine);
    RouteOptions o;
    if (fields.isEmpty())
        return o;
    o.poi = fields[0];
    o.iconWidth = fields[1];
    o.iconHeight = fields[2];
    o.miles = Flag(fields, 3);
    o.calculate = Flag(fields, 4);
    o.avoidHighways = Flag(fields, 5);
    o.avoidTolls = Flag(fields, 6);
    const QString mode = fields[7];
    // Every value but "0" and "1" becomes 2, an empty or unknown one included.
    o.travelMode = mode == QLatin1String("0") ? 0 : mode == QLatin1String("1") ? 1 : 2;
    // The car field counts only when driving: mode "1" with a car field of "1" still gives false.
    // When driving, anything but "0" means the car.
    o.car = o.travelMode == 0 && fields[8] != QLatin1String("0");
    o.colour = fields[9];
    o.brightness = fields[10].trimmed().toInt();
    o.speed = fields[11].trimmed().toInt();
    o.routeInfo = Flag(fields, 12);
    o.speedRoute = Flag(fields, 13);
    o.speedRoadBook = Flag(fields, 14);
    o.arrows = Flag(fields, 15);
    o.draggable = Flag(fields, 16);
    return o;
}

QString RouteOptionsLine(const RouteOptions &o)
{
    const QStringList fields{o.poi,
                             o.iconWidth,
                             o.iconHeight,
                             Bit(o.miles),
                             Bit(o.calculate),
                             Bit(o.avoidHighways),
                             Bit(o.avoidTolls),
                             QString::number(o.travelMode),
                             Bit(o.travelMode == 0 && o.car),
                             o.colour,
                             QString::number(o.brightness),
                             QString::number(o.speed),
                             Bit(o.routeInfo),
                             Bit(o.speedRoute),
                             Bit(o.speedRoadBook),
                             Bit(o.arrows),
                             Bit(o.draggable)};
    QString line;
    for (const QString &field : fields)
        line += field + u'|';
    return line;
}

int RideTag(const RouteOptions &o)
{
    if (o.travelMode == 1)
        return 2;
    if (o.travelMode == 2)
        return 3;
    return o.car ? 1 : 0;
}

QString RideGlyph(int rideTag)
{
    static const char *const glyphs[] = {"Image1", "Image2", "Image3", "Image6"};
    // A tag outside 0 to 3 falls back to the first image, which keeps the index inside the array.
    return QLatin1String(glyphs[rideTag < 0 || rideTag > 3 ? 0 : rideTag]);
}

void DropAvoidFlags(TListView &points)
{
    for (int i = 0; i < points.Count(); ++i) {
        // Taken by reference, so that the new caption lands in the list itself.
        TListItem &item = points.Items(i);
        TPointLine point;
        if (!ReadPointLine(item.Caption, &point))
            continue;
        item.Caption = point.Lon + u'|' + point.Lat + u'|' + point.Name + u'|' +
                       QString::number(WithoutAvoidFlags(point.Type)) + u'|';
    }
}
