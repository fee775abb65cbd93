#pragma once
// The update offer (TFormUpdate, "Update available"): Yes downloads and
// installs the new version when the main window closes, No opens the
// download page, Cancel changes nothing. Shown modally.

#include <QDialog>

struct FormVexaState;
class Services;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormUpdate : public QDialog
{
public:
    TFormUpdate(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // Yes, download and install
    QRadioButton *RadioButton2 = nullptr; // No, just go to the download page
    QPushButton *Button1 = nullptr;       // OK
    QPushButton *Button2 = nullptr;       // Cancel

    void Button1Click();

private:
    FormVexaState &state_;
    Services &services_;
};
