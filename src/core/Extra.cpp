#include "Extra.h"

#include "FileFormats.h"

#include "Ansi.h"
#include "NumberText.h"

#include <QLocale>

#include <algorithm>

#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

QString Linker(const QString &text, int count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    return text.left(count);
}

QString Rechter(const QString &text, int count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    return text.right(count);
}

QString Midden(const QString &text, int position)
{
    if (text.isEmpty() || position == 0 || position > text.size())
        return {};
    if (position < 0)
        return text;
    return text.mid(position - 1);
}

int Instr(int start, const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return 0;
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    const qsizetype at = text.indexOf(sub, start - 1);
    return at < 0 ? 0 : int(at + 1);
}

int Asc(const QString &text)
{
    // The ANSI code page of the system is Windows-1252 here.
    return AscEur(text);
}

int AscEur(const QString &text)
{
    if (text.isEmpty())
        return -1;
    return CharToAnsi(text[0]);
}

// Rules: fields are separated by the delimiter and never trimmed; an empty
// text gives no field; a trailing delimiter gives a final empty field; a field
// that begins with a double quote runs to the next undoubled double quote
// (doubled ones stand for one, the quotes are dropped, a missing closing quote
// runs to the end) and what follows it up to the next delimiter is a field of
// its own; a NUL ends the text.
void Split(QChar delimiter, const QString &text, QStringList *list)
{
    assert(list && "Extra: Split needs a list");
    list->clear();
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0)
        end = text.size();
    if (end == 0)
        return;

    const QChar quote(u'"');
    qsizetype i = 0;
    for (;;) {
        // i is at the start of a field.
        if (i < end && text[i] == quote) {
            QString field;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < end) {
                if (text[j] == quote) {
                    if (j + 1 < end && text[j + 1] == quote) {
                        field += quote;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                field += text[j];
                ++j;
            }
            list->append(field);
            if (!closed || j >= end)
                return;
            if (text[j] == delimiter) {
                i = j + 1;
                if (i >= end) {
                    list->append(QString());
                    return;
                }
                continue;
            }
            // Characters after the closing quote form a field of their own.
            i = j;
        }
        qsizetype d = i;
        while (d < end && text[d] != delimiter)
            ++d;
        list->append(text.mid(i, d - i));
        if (d >= end)
            return;
        i = d + 1;
        if (i >= end) {
            list->append(QString());
            return;
        }
    }
}

QByteArray myPChar(const QString &text)
{
    // QByteArray keeps a terminating NUL after its data.
    return StringToAnsi(text);
}

QString GetFileNameFromURL(const QString &address)
{
    const qsizetype slash = address.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return address.mid(slash + 1);
}

QString GetWebSiteFromURL(const QString &address)
{
    const qsizetype slash = address.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return address.left(slash + 1);
}

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Reads a hexadecimal number; false when the text is empty, holds anything
// but hexadecimal digits or does not fit a signed 32-bit value.
bool ReadHex(const QString &text, int *value)
{
    if (text.isEmpty())
        return false;
    qint64 v = 0;
    for (QChar c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        v = v * 16 + d;
        if (v > std::numeric_limits<qint32>::max())
            return false;
    }
    *value = int(v);
    return true;
}

bool IsBlankOrControl(QChar c) { return c.unicode() <= u' '; }

} // namespace

int HexStrToInt(const QString &text)
{
    int v = 0;
    return ReadHex(text, &v) ? v : -1;
}

int HexToInt(const QString &text)
{
    int v = 0;
    if (!ReadHex(text, &v))
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid hexadecimal number");
    return v;
}

QString HexStringToString(const QString &text)
{
    QString s = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype pct = s.indexOf(u'%', from);
        if (pct < 0 || pct + 2 >= s.size())
            return s;
        const int v = HexStrToInt(s.mid(pct + 1, 2));
        if (v < 0)
            return s;
        s.replace(pct, 3, QChar(char16_t(v)));
        from = pct + 1;
    }
}

QString StringToHexString(const QString &text)
{
    static constexpr qsizetype kLimit = 8192;
    const QByteArray bytes = StringToAnsi(text);
    if (bytes.size() > kLimit)
        throw std::range_error("text too long for hexadecimal form");
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        out += u'%';
        out += QChar(digits[b >> 4]);
        out += QChar(digits[b & 15]);
    }
    return out;
}

QString MyStringReplace(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(oldText, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += newText;
        from = at + oldText.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString MyStringReplaceFast(const QString &text, const QString &oldText, const QString &newText)
{
    if (text.isEmpty())
        return {};
    return MyStringReplaceFaster(text, oldText, newText);
}

QString MyStringReplaceFaster(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    QString out = text;
    out.replace(oldText, newText, Qt::CaseSensitive);
    return out;
}

QString MakeValidFileName(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'\\': case u'/': case u':': case u'*': case u'?':
        case u'"': case u'<': case u'>': case u'|':
            c = u'_';
            break;
        default:
            break;
        }
    }
    return out;
}

QString ExtractFileNameWithoutExt(const QString &name)
{
    return SplitFileName(name).base;
}

QString RealToStringWithDot(double value)
{
    if (!std::isfinite(value))
        throw std::range_error("invalid floating-point value");
    const double whole = std::nearbyint(value);
    if (whole < double(std::numeric_limits<qint32>::min()) || whole > double(std::numeric_limits<qint32>::max()))
        throw std::range_error("value out of range");
    if (value == whole)
        return QString::number(qint64(whole)) + QLatin1String(".0");
    return GeneralFloatText(value);
}

double StringToRealFromDot(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double v = 0;
    if (t.contains(u'.'))
        v = QLocale::c().toDouble(t, &ok);
    else
        v = QLocale().toDouble(t, &ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid floating point value");
    return v;
}

QString VerwijderCodes(const QString &html)
{
    QString s = html;
    // 1. Every "<...>" stretch becomes one blank; an unclosed "<" ends this step.
    {
        QString out;
        out.reserve(s.size());
        qsizetype from = 0;
        for (;;) {
            const qsizetype lt = s.indexOf(u'<', from);
            if (lt < 0)
                break;
            const qsizetype gt = s.indexOf(u'>', lt);
            if (gt < 0)
                break;
            out += QStringView(s).mid(from, lt - from);
            out += u' ';
            from = gt + 1;
        }
        out += QStringView(s).mid(from);
        s = out;
    }
    // 2. Runs of blanks become one blank.
    {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            if (c == u' ' && !out.isEmpty() && out.back() == u' ')
                continue;
            out += c;
        }
        s = out;
    }
    // 3. Line ends go.
    s.remove(u'\r');
    s.remove(u'\n');
    // 4. "&nbsp" goes (a following ";" stays).
    s.remove(QLatin1String("&nbsp"), Qt::CaseInsensitive);
    // 5. Trim blanks and control characters.
    qsizetype a = 0, b = s.size();
    while (a < b && IsBlankOrControl(s[a]))
        ++a;
    while (b > a && IsBlankOrControl(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// ---------------------------------------------------------------------------
// Character folding and markup entities

QString ReplaceRepeatedly(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty() || !text.contains(oldText))
        return text;
    if (newText.contains(oldText)) {
        // Searching again from the start would never end: one pass instead.
        return MyStringReplaceFaster(text, oldText, newText);
    }
    // The first occurrence from the start is the one that ends first, so the
    // text can be streamed: the output never holds an occurrence, and each
    // character pushed is checked for one that ends with it. Pushing the
    // replacement back character by character finds occurrences it forms anew.
    QString out;
    out.reserve(text.size());
    const qsizetype n = oldText.size();
    auto push = [&](QChar c, auto &self) -> void {
        out += c;
        if (out.size() >= n && QStringView(out).right(n) == oldText) {
            out.chop(n);
            for (QChar r : newText)
                self(r, self);
        }
    };
    for (QChar c : text)
        push(c, push);
    return out;
}

namespace {

// Folding of U+00C0..U+00FF for StringZonderAccenten (0 = unchanged).
constexpr char kZonderAccenten[64] = {
    // C0..CF: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
    // D0..DF: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0, 'O', 'U', 'U', 'U', 'U', 'Y', 0, 's',
    // E0..EF: à á â ã ä å æ ç è é ê ë ì í î ï
    'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    // F0..FF: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    0, 'n', 'o', 'o', 'o', 'o', 'o', 0, 'o', 'u', 'u', 'u', 'u', 'y', 0, 'y',
};

// Folding of U+00C0..U+00FF for LetterWissel; ß is handled apart ("ss").
constexpr char kLetterWissel[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 'X', 'O', 'U', 'U', 'U', 'U', 'Y', 'B', 0,
    'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    'o', 'n', 'o', 'o', 'o', 'o', 'o', '%', 'o', 'u', 'u', 'u', 'u', 'y', 'b', 'y',
};

} // namespace

QString StringZonderAccenten(const QString &text, bool blanksToo)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (blanksToo && u == u' ')
            c = u'_';
        else if (u >= 0xC0 && u <= 0xFF && kZonderAccenten[u - 0xC0])
            c = QChar(kZonderAccenten[u - 0xC0]);
    }
    return out;
}

QString LetterWissel(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0xDF)
            out += QLatin1String("ss");
        else if (u >= 0xC0 && u <= 0xFF)
            out += QChar(kLetterWissel[u - 0xC0]);
        else
            out += c;
    }
    return out;
}

QString BijzondereTekensOmZetten(const QString &text, bool lineBreaksToo)
{
    QString s = text;
    s = ReplaceRepeatedly(s, QStringLiteral("&apos;"), QStringLiteral("'"));
    s = ReplaceRepeatedly(s, QStringLiteral("&quot;"), QStringLiteral("\""));
    s = ReplaceRepeatedly(s, QStringLiteral("&amp;"), QStringLiteral("&&"));
    s = ReplaceRepeatedly(s, QStringLiteral("&lt;"), QStringLiteral("<"));
    s = ReplaceRepeatedly(s, QStringLiteral("&gt;"), QStringLiteral(">"));
    s = ReplaceRepeatedly(s, QStringLiteral("&&"), QStringLiteral("&"));
    if (lineBreaksToo)
        s = ReplaceRepeatedly(s, QStringLiteral("\r\n"), QStringLiteral(" "));
    return s;
}

QString BijzondereTekensTerugZetten(const QString &text)
{
    QString s = text;
    s = ReplaceRepeatedly(s, QStringLiteral("&"), QStringLiteral("+amp;"));
    s = ReplaceRepeatedly(s, QStringLiteral("'"), QStringLiteral("&apos;"));
    s = ReplaceRepeatedly(s, QStringLiteral("\""), QStringLiteral("&quot;"));
    s = ReplaceRepeatedly(s, QStringLiteral("<"), QStringLiteral("&lt;"));
    s = ReplaceRepeatedly(s, QStringLiteral(">"), QStringLiteral("&gt;"));
    s = ReplaceRepeatedly(s, QStringLiteral("+amp;"), QStringLiteral("&amp;"));
    return s;
}

QString WithoutForbiddenXmlCharacters(const QString &text)
{
    const qsizetype n = text.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    // The length of the allowed character at i: 0 forbidden, 2 a surrogate pair.
    const auto allowed = [in, n](qsizetype i) -> int {
        const char16_t c = in[i];
        if (c >= 0x20 && c < 0xD800)
            return 1;
        if (c < 0x20)
            return c == u'\t' || c == u'\n' || c == u'\r' ? 1 : 0;
        if (QChar::isHighSurrogate(c))
            return i + 1 < n && QChar::isLowSurrogate(in[i + 1]) ? 2 : 0;
        return QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF ? 0 : 1;
    };
    // Most texts hold nothing forbidden: they are handed back unchanged.
    qsizetype i = 0;
    for (int length; i < n && (length = allowed(i)) > 0;)
        i += length;
    if (i == n)
        return text;
    QString out(n, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    to = std::copy(in, in + i, to);
    while (i < n) {
        const int length = allowed(i);
        if (length == 0) {
            ++i;
            continue;
        }
        for (int k = 0; k < length; ++k)
            *to++ = in[i++];
    }
    out.truncate(to - reinterpret_cast<char16_t *>(out.data()));
    return out;
}
