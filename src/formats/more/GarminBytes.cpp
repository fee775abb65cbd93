/*
 * Converts between program values and the little-endian fields of Garmin files. On the writing
 * side, the record headers, localised texts and coordinates are all built on the two integer
 * appenders. On the reading side, GarminBytes checks or clips positions before slicing its view,
 * which does not own the bytes, so their buffer must outlive it.
 */
#include "GarminBytes.h"

#include "Ansi.h"

#include <cmath>
#include <cstring>
#include <limits>

void AppendInt16(QByteArray &out, qint64 value)
{
    // Masking keeps a negative value's two's complement: -2 is written as FE FF.
    const auto v = quint16(value & 0xFFFF);
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void AppendInt32(QByteArray &out, qint64 value)
{
    const auto v = quint32(value & 0xFFFFFFFF);
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xFF);
}

QByteArray RecordHeader(int type, qint64 length)
{
    QByteArray out;
    AppendInt16(out, type);
    AppendInt16(out, 0);
    AppendInt32(out, length);
    return out;
}

QByteArray RecordHeader(int type, qint64 length, qint64 mainLength)
{
    QByteArray out;
    AppendInt16(out, type);
    AppendInt16(out, 8);
    AppendInt32(out, length);
    AppendInt32(out, mainLength);
    return out;
}

QByteArray GarminText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int byte = CharToAnsi(c);
        out += char(byte < 0 || c.isSurrogate() ? 0xFF : byte);
    }
    return out;
}

QByteArray CreateNamebits(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    // The extra 4 covers "EN" and the int16 after it: "Shop" gives 8, "EN", 4, then its four
    // bytes.
    AppendInt32(out, text.size() + 4);
    out += "EN";
    AppendInt16(out, text.size());
    out += text;
    return out;
}

qint32 GarminUnits(const QString &pointLineValue)
{
    bool ok = false;
    const qint64 value = pointLineValue.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    // The default rounding mode rounds halves to even.
    const double units = std::nearbyint(double(value) / 100000.0 / kGarminUnit);
    // Clamped while still a double, because casting one beyond the qint32 range is undefined.
    // "450000" (4.5 degrees) becomes 53,687,075.
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(units, lowest, highest));
}

QByteArray GarminLatLonToChar(const QString &pointLineValue)
{
    QByteArray out;
    AppendInt32(out, GarminUnits(pointLineValue));
    return out;
}

QString GarminCharToLatLon(qint32 value)
{
    // Going through qint64 also drops the sign of a negative zero: -100 units give "0", not "-0".
    return QString::number(qint64(std::trunc(double(value) * kGarminUnit * 100000.0)));
}

QByteArrayView GarminBytes::Slice(qsizetype at, qint64 count) const
{
    if (!Has(at, count))
        return {};
    return m_bytes.sliced(at, count);
}

QByteArrayView GarminBytes::Span(qsizetype at, qsizetype end) const
{
    at = std::clamp<qsizetype>(at, 0, m_bytes.size());
    // The lower bound is the clipped start, so an end before it gives an empty view, never a
    // negative length.
    end = std::clamp<qsizetype>(end, at, m_bytes.size());
    return m_bytes.sliced(at, end - at);
}

qsizetype GarminBytes::Find(QByteArrayView needle, qsizetype from, qsizetype end) const
{
    if (end < 0 || end > m_bytes.size())
        end = m_bytes.size();
    if (from < 0)
        from = 0;
    if (from >= end)
        return -1;
    // Searching only the slice keeps a match from running past end; from is added back below.
    const qsizetype at = m_bytes.sliced(from, end - from).indexOf(needle);
    return at < 0 ? -1 : from + at;
}
