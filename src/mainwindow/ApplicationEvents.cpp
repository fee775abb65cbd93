#include "ApplicationEvents.h"

#include "FormVexa.h"
#include "FormVexaState.h"
#include "Services.h"
#include "StartUp.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ControlTag.h"
#include "DeviceOwnFiles.h"
#include "Extra.h"
#include "ListWidths.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "PageChannel.h"
#include "SafeFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>

#include <pwd.h>
#include <unistd.h>

namespace {

// A control's tool-tip switch; a control without one follows the control
// it sits in, and shows its tips when none has one.
const char *const kShowHint = "vexaShowHint";
// The switch last applied to a document window.
const char *const kHintsApplied = "vexaHintsApplied";

bool IsDocumentWindow(const QObject *object)
{
    return object->objectName().startsWith(QLatin1String("FormMaps_"));
}

// The document window the object sits in, or nullptr.
QWidget *DocumentWindowOf(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        if (IsDocumentWindow(at))
            return qobject_cast<QWidget *>(at);
    }
    return nullptr;
}

// The position lies on the widget, its border included.
bool Hits(const QWidget *widget, const QPoint &global)
{
    if (!widget || !widget->isVisible())
        return false;
    const QPoint local = widget->mapFromGlobal(global);
    return local.x() >= 0 && local.y() >= 0 && local.x() <= widget->width() && local.y() <= widget->height();
}

// The receiver is the widget or lies inside it.
bool Inside(const QObject *receiver, const QWidget *widget)
{
    for (const QObject *at = receiver; at; at = at->parent()) {
        if (at == widget)
            return true;
    }
    return false;
}

bool HasFocus(const QWidget *list)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && Inside(focus, list);
}

void SetShowHint(QWidget *control, bool on)
{
    if (control)
        control->setProperty(kShowHint, on);
}

void SetChildrenShowHint(QWidget *panel, bool on)
{
    if (!panel)
        return;
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        SetShowHint(child, on);
}

// The file name a device path ends in: the text after its last separator,
// made one valid name. Empty when nothing valid is left.
QString DeviceFileName(const QString &devicePath)
{
    const int at = int(std::max(devicePath.lastIndexOf(u'\\'), devicePath.lastIndexOf(u'/')));
    const QString name = MakeValidFileName(devicePath.mid(at + 1)).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

} // namespace

ApplicationEvents::ApplicationEvents(TFormVexa &window, FormVexaState &state, Services &services)
    : QObject(&window), window_(window), state_(state), services_(services)
{
    setObjectName(QStringLiteral("ApplicationEvents"));
    // The key works wherever the focus is inside the main window, the map
    // page included.
    CtrlF4 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), &window);
    CtrlF4->setObjectName(QStringLiteral("CtrlF4Pressed"));
    CtrlF4->setContext(Qt::WindowShortcut);
    CtrlF4->setAutoRepeat(false);
    connect(CtrlF4, &QShortcut::activated, this, &ApplicationEvents::WMHotKey);
    WMActivate();
    window.PanelLogo->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

ApplicationEvents::~ApplicationEvents()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// --- Modal windows and Ctrl+F4 ----------------------------------------------

void ApplicationEvents::ModalStart()
{
    state_.ModalWindowActive = 1;
    CtrlF4->setEnabled(false);
}

void ApplicationEvents::ModalEnd()
{
    state_.ModalWindowActive = 0;
    // The key itself only fires while the main window is active.
    CtrlF4->setEnabled(true);
}

void ApplicationEvents::WMActivate()
{
    CtrlF4->setEnabled(window_.isActiveWindow() && !window_.QWidget::isMinimized() &&
                       state_.ModalWindowActive == 0);
}

void ApplicationEvents::WMHotKey()
{
    if (!window_.isActiveWindow())
        return;
    try {
        services_.RouteFiles->M_File_CloseFileClick(
            window_.findChild<QAction *>(QStringLiteral("M_File_CloseFile")));
    } catch (...) {
        // The close reports its own failures; the key adds nothing.
    }
}

// A window of the program that has the keyboard closes (a dialog answered,
// a tool window shut): the window it stood over, or the main window for one
// of its own, takes the keyboard again, as a window manager does. Where
// nothing does so (a display without a window manager) no window would be
// active: the keys would still reach the control that had the focus, the map
// page say, but none of the window's access keys, Alt alone or shortcuts.
void ApplicationEvents::GiveKeyboardBack(QObject *watched)
{
    auto *closed = qobject_cast<QWidget *>(watched);
    // A menu or a tip hands the keyboard back by itself.
    if (!closed || closed == &window_ || !closed->isWindow() || closed->windowType() == Qt::Popup ||
        closed->windowType() == Qt::ToolTip)
        return;
    if (QApplication::activeWindow() != closed && QGuiApplication::focusWindow() != closed->windowHandle())
        return;
    QWidget *under = closed->parentWidget() ? closed->parentWidget()->window() : &window_;
    if (under->isVisible() && !under->isMinimized())
        under->activateWindow();
}

// --- The message hook -------------------------------------------------------

bool ApplicationEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
        if (watched == &window_)
            ModalStart();
        break;
    case QEvent::WindowUnblocked:
        if (watched == &window_)
            ModalEnd();
        break;
    case QEvent::ActivationChange:
        if (watched == &window_)
            WMActivate();
        break;
    case QEvent::Hide:
        GiveKeyboardBack(watched);
        break;
    case QEvent::WindowStateChange:
        if (watched == &window_) {
            FormCanResize();
            WMActivate();
            FormResize();
        }
        break;
    case QEvent::Resize:
        if (watched == &window_ || watched == window_.PanelList || watched == window_.PanelLocations)
            FormResize();
        break;
    case QEvent::ToolTip:
        if (!ToolTipAllowed(watched))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (watched == window_.PanelLogo) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData() && drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        break;
    case QEvent::Drop:
        if (watched == window_.PanelLogo) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> items = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
            drop->acceptProposedAction();
            FileDropped(items);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        // A click on the window's own surface, not one that a control left
        // to its parents.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == window_.centralWidget() && mouse->button() == Qt::LeftButton &&
            !window_.centralWidget()->childAt(mouse->position().toPoint()))
            FormClick();
        break;
    }
    default:
        break;
    }
    return AppMessage(watched, event);
}

bool ApplicationEvents::AppMessage(QObject *receiver, QEvent *event)
{
    if (state_.ModalWindowActive == 1)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (window_.PageControl1->isVisible() && state_.mayDrag == 1)
                state_.nowDragging = 1;
        } else if (mouse->button() == Qt::RightButton && state_.CurrentFormMaps) {
            // A right click in the map search's combo box keeps the search
            // panel open.
            QWidget *document = window_.findChild<QWidget *>(state_.CurrentFormMaps->Name());
            QWidget *panel =
                document ? document->findChild<QWidget *>(QStringLiteral("SearchPanel")) : nullptr;
            QWidget *combo = panel ? panel->findChild<QWidget *>(QStringLiteral("SearchCombo")) : nullptr;
            if (panel && panel->isVisible() && Hits(combo, mouse->globalPosition().toPoint()))
                SetTag(combo, 1);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            window_.PageControl1->isVisible() && state_.nowDragging == 1) {
            state_.nowDragging = 0;
            state_.mayDrag = 0;
        }
        break;
    case QEvent::Wheel:
        return Wheel(receiver, event);
    default:
        break;
    }
    return false;
}

bool ApplicationEvents::Wheel(QObject *receiver, QEvent *event)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (state_.EnvironmentEnabled != 1 || !form)
        return false;
    const QPoint at = static_cast<QWheelEvent *>(event)->globalPosition().toPoint();
    QWidget *map = form->CEFWindowParent1;
    // Each hit test acts once, where the event reaches the control under the
    // cursor (an event a control leaves goes on to its parents).
    if (map && Hits(map, at) && Inside(receiver, map)) {
        if (!form->Chromium1 || form->Chromium1->Tag <= 0)
            return false;
        if (!state_.PageControl1.Enabled)
            return true;
        const bool listFocused = HasFocus(window_.ListView1) || HasFocus(window_.ListView2);
        WriteSetFocusOnMap();
        if (listFocused) {
            // The next turns scroll the map.
            map->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return false;
    }
    if (Hits(window_.ListView1, at) && Inside(receiver, window_.ListView1)) {
        if (window_.PanelList->isEnabled() && window_.PanelList->isVisible() &&
            window_.Splitter1->isVisible() && !HasFocus(window_.ListView1)) {
            window_.ListView1->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return false;
    }
    if (Hits(window_.ListView2, at) && Inside(receiver, window_.ListView2)) {
        if (window_.Splitter1->isVisible() && window_.Splitter2->isVisible() &&
            !HasFocus(window_.ListView2)) {
            window_.ListView2->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return false;
}

// The page write waits for the page's answer with the event loop running, so
// it runs after the event, and one at a time.
void ApplicationEvents::WriteSetFocusOnMap()
{
    if (focusWritePending_)
        return;
    focusWritePending_ = true;
    const int tab = state_.CurrentFormMaps->Tag;
    QMetaObject::invokeMethod(
        this,
        [this, tab] {
            focusWritePending_ = false;
            TFormMaps *form = state_.CurrentFormMaps;
            if (form && form->Tag == tab && form->Chromium1)
                mySetFieldValue(form->Chromium1, QStringLiteral("thisaction"),
                                QStringLiteral("setFocusOnMap"));
        },
        Qt::QueuedConnection);
}

// --- Tool tips --------------------------------------------------------------

void CopyShowHint(const QWidget *from, QWidget *to)
{
    if (!from || !to)
        return;
    for (const QObject *at = from; at; at = at->parent()) {
        const QVariant showHint = at->property(kShowHint);
        if (showHint.isValid()) {
            to->setProperty(kShowHint, showHint);
            return;
        }
        if (at->isWidgetType() && static_cast<const QWidget *>(at)->isWindow())
            break;
    }
    to->setProperty(kShowHint, QVariant());
}

void ApplicationEvents::HintsChange()
{
    const bool on = state_.Hints == QLatin1String("1");
    for (QWidget *panel : window_.findChildren<QWidget *>()) {
        if (panel->objectName().startsWith(QLatin1String("Panel")) && !DocumentWindowOf(panel))
            SetChildrenShowHint(panel, on);
    }
    SetShowHint(window_.ListView1, true);
    if (!window_.PageControl1->isVisible())
        return;
    for (QWidget *document : window_.PageControl1->findChildren<QWidget *>()) {
        if (IsDocumentWindow(document))
            ApplyDocumentHints(document, on);
    }
}

void ApplicationEvents::ApplyDocumentHints(QWidget *documentWindow, bool on)
{
    for (const char *name : {"Panel1", "PanelButtonsOnLeft"})
        SetChildrenShowHint(documentWindow->findChild<QWidget *>(QLatin1String(name)), on);
    SetShowHint(documentWindow->findChild<QWidget *>(QStringLiteral("SpeedButtonSaveElevationImage")), on);
    documentWindow->setProperty(kHintsApplied, on);
}

bool ApplicationEvents::ToolTipAllowed(QObject *receiver)
{
    // A document window opened after the last switch takes it now.
    if (QWidget *document = DocumentWindowOf(receiver); document && !state_.Hints.isEmpty()) {
        const bool on = state_.Hints == QLatin1String("1");
        const QVariant applied = document->property(kHintsApplied);
        if (!applied.isValid() || applied.toBool() != on)
            ApplyDocumentHints(document, on);
    }
    for (QObject *at = receiver; at; at = at->parent()) {
        const QVariant showHint = at->property(kShowHint);
        if (showHint.isValid())
            return showHint.toBool();
        if (at->isWidgetType() && static_cast<QWidget *>(at)->isWindow())
            break;
    }
    return true;
}

// --- The window -------------------------------------------------------------

void ApplicationEvents::FormCanResize()
{
    if (window_.QWidget::isMinimized())
        return;
    state_.myWS = window_.isMaximized() ? 2 : 1;
}

void ApplicationEvents::FormResize()
{
    const auto *dragDrop = window_.findChild<QAbstractButton *>(QStringLiteral("SpeedButton26"));
    const bool open = state_.lblDragDrop.Tag == 1;
    if (window_.QWidget::isMinimized()) {
        if (dragDrop && dragDrop->isChecked())
            services_.Library->ShowFormDragDrop();
        else if (open)
            services_.Library->CloseFormDragDrop();
    } else if (open) {
        services_.Library->HideFormDragDrop();
    }
    // The panels' layouts place the list column; its lists' one column
    // fills each list.
    ListViewBreedte(window_.ListView1);
    if (window_.PanelFav->isVisible())
        ListViewBreedte(window_.ListView2);
}

void ApplicationEvents::FormClick()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!state_.PageControl1.Visible || !form || !form->Chromium1)
        return;
    const QString buttons = myGetFieldValue(form->Chromium1, QStringLiteral("myButtonsField2"));
    if (form->lblBrowserTag.Tag != 0 && buttons.toLower() == QLatin1String("none"))
        OpenWebAddress(state_.FAQNoMap);
}

// --- Dropped files ----------------------------------------------------------

void ApplicationEvents::FileDropped(const QList<QUrl> &items)
{
    if (state_.BusyOpeningFile == 1)
        return;
    for (const QUrl &item : items) {
        // Paths are taken whole, however long.
        const QString path = item.isLocalFile() ? item.toLocalFile() : item.toString();
        if (path.isEmpty())
            continue;
        if (IsDirectory(path))
            break;
        if (QFileInfo(path).isFile())
            services_.RouteFiles->BestandOpenenInTab(path);
        else if (!item.isLocalFile())
            OpenFromDevice(path);
    }
}

// An item that is no local path may name a file on a navigator that the file
// manager shows as a device (a local path that names nothing is ignored, and
// is never handed to a device layer, which would take it as a file to send):
// a copy in the data folder's "TomTom/" opens, and the document remembers
// where it came from, so Save writes back there. The old copy goes first and
// only a fetched file opens; one that could not be fetched is named.
void ApplicationEvents::OpenFromDevice(const QString &devicePath)
{
    const QString name = DeviceFileName(devicePath);
    if (name.isEmpty())
        return;
    const QString folder = PadDocCaption + QStringLiteral("TomTom/");
    const QString copy = folder + name;
    const QString icon = devicePath.left(devicePath.size() - 4) + QStringLiteral(".bmp");
    const QString iconCopy = copy.left(copy.size() - 4) + QStringLiteral(".bmp");
    auto open = [&](const std::function<bool(const QString &, const QString &)> &fetch,
                    const std::function<bool(const QString &)> &exists, DeviceKind origin) {
        platform::MakeFolder(folder, platform::NewFile::Private);
        platform::RemoveLeftover(copy);
        platform::RemoveLeftover(iconCopy);
        if (!fetch(devicePath, copy) || !QFileInfo(copy).isFile()) {
            ReportFileNotFetched(devicePath);
            return;
        }
        if (exists(icon))
            fetch(icon, iconCopy);
        if (!services_.RouteFiles->BestandOpenenInTab(copy) || !state_.CurrentFormMaps)
            return;
        FormVexaState::SetDocumentOrigin(*state_.CurrentFormMaps, {origin, devicePath, true});
    };
    ServicesNavigator &navigator = *services_.Navigator;
    if (navigator.PDA_FileExists(devicePath))
        open([&](const QString &from, const QString &to) { return navigator.PDA_RetrieveFile(from, to); },
             [&](const QString &path) { return navigator.PDA_FileExists(path); }, DeviceKind::Handheld);
    auto portable = [&](const QString &device, DeviceKind origin) {
        open([&](const QString &from, const QString &to) { return navigator.WPD_CopyFile(device, from, to); },
             [&](const QString &path) { return navigator.WPD_FileExists(device, path); }, origin);
    };
    if (!lblGarminCaption.isEmpty() && navigator.WPD_FileExists(lblGarminCaption, devicePath))
        portable(lblGarminCaption, DeviceKind::Portable);
    const QString phone = state_.lblDevIdCaption;
    if (!phone.isEmpty() && navigator.WPD_IsConnected(phone) && navigator.WPD_FileExists(phone, devicePath))
        portable(phone, DeviceKind::PhoneApp);
}

// --- The user ---------------------------------------------------------------

QString UserNameWithBlanks(const QString &name)
{
    QString shown = name;
    return shown.replace(u'_', u' ');
}

QString GetCurrentUserName()
{
    const passwd *user = ::getpwuid(::getuid());
    return user ? UserNameWithBlanks(QString::fromLocal8Bit(user->pw_name)) : QString();
}
