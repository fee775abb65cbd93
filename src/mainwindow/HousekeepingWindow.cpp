/*
 * Answers the questions of the timer handlers and carries out their orders on the real widgets of
 * the main window. ConnectTimers ties named timers to handlers, which get the shared state, the
 * services and, where they need the screen, this object as their view. Parts of the main window
 * are looked up by name, and parts of a document through DocumentWidget, which starts from
 * CurrentFormMaps, so those answers follow whichever document is current. A part that cannot be
 * found gives false, zero or no action, not an error.
 */
#include "HousekeepingWindow.h"

#include "BuiltCommands.h"
#include "FormVexa.h"
#include "FormVexaState.h"
#include "Services.h"
#include "StartUp.h"

#include "FormBrowsers.h"
#include "InetFile.h"
#include "InputState.h"
#include "OsWrappers.h"
#include "PageChannel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The pointer over the blinking button holds it in its phase.
class AdvertizeHover final : public QObject
{
public:
    // The button becomes the parent, so Qt deletes the filter along with it. Only a reference to
    // the services is kept, so they must outlive the button.
    AdvertizeHover(Services &services, QObject *button) : QObject(button), services_(services) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            btnAdvertizeMouseEnter(services_);
        else if (event->type() == QEvent::Leave)
            btnAdvertizeMouseLeave(services_);
        // False lets the event travel on, so the button still handles it itself.
        return false;
    }

private:
    Services &services_;
};

} // namespace

// The handlers keep references to the state and the services, and some keep this object, so all of
// them must live as long as the timers can fire. A second call would connect the handlers again
// and run each of them twice per tick.
void HousekeepingWindow::ConnectTimers()
{
    TFormVexa &w = window_;
    FormVexaState &F = w.State();
    Services &S = w.Neighbours();
    // A name without a timer is skipped silently, so a misspelt one shows only as a handler that
    // never runs. The window is the context object: its destruction ends the connection.
    auto bind = [&w](const char *name, std::function<void()> handler) {
        if (TTimer *timer = w.timer(QLatin1String(name)))
            QObject::connect(timer, &QTimer::timeout, &w, std::move(handler));
    };
    bind("Timer2", [this, &F, &S] { PostStartCheck(F, S, *this); });
    bind("TimerWindowState", [this, &F] { TimerWindowStateTimer(F, *this); });
    bind("TimerBackup", [&F, &S] { TimerBackupTimer(F, S); });
    // The date is read at each tick, not at binding, so a program left running past midnight
    // passes the new day.
    bind("TimerCheckUpdate", [this, &F, &S] { TimerCheckUpdateTimer(F, S, *this, QDate::currentDate()); });
    bind("TimerDoUpdateNow", [this, &F, &S] { TimerDoUpdateNowTimer(F, S, *this); });
    bind("TimerDragDrop", [this, &F, &S] { TimerDragDropTimer(F, S, *this); });
    bind("TimerCheckNavCloud", [this, &F, &S] { TimerCheckNavCloudTimer(F, S, *this); });
    bind("TimerErrorCount", [&S] { TimerErrorCountTimer(S); });
    bind("TimerUSB", [&F, &S] { TimerUSBTimer(F, S); });
    bind("Timer_WPD_Err", [&S] { S.Navigator->Timer_WPD_ErrTimer(); });
    bind("TimerAdvertize", [this, &S] { TimerAdvertizeTimer(S, *this); });
    bind("TimerGeluidAfspelen", [&F, &S] { TimerGeluidAfspelenTimer(F, S); });
    bind("TimerOpenFile", [&S] { TimerOpenFileTimer(S); });
    bind("TimerEnvironment", [this, &F, &S] { TimerEnvironmentTimer(F, S, *this); });
    if (QObject *button = w.btnAdvertize)
        button->installEventFilter(new AdvertizeHover(S, button));
}

void HousekeepingWindow::setTimer1Enabled(bool on)
{
    window_.setTimer1Enabled(on);
}

void HousekeepingWindow::restoreRequested()
{
    window_.restoreRequested();
}

bool HousekeepingWindow::PageControl1Visible() const
{
    return window_.PageControl1Visible();
}

void HousekeepingWindow::M_Extra_TIMClick(QObject *sender)
{
    window_.M_Extra_TIMClick(sender);
}

void HousekeepingWindow::M_Extra_OptionsClick()
{
    window_.M_Extra_OptionsClick();
}

void HousekeepingWindow::M_TomTom_DeviceSelectClick()
{
    window_.M_TomTom_DeviceSelectClick();
}

QObject *HousekeepingWindow::component(const QString &name)
{
    return window_.component(name);
}

bool HousekeepingWindow::Minimised() const
{
    // The qualified call picks QWidget's version, whatever TFormVexa declares under the same name.
    return window_.QWidget::isMinimized();
}

bool HousekeepingWindow::Maximised() const
{
    return window_.isMaximized();
}

QRect HousekeepingWindow::Bounds() const
{
    // geometry() leaves out the window frame.
    return window_.geometry();
}

bool HousekeepingWindow::IsForeground() const
{
    return window_.isActiveWindow();
}

qint64 HousekeepingWindow::MsSinceUserInput() const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::MsSinceUserInput();
}

bool HousekeepingWindow::FormEnabled() const
{
    return window_.isEnabled();
}

void HousekeepingWindow::CloseWindow()
{
    // close() sends a close event that the window may refuse, so it can still be open afterwards.
    window_.close();
}

// The caller's wish is joined with IsBuiltCommand: a command it turns down stays disabled even
// when enabled is true. Among widgets this applies to buttons only; a panel or an edit field takes
// the wish as it is.
void HousekeepingWindow::SetControlEnabled(const QString &name, bool enabled)
{
    QObject *object = window_.component(name);
    if (auto *action = qobject_cast<QAction *>(object)) {
        const bool on = enabled && IsBuiltCommand(action);
        if (action->isEnabled() != on)
            action->setEnabled(on);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        const bool on = enabled && (!qobject_cast<QAbstractButton *>(widget) || IsBuiltCommand(widget));
        if (widget->isEnabled() != on)
            widget->setEnabled(on);
    }
}

// IsBuiltCommand has no say here, unlike in SetControlEnabled. Actions are tried first because a
// menu item is a QAction and not a widget.
void HousekeepingWindow::SetControlVisible(const QString &name, bool visible)
{
    QObject *object = window_.component(name);
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (action->isVisible() != visible)
            action->setVisible(visible);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        if (widget->isVisible() != visible)
            widget->setVisible(visible);
    }
}

// A component that is neither action nor widget counts as disabled. A widget also does while one
// of its parents is disabled.
bool HousekeepingWindow::ControlEnabled(const QString &name) const
{
    QObject *object = window_.component(name);
    if (auto *action = qobject_cast<QAction *>(object))
        return action->isEnabled();
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->isEnabled();
    return false;
}

bool HousekeepingWindow::ControlDown(const QString &name) const
{
    auto *button = qobject_cast<QAbstractButton *>(window_.component(name));
    // Tells whether the button is held pressed at this moment, not whether a checkable button is
    // switched on.
    return button && button->isDown();
}

ListLayout HousekeepingWindow::Layout() const
{
    ListLayout layout;
    // The central widget's height leaves out the menu and status bars; the whole window is only
    // the fallback.
    layout.clientHeight = window_.centralWidget() ? window_.centralWidget()->height() : window_.height();
    layout.listWidth = window_.Splitter1Left();
    layout.splitter1Left = layout.listWidth;
    layout.locationsHeight = window_.Splitter2Top();
    layout.splitter2Top = layout.locationsHeight;
    layout.favouritesVisible = window_.PanelFav && window_.PanelFav->isVisible();
    layout.favouritesHeight = window_.PanelFav ? window_.PanelFav->height() : 0;
    return layout;
}

// Only the list width, the locations height and the favourites flag are applied. Changing
// clientHeight, favouritesHeight or the two splitter fields alone has no effect.
void HousekeepingWindow::SetLayout(const ListLayout &layout)
{
    // The splitters hold the panels here: the panel's size is the splitter's
    // position.
    window_.arrangeLists(layout.listWidth, layout.locationsHeight, layout.favouritesVisible);
}

bool HousekeepingWindow::ListDragging(int list) const
{
    const FormVexaState &F = window_.State();
    // List 1 reads mbLeftDown1 and any other number mbLeftDown2; the flag counts only while
    // nowDragging is 1.
    return F.nowDragging == 1 && (list == 1 ? F.mbLeftDown1 : F.mbLeftDown2) == 1;
}

// One nowDragging serves both lists, so the list number is not needed. The mbLeftDown flags stay
// as they are.
void HousekeepingWindow::EndListDrag(int)
{
    window_.State().nowDragging = 0;
}

bool HousekeepingWindow::ListEditing() const
{
    for (QTreeWidget *list : {window_.ListView1, window_.ListView2}) {
        if (!list)
            continue;
        // Qt places the editor of a cell inside the list's viewport, so a visible line edit there
        // means that an entry is being edited.
        for (const QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return true;
        }
    }
    return false;
}

bool HousekeepingWindow::LeftButtonDown() const
{
    return MouseButtonIsDown(MouseButton::Left);
}

// Searches in two steps, first the document's window by its name, then the component inside it, so
// that an equally named component of another document is not returned. Null means no current
// document, no such window or no such component; callers must test for it.
QWidget *HousekeepingWindow::DocumentWidget(const QString &name) const
{
    const TFormMaps *form = window_.State().CurrentFormMaps;
    if (!form)
        return nullptr;
    // The document windows live in the tab strip, where the main window's
    // own components are not looked for.
    auto *document = window_.findChild<QWidget *>(form->Name());
    return document ? document->findChild<QWidget *>(name) : nullptr;
}

bool HousekeepingWindow::SearchPanelVisible() const
{
    const QWidget *panel = DocumentWidget(QStringLiteral("SearchPanel"));
    return panel && panel->isVisible();
}

bool HousekeepingWindow::PointerInside(const QString &documentComponent) const
{
    const QWidget *widget = DocumentWidget(documentComponent);
    if (!widget)
        return false;
    const QPoint at = widget->mapFromGlobal(QCursor::pos());
    // The far edges count as inside: for a widget of 200 by 50, the point (200, 50) is in and
    // (201, 50) is out. Whether the widget is visible is not asked.
    return at.x() >= 0 && at.y() >= 0 && at.x() <= widget->width() && at.y() <= widget->height();
}

bool HousekeepingWindow::SearchComboDroppedDown() const
{
    const QWidget *panel = DocumentWidget(QStringLiteral("SearchPanel"));
    if (!panel)
        return false;
    for (const QComboBox *combo : panel->findChildren<QComboBox *>()) {
        // An open drop-down list is a popup window that can reach beyond the panel, so the
        // pointer's place over the panel does not reveal it.
        if (combo->view() && combo->view()->isVisible())
            return true;
    }
    return false;
}

void HousekeepingWindow::HideSearchPanel()
{
    if (QWidget *panel = DocumentWidget(QStringLiteral("SearchPanel")))
        panel->hide();
}

bool HousekeepingWindow::RoundTripChosen() const
{
    const auto *button = qobject_cast<QRadioButton *>(DocumentWidget(QStringLiteral("RadioButton1")));
    return button && button->isChecked();
}

bool HousekeepingWindow::EndLocationPanelShown() const
{
    const QWidget *panel = DocumentWidget(QStringLiteral("pnlTR2"));
    // isHidden asks for the panel's own state only. isVisible would also give false while a
    // parent, such as the document's window, is hidden.
    return panel && !panel->isHidden();
}

void HousekeepingWindow::ShowEndLocationPanel()
{
    if (QWidget *panel = DocumentWidget(QStringLiteral("pnlTR2")))
        panel->show();
    if (QWidget *panel = DocumentWidget(QStringLiteral("pnlTR1")))
        panel->hide();
}

void HousekeepingWindow::CloseTouristicSetUp()
{
    // The enabled state is held twice, in the form's Panel1 and in the widget, and both are set so
    // that they agree.
    if (TFormMaps *form = window_.State().CurrentFormMaps)
        form->Panel1.Enabled = true;
    if (QWidget *panel = DocumentWidget(QStringLiteral("Panel1")))
        panel->setEnabled(true);
    for (const char *name : {"PanelHideBrowser2", "panelTouristicRoute"}) {
        if (QWidget *panel = DocumentWidget(QLatin1String(name)))
            panel->hide();
    }
}

void HousekeepingWindow::RestartTouristicSetUp()
{
    QWidget *map = DocumentWidget(QStringLiteral("CEFWindowParent1"));
    QWidget *setUp = DocumentWidget(QStringLiteral("panelTouristicRoute"));
    QWidget *choice = DocumentWidget(QStringLiteral("pnlTR0"));
    // Shrinks the panel to end 10 pixels below the choice: y 40 and height 120 give a height of
    // 170.
    if (setUp && choice)
        setUp->resize(setUp->width(), choice->y() + choice->height() + 10);
    for (const char *name : {"CEFWindowParent1", "Panel1", "PanelButtonsOnLeft"}) {
        if (QWidget *widget = DocumentWidget(QLatin1String(name)))
            widget->setEnabled(false);
    }
    if (TFormMaps *form = window_.State().CurrentFormMaps)
        form->Panel1.Enabled = false;
    for (const char *name : {"pnlTR1", "pnlTR2"}) {
        if (QWidget *widget = DocumentWidget(QLatin1String(name)))
            widget->hide();
    }
    if (choice)
        choice->show();
    if (QWidget *cover = DocumentWidget(QStringLiteral("PanelHideBrowser2"))) {
        // The geometry is copied at each restart because the map may have changed size since the
        // last one.
        if (map)
            cover->setGeometry(map->geometry());
        cover->show();
        cover->raise();
    }
    // Raised after the cover; in the other order the cover would lie over the panel when both
    // share a parent.
    if (setUp) {
        setUp->show();
        setUp->raise();
    }
    // Comes last, when the choice is shown, so that keys go to it and not to the widgets disabled
    // above.
    if (choice)
        choice->setFocus();
}

// The browsers' window is created at the first request to show it; a request to hide it before
// then does nothing.
void HousekeepingWindow::ShowHiddenBrowsers(bool show)
{
    if (show) {
        if (!FormBrowsers)
            FormBrowsers = new TFormBrowsers;
        FormBrowsers->show();
    } else if (FormBrowsers) {
        FormBrowsers->close();
    }
}

bool HousekeepingWindow::ClipboardHasPoints() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = window_.State().CF_VEXA;
    // Only the offered format name is compared, the content is not read. While CF_VEXA is empty
    // nothing counts as points.
    return data && !type.isEmpty() && data->hasFormat(type);
}

void HousekeepingWindow::SetPageField(TFormMaps *form, const QString &field, const QString &text)
{
    if (form)
        mySetFieldValue(form->MapPage(), field, text);
}

int HousekeepingWindow::TimerInterval(const QString &name) const
{
    const TTimer *timer = window_.timer(name);
    // Zero stands for a missing timer too, so callers cannot tell it from a real interval of 0.
    return timer ? timer->interval() : 0;
}

void HousekeepingWindow::SetTimerInterval(const QString &name, int ms)
{
    if (TTimer *timer = window_.timer(name))
        timer->setInterval(ms);
}

bool HousekeepingWindow::ProbeAddressOpens()
{
    return IsInternetConnected();
}

QString HousekeepingWindow::ExecutablePath() const
{
    return ExeName();
}

bool HousekeepingWindow::OpenInstaller(const QString &path)
{
    // The desktop's opener hands the package to the system's package tool,
    // which asks the user before it installs anything.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // True tells that the opener was found and started, not that anything was installed.
    return !opener.isEmpty() && StartNamedProgram(opener, {path});
}
