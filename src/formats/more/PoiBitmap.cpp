/*
 * Converts a small picture between a QImage, the parts of a BMP file and a GPI bitmap record.
 * BmpImage is the common form: DecodeBmp, Bmp8Bit and BmpFromGpiBitmap fill one, and EncodeBmp and
 * CreateBMPbits write one out. The two record functions undo each other through the same palette
 * and nibble swaps. Neither changes the order of the rows, so a caller that needs them turned has
 * to call RowsReversed itself.
 */
#include "PoiBitmap.h"

#include "GarminBytes.h"

#include <QtEndian>

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kGpiPixelOffset = 44; // record header (8) and bitmap data fields (36)

// Blue-green-red to red-green-blue and back: the first and third bytes of
// every entry change places, the fourth becomes 0.
QByteArray SwapPaletteOrder(QByteArrayView palette)
{
    // Rounds down to whole entries, in step with the loop below: a palette of 10 bytes gives 8,
    // and the 2 left over are dropped.
    QByteArray out(palette.size() / 4 * 4, '\0');
    for (qsizetype i = 0; i + 3 < palette.size(); i += 4) {
        out[i] = palette[i + 2];
        out[i + 1] = palette[i + 1];
        out[i + 2] = palette[i];
    }
    return out;
}

// The palette of a picture of these bits a pixel: exactly its number of
// colours, missing ones black.
QByteArray FullPalette(QByteArray palette, int bitsPerPixel)
{
    // Cuts as well as fills: at 4 bits the result is 64 bytes, and above 8 bits it is empty
    // because PaletteColours is 0.
    palette.resize(qsizetype(PaletteColours(bitsPerPixel)) * 4, '\0');
    return palette;
}

// At 4 bits a pixel BMP files and GPI files order the two pixels of a byte
// the other way round.
QByteArray SwapNibbles(QByteArray pixels)
{
    // 0x1F becomes 0xF1, and a second pass restores it, so the same function serves writing and
    // reading the record.
    for (char &b : pixels)
        b = char(((quint8(b) & 0x0F) << 4) | (quint8(b) >> 4));
    return pixels;
}

} // namespace

qint64 BmpLineLength(qint64 width, int bitsPerPixel)
{
    // 3 pixels at 24 bits are 72 bits: (72 + 31) / 32 = 3 words, which is 12 bytes for 9 bytes of
    // colour.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

bool ValidBitmapShape(qint64 width, qint64 height, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // The lower bound on the height also refuses BMP files with a negative height, which marks
    // top-down rows. At the upper bounds line length times height passes the signed 32-bit range,
    // so such products must stay qint64.
    return width >= 1 && width <= 32767 && height >= 1 && height <= 32767;
}

int PaletteColours(int bitsPerPixel)
{
    return bitsPerPixel == 1 ? 2 : bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
}

QByteArray EncodeBmp(const BmpImage &bmp, int pixelsPerMetre)
{
    // With a full 8-bit palette this is 14 + 40 + 1024 = 1078. It follows the palette bytes really
    // present.
    const qint64 pixelOffset = kFileHeader + kInfoHeader + bmp.palette.size();
    QByteArray out;
    out.reserve(pixelOffset + bmp.pixels.size());
    out += "BM";
    AppendInt32(out, pixelOffset + bmp.pixels.size());
    AppendInt32(out, 0);
    AppendInt32(out, pixelOffset);
    AppendInt32(out, kInfoHeader);
    AppendInt32(out, bmp.width);
    AppendInt32(out, bmp.height);
    AppendInt16(out, 1);
    AppendInt16(out, bmp.bitsPerPixel);
    AppendInt32(out, 0); // no compression
    AppendInt32(out, bmp.pixels.size());
    AppendInt32(out, pixelsPerMetre);
    AppendInt32(out, pixelsPerMetre);
    // This count comes from the bits a pixel and not from the palette's length, so the two agree
    // only for a palette filled as Bmp8Bit and BmpFromGpiBitmap fill it.
    AppendInt32(out, PaletteColours(bmp.bitsPerPixel));
    AppendInt32(out, 0);
    out += bmp.palette;
    out += bmp.pixels;
    return out;
}

std::optional<BmpImage> DecodeBmp(QByteArrayView file)
{
    const GarminBytes bytes(file);
    if (!file.startsWith("BM"))
        return std::nullopt;
    const auto pixelOffset = bytes.Int32(10);
    const auto infoSize = bytes.Int32(14);
    const auto width = bytes.Int32(18);
    const auto height = bytes.Int32(22);
    const auto bits = bytes.Int16(28);
    const auto compression = bytes.Int32(30);
    // Each field must be present before it is used, so the empty checks stand first. An
    // information header longer than 40 bytes is accepted, and the palette is then looked for
    // after its real end.
    if (!pixelOffset || !infoSize || !width || !height || !bits || !compression || *infoSize < kInfoHeader ||
        *compression != 0 || !ValidBitmapShape(*width, *height, *bits))
        return std::nullopt;
    // Summed as qint64 because a header size near the 32-bit limit plus 14 would overflow an int.
    const qint64 paletteStart = qint64(kFileHeader) + *infoSize;
    if (*pixelOffset < paletteStart || !bytes.Has(*pixelOffset, 0))
        return std::nullopt;
    BmpImage bmp;
    bmp.width = *width;
    bmp.height = *height;
    bmp.bitsPerPixel = *bits;
    // Takes whatever lies between header and pixels, possibly nothing or more than the colours
    // need; CreateBMPbits brings it to the exact length later.
    bmp.palette = bytes.Span(paletteStart, *pixelOffset).toByteArray();
    bmp.pixels = bytes.Span(*pixelOffset, file.size()).toByteArray();
    // Only missing bytes are refused. Bytes behind the last row stay in pixels, so its size can
    // exceed line length times height.
    if (bmp.pixels.size() < BmpLineLength(bmp.width, bmp.bitsPerPixel) * bmp.height)
        return std::nullopt;
    return bmp;
}

BmpImage Bmp8Bit(const QImage &picture)
{
    // An icon of up to 256 colours keeps them exactly (no dithering).
    const QImage indexed =
        picture.format() == QImage::Format_Indexed8
            ? picture
            : picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    BmpImage bmp;
    bmp.width = indexed.width();
    bmp.height = indexed.height();
    bmp.bitsPerPixel = 8;
    QByteArray palette;
    // The pixels are indices into this table, so its order must be kept.
    for (const QRgb colour : indexed.colorTable()) {
        palette += char(qBlue(colour));
        palette += char(qGreen(colour));
        palette += char(qRed(colour));
        palette += '\0';
    }
    bmp.palette = FullPalette(palette.left(256 * 4), 8);
    const qint64 line = BmpLineLength(bmp.width, 8);
    for (int y = bmp.height - 1; y >= 0; --y) {
        QByteArray row(reinterpret_cast<const char *>(indexed.constScanLine(y)), bmp.width);
        // Copies only the width and pads with zeros itself: a row of 5 pixels becomes 8 bytes.
        row.resize(line, '\0');
        bmp.pixels += row;
    }
    return bmp;
}

BmpImage RowsReversed(const BmpImage &bmp)
{
    BmpImage out = bmp;
    const qint64 line = BmpLineLength(bmp.width, bmp.bitsPerPixel);
    // Returns the picture unchanged when its rows are incomplete, because sliced below must stay
    // within the pixels.
    if (line <= 0 || bmp.pixels.size() < line * bmp.height)
        return out;
    out.pixels.clear();
    out.pixels.reserve(line * bmp.height);
    for (qint64 y = bmp.height - 1; y >= 0; --y)
        out.pixels += QByteArrayView(bmp.pixels).sliced(y * line, line);
    return out;
}

QImage LoadBmp(const QByteArray &file)
{
    return QImage::fromData(file, "BMP");
}

QByteArray CreateBMPbits(const BmpImage &bmp)
{
    const int bits = bmp.bitsPerPixel;
    // Above 8 bits a pixel no palette is written, even when the BMP brought one along.
    const QByteArray palette =
        PaletteColours(bits) > 0 ? SwapPaletteOrder(FullPalette(bmp.palette, bits)) : QByteArray();
    const QByteArray pixels = bits == 4 ? SwapNibbles(bmp.pixels) : bmp.pixels;
    const qint64 pixelLength = pixels.size();
    // The length leaves out the 8-byte header. A 24 x 24 picture at 8 bits gives 36 + 576 + 1024 =
    // 1636.
    QByteArray out = RecordHeader(5, 36 + pixelLength + palette.size());
    AppendInt16(out, 0);
    AppendInt16(out, bmp.height);
    AppendInt16(out, bmp.width);
    AppendInt16(out, BmpLineLength(bmp.width, bits));
    AppendInt16(out, bits);
    AppendInt16(out, 0);
    AppendInt32(out, pixelLength);
    AppendInt32(out, kGpiPixelOffset);
    AppendInt32(out, bits < 8 ? 16 : bits == 8 ? 256 : 0);
    AppendInt32(out, 0x00FF00FF); // transparent: magenta
    AppendInt32(out, 1);
    // Offsets count from the start of the record, so in the 24 x 24 example the palette stands at
    // 44 + 576 = 620. 0 says there is none, and BmpFromGpiBitmap reads it that way.
    AppendInt32(out, palette.isEmpty() ? 0 : kGpiPixelOffset + pixelLength);
    out += pixels;
    out += palette;
    return out;
}

std::optional<BmpImage> BmpFromGpiBitmap(const GarminBytes &bytes, qsizetype record)
{
    const auto length = bytes.Int32(record + 4);
    // The stored length does not count the record header, hence the 8. The whole record must lie
    // within the bytes before a field is read.
    if (!length || !bytes.Has(record, qint64(*length) + 8))
        return std::nullopt;
    const qsizetype end = record + 8 + *length;
    const auto height = bytes.Int16(record + 10);
    const auto width = bytes.Int16(record + 12);
    const auto bits = bytes.Int16(record + 16);
    const auto pixelLength = bytes.Int32(record + 20);
    const auto pixelOffset = bytes.Int32(record + 24);
    const auto paletteOffset = bytes.Int32(record + 40);
    // The shape is checked before the line length is computed from it. A negative pixel length
    // fails the comparison with the needed bytes, and the qint64 sum keeps a large offset from
    // wrapping round.
    if (!height || !width || !bits || !pixelLength || !pixelOffset || !paletteOffset ||
        !ValidBitmapShape(*width, *height, *bits) || *pixelOffset < 0 || *paletteOffset < 0 ||
        *pixelLength < BmpLineLength(*width, *bits) * *height ||
        qint64(*pixelOffset) + *pixelLength > qint64(*length) + 8)
        return std::nullopt;
    BmpImage bmp;
    bmp.width = *width;
    bmp.height = *height;
    bmp.bitsPerPixel = *bits;
    bmp.pixels = bytes.Slice(record + *pixelOffset, *pixelLength).toByteArray();
    if (bmp.bitsPerPixel == 4)
        bmp.pixels = SwapNibbles(bmp.pixels);
    if (PaletteColours(bmp.bitsPerPixel) > 0) {
        const QByteArray palette =
            *paletteOffset == 0 ? QByteArray() : bytes.Span(record + *paletteOffset, end).toByteArray();
        // The palette bytes run to the end of the record, so they are cut or filled before the
        // swap; without a palette offset all colours are black.
        bmp.palette = SwapPaletteOrder(FullPalette(palette, bmp.bitsPerPixel));
    }
    return bmp;
}
