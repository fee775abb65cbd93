#pragma once
// Itinerary files (".itn"): one point a line, "longitude|latitude|name|type|"
// with the coordinates in 1/100000 degree, perhaps closed by the author's
// name in double quotes; lines end in CR LF, the last one without. The same
// text, with the composite point types kept and two trailer lines (the
// options line and the read-only mark), is the itinerary entry of the own
// route file: the "own-file form".
//
// Encoding: UTF-8 with byte-order mark or Windows-1252. The itinerary read
// last decides how the next one is written (FormVexaState::myUTF8Formaat); a
// name that Windows-1252 cannot hold makes the next write UTF-8, and the File
// menu's "always ANSI" item (M_File_AlwaysAsANSI checked) makes plain
// itineraries Windows-1252 whatever was read.

#include <QList>
#include <QString>

struct FormVexaState;
class GpxImportUi;
class TFormMaps;
class TListView;

// The line has the shape of a point line: at least four "|" fields, the
// first, second and fourth of them integers other than 100000000.
bool IsValidItnFile(const QString &Regel);

// Reads an itinerary (VexaFile false) or the itinerary entry of an own route
// file (VexaFile true) and appends its points to L1 (point lines) and L2
// (display names). With a document window Form also its author, its options
// line and read-only mark (own-file form) and one empty note a point. A file
// that is empty, unreadable or does not begin with a point line is reported
// in an information box and gives false with the lists unchanged. In the
// own-file form with FormVexa.useVexaFileTrack 1 the points come from the
// file's track (FormVexa.myVexaTrack, VexaTrack.h) shown by ui (none: no
// windows); a track without points gives false without a message. The choice
// is cleared by every reading.
// A point off the earth is left out (PointOnEarth, PointsOnEarth.h); leftOut
// gets the places (from 0, among the file's point lines) of those left out,
// by which the own route file aligns its notes and sounds. A file all of
// whose points are left out is no itinerary.
bool ImportITN(FormVexaState &FormVexa, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form,
               bool VexaFile, GpxImportUi *ui = nullptr, QList<int> *leftOut = nullptr);

// Writes the points of the document doc to Naam (nothing of a null one but
// its author): as a plain itinerary (base point types only), or in the
// own-file form (prepareForVXR) without its trailer. NieuwBestand chooses
// the author rule (NaamVanAuteur). The file is replaced only by a complete
// new one; throws FileError when that failed. The form without doc writes
// the current document.
void SaveITN(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool NieuwBestand, bool prepareForVXR);
void SaveITN(FormVexaState &FormVexa, const QString &Naam, bool NieuwBestand, bool prepareForVXR);

// The author to write into a file of the document doc; empty for none (and
// for no document). Saving to a new file (NieuwBestand) with Options/AddName
// on gives an unnamed document this user's name as its author.
QString NaamVanAuteur(FormVexaState &FormVexa, TFormMaps *doc, bool NieuwBestand);
