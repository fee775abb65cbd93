#pragma once
// The rename dialog: asks for a point's new name and, for a POI, its
// telephone number. The caller fills it (Label2, Edit1, Edit2), hides the
// telephone row for route points and shows it modally; OK puts the answer
// into the caller's label (Tag 1, Caption the name, ">" and the number when
// one was given), Cancel and the close box leave that label as it was.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
struct StateLabel;

// The telephone field's filter: keeps the digits 0 to 9, blanks, "+" and "-"; *caret
// (a position in text) moves back one for each character removed before it.
QString FilterPhoneNumber(const QString &text, int *caret);

class TFormRename : public QDialog
{
public:
    TFormRename(StateLabel &answer, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // Without a telephone row: Image1, Label3 and Edit2 hidden, the buttons
    // 8 pixels below Edit1 and the window ending 8 pixels below them.
    void HidePhoneRow();

    void Button1Click();
    void Edit2Change();

private:
    StateLabel &answer_;
};
