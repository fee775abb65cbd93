#pragma once
// The keys a test of the real program presses, and what it reads off the
// screen. Test runs set
// VEXA_TEST_REPORT_READY=1; the program then reads lines on its standard
// input and presses the keys they name in the window that has the keyboard
// focus, through the window system's own key road (shortcuts, the focus
// widget, a question's keys), as if the user pressed them:
//
//   key <keys>    the keys in Qt's portable notation ("Y", "Ctrl+S",
//                 "Alt+F, X" for two in a row)
//   keyin <name> <keys>
//                 the keys, only while the widget of that object name has
//                 the keyboard focus or is the menu that is open (else
//                 "vexa: no focus for keys: <line>"), so a map page that
//                 takes the focus meanwhile cannot get them; "vexa: keys go
//                 in: <line>" before they are pressed
//   type <text>   the characters of the text, one key each
//   close         closes the window the keys would go to as the close
//                 button of its title bar does (the window system's close
//                 request)
//   show <name>   reports what the widget or menu item of that object name
//                 shows: a tab strip its captions, a list its rows (their
//                 first column), a label, text box, button or menu item its
//                 text (a password field none, whatever it holds), a window
//                 its title, as "vexa: show <name> <current>
//                 <enabled> <focused>: <texts>" (the texts separated by tab
//                 characters; current the index of the current tab or the
//                 first selected row, else -1; enabled 1 when it takes
//                 input, focused 1 when it has the keyboard focus, else 0),
//                 or "vexa: show <name> (no such widget)"
//
// After the keys of a line it reports "vexa: keys pressed in <window>
// (<focus>): <line>" on the error output (the window and the widget that had
// the focus before, by their object names), or "vexa: no window for keys:
// <line>". A line handled while the program is busy inside a handler (a wait
// for a map page) presses keys that wait until that work is done, as a
// user's keys do (HeldKeys.h): they go in after the report. Nothing is read
// without the variable.

class QByteArray;
class QObject;

void TakeTestKeys(QObject *owner);
// Presses the keys of one line (or reports what a widget shows) at once.
void PressTestKeys(const QByteArray &line);
