/*
 * Makes the first arrow key in a list without a selection select the current entry instead of
 * moving off it. The filter sees the whole application's events but acts only on an unmodified key
 * press in an item view that has a current index and nothing selected; other events pass through
 * untouched. InstallListKeys creates it once, owned by the application.
 */
#include "ListKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

class ListKeysFilter final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad arrows carry KeypadModifier, so that bit is ignored; with Shift, Ctrl or Alt the
        // key is left to the view.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        if (!view || view->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        QItemSelectionModel *selection = view->selectionModel();
        const QModelIndex current = view->currentIndex();
        if (!selection || !current.isValid() || selection->hasSelection())
            return false;
        // Home on the first entry and End on the last do not move, so they
        // would not choose it either.
        const int rows = view->model()->rowCount(current.parent());
        const bool choose = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up ||
                            (key->key() == Qt::Key_Home && current.row() == 0) ||
                            (key->key() == Qt::Key_End && current.row() == rows - 1);
        if (!choose)
            return false;
        // NoUpdate is zero and adds nothing to the flags, so only the current cell is selected.
        const QItemSelectionModel::SelectionFlags whole =
            view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                       : QItemSelectionModel::NoUpdate;
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | whole);
        // Consumed here; otherwise the view would also move on from the entry just chosen.
        return true;
    }
};

} // namespace

void InstallListKeys()
{
    static ListKeysFilter *const filter = [] {
        auto *f = new ListKeysFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    (void)filter;
}
