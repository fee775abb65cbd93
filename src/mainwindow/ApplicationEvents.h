#pragma once
// What the main window does with the application's events: the modal-begin
// and modal-end marks (ModalWindowActive), the Ctrl+F4 key that closes the
// current document, the message hook (tab drags, the mouse wheel over the map
// and the lists, a right click in the map search), the tool-tip switch, the
// window's size marks and the drop window, a click on the window's surface,
// files dropped onto the logo, and the keyboard given back to the window
// under a window that closes.
//
// One application-wide event filter sees every event: the map page's events
// arrive at the browser view's focus child, not at the view.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QShortcut;
class QWidget;
class Services;
class TFormVexa;
struct FormVexaState;

class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the application and the hot key on the window;
    // both go with this object.
    ApplicationEvents(TFormVexa &window, FormVexaState &state, Services &services);
    ~ApplicationEvents() override;

    // A modal window opened / closed.
    void ModalStart();
    void ModalEnd();
    // Enables Ctrl+F4 while the main window is the active window, not
    // minimised and no modal window is up.
    void WMActivate();
    // Ctrl+F4: File > Close of the current document; its errors are
    // swallowed.
    void WMHotKey();
    // The message hook; true swallows the event.
    bool AppMessage(QObject *receiver, QEvent *event);
    // Switches the tool tips of the panels' controls as the hint setting
    // (Hints "1") says; the point list always keeps its tips.
    void HintsChange();
    // Records the window state to restore (myWS).
    void FormCanResize();
    // After the window or the list column changed size: shows, hides or
    // closes the drop window for the window's state and fits the lists'
    // columns.
    void FormResize();
    // A click on the window's surface: the help page for a page that cannot
    // show a map.
    void FormClick();
    // Files dropped onto the logo panel, in the order given.
    void FileDropped(const QList<QUrl> &items);

    QShortcut *CtrlF4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Wheel(QObject *receiver, QEvent *event);
    void GiveKeyboardBack(QObject *watched);
    bool ToolTipAllowed(QObject *receiver);
    void ApplyDocumentHints(QWidget *documentWindow, bool on);
    void OpenFromDevice(const QString &devicePath);
    void WriteSetFocusOnMap();

    TFormVexa &window_;
    FormVexaState &state_;
    Services &services_;
    bool focusWritePending_ = false;
};

// The account name of the process's user, with every "_" as a blank.
QString GetCurrentUserName();
// A user name as the program shows it: every "_" a blank.
QString UserNameWithBlanks(const QString &name);
// Gives a control the tool-tip switch of another (the switch it was given,
// else the one it follows from its parents); nothing for a missing control.
void CopyShowHint(const QWidget *from, QWidget *to);
