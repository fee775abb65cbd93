// The road book's options, numbered pictures, title and CSV table.
#include "RoadBook.h"

#include "Registry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A road book as the map page composes it: a head picture, header cells, a
// table body with waypoint pictures, descriptions and the option markers.
const QString kBook = QStringLiteral(
    "<p><img src=\"List_DT.gif\"></p><table><thead><tr>"
    "<td align=\"center\" valign=\"top\"><b>#</b></td><td align=\"center\" valign=\"top\"><b>Waypoint</b></td>"
    "<td align=\"center\" valign=\"top\"><b>Route</b></td></tr></thead><tbody>\r\n"
    "<tr><td><img src=\"waypoint_first.png\"></td><td>Start; Café &amp; Bar</td><td>+STEP+Go north+STEP+</td></tr>\r\n"
    "<tr><td><img src=\"waypoint.png\"></td><td>Pass, top</td><td>+STEP+Turn left+STEP++WTOTALS+12 km+WTOTALS+</td></tr>\r\n"
    "<tr><td><img src=\"waypoint_last.png\"></td><td>Hotel</td><td>+DTOTALS+30 km+DTOTALS+</td></tr>\r\n"
    "+TOTALS+<tr><td></td><td><b>Total 30 km</b></td></tr>+TOTALS+\r\n</tbody></table>");

class RoadBookOptionsTest : public ::testing::Test
{
protected:
    RoadBookOptionsTest() { QFile::remove(platform::Registry::DefaultFilePath()); }
};

TEST_F(RoadBookOptionsTest, TheDefaultsKeepOnlyTheRouteTotals)
{
    const RoadBookOptions options = ReadRoadBookOptions();
    EXPECT_EQ(options, (RoadBookOptions{false, false, true, false, false, false}));
    const QString text = ApplyRoadBookOptions(kBook, QStringLiteral("locations"), options);
    EXPECT_TRUE(text.contains("<b>Total 30 km</b>"));
    EXPECT_TRUE(text.contains("Go north"));
    EXPECT_FALSE(text.contains("12 km"));
    EXPECT_FALSE(text.contains("30 km</td>"));
    EXPECT_FALSE(text.contains("+"));

    RoadBookOptions none{};
    none[NoDescriptions] = true;
    WriteRoadBookOptions(none);
    EXPECT_EQ(ReadRoadBookOptions(), none);
    // Without descriptions the locations-only list is the source.
    EXPECT_EQ(ApplyRoadBookOptions(kBook, QStringLiteral("locations"), none), "locations");
}

TEST(RoadBookTickTest, DescriptionsAndTheFourIndicationsExcludeEachOther)
{
    const RoadBookOptions all{true, true, true, true, true, false};
    RoadBookOptions options = all;
    TickRoadBookOption(options, NoDescriptions, true);
    EXPECT_EQ(options, (RoadBookOptions{false, false, true, false, false, true}));
    for (RoadBookOption option : {WaypointTotals, DestinationTotals, NoWaypoints, NoDestinations}) {
        RoadBookOptions ticked{false, false, false, false, false, true};
        TickRoadBookOption(ticked, option, true);
        EXPECT_FALSE(ticked[NoDescriptions]) << option;
        EXPECT_TRUE(ticked[option]);
    }
    RoadBookOptions totals{false, false, false, false, false, true};
    TickRoadBookOption(totals, RouteTotals, true);
    EXPECT_TRUE(totals[NoDescriptions]);
}

TEST(RoadBookPictureTest, WaypointPicturesAreNumbered)
{
    const QString page = ImagesWithNumbers(RoadBookPage(kBook, false));
    const QString box = QStringLiteral("<div class=\"container\"><img src=\"%1\"><div class=\"text-block\"><p "
                                       "style=\"color:yellow\">%2</p></div></div>");
    EXPECT_TRUE(page.contains(box.arg("waypoint_first.png").arg(1)));
    EXPECT_TRUE(page.contains(box.arg("waypoint.png").arg(2)));
    EXPECT_TRUE(page.contains(box.arg("waypoint_last.png").arg(3)));
    EXPECT_TRUE(page.contains(RoadBookNumberStyle() + "</head>"));

    const QString plain = RoadBookPage(QStringLiteral("<p>no pictures</p>"), false);
    EXPECT_EQ(ImagesWithNumbers(plain), plain);
}

TEST(RoadBookPictureTest, TheTitleFollowsTheHeadPictureAsText)
{
    const QString page = WithRoadBookTitle(RoadBookPage(kBook, true), QStringLiteral("<b>Alps</b>"),
                                           QStringLiteral("30,5 km"));
    EXPECT_TRUE(page.contains("List_DT.gif\"><br><br><b>&lt;b&gt;Alps&lt;/b&gt;<br>30,5 km</b></p>"));
    EXPECT_TRUE(page.contains("onload=\"window.focus(); window.print();\""));
    EXPECT_TRUE(page.contains("id=\"frmDoAction\""));
}

TEST(RoadBookCsvTest, RowsAndHeaderForEitherDelimiter)
{
    const QString page = RoadBookPage(ApplyRoadBookOptions(kBook, QString(), RoadBookOptions{true, true, true, false, false, false}), false);
    const struct
    {
        QChar delimiter;
        const char *csv;
    } cases[] = {
        {u';', "#;Waypoint;Route;\r\n"
               ";Start - Café & Bar;Go north;\r\n"
               ";Pass, top;Turn left12 km;\r\n"
               ";Hotel;30 km;\r\n"
               ";Total 30 km;\r\n"},
        {u',', "#,Waypoint,Route,\r\n"
               ",Start; Café & Bar,Go north,\r\n"
               ",Pass - top,Turn left12 km,\r\n"
               ",Hotel,30 km,\r\n"
               ",Total 30 km,\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoadBookToCsv(page, c.delimiter).toStdString(), c.csv);
}

// Reads a CSV text back into its cells, the delimiter after each cell.
QList<QStringList> ReadCsv(const QString &csv, QChar delimiter)
{
    QList<QStringList> lines;
    for (const QString &line : csv.split("\r\n", Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.endsWith(delimiter)) << line.toStdString();
        QStringList cells = line.split(delimiter);
        cells.removeLast();
        lines << cells;
    }
    return lines;
}

TEST(RoadBookCsvTest, EveryColumnStandsUnderItsHeaderCell)
{
    // The road book as the map page writes it: the picture and number, the
    // name, the position (its header cell empty) and the leg with its total.
    const QString book = QStringLiteral(
        "<p><img src=\"List_DT.gif\"></p>\r\n<table class=\"roadbook\"><thead><tr>"
        "<td align=\"center\" valign=\"top\"><b>#</b></td><td align=\"center\" valign=\"top\"><b>Waypoint</b></td>"
        "<td align=\"center\" valign=\"top\"><b></b></td><td align=\"center\" valign=\"top\"><b>Route:</b></td>"
        "</tr></thead><tbody>\r\n"
        "<tr><td><img src=\"waypoint_first.png\"></td><td>Zermatt</td><td>N46.02000 E7.74000</td><td></td></tr>\r\n"
        "+NOWPS+<tr><td><img src=\"waypoint.png\"></td><td>Furka; top</td><td>N46.57000 E8.41000</td>"
        "<td>+STEP+82 km+STEP++WTOTALS+ (82 km)+WTOTALS+</td></tr>+NOWPS+\r\n"
        "<tr><td><img src=\"waypoint_last.png\"></td><td>Andermatt</td><td>N46.63000 E8.59000</td>"
        "<td>+STEP+13 km+STEP++DTOTALS+ (95 km)+DTOTALS+</td></tr>\r\n"
        "+TOTALS+<tr><td></td><td><b>Route: 95 km</b></td></tr>+TOTALS+\r\n</tbody></table>");
    const QString page = ImagesWithNumbers(RoadBookPage(ApplyRoadBookOptions(book, QString(), ReadRoadBookOptions()), false));
    for (const QChar delimiter : {u';', u','}) {
        const QList<QStringList> lines = ReadCsv(RoadBookToCsv(page, delimiter), delimiter);
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], (QStringList{"#", "Waypoint", "", "Route:"}));
        const QString furka = delimiter == u';' ? "Furka - top" : "Furka; top";
        EXPECT_EQ(lines[1], (QStringList{"1", "Zermatt", "N46.02000 E7.74000", ""}));
        EXPECT_EQ(lines[2], (QStringList{"2", furka, "N46.57000 E8.41000", "82 km"}));
        EXPECT_EQ(lines[3], (QStringList{"3", "Andermatt", "N46.63000 E8.59000", "13 km"}));
        EXPECT_EQ(lines[4], (QStringList{"", "Route: 95 km"}));
    }
}

TEST(RoadBookCsvTest, BytesAreAnsiWhenEveryCharacterFits)
{
    EXPECT_EQ(CsvBytes(QStringLiteral("Café;\r\n")), QByteArray("Caf\xE9;\r\n"));
    EXPECT_EQ(CsvBytes(QStringLiteral("Ωmega;\r\n")), QByteArray("\xEF\xBB\xBF\xCE\xA9mega;\r\n"));
}

} // namespace
