#pragma once
// The tips browser (TFormVexaTips, "Vexa Tips"): the tips of a kind, or those
// within 10 km of a map position, listed by name; the chosen tip is shown on
// the current map at the zoom of the bar, and its information or booking
// page opens in the web browser (web addresses only).
//
// A search position walks on from kind to kind once, until a kind has tips
// in range; when none has, the first kind is listed (empty).

#include "Tips.h"

#include <QDialog>
#include <QStringList>

struct FormVexaState;
class Services;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

class TFormVexaTips : public QDialog
{
public:
    TFormVexaTips(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr;  // the kinds' display names (sorted)
    QStringList ComboBox2;           // display name + "_____" + kind, a kind each
    QListWidget *ListBox1 = nullptr; // the tips' names (sorted)
    QStringList ListBox2;            // the tip records, in the folder's order
    QScrollBar *ScrollBar1 = nullptr;
    QLabel *LabelZoom = nullptr;
    QLineEdit *EditRange = nullptr; // "1": the range filter; its tag 1 a pending walk
    int EditRangeTag = 0;
    QLabel *lblLocation = nullptr; // the search position "lat,lng"
    QWidget *Panel1 = nullptr;     // shows the search position (Label4)
    QLabel *Label4 = nullptr;
    QPushButton *ButtonBook = nullptr, *ButtonInfo = nullptr, *ButtonClose = nullptr;

    // The search at a map position: the position, its text for the user.
    void SearchAt(const QString &location, const QString &shown);

    void CategorieInlezen();
    void LijstInlezen(int index);
    // The selected tip on the map; fromList: the user clicked the list.
    void ChooseTip(bool fromList);
    void ScrollBar1Change();
    void BookClick();
    void InfoClick();
    void ListBox1DblClick();

private:
    // The record of the selected tip (the first record with its name);
    // false with none selected.
    bool SelectedTip(TipRecord *tip) const;
    void OpenLink(bool booking, bool onlyWeb);

    FormVexaState &state_;
    Services &services_;
    bool listing_ = false;
};
