// The File menu of the main window, the second main menu that stands in for
// the menu bar while a map fills the window, and that maximised layout. The
// commands themselves are the route files' (Services::RouteFiles).
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "Services.h"

#include "FileMenu.h"

#include "ControlTag.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

namespace {

using Handler = void (ServicesRouteFiles::*)(QObject *);

} // namespace

void TFormVexa::FileCommand(QObject *command, Handler handler, bool built)
{
    auto run = [this, command, handler] { ((*services_.RouteFiles).*handler)(command); };
    if (auto *item = qobject_cast<QAction *>(command))
        connect(item, &QAction::triggered, this, run);
    else if (auto *button = qobject_cast<QAbstractButton *>(command))
        connect(button, &QAbstractButton::clicked, this, run);
    if (built)
        MarkBuilt(command);
}

QAction *TFormVexa::HiddenItemKey(QAction *item)
{
    // Qt switches off the shortcut of a hidden item (and counts the item as
    // disabled): the key lives in an action of the window that no menu
    // shows, following the item's key. A long operation that disables the
    // File menu stops it.
    auto *key = new QAction(this);
    key->setObjectName(item->objectName() + QStringLiteral("_Key"));
    key->setShortcutContext(Qt::WindowShortcut);
    addAction(key);
    auto follow = [key, item] { key->setShortcut(item->shortcut()); };
    follow();
    connect(item, &QAction::changed, key, follow);
    connect(key, &QAction::triggered, this, [this, item] {
        if (M_File->menuAction()->isEnabled())
            item->trigger();
    });
    return key;
}

void TFormVexa::CreateFileMenu()
{
    using R = ServicesRouteFiles;
    // An item whose command works without a document is enabled from the
    // start; the control state enables the document commands.
    auto always = [](QAction *item) {
        item->setEnabled(true);
        return item;
    };
    auto hidden = [](QAction *item) {
        item->setVisible(false);
        return item;
    };
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto ctrlShift = [](int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    const auto ctrlAlt = [](int key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); };

    FileCommand(always(Item(M_File, "M_File_New", "&New", ctrl(Qt::Key_N), 1)), &R::M_File_NewClick, true);
    FileCommand(always(Item(M_File, "M_File_Open", "&Open...", ctrl(Qt::Key_O), 2)), &R::M_File_OpenClick,
                true);
    FileCommand(Item(M_File, "M_File_Save", "&Save", ctrl(Qt::Key_S), 3), &R::M_File_SaveClick, true);
    FileCommand(Item(M_File, "M_File_SaveAs", "Save &as...", QKeySequence(Qt::Key_F12), 4),
                &R::M_File_SaveAsClick, true);
    Separator(M_File, "N21");
    FileCommand(always(Item(M_File, "M_File_Library", "&Library...", {}, 5)), &R::M_File_LibraryClick, true);
    Separator(M_File, "N11");
    FileCommand(Item(M_File, "M_File_Convert1", "&Convert to TomTom POI file", {}, 6),
                &R::M_File_Convert1Click, true);
    FileCommand(hidden(Item(M_File, "M_File_Convert2", "&Convert to TomTom itinerary", {}, 6)),
                &R::M_File_Convert1Click, true);
    QAction *alwaysAnsi = Check(M_File, "M_File_AlwaysAsANSI", "Al&ways save in ANSI Format");
    MarkBuilt(alwaysAnsi);
    // The start-up sets the check from the settings; the itinerary writer
    // reads it from the state.
    connect(alwaysAnsi, &QAction::toggled, this,
            [this](bool on) { state_.M_File_AlwaysAsANSI.Checked = on; });
    connect(alwaysAnsi, &QAction::triggered, this, [this, alwaysAnsi](bool checkedNow) {
        // Qt has turned the check already; the command inverts the one the
        // item had before the click.
        state_.M_File_AlwaysAsANSI.Checked = !checkedNow;
        M_File_AlwaysAsANSIClick(state_);
        alwaysAnsi->setChecked(state_.M_File_AlwaysAsANSI.Checked);
    });
    FileCommand(Item(M_File, "M_File_Properties", "&Properties...", {}, 7), &R::M_File_PropertiesClick, true);
    Separator(M_File, "N14");
    M_File_Print = Item(M_File, "M_File_Print", "P&rint...", ctrl(Qt::Key_P), 43);
    FileCommand(M_File_Print, &R::M_File_PrintClick, true);
    M_File_Document = Item(M_File, "M_File_Document", "Save as &document...", ctrlAlt(Qt::Key_D));
    FileCommand(M_File_Document, &R::M_File_DocumentClick, true);
    FileCommand(Item(M_File, "M_File_XML", "&Publish in XML..."), &R::M_File_XMLClick, true);
    Separator(M_File, "N10");
    FileCommand(always(Item(M_File, "M_File_Import", "&Import...", {}, 8)), &R::M_File_ImportClick, true);
    // The File menu's "N9" shares its name with the Waypoint menu's, which
    // the control state shows and hides by name: kept apart from the menus'
    // children, a search by name finds the Waypoint one.
    auto *sameNames = new QObject(this);
    auto *n9 = new QAction(sameNames);
    n9->setObjectName(QStringLiteral("N9"));
    n9->setSeparator(true);
    M_File->addAction(n9);
    QMenu *size = SubMenu(M_File, "M_File_Size", "Si&ze");
    FileCommand(Item(size, "M_File_Split", "Sp&lit...", {}, 10), &R::M_File_SplitClick, true);
    FileCommand(Item(size, "M_File_Reduce", "&Reduce...", {}, 11), &R::M_File_ReduceClick, true);
    FileCommand(Item(size, "M_File_Expand", "E&xpand...", {}, 12), &R::M_File_ExpandClick, true);
    // Split and Expand follow the document each time the submenu opens.
    connect(size, &QMenu::aboutToShow, this, [this, size] {
        services_.RouteFiles->M_File_SizeClick(size);
        ShowControlState();
    });
    FileCommand(hidden(Item(M_File, "M_File_Sort", "Sort &Alphabetically...")), &R::M_File_SortClick, true);
    N5 = Separator(M_File, "N5", false);

    struct HiddenItem
    {
        const char *name;
        const char *caption;
        QKeySequence keys;
        Handler handler; // nullptr: another part builds it
        bool ownKey;     // its key is bound here (Ctrl+F4 is the application events')
    };
    const HiddenItem hiddenItems[] = {
        {"M_File_Debug", "DEBUG", ctrlShift(Qt::Key_F10), &R::M_File_DebugClick, true},
        {"M_File_Maximize", "MAXIMIZE", ctrlShift(Qt::Key_F11), &R::M_File_MaximizeClick, true},
        {"M_File_CloseFile", "CLOSE CURRENT FILE", ctrl(Qt::Key_W), &R::M_File_CloseFileClick, true},
        {"M_File_CloseFile2", "CLOSE CURRENT FILE", ctrl(Qt::Key_F4), &R::M_File_CloseFileClick, false},
        {"M_File_NextFile", "ACTIVATE NEXT FILE", {}, &R::M_File_NextFileClick, true},
        {"M_File_NextFile2", "ACTIVATE NEXT FILE2", ctrl(Qt::Key_F6), &R::M_File_NextFileClick, true},
        // The keyboard's Ctrl+Shift+Tab matches this sequence; it never
        // matches Ctrl+Shift+Backtab, the key its event names.
        {"M_File_PreviousFile", "ACTIVATE PREVIOUS FILE", ctrlShift(Qt::Key_Tab),
         &R::M_File_PreviousFileClick, true},
        {"M_File_PreviousFile2", "ACTIVATE PREVIOUS FILE2", ctrl(Qt::Key_PageUp), &R::M_File_PreviousFileClick,
         true},
        {"M_File_Switch", "SWITCH BETWEEN TOMTOM AND GARMIN", ctrl(Qt::Key_T), nullptr, false},
        {"M_File_Insert", "SWITCH BETWEEN WAYS TO INSERT WP'S", ctrl(Qt::Key_I), &R::M_File_InsertClick,
         true},
        {"M_File_DeviceMessage", "DEVICE MESSAGE", ctrlShift(Qt::Key_F9), &R::M_File_DeviceMessageClick,
         true},
        {"M_File_DevicesInRegistry", "EDIT REGISTRY DEVICES TOMTOM AND GARMIN", ctrlShift(Qt::Key_F8),
         &R::M_File_DevicesInRegistryClick, true},
        {"M_File_Switch_Google_OSM", "SWITCH BETWEEN GOOGLE AND OSM", ctrlAlt(Qt::Key_G), nullptr, false},
        {"M_File_OpenRoadBook", "OPEN ROAD BOOK", ctrlAlt(Qt::Key_R), &R::M_File_OpenRoadBookClick, true},
    };
    for (const HiddenItem &entry : hiddenItems) {
        QAction *item = hidden(Item(M_File, entry.name, QLatin1String(entry.caption), entry.keys));
        if (!entry.handler)
            continue;
        FileCommand(always(item), entry.handler, true);
        if (entry.ownKey)
            HiddenItemKey(item);
    }
    N1 = Separator(M_File, "N1");
    M_File_Exit = always(Item(M_File, "M_File_Exit", "E&xit", {}, 13));
    connect(M_File_Exit, &QAction::triggered, this, &QWidget::close);
    MarkBuilt(M_File_Exit);

    // The items with a picture carry its number as their Tag too.
    for (QMenu *menu : {M_File, size}) {
        for (QAction *item : menu->actions()) {
            const QVariant index = item->property(kImageIndex);
            if (index.isValid())
                SetTag(item, index.toInt());
        }
    }
}

void TFormVexa::CreateMainMenu2(QMenu *menu)
{
    MainMenu2 = menu;
    QMenu *file = SubMenu(MainMenu2, "MM_File", "&File");
    file->menuAction()->setVisible(false);
    QAction *save = Item(file, "MM_File_Save", "FILESAVE", QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setVisible(false);
    // Enabled together with the Save it runs, once that is built.
    connect(save, &QAction::triggered, this, [this, save] { MM_File_SaveClick(save); });
    // The File menu's Ctrl+Shift+F11 serves both menus (one binding a key).
    QAction *maximize =
        Item(file, "MM_File_Maximize", "MAXIMIZE", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    maximize->setVisible(false);
    maximize->setEnabled(true);
    FileCommand(maximize, &ServicesRouteFiles::M_File_MaximizeClick, true);
    Item(file, "MM_Waypoint_Add_Search", "SEARCHONMAP", QKeySequence(Qt::CTRL | Qt::Key_F))
        ->setVisible(false);

    // Ctrl+S saves while the menu bar is gone; with the menu bar the File
    // menu's Save holds the key.
    mmSaveKey_ = new QAction(this);
    mmSaveKey_->setObjectName(QStringLiteral("MM_File_Save_Key"));
    mmSaveKey_->setShortcut(save->shortcut());
    mmSaveKey_->setShortcutContext(Qt::WindowShortcut);
    mmSaveKey_->setEnabled(false);
    addAction(mmSaveKey_);
    connect(mmSaveKey_, &QAction::triggered, this, [this, save] {
        const QAction *fileSave = findChild<QAction *>(QStringLiteral("M_File_Save"));
        if (fileSave && fileSave->isEnabled())
            save->trigger();
    });
}

void TFormVexa::CreateFileButtons()
{
    using R = ServicesRouteFiles;
    const struct
    {
        const char *name;
        Handler handler;
    } buttons[] = {{"SpeedButton6", &R::M_File_NewClick},
                   {"SpeedButton5", &R::M_File_OpenClick},
                   {"SpeedButton13", &R::M_File_LibraryClick}};
    for (const auto &entry : buttons) {
        auto *button = PanelButtons->findChild<QToolButton *>(QLatin1String(entry.name));
        button->setEnabled(true);
        FileCommand(button, entry.handler, true);
    }
    FileCommand(PanelButtons->findChild<QToolButton *>(QStringLiteral("SpeedButton3")), &R::M_File_SaveClick,
                true);
}

void TFormVexa::ShowMaximisedLayout(bool maximised)
{
    if (maximised == maximisedLayout_)
        return;
    maximisedLayout_ = maximised;
    if (maximised)
        splitterSizes_ = Splitter1->sizes();
    PanelButtons->setVisible(!maximised);
    PanelList->setVisible(!maximised);
    // The second main menu shows nothing: the map takes the menu bar's place
    // too, and only its keys remain.
    MainMenu1->setVisible(!maximised);
    mmSaveKey_->setEnabled(maximised);
    if (!maximised && !splitterSizes_.isEmpty())
        Splitter1->setSizes(splitterSizes_);
}

void TFormVexa::FileMenuTick()
{
    // Printing needs a document.
    const bool document = state_.CurrentFormMaps != nullptr;
    for (QAction *item : {M_File_Print, M_File_Document})
        item->setEnabled(document && IsBuiltCommand(item));
}
