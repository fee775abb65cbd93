// The keys of a test run, read from the standard input (TestKeys.h).

#include "TestKeys.h"

#include "HeldKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

// The window system's entry for a key of the platform, which the test library
// of Qt uses as well: the key takes the road of a real one, shortcuts and
// shortcut overrides included, and is delivered before the call returns.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorep, ushort count);

namespace {

// Whether the window is the other's or one opened from it.
bool WithinWindow(const QWindow *window, const QWindow *owner)
{
    for (; window; window = window->transientParent()) {
        if (window == owner)
            return true;
    }
    return false;
}

QWindow *KeyWindow()
{
    QWindow *focus = QGuiApplication::focusWindow();
    // A question just shown is the window the keys go to, as with a window
    // manager, even while the window it blocks still has the focus (its
    // activation comes a moment later): the blocked window drops them.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->windowHandle() && !QApplication::activePopupWidget() &&
        !WithinWindow(focus, modal->windowHandle()))
        return modal->windowHandle();
    if (focus)
        return focus;
    for (QWidget *widget : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (widget && widget->windowHandle())
            return widget->windowHandle();
    }
    return nullptr;
}

// One key with its modifiers; the text a key gives is its character without
// Ctrl, Alt or Meta (upper case with Shift).
void PressKey(QWindow *window, QKeyCombination combination, const QString &typed = QString())
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const int key = combination.key();
    QString text = typed;
    if (text.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key < 0x1000000)
            text = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)).toUpper() : QString(QChar(key)).toLower();
    }
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text, false, 1);
    // The press may have closed the window (the answer of a question).
    if (QGuiApplication::allWindows().contains(window))
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text, false, 1);
}

void Report(const char *format, const QByteArray &first, const QByteArray &second = {})
{
    std::fprintf(stderr, format, first.constData(), second.constData());
    std::fflush(stderr);
}

// The texts a widget shows: a tab strip's captions, a list's rows (their
// first column), a label's, a text box's (none for a password field) or a
// button's text, else its window title; a menu item's text.
QStringList ShownTexts(const QObject *object)
{
    if (const auto *item = qobject_cast<const QAction *>(object))
        return {item->text()};
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (const auto *tabs = qobject_cast<const QTabWidget *>(widget)) {
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions.append(tabs->tabText(i));
        return captions;
    }
    if (const auto *list = qobject_cast<const QAbstractItemView *>(widget)) {
        QStringList rows;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row)
            rows.append(model->index(row, 0, list->rootIndex()).data().toString());
        return rows;
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return {label->text()};
    // A password field's text is never reported, whatever its echo mode.
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return {box->echoMode() == QLineEdit::Normal ? box->text() : QString()};
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return {button->text()};
    return {widget->windowTitle()};
}

int CurrentIndex(const QObject *object)
{
    if (const auto *tabs = qobject_cast<const QTabWidget *>(object))
        return tabs->currentIndex();
    if (const auto *list = qobject_cast<const QAbstractItemView *>(object)) {
        const QModelIndexList selected = list->selectionModel() ? list->selectionModel()->selectedRows()
                                                                : QModelIndexList();
        int first = -1;
        for (const QModelIndex &index : selected)
            first = first < 0 ? index.row() : qMin(first, index.row());
        return first;
    }
    return -1;
}

bool Enabled(const QObject *object)
{
    if (const auto *item = qobject_cast<const QAction *>(object))
        return item->isEnabled();
    return static_cast<const QWidget *>(object)->isEnabled();
}

bool Focused(const QObject *object)
{
    return object->isWidgetType() && QApplication::focusWidget() == object;
}

void ReportWhatIsShown(const QByteArray &line)
{
    const QString name = QString::fromUtf8(line.mid(5));
    const QObject *found = nullptr;
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            found = top;
        else if (!(found = top->findChild<QWidget *>(name)))
            found = top->findChild<QAction *>(name);
        if (found)
            break;
    }
    if (!found) {
        Report("vexa: %s (no such widget)\n", line);
        return;
    }
    QStringList texts = ShownTexts(found);
    for (QString &text : texts)
        text.replace(u'\t', u' ').replace(u'\n', u' ');
    const QByteArray state = ' ' + QByteArray::number(CurrentIndex(found)) + (Enabled(found) ? " 1" : " 0") +
                             (Focused(found) ? " 1" : " 0");
    Report("vexa: %s: %s\n", line + state, texts.join(u'\t').toUtf8());
}

} // namespace

void PressTestKeys(const QByteArray &line)
{
    if (line.startsWith("show ")) {
        ReportWhatIsShown(line);
        return;
    }
    QWindow *window = KeyWindow();
    if (!window) {
        Report("vexa: no window for keys: %s\n", line);
        return;
    }
    const QWidget *focus = QApplication::focusWidget();
    const QByteArray focusName = focus ? focus->objectName().toUtf8() : QByteArray();
    const QByteArray name = window->objectName().toUtf8() + " (" + focusName + ')';
    QByteArray keyText;
    if (line.startsWith("key ")) {
        keyText = line.mid(4);
    } else if (line.startsWith("keyin ")) {
        // The keys only while the widget named has the focus (or is the
        // open menu): the check and the keys are one step, so nothing can
        // take the focus between them.
        const QByteArray rest = line.mid(6);
        const qsizetype blank = rest.indexOf(' ');
        const QWidget *popup = QApplication::activePopupWidget();
        const QByteArray target = popup ? popup->objectName().toUtf8() : focusName;
        if (blank < 0 || rest.left(blank) != target) {
            Report("vexa: no focus for keys: %s\n", line);
            return;
        }
        Report("vexa: keys go in: %s\n", line);
        keyText = rest.mid(blank + 1);
    }
    // Pressed where this line is handled: while the program is busy there,
    // they wait as a user's keys do (HeldKeys.h).
    const KeysPressedHere here;
    if (!keyText.isEmpty()) {
        const QKeySequence keys = QKeySequence::fromString(QString::fromUtf8(keyText), QKeySequence::PortableText);
        for (int i = 0; i < keys.count(); ++i)
            PressKey(KeyWindow() ? KeyWindow() : window, keys[i]);
    } else if (line == "close") {
        // The request the window manager sends for the title bar's button.
        (KeyWindow() ? KeyWindow() : window)->close();
    } else if (line.startsWith("type ")) {
        for (const QChar c : QString::fromUtf8(line.mid(5))) {
            const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            const int key = c.isLetter() && c.unicode() < 0x80 ? c.toUpper().unicode() : c.unicode();
            PressKey(KeyWindow() ? KeyWindow() : window, QKeyCombination(shift, Qt::Key(key)), QString(c));
        }
    } else {
        Report("vexa: no keys in: %s\n", line);
        return;
    }
    // Said once the keys went in: those that wait while the program is busy
    // are pressed for the test only when they have gone in.
    AfterHeldKeys([name, line] { Report("vexa: keys pressed in %s: %s\n", name, line); });
}

void TakeTestKeys(QObject *owner)
{
    if (qgetenv("VEXA_TEST_REPORT_READY") != "1")
        return;
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    auto *pending = new QByteArray;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [owner, notifier, pending] {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            notifier->setEnabled(false); // the test closed its end
            return;
        }
        pending->append(buffer, got);
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QByteArray line = pending->left(end).trimmed();
            pending->remove(0, end + 1);
            // From the event loop, not from inside this read: a key that opens
            // a question waits in the question's loop, where the next line is
            // read and pressed.
            if (!line.isEmpty())
                QTimer::singleShot(0, owner, [line] { PressTestKeys(line); });
        }
    });
}
