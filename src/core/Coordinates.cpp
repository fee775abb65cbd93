/*
 * Converts coordinates between three text forms (whole 1/100000 degrees, decimal degrees, and
 * degrees-minutes-seconds) and checks their range. Google2TomTom and TomTom2Google move the
 * decimal point inside the text, so no digit is disturbed by floating point. Google2TomTomChecked
 * and ConvertToDMS start from Google2TomTom, and IsThisAValidPoint from TomTom2Google. The
 * functions share no changing state, so they can be called in any order.
 */
#include "Coordinates.h"

#include "NumberText.h"
#include "TextFiles.h"

#include <algorithm>
#include <cmath>

namespace {

// Both bounds are in 1/100000 degree: 90 degrees of latitude and 180 of longitude.
constexpr qint32 kMaxLat = 9000000;
constexpr qint32 kMaxLon = 18000000;

// Drops a leading "-" (remembered) and then a leading "+".
QStringView StripSign(QStringView s, bool *negative)
{
    *negative = s.startsWith(u'-');
    if (*negative)
        s = s.mid(1);
    if (s.startsWith(u'+'))
        s = s.mid(1);
    return s;
}

bool IsUpperAsciiLetter(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

// Replaces every two adjacent blanks by one in a single left-to-right pass,
// so three blanks become two.
QString HalveDoubleBlanks(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == u' ' && i + 1 < s.size() && s[i + 1] == u' ')
            ++i;
    }
    return out;
}

// Whole degrees and decimals of a decimal-form text; a part that does not
// read as an integer counts as 1000, which no bound accepts.
void DegreeParts(QStringView text, qint32 *whole, qint32 *decimals)
{
    // Without a dot the decimals also become 1000, so IsThisAValidPoint adds a dot to whole-number
    // texts before it calls this.
    const qsizetype dot = text.indexOf(u'.');
    if (!ReadInt32Text(dot < 0 ? text : text.left(dot), whole))
        *whole = 1000;
    if (dot < 0 || !ReadInt32Text(text.mid(dot + 1), decimals))
        *decimals = 1000;
}

// The bound itself passes only without decimals: for 90, "90.00000" is accepted and "90.00001"
// refused.
bool WithinBound(qint32 whole, qint32 decimals, qint32 bound)
{
    if (whole < -bound || whole > bound)
        return false;
    return (whole != bound && whole != -bound) || decimals <= 0;
}

// One half of a degrees-minutes-seconds pair: every character other than a
// blank, ".", a digit or A-Z becomes a blank; trimmed; double blanks halved.
QString CleanDmsHalf(const QString &half)
{
    // Replacing a character instead of deleting it keeps neighbouring numbers apart: "52°7"
    // becomes "52 7", not "527".
    QString s = half;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (!(u == u' ' || u == u'.' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')))
            c = u' ';
    }
    return HalveDoubleBlanks(TrimBlanks(s));
}

} // namespace

// Both conversions size their result once and fill it in place: they run for
// every point of every file read.

QString TomTom2Google(const QString &text)
{
    // Puts the dot before the last five characters: "5212345" becomes "52.12345". Up to five
    // characters are padded with zeros instead, so "-123" becomes "-0.00123" and an empty text
    // "0.00000". The characters themselves are not checked.
    bool negative = false;
    const QStringView digits = StripSign(text, &negative);
    const qsizetype n = digits.size();
    // The size must match exactly what is written below, because the buffer starts uninitialized:
    // "0." and five digits for a short text, otherwise the digits and one dot.
    QString out(qsizetype(negative) + (n <= 5 ? 7 : n + 1), Qt::Uninitialized);
    QChar *p = out.data();
    if (negative)
        *p++ = u'-';
    if (n <= 5) {
        *p++ = u'0';
        *p++ = u'.';
        for (qsizetype i = n; i < 5; ++i)
            *p++ = u'0';
        p = std::copy(digits.begin(), digits.end(), p);
    } else {
        p = std::copy(digits.begin(), digits.end() - 5, p);
        *p++ = u'.';
        std::copy(digits.end() - 5, digits.end(), p);
    }
    return out;
}

// Joins the whole degrees to exactly five decimals, cutting the rest without rounding: "52.123456"
// becomes "5212345" and "4.5" becomes "450000". A zero result, or one that does not read as a
// 32-bit integer, is returned as plain "0".
QString Google2TomTom(const QString &text)
{
    const QString zero = QStringLiteral("0");
    // An exponent cannot be handled by moving the dot: "1.5e-5" would leave "5e-5" as its
    // decimals.
    if (text.contains(u'e', Qt::CaseInsensitive))
        return zero;
    bool negative = false;
    const QStringView s = StripSign(text, &negative);
    const qsizetype dot = s.indexOf(u'.');
    const QStringView whole = dot < 0 ? s : s.left(dot);
    const QStringView decimals = dot < 0 ? QStringView() : s.mid(dot + 1).left(5);

    // An empty whole part gets one zero, so ".5" becomes "050000"; the leading zero stays in the
    // result.
    const qsizetype pad = std::max<qsizetype>(0, 1 - whole.size());
    QString out(qsizetype(negative) + pad + whole.size() + 5, Qt::Uninitialized);
    QChar *p = out.data();
    if (negative)
        *p++ = u'-';
    for (qsizetype i = 0; i < pad; ++i)
        *p++ = u'0';
    p = std::copy(whole.begin(), whole.end(), p);
    p = std::copy(decimals.begin(), decimals.end(), p);
    for (qsizetype i = decimals.size(); i < 5; ++i)
        *p++ = u'0';

    // Reading the assembled text back catches stray characters and overflow at once: "30000" gives
    // "3000000000", which is beyond 32 bits and so yields "0".
    qint32 value = 0;
    if (!ReadInt32Text(out, &value) || value == 0)
        return zero;
    return out;
}

QString Google2TomTomChecked(const QString &text)
{
    QString converted = Google2TomTom(text);
    // A non-zero result has at least one whole digit and five decimals, so a length of 1 can only
    // mean "0".
    if (converted.size() != 1)
        return converted;
    // "0": zero, no number, or a number the point line cannot hold.
    bool ok = false;
    const double degrees = QStringView(text).trimmed().toDouble(&ok);
    if (std::isnan(degrees) || std::isinf(degrees) || (ok && std::fabs(degrees) > 180))
        return QStringLiteral("nan");
    return converted;
}

// Cuts or pads the decimals to five and drops an opening bracket before the number and a closing
// one after it: "(52.1" becomes "52.10000". A text without a dot is returned untouched unless
// `force` is set, which turns "52" into "52.00000". A text ending in its dot stays as it is,
// without padding.
QString decimalCount5(const QString &text, bool force)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0 && !force)
        return text;
    QStringView whole = dot < 0 ? QStringView(text) : QStringView(text).left(dot);
    QStringView decimals = dot < 0 ? QStringView(u"0") : QStringView(text).mid(dot + 1);
    if (whole.startsWith(u'('))
        whole = whole.mid(1);
    if (decimals.endsWith(u')'))
        decimals.chop(1);

    QString out;
    out.reserve(whole.size() + 6);
    out += whole;
    out += u'.';
    out += decimals.left(5);
    if (!decimals.isEmpty())
        for (qsizetype i = decimals.size(); i < 5; ++i)
            out += u'0';
    return out;
}

bool IsValidLatLon(const QString &lat, const QString &lon)
{
    qint32 la = 0, lo = 0;
    return ReadInt32Text(lat, &la) && ReadInt32Text(lon, &lo) && la >= -kMaxLat && la <= kMaxLat &&
           lo >= -kMaxLon && lo <= kMaxLon;
}

namespace {

// The usual coordinate of a point line, an optional "-" and at most 15 ASCII
// digits, read without the locale-aware number reading (which costs far more
// than the rest of reading a point); false for any other text. Such a number
// is exact as a double, so it compares as toDouble's value would.
bool ReadPlainInteger(QStringView text, qint64 *value)
{
    // Fifteen digits stay far below the 64-bit limit, so the sum in the loop cannot overflow.
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    qint64 v = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = negative ? -v : v;
    return true;
}

} // namespace

// This is not the opposite of IsValidLatLon: a text that is no number at all is not off the earth
// here, whereas "nan", as Google2TomTomChecked returns it, is. One coordinate beyond its bound is
// enough.
bool IsOffTheEarth(QStringView lat, QStringView lon)
{
    const auto beyond = [](QStringView text, qint32 bound) {
        if (qint64 plain = 0; ReadPlainInteger(text, &plain))
            return plain < -bound || plain > bound;
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok && !(std::isfinite(v) && v >= -bound && v <= bound);
    };
    return beyond(lat, kMaxLat) || beyond(lon, kMaxLon);
}

// Brings a longitude back by whole turns: 19000000 (190 degrees) becomes -17000000. Texts already
// in range, or not readable as an integer, come back unchanged.
QString WrappedLongitude(const QString &lon)
{
    qint32 value = 0;
    if (!ReadInt32Text(lon, &value) || (value >= -kMaxLon && value <= kMaxLon))
        return lon;
    constexpr qint64 kTurn = 2 * qint64(kMaxLon);
    // The sum is taken in 64 bits because a value near the 32-bit end would overflow. The
    // remainder keeps the sign of the dividend, hence the correction: -19000000 leaves -1000000,
    // then 35000000, and ends as 17000000.
    qint64 wrapped = (qint64(value) + kMaxLon) % kTurn;
    if (wrapped < 0)
        wrapped += kTurn;
    return QString::number(wrapped - kMaxLon);
}

bool IsValidGarminLatLon(const QString &lat, const QString &lon)
{
    if (lat.size() < 4 || lon.size() < 4)
        return false;
    // 180 / 2,147,483,000 degree a unit, as the devices count it.
    const auto toInteger = [](const QString &t) {
        return std::trunc(double(CharToInt(t)) * 8.381905700766898e-08 * 100000);
    };
    const double la = toInteger(lat), lo = toInteger(lon);
    return la >= -kMaxLat && la <= kMaxLat && lo >= -kMaxLon && lo <= kMaxLon;
}

bool IsThisAValidPoint(const QString &lat, const QString &lon)
{
    const QString la = lat.contains(u'.') ? lat : TomTom2Google(lat);
    const QString lo = lon.contains(u'.') ? lon : TomTom2Google(lon);
    qint32 latWhole, latDecimals, lonWhole, lonDecimals;
    DegreeParts(la, &latWhole, &latDecimals);
    DegreeParts(lo, &lonWhole, &lonDecimals);
    return WithinBound(latWhole, latDecimals, 90) && WithinBound(lonWhole, lonDecimals, 180);
}

// Reads an optional sign, digits and at most one dot, without exponent or blanks. With limit 90,
// "52.12345" gives 521234, as decimals after the fourth are cut. The result is written only on
// success, and a null pointer asks for the check alone.
bool ReadPlainDecimal(QStringView text, int limit, qint64 *tenThousandths)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 whole = 0;
    int digits = 0, decimals = 0, fraction = 0;
    bool dot = false, beyond = false; // beyond: a non-zero decimal after the fourth
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !dot) {
            dot = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        ++digits;
        if (!dot) {
            whole = whole * 10 + (c - u'0');
            // Leaving at the first excess keeps `whole` small, so a long row of digits cannot
            // overflow it.
            if (whole > limit)
                return false;
        } else if (decimals < 4) {
            fraction = fraction * 10 + (c - u'0');
            ++decimals;
        } else if (c != u'0') {
            beyond = true;
        }
    }
    // At the limit, decimals must all be zero, including those that were cut: "90.0000" passes,
    // but "90.00001" fails through `beyond`. The digit count refuses "" and ".".
    if (digits == 0 || (whole == limit && (fraction > 0 || beyond)))
        return false;
    // Scales a short fraction to four places: "52.1" has fraction 1, which becomes 1000 and gives
    // 521000.
    for (; decimals < 4; ++decimals)
        fraction *= 10;
    if (tenThousandths) {
        const qint64 v = whole * 10000 + fraction;
        *tenThousandths = negative ? -v : v;
    }
    return true;
}

// Checks the form only, with no range; a second dot falls through to the refusal, and at least one
// digit is required.
bool IsPlainDecimal(QStringView text)
{
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.sliced(1);
    bool dot = false, digit = false;
    for (const QChar c : text) {
        if (c == u'.' && !dot)
            dot = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            return false;
    }
    return digit;
}

bool IsDecimalLatLon(const QString &lat, const QString &lon)
{
    return ReadPlainDecimal(lat, 90, nullptr) && ReadPlainDecimal(lon, 180, nullptr);
}

QString ConvertToDMS(const QString &text, int kind)
{
    qint32 v = 0;
    // The read needs no check of its own: Google2TomTom returns either "0" or a text it has
    // already read as a 32-bit integer.
    ReadInt32Text(Google2TomTom(text), &v);
    // The steps keep their order so the last digit of the seconds is reproducible.
    const double a = std::fabs(std::nearbyint(double(v) * 10));
    // `a` holds millionths of a degree without sign. "52.37" gives 52370000, so 52 degrees, then
    // 0.37 * 60 = 22.2, so 22 minutes, and the remaining 0.2 minute becomes 12 seconds.
    const double d = std::trunc(a / 1000000);
    const double m = std::trunc((a / 1000000 - d) * 60);
    const double f = std::trunc(((a / 1000000 - d) * 60 - m) * 100000);
    double s = f * 60 / 100000;
    s = std::nearbyint(s * 100) / 100;
    // A whole minute the floating point missed by a hair ("52.4" gives 23
    // minutes and 59.9994 seconds) rounds to 60 seconds: it is the next
    // minute, and 60 minutes the next degree.
    qint64 degrees = qint64(d), minutes = qint64(m);
    if (s >= 60) {
        s -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }

    QString out = QString::number(degrees);
    out += QStringView(u"\u00B0 ");
    out += QString::number(minutes);
    out += QLatin1String("' ");
    out += GeneralFloatText(s);
    out += u'"';
    // The sign shows only in the letter, and zero counts as north or east.
    if (kind == 0)
        out += QLatin1String(v >= 0 ? " N" : " S");
    else
        out += QLatin1String(v >= 0 ? " E" : " W");
    return out;
}

// Rewrites a typed pair with each hemisphere letter in front: "52° 7' N, 4° 30' E" becomes "N52 7
// E4 30". The halves keep their typed order. Whenever the text cannot be split, the original comes
// back, not the upper-cased copy.
QString ProperDMS(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    const QString s = HalveDoubleBlanks(TrimBlanks(upper));

    qsizetype latPos = -1, lonPos = -1;
    int letters = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!IsUpperAsciiLetter(c))
            continue;
        ++letters;
        if (latPos < 0 && (c == u'N' || c == u'S' || c == u'Z'))
            latPos = i;
        if (lonPos < 0 && (c == u'W' || c == u'E' || c == u'O'))
            lonPos = i;
    }
    // Exactly one letter of each group must be present; any further letter, as in a place name,
    // makes the text unsuitable.
    if (latPos < 0 || lonPos < 0 || letters != 2)
        return text;

    // A comma decides the split first. Otherwise a leading letter means the second half begins at
    // the other letter ("N52 7 E4 30"), and a trailing letter means the first half ends just after
    // the other one ("52 7 N 4 30 E").
    qsizetype cut = -1, skip = 0;
    const qsizetype comma = s.indexOf(u',');
    const qsizetype last = s.size() - 1;
    if (comma >= 0) {
        cut = comma;
        skip = 1;
    } else if (latPos == 0) {
        cut = lonPos;
    } else if (lonPos == 0) {
        cut = latPos;
    } else if (latPos == last) {
        cut = lonPos + 1;
    } else if (lonPos == last) {
        cut = latPos + 1;
    } else {
        return text;
    }
    QString left = TrimBlanks(QStringView(s).left(cut)).toString();
    QString right = TrimBlanks(QStringView(s).mid(cut + skip)).toString();
    // A half must hold its letter and something more, which also makes the access to its second
    // character below valid. "N52 7 4 30 E" ends here, as its second half is only "E".
    if (left.size() < 2 || right.size() < 2)
        return text;

    if (!IsUpperAsciiLetter(left[0])) {
        // "52 7 N" -> "N52 7 ": the hemisphere letter goes in front.
        for (QString *half : {&left, &right})
            *half = half->back() + half->chopped(1);
    } else {
        // Closes the gap after a leading letter, so "N 52 7" becomes "N52 7".
        for (QString *half : {&left, &right})
            if (half->at(1) == u' ')
                half->remove(1, 1);
    }
    return CleanDmsHalf(left) + u' ' + CleanDmsHalf(right);
}

namespace {

// Six decimals always produce a dot, so stripping zeros stops there and cannot eat whole digits:
// "100" goes through "100.000000" and "100." back to "100". A tiny negative value rounds to "-0",
// which is returned as "0".
QString QueryNumber(const QString &text)
{
    QString out = QString::number(text.toDouble(), 'f', 6);
    while (out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

} // namespace

// Splits at the first comma; a second one stays in the longitude and fails the check. Both outputs
// are written only after both parts have passed, so a refusal leaves them untouched.
bool ReadQueryPosition(const QString &position, QString *lat, QString *lng)
{
    const qsizetype comma = position.indexOf(u',');
    if (comma < 0)
        return false;
    const QString a = position.left(comma).trimmed();
    const QString b = position.mid(comma + 1).trimmed();
    if (!IsDecimalLatLon(a, b))
        return false;
    *lat = QueryNumber(a);
    *lng = QueryNumber(b);
    return true;
}
