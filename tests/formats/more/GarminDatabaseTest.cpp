// The databases of Garmin's desktop planners: files GPSBabel writes in the
// three versions read as GPSBabel reads them, the kind choice, the list
// window, the main-waypoints question, the reference order of waypoints, a
// hand-made ".mps", cancel, and every cut-short file.
#include "FurtherFormatsFixture.h"
#include "GarminDatabase.h"

#include "ImportDialogs.h"

#include "Settings.h"

#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns small GPX bodies into databases with GPSBabel and checks that the program's reader gives
// the same points, then takes that reader through its windows, a cancel and damaged input. The
// free helpers build GPX text or raw ".mps" records, and the fixture's Gdb runs GPSBabel on that
// text and returns the path of the database. Tests compare the list captions either with fixed
// strings or with GPSBabel's own CSV of the same file. Where a window or message is expected, a
// ScriptedDialogs object is set up before the call that opens it, because it supplies the answer.
QByteArray Gpx(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
           body + "</gpx>";
}

// The tag makes the same text serve as a waypoint ("wpt") or a route point ("rtept"). Names go in
// unescaped, so a test must not use XML characters such as "&" or "<". Six decimals are finer than
// the five a list caption holds.
QByteArray Waypoint(const QByteArray &name, double lat, double lon, const QByteArray &tag = "wpt")
{
    return "<" + tag + " lat=\"" + QByteArray::number(lat, 'f', 6) + "\" lon=\"" + QByteArray::number(lon, 'f', 6) +
           "\"><name>" + name + "</name></" + tag + ">";
}

// Elevation and time come together or not at all, so a track made with false has points that carry
// a position and nothing else.
QByteArray TrackPoint(double lat, double lon, bool elevation)
{
    return "<trkpt lat=\"" + QByteArray::number(lat, 'f', 6) + "\" lon=\"" + QByteArray::number(lon, 'f', 6) +
           "\">" + (elevation ? "<ele>120.5</ele><time>2024-05-01T10:00:00Z</time>" : "") + "</trkpt>";
}

// Point i lies at lat + 0.01 i and 6 + 0.02 i degrees, so different start latitudes keep tracks
// apart. With lat 50, the first point is at 50, 6 and the second at 50.01, 6.02.
QByteArray Track(const QByteArray &name, int points, bool elevation, double lat = 45)
{
    QByteArray track = "<trk><name>" + name + "</name><trkseg>";
    for (int i = 0; i < points; ++i)
        track += TrackPoint(lat + i * 0.01, 6 + i * 0.02, elevation);
    return track + "</trkseg></trk>";
}

// A point as GPSBabel reports it, or as we read it.
struct Place
{
    QString name;
    double lat, lon;
};

// Has GPSBabel print the database as CSV on standard output and finds the columns by their header
// names, since the columns present depend on the data. An empty flag gives the waypoints, "-r" the
// route points and "-t" the track points. The split is at plain commas, so test names must not
// hold one.
std::vector<Place> BabelPlaces(const QString &kindFlag, const QString &file)
{
    QStringList arguments{"-i", "gdb", "-f", file, "-o", "unicsv", "-F", "-"};
    if (!kindFlag.isEmpty())
        arguments.prepend(kindFlag);
    const QStringList lines = Babel(arguments).split('\n', Qt::SkipEmptyParts);
    std::vector<Place> places;
    if (lines.isEmpty())
        return places;
    const QStringList header = lines[0].trimmed().split(',');
    const qsizetype lat = header.indexOf("Latitude"), lon = header.indexOf("Longitude"),
                    name = header.indexOf("Name");
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.trimmed().split(',');
        if (fields.size() < header.size())
            continue;
        // Mirrors what the reader puts in its captions, so that both sides compare equal: a point
        // without a name is "WayPoint", and "|", which separates the caption's fields, becomes
        // "_".
        QString shown = name < 0 ? QStringLiteral("WayPoint") : fields[name];
        shown.remove('"').replace('|', '_');
        places.push_back({shown, fields[lat].toDouble(), fields[lon].toDouble()});
    }
    return places;
}

// A caption is longitude, latitude, name and type, with the degrees in hundred-thousandths:
// "430000|5030001|C|0|" becomes C at latitude 50.30001 and longitude 4.3.
std::vector<Place> Places(const TListView &L1)
{
    std::vector<Place> places;
    for (int i = 0; i < L1.Count(); ++i) {
        const QStringList f = L1.Items(i).Caption.split('|');
        places.push_back({f[2], f[1].toDouble() / 1e5, f[0].toDouble() / 1e5});
    }
    return places;
}

void ExpectSamePlaces(const std::vector<Place> &ours, const std::vector<Place> &theirs, const std::string &what)
{
    // The sizes must agree before the loop indexes both lists, and an empty pair is refused
    // because it would pass without comparing a single point. These ASSERTs leave this helper
    // only; the calling test goes on.
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    ASSERT_FALSE(ours.empty()) << what;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].name, theirs[i].name) << what << " #" << i;
        // Three steps of the caption's last digit are allowed. The two programs use slightly
        // different angle units and a caption keeps five decimals, so exact equality is out of
        // reach.
        EXPECT_NEAR(ours[i].lat, theirs[i].lat, 3e-5) << what << " #" << i;
        EXPECT_NEAR(ours[i].lon, theirs[i].lon, 3e-5) << what << " #" << i;
    }
}

// The route files with a Ctrl key the test holds.
class CtrlRouteFiles : public RouteFilesServices
{
public:
    using RouteFilesServices::RouteFilesServices;
    // Stands in for the keyboard: a test sets it to true before opening a file, and it is off
    // unless set.
    bool ctrl = false;
    bool ImportCtrlHeld() override { return ctrl; }
};

// A little-endian int32 as bytes.
QByteArray Int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The length counts the data alone, without the type byte. Record('D', "l" and a NUL) is 02 00 00
// 00, then 'D', then the two data bytes: seven bytes in all.
QByteArray Record(char type, const QByteArray &data)
{
    return Int32(qint32(data.size())) + type + data;
}

class Database : public FurtherFormats
{
protected:
    // Not owned here: the object belongs to services.RouteFiles, and this pointer keeps its real
    // type so that a test can reach the ctrl switch.
    CtrlRouteFiles *ctrlFiles = nullptr;

    void SetUp() override
    {
        // The base class sets up first, and its route files are then replaced. Both raw pointers
        // are taken before the move, which empties r but leaves the object at the same address.
        // Without the new value in files, the base class would go on using the object just
        // replaced.
        FurtherFormats::SetUp();
        auto r = std::make_unique<CtrlRouteFiles>(state, services);
        ctrlFiles = r.get();
        files = r.get();
        services.RouteFiles.replace(std::move(r));
    }

    // GPSBabel's database of the GPX body, in that version.
    QString Gdb(int version, const QByteArray &body, const QString &name = "t.gdb")
    {
        // The GPX source gets the database's name plus ".gpx", so several databases made in one
        // test do not overwrite each other's sources as long as their names differ.
        const QString gpx = File(name + ".gpx", Gpx(body));
        const QString gdb = folder.filePath(name);
        Babel({"-i", "gpx", "-f", gpx, "-o", "gdb,ver=" + QString::number(version), "-F", gdb});
        EXPECT_TRUE(QFileInfo::exists(gdb));
        return gdb;
    }
    bool Read(const QString &path, const QString &kind, const QString &name, TListView &L1, TListView &L2)
    {
        return ReadGarmin(path, kind, name, L1, L2);
    }
    // Answers the list window with the name, checking the names it shows.
    void PickFromList(ScriptedDialogs &dialogs, const QString &title, const QStringList &shown,
                      const QString &pick)
    {
        // The handler runs later, when the window opens and PickFromList has already returned. It
        // therefore captures its arguments by copy; references to them would dangle by then.
        dialogs.expectModal("FormImportTracksGDB", [=](QObject *dialog) {
            auto *form = static_cast<TFormImportTracksGDB *>(dialog);
            EXPECT_EQ(form->windowTitle(), title);
            QStringList names;
            for (int i = 0; i < form->ListBox1->count(); ++i)
                names << form->ListBox1->item(i)->text();
            EXPECT_EQ(names, shown);
            // The row is looked up by name rather than given as a number, so a test stays readable
            // when the list is sorted. A name that is not shown gives row -1, which selects
            // nothing.
            form->ListBox1->setCurrentRow(int(names.indexOf(pick)));
            form->Button1->click();
            return form->result();
        });
    }
};

TEST_F(Database, GpsBabelFilesOfEveryVersionReadAsGpsBabelReadsThem)
{
    // The names and places are chosen for their edges: a letter outside ASCII, a "|" inside a
    // name, a point near the pole, southern and western values, and the position 0, 0, which must
    // not be taken for a missing point.
    const QByteArray waypoints = Waypoint("Alpha", 51.5, 4.5) + Waypoint("B\xC3\xA8ta|x", -33.25, -70.125) +
                                 Waypoint("North", 89.5, 85.75) + Waypoint("Zero", 0, 0);
    const QByteArray route = "<rte><name>Tour</name>" + Waypoint("R1", 46.1, 7.2, "rtept") +
                             Waypoint("R2", 46.2, 7.3, "rtept") + Waypoint("R3", -46.3, -7.4, "rtept") +
                             "</rte>";
    // One track has elevation and time and the other has neither, so both shapes of track point
    // are read in each version.
    const QByteArray tracks = Track("Climb", 40, true) + Track("Bare", 25, false, -12);
    for (int version : {1, 2, 3}) {
        const std::string v = "version " + std::to_string(version);
        const QString onlyWaypoints = Gdb(version, waypoints, QStringLiteral("w%1.gdb").arg(version));
        TListView L1, L2;
        ASSERT_TRUE(Read(onlyWaypoints, "w", "", L1, L2)) << v;
        ExpectSamePlaces(Places(L1), BabelPlaces("", onlyWaypoints), v + " waypoints");
        EXPECT_EQ(Types(L1).last(), "2:2") << v;

        const QString all = Gdb(version, waypoints + route + tracks, QStringLiteral("a%1.gdb").arg(version));
        TListView R1, R2;
        ASSERT_TRUE(Read(all, "r", "Tour", R1, R2)) << v;
        ExpectSamePlaces(Places(R1), BabelPlaces("-r", all), v + " route");
        EXPECT_EQ(R2.Captions(), (QStringList{"R1", "R2", "R3"})) << v;

        // GPSBabel prints the points of both tracks as one list. Climb has 40 points and Bare 25,
        // so the list is split at 40 and each part is compared with the track read by name.
        std::vector<Place> babelTracks = BabelPlaces("-t", all);
        TListView T1, T2, B1, B2;
        ASSERT_TRUE(Read(all, "t", "Climb", T1, T2)) << v;
        ASSERT_TRUE(Read(all, "t", "Bare", B1, B2)) << v;
        ExpectSamePlaces(Places(T1), {babelTracks.begin(), babelTracks.begin() + 40}, v + " track");
        ExpectSamePlaces(Places(B1), {babelTracks.begin() + 40, babelTracks.end()}, v + " bare track");
    }
}

TEST_F(Database, TheSignatureMustMatchTheEnding)
{
    const QByteArray gdb = ReadBytes(Gdb(1, Waypoint("A", 1, 2)));
    QByteArray mpsSigned = gdb;
    // Only the first five bytes change, so the rest is still a proper database. One file then has
    // the ".mps" signature under a ".gdb" name and the other the reverse, and both must be refused
    // with the lists left empty.
    mpsSigned.replace(0, 5, "MsRcd");
    for (const auto &[name, bytes] : {std::pair{"d.gdb", mpsSigned}, std::pair{"f.mps", gdb}}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", 1);
        TListView L1, L2;
        EXPECT_FALSE(Open(File(name, bytes), L1, L2, nullptr)) << name;
        EXPECT_EQ(L1.Count(), 0);
    }
}

TEST_F(Database, AFileOfTracksOnlyOpensTheSortedTrackList)
{
    const QString path = Gdb(3, Track("b", 3, true) + Track("c", 4, true, 50) + Track("a", 5, true));
    ScriptedDialogs dialogs;
    PickFromList(dialogs, "Route tracks", {"a", "b", "c"}, "c");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView1.Count(), 4);
    // Track c starts at 50 degrees. A file unit read with the program's slightly larger unit gives
    // about 50.0000151 degrees, and the caption drops the fraction: 5000001. At 6 degrees the
    // excess is too small to show.
    EXPECT_TRUE(read.ListView1.Items(0).Caption.startsWith("600000|5000001|WayPoint|0|"));
    EXPECT_EQ(Types(read.ListView1).last(), "2:2");
    EXPECT_EQ(state.GeselecteerdeTracks, "c");
}

TEST_F(Database, TheStoredChoiceSkipsTheChoiceWindowUnlessCtrlIsHeld)
{
    const QString path = Gdb(2, Waypoint("W", 1, 2) + "<rte><name>Way</name>" + Waypoint("P", 3, 4, "rtept") +
                                    Waypoint("Q", 5, 6, "rtept") + "</rte>");
    // With the value 2 the program goes straight to the routes. The list window still opens, even
    // though there is a single route to pick.
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    {
        ScriptedDialogs dialogs;
        PickFromList(dialogs, "Route", {"Way"}, "Way");
        TListView L1, L2;
        ASSERT_TRUE(Open(path, L1, L2, nullptr));
        EXPECT_EQ(L2.Captions(), (QStringList{"P", "Q"}));
    }
    // With Ctrl held the choice window must come although the setting is still 2. The stored
    // choice is then preselected in it, and RadioButton7 is disabled for this database, which has
    // no track.
    ctrlFiles->ctrl = true;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormImportGPX", [&](QObject *dialog) {
        auto *form = static_cast<TFormImportGPX *>(dialog);
        EXPECT_TRUE(form->RadioButton6->isChecked());
        EXPECT_FALSE(form->RadioButton7->isEnabled());
        form->RadioButton5->setChecked(true);
        form->Button1->click();
        return form->result();
    });
    TListView L1, L2;
    ASSERT_TRUE(Open(path, L1, L2, nullptr));
    // W is missing because no route refers to it: once a file has routes, the waypoints read are
    // those the routes use.
    EXPECT_EQ(L2.Captions(), (QStringList{"P", "Q"})) << "the route's waypoints in its order";
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "0");
}

TEST_F(Database, OverTheLimitAsksForTheMainWaypointsOnly)
{
    QByteArray body;
    // No line
    for (int i = 1; i <= 300; ++i)
        body += Waypoint(i % 60 == 0 ? "Main " + QByteArray::number(i) : QByteArray::number(i), 50 + i * 0.001, 4);
    // Multiples of 60 get a name with letters, the other 295 a bare number. Answering Yes keeps
    // the five lettered names, and answering No for the same file keeps all 300.
    const QString path = Gdb(3, body);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("This file contains over 250 waypoints.", MsgBox::IdYes);
    TListView L1, L2;
    ASSERT_TRUE(Open(path, L1, L2, nullptr));
    EXPECT_EQ(L2.Captions(), (QStringList{"Main 60", "Main 120", "Main 180", "Main 240", "Main 300"}));

    ScriptedDialogs no;
    no.expectMessage("This file contains over 250 waypoints.", MsgBox::IdNo);
    TListView all, allNames;
    ASSERT_TRUE(Open(path, all, allNames, nullptr));
    EXPECT_EQ(all.Count(), 300);
}

TEST_F(Database, WaypointsComeInTheOrderTheRoutesReferenceThem)
{
    // The route goes C, A, C, so C comes twice and B, which no route uses, does not come at all.
    // The last entry has type 2 as the end of the list.
    const QString path = Gdb(3, Waypoint("A", 50.1, 4.1) + Waypoint("B", 50.2, 4.2) + Waypoint("C", 50.3, 4.3) +
                                    "<rte><name>Loop</name>" + Waypoint("C", 50.3, 4.3, "rtept") +
                                    Waypoint("A", 50.1, 4.1, "rtept") + Waypoint("C", 50.3, 4.3, "rtept") +
                                    "</rte>");
    TListView L1, L2;
    ASSERT_TRUE(Read(path, "w", "", L1, L2));
    // GPSBabel's unit is 180 / 2^31 degree, a little smaller than ours.
    EXPECT_EQ(L1.Captions(),
              (QStringList{"430000|5030001|C|0|", "410000|5010001|A|0|", "430000|5030001|C|2|"}));
}

// A hand-made ".mps": waypoints A to D, the route "First" through C and A,
// the route "Second" to D.
QByteArray Mps()
{
    // Uses the program's own unit, 180 / 2147483000 degree, so the positions come back without the
    // extra step seen with GPSBabel's files: 50.1 degrees is 597716101.67 units, stored as
    // 597716102 and read as 5010000.
    const auto units = [](double degrees) { return Int32(qint32(std::lround(degrees / 8.381905700766898e-08))); };
    const auto waypoint = [&](const QByteArray &name, double lat, double lon) {
        return Record('W', name + '\0' + QByteArray(4, '\0') + '\0' + QByteArray(22, '\0') + units(lat) +
                               units(lon) + QByteArray(30, '\0'));
    };
    const auto routePoint = [&](const QByteArray &name, double lat, double lon, bool last) {
        // A point that is not the last goes on with a 1, its position and 20 zero bytes; the last
        // one ends with a 0 and a byte 01. The number of padding bytes matters, since the next
        // point starts right after them.
        QByteArray point = name + '\0' + QByteArray(4, '\0') + '\0' + QByteArray(41, '\0');
        if (last)
            return point + Int32(0) + '\x01';
        return point + Int32(1) + units(lat) + units(lon) + '\0' + '\0' + QByteArray(18, '\0');
    };
    const auto route = [&](const QByteArray &name, const QByteArray &points, int count) {
        return Record('R', name + '\0' + QByteArray(20, '\0') + Int32(count) + points);
    };
    // The literals that hold a NUL are given with their length, because QByteArray would otherwise
    // stop at the NUL and the text would lose its terminator.
    return QByteArray("MsRcd\0", 6) + Record('D', QByteArray("l\0", 2)) + Record('A', QByteArray("x\0", 2)) +
           waypoint("A", 50.1, 4.1) + waypoint("B", 50.2, 4.2) + waypoint("C", 50.3, 4.3) +
           waypoint("D", 50.4, 4.4) +
           route("First", routePoint("C", 50.3, 4.3, false) + routePoint("A", 50.1, 4.1, true), 2) +
           route("Second", routePoint("D", 50.4, 4.4, true), 1);
}

TEST_F(Database, PickingARouteOfAnMpsGivesTheReferencedWaypoints)
{
    const QString path = File("hand.mps", Mps());
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    ScriptedDialogs dialogs;
    PickFromList(dialogs, "Route", {"First", "Second"}, "First");
    TListView L1, L2;
    ASSERT_TRUE(Open(path, L1, L2, nullptr));
    // The route picked does not narrow the result: D, used by "Second" alone, is there too. B is
    // left out because neither route refers to it.
    EXPECT_EQ(L1.Captions(),
              (QStringList{"430000|5030000|C|0|", "410000|5010000|A|0|", "440000|5040000|D|2|"}));
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "0");
}

TEST_F(Database, CancelKeepsThePointsRead)
{
    const QString path = Gdb(3, Track("T", 10, true));
    // The hook gets the number of records read so far and sets the stop flag at the third, as a
    // cancel during reading would. Read then returns false, but the three points stay and the
    // third is still closed with type 2.
    formats->frame().afterRecord = [&](int read) {
        if (read == 3)
            state.StopImport.Tag = 1;
    };
    TListView L1, L2;
    EXPECT_FALSE(Read(path, "t", "T", L1, L2));
    EXPECT_EQ(Types(L1), (QStringList{"0:0", "0:0", "2:2"}));
}

TEST_F(Database, ACutShortFileOpensItsPointsBeforeTheCutAndSaysSo)
{
    const QString whole = Gdb(3, Waypoint("Alpha", 1, 2) + Waypoint("Bravo", 3, 4) + Waypoint("Charlie", 5, 6));
    const QByteArray bytes = ReadBytes(whole);
    // The whole file opens without a word.
    ASSERT_TRUE(ReadGarmin(whole, "w", "", doc.ListView1, doc.ListView2, &doc));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    // The search includes the NUL behind the name, eight bytes together, and the cut falls ten
    // bytes from the name's start. Charlie's record thus has its name but not its position, and
    // the point must not be listed.
    const QString cut = File("cut.gdb", bytes.left(bytes.indexOf(QByteArray("Charlie\0", 8)) + 10));
    TFormMaps other{2};
    ScriptedDialogs dialogs;
    dialogs.expectMessage("is damaged or incomplete", MsgBox::IdOk);
    ASSERT_TRUE(ReadGarmin(cut, "w", "", other.ListView1, other.ListView2, &other));
    EXPECT_EQ(other.ListView2.Captions(), (QStringList{"Alpha", "Bravo"}));
    EXPECT_TRUE(dialogs.messagesShown().value(0).contains("The 2 points before the damage"));
    // A database opens as a new document: Save does not write over it.
    EXPECT_FALSE(dialogs.messagesShown().value(0).contains("Saving over"));
}

TEST_F(Database, EveryCutShortFileEndsWithAMessageOrThePointsBeforeTheCut)
{
    const QString whole = Gdb(3, Waypoint("A", 1, 2) + Waypoint("B", 3, 4) + "<rte><name>R</name>" +
                                     Waypoint("A", 1, 2, "rtept") + Waypoint("B", 3, 4, "rtept") + "</rte>" +
                                     Track("T", 4, true));
    const QByteArray bytes = ReadBytes(whole);
    ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(MsgBox::IdOk);
    // Cuts at each length from 0 to one byte short of the whole, and reads each piece as
    // waypoints, route and track. That covers cuts in the signature, inside a length field and
    // between records.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        const QString cut = File("cut.gdb", bytes.left(size));
        for (const auto &[kind, name] : {std::pair{"w", ""}, std::pair{"r", "R"}, std::pair{"t", "T"}}) {
            TListView L1, L2;
            // One ScriptedDialogs serves the whole loop and its list of messages keeps growing, so
            // the count is taken before each read. A read that fails must add exactly one message.
            const int shown = int(dialogs.messagesShown().size());
            const bool read = Read(cut, kind, name, L1, L2);
            EXPECT_TRUE(read || dialogs.messagesShown().size() == shown + 1) << size << kind;
            // Four is the largest of the three kinds, the points of track T; waypoints and route
            // have two each. More would mean that damaged bytes were taken for points.
            EXPECT_LE(L1.Count(), 4) << size << kind;
            EXPECT_EQ(L1.Count(), L2.Count());
        }
    }
}

} // namespace
