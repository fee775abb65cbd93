#pragma once
// The e-mail preferences window ("E-mail preferences", TFormMailSettings):
// whether mails leave by the user's own mail program (Email/Program "1") or
// by the built-in sender ("4"). Cancel writes nothing.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TFormMailSettings : public QDialog
{
public:
    explicit TFormMailSettings(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QRadioButton *RadioButton1, *RadioButton4;
    QPushButton *Button1, *Button2;

    // OK: stores the choice and closes.
    void Button1Click();
};
