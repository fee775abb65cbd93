// The Tools menu's state on every drop-down and its commands that are built:
// placing the points on roads, finding their names (through the busy
// window's names page), mailing the route, and the View menu's home and
// work markers. The
// commands whose dialogs and subsystems are not built yet stay disabled.
#include "FormVexa.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "HousekeepingWindow.h"
#include "MailCommands.h"
#include "MenuAccessKeys.h"
#include "PointListWindow.h"
#include "Services.h"
#include "ToolsMenu.h"

#include "InetFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSplitter>

#include <algorithm>

namespace {

// The favourites panel below the points, for the Preferences' aftermath.
class ToolsOptionsWindow : public OptionsWindow
{
public:
    ToolsOptionsWindow(QWidget *favourites, QSplitter *splitter)
        : favourites_(favourites), splitter_(splitter)
    {
    }
    bool FavouritesVisible() const override { return !favourites_->isHidden(); }
    void ShowFavourites(bool show) override
    {
        favourites_->setVisible(show);
        if (show) {
            const int height = splitter_->height();
            splitter_->setSizes({height / 3 * 2, height - height / 3 * 2});
        }
    }

private:
    QWidget *favourites_;
    QSplitter *splitter_;
};

} // namespace

void TFormVexa::M_Extra_OptionsClick()
{
    ToolsOptionsWindow window(PanelFav, Splitter2);
    ::M_Extra_OptionsClick(state_, services_, window);
    ShowPreferencesResult();
}

// After the Preferences: the controls, and the point list with the
// coordinate panels in the form the settings now give (text and font).
void TFormVexa::ShowPreferencesResult()
{
    ShowControlState();
    if (pointList_)
        pointList_->Refresh();
}

void TFormVexa::M_TomTom_DeviceSelectClick()
{
    ::M_TomTom_DeviceSelectClick(state_, services_);
}

void TFormVexa::ConnectToolsMenu()
{
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    connect(M_Extra, &QMenu::aboutToShow, this, &TFormVexa::M_ExtraClick);

    QAction *placeOnRoads = action("M_Extra_PlaceOnRoads");
    connect(placeOnRoads, &QAction::triggered, this, [this] {
        M_Extra_PlaceOnRoadsClick(state_, services_);
        pointList_->Refresh();
    });
    MarkBuilt(placeOnRoads);

    QAction *findNames = action("M_Extra_FindNames");
    connect(findNames, &QAction::triggered, this, [this] {
        BusyNameLookup names;
        M_Extra_FindNamesClick(state_, services_, names);
        pointList_->Refresh();
    });
    MarkBuilt(findNames);

    // The marks follow the document's options line, which sets them anew.
    connect(M_View, &QMenu::aboutToShow, this, [this, action] {
        action("M_Extra_Home")->setChecked(state_.M_Extra_Home.Checked);
        action("M_Extra_Work")->setChecked(state_.M_Extra_Work.Checked);
    });
    // The touristic round trip: a new document, its set-up panel, then the
    // tick opens the proposals window once the start point is there.
    connect(action("M_Extra_Routes"), &QAction::triggered, this,
            [this] { M_Extra_RoutesClick(state_, services_, *housekeeping_); });
    MarkBuilt(action("M_Extra_Routes"));
    action("M_Extra_Routes")->setEnabled(true);

    // The Preferences dialog, in general mode and for the current route; the
    // general command is always there, the route one follows its rule.
    connect(action("M_Extra_Options"), &QAction::triggered, this, [this] { M_Extra_OptionsClick(); });
    connect(action("M_Extra_OptionsVXR"), &QAction::triggered, this, [this] {
        ToolsOptionsWindow window(PanelFav, Splitter2);
        M_Extra_OptionsVXRClick(state_, services_, window);
        ShowPreferencesResult();
    });
    MarkBuilt(action("M_Extra_Options"));
    MarkBuilt(action("M_Extra_OptionsVXR"));
    action("M_Extra_Options")->setEnabled(true);
    connect(action("M_Extra_GoogleAPIKey"), &QAction::triggered, this,
            [this] { M_Extra_GoogleAPIKeyClick(services_); });
    MarkBuilt(action("M_Extra_GoogleAPIKey"));
    // The commands whose dialogs or subsystems are not built yet go through
    // the services' stand-ins and stay disabled until those land.
    connect(action("M_Extra_Optimize"), &QAction::triggered, this, [this] {
        M_Extra_OptimizeClick(state_, services_, IsInternetConnected, this,
                              [this](bool open) { housekeeping_->ShowHiddenBrowsers(open); });
    });
    MarkBuilt(action("M_Extra_Optimize"));
    connect(action("M_Extra_TIM"), &QAction::triggered, this,
            [this, action] { M_Extra_TIMClick(action("M_Extra_TIM")); });
    // The tourist-information window looks for the navigator itself.
    MarkBuilt(action("M_Extra_TIM"));
    action("M_Extra_TIM")->setEnabled(true);
    // The delete window and the device selection follow no rule of the
    // control state: built, they are always there.
    for (const char *name : {"M_TomTom_Delete", "M_TomTom_POI_Delete", "M_Interphone_Delete"}) {
        QAction *item = action(name);
        connect(item, &QAction::triggered, this, [this, item] { services_.Devices->M_TomTom_DeleteClick(item); });
        MarkBuilt(item);
        item->setEnabled(true);
    }
    for (const char *name : {"M_TomTom_DeviceSelect", "M_Interphone_DeviceSelect"}) {
        connect(action(name), &QAction::triggered, this, [this] { M_TomTom_DeviceSelectClick(); });
        MarkBuilt(action(name));
        action(name)->setEnabled(true);
    }
    connect(action("M_Extra_Download"), &QAction::triggered, this,
            [this, action] { M_Extra_DownloadClick(services_, action("M_Extra_Download")); });
    MarkBuilt(action("M_Extra_Download"));
    action("M_Extra_Download")->setEnabled(true);
    connect(action("M_Extra_GoogleSite"), &QAction::triggered, this,
            [this] { M_Extra_GoogleSiteClick(state_, services_); });
    MarkBuilt(action("M_Extra_GoogleSite"));
    // Google Earth takes the route, or starts alone without one.
    connect(action("M_Extra_Google"), &QAction::triggered, this,
            [this] { M_Extra_GoogleClick(state_, services_); });
    MarkBuilt(action("M_Extra_Google"));
    action("M_Extra_Google")->setEnabled(true);
    // Mailing the route, and its links to the phone.
    QAction *send = action("M_Extra_Send");
    connect(send, &QAction::triggered, this, [this, send] { MailCommands(state_, services_).M_Extra_SendClick(send); });
    MarkBuilt(send);
    QAction *phone = action("M_Extra_iPhone");
    connect(phone, &QAction::triggered, this,
            [this, phone] { MailCommands(state_, services_).M_Extra_iPhoneClick(phone); });
    MarkBuilt(phone);
    connect(action("M_Extra_USB"), &QAction::triggered, this,
            [this] { M_Extra_USBClick(services_, MountedUsbVolumes()); });
    MarkBuilt(action("M_Extra_USB"));
    action("M_Extra_USB")->setEnabled(true);
    // The tool bar's buttons of the same commands.
    for (const auto &[button, item] : {std::pair{"SpeedButton21", "M_Extra_Google"},
                                       {"SpeedButton24", "M_Extra_Routes"},
                                       {"SpeedButton14", "M_Extra_Send"},
                                       {"SpeedButton27", "M_TomTom_DeviceSelect"}}) {
        if (auto *widget = PanelButtons->findChild<QAbstractButton *>(QLatin1String(button))) {
            connect(widget, &QAbstractButton::clicked, action(item), &QAction::trigger);
            if (IsBuiltCommand(action(item))) {
                MarkBuilt(widget);
                widget->setEnabled(action(item)->isEnabled());
            }
        }
    }

    for (const char *name : {"M_Extra_Home", "M_Extra_Work"}) {
        QAction *item = action(name);
        const bool home = item->objectName() == QLatin1String("M_Extra_Home");
        connect(item, &QAction::triggered, this, [this, home] { M_Extra_HomeWorkClick(home); });
        item->setChecked(home ? state_.M_Extra_Home.Checked : state_.M_Extra_Work.Checked);
        MarkBuilt(item);
        item->setEnabled(true);
    }
}

void TFormVexa::M_ExtraClick()
{
    auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    const ToolsMenuState s = M_ExtraState(state_, action("M_Extra_Options")->text());
    auto set = [&](const char *name, bool visible, bool enabled) {
        QAction *item = action(name);
        item->setVisible(visible);
        item->setEnabled(enabled && IsBuiltCommand(item));
    };
    set("M_Extra_iPhone", s.iPhoneVisible, s.iPhoneEnabled);
    set("M_Extra_OptionsVXR", s.optionsVxrVisible, s.optionsVxrEnabled);
    set("M_Extra_PlaceOnRoads", true, s.placeOnRoadsEnabled);
    set("M_Extra_FindNames", true, s.findNamesEnabled);
    set("M_Extra_GoogleAPIKey", true, s.googleApiKeyEnabled);
    set("M_Extra_Optimize", true, s.optimizeEnabled);

    // Two captions are made of other texts (the Preferences' check box, the
    // Preferences item with the route's word), whose keys the menu's own
    // items may have: each gets a key of its own, so Alt+L and a key reach
    // one item.
    const std::pair<QAction *, QString> made[] = {{action("M_Extra_PlaceOnRoads"), s.placeOnRoadsCaption},
                                                  {action("M_Extra_OptionsVXR"), s.optionsVxrCaption}};
    QSet<QChar> taken;
    for (QAction *item : M_Extra->actions()) {
        const bool isMade = std::any_of(std::begin(made), std::end(made),
                                        [item](const auto &m) { return m.first == item; });
        if (!isMade && item->isVisible() && !item->isSeparator())
            taken.insert(AccessKeyOf(item->text()));
    }
    for (const auto &[item, caption] : made) {
        item->setText(WithFreeAccessKey(caption, taken));
        if (item->isVisible())
            taken.insert(AccessKeyOf(item->text()));
    }
}

void TFormVexa::M_Extra_HomeWorkClick(bool home)
{
    QAction *item =
        findChild<QAction *>(home ? QStringLiteral("M_Extra_Home") : QStringLiteral("M_Extra_Work"));
    StateControl &mark = home ? state_.M_Extra_Home : state_.M_Extra_Work;
    // Qt turned the item's mark before it reported the click; the command
    // decides from the mark the item had.
    bool checked = mark.Checked;
    ::M_Extra_HomeWorkClick(state_, services_, home, checked);
    mark.Checked = checked;
    item->setChecked(checked);
}
