// The tab page writer and the local page copies on small templates, the
// current document window and OpenMap, with the pages answered by a stand-in.
#include "MapPageFiles.h"

#include "DocumentFixture.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include "PageResources.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the page writers over small templates in the fixture's data folder and compares what they
// leave there. A test sets fields of state and settings, calls MaakHTMLBestand, Vexa_file_local,
// PageVariableBlock or AddApiKey, and reads the written page or the returned text. The later tests
// call GetCurrentFormMaps and OpenMap and check what changed in state, doc and services. This
// template holds the marks the writer works on: the XXXXX variable, the Vexa_Map.js script, the
// empty maptype value and the bgcolor. Its last line ends in a bare line feed, the others in CR
// LF, so the line ends are covered too.
const QString kTemplate = "<html><head>\r\n"
                          "<script type=\"text/javascript\">\r\n"
                          "var XXXXX;\r\n"
                          "</script>\r\n"
                          "<script type=\"text/javascript\" src=\"Vexa_Map.js\"></script>\r\n"
                          "</head>\r\n"
                          "<body bgcolor=\"#EEEEEE\">\r\n"
                          "<input type=\"text\" size=\"20\" name=\"maptype\" id=\"maptype\" value=\"\" />\r\n"
                          "</body></html>\n";

// The quote would close a JavaScript string and the closing tag would end the script element, so
// this one text tries both ways out of a page variable.
const QString kEvil = "x';alert(1);//</script><script>alert(2)</script>";

class MapPageFiles : public DocumentFixture
{
protected:
    TestHttpServer server;

    // The base class goes first, because the lines after it overwrite fields of state that the
    // expected texts below are built from.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The internet probe asks the test's own server.
        server.route("/probe", TestHttpServer::Response::ok("up"));
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        // Without a provider in the environment the page takes its script from
        // maps.googleapis.com, the address the first test expects.
        qunsetenv("VEXA_MAP_PROVIDER");
        state.strTile1 = "https://tiles/{z}/{x}/{y}.png";
        state.strTile2 = "(c) tiles";
        state.strMyRoute = "https://route/?key=R";
        state.WP_GROUPMAX = 25;
        state.UseOSM = 1;
    }
    void TearDown() override
    {
        qunsetenv("VEXA_PROBE_URL");
        DocumentFixture::TearDown();
    }

    // The name is joined on without a separator, so PadDocCaption has to end in one.
    QString Data(const QString &name) const { return PadDocCaption + name; }
    // The file is closed when the function returns, so the bytes are on disk before a page writer
    // opens the template. A failed open ends this helper alone, not the test that called it.
    void WriteTemplate(const QString &name, const QByteArray &bytes)
    {
        QFile file(Data(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Splitting at CR LF shows the line ends as well: a bare line feed would leave two lines in
    // one entry, and a page that ends in CR LF gives an empty last entry.
    QStringList PageLines(int tab) const
    {
        return QString::fromLatin1(ReadBytes(Data("Vexa_" + QString::number(tab) + ".html"))).split("\r\n");
    }
    // The colour is asked for at run time, since the page takes the button face of the running
    // desktop and a fixed value would not match everywhere.
    static QString Background()
    {
        const QColor face = ButtonFaceColor();
        return QString::asprintf("#%02X%02X%02X", face.red(), face.green(), face.blue());
    }
};

TEST_F(MapPageFiles, TheTabPageHasItsVariablesProviderMapTypeAndBackground)
{
    WriteTemplate("Vexa.html", kTemplate.toLatin1());
    Set("Google", "APIKey", "AB&C");
    Set("Map", "MapName", "Google Terrain Map");
    state.UseOSM = 0;
    MaakHTMLBestand(state, 3);

    EXPECT_EQ(
        PageLines(3),
        QStringList({"<html><head>", "<script type=\"text/javascript\">",
                     "var strTile1 = 'https://tiles/{z}/{x}/{y}.png';var strTile2 = '(c) tiles';"
                     "var strMyRoute = 'https://route/?key=R';var myMaxZoom = 18;var strLang = 'en';"
                     "var WPGroupMAX = 25;var myAPI = 'AB\\u0026C';var useOSM = false;var zoomRepair = false;"
                     "var geocoderAddress = '';",
                     "</script>",
                     "<script type=\"text/vexa-provider\" data-src=\"https://maps.googleapis.com/maps/api/js?"
                     "sensor=false&key=AB%26C&v=3.8&language=en&libraries=places\"></script>"
                     "<script type=\"text/javascript\" src=\"Vexa_Map.js\"></script>",
                     "</head>", "<body bgcolor=\"" + Background() + "\">",
                     "<input type=\"text\" size=\"20\" name=\"maptype\" id=\"maptype\" value=\"google3\" />",
                     "</body></html>", ""}));
}

TEST_F(MapPageFiles, ATemplateWithAKeyGetsNoSecondOneAndTheServerVersionReplacesTheDefault)
{
    WriteTemplate("Vexa.html",
                  "<script type=\"text/javascript\" src=\"Vexa_Map.js\"></script><!-- &KEY=old -->\r\n"
                  "<a href=\"https://www.google.com/maps?q=x&v=3.8&language=nl\">map</a>\r\n");
    Set("Google", "APIKey", "new");
    // The quote and the angle brackets would end the src attribute if they were copied as they
    // are; the page must hold them as %22%3E%3C.
    state.APIVersion = "&v=3.51\"><x";
    state.UseOSM = 0;
    MaakHTMLBestand(state, 1);
    const QStringList lines = PageLines(1);
    // The one match is the template's own &KEY=old in the comment: a key is looked for line by
    // line and without regard to case, so the provider's address on the same line gets none.
    EXPECT_EQ(lines[0].count("&key=", Qt::CaseInsensitive), 1) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("sensor=false&v=3.51%22%3E%3Cx&language=en&libraries=places\""))
        << lines[0].toStdString();
    // This line has no key yet, so key=new is put in before the version. The 3.8 gives way to the
    // server's version, and the language nl to en with the places library behind it.
    EXPECT_EQ(lines[1], "<a href=\"https://www.google.com/maps?q=x&key=new&v=3.51%22%3E%3Cx"
                        "&language=en&libraries=places\">map</a>");
}

// The provider's script, and its origin among the page's script sources,
// only in the provider's mode; the inline scripts' nonce is new with every
// page and the same in the policy and the script element.
TEST_F(MapPageFiles, TheProviderScriptOnlyInItsModeAndAFreshNonceInEveryPage)
{
    WriteTemplate("Vexa.html",
                  "<meta content=\"script-src 'self' 'nonce-VexaNonce'; img-src http:\">\r\n"
                  "<script nonce=\"VexaNonce\">var XXXXX;</script>\r\n"
                  "<script type=\"text/javascript\" src=\"Vexa_Map.js\"></script>\r\n");
    qputenv("VEXA_MAP_PROVIDER", "http://127.0.0.1:8/");
    // Indexed by the UseOSM value of the round, so that nonces[0] belongs to the provider's page
    // and nonces[1] to the other.
    QString nonces[2];
    for (int osm : {1, 0}) {
        SCOPED_TRACE(osm);
        state.UseOSM = osm;
        MaakHTMLBestand(state, 1);
        const QStringList lines = PageLines(1);
        // Takes what stands between 'nonce- and the next single quote in the policy; the script
        // element's attribute must then hold the same 32 characters.
        const QString nonce = lines[0].section("'nonce-", 1).section('\'', 0, 0);
        EXPECT_EQ(nonce.size(), 32);
        EXPECT_EQ(lines[1].section('"', 1, 1), nonce);
        nonces[osm] = nonce;
        EXPECT_EQ(lines[0], osm ? "<meta content=\"script-src 'self' 'nonce-" + nonce + "'; img-src http:\">"
                                : "<meta content=\"script-src 'self' http://127.0.0.1:8 'nonce-" + nonce +
                                      "'; img-src http:\">");
        EXPECT_EQ(lines[2].contains("data-src=\"http://127.0.0.1:8/maps/api/js?"), osm == 0)
            << lines[2].toStdString();
    }
    EXPECT_NE(nonces[0], nonces[1]);
    qunsetenv("VEXA_MAP_PROVIDER");
}

// The address search service reaches the page only as https, or as http on
// the loopback, and always as a closed string literal.
TEST_F(MapPageFiles, TheGeocoderAddressIsCheckedAndQuoted)
{
    const struct
    {
        const char *setting, *variable;
    } cases[] = {
        {"", "var geocoderAddress = '';"},
        {"https://geo.example/search", "var geocoderAddress = 'https://geo.example/search';"},
        {"http://127.0.0.1:8080/search", "var geocoderAddress = 'http://127.0.0.1:8080/search';"},
        {"http://geo.example/search", "var geocoderAddress = '';"},
        {"ftp://geo.example/", "var geocoderAddress = '';"},
        {"https://geo.example/s?q=';alert(1);//",
         "var geocoderAddress = 'https://geo.example/s?q=\\u0027;alert(1);//';"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        Set("Options", "GeocoderAddress", c.setting);
        // The geocoder address is the last variable of the block, so comparing the end covers it
        // whole, up to the closing quote and semicolon.
        EXPECT_TRUE(PageVariableBlock(state, 9).endsWith(c.variable))
            << qPrintable(PageVariableBlock(state, 9));
    }
    Set("Options", "GeocoderAddress", "");
}

TEST_F(MapPageFiles, WithoutAKeyOrMapInfoTheDefaultsStand)
{
    // The fields are the name, the first tile text, the highest zoom and the second tile text. A
    // "-" leaves the value from state, so only the zoom changes here, from 18 to 17; the group
    // maximum is the 9 passed in.
    Set("Map", "MapInfo", "My map|-|17|-|");
    state.UseOSM = 0;
    EXPECT_EQ(
        PageVariableBlock(state, 9),
        "var strTile1 = 'https://tiles/{z}/{x}/{y}.png';var strTile2 = '(c) tiles';"
        "var strMyRoute = 'https://route/?key=R';var myMaxZoom = 17;var strLang = 'en';var WPGroupMAX = 9;"
        "var myAPI = '';var useOSM = false;var zoomRepair = false;var geocoderAddress = '';");
    Set("Map", "MapInfo", "Other|https://a/{z}|x|https://b/{z}|");
    const QString block = PageVariableBlock(state, 9);
    EXPECT_TRUE(block.contains("var strTile1 = 'https://a/{z}';var strTile2 = 'https://b/{z}';"));
    EXPECT_TRUE(block.contains("var myMaxZoom = 'x';")) << "a zoom that is no number stays a text";
    // Without a key the address comes back unchanged. With one, the key goes in front of
    // &language, right after the question mark.
    EXPECT_EQ(AddApiKey("https://www.google.com/maps?language=nl"),
              "https://www.google.com/maps?language=nl");
    Set("Google", "APIKey", "k");
    EXPECT_EQ(AddApiKey("https://www.google.com/maps?language=nl"),
              "https://www.google.com/maps?key=k&language=nl");
}

TEST_F(MapPageFiles, ServerValuesCannotEndTheScriptOrTheirString)
{
    state.strTile2 = kEvil;
    // A backslash, a quote, CR, LF and the line separator U+2028 can each end or alter a string
    // literal, so each must reach the page as an escape.
    state.strMyRoute = "a\\'b\r\n\u2028c";
    const QString block = PageVariableBlock(state, 25);
    EXPECT_FALSE(block.contains("</script>"));
    EXPECT_FALSE(block.contains("alert(1);//<"));
    EXPECT_TRUE(block.contains("var strTile2 = 'x\\u0027;alert(1);//\\u003c/script\\u003e"));
    EXPECT_TRUE(block.contains("var strMyRoute = 'a\\u005c\\u0027b\\r\\n\\u2028c';"));
}

TEST_F(MapPageFiles, ALocalCopyKeepsItsEncodingAndTakesTwoPointsAtATimeForTheLibrary)
{
    QByteArray utf8("\xEF\xBB\xBF");
    utf8 += "<p>\xC3\xA9</p>\nvar XXXXX;\n<script type=\"text/javascript\" src=\"Vexa_Map.js\"></script>\n";
    WriteTemplate("Vexa_lib.html", utf8);
    // An older copy is put in place first, so the test sees it replaced now and deleted further
    // down.
    WriteTemplate("Vexa_lib_loc.html", "old");
    state.UseOSM = 0;
    state.LibActive = 1;
    Set("Options", "MIgnoreRoadWorks2", "1");

    const QString copy = Vexa_file_local(state, "Vexa_lib");
    EXPECT_EQ(copy, Data("Vexa_lib_loc.html"));
    const QByteArray bytes = ReadBytes(copy);
    // The byte order mark and the two bytes of the accented letter are kept, while the bare line
    // feed after the paragraph becomes CR LF.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\nvar strTile1"))
        << bytes.left(40).toStdString();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains("var WPGroupMAX = 2;"));
    EXPECT_TRUE(text.contains("language=en&libraries=places\"></script><script type"));
    EXPECT_TRUE(text.endsWith("</script>\r\n"));

    // The tab page written at the same moment keeps the group maximum.
    WriteTemplate("Vexa.html", "var XXXXX;");
    // The library's limit of 2 must not stay behind in state: the tab page written next still has
    // 25.
    MaakHTMLBestand(state, 1);
    EXPECT_TRUE(PageLines(1)[0].contains("var WPGroupMAX = 25;"));

    QFile::remove(Data("Vexa_lib.html"));
    // The old copy is deleted before the template is read, so a missing template leaves no file
    // that could pass for a fresh one.
    EXPECT_THROW(Vexa_file_local(state, "Vexa_lib"), FileError);
    EXPECT_FALSE(QFile::exists(copy)) << "the old copy was deleted first";
    QFile::remove(Data("Vexa.html"));
    EXPECT_THROW(MaakHTMLBestand(state, 1), FileError) << "no template";
}

TEST_F(MapPageFiles, TheCurrentDocumentWindowIsTheActiveSheetsWhileTheTabsShow)
{
    TFormMaps other(2);
    state.PageControl1.Pages.append(TTabSheet(2, &other));
    state.PageControl1.ActivePageIndex = 1;
    EXPECT_EQ(GetCurrentFormMaps(state), &other);
    EXPECT_EQ(state.CurrentFormMaps, &other);

    state.PageControl1.Visible = false;
    // With the tabs hidden the call returns null but leaves this pointer alone, so a null result
    // does not mean that CurrentFormMaps is null.
    state.CurrentFormMaps = &doc;
    EXPECT_EQ(GetCurrentFormMaps(state), nullptr);
    EXPECT_EQ(state.CurrentFormMaps, &doc) << "unchanged";

    state.PageControl1.Visible = true;
    state.PageControl1.Pages[1].Tag = 5; // a sheet whose window is not named after it
    EXPECT_EQ(GetCurrentFormMaps(state), nullptr);
}

// Adds the least OpenMap needs: a template to write the tab page from, a current document and no
// browser, so the tests look at files, controls and recorded calls only.
class OpenMapTest : public MapPageFiles
{
protected:
    void SetUp() override
    {
        MapPageFiles::SetUp();
        WriteTemplate("Vexa.html", "var XXXXX;");
        // No engine here: OpenMap loads into no browser.
        doc.Chromium1 = nullptr;
        state.CurrentFormMaps = &doc;
    }
};

TEST_F(OpenMapTest, ARouteShowsItsToolPanelAndTheDoubleClickText)
{
    Set("Options", "useElevationData", "1");
    OpenMap(state, services, doc, -1);
    EXPECT_TRUE(QFile::exists(Data("Vexa_1.html")));
    // OpenMap leaves two things behind: the page file of tab 1 and the content kept for that tab
    // in PerTab, which a later hand-over can use.
    EXPECT_FALSE(state.PerTab[1].NewFileContent.isEmpty());
    EXPECT_TRUE(doc.PanelButtonsOnTop.Visible);
    EXPECT_TRUE(doc.PanelElevation.Visible);
    EXPECT_TRUE(doc.lblClickOnMap.Visible);
    EXPECT_EQ(doc.lblClickOnMap.Caption, "New Waypoint: double click on the map");
    EXPECT_EQ(state.LabelTomTom.Tag, 0);
    EXPECT_EQ(services.MainWindow->calls, QStringList{"EnableEnvironment(false, false)"});
}

TEST_F(OpenMapTest, KindsAndReadOnlySetTheControls)
{
    SetExtension(".ov2");
    // Switched on beforehand, so the check below shows that OpenMap hides the panel for this kind
    // of file and does not merely leave it hidden.
    doc.PanelElevation.Visible = true;
    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblClickOnMap.Left, 5);
    EXPECT_FALSE(doc.PanelElevation.Visible);
    EXPECT_EQ(doc.lblClickOnMap.Caption, "New Point Of Interest: double click on the map");
    EXPECT_FALSE(doc.PanelButtonsOnTop.Visible);

    SetExtension(".itn");
    // A Tag of 1 marks the document as read-only. The route's tool panel still shows, but the
    // double click text goes and both search controls are disabled.
    doc.lblReadOnly.Tag = 1;
    OpenMap(state, services, doc, -1);
    EXPECT_TRUE(doc.PanelButtonsOnTop.Visible);
    EXPECT_FALSE(doc.lblClickOnMap.Visible);
    EXPECT_FALSE(doc.SpeedButtonSearch.Enabled);
    EXPECT_FALSE(state.M_Waypoint_SearchOnMap.Enabled);
}

TEST_F(OpenMapTest, ATabShowingTheNoticePageLoadsTheMapOnlyOnceOnline)
{
    // A Tag of 1 means the tab shows the notice page. It stays 1 while the probe answers 503 and
    // turns 0 once the probe succeeds.
    doc.lblBrowserTag.Tag = 1;
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblBrowserTag.Tag, 1) << "still offline";
    EXPECT_TRUE(services.MainWindow->calls.isEmpty()) << "no page to wait for";

    server.route("/probe", TestHttpServer::Response::ok("up"));
    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblBrowserTag.Tag, 0);
}

} // namespace
