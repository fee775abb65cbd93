#pragma once
// The document as its map page receives it: the page data (the points in
// decimal degrees framed by "_____", the POI overlays that are switched on,
// the names of the permanent overlay routes), the repaint that every edit of
// a document's points ends with, and the hand-over of options, texts and data
// to a page that reported "mapLoaded".

#include "LatLonZoom.h"

#include <QString>
#include <QStringList>

#include <optional>

struct FormVexaState;
class Services;
class TFormMaps;

// How long the hand-over waits for the page to be verified, and then for
// the page to report "mapLoaded".
inline constexpr int kPageReadyWaitMs = 30000;
inline constexpr int kMapLoadedWaitMs = 30000;

// The permanent routes block of the page data (empty when the folder cannot
// be made); fills allPermanentTracksContent with the routes' texts.
QString getAllPermanentTracks(FormVexaState &FormVexa);

// Builds the page data of the window's tab into its NewFileContent entry and
// fills allPermanentTracksContent.
void MaakDataBestand(FormVexaState &FormVexa, const TFormMaps &form);

// Repaint modes.
inline constexpr int REPAINT_WORLD = 0;           // full redraw at world view
inline constexpr int REPAINT_OPTIONS = 1;         // redraw with new options
inline constexpr int REPAINT_KEEP_VIEW = 2;       // redraw keeping the view
inline constexpr int REPAINT_KEEP_VIEW_PASTE = 3; // as 2, after a paste

// Rebuilds the current document's texts and data and tells its page to
// redraw in the mode. calculate is the window's calculation mark (lblCalc
// Tag) or an undo snapshot's.
void RepaintMap(FormVexaState &FormVexa, Services &services, TFormMaps &form, int mode, int calculate);

// Waits (polling timers paused) until the window's page is verified and has
// reported "mapLoaded", then hands it the options and texts lines, its page
// data, the favourites, the permanent routes, the tips and the route colours,
// and tells it to take them ("opt_str_wpt"). False, with nothing handed over,
// when the window has no map page, closes meanwhile, or a wait runs out.
// With otherRoutes (as OtherTabsRoutes gives them) the same script first
// hands over the other tabs' routes, drawn with the document rather than
// after the page reports it drawn.
bool RouteEnDataWeergevenOpDeKaart(FormVexaState &FormVexa, TFormMaps &form,
                                   const std::optional<QString> &otherRoutes = std::nullopt);

// How many pages of tabs not shown keep their document in the browser
// engine: the tab left last, for a quick way back. The others are let go.
inline constexpr int kKeptHiddenPages = 1;

// The window's tab stops showing (another is shown): its page's view and
// selected point are noted, it becomes the kept hidden page, and the pages
// beyond kKeptHiddenPages are let go once hidden. A page that has not been
// verified yet (still loading) is left as it is; once it has taken its
// document with its tab still hidden, it joins the hidden pages as the one
// left longest ago.
void LeaveTabPage(TFormMaps &form);
// The window's tab shows again: a page that was let go loads its address
// again (true), so that what the tab writes to it waits for it.
bool WakeTabPage(TFormMaps &form);
// After WakeTabPage: a woken page gets the hand-over of its document (the
// options line built for it, its points) at the view it showed, then its
// selected point; the stage log says "tab N page rebuilt". False when the
// page was not woken or did not take its document.
bool RebuildTabPage(FormVexaState &FormVexa, Services &services, TFormMaps &form);
