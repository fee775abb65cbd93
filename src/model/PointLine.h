#pragma once
// The point line: every point of a document is one text of four fields, each
// closed by "|": longitude and latitude as integers in 1/100000 degree, the
// name (perhaps with its position number in front and ">" and a telephone
// number behind) and the composite type
//     base kind + 5 × skip + 100 × highway swap + 1000 × toll swap,
// base kinds 0 waypoint, 1 visited waypoint, 2 destination, 3 visited
// destination, 4 (shown as a waypoint). The flags belong to the leg that
// leaves the point.

#include <QString>

struct FormVexaState;
class TFormMaps;

// The first three fields of the line last given to GetWPTypeFromWP, empty
// when it was no point line. Every call overwrites all three.
extern QString myLonFromWP;
extern QString myLatFromWP;
extern QString myNameFromWP;

// The answer for a text that is no point line (fewer than four fields).
inline constexpr int NO_POINT_LINE = -1;

struct TPointLine
{
    QString Lon;  // field 1, as stored
    QString Lat;  // field 2, as stored
    QString Name; // field 3, as stored (number prefix and ">" part included)
    int Type = 0; // field 4 as a decimal integer; 0 when empty or not a number
};

// Reads a line; false (and *point untouched) when it has fewer than four
// fields. Fields after the fourth are ignored.
bool ReadPointLine(const QString &line, TPointLine *point);

// The composite type of the line, its first three fields kept in myLonFromWP,
// myLatFromWP and myNameFromWP. NO_POINT_LINE (and three empty globals) for a
// line of fewer than four fields.
int GetWPTypeFromWP(const QString &line);

// The line's base kind, which is also its list image; NO_POINT_LINE (no
// image) for a text that is no point line.
int GetBasicWayPointType(const QString &line);

// A composite type taken apart and put together again.
struct TWPType
{
    int base = 0;
    bool skip = false;
    bool highway = false; // avoid-highways choice swapped for the leg
    bool toll = false;    // avoid-toll-roads choice swapped for the leg
};
TWPType DecodeWPType(int type);
int EncodeWPType(const TWPType &type);
// The base kind of a composite type.
int BasicWayPointType(int type);
// The type without its choices of avoided roads (1100, 1000 or 100 off); the
// skip mark stays. Only the own route format keeps those choices.
int WithoutAvoidFlags(int type);

// A name as it may stand in the name field: a "|" would end the field early
// and shift the fields after it, so it becomes "_".
QString PointLineName(const QString &name);
// A line built from its parts: longitude, latitude, the name (through
// PointLineName) and the type, each closed by "|".
QString MakePointLine(const QString &lon, const QString &lat, const QString &name, int type);

// The display name of a name field: the part before the first ">".
QString DisplayNameOf(const QString &nameField);
// The telephone number of a POI's name field: the part after the first ">",
// empty when there is no ">".
QString PhoneOf(const QString &nameField);

// True when a line of the current document has a skip or swap flag (only the
// own route format keeps them); false without lines or document.
bool fileNeedsVexaFormat(const FormVexaState &FormVexa);

// Before the document is written into file in the format of ending (as
// NameCharactersOf takes it): when that format changes names, asks whether to
// write them so (AskBeforeNamesChange of NameCharacters.h). True to go on.
// sameLayout: the file is written in the layout the document was read in (Save,
// a copy); a Navigon route text of the older layout then holds Windows-1252
// names unfolded. Save as writes every type's own layout.
bool AskBeforeNamesChange(const FormVexaState &FormVexa, const TFormMaps &form, const QString &file,
                          const QString &ending, bool sameLayout = true);

// The ending of the document's file, with its dot, in the case it was
// opened with (its identity's).
QString TabExtName(const TFormMaps &form);
// True when the document's tab holds a POI list (IsFileOfPOI of its
// extension, WaypointListServices.h).
bool IsDocumentOfPOI(const TFormMaps &form);

// Marks the document, and the main window, as modified.
void SetModified(FormVexaState &FormVexa, const TFormMaps &form);

// Forgets the road geometry of the current document (its route track and the
// elevations along it) once a change has made it stale, so it is fetched
// again: the current copy and, for a document given, the copy its tab keeps,
// which a switch of tabs would otherwise bring back. Without a document only
// the current copy goes.
void ForgetRoadGeometry(FormVexaState &FormVexa, const TFormMaps *form);

// The tab caption of a GPX part: a name ending in ".gpx" is cut to its bare
// file name; for a route or track part of the current document the part's
// name follows in parentheses.
QString Tab_GPX_Titel(const FormVexaState &FormVexa, const QString &name);
