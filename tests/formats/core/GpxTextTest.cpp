// The one spelling of a GPX text, its character references and the thinning
// walk.
#include "GpxText.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a text and the exact text expected back, so a change in blanks, quotes or
// attribute order fails as well. A tag without its closing > and a lone < come back untouched.
TEST(GpxText, TagsAreRewrittenInOneSpelling)
{
    struct Case
    {
        const char *what;
        QString in;
        QString out;
    } cases[] = {
        {"blanks, quotes and line breaks inside a tag", "<wpt\r\n  lon = '4.5'\tlat=\"52.1\" >",
         "<wpt lon=\"4.5\" lat=\"52.1\">"},
        {"self-closing with a blank", "<wpt lat='1' lon='2' />", "<wpt lat=\"1\" lon=\"2\"/>"},
        {"a double quote inside a single-quoted value", "<a n='say \"hi\"'>", "<a n=\"say &quot;hi&quot;\">"},
        {"end tag with blanks", "</wpt  >", "</wpt>"},
        {"the declaration", "<?xml  version='1.0'   encoding=\"UTF-8\" ?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"comments go", "a<!-- <wpt lat=\"1\" lon=\"2\"> -->b", "ab"},
        {"other processing instructions go", "<?xml-stylesheet href='x'?><gpx>", "<gpx>"},
        {"a DTD with an internal subset goes, its entities unexpanded",
         "<!DOCTYPE gpx [<!ENTITY e \"<wpt lat='1' lon='2'>\">]><gpx>&e;", "<gpx>&e;"},
        {"CDATA becomes escaped text", "<name><![CDATA[Fish & <Chips>]]></name>",
         "<name>Fish &amp; &lt;Chips&gt;</name>"},
        {"the GPX prefix is dropped and the root declares its namespace",
         "<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\"><gpx:wpt lat=\"1\" lon=\"2\"/></gpx:gpx>",
         "<gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
         "<wpt lat=\"1\" lon=\"2\"/></gpx>"},
        {"Garmin's prefixes become gpxx and trp",
         "<gpx xmlns:ns3=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
         "xmlns:t=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\"><ns3:rpt lat=\"1\" "
         "lon=\"2\"/><t:ViaPoint/>",
         "<gpx xmlns:ns3=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
         "xmlns:t=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\" "
         "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
         "xmlns:trp=\"http://www.garmin.com/xmlschemas/TripExtensions/v1\"><gpxx:rpt lat=\"1\" lon=\"2\"/>"
         "<trp:ViaPoint/>"},
        {"an unknown prefix stays", "<x:wpt lat=\"1\">", "<x:wpt lat=\"1\">"},
        {"a tag cut off stays as it stands", "<wpt lat=\"1\" lon=\"2", "<wpt lat=\"1\" lon=\"2"},
        {"an open comment takes the rest", "<a/><!-- <b>", "<a/>"},
        {"a lone < is text", "a < b", "a < b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseGpxText(c.in), c.out) << c.what;
}

// One pass is the rule: "&amp;lt;" must give "&lt;", while a second pass would make it "<".
// References that name no character stay as written: zero, the surrogate D800, a number past the
// Unicode range, an unknown name and one without its semicolon.
TEST(GpxText, ReferencesAreDecodedOnceFromLeftToRight)
{
    struct Case
    {
        QString in;
        // When set, CR LF counts as one break and becomes one blank. Breaks written as references
        // are replaced one by one, so "&#13;&#10;" gives two blanks.
        bool lineBreaks;
        QString out;
    } cases[] = {
        {"A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;", false, "A & B <C> \"D\" 'E'"},
        {"&amp;lt;", false, "&lt;"},
        {"Caf&#233; Caf&#xE9; &#X1F600;", false, QString::fromUtf16(u"Caf\u00e9 Caf\u00e9 \U0001F600")},
        {"&nbsp; &#0; &#xD800; &#99999999; & alone; &amp", false,
         "&nbsp; &#0; &#xD800; &#99999999; & alone; &amp"},
        {"a\r\nb\rc\nd&#10;e&#13;&#10;f", true, "a b c d e  f"},
        {"a\r\nb", false, "a\r\nb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeGpxEntities(c.in, c.lineBreaks), c.out) << c.in.toStdString();
}

// A position found in the lower-case text must be usable in the original. U+0130 would grow to two
// characters under full case mapping and shift all that follows. The text has 9 UTF-16 units: 5
// for the tag, 1, 2 for the surrogate pair, 1.
TEST(GpxText, LowerCaseKeepsEveryPosition)
{
    const QString text = QString::fromUtf16(u"<WPT>\u0130\U0001F600\u00C9");
    const QString lower = LowerSameLength(text);
    ASSERT_EQ(lower.size(), text.size());
    EXPECT_TRUE(lower.startsWith("<wpt>"));
    EXPECT_EQ(lower.back(), QChar(0x00E9));
}

// The end is included only if a step lands on it: Range(0, 992, 4) gives the 249 values 0, 4 to
// 992.
QList<int> Range(int from, int to, int step)
{
    QList<int> out;
    for (int i = from; i <= to; i += step)
        out += i;
    return out;
}

// The expected lists hold the positions that stay. For 1000 points and a maximum of 250 these are
// 249 spaced ones and the last, 999.
TEST(GpxText, ThinningKeepsTheFirstSpacedOnesAndTheLast)
{
    struct Case
    {
        int count, maximum;
        QList<int> kept;
    } cases[] = {
        {1000, 250, Range(0, 992, 4) + QList<int>{999}},
        // The second point and the one before the last go.
        {252, 250, QList<int>{0} + Range(2, 249, 1) + QList<int>{251}},
        // One over: the stop is tested after a removal only, so every second
        // point goes.
        {251, 250, Range(0, 248, 2) + QList<int>{250}},
        {250, 250, Range(0, 249, 1)},
        {3, 1, {2}},
    };
    for (const Case &c : cases) {
        const QList<int> kept = GpxThinning(c.count, c.maximum);
        EXPECT_EQ(kept, c.kept) << c.count << " to " << c.maximum;
        // The maximum is a limit and no target: 251 points thin to 126, being 0 to 248 by twos and
        // 250.
        EXPECT_LE(kept.size(), c.maximum);
    }
    // A maximum below 1 would divide by zero.
    EXPECT_EQ(ThinningWalk(5, 0).first(), 0);
}

} // namespace
