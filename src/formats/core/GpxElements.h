#pragma once
// The GPX elements of a document's points: the route element (plain for GPX
// 1.0, with Garmin's trip and route-point extensions for GPX 1.1) and the
// waypoint elements. The route builder also tells the document writer whether
// the document is a route or track part of a larger GPX text, and which GPX
// version such a part follows (the version of the file it came from).
//
// Names and notes are escaped for XML; with automatic numbering a name's
// first word becomes the point's number (01 ... 99, or 001 ... 099, 0100 ...
// in lists of 100 points or more). The route-point extension carries shaping
// points sampled from the road geometry the map page computed for each leg,
// so that a Garmin follows the same roads.

#include <QList>
#include <QString>

struct FormVexaState;
class GpxOut;
class TFormMaps;
class TListView;

// The content of every "<gpxx:Subclass>" element.
inline constexpr char kGpxSubclass[] = "0600D88F0C0249D70B00211600001F001F00";

// The number that replaces a name's first word: index + 1, with one leading
// "0" below 10 in lists of fewer than 100 points, else "00" below 10 and "0"
// below 100 and beyond.
QString GpxPointNumber(int index, int count);

// The escaped name with its first word (up to and including the first blank)
// replaced by the number and a blank; a name without a blank stays.
QString NumberedGpxName(const QString &name, int index, int count);

// True when the text's root says it is GPX 1.0: its start tag's "version"
// attribute, wherever it stands among the attributes, is "1.0".
bool GpxTextIsVersion10(const QString &text);

// The sampling step of the shaping points: CheckNumber, or half of it with
// OpenStreetMap, rounded to the nearest whole number (halves to the even).
int ShapingPointStep(int checkNumber, bool openStreetMap);

// The "<gpxx:rpt" lines of one leg of the page's track text: the leg's pairs
// "(lat, lon)" between its first (the route point itself) and its last (the
// next route point), every step-th of them, each on a line of its own after a
// CR LF with five decimals. A pair that is not two decimal coordinates is
// counted but not written.
QString ShapingPointsOfLeg(QStringView leg, int step);

// What a GPX write takes from the command that asks for it, besides the
// document: the writers read no control of the main window.
struct GpxWriteOptions
{
    // The file is the input of the file converter: GPX 1.0, no question.
    bool converterInput = false;
    // The version is settled for this write (the backup of the open
    // documents): no question.
    bool versionSettled = false;
    // A new file without an author of its own carries the current creator.
    bool creatorOnNewFile = false;
    // Automatic numbering: 1 numbers the route points, 2 the waypoints too.
    int numbering = 0;
    // The file goes to a navigator (the copy settings apply), and its kind.
    bool copyingToDevice = false;
    QString garminDevice;
    // Only the track is written, named after the file.
    bool justTrack = false;
    // GPX 1.1 without the question.
    bool forceNewFormat = false;
};

// The options of the commands as the main window's state holds them.
GpxWriteOptions GpxWriteOptionsOf(const FormVexaState &state);

class GpxElements
{
public:
    explicit GpxElements(FormVexaState &FormVexa) : FormVexa_(FormVexa) {}

    // The route element of the document, whose file is Naam; newFormat asks
    // for the GPX 1.1 form (a part follows its own file). Sets VervangenRTE,
    // VervangenTRK and RememRouteNaam. The road geometry is the one fetched
    // for the document (GPXTracks).
    QString Create_GPX_RTE(const TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam,
                           bool newFormat);
    void Create_GPX_RTE(GpxOut &out, const TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam,
                        bool newFormat);
    // The route name of the document and whether it is a part, as the
    // route element sets them, without building the element.
    void NameRoute(const TFormMaps &doc, const QString &Naam);
    // The document shows a route or track part of a stored GPX text.
    static bool IsPart(const TFormMaps &doc);

    // The waypoint elements of the point lines with their row-aligned notes
    // (missing notes count as empty); every element after the first starts
    // with CR LF and two blanks. Here and in the route element a line whose
    // coordinates are not valid (TGpxPoint) is left out.
    QString Create_GPX_WPT(const TListView &myListView, const TListView &descListView,
                           const GpxWriteOptions &options);
    void Create_GPX_WPT(GpxOut &out, const TListView &myListView, const TListView &descListView,
                        const GpxWriteOptions &options);

    // What the last route build found: the document is a route part or a
    // track part of a stored GPX text, and the route name it used.
    bool VervangenRTE = false;
    bool VervangenTRK = false;
    QString RememRouteNaam;

private:
    FormVexaState &FormVexa_;
};

// The point line's coordinates ("lon|lat|name|type|") in decimal degrees with
// five decimals, and its escaped name. valid only when both coordinate fields
// read as whole numbers within range (IsValidLatLon); the writers skip a line
// that is not, so no other text reaches an attribute.
struct TGpxPoint
{
    QString lat, lon, name;
    bool valid = false;
};
TGpxPoint GpxPointOfLine(const QString &line);

// The file name without its folder and a final ".gpx" (any letter case),
// escaped for XML: the route name of a written file.
QString GpxRouteName(const QString &Naam);

// A note as an element text: "<br>" becomes CR LF, then escaped for XML.
QString GpxNoteText(const QString &note);
