// Writing KML and KMZ files and handing them to Google Earth: the golden
// layout, the rules of links, styles, views and intercom files, the route
// colour, xmllint and GPSBabel as peers, the programs started and failed
// writes.
#include "FormatsServices.h"
#include "GoogleEarth.h"
#include "KmlWriter.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "GpsBabel.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TextFiles.h"
#include "XmlLint.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The road geometry and the point altitudes the map page would give.
class FakeMapPage : public ServicesMapPage
{
public:
    // Keeps a reference to the state, so the state has to outlive the page.
    explicit FakeMapPage(FormVexaState &state) : state_(state) {}
    QString track, elevations;

    // The altitudes do not come back with the track: they are left in the state during the call,
    // so a caller must read ElevationWaypoints after it. Both strings are empty unless a test
    // fills them.
    QString getMyTracks(const TListView &list, bool force) override
    {
        ServicesMapPage::getMyTracks(list, force);
        state_.ElevationWaypoints = elevations;
        return track;
    }

private:
    FormVexaState &state_;
};

// A script's lines that note its arguments, one a line, in the file named
// after it with ".args" (complete once it is there).
const QByteArray kNoteArguments = "printf '%s\\n' \"$@\" > \"$0.part\" && /bin/mv \"$0.part\" \"$0.args\"\n";

// A shell script, executable.
QString MakeScript(const QString &path, const QByteArray &body)
{
    // Setting permissions replaces the whole set, so reading and writing are named again beside
    // the right to run.
    WriteBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Sets up one open document on tab 1 with the real writer behind the services and a made-up map
// page, so that a test only has to add points and write.
class KmlWrite : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // Declared before the services on purpose: members are destroyed in reverse order, and the map
    // page and the formats service both refer to the state.
    FormVexaState state;
    Services services;
    FakeMapPage *page = nullptr;
    // The 1 is the document's tab number. It has to agree with the tab sheet and the per-tab
    // arrays that SetUp makes.
    TFormMaps doc{1};

    void SetUp() override
    {
        // Each test starts without stored settings, so options such as Range or ShowRoute stand at
        // their defaults unless the test writes them.
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = folder.path() + "/";
        auto fake = std::make_unique<FakeMapPage>(state);
        page = fake.get();
        services.MapPage.replace(std::move(fake));
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        // The per-tab arrays must reach index 1 before a document with that number is put on a
        // tab.
        state.growPerTabArrays(1);
        doc.Identity.ending = ".itn";
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.Pages[0].Caption = "Morning ride";
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        state.KMLStyles = BuiltInKmlStyles();
        state.CurrentCreator.Caption = "Me";
    }
    void TearDown() override { PadDocCaption.clear(); }

    // The two lists run side by side, row for row, so a point is added to both. The first holds
    // longitude and latitude times 100000, the second just the name.
    void Add(const QString &lon, const QString &lat, const QString &name)
    {
        doc.ListView1.Add().Caption = lon + '|' + lat + '|' + name + "|0|";
        doc.ListView2.Add().Caption = name;
    }
    void AddPoints(int count)
    {
        // Each point lies 1/1000 degree further on in both directions, starting at 4.3, 52.1, and
        // the names count from P1.
        for (int i = 0; i < count; ++i)
            Add(QString::number(430000 + i * 100), QString::number(5210000 + i * 100), QStringLiteral("P%1").arg(i + 1));
    }
    // The golden file is made from exactly this document, so a change here asks for a new golden
    // file, and KmlReaderTest reads that file too. The track has five positions, latitude first,
    // and there is one altitude for each of the three points.
    void MorningRide()
    {
        doc.Auteur.Caption = "Tester & Co";
        state.SetDocumentBaseName(doc, folder.path() + "/Morning ride");
        Add("430000", "5210000", "Start \u00E9");
        Add("435000", "5215000", "Caf\u00E9 <Zuid>");
        Add("440000", "5220000", "End");
        page->track = "(52.1, 4.3),(52.12, 4.32),(52.15, 4.35),(52.18, 4.38),(52.2, 4.4)";
        page->elevations = "12,15.5,20";
    }
    // Google Earth, a script that notes its arguments one a line.
    QString FakeEarth()
    {
        return MakeScript(Path("bin/google-earth-pro"), kNoteArguments);
    }
    QString Path(const QString &name) { return folder.path() + '/' + name; }
    ServicesFormats &Formats() { return *services.Formats; }
};

// --- Golden layout and peers

TEST_F(KmlWrite, GoldenRouteWithTrackPassesXmlLintAndGpsBabel)
{
    MorningRide();
    const QString path = Path("Morning ride.kml");
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), path));
    const QString golden = QStringLiteral(KML_GOLDEN_DIR "/morning.kml");
    // With this variable set the golden file is overwritten by the present output, and the
    // comparison below then passes by itself. The difference has to be judged by hand before it is
    // kept.
    if (qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN"))
        WriteBytes(golden, ReadBytes(path));
    EXPECT_EQ(ReadBytes(path), ReadBytes(golden));
    EXPECT_EQ(XmlLint(path), "");
    // The main window is switched off for the time of writing and on again afterwards, once each
    // and in this order.
    EXPECT_EQ(services.MainWindow->calls.filter("EnableEnvironment"),
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));

    // GPSBabel reads our points and the route line.
    const QString gpx = Babel({"-w", "-r", "-t", "-i", "kml", "-f", path, "-o", "gpx", "-F", "-"});
    QStringList names;
    QList<QPair<double, double>> positions;
    // The altitude is optional in the pattern. Names are compared as they stand in the GPX, which
    // is why the expected one still holds &lt; and &gt;.
    const QRegularExpression wpt(
        R"re(<wpt lat="([-0-9.]+)" lon="([-0-9.]+)">\s*(?:<ele>[^<]*</ele>\s*)?<name>([^<]*)</name>)re");
    for (auto it = wpt.globalMatch(gpx); it.hasNext();) {
        const auto m = it.next();
        positions += {m.captured(1).toDouble(), m.captured(2).toDouble()};
        names += m.captured(3);
    }
    EXPECT_EQ(names, QStringList({"Start \u00E9", "Caf\u00E9 &lt;Zuid&gt;", "End"})) << gpx.toStdString();
    const QList<QPair<double, double>> expected{{52.1, 4.3}, {52.15, 4.35}, {52.2, 4.4}};
    ASSERT_EQ(positions.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(positions[i].first, expected[i].first, 1e-5);
        EXPECT_NEAR(positions[i].second, expected[i].second, 1e-5);
    }
    // Five track points against three places: the line comes from the map page's track and not
    // from the waypoints.
    EXPECT_EQ(gpx.count("<trkpt "), 5) << gpx.toStdString();
}

TEST_F(KmlWrite, WithoutTheStyleFileTheBuiltInBlockIsTheShippedOne)
{
    MorningRide();
    QDir().mkpath(Path("built-in"));
    // Both files are called Trip, in different folders, because the document takes its name from
    // the file and two names would make the bytes differ.
    const QString shipped = Path("Trip.kml"), builtIn = Path("built-in/Trip.kml");
    state.KMLStyles = OpenFileForLines(QStringLiteral(VEXA_DATA_DIR "/styles.vxa"));
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), shipped));
    // A list holding only NOT is what the writer meets when there is no style file. It must fall
    // back on its own block and not let the word through into the KML.
    state.KMLStyles = QStringList{"NOT"};
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), builtIn));
    EXPECT_EQ(ReadBytes(builtIn), ReadBytes(shipped));
    const QString text = Utf8FileText(builtIn);
    EXPECT_FALSE(text.contains("NOT"));
    for (const char *id : {"lineStyle", "msn_ltblu-pushpin", "msn_ylw-pushpin", "msn_ylw-stars", "msn_ylw-square"})
        EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(id))) << id;
    EXPECT_EQ(XmlLint(builtIn), "");
}

// --- The rules of the text

struct Case
{
    const char *what;
    int points;
    bool earth;
    // May be left empty for a case that needs nothing beyond its points; the loop tests for that
    // before calling it.
    std::function<void(FormVexaState &, TFormMaps &)> arrange;
    std::function<void(const QString &)> check;
};

TEST_F(KmlWrite, Rules)
{
    const auto count = [](const QString &text, const char *what) { return int(text.count(QLatin1String(what))); };
    const QList<Case> cases{
        {"one point: no link, the stars for Google Earth, its name as description", 1, true, {},
         [&](const QString &text) {
             // A link needs somewhere to go, so a single point gets none. With Google Earth it
             // counts as the first point and takes the stars.
             EXPECT_EQ(count(text, "href="), 0);
             EXPECT_EQ(count(text, "<styleUrl>#msn_ylw-stars</styleUrl>"), 1);
             EXPECT_EQ(count(text, "<description>P1</description>"), 1);
             EXPECT_TRUE(text.contains("<coordinates>\r\n4.30000,52.10000,0 \r\n"));
         }},
        {"thirty points: the link lists twenty-five", 30, false, {},
         [&](const QString &text) {
             // One start, one destination and 23 stops in between make the 25 places of the link.
             // The other five points still get their placemarks, as the count of 30 pins shows.
             EXPECT_EQ(count(text, "&amp;saddr="), 1);
             EXPECT_EQ(count(text, "&amp;daddr="), 1);
             EXPECT_EQ(count(text, "+to:"), 23);
             EXPECT_EQ(count(text, "&amp;dirflg=h"), 30); // the document and 29 legs
             EXPECT_EQ(count(text, "<styleUrl>#msn_ylw-pushpin</styleUrl>"), 30);
         }},
        {"first and last for Google Earth", 3, true, {},
         [&](const QString &text) {
             // Three points, three styles: stars for the first, the pin for the one between and
             // the square for the last. In the case before this, without Google Earth, every point
             // had the pin.
             EXPECT_EQ(count(text, "#msn_ylw-stars<"), 1);
             EXPECT_EQ(count(text, "#msn_ylw-pushpin<"), 1);
             EXPECT_EQ(count(text, "#msn_ylw-square<"), 1);
         }},
        {"an ampersand, markup and control characters in names", 2, false,
         [](FormVexaState &, TFormMaps &d) {
             // Replaces the caption of the first row in place, so that quotes, markup and control
             // characters reach the writer as they are.
             d.ListView1.Items(0).Caption = "430000|5210000|A & B \"<x>\"\x01\x1b|0|";
             d.Auteur.Caption = "Bad\x02 author";
         },
         [&](const QString &text) {
             // Markup is escaped, but control characters are left out: XML 1.0 has no way to write
             // them, and xmllint would reject the file.
             EXPECT_TRUE(text.contains("<name>A &amp; B &quot;&lt;x&gt;&quot;</name>"));
             EXPECT_TRUE(text.contains("Bad author"));
             EXPECT_FALSE(text.contains(QChar(1)));
         }},
        {"view limits and no highway avoidance", 2, false,
         [](FormVexaState &, TFormMaps &) {
             WriteMyProfileString("Options", "Range", "40000");
             WriteMyProfileString("Options", "Tilt", "95");
             WriteMyProfileString("Options", "AvoidHighways", "0");
         },
         [&](const QString &text) {
             // Values out of range are not cut back to the nearest limit: 40000 becomes 600 and a
             // tilt of 95 becomes 0. There are two of each because every point has a view of its
             // own.
             EXPECT_EQ(count(text, "<range>600</range>"), 2);
             EXPECT_EQ(count(text, "<tilt>0</tilt>"), 2);
             EXPECT_EQ(count(text, "dirflg"), 0);
         }},
        {"view values in range", 1, false,
         [](FormVexaState &, TFormMaps &) {
             WriteMyProfileString("Options", "Range", "32767");
             WriteMyProfileString("Options", "Tilt", "90");
         },
         [&](const QString &text) {
             // 32767 and 90 are themselves still allowed, which pins the upper limits from the
             // inside.
             EXPECT_EQ(count(text, "<range>32767</range>"), 1);
             EXPECT_EQ(count(text, "<tilt>90</tilt>"), 1);
         }},
        {"an intercom navigator attached: the file keeps its name and route", 2, false,
         [](FormVexaState &s, TFormMaps &) { s.lblInterphone = {1, "E:"}; },
         [&](const QString &text) {
             // The attached device alone changes nothing in an ordinary KML file. Only the copy
             // made by IntercomKMLFileMaken drops the document name and the route.
             EXPECT_TRUE(text.contains("\">\r\n<name>Trip</name>"));
             EXPECT_EQ(count(text, "<name>Path</name>"), 1);
             EXPECT_TRUE(text.contains("  <Folder>\r\n    <name>Waypoints</name>"));
         }},
        {"a POI document for Google Earth: light-blue pins, no route, no descriptions", 2, true,
         [](FormVexaState &, TFormMaps &d) { d.Identity.ending = ".ov2"; },
         [&](const QString &text) {
             EXPECT_EQ(count(text, "<styleUrl>#msn_ltblu-pushpin</styleUrl>"), 2);
             EXPECT_EQ(count(text, "Path"), 0);
             // The one description is that of the document, which names its maker; the two pins
             // have none.
             EXPECT_EQ(count(text, "<description>"), 1);
             EXPECT_TRUE(text.contains("These POIs have been created by: Me</description>"));
             EXPECT_TRUE(text.contains("<name>Points of Interest</name>"));
         }},
        {"hidden route folder", 2, false,
         [](FormVexaState &, TFormMaps &) { WriteMyProfileString("Options", "ShowRoute", "0"); },
         [&](const QString &text) {
             EXPECT_TRUE(text.contains("<name>Path</name>\r\n        <visibility>0</visibility>"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so whatever an earlier one may have changed is put back
        // here, settings included, before arrange makes this case's own changes. Otherwise the
        // result would depend on the order of the list.
        QFile::remove(platform::Registry::DefaultFilePath());
        doc.ListView1.Clear();
        doc.ListView2.Clear();
        doc.Auteur.Caption.clear();
        state.lblInterphone.Tag = 0;
        state.PerTab[1] = TTabEntries{};
        doc.Identity.ending = ".itn";
        state.GPXTracks.clear();
        state.PlekGoogle.Caption = FakeEarth();
        AddPoints(c.points);
        if (c.arrange)
            c.arrange(state, doc);
        const QString path = Path("Trip.kml");
        ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), path, {.startGoogleEarth = c.earth}));
        c.check(Utf8FileText(path));
        EXPECT_EQ(XmlLint(path), "");
        if (c.earth) {
            // The program runs on its own after Write returns, so its notes have to be waited for.
            // They appear under this name only when complete, so they can be read at once.
            WaitUntil([&] { return QFileInfo::exists(state.PlekGoogle.Caption + ".args"); }, 30000);
            EXPECT_EQ(ReadBytes(state.PlekGoogle.Caption + ".args"), path.toUtf8() + "\n");
            // Removed so that the next case waits for its own start and does not find these notes.
            QFile::remove(state.PlekGoogle.Caption + ".args");
        }
    }
}

TEST_F(KmlWrite, APoiDocumentForGoogleEarthUsesItsIconBesideTheFile)
{
    doc.Identity.ending = ".ov2";
    state.SetDocumentBaseName(doc, Path("Castles"));
    // The icon carries the name of the document, Castles, while the KML is called Castles view.
    // The writer has to find it by the first name and store its copy under the second.
    QImage icon(22, 22, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(Path("Castles.bmp"), "BMP"));
    AddPoints(2);
    state.PlekGoogle.Caption = FakeEarth();
    const QString path = Path("Castles view.kml");
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), path, {.startGoogleEarth = true}));
    const QString text = Utf8FileText(path);
    EXPECT_EQ(text.count("<href>Castles view.ico</href>"), 2);
    EXPECT_TRUE(text.contains("<StyleMap id=\"msn_Castles view\">"));
    EXPECT_EQ(text.count("<styleUrl>#msn_Castles view</styleUrl>"), 2);
    EXPECT_EQ(XmlLint(path), "");
    QImage written;
    // The format is given by hand, because the copy is a BMP in spite of its .ico ending.
    ASSERT_TRUE(written.load(Path("Castles view.ico"), "BMP"));
    EXPECT_EQ(written.size(), QSize(22, 22));
    // Lets the started script finish before the temporary folder is removed.
    WaitUntil([&] { return QFileInfo::exists(state.PlekGoogle.Caption + ".args"); }, 30000);
}

TEST_F(KmlWrite, TheIntercomCopyHasNoDocumentNameNoRouteAndTheFolderNamedAfterTheFile)
{
    AddPoints(2);
    const QString path = Path("Trip.kml");
    ASSERT_TRUE(Formats().IntercomKMLFileMaken(path));
    const QString text = Utf8FileText(path);
    // Looks for a name directly behind the opening tags, where the document's own name would
    // stand; the names of folders and points are indented and do not match.
    EXPECT_FALSE(text.contains("\">\r\n<name>"));
    EXPECT_EQ(text.count("Path"), 0);
    EXPECT_TRUE(text.contains("  <Folder>\r\n    <name>Trip</name>"));
    EXPECT_EQ(XmlLint(path), "");
    // The next KML is whole again.
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), path));
    EXPECT_EQ(Utf8FileText(path).count("<name>Path</name>"), 1);
}

TEST_F(KmlWrite, AnEmptyDocumentIsRefusedWithItsMessage)
{
    for (const char *ending : {".itn", ".ov2"}) {
        doc.Identity.ending = ending;
        ScriptedDialogs dialogs;
        const QString message = QString(ending) == ".ov2" ? "at least one POI" : "at least one waypoint";
        // Expected twice for each ending, once for the KML and once for the KMZ. The wording
        // follows the kind of document.
        dialogs.expectMessage(message, MsgBox::IdOk).expectMessage(message, MsgBox::IdOk);
        EXPECT_FALSE(Formats().Write(FileFormatRow(".kml"), Path("Empty.kml")));
        EXPECT_FALSE(Formats().Write(FileFormatRow(".kmz"), Path("Empty.kmz")));
    }
    // The refusal comes before anything is written, so not even an empty file or a staged one may
    // be found.
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

TEST_F(KmlWrite, AKmzHoldsExactlyItsKmlNamedAfterTheArchive)
{
    AddPoints(3);
    const QString path = Path("Trip.kmz");
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kmz"), path));
    ZipArchive zip;
    ASSERT_TRUE(zip.open(path));
    // The entry has a fixed name, whatever the archive is called. The archive's name goes into the
    // document name inside, which is Trip here.
    EXPECT_EQ(zip.entryNames(), QStringList{"doc.kml"});
    QByteArray kml;
    ASSERT_TRUE(zip.read(0, &kml));
    EXPECT_TRUE(QString::fromUtf8(kml).contains("\r\n<name>Trip</name>\r\n"));
    // Nothing staged is left behind, here or in the run's folder.
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{"Trip.kmz"});
    EXPECT_FALSE(QFileInfo::exists(PrivateRunFolder() + "Trip.kml"));
}

TEST_F(KmlWrite, WithoutANameTheFilesGoToTheDataFolder)
{
    AddPoints(2);
    state.PlekGoogle.Caption = FakeEarth();
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kml"), QString(), {.startGoogleEarth = true}));
    // Without a path the KML is named after the tab's caption, but the KMZ below gets the fixed
    // name Route1.kmz.
    EXPECT_TRUE(QFileInfo(Path("Morning ride.kml")).isFile());
    ASSERT_TRUE(Formats().Write(FileFormatRow(".kmz"), QString()));
    EXPECT_TRUE(QFileInfo(Path("Route1.kmz")).isFile());
    WaitUntil([&] { return QFileInfo::exists(state.PlekGoogle.Caption + ".args"); }, 30000);
}

TEST_F(KmlWrite, AFailedWriteLeavesTheOldFileAndAnswersFalse)
{
    AddPoints(2);
    QDir().mkpath(Path("locked"));
    for (const char *name : {"locked/Trip.kml", "locked/Trip.kmz"})
        WriteBytes(Path(name), "old");
    LockedFolder lock(Path("locked"));
    // Where the folder stays writable the writes would succeed and prove nothing about failures,
    // so the test is skipped.
    if (!lock.done())
        GTEST_SKIP() << "the folder cannot be locked here";
    // Without Google Earth the caller gets just the answer false, and reporting it is left to that
    // caller; no message is scripted yet at this point.
    EXPECT_FALSE(Formats().Write(FileFormatRow(".kml"), Path("locked/Trip.kml")));
    EXPECT_FALSE(Formats().Write(FileFormatRow(".kmz"), Path("locked/Trip.kmz")));
    for (const char *name : {"locked/Trip.kml", "locked/Trip.kmz"})
        EXPECT_EQ(ReadBytes(Path(name)), "old") << name;
    // Shown in Google Earth, the failure is told: no caller reports it.
    ScriptedDialogs dialogs;
    dialogs.expectMessage("trying to save the file", MsgBox::IdOk);
    EXPECT_FALSE(Formats().Write(FileFormatRow(".kmz"), Path("locked/Trip.kmz"), {.startGoogleEarth = true}));
}

// Shown in Google Earth while a folder stands where the archive goes in the
// data folder: the message says why, with the system's reason, as every
// writer's failure does.
TEST_F(KmlWrite, AFolderInTheArchivesPlaceIsToldWithTheSystemsReason)
{
    AddPoints(2);
    state.PlekGoogle.Caption = FakeEarth();
    // Route1.kmz is the name the writer picks when it is given no path, so this folder stands
    // exactly in its way.
    ASSERT_TRUE(QDir().mkpath(Path("Route1.kmz")));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + Path("Route1.kmz"), MsgBox::IdOk);
    EXPECT_FALSE(Formats().Write(FileFormatRow(".kmz"), QString(), {.startGoogleEarth = true}));
    ASSERT_EQ(dialogs.messagesShown().size(), 1);
    // Compared with the system's own text for EISDIR and not with fixed words, since that text
    // differs between systems and languages.
    EXPECT_TRUE(dialogs.messagesShown()[0].endsWith("\r\n\r\n" + Path("Route1.kmz") + ": " +
                                                    QString::fromLocal8Bit(std::strerror(EISDIR))))
        << dialogs.messagesShown()[0].toStdString();
    // The failed write must not have removed or replaced the folder.
    EXPECT_TRUE(QFileInfo(Path("Route1.kmz")).isDir());
}

// --- The route colour

TEST(GoogleEarthColour, FromTheRouteColourAndBrightness)
{
    // KML writes a colour as opacity, blue, green, red, so #12aB34 turns into 34ab12 behind the
    // opacity. The expected opacities for 5, 6 and 9 are 25 times the brightness: 5 * 25 = 125 is
    // 7d and 9 * 25 = 225 is e1. For 4, 10 and 11 it is ff. A colour that is unset, lacks its # or
    // has a wrong digit gives blue.
    struct ColourCase
    {
        const char *colour; // empty: not set
        const char *brightness;
        const char *expected;
    };
    for (const ColourCase &c : {ColourCase{"", "", "7dff0000"}, ColourCase{"#FF0000", "10", "ff0000ff"},
                                ColourCase{"#12aB34", "4", "ff34ab12"}, ColourCase{"#12ab34", "11", "ff34ab12"},
                                ColourCase{"#00ff00", "9", "e100ff00"}, ColourCase{"#000000", "6", "96000000"},
                                ColourCase{"ff0000", "5", "7dff0000"}, ColourCase{"#zz0000", "5", "7dff0000"}}) {
        SCOPED_TRACE(c.colour);
        QFile::remove(platform::Registry::DefaultFilePath());
        if (*c.colour)
            WriteMyProfileString("Options", "RouteColor", c.colour);
        if (*c.brightness)
            WriteMyProfileString("Options", "MBrightness", c.brightness);
        EXPECT_EQ(GoogleEarthColor(), c.expected);
        // Only the first two colour elements are filled in, whatever the case of their tags and
        // whether or not they hold a value. The third keeps its own.
        EXPECT_EQ(NewGoogleEarthColor("<a><COLOR>x</COLOR><color></color><color>keep</color>"),
                  QStringLiteral("<a><COLOR>%1</COLOR><color>%1</color><color>keep</color>").arg(c.expected));
    }
    QFile::remove(platform::Registry::DefaultFilePath());
    // An element without an end tag is left alone. The settings were removed just before, so the
    // default colour is expected.
    EXPECT_EQ(NewGoogleEarthColor("<color>only one</color> and <color>open"), "<color>7dff0000</color> and <color>open");
}

// --- Handing files over

class GoogleEarthHandOver : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // Read when the fixture is made, before SetUp changes PATH, so that TearDown can put the real
    // one back for later tests.
    QByteArray oldPath = qgetenv("PATH");
    QString kml, kmz;

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        kml = Path("Trip.kml");
        // The ending in capitals checks that an archive is accepted in that form too. The contents
        // do not matter, as nothing here parses them.
        kmz = Path("Trip.KMZ");
        WriteBytes(kml, "<kml/>");
        WriteBytes(kmz, "zip");
        QDir().mkpath(Path("bin"));
        // With only this folder on PATH, xdg-open exists just when a test puts one there, and the
        // desktop's own is never started. For the same reason the scripts name /bin/sh and /bin/mv
        // in full.
        qputenv("PATH", Path("bin").toUtf8());
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    QString Path(const QString &name) { return folder.path() + '/' + name; }
    // A program that notes its arguments and ends with the exit code.
    QString Program(const QString &name, int exitCode = 0)
    {
        // The arguments are noted before the script ends, so they can be read also when the exit
        // code reports a failure.
        return MakeScript(Path(name), kNoteArguments + QByteArray("exit ") + QByteArray::number(exitCode) + "\n");
    }
    QByteArray ArgumentsOf(const QString &program)
    {
        WaitUntil([&] { return QFileInfo::exists(program + ".args"); }, 30000);
        return ReadBytes(program + ".args");
    }
};

TEST_F(GoogleEarthHandOver, TheProgramGetsTheFileAsItsOneArgument)
{
    // Lies outside PATH, so it can only be started through the path that is handed over.
    const QString earth = Program("earth/google-earth-pro");
    for (const QString &file : {kml, kmz}) {
        QFile::remove(earth + ".args");
        RunGoogleEarth(file, earth);
        EXPECT_EQ(ArgumentsOf(earth), file.toUtf8() + "\n");
    }
    // Started by itself, without a file.
    QFile::remove(earth + ".args");
    // Here the program stands in the place of the file and no program is given. It must start
    // without arguments, for which printf writes a single empty line.
    RunGoogleEarth(earth, QString());
    EXPECT_EQ(ArgumentsOf(earth), "\n");
}

TEST_F(GoogleEarthHandOver, WithoutTheProgramTheDesktopOpensTheFile)
{
    const QString opener = Program("bin/xdg-open");
    // A name that looks like an option reaches it as a path.
    const QString odd = Path("-x; rm -rf ~.kml");
    WriteBytes(odd, "<kml/>");
    for (const QString &file : {kmz, odd}) {
        QFile::remove(opener + ".args");
        // This program does not exist, which is what sends the file to the desktop's opener.
        RunGoogleEarth(file, Path("earth/uninstalled"));
        EXPECT_EQ(ArgumentsOf(opener), file.toUtf8() + "\n");
    }
}

TEST_F(GoogleEarthHandOver, AFailureIsTold)
{
    struct FailureCase
    {
        const char *what;
        std::function<void()> arrange;
        QString file;
    };
    // The order counts, as each case finds what the one before left in bin. The second removes the
    // failing opener, the third puts in one that works, and it is still there for the last. Those
    // two must therefore fail because of the missing file and not because of the opener.
    for (const FailureCase &c :
         {FailureCase{"the opener fails", [&] { Program("bin/xdg-open", 3); }, kml},
          FailureCase{"no opener at all", [&] { QFile::remove(Path("bin/xdg-open")); }, kml},
          FailureCase{"the file is missing", [&] { Program("bin/xdg-open"); }, Path("Gone.kml")},
          FailureCase{"the program is gone", [] {}, Path("earth/uninstalled")}}) {
        SCOPED_TRACE(c.what);
        c.arrange();
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to run Google Earth!", MsgBox::IdOk);
        RunGoogleEarth(c.file, QString());
    }
}

} // namespace
