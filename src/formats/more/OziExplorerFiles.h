#pragma once
// OziExplorer text files: routes (".rte"), routes of the handheld edition
// (".rt2"), tracks (".plt") and waypoints (".wpt"), read through the frame
// of the further formats (FormatFrame.h); routes and handheld routes are
// written too. Coordinates are decimal degrees on WGS 84 (the datum line is
// not read); files are Windows-1252 text with CR LF line ends, names with
// other characters written as NameCharacters.h replaces them.
//
// Route file, as written and read:
//     OziExplorer Route File Version 1.0
//     WGS 84
//     Reserved 1
//     Reserved 2
//     R,0,<ROUTE NAME>,,
//     W,0,<n>,<n>,<name>,<lat>,<lon>,,0,1,3,0,65535,,0,0     (one a point, n from 1)
// The route name is the file's name without folder and ending, upper-cased.
// A name may hold ",": it runs to the eleventh "," counted from the end of
// what follows the first four fields (to the first "," when there are fewer).
//
// Handheld route file:
//     H1,OziExplorer CE Route2 File Version 1.0
//     H2,WGS 84
//     H3,<ROUTE NAME>,,65535
//     W,<name>,<lat>,<lon>,<type>                            (type 0 or 1)
// The name runs to the third "," from the end of the line; the type field is
// read back as it stands.
//
// Track file: six header lines, the first holding "OziExplorer Track Point
// File"; then one point a line: latitude, longitude, further fields, and the
// date and time as text, which name the point.
//
// Waypoint file: four header lines, the first holding "OziExplorer Waypoint
// File"; then one waypoint a line: 1 number, 2 name, 3 latitude, 4 longitude,
// 11 description; the point is named "name; description".

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// Readers (arguments and result as FormatFrame.h says). Routes, handheld
// routes and tracks are read a piece of the file's text at a time
// (FileTextPieces), waypoints a piece of its lines at a time.
// A route; false without a message for a file that is no OziExplorer route
// (the dispatch then tries the Navigon reader) and after Cancel. The last
// point becomes a destination.
bool ImportOZI(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);
// A handheld route; M21 without "H1,OziExplorer". Each point keeps its type.
bool ImportOZI_CE(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                  TFormMaps *FormIndex);
// A track; M21 without its file kind. The last point becomes a destination.
bool ImportOZI_PLT(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                   TFormMaps *FormIndex);
// A waypoint file (the caller tested IsOziWaypointText). Empty lines and
// lines of fewer than four fields are no points.
bool ImportOZI_WPT(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                   TFormMaps *FormIndex);
// True when the text is an OziExplorer waypoint file.
bool IsOziWaypointText(const QString &text);

// Writers of the document doc (none without one): true when the whole file was written.
bool SaveOZI(const FormatFrame &frame, const TFormMaps *doc, const QString &Naam);
// Destinations, visited destinations and kind 4 are written as waypoints (0),
// visited waypoints as 1; the document keeps its own types.
bool SaveOZI_CE(const FormatFrame &frame, const TFormMaps *doc, const QString &Naam);
