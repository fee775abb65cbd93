#include "PoiIconCopies.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include "SafeFile.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

QImage ReadPoiBitmap(const QString &file)
{
    // A bitmap larger than this is taken for a damaged file.
    constexpr qint64 kMaxIconPixels = 4096 * 4096;
    // The bytes as any file beside a POI file is read (an ordinary file that
    // gives what its size says): four bytes a pixel at most, and a header.
    QByteArray bytes;
    if (platform::ReadWholeFile(file, &bytes, kMaxIconPixels * 4 + 65536) != platform::ReadResult::Read)
        return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxIconPixels)
        return QImage();
    return reader.read();
}

bool PoiIconFitsDisplay(const QImage &picture)
{
    return picture.width() <= PoiIconShownSize && picture.height() <= PoiIconShownSize;
}

QImage PoiIcon24Bit(const QImage &picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_RGB888 || picture.depth() <= 8)
        return picture;
    // Bitmap files of 24 bits keep the colours exactly; the alpha channel of
    // a 32-bit picture has no place in them.
    return picture.convertToFormat(QImage::Format_RGB888);
}

QImage PoiIconUpsideDown8Bit(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    // An icon of up to 256 colours keeps them exactly (no dithering).
    return picture.mirrored(false, true)
        .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

void SetPoiGarminCopies(TFormMaps &form, const QImage &loaded)
{
    form.ImgGPI1.Picture = PoiIconUpsideDown8Bit(loaded);
    form.ImgGPI2.Picture = loaded;
}

void FillPoiImageList(FormVexaState &FormVexa, const QImage &icon)
{
    FormVexa.ImageList3 = QList<QImage>(4, icon);
}

void SetPoiIconCopies(FormVexaState &FormVexa, TFormMaps &form, const QImage &icon)
{
    form.ImagePOIreal.Picture = icon;
    form.ImagePOI.Picture = icon;
    SetPoiGarminCopies(form, icon);
    FillPoiImageList(FormVexa, icon);
}

QImage DefaultPoiPicture()
{
    // A blue disc with a white ring and a white dot, drawn pixel by pixel:
    // no font or painter needed, the same on every system.
    constexpr int kSide = 22;
    QImage picture(kSide, kSide, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(PoiIconTransparentColour));
    const double centre = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            if (d <= 3.0 || (d > 8.0 && d <= 10.5))
                picture.setPixelColor(x, y, Qt::white);
            else if (d <= 8.0)
                picture.setPixelColor(x, y, QColor(0, 70, 170));
        }
    }
    return picture;
}

QImage PoiIconShown(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (line[x] == PoiIconTransparentColour)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return shown;
}

QByteArray PoiIconFileBytes(const QString &besideFile, const QImage &picture)
{
    if (!besideFile.isEmpty() && QFileInfo(besideFile).isFile()) {
        QByteArray bytes;
        if (platform::ReadWholeFile(besideFile, &bytes) == platform::ReadResult::Read)
            return bytes;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return {};
    return bytes;
}
