#pragma once
// Reading GPX files into point lines.
//
// A GPX file holds waypoints ("<wpt", read as favourites), route points
// ("<rtept", read as waypoints) and track points ("<trkpt", or the shaping
// points "<gpxx:rpt" of Garmin's route extension). One reading takes one
// kind; the user or a setting chooses when the file holds several, and picks
// one route or track when it holds several. The text is searched for tags and
// attributes after it is brought into one spelling (GpxText.h); a document
// that shows one part of a file keeps that whole text (MemoGpxContent, its Tag
// the kind of part, LabelGpxPartName the part's name), so that the GPX
// writers can put the edited part back. Comments of the file are not part of
// that text: a part written back loses them.
//
// Each point read appends, at the end of the lists, a point line
// "lon|lat|name|type|" (coordinates in 1/100000 degree, type 0 or 2, the item's
// image the type) to L1, its name to L2 and, with a document window, its note
// to the window's notes list. Track points are thinned to one a kilometre
// within the maximum Options/MaxWayPointsG (default 250); the last point read
// is always a destination.

#include <QString>
#include <QStringList>

struct FormVexaState;
class TFormMaps;
class TListView;

// The import choice as the reader prepares it: which kinds are enabled and
// which is preselected.
struct TGpxKindChoice
{
    bool favourites = false;
    bool routePoints = false;
    bool trackPoints = false;
    enum Kind { Favourites, RoutePoints, TrackPoints } preselected = RoutePoints;
};

// What the reader asks the user and shows while it reads. This plain one
// asks nothing (every question is cancelled) and shows nothing; the program
// installs the windows (src/formats/core/ui).
class GpxImportUi
{
public:
    virtual ~GpxImportUi();

    // The Ctrl key is held: the import choice is asked whatever the settings
    // say, and a track keeps the full maximum of points.
    virtual bool CtrlHeld() { return false; }
    // The import choice (layout 2): on OK it sets one of ImportFavorites,
    // ImportRoutePoints, ImportTrackPoints and writes Options/
    // OpenRouteTypeFromFile; on Cancel it sets none.
    virtual void AskImportKind(FormVexaState &FormVexa, const TGpxKindChoice &choice);
    // The route or track picker: names listed sorted, the first selected;
    // OK sets GeselecteerdeRoute and GeselecteerdeTracks, the button "Open
    // all and create one route" (offerAll) sets CreateOneRTE.
    virtual void PickContainer(FormVexaState &FormVexa, const QString &caption, const QStringList &names,
                               bool offerAll);
    // The progress window: shown (the main window disabled, its housekeeping
    // timer off) before the points are read, told the count at most every
    // 50 ms (it runs the event loop then, so that its Cancel button sets
    // StopImport.Tag), and closed on every way out.
    virtual void ProgressShow() {}
    // The progress window's caption, set before it shows.
    virtual void ProgressTitle(const QString &caption) { (void)caption; }
    virtual void ProgressCount(int count) { (void)count; }
    virtual void ProgressClose() {}
    // The waypoints-or-track question of an own route file with a track:
    // OK sets VexaPointsOrTrackSelected to 1 and useVexaFileTrack to 1 for
    // the track points; Cancel sets nothing.
    virtual void AskOwnFilePointsOrTrack(FormVexaState &FormVexa) { (void)FormVexa; }
};

// Reads GPX texts for one caller. OpenPartOfGPX is the opening road's mark
// that the document shows one part of a file with further routes or tracks.
class GpxReader
{
public:
    GpxReader(FormVexaState &FormVexa, bool &OpenPartOfGPX, GpxImportUi &ui)
        : FormVexa_(FormVexa), OpenPartOfGPX_(OpenPartOfGPX), ui_(ui)
    {
    }

    // Reads the file Naam. FormIndex is the document window or nullptr;
    // DoSelect allows asking the user. True when points were read; a file
    // that is no GPX text (M21), holds no point (M22) or cannot be read
    // (M47) is reported in an information box.
    bool ImportGPX(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex, bool DoSelect);

    // Read one kind from a GPX text.
    bool ImportGPXFavorites(const QString &Inhoud, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    bool ImportGPXRoutepoints(const QString &Inhoud, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    bool ImportGPXTrackpoints(const QString &Inhoud, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    // The point reader of the three: RouteString is the start tag searched
    // ("<wpt ", "<rtept ", "<trkpt " or "<gpxx:rpt "). False only when the
    // user stopped the reading (the points read so far stay, unthinned).
    bool ImportGPXPoints(const QString &Inhoud, const QString &RouteString, TListView &L1, TListView &L2,
                         TFormMaps *FormIndex);

    // The name of the route or track read last; empty when none was chosen.
    QString currentName;
    // What the last ImportGPX found: the points of the kind read that the
    // file holds, those the lists got (fewer when the reading thinned them),
    // and whether the text ends as a GPX text ends ("</gpx>"); a file cut
    // short is read up to the cut.
    int pointsInFile = 0;
    int pointsKept = 0;
    bool complete = true;
    // True while track points are read.
    bool ImportingTracks = false;

    struct Text; // a normalised text, its lower-cased copy and the span read

private:
    bool Favorites(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    bool Routepoints(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    bool Trackpoints(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex);
    bool Points(const Text &text, const QString &RouteString, TListView &L1, TListView &L2,
                TFormMaps *FormIndex);
    // Asks which route or track to read (answer: the global the picker
    // writes) and narrows part to it; false when none was chosen.
    bool PickPart(const Text &text, QLatin1String open, QLatin1String close, const QString &caption,
                  bool offerAll, QString &answer, Text &part);
    // The document keeps the whole text and the part it shows.
    void KeepPart(const Text &text, QLatin1String open, TFormMaps &Form, int kind);

    FormVexaState &FormVexa_;
    bool &OpenPartOfGPX_;
    GpxImportUi &ui_;
};

// Writes NieuwBestand as a GPX file whose one route, named by the "New File"
// text, holds every route point of OudBestand in file order (its waypoints
// and tracks left out), in UTF-8, replacing the file only by a complete new
// one. False when OudBestand holds neither "<wpt" nor "<rte", cannot be read,
// or the write failed.
bool ImportGPXHD(const QString &OudBestand, const QString &NieuwBestand);
