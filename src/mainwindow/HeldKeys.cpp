// Keys that wait while the program is busy (HeldKeys.h).

#include "HeldKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The window system's entry for a key: the key takes the road of a real one,
// shortcuts included, and is delivered before the call returns.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorep, ushort count);

namespace {

struct HeldKey
{
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    ushort count;
    QPointer<QWidget> focus; // where it was pressed
};

QPointer<QWidget> g_window;
QList<HeldKey> g_held;
// Every key held gets the next number; a call waits for the number of the
// last key held before it.
quint64 g_heldCount = 0;
quint64 g_goneIn = 0;
QList<std::pair<quint64, std::function<void()>>> g_afterHeld;
QTimer *g_release = nullptr;
// Keys pressed by a handler: their deliveries begin where that handler runs
// (pressedAt deliveries in progress), and count as pressed with pressedOutside
// deliveries around it; a replay of held keys is never held again.
int g_pressedAt = -1;
int g_pressedOutside = 0;
bool g_replaying = false;

bool GoesInAtOnce(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Where nothing else is in the way of the window's keys: no question, no
// open menu.
bool WindowTakesKeys()
{
    return g_window && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void ReleaseHeldKeys();

// The calls waiting for keys up to the number given.
void KeysGoneIn(quint64 upTo)
{
    g_goneIn = upTo;
    while (!g_afterHeld.isEmpty() && g_afterHeld.first().first <= upTo)
        g_afterHeld.takeFirst().second();
}

void DropHeldKeys()
{
    g_held.clear();
    KeysGoneIn(g_heldCount);
}

void ReleaseSoon(int ms)
{
    if (!g_release) {
        g_release = new QTimer(QCoreApplication::instance());
        g_release->setSingleShot(true);
        QObject::connect(g_release, &QTimer::timeout, g_release, &ReleaseHeldKeys);
    }
    if (!g_release->isActive())
        g_release->start(ms);
}

// At the top of the event loop the held keys go in, one after the other;
// a key's command that waits holds the keys pressed meanwhile behind them.
void ReleaseHeldKeys()
{
    if (g_held.isEmpty())
        return;
    if (EventHandlersRunning() > 1 || !WindowTakesKeys()) {
        if (g_window)
            ReleaseSoon(20);
        else
            DropHeldKeys();
        return;
    }
    while (!g_held.isEmpty() && g_window && g_window->windowHandle()) {
        const HeldKey key = g_held.takeFirst();
        QWidget *focus = key.focus.data();
        if (focus && focus != QApplication::focusWidget() && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
        const KeysPressedHere here(true);
        qt_handleKeyEvent(g_window->windowHandle(), key.type, key.key, key.modifiers, key.text, key.autoRepeat,
                          key.count);
        KeysGoneIn(g_goneIn + 1);
    }
    if (!g_window || !g_window->windowHandle())
        DropHeldKeys();
}

} // namespace

void HoldKeysOf(QWidget *window)
{
    g_window = window;
    DropHeldKeys();
}

void AfterHeldKeys(std::function<void()> done)
{
    if (g_held.isEmpty())
        done();
    else
        g_afterHeld.append({g_heldCount, std::move(done)});
}

bool HoldKeyWhileBusy(QObject *receiver, QEvent *event, int handlersOutside)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!WindowTakesKeys() || receiver != g_window->windowHandle())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (GoesInAtOnce(key->key()))
        return false;
    const bool pressedHere = g_pressedAt == handlersOutside;
    if (pressedHere && g_replaying)
        return false;
    const int outside = pressedHere ? g_pressedOutside : handlersOutside;
    // At the top of the event loop with nothing waiting: the key goes in.
    if (outside < 1 && g_held.isEmpty())
        return false;
    event->accept();
    // The shortcut check: taken by the window itself, so that no command
    // runs now; the press follows, and waits.
    if (type == QEvent::ShortcutOverride)
        return true;
    QWidget *focus = QApplication::focusWidget();
    ++g_heldCount;
    g_held.append({type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()),
                   focus && focus->window() == g_window ? focus : nullptr});
    ReleaseSoon(0);
    return true;
}

KeysPressedHere::KeysPressedHere(bool replay)
    : previousAt_(g_pressedAt), previousOutside_(g_pressedOutside), previousReplay_(g_replaying)
{
    g_pressedAt = EventHandlersRunning();
    g_pressedOutside = g_pressedAt - 1;
    g_replaying = replay;
}

KeysPressedHere::~KeysPressedHere()
{
    g_pressedAt = previousAt_;
    g_pressedOutside = previousOutside_;
    g_replaying = previousReplay_;
}
