#pragma once
// Roads a rider cannot use: the closed roads and the roads where motorcycles
// are prohibited in Germany. Each is a POI overlay (markers) and a set of
// itinerary overlays (the road sections), delivered by the data server as two
// archives; and the prohibited roads can be built afresh from the GPX of road
// bans that a web site publishes.

#include "OverlayFiles.h"

#include <QList>
#include <QString>

struct FormVexaState;
class Services;

// The two twins differ only in their names.
struct RoadOverlayNames
{
    const char *poiArchive;  // "M_ClosedRoads1": the markers
    const char *poiName;     // "ClosedRoads": ClosedRoads.ov2 and .bmp in it
    const char *lineArchive; // "M_ClosedRoads2": the road sections
    const char *linePrefix;  // "ClosedRoads": DPTracks/ClosedRoads<n>.txt
};
extern const RoadOverlayNames ClosedRoadNames;
extern const RoadOverlayNames ProhibitedRoadNames;

// The address path of the road-ban GPX on the host of Options/RoadBanAddress.
inline constexpr const char *RoadBanPath = "/Streckensperrungen/Streckensperrungen_Motorrad.gpx";

// The itinerary overlays of a road-ban GPX, one a "<rte>" (tags found
// without regard to letter case): named "[Sperrung] " + its name ("[Sperrung]"
// without one), with a point for each " lat=" and " lon=" pair that are both
// valid coordinates, digits kept as written. Line breaks and "|" in a name
// become blanks.
QList<OverlayTrack> RoadBanTracks(const QString &gpx);

class ClosedRoads
{
public:
    ClosedRoads(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    // Installs (on) or removes the overlay. Installing fetches both archives
    // (a failed fetch falls back to the earlier copy) and is true when both
    // were applied and every file of them written; removing deletes the itinerary files <prefix>1, 2, ...
    // up to the first gap and the POI overlay's files, and is true.
    bool Switch(const RoadOverlayNames &names, bool on);

    // Fetches the road-ban GPX from Options/RoadBanAddress into
    // "Vexa_NoBikesGermany.gpx", writes DPTracks/Sperrung<n>.txt for its
    // routes and opens it in a tab (DoSperrungen 1 meanwhile). Without an
    // allowed address or on a failed fetch: the fixed box
    // "Bestand voor Sperrungen niet gevonden/gedownload." and false. A
    // route file that cannot be written gives false without a word, and
    // nothing is opened.
    bool MakeSperrungenFiles();

private:
    bool Install(const RoadOverlayNames &names);
    void Remove(const RoadOverlayNames &names);

    FormVexaState &state_;
    Services &services_;
};
