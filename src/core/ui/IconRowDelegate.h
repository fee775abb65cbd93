#pragma once
// The rows of the program's owner-drawn lists: a 16 x 16 icon at the left
// (at the right in a right-to-left layout) and the text wrapped beside it;
// a row is as tall as its wrapped text plus 4 pixels, at least the icon's
// height plus 2. A selected row shows white text on blue, a darker blue
// while the list has the focus.

#include <QPixmap>
#include <QStyledItemDelegate>

class IconRowDelegate : public QStyledItemDelegate
{
public:
    IconRowDelegate(const QPixmap &icon, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static const QColor kSelected, kSelectedFocused;

private:
    QPixmap icon_;
};

class QListWidget;

// Lets the list draw its rows through an IconRowDelegate with the icon:
// rows of their own heights, wrapped anew when the list's width changes.
void UseIconRows(QListWidget *list, const QPixmap &icon);

// The 16 x 16 icons of the lists of a navigator's files: 0 itinerary (a
// flag), 1 POI set (a pin), 2 favourite (a star).
QPixmap DeviceFileIcon(int which);
