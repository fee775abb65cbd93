#pragma once
// The main window: menus, tool buttons, the list panel, the tab strip of the
// documents with the logo behind it, the hidden browsers and the window's
// timers. Its creation builds the components only; FormCreate runs the
// start-up (StartUp.h). Each component carries its component name as
// objectName, so the language files translate it and other parts find it.
//
// Commands whose behaviour is not built yet are present and disabled; the
// part that builds a command enables it.

#include "BrowserHost.h"
#include "ControlState.h"
#include "HandOver.h"
#include "MainWindowView.h"
#include "ProcessMessages.h"
#include "ShortCuts.h"
#include "StartUp.h"
#include "TTimer.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class ApplicationEvents;
struct MainWindowDocuments;
class RefreshTimer;
class FavouritesPanelWindow;
class MainWindowCommands;
class OverlayMenus;
class HelpMenus;
class BrowserWindowParent;
class ChromiumBrowser;
class DocumentTabs;
class DocumentTabsWindow;
class ServicesEditing;
class FoundationLink;
class HousekeepingWindow;
class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class MainWindowFieldsWindow;
class PointListWindow;
class FavouritesPanelWindow;
class Services;
class ServicesMainWindow;
class ServicesRouteFiles;
class WaitSign;
struct FormVexaState;

// The picture number a menu item shows, kept on the item as this property.
inline constexpr char kImageIndex[] = "ImageIndex";

class TFormVexa : public QMainWindow,
                  public StartUpWindow,
                  public HandOverWindow,
                  public MainWindowView,
                  public PollingTimers,
                  public BrowserHost,
                  public ControlStateView
{
    Q_OBJECT
public:
    TFormVexa(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormVexa() override;

    // The start-up; the window is shown afterwards when the outcome is
    // Running.
    StartUpOutcome FormCreate(ServerStartUp &server, const StartUpEnvironment &environment);

    FormVexaState &State() { return state_; }
    Services &Neighbours() { return services_; }

    // --- The document tabs (DocumentTabs.h)
    DocumentTabs &Tabs();
    // Adds and shows a tab with an empty document window; its tab number.
    int AddTab(bool wait);
    // Makes the tab's document current and shows it.
    void ActivateTab(int tabNumber);
    // Removes the tab and its document window at once and clears its entries.
    void RemoveTab(int tabNumber);

    // --- Recent files of the File menu
    // Rebuilds the items from the settings.
    void ReadRecentFilesMenu() override;
    // Puts the file of the active document first
    // in the list and rebuilds the items.
    void WriteRecentFilesMenu();
    // Opens the file of a recent item in a tab.
    void MenuClick(QAction *sender);

    // --- Menu icons
    // Paints the track-colour picture and gives the main menu its icons.
    void MenuImages(const QString &trackColour);
    // Replaces one picture of the menu's image list (the track colour after
    // it changed).
    void ReplaceMenuImage(int index, const QPixmap &picture);
    // The image list of the main menu; index = the pictures' Tag.
    QList<QIcon> MenuImageList;

    // A menu item, button, panel or timer of the window by its component
    // name; nullptr when there is none.
    QObject *component(const QString &name) override;
    TTimer *timer(const QString &name) const;

    // --- Components other parts reach directly
    QMenuBar *MainMenu1;
    QMenu *M_File, *M_Waypoint, *M_TomTom, *M_Interphone, *M_View, *M_Extra, *M_Help;
    QAction *N1, *N5, *M_File_Exit, *M_File_Print, *M_File_Document;
    QMenu *PopupMenuTabs, *PopupMenuNameDetails, *PopupMenuCopyRoute, *PopupMenuCopyRouteGarmin, *MainMenu2;
    QWidget *PanelButtons, *PanelList, *PanelLocations, *PanelFav, *PanelLogo, *SearchPanel, *Panel7, *Panel8;
    QWidget *PanelMenuImages, *PanelAds;
    QSplitter *Splitter1, *Splitter2;
    QTreeWidget *ListView1, *ListView2;
    QTabWidget *PageControl1 = nullptr;
    QLabel *ImageLogo;
    QToolButton *btnAdvertize;
    BrowserWindowParent *CEFWindowParentVexaMain, *CEFWindowParentAds, *CEFWindowParent1;
    ChromiumBrowser *ChromiumVexaMain, *ChromiumAds, *Chromium1;
    TTimer *Timer1, *TimerReceiveData, *TimerWindowState, *TimerBackup, *TimerCheckNavCloud, *TimerAdvertize;

    // --- StartUpWindow
    using QWidget::setEnabled;
    void setChecked(const QString &name, bool checked) override;
    void setEnabled(const QString &name, bool enabled) override;
    void setDown(const QString &name, bool down) override;
    void prepareHiddenBrowsers() override;
    void showProxyLogin(const QString &address) override;
    void setSimpleTabs(bool simple) override;
    void translate() override;
    void installApplicationEvents() override;
    void prepareControls(const QString &year) override;
    int Splitter1Left() const override;
    int Splitter2Top() const override;
    void arrangeLists(int listWidth, int locationsHeight, bool showFavourites) override;
    void prepareMenuImages(const QString &trackColour) override;
    QString clipboardText() const override;
    void prepareNamesBrowser(const QString &page) override;
    void ZetOmgevingOpNul(bool clearLists) override;
    void arrangeLogoAndSearch() override;
    QRect workArea() const override;
    void placeWindow(const QRect &bounds, bool maximised) override;
    void startBackupTimer(int intervalMs, int tag) override;
    void enablePollingTimers() override;

    // --- HandOverWindow
    void setTimer1Enabled(bool on) override;
    void restoreRequested() override;
    bool PageControl1Visible() const override;
    void M_Extra_TIMClick(QObject *sender) override;

    // --- MainWindowView
    QRect frameRect() const override;
    bool isMinimized() const override;
    bool hasCurrentFormMaps() const override;
    QRect pageControlRect() const override;
    QPixmap picture(const QString &imageName) const override;

    // --- PollingTimers
    void pausePolling() override;
    void resumePolling() override;

    // --- BrowserHost
    QString dataFolder() const override;
    bool isOpenableFile(const QString &name) const override;
    void enableOpenFileTimer() override;
    void shellOpen(const QUrl &address) override;
    void openRouteFileAddress(const QUrl &address) override;
    void postMainWindowClose() override;
    void restartAfterBrowserError(bool restart) override;
    bool browserDebugMode() const override;

    // The housekeeping tick of Timer1.
    void Timer1Timer();
    // The documents of the start, and the files other instances hand over,
    // each opened on its event (queued, so the window is ready).
    void openStartUpDocuments();
    void pickUpHandedOverFile();

    // --- The File menu (FormVexaFileMenu.cpp)
    // Lays the window out for a map that fills it, or back: no tool buttons,
    // no list panel, no menu bar (the second main menu keeps the keys of
    // saving and of leaving the maximised map).
    void ShowMaximisedLayout(bool maximised);
    // The housekeeping tick's part: Print and Save as document need a
    // document.
    void FileMenuTick();

    // --- Control state (ControlState.h); each shows the result on the widgets.
    void EnDisAble(bool on);
    void Menu_Weergeven();
    void EnableEnvironment(bool on, bool exceptMap);
    bool BestandsGrootteOK(bool forceProperFormat);
    bool ActieBijTeGrootBestand(bool always);
    // The hidden Ctrl+S item of the second main menu: the File menu's Save.
    void MM_File_SaveClick(QObject *sender);
    // Undo and redo of the current document (menu items and tool buttons).
    void M_Waypoint_UndoClick(QObject *sender);
    void M_Waypoint_RedoClick(QObject *sender);
    // Shows the control state of the main-window state on the widgets, by
    // component name. Runs after each control-state routine, when a menu
    // drops down and, once the start-up is done, every 100 ms, so that
    // changes made elsewhere reach the window too.
    void ShowControlState();

    // --- ControlStateView
    bool IsBuilt(const QString &name) const override;
    void Translate() override;
    // The main window and every document window into the active language.
    void TranslateWindows();
    // What the window's texts take from the documents' identities.
    MainWindowDocuments TranslatedDocuments() const;
    QObject *Component(const QString &name) override;

    // --- Application events (ApplicationEvents.h); nullptr until the start-up
    // installs them.
    ApplicationEvents *AppEvents() const { return applicationEvents_; }
    // The command handlers by name that keys pressed in a map page run
    // (ShortCuts.h). A handler not added here is the window's item of that
    // name, triggered; the wiring adds handlers that must run without a
    // sender.
    CommandTable Commands{this};
    // Runs the command of a key the map page reported ("s", "ALT+ENTER").
    void ActivateShortCut(const QString &keyText);
    void HintsChange();

    // The View menu's overlay commands and the window's other small commands
    // (FormVexaViewMenu.cpp).
    OverlayMenus &Overlays() { return *overlayMenus_; }
    MainWindowCommands &OtherCommands() { return *otherCommands_; }
    HelpMenus &HelpAndDeviceMenus() { return *helpMenus_; }
    // Tools > Preferences and Select my Navigation Device with what follows
    // their dialogs (FormVexaToolsMenu.cpp).
    void M_Extra_OptionsClick();
    void M_TomTom_DeviceSelectClick();

    // True while the tab strip is drawn by the system (Main/SimpleTabs 1).
    bool simpleTabs() const { return simpleTabs_; }

protected:
    // The close request and the close handler (ShutDown.h); the process
    // ends through the event loop afterwards.
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's part of the services (FormVexaServices.cpp).
    class MainWindowServices;
    std::unique_ptr<ServicesMainWindow> NewMainWindowServices();

    void CreateMenus();
    // The menus' items, one step a menu, after the File menu's
    // (CreateFileMenu).
    void CreateWaypointMenu();
    void CreateTomTomMenu();
    void CreateInterphoneMenu();
    void CreateViewMenu();
    void CreateToolsMenu();
    void CreateHelpMenu();
    void CreatePopupMenus();
    void CreatePanels();
    // The steps of CreatePanels, in their order.
    void CreateToolBarButtons();
    void CreatePointListPanel();
    void CreateFavouritesPanel();
    void CreateDocumentArea();
    void CreateProgressPanel();
    void CreateHiddenParts(QWidget *central);
    void CreateTimers();
    void CreateMenuPictures();
    void CreateButtonPictures();
    void ConnectUndoRedo();
    void ConnectWaypointCommands();
    // Its parts (FormVexaWaypointMenu.cpp).
    void SelectAllPointsOrFavourites(ServicesEditing &editing, QObject *sender);
    void RenamePointInPlace(ServicesEditing &editing, QObject *sender);
    void SetWaypointMenuKeys();
    void ConnectWaypointAndViewMenuOpening();
    void ConnectViewMenuAndOtherCommands();
    void ConnectHelpAndDeviceMenus();
    void ConnectToolsMenu();
    void ShowPreferencesResult();
    void ConnectDeviceFileCommands();
    void ConnectCopyCommands();
    void M_ExtraClick();
    void M_Extra_HomeWorkClick(bool home);
    void CreateFileMenu();
    void CreateMainMenu2(QMenu *menu);
    void CreateFileButtons();
    // Runs the route files' handler with the command as sender; marks the
    // command built when its handler is.
    void FileCommand(QObject *command, void (ServicesRouteFiles::*handler)(QObject *), bool built);
    // The key of a hidden menu item, bound on the window.
    QAction *HiddenItemKey(QAction *item);
    QAction *Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {},
                  int imageIndex = -1);
    QAction *Check(QMenu *menu, const char *name, const QString &caption);
    QMenu *SubMenu(QMenu *menu, const char *name, const QString &caption);
    QAction *Separator(QMenu *menu, const char *name = nullptr, bool visible = true);

    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<FoundationLink> foundationLink_; // the foundation's questions, answered by the services
    std::unique_ptr<DocumentTabsWindow> documentTabs_;
    std::unique_ptr<WaitSign> waitSign_; // the busy sign of the commands that wait
    // The year the start-up added to the copyright notice; a new translation
    // of the window (after the Preferences) adds it again.
    QString noticeYear_;
    void AddYearToNotice();
    std::unique_ptr<OverlayMenus> overlayMenus_;
    std::unique_ptr<MainWindowCommands> otherCommands_;
    // Watches the mark and advertising buttons for the commands above; gone
    // before the window's members, so no event of a closing button reaches
    // commands that no longer exist.
    QObject *viewMenuButtonEvents_ = nullptr;
    std::unique_ptr<HelpMenus> helpMenus_;
    std::unique_ptr<HousekeepingWindow> housekeeping_; // the tick's and the timers' view of the window
    bool simpleTabs_ = false;
    bool pollingRegistered_ = false;
    bool startUpDone_ = false; // the start-up enabled the polling timers
    // The data folder, watched for files that other instances and web pages
    // hand over: the housekeeping tick opens them at once.
    QFileSystemWatcher *handOverWatcher_ = nullptr;
    RefreshTimer *controlStateTimer_ = nullptr;
    ApplicationEvents *applicationEvents_ = nullptr;
    PointListWindow *pointList_ = nullptr;        // the visible point list on screen
    FavouritesPanelWindow *favourites_ = nullptr; // the favourites panel on screen
    MainWindowFieldsWindow *fields_ = nullptr;    // the search box, phone field and coordinate panels
    bool maximisedLayout_ = false;
    QList<int> splitterSizes_;     // Splitter1 before the map filled the window
    QAction *mmSaveKey_ = nullptr; // Ctrl+S of the second main menu
    // The components of MainWindowControls(), in its order.
    QList<QPointer<QObject>> controlObjects_;
    // The widget that had the keyboard when a pause of the window disabled
    // its panel; it has it again when the panel is enabled.
    QPointer<QWidget> keyboardBeforePause_;
    QHash<QString, QPointer<QObject>> components_; // component(): found by name
};

// The one main window, set before its start-up runs.
extern TFormVexa *FormVexa;
