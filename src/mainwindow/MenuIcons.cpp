#include "MenuIcons.h"

#include "Colours.h"

#include <stdexcept>

QString MenuTrackColourText(const QString &setting)
{
    return setting.toLower() == u"#ffffff" ? QStringLiteral("#fafafa") : setting;
}

QColor MenuTrackColour(const QString &colourText)
{
    try {
        const TColor value = WebColorToColor(colourText);
        if (value != clNone)
            return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    } catch (const std::invalid_argument &) {
    }
    return QColor(0, 0, 255);
}

QImage FilledPicture(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

QImage Desaturated(const QImage &picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return grey;
}

QIcon MenuIcon(const QPixmap &picture)
{
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(Desaturated(picture.toImage())), QIcon::Disabled);
    return icon;
}

QList<QIcon> BuildMenuImageList(const QList<QPixmap> &pictures)
{
    QList<QIcon> icons;
    icons.reserve(pictures.size());
    for (const QPixmap &picture : pictures)
        icons.append(picture.isNull() ? QIcon() : MenuIcon(picture));
    return icons;
}
