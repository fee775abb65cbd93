#pragma once
// Keys a user presses in the main window while the program is busy inside
// one of its handlers (a wait for a map page's answer, a save that keeps the
// window alive meanwhile, a restore) wait until that work is done; then they
// go in as they were pressed, in their order and to the widget that had the
// keyboard focus. A key command thus never runs in the middle of other work
// (Ctrl+S right after Delete saves the document without the point), and is
// never dropped because that work had switched its command off. Escape, which
// stops work that waits, and the modifier keys go in at once, as do keys for
// a question or an open menu.

#include <functional>

class QEvent;
class QObject;
class QWidget;

// The window whose keys wait while the program is busy; nullptr for none.
void HoldKeysOf(QWidget *window);

// How many of the application's event deliveries are in progress in the
// calling thread: 0 at the top of the event loop, 1 inside a handler, more
// inside a wait that a handler runs.
int EventHandlersRunning();

// From the application's event delivery, before the event goes in;
// handlersOutside is the count of deliveries around this one. True when the
// event was a key (or the shortcut check of one) that waits.
bool HoldKeyWhileBusy(QObject *receiver, QEvent *event, int handlersOutside);

// Calls done once every key that waits now has gone in (or was dropped with
// its window); at once when none waits.
void AfterHeldKeys(std::function<void()> done);

// Keys a handler presses itself (the test keys) count as pressed where that
// handler runs: at the top of the event loop when its delivery is the
// outermost, else while the program is busy. Made around the presses; with
// replay, the keys are ones that waited, which go in whatever waits behind
// them.
class KeysPressedHere
{
public:
    explicit KeysPressedHere(bool replay = false);
    ~KeysPressedHere();
    KeysPressedHere(const KeysPressedHere &) = delete;
    KeysPressedHere &operator=(const KeysPressedHere &) = delete;

private:
    int previousAt_;
    int previousOutside_;
    bool previousReplay_;
};
