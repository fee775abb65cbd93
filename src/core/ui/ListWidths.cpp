#include "ListWidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

int FirstColumnWidth(int listWidth, int itemCount, int countPerPage, int scrollBarWidth)
{
    return listWidth - 6 - (itemCount > countPerPage ? scrollBarWidth : 0);
}

int HorizontalScrollExtent(const QStringList &texts, const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 100;
}

void ListViewBreedte(QTreeView *listView)
{
    if (!listView->isVisible())
        return;
    const QAbstractItemModel *model = listView->model();
    const int count = model ? model->rowCount(listView->rootIndex()) : 0;
    int perPage = count;
    if (count > 0) {
        // Whole rows that fit in the visible part of the list.
        const int rowHeight = std::max(1, listView->sizeHintForRow(0));
        perPage = listView->viewport()->height() / rowHeight;
    }
    // A stretching last section would undo the width when the first column
    // is also the last.
    if (listView->header()->count() == 1)
        listView->header()->setStretchLastSection(false);
    const int scrollBar = listView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, listView);
    listView->setColumnWidth(0, FirstColumnWidth(listView->width(), count, perPage, scrollBar));
}

void HorizontalScrollBar(QListWidget *checkListBox)
{
    QStringList texts;
    for (int i = 0; i < checkListBox->count(); ++i)
        texts.append(checkListBox->item(i)->text());
    const int extent = HorizontalScrollExtent(texts, QFontMetrics(checkListBox->font()));
    // A list view scrolls over its widest item, so every item is made as wide
    // as the extent.
    checkListBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < checkListBox->count(); ++i) {
        QListWidgetItem *item = checkListBox->item(i);
        item->setSizeHint(QSize(extent, checkListBox->sizeHintForRow(i)));
    }
    checkListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
