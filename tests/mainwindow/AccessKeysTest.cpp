// The access keys of the real main window (the program's own services, the
// map page in its stub mode), pressed as the user presses them: Alt and a
// key reach one place only.
#include "ProgramOnStubPage.h"

#include "TestFiles.h"
#include "TypedKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>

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
    void TearDown() override
    {
        ExtNameCaption.clear();
        ProgramOnStubPage::TearDown();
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
    ExtNameCaption = ".ov2";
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

} // namespace
