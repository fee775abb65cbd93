// The track text of a KML text: the track test and the line strings read as
// "(lat,lon)" points, and the cut of a track text into its points.
#include "KmlTrackText.h"

#include <gtest/gtest.h>

namespace {

TEST(KmlTrackText, ATrackIsAPlainPlacemarkWithALineStringOrAGxTrack)
{
    const struct
    {
        const char *kml;
        bool track;
    } cases[] = {
        {"<Placemark><LineString><coordinates>4,52</coordinates></LineString></Placemark>", true},
        {"<PLACEMARK><name>a</name></PLACEMARK><Placemark><LINESTRING></Placemark>", true},
        // A placemark tag with attributes does not count here.
        {"<Placemark id=\"r\"><LineString><coordinates>4,52</coordinates></LineString></Placemark>", false},
        {"<Placemark><Point><coordinates>4,52</coordinates></Point></Placemark>", false},
        {"<Placemark><LineString>", false}, // no close tag
        {"<gx:Track><when>x</when><gx:coord>4 52 0</gx:coord></gx:Track>", true},
        {"<gx:coord>4 52 0</gx:coord><gx:Track></gx:Track>", false},
        {"<Placemark><name>Caf\xC3\xA9 \xE2\x82\xAC</name><LineString></Placemark>", true},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kml);
        EXPECT_EQ(CheckForTracks(QString::fromUtf8(c.kml)), c.track);
        // The file's bytes give the same answer as its text.
        EXPECT_EQ(CheckForTracksUtf8(QByteArrayView(c.kml)), c.track);
    }
}

TEST(KmlTrackText, LineStringsBecomeTrackText)
{
    const struct
    {
        const char *kml, *track;
    } cases[] = {
        {"<Placemark id=\"r\"><LineString><coordinates>4.1,52.1,0 "
         "4.2,52.2,0</coordinates></LineString></Placemark>",
         "(52.1,4.1),(52.2,4.2)"},
        // Points after the line string do not matter.
        {"<Placemark><LineString><coordinates>4.1,52.1</coordinates></LineString></Placemark>"
         "<Placemark><Point><coordinates>5,53</coordinates></Point></Placemark>",
         "(52.1,4.1)"},
        // Point placemarks before it are passed over; two line strings follow each other.
        {"<Placemark><Point><coordinates>5,53</coordinates></Point></Placemark>"
         "<Placemark><LineString><coordinates>4.1,52.1</coordinates></LineString></Placemark>"
         "<Placemark><LineString><coordinates>4.3,52.3</coordinates></LineString></Placemark>",
         "(52.1,4.1),(52.3,4.3)"},
        // One tuple a line, with and without tabs.
        {"<Placemark><LineString><coordinates>\r\n\t\t4.1,52.1,0\r\n4.2,52.2,0\n\t</coordinates></LineString>"
         "</Placemark>",
         "(52.1,4.1),(52.2,4.2)"},
        // A tuple without a comma is all latitude.
        {"<Placemark><LineString><coordinates>4.1</coordinates></LineString></Placemark>", "(4.1,)"},
        {"<Placemark><LineString></LineString></Placemark>", ""},
        {"<Placemark><Point><coordinates>5,53</coordinates></Point></Placemark>", ""},
        {"<Placemark><LineString><coordinates>4,52</coordinates></LineString>", ""},
        // Tags in any case; other text in tags and between tuples is passed over.
        {"<kml><PlaceMark><name>a<b</name><lineString><COORDINATES> 4.1,52.1 \t 4.2,52.2 "
         "</Coordinates></lineString></placemark>",
         "(52.1,4.1),(52.2,4.2)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kml);
        EXPECT_EQ(GPXTracksVanKML(c.kml), c.track);
    }
}

TEST(KmlTrackText, ATrackTextIsCutIntoItsPoints)
{
    EXPECT_EQ(TrackTextPoints("(52.1,4.1),(52.2, 4.2)_(52.3,4.3)"),
              QStringList({"52.1,4.1", "52.2, 4.2", "52.3,4.3"}));
    EXPECT_EQ(TrackTextPoints("(52.1,4.1)"), QStringList{"52.1,4.1"});
    EXPECT_TRUE(TrackTextPoints("").isEmpty());
}

} // namespace
