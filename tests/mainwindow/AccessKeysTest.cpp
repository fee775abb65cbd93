// The access keys of the real main window (the program's own services, the
// map page in its stub mode), pressed as the user presses them: Alt and a
// key reach one place only.
#include "ProgramOnStubPage.h"
#include "RoutingStandIn.h"

#include "OptionsTable.h"
#include "ui/FormOptions.h"

#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TypedKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QPushButton>

namespace {

class AccessKeys : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        if (window)
            window->Translate(); // the texts as the start-up words them
    }

    // Every access key of the window with the places that carry it: the
    // top-level menus (Qt gives a hidden one its key too), the labels that
    // jump to their control and the buttons shown.
    QMultiMap<QString, QString> KeysInUse() const
    {
        QMultiMap<QString, QString> keys;
        const auto add = [&keys](const QString &text, const QString &place) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                keys.insert(key.toString(), place + " \"" + text + "\"");
        };
        for (QAction *item : window->menuBar()->actions()) {
            if (item->menu())
                add(item->text(), item->menu()->objectName());
        }
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (label->buddy() && label->isVisibleTo(window.get()))
                add(label->text(), label->objectName());
        }
        for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(window.get()))
                add(button->text(), button->objectName());
        }
        return keys;
    }
    void ExpectEachKeyInOnePlace(const char *document)
    {
        const QMultiMap<QString, QString> keys = KeysInUse();
        for (const QString &key : keys.uniqueKeys())
            EXPECT_EQ(keys.count(key), 1) << document << ": " << key.toStdString() << " is the key of "
                                          << keys.values(key).join(", ").toStdString();
    }
};

// No two places of the window share an access key, with a route and with a
// POI file as the document (its menu and list are worded for POIs).
TEST_F(AccessKeys, EachKeyOfTheMainWindowBelongsToOnePlace)
{
    ExpectEachKeyInOnePlace("a route");
    state.SetNewDocumentEnding(".ov2"); // no tab is open: the new document's kind
    window->Translate();
    ExpectEachKeyInOnePlace("a POI file");
}

// Alt and the access key of a top-level menu open that menu, every time.
TEST_F(AccessKeys, AltAndAMenusKeyOpenThatMenu)
{
    for (QMenu *menu : {window->M_File, window->M_Waypoint, window->M_TomTom, window->M_View, window->M_Extra,
                        window->M_Help}) {
        const QKeySequence key = QKeySequence::mnemonic(menu->title());
        ASSERT_FALSE(key.isEmpty()) << menu->objectName().toStdString();
        for (int time = 1; time <= 2; ++time) {
            TypeKey(Qt::Key(key[0].key()), Qt::AltModifier);
            EXPECT_EQ(QApplication::activePopupWidget(), menu)
                << key.toString().toStdString() << " opens " << menu->objectName().toStdString() << ", time "
                << time;
            if (QApplication::activePopupWidget())
                TypeKey(Qt::Key_Escape);
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
}

// Alt+L and an item's key reach that item of the Tools menu: placing the
// waypoints on roads, the Preferences and the route's own Preferences (whose
// captions are made of other texts) each have a key of their own.
TEST_F(AccessKeys, AltLAndAKeyReachOneItemOfTheToolsMenu)
{
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    state.DefaultExt1 = ".vxr"; // a route of the program's own kind has its own Preferences
    window->findChild<QAction *>("M_File_New")->trigger();
    ASSERT_TRUE(PageReady());

    QStringList reached;
    for (QAction *item : window->M_Extra->actions())
        QObject::connect(item, &QAction::triggered, window.get(), [&reached, item] { reached << item->objectName(); });
    // What each item shows for an empty route: the Preferences are closed
    // with Cancel.
    enum Shows { Nothing, Preferences, NoPointsToSend };
    const struct
    {
        Qt::Key key;
        const char *item;
        Shows shows;
    } cases[] = {{Qt::Key_W, "M_Extra_PlaceOnRoads", Nothing},
                 {Qt::Key_P, "M_Extra_Options", Preferences},
                 {Qt::Key_E, "M_Extra_OptionsVXR", Preferences},
                 {Qt::Key_H, "M_Extra_iPhone", NoPointsToSend}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        reached.clear();
        ScriptedDialogs dialogs;
        if (c.shows == Preferences)
            dialogs.expectModal("FormOptions", [](QObject *window) {
                auto *form = static_cast<TFormOptions *>(window);
                form->Button2->click(); // Cancel
                return form->result();
            });
        else if (c.shows == NoPointsToSend)
            dialogs.expectMessage("There should at least be one waypoint in the list", MsgBox::IdOk);
        TypeKey(Qt::Key_L, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), window->M_Extra);
        TypeKey(c.key);
        EXPECT_EQ(reached, QStringList{c.item});
        if (QApplication::activePopupWidget())
            TypeKey(Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// The Preferences turn their pages with the keys right after they open
// (Tools > Preferences with Alt+L, P), before any key has put the keyboard
// into a page: Ctrl+Tab and Ctrl+PageDown to the next page, Ctrl+Shift+Tab
// and Ctrl+PageUp back.
TEST_F(AccessKeys, ThePreferencesTurnTheirPagesWithTheKeysAsSoonAsTheyOpen)
{
    // A later run, the map page shown once: the window opens on its first
    // page, and every page can be shown.
    WriteMyProfileString("Main", "OptionsDone", "1");
    WriteMyProfileString("Main", "ShowMapTab", "0");
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    window->findChild<QAction *>("M_File_New")->trigger();
    ASSERT_TRUE(PageReady());
    QList<int> pages;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOptions", [&](QObject *object) {
        auto *form = static_cast<TFormOptions *>(object);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, kWaitMs));
        pages << form->PageControl1->currentIndex();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_PageDown, Qt::ControlModifier},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_PageUp, Qt::ControlModifier}};
        for (const auto &[key, modifiers] : keys) {
            TypeKey(key, modifiers);
            pages << form->PageControl1->currentIndex();
        }
        form->Button2->click(); // Cancel
        return form->result();
    });
    TypeKey(Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), window->M_Extra);
    TypeKey(Qt::Key_P);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(pages, QList<int>({0, 1, 2, 1, 0}));
}

// The map page has the keyboard and a command chosen there with the keys
// shows a window; once the window is closed the main window has the keyboard
// back, and from the map page Alt and a menu's key open that menu, as from
// any control of the window.
TEST_F(AccessKeys, AfterAWindowOfACommandTheMapPageReachesTheMenusWithAlt)
{
    window->installApplicationEvents(); // as the start-up does
    WriteMyProfileString("Main", "OptionsDone", "1"); // not the first run's Preferences
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    WriteMyProfileString("Options", "MAutoRetrieve2", "0");
    state.CurrentMaxWayPoints = 255;
    // Roads that bend between the points, so Expand has points to add and
    // asks for their count.
    TestHttpServer router;
    router.fallback(RoutingStandIn([](const QPointF &from, const QPointF &to) {
        const QPointF bend = (from + to) / 2 + QPointF(0, 0.05);
        return QJsonArray{QJsonArray{from.x(), from.y()}, QJsonArray{bend.x(), bend.y()},
                          QJsonArray{to.x(), to.y()}};
    }));
    state.strMyRoute = router.url("/");
    const QString file = documents.filePath("Tour.itn");
    WriteBytes(file, "430000|5210000|A|0|\r\n480000|5240000|B|0|\r\n530000|5210000|C|0|\r\n");
    int tab = 0;
    ASSERT_TRUE(Open(file, &tab));
    ASSERT_TRUE(Pump([&] { return state.CurrentFormMaps->SpeedButton7.Enabled; }));
    QWidget *map = state.CurrentFormMaps->CEFWindowParent1;
    const auto pageHasFocus = [map] {
        QWidget *focus = QApplication::focusWidget();
        return focus && map->isAncestorOf(focus);
    };
    // A click on the map gives the page the keyboard.
    const auto clickMap = [&] {
        return WaitUntil(
            [&] {
                if (QWidget *proxy = map->focusProxy(); proxy && proxy->isVisible())
                    proxy->setFocus(Qt::MouseFocusReason);
                return pageHasFocus();
            },
            kWaitMs);
    };
    // Escape closes the menu, then leaves the menu bar.
    const auto closeMenus = [&] {
        for (int press = 0; press < 3 && (QApplication::activePopupWidget() || window->menuBar()->hasFocus());
             ++press)
            TypeKey(Qt::Key_Escape);
    };

    const struct
    {
        const char *command, *window;
        QList<QKeyCombination> keys;
        Qt::Key closes;
    } roads[] = {{"Tools > Preferences", "FormOptions", {Qt::ALT | Qt::Key_L, Qt::Key_P}, Qt::Key_Escape},
                 {"File > Size > Expand", "FormMaxWaypoints", {Qt::ALT | Qt::Key_F, Qt::Key_Z, Qt::Key_X},
                  Qt::Key_Return}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.command);
        ASSERT_TRUE(clickMap());
        ScriptedDialogs dialogs;
        dialogs.expectModal(road.window, [&road](QObject *object) {
            auto *shown = static_cast<QDialog *>(object);
            shown->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown, kWaitMs));
            TypeKey(road.closes);
            return shown->result();
        });
        for (const QKeyCombination key : road.keys)
            TypeKey(key.key(), key.keyboardModifiers());
        ASSERT_TRUE(dialogs.allConsumed());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs));
        // Expand leaves the keyboard with the point list; a click on the
        // map before each key gives it to the page.
        for (QMenu *menu :
             {window->M_File, window->M_Waypoint, window->M_View, window->M_Extra, window->M_Help}) {
            const QKeySequence key = QKeySequence::mnemonic(menu->title());
            ASSERT_TRUE(clickMap());
            TypeKey(Qt::Key(key[0].key()), Qt::AltModifier);
            EXPECT_EQ(QApplication::activePopupWidget(), menu) << key.toString().toStdString();
            closeMenus();
        }
    }
    WriteMyProfileString("Options", "MAutoRetrieve2", "");
    WriteMyProfileString("Main", "OptionsDone", "");
}

// In the Preferences, Alt and a key reach one place: "Adding waypoints" its
// tab, "Start new files as POI files" its check box.
TEST_F(AccessKeys, AltAndAKeyReachOnePlaceOfThePreferences)
{
    WriteMyProfileString("Main", "OptionsDone", "1"); // not the first run's Preferences
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    window->findChild<QAction *>("M_File_New")->trigger();
    ASSERT_TRUE(PageReady());
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOptions", [](QObject *window) {
        auto *form = static_cast<TFormOptions *>(window);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, kWaitMs));
        const auto ticked = [form](const char *name) { return form->findChild<QCheckBox *>(name)->isChecked(); };
        TypeKey(Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([&] { return form->PageControl1->currentIndex() == int(PageGeneral); }, kWaitMs));
        const bool before = ticked("CheckBox21");
        TypeKey(Qt::Key_E, Qt::AltModifier);
        // A button's access key clicks it as the event loop goes on.
        EXPECT_TRUE(WaitUntil([&] { return ticked("CheckBox21") != before; }, kWaitMs));
        TypeKey(Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([&] { return form->PageControl1->currentIndex() == int(PageAdding); }, kWaitMs));
        form->Button2->click(); // Cancel
        return form->result();
    });
    window->findChild<QAction *>("M_Extra_Options")->trigger();
    EXPECT_TRUE(dialogs.allConsumed());
    WriteMyProfileString("Main", "OptionsDone", "");
}

// Every page of the Preferences, with either navigator family chosen (the
// family changes captions and shows controls of its own): the tabs, the
// buttons under them and the page's check boxes, choices, buttons and labels
// that jump to their control each have an access key that nothing else
// shown with that page has.
TEST_F(AccessKeys, EachPageOfThePreferencesGivesEveryKeyToOneControl)
{
    WriteMyProfileString("Main", "OptionsDone", "1"); // not the first run's Preferences
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    const struct
    {
        OptionsPage page;
        const char *name;
    } pages[] = {{PageGeneral, "General"}, {PageAdding, "Adding waypoints"}, {PageWaypoints, "Waypoints"},
                 {PageFiles, "Files"},     {PageGoogleEarth, "Google Earth"}, {PageMap, "Map"},
                 {PageRoute, "Route"}};
    QStringList faults;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOptions", [&](QObject *window) {
        auto *form = static_cast<TFormOptions *>(window);
        for (const char *family : {"RadioButtonSelect1", "RadioButtonSelect2"}) {
            form->findChild<QAbstractButton *>(family)->click();
            for (const auto &p : pages) {
                form->PageControl1->setCurrentIndex(int(p.page));
                QMultiMap<QString, QString> keys;
                const auto add = [&keys](const QString &text, const QString &place) {
                    const QKeySequence key = QKeySequence::mnemonic(text);
                    if (!key.isEmpty())
                        keys.insert(key.toString(), place + " \"" + text + "\"");
                };
                for (int tab = 0; tab < form->PageControl1->count(); ++tab)
                    add(form->PageControl1->tabText(tab), "tab");
                for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
                    if (button->isVisibleTo(form))
                        add(button->text(), button->objectName());
                for (const QLabel *label : form->findChildren<QLabel *>())
                    if (label->buddy() && label->isVisibleTo(form))
                        add(label->text(), label->objectName());
                for (const QString &key : keys.uniqueKeys())
                    if (keys.count(key) > 1)
                        faults << QString("%1 (%2): %3 is the key of %4")
                                      .arg(p.name, family, key, keys.values(key).join(", "));
            }
        }
        form->Button2->click(); // Cancel
        return form->result();
    });
    window->findChild<QAction *>("M_Extra_Options")->trigger();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(faults, QStringList()) << faults.join("\n").toStdString();
    WriteMyProfileString("Main", "OptionsDone", "");
}

} // namespace
