// The main window's components: the menus, the panels with their buttons and
// lists, the timers, the menu and button pictures, and the look-up of a
// component by its name.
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

namespace {

// The buttons of the column beside the point list, and the column's height.
constexpr int kListButtonSize = 25;
// Fifteen button heights of 25 stacked without a gap: 15 × 25 = 375. The panel gets this as its
// minimum height, because its buttons are placed by coordinates and no layout works out a size for
// it.
constexpr int kListButtonColumnHeight = 375;

// The new widget belongs to parent and is deleted with it. Apart from a splitter, which takes in a
// child widget by itself, nothing lays the panel out until the caller adds it to a layout. The
// object name is the key by which component() and findChild() reach it later, so a renamed panel
// breaks those look-ups.
QWidget *Panel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

// The caption goes in as ordinary label text, so Qt may read markup in it; callers that show text
// from outside pass the result through PlainTextLabel. An "&" in the caption works as a hot key
// once the label has a buddy, and is drawn as a plain character before that.
QLabel *Label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// Building the layout with panel as its parent also installs it, so panel->layout() returns it
// from then on. A widget takes one layout, so call this once for each panel.
QVBoxLayout *Column(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    return layout;
}

// Call this before Button() or Buttons() fill the panel: they add to whatever layout the parent
// has at that moment, and buttons made earlier would stay outside the row.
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
    // Name and hint are turned into strings as Latin-1, so a character outside that set in the
    // table would come out garbled.
    const char *name;
    const char *hint;
    bool toggle;
};

// A tool button, disabled until the command behind it is built.
QToolButton *Button(QWidget *parent, const char *name, const QString &hint, bool toggle = false)
{
    // The button adds itself to the parent's layout if there is one, so callers must not add it
    // again unless they mean to move it. In a parent without a layout, such as PanelListButtons,
    // it stays where setGeometry puts it.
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

// Creates the buttons in table order, which in a row is their order from left to right. The
// pointers are not returned; later code finds the buttons by name.
void Buttons(QWidget *parent, std::initializer_list<ButtonSpec> buttons)
{
    for (const ButtonSpec &button : buttons)
        Button(parent, button.name, QLatin1String(button.hint), button.toggle);
}

} // namespace

// --- Components -----------------------------------------------------------

QAction *TFormVexa::Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                         int imageIndex)
{
    // Every item starts disabled, and a disabled action does not answer its shortcut either, so a
    // key does nothing until the command behind it is enabled. The menu owns the action. The
    // picture is stored as a number in a property, not as an icon; a negative imageIndex leaves
    // the property unset.
    auto *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setEnabled(false);
    if (imageIndex >= 0)
        item->setProperty(kImageIndex, imageIndex);
    return item;
}

// Takes no shortcut or picture; a caller that needs one sets it on the returned action, as the two
// Retrieve items do. The item starts disabled, through Item(), and unchecked.
QAction *TFormVexa::Check(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = Item(menu, name, caption);
    item->setCheckable(true);
    return item;
}

// The name goes to the menu and not to the action that opens it, so a look-up by this name yields
// a QMenu. Unlike an item, the submenu is enabled from the start; where the entry itself must be
// switched on and off, use an Item with a menu hung on it, as M_Waypoint_Add does.
QMenu *TFormVexa::SubMenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    return sub;
}

// A null name leaves the separator without an object name, so it cannot be looked up later. Give a
// name to any separator that other code has to show or hide.
QAction *TFormVexa::Separator(QMenu *menu, const char *name, bool visible)
{
    QAction *separator = menu->addSeparator();
    if (name)
        separator->setObjectName(QLatin1String(name));
    separator->setVisible(visible);
    return separator;
}

// Each member must be set before the method that fills it runs, because CreateWaypointMenu() and
// its like add their items straight to that member. The order of the calls to top() is also the
// order on the menu bar.
void TFormVexa::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto top = [this](const char *name, const QString &caption) {
        QMenu *menu = MainMenu1->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    // The key letters of the bar must stay distinct: F, W, O, I, V, L and H. The labels of the
    // point list and the favourites take P and A in the same window, so a new menu should avoid
    // those too.
    M_File = top("M_File", "&File");
    CreateFileMenu();
    M_Waypoint = top("M_Waypoint", "&Waypoint");
    CreateWaypointMenu();
    M_TomTom = top("M_TomTom", "T&omTom");
    CreateTomTomMenu();
    M_Interphone = top("M_Interphone", "&Interphone");
    CreateInterphoneMenu();
    M_View = top("M_View", "&View");
    CreateViewMenu();
    M_Extra = top("M_Extra", "Too&ls");
    CreateToolsMenu();
    M_Help = top("M_Help", "&Help");
    CreateHelpMenu();
    CreatePopupMenus();
}

// Items appear in the order of these calls. The object names are the keys for look-ups, so a
// caption can change freely while a name cannot. The last number of a call is the picture index
// that Item() stores.
void TFormVexa::CreateWaypointMenu()
{
    Item(M_Waypoint, "M_Waypoint_Undo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), 14);
    Item(M_Waypoint, "M_Waypoint_Redo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), 15);
    Separator(M_Waypoint);
    Item(M_Waypoint, "M_Waypoint_Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), 16);
    Item(M_Waypoint, "M_Waypoint_Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), 17);
    Item(M_Waypoint, "M_Waypoint_Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), 18);
    Separator(M_Waypoint);
    // The Add submenu hangs on its item, which the control state enables.
    QAction *add = Item(M_Waypoint, "M_Waypoint_Add", "&Add", {}, 19);
    // The window is the menu's parent because QAction::setMenu() does not take ownership; without
    // a parent nobody would delete it. Its name ends in "Menu" since the item already holds the
    // plain name, and two objects with one name would make look-ups depend on search order.
    auto *addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("M_Waypoint_AddMenu"));
    add->setMenu(addMenu);
    Item(addMenu, "M_Waypoint_Add_FromFile", "From &file...",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    Item(addMenu, "M_Waypoint_Add_Manually", "&Manually...",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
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
    // Starts hidden and shares both caption and key letter with the item above, so at first the
    // user sees one "Add sound" entry. Showing both together would leave the key U ambiguous.
    Item(M_Waypoint, "M_Waypoint_SoundGPI", "Add so&und...")->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_Image", "&Image...")->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_ShowSelected", "Show &selected waypoint");
    Separator(M_Waypoint);
    Item(M_Waypoint, "M_Waypoint_SearchInList", "Search in the &list...", {}, 25);
    Item(M_Waypoint, "M_Waypoint_SearchOnMap", "Searc&h on the map...", QKeySequence(Qt::CTRL | Qt::Key_F),
         26);
    QMenu *retrieve = SubMenu(M_Waypoint, "M_Waypoint_Retrieve", "Ret&rieve");
    // The shortcut is set on the returned action because Check() has no parameter for it.
    Check(retrieve, "M_Waypoint_Retrieve_Activate", "&Activate")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1));
    Check(retrieve, "M_Waypoint_Retrieve_Hold", "&Hold")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    Item(M_Waypoint, "M_Waypoint_ClosePopUp", "Close pop-up", QKeySequence(Qt::CTRL | Qt::Key_Q))
        ->setVisible(false);
    Item(M_Waypoint, "M_Waypoint_Selectall", "SELECT ALL", QKeySequence(Qt::CTRL | Qt::Key_A))
        ->setVisible(false);
}

// The entries cover routes, tracks and POI files. Several are made hidden, but they exist from the
// start, so other code can find them by name and show them without building anything.
void TFormVexa::CreateTomTomMenu()
{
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
    // A flat entry with the same caption and key letter as the submenu above, hidden at first. The
    // two have different names, so code can show the one it needs.
    Item(M_TomTom, "M_TomTom_POI_POIManagement", "&POI Management")->setVisible(false);
    Item(M_TomTom, "M_TomTom_GarminDrive", "Garmin &Drive...", QKeySequence(Qt::CTRL | Qt::Key_D))
        ->setVisible(false);
    Item(M_TomTom, "M_TomTom_SplashScreen", "Spl&ash screen...");
    Separator(M_TomTom);
    Item(M_TomTom, "M_TomTom_DeviceSelect", "&Select my Navigation Device...", {}, 40);
    Item(M_TomTom, "M_TomTom_GarminSelect", "Gar&min...");
}

void TFormVexa::CreateInterphoneMenu()
{
    // The menu is hidden through its action, which is its entry on the menu bar. Hiding the QMenu
    // itself would close a pop-up and leave the entry in place. The items below are still created
    // and can be found by name.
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
}

// Many items in this menu have names that begin with M_Extra, the name of the Tools menu. The name
// is just a key and says nothing about the place, so look at the QMenu passed in to see where an
// item hangs.
void TFormVexa::CreateViewMenu()
{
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
    // These two separators and the item "All" below start hidden, so the Fuel submenu opens with
    // one entry. They carry names so that they can be found and shown later.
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
}

// The names share the M_Extra prefix with items of the View menu, so pick a new name that is
// unused in both methods: a look-up by name returns a single object.
void TFormVexa::CreateToolsMenu()
{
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
}

void TFormVexa::CreateHelpMenu()
{
    Item(M_Help, "M_Help_GoogleTomTom", "&Vexa Help...", QKeySequence(Qt::Key_F1), 34);
    Item(M_Help, "M_Help_Support", "Contact &support...", {}, 35);
    // Picture index 0 is a real picture. Item() tests for >= 0, so the index is stored; a test for
    // > 0 would lose the picture of this item.
    Item(M_Help, "M_Help_Video", "Instruction &videos...", {}, 0);
    Separator(M_Help);
    Item(M_Help, "M_Help_Reset", "&Reset Vexa...", {}, 42);
    Item(M_Help, "M_Help_Update", "C&heck for update...", {}, 36);
    Item(M_Help, "M_Help_Message", "&Message...");
    Separator(M_Help);
    Item(M_Help, "M_Help_About", "&About...", {}, 38);
}

void TFormVexa::CreatePopupMenus()
{
    // Pop-up menus and the second main menu (the window's menu while a map
    // fills the screen) are not on the menu bar.
    auto popup = [this](const char *name) {
        // The window owns each pop-up menu, since no menu bar or parent menu does. They stay out
        // of sight until some code opens them.
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    PopupMenuTabs = popup("PopupMenuTabs");
    // The items with the MM_ prefix are actions of their own, even where the caption matches one
    // in the main menu: MM_TomTom_Copy and M_TomTom_Copy are separate objects. Enabling or
    // checking one has no effect on the other by itself.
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

// The order of the calls matters. The tool bar must exist before CreateHiddenParts(), which puts a
// browser window into PanelAds, and both splitters take their panes in the order in which the
// panes are created.
void TFormVexa::CreatePanels()
{
    auto *central = Panel(this, "PanelMain");
    setCentralWidget(central);
    auto *outer = Column(central);
    // Column() gives every layout a margin of 2; the outermost one drops it so that the tool bar
    // and the splitter reach the window's edge.
    outer->setContentsMargins(0, 0, 0, 0);

    PanelButtons = Panel(central, "PanelButtons");
    // The row must be there before CreateToolBarButtons() runs, because Button() adds to the
    // layout it finds and the last line of that method calls the layout directly.
    Row(PanelButtons);
    outer->addWidget(PanelButtons);
    CreateToolBarButtons();

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // With stretch 1 the splitter takes all spare height, and the tool bar keeps the height it
    // asks for.
    outer->addWidget(Splitter1, 1);

    PanelList = Panel(Splitter1, "PanelList");
    auto *listColumn = Column(PanelList);
    Splitter2 = new QSplitter(Qt::Vertical, PanelList);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    listColumn->addWidget(Splitter2, 1);
    CreatePointListPanel();
    CreateFavouritesPanel();
    CreateDocumentArea();
    CreateProgressPanel();
    // Pane 1 is PanelRight, so this works only after CreateDocumentArea() has made it. Extra width
    // goes to the documents when the window grows, while the list keeps its width.
    Splitter1->setStretchFactor(1, 1);
    // The sizes act as shares when the splitter is not 1000 wide: at about 1500 the list starts
    // near 450 and the documents near 1050.
    Splitter1->setSizes({300, 700});
    CreateHiddenParts(central);
}

// The tool bar's buttons, the room of the advertising button and the
// advertisements.
void TFormVexa::CreateToolBarButtons()
{
    // The numbers in the names follow no order; the order of the lines sets the order on the
    // screen. The two entries with true, for the list search and the drag and drop window, stay
    // pressed until clicked again.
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
    // Button() has already put this one into the row, between Panel8 and PanelAds, so no addWidget
    // call follows as it does for the panels.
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
    // The cast holds because Row() installs a QHBoxLayout on PanelButtons; another kind of layout
    // there would make it invalid. The stretch at the end takes the free width, so the buttons
    // stay together at the left.
    static_cast<QHBoxLayout *>(PanelButtons->layout())->addStretch();
}

// The point list with its label, the button column beside it, the coordinate
// panels, the phone number and the route distance.
void TFormVexa::CreatePointListPanel()
{
    // Being made with Splitter2 as parent puts this panel in the splitter as its first pane, with
    // the favourites below it. The layout then runs from top to bottom: label, list with button
    // column, coordinates, phone, distance.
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
    // 25 + 2 = 27: the buttons sit at x = 1, which leaves one pixel free on each side.
    PanelListButtons->setFixedWidth(kListButtonSize + 2);
    PanelListButtons->setMinimumHeight(kListButtonColumnHeight);
    listRow->addWidget(PanelListButtons, 0, Qt::AlignTop);
    // PanelListButtons has no layout on purpose, so Button() leaves these where they are and the
    // loop below can give them fixed places.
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
    // The table links a component name with a field of state_. Entries without the ShowsTop flag
    // are passed over; for the others the field's Top becomes the button's y. A Top of 50, for
    // instance, puts the button at x 1, y 50, 25 wide and high.
    for (const MainWindowControl &entry : MainWindowControls()) {
        if (!(entry.shows & ShowsTop))
            continue;
        // An entry with ShowsTop must name a button created in the list above: the result is used
        // without a null check, so renaming a button means changing the table as well.
        auto *button = PanelListButtons->findChild<QToolButton *>(QLatin1String(entry.name));
        button->setGeometry(1, (state_.*entry.control).Top, kListButtonSize, kListButtonSize);
    }
    // Waypoint is the mark that starts pressed. The two mark buttons are separate toggles with no
    // button group, so pressing one does not release the other by Qt's own doing.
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
        // In spite of the names with Panel and Image, all three are QLabel objects, and a look-up
        // has to ask for that type. This one starts empty and receives the coordinate as its text.
        coordinates->layout()->addWidget(Label(coordinates, panel.name, QString()));
        coordinates->layout()->addWidget(Label(coordinates, panel.after, QStringLiteral("\u203A")));
    }
    auto *PanelPhone = Panel(PanelLocations, "PanelPhone");
    Row(PanelPhone);
    // The phone number of a point, from its name.
    PanelPhone->layout()->addWidget(PlainTextLabel(Label(PanelPhone, "Label10", QString())));
    Button(PanelPhone, "PhoneButton", QStringLiteral("Phone"));
    // An explicit hide() lasts when the parent is shown, so the row takes no space until some code
    // shows it.
    PanelPhone->hide();
    locations->addWidget(PanelPhone);
    // The text stays empty until the TimerReceiveData handler copies state_.lblDistance.Caption
    // into it.
    locations->addWidget(Label(PanelLocations, "lblDistance", QString()));
}

// The favourites list with its label and buttons.
void TFormVexa::CreateFavouritesPanel()
{
    // Becomes the second pane of Splitter2, below the point list, because it is created after
    // PanelLocations.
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
    // The row has to exist before the loop below, which relies on Button() to place each button in
    // it.
    Row(favButtons);
    favourites->addWidget(favButtons);
    // In the panel's order: rename, notes, remove, open, copy, backup.
    for (const auto &[name, hint] :
         {std::pair{"FavButton1", "Rename"}, std::pair{"FavButton0", "Make notes with the selected favorite"},
          std::pair{"FavButton2", "Remove"}, std::pair{"FavButton3", "Open"},
          std::pair{"FavButton4", "Copy to TomTom"}, std::pair{"FavButton5", "Backup"}})
        Button(favButtons, name, QLatin1String(hint))->setText(QLatin1String(hint));
}

// The right side: the search panel, the documents' tab strip and the logo
// that shows while no document is open.
void TFormVexa::CreateDocumentArea()
{
    // As the second child of Splitter1 this becomes pane 1, the index CreatePanels() uses for the
    // stretch factor.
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
    // The tab strip starts hidden and PanelLogo visible. Both have stretch 1 in this column and a
    // hidden widget takes no room, so whichever is shown fills the area; code that shows one
    // should hide the other.
    PageControl1->hide();
    rightColumn->addWidget(PageControl1, 1);
    PanelLogo = Panel(right, "PanelLogo");
    auto *logo = Column(PanelLogo);
    ImageLogo = Label(PanelLogo, "ImageLogo", QStringLiteral("Vexa"));
    ImageLogo->setAlignment(Qt::AlignCenter);
    QFont big = ImageLogo->font();
    // Four times the default size: 9 points become 36. This counts on a font sized in points,
    // since pointSize() returns -1 for one sized in pixels.
    big.setPointSize(big.pointSize() * 4);
    big.setBold(true);
    ImageLogo->setFont(big);
    logo->addWidget(ImageLogo, 1);
    logo->addWidget(Label(PanelLogo, "Label3", QString()));
    logo->addWidget(Label(PanelLogo, "Label5", QStringLiteral("Copyright 2006-")));
    rightColumn->addWidget(PanelLogo, 1);
}

void TFormVexa::CreateProgressPanel()
{
    // The progress panel floats over the window that a long operation
    // watches (ShowProgressPanel places it).
    Panel7 = Panel(this, "Panel7");
    // A child widget paints no background of its own by default; without this the teal would not
    // appear and the window beneath would show through.
    Panel7->setAutoFillBackground(true);
    QPalette teal = Panel7->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    Panel7->setPalette(teal);
    Panel7->setFixedSize(360, 130);
    auto *progress = Column(Panel7);
    // Both labels take their white text from the panel's palette and wrap inside its fixed width
    // of 360.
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
    // Button() has already put the cancel button into the panel's column. Adding it to this row
    // moves it, since a widget can be in one layout at a time, and the stretch on either side
    // keeps it centred.
    buttons->addWidget(cancel);
    buttons->addStretch();
    Panel7->hide();
}

void TFormVexa::CreateHiddenParts(QWidget *central)
{
    // Hidden parts: browsers that work in the background and small state
    // controls that other parts place when they need them.
    CEFWindowParentVexaMain = new BrowserWindowParent(central);
    CEFWindowParentVexaMain->setObjectName(QStringLiteral("CEFWindowParentVexaMain"));
    CEFWindowParentVexaMain->hide();
    ChromiumVexaMain = new ChromiumBrowser(this);
    ChromiumVexaMain->setObjectName(QStringLiteral("ChromiumVexaMain"));
    // Needs PanelAds, so the tool bar must be built first. The window part is a child of that
    // panel, while the browser object belongs to the main window, as with the other two pairs.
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

    // Everything in this panel stays invisible with it but can still be found by name.
    // CreateButtonPictures() looks the panel up to hang its picture labels in it, so that method
    // must run later.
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
    // Intervals are in milliseconds: 500 is half a second, 60000 one minute. This method sets the
    // intervals but starts no timer; code that needs one starts it.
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
        // The window must be the direct parent, because timer() searches direct children and
        // nothing deeper. The local variable hides the method of the same name inside the loop;
        // after the loop the calls reach the method again.
        auto *timer = new TTimer(this);
        timer->setObjectName(QLatin1String(t.name));
        timer->setInterval(t.interval);
    }
    // The strings must match the table exactly: a misspelt name gives a null pointer, and the
    // connect calls below would then have no sender.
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
        // The page's handler runs first, so a distance it stores in state_ reaches the label in
        // the same tick. services_.MapPage is read at each tick and must be set before this timer
        // is started.
        services_.MapPage->TimerReceiveDataTimer();
        // The route distance the page reported.
        if (auto *distance = findChild<QLabel *>(QStringLiteral("lblDistance"));
            distance && distance->text() != state_.lblDistance.Caption)
            distance->setText(state_.lblDistance.Caption);
    });
    connect(Timer1, &QTimer::timeout, this, &TFormVexa::Timer1Timer);
    // The options refresh after Save as changed a document's kind.
    TTimer *updateOptions = timer("TimerUpdateOptions");
    // Each start gives one refresh, 1000 ms later. Starting it again before it fires begins the
    // wait anew, so several quick starts end in a single refresh.
    updateOptions->setSingleShot(true);
    connect(updateOptions, &QTimer::timeout, this,
            [this] { services_.RouteFiles->TimerUpdateOptionsTimer(); });
}

void TFormVexa::Timer1Timer()
{
    // Runs on every tick, before the start-up is done as well, so it must not depend on anything
    // the start-up creates last. At the interval set in CreateTimers() this is twice a second.
    FileMenuTick();
    // The deferred start-up and the housekeeping follow the start-up; a tab
    // added before it ends may switch the timer on early.
    if (startUpDone_)
        HousekeepingTick(state_, services_, *housekeeping_);
}

void TFormVexa::CreateMenuPictures()
{
    // Uses the central widget as parent, so CreatePanels() must have run.
    PanelMenuImages = Panel(centralWidget(), "PanelMenuImages");
    PanelMenuImages->hide();
    // One hidden label for each picture: index 7 becomes "Menu7", index 8 "menu8" and index 9
    // "Menu9". Look-ups compare names with regard to case, so the odd one must be asked for in
    // lower case.
    for (int i = 0; i < kMenuImageCount; ++i) {
        const QPixmap picture = MenuPicture(i);
        // The ninth picture is spelled in lower case, as designed.
        auto *image =
            Label(PanelMenuImages,
                  (i == 8 ? QStringLiteral("menu") : QStringLiteral("Menu")) + QString::number(i), QString());
        image->setFixedSize(16, 16);
        image->setPixmap(picture);
        // The tag keeps the picture's number, so code holding the label need not read it out of
        // the name.
        SetTag(image, i);
    }
}

void TFormVexa::CreateButtonPictures()
{
    // PanelHidden comes from CreateHiddenParts() and the buttons from the panel methods, so all of
    // those must have run. A name that begins with imgButton gets a new hidden label to keep its
    // picture; any other name sets the icon of the tool button so called, and is skipped if there
    // is none.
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
    // A tool button with an icon shows the icon alone by default; this style lets the button show
    // its text as well.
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
    // Direct children are compared first, so a match at this level wins over one further down.
    // Children include actions, timers and layouts, not just widgets.
    for (QObject *child : parent->children()) {
        if (child->objectName() == name)
            return child;
    }
    // Each branch is searched to the bottom before the next. If the first child holds the name two
    // levels down and the second child one level down, the one in the first child is returned, so
    // names should be unique outside the documents.
    for (QObject *child : parent->children()) {
        // Skips what lies below the tab strip but not the strip itself, which the loop above has
        // already compared. Looking up "PageControl1" therefore still works.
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
    // Objects without a name have an empty object name, so an empty search would match the first
    // of them, such as an unnamed separator.
    if (name.isEmpty())
        return nullptr;
    // OwnComponent() compares children only, so the window's own name has to be tested separately.
    if (objectName() == name)
        return this;
    // Remembered once found; a control that was deleted is looked up again.
    const QPointer<QObject> known = components_.value(name);
    if (known)
        return known.data();
    // A miss is not remembered, so a component created later is found on the next call. A hit
    // stays valid until the object is deleted, when its QPointer turns null; renaming the object
    // meanwhile does not drop the old entry.
    QObject *found = OwnComponent(this, name, PageControl1);
    if (found)
        components_.insert(name, found);
    return found;
}

// Direct children only: a timer with the same name inside a document window cannot be returned by
// mistake. An unknown name gives a null pointer, which the caller has to allow for.
TTimer *TFormVexa::timer(const QString &name) const
{
    return findChild<TTimer *>(name, Qt::FindDirectChildrenOnly);
}
