#pragma once
// Writing GPX files: the current document as GPX 1.0 or GPX 1.1 (with
// Garmin's extension namespaces), the write-back of a route, track or
// waypoint part into the whole GPX text it came from, and the small writers
// of other subsystems (a TomTom route or track, a track of a coordinate text,
// a favourites list).
//
// Every writer answers true only when the whole file was written; the file is
// replaced only by a complete new one, so a failed or cancelled write leaves
// the old file as it was. The main window is disabled while a document writer
// works. Times are UTC. Before a text is written, characters that XML 1.0
// forbids are dropped, and its bytes follow its own declaration
// (WriteGpxFile).

#include "GpxElements.h"

#include <QString>

class GpxOut;
struct FormVexaState;
class Services;
class TFormMaps;

// Writes the GPX text to the file. Mode 1 writes UTF-8 with a byte-order
// mark; mode 0 keeps the encoding the text declares: Windows-1252 when it
// declares Windows-1252 or ISO-8859-1 and every character fits, else UTF-8
// with a byte-order mark. A declaration that names an encoding the bytes do
// not have is changed to UTF-8. The UTF-8 mark read as ANSI text
// (UTF8PreAmbule) and characters XML 1.0 forbids (control characters other
// than tab, LF and CR, lone surrogates, U+FFFE and U+FFFF) are removed.
// False when the write failed.
bool WriteGpxFile(const QString &Naam, const QString &text, int mode);

// The XML declaration and the root start tags of GPX 1.0 and GPX 1.1 with
// the creator (already escaped).
QString GpxDeclaration();
QString GpxRoot10(const QString &creator);
QString GpxRoot11(const QString &creator);

class GpxWriter
{
public:
    GpxWriter(FormVexaState &FormVexa, Services &services);

    // The document writers take the document and the options they are
    // handed (GpxWriteOptionsOf gives those of the main window's commands);
    // the road geometry is the one fetched for that document (GPXTracks).

    // Writes the document to Naam: GPX 1.1 when a setting, the attached
    // Garmin or the caller asks for it, else (after the once-per-document
    // question, which may choose 1.1) GPX 1.0. NieuwBestand: Save as;
    // IgnoreTracks leaves the route geometry out. A cancelled question sets
    // GPX_Opgeslagen to 0, writes nothing and leaves the main window disabled
    // for the caller.
    bool SaveGPX(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam, bool NieuwBestand,
                 bool IgnoreTracks);
    bool SaveGPX_New(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam, bool NieuwBestand,
                     bool IgnoreTracks);
    // Writes the document's waypoints back into its stored GPX text and that
    // text to Naam.
    bool SaveGPX_WPT(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam);

    // The document's stored GPX text with the route (or track: also "T-" +
    // the name) named RouteNaam replaced by the element; a new one goes
    // before the first track (routes) or before the end.
    static QString Replace_GPX_RTE(const TFormMaps &doc, const QString &rte, const QString &RouteNaam);
    static QString Replace_GPX_TRK(const TFormMaps &doc, const QString &trk, const QString &RouteNaam);

    // GPX 1.0 for a TomTom: only the track (useTracks, at most 4096 points)
    // or only the route (names and coordinates).
    bool SaveGPX_TomTom(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam, bool NieuwBestand,
                        bool UseTracks);
    // Thins GPXTracks to at most 4096 points, first and last kept.
    void ReduceTracksForTomTom();
    // A GPX 1.0 file with one track of the points of Inhoud
    // ("lat,lon|lat,lon|..."); points that are not two decimal coordinates
    // are left out.
    bool SaveGPX_TrackOnly(const QString &Naam, const QString &Inhoud);
    // Replaces the favourites list file by its GPX form (waypoints).
    bool SaveFAVsInGPX(const QString &BestandsNaam);

    GpxElements &elements() { return elements_; }

private:
    // The creator attribute's value, escaped.
    QString Creator(const TFormMaps &doc, const GpxWriteOptions &options, bool NieuwBestand) const;
    // Fetches the route geometry of the document into GPXTracks and the tab's
    // entries; false when the user cancelled it.
    bool FetchTracks(TFormMaps &doc, bool force);
    // The geometry unless it is there already; false when cancelled.
    bool FetchTracksWhenMissing(TFormMaps &doc, bool force);
    // The track element "T-" + name after a CR LF, or nothing without a
    // geometry or when a device copy leaves the track out.
    void TrackElement(GpxOut &out, const GpxWriteOptions &options, const QString &routeName);
    QString TrackElement(const GpxWriteOptions &options, const QString &routeName);
    // The document is a route or track part of its stored GPX text, which
    // the writers write back instead of a new file.
    static bool WritesPartBack(const TFormMaps &doc, const GpxWriteOptions &options);
    // The part's route element written into the stored text, with the track
    // when there is one, and that text to the file.
    bool WritePartBackWithRoute(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam,
                                const QString &rte);
    // The end of a new document: its track (unless it holds waypoints only)
    // and end tag; replaces the file.
    bool FinishDocument(GpxOut &out, const GpxWriteOptions &options, const QString &Naam, bool waypointsOnly);
    // Writes the stored text with the part replaced back to the file.
    bool WritePartBack(TFormMaps &doc, const QString &Naam, const QString &track, const QString &routeName);

    FormVexaState &FormVexa_;
    Services &services_;
    GpxElements elements_;
};
