// The itineraries window and the alpine passes window, offscreen: route files
// read by the real readers, the road geometry from a fake map-page service,
// archives served by a stand-in data server on 127.0.0.1, every dialog
// answered through the dialog seam.
#include "AlpinePasses.h"
#include "ItineraryOverlays.h"
#include "ui/FormAlpinePasses.h"
#include "ui/FormTracksDisplay.h"
#include "ui/ToolWindows.h"

#include "RouteFilesServices.h"

#include "TFormMaps.h"

#include "Colours.h"
#include "FileFormats.h"
#include "OverlayFiles.h"
#include "Registry.h"
#include "Settings.h"

#include "DataServerTest.h"
#include "ScriptedDialogs.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The road geometry the pages compute, and what was written to pages.
class GeometryPages : public ServicesMapPage
{
public:
    // Holds the state by reference, because getMyTracks answers through fields of the state as
    // well as through its return value.
    explicit GeometryPages(FormVexaState &state) : state_(state) {}
    QString geometry;      // the answer of getMyTracks
    bool cancel = false;   // the user cancels the computation
    QString getMyTracks(const TListView &list, bool force) override
    {
        // Recorded before anything else, with the number of points and the force flag, so a
        // computation over two waypoints shows up as getMyTracks(2, true).
        record("getMyTracks", list.Count(), force);
        // The document's track is overwritten on each call, also when the computation is cancelled
        // or finds nothing. A test can therefore see whether the caller puts the earlier text
        // back.
        state_.GPXTracks = QStringLiteral("(1, 1),(2, 2)"); // the computation's own track
        if (cancel)
            state_.CancelCreatingTracks = 1;
        // A cancelled computation still returns the geometry, so a caller can't take a non-empty
        // answer as success and has to look at CancelCreatingTracks too.
        return geometry;
    }

private:
    FormVexaState &state_;
};

// The main window's alpine passes item.
class PassesItem : public ServicesMainWindow
{
public:
    PassesItem() { passes.setVisible(true); }
    QAction passes{QStringLiteral("&Alpine passes (Route tracks)...")};
    QObject *Component(const QString &name) override
    {
        // The action is a member and stays owned by this object. Every other name gets null, so
        // the passes item is the one component this main window has.
        return name == u"M_Extra_Overlays_Passes" ? &passes : nullptr;
    }
};

// Wraps the body in a GPX root element. The body is inserted without escaping, so it has to be
// well-formed XML already.
QByteArray Gpx(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "\n</gpx>\n";
}

// Builds the bytes of a stored itinerary. In the points line a star separates latitude from
// longitude and a bar closes each point, the last one included.
QByteArray Itinerary(const QString &name, const QByteArray &points = "46.52858*10.45302|46.53*10.46|")
{
    return OverlayTrackBytes({name, QString::fromLatin1(points)});
}

// A missing key reads as a dash, which lets the tests tell a setting that was never written from
// one stored as 0.
QString Setting(const char *section, const QString &key)
{
    return GetMyProfileString(QLatin1String(section), key, QStringLiteral("-"));
}

class TracksDisplayTest : public DataServerTest
{
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        // Starts each test without a settings file. Colours, choices or brightness left by an
        // earlier test would break the checks that expect a dash or a default.
        QFile::remove(platform::Registry::DefaultFilePath());
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        // The raw pointer is kept for setting answers and reading calls, while services takes
        // ownership on the next line. The fixture must not delete it.
        pages = new GeometryPages(state);
        services.MapPage.replace(std::unique_ptr<ServicesMapPage>(pages));
        mainWindow = new PassesItem;
        services.MainWindow.replace(std::unique_ptr<ServicesMainWindow>(mainWindow));
        // Created after the fakes have been put into services, so the windows it opens meet the
        // fakes and not what was there before.
        tools = std::make_unique<ToolWindowsServices>(state, services);
        tracks = OverlayTracksFolder();
        QDir().mkpath(tracks);
    }
    void TearDown() override
    {
        // Goes before the base class is torn down, since it was built from the state and services
        // that belong to the fixture.
        tools.reset();
        DataServerTest::TearDown();
    }

    QString File(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    // Shows the itineraries window on the page; play acts as the user.
    void Tracks(const std::function<void(TFormTracksDisplay &)> &play, int page = 0)
    {
        // The expectation has to be queued before the window is asked for, because play runs while
        // the show call is still in progress. That is also why capturing play by reference works.
        // The cast isn't checked, so the dialog name and the class must stay in step.
        dialogs.expectModal("FormTracksDisplay", [&](QObject *window) {
            play(*static_cast<TFormTracksDisplay *>(window));
            return 0;
        });
        tools->ShowFormTracksDisplay(page);
    }
    void Passes(const std::function<void(TFormAlpinePasses &)> &play)
    {
        // Works like Tracks: queue the user's part first, then open the window that triggers it.
        dialogs.expectModal("FormAlpinePasses", [&](QObject *window) {
            play(*static_cast<TFormAlpinePasses *>(window));
            return 0;
        });
        tools->ShowFormAlpinePasses();
    }
    void ChooseColour(const QColor &colour)
    {
        // Only queues the answer, so it must be called before the click that opens the colour
        // dialog. The colour is captured by value because the lambda runs after this function has
        // returned.
        dialogs.expectModal("ColorDialog1", [colour](QObject *dialog) {
            static_cast<QColorDialog *>(dialog)->setCurrentColor(colour);
            return int(QDialog::Accepted);
        });
    }
    // Makes the given rows the whole selection, dropping what was selected before. Rows count from
    // 0 in the order shown, and each must exist, as topLevelItem returns null past the end.
    static void Select(TFormTracksDisplay &w, const QList<int> &rows)
    {
        w.lvwRoutes->clearSelection();
        for (const int row : rows)
            w.lvwRoutes->topLevelItem(row)->setSelected(true);
    }
    // Writes the archive under the name the passes window reads. A second call within a test puts
    // another archive in its place.
    void PassArchive(const QList<QPair<QString, QByteArray>> &entries)
    {
        WriteBytes(PadDocCaption + "Alpenpassen.vxa", Zip(entries));
    }

    ScriptedDialogs dialogs;
    GeometryPages *pages = nullptr;
    PassesItem *mainWindow = nullptr;
    std::unique_ptr<ToolWindowsServices> tools;
    QString tracks;

    // The coordinates show both halves of the five-decimal rule. A bare 5 is padded to 5.00000,
    // and 52.12345678 is cut to 52.12345, where rounding would have given 52.12346.
    const QByteArray track = Gpx("<trk><name>T</name><trkseg>"
                                 "<trkpt lat=\"52.1\" lon=\"5\"></trkpt>"
                                 "<trkpt lat=\"52.12345678\" lon=\"-5.5\"></trkpt>"
                                 "</trkseg></trk>");
    // Two waypoints and no track, so the points between them have to come from the page's
    // computation.
    const QByteArray waypoints = Gpx("<wpt lat=\"52.1\" lon=\"5.1\"><name>A</name></wpt>"
                                     "<wpt lat=\"52.2\" lon=\"5.2\"><name>B</name></wpt>");
    // A single waypoint makes no route, so adding this file has to fail before any geometry is
    // asked for.
    const QByteArray onePoint = Gpx("<wpt lat=\"52.1\" lon=\"5.1\"><name>A</name></wpt>");
};

// --- Names and points

TEST(ItineraryNames, FollowTheFileName)
{
    // The double ending tar.gz goes as a whole and in either case, while an inner dot as in
    // my.route stays. A dot in the folder name, as in /a.b/plain, must not cut anything.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/tour.tar.gz", "tour"}, {"/a/Tour.TAR.GZ", "Tour"}, {"/a/my.route.gpx", "my.route"},
        {"/a.b/plain", "plain"},    {"/a/x.gz", "x"}};
    for (const auto &[path, name] : cases)
        EXPECT_EQ(ItineraryNameOfFile(path), name) << path;
    // Runs through the program's own format table, so a format added there is covered without a
    // change here. The folder and the name both contain dots to catch a cut at the wrong one.
    for (const FileFormat &format : FileFormats())
        EXPECT_EQ(ItineraryNameOfFile(QStringLiteral("/a.b/My.Route") + format.ending), "My.Route")
            << format.ending;
}

TEST(ItineraryNames, TrackTextBecomesAPointsLine)
{
    // The pairs vary what may surround the numbers: spaces, a leading comma, an underscore between
    // points, line breaks and a no-break space. In each case only the numbers, stars and bars may
    // remain.
    const std::pair<const char *, const char *> cases[] = {
        {"(52.1, 5.25),(52.3, -5.4)", "52.1*5.25|52.3*-5.4|"},
        {",(52.1,5.2),(52.3,5.4)", "52.1*5.2|52.3*5.4|"},
        {"(52.1, 5.2)_(52.3, 5.4)", "52.1*5.2|52.3*5.4|"},
        {"", ""},
        // A character outside the basic plane where a parenthesis should
        // stand is not cut in two: only what the page writes stays.
        {"(52.1, 5.2),(52.3, 5.4)\U0001F600", "52.1*5.2|52.3*5.4|"},
        {"\U0001F600(52.1, 5.2)", "52.1*5.2|"},
        {"(52.1\r\n, 5.2\u00A0)", "52.1*5.2|"},
        {"(\U0001F600)", ""}};
    for (const auto &[text, line] : cases) {
        const QString points = PointsLineOfTrackText(QString::fromUtf8(text));
        EXPECT_EQ(points, line) << text;
        // Whatever is produced must also survive being written to a track file and read back
        // unchanged. An empty line is left out, as it holds no points to compare.
        if (!points.isEmpty()) {
            const auto back = ParseOverlayTrack(OverlayTrackBytes({"Route", points}));
            EXPECT_TRUE(back && back->points == points) << text;
        }
    }
}

// --- Adding

TEST_F(TracksDisplayTest, AddWritesTrackPointsWithFiveDecimalsAndReportsEveryFailureOnce)
{
    // One file of each kind: a track with its own points, a single waypoint, and waypoints for
    // which the fake has no geometry. Only the first can succeed.
    const QString trackFile = File("my.route.gpx", track);
    const QString single = File("single.gpx", onePoint);
    const QString noGeometry = File("stops.gpx", waypoints);
    // Differs from the text the fake computation writes, so a caller that forgets to restore the
    // track is caught below.
    state.GPXTracks = "(7, 7),(8, 8)";
    Tracks([&](TFormTracksDisplay &w) {
        // The 3 is the file filter the user picked. It comes back further down as the stored
        // IndexAdd2.
        dialogs.expectFileDialog(QStringList{trackFile, single, noGeometry}, 3);
        // One message is expected for the whole batch, with the failed files in the order they
        // were chosen. A message per file would find no second answer queued.
        dialogs.expectMessage("An error has occurred trying to open the file:\r\n\r\n" + single + "\r\n" + noGeometry,
                              MsgBox::IdOk);
        w.Button2Click();
        EXPECT_EQ(w.Names(), QStringList{"my.route"});
        EXPECT_TRUE(w.lvwRoutes->topLevelItem(0)->isSelected());
    });
    const std::optional<OverlayTrack> written = ReadOverlayTrack(tracks + "my.route.txt");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->name, "my.route");
    EXPECT_EQ(written->points, "52.10000*5.00000|52.12345*-5.50000|");
    EXPECT_EQ(OverlayTrackNames(), QStringList{"my.route"}) << "nothing of the failed files";
    EXPECT_EQ(state.GPXTracks, "(7, 7),(8, 8)") << "the failed geometry keeps the document's track";
    // A single call proves that the track file used its own points and that the lone waypoint was
    // refused without a computation.
    EXPECT_EQ(pages->calls, QStringList{"getMyTracks(2, true)"});
    EXPECT_EQ(Setting("Dialog", "IndexAdd2"), "3");
    // The marker is back at 0 although the last file failed, so a failure does not leave the state
    // in the middle of an addition.
    EXPECT_EQ(state.CreatingFixedRoutes, 0);
    EXPECT_EQ(state.lblOverlaysChanged.Tag, 1);
}

TEST_F(TracksDisplayTest, WaypointsGetTheComputedGeometryUnlessCancelled)
{
    const QString stops = File("stops.gpx", waypoints);
    for (const bool cancel : {false, true}) {
        // Removes what the first round wrote. Without this the cancelled round would find the old
        // file and seem to have written one.
        QFile::remove(tracks + "stops.txt");
        // The same geometry is offered in both rounds, so the cancel flag alone decides the
        // outcome.
        pages->geometry = "(52.1, 5.1),(52.15, 5.15),(52.2, 5.2)";
        pages->cancel = cancel;
        state.GPXTracks = "kept";
        Tracks([&](TFormTracksDisplay &w) {
            dialogs.expectFileDialog(stops);
            // A cancelled file is reported like a failed one, and it is enough here that the
            // message contains its path.
            if (cancel)
                dialogs.expectMessage(stops, MsgBox::IdOk);
            w.Button2Click();
        });
        EXPECT_EQ(state.GPXTracks, "kept");
        // The flag the fake raised has been taken back, so one cancel does not carry over to the
        // next computation.
        EXPECT_EQ(state.CancelCreatingTracks, 0);
        const std::optional<OverlayTrack> written = ReadOverlayTrack(tracks + "stops.txt");
        EXPECT_EQ(written.has_value(), !cancel);
        if (written) {
            // Computed points keep the decimals the page gave, so 52.15 stays as it is. The
            // padding to five decimals belongs to points read from a track.
            EXPECT_EQ(written->points, "52.1*5.1|52.15*5.15|52.2*5.2|");
        }
    }
}

TEST_F(TracksDisplayTest, TheSameNameAgainOverwritesAndKeepsItsRowAndColour)
{
    // A neighbour that sorts first. It shows that my.route stays in row 1 and that no third row
    // appears when the same name is added again.
    WriteBytes(tracks + "Alps.txt", Itinerary("Alps"));
    WriteBytes(tracks + "my.route.txt", Itinerary("my.route", "1.00000*1.00000|2.00000*2.00000|"));
    WriteMyProfileString("RouteColors", "my.route", "#12ab34");
    const QString file = File("my.route.gpx", track);
    Tracks([&](TFormTracksDisplay &w) {
        dialogs.expectFileDialog(file);
        w.Button2Click();
        EXPECT_EQ(w.Names(), (QStringList{"Alps", "my.route"}));
        EXPECT_EQ(w.Colours().value(1), "#12ab34");
    });
    EXPECT_EQ(ReadOverlayTrack(tracks + "my.route.txt")->points, "52.10000*5.00000|52.12345*-5.50000|");
    EXPECT_EQ(Setting("RouteColors", "my.route"), "#12ab34");
}

TEST_F(TracksDisplayTest, ANameThatCannotBeASettingsKeyKeepsTheDefaultColour)
{
    // The equals sign separates key from value in a settings line. A name containing it works as a
    // file name but can't be stored as a key.
    const QString file = File("a=b.gpx", track);
    WriteMyProfileString("Options", "TracksColor", "#0000FF");
    Tracks([&](TFormTracksDisplay &w) {
        dialogs.expectFileDialog(file);
        w.Button2Click();
        ASSERT_EQ(w.Names(), QStringList{"a=b"});
        ChooseColour(Qt::red);
        // The added row is selected already, so the red goes to a=b. Storing it has no effect, and
        // the lookup below falls back to the default it is given.
        w.Button7Click();
    });
    EXPECT_TRUE(QFile::exists(tracks + "a=b.txt"));
    EXPECT_EQ(ItineraryColour("a=b", "#0000FF"), "#0000FF");
    // Opens the window a second time, so the colour comes from what was stored and not from what
    // the first window still held.
    Tracks([](TFormTracksDisplay &w) { EXPECT_EQ(w.Colours(), QStringList{"#0000FF"}); });
}

// --- The list

TEST_F(TracksDisplayTest, ListHidesServerRoutesAndSortsWithoutCase)
{
    // Three names belong to server routes or video routes and must not show. Has sperrung does
    // show, because the word counts only at the start of a name. Alpha before AP proves the
    // sorting: compared with case, the capital P would come before the small l.
    for (const char *name : {"zeta", "Alpha", "SPERRUNG1", "closedRoads2", "[VR] Coast", "Has sperrung", "AP - Stelvio (I)"})
        WriteBytes(tracks + name + ".txt", Itinerary(name));
    WriteMyProfileString("RouteColors", "zeta", "#ff0000");
    WriteMyProfileString("Options", "TracksColor", "#00FF00");
    Tracks([](TFormTracksDisplay &w) {
        EXPECT_EQ(w.Names(), (QStringList{"Alpha", "AP - Stelvio (I)", "Has sperrung", "zeta"}));
        EXPECT_EQ(w.Colours(), (QStringList{"#00FF00", "#00FF00", "#00FF00", "#ff0000"}));
        // Nothing is selected when the window opens, so the buttons that act on rows start
        // disabled.
        for (const char *button : {"Button3", "Button5", "Button7"})
            EXPECT_FALSE(w.findChild<QPushButton *>(button)->isEnabled()) << button;
    });
}

TEST_F(TracksDisplayTest, SwatchesAreLightenedByTheBrightness)
{
    WriteBytes(tracks + "Alps.txt", Itinerary("Alps"));
    WriteMyProfileString("RouteColors", "Alps", "#204060");
    const TColor colour = WebColorToColor("#204060");
    // Stored values are brought into the range 5 to 10: 12 shows as 10 and 2 shows as 5, while 7
    // and 10 pass unchanged.
    const struct
    {
        const char *stored;
        int shown;
    } cases[] = {{"10", 10}, {"12", 10}, {"7", 7}, {"2", 5}};
    for (const auto &c : cases) {
        // The brightness is read when the window opens, so each value needs a window of its own.
        WriteMyProfileString("Options", "TracksBrightness", c.stored);
        Tracks([&](TFormTracksDisplay &w) {
            EXPECT_EQ(w.ScrollBarColor->value(), c.shown) << c.stored;
            EXPECT_EQ(w.SwatchColour(0), SetColorWithBrightness(colour, c.shown)) << c.stored;
        });
    }
    // At 10 the colour comes out unchanged, which makes the top of the range the plain colour and
    // lower values the lighter ones.
    EXPECT_EQ(SetColorWithBrightness(colour, 10), colour);
}

TEST_F(TracksDisplayTest, RemovingAPassClearsItsCountryAndItsChoice)
{
    WriteBytes(tracks + "AP - Stelvio (I).txt", Itinerary("AP - Stelvio (I)"));
    WriteBytes(tracks + "Own.txt", Itinerary("Own"));
    // Two country settings are switched on, and only APC4 goes with the (I) in the pass's name.
    // APC1 must still be 1 afterwards, which shows that other countries are left alone.
    WriteMyProfileString("Options", "APC4", "1");
    WriteMyProfileString("Options", "APC1", "1");
    WriteMyProfileString("RouteColors", "AP - Stelvio (I)", "#123456");
    Tracks([&](TFormTracksDisplay &w) {
        // Row 0 is the pass, because AP sorts before Own.
        Select(w, {0});
        dialogs.expectMessage("Are you sure you want to remove the selected track(s) from the list?", MsgBox::IdNo);
        w.Button3Click();
        EXPECT_EQ(w.Names().size(), 2);
        dialogs.expectMessage("Are you sure", MsgBox::IdYes);
        // The Delete key has to take the same path as the button, including the question, which is
        // answered with yes this time.
        QTest::keyClick(w.lvwRoutes, Qt::Key_Delete);
        EXPECT_EQ(w.Names(), QStringList{"Own"});
    });
    EXPECT_FALSE(QFile::exists(tracks + "AP - Stelvio (I).txt"));
    EXPECT_TRUE(QFile::exists(tracks + "Own.txt"));
    EXPECT_EQ(Setting("Options", "APC4"), "0");
    EXPECT_EQ(Setting("Options", "APC1"), "1");
    // The choice is keyed by the file name with its ending and is set to 0 rather than removed.
    // The colour is keyed by the bare name, and its entry disappears.
    EXPECT_EQ(Setting("AlpinePasses", "AP - Stelvio (I).txt"), "0");
    EXPECT_EQ(Setting("RouteColors", "AP - Stelvio (I)"), "-");
}

TEST_F(TracksDisplayTest, RowColourIsStoredAtOnceAndTheDefaultOnlyByClose)
{
    for (const char *name : {"A", "B"})
        WriteBytes(tracks + name + ".txt", Itinerary(name));
    Tracks([&](TFormTracksDisplay &w) {
        Select(w, {0, 1});
        // One answer from the colour dialog has to reach both selected rows.
        ChooseColour(QColor(0xAB, 0xCD, 0xEF));
        w.Button7Click();
        EXPECT_EQ(Setting("RouteColors", "A"), "#abcdef");
        EXPECT_EQ(Setting("RouteColors", "B"), "#abcdef");
        ChooseColour(QColor(0x0A, 0x0B, 0x0C));
        // Changes the default colour, which the window holds back until it closes. The check two
        // lines on still finds nothing stored.
        w.Button6Click();
        w.ScrollBarColor->setValue(8);
        EXPECT_EQ(Setting("Options", "TracksColor"), "-");
        // Escape counts as Close here and ends with Accepted, where a plain QDialog would reject.
        // The values held back are stored through this path.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    // The default colour is written with capital hex digits and a row's colour with small ones, so
    // these comparisons depend on the exact case.
    EXPECT_EQ(Setting("Options", "TracksColor"), "#0A0B0C");
    EXPECT_EQ(Setting("Options", "TracksBrightness"), "8");
    EXPECT_EQ(Setting("Options", "MTracksDisplay"), "1");
    EXPECT_EQ(pages->calls.filter("repaint"), QStringList()) << "no tab strip, no repaint";
}

TEST_F(TracksDisplayTest, SearchNeedsOneRowAndADocument)
{
    WriteBytes(tracks + "A.txt", Itinerary("A"));
    WriteBytes(tracks + "B.txt", Itinerary("B", "1.5*2.5|3*4|"));
    // Lives outside the loop because the state only holds a pointer to it and needs it for the
    // whole second round.
    TFormMaps doc{1};
    // The first round has no open document, so the final click on the search button must do
    // nothing. The second round has one and must send the route.
    for (const bool open : {false, true}) {
        state.PageControl1.Visible = open;
        state.CurrentFormMaps = open ? &doc : nullptr;
        Tracks([&](TFormTracksDisplay &w) {
            Select(w, {1});
            EXPECT_EQ(w.Button5->isEnabled(), open);
            Select(w, {0, 1});
            EXPECT_FALSE(w.Button5->isEnabled());
            EXPECT_TRUE(w.Button3->isEnabled());
            Select(w, {1});
            // Selecting all by keyboard has to update the buttons just as a selection by row does.
            QTest::keyClick(w.lvwRoutes, Qt::Key_A, Qt::ControlModifier);
            EXPECT_FALSE(w.Button5->isEnabled()) << "all rows";
            EXPECT_TRUE(w.Button7->isEnabled());
            Select(w, {1});
            w.Button5Click();
        });
    }
    // A single entry covers both rounds: nothing was sent without a document. The stars become
    // commas on the way, so 1.5*2.5|3*4| is sent as 1.5,2.5|3,4|.
    EXPECT_EQ(pages->calls.filter("SetPageField"),
              QStringList{"SetPageField(object, thisaction, displayRoute_1.5,2.5|3,4|)"});
}

TEST_F(TracksDisplayTest, VideoChoicesAreStoredEveryWayButTheFirstPageOnlyByClose)
{
    // The third entry has a path that leads out of the folder and must not be offered, so the list
    // below counts two routes and not three.
    WriteBytes(PadDocCaption + "Videoroutes.vxa",
               Zip({{"[VR] Coast.txt", Itinerary("[VR] Coast")}, {"[VR] Alps.txt", Itinerary("[VR] Alps")},
                    {"../[VR] Out.txt", Itinerary("out")}}));
    // A stored 0 wins over the file written on the next line, so Coast starts unchecked. Alps has
    // no setting and starts checked.
    WriteMyProfileString("VideoRoutes", "[VR] Coast.txt", "0");
    WriteBytes(tracks + "[vr] coast.txt", Itinerary("[VR] Coast"));
    state.PageControl1.Visible = true;
    TFormMaps doc{1};
    state.PageControl1.Pages.append(TTabSheet(1, &doc));
    Tracks(
        [&](TFormTracksDisplay &w) {
            EXPECT_EQ(w.PageControl1->currentIndex(), 1);
            ASSERT_EQ(w.CheckListBox1->count(), 2);
            EXPECT_EQ(w.CheckListBox1->item(0)->text(), "Alps");
            EXPECT_EQ(w.CheckListBox1->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(w.CheckListBox1->item(1)->checkState(), Qt::Unchecked);
            // Both choices are turned round, so one route has to be removed and the other written
            // in the same close.
            w.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
            w.CheckListBox1->item(1)->setCheckState(Qt::Checked);
            w.CheckBox34->setChecked(false);
            ChooseColour(Qt::red);
            w.Button6Click();
            // QDialog rejects on close only while it is visible, so without show the title bar
            // path would not be taken.
            w.show();
            w.close(); // the title bar
        },
        1);
    // The list shows the short name Alps, but the setting is keyed by the full file name with its
    // prefix and ending.
    EXPECT_EQ(Setting("VideoRoutes", "[VR] Alps.txt"), "0");
    EXPECT_EQ(Setting("VideoRoutes", "[VR] Coast.txt"), "1");
    // Coast now carries the archive's spelling and the file in small letters is gone, so the
    // folder doesn't end up with the same route twice.
    EXPECT_EQ(FolderEntries(tracks), QStringList{"[VR] Coast.txt"});
    EXPECT_EQ(Setting("Options", "TracksColor"), "-");
    EXPECT_EQ(Setting("Options", "MTracksDisplay"), "-");
    EXPECT_EQ(doc.lblPermanentRoutes.Tag, 1);
    EXPECT_EQ(pages->calls.filter("repaint"), QStringList{"repaintPermanentRoutes()"});
}

TEST_F(TracksDisplayTest, FromThePreferencesTheSwitchFollowsThatDialogAndNothingRepaints)
{
    // Stands in for the preferences dialog. The test hands the window no pointer to it, so the two
    // object names are the link between them and must stay as they are.
    QDialog preferences;
    preferences.setObjectName("FormOptions");
    auto *own = new QCheckBox(&preferences);
    own->setObjectName("CheckBox34");
    own->setChecked(false);
    // Marks the preferences as open, which makes the switch follow their check box and keeps the
    // window from storing it.
    state.BezigMetVoorkeuren = 1;
    state.PageControl1.Visible = true;
    TFormMaps doc{1};
    // Starts at 1 so that the 0 expected after closing is a real change and not the initial value.
    doc.lblPermanentRoutes.Tag = 1;
    state.PageControl1.Pages.append(TTabSheet(1, &doc));
    Tracks([&](TFormTracksDisplay &w) {
        EXPECT_FALSE(w.CheckBox34->isChecked());
        w.CheckBox34->setChecked(true);
        EXPECT_TRUE(own->isChecked());
        w.Button1Click();
    });
    EXPECT_EQ(Setting("Options", "MTracksDisplay"), "-");
    EXPECT_EQ(doc.lblPermanentRoutes.Tag, 0);
    EXPECT_EQ(pages->calls.filter("repaint"), QStringList());
}

// --- Alpine passes

TEST_F(TracksDisplayTest, TheAlpinePassesButtonShowsTheItemsLongCaptionWhole)
{
    Tracks([&](TFormTracksDisplay &w) {
        // The texts are measured against the laid-out widgets, so the window has to be shown
        // first.
        w.show();
        ExpectTextsWhole(&w);
        // The button may break its caption over lines, so line breaks are turned into spaces
        // before comparing. The caption comes from the main window's action, not from the window
        // itself.
        EXPECT_EQ(w.Button4->text().replace(u'\n', u' '), "&Alpine passes (Route tracks)...");
        w.reject();
    });
}

// Adds an archive of five passes whose names end in country marks. Reschen carries two in small
// letters, so the tests cover a pass shared by two countries.
class AlpinePassesTest : public TracksDisplayTest
{
protected:
    void SetUp() override
    {
        TracksDisplayTest::SetUp();
        PassArchive({{"AP - Stelvio (I).txt", Itinerary("AP - Stelvio (I)")},
                     {"AP - Reschen (a-i).txt", Itinerary("AP - Reschen (a-i)")},
                     {"AP - Grossglockner (A).txt", Itinerary("AP - Grossglockner (A)")},
                     {"AP - Iseran (F).txt", Itinerary("AP - Iseran (F)")},
                     {"AP - Susten (CH).txt", Itinerary("AP - Susten (CH)")}});
    }
};

TEST_F(AlpinePassesTest, ACountryChecksExactlyItsPassesAndAPassByHandClearsThem)
{
    Passes([](TFormAlpinePasses &w) {
        EXPECT_EQ(w.windowTitle(), "Alpine passes Route tracks");
        EXPECT_EQ(w.Label1->text(), "&Alpine passes:");
        w.CheckCountry("Italy", true);
        // Reschen counts for Italy through the i in its a-i mark, which shows that the case of the
        // letters doesn't matter.
        EXPECT_EQ(w.CheckedPasses(), (QStringList{"Reschen (a-i)", "Stelvio (I)"}));
        w.CheckCountry("Switzerland", true);
        EXPECT_EQ(w.CheckedPasses(), (QStringList{"Reschen (a-i)", "Stelvio (I)", "Susten (CH)"}));
        w.CheckPass("Iseran (F)", true);
        // The pass checked by hand clears the country checks but not the passes they brought, so
        // three passes plus this one make four.
        EXPECT_EQ(w.CheckedCountries(), QStringList());
        EXPECT_EQ(w.CheckedPasses().size(), 4);
        w.Button4Click();
        // With everything checked there are six countries against five passes, and the button now
        // offers the opposite action.
        EXPECT_EQ(w.CheckedPasses().size(), 5);
        EXPECT_EQ(w.CheckedCountries().size(), 6);
        EXPECT_EQ(w.Button4->text(), "&None");
        w.Button2->click();
    });
    EXPECT_EQ(FolderEntries(tracks), QStringList()) << "Cancel unpacks nothing";
    EXPECT_EQ(Setting("Options", "APC4"), "-");
}

TEST_F(AlpinePassesTest, OkUnpacksTheChosenAndDeletesOnlyTheArchivesOthers)
{
    // Spelled in small letters to show that a file is matched to its archive entry without regard
    // to case, both for showing the pass and for deleting it.
    WriteBytes(tracks + "ap - stelvio (i).txt", Itinerary("old"));
    // A pass the archive doesn't contain. It has to survive OK, since deleting is limited to names
    // the archive knows.
    WriteBytes(tracks + "AP - Gone (I).txt", Itinerary("AP - Gone (I)"));
    WriteMyProfileString("Options", "APC2", "1");
    Passes([](TFormAlpinePasses &w) {
        EXPECT_EQ(w.CheckedPasses(), QStringList{"Stelvio (I)"}) << "a file in another case is shown";
        // The country comes from its setting and the pass from the file on disk. France is
        // therefore checked while its pass Iseran is not.
        EXPECT_EQ(w.CheckedCountries(), QStringList{"France"});
        w.CheckPass("Stelvio (I)", false);
        w.CheckPass("Susten (CH)", true);
        w.CheckBox34->setChecked(false);
        w.Button1Click();
    });
    EXPECT_EQ(FolderEntries(tracks), (QStringList{"AP - Gone (I).txt", "AP - Susten (CH).txt"}));
    EXPECT_EQ(Setting("AlpinePasses", "AP - Stelvio (I).txt"), "0");
    EXPECT_EQ(Setting("AlpinePasses", "AP - Susten (CH).txt"), "1");
    EXPECT_EQ(Setting("AlpinePasses", "AP - Iseran (F).txt"), "0");
    // Changing a pass by hand cleared the country checks, so OK stores 0 for France although it
    // was switched on before.
    EXPECT_EQ(Setting("Options", "APC2"), "0");
    EXPECT_EQ(Setting("Options", "MTracksDisplay"), "0");
    EXPECT_EQ(state.lblOverlaysChanged.Tag, 1);
}

TEST_F(AlpinePassesTest, APassThatCannotBeExtractedIsNotRecordedAsShown)
{
    WriteBytes(tracks + "AP - Stelvio (I).txt", Itinerary("AP - Stelvio (I)"));
    Passes([&](TFormAlpinePasses &w) {
        w.CheckPass("Susten (CH)", true);
        // The archive breaks while the window is open.
        WriteBytes(PadDocCaption + "Alpenpassen.vxa", "PK\x03\x04 broken");
        w.Button1Click();
    });
    // The broken archive can deliver neither checked pass. The file that was there stays in place,
    // and no partial one appears for Susten.
    EXPECT_EQ(FolderEntries(tracks), QStringList{"AP - Stelvio (I).txt"});
    EXPECT_EQ(Setting("AlpinePasses", "AP - Susten (CH).txt"), "0");
    EXPECT_EQ(Setting("AlpinePasses", "AP - Stelvio (I).txt"), "1") << "its file is still there";
}

TEST_F(AlpinePassesTest, AnOldArchiveIsUpdatedAndItsShownPassesMoveToTheNewNames)
{
    // Names without a country mark are what makes this archive an old one.
    PassArchive({{"AP - Stelvio.txt", Itinerary("AP - Stelvio")}, {"AP - Susten.txt", Itinerary("AP - Susten")}});
    // The name inside differs from both archives. Finding it again at the end proves the file was
    // renamed and not unpacked afresh.
    WriteBytes(tracks + "AP - Stelvio.txt", Itinerary("kept"));
    const QByteArray fresh = Zip({{"AP - Stelvio (I).txt", Itinerary("AP - Stelvio (I)")},
                                  {"AP - Susten (CH).txt", Itinerary("AP - Susten (CH)")}});
    server.route("/vexadata/Alpenpassen.vxa", Response::ok(fresh, "application/zip"));
    Passes([](TFormAlpinePasses &w) {
        EXPECT_EQ(w.CheckedPasses(), QStringList{"Stelvio (I)"});
        // Cancel comes after the update, which runs while the window opens. The new archive and
        // the renamed file therefore stay.
        w.Button2->click();
    });
    EXPECT_EQ(ReadBytes(PadDocCaption + "Alpenpassen.vxa"), fresh);
    EXPECT_EQ(FolderEntries(tracks), QStringList{"AP - Stelvio (I).txt"});
    EXPECT_EQ(ReadOverlayTrack(tracks + "AP - Stelvio (I).txt")->name, "kept");
}

TEST_F(AlpinePassesTest, AFailedUpdateKeepsTheList)
{
    server.route("/vexadata/Alpenpassen.vxa", Response::withStatus(404));
    Passes([](TFormAlpinePasses &w) {
        // The update reports failure through its result, and the five passes read from the local
        // archive remain listed.
        EXPECT_FALSE(w.Button3Click());
        EXPECT_EQ(w.CheckListBox1->count(), 5);
        w.Button2->click();
    });
}

TEST_F(AlpinePassesTest, FromTheItinerariesWindowTheSwitchIsNeverStoredAndTheListIsRefilled)
{
    Tracks([&](TFormTracksDisplay &w) {
        EXPECT_TRUE(w.Button4->isEnabled());
        EXPECT_EQ(w.Names(), QStringList());
        // Queued from within the first window's turn, because the passes window opens on top of
        // it.
        dialogs.expectModal("FormAlpinePasses", [](QObject *window) {
            auto &passes = *static_cast<TFormAlpinePasses *>(window);
            // isHidden tells whether the box itself was hidden. isVisible would also be false
            // merely because the window is not on screen.
            EXPECT_TRUE(passes.CheckBox34->isHidden());
            passes.CheckBox34->setChecked(false);
            passes.CheckPass("Stelvio (I)", true);
            passes.Button1Click();
            // Passes on the window's own result, so the scripted answer agrees with the OK given
            // just before.
            return passes.result();
        });
        w.Button4Click();
        EXPECT_EQ(w.Names(), QStringList{"AP - Stelvio (I)"});
        w.reject();
    });
    EXPECT_EQ(Setting("Options", "MTracksDisplay"), "-");
}

} // namespace
