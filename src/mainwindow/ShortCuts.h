#pragma once
// Keys pressed while a map page has the keyboard focus reach the page, not
// the main window's menu. The page reports such a key in its field
// "shortcuts" and the page event pump hands the text to ActivateShortCut,
// which runs the command the key stands for: one of six fixed keys, or the
// first item of the main menu whose Ctrl shortcut gives the same text.
//
// The menu is read at every key, so shortcuts that are assigned or removed
// while the program runs (the clipboard mode takes the editing keys away)
// count at once. A matched item that is disabled ends the search without
// running: a key pressed in the page must not do what the menu refuses (edit
// a read-only document, run a command that is not built).

#include <QHash>
#include <QString>

#include <functional>

class QKeySequence;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

// The text a Windows menu shows for a shortcut: the modifiers in the order
// "Shift+", "Ctrl+", "Alt+", then the key's name ("Shift+Ctrl+F10",
// "Ctrl+Tab", "Alt+Enter"). Empty for an empty sequence or a key without a
// name here. Only the first key of a sequence counts.
QString ShortCutToText(const QKeySequence &key);

// The text the page sends for a menu shortcut: the display text in lower
// case without its first "ctrl+", a function key replaced by the character
// of its key code at the end (F1 "p" … F12 "{"). Empty when the shortcut has
// no Ctrl: such items are never matched.
QString ShortCutCompareText(const QKeySequence &key);

// The main window's command handlers by name ("M_File_SaveClick"). A
// handler whose item (the window's action named after it, without "Click")
// is disabled is found but does not run.
class CommandTable
{
public:
    using Command = std::function<void(QObject *sender)>;

    explicit CommandTable(QWidget *window) : window_(window) {}

    void Add(const QString &handlerName, Command command);
    // Runs the handler of that name with the sender; false when the table
    // has none.
    bool Run(const QString &handlerName, QObject *sender) const;
    // Triggers the window's item named after the handler, as a click would;
    // false when there is no such item.
    bool Trigger(const QString &handlerName) const;
    // The window whose items the handlers are named after.
    QWidget *Window() const { return window_; }

private:
    QWidget *window_;
    QHash<QString, Command> commands_;
};

// Runs the handler of that name without a sender, or else the one whose name
// lacks the first character; a handler missing from the table is the item
// named after it, triggered. Nothing happens when neither exists.
void ExecMethod(const CommandTable &commands, const QString &handlerName);

// Looks depth-first through the items under menu for the first shortcut
// whose comparison text is keyText and runs its command; true when an item
// matched (whether or not a command ran).
bool ActivateThisShortCut(const CommandTable &commands, QMenu *menu, const QString &keyText);

// Runs the command of a key text the page reported; window is the sender of
// the fixed keys' commands.
void ActivateShortCut(const CommandTable &commands, QMenuBar *mainMenu, QObject *window,
                      const QString &keyText);
