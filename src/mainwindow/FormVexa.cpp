/*
 * Builds the main window and passes its events on to the parts that do the work: document tabs,
 * recent files, downloads, control state and the close are mostly handled by helper objects or
 * free functions that get state_ and services_. The constructor creates the widgets, then wires
 * them, then registers the window with the parts that reach it through global registrations; the
 * destructor takes those registrations back while its widgets still exist. Commands change the
 * shared state_, and ShowControlState copies the outcome onto the widgets, so a widget changed
 * directly can be overwritten at the next pass. Closing goes through closeEvent, which can be
 * refused; once accepted, it ends the event loop.
 */
#include "FormVexa.h"
#include "HousekeepingWindow.h"
#include "MenuAccessKeys.h"
#include "RefreshTimer.h"

#include "ApplicationEvents.h"
#include "BuiltCommands.h"
#include "DocumentWaypointLists.h"
#include "ExpandWaypoints.h"
#include "FavouritesPanelWindow.h"
#include "FormBusy.h"
#include "FormVexaState.h"
#include "FoundationLink.h"
#include "HelpMenus.h"
#include "MainWindowCommands.h"
#include "MainWindowFieldsWindow.h"
#include "MenuIcons.h"
#include "OverlayMenus.h"
#include "PointListWindow.h"
#include "ProxyLogin.h"
#include "RecentFiles.h"
#include "Services.h"
#include "ShutDown.h"
#include "StageLog.h"
#include "StartUp.h"
#include "StreetView.h"
#include "ToolsMenu.h"
#include "document/DocumentTabsWindow.h"
#include "document/FormMapsWindow.h"
#include "document/MapToolBar.h"
#include "document/OpenDocumentsBackup.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ControlTag.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "InputState.h"
#include "ListKeys.h"
#include "OsWrappers.h"
#include "PlainText.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"
#include "WaitSign.h"
#include "WindowPlacement.h"
#include "WindowTranslation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Null until the constructor has started and again after the window is destroyed.
TFormVexa *FormVexa = nullptr;

// The order of the steps matters. Menus, panels, buttons and timers come first, because the
// Connect steps look components up by name and DocumentTabsWindow is handed PageControl1,
// PanelLogo and a timer. The registrations come last, when there is a window to answer them.
TFormVexa::TFormVexa(FormVexaState &state, Services &services, QWidget *parent)
    : QMainWindow(parent), state_(state), services_(services),
      foundationLink_(std::make_unique<FoundationLink>(services))
{
    FormVexa = this;
    setObjectName(QStringLiteral("FormVexa"));
    InstallListKeys();
    setWindowTitle(QStringLiteral("Vexa"));
    CreateMenus();
    KeepAccessKeysForShownMenus(MainMenu1);
    CreatePanels();
    CreateFileButtons();
    CreateTimers();
    housekeeping_ = std::make_unique<HousekeepingWindow>(*this);
    housekeeping_->ConnectTimers();
    CreateMenuPictures();
    CreateButtonPictures();
    ConnectUndoRedo();
    ConnectWaypointCommands();
    ConnectViewMenuAndOtherCommands();
    ConnectHelpAndDeviceMenus();
    ConnectToolsMenu();
    ConnectDeviceFileCommands();
    ConnectCopyCommands();
    // Found now, before document windows bring components of the same names.
    for (const MainWindowControl &entry : MainWindowControls())
        controlObjects_.append(findChild<QObject *>(QLatin1String(entry.name)));
    // Only set up here, not started. The refresh reaches the widgets every 100 ms once it runs,
    // which is why ShowControlState compares many values before it sets them.
    controlStateTimer_ = new RefreshTimer(this);
    controlStateTimer_->setInterval(100);
    connect(controlStateTimer_, &RefreshTimer::refresh, this, &TFormVexa::ShowControlState);
    // A menu that drops down between two ticks would otherwise show items as they were at the last
    // tick.
    for (QMenu *menu : {M_File, M_Waypoint, M_TomTom, M_Interphone, M_View, M_Extra, M_Help})
        connect(menu, &QMenu::aboutToShow, this, &TFormVexa::ShowControlState);
    documentTabs_ = std::make_unique<DocumentTabsWindow>(state_, services_, PageControl1, PanelLogo,
                                                         timer(QStringLiteral("TimerRemoveTab")));
    services_.MainWindow.replace(NewMainWindowServices());
    pointList_ = new PointListWindow(state_, services_, *this);
    favourites_ = new FavouritesPanelWindow(state_, services_, *this);
    fields_ = new MainWindowFieldsWindow(state_, services_, *this);
    RegisterMainWindowView(this);
    waitSign_ = std::make_unique<WaitSign>();
    RegisterBrowserHost(this);
    // The callback holds this window, so the destructor has to register an empty one in its place.
    RegisterWindowTranslator([this] { TranslateWindows(); });
    // Whether the current document is a POI list (a GPX file's waypoints
    // among them) is asked of the document lists through this.
    auto *lists = new DocumentWaypointLists(state_);
    RegisterWaypointListServices(lists);
    // The base class destructor emits destroyed, so this runs after the body of ~TFormVexa. The
    // lambda therefore captures only lists and touches nothing of the window.
    connect(this, &QObject::destroyed, [lists] {
        // The registration is withdrawn only if it is still this object; lists registered later by
        // someone else stay in place.
        if (&WaypointLists() == lists)
            RegisterWaypointListServices(nullptr);
        delete lists;
    });
}

void TFormVexa::TranslateWindows()
{
    // The main window goes first, then each tab that has both a form and a document window;
    // Window() may give null for a tab, and that tab is skipped.
    Translate();
    for (const TTabSheet &sheet : std::as_const(state_.PageControl1.Pages))
        if (TFormMapsWindow *document = sheet.Form ? documentTabs_->Window(sheet.Tag) : nullptr) {
            FormInTaal(document, false);
            document->ShowDocument();
        }
}

TFormVexa::~TFormVexa()
{
    delete viewMenuButtonEvents_;
    // The Ctrl+F4 key of the window is given up.
    if (applicationEvents_ && applicationEvents_->CtrlF4)
        applicationEvents_->CtrlF4->setKey(QKeySequence());
    // The services outlive this window, so the object made for it is exchanged for a plain
    // ServicesMainWindow before the parts it may reach are taken down.
    services_.MainWindow.replace(std::make_unique<ServicesMainWindow>());
    RegisterWindowTranslator({});
    // The point list watches the list widgets; it goes before they do, so
    // their last events never reach a half-destroyed list.
    delete fields_;
    fields_ = nullptr;
    delete favourites_;
    favourites_ = nullptr;
    delete pointList_;
    pointList_ = nullptr;
    // Reset by hand rather than left to the member destructors, so that the tabs and the busy sign
    // end while the window is still registered as browser host and view.
    documentTabs_.reset();
    waitSign_.reset();
    if (pollingRegistered_)
        RegisterPollingTimers(nullptr);
    RegisterBrowserHost(nullptr);
    RegisterMainWindowView(nullptr);
    if (FormProxyLogin)
        delete FormProxyLogin.data();
    // A second window would have taken over the global pointer; then it is not this destructor's
    // to clear.
    if (FormVexa == this)
        FormVexa = nullptr;
}

StartUpOutcome TFormVexa::FormCreate(ServerStartUp &server, const StartUpEnvironment &environment)
{
    // The leading :: picks the free function. Inside the class the bare name finds the member of
    // the same name and hides the free one; the control-state routines and closeEvent use the same
    // form.
    return ::FormCreate(state_, services_, *this, server, environment);
}

// --- Document tabs ----------------------------------------------------------

DocumentTabs &TFormVexa::Tabs()
{
    // documentTabs_ exists from the middle of the constructor until the destructor resets it; Tabs
    // and the three tab methods that use it may be called only in between.
    return documentTabs_->Tabs();
}

int TFormVexa::AddTab(bool wait)
{
    return Tabs().AddTab(wait);
}

void TFormVexa::ActivateTab(int tabNumber)
{
    Tabs().ActivateTab(tabNumber);
}

void TFormVexa::RemoveTab(int tabNumber)
{
    Tabs().RemoveTab(tabNumber);
}

// --- Recent files ---------------------------------------------------------

void TFormVexa::ReadRecentFilesMenu()
{
    // The list is a copy, so taking actions out of the menu does not disturb the loop.
    const QList<QAction *> items = M_File->actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if ((*it)->objectName().startsWith(QLatin1String("MM_"))) {
            M_File->removeAction(*it);
            delete *it;
        }
    }
    const QList<RecentFileItem> recent = ReadRecentFiles();
    N5->setVisible(!recent.isEmpty());
    for (const RecentFileItem &entry : recent) {
        const QList<QAction *> now = M_File->actions();
        auto *item = new QAction(entry.caption, M_File);
        // The next rebuild finds its old items by this name: an item whose name does not start
        // with "MM_" would stay in the menu and appear again beside its successor.
        item->setObjectName(entry.name);
        connect(item, &QAction::triggered, this, [this, item] { MenuClick(item); });
        // Each item goes before the last but one action, and the actions are read anew for each
        // item. With 10 actions the first goes before index 8; then there are 11 and index 9 is
        // that same action, so the items keep their order and the last two actions stay last. The
        // menu must hold at least two actions.
        M_File->insertAction(now.at(now.size() - 2), item);
    }
}

void TFormVexa::WriteRecentFilesMenu()
{
    const bool changed =
        WriteRecentFile(state_.ActiveBaseName(), state_.ActiveEnding(),
                        [this](const QString &path) { return services_.Navigator->IsFileOnWPD(path); });
    // The menu is rebuilt only when WriteRecentFile reports a change, so saving the same file
    // again leaves the items alone.
    if (changed)
        ReadRecentFilesMenu();
}

void TFormVexa::MenuClick(QAction *sender)
{
    if (!sender)
        return;
    // The path is worked out from the item's caption, since the item carries no path of its own;
    // an empty result opens nothing.
    const QString path = RecentFilePathFor(sender->text());
    if (!path.isEmpty())
        services_.RouteFiles->BestandOpenenInTab(path);
}

// --- Menu icons -----------------------------------------------------------

void TFormVexa::MenuImages(const QString &trackColour)
{
    // One slot for each picture number. A number that no label carries keeps a null pixmap, and
    // labels with a tag outside 0 to kMenuImageCount - 1 are left out.
    QList<QPixmap> pictures(kMenuImageCount);
    for (QLabel *image : PanelMenuImages->findChildren<QLabel *>()) {
        const int tag = TagOf(image);
        // Painted before the pixmap is read below, so the list gets the new colour and not the old
        // picture.
        if (tag == kTrackColourImage)
            image->setPixmap(QPixmap::fromImage(FilledPicture(image->size(), MenuTrackColour(trackColour))));
        if (tag >= 0 && tag < kMenuImageCount)
            pictures[tag] = image->pixmap();
    }
    MenuImageList = BuildMenuImageList(pictures);
    for (QAction *item : findChildren<QAction *>()) {
        const QVariant index = item->property(kImageIndex);
        // value() gives an empty icon for a number beyond the list, where operator[] would not
        // allow it.
        if (index.isValid())
            item->setIcon(MenuImageList.value(index.toInt()));
    }
}

void TFormVexa::ReplaceMenuImage(int index, const QPixmap &picture)
{
    // This also covers a call before MenuImages has filled the list: the list is then empty and
    // every index is out of range.
    if (index < 0 || index >= MenuImageList.size())
        return;
    MenuImageList[index] = MenuIcon(picture);
    for (QAction *item : findChildren<QAction *>()) {
        const QVariant itemIndex = item->property(kImageIndex);
        // An icon already set on an action does not follow the list, so the items that show this
        // number are given the new one.
        if (itemIndex.isValid() && itemIndex.toInt() == index)
            item->setIcon(MenuImageList[index]);
    }
}

// --- MainWindowView -------------------------------------------------------

QRect TFormVexa::frameRect() const
{
    return frameGeometry();
}

bool TFormVexa::isMinimized() const
{
    // Qualified because this method overrides isMinimized of MainWindowView: the bare name would
    // call itself without end.
    return QWidget::isMinimized();
}

bool TFormVexa::hasCurrentFormMaps() const
{
    return state_.CurrentFormMaps != nullptr;
}

QRect TFormVexa::pageControlRect() const
{
    // Mapped to this window's coordinates, as the tab control's own position is relative to its
    // parent widget.
    return QRect(PageControl1->mapTo(this, QPoint(0, 0)), PageControl1->size());
}

QPixmap TFormVexa::picture(const QString &imageName) const
{
    const auto *image = findChild<QLabel *>(imageName);
    return image ? image->pixmap() : QPixmap();
}

// --- PollingTimers --------------------------------------------------------

void TFormVexa::pausePolling()
{
    // resumePolling must name the same timers: one paused here and missing there would not run
    // again.
    for (TTimer *t : {TimerWindowState, TimerReceiveData, Timer1})
        t->pause();
}

void TFormVexa::resumePolling()
{
    for (TTimer *t : {TimerWindowState, TimerReceiveData, Timer1})
        t->resume();
}

// --- BrowserHost ----------------------------------------------------------

QString TFormVexa::dataFolder() const
{
    return PadDocCaption;
}

bool TFormVexa::isOpenableFile(const QString &name) const
{
    return services_.RouteFiles->GeldigBestandsType(name);
}

void TFormVexa::enableOpenFileTimer()
{
    timer("TimerOpenFile")->start();
}

void TFormVexa::shellOpen(const QUrl &address)
{
    // Comes before openUrl, which may start another program that would take over the descriptors
    // still open to children.
    platform::KeepDescriptorsFromChildren();
    QDesktopServices::openUrl(address);
}

void TFormVexa::openRouteFileAddress(const QUrl &address)
{
    // After the navigation handler has returned: the download runs the event
    // loop.
    QMetaObject::invokeMethod(
        this,
        [this, address] {
            // The file keeps its own name in the staging folder; a name
            // without the route ending (a query names the file) gets it.
            const QString text = address.toString(QUrl::FullyEncoded);
            // The last four characters of the whole address, query included, in lower case:
            // "trip.GPX" gives ".gpx". For the path "/files/Trip.gpx" the name is kept; for "/get"
            // with the query "f=trip.gpx" the name "get" lacks the ending, so the file becomes
            // "Download.gpx".
            const QString ending = text.right(4).toLower();
            QString name = MakeValidFileName(QFileInfo(address.path()).fileName());
            if (!name.toLower().endsWith(ending))
                name = QStringLiteral("Download") + ending;
            const QString folder = PadDocCaption + QStringLiteral("TomTom/");
            platform::MakeFolder(folder, platform::NewFile::Private);
            QString why; // empty: the file came, or the user cancelled
            // Together with why this tells three results apart: came set opens the file, why
            // filled shows a message, and neither means the user cancelled, which ends quietly.
            bool came = false;
            {
                // The busy sign shows while the file comes; its Cancel ends it.
                const CommandWait wait("RouteFileAddress");
                // A refused wait leaves the whole queued call, before anything is downloaded and
                // without a message.
                if (wait.Refused())
                    return;
                // An exception must not pass into the Qt event loop that runs this queued call.
                // Its text is kept in why, and the message waits until the busy sign's block has
                // ended.
                try {
                    const DownloadResult result = DownloadFile(text, folder + name, true, RouteFileLimit);
                    came = result.ok();
                    if (!came && result.outcome != DownloadOutcome::Cancelled)
                        why = WhyNotDownloaded(result, RouteFileLimit, QStringLiteral("file"));
                } catch (const std::exception &error) {
                    why = QString::fromLocal8Bit(error.what());
                }
            }
            // After the busy sign: the message answers the click on the link.
            if (!why.isEmpty())
                myMessageBox(
                    QStringLiteral("The route file could not be downloaded:\r\n%1\r\n\r\n%2").arg(text, why),
                    MsgBox::IconInformation);
            // Not covered by the test of why: after a cancel why is empty too, yet there is no
            // file to open.
            if (!came)
                return;
            services_.RouteFiles->BestandOpenenInTab(folder + name);
        },
        Qt::QueuedConnection);
}

bool TFormVexa::browserDebugMode() const
{
    return state_.MyBrowserDebugMode == 1;
}

void TFormVexa::postMainWindowClose()
{
    // Queued, so the browser code that asks for the close has returned before closeEvent runs.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormVexa::restartAfterBrowserError(bool restart)
{
    // Not through the close handler: it would delete the backup that the new
    // instance reopens.
    if (restart)
        RestartWithBackup(state_, services_, ExeName());
    // Follows for both values of restart; with false the program ends without starting a new
    // instance.
    MyHalt(0);
}

void TFormVexa::closeEvent(QCloseEvent *event)
{
    // The one-shot checks after the start wait while the close asks its
    // questions, so that no first-run dialog opens under a closing window; a
    // refused close lets them run afterwards.
    QList<TTimer *> waiting;
    for (const char *name : {"Timer2", "TimerCheckUpdate"}) {
        TTimer *oneShot = timer(QLatin1String(name));
        // Only timers still active are noted. A check that has already run, or was not yet begun,
        // is therefore not started by a refused close.
        if (oneShot && oneShot->isActive()) {
            oneShot->stop();
            waiting.append(oneShot);
        }
    }
    if (!::FormCloseQuery(state_, services_)) {
        for (TTimer *oneShot : std::as_const(waiting))
            oneShot->start();
        // An ignored close event tells Qt to leave the window open; FormClose and the steps after
        // it have not run at this point.
        event->ignore();
        return;
    }
    // No timer outlives the close.
    for (TTimer *each : findChildren<TTimer *>(Qt::FindDirectChildrenOnly))
        each->stop();
    ::FormClose(state_, services_, Splitter1Left(), Splitter2Top());
    // The start command's first entry is the program and the rest are its own arguments, which
    // stay ahead of the ones passed in: a command of "a", "b" with the argument "c" starts "a"
    // with "b" and "c".
    FinishResetOnClose(state_, [](const QStringList &arguments) {
        const QStringList start = ProgramStartCommand();
        return StartNamedProgram(start.first(), start.mid(1) + arguments);
    });
    event->accept();
    QMainWindow::closeEvent(event);
    // The program ends with exit code 0 once the event loop returns; its
    // other windows (the drop window, hidden browsers) do not keep it.
    MyTerminate();
}

// --- Control state --------------------------------------------------------

void TFormVexa::EnDisAble(bool on)
{
    ::EnDisAble(state_, *this, on);
    // Shows the result at once instead of at the next refresh.
    ShowControlState();
}

void TFormVexa::Menu_Weergeven()
{
    ::Menu_Weergeven(state_, *this);
    ShowControlState();
}

void TFormVexa::EnableEnvironment(bool on, bool exceptMap)
{
    ::EnableEnvironment(state_, services_, on, exceptMap);
    ShowControlState();
}

bool TFormVexa::BestandsGrootteOK(bool forceProperFormat)
{
    return ::BestandsGrootteOK(state_, services_, forceProperFormat);
}

bool TFormVexa::ActieBijTeGrootBestand(bool always)
{
    return ::ActieBijTeGrootBestand(state_, services_, *this, always);
}

void TFormVexa::M_Waypoint_UndoClick(QObject *)
{
    services_.Editing->DoUndo();
    ShowControlState();
}

void TFormVexa::M_Waypoint_RedoClick(QObject *)
{
    services_.Editing->DoRedo();
    ShowControlState();
}

// The Waypoint menu's Undo and Redo (Ctrl+Z, Ctrl+Y) and the tool buttons
// that do the same.
void TFormVexa::ConnectUndoRedo()
{
    // Each row ties one menu item and one tool button to the same handler, so both run the same
    // code. The names must exist by now, hence the call after the menus and buttons are created.
    const struct
    {
        const char *item, *button;
        void (TFormVexa::*handler)(QObject *);
    } commands[] = {{"M_Waypoint_Undo", "SpeedButton9", &TFormVexa::M_Waypoint_UndoClick},
                    {"M_Waypoint_Redo", "SpeedButton4", &TFormVexa::M_Waypoint_RedoClick}};
    for (const auto &command : commands) {
        auto *item = findChild<QAction *>(QLatin1String(command.item));
        auto *button = findChild<QToolButton *>(QLatin1String(command.button));
        // Copied out of the row because commands is a local array: the lambdas outlive it and must
        // hold the handler by value.
        const auto handler = command.handler;
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
        connect(button, &QToolButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
        // Without the mark ShowControlState treats a command as not built and keeps it disabled,
        // whatever its state says.
        MarkBuilt(item);
        MarkBuilt(button);
    }
}

void TFormVexa::MM_File_SaveClick(QObject *sender)
{
    services_.RouteFiles->M_File_SaveClick(sender);
}

void TFormVexa::ShowControlState()
{
    // A panel disabled around a long operation (a save, the backup's copy of
    // a document) takes the keyboard from the widget in it; when the panel is
    // enabled again the widget gets it back, so a key pressed afterwards goes
    // where the user left the keyboard.
    QWidget *keyboard = QApplication::focusWidget();
    // The focus may lie in another window of the program, such as a dialog; that widget is not
    // this window's to restore.
    if (keyboard && keyboard->window() != this)
        keyboard = nullptr;
    const QList<MainWindowControl> &controls = MainWindowControls();
    for (int i = 0; i < controls.size(); ++i) {
        const MainWindowControl &entry = controls[i];
        // Index i pairs the table entry with the component found for it in the constructor. It is
        // null when none was found then, or when the component has been destroyed since.
        QObject *object = controlObjects_.value(i);
        if (!object)
            continue;
        // entry.control is a pointer to a member of FormVexaState: the table says which field,
        // state_ supplies the object.
        const StateControl &control = state_.*entry.control;
        // For an entry marked IsCommand both conditions count: Enabled true without a built
        // handler still gives a disabled item.
        const bool enabled = control.Enabled && (!(entry.shows & IsCommand) || IsBuiltCommand(object));
        // A null hint leaves the tooltip as it is, while an empty one that is not null clears it.
        const bool showsHint = (entry.shows & ShowsHint) && !control.Hint.isNull();
        QAction *action = qobject_cast<QAction *>(object);
        // A menu is shown in its parent through its menu action, so that action takes the state in
        // place of the menu itself.
        if (auto *menu = qobject_cast<QMenu *>(object))
            action = menu->menuAction();
        if (action) {
            action->setEnabled(enabled);
            if (entry.shows & ShowsVisible)
                action->setVisible(control.Visible);
            if (showsHint && action->toolTip() != control.Hint)
                action->setToolTip(control.Hint);
            continue;
        }
        // A splitter holds the panels it divides here: only its handles
        // follow, as a splitter between the panels would.
        if (auto *splitter = qobject_cast<QSplitter *>(object)) {
            // Starts at 1 because QSplitter keeps handle 0 hidden; with two panels only handle 1
            // is set. Disabling the splitter itself would disable the panels inside it.
            for (int handle = 1; handle < splitter->count(); ++handle)
                splitter->handle(handle)->setEnabled(enabled);
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            continue;
        widget->setEnabled(enabled);
        if (entry.shows & ShowsVisible)
            widget->setVisible(control.Visible);
        // Only the vertical place follows the state; x stays where the layout put it.
        if (entry.shows & ShowsTop)
            widget->move(widget->x(), control.Top);
        if (showsHint && widget->toolTip() != control.Hint)
            widget->setToolTip(control.Hint);
        if (entry.shows & ShowsCursor) {
            const Qt::CursorShape shape =
                control.Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
            // Compared first, as this runs ten times a second; the same holds for the hints and
            // captions.
            if (widget->cursor().shape() != shape)
                widget->setCursor(shape);
        }
        if (entry.shows & ShowsCaption) {
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->text() != control.Caption)
                label->setText(control.Caption);
        }
    }
    if (auto *label10 = findChild<QLabel *>(QStringLiteral("Label10"));
        label10 && label10->text() != state_.Label10.Caption)
        label10->setText(state_.Label10.Caption);
    PageControl1->setEnabled(state_.PageControl1.Enabled);
    // First case: this pass took the focus away, so the widget is remembered. Second case: a
    // remembered widget gets it back, but only while nothing else has the focus, the widget is
    // visible and enabled, and this window is the active one.
    if (keyboard && !QApplication::focusWidget())
        keyboardBeforePause_ = keyboard;
    else if (keyboardBeforePause_ && !QApplication::focusWidget() && keyboardBeforePause_->isVisible() &&
             keyboardBeforePause_->isEnabled() && isActiveWindow())
        keyboardBeforePause_->setFocus(Qt::OtherFocusReason);
    // Once some widget has the focus the memory is dropped, so a later pass cannot pull the
    // keyboard away from where the user has gone.
    if (QApplication::focusWidget())
        keyboardBeforePause_ = nullptr;
    // The print commands follow the document as soon as it is there, not at
    // the menu timer's next tick.
    FileMenuTick();
}

bool TFormVexa::IsBuilt(const QString &name) const
{
    // The table is searched first because its components were found before document windows
    // brought others of the same names; findChild serves only names outside the table and might
    // meet such a double.
    const QList<MainWindowControl> &controls = MainWindowControls();
    for (int i = 0; i < controls.size(); ++i) {
        if (name == QLatin1String(controls[i].name))
            return IsBuiltCommand(controlObjects_.value(i));
    }
    return IsBuiltCommand(findChild<QObject *>(name));
}

// The notice's design text ends with the first year and "-"; the year of
// this start follows it once, whichever text the language gives it.
void TFormVexa::AddYearToNotice()
{
    auto *notice = findChild<QLabel *>("Label5");
    // The year and the full stop together are the mark that the year is already there. With
    // noticeYear_ "Y" the text "X-" becomes "X-Y.", and a second call changes nothing. Before the
    // start-up has set the year the text stays as it is.
    const QString ending = noticeYear_ + u'.';
    if (notice && !noticeYear_.isEmpty() && !notice->text().endsWith(ending))
        notice->setText(notice->text() + ending);
}

MainWindowDocuments TFormVexa::TranslatedDocuments() const
{
    MainWindowDocuments documents;
    documents.activeEnding = state_.ActiveEnding();
    // Tabs without a form and tabs whose document has no name yet are left out of namedTabs; the
    // rest are entered by the form's Tag.
    for (const TTabSheet &sheet : state_.PageControl1.Pages)
        if (sheet.Form && !sheet.Form->Identity.unnamed())
            documents.namedTabs.insert(sheet.Form->Tag);
    return documents;
}

void TFormVexa::Translate()
{
    FormInTaal(this, true, TranslatedDocuments());
    // Must follow FormInTaal, which can set the notice's text anew without the year.
    AddYearToNotice();
}

QObject *TFormVexa::Component(const QString &name)
{
    return component(name);
}
