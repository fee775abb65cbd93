#pragma once
// Pictures in tests: whether one shows anything, and the bytes of a plain one.

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QImage>

// Whether a picture shows anything: some pixel that is not fully transparent.
inline bool ShowsSomething(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

inline bool ShowsSomething(const QIcon &icon)
{
    return ShowsSomething(icon.pixmap(16, 16).toImage());
}

// A red BMP picture of that size, as an icon file holds it.
inline QByteArray Bmp(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}
