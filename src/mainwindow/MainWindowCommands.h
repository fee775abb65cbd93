#pragma once
// Small commands of the main window that belong to no menu of their own: the
// two mark buttons, the advertising button, the Cancel of the progress
// panel, the tips submenu of the View menu and the two hidden keys that
// switch the default navigator family (Ctrl+T) and the map provider
// (Ctrl+Alt+G). Plain logic on the main-window state; the window connects
// its widgets to these handlers.

#include <Qt>

class ControlStateView;
class QObject;
class Services;
struct FormVexaState;

// The default route and POI endings: own formats with
// Options/VexaFileTypeDefault 1 (the default), else those of the family.
void SetDefaultExtensions(FormVexaState &FormVexa);

class MainWindowCommands
{
public:
    MainWindowCommands(FormVexaState &state, Services &services, ControlStateView &view);

    // --- Mark buttons and the Mark as items: kind 0 waypoint, 2 destination.
    // True when the click only settled a Shift press before it: the marks to
    // show are then in the state (MarkW1, MarkB1 and the Mark as items).
    bool MarkW1Click(QObject *sender);
    bool MarkB1Click(QObject *sender);
    // The press on either mark button; Shift with the left button marks the
    // selected point and those before it visited, and the click that follows
    // on that button changes no kind.
    void MarkW1MouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift);

    // --- The advertising button: the click opens the library on its routes
    // with preview; the pointer over it stops the blinking.
    void btnAdvertizeClick(QObject *sender);
    void btnAdvertizeMouseEnter(QObject *sender);
    void btnAdvertizeMouseLeave(QObject *sender);

    // --- Cancel on the progress panel: the Tag of btnCancel becomes 1.
    void btnCancelClick(QObject *sender);

    // --- The tips submenu.
    void M_View_TipsClick(QObject *sender); // the submenu opens
    void M_View_Tips_DisplayClick(QObject *sender);
    void M_View_Tips_FindClick(QObject *sender);

    // --- The hidden keys of the File menu.
    void M_File_SwitchClick(QObject *sender);
    void M_File_Switch_Google_OSMClick(QObject *sender);

private:
    bool Mark(QObject *sender, int kind);

    FormVexaState &state_;
    Services &services_;
    ControlStateView &view_;
    // The mark button whose Shift press marked points visited; its click
    // follows and is taken by nothing else.
    QObject *visitedPress_ = nullptr;
};
