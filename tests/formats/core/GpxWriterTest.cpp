// Writing GPX files: the golden layouts of GPX 1.0 and 1.1, the elements
// (numbering, via and shaping points, shaping points from the geometry, the
// version of a part), the write-back of parts, the format question, device
// copies, the small writers, round trips through our reader and GPSBabel,
// hostile input, encodings and failed writes.
#include "GpxWriter.h"
#include "GpsBabel.h"
#include "GpxElements.h"
#include "GpxOut.h"
#include "GpxReader.h"
#include "GpxText.h"
#include "ImportDialogs.h"

#include "FormatsServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TextFiles.h"
#include "UtcClock.h"
#include "XmlLint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The moment to which SetUp fixes the clock, in the spelling GPX uses, so that expected texts can
// hold their times literally.
const QString kTime = QStringLiteral("2026-02-03T09:05:07Z");

// The route geometry the map page would give, or the user's Cancel.
class FakeMapPage : public ServicesMapPage
{
public:
    // The page keeps a reference, so the state must outlive it. In the fixture it does: state is
    // declared before services, which own the page, and is destroyed after them.
    explicit FakeMapPage(FormVexaState &state) : state_(state) {}
    // What the next fetch returns: track is the whole line as "(lat, lon),(lat, lon)", separated
    // the same line cut into legs, one from each route point to the next, with "_" after each leg.
    QString track, separated;
    bool cancel = false;
    // The force argument of each fetch in order, so a test can check both how often the geometry
    // was asked for and in which way.
    QList<bool> forced;

    // The geometry comes back along two ways: the whole line as the return value, the legs and
    // elevations through the state. GPXTracks is not set here, so keeping the returned line is up
    // to the caller.
    QString getMyTracks(const TListView &list, bool force) override
    {
        ServicesMapPage::getMyTracks(list, force);
        forced += force;
        // A cancel is told by CancelCreatingTracks alone; the returned text is just what the state
        // held already. A writer must therefore test the flag and not look for an empty result.
        if (cancel) {
            state_.CancelCreatingTracks = 1;
            return state_.GPXTracks;
        }
        state_.MySeparatedTracks = separated;
        // Elevations are given only along with a track, so a test that sets no track leaves no
        // elevations of an earlier fetch behind.
        state_.ElevationWaypoints = track.isEmpty() ? QString() : QStringLiteral("1,2,3");
        return track;
    }

private:
    FormVexaState &state_;
};

// Narrowed to int so that it compares with plain int literals in EXPECT_EQ without a signedness or
// width warning.
int Count(const QString &text, const QString &what)
{
    return int(text.count(what));
}

// The texts of the elements named tag, in order.
QStringList Elements(const QString &text, const QString &tag)
{
    QStringList found;
    // The match is the shortest one and may run over line breaks, since a name or note can hold
    // them. The start tag must have no attributes, so "<name>" is found and "<name lang=...>" is
    // not.
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(tag),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (auto it = element.globalMatch(text); it.hasNext();)
        found += it.next().captured(1);
    return found;
}

// The fixture holds one document, a fake map page and a writer over a shared state. A test fills
// doc with Add, sets the geometry on page and the options in state or the settings, saves into the
// temporary folder and reads the file back.
class GpxWrite : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    // Not owned: services.MapPage owns the page once SetUp has replaced it. Tests use this pointer
    // to set the geometry and to read the recorded fetches.
    FakeMapPage *page = nullptr;
    // Members are built in the order they are declared, so state and services must stay above the
    // writer that is constructed from them.
    GpxWriter writer{state, services};
    TFormMaps doc{1};

    // Nothing may carry over from an earlier test, so the stored settings go first. The clock is
    // fixed because the files hold the time of writing and are compared byte by byte.
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = folder.path() + "/";
        SetUtcClock([] { return QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7), Qt::UTC); });
        auto fake = std::make_unique<FakeMapPage>(state);
        // The raw pointer is taken before the move; afterwards fake is empty.
        page = fake.get();
        services.MapPage.replace(std::move(fake));
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        // The document is number 1, and the geometry of a save is kept in PerTab under that
        // number, so the arrays must reach that far before a save.
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &doc;
        // With 10 the leg of 25 points in ShapingPointsFromTheLegs gives two shaping points, the
        // tenth and the twentieth. MorningRide lowers it, as its legs are short.
        state.CheckNumber = 10;
        // The version question is settled unless a test asks for it.
        doc.lblGPXFormat.Tag = 1;
    }
    // The clock and PadDocCaption are global and would outlive the fixture, so both are put back
    // for the tests that follow.
    void TearDown() override
    {
        SetUtcClock({});
        PadDocCaption.clear();
    }
    // The options of the commands, as the main window's controls hold them.
    GpxWriteOptions Options() const { return GpxWriteOptionsOf(state); }

    // A point is one line in each of three lists that must stay in step: the fields, the name and
    // the note. The field line is "lon|lat|name|type|", longitude first, in whole
    // hundred-thousandths of a degree: 430000 and 5210000 are written as 4.30000 and 52.10000.
    void Add(const QString &lon, const QString &lat, const QString &name, int type = 0,
             const QString &note = QString())
    {
        TListItem &line = doc.ListView1.Add();
        line.Caption = lon + '|' + lat + '|' + name + '|' + QString::number(type) + '|';
        line.ImageIndex = type;
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add().Caption = note;
    }
    // Names begin with their own number, "1 P1", "2 P2", so that renumbering has something to
    // replace. The points lie one unit apart in both directions, which is the last decimal
    // written, so no two coincide.
    void AddPoints(int count)
    {
        for (int i = 0; i < count; ++i)
            Add(QString::number(430000 + i), QString::number(5210000 + i),
                QStringLiteral("%1 P%1").arg(i + 1));
    }
    // The three-point route of the golden files.
    void MorningRide()
    {
        // The texts hold what needs care in XML: an ampersand, quotes, angle brackets, a letter
        // outside ASCII and a <br> that stands for a line break.
        doc.Auteur.Caption = "Tester & Co";
        doc.MemoFileInfo.Text = "Morning ride \"north\"";
        Add("430000", "5210000", "Start \u00E9", 0, "Lunch<br>at noon");
        Add("435000", "5215000", "Caf\u00E9 <Zuid>", 0);
        Add("440000", "5220000", "End", 2, "Fuel & coffee");
        page->track = "(52.1, 4.3),(52.15, 4.35),(52.2, 4.4)";
        // Two legs, with three and two points between their ends. The last point of a leg is
        // repeated as the first of the next.
        page->separated = "(52.1, 4.3),(52.11, 4.31),(52.12, 4.32),(52.13, 4.33),(52.15, 4.35)_"
                          "(52.15, 4.35),(52.17, 4.37),(52.18, 4.38),(52.2, 4.4)_";
        // Every second point between the ends becomes a shaping point: (52.12, 4.32) on the first
        // leg and (52.18, 4.38) on the second. These are the two that GoldenGpx11 counts.
        state.CheckNumber = 2;
    }
    QString Path(const QString &name) { return folder.path() + '/' + name; }
    // Reads the file back with our reader into a fresh document.
    bool ReadBack(const QString &path, TFormMaps &into)
    {
        // The test's own state is used, but the points go into the lists of the document handed
        // in, so doc stays as it was and can be compared with what was read.
        GpxImportUi ui;
        bool openPart = false;
        GpxReader reader(state, openPart, ui);
        return reader.ImportGPX(path, into.ListView1, into.ListView2, &into, false);
    }
    // The main window records its calls as texts. Keeping those of EnableEnvironment, in order,
    // shows whether a save disabled the window and enabled it again at the end.
    QStringList EnableCalls() const
    {
        QStringList calls;
        for (const QString &call : services.MainWindow->calls)
            if (call.startsWith("EnableEnvironment"))
                calls += call;
        return calls;
    }
    void CheckGolden(const QString &path, const char *golden)
    {
        const QString goldenPath = QStringLiteral(GPX_GOLDEN_DIR "/") + golden;
        // With VEXA_WRITE_GOLDEN set, the golden file is first overwritten with the new output, so
        // the comparison below then passes by itself. Look through the changed golden files before
        // keeping them.
        if (qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN"))
            WriteBytes(goldenPath, ReadBytes(path));
        EXPECT_EQ(ReadBytes(path), ReadBytes(goldenPath)) << golden;
    }
};

// Two routes, a track and waypoints, as the reader keeps a GPX 1.1 text.
QString StoredText(const char *version = "1.1")
{
    // The text is already in the spelling NormaliseGpxText gives, which a test below asserts.
    // Route B is laid out differently from A, with blanks around its name, to show that a part is
    // found by its trimmed name. The track Old belongs to neither route.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<gpx version=\"%1\" creator=\"Other\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                          " xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\""
                          " xmlns:trp=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\">\r\n"
                          "<wpt lat=\"50.1\" lon=\"5.1\"><name>W1</name></wpt>\r\n"
                          "<wpt lat=\"50.2\" lon=\"5.2\"><name>W2</name></wpt>\r\n"
                          "<rte><name>A</name><rtept lat=\"51\" lon=\"6\"><name>a1</name></rtept></rte>\r\n"
                          "<rte>\r\n <name> B </name>\r\n<rtept lat=\"52\" lon=\"7\"><name>b1</name></rtept>"
                          "<rtept lat=\"52.5\" lon=\"7.5\"><name>b2</name></rtept></rte>\r\n"
                          "<trk><name>Old</name><trkseg><trkpt lat=\"53\" lon=\"8\"/></trkseg></trk>\r\n"
                          "</gpx>\r\n")
        .arg(QLatin1String(version));
}


// --- Golden layouts

TEST_F(GpxWrite, GoldenGpx10)
{
    MorningRide();
    const QString path = Path("Morning ride.gpx");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    CheckGolden(path, "morning10.gpx");
    EXPECT_EQ(XmlLint(path), "");
    // The window is disabled once and enabled once, in that order, also when the save succeeds
    // without asking anything.
    EXPECT_EQ(EnableCalls(),
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));
}

TEST_F(GpxWrite, GoldenGpx11)
{
    MorningRide();
    const QString path = Path("Morning ride.gpx");
    ASSERT_TRUE(writer.SaveGPX_New(doc, Options(), path, false, false));
    CheckGolden(path, "morning11.gpx");
    EXPECT_EQ(XmlLint(path), "");
    const QString text = Utf8FileText(path);
    // The first and the last point are via points by position. The middle one, of type 0, is the
    // shaping point.
    EXPECT_EQ(Count(text, "<trp:ViaPoint />"), 2);
    EXPECT_EQ(Count(text, "<trp:ShapingPoint />"), 1);
    EXPECT_EQ(Count(text, "<gpxx:rpt "), 2);
}

// The writer writes the document it is handed with the options it is
// handed, whatever document is current and whatever the controls hold.
TEST_F(GpxWrite, TheDocumentAndOptionsHandedOverAreWhatIsWritten)
{
    MorningRide();
    TFormMaps other(2);
    // The other document is empty and the control says no numbering, so a writer that looked at
    // either would lose the points or their numbers.
    state.CurrentFormMaps = &other;
    state.AutoNumbering.Tag = 0;
    GpxWriteOptions options;
    options.numbering = 1;
    const QString path = Path("handed.gpx");
    ASSERT_TRUE(writer.SaveGPX(doc, options, path, false, true));
    const QStringList names = Elements(Utf8FileText(path), "name");
    ASSERT_GE(names.size(), 2);
    // The first name is that of the route itself, so the first point's name is at index 1.
    EXPECT_TRUE(names.value(1).startsWith("01 ")) << names.join('|').toStdString();
}

// --- Elements

TEST_F(GpxWrite, Numbering)
{
    struct Case
    {
        int index, count;
        // The index counts from 0. The width follows the number of points: index 8 is "09" of 12
        // and "009" of 150. From the hundredth on one zero still goes in front, so index 99 of 150
        // gives "0100".
        const char *number;
    } cases[] = {{0, 12, "01"},   {8, 12, "09"},   {9, 12, "10"},    {11, 12, "12"},    {0, 150, "001"},
                 {8, 150, "009"}, {9, 150, "010"}, {98, 150, "099"}, {99, 150, "0100"}, {149, 150, "0150"}};
    for (const Case &c : cases)
        EXPECT_EQ(GpxPointNumber(c.index, c.count), c.number) << c.index << " of " << c.count;
    // A number at the start of the name is replaced by the point's position: "7 Lunch stop" at
    // index 0 of 12 becomes "01 Lunch stop". A name without one is left alone.
    EXPECT_EQ(NumberedGpxName("7 Lunch stop", 0, 12), "01 Lunch stop");
    EXPECT_EQ(NumberedGpxName("Lunch", 0, 12), "Lunch");

    // Routes are numbered from AutoNumbering 1, waypoints from 2.
    AddPoints(12);
    state.AutoNumbering.Tag = 1;
    // A route's own name comes first in the list, so point 1 is at index 1 and point 12 at index
    // 12. The waypoints below have no enclosing name and start at index 0.
    const QStringList names = Elements(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", false), "name");
    EXPECT_EQ(names.value(1), "01 P1");
    EXPECT_EQ(names.value(10), "10 P10");
    EXPECT_EQ(names.value(12), "12 P12");
    // With AutoNumbering 1 the waypoint keeps the number it had, "1 P1"; only the value 2 turns it
    // into "01 P1".
    EXPECT_EQ(Elements(writer.elements().Create_GPX_WPT(doc.ListView1, doc.ListViewNotes, Options()), "name").value(0),
              "1 P1");
    state.AutoNumbering.Tag = 2;
    EXPECT_EQ(Elements(writer.elements().Create_GPX_WPT(doc.ListView1, doc.ListViewNotes, Options()), "name").value(0),
              "01 P1");
}

// The middle point runs through images 0 to 3: 0 and 1 make it a shaping point, 2 and 3 a via
// point. The ends have image 0 and are via points all the same.
TEST_F(GpxWrite, ViaAndShapingPointsByPositionAndImage)
{
    for (int image = 0; image <= 3; ++image) {
        // Only the first list is emptied. The names and notes go on growing, but they repeat the
        // same three lines each round, so the first three still fit the points.
        doc.ListView1.Clear();
        Add("1", "1", "a", 0);
        Add("2", "2", "b", image);
        Add("3", "3", "c", 0);
        const QString rte = writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", true);
        const QStringList marks = rte.split("\r\n").filter("<trp:");
        const QString middle = image >= 2 ? "    <trp:ViaPoint />" : "    <trp:ShapingPoint />";
        EXPECT_EQ(marks, QStringList({"    <trp:ViaPoint />", middle, "    <trp:ViaPoint />"})) << image;
        // Without geometry every point but the last has the bare extension.
        EXPECT_EQ(Count(rte, "<gpxx:Subclass>0600D88F0C0249D70B00211600001F001F00</gpxx:Subclass>"), 2);
    }
}

TEST_F(GpxWrite, ShapingPointsFromTheLegs)
{
    EXPECT_EQ(ShapingPointStep(10, false), 10);
    // Halving rounds a half to the even neighbour: 5 gives 2.5 and so 2, while 7 gives 3.5 and so
    // 4.
    EXPECT_EQ(ShapingPointStep(10, true), 5);
    EXPECT_EQ(ShapingPointStep(5, true), 2);
    EXPECT_EQ(ShapingPointStep(7, true), 4);

    // A leg with 25 points between its route point and the next.
    QString leg = "(50, 5)";
    // The number is padded to two digits, so the points run evenly from 50.01 to 50.25 and the
    // tenth can be told by its value, 50.10.
    for (int i = 1; i <= 25; ++i)
        leg += QStringLiteral(",(50.%1, 5.%1)").arg(i, 2, 10, QChar('0'));
    leg += ",(51, 6)";
    // Counting starts after the route point itself. Of 25 points a step of 10 takes the tenth and
    // the twentieth, and a step of 5 takes five, the last of them the 25th.
    EXPECT_EQ(Count(ShapingPointsOfLeg(leg, 10), "<gpxx:rpt "), 2);
    EXPECT_EQ(
        ShapingPointsOfLeg(leg, 10).split("\r\n").value(1),
        "      <gpxx:rpt lat=\"50.10000\" lon=\"5.10000\"><gpxx:Subclass>0600D88F0C0249D70B00211600001F001F00"
        "</gpxx:Subclass></gpxx:rpt>");
    EXPECT_EQ(Count(ShapingPointsOfLeg(leg, 5), "<gpxx:rpt "), 5);
    // Coordinates that are no numbers give nothing at all, so the < in them cannot reach the file.
    EXPECT_EQ(ShapingPointsOfLeg(u"(1, 1),(x<y, 2),(3, 3)", 1), "");

    // Through the route: the leg of each point, OpenStreetMap halving the step.
    Add("500000", "5000000", "a");
    Add("600000", "5100000", "b");
    Add("700000", "5200000", "c");
    // Create_GPX_RTE fetches no geometry of its own here; it uses what the state holds, so the
    // test sets the line and the legs directly.
    state.GPXTracks = "(50, 5),(51, 6),(52, 7)";
    // The second leg has no points between its ends, so the counts below come from the first leg
    // alone.
    state.MySeparatedTracks = leg + "_(51, 6),(52, 7)|";
    EXPECT_EQ(Count(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", true), "<gpxx:rpt "), 2);
    state.UseOSM = 1;
    EXPECT_EQ(Count(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", true), "<gpxx:rpt "), 5);
    // A point whose leg is missing gets the bare extension.
    state.MySeparatedTracks = leg + "|";
    const QString rte = writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", true);
    // Points b and c now have no leg, yet all three points carry an extension. The five shaping
    // points are still those of a.
    EXPECT_EQ(Count(rte, "<gpxx:RoutePointExtension>"), 3);
    EXPECT_EQ(Count(rte, "<gpxx:rpt "), 5);
}

// The version is that of the gpx root's own attribute, whatever the order, case, quotes and
// blanks. A version inside another attribute's value, on a later element or on an element whose
// name merely begins with gpx does not count.
TEST_F(GpxWrite, APartFollowsTheVersionOfItsFile)
{
    struct Case
    {
        const char *root;
        bool version10;
    } cases[] = {{"<gpx version=\"1.0\"", true},
                 {"<GPX Version =\"1.0\"", true},
                 {"<gpx version= \"1.0\"", true},
                 {"<gpx version = \"1.0\"", true},
                 {"<gpx  version=\"1.0\"", true},
                 {"<gpx version=  '1.0'", true},
                 {"<gpx creator=\"Other\" version=\"1.0\"", true},
                 {"<gpx\r\n  xmlns=\"http://www.topografix.com/GPX/1/0\" creator=\"a version=1.1\"\r\n  version=\"1.0\"", true},
                 {"<gpx version=\"1.1\"", false},
                 {"<gpx creator=\"version=&quot;1.0&quot;\" version=\"1.1\"", false},
                 {"<gpx creator=\"Other\"><metadata version=\"1.0\"", false},
                 {"<gpxfile version=\"1.0\"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(GpxTextIsVersion10(QLatin1String(c.root) + ">"), c.version10) << c.root;

    Add("1", "1", "a");
    Add("2", "2", "b");
    // Tag tells what kind of part of the stored text the document shows: 1 the waypoints, 2 a
    // route, 3 a track. The label holds the part's name.
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = "B";
    doc.MemoGpxContent.Text = StoredText("1.0");
    // The last argument asks for GPX 1.1, but the part belongs to a 1.0 file and gets no
    // extensions. Below it is the other way round: 1.0 is asked for and the 1.1 file decides.
    EXPECT_FALSE(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", true).contains("<extensions>"));
    doc.MemoGpxContent.Text = StoredText("1.1");
    EXPECT_TRUE(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", false).contains("<extensions>"));
    // A device copy takes the version it was asked for.
    state.CopyingToDevice = 1;
    EXPECT_FALSE(writer.elements().Create_GPX_RTE(doc, Options(), "x.gpx", false).contains("<extensions>"));
}

TEST_F(GpxWrite, AGpx10PartStaysGpx10WhereverItsVersionStands)
{
    const QString rest = QStringLiteral(" xmlns=\"http://www.topografix.com/GPX/1/0\">\r\n"
                                        "<rte><name>A</name><rtept lat=\"51\" lon=\"6\"><name>a1</name></rtept>"
                                        "</rte>\r\n</gpx>\r\n");
    Add("600000", "5100000", "a1");
    Add("610000", "5110000", "a2");
    page->track = "(51, 6),(51.1, 6.1)";
    page->separated = "(51, 6),(51.05, 6.05),(51.1, 6.1)_";
    for (const char *root : {"<gpx version=\"1.0\" creator=\"Other\"", "<gpx creator=\"Other\" version=\"1.0\""}) {
        SCOPED_TRACE(root);
        // Set again each round, because a successful save replaces the stored text with what it
        // wrote.
        doc.MemoGpxContent.Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + QLatin1String(root) + rest;
        doc.MemoGpxContent.Tag = 2;
        doc.LabelGpxPartName.Caption = "A";
        // Emptied so that the second round does not start with the geometry the first one left in
        // the state.
        state.GPXTracks.clear();
        const QString path = Path("old.gpx");
        ASSERT_TRUE(writer.SaveGPX_New(doc, Options(), path, false, false));
        const QString written = Utf8FileText(path);
        EXPECT_EQ(XmlLint(path), "");
        EXPECT_FALSE(written.contains("<extensions>"));
        EXPECT_FALSE(written.contains("gpxx:"));
        // GPSBabel reads the routes from the file and lists them as text with six decimals, which
        // shows that another program finds the edited points too.
        const QString csv = Babel({"-r", "-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
        EXPECT_TRUE(csv.contains("51.000000,6.000000,\"a1\"")) << csv.toStdString();
        EXPECT_TRUE(csv.contains("51.100000,6.100000,\"a2\"")) << csv.toStdString();
    }
}

// A track is named "T-" and the route's name. Writing it as a route takes the prefix off, and the
// name comes from the part and not from the file name, ride.gpx.
TEST_F(GpxWrite, ATrackPartIsWrittenAsARouteWithoutItsPrefix)
{
    Add("1", "1", "a");
    doc.MemoGpxContent.Text = StoredText();
    doc.MemoGpxContent.Tag = 3;
    doc.LabelGpxPartName.Caption = "T-Morning";
    const QString rte = writer.elements().Create_GPX_RTE(doc, Options(), "ride.gpx", false);
    EXPECT_EQ(Elements(rte, "name").value(0), "Morning");
    // The element writer remembers which kind of part is to be replaced and under which name.
    EXPECT_TRUE(writer.elements().VervangenTRK);
    EXPECT_FALSE(writer.elements().VervangenRTE);
    EXPECT_EQ(writer.elements().RememRouteNaam, "Morning");
}

TEST_F(GpxWrite, RoutesOfOnePointAndShortNotesLists)
{
    Add("430000", "5210000", "Only");
    // The notes list is now shorter than the list of points, so a note must be looked up without
    // assuming that one exists.
    doc.ListViewNotes.Clear();
    const QString path = Path("one.gpx");
    ASSERT_TRUE(writer.SaveGPX_New(doc, Options(), path, false, false));
    EXPECT_EQ(XmlLint(path), "");
    // The only point is first and last at once and must be marked once.
    EXPECT_EQ(Count(Utf8FileText(path), "<trp:ViaPoint />"), 1);
    EXPECT_EQ(Count(Utf8FileText(path), "<cmt>"), 0);
}

// --- Parts written back

TEST_F(GpxWrite, TheEditedRouteChangesAndEveryOtherByteStays)
{
    const QString stored = StoredText();
    // If the stored text were not in normal form already, respelling alone could change bytes, and
    // the comparison below would no longer show what the save did.
    ASSERT_EQ(NormaliseGpxText(stored), stored);
    doc.MemoGpxContent.Text = stored;
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = "B";
    Add("700000", "5200000", "b1");
    Add("800000", "5300000", "b2 new");
    Add("900000", "5400000", "b3");
    const QString path = Path("two routes.gpx");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    EXPECT_EQ(XmlLint(path), "");

    // Bounds of route B: from its start tag up to and including the first end tag after it, which
    // is 6 characters long.
    const qsizetype from = stored.indexOf("<rte>\r\n <name> B");
    const qsizetype to = stored.indexOf("</rte>", from) + 6;
    const QString written = Utf8FileText(path);
    const QString expectedTail = stored.mid(to).chopped(2); // trailing CR LF pairs go
    ASSERT_TRUE(written.startsWith(stored.left(from)));
    ASSERT_TRUE(written.endsWith(expectedTail));
    // What is left between the unchanged head and tail is the new route.
    const QString route = written.mid(from, written.size() - from - expectedTail.size());
    EXPECT_TRUE(route.startsWith("<rte>\r\n  <name>B</name>"));
    // The route's own name is skipped. The new route has three points where the old one had two,
    // so its length changes while the text around it does not.
    EXPECT_EQ(Elements(route, "name").mid(1), QStringList({"b1", "b2 new", "b3"}));
    // A GPX 1.1 file's part carries the extensions; no track without geometry.
    EXPECT_TRUE(route.contains("<trp:ViaPoint />"));
    // The one track is Old, which was in the stored text; the page gives no geometry in this test.
    EXPECT_EQ(Count(written, "<trk>"), 1);
    // The stored text is brought up to date by the save, so the next one starts from what is on
    // disk.
    EXPECT_EQ(doc.MemoGpxContent.Text, written);
}

// The first save finds no track T-A and adds it behind the existing one, just before the end tag.
// The second finds the one it added and replaces it, so there is never a second T-A.
TEST_F(GpxWrite, TheRoutesTrackIsAddedThenReplaced)
{
    doc.MemoGpxContent.Text = StoredText();
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = "A";
    Add("600000", "5100000", "a1");
    Add("610000", "5110000", "a2");
    page->track = "(51, 6),(51.1, 6.1)";
    const QString path = Path("parts.gpx");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    QString written = Utf8FileText(path);
    EXPECT_EQ(XmlLint(path), "");
    EXPECT_EQ(Count(written, "<name>T-A</name>"), 1);
    EXPECT_TRUE(written.endsWith("</trk>\r\n</gpx>"));
    EXPECT_LT(written.indexOf("<name>Old</name>"), written.indexOf("<name>T-A</name>"));

    page->track = "(51, 6),(51.2, 6.2),(51.1, 6.1)";
    // Without this the track of the first save would still be in the state; the changed line has
    // to be fetched.
    state.GPXTracks.clear();
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    written = Utf8FileText(path);
    EXPECT_EQ(Count(written, "<name>T-A</name>"), 1);
    // One point of Old, which stays, and three of the new T-A instead of its former two.
    EXPECT_EQ(Count(written, "<trkpt "), 1 + 3);
    EXPECT_EQ(Count(written, "<rte>"), 2);
}

TEST_F(GpxWrite, ReplacingWithoutAPlaceForThePart)
{
    doc.MemoGpxContent.Text =
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n<wpt lat=\"1\" lon=\"1\"/>\r\n";
    // There is neither a route nor an end tag to go by, so the route goes at the end, in place of
    // the closing line break.
    EXPECT_EQ(writer.Replace_GPX_RTE(doc, "<rte/>", "B"), doc.MemoGpxContent.Text.chopped(2) + "<rte/>\r\n");
    doc.MemoGpxContent.Text = "<gpx><trk><name>T-B</name></trk><rte><name>B</name></rte></gpx>";
    // No route is called C, so it is inserted before the first track rather than at the end. The
    // call returns the new text and leaves the stored one alone, as the next check shows: x is not
    // in it.
    EXPECT_EQ(writer.Replace_GPX_RTE(doc, "<rte>x</rte>", "C"),
              "<gpx><rte>x</rte>\r\n<trk><name>T-B</name></trk><rte><name>B</name></rte></gpx>");
    // The track to replace is found as T-B, though the name handed over is B.
    EXPECT_EQ(writer.Replace_GPX_TRK(doc, "<trk>x</trk>", "B"),
              "<gpx><trk>x</trk><rte><name>B</name></rte></gpx>");

    // A stored text cut off before its end still gives a complete file.
    doc.MemoGpxContent.Text =
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n<wpt lat=\"1\" lon=\"1\"/>";
    // Now through a whole save: the text lacks its end tag and has no route B, and the file must
    // still pass the XML check.
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = "B";
    Add("1", "1", "b");
    const QString path = Path("cut.gpx");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, true));
    EXPECT_EQ(XmlLint(path), "");
    // The root declares the prefixes of the extensions the part brought.
    EXPECT_TRUE(Utf8FileText(path).startsWith("<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\""
                                      " xmlns:trp=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\">"));
}

TEST_F(GpxWrite, TheWaypointPartIsWrittenBack)
{
    doc.MemoGpxContent.Text = StoredText();
    doc.MemoGpxContent.Tag = 1;
    Add("510000", "5010000", "X");
    Add("520000", "5020000", "Y", 0, "note");
    const QString path = Path("waypoints.gpx");
    ASSERT_TRUE(writer.SaveGPX_WPT(doc, Options(), path));
    EXPECT_EQ(XmlLint(path), "");
    const QString written = Utf8FileText(path);
    const QString stored = StoredText();
    // All up to the first waypoint stays byte for byte, and so does all after the last one, apart
    // from the final line break.
    EXPECT_TRUE(written.startsWith(stored.left(stored.indexOf("<wpt "))));
    const qsizetype tail = stored.lastIndexOf("</wpt>") + 6;
    EXPECT_TRUE(written.endsWith(stored.mid(tail).chopped(2)));
    // The two stored waypoints are replaced as a block by the document's two and are not added to.
    EXPECT_EQ(Count(written, "<wpt "), 2);
    EXPECT_TRUE(written.contains("<name>X</name>"));
    EXPECT_FALSE(written.contains("W1"));
    EXPECT_EQ(doc.MemoGpxContent.Text, written);
    EXPECT_EQ(EnableCalls(),
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));
}

// A waypoint without an end tag makes it harder to find where the block ends. If the end were
// taken from the last "</wpt>", a self-closing one behind it would stay in the file next to the
// new ones.
TEST_F(GpxWrite, SelfClosingWaypointsAreWrittenBackOnce)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n");
    const QString tail = QStringLiteral("\r\n<rte><name>R</name></rte>\r\n</gpx>");
    const struct
    {
        const char *what, *waypoints;
    } cases[] = {
        {"the last one self-closing", "<wpt lat=\"50.1\" lon=\"5.1\"><name>W1</name></wpt>\r\n"
                                      "<wpt lat=\"50.2\" lon=\"5.2\"/>"},
        {"all self-closing", "<wpt lat=\"50.1\" lon=\"5.1\"/>\r\n<wpt lat=\"50.2\" lon=\"5.2\"/>"},
        {"the first one self-closing", "<wpt lat=\"50.1\" lon=\"5.1\"/>\r\n"
                                       "<wpt lat=\"50.2\" lon=\"5.2\"><name>W2</name></wpt>"},
    };
    Add("510000", "5010000", "X");
    Add("520000", "5020000", "Y");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        doc.MemoGpxContent.Text = head + QLatin1String(c.waypoints) + tail;
        doc.MemoGpxContent.Tag = 1;
        const QString path = Path("self-closing.gpx");
        // The second save works on the text the first one stored, so leftovers or lost line breaks
        // would pile up and show in the count or in the tail.
        for (int save = 1; save <= 2; ++save) {
            ASSERT_TRUE(writer.SaveGPX_WPT(doc, Options(), path));
            EXPECT_EQ(XmlLint(path), "");
            const QString written = Utf8FileText(path);
            EXPECT_EQ(Count(written, "<wpt "), 2) << "save " << save;
            EXPECT_TRUE(written.startsWith(head)) << "save " << save;
            EXPECT_TRUE(written.endsWith(tail)) << "save " << save;
        }
    }
}

// --- The version question

TEST_F(GpxWrite, TheVersionQuestionComesOncePerDocument)
{
    AddPoints(2);
    // 0 means that the version is still to be asked; the save sets it to 1 once it is settled.
    doc.lblGPXFormat.Tag = 0;
    const QString path = Path("asked.gpx");
    // Makes the answer for one dialog: it picks a version by clicking its button, closes the form
    // with OK or Cancel and returns the form's own result.
    auto answer = [](bool newer, bool ok) {
        return [newer, ok](QObject *dialog) {
            auto *form = static_cast<TFormGPXFormat *>(dialog);
            EXPECT_TRUE(form->RadioButton1->isChecked()); // GpxFormatSelectedNew 0: the older preselected
            (newer ? form->RadioButton2 : form->RadioButton1)->click();
            (ok ? form->Button1 : form->Button2)->click();
            return form->result();
        };
    };
    {
        // Each set of scripted answers lives in its own block, so an answer meant for one save
        // cannot be used by the next.
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormGPXFormat", answer(false, true));
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, true, false));
    }
    EXPECT_TRUE(Utf8FileText(path).contains("<gpx version=\"1.0\""));
    {
        ScriptedDialogs dialogs; // the second save asks nothing
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    }
    // Save as asks again; this time the newer version.
    doc.lblGPXFormat.Tag = 0;
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormGPXFormat", answer(true, true));
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, true, false));
    }
    EXPECT_TRUE(Utf8FileText(path).contains("<gpx version=\"1.1\""));
    EXPECT_EQ(doc.lblGPXFormat.Tag, 1);
    {
        ScriptedDialogs dialogs;
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    }

    // Cancel: nothing written, the old file kept, the window left disabled.
    doc.lblGPXFormat.Tag = 0;
    // The last answer was the newer version. The option goes back to 0 so that the older one is
    // preselected again, as the scripted answer checks.
    WriteMyProfileString("Options", "GpxFormatSelectedNew", "0");
    // Set beforehand so that the 0 below can only come from the cancelled save.
    state.GPX_Opgeslagen = 1;
    const QByteArray before = ReadBytes(path);
    services.MainWindow->calls.clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormGPXFormat", answer(true, false));
        EXPECT_FALSE(writer.SaveGPX(doc, Options(), path, true, false));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(state.GPX_Opgeslagen, 0);
    EXPECT_EQ(doc.lblGPXFormat.Tag, 0);
    EXPECT_EQ(EnableCalls(), QStringList({"EnableEnvironment(false, false)"}));

    // Not while the backup writes, not when the user said so, not for the
    // converter's input (always GPX 1.0).
    struct Case
    {
        const char *what;
        // Each column goes into one control or setting in the loop: backup and converter into the
        // tags of MM_File_Save and SpeedButton3, ask into GpxFormatAsk, newOnly into
        // GPXNewFormatOnly. The converter case sets newOnly as well, and 1.0 still wins.
        int backup, ask, converter, newOnly;
        const char *version;
        // Switching the question off settles the version for the document. The backup and the
        // converter leave it at 0, so the question is still open for a later save.
        int tagAfter;
    } cases[] = {
        {"backup", 1, 1, 0, 0, "1.0", 0},
        {"asking off", 0, 0, 0, 0, "1.0", 1},
        {"converter input", 0, 1, 1, 1, "1.0", 0},
    };
    for (const Case &c : cases) {
        // No dialog is expected here, so the cases check that none opens.
        ScriptedDialogs dialogs;
        doc.lblGPXFormat.Tag = 0;
        state.MM_File_Save.Tag = c.backup;
        state.SpeedButton3.Tag = c.converter;
        WriteMyProfileString("Options", "GpxFormatAsk", QString::number(c.ask));
        WriteMyProfileString("Options", "GPXNewFormatOnly", QString::number(c.newOnly));
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false)) << c.what;
        EXPECT_TRUE(Utf8FileText(path).contains(QStringLiteral("<gpx version=\"%1\"").arg(c.version))) << c.what;
        EXPECT_EQ(doc.lblGPXFormat.Tag, c.tagAfter) << c.what;
    }
    // The settings are put back to those under which the question is asked, and the last case left
    // the document's tag at 0. That the save below asks nothing is thus due to the part alone.
    state.MM_File_Save.Tag = state.SpeedButton3.Tag = 0;
    WriteMyProfileString("Options", "GpxFormatAsk", "1");
    WriteMyProfileString("Options", "GPXNewFormatOnly", "0");

    // Never for a part of a larger GPX file.
    doc.MemoGpxContent.Text = StoredText("1.0");
    doc.MemoGpxContent.Tag = 2;
    doc.LabelGpxPartName.Caption = "A";
    {
        ScriptedDialogs dialogs;
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
    }
}

// --- Documents and device copies

TEST_F(GpxWrite, UseGarminWptWritesThePointsTwice)
{
    AddPoints(3);
    // The points appear as waypoints and again as route points, three of each, in both versions.
    WriteMyProfileString("Options", "UseGarminWPT", "1");
    for (bool newer : {false, true}) {
        const QString path = Path(newer ? "twice11.gpx" : "twice10.gpx");
        ASSERT_TRUE(newer ? writer.SaveGPX_New(doc, Options(), path, false, false) : writer.SaveGPX(doc, Options(), path, false, false));
        EXPECT_EQ(XmlLint(path), "");
        EXPECT_EQ(Count(Utf8FileText(path), "<wpt "), 3);
        EXPECT_EQ(Count(Utf8FileText(path), "<rtept "), 3);
    }
}

// Two settings choose what a copy to the device holds: CopyModeGarminWP the route and
// CopyModeGarmin the track. Both versions go through SaveGPX, with forceNewFormatGPX choosing
// between them.
TEST_F(GpxWrite, AGarminCopyCanWriteOnlyTheTrack)
{
    AddPoints(3);
    page->track = "(52.1, 4.3),(52.2, 4.4)";
    state.CopyingToDevice = 1;
    WriteMyProfileString("Options", "CopyModeGarminWP", "0");
    WriteMyProfileString("Options", "CopyModeGarmin", "1");
    for (bool newer : {false, true}) {
        state.forceNewFormatGPX = newer;
        const QString path = Path(newer ? "copy11.gpx" : "copy10.gpx");
        ASSERT_TRUE(writer.SaveGPX(doc, Options(), path, false, false));
        const QString text = Utf8FileText(path);
        EXPECT_EQ(XmlLint(path), "");
        EXPECT_EQ(text.contains("<gpx version=\"1.1\""), newer);
        EXPECT_EQ(Count(text, "<rte>"), 0);
        EXPECT_EQ(Count(text, "<trk>"), 1);
        EXPECT_EQ(Count(text, "<trkpt "), 2);
    }
    // And only the route with the track left out.
    WriteMyProfileString("Options", "CopyModeGarminWP", "1");
    WriteMyProfileString("Options", "CopyModeGarmin", "0");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), Path("route.gpx"), false, false));
    EXPECT_EQ(Count(Utf8FileText(Path("route.gpx")), "<rte>"), 1);
    EXPECT_EQ(Count(Utf8FileText(Path("route.gpx")), "<trk>"), 0);
}

TEST_F(GpxWrite, ANewerGarminGetsGpx11)
{
    // A navigator that reports a Garmin and calls only the device E: a newer one.
    struct Garmin : ServicesNavigator
    {
        int CurrentGarminMode() override { return 1; }
        bool IsGarminNewDevice(const QString &device) override { return device == "E:"; }
    };
    services.Navigator.replace(std::make_unique<Garmin>());
    AddPoints(2);
    state.CopyingToDevice = 1;
    state.lblGarmin.Caption = "E:";
    // No version is asked for here: the newer device alone makes SaveGPX write 1.1. The setting
    // GPXOldFormatOnly then overrules the device.
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), Path("garmin.gpx"), false, false));
    EXPECT_TRUE(Utf8FileText(Path("garmin.gpx")).contains("<gpx version=\"1.1\""));
    WriteMyProfileString("Options", "GPXOldFormatOnly", "1");
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), Path("garmin.gpx"), false, false));
    EXPECT_TRUE(Utf8FileText(Path("garmin.gpx")).contains("<gpx version=\"1.0\""));
}

TEST_F(GpxWrite, CancelledGeometryWritesNothing)
{
    AddPoints(2);
    page->cancel = true;
    for (bool newer : {false, true}) {
        // Emptied each round, so that the last recorded call belongs to this save.
        services.MainWindow->calls.clear();
        const QString path = Path("cancelled.gpx");
        EXPECT_FALSE(newer ? writer.SaveGPX_New(doc, Options(), path, false, false) : writer.SaveGPX(doc, Options(), path, false, false));
        EXPECT_FALSE(QFile::exists(path));
        // After a cancelled fetch the window is enabled again, unlike after a cancelled version
        // question, which leaves it disabled.
        EXPECT_EQ(EnableCalls().value(EnableCalls().size() - 1), "EnableEnvironment(true, false)");
    }
    EXPECT_FALSE(writer.SaveGPX_TomTom(doc, Options(), Path("cancelled.gpx"), false, true));
    EXPECT_FALSE(QFile::exists(Path("cancelled.gpx")));
}

// Three ways to fetch are told apart by the force flag and by what remains in the state: for
// shaping points alone, for an ordinary save and for a file with just the track.
TEST_F(GpxWrite, TheGeometryIsFetchedAsTheWriterNeedsIt)
{
    AddPoints(2);
    page->track = "(52.1, 4.3),(52.2, 4.4)";
    // GPX 1.1 with the track ignored: fetched forced for the shaping points
    // only, and no track written.
    ASSERT_TRUE(writer.SaveGPX_New(doc, Options(), Path("ignored.gpx"), false, true));
    EXPECT_EQ(page->forced, QList<bool>{true});
    EXPECT_EQ(Count(Utf8FileText(Path("ignored.gpx")), "<trk>"), 0);
    // Geometry fetched for shaping points alone must not stay behind, or a later save would take
    // it for the document's track.
    EXPECT_TRUE(state.GPXTracks.isEmpty());
    EXPECT_TRUE(state.PerTab[1].myGPXTracks.isEmpty());
    // Otherwise once, unforced, kept for the tab.
    page->forced.clear();
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), Path("kept.gpx"), false, false));
    EXPECT_EQ(page->forced, QList<bool>{false});
    // Kept under the document's number, next to the track written as T- and the file's base name.
    EXPECT_EQ(state.PerTab[1].myGPXTracks, page->track);
    EXPECT_EQ(Count(Utf8FileText(Path("kept.gpx")), "<name>T-kept</name>"), 1);
    // The cloud upload's track: forced, named after the file.
    page->forced.clear();
    // The ordinary save left its line in the state; without it the fetch below cannot be skipped.
    state.GPXTracks.clear();
    state.JustTRK = 1;
    ASSERT_TRUE(writer.SaveGPX(doc, Options(), Path("upload.gpx"), false, false));
    EXPECT_EQ(page->forced, QList<bool>{true});
    EXPECT_EQ(Count(Utf8FileText(Path("upload.gpx")), "<rte>"), 0);
    EXPECT_EQ(Count(Utf8FileText(Path("upload.gpx")), "<name>T-upload</name>"), 1);
}

// --- Round trips

TEST_F(GpxWrite, RoundTripsThroughOurReader)
{
    MorningRide();
    // Skip and avoid flags ride on the type; kind 4 is a marked point.
    Add("445000", "5225000", "Skipped", 0);
    // The caption is replaced after Add to give the point a type with flags, 1100, while its image
    // stays 0.
    doc.ListView1.Items(3).Caption = "445000|5225000|Skipped|1100|";
    Add("447000", "5227000", "Kind four", 4);
    Add("450000", "5230000", "Via", 2);
    Add("460000", "5240000", "Visited", 3);
    for (bool newer : {false, true}) {
        const QString path = Path(newer ? "round11.gpx" : "round10.gpx");
        ASSERT_TRUE(newer ? writer.SaveGPX_New(doc, Options(), path, false, false) : writer.SaveGPX(doc, Options(), path, false, false));
        TFormMaps back(2);
        ASSERT_TRUE(ReadBack(path, back));
        ASSERT_EQ(back.ListView1.Count(), 7);
        // What the reader makes of the types, by version. GPX 1.0 has no via points, so only the
        // last point comes back as 2. GPX 1.1 also keeps End and Via. The flags and kind 4 are
        // lost in both, and Visited is 2 for being last.
        const int types[2][7] = {{0, 0, 0, 0, 0, 0, 2}, {0, 0, 2, 0, 0, 2, 2}};
        const char *names[] = {"Start \u00E9", "Caf\u00E9 <Zuid>", "End", "Skipped", "Kind four",
                               "Via",          "Visited"};
        for (int i = 0; i < 7; ++i) {
            const QStringList fields = back.ListView1.Items(i).Caption.split('|');
            const QStringList original = doc.ListView1.Items(i).Caption.split('|');
            // Longitude, latitude and name must come back unchanged, so the five decimals written
            // are enough for the whole units of the lists.
            EXPECT_EQ(fields.mid(0, 3), QStringList({original[0], original[1], QString::fromUtf8(names[i])}))
                << newer << i;
            EXPECT_EQ(fields.value(3).toInt(), types[newer][i]) << newer << i;
        }
        // The <br> of the note is a line break in the file and comes back as a blank.
        EXPECT_EQ(back.ListViewNotes.Items(0).Caption, "Lunch at noon");
        EXPECT_EQ(back.ListViewNotes.Items(2).Caption, "Fuel & coffee");
        EXPECT_EQ(back.MemoFileInfo.Text, doc.MemoFileInfo.Text);
        EXPECT_EQ(back.Auteur.Caption, "Tester & Co");
    }
}

TEST_F(GpxWrite, GpsBabelReadsWhatWeWrite)
{
    MorningRide();
    // Needed for the waypoint pass below; otherwise the files would hold only a route and a track.
    WriteMyProfileString("Options", "UseGarminWPT", "1");
    for (bool newer : {false, true}) {
        const QString path = Path(newer ? "babel11.gpx" : "babel10.gpx");
        ASSERT_TRUE(newer ? writer.SaveGPX_New(doc, Options(), path, false, false) : writer.SaveGPX(doc, Options(), path, false, false));
        for (const char *kind : {"-w", "-r", "-t"}) {
            const QString csv = Babel({kind, "-i", "gpx", "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
            // Track points carry no names, so only a position is looked for.
            if (QLatin1String(kind) == QLatin1String("-t")) {
                EXPECT_TRUE(csv.contains("52.150000,4.350000")) << csv.toStdString();
                continue;
            }
            EXPECT_TRUE(csv.contains(QString::fromUtf8("52.100000,4.300000,\"Start \u00E9\"")))
                << kind << csv.toStdString();
            EXPECT_TRUE(csv.contains(QString::fromUtf8("52.150000,4.350000,\"Caf\u00E9 <Zuid>\"")))
                << kind << csv.toStdString();
            EXPECT_TRUE(csv.contains("52.200000,4.400000,\"End\"")) << kind << csv.toStdString();
            // Our times are UTC, as GPSBabel reads them.
            EXPECT_TRUE(csv.contains("2026/02/03,09:05:07")) << kind << csv.toStdString();
        }
        // GPSBabel reads the file and writes it again. The two via points and two shaping points
        // must survive, so another reader takes the extensions as part of the route.
        if (newer) {
            const QString gpx = Babel({"-r", "-i", "gpx", "-f", path, "-o", "gpx", "-F", "-"});
            EXPECT_EQ(Count(gpx, "<trp:ViaPoint"), 2) << gpx.toStdString();
            EXPECT_EQ(Count(gpx, "<gpxx:rpt"), 2) << gpx.toStdString();
        }
    }
}

// --- The small writers

TEST_F(GpxWrite, ReduceTracksForTomTom)
{
    // The limit is 4096 points. One more makes the thinning drop every second point: 0, 2 to 4094
    // and the last, 4096, which is 2049 in all. At 10000 exactly 4096 stay.
    struct Case
    {
        int points, kept;
    } cases[] = {{4096, 4096}, {4097, 2049}, {10000, 4096}};
    for (const Case &c : cases) {
        QString track;
        // Every seventh point starts a new leg with "_" instead of a comma, so both separators
        // have to be understood.
        for (int i = 0; i < c.points; ++i)
            track += QStringLiteral("%1(%2, 5)").arg(i == 0 ? "" : (i % 7 == 0 ? "_" : ",")).arg(i);
        state.GPXTracks = track;
        writer.ReduceTracksForTomTom();
        // The split takes the brackets on both sides of a separator. The first pair therefore
        // keeps its opening bracket and the last one its closing bracket, as the texts below show.
        const QStringList pairs = state.GPXTracks.split(QRegularExpression("\\)[,_]\\("));
        EXPECT_EQ(pairs.size(), c.kept) << c.points;
        EXPECT_EQ(pairs.first(), "(0, 5") << c.points;
        EXPECT_EQ(pairs.last(), QStringLiteral("%1, 5)").arg(c.points - 1)) << c.points;
        if (c.points == 4097) {
            EXPECT_EQ(pairs.value(1), "2, 5");
        }
    }
}

TEST_F(GpxWrite, SaveGpxTomTom)
{
    doc.Auteur.Caption = "Me";
    const QString path = Path("tomtom.gpx");
    ASSERT_TRUE(writer.SaveGPX_TomTom(doc, Options(), path, false, true));
    // A document without points still gives a complete file with just the root and the time.
    EXPECT_EQ(Utf8FileText(path),
              GpxDeclaration() + "\r\n" + GpxRoot10("Me") + "\r\n<time>" + kTime + "</time>\r\n</gpx>");
    EXPECT_EQ(XmlLint(path), "");

    AddPoints(2);
    page->track = "(52.1, 4.3),(52.2, 4.4)";
    // The last argument chooses what is written: true gives the track, false the route. The route
    // has names and positions only, with no extensions or notes.
    ASSERT_TRUE(writer.SaveGPX_TomTom(doc, Options(), path, false, true));
    EXPECT_TRUE(Utf8FileText(path).contains("<trk>\r\n<name>tomtom</name>\r\n<trkseg>\r\n<trkpt lat=\"52.10000\""));
    EXPECT_EQ(XmlLint(path), "");

    state.AutoNumbering.Tag = 1;
    ASSERT_TRUE(writer.SaveGPX_TomTom(doc, Options(), path, false, false));
    EXPECT_TRUE(Utf8FileText(path).endsWith("<rte>\r\n  <name>tomtom</name>\r\n"
                                    "  <rtept lat=\"52.10000\" lon=\"4.30000\">\r\n    <name>01 P1</name>\r\n"
                                    "  </rtept>\r\n"
                                    "  <rtept lat=\"52.10001\" lon=\"4.30001\">\r\n    <name>02 P2</name>\r\n"
                                    "  </rtept>\r\n</rte>\r\n</gpx>"));
    EXPECT_EQ(XmlLint(path), "");
    EXPECT_EQ(EnableCalls().value(EnableCalls().size() - 1), "EnableEnvironment(true, false)");
}

// The points come as "lat,lon" separated by |. Of the four, x<y is no number and 91 lies beyond
// the pole, so two remain, with their coordinates written as given.
TEST_F(GpxWrite, SaveGpxTrackOnly)
{
    const QString path = Path("Permanent.gpx");
    ASSERT_TRUE(writer.SaveGPX_TrackOnly(path, "52.1,4.3|x<y,3|52.2,4.4|91,1|"));
    EXPECT_EQ(XmlLint(path), "");
    // The UTF-8 mark is checked on the raw bytes; the comparison after it is on the decoded text.
    EXPECT_EQ(ReadBytes(path).left(3), "\xEF\xBB\xBF");
    EXPECT_EQ(Utf8FileText(path), GpxDeclaration() + "\r\n" + GpxRoot10("Vexa") + "\r\n<time>" + kTime +
                              "</time>\r\n<trk>\r\n<name>T-Permanent</name>\r\n<trkseg>\r\n"
                              "<trkpt lat=\"52.1\" lon=\"4.3\"><ele>0.000000</ele><time>" +
                              kTime +
                              "</time></trkpt>\r\n"
                              "<trkpt lat=\"52.2\" lon=\"4.4\"><ele>0.000000</ele><time>" +
                              kTime + "</time></trkpt>\r\n</trkseg>\r\n</trk>\r\n</gpx>");
}

// The list is read and the GPX file written under the same path, so the source must be read
// completely before it is replaced.
TEST_F(GpxWrite, SaveFavouritesInGpx)
{
    const QString path = Path("favourites.gpx");
    // A favourite is "lat|lon|name|note|" with the note optional. The row of underscores, the
    // empty line and the line whose latitude carries markup must all be left out.
    WriteBytes(path, "52.1|4.3|Home & garden|Ring twice<br>back door|\r\n"
                     "_____\r\n"
                     "\r\n"
                     "1\"><wpt lat=\"9|2|x|\r\n"
                     "52.2|4.4|Work|\r\n");
    ASSERT_TRUE(writer.SaveFAVsInGPX(path));
    EXPECT_EQ(XmlLint(path), "");
    EXPECT_EQ(Utf8FileText(path),
              GpxDeclaration() + "\r\n" + GpxRoot10("") + "\r\n<time>" + kTime +
                  "</time>\r\n  <wpt lat=\"52.1\" lon=\"4.3\">\r\n<name>Home &amp; garden</name>\r\n"
                  "<desc>Ring twice\r\nback door</desc>\r\n</wpt>\r\n"
                  "<wpt lat=\"52.2\" lon=\"4.4\">\r\n<name>Work</name>\r\n</wpt>\r\n\r\n</gpx>");

    WriteBytes(path, "52.1|4.3|Home|\r\n");
    // The setting switches this writer to 1.1. The creator is then looked up under the current
    // user's name, and the quotes in it are escaped, as it stands inside an attribute.
    WriteMyProfileString("Options", "GPXNewFormatOnly", "1");
    state.CurrentUser.Caption = "jan";
    WriteMyProfileString("Names", "jan", "Jan \"J\" Jansen");
    ASSERT_TRUE(writer.SaveFAVsInGPX(path));
    EXPECT_EQ(XmlLint(path), "");
    EXPECT_TRUE(Utf8FileText(path).startsWith(GpxDeclaration() + "\r\n" + GpxRoot11("Jan &quot;J&quot; Jansen") +
                                      "\r\n  <metadata>\r\n    <time>" + kTime +
                                      "</time>\r\n  </metadata>\r\n"));
    EXPECT_FALSE(writer.SaveFAVsInGPX(Path("missing.txt")));
}

// --- Hostile input, encodings and failures

TEST_F(GpxWrite, HostileTextsAddNoMarkup)
{
    // Written raw, this would close the creator attribute and open an element of its own. It must
    // come back from the reader exactly as it is here.
    doc.Auteur.Caption = "a\"><x y=\"";
    // The bell is dropped, but "&amp;" is plain text here and must be escaped once more to
    // survive. The note is in two literals because \x takes all hex digits that follow, and \x01c
    // would be another character.
    Add("430000", "5210000", QString("bell\x07 <b>&amp;</b>"), 0,
        QString("tab\tand\x01"
                "control"));
    // Point lines of a crafted itinerary: coordinates that are no whole
    // numbers within range are left out.
    Add("1\"/><wpt lat=\"9\" lon=\"9", "5200000", "B", 2);
    // One unit past 90 degrees, the smallest latitude out of range.
    Add("435000", "9000001", "Beyond the pole");
    Add("435000", "52 0000", "Blank");
    Add("440000", "5220000", "End");
    // Only the first pair is a number pair, so the tracks below have one point.
    page->track = "(1,2),(x<y,3)";
    WriteMyProfileString("Options", "UseGarminWPT", "1");
    for (int writerKind : {0, 1, 2}) {
        SCOPED_TRACE(writerKind);
        const QString path = Path(QStringLiteral("hostile%1.gpx").arg(writerKind));
        ASSERT_TRUE(writerKind == 0   ? writer.SaveGPX(doc, Options(), path, false, false)
                    : writerKind == 1 ? writer.SaveGPX_New(doc, Options(), path, false, false)
                                      : writer.SaveGPX_TomTom(doc, Options(), path, false, false));
        EXPECT_EQ(XmlLint(path), "");
        const QString text = Utf8FileText(path);
        EXPECT_FALSE(text.contains("lat=\"9\""));
        EXPECT_FALSE(text.contains("Beyond") || text.contains("Blank") || text.contains("<name>B</name>"));
        // Of the five points added, the first and End have usable coordinates. Those left out may
        // not show up by name either.
        EXPECT_EQ(Count(text, "<rtept "), 2);
        // The third writer gives a bare route: no waypoints, no track and, further down, no notes
        // to compare.
        EXPECT_EQ(Count(text, "<wpt "), writerKind == 2 ? 0 : 2);
        EXPECT_EQ(Count(text, "<trkpt "), writerKind == 2 ? 0 : 1);
        EXPECT_FALSE(text.contains(QChar(7)));
        TFormMaps back(2);
        ASSERT_TRUE(ReadBack(path, back));
        EXPECT_EQ(back.Auteur.Caption, doc.Auteur.Caption);
        EXPECT_EQ(back.ListView2.Items(0).Caption, "bell <b>&amp;</b>");
        if (writerKind != 2) {
            EXPECT_EQ(back.ListViewNotes.Items(0).Caption, "tab\tandcontrol");
        }
        // What GPSBabel reads: the two good points and nothing else.
        const QString csv = Babel({"-r", "-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
        // Three lines: the heading and the two good points.
        EXPECT_EQ(Count(csv, "\n"), 3) << csv.toStdString();
    }
    WriteMyProfileString("Options", "UseGarminWPT", "0");
}

// The bytes must match what the declaration says. In mode 0 a one-byte encoding is kept, without a
// mark, as long as it can hold each character. Otherwise the text becomes UTF-8 with its mark and
// the declaration is changed, but only the encoding's name in it.
TEST_F(GpxWrite, TheBytesFollowTheDeclaration)
{
    struct Case
    {
        const char *what;
        QString text;
        int mode;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252 kept",
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u00E9\u20AC</a>"), 0,
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xE9\x80</a>"},
        {"ISO-8859-1 kept", QString::fromUtf8("<?xml version='1.0' encoding='ISO-8859-1'?><a>\u00E9</a>"), 0,
         "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>"},
        {"ISO-8859-1 cannot hold the euro",
         QString::fromUtf8("<?xml version='1.0' encoding='ISO-8859-1'?><a>\u20AC</a>"), 0,
         "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a>\xE2\x82\xAC</a>"},
        {"Windows-1252 cannot hold it",
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u0142</a>"), 0,
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC5\x82</a>"},
        {"UTF-16 declared", QString::fromUtf8("<?xml version=\"1.0\" encoding = \"UTF-16\"?><a>\u00E9</a>"),
         0, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding = \"UTF-8\"?><a>\xC3\xA9</a>"},
        {"UTF-8 always in mode 1",
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u00E9</a>"), 1,
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>"},
        {"no declaration", QString::fromUtf8("<a>\u00E9\x01</a>"), 0, "\xEF\xBB\xBF<a>\xC3\xA9</a>"},
    };
    for (const Case &c : cases) {
        // The UTF8 setting must make no difference to the result, so each case runs with both
        // values.
        for (const char *utf8Setting : {"0", "1"}) {
            WriteMyProfileString("Options", "UTF8", utf8Setting);
            const QString path = Path("encoding.xml");
            ASSERT_TRUE(WriteGpxFile(path, c.text, c.mode)) << c.what;
            EXPECT_EQ(ReadBytes(path), c.bytes) << c.what << " UTF8=" << utf8Setting;
        }
    }
}

// A document is written as it is built, a text at a time; its bytes are
// those of the whole text written at once: the UTF-8 mark read as ANSI text
// and the characters XML 1.0 forbids are dropped from each text, also where
// a text is longer than the pieces it is encoded in.
TEST_F(GpxWrite, AFileBuiltPieceByPieceHasTheBytesOfTheWholeText)
{
    // The three bytes of the UTF-8 mark, each read as one character.
    const QString mark = QStringLiteral("\u00ef\u00bb\u00bf");
    const QChar high(0xD83C), low(0xDFCD); // a motorcycle, as a surrogate pair
    QString longText(200000, u'a');
    // Positions 65535 and 65536 are the last of one piece of 65536 characters and the first of the
    // next. Encoding the halves apart would lose the character.
    longText[65535] = high; // the pair lies across the first piece's end
    longText[65536] = low;
    longText[131071] = high; // a lone high surrogate at the second piece's end
    const struct
    {
        const char *what;
        QString preamble, text;
    } cases[] = {
        {"plain", mark, "Caf\u00E9 & <Zuid>"},
        {"forbidden characters", mark, QString("a\x01\tb\x1F\r\nc") + QChar(0xFFFE) + QChar(0xFFFF) + "d"},
        {"surrogates", mark, QString("x") + high + low + "y" + high + "z" + low + "w" + high},
        {"the mark read as ANSI text", mark, "before" + mark + "after" + mark},
        {"a long text", mark, longText},
        {"no mark known", QString(), "a" + mark + "b\x02"},
        {"a mark of ASCII characters", "gpx", "a gpx b"},
    };
    // The mark is global and each case sets its own, so it is saved here and put back after the
    // loop.
    const QString saved = UTF8PreAmbule;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UTF8PreAmbule = c.preamble;
        const QString piecewise = Path("pieces.gpx"), whole = Path("whole.gpx");
        GpxOut out(piecewise);
        // The document goes in as four separate texts, with the one under test on its own. Only
        // equality with the text written in one go is checked, so both writers have to drop the
        // same characters.
        out << GpxDeclaration() << "\r\n<gpx>" << c.text << "</gpx>";
        // The file is compared only after finish, which reports whether the writing succeeded.
        ASSERT_TRUE(out.finish());
        ASSERT_TRUE(WriteGpxFile(whole, GpxDeclaration() + "\r\n<gpx>" + c.text + "</gpx>", 1));
        EXPECT_EQ(ReadBytes(piecewise), ReadBytes(whole));
    }
    UTF8PreAmbule = saved;
}

TEST_F(GpxWrite, AFailedWriteIsReportedAndChangesNothing)
{
    AddPoints(2);
    // A folder in place of the file.
    const QString asFolder = Path("folder.gpx");
    // The folder has another one inside, so it is not empty and cannot simply be replaced by a
    // file. Its content must still be there afterwards.
    ASSERT_TRUE(QDir().mkpath(asFolder + "/inside"));
    EXPECT_FALSE(writer.SaveGPX(doc, Options(), asFolder, false, false));
    EXPECT_FALSE(writer.SaveGPX_New(doc, Options(), asFolder, false, false));
    EXPECT_FALSE(writer.SaveGPX_TrackOnly(asFolder, "1,2"));
    EXPECT_TRUE(QFileInfo(asFolder + "/inside").isDir());

    // A folder nothing can be written into, holding a good file.
    const QString locked = Path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString good = locked + "/good.gpx";
    WriteBytes(good, "good");
    // From here on nothing can be created or replaced in the folder, so the good file has to be
    // written before this line.
    LockedFolder lock(locked);
    if (!lock.done())
        GTEST_SKIP() << "this file system cannot lock a folder";
    EXPECT_FALSE(writer.SaveGPX(doc, Options(), good, false, false));
    EXPECT_FALSE(writer.SaveGPX_TomTom(doc, Options(), good, false, false));
    EXPECT_FALSE(writer.SaveGPX(doc, Options(), locked + "/new.gpx", false, false));
    EXPECT_EQ(ReadBytes(good), "good");
    // Besides the old content of the good file, the list of entries is checked: neither new.gpx
    // nor any temporary file may be left.
    EXPECT_EQ(FolderEntries(locked), QStringList{"good.gpx"});
}

} // namespace
