#pragma once
// The delete dialog (TFormDelete, "Delete from TomTom"): the pages of
// DeleteFromNavigator with their help lines, lists that select several
// entries (Ctrl and Shift), and the Delete, Close and "Delete active route"
// buttons. Every list draws its rows with an icon (IconRowDelegate).

#include "DeleteFromNavigator.h"

#include <QDialog>
#include <QPixmap>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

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
