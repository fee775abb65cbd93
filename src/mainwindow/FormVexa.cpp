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

TFormVexa *FormVexa = nullptr;

namespace {

// The buttons of the column beside the point list, and the column's height.
constexpr int kListButtonSize = 25;
constexpr int kListButtonColumnHeight = 375;

QWidget *Panel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QLabel *Label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QVBoxLayout *Column(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    return layout;
}

QHBoxLayout *Row(QWidget *panel)
{
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    return layout;
}

// A button of a panel's row: component name, hint, and whether it stays down.
struct ButtonSpec
{
    const char *name;
    const char *hint;
    bool toggle;
};

// A tool button, disabled until the command behind it is built.
QToolButton *Button(QWidget *parent, const char *name, const QString &hint, bool toggle = false)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(toggle);
    button->setEnabled(false);
    if (parent->layout())
        parent->layout()->addWidget(button);
    return button;
}

void Buttons(QWidget *parent, std::initializer_list<ButtonSpec> buttons)
{
    for (const ButtonSpec &button : buttons)
        Button(parent, button.name, QLatin1String(button.hint), button.toggle);
}

} // namespace

// The main window's own operations as the other parts reach them: the tabs,
// the timers by name and the point list. What is not built yet keeps the
// recording default.
class TFormVexa::MainWindowServices : public ServicesMainWindow
{
public:
    explicit MainWindowServices(TFormVexa &window) : window_(window) {}

    void ActivateTab(TTabSheet *sheet) override
    {
        if (sheet)
            window_.ActivateTab(sheet->Tag);
    }
    int AddTab(bool wait) override { return window_.AddTab(wait); }
    void RemoveTab(int tabNumber) override { window_.RemoveTab(tabNumber); }
    void ShowTab(int tabNumber) override { window_.Tabs().ShowTab(tabNumber); }
    void SetTabCaption(int tabNumber, const QString &caption) override
    {
        window_.Tabs().SetCaption(tabNumber, caption);
    }
    void WriteRecentFilesMenu() override { window_.WriteRecentFilesMenu(); }
    bool WindowEnabled() override { return window_.isEnabled(); }
    QString MenuShortCutText(const QString &itemName) override
    {
        const QAction *item = window_.findChild<QAction *>(itemName);
        return item ? item->shortcut().toString(QKeySequence::PortableText) : QString();
    }
    void BringToFront(int windowState) override
    {
        if (windowState == 2)
            window_.showMaximized();
        else if (windowState == 1)
            window_.showNormal();
        window_.raise();
        window_.activateWindow();
    }
    // The screen cursor: one hourglass for the whole application, whatever
    // number of operations asked for it.
    void ShowHourglass(bool on) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (on) {
            if (!cursor || cursor->shape() != Qt::WaitCursor)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            window_.repaint();
            return;
        }
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    void EnDisAble(bool on) override { window_.EnDisAble(on); }
    void ShowBusyMsg(bool show) override { ::ShowBusyMsg(show); }
    void ShowBusyMsgSaying(const QString &text) override { ::ShowBusyMsg(true, text); }
    void SetBusyProgress(int position, int maximum) override { ::SetBusyProgress(position, maximum); }
    void ShowProgressPanel(QWidget *over, const QString &title, int maximum) override
    {
        QWidget *panel = window_.Panel7;
        QWidget *host = over ? over : &window_;
        if (panel->parentWidget() != host)
            panel->setParent(host);
        panel->findChild<QLabel *>(QStringLiteral("Label6"))->setText(title);
        panel->findChild<QLabel *>(QStringLiteral("Label9"))->clear();
        auto *bar = panel->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        bar->setRange(0, qMax(0, maximum));
        bar->setValue(0);
        panel->findChild<QToolButton *>(QStringLiteral("btnCancel"))->setEnabled(true);
        panel->move((host->width() - panel->width()) / 2, (host->height() - panel->height()) / 2);
        panel->show();
        panel->raise();
        panel->repaint();
    }
    void SetProgressPanelItem(const QString &item) override
    {
        window_.Panel7->findChild<QLabel *>(QStringLiteral("Label9"))->setText(item);
        window_.Panel7->repaint();
    }
    void StepProgressPanel() override
    {
        auto *bar = window_.Panel7->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        bar->setValue(qMin(bar->value() + 1, bar->maximum()));
        window_.Panel7->repaint();
    }
    void HideProgressPanel() override
    {
        window_.Panel7->hide();
        if (window_.Panel7->parentWidget() != &window_)
            window_.Panel7->setParent(&window_);
    }
    // The panel may stand on another window: its button is found in it.
    void ResetProgressPanelCancel() override
    {
        SetTag(window_.Panel7->findChild<QToolButton *>(QStringLiteral("btnCancel")), 0);
    }
    bool ProgressPanelCancelled() override
    {
        return TagOf(window_.Panel7->findChild<QToolButton *>(QStringLiteral("btnCancel"))) == 1;
    }
    void Menu_Weergeven() override { window_.Menu_Weergeven(); }
    void EnableEnvironment(bool on, bool exceptMap) override { window_.EnableEnvironment(on, exceptMap); }
    void ZetOmgevingOpNul(bool clearLists) override { window_.ZetOmgevingOpNul(clearLists); }
    bool BestandsGrootteOK(bool forceProperFormat) override
    {
        return window_.BestandsGrootteOK(forceProperFormat);
    }
    bool ActieBijTeGrootBestand(bool always) override { return window_.ActieBijTeGrootBestand(always); }
    void FocusPointList() override
    {
        if (window_.PanelList->isEnabled() && window_.PanelList->isVisible())
            window_.ListView1->setFocus();
    }
    bool CloseDocument(TFormMaps *form) override
    {
        if (!form)
            return false;
        FormVexaState &state = window_.state_;
        const int before = int(state.PageControl1.Pages.size());
        if (!window_.Tabs().CloseDocument(*form))
            return false;
        ProcessMessagesPause pause;
        WaitUntil([&] { return int(state.PageControl1.Pages.size()) != before; }, kTabRemovalWaitMs);
        return true;
    }
    void PopupMapMenu(const QString &menuName, QPoint at) override
    {
        const TFormMaps *form = window_.state_.CurrentFormMaps;
        if (TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr)
            document->PopupMapMenu(menuName, at);
    }
    void ActivateShortCut(const QString &keyText) override { window_.ActivateShortCut(keyText); }
    void ReOpenOldFiles(bool deleteBackupFiles) override
    {
        ::ReOpenOldFiles(window_.state_, window_.services_, deleteBackupFiles);
    }
    void DeleteBackupFiles() override { ::DeleteBackupFiles(); }
    void HintsChange() override { window_.HintsChange(); }
    void CloseSearchWindows() override { window_.services_.Planning->CloseSearchWindows(); }

    void FormResize() override
    {
        if (ApplicationEvents *events = window_.AppEvents())
            events->FormResize();
    }
    void btnElevationClick(TFormMaps *form) override
    {
        TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr;
        if (document && &document->Document() == form)
            document->btnElevationClick();
    }
    void ShowStreetView() override { ::ShowStreetView(window_.services_); }
    // The road-book button of a document, as its window's button runs it.
    void SpeedButton7Click(TFormMaps *form) override
    {
        if (form)
            MapToolBar(window_.state_, window_.services_, *form).SpeedButton7Click();
    }
    // The map pop-up's New Vexa Tip, and a place clicked in new-tip mode:
    // the light marker at the place, then the suggestion window.
    void Map_M_NewVexaTipClick() override
    {
        TFormMaps *form = window_.state_.CurrentFormMaps;
        if (!form)
            return;
        window_.services_.MapPage->SetPageField(form, QStringLiteral("thisaction"),
                                                QStringLiteral("lightgifshow_") + window_.state_.myLatLng);
        window_.services_.Online->ShowFormRecommendation();
    }
    void EndNewTipMode(TFormMaps *form) override
    {
        TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr;
        if (document && &document->Document() == form)
            document->EndNewTipMode();
    }
    void SetMenuVisible(const QString &itemName, bool visible) override
    {
        QObject *item = window_.component(itemName);
        if (auto *menu = qobject_cast<QMenu *>(item))
            menu->menuAction()->setVisible(visible);
        else if (auto *action = qobject_cast<QAction *>(item))
            action->setVisible(visible);
    }
    void MirrorOverlayMenus() override { window_.Overlays().MirrorOverlayModel(); }
    void M_Extra_HomeClick() override { window_.M_Extra_HomeWorkClick(true); }
    void M_Extra_WorkClick() override { window_.M_Extra_HomeWorkClick(false); }
    void ExpandWaypoints(const QString &track, int maxPoints) override
    {
        ExpandWaypointsWithBusyWindow(window_.state_, window_.services_, track, maxPoints);
    }
    void ReadRecentFilesMenu() override { window_.ReadRecentFilesMenu(); }
    bool IsForegroundWindow() override { return window_.isActiveWindow(); }
    QPoint CursorPos() override { return QCursor::pos(); }
    bool CtrlPressed() override { return CTRL_Pressed(&window_); }
    bool ShiftPressed() override { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
    bool EscapePressed() override { return ESC_Onderbreken(&window_); }
    bool AltPressed() override { return ALT_Pressed(&window_); }
    void MakePointVisible(int row) override { window_.pointList_->MakePointVisible(row); }
    void Beep() override { QApplication::beep(); }
    void FilesDropped(const QList<QUrl> &items) override
    {
        ApplicationEvents *events = window_.AppEvents();
        if (!events || window_.state_.BusyOpeningFile == 1)
            return;
        BringToFront(window_.state_.myWS);
        events->FileDropped(items);
    }
    void PaintTrackColour(const QString &colour) override
    {
        for (QLabel *image : window_.PanelMenuImages->findChildren<QLabel *>())
            if (TagOf(image) == kTrackColourImage) {
                image->setPixmap(QPixmap::fromImage(FilledPicture(image->size(), MenuTrackColour(colour))));
                window_.ReplaceMenuImage(kTrackColourImage, image->pixmap());
            }
    }
    void SetTabVisible(int tabNumber, bool visible) override
    {
        window_.documentTabs_->SetTabVisible(tabNumber, visible);
    }
    void SetCloseGlyphVisible(int tabNumber, bool visible) override
    {
        window_.documentTabs_->SetCloseGlyphVisible(tabNumber, visible);
    }
    void ShowMaximisedLayout(bool maximised) override { window_.ShowMaximisedLayout(maximised); }
    QObject *Component(const QString &name) override { return window_.component(name); }
    QString WaarIsGE(bool force) override
    {
        ::WaarIsGE(window_.state_, force);
        return window_.state_.PlekGoogle.Caption;
    }
    bool OpenWebAddress(const QString &address) override
    {
        if (::OpenWebAddress(address))
            return true;
        SayWebPageNotOpened(address);
        return false;
    }
    bool OpenMailLink(const QString &link) override { return ::OpenMailLink(link); }
    bool OpenLocalFile(const QString &path) override { return ::OpenLocalFile(path); }
    void M_File_SwitchClick(QObject *sender) override { window_.OtherCommands().M_File_SwitchClick(sender); }
    bool TimerEnabled(const QString &name) override
    {
        const TTimer *timer = window_.timer(name);
        return timer && timer->isActive();
    }
    void SetTimerEnabled(const QString &name, bool on) override
    {
        if (TTimer *timer = window_.timer(name))
            on ? timer->start() : timer->stop();
    }
    int TimerTag(const QString &name) override
    {
        const TTimer *timer = window_.timer(name);
        return timer ? timer->Tag : 0;
    }
    void SetTimerTag(const QString &name, int tag) override
    {
        if (TTimer *timer = window_.timer(name))
            timer->Tag = tag;
    }
    void SetTimerInterval(const QString &name, int ms) override
    {
        window_.housekeeping_->SetTimerInterval(name, ms);
    }
    void TickTimerSoon(const QString &name) override
    {
        if (TTimer *timer = window_.timer(name))
            timer->tickSoon();
    }

private:
    TFormVexa &window_;
};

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
    controlStateTimer_ = new RefreshTimer(this);
    controlStateTimer_->setInterval(100);
    connect(controlStateTimer_, &RefreshTimer::refresh, this, &TFormVexa::ShowControlState);
    for (QMenu *menu : {M_File, M_Waypoint, M_TomTom, M_Interphone, M_View, M_Extra, M_Help})
        connect(menu, &QMenu::aboutToShow, this, &TFormVexa::ShowControlState);
    documentTabs_ = std::make_unique<DocumentTabsWindow>(state_, services_, PageControl1, PanelLogo,
                                                         timer(QStringLiteral("TimerRemoveTab")));
    services_.MainWindow.replace(std::make_unique<MainWindowServices>(*this));
    pointList_ = new PointListWindow(state_, services_, *this);
    favourites_ = new FavouritesPanelWindow(state_, services_, *this);
    fields_ = new MainWindowFieldsWindow(state_, services_, *this);
    RegisterMainWindowView(this);
    waitSign_ = std::make_unique<WaitSign>();
    RegisterBrowserHost(this);
    RegisterWindowTranslator([this] { TranslateWindows(); });
    // Whether the current document is a POI list (a GPX file's waypoints
    // among them) is asked of the document lists through this.
    auto *lists = new DocumentWaypointLists(state_);
    RegisterWaypointListServices(lists);
    connect(this, &QObject::destroyed, [lists] {
        if (&WaypointLists() == lists)
            RegisterWaypointListServices(nullptr);
        delete lists;
    });
}

void TFormVexa::TranslateWindows()
{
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
    documentTabs_.reset();
    waitSign_.reset();
    if (pollingRegistered_)
        RegisterPollingTimers(nullptr);
    RegisterBrowserHost(nullptr);
    RegisterMainWindowView(nullptr);
    if (FormProxyLogin)
        delete FormProxyLogin.data();
    if (FormVexa == this)
        FormVexa = nullptr;
}

StartUpOutcome TFormVexa::FormCreate(ServerStartUp &server, const StartUpEnvironment &environment)
{
    return ::FormCreate(state_, services_, *this, server, environment);
}

// --- Document tabs ----------------------------------------------------------

DocumentTabs &TFormVexa::Tabs()
{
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

// --- Components -----------------------------------------------------------

QAction *TFormVexa::Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                         int imageIndex)
{
    auto *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setEnabled(false);
    if (imageIndex >= 0)
        item->setProperty(kImageIndex, imageIndex);
    return item;
}

QAction *TFormVexa::Check(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = Item(menu, name, caption);
    item->setCheckable(true);
    return item;
}

QMenu *TFormVexa::SubMenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    return sub;
}

QAction *TFormVexa::Separator(QMenu *menu, const char *name, bool visible)
{
    QAction *separator = menu->addSeparator();
    if (name)
        separator->setObjectName(QLatin1String(name));
    separator->setVisible(visible);
    return separator;
}

void TFormVexa::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto top = [this](const char *name, const QString &caption) {
        QMenu *menu = MainMenu1->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    M_File = top("M_File", "&File");
    CreateFileMenu();

    M_Waypoint = top("M_Waypoint", "&Waypoint");
    Item(M_Waypoint, "M_Waypoint_Undo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), 14);
    Item(M_Waypoint, "M_Waypoint_Redo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), 15);
    Separator(M_Waypoint);
    Item(M_Waypoint, "M_Waypoint_Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), 16);
    Item(M_Waypoint, "M_Waypoint_Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), 17);
    Item(M_Waypoint, "M_Waypoint_Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), 18);
    Separator(M_Waypoint);
    {
        // The Add submenu hangs on its item, which the control state enables.
        QAction *add = Item(M_Waypoint, "M_Waypoint_Add", "&Add", {}, 19);
        auto *addMenu = new QMenu(this);
        addMenu->setObjectName(QStringLiteral("M_Waypoint_AddMenu"));
        add->setMenu(addMenu);
        Item(addMenu, "M_Waypoint_Add_FromFile", "From &file...",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
        Item(addMenu, "M_Waypoint_Add_Manually", "&Manually...",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    }
    Item(M_Waypoint, "M_Waypoint_Add_FromPicture", "Add fr&om picture location...");
    Item(M_Waypoint, "M_Waypoint_Remove", "Re&move", {}, 20);
    Item(M_Waypoint, "M_Waypoint_Rename", "Re&name");
    Item(M_Waypoint, "M_Waypoint_Edit", "&Edit...", {}, 21);
    Item(M_Waypoint, "M_Waypoint_AddToFavorites", "Add to favorit&es (TomTom)...", {}, 27);
    Item(M_Waypoint, "M_Waypoint_Moveup", "Move &up", {}, 22);
    Item(M_Waypoint, "M_Waypoint_Movedown", "Move &down", {}, 23);
    Item(M_Waypoint, "M_Waypoint_Turn", "Re&verse...", {}, 24);
    Separator(M_Waypoint, "N9");
    QMenu *mark = SubMenu(M_Waypoint, "M_Waypoint_Mark", "&Mark as");
    Item(mark, "M_Waypoint_Mark_W1", "&Waypoint");
    Item(mark, "M_Waypoint_Mark_B1", "&Destination");
    Item(M_Waypoint, "M_Waypoint_First", "&First waypoint");
    Item(M_Waypoint, "M_Waypoint_Sound", "Add so&und...");
    Item(M_Waypoint, "M_Waypoint_SoundGPI", "Add so&und...")->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_Image", "&Image...")->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_ShowSelected", "Show &selected waypoint");
    Separator(M_Waypoint);
    Item(M_Waypoint, "M_Waypoint_SearchInList", "Search in the &list...", {}, 25);
    Item(M_Waypoint, "M_Waypoint_SearchOnMap", "Searc&h on the map...", QKeySequence(Qt::CTRL | Qt::Key_F),
         26);
    QMenu *retrieve = SubMenu(M_Waypoint, "M_Waypoint_Retrieve", "Ret&rieve");
    Check(retrieve, "M_Waypoint_Retrieve_Activate", "&Activate")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1));
    Check(retrieve, "M_Waypoint_Retrieve_Hold", "&Hold")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    Item(M_Waypoint, "M_Waypoint_ClosePopUp", "Close pop-up", QKeySequence(Qt::CTRL | Qt::Key_Q))
        ->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_Selectall", "SELECT ALL", QKeySequence(Qt::CTRL | Qt::Key_A))
        ->setVisible(false);

    M_TomTom = top("M_TomTom", "T&omTom");
    Item(M_TomTom, "M_TomTom_Open", "&Open from TomTom...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    Item(M_TomTom, "M_TomTom_Copy", "&Copy to TomTom", {}, 28);
    Item(M_TomTom, "M_TomTom_Delete", "&Delete from TomTom...");
    Item(M_TomTom, "M_TomTom_RouteActive_Save", "Copy to T&omTom as active route");
    Item(M_TomTom, "M_TomTom_RouteActive_Open", "Open active route from &TomTom");
    Item(M_TomTom, "M_TomTom_RouteActive_Delete", "&Delete active route");
    Item(M_TomTom, "M_TomTom_OpenFav", "Op&en TomTom favorites...");
    QMenu *tracks = SubMenu(M_TomTom, "M_TomTom_Tracks", "&Route tracks");
    Item(tracks, "M_TomTom_Tracks_Copy", "&Copy to TomTom");
    Item(tracks, "M_TomTom_Tracks_Color", "C&olour...", {}, kTrackColourImage);
    Item(M_TomTom, "M_TomTom_CopyHOME", "Copy to TomTom &HOME");
    Item(M_TomTom, "M_TomTom_RunHOME", "&Run TomTom HOME");
    Item(M_TomTom, "M_TomTom_NavCloud", "&TomTom Account...", QKeySequence(Qt::CTRL | Qt::Key_M));
    QMenu *pois = SubMenu(M_TomTom, "M_TomTom_POI", "&POI Management");
    Item(pois, "M_TomTom_POI_Install", "&Install onto TomTom...", QKeySequence(Qt::Key_F7));
    Item(pois, "M_TomTom_POI_Update", "&Update current POI files", QKeySequence(Qt::Key_F8));
    Item(pois, "M_TomTom_POI_Delete", "&Delete from TomTom...");
    Item(M_TomTom, "M_TomTom_POI_POIManagement", "&POI Management")->setVisible(false);
    Item(M_TomTom, "M_TomTom_GarminDrive", "Garmin &Drive...", QKeySequence(Qt::CTRL | Qt::Key_D))
        ->setVisible(false);
    Item(M_TomTom, "M_TomTom_SplashScreen", "Spl&ash screen...");
    Separator(M_TomTom);
    Item(M_TomTom, "M_TomTom_DeviceSelect", "&Select my Navigation Device...", {}, 40);
    Item(M_TomTom, "M_TomTom_GarminSelect", "Gar&min...");

    M_Interphone = top("M_Interphone", "&Interphone");
    M_Interphone->menuAction()->setVisible(false);
    // The hidden intercom mark: the USB handling sets its Tag, the
    // translation reads it.
    auto *interphoneMark = new QLabel(this);
    interphoneMark->setObjectName(QStringLiteral("lblInterphone"));
    interphoneMark->hide();
    Item(M_Interphone, "M_Interphone_DeviceSelect", "&Select my Navigation Device...", {}, 40);
    Item(M_Interphone, "M_Interphone_Open", "&Open...");
    Item(M_Interphone, "M_Interphone_Delete", "&Delete...");
    Item(M_Interphone, "M_Interphone_Copy", "&Copy...");

    M_View = top("M_View", "&View");
    Item(M_View, "M_Extra_Google", "R&un Google Earth", QKeySequence(Qt::CTRL | Qt::Key_G), 30);
    Item(M_View, "M_Extra_GoogleSite", "Show rou&te (Google Maps)...", {}, 31);
    Check(M_View, "M_Extra_Home", "Display &Home");
    Check(M_View, "M_Extra_Work", "Display &Work");
    Separator(M_View);
    Item(M_View, "M_Extra_Overlays_POI", "&Points of Interest...", {}, 32);
    Item(M_View, "M_Extra_Overlays_Routes", "&Itineraries...");
    Item(M_View, "M_Extra_Overlays_RoutesWithPreview", "&Routes with preview...");
    QMenu *overlays = SubMenu(M_View, "M_Extra_Overlays", "O&verlays");
    Check(overlays, "M_Extra_Overlays_Hotels", "&Biker hotels");
    QMenu *gas = SubMenu(overlays, "M_Extra_Overlays_Gas", "&Fuel");
    Check(gas, "M_Extra_Overlays_Gas_Cheap", "&Cheap");
    Separator(gas, "N28", false);
    Separator(gas, "N29", false);
    Item(gas, "M_Extra_Overlays_Gas_All", "&All")->setVisible(false);
    Item(overlays, "M_Extra_Overlays_Passes", "&Alpine passes...")->setVisible(false);
    Check(overlays, "M_Extra_Overlays_Closed", "&Closed roads");
    Check(overlays, "M_Extra_Overlays_Prohibited", "&Entrance prohibited (Germany)")->setVisible(false);
    Separator(overlays, "N25");
    Separator(M_View);
    // "s": "i" is the key of Itineraries.
    QMenu *tips = SubMenu(M_View, "M_View_Tips", "Vexa tip&s");
    Item(tips, "M_View_Tips_Find", "&Find...");
    Item(tips, "M_View_Tips_New", "&New tip...");
    Check(tips, "M_View_Tips_Display", "&Display on map");

    M_Extra = top("M_Extra", "Too&ls");
    Item(M_Extra, "M_Extra_Routes", "&Create a touristic route...", {}, 41);
    Item(M_Extra, "M_Extra_Download", "&Download routes...", {}, 39);
    Separator(M_Extra);
    Item(M_Extra, "M_Extra_Send", "&Send current route by email...", {}, 29);
    Item(M_Extra, "M_Extra_USB", "Install &Vexa to USB...");
    Item(M_Extra, "M_Extra_iPhone", "iP&hone...");
    Separator(M_Extra);
    Item(M_Extra, "M_Extra_Optimize", "&Optimize...");
    Item(M_Extra, "M_Extra_PlaceOnRoads", "&Place waypoints exactly on roads");
    Item(M_Extra, "M_Extra_FindNames", "T&ry to find proper names for waypoints");
    Item(M_Extra, "M_Extra_TIM", "Tourist &Information Manager...");
    Separator(M_Extra);
    Item(M_Extra, "M_Extra_GoogleAPIKey", "Google Maps &Key...");
    Item(M_Extra, "M_Extra_Options", "&Preferences...", {}, 33);
    Item(M_Extra, "M_Extra_OptionsVXR", "&Preferences... (Current route)");

    M_Help = top("M_Help", "&Help");
    Item(M_Help, "M_Help_GoogleTomTom", "&Vexa Help...", QKeySequence(Qt::Key_F1), 34);
    Item(M_Help, "M_Help_Support", "Contact &support...", {}, 35);
    Item(M_Help, "M_Help_Video", "Instruction &videos...", {}, 0);
    Separator(M_Help);
    Item(M_Help, "M_Help_Reset", "&Reset Vexa...", {}, 42);
    Item(M_Help, "M_Help_Update", "C&heck for update...", {}, 36);
    Item(M_Help, "M_Help_Message", "&Message...");
    Separator(M_Help);
    Item(M_Help, "M_Help_About", "&About...", {}, 38);

    // Pop-up menus and the second main menu (the window's menu while a map
    // fills the screen) are not on the menu bar.
    auto popup = [this](const char *name) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    PopupMenuTabs = popup("PopupMenuTabs");
    Check(PopupMenuTabs, "MM_SimpleTabs", "Simple tabs");
    PopupMenuNameDetails = popup("PopupMenuNameDetails");
    Item(PopupMenuNameDetails, "MM_Names_Cut", "Cu&t");
    Item(PopupMenuNameDetails, "MM_Names_Copy", "&Copy");
    Item(PopupMenuNameDetails, "MM_Names_Paste", "&Paste");
    Separator(PopupMenuNameDetails);
    Check(PopupMenuNameDetails, "MM_Names_StreetName", "&Street name only");
    Check(PopupMenuNameDetails, "MM_Names_StreetNameAndHouseNumber_StreetNameFirst", "S&treet name first");
    Check(PopupMenuNameDetails, "MM_Names_StreetNameAndHouseNumber_HouseNumberFirst", "H&ouse number first");
    Check(PopupMenuNameDetails, "MM_Names_CityName", "&City or village name");
    PopupMenuCopyRoute = popup("PopupMenuCopyRoute");
    Check(PopupMenuCopyRoute, "MM_TomTom_Copy", "&Copy to TomTom");
    Check(PopupMenuCopyRoute, "MM_TomTom_RouteActive_Save", "Copy to T&omTom as active route");
    PopupMenuCopyRouteGarmin = popup("PopupMenuCopyRouteGarmin");
    Check(PopupMenuCopyRouteGarmin, "MM_Garmin_Copy_Waypoints", "&Waypoints");
    Check(PopupMenuCopyRouteGarmin, "MM_Garmin_Copy_Tracks", "&Route tracks");
    CreateMainMenu2(popup("MainMenu2"));
}

void TFormVexa::CreatePanels()
{
    auto *central = Panel(this, "PanelMain");
    setCentralWidget(central);
    auto *outer = Column(central);
    outer->setContentsMargins(0, 0, 0, 0);

    PanelButtons = Panel(central, "PanelButtons");
    Row(PanelButtons);
    outer->addWidget(PanelButtons);
    Buttons(PanelButtons, {
                              {"SpeedButton6", "New", false},
                              {"SpeedButton5", "Open", false},
                              {"SpeedButton3", "Save", false},
                              {"SpeedButton13", "Library", false},
                              {"SpeedButton9", "Undo", false},
                              {"SpeedButton4", "Redo", false},
                              {"SpeedButton16", "Cut", false},
                              {"SpeedButton17", "Copy", false},
                              {"SpeedButton18", "Paste", false},
                              {"SpeedButton23", "Search in the list", true},
                              {"SpeedButton15", "Copy to TomTom", false},
                              {"SpeedButtonPOIs", "POIs", false},
                              {"SpeedButton14", "Send", false},
                              {"SpeedButton21", "Run Google Earth", false},
                              {"SpeedButton24", "Create a touristic winding route", false},
                              {"SpeedButton27", "Select my Navigation Device", false},
                              {"SpeedButton26", "Drag and drop window", true},
                              {"SpeedButton10", "Help", false},
                          });
    Panel8 = Panel(PanelButtons, "Panel8");
    PanelButtons->layout()->addWidget(Panel8);
    btnAdvertize = Button(PanelButtons, "btnAdvertize", QString());
    btnAdvertize->setText(QStringLiteral("Click here for video routes"));
    // The button blinks: its place stays while it is hidden, so the tool bar
    // neither jumps nor lays itself out again with every blink.
    QSizePolicy blinking = btnAdvertize->sizePolicy();
    blinking.setRetainSizeWhenHidden(true);
    btnAdvertize->setSizePolicy(blinking);
    PanelAds = Panel(PanelButtons, "PanelAds");
    PanelAds->setFixedSize(234, 30);
    PanelButtons->layout()->addWidget(PanelAds);
    static_cast<QHBoxLayout *>(PanelButtons->layout())->addStretch();

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    outer->addWidget(Splitter1, 1);

    PanelList = Panel(Splitter1, "PanelList");
    auto *listColumn = Column(PanelList);
    Splitter2 = new QSplitter(Qt::Vertical, PanelList);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    listColumn->addWidget(Splitter2, 1);

    PanelLocations = Panel(Splitter2, "PanelLocations");
    auto *locations = Column(PanelLocations);
    auto *pointsLabel = Label(PanelLocations, "Label1", QStringLiteral("Way&points:"));
    locations->addWidget(pointsLabel);
    auto *listRow = new QHBoxLayout;
    listRow->setSpacing(2);
    locations->addLayout(listRow, 1);
    ListView1 = new QTreeWidget(PanelLocations);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    // The "&" of the caption marks the hot key that jumps to the list.
    pointsLabel->setBuddy(ListView1);
    listRow->addWidget(ListView1, 1);
    // The button column beside the list; the control state places its
    // buttons, which differ for routes and POI lists.
    auto *PanelListButtons = Panel(PanelLocations, "PanelListButtons");
    PanelListButtons->setFixedWidth(kListButtonSize + 2);
    PanelListButtons->setMinimumHeight(kListButtonColumnHeight);
    listRow->addWidget(PanelListButtons, 0, Qt::AlignTop);
    Buttons(PanelListButtons, {
                                  {"UpDown1_", "Move up", false},
                                  {"UpDown2_", "Move down", false},
                                  {"Button5_", "Rename", false},
                                  {"SpeedButtonMakeNotes", "Notes", false},
                                  {"Button3_", "Remove", false},
                                  {"ButtonAddFav", "Add to favorites", false},
                                  {"BitBtn1_", "Reverse", false},
                                  {"SpeedButtonSound", "Add a sound", false},
                                  {"MarkW1", "Waypoint (to visit)", true},
                                  {"MarkB1", "Destination (to visit)", true},
                                  {"SpeedButtonHW", "Avoid highways", true},
                                  {"SpeedButtonTR", "Avoid toll roads", true},
                                  {"SpeedButtonSkip", "Skip", true},
                                  {"ButtonAddFromPic", "New point from a picture's position", false},
                              });
    for (const MainWindowControl &entry : MainWindowControls()) {
        if (!(entry.shows & ShowsTop))
            continue;
        auto *button = PanelListButtons->findChild<QToolButton *>(QLatin1String(entry.name));
        button->setGeometry(1, (state_.*entry.control).Top, kListButtonSize, kListButtonSize);
    }
    findChild<QToolButton *>("MarkW1")->setChecked(true);
    auto *coordinates = Panel(PanelLocations, "PanelCoordinates");
    Row(coordinates);
    locations->addWidget(coordinates);
    // Each coordinate panel between its two arrows.
    const struct
    {
        const char *name, *before, *after;
    } panels[] = {{"PanelLat", "Image2", "Image3"}, {"PanelLon", "Image4", "Image5"}};
    for (const auto &panel : panels) {
        coordinates->layout()->addWidget(Label(coordinates, panel.before, QStringLiteral("\u2039")));
        coordinates->layout()->addWidget(Label(coordinates, panel.name, QString()));
        coordinates->layout()->addWidget(Label(coordinates, panel.after, QStringLiteral("\u203A")));
    }
    auto *PanelPhone = Panel(PanelLocations, "PanelPhone");
    Row(PanelPhone);
    // The phone number of a point, from its name.
    PanelPhone->layout()->addWidget(PlainTextLabel(Label(PanelPhone, "Label10", QString())));
    Button(PanelPhone, "PhoneButton", QStringLiteral("Phone"));
    PanelPhone->hide();
    locations->addWidget(PanelPhone);
    locations->addWidget(Label(PanelLocations, "lblDistance", QString()));

    PanelFav = Panel(Splitter2, "PanelFav");
    auto *favourites = Column(PanelFav);
    auto *favouritesLabel = Label(PanelFav, "Label2", QStringLiteral("F&avorites"));
    favourites->addWidget(favouritesLabel);
    ListView2 = new QTreeWidget(PanelFav);
    // The "&" of the caption marks the hot key that jumps to the list.
    favouritesLabel->setBuddy(ListView2);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderHidden(true);
    ListView2->setRootIsDecorated(false);
    favourites->addWidget(ListView2, 1);
    auto *favButtons = Panel(PanelFav, "PanelFavButtons");
    Row(favButtons);
    favourites->addWidget(favButtons);
    // In the panel's order: rename, notes, remove, open, copy, backup.
    for (const auto &[name, hint] :
         {std::pair{"FavButton1", "Rename"}, std::pair{"FavButton0", "Make notes with the selected favorite"},
          std::pair{"FavButton2", "Remove"}, std::pair{"FavButton3", "Open"},
          std::pair{"FavButton4", "Copy to TomTom"}, std::pair{"FavButton5", "Backup"}})
        Button(favButtons, name, QLatin1String(hint))->setText(QLatin1String(hint));

    auto *right = Panel(Splitter1, "PanelRight");
    auto *rightColumn = Column(right);
    SearchPanel = Panel(right, "SearchPanel");
    Row(SearchPanel);
    auto *search = new QLineEdit(SearchPanel);
    search->setObjectName(QStringLiteral("Edit1"));
    search->setEnabled(false);
    SearchPanel->layout()->addWidget(search);
    Button(SearchPanel, "SpeedButton22", QStringLiteral("Search from the left"), true);
    rightColumn->addWidget(SearchPanel);
    PageControl1 = new QTabWidget(right);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->hide();
    rightColumn->addWidget(PageControl1, 1);
    PanelLogo = Panel(right, "PanelLogo");
    auto *logo = Column(PanelLogo);
    ImageLogo = Label(PanelLogo, "ImageLogo", QStringLiteral("Vexa"));
    ImageLogo->setAlignment(Qt::AlignCenter);
    QFont big = ImageLogo->font();
    big.setPointSize(big.pointSize() * 4);
    big.setBold(true);
    ImageLogo->setFont(big);
    logo->addWidget(ImageLogo, 1);
    logo->addWidget(Label(PanelLogo, "Label3", QString()));
    logo->addWidget(Label(PanelLogo, "Label5", QStringLiteral("Copyright 2006-")));
    rightColumn->addWidget(PanelLogo, 1);
    // The progress panel floats over the window that a long operation
    // watches (ShowProgressPanel places it).
    Panel7 = Panel(this, "Panel7");
    Panel7->setAutoFillBackground(true);
    {
        QPalette teal = Panel7->palette();
        teal.setColor(QPalette::Window, QColor(0, 128, 128));
        teal.setColor(QPalette::WindowText, Qt::white);
        Panel7->setPalette(teal);
        Panel7->setFixedSize(360, 130);
        auto *progress = Column(Panel7);
        for (const char *name : {"Label6", "Label9"}) {
            QLabel *label = Label(Panel7, QLatin1String(name), QString());
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            // Label9 shows the names of the sets a server lists.
            PlainTextLabel(label);
            progress->addWidget(label);
        }
        auto *bar = new QProgressBar(Panel7);
        bar->setObjectName(QStringLiteral("ProgressBar1"));
        progress->addWidget(bar);
        auto *buttons = new QHBoxLayout;
        progress->addLayout(buttons);
        QToolButton *cancel = Button(Panel7, "btnCancel", QString());
        cancel->setText(QStringLiteral("Cancel"));
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addStretch();
    }
    Panel7->hide();
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({300, 700});

    // Hidden parts: browsers that work in the background and small state
    // controls that other parts place when they need them.
    CEFWindowParentVexaMain = new BrowserWindowParent(central);
    CEFWindowParentVexaMain->setObjectName(QStringLiteral("CEFWindowParentVexaMain"));
    CEFWindowParentVexaMain->hide();
    ChromiumVexaMain = new ChromiumBrowser(this);
    ChromiumVexaMain->setObjectName(QStringLiteral("ChromiumVexaMain"));
    CEFWindowParentAds = new BrowserWindowParent(PanelAds);
    CEFWindowParentAds->setObjectName(QStringLiteral("CEFWindowParentAds"));
    CEFWindowParentAds->hide();
    ChromiumAds = new ChromiumBrowser(this);
    ChromiumAds->setObjectName(QStringLiteral("ChromiumAds"));
    CEFWindowParent1 = new BrowserWindowParent(central);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    CEFWindowParent1->hide();
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName(QStringLiteral("Chromium1"));

    auto *hidden = Panel(central, "PanelHidden");
    hidden->hide();
    auto *label10a = Label(hidden, "Label10a", QString());
    auto *edit2 = new QLineEdit(hidden);
    edit2->setObjectName(QStringLiteral("Edit2"));
    Q_UNUSED(label10a);
    Label(hidden, "ImageInstallPOI", QString());
}

void TFormVexa::CreateTimers()
{
    const struct
    {
        const char *name;
        int interval;
    } timers[] = {
        {"Timer1", 500},
        {"TimerWindowState", 100},
        {"Timer2", 10},
        {"TimerCheckUpdate", 10},
        {"TimerReceiveData", 500},
        {"TimerGeluidAfspelen", 1000},
        {"TimerSelect", 500},
        {"TimerUSB", 500},
        {"TimerEnvironment", 15000},
        {"Timer_WPD_Err", 3000},
        {"TimerCheckNavCloud", 10000},
        {"Timer_Edit", 10},
        {"TimerErrorCount", 5000},
        {"TimerOpenFile", 10},
        {"TimerRemoveTab", 500},
        {"TimerDragDrop", 10},
        {"TimerBackup", 60000},
        {"TimerFocusAfterPaste", 1000},
        {"TimerUpdateOptions", 1000},
        {"TimerAdvertize", 2000},
        {"TimerDoUpdateNow", 10},
    };
    for (const auto &t : timers) {
        auto *timer = new TTimer(this);
        timer->setObjectName(QLatin1String(t.name));
        timer->setInterval(t.interval);
    }
    Timer1 = timer("Timer1");
    TimerWindowState = timer("TimerWindowState");
    // It records where the window is; nothing shown follows from its ticks.
    MarkQuietTimer(TimerWindowState);
    TimerReceiveData = timer("TimerReceiveData");
    TimerBackup = timer("TimerBackup");
    TimerCheckNavCloud = timer("TimerCheckNavCloud");
    TimerAdvertize = timer("TimerAdvertize");
    // The page event pump belongs to the map pages.
    connect(TimerReceiveData, &QTimer::timeout, this, [this] {
        services_.MapPage->TimerReceiveDataTimer();
        // The route distance the page reported.
        if (auto *distance = findChild<QLabel *>(QStringLiteral("lblDistance"));
            distance && distance->text() != state_.lblDistance.Caption)
            distance->setText(state_.lblDistance.Caption);
    });
    connect(Timer1, &QTimer::timeout, this, &TFormVexa::Timer1Timer);
    // The options refresh after Save as changed a document's kind.
    TTimer *updateOptions = timer("TimerUpdateOptions");
    updateOptions->setSingleShot(true);
    connect(updateOptions, &QTimer::timeout, this,
            [this] { services_.RouteFiles->TimerUpdateOptionsTimer(); });
}

void TFormVexa::Timer1Timer()
{
    FileMenuTick();
    // The deferred start-up and the housekeeping follow the start-up; a tab
    // added before it ends may switch the timer on early.
    if (startUpDone_)
        HousekeepingTick(state_, services_, *housekeeping_);
}

void TFormVexa::CreateMenuPictures()
{
    PanelMenuImages = Panel(centralWidget(), "PanelMenuImages");
    PanelMenuImages->hide();
    for (int i = 0; i < kMenuImageCount; ++i) {
        const QPixmap picture = MenuPicture(i);
        // The ninth picture is spelled in lower case, as designed.
        auto *image =
            Label(PanelMenuImages,
                  (i == 8 ? QStringLiteral("menu") : QStringLiteral("Menu")) + QString::number(i), QString());
        image->setFixedSize(16, 16);
        image->setPixmap(picture);
        SetTag(image, i);
    }
}

void TFormVexa::CreateButtonPictures()
{
    auto *hidden = findChild<QWidget *>(QStringLiteral("PanelHidden"));
    for (const QString &name : ButtonPictureComponents()) {
        if (name.startsWith(QLatin1String("imgButton")))
            Label(hidden, name, QString())->setPixmap(ButtonPicture(name));
        else if (auto *button = findChild<QToolButton *>(name))
            button->setIcon(ButtonPicture(name));
    }
    // The copy button shows the TomTom picture until the device wording
    // switches it.
    findChild<QToolButton *>(QStringLiteral("SpeedButton15"))
        ->setIcon(ButtonPicture(QStringLiteral("imgButtonTomTom")));
    findChild<QToolButton *>(QStringLiteral("SpeedButtonPOIs"))
        ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Avoiding highways and toll roads have no picture of their own.
    findChild<QToolButton *>(QStringLiteral("SpeedButtonHW"))->setText(QStringLiteral("HW"));
    findChild<QToolButton *>(QStringLiteral("SpeedButtonTR"))->setText(QStringLiteral("TR"));
}

namespace {

// The first object of that name below parent, the document windows' own
// controls (below the tab strip) left out: several of them carry the names
// of main-window controls.
QObject *OwnComponent(const QObject *parent, const QString &name, const QObject *documents)
{
    for (QObject *child : parent->children()) {
        if (child->objectName() == name)
            return child;
    }
    for (QObject *child : parent->children()) {
        if (child == documents)
            continue;
        if (QObject *found = OwnComponent(child, name, documents))
            return found;
    }
    return nullptr;
}

} // namespace

QObject *TFormVexa::component(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    if (objectName() == name)
        return this;
    // Remembered once found; a control that was deleted is looked up again.
    const QPointer<QObject> known = components_.value(name);
    if (known)
        return known.data();
    QObject *found = OwnComponent(this, name, PageControl1);
    if (found)
        components_.insert(name, found);
    return found;
}

TTimer *TFormVexa::timer(const QString &name) const
{
    return findChild<TTimer *>(name, Qt::FindDirectChildrenOnly);
}

// --- Recent files ---------------------------------------------------------

void TFormVexa::ReadRecentFilesMenu()
{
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
        item->setObjectName(entry.name);
        connect(item, &QAction::triggered, this, [this, item] { MenuClick(item); });
        M_File->insertAction(now.at(now.size() - 2), item);
    }
}

void TFormVexa::WriteRecentFilesMenu()
{
    const bool changed =
        WriteRecentFile(state_.BestandsNaamCaption, ExtNameCaption,
                        [this](const QString &path) { return services_.Navigator->IsFileOnWPD(path); });
    if (changed)
        ReadRecentFilesMenu();
}

void TFormVexa::MenuClick(QAction *sender)
{
    if (!sender)
        return;
    const QString path = RecentFilePathFor(sender->text());
    if (!path.isEmpty())
        services_.RouteFiles->BestandOpenenInTab(path);
}

// --- Menu icons -----------------------------------------------------------

void TFormVexa::MenuImages(const QString &trackColour)
{
    QList<QPixmap> pictures(kMenuImageCount);
    for (QLabel *image : PanelMenuImages->findChildren<QLabel *>()) {
        const int tag = TagOf(image);
        if (tag == kTrackColourImage)
            image->setPixmap(QPixmap::fromImage(FilledPicture(image->size(), MenuTrackColour(trackColour))));
        if (tag >= 0 && tag < kMenuImageCount)
            pictures[tag] = image->pixmap();
    }
    MenuImageList = BuildMenuImageList(pictures);
    for (QAction *item : findChildren<QAction *>()) {
        const QVariant index = item->property(kImageIndex);
        if (index.isValid())
            item->setIcon(MenuImageList.value(index.toInt()));
    }
}

void TFormVexa::ReplaceMenuImage(int index, const QPixmap &picture)
{
    if (index < 0 || index >= MenuImageList.size())
        return;
    MenuImageList[index] = MenuIcon(picture);
    for (QAction *item : findChildren<QAction *>()) {
        const QVariant itemIndex = item->property(kImageIndex);
        if (itemIndex.isValid() && itemIndex.toInt() == index)
            item->setIcon(MenuImageList[index]);
    }
}

// --- StartUpWindow --------------------------------------------------------

void TFormVexa::setChecked(const QString &name, bool checked)
{
    if (auto *item = findChild<QAction *>(name)) {
        item->setCheckable(true);
        item->setChecked(checked);
    } else if (auto *button = findChild<QAbstractButton *>(name)) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
}

void TFormVexa::setEnabled(const QString &name, bool enabled)
{
    if (auto *item = findChild<QAction *>(name))
        item->setEnabled(enabled);
    else if (auto *widget = findChild<QWidget *>(name))
        widget->setEnabled(enabled);
}

void TFormVexa::setDown(const QString &name, bool down)
{
    setChecked(name, down);
}

void TFormVexa::prepareHiddenBrowsers()
{
    setupChromiumBrowser(ChromiumVexaMain, CEFWindowParentVexaMain, BrowserAlign::None, false, QString());
    setupChromiumBrowser(ChromiumAds, CEFWindowParentAds, BrowserAlign::Client, true, QString());
}

void TFormVexa::showProxyLogin(const QString &address)
{
    if (FormProxyLogin)
        return;
    FormProxyLogin = new TFormProxyLogin(address, state_.BrowserProxyReady);
    FormProxyLogin->show();
}

void TFormVexa::setSimpleTabs(bool simple)
{
    simpleTabs_ = simple;
    // Plain tabs have no close glyphs.
    state_.PageControl1.OwnerDraw = !simple;
}

void TFormVexa::translate()
{
    FormInTaal(this, true);
}

void TFormVexa::installApplicationEvents()
{
    // The error handler is the application object's own (VexaApplication).
    if (!applicationEvents_)
        applicationEvents_ = new ApplicationEvents(*this, state_, services_);
}

void TFormVexa::ActivateShortCut(const QString &keyText)
{
    ::ActivateShortCut(Commands, MainMenu1, this, keyText);
}

void TFormVexa::HintsChange()
{
    if (applicationEvents_)
        applicationEvents_->HintsChange();
}

void TFormVexa::prepareControls(const QString &year)
{
    if (auto *item = findChild<QAction *>("M_Waypoint_SearchInList"))
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    if (auto *item = findChild<QAction *>("M_File_Properties"))
        item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    if (auto *item = findChild<QAction *>("M_File_NextFile"))
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    noticeYear_ = year;
    AddYearToNotice();
    auto *label10a = findChild<QWidget *>("Label10a");
    auto *edit2 = findChild<QWidget *>("Edit2");
    label10a->hide();
    edit2->hide();
    edit2->move(label10a->x() + label10a->width(), edit2->y());
    if (!state_.lblListView1Font.isEmpty()) {
        QFont font = ListView1->font();
        font.setFamily(state_.lblListView1Font);
        ListView1->setFont(font);
    }
}

int TFormVexa::Splitter1Left() const
{
    return Splitter1->sizes().value(0);
}

int TFormVexa::Splitter2Top() const
{
    return Splitter2->sizes().value(0);
}

void TFormVexa::arrangeLists(int listWidth, int locationsHeight, bool showFavourites)
{
    const int total = std::max(Splitter1->width(), listWidth + 1);
    Splitter1->setSizes({listWidth, total - listWidth});
    const int height = std::max(Splitter2->height(), locationsHeight + 1);
    Splitter2->setSizes({locationsHeight, height - locationsHeight});
    PanelFav->setVisible(showFavourites);
}

void TFormVexa::prepareMenuImages(const QString &trackColour)
{
    MenuImages(trackColour);
}

QString TFormVexa::clipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void TFormVexa::prepareNamesBrowser(const QString &page)
{
    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::None, false, page);
}

void TFormVexa::ZetOmgevingOpNul(bool clearLists)
{
    ::ZetOmgevingOpNul(state_, *this, clearLists);
    ShowControlState();
}

void TFormVexa::arrangeLogoAndSearch()
{
    SearchPanel->show();
    ImageLogo->setEnabled(false);
    PanelLogo->show();
    if (auto *row = qobject_cast<QHBoxLayout *>(PanelButtons->layout())) {
        const int at = row->indexOf(btnAdvertize);
        if (at > 0 && row->itemAt(at - 1)->widget() == Panel8)
            row->insertSpacing(at, 8);
    }
}

QRect TFormVexa::workArea() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TFormVexa::placeWindow(const QRect &bounds, bool maximised)
{
    move(bounds.topLeft());
    resize(bounds.size());
    if (!IsActiveInWine())
        LocateOnDesktop(this, false);
    setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TFormVexa::startBackupTimer(int intervalMs, int tag)
{
    TimerBackup->setInterval(intervalMs);
    TimerBackup->Tag = tag;
    TimerBackup->start();
}

void TFormVexa::enablePollingTimers()
{
    for (TTimer *t : {Timer1, TimerCheckNavCloud, TimerReceiveData})
        t->start();
    // The advertising button blinks only while its command works.
    if (IsBuiltCommand(btnAdvertize))
        TimerAdvertize->start();
    // From here on nested waits pause the polling timers.
    RegisterPollingTimers(this);
    pollingRegistered_ = true;
    controlStateTimer_->start();
    startUpDone_ = true;
    StageLog(QStringLiteral("start-up done"));
    // The documents of the start (the file of the command line, the files
    // handed over meanwhile, the empty document) open as soon as the window
    // is ready; a file handed over later opens as soon as it is there.
    QMetaObject::invokeMethod(this, &TFormVexa::openStartUpDocuments, Qt::QueuedConnection);
    if (!handOverWatcher_ && !PadDocCaption.isEmpty()) {
        handOverWatcher_ = new QFileSystemWatcher({PadDocCaption}, this);
        connect(handOverWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (FileWaitingInDataFolder())
                QMetaObject::invokeMethod(this, &TFormVexa::pickUpHandedOverFile, Qt::QueuedConnection);
        });
    }
}

void TFormVexa::openStartUpDocuments()
{
    // A busy window leaves them to the housekeeping tick.
    if (StartUpDocuments(state_, services_, *housekeeping_))
        pickUpHandedOverFile();
}

void TFormVexa::pickUpHandedOverFile()
{
    // The documents of the start come first; the download hand-over of a web
    // page is the housekeeping tick's.
    if (state_.BestandOpstartenTag == 0 || state_.ModalWindowActive != 0)
        return;
    if (OpenThisFile(state_, services_, *housekeeping_) && FileWaitingInDataFolder())
        QMetaObject::invokeMethod(this, &TFormVexa::pickUpHandedOverFile, Qt::QueuedConnection);
    else if (QFileInfo::exists(PadDocCaption + QStringLiteral("VexaWeb3.get")))
        Timer1->tickSoon();
}


// --- HandOverWindow -------------------------------------------------------

void TFormVexa::setTimer1Enabled(bool on)
{
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

void TFormVexa::restoreRequested()
{
    if (QWidget::isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

bool TFormVexa::PageControl1Visible() const
{
    // The document model's tab strip; the widget shows it.
    return state_.PageControl1.Visible;
}

void TFormVexa::M_Extra_TIMClick(QObject *)
{
    ::M_Extra_TIMClick(state_, services_);
    if (pointList_)
        pointList_->Refresh();
}

// --- MainWindowView -------------------------------------------------------

QRect TFormVexa::frameRect() const
{
    return frameGeometry();
}

bool TFormVexa::isMinimized() const
{
    return QWidget::isMinimized();
}

bool TFormVexa::hasCurrentFormMaps() const
{
    return state_.CurrentFormMaps != nullptr;
}

QRect TFormVexa::pageControlRect() const
{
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
            const QString ending = text.right(4).toLower();
            QString name = MakeValidFileName(QFileInfo(address.path()).fileName());
            if (!name.toLower().endsWith(ending))
                name = QStringLiteral("Download") + ending;
            const QString folder = PadDocCaption + QStringLiteral("TomTom/");
            platform::MakeFolder(folder, platform::NewFile::Private);
            QString why; // empty: the file came, or the user cancelled
            bool came = false;
            {
                // The busy sign shows while the file comes; its Cancel ends it.
                const CommandWait wait("RouteFileAddress");
                if (wait.Refused())
                    return;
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
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormVexa::restartAfterBrowserError(bool restart)
{
    // Not through the close handler: it would delete the backup that the new
    // instance reopens.
    if (restart)
        RestartWithBackup(state_, services_, ExeName());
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
        if (oneShot && oneShot->isActive()) {
            oneShot->stop();
            waiting.append(oneShot);
        }
    }
    if (!::FormCloseQuery(state_, services_)) {
        for (TTimer *oneShot : std::as_const(waiting))
            oneShot->start();
        event->ignore();
        return;
    }
    // No timer outlives the close.
    for (TTimer *each : findChildren<TTimer *>(Qt::FindDirectChildrenOnly))
        each->stop();
    ::FormClose(state_, services_, Splitter1Left(), Splitter2Top());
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
    const struct
    {
        const char *item, *button;
        void (TFormVexa::*handler)(QObject *);
    } commands[] = {{"M_Waypoint_Undo", "SpeedButton9", &TFormVexa::M_Waypoint_UndoClick},
                    {"M_Waypoint_Redo", "SpeedButton4", &TFormVexa::M_Waypoint_RedoClick}};
    for (const auto &command : commands) {
        auto *item = findChild<QAction *>(QLatin1String(command.item));
        auto *button = findChild<QToolButton *>(QLatin1String(command.button));
        const auto handler = command.handler;
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
        connect(button, &QToolButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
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
    const QList<MainWindowControl> &controls = MainWindowControls();
    for (int i = 0; i < controls.size(); ++i) {
        const MainWindowControl &entry = controls[i];
        QObject *object = controlObjects_.value(i);
        if (!object)
            continue;
        const StateControl &control = state_.*entry.control;
        const bool enabled = control.Enabled && (!(entry.shows & IsCommand) || IsBuiltCommand(object));
        const bool showsHint = (entry.shows & ShowsHint) && !control.Hint.isNull();
        QAction *action = qobject_cast<QAction *>(object);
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
        if (entry.shows & ShowsTop)
            widget->move(widget->x(), control.Top);
        if (showsHint && widget->toolTip() != control.Hint)
            widget->setToolTip(control.Hint);
        if (entry.shows & ShowsCursor) {
            const Qt::CursorShape shape =
                control.Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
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
    // The print commands follow the document as soon as it is there, not at
    // the menu timer's next tick.
    FileMenuTick();
}

bool TFormVexa::IsBuilt(const QString &name) const
{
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
    const QString ending = noticeYear_ + u'.';
    if (notice && !noticeYear_.isEmpty() && !notice->text().endsWith(ending))
        notice->setText(notice->text() + ending);
}

void TFormVexa::Translate()
{
    FormInTaal(this, true);
    AddYearToNotice();
}

QObject *TFormVexa::Component(const QString &name)
{
    return component(name);
}
