// Reading GPX files: the choice of the kind, routes and tracks, the points,
// names and notes, thinning, the parts a document keeps, real spellings of
// other programs, GPSBabel's files and the merge of all routes into one.
#include "GpxReader.h"
#include "GpxText.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the reader's questions as a test says, and records them.
class ScriptUi : public GpxImportUi
{
public:
    // What CtrlHeld reports; a test sets it before the read to act out a held Ctrl key.
    bool ctrl = false;
    // The kind chosen in the import choice; none: Cancel.
    enum { None, Favourites, RoutePoints, TrackPoints } answer = None;
    // The name picked; empty: Cancel. oneRoute: "Open all and create one route".
    QString pick;
    // Takes precedence over pick: PickContainer then sets CreateOneRTE and leaves both selected
    // names untouched.
    bool oneRoute = false;
    // Sets the stop mark at this count.
    int stopAt = 0;

    // One entry for each question put to the user, so an empty list shows that the reader chose
    // the kind by itself. Entries pile up over several reads unless a test clears them.
    QList<TGpxKindChoice> asked;
    QStringList pickers; // caption: names, and " +all" when offered
    int shown = 0, closed = 0;

    bool CtrlHeld() override { return ctrl; }
    // The three flags are overwritten together, so the answer None leaves them all false, which is
    // how Cancel looks to the reader.
    void AskImportKind(FormVexaState &s, const TGpxKindChoice &choice) override
    {
        asked += choice;
        s.ImportFavorites = answer == Favourites;
        s.ImportRoutePoints = answer == RoutePoints;
        s.ImportTrackPoints = answer == TrackPoints;
    }
    // The same name goes into the track and the route selection, so a test needs just one pick
    // whichever of the two the reader asks for. An empty pick leaves both empty, as Cancel does.
    void PickContainer(FormVexaState &s, const QString &caption, const QStringList &names,
                       bool offerAll) override
    {
        pickers += caption + ": " + names.join(", ") + (offerAll ? " +all" : "");
        if (oneRoute)
            s.CreateOneRTE = 1;
        else
            s.GeselecteerdeTracks = s.GeselecteerdeRoute = pick;
    }
    void ProgressShow() override { ++shown; }
    void ProgressCount(int count) override
    {
        if (stopAt && count >= stopAt)
            stopMark = 1;
    }
    void ProgressClose() override { ++closed; }
    int stopMark = 0;
};

// Wraps the body in a GPX 1.1 document with CRLF line ends. The body goes in as it is, so a caller
// must escape it itself. The creator holds an entity on purpose: the reader has to show it as
// "Test & Co".
QByteArray Gpx(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<gpx version=\"1.1\" creator=\"Test &amp; Co\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n" +
           body + "\r\n</gpx>\r\n";
}

// Writes coordinates with five decimals, the resolution of the point lines, so 52.0 comes back as
// exactly 5200000. The name is not escaped, and it is filled in last so that a percent sign
// followed by a digit in it is not taken for a placeholder.
QByteArray Wpt(const char *name, double lat = 52.0, double lon = 4.0)
{
    return QStringLiteral("<wpt lat=\"%1\" lon=\"%2\"><name>%3</name></wpt>\r\n")
        .arg(lat, 0, 'f', 5)
        .arg(lon, 0, 'f', 5)
        .arg(QString::fromUtf8(name))
        .toUtf8();
}

QByteArray Rte(const char *name, const QList<QByteArray> &points)
{
    QByteArray out = QByteArray("<rte><name>") + name + "</name>\r\n";
    for (const QByteArray &point : points)
        out += point;
    return out + "</rte>\r\n";
}

// Whatever is given as inside lands after the name and before the closing tag; the tests put
// extensions there. It is appended outside the format string, so percent signs in it do no harm.
QByteArray Rtept(const char *name, double lat = 52.0, double lon = 4.0, const QByteArray &inside = {})
{
    return QStringLiteral("<rtept lat=\"%1\" lon=\"%2\"><name>%3</name>")
               .arg(lat, 0, 'f', 5)
               .arg(lon, 0, 'f', 5)
               .arg(QString::fromUtf8(name))
               .toUtf8() +
           inside + "</rtept>\r\n";
}

// A track of `points` points along a meridian, over `legs` steps of 0.001
// degree (111 m each).
QByteArray Trk(const char *name, int points, int legs = 1)
{
    // The step is an integer division, so dense tracks have runs of points at the same place. With
    // 3000 points and 384 legs, points 0 to 7 lie at 50.000, point 8 gives 3072 / 2999 = 1 and
    // lies at 50.001, and the last one gives 384 and lies at 50.384. A single point is handled
    // apart to avoid dividing by zero.
    QByteArray out = QByteArray("<trk><name>") + name + "</name><trkseg>\r\n";
    for (int i = 0; i < points; ++i) {
        const double lat = 50.0 + 0.001 * (points > 1 ? (i * legs) / (points - 1) : 0);
        out += QStringLiteral("<trkpt lat=\"%1\" lon=\"4.00000\"><ele>1</ele></trkpt>\r\n")
                   .arg(lat, 0, 'f', 5)
                   .toUtf8();
    }
    return out + "</trkseg></trk>\r\n";
}

// Gives each test its own folder, state, document and scripted user. A reader holds on to state,
// openPart and ui, so what one read leaves there is still present at the next read within the same
// test.
class GpxRead : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    TFormMaps doc{1};
    bool openPart = false;
    ScriptUi ui;

    void SetUp() override
    {
        // Settings live outside the fixture, so the file is removed to keep a value written by an
        // earlier test from choosing the kind or the maximum here.
        QFile::remove(platform::Registry::DefaultFilePath());
        // A global that must end in a slash here; TearDown empties it again because the temporary
        // folder disappears with the fixture.
        PadDocCaption = folder.path() + "/";
    }
    void TearDown() override { PadDocCaption.clear(); }

    // A second call with the same name replaces the earlier file, so a test that needs two files
    // at once must name one of them.
    QString File(const QByteArray &bytes, const QString &name = "in.gpx")
    {
        WriteBytes(folder.path() + "/" + name, bytes);
        return folder.path() + "/" + name;
    }
    // Builds a new reader for each call but empties no list. A test that reads more than once has
    // to clear the lists or assign a new TFormMaps first, or it may count points of the earlier
    // read.
    bool Read(const QByteArray &bytes, bool doSelect = true, const QString &name = "in.gpx")
    {
        GpxReader reader(state, openPart, ui);
        ui.stopMark = 0;
        return reader.ImportGPX(File(bytes, name), doc.ListView1, doc.ListView2, &doc, doSelect);
    }
    // Each line is longitude, latitude, name and a mark, closed by separators, with the
    // coordinates in hundred-thousandths of a degree: lon 4 and lat 52 give "400000|5200000|a|0|".
    // The mark is 2 for a destination and 0 otherwise. Names and Notes run parallel to it, one row
    // for each point.
    QStringList Lines() const { return doc.ListView1.Captions(); }
    QStringList Names() const { return doc.ListView2.Captions(); }
    QStringList Notes() const { return doc.ListViewNotes.Captions(); }
};

TEST_F(GpxRead, OnlyATextThatStartsAsGpxIsRead)
{
    const QByteArray body = "<wpt lat=\"52\" lon=\"4\"><name>A</name></wpt></gpx>";
    struct Case
    {
        // The whole file, written without the Gpx helper because the text before the root tag is
        // what matters here. The limit of ten positions also holds for the XML declaration, as the
        // fourth case shows, while a leading comment may push the root tag further back.
        QByteArray text;
        bool read;
    } cases[] = {
        {"<gpx version=\"1.1\">" + body, true},
        {"         <gpx version=\"1.1\">" + body, true},   // at position 10
        {"          <gpx version=\"1.1\">" + body, false}, // at position 11
        {"          <?xml version=\"1.0\"?><gpx version=\"1.1\">" + body, false},
        {"<!-- made by hand -->\r\n<gpx\r\n version=\"1.1\">" + body, true},
        {"<kml><wpt lat=\"52\" lon=\"4\"/></kml>", false},
    };
    for (const Case &c : cases) {
        // The count below is compared with exactly 1 or 0, so points of the case before must be
        // gone.
        doc.ListView1.Clear();
        ScriptedDialogs dialogs;
        if (!c.read)
            dialogs.expectMessage("This file does not have a valid format!", MsgBox::IdOk);
        EXPECT_EQ(Read(c.text), c.read) << c.text.constData();
        EXPECT_EQ(doc.ListView1.Count(), c.read ? 1 : 0) << c.text.constData();
    }
    {
        ScriptedDialogs dialogs;
        // Valid GPX without a single point fails too, but with a message of its own.
        dialogs.expectMessage("or it does not contain any useful data", MsgBox::IdOk);
        EXPECT_FALSE(Read(Gpx("<metadata/>")));
    }
    {
        // A folder with the file's name exists but cannot be opened as a file, which forces the
        // open error.
        QDir().mkpath(folder.path() + "/folder.gpx");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to open the file:", MsgBox::IdOk);
        // Calls the reader directly, since Read would first try to write a file at that path.
        GpxReader reader(state, openPart, ui);
        EXPECT_FALSE(
            reader.ImportGPX(folder.path() + "/folder.gpx", doc.ListView1, doc.ListView2, &doc, true));
    }
}

TEST_F(GpxRead, TheKindIsChosenBySettingCtrlOrTheUser)
{
    // The first name read betrays the kind: "fav" for favourites, "rp" for route points, and
    // "WayPoint" for track points, which have no name here.
    const QByteArray W = Wpt("fav"), R = Rte("r", {Rtept("rp")}), T = Trk("t", 2);
    struct Case
    {
        const char *what;
        QByteArray body;
        // 1 takes favourites, 2 route points and 3 track points without a question, 0 asks. A kind
        // the file lacks makes the reader ask after all.
        int setting; // Options/OpenRouteTypeFromFile
        bool ctrl;
        bool doSelect;
        const char *asked; // enabled kinds and the preselected one, or "" for no question
        const char *read;  // the first name read, "" for nothing
    } cases[] = {
        {"waypoints only, whatever the setting", W, 2, false, true, "", "fav"},
        {"waypoints and a route, setting 2", W + R, 2, false, true, "", "rp"},
        {"Ctrl asks", W + R, 2, true, true, "FR>R", "fav"},
        {"setting 3 without tracks asks", W + R, 3, false, true, "FR>R", "fav"},
        {"setting 1", W + R + T, 1, false, true, "", "fav"},
        {"setting 3", W + R + T, 3, false, true, "", "WayPoint"},
        {"no route points: favourites preselected", W + T, 0, false, true, "FT>F", "fav"},
        {"without choosing: route points win", W + R + T, 0, false, false, "", "rp"},
        {"without choosing: then favourites", W + T, 0, false, false, "", "fav"},
    };
    for (const Case &c : cases) {
        // Starts each case from empty settings, so that only the one written next counts.
        QFile::remove(platform::Registry::DefaultFilePath());
        WriteMyProfileString("Options", "OpenRouteTypeFromFile", QString::number(c.setting));
        doc.ListView1.Clear();
        doc.ListView2.Clear();
        ui.asked.clear();
        ui.ctrl = c.ctrl;
        // Answers every question with favourites, which is why the cases that ask expect "fav"
        // even where route points were preselected.
        ui.answer = ScriptUi::Favourites;
        EXPECT_TRUE(Read(Gpx(c.body), c.doSelect)) << c.what;
        QString asked;
        // Builds strings such as "FR>R": the kinds offered, then the preselected one. The lookup
        // in "FRT" relies on the enum values running in the order favourites, route points, track
        // points. With no question the string stays empty.
        for (const TGpxKindChoice &choice : ui.asked)
            asked = QString(choice.favourites ? "F" : "") + (choice.routePoints ? "R" : "") +
                    (choice.trackPoints ? "T" : "") + ">" + "FRT"[int(choice.preselected)];
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(Names().value(0), c.read) << c.what;
        EXPECT_EQ(state.lblImportGPX.Tag, 2) << c.what;
    }
}

TEST_F(GpxRead, CancelledChoiceReadsNothingAndSperrungenOffersFavourites)
{
    // With this set, favourites are offered and preselected although the file has no waypoint at
    // all.
    state.DoSperrungen = 1;
    ui.answer = ScriptUi::None;
    EXPECT_FALSE(Read(Gpx(Rte("r", {Rtept("a")}) + Trk("t", 2))));
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_TRUE(ui.asked[0].favourites);
    EXPECT_EQ(ui.asked[0].preselected, TGpxKindChoice::Favourites);
    EXPECT_EQ(doc.ListView1.Count(), 0);
    // The creator must not reach the document before a kind is chosen, so a cancelled import
    // leaves the author empty.
    EXPECT_TRUE(doc.Auteur.Caption.isEmpty());
}

TEST_F(GpxRead, TheNavigatorsFavouritesAndTheLibraryAreReadWithoutAQuestion)
{
    // This setting would pick route points; the file name GarminFavs.gpx has to override it.
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    ASSERT_TRUE(Read(Gpx(Wpt("fav") + Rte("r", {Rtept("rp")})), true, "GarminFavs.gpx"));
    EXPECT_EQ(Names(), QStringList{"fav"});
    // The tag records the kind of the kept part: 1 for favourites, 2 for route points and 3 for
    // track points in the tests further down.
    EXPECT_EQ(doc.MemoGpxContent.Tag, 1);

    doc = TFormMaps(1);
    // Setting 0 would normally ask. With the library active the reader takes route points by
    // itself, as it does without choosing.
    state.LibActive = 1;
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "0");
    ASSERT_TRUE(Read(Gpx(Wpt("fav") + Rte("r", {Rtept("rp")}))));
    // Covers both reads above, as the list is not cleared between them.
    EXPECT_TRUE(ui.asked.isEmpty());
    EXPECT_EQ(Names(), QStringList{"rp"});
    // The library's preview keeps no part of the file.
    EXPECT_EQ(doc.MemoGpxContent.Tag, 0);
}

TEST_F(GpxRead, PointsNamesAndNotes)
{
    // Each waypoint brings one difficulty: too many decimals and a separator inside the name,
    // swapped attributes with both desc and cmt, a description without a name, and an element that
    // closes itself. The last one shows that the self-closed waypoint does not take the name of
    // its follower.
    const QByteArray file = Gpx("<metadata><desc>About this file</desc></metadata>\r\n"
                                "<wpt lat=\"52.123456789\" lon=\"-4.5\"><name>A|B &amp; C</name></wpt>\r\n"
                                "<wpt lon=\"5.0\" lat=\"51.0\"><name>Two\r\nlines</name><desc>the "
                                "desc</desc><cmt>the comment</cmt></wpt>\r\n"
                                "<wpt lat=\"50.0\" lon=\"6.0\"><desc>only a\r\ndesc</desc></wpt>\r\n"
                                "<wpt lat=\"49.0\" lon=\"7.0\"/>\r\n"
                                "<wpt lat=\"48.0\" lon=\"8.0\"><name>After</name></wpt>");
    ASSERT_TRUE(Read(file));
    // Surplus decimals are cut, not rounded: 52.123456789 gives 5212345. The bar in the name
    // becomes an underscore because it separates the fields of a line, and a line break becomes a
    // space. The last point gets mark 2 merely for being last.
    EXPECT_EQ(Lines(), (QStringList{"-450000|5212345|A_B & C|0|", "500000|5100000|Two lines|0|",
                                    "600000|5000000|WayPoint|0|", "700000|4900000|WayPoint|0|",
                                    "800000|4800000|After|2|"}));
    EXPECT_EQ(Names(), (QStringList{"A_B & C", "Two lines", "WayPoint", "WayPoint", "After"}));
    // The file's own description is no note of its first waypoint.
    EXPECT_EQ(Notes(), (QStringList{"", "the comment", "only a desc", "", ""}));
    EXPECT_EQ(doc.Auteur.Caption, "Test & Co");
    EXPECT_EQ(state.DataGewijzigd, 1);
    // The progress window must be closed as often as it was shown, or it would stay open after the
    // import.
    EXPECT_EQ(ui.shown, 1);
    EXPECT_EQ(ui.closed, 1);
}

// A leading number goes only when it equals the point's position. In the second case the 5 at
// position 2 is kept, and from there on the numbers stay, so "3 Home" keeps its own even though it
// fits. A name without a number does not have this effect: in the third case "3 Home" still
// becomes "Home".
TEST_F(GpxRead, NumberPrefixesThatCountThePointsGo)
{
    struct Case
    {
        QList<const char *> names;
        QStringList read;
    } cases[] = {
        {{"1 Start", "2 Lunch", "3 Home"}, {"Start", "Lunch", "Home"}},
        {{"1 Start", "5 Lunch", "3 Home"}, {"Start", "5 Lunch", "3 Home"}},
        {{"1 Start", "Lunch", "3 Home"}, {"Start", "Lunch", "Home"}},
    };
    for (const Case &c : cases) {
        doc = TFormMaps(1);
        QByteArray body;
        for (const char *name : c.names)
            body += Wpt(name);
        ASSERT_TRUE(Read(Gpx(body)));
        EXPECT_EQ(Names(), c.read) << c.names.first();
    }
}

TEST_F(GpxRead, ViaPointsAndTheLastPointAreDestinations)
{
    // The ViaPoint element is what makes b a destination; the rpt element in the next constant
    // must neither do that nor add a point of its own.
    const QByteArray via = "<extensions><trp:ViaPoint/></extensions>";
    const QByteArray shaping = "<extensions><gpxx:RoutePointExtension><gpxx:rpt lat=\"1\" lon=\"1\"/>"
                               "</gpxx:RoutePointExtension></extensions>";
    ASSERT_TRUE(Read(Gpx(Rte("r", {Rtept("a", 52, 4, via), Rtept("b", 52, 4, via + shaping),
                                   Rtept("c", 52, 4, shaping), Rtept("d")})),
                     false));
    // The first point keeps mark 0 despite its ViaPoint, b gets 2 through its own, c has only a
    // shaping point and stays 0, and d gets 2 as the end of the route.
    EXPECT_EQ(Lines(), (QStringList{"400000|5200000|a|0|", "400000|5200000|b|2|", "400000|5200000|c|0|",
                                    "400000|5200000|d|2|"}));
    // The icons in the second list must agree with the marks in the lines.
    QList<int> icons;
    for (int i = 0; i < doc.ListView2.Count(); ++i)
        icons += doc.ListView2.Items(i).ImageIndex;
    EXPECT_EQ(icons, (QList<int>{0, 2, 0, 2}));
}

TEST_F(GpxRead, TracksKeepAPointAKilometreWithinTheMaximum)
{
    struct Case
    {
        // Length and number of points vary separately. 384 legs of 111 m are 42.6 km and leave 42
        // points, 27 legs are 3 km and are raised to 5, and a track of 30 points over 42.6 km is
        // kept whole because it has fewer than 42.
        int points, legs; // legs of 111 m
        bool ctrl;
        // A null pointer leaves the setting unwritten, so the built-in maximum of 250 applies.
        const char *maxSetting;
        int kept;
    } cases[] = {
        {3000, 384, false, nullptr, 42}, // 42.6 km
        {100, 27, false, nullptr, 5},    // 3 km: at least 5
        {3000, 384, true, nullptr, 250}, // Ctrl: the maximum
        {3000, 384, true, "0", 250},     // a maximum below 1 counts as 250
        {3000, 384, true, "100", 100},   {30, 384, false, nullptr, 30},
    };
    for (const Case &c : cases) {
        QFile::remove(platform::Registry::DefaultFilePath());
        if (c.maxSetting)
            WriteMyProfileString("Options", "MaxWayPointsG", c.maxSetting);
        doc = TFormMaps(1);
        ui.ctrl = c.ctrl;
        // The answer is still None, so a question would cancel the read: a file with one kind must
        // not ask, not even with Ctrl held.
        ASSERT_TRUE(Read(Gpx(Trk("t", c.points, c.legs))));
        ASSERT_EQ(doc.ListView1.Count(), c.kept) << c.points << " " << c.legs;
        EXPECT_EQ(doc.ListViewNotes.Count(), c.kept);
        EXPECT_EQ(Lines().first(), "400000|5000000|WayPoint|0|");
        // Thinning has to keep both ends. Each leg adds 0.001 degree, or 100 units, so 384 legs
        // end at 5038400.
        EXPECT_EQ(Lines().last(), QString("400000|%1|WayPoint|2|").arg(5000000 + 100 * c.legs));
    }
    EXPECT_EQ(state.myTracksRead, 1);
}

TEST_F(GpxRead, LongRoutesAreThinnedToTheMaximum)
{
    QList<QByteArray> points;
    // The name is the point's index, so the names kept show directly which points survived.
    for (int i = 0; i < 1000; ++i)
        points += Rtept(QByteArray::number(i).constData(), 50.0 + i * 0.001);
    ASSERT_TRUE(Read(Gpx(Rte("long", points))));
    QStringList expected;
    // 1000 points against a maximum of 250 means every fourth one. 0 to 992 gives 249 points and
    // the end point 999 is the 250th, taking the place that 996 would have had.
    for (int i = 0; i <= 992; i += 4)
        expected += QString::number(i);
    expected += "999";
    EXPECT_EQ(Names(), expected);
}

TEST_F(GpxRead, CancelStopsWithThePointsReadSoFarUnthinned)
{
    // The stop mark is the main window's; the progress window sets it.
    struct StoppingUi : ScriptUi
    {
        // Has to be set before the import starts, because the second count writes through it.
        FormVexaState *state = nullptr;
        void ProgressCount(int count) override
        {
            // The next count comes 50 ms after the first.
            if (count == 1)
                QThread::msleep(60);
            else
                state->StopImport.Tag = 1;
        }
    } stopping;
    stopping.state = &state;
    // Needs a reader of its own, since Read passes the fixture's ui.
    GpxReader reader(state, openPart, stopping);
    EXPECT_FALSE(reader.ImportGPX(File(Gpx(Trk("t", 3000, 384))), doc.ListView1, doc.ListView2, &doc, true));
    // The first count outlasts the 50 ms, so the second one comes with the next point and sets the
    // mark, leaving just the point already added. Its mark is still 0: after a stop the end point
    // is not turned into a destination. The import reports false, yet the window is closed.
    EXPECT_EQ(Lines(), QStringList{"400000|5000000|WayPoint|0|"});
    EXPECT_EQ(stopping.shown, 1);
    EXPECT_EQ(stopping.closed, 1);
}

TEST_F(GpxRead, RoutesArePickedAndThePartIsKept)
{
    // The routes are deliberately out of alphabetical order, so the picker's list proves that file
    // order is kept. The picked route is neither the first nor the last.
    const QByteArray file =
        Gpx(Wpt("fav") + Rte("Second", {Rtept("s1"), Rtept("s2")}) +
            Rte("First", {Rtept("f1", 51), Rtept("f2", 52)}) + Rte("Third", {Rtept("t1")}));
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    ui.pick = "First";
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(ui.pickers, QStringList{"Route: Second, First, Third +all"});
    EXPECT_EQ(Names(), (QStringList{"f1", "f2"}));
    EXPECT_TRUE(openPart);
    // The kept part covers all routes, not just the picked one, as the search for the third route
    // shows; the label remembers which of them is open.
    EXPECT_EQ(doc.MemoGpxContent.Tag, 2);
    EXPECT_TRUE(doc.MemoGpxContent.Text.contains("<rte><name>Third</name>"));
    EXPECT_EQ(doc.LabelGpxPartName.Caption, "First");

    // Cancel, or "open all", read nothing.
    for (bool oneRoute : {false, true}) {
        doc = TFormMaps(1);
        ui.pick.clear();
        ui.oneRoute = oneRoute;
        // PickContainer only ever sets this to 1, so it is cleared by hand for each pass.
        state.CreateOneRTE = 0;
        EXPECT_FALSE(Read(file));
        EXPECT_EQ(doc.ListView1.Count(), 0);
        // Both passes return false with an empty list; only this flag tells "open all" from
        // Cancel.
        EXPECT_EQ(state.CreateOneRTE, oneRoute ? 1 : 0);
    }
}

TEST_F(GpxRead, ANameFarFromItsRouteTagIsFoundByThePickersRule)
{
    // Puts 93 characters between the route tag and its name. The name offered by the picker and
    // the name by which the route is found again must come from the same rule, or picking "A"
    // would find nothing.
    const QByteArray longDesc = "<desc>" + QByteArray(80, 'x') + "</desc>";
    const QByteArray file =
        Gpx("<rte>" + longDesc + "<name>A</name>" + Rtept("a1") + "</rte>\r\n" + Rte("B", {Rtept("b1")}));
    ui.pick = "A";
    ASSERT_TRUE(Read(file));
    EXPECT_EQ(Names(), QStringList{"a1"});
}

TEST_F(GpxRead, TwoTracksAndARouteReadAsTrackPoints)
{
    // The tracks differ in length, so the count shows which one was read: "Evening" has 4 points
    // and ends 3 legs on, at 50.003.
    const QByteArray file =
        Gpx(Rte("Route", {Rtept("r1"), Rtept("r2")}) + Trk("Morning", 3, 2) + Trk("Evening", 4, 3));
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "3");
    ui.pick = "Evening";
    ASSERT_TRUE(Read(file));
    // The route is not listed, and tracks come without the offer to open all.
    EXPECT_EQ(ui.pickers, QStringList{"Route tracks: Morning, Evening"});
    EXPECT_EQ(doc.ListView1.Count(), 4);
    EXPECT_EQ(Lines().last(), "400000|5000300|WayPoint|2|");
    EXPECT_EQ(doc.MemoGpxContent.Tag, 3);
    EXPECT_EQ(doc.LabelGpxPartName.Caption, "Evening");
    EXPECT_FALSE(doc.MemoGpxContent.Text.isEmpty());
}

TEST_F(GpxRead, ARoutesDescriptionIsTheFileInformation)
{
    ASSERT_TRUE(Read(Gpx("<rte><name>R</name><desc>Over the &amp;\r\npass</desc>" + Rtept("a") + "</rte>")));
    // Unlike names and notes, this text keeps its line break; the entity is still decoded.
    EXPECT_EQ(doc.MemoFileInfo.Text, "Over the &\r\npass");
}

// Each spelling gives the point lines and notes of the plain one.
TEST_F(GpxRead, SpellingsOfOtherProgramsReadAsThePlainOne)
{
    const QByteArray plain = Gpx("<wpt lat=\"52.5\" lon=\"4.25\"><name>Caf\xC3\xA9 & Bar</name>"
                                 "<desc>Good</desc></wpt>");
    // The plain file sets the standard: its lines and notes are what every spelling below must
    // reproduce.
    ASSERT_TRUE(Read(plain));
    const QStringList lines = Lines(), notes = Notes();
    ASSERT_EQ(lines, QStringList{"425000|5250000|Caf\u00e9 & Bar|2|"});

    // A wrong reading shows up in the lines. The commented-out waypoint would add a point at 1, 1,
    // and taking minlat for lat would give 100000 instead of 5250000.
    struct Case
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"GPX-prefixed elements",
         "<?xml version=\"1.0\"?>\n<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">"
         "<g:wpt lat=\"52.5\" lon=\"4.25\"><g:name>Caf\xC3\xA9 &amp; Bar</g:name><g:desc>Good</g:desc>"
         "</g:wpt></g:gpx>"},
        {"reversed single-quoted attributes and line breaks in tags",
         "<?xml version='1.0'?>\n<gpx\n version='1.1'>\n<wpt\n  lon = '4.25'\n  lat = '52.5'\n>"
         "<name>Caf&#233; &#x26; Bar</name><desc\n>Good</desc\n></wpt\n></gpx>"},
        {"a CDATA name", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"52.5\" lon=\"4.25\">"
                         "<name><![CDATA[Caf\xC3\xA9 & Bar]]></name><desc>Good</desc></wpt></gpx>"},
        {"a commented-out waypoint and a metadata description",
         "<?xml version=\"1.0\"?><gpx version=\"1.1\"><metadata><desc>Header</desc></metadata>"
         "<!-- <wpt lat=\"1\" lon=\"1\"><name>Old</name></wpt> -->"
         "<wpt lat=\"52.5\" lon=\"4.25\"><name>Caf\xC3\xA9 &amp; Bar</name><desc>Good</desc></wpt></gpx>"},
        {"minlat before lat", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt minlat=\"1\" lat=\"52.5\" "
                              "lon=\"4.25\"><name>Caf\xC3\xA9 &amp; Bar</name><desc>Good</desc></wpt></gpx>"},
    };
    for (const Case &c : cases) {
        doc = TFormMaps(1);
        EXPECT_TRUE(Read(c.file)) << c.what;
        EXPECT_EQ(Lines(), lines) << c.what;
        EXPECT_EQ(Notes(), notes) << c.what;
    }

    // An "ns3:" prefix of Garmin's route extension.
    doc = TFormMaps(1);
    // The text is read twice, first as route points and then as track points. As route points,
    // only the rtept itself at 1, 1 counts, and the two rpt elements are passed over.
    ASSERT_TRUE(
        Read("<?xml version=\"1.0\"?><gpx xmlns:ns3=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
             "version=\"1.1\"><rte><name>R</name><rtept lat=\"1\" lon=\"1\"><extensions>"
             "<ns3:RoutePointExtension><ns3:rpt lat=\"1.5\" lon=\"1.5\"/><ns3:rpt lat=\"2\" lon=\"2\"/>"
             "</ns3:RoutePointExtension></extensions></rtept></rte></gpx>",
             false));
    // Route points win without a choice; as track points the shaping points read.
    EXPECT_EQ(Lines(), QStringList{"100000|100000|WayPoint|2|"});
    GpxReader reader(state, openPart, ui);
    doc = TFormMaps(1);
    // Reads back the file that Read has just written. Now the two shaping points are the track,
    // and the route point itself is not part of it.
    ASSERT_TRUE(reader.ImportGPXTrackpoints(QString::fromUtf8(ReadBytes(folder.path() + "/in.gpx")),
                                            doc.ListView1, doc.ListView2, &doc));
    EXPECT_EQ(Lines(), (QStringList{"150000|150000|WayPoint|0|", "200000|200000|WayPoint|2|"}));
}

// The seed files (tests/formats/core/gpx_seeds) hold every kind of point and
// the spellings of other programs; every prefix of each reads.
TEST_F(GpxRead, EveryPrefixOfASeedFileReadsWithoutACrash)
{
    QList<QByteArray> seeds;
    for (const char *name : {"kinds.gpx", "prefixed.gpx", "oddities.gpx"})
        seeds += ReadBytes(QStringLiteral(GPX_SEEDS_DIR "/") + name);
    // Guards the loops below, which would prove next to nothing on empty or nearly empty seeds.
    ASSERT_GT(seeds[0].size() + seeds[1].size() + seeds[2].size(), 2000);
    ui.answer = ScriptUi::RoutePoints;
    {
        // The boxes (M21, M22) are answered OK.
        ScriptedDialogs dialogs;
        // Short prefixes have no valid start or no points and bring up a message box; how many do
        // so does not matter here.
        dialogs.answerAnyMessage(MsgBox::IdOk);
        for (const QByteArray &file : std::as_const(seeds)) {
            // Runs from the empty text up to and including the whole file. A cut can fall inside a
            // tag, an entity or a multi-byte character.
            for (qsizetype n = 0; n <= file.size(); ++n) {
                doc = TFormMaps(1);
                // The result is ignored because many prefixes are rightly refused. What counts is
                // that the progress window is closed again and that the three lists keep the same
                // length.
                Read(file.left(n));
                ASSERT_EQ(ui.shown, ui.closed) << n;
                ASSERT_EQ(doc.ListView1.Count(), doc.ListView2.Count()) << n;
                ASSERT_EQ(doc.ListView1.Count(), doc.ListViewNotes.Count()) << n;
            }
        }
    }
    // The whole seeds read their points.
    ui.pick = "Morning";
    doc = TFormMaps(1);
    ASSERT_TRUE(Read(seeds[0]));
    EXPECT_EQ(Names(), (QStringList{"Start", "Via", "A_B"}));
    doc = TFormMaps(1);
    ui.answer = ScriptUi::Favourites;
    ASSERT_TRUE(Read(seeds[2]));
    EXPECT_EQ(Names(), (QStringList{"Fish & <Chips>", "Caf\u00e9", "&lt; &unknown; &#0;"}));
    EXPECT_EQ(Notes().value(0), "line one line two three");
    EXPECT_EQ(doc.Auteur.Caption, "odd & ends");
}

// GPSBabel writes GPX 1.0 and 1.1 from a small file; we read the same points.
TEST_F(GpxRead, GpsBabelsFilesReadAsItsSource)
{
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    // Without the program on the search path the test is skipped and does not fail.
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed";
    const QString source =
        File("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
             "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
             "xmlns:trp=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\">\n"
             "<wpt lat=\"52.1234567\" lon=\"4.7654321\"><name>Fav &amp; One</name></wpt>\n"
             "<wpt lat=\"-33.5\" lon=\"-70.25\"><name>Fav Two</name></wpt>\n"
             "<rte><name>Tour</name>\n"
             "<rtept lat=\"50.1\" lon=\"5.1\"><name>Start</name></rtept>\n"
             "<rtept lat=\"50.2\" lon=\"5.2\"><name>Via</name><extensions><trp:ViaPoint/>"
             "<gpxx:RoutePointExtension><gpxx:rpt lat=\"50.25\" lon=\"5.25\"/></gpxx:RoutePointExtension>"
             "</extensions></rtept>\n"
             "<rtept lat=\"50.3\" lon=\"5.3\"><name>Shaping</name></rtept>\n"
             "<rtept lat=\"50.4\" lon=\"5.4\"><name>End</name></rtept>\n"
             "</rte>\n<trk><name>Track</name><trkseg>\n"
             "<trkpt lat=\"51.0\" lon=\"6.0\"/><trkpt lat=\"51.0001\" lon=\"6.0001\"/>\n"
             "</trkseg></trk>\n</gpx>\n",
             "source.gpx");
    for (const char *version : {"1.0", "1.1"}) {
        const QString written = folder.path() + "/babel" + version + ".gpx";
        QProcess babel;
        babel.start(gpsbabel,
                    {"-i", "gpx", "-f", source, "-o", QString("gpx,gpxver=") + version, "-F", written});
        // Waits up to 30 seconds; the exit code is checked afterwards, with the program's own
        // error text shown on failure.
        ASSERT_TRUE(babel.waitForFinished(30000));
        ASSERT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().constData();
        const QByteArray text = ReadBytes(written);

        // Calls the import of each kind directly on the same text, so neither settings nor
        // questions play a part. Each one gets a new document.
        GpxReader reader(state, openPart, ui);
        doc = TFormMaps(1);
        ASSERT_TRUE(reader.ImportGPXFavorites(QString::fromUtf8(text), doc.ListView1, doc.ListView2, &doc))
            << version;
        // Decimals beyond the fifth are cut here too: 52.1234567 gives 5212345. The second
        // favourite covers negative values on both axes.
        EXPECT_EQ(Lines(), (QStringList{"476543|5212345|Fav & One|0|", "-7025000|-3350000|Fav Two|2|"}))
            << version;
        doc = TFormMaps(1);
        ASSERT_TRUE(reader.ImportGPXRoutepoints(QString::fromUtf8(text), doc.ListView1, doc.ListView2, &doc));
        // "Via" has mark 2 in the middle of the route, so its ViaPoint must be recognised in what
        // GPSBabel writes for either version.
        EXPECT_EQ(Lines(), (QStringList{"510000|5010000|Start|0|", "520000|5020000|Via|2|",
                                        "530000|5030000|Shaping|0|", "540000|5040000|End|2|"}))
            << version << text.constData();
        doc = TFormMaps(1);
        ASSERT_TRUE(reader.ImportGPXTrackpoints(QString::fromUtf8(text), doc.ListView1, doc.ListView2, &doc));
        // Just the two real track points are expected, with no line for the shaping point inside
        // the route.
        EXPECT_EQ(Lines(), (QStringList{"600000|5100000|WayPoint|0|", "600010|5100010|WayPoint|2|"}))
            << version;
    }
}

TEST_F(GpxRead, AllRoutesMergeIntoOneInFileOrder)
{
    const QString merged = folder.path() + "/merged.gpx";
    // Favourites and tracks stand between the routes and must not end up in the result. The
    // self-closed wpt, trk and rtept have no end tag, so a search for one would run on into the
    // next element.
    const QString source = File(Gpx(
        Wpt("fav") + "<wpt lat=\"1\" lon=\"2\"/>\r\n" + Rte("A", {Rtept("a1"), Rtept("a2")}) + Trk("t", 3) +
        Rte("B", {Rtept("b1")}) + "<trk/>" + Rte("C", {Rtept("c1"), "<rtept lat=\"1\" lon=\"1\"/>"})));
    ASSERT_TRUE(ImportGPXHD(source, merged));
    ui.answer = ScriptUi::RoutePoints;
    GpxReader reader(state, openPart, ui);
    ASSERT_TRUE(reader.ImportGPX(merged, doc.ListView1, doc.ListView2, &doc, true));
    // An answer was prepared, but it must not be needed, as the merged file leaves nothing to
    // choose.
    EXPECT_TRUE(ui.asked.isEmpty()); // one kind, one route
    // The points follow the order of the routes in the file. The self-closed rtept is carried over
    // too and reads as "WayPoint" for want of a name.
    EXPECT_EQ(Names(), (QStringList{"a1", "a2", "b1", "c1", "WayPoint"}));
    const QString text = QString::fromUtf8(ReadBytes(merged));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("\xEF\xBB\xBF<?xml")));
    // The names of the merged routes are dropped, and the single route gets this fixed one.
    EXPECT_TRUE(text.contains("<rte>\r\n<name>New File</name>\r\n<rtept"));
    EXPECT_TRUE(text.endsWith("</rte></gpx>"));
    EXPECT_FALSE(text.contains("<wpt"));
    EXPECT_FALSE(text.contains("<trk"));

    // Nothing to merge; a target that cannot be written.
    EXPECT_FALSE(ImportGPXHD(File(Gpx(Trk("t", 2)), "tracks.gpx"), merged));
    // Uses the source file again, which is why the tracks above were written under a name of their
    // own. The target's folders do not exist, so the merge has to report false.
    EXPECT_FALSE(ImportGPXHD(source, folder.path() + "/missing/folder/merged.gpx"));
}

} // namespace
