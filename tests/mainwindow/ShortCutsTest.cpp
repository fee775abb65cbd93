// Keys reported by a map page: the comparison texts of menu shortcuts and the
// command each key text runs on a small main menu.
#include "ShortCuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct CompareCase
{
    QKeySequence key;
    const char *text;
};

TEST(ShortCutCompareText, FollowsTheWindowsDisplayText)
{
    const CompareCase cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), "s"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), "alt+d"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), "shift+f"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), "shift+p"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), "shift+y"},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), "s"},
        {QKeySequence(Qt::CTRL | Qt::Key_F6), "u"},
        {QKeySequence(Qt::CTRL | Qt::Key_F12), "{"},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), "tab"},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), "pgdn"},
        {QKeySequence(Qt::ALT | Qt::Key_Return), ""},
        {QKeySequence(Qt::Key_F12), ""},
        {QKeySequence(), ""},
    };
    for (const CompareCase &c : cases)
        EXPECT_EQ(ShortCutCompareText(c.key), QString::fromLatin1(c.text)) << c.key.toString().toStdString();
    EXPECT_EQ(ShortCutToText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10)), "Shift+Ctrl+F10");
    EXPECT_EQ(ShortCutToText(QKeySequence(Qt::ALT | Qt::Key_Return)), "Alt+Enter");
}

// A main menu in the shape of the program's: the File menu with its hidden
// shortcut items, the Waypoint menu with a submenu, and two items sharing a
// key where the first is disabled. Every handler records its name and sender.
class ShortCutMenu : public ::testing::Test
{
protected:
    QMainWindow window;
    CommandTable commands{&window};
    QStringList ran;

    void SetUp() override
    {
        window.setObjectName("FormVexa");
        QMenuBar *bar = window.menuBar();
        bar->setObjectName("MainMenu1");
        QMenu *file = Menu(bar, "M_File");
        Item(file, "M_File_Save", QKeySequence(Qt::CTRL | Qt::Key_S));
        Item(file, "M_File_Properties", QKeySequence(Qt::ALT | Qt::Key_Return));
        Item(file, "M_File_NextFile", QKeySequence(Qt::CTRL | Qt::Key_Tab));
        Item(file, "M_File_CloseCurrent", QKeySequence(Qt::CTRL | Qt::Key_F4))->setVisible(false);
        Item(file, "M_File_NextFile2", QKeySequence(Qt::CTRL | Qt::Key_F6))->setVisible(false);
        Item(file, "M_File_Debug", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10))->setVisible(false);
        QMenu *waypoint = Menu(bar, "M_Waypoint");
        Item(waypoint, "M_Waypoint_Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
        QMenu *mark = waypoint->addMenu("Mark");
        mark->setObjectName("M_Waypoint_Mark");
        Item(mark, "M_Waypoint_Mark_W1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
        QMenu *view = Menu(bar, "M_View");
        Item(view, "M_Extra_Google", QKeySequence(Qt::CTRL | Qt::Key_G))->setEnabled(false);
        Item(view, "M_Extra_GoogleSite", QKeySequence(Qt::CTRL | Qt::Key_G));
        // A second-menu item whose handler is found without its first letter.
        Item(view, "MM_Extra_Options", QKeySequence(Qt::CTRL | Qt::Key_O));
        for (const char *handler : {"M_File_SaveClick", "M_File_PropertiesClick", "M_File_NextFileClick",
                                    "M_File_CloseCurrentClick", "M_File_DebugClick", "M_Waypoint_UndoClick",
                                    "M_Waypoint_Mark_W1Click", "M_Extra_GoogleClick",
                                    "M_Extra_GoogleSiteClick", "M_Extra_OptionsClick"}) {
            const QString name = handler;
            commands.Add(name, [this, name](QObject *sender) {
                ran << name + "(" + (sender ? sender->objectName() : QString()) + ")";
            });
        }
    }
    static QMenu *Menu(QMenuBar *bar, const char *name)
    {
        QMenu *menu = bar->addMenu(name);
        menu->setObjectName(name);
        return menu;
    }
    static QAction *Item(QMenu *menu, const char *name, const QKeySequence &key)
    {
        QAction *item = menu->addAction(name);
        item->setObjectName(name);
        item->setShortcut(key);
        return item;
    }
    QStringList Press(const QString &keyText)
    {
        ran.clear();
        ActivateShortCut(commands, window.menuBar(), &window, keyText);
        return ran;
    }
};

TEST_F(ShortCutMenu, EachKeyTextRunsItsCommand)
{
    const struct
    {
        const char *key;
        QStringList ran;
    } cases[] = {
        {"alt+enter", {"M_File_PropertiesClick(FormVexa)"}},
        {"ALT+ENTER", {"M_File_PropertiesClick(FormVexa)"}},
        {"esc", {}},
        {"s", {"M_File_SaveClick()"}},
        {"u", {"M_File_NextFileClick(M_File_NextFile)"}},
        {"tab", {"M_File_NextFileClick()"}},
        {"shift+y", {"M_File_DebugClick()"}},
        {"alt+d", {"M_Waypoint_Mark_W1Click()"}},
        {"z", {"M_Waypoint_UndoClick()"}},
        {"o", {"M_Extra_OptionsClick()"}},
        {"S", {}},
        {"q", {}},
        // The first item with the key is disabled: the search ends there.
        {"g", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Press(c.key), c.ran) << c.key;
}

TEST_F(ShortCutMenu, KeysThatTheClipboardModeTakesAwayRunNothing)
{
    // The clipboard mode removes the editing keys while a text box edits.
    window.findChild<QAction *>("M_Waypoint_Undo")->setShortcut(QKeySequence());
    EXPECT_EQ(Press("z"), QStringList());
}

TEST_F(ShortCutMenu, ADisabledCommandDoesNotRunFromThePage)
{
    window.findChild<QAction *>("M_File_Save")->setEnabled(false);
    EXPECT_EQ(Press("s"), QStringList()) << "nor does the hidden Ctrl+F4 item behind it";
    window.findChild<QMenu *>("M_Waypoint")->menuAction()->setEnabled(false);
    EXPECT_EQ(Press("alt+d"), QStringList()) << "an item of a disabled menu";
    // A fixed key's command follows its item too.
    window.findChild<QAction *>("M_File_Properties")->setEnabled(false);
    EXPECT_EQ(Press("ALT+ENTER"), QStringList());
}

TEST_F(ShortCutMenu, AnItemWithoutHandlerIsTriggered)
{
    // The wiring connects the item; no handler in the table.
    QAction *item =
        Item(window.findChild<QMenu *>("M_File"), "M_File_Library", QKeySequence(Qt::CTRL | Qt::Key_L));
    int triggered = 0;
    QObject::connect(item, &QAction::triggered, [&] { ++triggered; });
    EXPECT_EQ(Press("l"), QStringList());
    EXPECT_EQ(triggered, 1);
    item->setEnabled(false);
    Press("l");
    EXPECT_EQ(triggered, 1);
}

} // namespace
