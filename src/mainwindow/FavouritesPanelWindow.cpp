/*
 * Routes input on the favourites list and its buttons to one FavouritesPanel, or to Devices for
 * two of the buttons. The constructor prepares the list, its delegate and the event filters, then
 * Connect ties the signals to their handlers. Keys, the held mouse button, tips and drops go
 * through eventFilter, where true ends an event's handling and false lets the widget go on with
 * it. Button, key and drop actions are followed by ShowControlState, so it sees their result.
 */
#include "FavouritesPanelWindow.h"

#include "BuiltCommands.h"
#include "FormVexa.h"
#include "FormVexaState.h"
#include "PlainText.h"
#include "Services.h"

#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>

namespace {

// The in-place editor of the favourites list: its start and its end go to
// the panel, which sets the row's caption itself.
class FavouritesNameDelegate : public QStyledItemDelegate
{
public:
    FavouritesNameDelegate(FavouritesPanel &panel, QObject *parent)
        : QStyledItemDelegate(parent), panel_(panel)
    {
        // Qt closes the editor after a commit as well as after Escape, so committed_ tells the two
        // apart: Enter sets it in setModelData and nothing is cancelled here, while Escape leaves
        // it false. The exchange lets a repeated closeEditor report at most one cancel.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this] {
            if (std::exchange(open_, false) && !committed_)
                panel_.ListView2EditCancelled();
        });
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Both flags start afresh for each rename; a committed_ left over from the previous one
        // would swallow this one's text and its cancel.
        open_ = true;
        committed_ = false;
        panel_.ListView2Editing(index.row());
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // Leaves the model untouched and passes the text to the panel. A second commit from the same
    // editor is dropped, so one rename reaches the panel once.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || committed_)
            return;
        committed_ = true;
        panel_.ListView2Edited(index.row(), line->text());
    }

private:
    FavouritesPanel &panel_;
    // Mutable because createEditor and setModelData are const overrides yet must record the state
    // of the rename.
    mutable bool open_ = false;
    mutable bool committed_ = false;
};

} // namespace

FavouritesPanelWindow::FavouritesPanelWindow(FormVexaState &state, Services &services, TFormVexa &window)
    : QObject(&window), state_(state), services_(services), window_(window), panel_(state, services)
{
    QTreeWidget *list = window_.ListView2;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view opens no editor of its own accord on a click or key; a rename has to be started by
    // an explicit call.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::CopyAction);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // A view does not own its delegate, so the list is made its parent to have it deleted.
    list->setItemDelegate(new FavouritesNameDelegate(panel_, list));
    // Both need the filter: keys arrive at the list itself, mouse, tip and drag events at its
    // viewport.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    Connect();
}

void FavouritesPanelWindow::Connect()
{
    QTreeWidget *list = window_.ListView2;
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { panel_.ListView2SelectItem(); });
    connect(list, &QTreeWidget::itemClicked, this, [this] { panel_.ListView2Click(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { panel_.ListView2DblClick(); });

    const auto showResult = [this] { window_.ShowControlState(); };
    const struct
    {
        const char *name;
        std::function<void()> run;
    } buttons[] = {
        {"FavButton0", [this] { panel_.FavButton0Click(); }},
        {"FavButton1", [this] { panel_.FavButton1Click(); }},
        {"FavButton2", [this] { services_.Devices->FavButton2Click(); }},
        {"FavButton3", [this] { panel_.FavButton3Click(); }},
        {"FavButton4", [this] { panel_.FavButton4Click(); }},
        {"FavButton5", [this] { services_.Devices->FavButton5Click(); }},
        {"ButtonAddFav", [this] { panel_.ButtonAddFavClick(); }},
    };
    for (const auto &button : buttons) {
        auto *control = window_.findChild<QAbstractButton *>(QLatin1String(button.name));
        if (!control)
            continue;
        // Copied into the lambda because the buttons array ends with this method, while the
        // connection lives on.
        const auto run = button.run;
        connect(control, &QAbstractButton::clicked, this, [run, showResult] {
            run();
            showResult();
        });
        MarkBuilt(control);
    }
    // Opening a set and the backup need no selection.
    for (const char *name : {"FavButton3", "FavButton5"}) {
        if (auto *control = window_.findChild<QAbstractButton *>(QLatin1String(name)))
            control->setEnabled(true);
    }
    if (auto *copy = window_.findChild<QAbstractButton *>(QStringLiteral("FavButton4")))
        copy->installEventFilter(this);
    if (auto *item = window_.findChild<QAction *>(QStringLiteral("M_Waypoint_AddToFavorites"))) {
        connect(item, &QAction::triggered, this, [this, showResult] {
            panel_.M_Waypoint_AddToFavoritesClick();
            showResult();
        });
        MarkBuilt(item);
    }
}

bool FavouritesPanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    QTreeWidget *list = window_.ListView2;
    // Any other watched object is FavButton4, of which just the pointer's entry matters.
    if (watched != list && watched != list->viewport()) {
        if (event->type() == QEvent::Enter)
            panel_.FavButton4MouseEnter();
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Delete and F2 belong to the list while it has favourites selected,
        // not to the point list's commands bound to the same keys.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2) && state_.busyEditing == 0 &&
            !panel_.SelectedRows().isEmpty()) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled
            // below, instead of firing the shortcut.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key the panel does not take, or one with a modifier, stays with the list's own
        // handling, such as moving the selection.
        if (key->modifiers() == Qt::NoModifier && panel_.ListView2KeyDown(key->key())) {
            window_.ShowControlState();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        // Set from the left press until any button is released or the pointer leaves; the event
        // still goes on, so the list selects as usual.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            state_.mbLeftDown2 = 1;
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        state_.mbLeftDown2 = 0;
        return false;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = list->indexAt(help->pos());
        const QString tip = index.isValid() ? panel_.ListView2InfoTip(index.row()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(
                help->globalPos(),
                PlainToolTip(QString(tip).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))), list);
        // Handled even without a tip, so the view does not show one of its own.
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Only points of the main point list are added here.
        auto *drag = static_cast<QDropEvent *>(event);
        if (state_.CurrentFormMaps && drag->source() == window_.ListView1) {
            // A copy, since a view whose drag ends as a move removes the dragged rows from itself.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!state_.CurrentFormMaps || drop->source() != window_.ListView1) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Does the same as the add button, so the drop position plays no part. Returning true
        // keeps the tree from inserting the dragged rows itself.
        panel_.ButtonAddFavClick();
        window_.ShowControlState();
        return true;
    }
    default:
        return false;
    }
}
