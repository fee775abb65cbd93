/*
 * Connects the search box, the phone field and the coordinate panels to their logic functions and
 * paints the outcome from the shared state. User input arrives as a Qt signal or through
 * eventFilter, runs its logic on state_, and Sync then copies the state back to the widgets. The
 * flag syncing_ marks text that Sync writes itself, so the textChanged handlers do not take it for
 * typing. Searches end in ShowFound, which also scrolls the list to the row found. A timer repeats
 * Sync, so state changed elsewhere reaches the widgets as well.
 */
#include "MainWindowFieldsWindow.h"
#include "RefreshTimer.h"

#include "BuiltCommands.h"
#include "FormVexa.h"

#include "FormVexaState.h"
#include "Services.h"

#include "FormRename.h"
#include "MainWindowFields.h"

#include <QAction>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

void FieldsShow(QWidget *widget, bool visible)
{
    // isVisibleTo compares the widget's own setting even while its parent is hidden; with
    // isVisible, a hidden parent would make this differ at every refresh.
    if (widget && widget->isVisibleTo(widget->parentWidget()) != visible)
        widget->setVisible(visible);
}

void FieldsCheck(QObject *object, bool on)
{
    // setChecked emits toggled but not clicked, so the handlers connected to clicked do not run
    // when the state is copied to the button.
    if (auto *button = qobject_cast<QToolButton *>(object); button && button->isChecked() != on)
        button->setChecked(on);
}

bool FieldsIsEnterOrEscape(const QEvent *event)
{
    // The cast below is valid only for key events, so the type is tested first.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

MainWindowFieldsWindow::MainWindowFieldsWindow(FormVexaState &state, Services &services, TFormVexa &window)
    : QObject(&window), state_(state), services_(services), window_(window)
{
    edit1_ = qobject_cast<QLineEdit *>(window.component(QStringLiteral("Edit1")));
    edit2_ = qobject_cast<QLineEdit *>(window.component(QStringLiteral("Edit2")));

    // The search box: the edit, the previous/next arrows beside it, the
    // search-from-the-left toggle; the box starts closed.
    if (edit1_) {
        edit1_->setEnabled(true);
        edit1_->installEventFilter(this);
        connect(edit1_, &QLineEdit::textChanged, this, [this](const QString &text) {
            // The caption is stored even during Sync, which is harmless because the text then came
            // from the state; only the search is skipped.
            state_.Edit1.Caption = text;
            if (syncing_)
                return;
            // Sync comes before the search because it copies the checked state of SpeedButton22
            // into the state.
            Sync();
            ShowFound(SearchInList(state_, services_));
        });
    }
    if (auto *row = qobject_cast<QBoxLayout *>(window.SearchPanel->layout())) {
        auto *arrows = new QWidget(window.SearchPanel);
        arrows->setObjectName(QStringLiteral("UpDown2"));
        auto *column = new QVBoxLayout(arrows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The false pass comes first, so the up arrow lies above the down arrow; the same value
        // tells SearchNextInList which way to go.
        for (const bool down : {false, true}) {
            auto *arrow = new QToolButton(arrows);
            arrow->setArrowType(down ? Qt::DownArrow : Qt::UpArrow);
            arrow->setFixedSize(16, 11);
            // Without focus of its own, an arrow leaves the cursor in Edit1; otherwise each click
            // would send FocusOut and run SearchBoxLeft.
            arrow->setFocusPolicy(Qt::NoFocus);
            column->addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [this, down] {
                Sync();
                ShowFound(SearchNextInList(state_, services_, down));
            });
        }
        row->insertWidget(row->indexOf(edit1_) + 1, arrows);
    }
    if (auto *fromLeft = qobject_cast<QToolButton *>(window.component(QStringLiteral("SpeedButton22")))) {
        fromLeft->setEnabled(true);
        fromLeft->setFocusPolicy(Qt::NoFocus);
        connect(fromLeft, &QToolButton::clicked, this,
                [this](bool down) { ShowFound(SearchFromLeftToggled(state_, services_, down)); });
        MarkBuilt(fromLeft);
    }
    // The menu item and the tool button share one handler, and each passes itself as the sender.
    for (const char *name : {"M_Waypoint_SearchInList", "SpeedButton23"}) {
        QObject *command = window.component(QLatin1String(name));
        if (auto *item = qobject_cast<QAction *>(command))
            connect(item, &QAction::triggered, this, [this, item] { ToggleSearch(item); });
        else if (auto *button = qobject_cast<QToolButton *>(command))
            connect(button, &QToolButton::clicked, this, [this, button] { ToggleSearch(button); });
        if (command)
            MarkBuilt(command);
    }

    // The phone field: "+" and the edit take their place beside the number
    // while it is edited.
    auto *phonePanel = qobject_cast<QWidget *>(window.component(QStringLiteral("PanelPhone")));
    auto *prefix = qobject_cast<QLabel *>(window.component(QStringLiteral("Label10a")));
    if (auto *row = phonePanel ? qobject_cast<QBoxLayout *>(phonePanel->layout()) : nullptr;
        row && prefix && edit2_) {
        prefix->setText(QStringLiteral("+"));
        // Position 1 and then 2 puts the edit right after the plus sign; its stretch of 1 lets it
        // take the spare width.
        row->insertWidget(1, prefix);
        row->insertWidget(2, edit2_, 1);
        edit2_->installEventFilter(this);
        connect(edit2_, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (syncing_)
                return;
            // The filter receives the caret by pointer so that it can move it along with the
            // characters it drops.
            int caret = edit2_->cursorPosition();
            const QString kept = FilterPhoneNumber(text, &caret);
            if (kept != text) {
                // Without the blocker, setText would call this handler again from inside itself.
                const QSignalBlocker block(edit2_);
                edit2_->setText(kept);
                edit2_->setCursorPosition(caret);
            }
            // The state gets the filtered text, so the next Sync finds no difference and leaves
            // the caret alone.
            state_.Edit2.Caption = kept;
        });
    }
    if (auto *phone = qobject_cast<QToolButton *>(window.component(QStringLiteral("PhoneButton")))) {
        // Taking focus here would send FocusOut to Edit2, and PhoneCancel would run before the
        // click is handled.
        phone->setFocusPolicy(Qt::NoFocus);
        connect(phone, &QToolButton::clicked, this, [this] {
            const bool editing = PhoneButtonClick(state_, services_);
            // Sync shows the edit first, since a hidden widget cannot take the focus.
            Sync();
            if (editing && edit2_) {
                edit2_->setFocus(Qt::OtherFocusReason);
                edit2_->selectAll();
            }
            window_.ShowControlState();
        });
        MarkBuilt(phone);
    }

    // The coordinate panels: the right button switches the form, the left
    // one opens the coordinate editor.
    for (const char *name : {"PanelLat", "PanelLon"}) {
        if (auto *panel = qobject_cast<QWidget *>(window.component(QLatin1String(name)))) {
            panel->installEventFilter(this);
            MarkBuilt(panel);
        }
    }

    auto *refresh = new RefreshTimer(this);
    refresh->setInterval(100);
    connect(refresh, &RefreshTimer::refresh, this, &MainWindowFieldsWindow::Sync);
    refresh->start();
    Sync();
}

// Copies state to widgets, except for SpeedButton22, which goes the other way. It runs at every
// refresh, so each write is made only on a difference.
void MainWindowFieldsWindow::Sync()
{
    // setText emits textChanged before it returns, so the handlers see this flag while it is still
    // set.
    syncing_ = true;
    FieldsShow(window_.SearchPanel, state_.SearchPanel.Visible);
    // An unconditional setText would move the cursor to the end at every refresh while the user
    // types.
    if (edit1_ && edit1_->text() != state_.Edit1.Caption)
        edit1_->setText(state_.Edit1.Caption);
    // The toggle itself holds the search-from-the-left choice: start-up and
    // the Preferences set it.
    if (auto *fromLeft = qobject_cast<QToolButton *>(window_.component(QStringLiteral("SpeedButton22"))))
        state_.SpeedButton22.Down = fromLeft->isChecked();
    // Its enabled state is the housekeeping tick's (the tab strip shown).
    FieldsCheck(window_.component(QStringLiteral("SpeedButton23")), state_.SpeedButton23.Down);
    FieldsShow(qobject_cast<QWidget *>(window_.component(QStringLiteral("Label10a"))),
               state_.Label10a.Visible);
    if (edit2_) {
        // A hidden edit keeps its old text; the caption is put in before the edit is shown.
        if (state_.Edit2.Visible && edit2_->text() != state_.Edit2.Caption)
            edit2_->setText(state_.Edit2.Caption);
        FieldsShow(edit2_, state_.Edit2.Visible);
    }
    syncing_ = false;
}

void MainWindowFieldsWindow::ToggleSearch(QObject *sender)
{
    services_.Editing->M_Waypoint_SearchInListClick(sender);
    Sync();
    if (state_.SearchPanel.Visible && edit1_) {
        edit1_->setMinimumWidth(0);
        // The edit gets the panel width less 62, but at least 40: a panel of 300 gives 238, one of
        // 90 gives 40 instead of 28.
        edit1_->setFixedWidth(std::max(window_.SearchPanel->width() - 62, 40));
        edit1_->setFocus(Qt::OtherFocusReason);
    }
    window_.ShowControlState();
}

// A negative row means there is nothing to scroll to; the state is shown all the same.
void MainWindowFieldsWindow::ShowFound(int row)
{
    Sync();
    window_.ShowControlState();
    if (row < 0)
        return;
    services_.MainWindow->MakePointVisible(row);
    // topLevelItem returns null for a row outside the list, and the scroll is then skipped.
    if (QTreeWidgetItem *item = window_.ListView1->topLevelItem(row))
        window_.ListView1->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Returning true keeps the event from the widget. Focus events return false, because the line
// edits need them for their own cursor handling.
bool MainWindowFieldsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit1_) {
        if (event->type() == QEvent::FocusIn) {
            SearchBoxEntered(services_);
        } else if (event->type() == QEvent::FocusOut) {
            // If the box is already closed and its button is up, there is no search to leave and
            // only the clipboard mode is reset.
            if (state_.SearchPanel.Visible || state_.SpeedButton23.Down) {
                SearchBoxLeft(state_, services_);
                Sync();
            } else {
                services_.Editing->SetClipBoardMode(0);
            }
        } else if (FieldsIsEnterOrEscape(event)) {
            SearchBoxKey(state_, services_);
            Sync();
            return true;
        }
        return false;
    }
    if (watched == edit2_) {
        if (event->type() == QEvent::FocusIn) {
            services_.Editing->SetClipBoardMode(1);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field drops the edit; of the events handled here, only Enter commits the
            // number.
            PhoneCancel(state_);
            services_.Editing->SetClipBoardMode(0);
            Sync();
        } else if (FieldsIsEnterOrEscape(event)) {
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                PhoneCancel(state_);
            else
                PhoneCommit(state_, services_);
            // The commit must precede this: hiding a focused edit makes it lose the focus, which
            // runs PhoneCancel.
            Sync();
            window_.ShowControlState();
            return true;
        }
        return false;
    }
    // Only the two coordinate panels get this far. Other mouse buttons pass through to the panel.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            PanelLatMouseUp(state_, services_, mouse->button() == Qt::RightButton);
            window_.ShowControlState();
            return true;
        }
    }
    return false;
}
