/*
 * Draws list rows as a small icon beside word-wrapped text, and paints the 16 by 16 icons for such
 * rows. The delegate works in two steps that must agree: sizeHint measures the wrapped text to
 * give the row its height, then paint draws into that rectangle. Both set aside the icon's width
 * plus 4 pixels and take their flags from RowAlignment, so a change to one needs the same change
 * in the other.
 */
#include "IconRowDelegate.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The flags of a row's text in the list's reading order.
int RowAlignment(Qt::LayoutDirection direction)
{
    return Qt::TextWordWrap | Qt::AlignTop | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace

const QColor IconRowDelegate::kSelected(107, 166, 231);
const QColor IconRowDelegate::kSelectedFocused(11, 80, 196);

IconRowDelegate::IconRowDelegate(const QPixmap &icon, QObject *parent)
    : QStyledItemDelegate(parent), icon_(icon)
{
}

void IconRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    // The view's painter goes on to other rows, so the font, pen and direction set here are undone
    // by the restore at the end.
    painter->save();
    QColor text = option.palette.color(QPalette::Text);
    if (selected) {
        painter->fillRect(rect, focused ? kSelectedFocused : kSelected);
        text = Qt::white;
    } else {
        painter->fillRect(rect, option.palette.color(QPalette::Base));
    }
    const int reserve = icon_.width() + 4;
    const QRect textRect = rtl ? rect.adjusted(0, 0, -reserve, 0) : rect.adjusted(reserve, 0, 0, 0);
    painter->setFont(option.font);
    painter->setPen(text);
    painter->setLayoutDirection(option.direction);
    painter->drawText(textRect, RowAlignment(option.direction), index.data(Qt::DisplayRole).toString());
    // QRect::right() is left + width - 1, hence the + 1: in a row from 0, 100 wide, a 16 pixel
    // icon starts at 82 and leaves 2 pixels free at the edge.
    const int x = rtl ? rect.right() + 1 - icon_.width() - 2 : rect.left() + 2;
    painter->drawPixmap(x, rect.top() + 1, icon_);
    painter->restore();
}

QSize IconRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // At least 1, so that a viewport narrower than the icon still gives a valid width to wrap in.
    const int textWidth = qMax(1, width - (icon_.width() + 4));
    const QRect bounds =
        option.fontMetrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), RowAlignment(option.direction),
                                        index.data(Qt::DisplayRole).toString());
    // The taller of text and icon decides: with a 16 pixel icon no row is lower than 18.
    return QSize(width, qMax(bounds.height() + 4, icon_.height() + 2));
}

void UseIconRows(QListWidget *list, const QPixmap &icon)
{
    list->setWordWrap(true);
    list->setUniformItemSizes(false);
    // Lays the rows out again when the list is resized, since their heights depend on the
    // viewport's width.
    list->setResizeMode(QListView::Adjust);
    list->setItemDelegate(new IconRowDelegate(icon, list));
}

// Any value other than 0 and 1 gives the star.
QPixmap DeviceFileIcon(int which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) { // itinerary: a flag on its pole
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.drawLine(QPointF(3.5, 1), QPointF(3.5, 15));
        p.fillRect(QRectF(4, 2, 10, 7), QColor(0, 140, 60));
    } else if (which == 1) { // POI set: a pin
        QPainterPath pin;
        pin.moveTo(8, 15);
        pin.cubicTo(2, 8, 2, 1, 8, 1);
        pin.cubicTo(14, 1, 14, 8, 8, 15);
        p.fillPath(pin, QColor(200, 40, 40));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(8, 6), 2.2, 2.2);
    } else { // favourite: a star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 3.0 : 7.5;
            // Steps of 36 degrees from straight up, as y grows downwards: point 0 is (8, 1), and
            // odd points lie on the inner radius.
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(250, 200, 30));
        p.drawPolygon(star);
    }
    return pixmap;
}
