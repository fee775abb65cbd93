/*
 * Reads whole numbers, trims text and formats doubles; ReadInt32Text works on a view digit by
 * digit, while StrictInt leaves parsing to Qt and IntOr adds a fallback.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

std::optional<int> StrictInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int IntOr(const QString &text, int fallback)
{
    return StrictInt(text).value_or(fallback);
}

// On failure *value is left as it was.
bool ReadInt32Text(QStringView text, qint32 *value)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    std::int64_t v = 0;
    // Bounds the magnitude, not the signed value: 2147483648 passes after a minus, otherwise
    // 2147483647 is the most.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<qint32>::min())
                                        : std::int64_t(std::numeric_limits<qint32>::max());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // Checked after each digit, so v cannot overflow 64 bits however long the text.
        if (v > limit)
            return false;
    }
    *value = qint32(negative ? -v : v);
    return true;
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= u' ')
        ++a;
    while (b > a && text[b - 1].unicode() <= u' ')
        --b;
    // The view points into the caller's characters, which must outlive it.
    return text.mid(a, b - a);
}

QString GeneralFloatText(double value)
{
    // to_chars ignores the C library's locale; only the exponent is rewritten.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const char *end = res.ptr;
    const char *e = std::find(static_cast<const char *>(buf), end, 'e');
    if (e == end)
        return QString::fromLatin1(buf, end - buf);
    QString out = QString::fromLatin1(buf, e - buf);
    out += u'E';
    const char *p = e + 1;
    if (*p == '-')
        out += u'-';
    // A plus is skipped unwritten, so 2.5e+20 becomes 2.5E20.
    if (*p == '-' || *p == '+')
        ++p;
    // Drops zero padding but keeps the last digit: 1e-05 becomes 1E-5.
    while (p + 1 < end && *p == '0')
        ++p;
    out += QLatin1String(p, end - p);
    return out;
}
