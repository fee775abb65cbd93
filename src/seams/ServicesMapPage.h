#pragma once
// What the main window asks of the map pages beyond the browser bridge
// (engine, browsers and the page field channel are called directly:
// Browser.h, PageChannel.h).

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesMapPage : public ServiceCalls
{
public:
    ~ServicesMapPage() override;

    // True when a document window is active and not closing; nothing may
    // touch a page otherwise.
    virtual bool AllowedToReadMapContent()
    {
        record("AllowedToReadMapContent");
        return false;
    }
    // The document window of the active tab (also kept as CurrentFormMaps);
    // nil when there is none.
    virtual TFormMaps *GetCurrentFormMaps()
    {
        record("GetCurrentFormMaps");
        return nullptr;
    }
    // Writes the data folder's local copy of a page template with its
    // substitutions; its full path.
    virtual QString Vexa_file_local(const QString &pageBaseName)
    {
        record("Vexa_file_local", pageBaseName);
        return QString();
    }
    // Builds the tab's page and loads it into the window's browser.
    virtual void OpenMap(TFormMaps *window, int calculationState)
    {
        record("OpenMap", window, calculationState);
    }
    // Rebuilds the tab's page texts and reloads the page (mode 2: names changed).
    virtual void RepaintMap(TFormMaps *window, int mode, int calculationState)
    {
        record("RepaintMap", window, mode, calculationState);
    }
    // Hands the document's points, options and texts to its loaded page;
    // false when the page is not there or did not take them.
    virtual bool RouteEnDataWeergevenOpDeKaart(TFormMaps &window)
    {
        record("RouteEnDataWeergevenOpDeKaart", &window);
        return false;
    }
    // The window's tab stops showing: what its page shows is noted, and the
    // page of the tab left before it is let go (the engine drops its memory)
    // once hidden; the page left last is kept for a quick way back.
    virtual void LeavePage(TFormMaps *window) { (void)window; }
    // The window's tab shows again: a page that was let go starts loading
    // again (before the tab writes its fields to it). Then RebuildPage hands
    // it the document with the view and selection it had.
    virtual void WakePage(TFormMaps *window) { (void)window; }
    virtual void RebuildPage(TFormMaps *window) { (void)window; }
    // Brings the current document's page up to date with changed preferences
    // (names in the language, avoid flags, travel mode, other routes, map
    // size, elevation panel).
    virtual void ApplyNewOptionsNow() { record("ApplyNewOptionsNow"); }
    // Returns once the current page has finished its route calculation, at
    // the latest after five minutes.
    virtual void BerekenenMoetKlaarZijn() { record("BerekenenMoetKlaarZijn"); }
    // True when the window's map page has loaded and been verified.
    virtual bool MapPageLoaded(TFormMaps *window)
    {
        record("MapPageLoaded", window);
        return false;
    }
    // The window's page field "latlonzoom" (the map's centre and zoom); empty
    // when the page does not answer.
    virtual QString GetLatLonZoom(TFormMaps *window)
    {
        record("GetLatLonZoom", window);
        return QString();
    }
    virtual void EnableMapEnvironment(bool on, bool allowOwnFile)
    {
        record("EnableMapEnvironment", on, allowOwnFile);
    }
    // The track text (the road geometry) of a point list, one point line a
    // row: taken from the current page when it holds the list's route, or
    // computed on a hidden track page; empty when there is none. With force
    // the setting Options/UseTracks is passed over. A caller tests
    // CancelCreatingTracks afterwards: 1 means the user cancelled.
    virtual QString getMyTracks(const TListView &list, bool force)
    {
        record("getMyTracks", &list, force);
        return QString();
    }
    // Hands the routes of the other open documents to the window's page;
    // true when the other routes were handled.
    virtual bool GetTracksIfAvailable(TFormMaps *window, const QString &trackText, bool newMap,
                                      bool newColour)
    {
        record("GetTracksIfAvailable", window, trackText, newMap, newColour);
        return false;
    }
    // Takes the window's route off the other documents' maps.
    virtual void RemoveOtherTracks(TFormMaps *window) { record("RemoveOtherTracks", window); }
    virtual void repaintPermanentRoutes() { record("repaintPermanentRoutes"); }
    // Stores the active page's centre and zoom in the settings.
    virtual void SaveMapLocation() { record("SaveMapLocation"); }
    // Writes a field (value) or a form (inner HTML) of the window's map page;
    // true when the page took it. Nothing without a page.
    virtual bool SetPageField(TFormMaps *window, const QString &fieldName, const QString &text)
    {
        record("SetPageField", window, fieldName, text);
        return false;
    }
    virtual bool SetPageForm(TFormMaps *window, const QString &formName, const QString &text)
    {
        record("SetPageForm", window, formName, text);
        return false;
    }
    // Reads a field of the current document's page; empty without a page or
    // an answer.
    virtual QString CurrentPageField(const QString &fieldName)
    {
        record("CurrentPageField", fieldName);
        return QString();
    }
    // The per-file options line of an own-format document from the settings.
    virtual QString MaakOptiesVoorVexaFile(TFormMaps *window)
    {
        record("MaakOptiesVoorVexaFile", window);
        return QString();
    }
    // True when the route is too long to calculate on the page.
    virtual bool SkipCalculation(TFormMaps *window)
    {
        record("SkipCalculation", window);
        return false;
    }
    // The map line with the Google layer of an OpenStreetMap line localised.
    virtual QString Google_In_OSM(const QString &mapLine)
    {
        record("Google_In_OSM", mapLine);
        return mapLine;
    }
    // The map preview of the Preferences: shows the map named mapName of the
    // map list (one map a line) in both preview pages (tile maps, Google
    // maps). Before the preview was first shown (shownBefore false) the pages
    // also take the position of the current map.
    virtual void MyMapPreview(const QStringList &mapList, const QString &mapName, bool shownBefore,
                              FieldPage *osmPage, FieldPage *googlePage)
    {
        record("MyMapPreview", mapList, mapName, shownBefore, osmPage, googlePage);
    }
    // The zoom slider moved by the user; tells the page. The controls are the
    // document window's zoom bar.
    virtual void ZoomAfrondenVanuitProgramma(int newSliderLeft, StateControl *LabelZFactor,
                                             StateControl *ImageSlider, StateControl *LabelZoom,
                                             StateControl *LabelPercentage)
    {
        record("ZoomAfrondenVanuitProgramma", newSliderLeft, LabelZFactor, ImageSlider, LabelZoom,
               LabelPercentage);
    }
    // The page reported its own zoom; moves the slider only.
    virtual void ZoomAfrondenVanuitJavaScript(int offset, StateControl *LabelZFactor,
                                              StateControl *ImageSlider, StateControl *LabelZoom,
                                              StateControl *LabelPercentage)
    {
        record("ZoomAfrondenVanuitJavaScript", offset, LabelZFactor, ImageSlider, LabelZoom, LabelPercentage);
    }
    // Draws the elevation profile the page gave into the window's pictures.
    virtual void PaintMyTracksElevation(TFormMaps *window, const QString &elevationData)
    {
        record("PaintMyTracksElevation", window, elevationData);
    }
    // Unpacks and recolours the direction arrows into the data folder.
    virtual void CreateArrows() { record("CreateArrows"); }
    // Recolours the other-routes icon to the settings.
    virtual void ConvertIconColor() { record("ConvertIconColor"); }
    // Unpacks the page template, its scripts and images into the data folder.
    virtual void UnZipAll() { record("UnZipAll"); }
    // Unpacks the waypoint icons of set 0 to 3 into the data folder.
    virtual void UnzipWaypointsImages(int iconSet) { record("UnzipWaypointsImages", iconSet); }
    // One tick of the page event pump (TimerReceiveData).
    virtual void TimerReceiveDataTimer() { record("TimerReceiveDataTimer"); }
    // The window's page reported "mapLoaded" or "panelWait" on its own: what
    // the page event pump does for it is done now. False when it could not be
    // answered yet.
    virtual bool PageReported(TFormMaps *window, const QString &field)
    {
        record("PageReported", window, field);
        return true;
    }
};
