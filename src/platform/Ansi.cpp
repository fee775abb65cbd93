/*
 * Converts between single bytes and UTF-16 units through one table for 0x80 to 0x9F; all other
 * bytes equal their character number. Both string functions work unit by unit, so the length stays
 * the same.
 */
#include "Ansi.h"

#include <array>

namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar AnsiToChar(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

int CharToAnsi(QChar c)
{
    const char16_t u = c.unicode();
    // U+0080 to U+009F must go through the table: U+0080 has no byte, as 0x80 is the euro sign,
    // while U+0081 is found there.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The position gives the byte: U+20AC is entry 0, hence 0x80, and U+2122 is entry 25, hence
    // 0x99.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return int(0x80 + i);
    return -1;
}

QString AnsiToString(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = AnsiToChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray StringToAnsi(const QString &text)
{
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = CharToAnsi(text[i]);
        // A character outside the basic plane is two surrogates and so becomes two question marks.
        out[i] = b < 0 ? '?' : char(b);
    }
    return out;
}

bool IsAnsiRepresentable(const QString &text)
{
    for (QChar c : text)
        if (CharToAnsi(c) < 0)
            return false;
    return true;
}
