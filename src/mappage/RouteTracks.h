#pragma once
// Route tracks: the road geometry of a route as the pages compute it. The
// program never calculates roads itself; it takes the track from the current
// map page when that page has calculated it, or loads a small track page
// into a hidden browser of the track window and polls its result. It also
// shows every open document's track on the other documents' maps and hands
// the current page the permanent overlay routes of "DPTracks/".
//
// A track text is "(lat, lon)" points joined by ","; the page's
// "separatedtracks" joins the legs by "_" and ends in ",".

#include <QString>

#include <functional>
#include <optional>

struct FormVexaState;
class Services;
class TFormMaps;
class TListView;
class ChromiumBrowser;

// The form tag of a track page behind which the request goes.
inline constexpr char kTrackRequestTag[] = "<form name=\"frmContent_1\" id=\"frmContent_1\">";

// How long the track window waits for its page before it gives up with an
// empty track (tests shorten it).
extern int TrackWindowTimeoutMs;
inline constexpr int kTrackWindowTimeoutMs = 120000;

// The track request for the list, lines ended by CR LF: "_____", the walk,
// avoid-highways and avoid-tolls settings, one "lat|lon|type|" line per row
// (five decimals; a row whose position is no number keeps its type with
// empty coordinates, which the page passes over) and "_____".
QString TrackRequest(const TListView &list);

// The page text with the request right behind the form tag; false (text
// unchanged) when the page has no such tag.
bool InsertTrackRequest(QString *pageText, const QString &request);

// The track page of the provider: "Vexa_tracks_OSM" or "Vexa_tracks_GOO".
QString TrackPageStem(const FormVexaState &FormVexa);

// The track text of the point list, or empty. force (or ForceMyTracks 1)
// passes over Options/UseTracks. Callers test CancelCreatingTracks after.
QString getMyTracks(FormVexaState &FormVexa, Services &services, const TListView &list, bool force);

// Runs the track window for the request in FormVexa.TrackData2Use; the
// default shows TFormCreateTracks modally. Tests replace it; an empty
// function puts the default back.
using TrackWindowRunner = std::function<void(FormVexaState &, Services &)>;
void SetTrackWindowRunner(TrackWindowRunner runner);

// Writes the provider's track page with the request of TrackData2Use behind
// its form tag as "<stem>2.html" (UTF-8 with byte-order mark) and its local
// copy; the local copy's path, or empty when the page, its tag or a copy is
// missing.
QString PrepareTrackPage(FormVexaState &FormVexa);

// What one poll of the track window touches of the window.
class TrackWindowPoll
{
public:
    virtual ~TrackWindowPoll() = default;
    virtual ChromiumBrowser *TrackPage() = 0;
    virtual void SetTimer2(bool enabled) = 0;
    virtual void SetProgress(int position) = 0;
};

// One poll of the track page (the window's Timer2): progress from "GPXNum";
// once "savetracks" is "0|7|" the track, the elevations and the separated
// track are taken and TracksZoeken becomes 2.
void SearchForTracks(FormVexaState &FormVexa, TrackWindowPoll &window);

// Shows the window's route on the other documents' maps and, with newMap,
// the other routes on its own; true when the other routes were handled.
bool GetTracksIfAvailable(FormVexaState &FormVexa, TFormMaps *form, QString track, bool newMap,
                          bool newColour);

// The routes of the documents other than the window's, as its page takes
// them ("tracksFromAllTabs"); nothing when the settings show no other routes.
std::optional<QString> OtherTabsRoutes(FormVexaState &FormVexa, TFormMaps *form);

// Takes the window's route off the other documents' maps.
void RemoveOtherTracks(FormVexaState &FormVexa, TFormMaps *form);

// Hands the current page the permanent overlay routes and their colours.
void repaintPermanentRoutes(FormVexaState &FormVexa);
