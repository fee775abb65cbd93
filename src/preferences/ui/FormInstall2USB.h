#pragma once
// The window "Install Vexa to USB" (TFormInstall2USB): the removable drives
// the main window handed over, the layout box (the stick's own platform,
// shown but never used: its launchers run only Windows programs), "Transfer
// current preferences too", a progress bar, OK and Cancel. OK installs a
// plain folder (PortableInstall.h) and tells how it went.

#include "PortableInstall.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class Services;

class TFormInstall2USB : public QDialog
{
public:
    TFormInstall2USB(Services &services, StorageProvider &storage, PortableSources sources,
                     const QStringList &drives, QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // the stick's platform (disabled)
    QCheckBox *CheckBox2 = nullptr; // transfer the preferences
    QLabel *LabelPlatform = nullptr; // why a platform's stick gets the plain folder
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    // A drive was chosen: its platform is looked at.
    void ListBox1Click();
    // OK: installs on the chosen drive.
    void Button1Click();
    // Escape and the window's close button wait while files are copied.
    void reject() override;

private:
    bool busy_ = false;
    Services &services_;
    StorageProvider &storage_;
    PortableSources sources_;
};
