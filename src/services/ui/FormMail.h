#pragma once
// The mail dialog ("Email", TFormMail) of the send-by-mail and phone
// commands: to whom the current document goes (the makers or others), in
// which form (the navigator's format, a Google Earth file or the program's
// own format, optionally marked read-only) and, in phone mode, the phone's
// mail address. OK leaves the choices in the main window's state:
//   Email.Caption  "1" the makers, "2" others (empty: cancelled)
//   Email.Tag      1 the navigator's format, 2 Google Earth, 3 own format
//   lblReadOnly.Tag 1 when the file is to be marked read-only
//   MailToFriends  the address list (also Email/Addresses)
// and in phone mode (lbliPhone.Tag -1 on entry) lbliPhone.Tag 2 (the
// Navigon app) and lbliPhone.Caption the phone's address (also
// Main/iPhoneEmail and Main/iPhoneKind).

#include <QDialog>

struct FormVexaState;
class Services;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormMail : public QDialog
{
public:
    TFormMail(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QGroupBox *PanelRecipient, *PanelFormat, *GroupBox1, *PaneliPhone;
    QRadioButton *RadioButton1, *RadioButton2;                // the makers, others
    QRadioButton *RadioButton3, *RadioButton4, *RadioButton5; // device, Google Earth, own format
    QRadioButton *RadioButton6, *RadioButton7;                // the phone apps
    QCheckBox *CheckBox1;
    QLineEdit *Edit1, *Edit2;
    QLabel *Label1, *Label2, *lbl1, *lbl2, *lbl3;
    QPushButton *Button1, *Button2;
    QToolButton *Button3;

    // The choice rules, run whenever a choice changes.
    void ChoiceClick();
    void Button1Click();
    void Button3Click();

private:
    bool phoneMode() const;

    FormVexaState &state_;
    Services &services_;
};

// The own-format caption made from a device-format caption: the device word
// becomes the product name and the hot key moves one character to the
// right, so it differs from the device-format choice's.
QString OwnFormatCaption(const QString &deviceCaption);
