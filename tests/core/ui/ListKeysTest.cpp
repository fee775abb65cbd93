// The arrow keys in the program's lists: a list that takes the keyboard with
// nothing chosen stands on its first entry; the first Down or Up chooses that
// entry, the next ones move on.
#include "ListKeys.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with a button first and the list after it, the list reached
// with Tab as a user reaches it.
template <class List> QStringList ChosenAfterKeys(List *list, QWidget &window, const QList<Qt::Key> &keys)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);
    for (const Qt::Key key : keys)
        QTest::keyClick(list, key);
    QStringList chosen;
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        chosen << index.data().toString();
    return chosen;
}

TEST(ListKeys, TheFirstArrowChoosesTheEntryTheListStandsOn)
{
    InstallListKeys();
    const struct
    {
        int entries;
        QList<Qt::Key> keys;
        QStringList chosen;
    } cases[] = {
        {1, {Qt::Key_Down}, {"Entry 1"}},
        {1, {Qt::Key_Up}, {"Entry 1"}},
        {3, {Qt::Key_Down}, {"Entry 1"}},
        {3, {Qt::Key_Down, Qt::Key_Down}, {"Entry 2"}},
        {3, {Qt::Key_End, Qt::Key_Up}, {"Entry 2"}},
        {3, {Qt::Key_Home}, {"Entry 1"}},
        {3, {Qt::Key_Home, Qt::Key_Down}, {"Entry 2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.keys.size()) + " keys");
        for (const bool tree : {false, true}) {
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            QAbstractItemView *view = nullptr;
            if (tree) {
                auto *list = new QTreeWidget;
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
                for (int i = 1; i <= c.entries; ++i)
                    new QTreeWidgetItem(list, {QString("Entry %1").arg(i)});
                view = list;
            } else {
                auto *list = new QListWidget;
                for (int i = 1; i <= c.entries; ++i)
                    list->addItem(QString("Entry %1").arg(i));
                view = list;
            }
            auto *first = new QWidget;
            first->setFocusPolicy(Qt::StrongFocus);
            layout->insertWidget(0, first);
            layout->addWidget(view);
            first->setFocus();
            EXPECT_EQ(ChosenAfterKeys(view, window, c.keys), c.chosen) << (tree ? "tree" : "list");
        }
    }
}

} // namespace
