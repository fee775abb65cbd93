#pragma once
// Whether a picture shows anything: some pixel that is not fully transparent.

#include <QIcon>
#include <QImage>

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
