// The track text as GPX track points and KML coordinates: repeated points,
// legs, the sampling of long tracks, malformed pairs and the UTC time.
#include "TrackText.h"
#include "FormatsServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "TestFiles.h"
#include "UtcClock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Fixes the current time for the length of a test, so that the stamps written into the GPX text
// can be compared with literal strings.
class TrackTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 11:05:07 at two hours east of Greenwich is 09:05:07 UTC.
        SetUtcClock([] { return QDateTime(QDate(2026, 2, 3), QTime(11, 5, 7), QTimeZone(7200)); });
    }
    void TearDown() override { SetUtcClock({}); }
};

// Builds the expected text of one GPX point, latitude first. The time in it is the fixture's fixed
// clock in UTC, so it matches only while that clock is set. The line break belongs to the front of
// the point, which lets cases join several with a plus.
QString Point(const char *lat, const char *lon)
{
    return QStringLiteral(
               "\r\n<trkpt lat=\"%1\" lon=\"%2\"><ele>0.000000</ele><time>2026-02-03T09:05:07Z</time>"
               "</trkpt>")
        .arg(QLatin1String(lat), QLatin1String(lon));
}

// Moves each point 0.00001 degree north of the last, so no two neighbours are equal at five
// decimals and none is dropped as a repeat. The latitude also tells which point was written.
QString Track(int points)
{
    QString text;
    for (int i = 0; i < points; ++i)
        text += QStringLiteral("%1(%2, 4.5)").arg(i ? "," : "").arg(50 + i / 100000.0, 0, 'f', 5);
    return text;
}

TEST_F(TrackTextTest, TimesAreUtc)
{
    EXPECT_EQ(GpxTimeStamp(), "2026-02-03T09:05:07Z");
    // One hour west of Greenwich, 23:59:59 is 00:59:59 UTC on the next day, so day, month and year
    // roll over with the hour.
    EXPECT_EQ(GpxTimeStamp(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone(-3600))),
              "2026-01-01T00:59:59Z");
}

TEST_F(TrackTextTest, PointsOfTheTrackText)
{
    struct Case
    {
        const char *track;
        QString gpx;
        const char *kml;
    } cases[] = {
        {"", QString(), ""},
        {"(52.1, 4.3)", Point("52.10000", "4.30000"), "4.30000,52.10000,0 "},
        {"(52.1, 4.3),(52.2,4.4)", Point("52.10000", "4.30000") + Point("52.20000", "4.40000"),
         "4.30000,52.10000,0 4.40000,52.20000,0 "},
        // Repeated points are written once.
        {"(1, 2),(1, 2),(1, 2),(3, 4),(3, 4)", Point("1.00000", "2.00000") + Point("3.00000", "4.00000"),
         "2.00000,1.00000,0 4.00000,3.00000,0 "},
        // Legs of the page's separated form; decimals beyond five are cut.
        {"(1, 2),(3, 4)_(5.123456, -6.5)",
         Point("1.00000", "2.00000") + Point("3.00000", "4.00000") + Point("5.12345", "-6.50000"),
         "2.00000,1.00000,0 4.00000,3.00000,0 -6.50000,5.12345,0 "},
        // Pairs that are no coordinates are left out.
        {"(1,2),(x<y,3)", Point("1.00000", "2.00000"), "2.00000,1.00000,0 "},
        {"(91, 2),(1, 2),(1, 181),(1e1, 2),(, ),(1, 2\"><x)", Point("1.00000", "2.00000"),
         "2.00000,1.00000,0 "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertTracks(c.track, false), c.gpx) << c.track;
        EXPECT_EQ(ConvertTracks(c.track, true), c.kml) << c.track;
    }
}

TEST_F(TrackTextTest, LongTracksAreSampledEvenlyWithTheirEnds)
{
    // 10000 points are thinned to every second one, indices 0 to 9998, which makes 5000, and the
    // end point 9999 is added: 5001. With 25000 every third is kept, 0 to 24999, which already
    // includes the end: 8334.
    struct Case
    {
        int points, written;
    } cases[] = {{9999, 9999}, {10000, 5001}, {25000, 8334}};
    for (const Case &c : cases) {
        const QString kml = ConvertTracks(Track(c.points), true);
        const QStringList written = kml.split(u' ', Qt::SkipEmptyParts);
        // This has to stop the test on a mismatch, because first() and last() may not be called on
        // an empty list.
        ASSERT_EQ(written.size(), c.written) << c.points;
        EXPECT_EQ(written.first(), "4.50000,50.00000,0") << c.points;
        EXPECT_EQ(written.last(),
                  QStringLiteral("4.50000,%1,0").arg(50 + (c.points - 1) / 100000.0, 0, 'f', 5))
            << c.points;
    }
}

TEST_F(TrackTextTest, TheServiceConvertsTheDocumentsTrack)
{
    FormVexaState state;
    Services services;
    FormatsServices formats(state, services);
    // The service call takes no track text; it reads the track from the shared state.
    state.GPXTracks = "(52.1, 4.3)";
    EXPECT_EQ(formats.ConvertTracks(false), Point("52.10000", "4.30000"));
    EXPECT_EQ(formats.ConvertTracks(true), "4.30000,52.10000,0 ");
}

} // namespace
