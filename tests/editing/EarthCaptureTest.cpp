// The Google Earth capture: placemarks and tracks read from copied KML, and
// the capture step of the housekeeping tick with a fake clipboard and a fake
// Google Earth finder.
#include "EarthCapture.h"
#include "FormLijstVraag.h"
#include "KmlTrackText.h"

#include "PointDocumentFixture.h"

#include "UndoActions.h"

#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(CapturedPlacemark, EachPlacemarkBecomesAPointLine)
{
    const struct
    {
        // An empty expected line means that the placemark is refused: the function must return
        // false and leave the text empty.
        const char *placemark, *line;
    } cases[] = {
        {"<name>Mill</name><Point><coordinates>4.5,52.1,0</coordinates></Point>", "450000|5210000|Mill|0|"},
        {"<NAME>A|B</NAME><coordinates> 4.5 , 52.1 </coordinates>", "450000|5210000|A_B|0|"},
        {"<name>Bed &amp; Breakfast &lt;3&gt;</name><coordinates>-0.1,51.5</coordinates>",
         "-010000|5150000|Bed & Breakfast <3>|0|"},
        {"<name>Two\r\nlines</name><coordinates>4.5,52.1</coordinates>", "450000|5210000|Two lines|0|"},
        {"<coordinates>4.5,52.1,0</coordinates>", "450000|5210000|WayPoint|0|"},
        {"<LookAt><longitude>4.3</longitude><latitude>52.2</latitude></LookAt>",
         "430000|5220000|WayPoint|0|"},
        // Coordinates that are not numbers are no point (not one at 0,0).
        {"<name>X</name><coordinates>abc,def,0</coordinates>", ""},
        {"<name>X</name><coordinates>4.5,95.0</coordinates>", ""},
        {"<name>X</name>", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.placemark);
        QString line;
        // The first character of the expected line decides the expected result. In an accepted
        // line the longitude comes first, in units of 0.00001 degree: 4.5 gives 450000 and 52.1
        // gives 5210000, while -0.1 is padded to -010000. A latitude of 95.0 is refused because it
        // lies beyond the pole.
        EXPECT_EQ(CapturedPlacemarkLine(c.placemark, &line), *c.line != 0);
        EXPECT_EQ(line, c.line);
    }
}

TEST(CapturedPlacemark, AListKeepsThePointPlacemarksInOrder)
{
    // A and the unnamed placemark are kept. The line string and B, whose coordinates are not
    // numbers, are passed over. Stop has a single number as its coordinates, and that ends the
    // list: After is well formed but does not appear in the result.
    const QString kml =
        "<?xml version=\"1.0\"?><kml><Document>"
        "<Placemark><name>A</name><Point><coordinates>4.1,52.1,0</coordinates></Point></Placemark>"
        "<Placemark><name>Line</name><LineString><coordinates>4,52 5,53</coordinates>"
        "</LineString></Placemark>"
        "<Placemark id=\"b\"><name>B</name><Point><coordinates>x,y</coordinates></Point></Placemark>"
        "<Placemark><Point><coordinates>4.3,52.3</coordinates></Point></Placemark>"
        "<Placemark><name>Stop</name><Point><coordinates>4.4</coordinates></Point></Placemark>"
        "<Placemark><name>After</name><Point><coordinates>4.5,52.5</coordinates></Point>"
        "</Placemark></Document></kml>";
    EXPECT_EQ(CapturedPlacemarkLines(kml),
              QStringList({"410000|5210000|A|0|", "430000|5230000|WayPoint|0|"}));
}

// The placemarks as GPSBabel reads the same KML: names and positions agree.
TEST(CapturedPlacemark, GpsBabelReadsTheSameNamesAndPositions)
{
    // The comparison needs an installed program, so the test is skipped rather than failed where
    // it is absent.
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed";
    // The three placemarks cover an escaped ampersand, an attribute on the tag, negative
    // longitudes, an altitude and line breaks around the coordinates.
    const QString kml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
        "<Placemark><name>Mill &amp; Bakery</name><Point><coordinates>4.12345,52.54321,0"
        "</coordinates></Point></Placemark>\n"
        "<Placemark id=\"c\"><name>Church</name><Point><coordinates>-0.5,51.25,10</coordinates>"
        "</Point></Placemark>\n"
        "<Placemark><name>Beach</name><Point><coordinates>\n\t-9.1,38.7\n</coordinates></Point>"
        "</Placemark>\n</Document></kml>\n";
    QTemporaryDir folder;
    QFile file(folder.filePath("places.kml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kml.toUtf8());
    file.close();
    QProcess babel;
    // The dash as output name sends the table to standard output, where it is read below.
    babel.start(gpsbabel, {"-i", "kml", "-f", file.fileName(), "-o", "unicsv", "-F", "-"});
    ASSERT_TRUE(babel.waitForFinished(30000));
    QStringList theirs;
    const QStringList rows = QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The first row holds the column titles. In the others the code takes latitude from column 1,
    // longitude from column 2 and the name from column 3.
    for (const QString &row : rows.mid(1)) {
        // Splitting at commas is enough because no name in this test contains one; quotes around a
        // name are removed below.
        const QStringList f = row.trimmed().split(',');
        ASSERT_GE(f.size(), 4) << qPrintable(row);
        QString name = f[3];
        name.remove('"');
        theirs.append(
            QString("%1|%2|%3").arg(f[2].toDouble(), 0, 'f', 5).arg(f[1].toDouble(), 0, 'f', 5).arg(name));
    }
    QStringList ours;
    // Our lines are brought to the same text form, longitude first with five decimals, so that the
    // lists can be compared as strings: 412345 becomes 4.12345.
    for (const QString &line : CapturedPlacemarkLines(kml)) {
        const QStringList f = line.split('|');
        ours.append(QString("%1|%2|%3")
                        .arg(f[0].toInt() / 1e5, 0, 'f', 5)
                        .arg(f[1].toInt() / 1e5, 0, 'f', 5)
                        .arg(f[2]));
    }
    EXPECT_EQ(ours, theirs);
    // Guards against two empty lists passing as equal.
    EXPECT_EQ(ours.size(), 3);
}

// A line string along a meridian: n points, step degrees apart.
QString TrackKml(int n, double step, const QString &extra = QString())
{
    QString coordinates;
    // The longitude stays at 4.3 and the latitude grows from 52.0, so the length of the track
    // follows from the step alone. The points stand on separate lines with tabs, which the reader
    // has to accept as separators.
    for (int i = 0; i < n; ++i)
        coordinates += QString("\n\t\t4.30000,%1,0").arg(52.0 + i * step, 0, 'f', 5);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>" + extra +
           "<Placemark><name>Ride</name><LineString><coordinates>" + coordinates +
           "\n</coordinates></LineString></Placemark></Document></kml>";
}

TEST(CapturedTrack, AThirteenPointTrackOfTwelveKilometresKeepsEveryOtherPoint)
{
    // 12 steps of 0.0095 degrees: 12.7 km, so 12 points are the target.
    const QStringList lines = CapturedTrackLines(GPXTracksVanKML(TrackKml(13, 0.0095)));
    QStringList lats;
    for (const QString &line : lines)
        lats.append(line.section(u'|', 1, 1));
    // Thirteen points exceed the target of 12, so points 0, 2, 4 up to 12 remain, which makes
    // seven. Neighbours are 2 x 0.0095 = 0.019 degrees apart, or 1900 units, and the end of the
    // track is kept.
    EXPECT_EQ(lats,
              QStringList({"5200000", "5201900", "5203800", "5205700", "5207600", "5209500", "5211400"}));
    EXPECT_EQ(lines.first(), "430000|5200000|WayPoint|0|");
    // Ten points over 25 km are all kept.
    EXPECT_EQ(CapturedTrackLines(GPXTracksVanKML(TrackKml(10, 0.025))).size(), 10);
}

// The desktop as the capture sees it.
struct FakeDesktop : EarthCaptureEnvironment
{
    bool earth = true, minimized = false;
    QString clipboard;
    bool GoogleEarthRunning() override { return earth; }
    QString clipboardText() override { return clipboard; }
    // Really empties the text, so that a following step finds an empty clipboard just as it would
    // on a desktop.
    void clearClipboard() override { clipboard.clear(); }
    bool mainWindowMinimized() override { return minimized; }
};

// The import choice answered as the test says (0 nothing, 1 waypoints, 2 track points).
struct ChoosingRouteFiles : ServicesRouteFiles
{
    FormVexaState *state = nullptr;
    int choice = 0;
    QList<int> offered; // CanImportRoutePoints * 10 + CanImportTrackPoints, a question
    void ShowFormImportGPXForCapture() override
    {
        // Puts two flags in one number, so 11 means that both waypoints and track points were
        // offered.
        offered.append(state->CanImportRoutePoints * 10 + state->CanImportTrackPoints);
        EXPECT_EQ(state->lblImportGPX.Tag, 1);
        // Both answers are written each time, so choice 0 also clears what an earlier round left
        // behind.
        state->ImportRoutePoints = choice == 1;
        state->ImportTrackPoints = choice == 2;
    }
};

const QString OnePlacemark =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Placemark>\n<name>Mill</name>\n"
    "<Point><coordinates>4.5,52.1,0</coordinates></Point>\n</Placemark></kml>\n";

class Capture : public PointDocument
{
protected:
    FakeDesktop desktop;
    // Points to the object owned by services, so that tests can set the choice and read the offers
    // after ownership has been handed over.
    ChoosingRouteFiles *files = nullptr;

    void SetUp() override
    {
        PointDocument::SetUp();
        // The capture keeps using this pointer between calls, so TearDown has to reset it before
        // the desktop is destroyed with the fixture.
        SetEarthCaptureEnvironment(&desktop);
        auto routeFiles = std::make_unique<ChoosingRouteFiles>();
        routeFiles->state = &state;
        files = routeFiles.get();
        services.RouteFiles.replace(std::move(routeFiles));
        // "1" lets the capture run; "0" is Hold.
        state.lblGetDataFromEarth.Caption = "1";
        // With AskList at 1 a copied list of several placemarks brings up the FormLijstVraag
        // window. The track test sets it to 0 so that its seven points are added without that
        // question.
        Options({{"WhereToAdd", "2"}, {"AddAfterSelected", "1"}, {"AskList", "1"}});
        // Started here so that Step can check that the timer is running again after the capture.
        services.MainWindow->SetTimerEnabled("Timer1", true);
    }
    void TearDown() override
    {
        SetEarthCaptureEnvironment(nullptr);
        PointDocument::TearDown();
    }
    void Fill(const QStringList &names)
    {
        for (const QString &name : names)
            ASSERT_TRUE(AddThisItem(state, -1, name, MakePointLine("1", "2", name, 0), false));
        // Leaves no row selected, because the selection decides where captured points are
        // inserted.
        Select({});
    }
    // One capture step; the housekeeping timer runs again afterwards.
    void Step()
    {
        LeesDezeIn(state, services);
        // Checked after each step, whatever its outcome: a path that left the timer stopped would
        // end the capturing for good.
        EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    }
    QString Names() const
    {
        QStringList names;
        // Counts the lines but reads the names, which relies on both lists having the same length.
        for (int i = 0; i < doc.ListView1.Count(); ++i)
            names.append(doc.ListView2.Items(i).Caption);
        return names.join(u' ');
    }
};

TEST_F(Capture, TheSamePlacemarkCopiedTwiceIsAddedOnce)
{
    Fill({"A"});
    desktop.clipboard = OnePlacemark;
    // Drops the calls recorded during Fill, so that those found below come from the capture.
    services.MainWindow->calls.clear();
    Step();
    EXPECT_EQ(Names(), "A Mill");
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "450000|5210000|Mill|0|");
    // The new row is shown and the list has the focus.
    EXPECT_TRUE(services.MainWindow->calls.contains("MakePointVisible(1)"));
    EXPECT_TRUE(services.MainWindow->calls.contains("FocusPointList()"));
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_ADD});
    // The clipboard was emptied by the first capture. This empty step must not make the capture
    // forget the text, or the same placemark copied again would be added a second time.
    Step();                           // the clipboard is empty
    desktop.clipboard = OnePlacemark; // copied again
    Step();
    EXPECT_EQ(Names(), "A Mill");
    // The repeated copy takes no undo snapshot either.
    EXPECT_EQ(editing->snapshots.size(), 1);
}

TEST_F(Capture, TextThatIsNoPlacemarkIsOnlyRemembered)
{
    Fill({"A"});
    const struct
    {
        const char *why;
        QString text;
    } cases[] = {
        {"no KML", "Dam 1, Amsterdam"},
        {"no coordinates", "<?xml version=\"1.0\"?><kml><Placemark><name>X</name></Placemark></kml>"},
        {"not numbers",
         "<?xml version=\"1.0\"?><kml><Placemark><coordinates>a,b</coordinates></Placemark></kml>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        desktop.clipboard = c.text;
        Step();
        // Memo2 holds the last text seen, without surrounding white space. Text that yields no
        // point is stored there too, but the rows stay as they were.
        EXPECT_EQ(state.Memo2.join("\r\n"), c.text.trimmed());
        EXPECT_EQ(Names(), "A");
    }
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST_F(Capture, MinimisedHoldOrNoGoogleEarthAddNothing)
{
    Fill({"A"});
    desktop.clipboard = OnePlacemark;
    // Without Google Earth the clipboard is not looked at: Memo2 stays empty, so the text still
    // counts as new later on. Hold below behaves the same way.
    desktop.earth = false;
    Step();
    EXPECT_TRUE(state.Memo2.isEmpty());

    desktop.earth = true;
    state.lblGetDataFromEarth.Caption = "0"; // Hold
    Step();
    EXPECT_TRUE(state.Memo2.isEmpty());

    state.lblGetDataFromEarth.Caption = "1";
    desktop.minimized = true; // without RecMin: only taken as seen
    Step();
    // Minimised differs from the two cases above: the text is remembered although nothing is
    // added. That is why restoring the window afterwards does not add the placemark, and why it is
    // still on the clipboard.
    EXPECT_FALSE(state.Memo2.isEmpty());
    desktop.minimized = false;
    Step();
    EXPECT_EQ(Names(), "A");
    EXPECT_EQ(desktop.clipboard, OnePlacemark);

    // With RecMin the capture goes on while minimised.
    desktop.clipboard = OnePlacemark + " ";
    // The clipboard text now ends in an extra space, so it differs from the copy that was already
    // seen.
    desktop.minimized = true;
    // RecMin is kept in the label's tag, apart from the caption that switches between capturing
    // and Hold.
    state.lblGetDataFromEarth.Tag = 1;
    Step();
    EXPECT_EQ(Names(), "A Mill");
}

TEST_F(Capture, APlacemarkWithATrackOffersTheImportChoiceFirst)
{
    // One placemark holding a point and a line string.
    QString kml = TrackKml(13, 0.0095);
    // Wraps the line string and a point in one MultiGeometry, so the placemark Ride can be read
    // either as a single point or as a track.
    kml.replace("<LineString>",
                "<MultiGeometry><Point><coordinates>4.5,52.1,0</coordinates></Point><LineString>")
        .replace("</LineString>", "</LineString></MultiGeometry>");
    const struct
    {
        // Choice 1 adds the placemark's own point, named Ride. Choice 2 adds the track, thinned
        // from 13 points to 7 with default names.
        int choice;
        const char *names;
    } cases[] = {
        {0, "A"},
        {1, "A Ride"},
        {2, "A WayPoint WayPoint WayPoint WayPoint WayPoint WayPoint WayPoint"},
    };
    Options({{"AskList", "0"}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        Clear();
        Fill({"A"});
        // The same text is copied in each round, so the remembered copy has to be cleared or the
        // later rounds would be ignored as repeats.
        state.Memo2.clear();
        files->choice = c.choice;
        desktop.clipboard = kml;
        Step();
        EXPECT_EQ(files->offered.last(), 11);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(Capture, AListGoesReversedBelowTheSelectionOrAtTheTop)
{
    const QString kml =
        "<?xml version=\"1.0\"?><kml>"
        "<Placemark><name>X</name><Point><coordinates>4.1,52.1</coordinates></Point></Placemark>"
        "<Placemark><name>Y</name><Point><coordinates>4.2,52.2</coordinates></Point></Placemark>"
        "<Placemark><name>Z</name><Point><coordinates>4.3,52.3</coordinates></Point></Placemark>"
        "</kml>";
    const struct
    {
        // The selected rows before the capture. With row 1 selected the points go below B, and
        // with nothing selected they go to the top. Reversed, the copied X Y Z is inserted as Z Y
        // X.
        QList<int> selected;
        bool reverse;
        const char *names;
    } cases[] = {
        {{1}, true, "A B Z Y X C"},
        {{}, true, "Z Y X A B C"},
        {{0}, false, "A X Y Z B C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names);
        Clear();
        Fill({"A", "B", "C"});
        Select(c.selected);
        state.Memo2.clear();
        desktop.clipboard = kml;
        // Emptied in each round, so that the check on BringToFront inside the dialog and the count
        // of FocusPointList afterwards see this round's calls.
        services.MainWindow->calls.clear();
        ScriptedDialogs dialogs;
        // The answer is registered before Step because the window is modal: it runs inside the
        // capture and Step returns after it has closed.
        dialogs.expectModal("FormLijstVraag", [&](QObject *d) {
            // Google Earth had the foreground; the question comes up over our window.
            EXPECT_TRUE(services.MainWindow->calls.contains("BringToFront(0)"));
            auto *dialog = static_cast<TFormLijstVraag *>(d);
            EXPECT_TRUE(dialog->CheckBox1->isVisibleTo(dialog));
            dialog->CheckBox1->setChecked(c.reverse);
            dialog->RadioButton6->click();
            dialog->Button1->click();
            return 1;
        });
        Step();
        EXPECT_EQ(Names(), c.names);
        EXPECT_TRUE(desktop.clipboard.isEmpty());
        // The list gets the focus once for the whole group, not once for each of the three points.
        EXPECT_EQ(services.MainWindow->calls.filter("FocusPointList").size(), 1);
    }

    // Cancel adds nothing and takes no snapshot.
    Clear();
    Fill({"A"});
    // The rounds above added points, so the log is emptied first; an entry found afterwards could
    // come from the cancelled capture alone.
    editing->snapshots.clear();
    state.Memo2.clear();
    desktop.clipboard = kml;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormLijstVraag", [](QObject *d) {
        static_cast<TFormLijstVraag *>(d)->Button2->click();
        return 0;
    });
    Step();
    EXPECT_EQ(Names(), "A");
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST(GoogleEarthFinder, AProcessOfTheUserNamedGoogleEarthCounts)
{
    // A temporary folder takes the place of /proc: a directory for each process, with the process
    // name in its comm file.
    QTemporaryDir proc;
    // The file is closed when the lambda ends, so its contents are on disk before the finder
    // looks.
    auto process = [&](const char *pid, const QByteArray &comm) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(pid));
        QFile file(proc.path() + "/" + pid + "/comm");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(comm);
    };
    process("12", "bash\n");
    process("self", "googleearth-bin\n"); // not a process number
    EXPECT_FALSE(GoogleEarthRunningIn(proc.path(), getuid()));
    // Linux cuts the name in comm to 15 characters, and this one is exactly that long, so a longer
    // program name has to be recognised by its beginning.
    process("345", "google-earth-pr\n");
    EXPECT_TRUE(GoogleEarthRunningIn(proc.path(), getuid()));
    // The directories belong to the user running the test, so asking for another user number must
    // find nothing.
    EXPECT_FALSE(GoogleEarthRunningIn(proc.path(), getuid() + 1)); // another user's
}

} // namespace
