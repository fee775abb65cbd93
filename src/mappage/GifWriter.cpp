/*
 * Encodes an image as a GIF in memory with giflib and hands the finished bytes to the atomic file
 * writer, so a failed encoding leaves the target file alone. A first pass over the pixels collects
 * an exact palette or gives up for the colour cube; the second pass turns pixels into palette
 * indexes by the same choice. A transparent colour holds index 0 in both cases.
 */
#include "GifWriter.h"

#include "SafeFile.h"

#include <QHash>

#include <gif_lib.h>

#include <vector>

namespace {

// Rounds a channel to the nearest of the cube's six levels: 100 gives (500 + 127) / 255 = 2, which
// the palette stores as 102.
int CubeLevel(int channel)
{
    return (channel * 5 + 127) / 255;
}

// giflib's output callback; a result other than length would count as a write error.
int AppendBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

} // namespace

bool WriteGif(const QImage &source, const QString &fileName, std::optional<QRgb> transparent, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (source.isNull())
        return fail("empty image");
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const QRgb clear = transparent ? (*transparent | 0xFF000000u) : 0;

    // Exact palette when the colours fit, the colour cube otherwise.
    QList<QRgb> palette;
    QHash<QRgb, int> index;
    bool exact = true;
    if (transparent) {
        index.insert(clear, 0);
        palette << clear;
    }
    for (int y = 0; y < height && exact; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (index.contains(line[x]))
                continue;
            // The 257th distinct colour ends the exact attempt: break leaves the row, and the
            // cleared flag ends the outer loop.
            if (palette.size() == 256) {
                exact = false;
                break;
            }
            index.insert(line[x], int(palette.size()));
            palette << line[x];
        }
    }
    int cubeStart = 0;
    if (!exact) {
        palette.clear();
        if (transparent)
            palette << clear;
        cubeStart = int(palette.size());
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette << qRgb(r * 51, g * 51, b * 51);
    }
    // A GIF colour table has a power of two entries: 5 colours take 8, the cube with a transparent
    // entry (217) takes 256. The spare entries stay black.
    int mapSize = 2;
    while (mapSize < palette.size())
        mapSize *= 2;
    std::vector<GifColorType> colours(size_t(mapSize), GifColorType{0, 0, 0});
    for (int i = 0; i < palette.size(); ++i)
        colours[size_t(i)] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                                          GifByteType(qBlue(palette[i]))};

    QByteArray bytes;
    int code = 0;
    GifFileType *gif = EGifOpen(&bytes, AppendBytes, &code);
    if (!gif)
        return fail(QString::fromUtf8(GifErrorString(code)));
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = GifMakeMapObject(mapSize, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    if (ok && transparent) {
        // The last member names the transparent index, 0. The block applies to the image that
        // follows it, so it goes out before the image descriptor.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, 0};
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&gcb, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height && ok; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The cube index counts blue fastest: pure red with a transparent entry present is 1 +
            // 5 * 36 = 181.
            if (transparent && line[x] == clear)
                row[size_t(x)] = 0;
            else if (exact)
                row[size_t(x)] = GifPixelType(index.value(line[x]));
            else
                row[size_t(x)] = GifPixelType(cubeStart + CubeLevel(qRed(line[x])) * 36 +
                                              CubeLevel(qGreen(line[x])) * 6 + CubeLevel(qBlue(line[x])));
        }
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    if (map)
        GifFreeMapObject(map);
    // Closing comes first in the condition so that it also runs after a failure; it writes the
    // trailer and releases the encoder.
    if (EGifCloseFile(gif, &code) != GIF_OK || !ok)
        return fail(QString("%1: GIF encoding failed").arg(fileName));

    QString why;
    if (!platform::WriteFileAtomically(fileName, bytes, platform::NewFile::Document, &why))
        return fail(QString("%1: %2").arg(fileName, why));
    return true;
}
