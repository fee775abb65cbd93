#pragma once
// Three small device dialogs: the learned device lists (TFormDeviceSelect2),
// the device family switch (TFormSwitch) and the Garmin app option
// (TFormGarminDrive). Each is shown through the dialog seam and answers
// through the settings or the main-window state.

#include "DeviceDialogLanguage.h"

#include <QDialog>
#include <QString>

struct FormVexaState;
class Services;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The e-mail address test of the Garmin app dialog (already trimmed): its
// first "@" at the second position or later, a "." behind it, and more than
// one character after the first "." behind the "@".
bool GarminAppAddressOk(const QString &address);

class TFormDeviceSelect2 : public QDialog
{
public:
    TFormDeviceSelect2(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QListWidget *ListBox1, *ListBox2, *ListBox3, *ListBox4;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
    QPushButton *Button1, *Button2;
    int Totaal = 0; // names in the four lists when the dialog opened

    void Button1Click();                    // OK: stores and closes
    void DeleteSelected(QListWidget *list); // the Delete key
    void Move(QListWidget *from, QListWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *makeList(const char *name);
    FormVexaState &state_;
    Services &services_;
    DeviceDialogLanguage language_;
};

class TFormSwitch : public QDialog
{
public:
    // mainMinimised: centred on the desktop rather than on the main window.
    TFormSwitch(FormVexaState &state, bool mainMinimised, QWidget *parent = nullptr);

    QLabel *Label1;
    QListWidget *ListBox1;
    QPushButton *Button1, *Button2;

    void ListBox1Click();
    void Button1Click();

private:
    FormVexaState &state_;
};

class TFormGarminDrive : public QDialog
{
public:
    TFormGarminDrive(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QCheckBox *CheckBox1;
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2, *Button3;

    void CheckBox1Click();
    void Button1Click();
    void Button3Click();

private:
    FormVexaState &state_;
    Services &services_;
    DeviceDialogLanguage language_;
};
