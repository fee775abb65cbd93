#pragma once
// What the main window asks of the route planning tools and map overlays.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include <QStringList>

// What the search-results window shows: its caption, one name and one
// position ("lat, lng" as the page gave it) a hit. The window sets its
// list's scroll extent to the widest name (measured with an "x" appended),
// disables Button3 when there are no hits, and Button1 and Button4 always.
struct TSearchResultsFill
{
    QString caption;
    QStringList names, positions;
};

class ServicesPlanning : public ServiceCalls
{
public:
    ~ServicesPlanning() override;

    // Downloads the tip kinds and overlays from the data server.
    virtual void DownloadOverlayFiles() { record("DownloadOverlayFiles"); }
    // Makes the current route the cloud account's active route (M76 when it
    // has too many points); true when the account took it.
    virtual bool SendActiveRoute()
    {
        record("SendActiveRoute");
        return ReportFeatureNotAvailable(QStringLiteral("Copy as active route"));
    }
    // The overlay set-up at start and its two halves.
    virtual void DisplayOverlays() { record("DisplayOverlays"); }
    virtual void ExtraTankStations() { record("ExtraTankStations"); }
    virtual void ExtraOverlays() { record("ExtraOverlays"); }
    // Puts an overlay archive's POI files on the maps (or takes them off).
    virtual bool AddOverlay(const QString &archiveName, bool on)
    {
        record("AddOverlay", archiveName, on);
        return false;
    }
    virtual void AddThesePOI2Overlay(const QString &poiFile) { record("AddThesePOI2Overlay", poiFile); }
    virtual void RemoveThesePOI2Overlay(const QString &poiFile) { record("RemoveThesePOI2Overlay", poiFile); }
    virtual bool AddProhibited(bool on)
    {
        record("AddProhibited", on);
        return false;
    }
    virtual bool AddClosed(bool on)
    {
        record("AddClosed", on);
        return false;
    }
    // Builds the prohibited-road itineraries from the road-ban GPX of the web
    // site and opens it in a tab; true when it was fetched and converted.
    virtual bool MakeSperrungenFiles()
    {
        record("MakeSperrungenFiles");
        return false;
    }
    // Reorders the points of the list (optimisation dialog).
    virtual void PrepareOptimize(QWidget *mainWindow, TListView *pointList)
    {
        record("PrepareOptimize", mainWindow, pointList);
    }
    // Marks the selected points as waypoints (kind 0) or destinations (kind
    // 2) to visit.
    virtual void WaypointOrDestinationToVisit(int kind) { record("WaypointOrDestinationToVisit", kind); }
    // A Shift-press on the mark button MarkW1 or MarkB1: the selected point
    // and those before it become visited; MarkW1's Tag tells the click that
    // follows what to show.
    virtual void WaypointOrDestinationVisited(QObject *pressedButton)
    {
        record("WaypointOrDestinationVisited", pressedButton);
    }
    virtual void StopNewTip() { record("StopNewTip"); }
    // The search-results window with the hits of a map search, shown
    // modally.
    virtual void ShowFormSearchResults(const TSearchResultsFill &fill)
    {
        record("ShowFormSearchResults", fill.caption, fill.names, fill.positions);
    }
    // Removes what the tourist-information set left in the data folder: the
    // files ServicesPOIs::TIMBestanden lists (the list is emptied),
    // "DPPois/TIM/" and "TIMtmp/" (TouristInfoFiles.h).
    virtual void RemoveTIMFiles() { record("RemoveTIMFiles"); }
    // Flies the current map to the navigator's last known position.
    virtual void DisplayGPSPosition() { record("DisplayGPSPosition"); }
    // Dialogs shown modally, except the map search window.
    virtual void ShowFormAlpinePasses() { record("ShowFormAlpinePasses"); }
    // The overlay routes dialog on its page of itineraries on the map or of
    // routes with video.
    enum TracksDisplayPage { TracksItineraries = 0, TracksWithVideo = 1 };
    virtual void ShowFormTracksDisplay(int page) { record("ShowFormTracksDisplay", page); }
    // The touristic round trip window for the new document: a loop back to
    // its first point (roundTrip) or a route from its first to its second
    // point. It answers in lblAbort's Tag (0 accepted, 2 retry, else left).
    virtual void ShowFormTouristicRoutes(bool roundTrip) { record("ShowFormTouristicRoutes", roundTrip); }
    virtual void ShowFormSearch()
    {
        record("ShowFormSearch");
        ReportFeatureNotAvailable(QStringLiteral("Search on the map"));
    }
    // Whether the map search window shows (FormSearchShown); not recorded.
    virtual bool FormSearchShown() { return false; }
    // Enables or disables the map search window.
    virtual void EnableFormSearch(bool on) { record("EnableFormSearch", on); }
    // Closes the search-results window and the map search window when they
    // show (the last tab closed).
    virtual void CloseSearchWindows() { record("CloseSearchWindows"); }
    // The information text window of the current document, modal.
    virtual void ShowFormRouteInfo() { record("ShowFormRouteInfo"); }
    // The look of the other open documents' routes on the maps, modal. While
    // the Preferences dialog is open it shows itself in the language chosen
    // there (preferencesLanguage, the display name; empty: the active one)
    // and puts the active language back when it closes.
    virtual void ShowFormOtherRoutesColor(const QString &preferencesLanguage)
    {
        record("ShowFormOtherRoutesColor", preferencesLanguage);
        ReportFeatureNotAvailable(QStringLiteral("Colours of other routes"));
    }
    // The split dialog for the current route, modal: on OK it fills the main
    // window's NieuweInhoud and NieuweInhoudAantalItems, on Cancel it leaves
    // them empty.
    virtual void ShowFormSplitRoute()
    {
        record("ShowFormSplitRoute");
        ReportFeatureNotAvailable(QStringLiteral("Split"));
    }
    // The file properties dialog (TFormProperties) of the current document.
    virtual void ShowFormProperties()
    {
        record("ShowFormProperties");
        ReportFeatureNotAvailable(QStringLiteral("Properties"));
    }
};
