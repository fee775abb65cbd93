#pragma once
// The View > Overlays menu as the overlay set-up leaves it, without a widget:
// the items it makes (fuel brands, the data server's overlays) and what it
// changes of the designed items. The main window mirrors it into its menus
// when the set-up asks (ServicesMainWindow::MirrorOverlayMenus); from then on
// the menus' handlers keep menus and settings in step.

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct OverlayMenuItem
{
    QString name;    // component name: "M_Gas_<brand>" or "M_Overlay_<base>"
    QString caption; // with its "&"
    int tag = 0;     // 1 for a brand; the index into myOverlayMenuItems for an overlay
    bool checked = false;
    bool visible = true;

    bool operator==(const OverlayMenuItem &) const = default;
};

// What the set-up changed of a designed item; what it left unset stays as the
// menu has it.
struct OverlayMenuChange
{
    std::optional<bool> checked, visible;
    std::optional<QString> caption;
};

struct OverlayMenuModel
{
    // Fuel > the brands between "N28" and "N29", in archive order (Tag 1).
    QList<OverlayMenuItem> fuelBrands;
    // The data server's overlays, appended after "N25" (Tag 1 or more).
    QList<OverlayMenuItem> overlays;
    // Set when a list above was rebuilt and the menu's items must follow.
    bool fuelBrandsRebuilt = false, overlaysRebuilt = false;
    // Changes to designed items and separators ("M_Extra_Overlays_Closed",
    // "N28" ...) by component name, not yet mirrored.
    QMap<QString, OverlayMenuChange> designed;

    void SetChecked(const QString &name, bool on) { designed[name].checked = on; }
    void SetVisible(const QString &name, bool on) { designed[name].visible = on; }
    void SetCaption(const QString &name, const QString &caption) { designed[name].caption = caption; }
};

// The component name of a brand or overlay item: prefix + base with every
// blank, "(" and ")" made "_" ("Shell (A)" gives "M_Gas_Shell__A_").
QString OverlayMenuItemName(const QString &prefix, const QString &base);
