#pragma once
// The POI image of a Garmin POI file and the BMP files it travels in.
//
// A BMP here is uncompressed with a 40-byte information header; its rows
// stand bottom-up, each padded to a multiple of 4 bytes, and its palette
// holds blue, green, red, 0 a colour. The GPI bitmap record keeps the same
// pixel bytes but reads its rows top-down, so a picture stored upside down in
// a BMP comes out upright in the GPI; its palette is red, green, blue, 0, and
// at 4 bits a pixel the left pixel of a byte stands in the low half.
// QImage only loads pictures, turns them and reduces them to 256 colours.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>

class GarminBytes;

struct BmpImage
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    QByteArray palette; // 4 bytes a colour: blue, green, red, 0
    QByteArray pixels;  // the rows as the file holds them, bottom row first
};

// Bytes of one pixel row: width x bits per pixel rounded up to whole bytes,
// then to a multiple of 4.
qint64 BmpLineLength(qint64 width, int bitsPerPixel);
// A picture these files can hold: 1 to 32767 pixels each way and 1, 4, 8,
// 16, 24 or 32 bits a pixel.
bool ValidBitmapShape(qint64 width, qint64 height, int bitsPerPixel);
// Colours of the palette that belongs to the bits a pixel: 2, 16 or 256, none
// above 8 bits.
int PaletteColours(int bitsPerPixel);

// The BMP file of the parts; pixelsPerMetre goes into both resolutions.
QByteArray EncodeBmp(const BmpImage &bmp, int pixelsPerMetre);
// The parts of an uncompressed BMP file with bottom-up rows; nothing for
// anything else.
std::optional<BmpImage> DecodeBmp(QByteArrayView file);
// The picture with 8-bit indexed pixels (reduced to 256 colours when it has
// more) as a BMP's parts, its palette filled to 256 colours.
BmpImage Bmp8Bit(const QImage &picture);
// The same picture with its rows in the opposite order (turned upside down).
BmpImage RowsReversed(const BmpImage &bmp);
// The picture of a BMP file; a null picture when it cannot be read.
QImage LoadBmp(const QByteArray &file);

// The GPI bitmap record (type 5, bitmap index 0) of a BMP's parts: its pixel
// bytes as they stand, its palette as red, green, blue, 0.
QByteArray CreateBMPbits(const BmpImage &bmp);
// The BMP's parts of the bitmap record that starts at record; nothing when
// the record does not lie within the bytes, its shape is not one a picture
// can have or its pixels do not fill the picture.
std::optional<BmpImage> BmpFromGpiBitmap(const GarminBytes &bytes, qsizetype record);
