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

// Where the comparison text of a key is matched, its item must be enabled and
// so must every menu above it.
bool EnabledInMenu(const QAction *item)
{
    if (!item->isEnabled())
        return false;
    for (const QObject *parent = item->parent(); parent; parent = parent->parent()) {
        if (const auto *menu = qobject_cast<const QMenu *>(parent); menu && !menu->menuAction()->isEnabled())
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
    if (modifiers & Qt::ShiftModifier || combination.key() == Qt::Key_Backtab)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    return text + name;
}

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

bool CommandTable::Run(const QString &handlerName, QObject *sender) const
{
    const QString itemName = WithoutClick(handlerName);
    QAction *item = itemName.isEmpty() || !window_ ? nullptr : window_->findChild<QAction *>(itemName);
    if (item && item->menu())
        item = nullptr;
    const auto command = commands_.constFind(handlerName);
    if (command == commands_.constEnd() && !item)
        return false;
    if (item && !EnabledInMenu(item))
        return true;
    if (command != commands_.constEnd())
        (*command)(sender);
    else
        item->trigger();
    return true;
}

void ExecMethod(const CommandTable &commands, const QString &handlerName)
{
    if (!commands.Run(handlerName, nullptr) && handlerName.size() > 1)
        commands.Run(handlerName.mid(1), nullptr);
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
            if (!EnabledInMenu(item))
                return true;
            if (keyText == QLatin1String("u")) {
                QWidget *window = commands.Window();
                QObject *nextFile =
                    window ? window->findChild<QAction *>(QStringLiteral("M_File_NextFile")) : nullptr;
                commands.Run(QStringLiteral("M_File_NextFileClick"), nextFile);
            } else {
                ExecMethod(commands, item->objectName() + QStringLiteral("Click"));
            }
            return true;
        }
        if (item->menu() && ActivateThisShortCut(commands, item->menu(), keyText))
            return true;
    }
    return false;
}

void ActivateShortCut(const CommandTable &commands, QMenuBar *mainMenu, QObject *window, const QString &keyText)
{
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
        commands.Run(QStringLiteral("M_File_PropertiesClick"), window);
        return;
    }
    for (const auto &entry : fixed) {
        if (keyText == QLatin1String(entry.key)) {
            commands.Run(QLatin1String(entry.handler), window);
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
