#pragma once
// The busy sign of the commands that wait (CommandWait, ProcessMessages.h): a
// small window "FormWait" over the main window with the text "Busy..."
// (Strings/S87), a running bar and a Cancel button (FormLijstVraag/Button2;
// Escape presses it). It shows once a command has waited Options/BusySignMs
// milliseconds (default 500), so a short wait shows nothing, and it is modal
// to the application, so the menus, keys and buttons of the other windows wait
// with the command. Cancel ends the waits of every command that waits
// (CancelCommandWaits) and stays pressed until they have given up; a close
// asked by the window system counts as Cancel.

#include "ProcessMessages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class WaitSignWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WaitSignWindow(QWidget *parent = nullptr);

    QLabel *Label1;
    QProgressBar *ProgressBar1;
    QPushButton *Button1; // Cancel

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Cancel();
};

// The sign of the program: registered for its lifetime.
class WaitSign : public WaitSignView
{
public:
    WaitSign();
    ~WaitSign() override;
    WaitSign(const WaitSign &) = delete;
    WaitSign &operator=(const WaitSign &) = delete;

    void ShowWaitSign() override;
    void HideWaitSign() override;
    bool WaitSignShowing() const override;

    // The window while it shows; nullptr otherwise.
    WaitSignWindow *window() const;

private:
    void Show();

    QTimer delay_;
    QPointer<WaitSignWindow> window_;
};
