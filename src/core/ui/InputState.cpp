/*
 * Answers polling questions about a few keys and mouse buttons from a record kept by one
 * application-wide event filter. The filter turns press and release events into a KeyState per
 * watched input. Query reads and clears that record and then lets Qt handle pending events; the
 * functions built on it differ only in the input they name and in whether being held counts. The
 * same filter restarts a clock on input for MsSinceUserInput, while MouseButtonIsDown bypasses the
 * filter and asks Qt directly.
 */
#include "InputState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

enum Watched { Escape, Enter, Control, Alt, LeftButton, RightButton, WatchedCount };

struct KeyState
{
    bool down = false;
    // Survives the release, so a tap that begins and ends between two queries still gives one true
    // answer; the query after it gives false.
    bool pressedSince = false;
};

class InputStateFilter final : public QObject
{
public:
    KeyState state[WatchedCount];
    QElapsedTimer sinceInput;

    // Started at once, because elapsed() means nothing on a timer that never started.
    InputStateFilter() { sinceInput.start(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            sinceInput.start();
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: // a key taken by a shortcut never arrives as a key press
            SetKey(static_cast<QKeyEvent *>(event)->key(), true);
            break;
        case QEvent::KeyRelease:
            SetKey(static_cast<QKeyEvent *>(event)->key(), false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            SetButton(static_cast<QMouseEvent *>(event)->button(), true);
            break;
        case QEvent::MouseButtonRelease:
            SetButton(static_cast<QMouseEvent *>(event)->button(), false);
            break;
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            // The release of a key or button held now goes to another window
            // (a message box closed by Escape hands the keyboard on before
            // the key comes up): it no longer counts as held. A press since
            // the last query still counts.
            for (KeyState &held : state)
                held.down = false;
            break;
        default:
            break;
        }
        // The filter only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    void Set(Watched w, bool down)
    {
        state[w].down = down;
        // A release leaves the mark alone; only Query clears it.
        if (down)
            state[w].pressedSince = true;
    }
    void SetKey(int key, bool down)
    {
        switch (key) {
        case Qt::Key_Escape:
            Set(Escape, down);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Set(Enter, down);
            break;
        case Qt::Key_Control:
            Set(Control, down);
            break;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            Set(Alt, down);
            break;
        default:
            break;
        }
    }
    void SetButton(Qt::MouseButton button, bool down)
    {
        if (button == Qt::LeftButton)
            Set(LeftButton, down);
        else if (button == Qt::RightButton)
            Set(RightButton, down);
    }
};

InputStateFilter *Filter()
{
    static InputStateFilter *filter = [] {
        auto *f = new InputStateFilter;
        // The application owns the filter and must exist before the first call, because its
        // instance is dereferenced on the next line.
        f->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    return filter;
}

// The modifier keys can also be asked of the window system, which knows
// about presses that went to other programs.
bool ModifierDown(Watched w)
{
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    return (w == Control && mods.testFlag(Qt::ControlModifier)) ||
           (w == Alt && mods.testFlag(Qt::AltModifier));
}

bool Query(Watched w, bool downCounts, QWidget *window)
{
    KeyState &s = Filter()->state[w];
    // A held key answers true on each query. A mouse button held since an earlier query answers
    // false: its mark is already cleared and downCounts is false.
    const bool answer = s.pressedSince || (downCounts && (s.down || ModifierDown(w)));
    // Cleared before the pending events run, so a press among them is kept for the next query
    // instead of being lost.
    s.pressedSince = false;
    QCoreApplication::processEvents();
    // Compared after the events, which may have changed the active window; window() lets the
    // caller pass a child widget.
    if (window && QApplication::activeWindow() != window->window())
        return false;
    return answer;
}

} // namespace

void InstallInputStateFilter()
{
    Filter();
}

qint64 MsSinceUserInput()
{
    return Filter()->sinceInput.elapsed();
}

bool ESC_Onderbreken(QWidget *window)
{
    return Query(Escape, true, window);
}
bool ENTER_Pressed(QWidget *window)
{
    return Query(Enter, true, window);
}
bool CTRL_Pressed(QWidget *window)
{
    return Query(Control, true, window);
}
bool ALT_Pressed(QWidget *window)
{
    return Query(Alt, true, window);
}
bool Mouse_Left_Clicked(QWidget *window)
{
    return Query(LeftButton, false, window);
}
bool Mouse_Right_Clicked(QWidget *window)
{
    return Query(RightButton, false, window);
}

bool MouseButtonIsDown(MouseButton button)
{
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (button) {
    case MouseButton::Left:
        return buttons.testFlag(Qt::LeftButton);
    case MouseButton::Right:
        return buttons.testFlag(Qt::RightButton);
    case MouseButton::Middle:
        return false;
    }
    return false;
}
