/*
 * Pins the results of the text helpers: cutting, searching, splitting, single-byte conversion,
 * hexadecimal escapes, replacement, file names, number texts and character folding. Most tests
 * call a helper directly with literal input and compare the whole result, so the odd results
 * listed here are part of the contract too. Number tests change the process-wide default QLocale
 * and put it back afterwards. Non-ASCII input goes through Q, which decodes UTF-8 explicitly.
 */
#include "Ansi.h"
#include "Extra.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString Q(const char *utf8) { return QString::fromUtf8(utf8); }

TEST(Extra, CuttingFamily)
{
    const QString abc = "abc";
    EXPECT_EQ(Linker(abc, 5), "abc");
    EXPECT_EQ(Linker(abc, 2), "ab");
    EXPECT_EQ(Linker(abc, 0), "");
    // A count of zero or less gives an empty text, and a count beyond the end gives the whole
    // text.
    EXPECT_EQ(Linker(abc, -1), "");
    EXPECT_EQ(Linker("", 3), "");
    EXPECT_EQ(Rechter(abc, 5), "abc");
    EXPECT_EQ(Rechter(abc, 1), "c");
    EXPECT_EQ(Rechter(abc, -2), "");
    // Positions count from 1, yet 0 and negative starts differ: 0 gives nothing, while -3 gives
    // the whole text.
    EXPECT_EQ(Midden(abc, 0), "");
    EXPECT_EQ(Midden(abc, -3), "abc");
    EXPECT_EQ(Midden(abc, 1), "abc");
    EXPECT_EQ(Midden(abc, 3), "c");
    EXPECT_EQ(Midden(abc, 4), "");
    EXPECT_EQ(Midden("", -1), "");
}

TEST(Extra, InstrCountsFromOne)
{
    EXPECT_EQ(Instr(0, "a|b|", "|"), 2);
    // A start below 1 searches from the first character.
    EXPECT_EQ(Instr(-7, "a|b|", "|"), 2);
    // The result counts from the start of the text, not from the start of the search: the second
    // bar is at 4.
    EXPECT_EQ(Instr(3, "a|b|", "|"), 4);
    EXPECT_EQ(Instr(5, "a|b|", "|"), 0);
    // An empty search text counts as not found, so callers get 0 and not the start position.
    EXPECT_EQ(Instr(1, "a|b|", ""), 0);
    EXPECT_EQ(Instr(1, "a|b|", "x"), 0);
    // Positions are UTF-16 code units: a character outside the BMP counts two.
    EXPECT_EQ(Instr(1, Q("\xF0\x9F\x98\x80x"), "x"), 3);
}

struct SplitCase {
    const char *text;
    QStringList fields;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, Fields)
{
    // The old entry must disappear, even for an empty text, which yields an empty list.
    QStringList list{"left over"};
    Split(u'|', QString::fromUtf8(GetParam().text), &list);
    EXPECT_EQ(list, GetParam().fields) << GetParam().text;
}

// A quote is special only at the start of a field: a"b stays as it is. Inside quotes the separator
// is plain text and a doubled quote stands for one. Text behind a closing quote becomes a field of
// its own, so "x"y|z gives x, y and z. An unclosed quote runs to the end, and a separator at the
// end adds an empty field.
INSTANTIATE_TEST_SUITE_P(
    Extra, SplitTest,
    ::testing::Values(
        SplitCase{"1|2|name|0|", {"1", "2", "name", "0", ""}},
        SplitCase{"", {}},
        SplitCase{"|", {"", ""}},
        SplitCase{"|a||b", {"", "a", "", "b"}},
        SplitCase{" a | b ", {" a ", " b "}},
        SplitCase{"\"a|b\"|c", {"a|b", "c"}},
        SplitCase{"\"x\"y|z", {"x", "y", "z"}},
        SplitCase{"\"x\"|", {"x", ""}},
        SplitCase{"\"say \"\"hi\"\"\"|2", {"say \"hi\"", "2"}},
        SplitCase{"\"open|end", {"open|end"}},
        SplitCase{"a\"b|c", {"a\"b", "c"}},
        SplitCase{"\"\"|x", {"", "x"}}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Extra, SplitStopsAtNul)
{
    QStringList list;
    // Built in pieces, because conversion from a C string literal would already stop at the NUL.
    QString text = "a|b";
    text += QChar(u'\0');
    text += "|c";
    Split(u'|', text, &list);
    EXPECT_EQ(list, (QStringList{"a", "b"}));
}

TEST(Extra, CharacterCodes)
{
    EXPECT_EQ(Asc(""), -1);
    EXPECT_EQ(AscEur(""), -1);
    EXPECT_EQ(AscEur(Q("\xE2\x82\xAC")), 128); // euro sign
    // Only the first character counts; the rest of the text is ignored.
    EXPECT_EQ(AscEur(Q("\xC3\xA9t\xC3\xA9")), 0xE9);
    // Windows-1252 assigns no character to 0x81, so the code point of the same number stands for
    // it.
    EXPECT_EQ(AscEur(QString(QChar(0x0081))), 0x81);
    EXPECT_EQ(AscEur(Q("\xD0\x96")), -1); // Cyrillic Zhe has no byte
    EXPECT_EQ(Asc("A"), 65);
}

TEST(Extra, AnsiTableRoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    // Each of the 256 bytes must survive the way to text and back, the zero byte and the five
    // unassigned ones included.
    EXPECT_EQ(StringToAnsi(text), all);
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b].unicode(), b);
    EXPECT_EQ(text[0x80].unicode(), 0x20AC);
    EXPECT_EQ(text[0x9F].unicode(), 0x0178);
    // A character without a byte becomes a question mark here, where AscEur answers -1.
    EXPECT_EQ(StringToAnsi(Q("a\xD0\x96")), QByteArray("a?"));
    // The euro sign takes one byte, so the terminating NUL follows directly at index 1.
    EXPECT_EQ(myPChar(Q("\xE2\x82\xAC")).constData()[1], '\0');
}

TEST(Extra, WebAddressParts)
{
    EXPECT_EQ(GetFileNameFromURL("dir/sub/file.zip"), "file.zip");
    EXPECT_EQ(GetWebSiteFromURL("dir/sub/file.zip"), "dir/sub/");
    EXPECT_EQ(GetFileNameFromURL("http://x/dir/"), "");
    // Without a slash both halves are empty; the name is not returned as a file name.
    EXPECT_EQ(GetFileNameFromURL("file.zip"), "");
    EXPECT_EQ(GetWebSiteFromURL("file.zip"), "");
}

TEST(Extra, HexadecimalTexts)
{
    EXPECT_EQ(HexStrToInt("4a"), 0x4A);
    EXPECT_EQ(HexStrToInt("FF"), 255);
    // HexStrToInt reports unreadable text as -1, while HexToInt throws.
    EXPECT_EQ(HexStrToInt(""), -1);
    EXPECT_EQ(HexStrToInt("zz"), -1);
    EXPECT_EQ(HexStrToInt("-1"), -1);
    EXPECT_EQ(HexStrToInt(" 1"), -1);
    EXPECT_EQ(HexToInt("1f"), 31);
    EXPECT_THROW(HexToInt("g1"), std::invalid_argument);

    EXPECT_EQ(HexStringToString("a%41b%4"), "aAb%4");
    // An invalid escape also leaves the valid %41 behind it undecoded.
    EXPECT_EQ(HexStringToString("%zz%41"), "%zz%41");
    // Decoding makes a single pass: %25 becomes a percent sign, which is not combined with the 41
    // that follows.
    EXPECT_EQ(HexStringToString("%2541"), "%41");
    // Escapes are single Windows-1252 bytes, not UTF-8, so %E9 alone is a complete é.
    EXPECT_EQ(HexStringToString("%E9t%E9"), Q("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(HexStringToString("%41%"), "A%");

    EXPECT_EQ(StringToHexString("Ab"), "%41%62");
    EXPECT_EQ(StringToHexString(""), "");
    EXPECT_EQ(StringToHexString(Q("\xE2\x82\xAC")), "%80");
    // Letters are escaped as well, three characters for one. The longest accepted text has 8192
    // characters and gives 24576; one more throws.
    EXPECT_EQ(StringToHexString(QString(8192, u'x')).size(), 8192 * 3);
    EXPECT_THROW(StringToHexString(QString(8193, u'x')), std::range_error);
}

TEST(Extra, Replacement)
{
    EXPECT_EQ(MyStringReplaceFast("a,b,", ",", ";"), "a;b;");
    EXPECT_EQ(MyStringReplaceFast("", ",", ";"), "");
    EXPECT_EQ(MyStringReplace("aXbx", "x", "-"), "a-b-");
    // MyStringReplace ignores case and MyStringReplaceFaster does not, so the capital X stays.
    EXPECT_EQ(MyStringReplaceFaster("aXbx", "x", "-"), "aXb-");
    EXPECT_EQ(MyStringReplace("aXbx", "", "-"), "aXbx");
    EXPECT_EQ(MyStringReplaceFaster("aaa", "a", "aa"), "aaaaaa"); // replaced parts are not searched again
    // Ignoring case does not equate ß with ss: only the second word matches. Accented letters do
    // match their capitals, as the next check shows.
    EXPECT_EQ(MyStringReplace("Straße STRASSE", "strasse", "Weg"), Q("Straße Weg"));
    EXPECT_EQ(MyStringReplace(Q("ÉTÉ été"), Q("été"), "x"), "x x");
}

TEST(Extra, FileNames)
{
    EXPECT_EQ(MakeValidFileName("a\\b/c:d*e?f\"g<h>i|j.k"), "a_b_c_d_e_f_g_h_i_j.k");
    // The double extension goes as a whole and in either case, but from a.b.gpx only the last part
    // is removed.
    EXPECT_EQ(ExtractFileNameWithoutExt("Tour.TAR.GZ"), "Tour");
    EXPECT_EQ(ExtractFileNameWithoutExt("x.freshroute"), "x");
    EXPECT_EQ(ExtractFileNameWithoutExt("x.FreshRoute"), "x");
    EXPECT_EQ(ExtractFileNameWithoutExt("a.b.gpx"), "a.b");
    EXPECT_EQ(ExtractFileNameWithoutExt("readme"), "readme");
    EXPECT_EQ(ExtractFileNameWithoutExt(".gpx"), "");
}

class NumberTexts : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    }
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

TEST_P(NumberTexts, DotWhateverTheLocale)
{
    EXPECT_EQ(RealToStringWithDot(31.567), "31.567");
    // Whole numbers keep one decimal, so the text still reads as a real number.
    EXPECT_EQ(RealToStringWithDot(3), "3.0");
    EXPECT_EQ(RealToStringWithDot(-2), "-2.0");
    EXPECT_EQ(RealToStringWithDot(0), "0.0");
    EXPECT_EQ(RealToStringWithDot(-0.25), "-0.25");
    // The sum is 0.30000000000000004 as a double; the text must not show that tail.
    EXPECT_EQ(RealToStringWithDot(0.1 + 0.2), "0.3");
    // 3e9 lies above 2147483647, the largest signed 32-bit number, and is refused rather than
    // written.
    EXPECT_THROW(RealToStringWithDot(3e9), std::range_error);
    EXPECT_THROW(RealToStringWithDot(std::numeric_limits<double>::quiet_NaN()), std::range_error);
    EXPECT_DOUBLE_EQ(StringToRealFromDot("31.567"), 31.567);
    EXPECT_DOUBLE_EQ(StringToRealFromDot("-4"), -4);
    // Empty text reads as 0, while text that is no number throws.
    EXPECT_DOUBLE_EQ(StringToRealFromDot(""), 0);
    EXPECT_THROW(StringToRealFromDot("abc"), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Extra, NumberTexts, ::testing::Values("C", "de_DE", "nl_NL"));

TEST(Extra, CommaReadsInTheUsersLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale("nl_NL"));
    EXPECT_DOUBLE_EQ(StringToRealFromDot("1,5"), 1.5);
    QLocale::setDefault(saved);
}

TEST(Extra, VerwijderCodes)
{
    // The entity is matched without its semicolon, which therefore stays behind. Tags go, the ends
    // are trimmed and a run of blanks shrinks to one; a < without a > is kept.
    EXPECT_EQ(VerwijderCodes("<td> A&nbsp;B </td>\r\n"), "A;B");
    EXPECT_EQ(VerwijderCodes("a<b"), "a<b");
    EXPECT_EQ(VerwijderCodes("<b>x</b>  <i>y"), "x y");
    EXPECT_EQ(VerwijderCodes("a\r\n b"), "a b");
    EXPECT_EQ(VerwijderCodes("a &NBSP;b"), "a ;b");
    EXPECT_EQ(VerwijderCodes(""), "");
}

struct FoldCase {
    const char *in;
    const char *out;
};

TEST(CharacterFolding, StringZonderAccenten)
{
    // One character becomes one character here, so ß gives a single s, and þ, œ and ð stay. The
    // flag additionally turns spaces into underscores.
    const FoldCase cases[] = {
        {"Français", "Francais"}, {"Ærø", "Aro"}, {"Straße", "Strase"},
        {"þ œ ð × ÷", "þ œ ð × ÷"}, {"ÀÁÂÃÄÅ àáâãäå", "AAAAAA aaaaaa"},
        {"ÇçÑñÐÝýÿ", "CcNnDYyy"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringZonderAccenten(Q(c.in), false), Q(c.out)) << c.in;
    EXPECT_EQ(StringZonderAccenten(Q("Côte Bleue"), true), "Cote_Bleue");
    EXPECT_EQ(StringZonderAccenten(Q("Côte Bleue"), false), "Cote Bleue");
}

TEST(CharacterFolding, LetterWissel)
{
    // Here ß grows to two letters and þ and ð are replaced too. The œ and the euro sign lie
    // outside U+00C0 to U+00FF and stay.
    const FoldCase cases[] = {
        {"Straße", "Strasse"}, {"2×3÷4", "2X3%4"}, {"Þór", "Bor"},
        {"ðþæÆøØ", "obaAoO"}, {"œ€", "œ€"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LetterWissel(Q(c.in)), Q(c.out)) << c.in;
    // Every character of the range folds to ASCII.
    for (char16_t u = 0xC0; u <= 0xFF; ++u)
        for (QChar c : LetterWissel(QString(QChar(u))))
            EXPECT_LT(c.unicode(), 0x80) << int(u);
}

TEST(CharacterFolding, Entities)
{
    // Adjacent ampersands merge into one, also when they arise from decoding: &amp;amp; ends as a
    // single &. Numeric references are left alone.
    const FoldCase decode[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"}, {"a&&&b", "a&b"}, {"&amp;lt;", "&<"},
        {"&amp;amp;", "&"}, {"&apos;&quot;&lt;&gt;", "'\"<>"}, {"&#39;", "&#39;"}, {"", ""},
    };
    for (const auto &c : decode)
        EXPECT_EQ(BijzondereTekensOmZetten(Q(c.in), false), Q(c.out)) << c.in;
    EXPECT_EQ(BijzondereTekensOmZetten("a\r\nb", false), "a\r\nb");
    EXPECT_EQ(BijzondereTekensOmZetten("a\r\nb", true), "a b");

    // The text +amp; comes out as &amp; too, besides the five characters that are escaped.
    const FoldCase encode[] = {
        {"A&B <x>", "A&amp;B &lt;x&gt;"}, {"'", "&apos;"}, {"\"", "&quot;"},
        {"x+amp;y", "x&amp;y"}, {"é\t", "é\t"}, {"", ""},
    };
    for (const auto &c : encode)
        EXPECT_EQ(BijzondereTekensTerugZetten(Q(c.in)), Q(c.out)) << c.in;

    for (const char *t : {"plain", "<a href='x'>\"q\"</a>", "é > è"}) {
        const QString s = Q(t);
        EXPECT_EQ(BijzondereTekensOmZetten(BijzondereTekensTerugZetten(s), false), s) << t;
    }
}

TEST(CharacterFolding, CharactersXmlForbidsAreDropped)
{
    // Together these surrogates form one character beyond U+FFFF, which XML allows; alone, either
    // half must be dropped.
    const QChar high(0xD83D), low(0xDE00);
    const struct
    {
        // QString fields can hold a NUL and lone surrogates. The literal "\x01" "a" is split
        // because the hexadecimal escape would otherwise swallow the a.
        QString in, out;
    } cases[] = {
        {"plain \u00E9", "plain \u00E9"},
        {QString("a\tb\r\nc"), QString("a\tb\r\nc")},
        {QString("\x01" "a\x1f") + QChar(0) + "b\x0b", "ab"},
        {QString("x") + high + low + "y", QString("x") + high + low + "y"},
        {QString("x") + high + "y" + low, "xy"},
        {QString("e") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFFFD), QString("e") + QChar(0xFFFD)},
        {QString("end") + high, "end"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithoutForbiddenXmlCharacters(c.in), c.out) << c.in.toStdString();
}

TEST(CharacterFolding, ReplaceRepeatedlySearchesFromTheStartAgain)
{
    EXPECT_EQ(ReplaceRepeatedly("aab", "ab", "b"), "b");
    // Every replacement creates the next match: xaaab, xaab, xab, xb.
    EXPECT_EQ(ReplaceRepeatedly("xaaab", "ab", "b"), "xb");
    EXPECT_EQ(ReplaceRepeatedly(QString(10000, u'&'), "&&", "&"), "&");
    EXPECT_EQ(ReplaceRepeatedly("aa", "a", "aa"), "aaaa"); // would never end: one pass
}

} // namespace
