#pragma once
// Widths of list columns and of a check list's scroll range, so that texts
// show in full.

#include <QStringList>

class QFontMetrics;
class QListWidget;
class QTreeView;

// The width for the one column of a list: the list's width less 6 pixels,
// less a vertical scroll bar too when more items are held than fit on one
// page.
int FirstColumnWidth(int listWidth, int itemCount, int countPerPage, int scrollBarWidth);

// The horizontal scroll range of a check list: its widest text plus 100
// pixels (100 for an empty list).
int HorizontalScrollExtent(const QStringList &texts, const QFontMetrics &metrics);

// Fits the first column of a visible list view to its width; nothing for an
// invisible one.
void ListViewBreedte(QTreeView *listView);

// Lets a check list scroll horizontally over its widest text plus 100 pixels.
void HorizontalScrollBar(QListWidget *checkListBox);

// Widens the list's window (not beyond 90 % of its screen) so that the
// list's longest line shows whole without scrolling; a window already wide
// enough keeps its width.
void WidenToLongestLine(QListWidget *list);
