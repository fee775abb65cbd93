// OziExplorer routes, handheld routes, tracks and waypoint files: written and
// read back, opened through the file dispatch and saved through Save, with
// Cancel, bad files, and GPSBabel as the peer in both directions.
#include "FurtherFormatsFixture.h"
#include "OziExplorerFiles.h"

#include "PointLine.h"

#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds OziExplorer files from fixed headers and small line helpers, reads them into point lists
// and compares the captions, and in the other direction compares written bytes with expected
// lines. The files put latitude before longitude in decimal degrees, while point lines put
// longitude first in units of 1/100000 degree. Reading goes through a format row or through Open,
// saving through Write or the menu's Save. The modified flags, the cancel tag and the default
// locale outlive a single call, so tests that touch them set them anew. For the comparison with
// GPSBabel both sides are turned into the same "lat lon name" texts.
const QByteArray kRouteHeader = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                                "R,0,TOUR,,\r\n";
// Six lines come before the first point of a track, against five in a route and four in a waypoint
// file.
const QByteArray kTrackHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
    "Reserved 3\r\n0,2,255,Track,0,0,2,8421376\r\n0\r\n";
const QByteArray kWaypointHeader =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";

// Nine fields follow the longitude. They let the reader find the coordinates from the end of the
// line, so a name may hold commas without quotes. The number n fills two fields, and the name goes
// in unescaped.
QByteArray RoutePoint(int n, const QByteArray &name, const QByteArray &lat, const QByteArray &lon)
{
    return "W,0," + QByteArray::number(n) + "," + QByteArray::number(n) + "," + name + "," + lat + "," + lon +
           ",,0,1,3,0,65535,,0,0\r\n";
}

// The date and time arrive as one text with its own comma and so fill two fields; passing ","
// leaves both empty.
QByteArray TrackPoint(const QByteArray &lat, const QByteArray &lon, const QByteArray &dateTime,
                      const QByteArray &day = "45000.5")
{
    return lat + "," + lon + ",0,-777," + day + "," + dateTime + "\r\n";
}

class Ozi : public FurtherFormats
{
};

TEST_F(Ozi, ARouteIsWrittenAndReadBack)
{
    // The second point has a comma in its name and the type 1102. The comma must survive the round
    // trip, the type cannot, as the route file has no place for it.
    Document({"720000|4610000|Start|0|", "730000|4620000|Pass, top|1102|", "-740000|-4630000|End|2|"});
    const QString path = folder.filePath("alps.rte");
    ASSERT_TRUE(formats->Write(FileFormatRow(".rte"), path));
    const QStringList lines = QString::fromLatin1(ReadBytes(path)).split("\r\n");
    // Five header lines, three points and the empty text after the final line break make nine.
    ASSERT_EQ(lines.size(), 9);
    // The route's name is the file's base name in capitals: "alps.rte" gives ALPS.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1",
                                            "Reserved 2", "R,0,ALPS,,"}));
    EXPECT_EQ(lines[5], "W,0,1,1,Start,46.10000,7.20000,,0,1,3,0,65535,,0,0");
    EXPECT_TRUE(lines[6].startsWith("W,0,2,2,Pass, top,"));
    EXPECT_TRUE(lines[7].startsWith("W,0,3,3,End,-46.30000,-7.40000,"));
    EXPECT_EQ(lines[8], "");

    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // The type 1102 comes back as 0, and the last point has its 2 from its position.
    EXPECT_EQ(
        read.ListView1.Captions(),
        (QStringList{"720000|4610000|Start|0|", "730000|4620000|Pass, top|0|", "-740000|-4630000|End|2|"}));
    EXPECT_EQ(read.ListView2.Captions(), (QStringList{"Start", "Pass, top", "End"}));
    EXPECT_EQ(read.ListView2.Items(2).ImageIndex, 2);
    // Reading into a form also fills its notes list, one row for each point.
    EXPECT_EQ(read.ListViewNotes.Count(), 3);
    EXPECT_FALSE(files->CheckSize);
}

TEST_F(Ozi, RouteLines)
{
    // A small "w", a plus sign and leading zeros are accepted: "+046.5,007.25" gives 4650000 and
    // 725000. In the short lines the one that closes the file is not read, so Top is the last
    // point and gets the 2. Lines that lack a coordinate are skipped without ending the route, and
    // the type 2 goes to the last point that was really added.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"header only", kRouteHeader, {}},
        // Without the nine fields after the longitude the name ends at its first ",".
        {"short lines",
         kRouteHeader + "w,1,,1,Hut,+046.5,007.25,x\r\nW,1,,2,Top,46,7\r\nW,1,,3,Never,1,1\r\n",
         {"725000|4650000|Hut|0|", "700000|4600000|Top|2|"}},
        {"unnamed and entities",
         kRouteHeader + RoutePoint(1, "", "1", "2") + RoutePoint(2, "B&amp;B|x", "3", "4"),
         {"200000|100000|WayPoint|0|", "400000|300000|B&B_x|2|"}},
        {"no coordinates",
         kRouteHeader + "W,1\r\nW,1,2,3,Name\r\nW,1,2,3,Name,5\r\n" + RoutePoint(4, "Ok", "1", "2"),
         {"200000|100000|Ok|2|"}},
    };
    for (const auto &c : cases) {
        TListView L1, L2;
        // A header without points is still a successful reading with an empty list.
        EXPECT_TRUE(formats->Read(FileFormatRow(".rte"), File("r.rte", c.bytes), &L1, &L2, nullptr))
            << c.name;
        EXPECT_EQ(L1.Captions(), c.lines) << c.name;
    }
}

TEST_F(Ozi, HandheldRoutesKeepTheirTypesAndLeaveTheDocumentAlone)
{
    // The types are chosen for what the last field of a handheld line makes of them: 1 and 1106
    // are written as 1, while 1102 and 3 are written as 0.
    const QStringList document{"100000|5000000|A|1102|", "200000|5100000|B, b|1|", "300000|5200000|C|1106|",
                               "400000|5300000|D|3|"};
    Document(document);
    // An image that differs from the plain 0 shows whether writing touches the document's rows; it
    // must still be 2 afterwards.
    doc.ListView1.Items(0).ImageIndex = 2;
    const QString path = folder.filePath("tour.rt2");
    ASSERT_TRUE(formats->Write(FileFormatRow(".rt2"), path));
    EXPECT_EQ(ReadBytes(path), "H1,OziExplorer CE Route2 File Version 1.0\r\nH2,WGS 84\r\nH3,TOUR,,65535\r\n"
                               "W,A,50.00000,1.00000,0\r\nW,B, b,51.00000,2.00000,1\r\n"
                               "W,C,52.00000,3.00000,1\r\nW,D,53.00000,4.00000,0\r\n");
    EXPECT_EQ(doc.ListView1.Captions(), document);
    EXPECT_EQ(doc.ListView1.Items(0).ImageIndex, 2);
    // Writing the file directly must not mark the document as modified.
    EXPECT_EQ(state.DataGewijzigd, 0);

    TListView L1, L2;
    ASSERT_TRUE(formats->Read(FileFormatRow(".rt2"), path, &L1, &L2, nullptr));
    EXPECT_EQ(L2.Captions(), (QStringList{"A", "B, b", "C", "D"}));
    // The 0 or 1 of each line comes back with its point. There is no last-point rule here: D ends
    // the list and stays "0:0".
    EXPECT_EQ(Types(L1), (QStringList{"0:0", "1:0", "1:0", "0:0"}));

    ScriptedDialogs dialogs;
    // The header of an ordinary route does not pass for a handheld one, even though its point
    // lines also begin with "W,".
    dialogs.expectMessage("This file does not have a valid format!", 1);
    TListView none, noNames;
    EXPECT_FALSE(formats->Read(FileFormatRow(".rt2"),
                               File("x.rt2", kRouteHeader + RoutePoint(1, "A", "1", "2")), &none, &noNames,
                               nullptr));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(Ozi, TracksAreNamedByTheirDateAndTime)
{
    TListView L1, L2;
    // The date and time texts name a point as they stand; the day field
    // beside them (days since 30 December 1899) does not.
    const QString path = File("t.plt", kTrackHeader +
                                           TrackPoint("  52.1", " 4.5", "01-Jan-23, 12:00:00", "44927.5") +
                                           TrackPoint("52.2", "4.6", ",") + "52.3\r\n" +
                                           TrackPoint("52.4", "4.8", "01-Jan-23, 12:00:00", "0") +
                                           TrackPoint("-052.3", "+004.7", " 02-Jan-23, 08:15:00 ", " 44928.34375"));
    ASSERT_TRUE(Open(path, L1, L2, nullptr));
    EXPECT_EQ(
        L1.Captions(),
        (QStringList{"450000|5210000|01-Jan-23, 12:00:00|0|", "460000|5220000|WayPoint|0|",
                     "480000|5240000|01-Jan-23, 12:00:00|0|", "470000|-5230000|02-Jan-23, 08:15:00|2|"}));

    ScriptedDialogs dialogs;
    dialogs.expectMessage("This file does not have a valid format!", 1);
    TListView none, noNames;
    // A route header is refused here, so the ending of the file alone does not make it a track.
    EXPECT_FALSE(formats->Read(FileFormatRow(".plt"), File("x.plt", kRouteHeader), &none, &noNames, nullptr));
}

// A track file of more than 256 KiB is read a piece at a time as its whole
// text would be: a short point line that ends a piece still counts its
// distance to the text's end in the next piece (only fewer than 10
// characters after a line's start end the points), and a route's file kind
// may stand beyond its first piece.
TEST_F(Ozi, ALargeFileReadsAsItsWholeText)
{
    // This is 262144 bytes and has to equal the reader's piece size, or the lines placed below
    // would no longer meet the edge between two pieces.
    constexpr qsizetype kPiece = 1 << 18;
    QByteArray track = kTrackHeader;
    int points = 0;
    // Stopping 100 bytes early leaves room for the last point of about 40 bytes and still a filler
    // line of positive length.
    for (; track.size() < kPiece - 100; ++points)
        track += TrackPoint("1.5", "2.5", "01-Jan-23, " + QByteArray::number(points));
    // A line that is no point fills up to the short point line, which ends
    // the first piece.
    track += QByteArray(kPiece - 8 - track.size() - 2, 'x') + "\r\n" + "1,2,,a\r\n" + "x\r\n";
    TListView L1, L2;
    ASSERT_TRUE(Open(File("t.plt", track), L1, L2, nullptr));
    // The filler, its line break and the 8 bytes of "1,2,,a" with its line break end exactly at
    // the piece's edge. With the 3 bytes after it the short line has 11 characters to the end of
    // the text, enough to count as a point; measured only to the edge it would have 8 and be lost.
    ASSERT_EQ(L1.Count(), points + 1);
    EXPECT_EQ(L1.Items(points - 1).Caption, "250000|150000|01-Jan-23, " + QString::number(points - 1) + "|0|");
    // The short line lacks the fields before the date, so what follows the longitude, ",a", is the
    // name.
    EXPECT_EQ(L1.Items(points).Caption, "200000|100000|,a|2|");

    // The text starts without the version line that tells the file's kind. The points fill more
    // than two pieces before that line is added, so it stands in the third.
    QByteArray route = "R,0,TOUR,,\r\n";
    for (int n = 1; route.size() < 2 * kPiece; ++n)
        route += RoutePoint(n, "P", "1.5", "2.5");
    route += "OziExplorer Route File Version 1.0\r\n";
    TListView R1, R2;
    ASSERT_TRUE(formats->Read(FileFormatRow(".rte"), File("r.rte", route), &R1, &R2, nullptr));
    // Each point line follows a line break, the first one that of the "R" line, so this count
    // equals the number of points.
    EXPECT_EQ(R1.Count(), route.count("\r\nW,"));
}

TEST_F(Ozi, TrackPointNamesAreTheFilesOwnTextInEveryLocale)
{
    // Two points as OziExplorer writes them on a French computer: the month
    // in the date text is French, in Windows-1252.
    const QString path =
        File("fr.plt", kTrackHeader + "  47.466222,   3.747318,0, 1258.8,39307.3279977, 13-ao\xFBt-07, "
                                      "07:52:19\r\n"
                                      "  47.466150,   3.747233,0, 1236.5,39307.3281134, 13-ao\xFBt-07, "
                                      "07:52:28\r\n");
    // A default-made QLocale is a copy of the current default, kept here to put it back after the
    // loop.
    const QLocale before;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Code that parsed or formatted dates by the default locale would give other names for the
        // same bytes from one round to the next.
        QLocale::setDefault(locale);
        TListView L1, L2;
        ASSERT_TRUE(Open(path, L1, L2, nullptr));
        // The byte \xFB is the u with circumflex in Windows-1252. The month must stay as the file
        // spells it, whatever the language of the program.
        EXPECT_EQ(L2.Captions(), (QStringList{"13-ao\u00fbt-07, 07:52:19", "13-ao\u00fbt-07, 07:52:28"}));
    }
    QLocale::setDefault(before);
}

TEST_F(Ozi, WaypointFilesOpenThroughTheWaypointEnding)
{
    // The eleventh field is the description and is joined to the name with "; ". In the fourth
    // record the "x" stands one field further on and must not show up. Blank lines and the record
    // without a longitude are skipped, and a name of only a blank becomes "WayPoint".
    const QString path =
        File("w.wpt", kWaypointHeader + "1,Hotel,52.5,4.25,,0,1,3,0,65535,Late check-in,0,0\r\n\r\n   \r\n"
                                        "2,Short,1\r\n3, ,-1.5,-2.5\r\n4,A|b &amp; c,1,2,,,,,,,,x\r\n");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"425000|5250000|Hotel; Late check-in|0|", "-250000|-150000|WayPoint|0|",
                           "200000|100000|A_b & c|0|"}));
    EXPECT_EQ(Types(read.ListView1), (QStringList{"0:0", "0:0", "0:0"})) << "no last-point rule";
    // Waypoints leave this set, unlike the route read earlier, which leaves it false.
    EXPECT_TRUE(files->CheckSize);

    // Without the OziExplorer line it is a PCX5 file, here one without records.
    ScriptedDialogs dialogs;
    dialogs.expectMessage("or it does not contain any useful data!", 1);
    TListView L1, L2;
    EXPECT_FALSE(Open(File("p.wpt", "H  SOFTWARE NAME & VERSION\r\n"), L1, L2, nullptr));
}

TEST_F(Ozi, CancelAfterThreeRecordsKeepsThemAndEndsTheOpening)
{
    // The hook below captures this by reference, so changing it later changes when the hook
    // cancels.
    int cancelAt = 3;
    // Called with the number of records read so far; at the third it raises the same tag that a
    // cancelled import has.
    formats->frame().afterRecord = [&](int read) {
        if (read == cancelAt)
            state.StopImport.Tag = 1;
    };
    QByteArray route = kRouteHeader, track = kTrackHeader;
    for (int i = 1; i <= 5; ++i) {
        route += RoutePoint(i, "P" + QByteArray::number(i), "50." + QByteArray::number(i), "4");
        track += TrackPoint("50." + QByteArray::number(i), "4", "d,t");
    }
    for (const auto &[name, bytes] : {std::pair{"c.rte", route}, std::pair{"c.plt", track}}) {
        TListView L1, L2;
        // A cancelled opening returns false, just like a refused one, but the list keeps what was
        // read.
        EXPECT_FALSE(Open(File(name, bytes), L1, L2, nullptr)) << name; // no Navigon reader's message
        // The last-point rule still runs after a cancel: the third point ends the shortened list
        // and gets the 2.
        EXPECT_EQ(Types(L1), (QStringList{"0:0", "0:0", "2:2"})) << name;
        EXPECT_EQ(L2.Items(2).ImageIndex, 2) << name;
        // The dispatch must tell a cancel from "not an OziExplorer route", or it would hand the
        // file to the Navigon reader next.
        EXPECT_EQ(services.Formats->calls.filter("ImportNavigonRTE").size(), 0);
    }
    // The next reading starts uncancelled.
    cancelAt = 0;
    TListView L1, L2;
    EXPECT_TRUE(Open(folder.filePath("c.rte"), L1, L2, nullptr));
    EXPECT_EQ(L1.Count(), 5);
}

TEST_F(Ozi, AFileOfAnotherKindFallsThroughOrIsRefused)
{
    // Each file has an ending that OziExplorer uses but no usable header: plain text, nothing at
    // all, bytes that are no text, and the bare program name in small letters.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"n.rte", "Route\r\n", "valid format"}, // refused by the Navigon reader, whose turn it is
        {"e.rte", "", "valid format"},
        {"b.rt2", QByteArray("\0\xff\x01", 3), "valid format"},
        {"b.plt", "oziexplorer", "valid format"},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message, 1);
        TFormMaps read{2};
        EXPECT_FALSE(Open(File(c.name, c.bytes), read.ListView1, read.ListView2, &read)) << c.name;
        EXPECT_EQ(read.ListView1.Count(), 0) << c.name;
    }
}

TEST_F(Ozi, ScratchListsLeaveTheDocumentUnmodified)
{
    const QString route = File("s.rte", kRouteHeader + RoutePoint(1, "A", "1", "2"));
    const QString track = File("s.plt", kTrackHeader + TrackPoint("1", "2", "d,t"));
    for (const QString &path : {route, track}) {
        // The second half of each round sets this to 1, so the next round has to start by clearing
        // it.
        state.DataGewijzigd = 0;
        TListView L1, L2;
        // No form is passed, so the lists count as scratch space. The same file opened into a form
        // below does set the flag.
        ASSERT_TRUE(Open(path, L1, L2, nullptr));
        EXPECT_EQ(state.DataGewijzigd, 0) << path.toStdString();
        TFormMaps read{2};
        ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
        EXPECT_EQ(state.DataGewijzigd, 1) << path.toStdString();
    }
}

TEST_F(Ozi, SaveWritesTheRouteAndAFailedWriteKeepsTheOldFile)
{
    const QString base = folder.filePath("trip");
    state.SetDocumentName(doc, base, ".rte");
    QStringList lines;
    // A point line takes about 59 bytes, so 200 of them need some 11800 bytes, well over the limit
    // of 4096 set below. With a few points the write would fit and not fail.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("%1|5000000|Point %1|0|").arg(100000 + i);
    Document(lines);
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    WriteBytes(base + ".rte", "old");
    {
        // Holds only inside this block, so that the second Save, with the same document, can
        // succeed.
        FileSizeLimit full(4096);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to save the file:", 1);
        services.RouteFiles->M_File_SaveClick(nullptr);
    }
    EXPECT_EQ(ReadBytes(base + ".rte"), "old");
    // After the failure the tab must still count as modified, otherwise the user could close it
    // and lose the changes.
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    // The folder may hold just the old file; a partly written file left beside it would fail this
    // check.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{"trip.rte"});

    services.RouteFiles->M_File_SaveClick(nullptr);
    // The first 34 characters are the version line without its line break.
    EXPECT_TRUE(ReadBytes(base + ".rte").startsWith(kRouteHeader.left(34)));
    EXPECT_TRUE(ReadBytes(base + ".rte").contains("R,0,TRIP,,\r\nW,0,1,1,Point 100000,50.00000,1.00000,"));
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0);
}

TEST_F(Ozi, AWriteIntoALockedFolderFails)
{
    Document({"100000|5000000|A|0|"});
    const QString locked = folder.filePath("locked");
    QDir().mkpath(locked);
    const QString old = locked + "/old.rte";
    WriteBytes(old, "old");
    LockedFolder lock(locked);
    // Where a folder cannot be locked the writes would succeed, so there is nothing to test.
    if (!lock.done())
        GTEST_SKIP() << "this file system cannot lock a folder";
    // Replacing an existing file and creating a new one both have to fail, with the old bytes kept
    // and no extra file in the folder.
    EXPECT_FALSE(formats->Write(FileFormatRow(".rte"), old));
    EXPECT_FALSE(formats->Write(FileFormatRow(".rt2"), locked + "/new.rt2"));
    EXPECT_EQ(ReadBytes(old), "old");
    EXPECT_EQ(FolderEntries(locked), QStringList{"old.rte"});
}

// --- GPSBabel as the peer ---------------------------------------------------

// "lat lon name" of unicsv lines (No,Latitude,Longitude,Name,...).
QStringList BabelPoints(const QStringList &unicsv)
{
    QStringList points;
    // The first line holds the column names and is passed over.
    for (const QString &line : unicsv.mid(1)) {
        // Splits at every comma, quoted or not, so a name with a comma would be cut short. The
        // routes compared through this helper have none.
        const QStringList f = line.trimmed().split(',');
        if (f.size() >= 4)
            points << QStringLiteral("%1 %2 %3")
                          .arg(f[1].toDouble(), 0, 'f', 5)
                          .arg(f[2].toDouble(), 0, 'f', 5)
                          .arg(QString(f[3]).remove('"'));
    }
    return points;
}

// "lat lon name" of point lines.
QStringList OurPoints(const TListView &L1)
{
    QStringList points;
    for (int i = 0; i < L1.Count(); ++i) {
        TPointLine p;
        ReadPointLine(L1.Items(i).Caption, &p);
        // Dividing the stored integers by 100000 and printing five decimals gives the same text as
        // the other helper: 4610000 becomes "46.10000".
        points << QStringLiteral("%1 %2 %3")
                      .arg(p.Lat.toInt() / 1e5, 0, 'f', 5)
                      .arg(p.Lon.toInt() / 1e5, 0, 'f', 5)
                      .arg(p.Name);
    }
    return points;
}

TEST_F(Ozi, GpsBabelReadsOurRoute)
{
    // The values check the last decimal and both signs: -4620001 must arrive as -46.20001, and
    // 89999 as 0.89999 rather than 0.9.
    Document({"720000|4610000|Start|0|", "-7312345|-4620001|Caf\u00e9|0|", "12345678|89999|End|2|"});
    const QString path = folder.filePath("ours.rte");
    ASSERT_TRUE(formats->Write(FileFormatRow(".rte"), path));
    // "-F -" sends the result to standard output, where it is split into lines.
    const QStringList babel =
        Babel({"-r", "-i", "ozi", "-f", path, "-o", "unicsv", "-F", "-"}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(BabelPoints(babel), OurPoints(doc.ListView1));
}

TEST_F(Ozi, WeReadWhatGpsBabelWrites)
{
    const QString gpx =
        File("in.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">"
                       "<wpt lat=\"52.12345\" lon=\"4.54321\"><name>Hotel</name>"
                       "<desc>Late check-in</desc></wpt>"
                       "<wpt lat=\"-33.5\" lon=\"-70.25\"><name>Camp</name></wpt>"
                       "<rte><name>A</name><rtept lat=\"46.1\" lon=\"7.2\"><name>Start</name></rtept>"
                       "<rtept lat=\"46.2\" lon=\"7.3\"><name>Top</name></rtept></rte>"
                       "<rte><name>B</name><rtept lat=\"46.3\" lon=\"-7.4\"><name>End</name></rtept>"
                       "</rte><trk><name>T</name><trkseg>"
                       "<trkpt lat=\"46.1\" lon=\"7.2\"><time>2023-01-01T12:00:00Z</time></trkpt>"
                       "<trkpt lat=\"46.11\" lon=\"7.21\"></trkpt>"
                       "<trkpt lat=\"-46.12\" lon=\"-7.22\"></trkpt></trkseg></trk></gpx>");
    // Each case turns the one GPX file into another kind of file; the digit after the colon is the
    // type the point should get. The second waypoint has no description of its own, but GPSBabel
    // repeats the name in that field, so it reads as "Camp; Camp".
    const struct
    {
        const char *kind, *file;
        QStringList points;
    } cases[] = {
        // Several routes become one list; the last point is a destination.
        {"-r", "b.rte", {"46.10000 7.20000 Start:0", "46.20000 7.30000 Top:0", "46.30000 -7.40000 End:2"}},
        // GPSBabel leaves the date and time empty: unnamed points.
        {"-t",
         "b.plt",
         {"46.10000 7.20000 WayPoint:0", "46.11000 7.21000 WayPoint:0", "-46.12000 -7.22000 WayPoint:2"}},
        // The description follows the name; no last-point rule.
        {"-w", "b.wpt", {"52.12345 4.54321 Hotel; Late check-in:0", "-33.50000 -70.25000 Camp; Camp:0"}},
    };
    for (const auto &c : cases) {
        const QString out = folder.filePath(c.file);
        Babel({c.kind, "-i", "gpx", "-f", gpx, "-o", "ozi", "-F", out});
        TListView L1, L2;
        ASSERT_TRUE(Open(out, L1, L2, nullptr)) << c.file;
        QStringList points = OurPoints(L1);
        for (int i = 0; i < points.size(); ++i)
            points[i] += ':' + L1.Items(i).Caption.section('|', 3, 3);
        EXPECT_EQ(points, c.points) << c.file;
    }
}

} // namespace
