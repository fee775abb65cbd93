/*
 * Draws one small filled circle per point kind on the first request and serves the cached icons
 * afterwards. A colour's place in the table is the kind it stands for, so reordering the table
 * changes which kind gets which icon.
 */
#include "RouteIcons.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPixmap>

QIcon RouteIcon(int kind)
{
    static QList<QIcon> icons;
    if (icons.isEmpty()) {
        const QColor colours[] = {QColor(0x2a, 0x7a, 0xd5), QColor(0x90, 0x90, 0x90),
                                  QColor(0xd5, 0x2a, 0x2a), QColor(0x90, 0x60, 0x60),
                                  QColor(0x2a, 0x7a, 0xd5)};
        for (const QColor &colour : colours) {
            QPixmap picture(16, 16);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(colour);
            painter.setPen(colour.darker());
            painter.drawEllipse(3, 3, 10, 10);
            icons.append(QIcon(picture));
        }
    }
    // Kind 4 gives the fifth icon; -1 or 5 lies outside the list and gives an empty icon.
    return kind >= 0 && kind < icons.size() ? icons[kind] : QIcon();
}
