#pragma once
// The View menu's overlay commands: what is drawn over every map besides the
// documents' own routes (the user's POI files and itineraries, the cheap-fuel,
// fuel-brand, biker-hotel, alpine-pass, closed-road and prohibited-entrance
// overlays and the further downloaded ones). Each command switches an overlay
// through the planning service, keeps the choice in the settings and the
// item's check mark, and marks every open map for new options.
//
// The items are the window's actions, found by component name through the
// view; the fuel-brand items (Tag 1 in the Fuel submenu) and the downloaded
// overlay items (after "N25", Tag = index into myOverlayMenuItems) are made by
// the overlay set-up at run time.

#include <QList>
#include <QString>

class ControlStateView;
class QAction;
class QObject;
class Services;
struct FormVexaState;

// Marks every open document for new options (its lblNewOptions Tag 1) and,
// while the tab strip is shown, applies them to the current map at once.
void RefreshMapsWithNewOptions(FormVexaState &FormVexa, Services &services);

class OverlayMenus
{
public:
    OverlayMenus(FormVexaState &state, Services &services, ControlStateView &view);

    // The handlers; sender is the item clicked, its check mark the state
    // before the click.
    void GasMenuClick(QObject *sender);
    void OverlayMenuClick(QObject *sender);
    void M_Extra_Overlays_Gas_AllClick(QObject *sender);
    void M_Extra_Overlays_Gas_CheapClick(QObject *sender);
    void M_Extra_Overlays_HotelsClick(QObject *sender);
    void M_Extra_Overlays_ProhibitedClick(QObject *sender);
    void M_Extra_Overlays_ClosedClick(QObject *sender);
    void M_Extra_Overlays_PassesClick(QObject *sender);
    void M_Extra_Overlays_POIClick(QObject *sender);
    void M_Extra_Overlays_RoutesClick(QObject *sender);
    void M_Extra_Overlays_RoutesWithPreviewClick(QObject *sender);

    // Brings the menus in line with the overlay set-up's model
    // (FormVexaState::OverlayMenu): rebuilt brand items go between "N28" and
    // "N29", rebuilt overlay items after "N25", both replacing the old ones;
    // the designed items take the noted changes. The notes are cleared.
    void MirrorOverlayModel();

    // The fuel-brand items: Tag 1 in the Fuel submenu, in menu order.
    QList<QAction *> FuelBrandItems();
    // Whether the item is a downloaded overlay item of the Overlays submenu.
    bool IsOverlayItem(const QAction *item);

private:
    QAction *Item(const char *name);
    // A brand or downloaded overlay item switched with its POI file.
    void SwitchPoiFileItem(QAction *item, const QString &poiFile);
    // Hotels, prohibited and closed: an operation that answers whether the
    // overlay is in place.
    template <typename Operation>
    void SwitchCheckedOverlay(const char *itemName, const char *key, Operation on);
    // The same for a road set of the data server, which the user waits for.
    template <typename Operation>
    void SwitchRoadOverlay(const char *itemName, const char *key, Operation on);
    // The POI file of a brand item; empty when its name is no plain file name.
    QString BrandFile(const QAction *item) const;

    FormVexaState &state_;
    Services &services_;
    ControlStateView &view_;
};
