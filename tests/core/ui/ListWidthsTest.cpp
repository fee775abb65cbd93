/*
 * Checks the width of a list's first column and the range of its horizontal scroll bar, first as
 * arithmetic on given numbers, then on real widgets, where the style and the font decide the
 * sizes.
 */
#include "ListWidths.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(ListWidths, FirstColumnWidth)
{
    const struct
    {
        // The result is the width less 6, and less the bar too once count exceeds perPage: 13
        // entries at 12 a page give 300 - 6 - 17 = 277.
        int width, count, perPage, expected;
    } cases[] = {
        {300, 0, 0, 294},   // empty list
        {300, 10, 12, 294}, // room to spare
        {300, 12, 12, 294}, // exactly one page: no room for a scroll bar
        {300, 13, 12, 277}, // one more: less a scroll bar of 17
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstColumnWidth(c.width, c.count, c.perPage, 17), c.expected) << c.count;
}

TEST(ListWidths, ListViewBreedteOnARealList)
{
    QTreeWidget list;
    list.setHeaderHidden(true);
    list.setColumnCount(1);
    list.resize(300, 200);
    for (int i = 0; i < 3; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString("row %1").arg(i)}));
    const int before = list.columnWidth(0);
    ListViewBreedte(&list);
    EXPECT_EQ(list.columnWidth(0), before) << "an invisible list is left alone";

    list.show();
    ListViewBreedte(&list);
    EXPECT_EQ(list.columnWidth(0), 294);

    // 103 rows cannot fit in 200 pixels of height, so the column gives up the width of the style's
    // own bar, not the 17 used above.
    for (int i = 0; i < 100; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"more"}));
    ListViewBreedte(&list);
    EXPECT_EQ(list.columnWidth(0),
              294 - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list));
}

TEST(ListWidths, HorizontalScrollBar)
{
    QListWidget box;
    const QFontMetrics metrics(box.font());
    EXPECT_EQ(HorizontalScrollExtent({}, metrics), 100);
    const QString wide = "A rather long entry that does not fit in the box";
    EXPECT_EQ(HorizontalScrollExtent({"short", wide}, metrics), metrics.horizontalAdvance(wide) + 100);

    box.resize(120, 100);
    for (const QString &text : {QString("short"), wide}) {
        auto *item = new QListWidgetItem(text, &box);
        item->setCheckState(Qt::Unchecked);
    }
    box.show();
    HorizontalScrollBar(&box);
    // Item views put off their layout; pending events must run before the range is read.
    QApplication::processEvents();
    const int extent = metrics.horizontalAdvance(wide) + 100;
    // The bar's maximum plus the visible width is the full width that can be scrolled over.
    EXPECT_GE(box.horizontalScrollBar()->maximum() + box.viewport()->width(), extent)
        << "the box scrolls over the widest text and 100 pixels";
}

} // namespace
