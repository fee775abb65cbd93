/*
 * Checks the trail calculations on their own, without a device: reading points from a track text,
 * thinning and filling the line, building POI records, and colouring the icons. Points are whole
 * numbers in 1/100000 degree, latitude first. The distance tests build points at exact metres east
 * of a fixed base, so that limits can be tried at 49, 50, 100 and 101 m. A slow model working on
 * text lists thins first and fills second, and the real passes, run in the same order, must give
 * the same points.
 */
#include "PoiTrail.h"

#include "Coordinates.h"
#include "Distances.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

TLocation LocationOf(const TrailPoint &p)
{
    TLocation location;
    location.lat = TomTom2Google(QString::number(p.lat));
    location.lng = TomTom2Google(QString::number(p.lon));
    return location;
}

// A point east of the base at latitude 85, where a step of 1/10000 degree
// of longitude is under a metre, whose distance from the base is exactly
// metres as GetDistanceBetween counts it.
const TrailPoint kBase{8500000, 1000000};
TrailPoint EastOfBase(int metres)
{
    // Ten units are 1/10000 degree, so the walk should not skip a whole metre. Passing the wanted
    // distance anyway records a failure and returns, which keeps the loop from running on.
    for (qint32 step = 0;; step += 10) {
        const TrailPoint p{kBase.lat, kBase.lon + step};
        const int d = GetDistanceBetween(LocationOf(kBase), LocationOf(p));
        if (d == metres)
            return p;
        if (d > metres) {
            ADD_FAILURE() << "no point at " << metres << " m";
            return p;
        }
    }
}

QList<TrailPoint> AlongTheLine(const QList<int> &metres)
{
    QList<TrailPoint> points;
    for (int m : metres)
        points.append(EastOfBase(m));
    return points;
}

QList<int> IndexesIn(const QList<TrailPoint> &all, const QList<TrailPoint> &kept)
{
    QList<int> indexes;
    for (const TrailPoint &p : kept)
        indexes.append(int(all.indexOf(p)));
    return indexes;
}

TEST(PoiTrail, ThinningKeepsEntriesFiftyMetresFromTheLastOneKept)
{
    const struct
    {
        const char *what;
        QList<int> metres;
        QList<int> kept;
    } cases[] = {
        {"49 m is dropped", {0, 49, 200, 400}, {0, 2, 3}},
        {"50 m stays", {0, 50, 200, 400}, {0, 1, 2, 3}},
        {"the last entry is never measured", {0, 100, 200, 210}, {0, 1, 2, 3}},
        {"close entries are measured from the last one kept", {0, 20, 40, 60, 80, 300}, {0, 3, 5}},
        {"everything close but the ends", {0, 10, 20, 30}, {0, 3}},
    };
    // In the fourth case 20 and 40 are too close to entry 0 and go, 60 stays, 80 is 20 m from it
    // and goes, and 300 stays as the last: entries 0, 3 and 5.
    for (const auto &c : cases) {
        const QList<TrailPoint> points = AlongTheLine(c.metres);
        EXPECT_EQ(IndexesIn(points, ThinTrail(points)), c.kept) << c.what;
    }
}

TEST(PoiTrail, FillingHalvesGapsOverAHundredMetresButNotTheLast)
{
    const struct
    {
        const char *what;
        QList<int> metres;
        int size;
    } cases[] = {
        {"101 m gets one midpoint", {0, 101, 150, 250}, 5},
        {"100 m gets none", {0, 100, 150, 250}, 4},
        {"the last gap stays", {0, 50, 400}, 3},
        {"450 m is halved three times", {0, 450, 500, 600}, 11},
        // Only two entries: the walk fills until it reaches the piece that
        // ends in the last entry (250 -> 125 -> 62.5, 62.5, 125).
        {"two entries", {0, 250}, 4},
    };
    // For 450 m the halves are 225, 112.5 and 56.25 m, so the gap ends as eight pieces with seven
    // new points: 4 + 7 = 11 entries. The growing longitudes show that they were put in order.
    for (const auto &c : cases) {
        const QList<TrailPoint> points = AlongTheLine(c.metres);
        const QList<TrailPoint> filled = FillTrail(points);
        ASSERT_EQ(filled.size(), c.size) << c.what;
        EXPECT_EQ(filled.front(), points.front()) << c.what;
        EXPECT_EQ(filled.back(), points.back()) << c.what;
        for (qsizetype i = 0; i + 1 < filled.size(); ++i)
            EXPECT_LT(filled[i].lon, filled[i + 1].lon) << c.what << " entry " << i;
    }
    const QList<TrailPoint> points = AlongTheLine({0, 101, 150, 250});
    EXPECT_EQ(FillTrail(points)[1], TrailMidpoint(points[0], points[1]));
    EXPECT_LE(TrailDistance(points[0], FillTrail(points)[1]), 100);

    // A track that jumps across the globe and back stops growing at the limit.
    QList<TrailPoint> jumps;
    // Gaps from pole to pole would take well over a hundred thousand points each at 100 m. The
    // limit must stop the filling and still leave the last entry in place.
    for (int i = 0; i < 10; ++i)
        jumps.append(i % 2 ? TrailPoint{-8999999, -17999999} : TrailPoint{8999999, 17999999});
    const QList<TrailPoint> capped = FillTrail(jumps);
    EXPECT_EQ(capped.size(), kTrailMaxPoints);
    EXPECT_EQ(capped.back(), jumps.back());
}

TEST(PoiTrail, MidpointHalvesTowardZero)
{
    const struct
    {
        TrailPoint a, b, mid;
    } cases[] = {
        {{3, 3}, {4, 6}, {3, 4}},
        {{-3, -3}, {-4, -6}, {-3, -4}},
        {{-5, 5}, {0, 0}, {-3, 3}},
        {{-8999999, -17999999}, {8999999, 17999999}, {0, 0}},
    };
    // Half the difference is cut toward zero and added to the first point, so the order of the
    // points matters: from -5 to 0 the step is 5 / 2 = 2, giving -3, whereas halving the sum would
    // give -2.
    for (const auto &c : cases)
        EXPECT_EQ(TrailMidpoint(c.a, c.b), c.mid) << c.a.lat << "," << c.a.lon;
}

// The metres from point i of a list of "lat,lon" texts to the next.
qint32 LegMetres(const QStringList &list, int i)
{
    TLocation a, b;
    a.lat = list[i].section(u',', 0, 0), a.lng = list[i].section(u',', 1, 1);
    b.lat = list[i + 1].section(u',', 0, 0), b.lng = list[i + 1].section(u',', 1, 1);
    return GetDistanceBetween(a, b);
}

// The passes as the steps describe them, inserting into and removing from
// the middle of a list of decimal-degree texts.
QStringList ModelThin(QStringList list)
{
    auto d = [&](int i) { return LegMetres(list, i); };
    int i = 0;
    // A dropped entry leaves i where it is, so the next one is measured from the same kept entry.
    // With three or more entries the bound keeps the last one from being dropped; the first leg is
    // measured before the bound is checked, so there must be at least two.
    do {
        if (d(i) >= 50)
            ++i;
        else
            list.removeAt(i + 1);
    } while (i < list.size() - 2);
    return list;
}

QStringList ModelFill(QStringList list)
{
    auto d = [&](int i) { return LegMetres(list, i); };
    int i = 0;
    do {
        if (d(i) <= 100) {
            ++i;
        } else {
            // After the insertion i stays, so the first half is measured again until it is 100 m
            // or less. The halving matches TrailMidpoint, with the quotient cut toward zero.
            const qint64 lat1 = Google2TomTom(list[i].section(u',', 0, 0)).toLongLong();
            const qint64 lon1 = Google2TomTom(list[i].section(u',', 1, 1)).toLongLong();
            const qint64 lat2 = Google2TomTom(list[i + 1].section(u',', 0, 0)).toLongLong();
            const qint64 lon2 = Google2TomTom(list[i + 1].section(u',', 1, 1)).toLongLong();
            list.insert(i + 1, TomTom2Google(QString::number(lat1 + (lat2 - lat1) / 2)) + u',' +
                                   TomTom2Google(QString::number(lon1 + (lon2 - lon1) / 2)));
        }
    } while (i < list.size() - 2);
    return list;
}

TEST(PoiTrail, OnePassGivesWhatTheStepByStepListGives)
{
    // A winding track across the equator and the prime meridian, steps of
    // 0 to 300 m, with texts of up to seven decimals.
    QRandomGenerator random(55);
    QStringList texts;
    double lat = -0.02, lon = -0.03;
    for (int i = 0; i < 3000; ++i) {
        texts << QString::number(lat, 'f', 3 + i % 5) + u',' + QString::number(lon, 'f', 7 - i % 4);
        lat += (random.bounded(2000) - 700) / 1e6;
        lon += (random.bounded(2000) - 700) / 1e6;
    }
    QList<TrailPoint> points;
    for (const QString &t : texts)
        points.append(TrailPointOf(t.section(u',', 0, 0), t.section(u',', 1, 1)));

    QList<TrailPoint> expected;
    for (const QString &t : ModelFill(ModelThin(texts)))
        expected.append(TrailPointOf(t.section(u',', 0, 0), t.section(u',', 1, 1)));
    const QList<TrailPoint> thinned = ThinTrail(points);
    // Equal results would prove little if a pass had nothing to do; this and the check after
    // filling make sure that points were really dropped and added.
    EXPECT_LT(thinned.size(), points.size());
    const QList<TrailPoint> trail = FillTrail(thinned);
    EXPECT_GT(trail.size(), thinned.size());
    EXPECT_EQ(trail, expected);
}

TEST(PoiTrail, TrackTextGivesItsPoints)
{
    const struct
    {
        QString track;
        QList<TrailPoint> points;
    } cases[] = {
        {U("(52.12345, 4.5),(-1.000019, -0.00001)"), {{5212345, 450000}, {-100001, -1}}},
        {U("(1,2),(3,4)_(5,6),"), {{100000, 200000}, {300000, 400000}, {500000, 600000}}},
        {U("(1, 2),(x, 4),(3, 1e5),(5, 6)"), {{100000, 200000}, {500000, 600000}}},
        {QString(), {}},
    };
    // Decimals past the fifth are cut, not rounded: -1.000019 gives -100001. An underscore
    // separates points like a comma, and an entry with a part such as x or 1e5 is left out without
    // losing those after it.
    for (const auto &c : cases)
        EXPECT_EQ(TrailTrackPoints(c.track), c.points) << c.track.toStdString();
}

TEST(PoiTrail, RecordsAreTomTomTypeTwoRecords)
{
    const QByteArray record = TrailPoiRecord({5212345, -412345}, U("Caf\u00e9"));
    // Longitude precedes latitude, low byte first, and the length 0x12 is 14 + 4 letters = 18. The
    // explicit size is needed because the data holds zero bytes, and the literal is split before
    // Caf because \x00 would otherwise take those letters as hex digits.
    EXPECT_EQ(record, QByteArray("\x02\x12\x00\x00\x00"
                                 "\x47\xb5\xf9\xff"
                                 "\xb9\x88\x4f\x00"
                                 "Caf\xe9\x00",
                                 18));
    QList<TrailPoint> seven;
    for (int i = 1; i <= 7; ++i)
        seven.append({i, i});
    const struct
    {
        int file;
        QList<int> points;
    } files[] = {{1, {1, 6}}, {2, {2, 7}}, {3, {3}}, {4, {4}}, {5, {5}}};
    for (const auto &f : files) {
        QByteArray expected;
        for (int p : f.points)
            expected += TrailPoiRecord({p, p}, U("WayPoint"));
        EXPECT_EQ(TrailFileRecords(seven, f.file, U("WayPoint")), expected) << f.file;
    }
    EXPECT_TRUE(TrailFileRecords(seven.mid(0, 3), 5, U("WayPoint")).isEmpty());
}

TEST(PoiTrail, IconsTakeTheColourWhereTheyAreNotWhite)
{
    QImage picture(4, 1, QImage::Format_RGB32);
    // 0xFFFEFFFF is one step from white and must still be recoloured; just exact white is left
    // alone.
    const QRgb pixels[] = {0xFFFFFFFF, 0xFF000000, 0xFFFEFFFF, 0xFF808080};
    for (int x = 0; x < 4; ++x)
        picture.setPixel(x, 0, pixels[x]);
    const QImage red = RecolouredTrailIcon(picture, QColor(U("#f00000")));
    const QRgb expected[] = {0xFFFFFFFF, 0xFFF00000, 0xFFF00000, 0xFFF00000};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(red.pixel(x, 0), expected[x]) << x;

    for (int n = 0; n <= 5; ++n) {
        const QImage icon = TrailIcon(n);
        EXPECT_EQ(icon.size(), QSize(22, 22));
        EXPECT_EQ(icon.pixel(0, 0), 0xFFFFFFFFu) << "white background, icon " << n;
        EXPECT_NE(icon, RecolouredTrailIcon(icon, Qt::white)) << "something to colour, icon " << n;
    }
}

TEST(PoiTrail, ColourTextKeepsClearOfPureRedAndWhite)
{
    const struct
    {
        QColor chosen;
        QString stored;
    } cases[] = {
        {QColor(255, 0, 0), U("#f00000")},
        {QColor(255, 255, 255), U("#fafafa")},
        {QColor(0x12, 0xAB, 0x34), U("#12ab34")},
        {QColor(0, 0, 255, 128), U("#0000ff")},
    };
    // Pure red is stored with f0 and white with fa in all three parts, the two other colours keep
    // their values, and the half-transparent blue loses its alpha.
    for (const auto &c : cases)
        EXPECT_EQ(TrailColourText(c.chosen), c.stored) << c.stored.toStdString();
}

} // namespace
