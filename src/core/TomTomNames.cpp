#include "TomTomNames.h"

#include "Ansi.h"

namespace {

constexpr int kBase = 213;
constexpr char16_t kPlainMark = u'!';
// Values from here up stand for the characters U+F000 to U+FFFF.
constexpr int kHighValues = 0xA000;
constexpr int kHighShift = 0x5000;

// The Windows-1252 byte that spells digit d (0 to 212); the bytes 38 ("&")
// and 94 ("^") are left out.
QChar DigitChar(int d)
{
    const int byte = d <= 2 ? d + 35 : d <= 57 ? d + 36 : d + 37;
    return AnsiToChar(static_cast<unsigned char>(byte));
}

// The digit a character spells; -1 when it spells none.
int DigitOf(QChar c)
{
    const int byte = CharToAnsi(c);
    if (byte >= 35 && byte <= 37)
        return byte - 35;
    if (byte >= 39 && byte <= 93)
        return byte - 36;
    if (byte >= 95 && byte <= 249)
        return byte - 37;
    return -1;
}

// The value of a character without a Windows-1252 byte; -1 for one the
// scheme cannot spell.
int ValueOf(QChar c)
{
    const int code = c.unicode();
    if (code < kHighValues)
        return code;
    if (code >= 0xF000)
        return code - kHighShift;
    return -1;
}

} // namespace

QString ConvertUTF8ToDoubleStrings(const QString &name)
{
    QString text = QStringLiteral(">>");
    text.reserve(2 + 2 * name.size());
    for (const QChar c : name) {
        if (CharToAnsi(c) >= 0) {
            text += c;
            text += QChar(kPlainMark);
            continue;
        }
        const int value = ValueOf(c);
        if (value < 0) {
            text += u'?';
            text += QChar(kPlainMark);
        } else {
            text += DigitChar(value % kBase);
            text += DigitChar(value / kBase);
        }
    }
    return text;
}

QString ConvertToTTNaming(const QString &name)
{
    return IsAnsiRepresentable(name) ? name : ConvertUTF8ToDoubleStrings(name);
}

QChar ConvertDoubleStringsToUTF8(QChar first, QChar second)
{
    if (second == QChar(kPlainMark))
        return first;
    const int low = DigitOf(first);
    const int high = DigitOf(second);
    if (low < 0 || high < 0)
        return QChar(u'?');
    const int value = low + kBase * high;
    if (value < kHighValues)
        return QChar(char16_t(value));
    // Beyond U+FFFF no character answers.
    return value + kHighShift <= 0xFFFF ? QChar(char16_t(value + kHighShift)) : QChar(u'?');
}

QString ConvertFromTTNaming(const QString &text)
{
    if (!text.startsWith(u">>"))
        return text;
    QString name;
    for (qsizetype i = 2; i + 1 < text.size(); i += 2)
        name += ConvertDoubleStringsToUTF8(text[i], text[i + 1]);
    return name;
}

QString ConvertDoubleStringsNavigonToUTF8(QChar first, QChar second)
{
    return second == QChar(kPlainMark) ? QString(first) : QString();
}

QString ConvertFromNavigonNaming(const QString &text)
{
    if (!text.startsWith(u">>"))
        return text;
    QString name;
    for (qsizetype i = 2; i + 1 < text.size(); i += 2)
        name += ConvertDoubleStringsNavigonToUTF8(text[i], text[i + 1]);
    return name;
}
