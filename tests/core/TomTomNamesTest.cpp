#include "TomTomNames.h"

#include "Ansi.h"

#include <gtest/gtest.h>

namespace {

QString Bytes(std::initializer_list<int> bytes)
{
    QString text;
    for (int b : bytes)
        text += AnsiToChar(static_cast<unsigned char>(b));
    return text;
}

struct Written
{
    QString name;
    QString escaped;
};

TEST(TomTomNames, WorkedExamples)
{
    const Written cases[] = {
        {QStringLiteral("Caf\u00e9 \u20ac5"), QStringLiteral("Caf\u00e9 \u20ac5")},
        {QString::fromUtf16(u"A\u0109"), QStringLiteral(">>A!") + Bytes({88, 36})},
        {QString::fromUtf16(u"\u010e"), QStringLiteral(">>") + Bytes({93, 36})},
        {QString::fromUtf16(u"\u6771"), QStringLiteral(">>") + Bytes({106, 161})},
        {QString::fromUtf16(u"\uff01"), QStringLiteral(">>") + Bytes({108, 247})},
        // One Cyrillic letter escapes the whole name: "!" becomes "!!".
        {QString::fromUtf16(u"\u0416!"), QStringLiteral(">>") + Bytes({231, 40}) + "!!"},
    };
    for (const Written &c : cases) {
        EXPECT_EQ(ConvertToTTNaming(c.name), c.escaped) << c.name.toStdString();
        EXPECT_EQ(ConvertFromTTNaming(c.escaped), c.name) << c.name.toStdString();
    }
}

TEST(TomTomNames, EveryCharacterOfTheSchemeSurvives)
{
    QString name;
    for (int code = 0; code <= 0x9FFF; ++code)
        name += QChar(char16_t(code));
    for (int code = 0xF000; code <= 0xFFFF; ++code)
        name += QChar(char16_t(code));
    const QString written = ConvertToTTNaming(name);
    ASSERT_TRUE(IsAnsiRepresentable(written));
    EXPECT_EQ(ConvertFromTTNaming(written), name);
}

TEST(TomTomNames, EveryDigitReadsBackAsItself)
{
    // Digit characters are the bytes 35 to 37, 39 to 93 and 95 to 249.
    for (int digit = 0; digit <= 212; ++digit) {
        const int byte = digit <= 2 ? digit + 35 : digit <= 57 ? digit + 36 : digit + 37;
        const QString pair = Bytes({byte, 36}); // high digit 1
        EXPECT_EQ(ConvertDoubleStringsToUTF8(pair[0], pair[1]), QChar(char16_t(digit + 213))) << digit;
        // As high digit: values from 0xA000 stand for U+F000 onwards.
        const int value = 1 + 213 * digit;
        const int code = value < 0xA000 ? value : value + 0x5000;
        EXPECT_EQ(ConvertDoubleStringsToUTF8(AnsiToChar(36), pair[0]),
                  QChar(char16_t(code <= 0xFFFF ? code : '?')))
            << digit;
    }
    // "&" and "^" spell no digit.
    EXPECT_EQ(ConvertDoubleStringsToUTF8(u'&', u'$'), QChar(u'?'));
    EXPECT_EQ(ConvertDoubleStringsToUTF8(u'$', u'^'), QChar(u'?'));
}

TEST(TomTomNames, ShortAndForeignEscapedTexts)
{
    EXPECT_EQ(ConvertFromTTNaming(">>"), QString());
    EXPECT_EQ(ConvertFromTTNaming(">>A!B"), "A");
    EXPECT_EQ(ConvertFromTTNaming("Plain name"), "Plain name");
    // A plain name that begins with ">>" is written unchanged and read as pairs.
    EXPECT_EQ(ConvertToTTNaming(">>Ab"), ">>Ab");
    // Characters the scheme cannot spell are written as a plain "?".
    EXPECT_EQ(ConvertToTTNaming(QString::fromUtf16(u"x\U0001F600")), ">>x!?!?!");
}

TEST(NavigonNames, TheReaderKeepsPlainPairs)
{
    // An escaped TomTom name keeps its plain characters and drops its wide ones.
    const QString escaped = ConvertToTTNaming(QString::fromUtf16(u"A\u0109 b!\u6771"));
    EXPECT_EQ(ConvertFromNavigonNaming(escaped), "A b!");
    const struct
    {
        QString text;
        QString name;
    } reads[] = {
        {QStringLiteral("Plain name"), QStringLiteral("Plain name")},
        {QStringLiteral(">>"), QString()},
        {QStringLiteral(">>A!B"), QStringLiteral("A")},
        {QStringLiteral(">>&$x!^^"), QStringLiteral("x")}, // pairs of non-digits give nothing
    };
    for (const auto &c : reads)
        EXPECT_EQ(ConvertFromNavigonNaming(c.text), c.name) << c.text.toStdString();
}

} // namespace
