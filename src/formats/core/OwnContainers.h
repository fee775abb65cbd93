#pragma once
// The program's own file kinds, both zip archives of plain file names.
//
// Own route file (".vxr"): the itinerary entry "<stem>.vx_" first (the point
// lines in the own-file form, the author, the document's options line with
// "0" as its first character, and "X" read-only or "O"), then
// "sounds.txt" and "distances.txt" ("<point number>_<sound file>" and
// "<point number>_<warning distance>", one line a point with a sound), the
// sound files, "fileinfo.txt", "track.txt" (the route's track as GPX track
// points after "<creator>author</creator>") and "waypointnotes.txt" (one
// note a point, "<br>" for a line break). Side files are UTF-8 with a
// byte-order mark. A ".vxr" that is no zip archive is read as the itinerary
// entry itself.
//
// Own POI file (".vxp"): "<stem>.vxr" (written with "1" as the options
// line's first character, without sounds and track) and the icon
// "<stem>.bmp".
//
// Entries are read in memory; the itinerary, route and icon entries are
// staged under their names with "\", ":" and control characters turned into
// "_" (a file saved as "Tour 10:30.vxr" holds "Tour 10:30.vx_"), and an entry
// in a folder of the archive is skipped, so nothing lands outside the staging
// folder. A sound named by "sounds.txt" keeps only its file name, so a file
// can never make a later save pick up a file from elsewhere.
//
// Reading takes from an archive only what real files hold, so a crafted one
// (a small file that expands to gigabytes) is refused as not valid before it
// costs time, memory or room in the data folder. The limits below are far
// above what any real file needs.

#include <QString>
#include <QStringList>

// The itinerary entry: room for 200,000 points (a POI list included).
inline constexpr qint64 kOwnItineraryLimit = qint64(16) << 20;
// Each side text: sounds, distances, file information, notes.
inline constexpr qint64 kOwnSideTextLimit = qint64(4) << 20;
// The route's track: room for 300,000 track points.
inline constexpr qint64 kOwnTrackLimit = qint64(16) << 20;
// Everything taken from one archive together.
inline constexpr qint64 kOwnArchiveLimit = qint64(32) << 20;
// Entries of an own route file (the itinerary, five side texts, the sounds).
inline constexpr int kOwnRouteEntriesLimit = 1000;
// Entries of an own POI file (one route file and its icons), and the icon.
inline constexpr int kOwnPoiEntriesLimit = 16;
inline constexpr qint64 kOwnPoiIconLimit = qint64(1) << 20;

struct FormVexaState;
class GpxImportUi;
class Services;
class TFormMaps;
class TListView;

class OwnContainers
{
public:
    OwnContainers(FormVexaState &FormVexa, Services &services, GpxImportUi &ui)
        : FormVexa_(FormVexa), services_(services), ui_(ui)
    {
    }

    // Writes the document doc as an own route file Naam (VXPBestand: as
    // the inner file of an own POI file). NieuwBestand selects the author
    // rule. The archive is built in the staging folder and replaces Naam
    // only when complete: false when anything failed, Naam then as it was.
    // Sound files named without a folder come from the file being replaced
    // (its own sounds, taken out into a private folder) or from the staging
    // folder's "Sounds/".
    bool SaveVXR(TFormMaps &doc, const QString &Naam, bool NieuwBestand, bool VXPBestand);
    // Writes the document doc as an own POI file Naam, the same way.
    bool SaveVXP(TFormMaps &doc, const QString &Naam);
    // The same for the active document; false without one.
    bool SaveVXR(const QString &Naam, bool NieuwBestand, bool VXPBestand);
    bool SaveVXP(const QString &Naam);

    // Reads an own route file into L1 (point lines) and L2 (names); with a
    // window also its notes, sounds, file information, options, read-only
    // mark and travel mode. With Ctrl held and a track in the file the user
    // chooses between its points and its track (Cancel: false, no message).
    // An archive beyond the limits above gives the not-valid message (M8)
    // and false. The itinerary entry is staged only while it is read.
    bool ImportVXR(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form);
    // Reads an own POI file: its own route file and, with a window, its icon
    // (the first of each). An archive without a ".vxr" entry, or beyond the
    // limits above, gives M39 and false.
    bool ImportVXP(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form);

    // The folder where entries and side files are staged: the data folder's
    // "TomTom/".
    static QString StagingFolder();

private:
    FormVexaState &FormVexa_;
    Services &services_;
    GpxImportUi &ui_;
};

// Unpacks the bitmaps (".bmp", any letter case) of a POI container into
// folder: bare names only, never a link. The names unpacked, in the
// container's order; none when it cannot be opened.
QStringList UnpackPoiContainerBitmaps(const QString &container, const QString &folder);

// The bare file name of a sound: the text after its last "/" or "\"; empty
// for "." and "..".
QString BareSoundName(const QString &name);
