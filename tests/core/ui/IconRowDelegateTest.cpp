// The rows of the owner-drawn lists: selection colours, the icon's side in
// either reading order, and rows as tall as their wrapped text.
#include "IconRowDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

TEST(IconRowDelegateTest, DrawsSelectionColoursAndMirrorsForRightToLeft)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem("Ab"));
    model.appendRow(new QStandardItem("A long itinerary name that wraps over several lines of the list"));
    model.appendRow(new QStandardItem(""));
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    IconRowDelegate delegate(icon);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 40);
    option.palette.setColor(QPalette::Base, Qt::white);
    option.fontMetrics = QFontMetrics(option.font);

    struct Case
    {
        QStyle::State state;
        Qt::LayoutDirection direction;
        QColor fill;
        QPoint icon;  // inside the icon
        QPoint other; // where the other reading order has its icon
    } cases[] = {
        {QStyle::State_Selected, Qt::LeftToRight, IconRowDelegate::kSelected, {8, 5}, {188, 5}},
        {QStyle::State_Selected | QStyle::State_HasFocus,
         Qt::RightToLeft,
         IconRowDelegate::kSelectedFocused,
         {188, 5},
         {8, 5}},
    };
    for (const Case &c : cases) {
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        option.state = c.state;
        option.direction = c.direction;
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        EXPECT_EQ(QColor(image.pixel(199, 39)), c.fill);
        EXPECT_NE(QColor(image.pixel(c.icon)), c.fill) << "the icon";
        EXPECT_EQ(QColor(image.pixel(c.other)), c.fill);
    }
    // Wrapped text is taller than one line; an empty one keeps the icon's height + 2.
    option.direction = Qt::LeftToRight;
    EXPECT_GT(delegate.sizeHint(option, model.index(1, 0)).height(), option.fontMetrics.height() + 4);
    EXPECT_GE(delegate.sizeHint(option, model.index(2, 0)).height(), 18);
}

} // namespace
