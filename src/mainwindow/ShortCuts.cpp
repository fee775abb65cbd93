/*
 * Turns a key text reported by the page into a command of the main window. ActivateShortCut tries
 * its fixed keys first and then walks the menus, where ActivateThisShortCut compares the text with
 * what ShortCutCompareText makes of an item's shortcut. A match goes by handler name to
 * CommandTable, which runs a registered handler or else triggers the item of that name. In this
 * search true means found, not executed: a disabled command still ends it, so no other command
 * runs in its place.
 */
#include "ShortCuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The names a Windows menu gives the keys that have no character of their
// own. Qt's own texts differ ("Backspace", "PgDown", "Return").
QString KeyName(int key)
{
    static const QHash<int, QString> names{
        {Qt::Key_Backspace, QStringLiteral("BkSp")}, {Qt::Key_Tab, QStringLiteral("Tab")},
        {Qt::Key_Backtab, QStringLiteral("Tab")},    {Qt::Key_Escape, QStringLiteral("Esc")},
        {Qt::Key_Return, QStringLiteral("Enter")},   {Qt::Key_Enter, QStringLiteral("Enter")},
        {Qt::Key_Space, QStringLiteral("Space")},    {Qt::Key_PageUp, QStringLiteral("PgUp")},
        {Qt::Key_PageDown, QStringLiteral("PgDn")},  {Qt::Key_End, QStringLiteral("End")},
        {Qt::Key_Home, QStringLiteral("Home")},      {Qt::Key_Left, QStringLiteral("Left")},
        {Qt::Key_Up, QStringLiteral("Up")},          {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Down, QStringLiteral("Down")},      {Qt::Key_Insert, QStringLiteral("Ins")},
        {Qt::Key_Delete, QStringLiteral("Del")},
    };
    if (const auto found = names.constFind(key); found != names.constEnd())
        return *found;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    // Letters, digits and punctuation: Qt's key code is the character itself
    // (upper case for letters).
    if (key > 0x20 && key < 0x7F)
        return QString(QChar(key));
    return QString();
}

// Whether an item may run: it and every menu above it enabled. Qt disables
// every hidden item, so a hidden one counts as enabled here; triggering it
// still honours its own switch.
bool Usable(const QAction *item)
{
    const auto shownDisabled = [](const QAction *action) {
        return !action->isEnabled() && action->isVisible();
    };
    if (shownDisabled(item))
        return false;
    // The climb follows QObject parents, so a menu is checked only if it is an ancestor of the
    // item in that tree; hidden menus do not block.
    for (const QObject *parent = item->parent(); parent; parent = parent->parent()) {
        const auto *menu = qobject_cast<const QMenu *>(parent);
        if (menu && menu->menuAction() != item && shownDisabled(menu->menuAction()))
            return false;
    }
    return true;
}

QString WithoutClick(const QString &handlerName)
{
    return handlerName.endsWith(QLatin1String("Click")) ? handlerName.chopped(5) : handlerName;
}

} // namespace

QString ShortCutToText(const QKeySequence &key)
{
    if (key.isEmpty())
        return QString();
    const QKeyCombination combination = key[0];
    const QString name = KeyName(combination.key());
    if (name.isEmpty())
        return QString();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    // Qt can report Shift+Tab as Key_Backtab, which KeyName calls "Tab"; the second test makes
    // sure that "Shift+" appears for it.
    if (modifiers & Qt::ShiftModifier || combination.key() == Qt::Key_Backtab)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    return text + name;
}

// Ctrl+S becomes "s". Ctrl+Shift+F10 goes from "shift+ctrl+f10" to "shift+f10", then loses "f10"
// and gains the character 111 + 10 = 121, giving "shift+y".
QString ShortCutCompareText(const QKeySequence &key)
{
    QString text = ShortCutToText(key).toLower();
    const int ctrl = int(text.indexOf(QLatin1String("ctrl+")));
    if (ctrl < 0)
        return QString();
    text.remove(ctrl, 5);
    // "f12" before "f1": the longer names first, so "f1" never matches the
    // start of "f10".
    for (int number = 12; number >= 1; --number) {
        const QString function = QStringLiteral("f") + QString::number(number);
        const int at = int(text.indexOf(function));
        if (at < 0)
            continue;
        text.remove(at, function.size());
        // The key code of F1 is 112, the letter "p".
        text += QChar(111 + number);
        break;
    }
    return text;
}

void CommandTable::Add(const QString &handlerName, Command command)
{
    commands_.insert(handlerName, std::move(command));
}

namespace {

// The window's item named after the handler; nullptr for none (or a
// submenu).
QAction *ItemOf(const QWidget *window, const QString &handlerName)
{
    // The handler name "Click" alone leaves an empty item name; a search with that could find an
    // action that merely has no name, so it is ruled out first.
    const QString itemName = WithoutClick(handlerName);
    QAction *item = itemName.isEmpty() || !window ? nullptr : window->findChild<QAction *>(itemName);
    return item && !item->menu() ? item : nullptr;
}

// A command found in the table or among the items.
void RunCommand(const CommandTable &commands, const QString &handlerName, QObject *sender)
{
    // Run also returns true for a handler held back by its disabled item, so Trigger is tried only
    // when the table has no such handler.
    if (!commands.Run(handlerName, sender))
        commands.Trigger(handlerName);
}

} // namespace

bool CommandTable::Run(const QString &handlerName, QObject *sender) const
{
    const auto command = commands_.constFind(handlerName);
    if (command == commands_.constEnd())
        return false;
    // A handler without an item of its name has no switch to obey and runs.
    if (const QAction *item = ItemOf(window_, handlerName); item && !Usable(item))
        return true;
    (*command)(sender);
    return true;
}

bool CommandTable::Trigger(const QString &handlerName) const
{
    QAction *item = ItemOf(window_, handlerName);
    if (!item)
        return false;
    if (Usable(item))
        item->trigger();
    return true;
}

void ExecMethod(const CommandTable &commands, const QString &handlerName)
{
    const QString shorter = handlerName.mid(1);
    // The table is asked for both names before any item is triggered, so a handler under the
    // shorter name wins over an item under the full one.
    if (commands.Run(handlerName, nullptr) || (!shorter.isEmpty() && commands.Run(shorter, nullptr)))
        return;
    if (!commands.Trigger(handlerName) && !shorter.isEmpty())
        commands.Trigger(shorter);
}

bool ActivateThisShortCut(const CommandTable &commands, QMenu *menu, const QString &keyText)
{
    if (!menu)
        return false;
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const QKeySequence key = item->shortcut();
        if (!key.isEmpty() && ShortCutCompareText(key) == keyText) {
            if (!Usable(item))
                return true;
            // Ctrl+F6 gives "u" (111 + 6 = 117), and so does Ctrl+U. Whichever item matched, the
            // next-file command runs, with the M_File_NextFile action as sender, where ExecMethod
            // would pass none.
            if (keyText == QLatin1String("u")) {
                QWidget *window = commands.Window();
                QObject *nextFile =
                    window ? window->findChild<QAction *>(QStringLiteral("M_File_NextFile")) : nullptr;
                RunCommand(commands, QStringLiteral("M_File_NextFileClick"), nextFile);
            } else {
                ExecMethod(commands, item->objectName() + QStringLiteral("Click"));
            }
            return true;
        }
        // A submenu is searched before the items that follow it, and true is passed up through the
        // levels, so the whole search stops at the first match.
        if (item->menu() && ActivateThisShortCut(commands, item->menu(), keyText))
            return true;
    }
    return false;
}

void ActivateShortCut(const CommandTable &commands, QMenuBar *mainMenu, QObject *window,
                      const QString &keyText)
{
    // Function keys are listed here by decimal key code: 112 is F1, and 121 to 123 are 111 + 10 to
    // 111 + 12, so F10 to F12. The menu search knows the same keys with Ctrl as one character, "y"
    // for F10. These texts must match exactly, unlike "ALT+ENTER", whose case is ignored.
    static const struct
    {
        const char *key;
        const char *handler;
    } fixed[] = {
        {"ESC", "M_Waypoint_ClosePopUpClick"}, {"112", "M_Help_GoogleTomTomClick"},
        {"121", "M_Waypoint_MoveupClick"},     {"122", "M_Waypoint_MovedownClick"},
        {"123", "M_File_SaveAsClick"},
    };
    if (keyText.toUpper() == QLatin1String("ALT+ENTER")) {
        RunCommand(commands, QStringLiteral("M_File_PropertiesClick"), window);
        return;
    }
    // A fixed key returns even if its command is missing or disabled; the menus are not searched
    // for it.
    for (const auto &entry : fixed) {
        if (keyText == QLatin1String(entry.key)) {
            RunCommand(commands, QLatin1String(entry.handler), window);
            return;
        }
    }
    if (!mainMenu)
        return;
    for (QAction *top : mainMenu->actions()) {
        if (top->menu() && ActivateThisShortCut(commands, top->menu(), keyText))
            return;
    }
}
