/*
 * Keeps the two copy menus and the copy button in step with the settings. Each toggle flips one
 * item, makes sure at least one of its pair stays on, and stores the result under Options.
 * CopyButtonPopup names the menu that fits the current document and device mode, and
 * CopyButtonClick runs one or two copy commands from the ticked items.
 */
#include "CopyModeMenus.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "WaypointListServices.h"

namespace {

bool CopyPreviewShown(const FormVexaState &state)
{
    return state.CurrentFormMaps && state.CurrentFormMaps->lblPreview.Tag == 1;
}

} // namespace

void ToggleCopyRouteItem(bool &copy, bool &activeRoute, bool copyClicked)
{
    // References to the caller's flags, so both menu items are updated in place.
    bool &clicked = copyClicked ? copy : activeRoute;
    bool &other = copyClicked ? activeRoute : copy;
    clicked = !clicked;
    if (!clicked && !other)
        other = true;
    // 2 is both, 1 the active route only, 0 the copy item only. Unticking copy while it stands
    // alone turns activeRoute on and stores 1.
    const int mode = copy && activeRoute ? 2 : activeRoute ? 1 : 0;
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("CopyMode"), QString::number(mode));
}

void ToggleGarminCopyItem(bool &tracks, bool &waypoints, bool tracksClicked)
{
    const QString options = QStringLiteral("Options");
    if (tracksClicked) {
        tracks = !tracks;
        WriteMyProfileString(options, QStringLiteral("CopyModeGarmin"),
                             tracks ? QStringLiteral("1") : QStringLiteral("0"));
        // The partner's setting is written only when it is forced on; otherwise its stored value
        // stays.
        if (!tracks && !waypoints) {
            waypoints = true;
            WriteMyProfileString(options, QStringLiteral("CopyModeGarminWP"), QStringLiteral("1"));
        }
        return;
    }
    waypoints = !waypoints;
    WriteMyProfileString(options, QStringLiteral("CopyModeGarminWP"),
                         waypoints ? QStringLiteral("1") : QStringLiteral("0"));
    if (!tracks && !waypoints) {
        tracks = true;
        WriteMyProfileString(options, QStringLiteral("CopyModeGarmin"), QStringLiteral("1"));
    }
}

void CopyButtonClick(FormVexaState &state, Services &services, QObject *copyItem, QObject *activeItem,
                     bool copyChecked, bool activeChecked)
{
    // In these cases the ticks are ignored and a single copy runs.
    const bool plain = CopyPreviewShown(state) || IsFileOfPOI(state.ActiveEnding()) ||
                       services.Navigator->CurrentGarminMode() == 1;
    state.GeenTweedeOpdracht = 0;
    if (plain) {
        services.Devices->M_TomTom_CopyClick(copyItem);
    } else {
        if (copyChecked)
            services.Devices->M_TomTom_CopyClick(copyItem);
        // A first run that found no device leaves GeenTweedeOpdracht set, so
        // this one does nothing.
        if (activeChecked)
            services.Devices->M_TomTom_CopyClick(activeItem);
    }
    // Cleared again so that a value left by this click does not block a later command.
    state.GeenTweedeOpdracht = 0;
}

QString CopyButtonPopup(FormVexaState &state, Services &services)
{
    // An empty name means there is no menu to show.
    if (CopyPreviewShown(state) || IsFileOfPOI(state.ActiveEnding()) || state.lblInterphone.Tag > 0)
        return {};
    if (services.Navigator->CurrentGarminMode() == 1) {
        if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseTracks"), 1) == 0)
            return {};
        return QStringLiteral("PopupMenuCopyRouteGarmin");
    }
    return QStringLiteral("PopupMenuCopyRoute");
}
