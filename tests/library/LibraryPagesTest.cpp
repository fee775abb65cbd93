// The library's page texts without a window: the routes page's address, the
// downloads a page may hand over, the panel's place, the preview's thinning
// and page data, the country of a place text, the description of a route,
// and the chain page assembled from a chain server on 127.0.0.1.
#include "ChainPage.h"
#include "LibraryPages.h"

#include "TestHome.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes n points in a straight line north. A line depends on its index alone, so point 0 is the
// same for each n and the end of a thinned track can be told from its neighbours.
QStringList Track(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("500000|%1|P%2|0|").arg(4500000 + i).arg(i));
    return lines;
}

// An unreadable or missing file gives an empty text, so a check for contents then fails instead of
// crashing.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Dutch and Frisian share a page, German has its own, and French shows that other languages fall
// back to English. A route name becomes the percent-encoded fragment; without one no # is added.
TEST(LibraryPages, RoutesPageByLanguage)
{
    struct Case
    {
        const char *language, *name, *address;
    };
    for (const Case &c : {Case{"nl", "", "http://w/routes/vexa_nl.php"}, Case{"fy", "", "http://w/routes/vexa_nl.php"},
                          Case{"de", "", "http://w/routes/vexa_de.php"}, Case{"fr", "", "http://w/routes/vexa_en.php"},
                          Case{"en", "Alps Tour", "http://w/routes/vexa_en.php#Alps%20Tour"}})
        EXPECT_EQ(RoutesPageAddress("http://w/", c.language, c.name), c.address) << c.language;
}

// A plain address is judged by its own file name and the suggestion is ignored, so coast.ov2 is
// taken despite x.pdf. For get_file.php, in any case, the suggestion decides and replaces script
// and query: routes/get_file.php?id=12 with "Alps Tour.itn" gives routes/Alps%20Tour.itn.
TEST(LibraryPages, DownloadsTakenOver)
{
    struct Case
    {
        const char *address, *suggested, *taken, *file;
    };
    for (const Case &c : {
             Case{"http://w/routes/get_file.php?id=12", "Alps Tour.itn", "http://w/routes/Alps%20Tour.itn",
                  "Alps Tour.itn"},
             Case{"http://w/routes/GET_FILE.PHP?id=1", "a.GPX", "http://w/routes/a.GPX", "a.GPX"},
             Case{"http://w/files/coast.ov2", "x.pdf", "http://w/files/coast.ov2", "coast.ov2"},
             Case{"http://w/files/manual.pdf", "manual.pdf", "", ""},
             Case{"http://w/get_file.php?id=3", "manual.pdf", "", ""},
             // A name cannot lead out of the cache folder.
             Case{"http://w/get_file.php?id=4", "../../x.itn", "http://w/..%2F..%2Fx.itn", ".._.._x.itn"},
             Case{"http://w/files/%2E%2E", "", "", ""},
         }) {
        const QString taken = TakenOverDownload(c.address, c.suggested);
        EXPECT_EQ(taken, c.taken) << c.address;
        // An empty address means the download is not taken over, so there is no file name to
        // compare.
        if (!taken.isEmpty()) {
            // An encoded slash stays inside the last part of the address and turns into an
            // underscore, so ..%2F..%2Fx.itn ends up as one plain name.
            EXPECT_EQ(DownloadFileName(taken), c.file) << c.address;
        }
    }
    EXPECT_EQ(DownloadFileName("http://w/files/.."), "");
}

TEST(LibraryPages, PanelStaysInsideThePage)
{
    const QSize panel(120, 40), area(400, 300);
    EXPECT_EQ(PlaceDownloadPanel({10, 20}, panel, area), QPoint(10, 20));
    // The panel is pushed back by its own size: at most 400 - 120 = 280 across and 300 - 40 = 260
    // down.
    EXPECT_EQ(PlaceDownloadPanel({395, 295}, panel, area), QPoint(280, 260));
    // The page is smaller than the panel here, which would give -20 and -10; the place stops at 0
    // so the top left corner stays in view.
    EXPECT_EQ(PlaceDownloadPanel({50, 290}, panel, QSize(100, 30)), QPoint(0, 0));
}

// The maximum follows the distance, 250 points for 250 km, but stops at 1000 for long routes, and
// a short route of 200 points over 8 km keeps them all. With 1001 points and a maximum of 1000 the
// result is 501, which is what every second point from 0 to 1000 gives.
TEST(LibraryPages, Thinning)
{
    struct Case
    {
        int points;
        qint64 km;
        int shown;
    };
    for (const Case &c : {Case{5000, 250, 250}, Case{10000, 3000, 1000}, Case{200, 8, 200}, Case{100, 150, 100},
                          Case{1001, 1000, 501}, Case{3000, 2000, 1000}}) {
        QStringList lines = Track(c.points);
        ThinPreviewPoints(lines, PreviewMaximum(c.km, c.points));
        EXPECT_EQ(lines.size(), c.shown) << c.points << " points, " << c.km << " km";
        // Both ends have to survive the thinning, otherwise the preview would start or finish away
        // from the route's real ends.
        EXPECT_EQ(lines.first(), Track(1).first());
        EXPECT_EQ(lines.last(), Track(c.points).last());
    }
}

TEST(LibraryPages, KilometresAndPageData)
{
    // One degree of latitude is 111 km; a line that is no point adds nothing.
    EXPECT_EQ(PreviewKilometres({"500000|4500000|A|0|", "junk", "500000|4600000|B|2|"}), 111);
    // Stored lines hold longitude then latitude in hundred-thousandths of a degree; the page wants
    // latitude first, in degrees with five decimals. So 4500000 gives 45.00000, and -100 gives
    // -0.00100, where the sign must survive a whole part of zero.
    EXPECT_EQ(PreviewPageData({"512345|4500000|Start|4|", "-5000|-100|End|2|"}),
              "_____\r\n45.00000|5.12345|Start|4|\r\n-0.00100|-0.05000|End|2|\r\n_____");
}

// The country is the trimmed text after the last comma, or the whole text when there is none. An
// empty place and the word fout both give the caller's text for unknown.
TEST(LibraryPages, CountryOfAPlace)
{
    const QString unknown = "[unknown]";
    EXPECT_EQ(CountryFromPlace("Utrecht, Netherlands", unknown), "Netherlands");
    EXPECT_EQ(CountryFromPlace("Main St 1, Springfield,  United States ", unknown), "United States");
    EXPECT_EQ(CountryFromPlace("Netherlands", unknown), "Netherlands");
    EXPECT_EQ(CountryFromPlace("fout", unknown), unknown);
    EXPECT_EQ(CountryFromPlace("", unknown), unknown);
    // Several words come down to one lower-case key, and not by a fixed position: "Czech Republic"
    // keeps its first word, "Great Britain" its last.
    EXPECT_EQ(GetThisCountry("United States"), "usa");
    EXPECT_EQ(GetThisCountry("Czech Republic"), "czech");
    EXPECT_EQ(GetThisCountry("Great Britain"), "britain");
    EXPECT_EQ(GetThisCountry("Germany"), "germany");
}

// The name is found in any case and also with its spaces written as %20. After it come the region
// mark, the rest of that line, and then the description up to the end of the cell, trimmed.
TEST(LibraryPages, Description)
{
    const QString page = "<tr><td>Alps Tour</td></tr>\r\n<tr><td>Region: Tyrol\r\n  Three passes in a day. </td>"
                         "<td>Coast%20Road region:\r\nSea views.</td>";
    EXPECT_EQ(ExtractDescription(page, "alps tour"), "Three passes in a day.");
    EXPECT_EQ(ExtractDescription(page, "Coast Road"), "Sea views.");
    EXPECT_EQ(ExtractDescription(page, "Lakes"), "");
    // This and the next two calls each lack one of the needed marks: the line end, the region mark
    // and the cell end. Each gives an empty text rather than a piece of the page.
    EXPECT_EQ(ExtractDescription("Alps Tour region: no line end", "Alps Tour"), "");
    EXPECT_EQ(ExtractDescription("Alps Tour\r\nno marker</td>", "Alps Tour"), "");
    EXPECT_EQ(ExtractDescription("Alps Tour region:\r\nno cell end", "Alps Tour"), "");
}

// --- The chain page ----------------------------------------------------------

class ChainPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keyed by the last part of the requested path. The values differ on purpose from those in
        // choices, so a field left unfilled shows.
        parts["01yy.html"] = "<head><link rel=\"stylesheet\" href=\"https://old/chain.css\" type=\"text/css\">";
        parts["01zz.html"] = "<script>var myimgtype = 0;</script></head>";
        parts["01en.html"] = "<body><input name=\"mycountry\" value=\"Served\"><input name=\"mylat\" value=\"1\">"
                             "<input name=\"mylng\" value=\"2\"><input name=\"myzoom\" value=\"3\">"
                             "<input name=\"websource\" value=\"old/\">"
                             "<form name=\"frmContent_2\" id=\"frmContent_2\"></form>"
                             "<form name=\"frmContent_3\" id=\"frmContent_3\"></form></body>";
        parts["en_countries.txt"] = "|Netherlands|52.1|5.1|7|\r\n|Germany|50.9|10.3|6|\r\n";
        // The handler looks into parts at each request, so a test can take a part away between two
        // calls.
        server.fallback([this](const TestHttpServer::Request &request) {
            const QString name = request.path.mid(request.path.lastIndexOf('/') + 1);
            if (request.path == "/chain/files/files.txt")
                return TestHttpServer::Response::ok("Germany|Black Forest|\r\n");
            // A wrong folder is answered like a missing part, so the test also pins the address
            // the parts are asked from.
            if (!request.path.startsWith("/chain/vexa/9.111/") || !parts.contains(name))
                return TestHttpServer::Response::withStatus(404);
            return TestHttpServer::Response::ok(parts.value(name));
        });
        // The closing slash is needed, as file names are appended directly.
        data = dir.path() + "/";
        choices.chainPath = server.url("/chain/");
        choices.chainPathCss = "https://new/style.css";
        choices.waypointImages = 3;
    }
    QString Page() { return Read(data + "Vexa_chain.html"); }

    QTemporaryDir dir{TestHome() + "/chainpage-XXXXXX"};
    TestHttpServer server;
    QMap<QString, QByteArray> parts;
    QString data;
    ChainChoices choices;
};

TEST_F(ChainPageTest, EachPartIsFilledIn)
{
    choices.country = "Germany";
    // No Dutch page: the English one is used.
    ASSERT_TRUE(CreateChainHTMLFileWithData(data, "nl", choices));
    const QString page = Page();
    QFile written(data + "Vexa_chain.html");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Checked on the raw bytes, since the mark has to be the very first thing in the file.
    EXPECT_TRUE(written.read(3) == "\xEF\xBB\xBF");
    EXPECT_TRUE(page.contains("href=\"https://new/style.css\""));
    EXPECT_TRUE(page.contains("var myImgType = 3;"));
    // These come from the list row |Germany|50.9|10.3|6|, in the order name, latitude, longitude,
    // zoom.
    for (const char *value : {"name=\"mycountry\" value=\"Germany\"", "name=\"mylat\" value=\"50.9\"",
                              "name=\"mylng\" value=\"10.3\"", "name=\"myzoom\" value=\"6\""})
        EXPECT_TRUE(page.contains(value)) << value;
    EXPECT_TRUE(page.contains("value=\"" + choices.chainPath + "images/\""));
    EXPECT_TRUE(page.contains("id=\"frmContent_2\">|Netherlands|52.1"));
    EXPECT_TRUE(page.contains("id=\"frmContent_3\">Germany|Black Forest|"));
}

// The fields are filled only from a matching row. Without one even the chosen name is not written,
// so country and map position still belong together.
TEST_F(ChainPageTest, ACountryNotInTheListLeavesTheServedValues)
{
    choices.country = "Atlantis";
    ASSERT_TRUE(CreateChainHTMLFileWithData(data, "en", choices));
    EXPECT_TRUE(Page().contains("name=\"mycountry\" value=\"Served\""));
    EXPECT_TRUE(Page().contains("name=\"myzoom\" value=\"3\""));
}

TEST_F(ChainPageTest, AMissingPartUsesTheLastCopyAndWithoutOneThePageIsLeftOut)
{
    // The first run also stores each served part in the data folder; the second run lives on that
    // copy when the server answers 404.
    ASSERT_TRUE(CreateChainHTMLFileWithData(data, "en", choices));
    parts.remove("01zz.html");
    ASSERT_TRUE(CreateChainHTMLFileWithData(data, "en", choices));
    EXPECT_TRUE(Page().contains("var myImgType = 3;"));

    // With the stored copy gone as well, the call fails and also removes the page of the earlier
    // run, so no outdated page is left to show.
    QFile::remove(data + "chain_part2.txt");
    EXPECT_FALSE(CreateChainHTMLFileWithData(data, "en", choices));
    EXPECT_FALSE(QFile::exists(data + "Vexa_chain.html"));
}
