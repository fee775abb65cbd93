#pragma once
// The copy tool button (SpeedButton15) and its two pop-up menus: what a click
// runs, which pop-up a right click opens, and the items' toggles, which never
// leave both items of a menu clear and are remembered in the settings.

#include <QString>

class QObject;
struct FormVexaState;
class Services;

// MM_TomTom_CopyClick (copyClicked) and MM_TomTom_RouteActive_SaveClick:
// toggle the item clicked; Options/CopyMode becomes 0 (copy), 1 (active
// route) or 2 (both).
void ToggleCopyRouteItem(bool &copy, bool &activeRoute, bool copyClicked);
// MM_Garmin_Copy_TracksClick (tracksClicked) and
// MM_Garmin_Copy_WaypointsClick: Options/CopyModeGarmin and
// Options/CopyModeGarminWP follow the items.
void ToggleGarminCopyItem(bool &tracks, bool &waypoints, bool tracksClicked);

// SpeedButton15Click: a plain copy with copyItem (M_TomTom_Copy) for a
// preview, a POI list or in Garmin mode; otherwise the copy and then the
// copy as active route (activeItem) as their pop-up items are checked.
void CopyButtonClick(FormVexaState &state, Services &services, QObject *copyItem, QObject *activeItem,
                     bool copyChecked, bool activeChecked);
// SpeedButton15MouseDown with the right button: "PopupMenuCopyRouteGarmin"
// in Garmin mode, "PopupMenuCopyRoute" otherwise; empty when no pop-up
// applies (a preview, a POI list, an intercom navigator, Garmin mode
// without route tracks).
QString CopyButtonPopup(FormVexaState &state, Services &services);
