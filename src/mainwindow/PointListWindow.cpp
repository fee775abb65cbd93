/*
 * Keeps the list widget and the list held in the state in step, in both directions. User input
 * arrives through the event filter and the signals bound in Connect, goes to the point-list
 * functions that change the state, and comes back to the widget through Refresh. Refresh compares
 * the state with shown_, the rows as last drawn, and writes only the differences. syncing_ is set
 * while the code itself writes to the items, so that the widget's signals are not mistaken for
 * user input. A rename passes its row from EditTimer to the itemChanged handler in editedRow_.
 */
#include "PointListWindow.h"
#include "RefreshTimer.h"

#include "BuiltCommands.h"
#include "FormVexa.h"
#include "TTimer.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "Services.h"

#include "PointList.h"

#include "AppGlobals.h"
#include "ListWidths.h"
#include "PlainText.h"
#include "RouteIcons.h"
#include "Settings.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// The name-detail items by their setting value.
const char *const kNameDetailItems[] = {
    "MM_Names_StreetName", "MM_Names_StreetNameAndHouseNumber_StreetNameFirst",
    "MM_Names_StreetNameAndHouseNumber_HouseNumberFirst", "MM_Names_CityName"};

// True while an in-place editor of the list is open.
bool ListEditorOpen(const QTreeWidget *list)
{
    // A closed editor can stay a hidden child of the viewport until the event loop deletes it, so
    // finding one is not enough; it must also be visible.
    const QList<QLineEdit *> editors = list->viewport()->findChildren<QLineEdit *>();
    return std::any_of(editors.begin(), editors.end(), [](const QLineEdit *e) { return e->isVisible(); });
}

// Takes a tool button or an action; null or another type does nothing, because both casts then
// give null. setChecked emits toggled but neither clicked nor triggered, so the handlers bound in
// Connect do not run again from here.
void SetChecked(QObject *object, bool on)
{
    if (auto *button = qobject_cast<QToolButton *>(object); button && button->isChecked() != on)
        button->setChecked(on);
    else if (auto *action = qobject_cast<QAction *>(object); action && action->isChecked() != on)
        action->setChecked(on);
}

} // namespace

// The window is the QObject parent and so deletes this object. The state and services are held by
// reference and must outlive it, and window.ListView1 must exist already, since list_ is taken
// from it here.
PointListWindow::PointListWindow(FormVexaState &state, Services &services, TFormVexa &window)
    : QObject(&window), state_(state), services_(services), window_(window), list_(window.ListView1)
{
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Neither a click nor a key opens the editor by itself. EditTimer opens it with editItem,
    // after ListView1Editing has agreed.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setDefaultDropAction(Qt::CopyAction);
    // The right button press in eventFilter opens the pop-up menu instead.
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    list_->setIconSize(QSize(16, 16));
    window.ListView2->setDragEnabled(true);
    window.ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Key presses reach the list itself, while mouse, drag and tool tip events reach its viewport.
    // Both need the filter, and eventFilter tells them apart by the watched object.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    Connect();
}

void PointListWindow::Connect()
{
    // This binds to the selection model the list has now; a model set on the list later would
    // bring its own, without this connection.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &on, const QItemSelection &off) {
                if (syncing_)
                    return;
                QList<int> selected, deselected;
                for (const QModelIndex &index : on.indexes())
                    selected.append(index.row());
                for (const QModelIndex &index : off.indexes())
                    deselected.append(index.row());
                SelectionChanged(selected, deselected);
            });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // Only the end of an in-place edit counts as a rename. editedRow_ is reset before the
        // logic runs, so an item change caused by that work is not taken for a second edit.
        if (syncing_ || editedRow_ < 0 || !item)
            return;
        const int row = std::exchange(editedRow_, -1);
        // Records the typed text as what the widget shows. If the logic settles on another
        // caption, Refresh then sees the difference and writes that one into the row.
        if (row < shown_.size())
            shown_[row].Caption = item->text(0);
        ListView1Edited(state_, services_, row, item->text(0));
        Refresh();
    });

    auto timer = [this](const char *name) { return window_.timer(QLatin1String(name)); };
    connect(timer("TimerSelect"), &QTimer::timeout, this, [this] { services_.Editing->TimerSelectTimer(); });
    connect(timer("Timer_Edit"), &QTimer::timeout, this, &PointListWindow::EditTimer);
    connect(timer("TimerFocusAfterPaste"), &QTimer::timeout, this, &PointListWindow::FocusAfterPaste);
    connect(window_.Timer1, &QTimer::timeout, this, &PointListWindow::Tick);
    // The list follows changes made elsewhere (the map, undo, the commands).
    auto *refresh = new RefreshTimer(this);
    // Changes made elsewhere are picked up by polling, at an interval of 100 milliseconds, not by
    // a notice from whoever made them.
    refresh->setInterval(100);
    connect(refresh, &RefreshTimer::refresh, this, &PointListWindow::Refresh);
    refresh->start();

    // The pop-up menu: cut, copy and paste run the Waypoint menu's items;
    // the name details.
    for (const auto &[item, source] :
         {std::pair{"MM_Names_Cut", "M_Waypoint_Cut"}, std::pair{"MM_Names_Copy", "M_Waypoint_Copy"},
          std::pair{"MM_Names_Paste", "M_Waypoint_Paste"}}) {
        auto *action = qobject_cast<QAction *>(window_.component(QLatin1String(item)));
        const QString sourceName = QLatin1String(source);
        if (!action)
            continue;
        // The source item is looked up and its enabled state tested at the moment of the click,
        // because the copy's own state dates from when the menu was opened.
        connect(action, &QAction::triggered, this, [this, sourceName] {
            if (auto *original = qobject_cast<QAction *>(window_.component(sourceName));
                original && original->isEnabled())
                original->trigger();
        });
        MarkBuilt(action);
    }
    for (int detail = 0; detail < 4; ++detail) {
        auto *action = qobject_cast<QAction *>(window_.component(QLatin1String(kNameDetailItems[detail])));
        if (!action)
            continue;
        connect(action, &QAction::triggered, this, [this, action, detail] {
            // The action toggled itself; the logic decides on the state before.
            const bool wasChecked = !action->isChecked();
            ChooseNameDetail(state_, services_, detail, wasChecked);
            // Leaves just the chosen item checked. Clicking item 2 while it is checked makes the
            // action uncheck itself; this loop checks it again and clears 0, 1 and 3.
            for (int d = 0; d < 4; ++d)
                SetChecked(window_.component(QLatin1String(kNameDetailItems[d])), d == detail);
        });
        MarkBuilt(action);
    }
    if (auto *simple = qobject_cast<QAction *>(window_.component(QStringLiteral("MM_SimpleTabs")))) {
        connect(simple, &QAction::triggered, this, [this, simple] {
            // Undoes the action's own toggle, so that the click handler starts from the state
            // before the click. Changing the check mark does not emit triggered, so this does not
            // call itself.
            simple->setChecked(!simple->isChecked());
            services_.Editing->MM_SimpleTabsClick(simple);
        });
        MarkBuilt(simple);
    }
    if (auto *image = qobject_cast<QAction *>(window_.component(QStringLiteral("M_Waypoint_Image")))) {
        connect(image, &QAction::triggered, this,
                [this, image] { services_.Editing->M_Waypoint_ImageClick(image); });
        MarkBuilt(image);
    }
    if (auto *dropWindow = qobject_cast<QToolButton *>(window_.component(QStringLiteral("SpeedButton26")))) {
        // It needs no document: always there.
        connect(dropWindow, &QToolButton::clicked, this, [this, dropWindow](bool down) {
            dropWindow->setChecked(DragDropToggle(state_, services_, down));
        });
        dropWindow->setEnabled(true);
        MarkBuilt(dropWindow);
    }
    // The donation and web-shop buttons of the side panel.
    if (QWidget *ads = window_.PanelAds) {
        for (const auto &[name, hint] :
             {std::pair{"SpeedButton20", "Donate"}, std::pair{"SpeedButton25", "Webshop"}}) {
            // The panel is the parent and deletes the button. A panel without a layout still gets
            // the button as its child.
            auto *button = new QToolButton(ads);
            button->setObjectName(QLatin1String(name));
            button->setToolTip(QLatin1String(hint));
            button->setText(QLatin1String(hint));
            if (ads->layout())
                ads->layout()->addWidget(button);
            MarkBuilt(button);
            if (QLatin1String(name) == QLatin1String("SpeedButton20"))
                connect(button, &QToolButton::clicked, this, [this] { OpenDonationPage(state_, services_); });
            else
                connect(button, &QToolButton::clicked, this, [this] { OpenWebShop(services_); });
        }
    }
    if (window_.PopupMenuNameDetails) {
        // The setting is read each time the menu opens, so the check marks follow changes made
        // elsewhere. A value outside 0 to 3 leaves all four items unchecked.
        connect(window_.PopupMenuNameDetails, &QMenu::aboutToShow, this, [this] {
            const int detail = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("NameDetails"), 0);
            for (int d = 0; d < 4; ++d)
                SetChecked(window_.component(QLatin1String(kNameDetailItems[d])), d == detail);
        });
    }
}

// Carries a selection made in the widget over to the state. The state's flags are all brought up
// to date first, and only then is the logic told, so that it finds the complete new selection when
// it handles the first row.
void PointListWindow::SelectionChanged(const QList<int> &selected, const QList<int> &deselected)
{
    TListView &list = state_.ListView1;
    // Row numbers mean the same in both lists only while the counts agree. If the state's list has
    // grown or shrunk since the last refresh, the event is dropped and the next Refresh rebuilds
    // the rows.
    if (list.Count() != list_->topLevelItemCount())
        return;
    for (int i = 0; i < list.Count(); ++i) {
        list.Items(i).Selected = list_->topLevelItem(i)->isSelected();
        // Noting the flag as already shown keeps Refresh from setting it again. If the logic then
        // changes the selection, the flags differ and Refresh corrects the widget.
        if (i < shown_.size())
            shown_[i].Selected = list.Items(i).Selected;
    }
    const int current = list_->currentIndex().row();
    if (current >= 0 && current < list.Count())
        list.setItemFocused(current);
    // A click changes a row or two, each handled as its own event; a range
    // (Shift, Ctrl+A) is copied into the document's lists at once and
    // handled as one event of the focused row, so that the page is not asked
    // once for every row.
    if (selected.size() + deselected.size() <= 2) {
        // Rows that lost the selection are reported before those that gained it. Going from row 3
        // to row 5 makes 1 + 1 = 2 changes, so the logic gets 3 off and then 5 on. Ctrl+A over 40
        // unselected rows makes 40 changes and takes the other branch.
        for (int row : deselected)
            ListView1SelectItem(state_, services_, row, false);
        for (int row : selected)
            ListView1SelectItem(state_, services_, row, true);
    } else if (TFormMaps *form = state_.CurrentFormMaps) {
        // The document's lists may be shorter than the visible one, so copying stops at the
        // shorter of the two. Without a current document a range changes only the state's visible
        // list.
        for (TListView *l : {&form->ListView1, &form->ListView2, &form->ListViewNotes}) {
            for (int i = 0; i < list.Count() && i < l->Count(); ++i)
                l->Items(i).Selected = list.Items(i).Selected;
        }
        // Without a usable current row the list's own ItemIndex stands in; if that is negative
        // too, no event is sent.
        const int row = current >= 0 && current < list.Count() ? current : list.ItemIndex();
        if (row >= 0)
            ListView1SelectItem(state_, services_, row, list.Items(row).Selected);
    }
    window_.ShowControlState();
    Refresh();
}

void PointListWindow::Refresh()
{
    const TListView &list = state_.ListView1;
    // Stays set until the rows, selection and current row are written. Without it, setSelected
    // below would call SelectionChanged, which would report the program's own changes to the logic
    // as the user's.
    syncing_ = true;
    const bool poi = state_.ListView1POIIcons;
    // The widget is touched only where the list differs from what it shows,
    // so a long list costs little on every refresh.
    const bool iconsChanged = poi != shownPoi_ || (poi && state_.ImageList3 != shownIcons_);
    // While the POI icons are off, a change of ImageList3 is ignored. Nothing is lost by that:
    // switching them on makes poi differ from shownPoi_, and the icons are then made afresh.
    if (iconsChanged) {
        shownPoi_ = poi;
        shownIcons_ = state_.ImageList3;
        poiIcons_.clear();
        for (const QImage &image : std::as_const(shownIcons_))
            poiIcons_.append(
                image.isNull()
                    ? QIcon()
                    : QIcon(QPixmap::fromImage(PoiIconShown(image)).scaled(16, 16, Qt::KeepAspectRatio)));
    }
    // With POI icons on, an image number outside the list gives an empty icon.
    auto iconOf = [&](int image) {
        if (poi)
            return image >= 0 && image < poiIcons_.size() ? poiIcons_[image] : QIcon();
        return RouteIcon(image);
    };
    // Only a different number of rows forces a rebuild. Replacing 12 points by 12 others keeps the
    // items and changes just their texts, icons and selection below. The test of shown_ also
    // guarantees that shown_[i] exists for each row in that loop.
    const bool rebuilt = list_->topLevelItemCount() != list.Count() || shown_.size() != list.Count();
    if (rebuilt) {
        list_->clear();
        shown_.clear();
        QList<QTreeWidgetItem *> items;
        // The items are collected first and added in one call, so the widget handles one insertion
        // instead of one for each row.
        for (int i = 0; i < list.Count(); ++i) {
            const TListItem &row = list.Items(i);
            auto *item = new QTreeWidgetItem(QStringList(row.Caption));
            item->setIcon(0, iconOf(row.ImageIndex));
            items.append(item);
            shown_.append(row);
            // A new item starts unselected. Noting that here, whatever the state says, makes the
            // loop below find the difference and select the rows that should be.
            shown_.last().Selected = false;
        }
        list_->addTopLevelItems(items);
    }
    bool captionChanged = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TListItem &row = list.Items(i);
        TListItem &was = shown_[i];
        // The row whose editor is open keeps its text. Its old caption also stays in shown_, so
        // the difference remains and is caught up by a refresh after the editor has closed.
        if (row.Caption != was.Caption && !(editedRow_ == i && Editing())) {
            list_->topLevelItem(i)->setText(0, row.Caption);
            was.Caption = row.Caption;
            captionChanged = true;
        }
        // After a rebuild the items already carry the right icons, and shown_ holds their image
        // numbers.
        if (!rebuilt && (iconsChanged || row.ImageIndex != was.ImageIndex)) {
            list_->topLevelItem(i)->setIcon(0, iconOf(row.ImageIndex));
            was.ImageIndex = row.ImageIndex;
        }
        if (row.Selected != was.Selected) {
            list_->topLevelItem(i)->setSelected(row.Selected);
            was.Selected = row.Selected;
        }
    }
    const int focused = list.ItemFocused();
    // NoUpdate moves the current row without touching the selection written above.
    if (focused >= 0 && focused < list.Count() && list_->currentIndex().row() != focused)
        list_->selectionModel()->setCurrentIndex(list_->model()->index(focused, 0),
                                                 QItemSelectionModel::NoUpdate);
    if (rebuilt || captionChanged)
        ListViewBreedte(list_);
    syncing_ = false;

    // The per-point controls the logic set.
    const struct
    {
        const char *name;
        const StateControl &control;
    } toggles[] = {{"MarkW1", state_.MarkW1},
                   {"MarkB1", state_.MarkB1},
                   {"SpeedButtonHW", state_.SpeedButtonHW},
                   {"SpeedButtonTR", state_.SpeedButtonTR},
                   {"SpeedButtonSkip", state_.SpeedButtonSkip}};
    for (const auto &toggle : toggles)
        SetChecked(window_.component(QLatin1String(toggle.name)), toggle.control.Down);
    SetChecked(window_.component(QStringLiteral("M_Waypoint_Mark_W1")), state_.M_Waypoint_Mark_W1.Checked);
    SetChecked(window_.component(QStringLiteral("M_Waypoint_Mark_B1")), state_.M_Waypoint_Mark_B1.Checked);
    // A Tag of 1 gives the smaller type, 7 points; any other value gives 8. The font is set only
    // when its size differs.
    const int pointSize = state_.PanelLat.Tag == 1 ? 7 : 8;
    for (const char *name : {"PanelLat", "PanelLon"}) {
        if (auto *panel = qobject_cast<QLabel *>(window_.component(QLatin1String(name)))) {
            QFont font = panel->font();
            if (font.pointSize() != pointSize) {
                font.setPointSize(pointSize);
                panel->setFont(font);
            }
        }
    }
    const struct
    {
        const char *name;
        const StateControl &control;
    } arrows[] = {{"Image2", state_.Image2},
                  {"Image3", state_.Image3},
                  {"Image4", state_.Image4},
                  {"Image5", state_.Image5}};
    for (const auto &arrow : arrows) {
        // isVisibleTo the parent tells whether the widget itself was shown or hidden, even while
        // the window is not on screen. isVisible would be false then and the comparison would be
        // wrong.
        if (auto *widget = qobject_cast<QWidget *>(window_.component(QLatin1String(arrow.name)));
            widget && widget->isVisibleTo(widget->parentWidget()) != arrow.control.Visible)
            widget->setVisible(arrow.control.Visible);
    }
}

void PointListWindow::MakePointVisible(int row)
{
    // Refreshing first makes sure that a point just added to the state has its row. A row number
    // out of range gives no item, and nothing scrolls.
    Refresh();
    if (QTreeWidgetItem *item = list_->topLevelItem(row))
        list_->scrollToItem(item);
}

bool PointListWindow::Editing() const
{
    return ListEditorOpen(list_);
}

// Only asks the logic to begin a rename; the editor itself opens in EditTimer. Without a selected
// row nothing happens.
void PointListWindow::StartRename()
{
    const int row = state_.ListView1.ItemIndex();
    if (row >= 0)
        ListView1Editing(state_, services_, row);
}

// Opens the in-place editor for the row left in the timer's Tag. The timer is stopped first, so
// that each start leads to one attempt. The row is checked against the list as it is now, since
// points may have gone while the timer ran.
void PointListWindow::EditTimer()
{
    TTimer *timer = window_.timer(QStringLiteral("Timer_Edit"));
    timer->stop();
    const int row = timer->Tag;
    if (row < 0 || row >= state_.ListView1.Count())
        return;
    state_.ListView1.setItemFocused(row);
    Refresh();
    if (!ListView1Editing(state_, services_, row))
        return;
    QTreeWidgetItem *item = list_->topLevelItem(row);
    if (!item)
        return;
    // Both setText and setFlags can emit itemChanged. The flag keeps these preparations from being
    // read as the end of an edit.
    syncing_ = true;
    item->setText(0, state_.lblEditCaption.Caption);
    // The text to edit may differ from the row's caption. With it recorded here, a refresh after
    // an abandoned edit sees the difference and restores the row's caption.
    if (row < shown_.size())
        shown_[row].Caption = state_.lblEditCaption.Caption;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    syncing_ = false;
    // Set last, once the item is ready, so the next change of the item is the one the editor
    // makes.
    editedRow_ = row;
    list_->editItem(item, 0);
}

void PointListWindow::Tick()
{
    // While either condition holds, the tick leaves editedRow_ as it is.
    if (state_.GeenTimer1 == 1 || FormBusyActive > 0)
        return;
    // The housekeeping tick ends an edit whose editor closed without an
    // accepted text; the row is no longer being edited then.
    if (state_.busyEditing == 0)
        editedRow_ = -1;
}

// Focuses the row left in the timer's Tag and selects it. The row is reported as deselected and
// then as selected, so that the logic handles a fresh selection even if the row was selected
// before.
void PointListWindow::FocusAfterPaste()
{
    TTimer *timer = window_.timer(QStringLiteral("TimerFocusAfterPaste"));
    timer->stop();
    const int row = timer->Tag;
    TListView &list = state_.ListView1;
    if (row < 0 || row >= list.Count())
        return;
    list.setItemFocused(row);
    list.Items(row).Selected = false;
    ListView1SelectItem(state_, services_, row, false);
    list.Items(row).Selected = true;
    ListView1SelectItem(state_, services_, row, true);
    Refresh();
}

// Gives -1 for a place without a row, such as the empty area below the last one. Drop and the tool
// tip pass that value on to the logic as it is.
int PointListWindow::RowAt(const QPoint &viewportPos) const
{
    const QModelIndex index = list_->indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

// Rows of the list itself are moved; rows from ListView2 are handed over with their names, in
// order from top to bottom and not in the order they were selected.
void PointListWindow::Drop(QObject *source, int target)
{
    if (source == list_) {
        MoveSelectedRows(state_, services_, target);
    } else if (source == window_.ListView2) {
        QList<int> rows;
        QStringList names;
        QTreeWidget *favourites = window_.ListView2;
        for (int i = 0; i < favourites->topLevelItemCount(); ++i) {
            if (favourites->topLevelItem(i)->isSelected()) {
                rows.append(i);
                names.append(favourites->topLevelItem(i)->text(0));
            }
        }
        DropFavourites(state_, services_, rows, names, target);
    }
    Refresh();
    window_.ShowControlState();
}

// Brings the three copied items up to date with their originals just before the menu is shown,
// since captions, shortcuts and enabled states can change between two openings.
void PointListWindow::PopupNames(const QPoint &at)
{
    for (const auto &[item, source] :
         {std::pair{"MM_Names_Cut", "M_Waypoint_Cut"}, std::pair{"MM_Names_Copy", "M_Waypoint_Copy"},
          std::pair{"MM_Names_Paste", "M_Waypoint_Paste"}}) {
        auto *action = qobject_cast<QAction *>(window_.component(QLatin1String(item)));
        auto *original = qobject_cast<QAction *>(window_.component(QLatin1String(source)));
        if (!action || !original)
            continue;
        QString caption = original->text();
        const QString keys = original->shortcut().toString(QKeySequence::NativeText);
        // A menu shows the text after a tab in its shortcut column. "Cut" with Ctrl+X becomes
        // "Cut", a tab and "Ctrl+X". Giving the copy a real shortcut would put the same key on two
        // actions and make it ambiguous.
        if (!keys.isEmpty())
            caption += u'\t' + keys;
        action->setText(caption);
        action->setEnabled(original->isEnabled());
    }
    window_.PopupMenuNameDetails->popup(at);
}

// Opens the search panel with the typed text as its whole content and moves the focus there, so
// that the following keys go straight into the edit box. The state's flags are set along with the
// widgets to keep the two in agreement.
void PointListWindow::TypeToSearch(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(window_.component(QStringLiteral("Edit1")));
    if (!edit)
        return;
    state_.SearchPanel.Visible = true;
    state_.SpeedButton23.Down = true;
    window_.SearchPanel->show();
    edit->setEnabled(true);
    edit->setText(text);
    SetChecked(window_.component(QStringLiteral("SpeedButton23")), true);
    if (auto *button = qobject_cast<QToolButton *>(window_.component(QStringLiteral("SpeedButton23"))))
        button->setDown(true);
    edit->setFocus(Qt::OtherFocusReason);
    // With the cursor at the end, the next character is added after the first one.
    edit->setCursorPosition(int(edit->text().size()));
}

// Returning true swallows the event, so the list never sees it; returning false lets the list
// handle it as well.
bool PointListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (Editing())
            return false;
        // The key acts on the points the program holds now: a tab shown since
        // the last refresh has put its own in the list.
        Refresh();
        // When PointKeysAllowed refuses, the key is not swallowed here but goes on to the tests
        // below.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2) && PointKeysAllowed(state_)) {
            if (key->key() == Qt::Key_Delete)
                services_.Editing->M_Waypoint_RemoveClick(nullptr);
            else
                StartRename();
            return true;
        }
        const bool altOrCtrl = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
        // Home and End show their point on the map as a click on its row
        // does, also when that row is the selected one already.
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
            // Queued, because the list moves to its first or last row only after this filter has
            // returned false. Run directly, the click would act on the row selected before.
            QMetaObject::invokeMethod(
                this, [this] { ListView1Click(state_, services_); }, Qt::QueuedConnection);
            return false;
        }
        if (TypeToSearchAllowed(state_, window_.PanelList->isEnabled() && window_.PanelList->isVisible(),
                                altOrCtrl, Editing(), key->text())) {
            TypeToSearch(key->text());
            return true;
        }
        return false;
    }
    if (watched != list_->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            state_.mbLeftDown1 = 1;
        // Swallowing the press keeps a right click from changing the selection the menu is to act
        // on.
        if (mouse->button() == Qt::RightButton) {
            PopupNames(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The click runs after the list has taken its selection.
            QMetaObject::invokeMethod(
                this, [this] { ListView1Click(state_, services_); }, Qt::QueuedConnection);
        }
        // Cleared on the release of any button, and also when the pointer leaves, where a release
        // might not arrive here.
        state_.mbLeftDown1 = 0;
        return false;
    }
    case QEvent::Leave:
        state_.mbLeftDown1 = 0;
        return false;
    case QEvent::MouseButtonDblClick: {
        // The notes of the document kinds that keep them.
        const QString extension = state_.ActiveEnding().toLower();
        // The ending is compared in lower case, so ".GPX" counts too. The notes open by clicking
        // their button, and only while it is enabled.
        auto *notes = qobject_cast<QToolButton *>(window_.component(QStringLiteral("SpeedButtonMakeNotes")));
        if (state_.CurrentFormMaps && notes && notes->isEnabled() &&
            (extension == u".vxr" || extension == u".vxp" || extension == u".gpx"))
            notes->click();
        return false;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        // Away from the rows the logic is asked with row -1. An empty answer hides a tip still on
        // screen, and returning true keeps the list from showing one of its own.
        const QString tip = ListView1InfoTip(state_, RowAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip(tip), list_);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // The source is the view a drag began in, and null for a drag from another program, which
        // is therefore ignored.
        if (state_.CurrentFormMaps && (drag->source() == list_ || drag->source() == window_.ListView2)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!state_.CurrentFormMaps) {
            drop->ignore();
            return true;
        }
        // Copy, so that the list widget removes no rows of its own.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Returning true afterwards keeps the tree widget from inserting the dropped items itself.
        // New rows come only from the state, through Refresh.
        Drop(drop->source(), RowAt(drop->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}
