// The page files in a browser engine, driven through the field channel as the
// program drives them. The tab page runs in its stub mode (no map library, no
// network) except where the map mode itself is tested.
#include "Coordinates.h"
#include "PageDriver.h"
#include "PageFiles.h"
#include "PageResources.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Loads the page files into a browser engine and drives them through named fields, as the program
// does. The tests share one PageDriver and one folder, which SetUpTestSuite makes and
// TearDownTestSuite drops. A test of the tab page fills a template, waits for mapLoaded, passes
// options, texts and points with handOver, then writes a command into thisaction or calls vexaTest
// and waits for a field or for the page's state. The tool pages are loaded and asked in the same
// way without a hand-over. The attribute set here has to come before the application object
// exists, or Qt does not take it into account.
void TestApplicationSetup()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

namespace {

// Builds the one line that replaces "var XXXXX;" in a template. The values go in unescaped, so a
// caller must not pass a quote. A tile1 of "stub" puts the page in its stub mode, a tile address
// in map mode. The block has no geocoder address; the tests that need one add it behind
// zoomRepair.
QString VariableBlock(const QString &tile1, const QString &route)
{
    return "var strTile1 = '" + tile1 + "';var strTile2 = '';var strMyRoute = '" + route +
           "';var myMaxZoom = 18;var strLang = 'en';var WPGroupMAX = 25;var myAPI = '';var useOSM = true;"
           "var zoomRepair = false;";
}

// A map tile: a PNG of 256 x 256 pixels of one colour.
QByteArray TilePng()
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(170, 220, 190));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

// A file that cannot be opened reads as an empty text, so a wrong template name shows up later as
// a page that never reports itself loaded.
QString ReadText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text is written as UTF-8, which ReadText expects back. A failed open is recorded as a
// failure, but the calling test goes on.
void WriteText(const QString &file, const QString &text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// The options line: 64 fields, route colour, calculation on, a start position.
QString Options(bool calculate = true)
{
    QStringList f(64, "0");
    f[5] = f[6] = "22";
    f[8] = "#0000ff";
    f[9] = calculate ? "1" : "0";
    f[11] = "1";
    f[17] = "52.00000,4.00000";
    f[18] = "10";
    f[36] = "18";
    f[50] = "#000000";
    f[60] = "#008080";
    // The closing bar ends the 64th field. Tests that change one field split this line at the bars
    // and join it again; the empty 65th piece of the split brings the closing bar back.
    return f.join('|') + '|';
}

// Text number k stands on its own line behind two empty ones. Numbers 20, 25 and 26 have real
// wording because tests compare the records, the message and the distance made from them. The
// others are T1, T2 and so on, so a test can press a button by its number, such as T12.
QString Strings()
{
    QString t = "\r\n\r\n";
    for (int k = 1; k <= 65; ++k) {
        const QString text = k == 20   ? "New Waypoint"
                             : k == 25 ? "Not found"
                             : k == 26 ? "km."
                                       : QString("T%1").arg(k);
        t += text + "|\r\n";
    }
    return t + "_____";
}

// If the page took this for markup, the script would set __pwned to 1 or the failing image would
// set it to 2. The tests check that it is still undefined. The text holds no bar, so it fits into
// one field of a point line.
const QString Evil = "<script>window.__pwned=1</script><img src=x onerror=\"window.__pwned=2\">";

// Three points between "_____" lines, each as latitude, longitude, name and type. The middle one
// is named Evil, so every test with the default hand-over also carries markup in a name; the last
// has type 2.
QString PageData()
{
    return "_____\r\n52.10000|4.30000|Start|0|\r\n52.20000|4.40000|" + Evil +
           "|0|\r\n52.30000|4.50000|End|2|\r\n_____\r\n";
}

// Holds the page and the folder for a whole suite, because starting a browser engine for each test
// would be slow. State therefore carries over from test to test, and a test begins by loading its
// page anew.
class MapPage : public ::testing::Test
{
protected:
    static std::unique_ptr<QTemporaryDir> s_dir;
    static std::unique_ptr<PageDriver> s_page;
    // Bound when the test object is made. That is after SetUpTestSuite has filled s_page, so the
    // pointer is not null here.
    PageDriver &page = *s_page;

    static QString data(const QString &name) { return QDir(s_dir->path()).filePath(name); }

    // Runs once for a suite, and PageCommands inherits it as a suite of its own, so the folder and
    // the page are built again for that one.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>(TestHome() + "/data-XXXXXX");
        // The packed files have to be in the folder before UnZipAll runs on it.
        for (const char *name : {"Vexa_6.vxa", "Vexa_wp_1.vxa", "Vexa_dir.vxa"})
            QFile::copy(ShareFile(name), data(name));
        PageResourceContext context;
        // The folder is passed with its closing slash, since file names are joined directly onto
        // this value.
        context.PadDocCaption = s_dir->path() + "/";
        UnZipAll(context);
        CreateArrows(context);
        s_page = std::make_unique<PageDriver>();
    }
    static void TearDownTestSuite()
    {
        // The page goes before the folder that its files were loaded from.
        s_page.reset();
        s_dir.reset();
    }

    // Writes a copy of a template with the page variables filled, as the program does.
    static QString makePage(const QString &templ, const QString &copy, const QString &tile1,
                            const QString &route = QString(), const QString &insert = QString(),
                            const QString &further = QString())
    {
        // A template in the data folder, put there by the set-up, comes before the one among the
        // shared files.
        QString text = ReadText(QFile::exists(data(templ)) ? data(templ) : ShareFile(templ));
        text.replace("var XXXXX;", VariableBlock(tile1, route) + further);
        // The insert goes directly behind this tag, so a template that is given one must hold the
        // tag in exactly this spelling.
        const QString tag = R"(<form name="frmContent_1" id="frmContent_1">)";
        if (!insert.isEmpty())
            text.insert(text.indexOf(tag) + tag.size(), insert);
        WriteText(data(copy), text);
        return data(copy);
    }

    // further: more page variables, as "var name = value;".
    void loadTab(const QString &tile1 = "stub", const QString &route = QString(), const QString &further = {})
    {
        // Waiting for mapLoaded matters: before the page has set it, a hand-over could meet
        // scripts that are not ready yet. A failure here ends loadTab, not the test around it.
        ASSERT_TRUE(page.load(makePage("Vexa.html", "Vexa_1.html", tile1, route, {}, further)));
        ASSERT_TRUE(page.waitForField("mapLoaded", "1"));
    }

    // The hand-over of a loaded page: options, texts, data, favourites, command.
    void handOver(const QString &points = PageData(), bool calculate = true,
                  const QString &options = QString(), const QString &tips = QString())
    {
        // Emptied first, as a sign that the load has been noticed; a later "1" then comes from a
        // new load or a repaint.
        ASSERT_TRUE(page.write("mapLoaded", ""));
        // A given options line wins over the calculate argument, which counts only when options is
        // empty.
        ASSERT_TRUE(page.write("myOpts", options.isEmpty() ? Options(calculate) : options));
        ASSERT_TRUE(page.write("myStrings", Strings()));
        ASSERT_TRUE(page.write("frmContent_1", points, true));
        ASSERT_TRUE(
            page.write("frmContent_Fav", "_____\r\n52.5|4.5|Fav A|\r\n52.6|4.6|Fav B|note|\r\n_____", true));
        ASSERT_TRUE(page.write("frmContent_PRF", "", true));
        ASSERT_TRUE(page.write("frmContent_Tip", tips, true));
        ASSERT_TRUE(page.write("frmContent_RouteColors", "", true));
        // The command is written after the fields it hands over, so the page finds the options,
        // texts and points in place when it runs.
        ASSERT_TRUE(page.write("thisaction", "opt_str_wpt"));
        ASSERT_TRUE(page.waitForField("panelWait", "1"));
        // The page can still be at work when panelWait is set, so this waits for the stub to
        // become idle. In map mode there is no vexaTest; the wait passes there as long as the
        // failed evaluation gives nothing that counts as true.
        ASSERT_TRUE(page.waitFor([&] { return !page.eval("vexaTest.state().busy").toBool(); }));
    }

    // Waits up to 30 seconds until the expression, with s as the page's state, is true. The double
    // negation turns objects and null into a plain yes or no, so "s.home && s.home.lat === 52" can
    // be written without a null check. A condition that holds already passes at once.
    bool state(const QString &expression)
    {
        return page.waitFor(
            [&] {
                return page.eval("(function (s) { return !!(" + expression + "); })(vexaTest.state())")
                    .toBool();
            },
            30000);
    }

    // Takes the calculation states of "myButtonsField2" one by one, clearing
    // it as the program does, until the one expected comes.
    bool calculationState(const QString &expected)
    {
        // A state that is not the expected one is taken and lost. Waiting for "0|21|" thus clears
        // a "0|20|" that came first, which makes room for the next state. The empty field is left
        // alone.
        return page.waitFor([&] {
            const QString state = page.read("myButtonsField2");
            if (!state.isEmpty())
                page.write("myButtonsField2", "");
            return state == expected;
        });
    }

    // Takes the records of "savedata" one by one, clearing it as the program does.
    QStringList takeRecords(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            QString r;
            // When no record comes within 20 seconds an empty text is added, so the list keeps its
            // length and the comparison shows which record was missing. Clearing the field
            // afterwards lets the page put the next one in.
            page.waitFor([&] { return !(r = page.read("savedata")).isEmpty(); }, 20000);
            out << r;
            page.write("savedata", "");
        }
        return out;
    }
};

std::unique_ptr<QTemporaryDir> MapPage::s_dir;
std::unique_ptr<PageDriver> MapPage::s_page;

TEST_F(MapPage, ChannelAnswersWithTheMessageIdAndTheValue)
{
    loadTab();
    ASSERT_TRUE(page.write("mylat", "52.5"));
    // The answer to a write is the message id alone, and the answer to a read is the same kind of
    // id with the value behind it. The read below is answered with the very id of the write, so
    // the id is not a running count of messages.
    const QString id = page.lastAnswer(); // the message id alone, such as 3*1*mylat*
    EXPECT_TRUE(QRegularExpression("^\\d+\\*1\\*mylat\\*$").match(id).hasMatch()) << qPrintable(id);
    EXPECT_EQ(page.read("mylat"), "52.5");
    EXPECT_EQ(page.lastAnswer(), id + "52.5");
    // Holds what a channel could damage: letters of two and three bytes, a line break, the bar,
    // "%41", which would turn into an A if it were decoded once too often, and a character outside
    // the basic plane, which takes two UTF-16 units.
    const QString mixed = QString::fromUtf8("\xC3\xA9 \xE2\x82\xAC\r\nline|two%41 \xF0\x9F\x9A\xB2");
    ASSERT_TRUE(page.write("newpointname", mixed));
    EXPECT_EQ(page.read("newpointname"), mixed);
    ASSERT_TRUE(page.write("newpointname", ""));
    EXPECT_EQ(page.read("newpointname"), "");
    bool answered = false;
    // An unknown field reads as empty, just like an empty one. The answered flag is what tells a
    // reply from silence.
    EXPECT_EQ(page.read("noSuchField", false, &answered), "");
    EXPECT_TRUE(answered);
}

TEST_F(MapPage, OneMegabyteRoundTrip)
{
    loadTab();
    QString big;
    big.reserve(1 << 20);
    // Counts UTF-16 units, so the text ends at or a little above 1,048,576 of them. The literal is
    // split after \x9F because the letter e behind it would be read as one more digit of the
    // escape. The "&amp;" must come back as it is, not as "&".
    while (big.size() < (1 << 20))
        big += QString::fromUtf8("52.12345|4.12345|Stra\xC3\x9F"
                                 "e <b>&amp;</b>|2|\r\n");
    ASSERT_TRUE(page.write("frmContent_1", big, true));
    bool answered = false;
    EXPECT_EQ(page.read("frmContent_1", true, &answered), big);
    EXPECT_TRUE(answered);
}

TEST_F(MapPage, FormTextIsKeptAsTextNeverAsMarkup)
{
    loadTab();
    ASSERT_TRUE(page.write("frmMessagebox", Evil, true));
    EXPECT_EQ(page.read("frmMessagebox", true), Evil);
    // Under the field container there may be inputs and forms and nothing else. Markup that had
    // been parsed would add elements and make the two counts differ.
    EXPECT_TRUE(
        page.eval("window.__pwned === undefined && document.querySelectorAll('#vexaFields *').length === "
                  "document.querySelectorAll('#vexaFields input, #vexaFields form').length")
            .toBool());
}

TEST_F(MapPage, EveryListedFieldAnswers)
{
    loadTab();
    QFile list(PageSource("fields.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!list.atEnd()) {
        // A line of the list has a page, a kind and a field name. The name still carries the line
        // break and is trimmed before use; lines of another shape or for other pages are passed
        // over.
        const QStringList f = QString::fromUtf8(list.readLine()).split(' ', Qt::SkipEmptyParts);
        if (f.size() != 3 || f[0] != "Vexa.html")
            continue;
        bool answered = false;
        page.read(f[2].trimmed(), f[1] == "form", &answered);
        EXPECT_TRUE(answered) << qPrintable(f[2]);
    }
}

TEST_F(MapPage, HandOverDrawsThePointsAndReportsTheRoute)
{
    loadTab();
    handOver();
    EXPECT_TRUE(calculationState("0|20|"));
    // One piece for each leg, joined by "_". The middle point appears twice, as the end of the
    // first leg and the start of the second, and a comma closes the whole.
    EXPECT_EQ(page.read("separatedtracks"),
              "(52.10000, 4.30000),(52.20000, 4.40000)_(52.20000, 4.40000),(52.30000, 4.50000),");
    EXPECT_TRUE(page.read("mydistance").endsWith(" km."));
    EXPECT_TRUE(QRegularExpression("^\\d+:\\d\\d$").match(page.read("routeTime")).hasMatch());
    EXPECT_EQ(page.read("numberofwaypoints"), "3");
    EXPECT_EQ(page.read("calcmessage"), "0");
    // The program's parse rule for "latlonzoom": skip five characters, split at "_".
    const QString view = page.read("latlonzoom").mid(5);
    // The view has the form "(lat, lng)_zoom" with one more character behind the zoom. Cutting off
    // the brackets leaves two numbers, and cutting off the last character leaves the zoom that
    // curzoom also reports.
    const QString where = view.left(view.indexOf('_'));
    const QStringList ll = where.mid(1, where.size() - 2).split(',');
    ASSERT_EQ(ll.size(), 2);
    // The tolerance takes in the three points, at latitudes 52.1 to 52.3 and longitudes 4.3 to
    // 4.5, without fixing the exact centre the page chooses.
    EXPECT_NEAR(ll[0].trimmed().toDouble(), 52.2, 0.2);
    EXPECT_NEAR(ll[1].trimmed().toDouble(), 4.4, 0.2);
    const QString zoom = view.mid(view.indexOf('_') + 1);
    EXPECT_EQ(zoom.left(zoom.size() - 1), page.read("curzoom"));

    // A point name holding markup stays text, on the map and in its pop-up.
    EXPECT_TRUE(
        state("s.points.length === 3 && s.points[1].name === " +
              QString::fromUtf8(QJsonDocument(QJsonObject{{"n", Evil}}).toJson(QJsonDocument::Compact))
                  .mid(5)
                  .chopped(1)));
    page.eval("vexaTest.click(1)");
    EXPECT_EQ(page.read("selwaypoint"), "1");
    // The tag can be read in the pop-up's text, which means that it was shown as characters and
    // not taken as an element.
    EXPECT_TRUE(page.eval("vexaTest.popupText()").toString().contains("<script>"));
    EXPECT_TRUE(page.eval("window.__pwned === undefined").toBool());
}

TEST_F(MapPage, MapEventsBecomeRecordsOneAtATime)
{
    loadTab();
    handOver();
    // Six events in one script, faster than the field is emptied. The page has to keep them in
    // order and put out the next record only when the last has been taken.
    page.eval("vexaTest.dblclick(52.4, 4.6); vexaTest.drag(0, 52.05, 4.25); vexaTest.rename(1, 'A|B');"
              "vexaTest.remove(2); vexaTest.setKind(0, 2); vexaTest.toggleSkip(0)");
    // A record starts with the row and a code, then has the longitude before the latitude, then
    // the name. The bar in 'A|B' would split the record, so the page turns it into "A_B". The
    // second event moves point 0, and the later records of that row carry its new position.
    const QStringList records = takeRecords(6);
    EXPECT_EQ(records, (QStringList{"3|3|4.60000|52.40000|New Waypoint|", "0|28|4.25000|52.05000|Start|",
                                    "1|1|4.40000|52.20000|A_B|", "2|2|4.50000|52.30000|End|",
                                    "0|18|4.25000|52.05000|Start|2|", "0|29|4.25000|52.05000|Start|7|"}));
    // Removing End moves the new point from row 3 to row 2. As the last point it now has type 2.
    EXPECT_TRUE(
        state("s.points.length === 3 && s.points[2].name === 'New Waypoint' && s.points[2].type === 2"));
    page.eval("vexaTest.rightclick(51.5, -0.1)");
    // This field has the latitude first, unlike the records in savedata.
    EXPECT_EQ(page.read("rightclickpos"), "51.50000,-0.10000");
    page.eval("vexaTest.favourite(1)");
    EXPECT_EQ(page.read("selfavorite"), "1");
}

TEST_F(MapPage, CommandsRunInTheOrderWritten)
{
    loadTab();
    handOver();
    // The commands are written one after another without waiting for an effect. None may be
    // overwritten by the next, and the unknown one must not stop those behind it.
    ASSERT_TRUE(page.write("thisaction", "rename_0_First"));
    ASSERT_TRUE(page.write("thisaction", "noSuchCommand_1"));
    // Only the first two underscores separate the command, the row and the name; the third belongs
    // to the name, which becomes "Second_name".
    ASSERT_TRUE(page.write("thisaction", "rename_0_Second_name"));
    ASSERT_TRUE(page.write("thisaction", "move_0_2"));
    // The move is the last command, so its end mark means that the renames before it have run too.
    EXPECT_TRUE(page.waitForField("moveInListDone", "1"));
    EXPECT_TRUE(state("s.points[2].name === 'Second_name' && s.points[0].name !== 'Second_name'"));
}

TEST_F(MapPage, ThePhoneNumberGoesIntoTheNameAndPopUpsFollowTheCoordinateForm)
{
    loadTab();
    handOver();
    ASSERT_TRUE(page.write("thisaction", "renamephone_0_+31 20"));
    // The number is kept behind a ">" in the name. A new number replaces the old one instead of
    // being added to it, and an empty number takes the ">" away as well.
    EXPECT_TRUE(state("s.points[0].name === 'Start>+31 20'"));
    ASSERT_TRUE(page.write("thisaction", "renamephone_0_44"));
    EXPECT_TRUE(state("s.points[0].name === 'Start>44'"));
    ASSERT_TRUE(page.write("thisaction", "renamephone_0_"));
    EXPECT_TRUE(state("s.points[0].name === 'Start'"));

    // The pop-up shows the position as the program's panels do.
    const struct
    {
        const char *dms;
        QString shown;
    } forms[] = {{"1", ConvertToDMS("52.30000", 0) + ", " + ConvertToDMS("4.50000", 1)},
                 {"0", "52.30000, 4.50000"}};
    for (const auto &f : forms) {
        ASSERT_TRUE(page.write("DMS", f.dms));
        ASSERT_TRUE(page.write("thisaction", "selectWP_2"));
        EXPECT_TRUE(page.waitFor([&] { return page.eval("vexaTest.popupText()").toString().contains(f.shown); }))
            << qPrintable(page.eval("vexaTest.popupText()").toString());
        // Closes the pop-up so that the next round opens it anew in the other form of coordinates.
        ASSERT_TRUE(page.write("thisaction", "CloseInfoWindow"));
    }

    // A whole minute is the next minute with 0 seconds, not 60 seconds.
    handOver("_____\r\n52.10000|4.30000|A|0|\r\n52.40000|4.80000|B|2|\r\n_____\r\n");
    ASSERT_TRUE(page.write("DMS", "1"));
    ASSERT_TRUE(page.write("thisaction", "selectWP_1"));
    // In floating point 52.4 less 52 is slightly under 0.4, so the minutes come to just under 24.
    // Cutting off would give 23 minutes and 60 seconds where the page has to show 24 minutes and 0
    // seconds.
    const QString whole = QString::fromUtf8("52\u00b0 24' 0\" N, 4\u00b0 48' 0\" E");
    EXPECT_TRUE(page.waitFor([&] { return page.eval("vexaTest.popupText()").toString().contains(whole); }))
        << qPrintable(page.eval("vexaTest.popupText()").toString());
}

TEST_F(MapPage, TipsAreDrawnWhileTheTipsOptionIsOn)
{
    loadTab();
    // The group Cafes has tip A with a position and tip B without one, and the group Empty has no
    // tips. Of all this only A can be drawn, under the title made of the group and the tip.
    const QString tips = "^^^^^Cafes^_^_^\r\nA\r\nCafes\r\nStand-in\r\nA\r\n47.1,10.8\r\nOpen\r\n\r\n"
                         "B\r\nno position\r\n^^^^^Empty^_^_^\r\n^^^^^";
    QStringList options = Options().split('|');
    for (const char *useTips : {"1", "0"}) {
        // Field 38 switches the tips. The second round runs on the same page, so it also shows
        // that the tips drawn before are removed.
        options[38] = useTips;
        // The false has no effect here, because the options line is given.
        handOver(PageData(), false, options.join('|'), tips);
        EXPECT_TRUE(state(QString(useTips) == "1"
                              ? "s.layers.tips.length === 1 && s.layers.tips[0].title === 'Cafes: A' "
                                "&& s.layers.tips[0].lat === 47.1"
                              : "s.layers.tips.length === 0"))
            << useTips;
    }
}

TEST_F(MapPage, AHotelOfAPoiListOffersItsBookingPageAndTheHotelSearch)
{
    loadTab();
    const struct
    {
        const char *kind; // field 3 of the options: 1 a POI list, 0 a route
        bool offered;
    } cases[] = {{"1", true}, {"0", false}};
    // Both rounds use one loaded page; the options passed with each hand-over decide whether the
    // hotel buttons appear.
    for (const auto &c : cases) {
        QStringList options = Options().split('|');
        options[3] = c.kind;
        handOver("_____\r\n52.10000|4.30000|Hotel Zon|0|\r\n52.20000|4.40000|Mill|0|\r\n_____\r\n", false,
                 options.join('|'));
        // Emptied in each round, so a value from the round before cannot pass for an answer.
        for (const char *field : {"bookmyhotel", "bookmyhotel_name", "myhotel"})
            ASSERT_TRUE(page.write(field, ""));
        page.eval("vexaTest.openLayerPopup('points', 1)");
        // The first word of a name decides in this example: "Hotel Zon" gets the button in a POI
        // list and "Mill" does not.
        EXPECT_FALSE(page.eval("vexaTest.popupButton('Book this hotel')").toBool()) << "the mill is no hotel";
        page.eval("vexaTest.openLayerPopup('points', 0)");
        EXPECT_EQ(page.eval("vexaTest.popupButton('Book this hotel')").toBool(), c.offered) << c.kind;
        // The position arrives with five decimals and a space behind the comma. Where the button
        // is not offered the press does nothing and the field stays empty.
        EXPECT_EQ(page.read("bookmyhotel"), c.offered ? "52.10000, 4.30000" : "") << c.kind;
        EXPECT_EQ(page.read("bookmyhotel_name"), c.offered ? "Hotel Zon" : "") << c.kind;
        page.eval("vexaTest.openLayerPopup('points', 0)");
        EXPECT_EQ(page.eval("vexaTest.popupButton('Find hotels near here')").toBool(), c.offered) << c.kind;
        EXPECT_EQ(page.read("myhotel"), c.offered ? "52.10000, 4.30000" : "") << c.kind;
    }
}

TEST_F(MapPage, APointsPopUpClosesWhenItsPointLeavesItsRowAndThenActsOnNoOtherPoint)
{
    // The program removes or moves the point whose pop-up is open; the user
    // then presses Remove in that pop-up and confirms.
    for (const char *command : {"delete_1", "move_1_0"}) {
        // Loaded again for each command, because the one before has changed the points.
        loadTab();
        handOver();
        // The points as text, taken before the command, so that a changed order can be told
        // afterwards.
        const QString kept = page.eval("JSON.stringify(vexaTest.state().points)").toString();
        ASSERT_TRUE(page.write("thisaction", "selectWP_1"));
        ASSERT_TRUE(state("s.popup && s.popup.index === 1")) << command;
        ASSERT_TRUE(page.write("thisaction", command));
        // The pop-up belongs to row 1. Once its point has left that row another point stands
        // there, and an open pop-up would act on the wrong one.
        EXPECT_TRUE(state("s.popup === null")) << command;
        // T12 is the twelfth of the texts from Strings(). The OK is pressed only if the first
        // button was found, and with the pop-up gone it should not be.
        page.eval("vexaTest.popupButton('T12') && vexaTest.popupButton('OK')");
        // Three points were handed over. The delete leaves two and the move leaves three; a number
        // below that would mean that the buttons had removed another point.
        const int left = QString(command).startsWith("delete") ? 2 : 3;
        EXPECT_TRUE(state(QString("s.points.length === %1").arg(left))) << command;
        EXPECT_EQ(page.read("savedata"), "") << command << ": no edit record";
        if (left == 3) {
            // For the move the number of points proves little, so the order is compared as well.
            EXPECT_NE(page.eval("JSON.stringify(vexaTest.state().points)").toString(), kept) << command;
        }
    }
}

TEST_F(MapPage, AClickThePageCannotServeAsksForABeep)
{
    loadTab(); // no data handed over yet: no point can be added
    page.eval("vexaTest.dblclick(52.4, 4.6)");
    // The beep field is how the page tells the program that it could not act on the click; the
    // point list must stay empty.
    EXPECT_TRUE(page.waitForField("mybeep", "1"));
    EXPECT_TRUE(state("s.points.length === 0"));
}

// One row of the command table: fields to write first, the command itself, then up to two
// expectations. A null field or test leaves that expectation out.
struct CommandCase
{
    const char *command;
    QList<QPair<QString, QString>> before; // fields (a name starting with "frm" is a form)
    const char *field;                     // field expected to hold value, or nullptr
    const char *value;
    const char *test; // condition on the stub's state s, or nullptr
};

// Found by GoogleTest through its name and signature, so a failing case is named by its command
// and not by the raw bytes of the struct.
void PrintTo(const CommandCase &c, std::ostream *out)
{
    *out << c.command;
}

class PageCommands : public MapPage, public ::testing::WithParamInterface<CommandCase>
{
};

// Each case starts from a freshly loaded page with the default three points. The fields go in
// before the command that reads them. The field is checked before the state, so a case with both
// waits for the page's report first.
TEST_P(PageCommands, Run)
{
    const CommandCase &c = GetParam();
    loadTab();
    handOver();
    for (const auto &[name, text] : c.before)
        ASSERT_TRUE(page.write(name, text, name.startsWith("frm")));
    ASSERT_TRUE(page.write("thisaction", c.command));
    if (c.field) {
        // The calculation field can still hold the state of the hand-over. It has to be emptied
        // for the next state to appear, which plain waiting would not do. For "stopcalculate" the
        // "0|20|" of the hand-over is taken away before "0|21|" can come.
        EXPECT_TRUE(QByteArray(c.field) == "myButtonsField2" ? calculationState(c.value)
                                                              : page.waitForField(c.field, c.value))
            << c.command << ": " << qPrintable(page.read(c.field));
    }
    if (c.test) {
        EXPECT_TRUE(state(c.test)) << c.command << ": " << c.test;
    }
}

// Rows of a command with what it must leave behind. The made-up elevations show the difference
// between two fields: 315,515,715 has one value for each of the three points, while
// 315,515,515,715 has both ends of each leg and so the middle point twice. In the "fromfile" row
// an insertoradd of -1 puts the new point behind the last; it gets type 2 and the former end falls
// back to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PageCommands,
    ::testing::Values(
        CommandCase{"repaintmap", {}, "mapLoaded", "1", nullptr},
        CommandCase{"repaintmapwithoptions", {}, "mapLoaded", "1", nullptr},
        CommandCase{"stopcalculate", {}, "myButtonsField2", "0|21|", "s.legs.length === 0"},
        CommandCase{"calculate", {}, "myButtonsField2", "0|20|", "s.legs.length === 2"},
        CommandCase{"btn_roadbook", {{"decimalseparator", ","}}, "savedata", "0|8|", nullptr},
        CommandCase{"btn_printroadbook", {}, "savedata", "0|6|", nullptr},
        CommandCase{"btn_printmap", {}, "savedata", "0|16|", nullptr},
        CommandCase{"delete_1", {}, "numberofwaypoints", "2", "s.points[1].name === 'End'"},
        CommandCase{"rename_1_x_y", {}, nullptr, nullptr, "s.points[1].name === 'x_y'"},
        CommandCase{"switch_1_2", {}, nullptr, nullptr, "s.points[1].type === 2"},
        CommandCase{"skipWaypoint_0_5",
                    {},
                    nullptr,
                    nullptr,
                    "s.points[0].type === 5 && s.legs.length === 2 && "
                    "s.legs[0].straight"},
        CommandCase{"showhome_true|52.0,4.0", {}, nullptr, nullptr, "s.home && s.home.lat === 52"},
        // A map without a tile address of ours cannot be shown: the map stays.
        CommandCase{"switchmap", {{"tile1", ""}, {"tile2", ""}}, nullptr, nullptr, "s.tiles[0] === 'stub'"},
        // No traffic layer can be drawn: the page says it shows none.
        CommandCase{"traffic=1", {}, "trafficlayer", "0", nullptr},
        CommandCase{"selectWP_2", {}, nullptr, nullptr, "s.selected === 2 && s.popup && s.popup.index === 2"},
        CommandCase{"hideOtherTracks", {}, nullptr, nullptr, "s.otherShown === false"},
        CommandCase{"allOtherTracks",
                    {{"tracksFromAllTabs", "2*(52.1, 4.3),(52.2, 4.4),|"}},
                    nullptr,
                    nullptr,
                    "s.layers.others.length === 1"},
        // The field carries this page's own tab number; the route is tab 3's.
        CommandCase{"otherTrack_3",
                    {{"trackFromOtherTab", "1*(52.1, 4.3),(52.2, 4.4),"}},
                    nullptr,
                    nullptr,
                    "s.layers.others.length === 1 && s.layers.others[0].tab === '3'"},
        CommandCase{
            "otherTrack_3", {{"trackFromOtherTab", "1**"}}, nullptr, nullptr, "s.layers.others.length === 0"},
        // Elevations in the stub are made up from the positions, the same every time.
        CommandCase{"TR_Elevation", {}, "wp_elevation", "315,515,715", nullptr},
        CommandCase{"TR_Elevation", {}, "tracks_elevation", "315,515,515,715", nullptr},
        CommandCase{"WP_Elevation", {}, "repaint_elevation", "1", nullptr},
        CommandCase{"ReDisPlayElevData", {}, "repaint_elevation", "1", nullptr},
        CommandCase{"placeonroads", {}, "pbarpos", "-1", nullptr},
        CommandCase{"btn_search",
                    {{"flytoheretext", "48.85, 2.35"}, {"newpointname", "Paris"}},
                    "curlat",
                    "48.85000",
                    "s.layers.search.length === 1"},
        CommandCase{"btn_search", {{"flytoheretext", "Paris"}}, "frmMessagebox", "Not found", nullptr},
        CommandCase{"fromfile",
                    {{"insertoradd", "-1"}, {"frmFromFile", "52.6|4.9|Added|\r\n"}},
                    "numberofwaypoints",
                    "4",
                    "s.points[3].type === 2 && s.points[2].type === 0"},
        CommandCase{"addFromPic_52.7,4.95", {}, "savedata", "3|3|4.95000|52.70000|New Waypoint|", nullptr},
        CommandCase{"renamenow_0", {}, nullptr, nullptr, "s.popup && s.popup.layer === 'points'"},
        CommandCase{"redoPermanentRoutes_1",
                    {{"permanentroutes", "Alps|"},
                     {"frmContent_PRF", "^^^^Alps~~+++++\r\n46.1*7.1|46.2*7.2|\r\nAlps\r\n+_+_+end^^^^"}},
                    nullptr,
                    nullptr,
                    "s.layers.permanent.length === 1"},
        CommandCase{"showTR",
                    {{"frmTouristicRoutes", "(52.1, 4.3),(52.2, 4.4)"}},
                    nullptr,
                    nullptr,
                    "s.layers.touristic.length === 1"},
        CommandCase{"showTR",
                    {{"frmTouristicRoutes", "52.10000,4.30000|52.20000,4.40000|52.10000,4.30000"}},
                    nullptr,
                    nullptr,
                    "s.layers.touristic.length === 1 && s.layers.touristic[0].points.length === 3"},
        CommandCase{
            "displayRoute_52.1,4.3|52.2,4.4|", {}, nullptr, nullptr, "s.layers.displayroute.length === 1"},
        CommandCase{"lightgifshow_52.1,4.3", {}, nullptr, nullptr, "s.layers.light.length === 1"},
        CommandCase{"btn_go", {}, "myspeed", "70 km/h", nullptr},
        CommandCase{"zoomfactor=105", {}, "curzoom", "9", nullptr},
        CommandCase{"doZoomRepair_7", {}, "curzoom", "7", nullptr},
        CommandCase{"placeonroads", {{"pbarposEsc", "2"}}, "pbarposEsc", "", nullptr},
        CommandCase{"reload",
                    {{"frmContent_Fav", "_____\r\n52.5|4.5|Only|\r\n_____"}},
                    nullptr,
                    nullptr,
                    "s.favourites === 1"},
        CommandCase{"recalcOR",
                    {{"offroad", "1"}},
                    "myButtonsField2",
                    "0|20|",
                    "s.offRoad && s.legs.length === 2 && s.legs[0].straight"},
        CommandCase{"calcselected",
                    {{"frmContent_2", "_____\r\n52.1|4.3|0|\r\n52.3|4.5|2|\r\n_____\r\n"},
                     {"tmpRouteSelected", "go"}},
                    "tmpRouteSelected",
                    "",
                    "s.layers.selection.length === 1"},
        CommandCase{"selectFAV_0", {}, nullptr, nullptr, "s.popup && s.popup.layer === 'favourites'"},
        CommandCase{"display_searchresults",
                    {{"frmSearchResults", "52.1, 4.3,Place A|_|52.2,4.4,Place B|_|"}},
                    nullptr,
                    nullptr,
                    "s.layers.searchresults.length === 2"},
        CommandCase{"ZoomToDisplayFixedRoute",
                    {{"myFixedRoute2", "48.1,11.5|48.2,11.6"}},
                    nullptr,
                    nullptr,
                    "Math.abs(s.center.lat - 48.15) < 0.01"},
        CommandCase{"add2ttfav_2", {}, "addToFavs", "52.30000,4.50000,End", nullptr}),
    [](const ::testing::TestParamInfo<CommandCase> &info) {
        // GoogleTest takes only letters, digits and underscores in a name, so the rest is
        // replaced. The index in front keeps names apart where a command is in the table twice, as
        // TR_Elevation is.
        QString name = QString(info.param.command).left(24);
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return QString("%1_%2").arg(info.index).arg(name).toStdString();
    });

TEST_F(MapPage, RepaintWithDisplayKeepsTheViewItWasGiven)
{
    loadTab();
    handOver();
    // A place far from the points and from the start position in the options, so a map that went
    // back to either of them would be noticed.
    ASSERT_TRUE(page.write("mylat", "48.85"));
    ASSERT_TRUE(page.write("mylon", "2.35"));
    ASSERT_TRUE(page.write("myzoom", "12"));
    ASSERT_TRUE(page.write("thisaction", "repaintmapwithdisplay"));
    ASSERT_TRUE(page.waitForField("mapLoaded", "1"));
    // The repaint sets mapLoaded again, and the program answers with a full hand-over. That second
    // one must not move the map away from the view asked for.
    handOver();
    EXPECT_EQ(page.read("curlat"), "48.85000");
    EXPECT_EQ(page.read("curzoom"), "12");
}

TEST_F(MapPage, RoadBookIsEscapedMarkup)
{
    loadTab();
    handOver();
    ASSERT_TRUE(page.write("thisaction", "btn_roadbook"));
    ASSERT_TRUE(page.waitForField("savedata", "0|8|"));
    // The road book is a page of its own, so the name of the middle point has to be written into
    // it with its angle brackets as entities.
    const QString book = page.read("roadbookprint");
    EXPECT_TRUE(book.contains("&lt;script&gt;"));
    EXPECT_FALSE(book.contains("<script>"));
    EXPECT_TRUE(page.read("roadbookprintWP").contains("52.30000, 4.50000"));
}

TEST_F(MapPage, TileAttributionKeepsOnlyTextAndWebLinks)
{
    loadTab();
    const QString html =
        page.eval("Vexa.safeAttribution('&copy; <a href=\"https://osm.example/c\">OSM</a> <b>bold</b>"
                  "<img src=x onerror=\"window.hit=1\"><a href=\"javascript:window.hit=1\">js</a>')")
            .toString();
    // The web link stays and gets its target and rel attributes. The bold tag goes but its word
    // stays, the image goes altogether, and of the javascript link only the text "js" is left,
    // which gives "boldjs".
    EXPECT_EQ(html.toStdString(),
              "\u00a9 <a href=\"https://osm.example/c\" target=\"_blank\" rel=\"noopener\">OSM</a> boldjs");
    EXPECT_FALSE(page.eval("window.hit === 1").toBool());
}

// The routing service of the server configuration, stood in by a local server.
class RouteServer : public QTcpServer
{
public:
    QStringList requests;
    bool broken = false; // answer every request with a server error
    // Answers on the event loop of the test, so it only works while the test waits in a call that
    // keeps events going. Each connection gets one answer and is then closed.
    RouteServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Peeking leaves the bytes in the socket. If the head has come only in part,
                    // the next readyRead sees it again from the start; once the empty line is
                    // there everything is read away.
                    const QByteArray head = socket->peek(8192);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    // The second word of the request line is the path with its query, which the
                    // tests compare.
                    requests << QString::fromLatin1(head.split(' ').value(1));
                    // The arguments are given latitude first, but the placeholders put the
                    // longitude first, the order GeoJSON has. The leg from 52.1, 4.3 thus begins
                    // with [4.3,52.1].
                    auto leg = [](double lat0, double lng0, double lat1, double lng1, double d, double t) {
                        return QString(R"({"distance":%5,"duration":%6,"steps":[{"geometry":{"coordinates":)"
                                       R"([[%2,%1],[%4,%3]]}}]})")
                            .arg(lat0)
                            .arg(lng0)
                            .arg(lat1)
                            .arg(lng1)
                            .arg(d)
                            .arg(t);
                    };
                    // The answer has two legs whatever was asked, so it fits a request with three
                    // points.
                    const QString body = R"({"code":"Ok","routes":[{"legs":[)" +
                                         leg(52.1, 4.3, 52.15, 4.35, 1000, 600) + "," +
                                         leg(52.15, 4.35, 52.3, 4.5, 2000, 1200) + "]}]}";
                    if (broken) {
                        // The page comes from another origin than this server, so it needs the
                        // origin header to see even the failed status.
                        socket->write("HTTP/1.1 500 Broken\r\nAccess-Control-Allow-Origin: *\r\n"
                                      "Connection: close\r\nContent-Length: 0\r\n\r\n");
                        socket->disconnectFromHost();
                        return;
                    }
                    // The length is counted in bytes of the UTF-8 text, not in characters of the
                    // string.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Access-Control-Allow-Origin: *\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.toUtf8().size()) + "\r\n\r\n" + body.toUtf8());
                    // The socket closes only after the waiting bytes have been sent, so the answer
                    // is not cut short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

TEST_F(MapPage, LegsComeFromTheRoutingServiceWhenItAnswers)
{
    RouteServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    loadTab("stub", QString("http://127.0.0.1:%1/osrm?key=abc").arg(server.serverPort()));
    handOver("_____\r\n52.10000|4.30000|A|0|\r\n52.15000|4.35000|B|0|\r\n52.30000|4.50000|C|2|\r\n_____\r\n");
    ASSERT_TRUE(calculationState("0|20|"));
    // One request covers the whole route, not one for each leg.
    ASSERT_EQ(server.requests.size(), 1);
    // The path gets the coordinates with the longitude first. The key from the configured address
    // moves from its place behind /osrm to the end of the query.
    EXPECT_EQ(server.requests[0], "/osrm/route/v1/driving/4.30000,52.10000;4.35000,52.15000;4.50000,52.30000"
                                  "?overview=false&steps=true&geometries=geojson&key=abc");
    // The legs of 1000 and 2000 metres make 3.0 km, and their 600 and 1200 seconds make 1800,
    // which is half an hour.
    EXPECT_EQ(page.read("mydistance"), "3.0 km.");
    EXPECT_EQ(page.read("routeTime"), "0:30");
    EXPECT_EQ(page.read("distances_elevation"), "1000|2000");
    EXPECT_TRUE(state("!s.legs[0].straight && !s.legs[1].straight"));
}

TEST_F(MapPage, LegsAreStraightWhenTheRoutingServiceFails)
{
    RouteServer server;
    server.broken = true;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    loadTab("stub", QString("http://127.0.0.1:%1").arg(server.serverPort()));
    handOver();
    ASSERT_TRUE(calculationState("0|20|"));
    // Shows that the service was asked and failed; without this check a page that never asked
    // would pass as well.
    EXPECT_FALSE(server.requests.isEmpty());
    EXPECT_TRUE(state("s.legs.length === 2 && s.legs[0].straight && s.legs[1].straight"));
    // The tracks are the plain joins between the points, the same text the stub mode gives, so a
    // failed service still leaves a complete route.
    EXPECT_EQ(page.read("separatedtracks"),
              "(52.10000, 4.30000),(52.20000, 4.40000)_(52.20000, 4.40000),(52.30000, 4.50000),");
}

TEST_F(MapPage, MapModeLoadsOfflineAndAnswers)
{
    // Tiles from a port where nothing listens: they stay grey.
    loadTab("http://127.0.0.1:9/{z}/{x}/{y}.png");
    handOver();
    EXPECT_TRUE(calculationState("0|20|"));
    // L is the global object of Leaflet. Its presence and the missing vexaTest prove that the page
    // took its real map mode.
    EXPECT_TRUE(page.eval("typeof L === 'object' && typeof vexaTest === 'undefined'").toBool());
    // At least three and not exactly three, because the two favourites of the hand-over are
    // markers as well.
    EXPECT_TRUE(page.waitFor(
        [&] { return page.eval("document.querySelectorAll('.leaflet-marker-icon').length").toInt() >= 3; }));
    EXPECT_EQ(page.eval("document.querySelectorAll('.leaflet-marker-icon script').length").toInt(), 0);
    EXPECT_TRUE(page.eval("window.__pwned === undefined").toBool());
}

// A POI-sized list in map mode: every point is held, what is in view is drawn
// as thinned dots on the canvas (no element per point), and a pan answers.
TEST_F(MapPage, MapModeHoldsAHundredThousandPointsAndPans)
{
    loadTab("http://127.0.0.1:9/{z}/{x}/{y}.png");
    QString points = "_____\r\n";
    // A grid of 400 latitudes by 250 longitudes with steps of 0.005 degrees. Point 401 lies at
    // 50.005, 4.005, and the last one at 51.995, 5.245. The position follows from the index, which
    // the click test below relies on.
    for (int i = 0; i < 100000; ++i)
        points += QString("%1|%2|P%3|0|\r\n")
                      .arg(50.0 + (i % 400) * 0.005, 0, 'f', 5)
                      .arg(4.0 + (i / 400) * 0.005, 0, 'f', 5)
                      .arg(i);
    handOver(points + "_____\r\n", false);
    EXPECT_EQ(page.read("numberofwaypoints"), "100000");
    // The list is long enough for the page to draw on the canvas. In the small hand-overs each
    // point has a marker element.
    EXPECT_EQ(page.eval("document.querySelectorAll('.leaflet-marker-icon').length").toInt(), 2)
        << "the two favourites are markers, the points are not";
    const QString dots = "Vexa.dotsDrawn()";
    const int drawn = page.eval(dots).toInt();
    EXPECT_GT(drawn, 0);
    // At a zoom that shows much of the grid many points fall on the same pixels, so fewer dots
    // than points are expected; the exact number depends on the window.
    EXPECT_LT(drawn, 100000) << "points that cannot be told apart are drawn once";

    // A click on a dot selects the point drawn there.
    page.eval("var at = Vexa.leafletMap.latLngToContainerPoint([50.5, 4.5]);"
              "void Vexa.leafletMap.fire('click', { containerPoint: at, latlng: "
              "Vexa.leafletMap.containerPointToLatLng(at) })");
    // The script before left the clicked pixel in the global variable at, which the distance below
    // is measured from.
    ASSERT_TRUE(page.waitFor([&] { return !page.read("selwaypoint").isEmpty(); }));
    // The page may pick any point whose dot lies under the click. The row it reports is turned
    // back into a position with the formula of the grid, and that position must be within 7 pixels
    // of the click.
    const int i = page.read("selwaypoint").toInt();
    EXPECT_LE(page.eval(QString("Vexa.leafletMap.latLngToContainerPoint([%1, %2]).distanceTo(at)")
                            .arg(50.0 + (i % 400) * 0.005)
                            .arg(4.0 + (i / 400) * 0.005))
                  .toDouble(),
              7.0);
    EXPECT_TRUE(page.waitFor([&] { return page.eval("!!document.querySelector('.leaflet-popup')").toBool(); }))
        << "the clicked dot's point shows its pop-up";

    // The map reports its centre in fields after it has moved, so a changed longitude is the sign
    // that the pan has been dealt with.
    const QString before = page.read("curlng");
    page.eval("void Vexa.leafletMap.panBy([300, 0], { animate: false })");
    EXPECT_TRUE(page.waitFor([&] { return page.read("curlng") != before; }));
    EXPECT_GT(page.eval(dots).toInt(), 0);
}

// A POI file of 20,000 points shown on the map while the map clusters them
// (options field 26): what is in view is a few groups, drawn as boxes with
// their counts while they are visible (field 42), and the groups follow a
// zoom.
TEST_F(MapPage, MapModeGroupsTwentyThousandPoisIntoFewMarkers)
{
    loadTab("http://127.0.0.1:9/{z}/{x}/{y}.png");
    QString pois = "_____\r\n52.10000|4.30000|Start|0|\r\n_____\r\n*****Cafes\r\n";
    // A grid of 200 latitudes by 100 longitudes, from 51.0, 3.5 to 52.99, 5.48, so the POIs cover
    // an area and form several groups rather than one.
    for (int i = 0; i < 20000; ++i)
        pois += QString("%1|%2|Cafe %3|\r\n")
                    .arg(51.0 + (i % 200) * 0.01, 0, 'f', 5)
                    .arg(3.5 + (i / 200) * 0.02, 0, 'f', 5)
                    .arg(i);
    QStringList options = Options().split('|');
    options[26] = "1";
    options[27] = "8";
    options[42] = "1";
    options[28] = "1";
    options[29] = "52.00000";
    options[30] = "4.50000";
    options[31] = "8";
    // The POI file follows the points in the same form, from the "*****" line with its name to the
    // end mark. The one route point before it keeps the point list from being empty.
    handOver(pois + "*_*_*end\r\n", false, options.join('|'));
    const QString boxes = "document.querySelectorAll('.vexa-cluster').length";
    const QString markers = "document.querySelectorAll('.leaflet-marker-icon').length";
    ASSERT_TRUE(page.waitFor([&] { return page.eval(boxes).toInt() > 0; }));
    // Counts the boxes together with the other markers, so the limit covers everything that takes
    // an element on the map.
    EXPECT_LT(page.eval(markers).toInt(), 200) << "the groups in view, not 20,000 markers";
    // Adds up the numbers written on the boxes. The sum shows that the few groups stand for many
    // POIs and that the rest has not simply been dropped.
    const int counted = page.eval("Array.prototype.reduce.call(document.querySelectorAll('.vexa-cluster'),"
                                  " function (n, e) { return n + parseInt(e.textContent, 10); }, 0)").toInt();
    EXPECT_GT(counted, 1000) << "the boxes count the POIs in view";

    const int before = page.eval(boxes).toInt();
    // Without animation the zoom is done in one step. The "void" keeps the map object from being
    // the result of the script, since it is no plain value to hand back.
    page.eval("void Vexa.leafletMap.setZoom(6, { animate: false })");
    EXPECT_TRUE(page.waitFor([&] { return page.read("curzoom") == "6"; }));
    const int after = page.eval(boxes).toInt();
    EXPECT_GT(after, 0);
    // At zoom 6 the same area takes fewer pixels, so neighbouring groups merge and the number of
    // boxes falls.
    EXPECT_LT(after, before) << "the groups follow the zoom";
}

// Tiles from a server that takes the connection and never answers (a network
// that is down may do so) hold up neither the page's load nor its points.
TEST_F(MapPage, MapModeLoadsWhileTheTileServerIsSilent)
{
    // Listening is enough for the connection to be taken. Nobody reads from it, so the page's
    // requests stay open without an error.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    loadTab(QString("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(silent.serverPort()));
    handOver();
    // The connection proves that the checks after it run while tiles are being waited for.
    EXPECT_TRUE(page.waitFor([&] { return silent.hasPendingConnections(); })) << "the tiles were asked for";
    EXPECT_EQ(page.read("numberofwaypoints"), "3");
    EXPECT_TRUE(page.waitFor(
        [&] { return page.eval("document.querySelectorAll('.leaflet-marker-icon').length").toInt() >= 3; }));
}

// The page of a tab the program let go loads again when its tab shows: it
// shows its map once, as the tab was left, rather than in steps. Until the
// hand-over is drawn whole and the tiles in view have come the map is
// hidden, and the program's scale ruler is not told the scale of the world
// view the page starts with.
TEST_F(MapPage, ARebuiltPageShowsItsMapOnceWithItsTilesPointsAndRoute)
{
    TestHttpServer tiles;
    const QByteArray png = TilePng();
    // The handler refers to png, which is declared after the server but used only while the test
    // waits, so it is there for each request.
    tiles.fallback([&](const TestHttpServer::Request &) {
        return TestHttpServer::Response::ok(png, "image/png").header("Access-Control-Allow-Origin", "*");
    });
    // However busy the machine, the map waits for its tiles.
    loadTab(tiles.url("/{z}/{x}/{y}.png"), {}, "var revealWaitMs = 600000;");
    handOver();
    // The view is taken only once a tile has arrived, so the map has settled before the page is
    // let go.
    ASSERT_TRUE(page.waitFor([&] { return page.eval("!!document.querySelector('.leaflet-tile-loaded')").toBool(); }));

    // Puts the centre and the zoom into one text, so the views before and after can be compared
    // for equality without a tolerance.
    const QString view = "(function (m) { return m.getCenter().lat + ',' + m.getCenter().lng + ',' + m.getZoom(); })"
                         "(Vexa.leafletMap)";
    const QString left = page.eval(view).toString();

    // Forgets the requests of the first load; those seen below come from the rebuilt page.
    tiles.clearRequests();
    ASSERT_TRUE(page.discardAndShowAgain());
    ASSERT_TRUE(page.waitForField("mapLoaded", "1"));
    // The browser sets this flag on a page that is loaded again after it was discarded, which
    // shows that this was no ordinary reload.
    EXPECT_TRUE(page.eval("document.wasDiscarded").toBool());
    EXPECT_EQ(page.eval("document.getElementById('map').style.visibility").toString(), "hidden");
    // The view left, and its tiles asked for before the program hands the
    // document over.
    EXPECT_EQ(page.eval(view).toString(), left);
    EXPECT_TRUE(page.waitFor([&] { return !tiles.requests().isEmpty(); }));
    // A ruler value here would belong to the view the page starts with and would make the
    // program's ruler jump.
    EXPECT_EQ(page.read("RulerOSM"), "") << "no ruler for the world view before the hand-over";
    // What the map holds at the moment it shows.
    page.eval("window.__shown = null;"
              "new MutationObserver(function () {"
              "  var map = document.getElementById('map');"
              "  if (map.style.visibility === '' && !window.__shown) window.__shown = {"
              "    tiles: map.querySelectorAll('img.leaflet-tile').length,"
              "    loaded: map.querySelectorAll('img.leaflet-tile-loaded').length,"
              "    markers: map.querySelectorAll('.leaflet-marker-icon').length,"
              "    route: map.querySelectorAll('path.leaflet-interactive').length };"
              "}).observe(document.getElementById('map'), { attributes: true });");
    // The observer has to be in place before this, because the hand-over is what lets the map
    // show. It records the first moment only; later changes do not overwrite it.
    handOver();
    ASSERT_TRUE(page.waitFor([&] { return page.eval("!!window.__shown").toBool(); }));
    const QVariantMap shown = page.eval("window.__shown").toMap();
    EXPECT_GT(shown.value("tiles").toInt(), 0);
    // Equal numbers mean that no tile was still missing when the map appeared. The check before it
    // rules out that both are zero.
    EXPECT_EQ(shown.value("loaded").toInt(), shown.value("tiles").toInt()) << "every tile in view has come";
    EXPECT_GE(shown.value("markers").toInt(), 3) << "the points";
    EXPECT_GE(shown.value("route").toInt(), 1) << "the route's legs";
    EXPECT_FALSE(page.read("RulerOSM").isEmpty()) << "the ruler of the tab's view";
}

// Tiles that never come keep the rebuilt page's map hidden for a moment only.
TEST_F(MapPage, ARebuiltPageShowsItsMapWhileTheTileServerIsSilent)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The program's bound is 1.5 s; the test's a moment.
    loadTab(QString("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(silent.serverPort()), {}, "var revealWaitMs = 1;");
    handOver();
    // The map is hidden only on a page that was discarded, so the test has to go through that step
    // to reach the wait for tiles.
    ASSERT_TRUE(page.discardAndShowAgain());
    ASSERT_TRUE(page.waitForField("mapLoaded", "1"));
    handOver();
    // An empty visibility means that the map is shown again. No tile can have come, so the time
    // limit must have ended the wait.
    EXPECT_TRUE(page.waitFor(
        [&] { return page.eval("document.getElementById('map').style.visibility").toString().isEmpty(); }));
    // Read without waiting, since the points have to be there already when the map appears.
    EXPECT_GE(page.eval("document.querySelectorAll('.leaflet-marker-icon').length").toInt(), 3);
}

// The tiles wait for the first hand-over's points, but not for ever: a tab
// that is handed nothing still asks for its tiles.
TEST_F(MapPage, MapModeAsksForTilesWithoutAHandOver)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    loadTab(QString("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(silent.serverPort()));
    // Nothing is written into the page after the load, so the request can only come from the
    // page's own time limit.
    EXPECT_TRUE(page.waitFor([&] { return silent.hasPendingConnections(); })) << "the tiles were asked for";
}

// Offline, the map says so on the map instead of leaving it blank, above
// the scale ruler the program lays over the map's lowest 24 pixels.
TEST_F(MapPage, MapModeNoticesTilesThatCannotLoad)
{
    loadTab("http://127.0.0.1:9/{z}/{x}/{y}.png");
    handOver();
    ASSERT_TRUE(
        page.waitFor([&] { return page.eval("!!document.querySelector('.vexa-tile-notice')").toBool(); }));
    // The 24 pixels of the ruler and 4 more as a gap.
    EXPECT_GE(page.eval("innerHeight - document.querySelector('.vexa-tile-notice').getBoundingClientRect().bottom")
                  .toDouble(),
              28.0);
}

TEST_F(MapPage, NamesPageAnswersItsQuestions)
{
    ASSERT_TRUE(page.load(makePage("Vexa_names.html", "Vexa_names_loc.html", "stub")));
    struct Case
    {
        const char *field, *value, *answerField, *answer;
    };
    // Degrees, minutes and seconds become decimals: N52 30 0 is 52 + 30/60 = 52.5, and E151 12 36
    // is 151 + 12/60 + 36/3600 = 151.21. The S makes 33 52 negative, -33.86667. A position nobody
    // can name gives NEWPOINT, and an address without a service gives LEEG.
    for (const Case &c : {Case{"thisaction", "52.12345,4.12345", "thiscontent", "NEWPOINT"},
                          Case{"thisaction2", "52.1, 4.3", "thiscontent", "(52.10000, 4.30000)"},
                          Case{"thisaction2", "N52 30 0 E4 15 0", "thiscontent", "(52.50000, 4.25000)"},
                          Case{"thisaction2", "S33 52 E151 12 36", "thiscontent", "(-33.86667, 151.21000)"},
                          Case{"thisaction2", "Amsterdam", "thiscontent", "LEEG"}}) {
        // Emptied before each question, so the answer to the one before is not taken for the new
        // one.
        ASSERT_TRUE(page.write("thiscontent", ""));
        ASSERT_TRUE(page.write(c.field, c.value));
        EXPECT_TRUE(page.waitForField(c.answerField, c.answer))
            << c.value << ": " << qPrintable(page.read(c.answerField));
    }
    ASSERT_TRUE(page.write("routeline", "_p~iF~ps|U_ulLnnqC_mqNvxq`@"));
    // Set to 0 so that the 1 waited for below comes from this command. The page writes the decoded
    // points into the field the encoded line was in.
    ASSERT_TRUE(page.write("routeresult", "0"));
    ASSERT_TRUE(page.write("thisaction3", "1"));
    ASSERT_TRUE(page.waitForField("routeresult", "1"));
    EXPECT_EQ(page.read("routeline"), "(38.50000, -120.20000),(40.70000, -120.95000),(43.25200, -126.45300)");
}

// The names page names a position from the reverse search beside the address
// service, at the detail the program writes into "namedetails"; "NEWPOINT"
// where the service knows no place.
TEST_F(MapPage, NamesPageNamesAPlaceAtTheDetailAsked)
{
    TestHttpServer service;
    service.route("/reverse", [](const TestHttpServer::Request &request) {
        // Picks the answer by the position in the query: a street with a number, a village without
        // a street, or the error of a service that finds nothing.
        const QByteArray known = request.query.contains("lat=52.3731&lon=4.8932")
                                     ? R"({"display_name":"Dam, Amsterdam","address":{"road":"Dam","house_number":"1",)"
                                       R"("city":"Amsterdam","country_code":"nl"}})"
                                 : request.query.contains("lat=46.5286")
                                     ? R"({"display_name":"Stelvio","address":{"village":"Stelvio|Stilfs"}})"
                                     : R"({"error":"Unable to geocode"})";
        return TestHttpServer::Response::ok(known, "application/json").header("Access-Control-Allow-Origin", "*");
    });
    const QString path = makePage("Vexa_names.html", "Vexa_names_loc.html", "stub");
    QString text = ReadText(path);
    // The replaced text must match the end of VariableBlock exactly; otherwise the page would keep
    // no address and answer NEWPOINT throughout. The page is given /search and works out /reverse
    // beside it.
    text.replace("var zoomRepair = false;",
                 "var zoomRepair = false;var geocoderAddress = '" + service.url("/search") + "';");
    WriteText(path, text);
    ASSERT_TRUE(page.load(path));
    // The detail chooses the parts of the address: 0 the street, 1 the street and number, 2 the
    // number first, 3 the city. The bar in "Stelvio|Stilfs" becomes an underscore, as it would
    // otherwise split a point line.
    const struct
    {
        const char *detail, *position, *name;
    } cases[] = {
        {"0", "52.37310,4.89320", "Dam"},       {"1", "52.37310,4.89320", "Dam 1"},
        {"2", "52.37310,4.89320", "1 Dam"},     {"3", "52.37310,4.89320", "Amsterdam"},
        {"0", "46.52860,10.45300", "Stelvio_Stilfs"}, // no street: the village, fit for a point line
        {"1", "0.00000,-30.00000", "NEWPOINT"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(page.write("namedetails", c.detail));
        ASSERT_TRUE(page.write("thiscontent", ""));
        ASSERT_TRUE(page.write("thisaction", c.position));
        EXPECT_TRUE(page.waitForField("thiscontent", c.name))
            << c.detail << " " << c.position << ": " << qPrintable(page.read("thiscontent"));
    }
    ASSERT_FALSE(service.requestsFor("/reverse").isEmpty());
    // The position was written with five decimals, and the query has it without the closing zeros.
    EXPECT_EQ(service.requestsFor("/reverse").first().query, "format=json&zoom=18&lat=52.3731&lon=4.8932");
}

// The lookup page names the place of a position from the reverse search
// beside the address service, and answers empty fields without one.
TEST_F(MapPage, LookupPageAnswersFromTheAddressServiceOrEmpty)
{
    TestHttpServer service;
    service.route("/reverse", [](const TestHttpServer::Request &request) {
        // Both coordinates must be in the query for the named place to come back, so swapped ones
        // would get the empty answer.
        const bool asked = request.query.contains("lat=52.09") && request.query.contains("lon=5.12");
        return TestHttpServer::Response::ok(
                   asked ? R"({"display_name":"Utrecht, Nederland","address":{"country_code":"NL"}})" : "{}",
                   "application/json")
            .header("Access-Control-Allow-Origin", "*");
    });
    const struct
    {
        QString geocoder;
        // The service gives the country as NL and the page has to report it in small letters.
        const char *place, *code;
    } cases[] = {{service.url("/search"), "Utrecht, Nederland", "nl"}, {QString(), "", ""}};
    for (const auto &c : cases) {
        const QString path = makePage("Vexa_lib.html", "Vexa_lib_loc.html", "stub");
        QString text = ReadText(path);
        text.replace("var zoomRepair = false;", "var zoomRepair = false;var geocoderAddress = '" + c.geocoder + "';");
        WriteText(path, text);
        ASSERT_TRUE(page.load(path));
        // Set to 0 first, so the 1 waited for is the page's answer also in the round without a
        // service.
        ASSERT_TRUE(page.write("done", "0"));
        ASSERT_TRUE(page.write("thisaction", "52.09,5.12"));
        EXPECT_TRUE(page.waitForField("done", "1")) << qPrintable(c.geocoder);
        EXPECT_EQ(page.read("result"), c.place);
        EXPECT_EQ(page.read("result_code"), c.code);
    }
}

// The two map previews of the Preferences answer every field they list and
// show the map and place the program writes.
TEST_F(MapPage, MapPreviewPagesAnswerAndShowTheChosenMap)
{
    // Both pages have to behave alike, so they go through the same checks. The copy's name is the
    // template's without ".html" and with "_loc.html" behind it.
    for (const QString templ : {"Vexa_ShowMap_OSM.html", "Vexa_ShowMap_GOO.html"}) {
        ASSERT_TRUE(page.load(makePage(templ, templ.chopped(5) + "_loc.html", "stub")));
        QFile list(PageSource("fields.txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
        while (!list.atEnd()) {
            const QStringList f = QString::fromUtf8(list.readLine()).split(' ', Qt::SkipEmptyParts);
            if (f.size() != 3 || f[0] != templ)
                continue;
            bool answered = false;
            page.read(f[2].trimmed(), f[1] == "form", &answered);
            EXPECT_TRUE(answered) << qPrintable(templ + " " + f[2]);
        }
        // The first entry names std::pair and the rest take their type from it. The order counts:
        // thisaction starts the drawing and so comes after the values it uses.
        for (const auto &[field, value] : {std::pair{"google", "3"}, {"map1", "https://t/{z}/{x}/{y}.png"},
                                           {"maxzoom", "17"}, {"map2", "(c) t"}, {"lat", "52.1"},
                                           {"lng", "4.3"}, {"zoom", "30"}, {"thisaction", "GO"}})
            ASSERT_TRUE(page.write(field, value));
        // The field repeats the map type, the tile address, the position and the zoom. The zoom of
        // 30 is held at the given maximum, which makes it 17.
        EXPECT_TRUE(page.waitForField("shown", "3|https://t/{z}/{x}/{y}.png|52.1|4.3|17")) << qPrintable(templ);
        // The page empties the command when it is done, so the same command can be given again.
        EXPECT_EQ(page.read("thisaction"), "");
    }
}

// A Google map comes with no tile address of ours: the preview says it
// cannot be shown in this version, and a tile map chosen next takes the
// notice away.
TEST_F(MapPage, MapPreviewSaysAGoogleMapCannotBeShown)
{
    ASSERT_TRUE(page.load(makePage("Vexa_ShowMap_GOO.html", "Vexa_ShowMap_GOO_loc.html", "stub")));
    // Gives the notice's text only while it is displayed, so a hidden notice with old text counts
    // as none.
    const auto notice = [&] {
        return page.eval("document.querySelector('.vexa-preview-notice').style.display === 'block' ? "
                         "document.querySelector('.vexa-preview-notice').textContent : ''")
            .toString();
    };
    for (const auto &[field, value] : {std::pair{"google", "2"}, {"map1", ""}, {"maxzoom", ""}, {"map2", ""},
                                       {"lat", "48.2"}, {"lng", "16.4"}, {"zoom", "11"}, {"thisaction", "GO"}})
        ASSERT_TRUE(page.write(field, value));
    // The empty second part is the missing tile address, and the words at the end tell the program
    // that no map is shown.
    ASSERT_TRUE(page.waitForField("shown", "2||48.2|16.4|11|not available"));
    EXPECT_EQ(notice(), "Google maps are not available in this version.");

    // Only the map type and the tile address change. The position and the zoom stay in their
    // fields from before and come back in the next answer.
    for (const auto &[field, value] : {std::pair{"google", "1"}, {"map1", "https://t/{z}/{x}/{y}.png"},
                                       {"thisaction", "GO"}})
        ASSERT_TRUE(page.write(field, value));
    ASSERT_TRUE(page.waitForField("shown", "1|https://t/{z}/{x}/{y}.png|48.2|16.4|11"));
    EXPECT_EQ(notice(), "");
}

// The library's preview draws a route's points with the pictures of the
// waypoint image set it is given: start, destinations, waypoints and end.
TEST_F(MapPage, LibraryPreviewDrawsTheWaypointPicturesOfTheSet)
{
    ASSERT_TRUE(page.load(makePage("Vexa_libs.html", "Vexa_libs_loc.html", "stub")));
    for (const auto &[field, value] : {std::pair{"wpImage", "2"}, {"type", "0"}})
        ASSERT_TRUE(page.write(field, value));
    ASSERT_TRUE(page.write("frmContent_1",
                           "_____\r\n52.1|4.3|Start|0|\r\n52.2|4.4|Stop|2|\r\n52.25|4.45|Via|0|\r\n"
                           "52.3|4.5|End|2|\r\n_____",
                           true));
    ASSERT_TRUE(page.write("thisaction", "Vexa_libs.txt"));
    // The field gives the number of points drawn, so the markers are complete when they are read.
    ASSERT_TRUE(page.waitForField("shown", "4"));
    // The place in the list goes before the type: the first and the last point have their own
    // pictures. Between them type 2 gets waypoint.png and type 0 the blue one. The set number
    // follows as a query.
    EXPECT_EQ(page.eval("vexaTest.state().markers.map(function (m) { return m.picture; }).join(' ')").toString(),
              "waypoint_first.png?set=2 waypoint.png?set=2 waypoint_blue.png?set=2 waypoint_last.png?set=2");
    EXPECT_TRUE(page.eval("vexaTest.state().line").toBool());
}

TEST_F(MapPage, TrackPageComputesTheRequestedTrack)
{
    // The request stands in the page itself, within its form, so the page starts to calculate on
    // loading and needs no command. The first line holds settings, the others the points.
    const QString request =
        "_____\r\n0|0|0|\r\n52.10000|4.30000|0|\r\n52.20000|4.40000|5|\r\n52.30000|4.50000|2|\r\n"
        "_____\r\n";
    ASSERT_TRUE(
        page.load(makePage("Vexa_tracks_OSM.html", "Vexa_tracks_OSM2_loc.html", "stub", "", request)));
    ASSERT_TRUE(page.waitForField("savetracks", "0|7|"));
    EXPECT_EQ(page.read("GPXtracks"),
              "*BEGIN_TRACKS*(52.10000, 4.30000),(52.20000, 4.40000),(52.30000, 4.50000)*END_TRACKS*");
    // The same three points in two forms: one continuous track above, and here one piece for each
    // leg with the middle point repeated. The two elevation fields differ in the same way.
    EXPECT_EQ(page.read("separatedtracks"),
              "(52.10000, 4.30000),(52.20000, 4.40000)_(52.20000, 4.40000),(52.30000, 4.50000),");
    EXPECT_EQ(page.read("GPXNum"), "3");
    EXPECT_EQ(page.read("tracks_elevation"), "315,515,515,715");
    EXPECT_EQ(page.read("wp_elevation"), "315,515,715");
}

TEST_F(MapPage, StreetViewPageShowsThePlace)
{
    ASSERT_TRUE(
        page.load(makePage("Vexa_sv.html", "Vexa_sv_loc.html", "stub", "", "*|52.1|4.3|0|*|\r\n\r\n")));
    // The position given as 52.1 and 4.3 is shown with five decimals.
    EXPECT_TRUE(page.waitFor([&] {
        return page.eval("document.getElementById('where').textContent").toString() == "52.10000, 4.30000";
    }));
}

// The split window's distance page measures nothing without a routing service
// (so in stub mode); the touristic routes page answers in stub mode with
// loops of the asked length from the start back to it.
TEST_F(MapPage, ToolPagesAnswerInStubMode)
{
    ASSERT_TRUE(page.load(makePage("Vexa_optwp_calc.html", "Vexa_optwp_calc_loc.html", "stub")));
    // This page gets a settings line first and has no "_____" line before it, only one at the end.
    ASSERT_TRUE(page.write("frmContent_1", "0|0|0|\r\n52.10000|4.30000|\r\n52.20000|4.40000|\r\n_____", true));
    ASSERT_TRUE(page.write("thisaction", "docalc"));
    EXPECT_TRUE(page.waitForField("savedistance", "LEEG"));

    ASSERT_TRUE(page.load(makePage("Vexa_routes_OSM.html", "Vexa_routes_OSM_loc.html", "stub")));
    for (const auto &[field, value] :
         {std::pair{"distance", "100"}, {"travelmode", "0"}, {"starthere", "52.00000,5.00000"}, {"thisaction", "1"}})
        ASSERT_TRUE(page.write(field, value));
    ASSERT_TRUE(page.waitForField("ready", "1"));
    const QString results = page.read("frmResults", true);
    // Each loop is closed by the five asterisks, the last one too, so the split below leaves out
    // the empty piece behind it.
    ASSERT_TRUE(results.endsWith("*****"));
    const QStringList loops = results.split("*****", Qt::SkipEmptyParts);
    EXPECT_EQ(loops.size(), 6);
    for (const QString &loop : loops) {
        EXPECT_TRUE(loop.startsWith("(52.00000, 5.00000),")) << qPrintable(loop);
        EXPECT_TRUE(loop.endsWith(",(52.00000, 5.00000)")) << qPrintable(loop);
        // Four joins mean five points. The first and the last are the start, so three lie between.
        EXPECT_EQ(loop.count("),("), 4);
    }
}

// The ordering pages get their points framed by "_____" lines, the distance
// page without the leading one; both read the settings and every point.
TEST_F(MapPage, OrderingPagesReadTheirPointList)
{
    ASSERT_TRUE(page.load(makePage("Vexa_optwp.html", "Vexa_optwp_loc.html", "stub")));
    // The first line holds three switches: "1|0|1|" means walking, motorways allowed and tolls
    // avoided. The cases also cover a bare line feed, points without a closing bar, and an empty
    // text, which gives no points and leaves the switches off.
    const struct
    {
        const char *text;
        bool framed;
        const char *expected;
    } cases[] = {
        {"_____\r\n1|0|1|\r\n52.1|4.3\r\n52.2|4.4\r\n_____\r\n", true, "52.1,4.3;52.2,4.4;|true|false|true"},
        {"0|1|0|\n52.1|4.3|\n_____", false, "52.1,4.3;|false|true|false"},
        {"", true, "|false|false|false"},
    };
    for (const auto &c : cases) {
        // The text is turned into a JavaScript literal by way of a JSON array with one entry.
        // Taking off the square brackets leaves the quoted string, with its line breaks escaped so
        // that they do not end the literal.
        const QString script =
            QStringLiteral("(function () { var r = VexaRoute.readPointList(%1, %2);"
                           " return r.points.map(function (p) { return p.lat + ',' + p.lng + ';'; }).join('')"
                           " + '|' + r.walking + '|' + r.avoidHighways + '|' + r.avoidTolls; })()")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(c.text)}).toJson(QJsonDocument::Compact))
                         .mid(1)
                         .chopped(1),
                     c.framed ? "true" : "false");
        EXPECT_EQ(page.eval(script).toString(), c.expected) << c.text;
    }
}

} // namespace
