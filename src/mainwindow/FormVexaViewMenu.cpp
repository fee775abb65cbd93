// The View menu's overlay and tips commands, the mark buttons, the
// advertising button, the progress panel's Cancel and the hidden keys that
// switch the navigator family and the map provider, connected to their
// handlers (OverlayMenus.h, MainWindowCommands.h).
//
// Commands whose parts are not built yet stay disabled: the overlay
// operations and the POI, passes and itineraries dialogs, the marking
// operations, the library the advertising button opens, the tips browser and
// the family dialog. Display on map, Cancel and the provider key work now.
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "MainWindowCommands.h"
#include "OverlayMenus.h"
#include "document/DocumentTabsWindow.h"
#include "document/FormMapsWindow.h"

#include "ControlTag.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Presses on the mark buttons and the pointer entering and leaving the
// advertising button.
class ViewMenuButtonEvents final : public QObject
{
public:
    ViewMenuButtonEvents(TFormVexa &window, QObject *markW1, QObject *markB1, QToolButton *advertize)
        : QObject(&window), window_(window), markW1_(markW1), markB1_(markB1), advertize_(advertize)
    {
        for (QObject *watched : {markW1, markB1, static_cast<QObject *>(advertize)})
            watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        MainWindowCommands &commands = window_.OtherCommands();
        if ((watched == markW1_ || watched == markB1_) && event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            commands.MarkW1MouseDown(watched, press->button(), press->modifiers());
        } else if (watched == advertize_ && advertize_->isEnabled()) {
            if (event->type() == QEvent::Enter)
                commands.btnAdvertizeMouseEnter(watched);
            else if (event->type() == QEvent::Leave)
                commands.btnAdvertizeMouseLeave(watched);
        }
        return false;
    }

private:
    TFormVexa &window_;
    QObject *markW1_, *markB1_;
    QToolButton *advertize_;
};

// Qt turns a checkable item's mark before it reports the click; the handlers
// decide from the mark the item had, so it is put back first.
void MarkBeforeClick(QAction *item)
{
    if (item->isCheckable())
        item->setChecked(!item->isChecked());
}

} // namespace

void TFormVexa::ConnectViewMenuAndOtherCommands()
{
    overlayMenus_ = std::make_unique<OverlayMenus>(state_, services_, *this);
    otherCommands_ = std::make_unique<MainWindowCommands>(state_, services_, *this);
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    auto button = [this](const char *name) { return findChild<QToolButton *>(QLatin1String(name)); };
    auto connectItem = [this](QAction *item, auto handler) {
        connect(item, &QAction::triggered, this, [item, handler] {
            MarkBeforeClick(item);
            handler(item);
        });
    };

    // --- Overlays: the items switched by the server overlays, the POI files
    // window and the itineraries and alpine passes windows.
    using O = OverlayMenus;
    const struct
    {
        const char *name;
        void (OverlayMenus::*handler)(QObject *);
    } overlayItems[] = {
        {"M_Extra_Overlays_POI", &O::M_Extra_Overlays_POIClick},
        {"M_Extra_Overlays_Routes", &O::M_Extra_Overlays_RoutesClick},
        {"M_Extra_Overlays_RoutesWithPreview", &O::M_Extra_Overlays_RoutesWithPreviewClick},
        {"M_Extra_Overlays_Hotels", &O::M_Extra_Overlays_HotelsClick},
        {"M_Extra_Overlays_Gas_Cheap", &O::M_Extra_Overlays_Gas_CheapClick},
        {"M_Extra_Overlays_Gas_All", &O::M_Extra_Overlays_Gas_AllClick},
        {"M_Extra_Overlays_Passes", &O::M_Extra_Overlays_PassesClick},
        {"M_Extra_Overlays_Closed", &O::M_Extra_Overlays_ClosedClick},
        {"M_Extra_Overlays_Prohibited", &O::M_Extra_Overlays_ProhibitedClick},
    };
    for (const auto &entry : overlayItems) {
        const auto handler = entry.handler;
        connectItem(action(entry.name),
                    [this, handler](QObject *item) { ((*overlayMenus_).*handler)(item); });
    }
    action("M_Extra_Overlays_Gas_All")->setCheckable(true);
    for (const char *name :
         {"M_Extra_Overlays_POI", "M_Extra_Overlays_Hotels", "M_Extra_Overlays_Gas_Cheap",
          "M_Extra_Overlays_Gas_All", "M_Extra_Overlays_Closed", "M_Extra_Overlays_Prohibited",
          "M_Extra_Overlays_Routes", "M_Extra_Overlays_RoutesWithPreview", "M_Extra_Overlays_Passes"}) {
        action(name)->setEnabled(true);
        MarkBuilt(action(name));
    }
    // The brand and downloaded overlay items are made at run time; their
    // menus report them.
    auto *gas = findChild<QMenu *>(QStringLiteral("M_Extra_Overlays_Gas"));
    connect(gas, &QMenu::triggered, this, [this](QAction *item) {
        if (overlayMenus_->FuelBrandItems().contains(item)) {
            MarkBeforeClick(item);
            overlayMenus_->GasMenuClick(item);
        }
    });
    auto *overlays = findChild<QMenu *>(QStringLiteral("M_Extra_Overlays"));
    connect(overlays, &QMenu::triggered, this, [this](QAction *item) {
        if (overlayMenus_->IsOverlayItem(item)) {
            MarkBeforeClick(item);
            overlayMenus_->OverlayMenuClick(item);
        }
    });

    // --- Tips.
    auto *tips = findChild<QMenu *>(QStringLiteral("M_View_Tips"));
    connect(tips, &QMenu::aboutToShow, this, [this, tips] { otherCommands_->M_View_TipsClick(tips); });
    QAction *display = action("M_View_Tips_Display");
    connectItem(display, [this](QObject *item) { otherCommands_->M_View_Tips_DisplayClick(item); });
    display->setEnabled(true);
    MarkBuilt(display);
    connectItem(action("M_View_Tips_Find"),
                [this](QObject *item) { otherCommands_->M_View_Tips_FindClick(item); });
    MarkBuilt(action("M_View_Tips_Find"));
    // The tip ends in the recommendation window (Map_M_NewVexaTipClick).
    connect(action("M_View_Tips_New"), &QAction::triggered, this, [this] {
        TFormMaps *form = state_.CurrentFormMaps;
        if (TFormMapsWindow *document = form ? documentTabs_->Window(form->Tag) : nullptr)
            document->NewTip();
    });
    MarkBuilt(action("M_View_Tips_New"));

    // --- Mark buttons and the Mark as items.
    QToolButton *markW1 = button("MarkW1");
    QToolButton *markB1 = button("MarkB1");
    auto showMarks = [this, markW1, markB1, action] {
        markW1->setChecked(state_.MarkW1.Down);
        markB1->setChecked(state_.MarkB1.Down);
        action("M_Waypoint_Mark_W1")->setChecked(state_.M_Waypoint_Mark_W1.Checked);
        action("M_Waypoint_Mark_B1")->setChecked(state_.M_Waypoint_Mark_B1.Checked);
    };
    for (QAction *item : {action("M_Waypoint_Mark_W1"), action("M_Waypoint_Mark_B1")}) {
        item->setCheckable(true);
        // The Mark as submenu enables and disables them.
        item->setEnabled(true);
        MarkBuilt(item);
    }
    MarkBuilt(markW1);
    MarkBuilt(markB1);
    // Items and buttons show what the marking left in the state, not their
    // own toggle.
    connectItem(action("M_Waypoint_Mark_W1"), [this, showMarks](QObject *item) {
        otherCommands_->MarkW1Click(item);
        showMarks();
    });
    connectItem(action("M_Waypoint_Mark_B1"), [this, showMarks](QObject *item) {
        otherCommands_->MarkB1Click(item);
        showMarks();
    });
    connect(markW1, &QToolButton::clicked, this, [this, markW1, showMarks] {
        otherCommands_->MarkW1Click(markW1);
        showMarks();
    });
    connect(markB1, &QToolButton::clicked, this, [this, markB1, showMarks] {
        otherCommands_->MarkB1Click(markB1);
        showMarks();
    });
    viewMenuButtonEvents_ = new ViewMenuButtonEvents(*this, markW1, markB1, btnAdvertize);

    // --- The advertising button opens the library on its video routes.
    connect(btnAdvertize, &QToolButton::clicked, this,
            [this] { otherCommands_->btnAdvertizeClick(btnAdvertize); });
    btnAdvertize->setEnabled(true);
    MarkBuilt(btnAdvertize);

    // --- Cancel on the progress panel.
    QToolButton *cancel = button("btnCancel");
    connect(cancel, &QToolButton::clicked, this, [this, cancel] { otherCommands_->btnCancelClick(cancel); });
    cancel->setEnabled(true);
    MarkBuilt(cancel);

    // --- The hidden keys: the default navigator family (the device wizard
    // reaches the same switch through the main-window service) and the map
    // provider; both work with or without a document.
    QAction *family = action("M_File_Switch");
    connect(family, &QAction::triggered, this,
            [this, family] { otherCommands_->M_File_SwitchClick(family); });
    family->setEnabled(true);
    MarkBuilt(family);
    HiddenItemKey(family);
    QAction *provider = action("M_File_Switch_Google_OSM");
    connect(provider, &QAction::triggered, this,
            [this, provider] { otherCommands_->M_File_Switch_Google_OSMClick(provider); });
    provider->setEnabled(true);
    MarkBuilt(provider);
    HiddenItemKey(provider);
}
