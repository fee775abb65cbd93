// The elevation profile: its labels and scales as tables, its pictures by
// their pixels, and the drawing the page event pump asks for.
#include "ElevationProfile.h"

#include "DocumentFixture.h"

#include "Colours.h"

#include <QColor>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Point lines along the equator, 0.1 degree apart, with the given types.
QStringList EquatorPoints(const QList<int> &types, int spacing = 10000)
{
    QStringList lines;
    // The fields are longitude and latitude in hundred-thousandths of a degree, then name and
    // type. With the default spacing, point 1 of type 2 is 10000|0|P1|2|, at longitude 0.10000.
    for (int i = 0; i < types.size(); ++i)
        lines << QString("%1|0|P%2|%3|").arg(i * spacing).arg(i).arg(types[i]);
    return lines;
}

QColor Pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool IsBlackNear(const QImage &image, int x, int y)
{
    return Pixel(image, x, y) == Qt::black || Pixel(image, x, y + 1) == Qt::black ||
           Pixel(image, x, y - 1) == Qt::black;
}

const QColor kRed(255, 0, 0);

TEST(ElevationGeometry, FixedPictureSize)
{
    // The numbers hang together: the axis is 24 steps of 57, so 1368; the height S runs from my to
    // y0, 240 - 30 = 210; and g is a third of it, 70.
    const ElevationGeometry g = ElevationGeometryFor(1500, 300);
    EXPECT_EQ(g.mx, 60);
    EXPECT_EQ(g.my, 30);
    EXPECT_EQ(g.step, 57);
    EXPECT_EQ(g.L, 1368);
    EXPECT_EQ(g.y0, 240);
    EXPECT_EQ(g.S, 210);
    EXPECT_EQ(g.g, 70);
}

TEST(ElevationLabels, HorizontalByTotal)
{
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(HorizontalLabels(150, c), QStringList({"0", "50", "100", "150"}));
    EXPECT_EQ(HorizontalLabels(10, c), QStringList({"0", "3.33", "6.67", "10"}));
    EXPECT_EQ(HorizontalLabels(10, german), QStringList({"0", "3,33", "6,67", "10"}));
    EXPECT_EQ(HorizontalLabels(3, c), QStringList({"0", "1", "2", "3"})) << "no trailing zeros";
    EXPECT_EQ(HorizontalLabels(4500, german), QStringList({"0", "1500", "3000", "4500"})) << "no group separator";
    EXPECT_EQ(HorizontalLabels(100, c), QStringList({"0", "33.33", "66.67", "100"}));
    // Above 100 the labels are whole numbers: 33.67 gives 34 and 67.33 gives 67, where a total of
    // 100 still had two decimals.
    EXPECT_EQ(HorizontalLabels(101, c), QStringList({"0", "34", "67", "101"}));
}

TEST(ElevationLabels, VerticalValuesAndTheirPlaces)
{
    // Top, two thirds and one third, rounded: 1234 gives 822.67 and 411.33 for the lower two. A
    // top of 1 gives 0.67 and 0.33, so 1 appears twice.
    EXPECT_EQ(VerticalLabelValues(1234), QList<int>({1234, 823, 411}));
    EXPECT_EQ(VerticalLabelValues(1), QList<int>({1, 1, 0}));
    struct Case
    {
        const char *text;
        int x;
    };
    // The labels are aligned at their right end: each digit takes 10 pixels off 45, so four digits
    // start at 5 and one at 35.
    for (const Case &c : {Case{"1234", 5}, Case{"823", 15}, Case{"411", 15}, Case{"99", 25}, Case{"7", 35}})
        EXPECT_EQ(VerticalLabelX(60, c.text), c.x) << c.text;
}

TEST(ElevationLabels, ValuesInFeetAndRounding)
{
    EXPECT_EQ(ElevationValues("100,200", true), QList<int>({328, 656}));
    // Halves go to the even neighbour, 12.5 to 12 and 13.5 to 14. Text that is no number counts as
    // 0 and keeps its place, so later values stay with their points.
    EXPECT_EQ(ElevationValues("12.5,13.5,x,-3", false), QList<int>({12, 14, 0, -3}));
    EXPECT_TRUE(ElevationValues("", false).isEmpty());
}

TEST(ElevationLabels, CurveColourByBrightness)
{
    const TColor blue = WebColorToColor("#0000ff");
    // A TColor has red in the lowest byte and blue in the third. Brightness 5 lifts the two empty
    // channels to 96 and leaves blue full; 10 changes nothing.
    EXPECT_EQ(ElevationCurveColour(blue, 5), TColor(96 | 96 << 8 | 255 << 16));
    EXPECT_EQ(ElevationCurveColour(blue, 10), blue);
}

TEST(ElevationLabels, DestinationMarksByBaseKind)
{
    struct Case
    {
        int type;
        bool marked;
    };
    for (const Case &c : {Case{0, false}, Case{2, true}, Case{3, true}, Case{8, true}, Case{6, false},
                          Case{1002, true}, Case{1107, true}, Case{101, false}})
        EXPECT_EQ(IsDestinationMark(c.type), c.marked) << c.type;
}

class ElevationPictures : public ::testing::Test
{
protected:
    ElevationProfileInput input;
    void SetUp() override
    {
        input.routeColour = WebColorToColor("#0000ff");
        input.brightness = 10;
    }
};

TEST_F(ElevationPictures, AxesGridAndTheCurveStart)
{
    input.pointLines = EquatorPoints({0, 0, 0, 2});
    input.elevations = "100,200,100,200";
    const ElevationProfile p = DrawElevationProfile(input);
    EXPECT_EQ(p.axisLength, 1368);
    for (const QImage *image : {&p.ImgElevBase1, &p.imgElevBase2, &p.ImgElevBase1a}) {
        ASSERT_EQ(image->size(), QSize(1500, 300));
        EXPECT_EQ(Pixel(*image, 60, 200), Qt::black) << "vertical axis";
        EXPECT_EQ(Pixel(*image, 700, 240), Qt::black) << "horizontal axis";
        EXPECT_EQ(Pixel(*image, 60 + 57 * 10, 248), Qt::black) << "tick";
        for (int y : {170, 100, 30})
            EXPECT_TRUE(IsBlackNear(*image, 700, y)) << "grid line at " << y;
        // Column 700 lies 1.4 legs along, where the curve is at about 160 of 200, near row 72. Row
        // 135 is also clear of the grid lines at 100 and 170, so it stays white.
        EXPECT_EQ(Pixel(*image, 700, 135), Qt::white);
        // The first value, half the top, starts at x = 62 in the route colour.
        EXPECT_EQ(Pixel(*image, 62, 135), QColor(0, 0, 255));
    }
    ASSERT_EQ(p.points.size(), 4);
    EXPECT_EQ(p.points[0].PixelOpX, 0);
    EXPECT_EQ(p.points[3].PixelOpX, 1368);
    EXPECT_EQ(p.points[1].Lat, "0.00000");
    EXPECT_EQ(p.points[1].Lon, "0.10000");
    EXPECT_EQ(p.points[2].Elevation, 100);
    EXPECT_NEAR(p.points[0].DistanceToNext, 11119.5, 1);
}

TEST_F(ElevationPictures, MarksOnEveryPointOrOnDestinations)
{
    input.pointLines = EquatorPoints({0, 8, 6, 1002});
    input.elevations = "100,100,100,100";
    const ElevationProfile p = DrawElevationProfile(input);
    // Equal legs: the marks at 60 + 1368 * i / 3.
    EXPECT_EQ(Pixel(p.imgElevBase2, 62, 200), kRed) << "start mark";
    EXPECT_EQ(Pixel(p.ImgElevBase1a, 62, 200), kRed) << "start mark";
    EXPECT_NE(Pixel(p.ImgElevBase1, 62, 200), kRed);
    for (int x : {516, 972, 1428})
        EXPECT_EQ(Pixel(p.imgElevBase2, x, 200), kRed) << x;
    EXPECT_EQ(Pixel(p.ImgElevBase1a, 516, 200), kRed) << "type 8: a visited destination, skipped";
    EXPECT_EQ(Pixel(p.ImgElevBase1a, 972, 200), Qt::white) << "type 6: a visited waypoint, skipped";
    EXPECT_EQ(Pixel(p.ImgElevBase1a, 1428, 200), kRed) << "type 1002: a destination avoiding tolls";
    EXPECT_EQ(Pixel(p.ImgElevBase1, 516, 200), Qt::white);
}

TEST_F(ElevationPictures, TheCurveIsLightenedByBrightness)
{
    input.pointLines = EquatorPoints({0, 2});
    input.elevations = "100,200";
    input.brightness = 5;
    const ElevationProfile p = DrawElevationProfile(input);
    EXPECT_EQ(Pixel(p.ImgElevBase1, 62, 135), QColor(96, 96, 255));
}

TEST_F(ElevationPictures, MilesAndFeet)
{
    input.pointLines = EquatorPoints({0, 2}, 90000); // 0.9 degree: 100 km
    input.elevations = "100,200";
    input.miles = true;
    const ElevationProfile p = DrawElevationProfile(input);
    EXPECT_EQ(p.total, 62);
    EXPECT_EQ(p.maxElevation, 656);
    EXPECT_EQ(p.points[0].Elevation, 328);
    input.miles = false;
    EXPECT_EQ(DrawElevationProfile(input).total, 100);
}

TEST_F(ElevationPictures, TrackModeFollowsTheTrackAndThePageLegs)
{
    input.pointLines = EquatorPoints({0, 0, 2});
    input.trackMode = true;
    // An underscore parts the tracks and each pair is latitude, longitude. The end of the first
    // track is also the start of the second, so four points come out of a document with three.
    input.separatedTracks = "(0.00000, 0.00000),(0.00000, 0.10000)_(0.00000, 0.10000),(0.00000, 0.30000),";
    input.elevations = "10,20,20,30";
    input.distancesElevation = "11119.9|22239|500000"; // the third is no leg of the document
    const ElevationProfile p = DrawElevationProfile(input);
    ASSERT_EQ(p.points.size(), 4);
    EXPECT_EQ(p.points[1].Lat, "0.00000");
    EXPECT_EQ(p.points[1].Lon, " 0.10000");
    // The first leg is 0.1 of 0.3 degrees, so 1368 / 3 = 456. The repeated place adds no distance
    // and shares that position.
    EXPECT_EQ(p.points[1].PixelOpX, 456);
    EXPECT_EQ(p.points[2].PixelOpX, 456);
    EXPECT_EQ(p.points[3].PixelOpX, 1368);
    // 11119.9 + 22239 = 33358.9 metres gives 33 km; with the third number counted it would be 533.
    EXPECT_EQ(p.total, 33);
    EXPECT_EQ(Pixel(p.imgElevBase2, 60 + 456, 200), kRed);
}

TEST_F(ElevationPictures, NothingToScaleGivesTheAxesOnly)
{
    ElevationProfileInput axesOnly = input;
    axesOnly.pointLines = EquatorPoints({0, 2});
    const QImage axes = DrawElevationProfile(axesOnly).ImgElevBase1;

    struct Case
    {
        const char *name;
        QStringList points;
        const char *elevations;
    };
    // The first two cases have no length and the last two no height above 0, so there is nothing
    // to scale by, and no points are handed out either.
    for (const Case &c : {Case{"one place", {"0|0|A|0|", "0|0|B|2|"}, "100,200"},
                          Case{"one point", {"0|0|A|0|"}, "100"},
                          Case{"no height", EquatorPoints({0, 2}), "0,-5"},
                          Case{"no values", EquatorPoints({0, 2}), ""}}) {
        input.pointLines = c.points;
        input.elevations = c.elevations;
        const ElevationProfile p = DrawElevationProfile(input);
        EXPECT_EQ(p.ImgElevBase1, axes) << c.name;
        EXPECT_EQ(p.imgElevBase2, axes) << c.name;
        EXPECT_EQ(p.ImgElevBase1a, axes) << c.name;
        EXPECT_TRUE(p.points.isEmpty()) << c.name;
    }
    // Comparing pictures alone would also pass if all were blank, so the reference is checked for
    // its axis and for the lack of a curve.
    EXPECT_EQ(Pixel(axes, 60, 200), Qt::black);
    EXPECT_EQ(Pixel(axes, 64, 135), Qt::white);
}

TEST_F(ElevationPictures, FewerValuesThanPointsDrawWhatThereIs)
{
    input.pointLines = EquatorPoints({0, 0, 2});
    input.elevations = "100,200";
    const ElevationProfile p = DrawElevationProfile(input);
    ASSERT_EQ(p.points.size(), 3);
    // Positions come from the distances, half of 1368 for the middle point, whether or not each
    // point has a value; the missing third value reads as 0.
    EXPECT_EQ(p.points[1].PixelOpX, 684);
    EXPECT_EQ(p.points[2].Elevation, 0);
}

// --- The drawing the pump asks for

class PaintElevation : public DocumentFixture
{
};

TEST_F(PaintElevation, TrackModeReadsThePageAndShowsTheChosenPicture)
{
    for (const QString &line : EquatorPoints({0, 2}))
        doc.ListView1.Add().Caption = line;
    doc.Label7.Caption = "[0:10] \t\t11.1 km.";
    doc.CheckBox1.Checked = true;
    doc.CheckBox1a.Checked = true;
    doc.imgElevation.Visible = false;
    pages.answer(1, "separatedtracks", {"(0.00000, 0.00000),(0.00000, 0.10000),"});
    pages.answer(1, "distances_elevation", {"11119"});
    services.MapPage->PaintMyTracksElevation(&doc, "100,200"); // the recording default: nothing drawn
    EXPECT_TRUE(doc.ElevationPicture.isNull());

    PaintMyTracksElevation(state, services, doc, "100,200");
    EXPECT_TRUE(pages.log.contains("1:separatedtracks?"));
    EXPECT_TRUE(pages.log.contains("1:distances_elevation?"));
    EXPECT_EQ(pages.log.last(), "1:elevation_shown=1");
    EXPECT_EQ(doc.ElevationPicture, doc.ImgElevBase1a.Picture);
    EXPECT_EQ(doc.lblGrafiekBreedte.Tag, 1368);
    EXPECT_EQ(state.PointsWithElev.size(), 2);
    EXPECT_TRUE(doc.imgElevation.Visible);
    EXPECT_EQ(services.MainWindow->calls.last(), "ShowHourglass(false)");

    // CheckBox1a picks the picture: checked, the one with marks at destinations; unchecked, the
    // one with marks on every point.
    doc.CheckBox1a.Checked = false;
    // Empty values must also clear the two points left from the first drawing.
    PaintMyTracksElevation(state, services, doc, "");
    EXPECT_EQ(doc.ElevationPicture, doc.imgElevBase2.Picture);
    EXPECT_TRUE(state.PointsWithElev.isEmpty());
    EXPECT_EQ(pages.log.last(), "1:elevation_shown=1") << "the bare axes are shown too";
}

} // namespace
