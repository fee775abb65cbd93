#include "ListWidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QScreen>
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

void WidenToLongestLine(QListWidget *list)
{
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    // The text, the list's frame, a vertical scroll bar and the item's own
    // margins.
    int wanted = widest + 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    QWidget *window = list->window();
    if (const QScreen *screen = window->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    list->setMinimumWidth(std::max(list->minimumWidth(), wanted));
    if (QLayout *layout = window->layout())
        layout->activate();
    const int width = std::max(window->width(), window->minimumSizeHint().width());
    if (width != window->width())
        window->resize(width, window->height());
}
