// PCX5 waypoint and track files and "#tms-marker" point lists, opened through
// the file dispatch.
#include "FurtherFormatsFixture.h"

#include "ScriptedDialogs.h"
#include "Settings.h"

#include <gtest/gtest.h>

namespace {

// A line of values, each padded to the width of its column.
QByteArray Columns(const QByteArray &kind, const QList<QByteArray> &values)
{
    // The widths belong to the number, latitude, longitude, date, time and altitude. Column titles
    // and records go through the same padding, so each value starts under its title; a value
    // longer than its width would push the rest out of place.
    static const int widths[] = {7, 12, 13, 10, 9, 6};
    QByteArray line = kind + "  ";
    for (int i = 0; i < values.size(); ++i)
        line += i < 6 ? values[i].leftJustified(widths[i], ' ') : values[i];
    return line + "\r\n";
}

const QByteArray kHeader = "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\nH  R DATUM\r\nM  G WGS 84\r\n";
const QByteArray kWaypointColumns =
    Columns("H", {"IDNT", "LATITUDE", "LONGITUDE", "DATE", "TIME", "ALT", "DESCRIPTION", "PROXIMITY"});
// Latitude takes 12 characters and longitude 13 after the three of the line's kind, which
// PcxTrackPoint has to match for its values to stand under these titles.
const QByteArray kTrackColumns = "H  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track points\r\n";

QByteArray Waypoint(const QByteArray &lat, const QByteArray &lon, const QByteArray &description)
{
    return Columns("W", {"001", lat, lon, "01-JAN-99", "00:00:00", "-9999", description});
}

QByteArray PcxTrackPoint(const QByteArray &lat, const QByteArray &lon)
{
    return "T  " + lat.leftJustified(12, ' ') + lon.leftJustified(13, ' ') + "01-JAN-99 00:00:00 -9999\r\n";
}

class Pcx : public FurtherFormats
{
};

TEST_F(Pcx, WaypointsAreNamedByTheirDescriptions)
{
    // The coordinates are cut, not rounded: 38.8761158 gives 3887611. Of the 52 characters in the
    // second description two blanks and 39 letters fall within the first 41. The track point at
    // the end must not appear in a waypoint file.
    const QString path = File(
        "w.wpt", kHeader + kWaypointColumns + Waypoint("N38.8761158", "W077.0343018", "WASHINGTON MONUMENT") +
                     Waypoint("S33.5", "E+007.25", QByteArray("  ") + QByteArray(50, 'x')) +
                     Waypoint("N1.0", "E2.0", "") + PcxTrackPoint("N5", "E5"));
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // The description is cut to 41 characters before its blanks go.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"-7703430|3887611|WASHINGTON MONUMENT|0|",
                           "725000|-3350000|" + QString(39, 'x') + "|0|", "200000|100000|WayPoint|2|"}));
    EXPECT_EQ(Types(read.ListView1), (QStringList{"0:0", "0:0", "2:2"}));
    EXPECT_TRUE(files->CheckSize);
}

TEST_F(Pcx, TrackPointsGetTheDefaultName)
{
    TListView L1, L2;
    // Here the roles are reversed: the "W" line is passed over and only "T" lines become points.
    ASSERT_TRUE(
        Open(File("t.trk", kHeader + kTrackColumns + PcxTrackPoint("N38.5", "W077.25") +
                               Waypoint("N1", "E1", "not a track point") + PcxTrackPoint("N38.6", "W077.5")),
             L1, L2, nullptr));
    EXPECT_EQ(L1.Captions(), (QStringList{"-7725000|3850000|WayPoint|0|", "-7750000|3860000|WayPoint|2|"}));
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "3");
}

TEST_F(Pcx, TheLayoutWithTabsAndDegreesAndMinutesOpens)
{
    // As GPS utilities write PCX5 (GPSBabel's "pcx" sample): an "F" column
    // line, tabs between the values, degrees and minutes.
    const QByteArray header = "H  SOFTWARE NAME & VERSION\nI  GPSU 4.20\t01 REGISTERED\nS Units=N,M\n\n"
                              "H R DATUM\nM E               WGS 84\t100\t 0.0000000E+00\t 0.0000000E+00\t0\t0\t0\n\n"
                              "H  COORDINATE SYSTEM\nU  LAT LON DM\n\n";
    // The degree sign is the two bytes \xC2\xB0. The literals are split after it because the
    // digits that follow would otherwise be read as part of the hex escape.
    const QString path =
        File("gpsu.wpt", header + "F\tID----\tLatitude    \tLongitude    \tT\tO \tComment\n"
                                  "W\tGCEBB  \tN35\xC2\xB0" "58.3220'\tW087\xC2\xB0" "08.0820'\tI\tE \tMountain Bike Heaven\n"
                                  "W\tGC1A37 \tS36\xC2\xB0" "05.4410'\tE086\xC2\xB0" "40.7730'\tI\tE \t\n"
                                  "W\tGC1C2B \tN35.5\tE5\xC2\xB0" "30'36\"\tI\tE \tDegrees & seconds\n");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // 35 degrees 58.3220 minutes is 35.97203, so 3597203; 5 degrees 30 minutes 36 seconds is 5.51,
    // so 551000. West and south turn negative. The second point has no comment and takes its ID as
    // its name.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"-8713470|3597203|Mountain Bike Heaven|0|", "8667955|-3609068|GC1A37|0|",
                           "551000|3550000|Degrees & seconds|2|"}));
    // The track file of that layout: its "T" lines.
    TListView L1, L2;
    ASSERT_TRUE(Open(File("gpsu.trk", header + "F\tLatitude\tLongitude\tAltitude\n"
                                               "T\tN35\xC2\xB0" "58.3220'\tW087\xC2\xB0" "08.0820'\t100\n"
                                               "W\tX\tN1\tE1\tnot a track point\n"
                                               "T\tN35\xC2\xB0" "58.5'\tW087\xC2\xB0" "08.5'\t101\n"),
                     L1, L2, nullptr));
    // 87 degrees 8.5 minutes is 87.1416667, which is cut to 8714166 and made negative for west.
    EXPECT_EQ(L1.Captions(), (QStringList{"-8713470|3597203|WayPoint|0|", "-8714166|3597500|WayPoint|2|"}));
}

TEST_F(Pcx, FilesThatAreNoPcx5AreRefused)
{
    const QByteArray m21 = "This file does not have a valid format!";
    const QByteArray m22 = "or it does not contain any useful data!";
    // The two messages mark two stages: the first means that the file was not recognised, the
    // second that its header was accepted but no point came out. A "W" line without a longitude
    // column belongs to the second kind.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QByteArray message;
    } cases[] = {
        // The marker after the fourth character: tested as PCX5.
        {"marker late", "    #tms-marker\r\n1.5,2.5,A\r\n", m21},
        {"header late", "           H  SOFTWARE NAME & VERSION\r\nW  1\r\n", m21},
        {"no records", kHeader + kWaypointColumns, m22},
        {"no longitude column", kHeader + "H  IDNT   LATITUDE\r\nW  001    N1\r\n", m22},
        {"binary", QByteArray("\0\xff\x01\x02", 4), m21},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString::fromLatin1(c.message), 1);
        TListView L1, L2;
        EXPECT_FALSE(Open(File("x.wpt", c.bytes), L1, L2, nullptr)) << c.name;
        EXPECT_EQ(L1.Count(), 0) << c.name;
    }
}

TEST_F(Pcx, MarkerListsKeepCommasInNamesAndSkipBadLines)
{
    // The marker matches in any letter case and after one blank. Each line is longitude, latitude
    // and name, split only at the first two commas, so the rest stays in the name. Lines that do
    // not start with two numbers are skipped, the title line among them. An empty name stays empty
    // here instead of becoming "WayPoint".
    const QString path =
        File("m.wpt", " #TMS-marker list\r\n\r\nName,lon,lat\r\n+007.5,46.25,Inn, rooms & food\r\n"
                      "-1.5,-2.5,\r\n3.5 without commas\r\n-x,1,1\r\n4.5,5.5,Last|one\r\n");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView1.Captions(), (QStringList{"750000|4625000|Inn, rooms & food|0|",
                                                      "-150000|-250000||0|", "450000|550000|Last_one|2|"}));

    // Only bad lines: nothing is read, and the user is told.
    ScriptedDialogs dialogs;
    // The marker itself is good, so this is the message about missing data and not the one about
    // the format.
    dialogs.expectMessage("or it does not contain any useful data!", 1);
    TListView L1, L2;
    EXPECT_FALSE(Open(File("bad.wpt", "#tms-marker\r\n1.5 2.5 A\r\n"), L1, L2, nullptr));
    EXPECT_EQ(L1.Count(), 0);
}

} // namespace
