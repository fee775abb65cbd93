#include "NewOptions.h"

#include "PageChannel.h"

#include "FormVexaState.h"
#include "LatLonZoom.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Settings.h"

namespace {

int Option(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

// Only the own route format stores the avoid choices.
void DropAvoidFlags(TFormMaps &form)
{
    for (int i = 0; i < form.ListView1.Count(); ++i) {
        TListItem &row = form.ListView1.Items(i);
        const int type = GetWPTypeFromWP(row.Caption);
        if (type == NO_POINT_LINE)
            continue;
        const int plain = WithoutAvoidFlags(type);
        if (plain != type)
            row.Caption = MakePointLine(myLonFromWP, myLatFromWP, myNameFromWP, plain);
    }
}

// The travel-mode image of the settings MWalk and DriveBy.
void SetTravelMode(TFormMaps &form)
{
    const int walk = Option("MWalk", 0);
    const int driveBy = Option("DriveBy", 0) == 1 ? 1 : 0;
    StateControl &image = form.ImgRide;
    if (walk == 1 || walk == 2) {
        image.Tag = walk == 1 ? 2 : 3;
        image.Glyph = walk == 1 ? QStringLiteral("Image3") : QStringLiteral("Image6");
        image.Cursor = crDefault;
    } else {
        image.Tag = driveBy;
        image.Glyph = driveBy == 1 ? QStringLiteral("Image2") : QStringLiteral("Image1");
        image.Cursor = crHandPoint;
    }
}

// Page reads and writes run the event loop, in which the document may close.
bool StillCurrent(const FormVexaState &FormVexa, const TFormMaps *form)
{
    return FormVexa.CurrentFormMaps == form;
}

// The settings' part in the document itself, before its data goes to a
// page: default point names in the current language, the avoid flags of a
// format that cannot store them, no view noted for any tab.
void TakeNewOptionsIntoDocument(FormVexaState &FormVexa, TFormMaps &form)
{
    const int n = form.Tag;
    FormVexa.growPerTabArrays(n);
    WaypointInDezeTaal(FormVexa.ActiveEnding(), true);
    if (form.Identity.lowerEnding() != QLatin1String(".vxr"))
        DropAvoidFlags(form);
    for (int tab = 0; tab < FormVexa.PerTab.length(); ++tab) {
        FormVexa.PerTab[tab].myLats.clear();
        FormVexa.PerTab[tab].myLons.clear();
        FormVexa.PerTab[tab].myZooms.clear();
    }
}

// The other tabs' routes shown or hidden as set; false once the document is
// no longer the current one.
bool ShowOtherRoutesAsSet(FormVexaState &FormVexa, Services &services, TFormMaps &form)
{
    const bool otherRoutes = Option("OtherRoutesOnMap", 1) != 0;
    if (otherRoutes == form.SpeedButtonOtherRoutes.Enabled)
        return true;
    services.MapPage->GetTracksIfAvailable(&form, QString(), true, false);
    form.SpeedButtonOtherRoutes.Enabled = otherRoutes;
    mySetFieldValue(form.MapPage(), QStringLiteral("thisaction"),
                    otherRoutes ? QStringLiteral("displayOtherTracks") : QStringLiteral("hideOtherTracks"));
    return StillCurrent(FormVexa, &form);
}

// The map size, the OpenStreetMap mark and the elevation panel; the
// document has its new options.
void FinishNewOptions(FormVexaState &FormVexa, TFormMaps &form)
{
    if (FormVexa.OldZoom != FormVexa.NewZoom) {
        const int mapSize = Option("MapSize", 2);
        form.BrowserZoomLevel = mapSize - 2;
        form.SizeTimer.Tag = mapSize;
        form.SizeTimer.Enabled = true;
    }

    if (FormVexa.UseOSM == 1) {
        form.lblThisMapOSM.Tag = 1;
        form.PanelElevation.Visible = false;
    } else {
        form.lblThisMapOSM.Tag = 0;
        form.PanelElevation.Visible = Option("useElevationData", 0) == 1;
    }
    form.lblNewOptions.Tag = 0;
    FormVexa.WaitForUpdatingOptions = 0;
}

} // namespace

void ApplyNewOptionsNow(FormVexaState &FormVexa, Services &services)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || form->lblBrowserTag.Tag == 1)
        return;
    const int n = form->Tag;
    TakeNewOptionsIntoDocument(FormVexa, *form);
    ChromiumBrowser *page = form->MapPage();
    const QString latLonZoom = myGetFieldValue(page, QStringLiteral("latlonzoom"));
    if (!StillCurrent(FormVexa, form) || !ShowOtherRoutesAsSet(FormVexa, services, *form))
        return;

    TMapView view;
    if (ParseLatLonZoom(latLonZoom, &view)) {
        TTabEntries &entries = FormVexa.PerTab[n];
        entries.myLats = view.lat;
        entries.myLons = view.lon;
        entries.myZooms = view.zoom;
        if (form->lblMyOptions.Tag == 1) {
            services.MapPage->RepaintMap(form, 2, form->lblCalc.Tag);
        } else {
            SetTravelMode(*form);
            services.MapPage->RepaintMap(form, 1, form->lblCalc.Tag);
        }
        if (!StillCurrent(FormVexa, form))
            return;
    }
    FinishNewOptions(FormVexa, *form);
}

bool NewOptionsDue(const TFormMaps &form)
{
    return form.lblNewOptions.Tag == 1 && form.lblBrowserTag.Tag != 1;
}

void TakeNewOptionsBeforeHandOver(FormVexaState &FormVexa, TFormMaps &form)
{
    TakeNewOptionsIntoDocument(FormVexa, form);
    if (form.lblMyOptions.Tag != 1)
        SetTravelMode(form);
}

void TakeNewOptionsAfterHandOver(FormVexaState &FormVexa, Services &services, TFormMaps &form)
{
    if (StillCurrent(FormVexa, &form) && ShowOtherRoutesAsSet(FormVexa, services, form))
        FinishNewOptions(FormVexa, form);
}
