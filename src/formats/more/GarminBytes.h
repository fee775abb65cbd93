#pragma once
// The building blocks of Garmin's binary POI files: little-endian fields,
// record frames, localised texts and coordinates. Reading goes through
// GarminBytes, which checks every offset and length against the bytes it
// holds, so a crafted file can end a reading but never lead outside it.
//
// Record frame: int16 type, int16 flags, int32 length (the bytes after the
// header). Flags 8 adds an int32 main length (the record's own data; the rest
// of the length are nested records).
// Localised text: int32 n + 4, the language "EN", int16 n, n bytes of text
// in the file's code page (Windows-1252 or UTF-8).
// Coordinates: int32 in units of 180 / 2,147,483,000 degree.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <optional>

// Degrees per unit of a Garmin coordinate: 180 / 2,147,483,000 (not 2^31).
constexpr double kGarminUnit = 8.381905700766898e-08;

// --- Writing
void AppendInt16(QByteArray &out, qint64 value); // the low 16 bits
void AppendInt32(QByteArray &out, qint64 value); // the low 32 bits
// A record header: type, flags 0 and length; with a main length (flags 8)
// that field follows.
QByteArray RecordHeader(int type, qint64 length);
QByteArray RecordHeader(int type, qint64 length, qint64 mainLength);

// The text as Windows-1252 bytes, one a character; a character the code page
// cannot hold (a surrogate pair counts as one) becomes FF.
QByteArray GarminText(const QString &text);
// The bytes as a localised text with the one language "EN".
QByteArray CreateNamebits(const QByteArray &text);

// A point-line coordinate (whole 1e-5 degrees as text) in Garmin units:
// degrees / kGarminUnit rounded, halves to even. Out of range or not a number
// gives 0.
qint32 GarminUnits(const QString &pointLineValue);
// The same as the four bytes of the file.
QByteArray GarminLatLonToChar(const QString &pointLineValue);

// --- Reading
// Garmin units to a point-line coordinate text: value x kGarminUnit x 100000,
// cut toward zero.
QString GarminCharToLatLon(qint32 value);

class GarminBytes
{
public:
    explicit GarminBytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype size() const { return m_bytes.size(); }
    // Whether count bytes from at lie within the bytes.
    bool Has(qsizetype at, qint64 count) const
    {
        return at >= 0 && count >= 0 && at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    // Inline: the readers call them for every point.
    std::optional<qint32> Int32(qsizetype at) const
    {
        if (!Has(at, 4))
            return std::nullopt;
        return qFromLittleEndian<qint32>(m_bytes.data() + at);
    }
    std::optional<qint16> Int16(qsizetype at) const
    {
        if (!Has(at, 2))
            return std::nullopt;
        return qFromLittleEndian<qint16>(m_bytes.data() + at);
    }
    std::optional<quint8> Byte(qsizetype at) const
    {
        if (!Has(at, 1))
            return std::nullopt;
        return quint8(m_bytes[at]);
    }
    // count bytes from at; empty when they do not lie within.
    QByteArrayView Slice(qsizetype at, qint64 count) const;
    // The bytes from at up to end (both clipped to the bytes held).
    QByteArrayView Span(qsizetype at, qsizetype end) const;
    // The first occurrence of needle at or after from and wholly before end
    // (clipped to the bytes held); -1 when none.
    qsizetype Find(QByteArrayView needle, qsizetype from, qsizetype end = -1) const;
    QByteArrayView View() const { return m_bytes; }

private:
    QByteArrayView m_bytes;
};
