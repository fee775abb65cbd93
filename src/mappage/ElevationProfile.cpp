#include "ElevationProfile.h"

#include "MapEnvironment.h"
#include "PageChannel.h"

#include "Services.h"
#include "TFormMaps.h"

#include "PointLine.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Settings.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double kFeetPerMetre = 3.2808399;
constexpr double kKmPerMile = 1.609344;

// Rounded halves to even; values beyond an int (only from broken page
// texts) are held at its limits.
int RoundEven(double v)
{
    if (!(v > -2147483648.0))
        return std::isnan(v) ? 0 : std::numeric_limits<int>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<int>::max();
    return int(std::nearbyint(v));
}

// Delphi-style colour value (red in the low byte) as a Qt colour.
QColor ToQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

double ExactDistance(const QString &lat1, const QString &lon1, const QString &lat2, const QString &lon2)
{
    // The distance reads past the blanks itself (the track's longitudes
    // keep the one they had on the page).
    TLocation a, b;
    a.lat = lat1;
    a.lng = lon1;
    b.lat = lat2;
    b.lng = lon2;
    try {
        const double d = GetDistanceBetweenExact(a, b);
        return std::isfinite(d) ? d : 0;
    } catch (const std::exception &) {
        return 0; // a position that is no number adds nothing
    }
}

// The leading digits of a text up to its first ".", as an integer; 0 when
// malformed.
int LegDistance(const QString &text)
{
    const QString whole = text.section(u'.', 0, 0).trimmed();
    bool ok = false;
    const int v = whole.toInt(&ok);
    return ok ? v : 0;
}

void DrawText(QPainter &p, int x, int y, const QString &text)
{
    // The text's top-left corner at (x, y), as the drawing was laid out.
    p.drawText(QRect(x, y, 400, 100), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

ElevationGeometry ElevationGeometryFor(int w, int h)
{
    ElevationGeometry g;
    g.mx = w / 25;
    g.my = h / 10;
    g.step = RoundEven((w - 2.0 * g.mx - 5) / 24);
    g.L = 24 * g.step;
    g.y0 = h - 2 * g.my;
    g.S = h - 3 * g.my;
    g.g = g.S / 3;
    return g;
}

int VerticalLabelX(int mx, const QString &text)
{
    const int n = int(text.size());
    if (n > 3)
        return mx - 55;
    if (n == 3)
        return mx - 45;
    if (n == 2)
        return mx - 35;
    return mx - 25;
}

QList<int> VerticalLabelValues(int max)
{
    return {max, RoundEven(max * 2.0 / 3), RoundEven(max / 3.0)};
}

QString HorizontalLabel(double value, bool twoDecimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const double rounded = twoDecimals ? std::nearbyint(value * 100) / 100 : std::nearbyint(value);
    QString text = plain.toString(rounded, 'f', twoDecimals ? 2 : 0);
    const QString point = plain.decimalPoint();
    if (twoDecimals && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QStringList HorizontalLabels(int total, const QLocale &locale)
{
    const bool two = total <= 100;
    return {QStringLiteral("0"), HorizontalLabel(total / 3.0, two, locale),
            HorizontalLabel(total * 2.0 / 3, two, locale), QString::number(total)};
}

TColor ElevationCurveColour(TColor routeColour, int brightness)
{
    return SetColorWithBrightness(routeColour, brightness);
}

bool IsDestinationMark(int type)
{
    const int base = BasicWayPointType(type);
    return base == 2 || base == 3;
}

QList<int> ElevationValues(const QString &text, bool feet)
{
    QList<int> values;
    if (text.isEmpty())
        return values;
    const QStringList parts = text.split(u',');
    values.reserve(parts.size());
    for (const QString &part : parts) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        int value = ok && std::isfinite(v) && std::fabs(v) < 1e7 ? RoundEven(v) : 0;
        if (feet)
            value = RoundEven(value * kFeetPerMetre);
        values.append(value);
    }
    return values;
}

namespace {

// --- The steps of DrawElevationProfile

// The axes with their ticks and the three level lines.
void DrawAxes(QImage &base, const ElevationGeometry &geo, const QFont &font)
{
    const int mx = geo.mx, my = geo.my, L = geo.L, y0 = geo.y0, g = geo.g;
    QPainter p(&base);
    p.setFont(font);
    QPen pen(Qt::black, 5);
    p.setPen(pen);
    p.drawLine(mx, my, mx, y0);
    p.drawLine(mx - 10, y0, mx, y0);
    for (int i = 1; i <= 3; ++i) {
        const int y = y0 - i * g;
        pen.setWidth(5);
        p.setPen(pen);
        p.drawLine(mx - 10, y, mx, y);
        pen.setWidth(2);
        p.setPen(pen);
        p.drawLine(mx, y, mx + L, y);
    }
    pen.setWidth(5);
    p.setPen(pen);
    p.drawLine(mx, y0, mx + L, y0);
    for (int k = 1; k <= 25; ++k) {
        const int x = mx + (k - 1) * geo.step;
        p.drawLine(x, y0, x, y0 + 10);
    }
}

// The profile's points with the exact distance to the next, and the
// document's legs in whole metres.
struct ProfileDistances
{
    QList<TPointWithElev> profile;
    QList<qint64> legDistances;
    double exactTotal = 0;
    qint64 totalMetres = 0;
};

// Sets each point's exact distance to the next and adds them up.
void MeasureProfile(ProfileDistances &d)
{
    for (qsizetype i = 0; i + 1 < d.profile.size(); ++i) {
        const double leg =
            ExactDistance(d.profile[i].Lat, d.profile[i].Lon, d.profile[i + 1].Lat, d.profile[i + 1].Lon);
        d.profile[i].DistanceToNext = leg;
        d.exactTotal += leg;
    }
}

// A route's profile: its points, and its legs measured between them.
ProfileDistances RouteDistances(const ElevationProfileInput &input, int legs)
{
    ProfileDistances d;
    const int points = int(input.pointLines.size());
    d.profile.resize(points);
    for (int i = 0; i < points; ++i) {
        TPointLine line;
        if (ReadPointLine(input.pointLines[i], &line)) {
            d.profile[i].Lat = TomTom2Google(line.Lat);
            d.profile[i].Lon = TomTom2Google(line.Lon);
        }
    }
    MeasureProfile(d);
    for (int i = 0; i < legs; ++i) {
        d.legDistances.append(RoundEven(d.profile[i].DistanceToNext));
        d.totalMetres += d.legDistances.last();
    }
    return d;
}

// A track's profile: the page's track points, and the legs' distances the
// page gives.
ProfileDistances TrackDistances(const ElevationProfileInput &input, int legs)
{
    ProfileDistances d;
    QString t = input.separatedTracks.mid(1);
    t.chop(2);
    t.replace(u'_', u',');
    t.replace(QStringLiteral("),("), QStringLiteral("_"));
    const QStringList items = t.isEmpty() ? QStringList() : t.split(u'_');
    d.profile.resize(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qsizetype comma = items[i].indexOf(u',');
        d.profile[i].Lat = comma < 0 ? items[i] : items[i].left(comma);
        d.profile[i].Lon = comma < 0 ? QString() : items[i].mid(comma + 1);
    }
    MeasureProfile(d);
    // One distance a leg of the document; the page's further values are
    // not the document's legs.
    const QStringList parts = input.distancesElevation.split(u'|', Qt::SkipEmptyParts);
    for (int i = 0; i < legs; ++i)
        d.legDistances.append(i < parts.size() ? LegDistance(parts[i]) : 0);
    for (qint64 leg : d.legDistances)
        d.totalMetres += leg;
    return d;
}

// The elevations beside the vertical axis and the distances under the
// horizontal one.
void DrawLabels(QImage &base, const ElevationGeometry &geo, const QFont &font, int max, int total)
{
    const int mx = geo.mx, my = geo.my, g = geo.g;
    QPainter p(&base);
    p.setFont(font);
    p.setPen(Qt::black);
    const QList<int> upper = VerticalLabelValues(max);
    for (int i = 0; i < 3; ++i) {
        if (upper[i] == 0)
            continue;
        const QString text = QString::number(upper[i]);
        DrawText(p, VerticalLabelX(mx, text), my + i * g - 7, text);
    }
    DrawText(p, mx - 25, my + 3 * g - 7, QStringLiteral("0"));
    const QStringList labels = HorizontalLabels(total);
    const int ticks[4] = {1, 9, 17, 25};
    for (int i = 0; i < 4; ++i)
        DrawText(p, mx + (ticks[i] - 1) * geo.step, my + 3 * g + 15, labels[i]);
}

// Point marks: a red line at the start and at every point, or at every
// destination.
void DrawPointMarks(QImage &all, QImage &destinations, const ElevationGeometry &geo,
                    const QList<qint64> &legDistances, const QStringList &pointLines, int legs)
{
    const int mx = geo.mx, my = geo.my, y0 = geo.y0;
    qint64 D = 0;
    for (qint64 d : legDistances)
        D += d;
    if (D <= 0)
        return;
    const double k = double(geo.L) / double(D);
    QPainter pa(&all);
    QPainter pd(&destinations);
    const QPen red(QColor(255, 0, 0), 3);
    pa.setPen(red);
    pd.setPen(red);
    const int start = mx + 2 + RoundEven(k);
    pa.drawLine(start, y0, start, my);
    pd.drawLine(start, y0, start, my);
    qint64 s = 0;
    for (int i = 0; i < legs; ++i) {
        s += legDistances[i];
        const int x = mx + RoundEven(double(s) * k);
        pa.drawLine(x, y0, x, my);
        if (IsDestinationMark(GetWPTypeFromWP(pointLines[i + 1])))
            pd.drawLine(x, y0, x, my);
    }
}

// The curve's segments through the first `used` profile points, each
// point's pixel column noted in the profile. A long track puts many points
// on one pixel column; within a column the line covers what lies between
// its first, lowest, highest and last point, so those four stand for all of
// them and the line is drawn in time whatever the track's length.
QList<QLine> CurveSegments(QList<TPointWithElev> &profile, const QList<int> &values, int used,
                           const ElevationGeometry &geo, double exactTotal, int max)
{
    const double kx = geo.L / exactTotal;
    const double ky = double(geo.S) / max;
    const int x1 = geo.mx + 2;
    QPolygon curve;
    int columnFirst = 0; // index in curve where the current column starts
    int low = 0, high = 0;
    double pos = 0;
    for (int j = 0; j < used; ++j) {
        const int y = geo.y0 - RoundEven(values[j] * ky);
        if (j >= 1)
            pos += kx * profile[j - 1].DistanceToNext;
        profile[j].PixelOpX = RoundEven(pos);
        const QPoint at(x1 + profile[j].PixelOpX, y);
        if (!curve.isEmpty() && curve[columnFirst].x() == at.x()) {
            low = std::min(low, y);
            high = std::max(high, y);
            // first, lowest, highest, last of the column
            curve.resize(columnFirst + 1);
            if (low != curve[columnFirst].y())
                curve.append(QPoint(at.x(), low));
            if (high != curve[columnFirst].y())
                curve.append(QPoint(at.x(), high));
            curve.append(at);
            continue;
        }
        columnFirst = int(curve.size());
        low = high = y;
        curve.append(at);
    }
    if (curve.size() == 1)
        curve.append(curve.first());
    QList<QLine> segments;
    segments.reserve(curve.size());
    for (qsizetype i = 1; i < curve.size(); ++i)
        segments.append(QLine(curve[i - 1], curve[i]));
    return segments;
}

} // namespace

ElevationProfile DrawElevationProfile(const ElevationProfileInput &input)
{
    const ElevationGeometry geo = ElevationGeometryFor(kElevationWidth, kElevationHeight);

    ElevationProfile out;
    out.axisLength = geo.L;

    // The axes, the same on all three: drawn once and copied.
    QImage base(kElevationWidth, kElevationHeight, QImage::Format_RGB32);
    base.fill(Qt::white);
    QFont font;
    font.setPointSize(14);
    DrawAxes(base, geo, font);

    const auto finish = [&](const QImage &plain, const QImage &all, const QImage &destinations) {
        out.ImgElevBase1 = plain;
        out.imgElevBase2 = all;
        out.ImgElevBase1a = destinations;
        return out;
    };

    const QList<int> values = ElevationValues(input.elevations, input.miles);
    int max = 0;
    for (int v : values)
        max = std::max(max, v);
    out.maxElevation = max;
    if (values.isEmpty() || max <= 0)
        return finish(base, base, base);

    // The profile points and their distances.
    const int legs = std::max(0, int(input.pointLines.size()) - 1);
    ProfileDistances d = input.trackMode ? TrackDistances(input, legs) : RouteDistances(input, legs);
    // Values are used for as many profile points as both have.
    const int used = int(std::min<qsizetype>(values.size(), d.profile.size()));
    for (int j = 0; j < used; ++j)
        d.profile[j].Elevation = values[j];
    if (used == 0 || !(d.exactTotal > 0) || !std::isfinite(d.exactTotal))
        return finish(base, base, base);

    int total = RoundEven(d.totalMetres / 1000.0);
    if (input.miles) {
        total = RoundEven(total / kKmPerMile);
        for (qint64 &leg : d.legDistances)
            leg = RoundEven(leg / kKmPerMile);
    }
    out.total = total;

    // Labels, the same on all three.
    DrawLabels(base, geo, font, max, total);

    QImage plain = base;
    QImage all = base;
    QImage destinations = base;
    DrawPointMarks(all, destinations, geo, d.legDistances, input.pointLines, legs);

    const QList<QLine> segments = CurveSegments(d.profile, values, used, geo, d.exactTotal, max);
    const QPen curvePen(ToQColor(ElevationCurveColour(input.routeColour, input.brightness)), 3);
    for (QImage *image : {&plain, &all, &destinations}) {
        QPainter p(image);
        p.setPen(curvePen);
        p.drawLines(segments);
    }
    out.points = d.profile;
    return finish(plain, all, destinations);
}

void PaintMyTracksElevation(FormVexaState &FormVexa, Services &services, TFormMaps &form,
                            const QString &elevations)
{
    FormVexa.PointsWithElev.clear();
    ElevationProfileInput input;
    input.elevations = elevations;
    input.miles = UseMilesAndFeet(FormVexa);
    input.trackMode = form.Label7.Caption.contains(u'\t');
    input.pointLines = form.ListView1.Captions();
    if (!elevations.isEmpty() && input.trackMode) {
        input.separatedTracks = myGetFieldValue(form.MapPage(), QStringLiteral("separatedtracks"));
        input.distancesElevation = myGetFieldValue(form.MapPage(), QStringLiteral("distances_elevation"));
    }
    const QString colour =
        GetMyProfileString(QStringLiteral("Options"), QStringLiteral("RouteColor"), QStringLiteral("#0000ff"));
    try {
        input.routeColour = WebColorToColor(colour);
    } catch (const std::exception &) {
        input.routeColour = clNone;
    }
    if (input.routeColour == clNone)
        input.routeColour = 0xFF0000; // blue, the default route colour
    input.brightness = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MBrightness"), 5);

    ElevationProfile profile = DrawElevationProfile(input);
    form.lblGrafiekBreedte.Tag = profile.axisLength;
    form.ImgElevBase1.Picture = profile.ImgElevBase1;
    form.imgElevBase2.Picture = profile.imgElevBase2;
    form.ImgElevBase1a.Picture = profile.ImgElevBase1a;
    FormVexa.PointsWithElev = profile.points;

    if (form.CheckBox1.Checked && form.CheckBox1a.Checked)
        form.ElevationPicture = form.ImgElevBase1a.Picture;
    else if (form.CheckBox1.Checked)
        form.ElevationPicture = form.imgElevBase2.Picture;
    else
        form.ElevationPicture = form.ImgElevBase1.Picture;
    for (StateControl *control : {&form.imgElevation, &form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
        control->Visible = true;
    mySetFieldValue(form.MapPage(), QStringLiteral("elevation_shown"), QStringLiteral("1"));
    services.MainWindow->ShowHourglass(false);
}
