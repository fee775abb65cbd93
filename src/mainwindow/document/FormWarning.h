#pragma once
// The warning shown before route calculation ignores road works: it makes
// the route convenient but uses more of the map provider's paid quota, and
// skipping the calculation between two points is the cheaper way. The
// user's choice goes into the Tag of the document's lblWarning: 0 do not
// switch on (Return, Cancel or the window closed), 1 switch on, 2 switch on
// and do not warn again.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFormMaps;

// The result of OK: 0 without Continue, 1 Continue, 2 Continue with "Don't
// show this message again".
int RoadWorksWarningResult(bool continueChosen, bool dontShowAgain);

class TFormWarning : public QDialog
{
    Q_OBJECT
public:
    // The answer goes into target's lblWarning Tag.
    explicit TFormWarning(TFormMaps &target, QWidget *parent = nullptr);

    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();

    QLabel *Label1, *Label2, *Label3, *Label4, *Image2, *Image3;
    QRadioButton *RadioButton1, *RadioButton2;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;

private:
    TFormMaps &target_;
};

// Shows the warning modally through the dialog seam ("FormWarning"); the
// caller sets lblWarning's Tag to 0 first.
void ShowFormWarning(TFormMaps &target, QWidget *parent);
