// Web-map links in KML files: the link fetched from a server on 127.0.0.1
// with one canned page for each page form, route lines decoded by a names
// page stand-in, direction links read from the link itself, and the links,
// pages and names pages that must give nothing.
#include "FurtherFormatsFixture.h"
#include "WebMapPage.h"

#include "ImportDialogs.h"
#include "NamesPage.h"

#include "AppGlobals.h"
#include "Settings.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "WaitSign.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>

namespace {

// The names page: decodes the route lines it knows; silent, it never answers.
struct FakeNamesPage : NamesPage
{
    // Keyed by the route line exactly as it is handed over. A line that is not in the map decodes
    // to empty text.
    std::map<QString, QString> decoded;
    std::map<QString, QString> fields;
    bool silent = false;
    // The counters live in the fixture, because the page belongs to the code under test and may be
    // gone when the test checks them. This one is written without a null check, so it must be set
    // before a line is decoded.
    int *decodings = nullptr;
    int *linesGiven = nullptr; // route lines handed to the page

    // Writing "1" to thisaction3 is the trigger: the line stored in routeline before it is
    // replaced by its decoding, and routeresult becomes "1" to say the answer is there. The caller
    // must therefore write the line first and the trigger second.
    bool mySetFieldValue(const QString &field, const QString &text) override
    {
        // Counted on the write and not on the decoding, so a silent page still shows how many
        // lines it was given.
        if (field == "routeline" && linesGiven)
            ++*linesGiven;
        fields[field] = text;
        if (field == "thisaction3" && text == "1" && !silent) {
            ++*decodings;
            const auto known = decoded.find(fields["routeline"]);
            fields["routeline"] = known == decoded.end() ? QString() : known->second;
            fields["routeresult"] = "1";
        }
        return true;
    }
    QString myGetFieldValue(const QString &field) override { return fields[field]; }
};

const QString kPolyline = "_p~iF~ps|U_ulLnnqC_mqNvxq`@";
// The fake page finds this text by lookup; nothing is decoded here. Latitude comes first, while
// the point lines in the list have longitude first and degrees times 100000, so -120.2 becomes
// -12020000.
const QString kDecoded = "(38.50000, -120.20000),(40.70000, -120.95000),(43.25200, -126.45300)";

// The link goes in unescaped, so a test decides itself whether an ampersand appears bare or as an
// entity.
QByteArray LinkKml(const QString &link)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document><NetworkLink><Link><href>" +
           link.toUtf8() + "</href></Link></NetworkLink></Document></kml>\r\n";
}

// Serves canned pages from a local server and gives the import a fake names page. The factory
// copies silentNames and known when the import asks for a page, so a test must change them before
// it opens the link.
class WebLink : public FurtherFormats
{
protected:
    TestHttpServer server;
    bool silentNames = false;
    int decodings = 0;
    int linesGiven = 0;
    // The "bad" line decodes to two positions, the first with latitude 95, beyond the pole.
    std::map<QString, QString> known{{kPolyline, kDecoded},
                                     {"bad", "(95.00000, 4.00000),(52.10000, 4.30000)"}};

    void SetUp() override
    {
        FurtherFormats::SetUp();
        // The tab number under which the first test looks for the modified mark in state.PerTab.
        doc.Tag = 1;
        // High enough that the small routes here are not thinned; the thinning test lowers it to
        // 2.
        state.CurrentMaxWayPoints = 48;
        // File names are appended directly to this global, so it must end with a slash.
        PadDocCaption = folder.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        // The factory holds a pointer to this fixture and must be unregistered before the fixture
        // goes, which TearDown does first.
        RegisterNamesPageFactory([this](QWidget *) -> std::unique_ptr<NamesPage> {
            auto page = std::make_unique<FakeNamesPage>();
            page->decoded = known;
            page->silent = silentNames;
            page->decodings = &decodings;
            page->linesGiven = &linesGiven;
            return page;
        });
    }
    void TearDown() override
    {
        RegisterNamesPageFactory({});
        // Settings outlive a test, so those changed in single tests are put back here, where it
        // also happens after a failed assertion.
        WriteMyProfileString("Options", "StartWithPOI", "0");
        WriteMyProfileString("Options", "RouteLineWait", "30000");
        PadDocCaption.clear();
        FurtherFormats::TearDown();
    }
    // Opens a KML file holding the link into the document, as a tab does.
    bool OpenLink(const QString &link)
    {
        return Open(File("link.kml", LinkKml(link)), doc.ListView1, doc.ListView2, &doc);
    }
    // The question of a page with route lines, closed by its title bar.
    static void ExpectRouteLineQuestion(ScriptedDialogs &dialogs)
    {
        // Closing the dialog without a click keeps the preselected choice, so the tests that use
        // this go on to read the route lines.
        dialogs.expectModal("FormImportGPX", [](QObject *dialog) {
            auto *form = static_cast<TFormImportGPX *>(dialog);
            EXPECT_TRUE(form->RadioButton7->isChecked()) << "track points first";
            form->close();
            return form->result();
        });
    }
    QString Page(const QString &path, const QByteArray &body)
    {
        server.route(path, TestHttpServer::Response::ok(body, "text/html"));
        return server.url(path);
    }
};

TEST_F(WebLink, TheLinkIsFetchedWithoutItsKmlOutputAndWithItsEntitiesDecoded)
{
    Page("/page", "markers:[{id:\"ddw0\",latlng:{lat:52.1,lng:4.3},sxti:\"Dam Square\"}]");
    // The link mixes an encoded ampersand with a bare one, and its output parameter is in
    // capitals. What must reach the server is a=1&b=2.
    ASSERT_TRUE(OpenLink(server.url("/page") + "?a=1&amp;b=2&OUTPUT=KML"));
    const QList<TestHttpServer::Request> got = server.requestsFor("/page");
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.last().query, "a=1&b=2");
    // A point line is longitude, latitude, name and type, with degrees times 100000: 4.3 becomes
    // 430000. The last point has type 2, so a single point has it too.
    EXPECT_EQ(doc.ListView1.Captions(), QStringList{"430000|5210000|dam square|2|"})
        << "names come lower case";
    EXPECT_EQ(doc.ListView2.Captions(), QStringList{"dam square"});
    EXPECT_EQ(formats->frame().ImportWeb, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    EXPECT_TRUE(files->CheckSize);
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "myPois.html")) << "the staging file goes";
}

TEST_F(WebLink, ADirectionLinkWithoutPageFormsIsReadFromItsPath)
{
    // The page text has no known form, so the points come from the link. The part after the @ sign
    // is the map view and must not become a third point.
    Page("/maps/dir/52.1,4.3/52.2,4.4/@52.15,4.35,12z", "<html>nothing here</html>");
    ASSERT_TRUE(OpenLink(server.url("/maps/dir/52.1,4.3/52.2,4.4/@52.15,4.35,12z")));
    EXPECT_EQ(doc.ListView1.Captions(),
              (QStringList{"430000|5210000|WayPoint 1|0|", "440000|5220000|WayPoint 2|2|"}));
    EXPECT_EQ(doc.ListView2.Items(1).ImageIndex, 2);

    // With this setting the same link gives names for points of interest instead of waypoints.
    WriteMyProfileString("Options", "StartWithPOI", "1");
    ASSERT_TRUE(OpenLink(server.url("/maps/dir/52.1,4.3/52.2,4.4/@52.15,4.35,12z")));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Point Of Interest 1", "Point Of Interest 2"}));
}

// Stops come from the path as latitude,longitude, and from the data block as longitude then
// latitude. When both are present the path's first stop leads, the data points follow and the
// path's last stop closes, as 4.9,52.9 does in the third case. In the fourth, 30000.5 times 100000
// is 3000050000, more than a signed 32-bit number holds. A stop that is not numeric ends the path,
// so 52.2,4.4 after it is not read, and a place link gives no points.
TEST_F(WebLink, DirectionLinks)
{
    const struct
    {
        const char *link;
        QStringList points;
    } cases[] = {
        {"https://x/maps/dir/52.1,4.3/52.2,4.4/@52.15,4.35,12z",
         {"430000|5210000|W 1|0|", "440000|5220000|W 2|2|"}},
        {"https://x/maps/dir/Home/Work/data=!4m8!4m7!1m1!1d4.3!2d52.1!1m1!1d4.4!2d52.2!1m1!1d4.5!2d52.3",
         {"430000|5210000|W 1|0|", "440000|5220000|W 2|0|", "450000|5230000|W 3|2|"}},
        // A pair off the earth is read one field later; the place names stay
        // out, the destination set aside comes last.
        {"https://x/maps/dir/52.1,4.3/52.9,4.9/data=!1d400!2d1!3d4.4!4d52.2",
         {"430000|5210000|W 1|0|", "440000|5220000|W 2|0|", "490000|5290000|W 3|2|"}},
        // So is one the point line cannot hold, never a place at 0.
        {"https://x/maps/dir/52.1,4.3/52.9,4.9/data=!1d30000.5!2d1!3d4.4!4d52.2",
         {"430000|5210000|W 1|0|", "440000|5220000|W 2|0|", "490000|5290000|W 3|2|"}},
        // A "1d" field without its partner ends the block.
        {"https://x/maps/dir/a/b/data=!1d4.3!2d52.1!1d4.4", {"430000|5210000|W 1|2|"}},
        {"https://x/maps/dir/52.1,4.3/nowhere,at all/52.2,4.4", {"430000|5210000|W 1|2|"}},
        {"https://x/maps/place/52.1,4.3", {}},
    };
    for (const auto &c : cases) {
        QStringList lines;
        // Written in the layout of the list captions, so order, name and type are compared in one
        // go.
        for (const WebMapPoint &p : ReadDirectionLink(c.link, "W"))
            lines << p.lon + '|' + p.lat + '|' + p.name + '|' + QString::number(p.type) + '|';
        EXPECT_EQ(lines, c.points) << c.link;
    }
}

// Each page form with its positions; a page read by one form.
TEST_F(WebLink, PageForms)
{
    // Decimals are cut, not rounded: 52.123456 becomes 5212345. The second marker, 5212349 and
    // 412341, differs from the first by no more than the last digit in either value and is dropped
    // as the same place. The map centre and the address at 0,0 are left out too. Names taken from
    // the page come in lower case, while the made-up "W 1" keeps the given prefix.
    const struct
    {
        const char *name;
        QString page;
        QStringList points;
    } cases[] = {
        {"markers differing in the last digit",
         "markers:[{id:'ddw0',latlng:{lat:52.123456,lng:4.123456},sxti:'A'},"
         "{id:'ddw1',latlng:{lat:52.12349,lng:4.12341},sxti:'B'}]",
         {"412345|5212345|a|2|"}},
        {"coordinate calls with quoted names",
         "var m = new GLatLng(52.1, 4.3), 'First'; x(); var n = new GLatLng(52.2, 4.4), \"Second\";",
         {"430000|5210000|first|0|", "440000|5220000|second|2|"}},
        {"a map centre is not a point",
         "map.setCenter(new google.maps.LatLng(50.0, 3.0)); var m = new google.maps.LatLng(52.5, 4.5), "
         "'Dam';",
         {"450000|5250000|dam|2|"}},
        {"address records",
         "{laddr:\"Home@52.1,4.3\"},{laddr:\"Work\",latlng:{lat:52.2,lng:4.4}},{laddr:\"@0,0\"}",
         {"430000|5210000|home|0|", "440000|5220000|work|2|"}},
        {"position records, named inside a list",
         "[{latlng:{lat:52.1,lng:4.3},name:\"Start\"}] [{latlng:{lat:52.2,lng:4.4},name:'End'}]",
         {"430000|5210000|start|0|", "440000|5220000|end|2|"}},
        {"unnamed position records",
         "{latlng:{lat:52.1,lng:4.3}} {latlng:{lat:52.2,lng:4.4}}",
         {"430000|5210000|W 1|0|", "440000|5220000|W 2|2|"}},
    };
    for (const auto &c : cases) {
        // The link is no direction link, so the points can come from nowhere but the page text.
        const WebMapPageResult read = ReadWebMapPage(c.page, "https://x/maps/place/y", "W");
        QStringList lines;
        for (const WebMapPoint &p : read.points)
            lines << p.lon + '|' + p.lat + '|' + p.name + '|' + QString::number(p.type) + '|';
        EXPECT_TRUE(read.recognised) << c.name;
        EXPECT_EQ(lines, c.points) << c.name;
    }
}

TEST_F(WebLink, RouteLinesBesideMarkersAskWhichToRead)
{
    // The page offers one route line and one marker. The marker "Dam" is missing from the expected
    // list, which shows that the answer chose the line alone.
    const QString page = Page("/route", ("polylines:[{id:'route0',points:'" + kPolyline +
                                         "',levels:'x'}] markers:[{id:\"ddw0\",latlng:{lat:52.1,lng:4.3},"
                                         "sxti:\"Dam\"}]")
                                            .toUtf8());
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormImportGPX", [](QObject *dialog) {
        auto *form = static_cast<TFormImportGPX *>(dialog);
        EXPECT_TRUE(form->RadioButton7->isChecked()) << "track points first";
        // Without Cancel, closing the window still counts as an answer, and the import goes on.
        EXPECT_FALSE(form->Button2->isEnabled()) << "no Cancel";
        form->close();
        return form->result();
    });
    ASSERT_TRUE(OpenLink(page));
    EXPECT_EQ(doc.ListView1.Captions(),
              (QStringList{"-12020000|3850000|WayPoint 1|0|", "-12095000|4070000|WayPoint 2|0|",
                           "-12645300|4325200|WayPoint 3|2|"}));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"WayPoint 1", "WayPoint 2", "WayPoint 3"}));
    EXPECT_EQ(decodings, 1);
}

TEST_F(WebLink, RouteLinesWithMarkersAndCoordinateCallsAreReadWithoutAskingAndThinned)
{
    // The marker here has no position, and a coordinate call stands beside it. No dialog is
    // scripted because none may appear, and the call's 52.1, 4.3 must not end up in the list.
    const QString page = Page("/route", ("{line:{id:'route0',points:'" + kPolyline +
                                         "'}} markers:[{id:'ddw0'}] new google.maps.latlng(52.1, 4.3)")
                                            .toUtf8());
    // Three decoded points against a limit of two leave the first and the last, and the last
    // becomes WayPoint 2 instead of 3.
    state.CurrentMaxWayPoints = 2;
    ASSERT_TRUE(OpenLink(page));
    EXPECT_EQ(doc.ListView1.Captions(),
              (QStringList{"-12020000|3850000|WayPoint 1|0|", "-12645300|4325200|WayPoint 2|2|"}))
        << "thinned to the route limit and numbered again";
}

TEST_F(WebLink, DecodedPositionsOffTheEarthAreLeftOut)
{
    const QString page = Page("/route", "polylines:[{id:'route0',points:'bad'}]");
    ScriptedDialogs dialogs;
    ExpectRouteLineQuestion(dialogs);
    ASSERT_TRUE(OpenLink(page));
    // The position at latitude 95 goes before numbering, so the one that stays is WayPoint 1 and,
    // being last, has type 2.
    EXPECT_EQ(doc.ListView1.Captions(), QStringList{"430000|5210000|WayPoint 1|2|"});
}

// A names page that never answers ends like an empty decoding, and after
// the first line it is not waited for again.
TEST_F(WebLink, ANamesPageThatNeverAnswersIsWaitedForOnce)
{
    silentNames = true;
    // Fifty milliseconds instead of the usual 30000 keeps the test short.
    WriteMyProfileString("Options", "RouteLineWait", "50");
    const QString page = Page("/route", "polylines:[{id:'route0',points:'" + kPolyline.toUtf8() +
                                            "'},{id:'route1',points:'" + kPolyline.toUtf8() +
                                            "'},{id:'route2',points:'" + kPolyline.toUtf8() + "'}]");
    ScriptedDialogs dialogs;
    ExpectRouteLineQuestion(dialogs);
    dialogs.expectMessage("or it does not contain any useful data", MsgBox::IdOk);
    EXPECT_FALSE(OpenLink(page));
    // Three lines are on the page, but after the first got no answer the other two were never
    // handed over.
    EXPECT_EQ(linesGiven, 1);
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_EQ(formats->frame().ImportWeb, 0);
}

// A link that gives no point opens nothing; a page that did not come is
// told with the link and why.
TEST_F(WebLink, LinksThatGiveNothing)
{
    // The file holds a page that would give a point, so an empty list proves that the address was
    // refused and not that the content was useless.
    const QString local = File("page.html", "markers:[{id:\"ddw0\",latlng:{lat:52.1,lng:4.3},sxti:\"Dam\"}]");
    server.route("/gone", TestHttpServer::Response::withStatus(404));
    // A web address that leads on to a local file must not be a way round the rule for local
    // files.
    server.redirect("/hop", QUrl::fromLocalFile(local).toString());
    const QString nowhere = "http://127.0.0.1:1/maps"; // nothing listens there
    const struct
    {
        QString link;
        const char *why;
    } cases[] = {
        {QUrl::fromLocalFile(local).toString(), "Only web addresses"},
        {server.url("/gone"), "status 404"},
        {server.url("/hop"), "did not give the page"},
        {nowhere, "could not be reached"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // An old row in the list shows that a failed fetch still leaves the list empty rather than
        // with the previous points.
        doc.ListView1.Add().Caption = "1|1|old|0|";
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The web-map link could not be fetched", MsgBox::IdOk);
        EXPECT_FALSE(OpenLink(c.link));
        // The message is read by index below, so the test must stop here if there is none.
        ASSERT_EQ(dialogs.messagesShown().size(), 1);
        EXPECT_TRUE(dialogs.messagesShown()[0].contains(c.link)) << dialogs.messagesShown()[0].toStdString();
        EXPECT_TRUE(dialogs.messagesShown()[0].contains(c.why)) << dialogs.messagesShown()[0].toStdString();
        EXPECT_EQ(doc.ListView1.Count(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "myPois.html"));

    // This page does arrive, but neither its text nor its link gives a point, so the general
    // message appears instead of the one about fetching.
    Page("/plain", "<html>no map here</html>");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("or it does not contain any useful data", 1);
    // The second one is for the empty link at the end of the test.
    dialogs.expectMessage("or it does not contain any useful data", 1);
    EXPECT_FALSE(OpenLink(server.url("/plain")));
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_FALSE(OpenLink(""));
}

// A page the server breaks off part-way is told as broken off, not as a
// server that could not be reached. (A page that trickles in ends at the
// deadline of a page with the same outcome: tests/core/InetFileTest.cpp.)
TEST_F(WebLink, APageThatBreaksOffIsToldAsBrokenOff)
{
    // The padding makes the body longer than 300 bytes, far past the break at 40, so the server
    // stops well before the length it promised.
    TestHttpServer::Response page = TestHttpServer::Response::ok(
        "markers:[{id:\"ddw0\",latlng:{lat:52.1,lng:4.3},sxti:\"Dam\"}]" + QByteArray(300, ' '), "text/html");
    page.breakAfter = 40;
    server.route("/broken", page);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The web-map link could not be fetched", MsgBox::IdOk);
    EXPECT_FALSE(OpenLink(server.url("/broken")));
    ASSERT_EQ(dialogs.messagesShown().size(), 1);
    EXPECT_TRUE(dialogs.messagesShown()[0].contains("broke off")) << dialogs.messagesShown()[0].toStdString();
    // Both texts are checked because a connection that was made and then lost must not be told as
    // one that never came about.
    EXPECT_FALSE(dialogs.messagesShown()[0].contains("could not be reached"));
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "myPois.html"));
}

// While the page comes the busy sign shows; the user's Cancel there ends the
// wait at once, reads nothing and says nothing.
TEST_F(WebLink, TheBusySignsCancelEndsTheWaitForThePage)
{
    // No delay before the sign, since it has to be visible by the time the click below is sent.
    WriteMyProfileString("Options", "BusySignMs", "0");
    WaitSign sign;
    bool signShown = false;
    server.route("/stalls", [&](const TestHttpServer::Request &) {
        // The click is queued rather than made here, so the request handler returns first and
        // Cancel arrives while the import is waiting in its event loop.
        QTimer::singleShot(0, [&] {
            // The user presses Cancel on the sign that shows.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                // The sign is created inside the import, so it is looked up by object name among
                // the open windows.
                if (window->objectName() == "FormWait" && window->isVisible()) {
                    signShown = true;
                    QTest::mouseClick(window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
                }
            }
        });
        TestHttpServer::Response response = TestHttpServer::Response::ok("markers:[]", "text/html");
        // The server takes the request and never answers, which leaves the click to end the wait.
        response.silent = true;
        return response;
    });
    ScriptedDialogs dialogs; // no message
    EXPECT_FALSE(OpenLink(server.url("/stalls")));
    // Put back right after the import. The check before it does not stop the test, so this line is
    // reached either way.
    WriteMyProfileString("Options", "BusySignMs", "");
    EXPECT_TRUE(signShown);
    EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join('\n').toStdString();
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "myPois.html"));
    EXPECT_FALSE(sign.WaitSignShowing()) << "the sign goes with the wait";
}

} // namespace
