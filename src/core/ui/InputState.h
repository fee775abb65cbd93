#pragma once
// Keys and mouse buttons polled from inside long loops: "is Escape down, or
// was it pressed since I last asked?". An application-wide event filter
// keeps, for each watched key and button, whether it is down now and whether
// it was pressed since the previous query.
//
// Each query reads the state first, then handles the pending events once (so
// a loop that polls also keeps the windows alive), then answers false when a
// window is given and it is not the active window. A query clears the
// "pressed since" mark of its key even when it answers false.

#include <QtGlobal>

class QWidget;

// Installs the event filter; done by the program's start so that presses
// before the first query count. The queries install it as well.
void InstallInputStateFilter();

// window: the caller's own window, or nullptr for any window.
bool ESC_Onderbreken(QWidget *window);
bool ENTER_Pressed(QWidget *window);
bool CTRL_Pressed(QWidget *window);
bool ALT_Pressed(QWidget *window);
// True only when the button was pressed since the previous query; being down
// now is not enough.
bool Mouse_Left_Clicked(QWidget *window);
bool Mouse_Right_Clicked(QWidget *window);

enum class MouseButton { Left, Right, Middle };

// Milliseconds since the user last pressed a key or a mouse button, turned
// the wheel or moved the pointer over one of the program's windows (since the
// filter was installed when there was no input yet).
qint64 MsSinceUserInput();

// The logical button is down now (the desktop's swapped-buttons setting is
// already applied to the buttons Qt reports); the middle button always gives
// false. Handles no events.
bool MouseButtonIsDown(MouseButton button);
