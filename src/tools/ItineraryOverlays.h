#pragma once
// The user's itinerary overlays (DPTracks/<name>.txt, OverlayFiles.h) as the
// itineraries window manages them: route files of any format the program
// reads turned into itinerary overlays, their colours, their removal, and
// the routes with video of the data server ("Videoroutes.vxa").
//
// File names in DPTracks/ are matched without regard to letter case: the
// server's archive, the settings and the files on disk may spell a name
// differently.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct FormVexaState;
class Services;
class TListView;
class OverlayArchive;

// --- Names and points

// The itinerary's name for a route file: the file name without its folder
// and its ending (SplitFileName); a name without "." stays whole.
QString ItineraryNameOfFile(const QString &path);

// The points line of a track text "(lat, lng),(lat, lng)..." as a page gives
// it: "lat*lng|" a point, the page's digits kept, the outer parentheses
// dropped where they stand, and nothing kept but digits, ".", signs, "*" and
// "|". A further track of the page's separated form ("_" in place of the
// joining ",") simply goes on. Empty for an empty track.
QString PointsLineOfTrackText(const QString &trackText);

// The points line of a reader's point lines ("lon|lat|...", whole 1e-5
// degrees): every point with exactly five decimals. Lines without two
// coordinates are passed over.
QString PointsLineOfPointLines(const TListView &pointLines);

// The listed itineraries of DPTracks/ (made when missing): prohibited and
// closed roads and routes with video left out, sorted without regard to case.
QStringList ListedItineraries();

// The stored colour of an itinerary (RouteColors/name), or fallback. A name
// that cannot be a settings key has no colour of its own.
QString ItineraryColour(const QString &name, const QString &fallback);
// Stores the colour ("#rrggbb"); false for a name that cannot be a key.
bool SetItineraryColour(const QString &name, const QString &colour);

// The existing file of DPTracks/ named fileName without regard to case;
// empty when there is none.
QString FindOverlayTrackFile(const QString &fileName);
// Deletes every file of DPTracks/ named fileName in any letter case but the
// one spelt keep.
void RemoveOverlayTrackFile(const QString &fileName, const QString &keep = QString());

// Unpacks the archive's entry fileName (letter case ignored) into DPTracks/
// and deletes copies of it spelt otherwise; false when it is not there or
// could not be written (the old file then stays).
bool UnpackOverlayTrack(const OverlayArchive &archive, const QString &fileName);

// Removes an itinerary: the alpine-pass settings of a pass ("AP - " at the
// start, any case: its countries' Options/APC1..6 and AlpinePasses/<name>.txt
// set to "0"), its file and its colour.
void RemoveItinerary(const QString &name);

// --- Adding route files

struct AddedItinerary
{
    QString name;
    bool replaced = false; // a file of that name was there already
};

// Reads each file through the program's file opening (the readers keep every
// track point while CreatingFixedRoutes is 1) and writes its itinerary
// overlay: the track points of the file, or else the road geometry the map
// pages compute for its points (the active document's track text is kept).
// A file that cannot be read, has fewer than two points, gets no geometry or
// cannot be written is left out and returned among the failed files.
// afterRead runs after each file that was read (the filter index is stored
// then); added after each itinerary written.
class ItineraryAdder
{
public:
    ItineraryAdder(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    std::function<void()> afterRead;
    std::function<void(const AddedItinerary &)> added;

    // The failed files, in the order given.
    QStringList Add(const QStringList &files);

private:
    bool AddOne(const QString &file);

    FormVexaState &state_;
    Services &services_;
};

// --- Routes with video ("Videoroutes.vxa", entries "[VR] <name>.txt")

struct VideoRoute
{
    QString name; // without "[VR] " and ".txt"
    bool shown = true;
};

// "[VR] " + name + ".txt": the entry, the overlay file and the settings key.
QString VideoRouteKey(const QString &name);
// The routes of the archive in archive order, each shown as VideoRoutes says
// (default 1); fetched from the data server first when the archive is
// missing. Empty when there is none.
QList<VideoRoute> VideoRoutes(FormVexaState &state, Services &services);
// Stores each choice and unpacks the shown routes into DPTracks/ (replacing
// their files); the files of the others are deleted.
void UpdateVideoRoutes(const QList<VideoRoute> &routes);
