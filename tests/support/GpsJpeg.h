#pragma once
// Small real JPEG files with an EXIF segment that may carry a GPS position,
// made by the test: a minimal TIFF structure (TiffWriter) placed right after
// the JPEG's start marker (Jpeg).

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <optional>

struct Rational
{
    quint32 num, den;
};
using Triple = std::array<Rational, 3>;

// What the photo's GPS directory holds; an absent member is not written.
struct Gps
{
    std::optional<char> latRef;
    std::optional<Triple> lat;
    std::optional<char> lngRef;
    std::optional<Triple> lng;
};

// Writes a minimal TIFF structure as found in a JPEG's EXIF segment: the
// first directory points to a GPS directory (when gps is given) whose
// rationals follow it.
class TiffWriter
{
public:
    explicit TiffWriter(bool bigEndian) : big_(bigEndian) {}

    QByteArray build(const std::optional<Gps> &gps)
    {
        out_.clear();
        out_ += big_ ? "MM" : "II";
        u16(42);
        u32(8);
        // First directory: the GPS pointer, or an image width.
        u16(1);
        if (gps) {
            entry(0x8825, 4, 1, 26);
        } else {
            entry(0x0100, 4, 1, 16);
        }
        u32(0);
        if (gps)
            gpsDirectory(*gps);
        return out_;
    }

private:
    void gpsDirectory(const Gps &g)
    {
        const int count = int(g.latRef.has_value()) + int(g.lat.has_value()) + int(g.lngRef.has_value()) +
                          int(g.lng.has_value());
        quint32 data = 26 + 2 + 12 * count + 4;
        QByteArray rationals;
        u16(count);
        const auto ref = [&](quint16 tag, char c) {
            u16(tag);
            u16(2); // ASCII
            u32(2);
            out_ += c;
            out_ += QByteArray(3, '\0');
        };
        const auto triple = [&](quint16 tag, const Triple &t) {
            entry(tag, 5, 3, data);
            data += 24;
            for (const Rational &r : t) {
                rationals += word(r.num);
                rationals += word(r.den);
            }
        };
        if (g.latRef)
            ref(1, *g.latRef);
        if (g.lat)
            triple(2, *g.lat);
        if (g.lngRef)
            ref(3, *g.lngRef);
        if (g.lng)
            triple(4, *g.lng);
        u32(0);
        out_ += rationals;
    }
    void entry(quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    }
    QByteArray word(quint32 v) const
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[big_ ? 3 - i : i] = char((v >> (8 * i)) & 0xFF);
        return b;
    }
    void u16(quint16 v)
    {
        const char hi = char(v >> 8), lo = char(v & 0xFF);
        out_ += big_ ? hi : lo;
        out_ += big_ ? lo : hi;
    }
    void u32(quint32 v) { out_ += word(v); }

    bool big_;
    QByteArray out_;
};

// A small real JPEG with the EXIF segment placed right after its start marker.
inline QByteArray Jpeg(const QByteArray &tiff)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    if (tiff.isEmpty())
        return plain;
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    app1 += payload;
    return plain.left(2) + app1 + plain.mid(2);
}
