// The options line of an own route file: read, repaired, written, and the
// avoid flags dropped from the points.
#include "RouteOptionsLine.h"

#include "TListView.h"

#include <gtest/gtest.h>

namespace {

// Checks that a route's options survive reading and writing as one line of 17 fields, each closed
// by a bar. ReadRouteOptions turns the line into RouteOptions and RouteOptionsLine turns it back;
// kFresh is the line that replaces one that cannot be read. The last test works on the points
// instead and strips the avoid flags from their type field.
const QString kFresh = QStringLiteral("0|22|22|0|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");

TEST(RouteOptionsLineTest, ALineReadAndWrittenUntouchedStaysTheSame)
{
    const QString line = QStringLiteral("0|22|22|1|0|1|1|0|1|#FF0000|7|3|0|1|0|1|0|");
    // Starts as true, so the reading has to clear it itself.
    bool repaired = true;
    const RouteOptions o = ReadRouteOptions(line, kFresh, &repaired);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(o.speed, 3) << "a speed without a name in the list is kept";
    EXPECT_TRUE(o.car);
    EXPECT_EQ(RouteOptionsLine(o), line);
    EXPECT_FALSE(RouteOptionsLine(o).endsWith(QStringLiteral("||")));
}

TEST(RouteOptionsLineTest, TravelModeAndDriveByFields)
{
    struct Case
    {
        const char *mode, *driveBy;
        int travelMode, rideTag;
        const char *writtenDriveBy;
    } cases[] = {
        {"0", "0", 0, 0, "0"}, // drive by motorbike
        {"0", "1", 0, 1, "1"}, // drive by car
        {"1", "1", 1, 2, "0"}, // walking stores motorbike, whatever the buttons showed
        {"2", "1", 2, 3, "0"}, // cycling alike
        {"5", "0", 2, 3, "0"}, // any other mode is cycling
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The closing bar gives an empty last piece, so joining the pieces again restores it.
        QStringList fields = kFresh.split(u'|');
        fields[7] = QLatin1String(c.mode);
        fields[8] = QLatin1String(c.driveBy);
        const RouteOptions o = ReadRouteOptions(fields.join(u'|'), kFresh);
        EXPECT_EQ(o.travelMode, c.travelMode);
        EXPECT_EQ(RideTag(o), c.rideTag);
        EXPECT_EQ(RouteOptionsLine(o).split(u'|')[8], QLatin1String(c.writtenDriveBy));
    }
    EXPECT_EQ(RideGlyph(3), QStringLiteral("Image6"));
}

TEST(RouteOptionsLineTest, ALineThatCannotBeReadIsRepairedFromTheFreshOne)
{
    for (const char *line : {"0|22|22|1|0|1|1|0|1|#FF0000|7|3|", // 12 fields
                             "0|22|22|1|0|1|1|0|1|#FF0000|7|x|0|1|0|1|0|", "0|22|22|1|0|1|1|0|1|#FF0000|y|3|0|1|0|1|0|",
                             ""}) {
        SCOPED_TRACE(line);
        bool repaired = false;
        const RouteOptions o = ReadRouteOptions(QLatin1String(line), kFresh, &repaired);
        EXPECT_TRUE(repaired);
        // One bad field discards the whole line: the readable colour #FF0000 is not kept either.
        EXPECT_EQ(RouteOptionsLine(o), kFresh);
    }
}

TEST(RouteOptionsLineTest, EveryPointLosesItsAvoidFlags)
{
    const struct
    {
        // The hundreds and thousands go and the rest stays: 1105 becomes 5, 7 stays 7.
        int type, without;
    } cases[] = {{100, 0}, {1000, 0}, {1100, 0}, {1002, 2}, {1105, 5}, {7, 7}};
    TListView points;
    for (const auto &c : cases)
        points.Add().Caption = QStringLiteral("500000|5200000|Stop|%1|").arg(c.type);
    points.Add().Caption = QStringLiteral("not a point");
    DropAvoidFlags(points);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(points.Items(i).Caption, QStringLiteral("500000|5200000|Stop|%1|").arg(cases[i].without));
    // Index 6 follows the six cases; a caption without fields must come through unchanged.
    EXPECT_EQ(points.Items(6).Caption, QStringLiteral("not a point"));
}

} // namespace
