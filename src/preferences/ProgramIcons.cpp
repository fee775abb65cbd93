/*
 * Paints the icons with QPainter on transparent square images and stores the program icon as an
 * ICO file. Every coordinate is a fraction of the size, so one drawing serves all resolutions.
 */
#include "ProgramIcons.h"

#include "SafeFile.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage BlankIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, whatever the drawing leaves uncovered
    // would show them.
    image.fill(Qt::transparent);
    return image;
}

// A map pin in the colour.
QImage PinIcon(int size, const QColor &colour)
{
    QImage image = BlankIcon(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath pin;
    // Two mirrored curves run from the tip up to the top and back. At size 32 the tip lies at (16,
    // 30.4) and the top at (16, 1.6).
    pin.moveTo(s * 0.5, s * 0.95);
    pin.cubicTo(s * 0.15, s * 0.55, s * 0.15, s * 0.05, s * 0.5, s * 0.05);
    pin.cubicTo(s * 0.85, s * 0.05, s * 0.85, s * 0.55, s * 0.5, s * 0.95);
    painter.fillPath(pin, colour);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(s * 0.5, s * 0.36), s * 0.13, s * 0.13);
    return image;
}

} // namespace

QImage ProgramIcon(int size)
{
    QImage image = BlankIcon(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    // A route over three waypoints.
    const QPointF points[] = {{s * 0.22, s * 0.75}, {s * 0.45, s * 0.35}, {s * 0.78, s * 0.28}};
    // The line is never thinner than one pixel: size 32 gives 2.56, while size 8 would give 0.64
    // and is raised to 1.
    painter.setPen(QPen(Qt::white, qMax(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF &point : points)
        painter.drawEllipse(point, s * 0.09, s * 0.09);
    return image;
}

QImage FileTypeIcon(const QString &name, int size)
{
    if (name == QLatin1String("vexa-poi"))
        return PinIcon(size, QColor(220, 30, 30));
    if (name == QLatin1String("vexa-gpi"))
        return PinIcon(size, QColor(20, 140, 40));
    return ProgramIcon(size);
}

bool WriteProgramIconFile(const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failed encoding leaves the file at path
    // untouched.
    if (!ProgramIcon(32).save(&buffer, "ICO"))
        return false;
    return platform::WriteFileAtomically(path, bytes, platform::NewFile::Document, nullptr,
                                         platform::LinkAtTarget::Replace);
}
