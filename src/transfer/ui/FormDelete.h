#pragma once
// The delete dialog (TFormDelete, "Delete from TomTom"): the pages of
// DeleteFromNavigator with their help lines, lists that select several
// entries (Ctrl and Shift), and the Delete, Close and "Delete active route"
// buttons. Every list is drawn by DeleteListDelegate.

#include "DeleteFromNavigator.h"

#include <QDialog>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

// Draws an entry with its 16 x 16 icon at the left (at the right in a
// right-to-left layout) and its text wrapped beside it; a selected entry
// shows white text on blue, a darker blue while it has the focus.
class DeleteListDelegate : public QStyledItemDelegate
{
public:
    DeleteListDelegate(const QPixmap &icon, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static const QColor kSelected, kSelectedFocused;

private:
    QPixmap icon_;
};

// The three icons of the lists: 0 itinerary, 1 POI set, 2 favourite.
QPixmap DeleteListIcon(int which);

class TFormDelete : public QDialog
{
public:
    TFormDelete(DeleteFromNavigator &logic, QWidget *parent = nullptr);

    void Button1Click(); // Delete
    void Button2Click(); // Close
    void Button3Click(); // Delete active route

    // The visible list of a page (0 to 3), and the page a tab index shows.
    QListWidget *List(int page) const { return lists_[page]; }
    int CurrentPage() const;
    void ShowPage(int page);
    // Shows the entries of a page again.
    void Refill(int page);

    QTabWidget *PageControl1;
    QPushButton *Button1, *Button2, *Button3;

private:
    DeleteFromNavigator &logic_;
    std::array<QListWidget *, DeleteFromNavigator::kPages> lists_{};
    std::array<std::array<QLabel *, 4>, DeleteFromNavigator::kPages> labels_{};
};

// Delete from the navigator: finds the device, fills the dialog and shows it
// modally (through the dialog seam). senderName is the menu item's name.
void M_TomTom_DeleteClick(FormVexaState &state, Services &services, const QString &senderName);
