// The route document's templates filled: placeholders, sections, the point
// table in HTML and rich text, and the escaping that keeps a name from
// breaking the file or running in the print page.
#include "PrintDocument.h"

#include <gtest/gtest.h>

namespace {

// A tiny template with every placeholder, the sections and a POI-only part.
const QString kTemplate = QStringLiteral(
    "<THIS_FILE|FILE_NAME_1|FILE_PATH_1|CREATOR_1|FILE_INFO_1>"
    "+FILE_INFO+[FILE_NAME_2|FILE_PATH_2|CREATOR_2|WAYPOINTS_1 WAYPOINTS_2|DESTINATIONS_1 DESTINATIONS_2|FILE_INFO_2]"
    "+FILE_INFO++SEPARATOR+~~+SEPARATOR++LIST_INFO+(WP_LIST:LIST_OF_WPS)+LIST_INFO+"
    "+POIONLY+{no POIs}+POIONLY+.");

// Builds the three-point route that the tests start from and then change. A point is written as
// longitude and latitude in hundred-thousandths of a degree, name and kind: 500000|5200000 appears
// in the document as 52.00000,5.00000. An unnamed route has an empty file path and another
// creator.
PrintSource Route(bool named)
{
    PrintSource source;
    if (named)
        source.filePath = QStringLiteral("/home/rider/Tours/Alps.vxr");
    source.creator = named ? QStringLiteral("Anna") : QStringLiteral("Piet");
    source.fileInfo = QStringLiteral("Two days");
    // waypoint, visited waypoint, destination
    source.lines = QStringList{QStringLiteral("500000|5200000|Start|0|"), QStringLiteral("510000|5210000|Lunch|1|"),
                               QStringLiteral("520000|5220000|Hotel|2|")};
    // Notes belong to points by position, so this list has as many entries as the lines, with an
    // empty string for a point without a note.
    source.notes = QStringList{QStringLiteral("early<br>fuel"), QString(), QString()};
    return source;
}

TEST(PrintTemplateTest, PlaceholdersAndSectionsOfEachVariant)
{
    // Variant 1 holds the file information, the separator and the list, variant 2 the file
    // information only and variant 3 the list only. The first row also forbids any plus sign: the
    // template uses it only in markers, so one left over means a marker was not removed. The part
    // between the POIONLY markers stays in a route and is cut from a POI list.
    const struct Case
    {
        const char *what;
        TemplateKind kind;
        bool poi, named, garmin;
        int variant;
        QStringList contains, lacks;
    } cases[] = {
        {"html route, named, with list", TemplateKind::Html, false, true, false, 1,
         {"<File|File Name:|File Path:|Created by:|Route Information>",
          "[Alps.vxr|/home/rider/Tours/|Anna|Waypoints: 2|Destinations: 1|Two days]", "~~", "(Waypoints:",
          "<td valign=\"top\">Start</td><td valign=\"top\">52.00000,5.00000</td>",
          "<img src=\"List_WP.gif\"></td><td valign=\"top\">early<br>fuel</td></tr>",
          // The visited waypoint counts as a waypoint but shows the other picture.
          "<td valign=\"top\">Lunch</td><td valign=\"top\">52.10000,5.10000</td><td style=\"text-align:center;\" "
          "valign=\"top\"><img src=\"List_DT.gif\">",
          "{no POIs}"},
         {"+"}},
        {"html route, unnamed, file information only", TemplateKind::Html, false, false, false, 2,
         {"[||Piet|"}, {"~~", "(Waypoints", "<tr>"}},
        {"html route, named, list only", TemplateKind::Html, false, true, false, 3,
         {"(Waypoints:"}, {"[", "~~"}},
        {"html POI list", TemplateKind::Html, true, true, false, 1,
         {"Points Of Interest: 3|", "POI Information>", "(Points Of Interest:"}, {"{no POIs}", "List_WP.gif"}},
        {"garmin labels", TemplateKind::Html, false, true, true, 1,
         {"Waypoints (Shaping Points): 2", "Destinations (Via Points): 1"}, {}},
        {"rich text route", TemplateKind::RichText, false, true, false, 1,
         {"\\cellx2000 \r\n", "\\cellx9000 \r\n", "Start\r\n\\intbl\\ql\\cell \r\n", "I\r\n\\intbl\\qc\\cell \r\n",
          "X\r\n\\intbl\\qc\\cell \r\n", "early\\line fuel\r\n\\intbl\\ql\\cell \r\n", "\\row \r\n"},
         {"<br>", "\\cellx2250"}},
        {"rich text POI list", TemplateKind::RichText, true, false, false, 3,
         {"\\cellx2250 \r\n", "\\cellx4500 \r\n", "\\cellx9000 \r\n"}, {"\\intbl\\qc", "\\cellx5000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row works on a fresh route, so the poi and garmin flags of one row do not carry
        // over to the next.
        PrintSource source = Route(c.named);
        source.poi = c.poi;
        source.garmin = c.garmin;
        const QString text = FillPrintTemplate(kTemplate, source, c.kind).variant(c.variant);
        for (const QString &part : c.contains)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n in " << text.toStdString();
        for (const QString &part : c.lacks)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << "\n in " << text.toStdString();
    }
}

TEST(PrintTemplateTest, NoPointsGiveTheHeaderAloneAndZeroCounts)
{
    PrintSource source = Route(true);
    // Lines and notes are emptied together, as they are matched by position.
    source.lines.clear();
    source.notes.clear();
    const QString html = FillPrintTemplate(kTemplate, source, TemplateKind::Html).withList;
    EXPECT_TRUE(html.contains("|Waypoints: 0|Destinations: 0|"));
    // The closing bracket is the template's own character right after the list, so finding it
    // directly behind the last header cell shows that no row follows.
    EXPECT_TRUE(html.contains("<td width=\"400px\" valign=\"top\">Note</td>)"));
    EXPECT_FALSE(html.contains("<tr>"));
    const QString rtf = FillPrintTemplate(kTemplate, source, TemplateKind::RichText).withList;
    // The one row end left in the rich text belongs to the header.
    EXPECT_EQ(rtf.count("\\row "), 1);
}

TEST(PrintTemplateTest, InsertedTextsAreEscapedForTheirLanguage)
{
    PrintSource source = Route(true);
    // The path is divided at its last slash, so the braces and the Greek letter fall in the file
    // name and the backslash in the folder. Rich text gives braces and backslashes a meaning of
    // their own, so both parts need escaping.
    source.filePath = QStringLiteral("/data/back\\slash/{x} Ωmega.vxr");
    source.lines[0] = QStringLiteral("500000|5200000|<script>alert(1)</script>|0|");
    source.notes[0] = QStringLiteral("a & b<br>c");
    // The creator's name spells the placeholder of the point list. If inserted text were searched
    // for placeholders again, the whole table would appear in place of the name.
    source.creator = QStringLiteral("LIST_OF_WPS");

    const QString html = FillPrintTemplate(kTemplate, source, TemplateKind::Html).withList;
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    // The line break in a note is kept as markup, while the ampersand beside it is escaped.
    EXPECT_TRUE(html.contains("a &amp; b<br>c"));
    // A text that spells a placeholder stays as it is.
    EXPECT_TRUE(html.contains("|LIST_OF_WPS|"));

    const QString rtf = FillPrintTemplate(kTemplate, source, TemplateKind::RichText).withList;
    EXPECT_TRUE(rtf.contains("[\\{x\\} \\u937?mega.vxr|/data/back\\\\slash/|")) << rtf.toStdString();
    // Angle brackets mean nothing in rich text, so the same name goes in unchanged here.
    EXPECT_TRUE(rtf.contains("<script>alert(1)</script>\r\n"));
    for (QChar c : rtf)
        EXPECT_LT(c.unicode(), 0x80) << "every character outside ASCII is written as \\uN?";
}

TEST(PrintTemplateTest, RichTextEscapes)
{
    // Rich text writes a character as a signed 16-bit number, followed by a question mark for
    // readers that cannot show it. Omega is U+03A9, so 937; the bytes EF BF BD are U+FFFD, 65533,
    // which becomes 65533 - 65536 = -3. A CRLF pair gives one line break, not two.
    const struct
    {
        const char *text, *escaped;
    } cases[] = {
        {"a\\b", "a\\\\b"},        {"{x}", "\\{x\\}"},     {"Ωmega", "\\u937?mega"}, {"é", "\\u233?"},
        {"\xef\xbf\xbd", "\\u-3?"}, {"1\r\n2", "1\\line 2"}, {"t\tt", "t\\tab t"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RichTextEscape(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
}

TEST(PrintTemplateTest, MarkerSections)
{
    const QString m = QStringLiteral("+M+");
    // Markers are paired from the left. Keeping drops the markers alone, cutting drops the text
    // between a pair too. In the third row the first two markers enclose b and the third has no
    // partner, so cutting leaves a, c and def.
    const struct
    {
        const char *text, *kept, *cut;
    } cases[] = {
        {"a+M+b+M+c", "abc", "ac"},
        {"a+M+b+M+c+M+d+M+e", "abcde", "ace"},
        // A marker without a partner goes alone; the text after it stays whole.
        {"a+M+b+M+c+M+def", "abcdef", "acdef"},
        {"+M+only", "only", "only"},
        {"none", "none", "none"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KeepMarkerSections(c.text, m), c.kept) << c.text;
        EXPECT_EQ(CutMarkerSections(c.text, m), c.cut) << c.text;
    }
}

} // namespace
