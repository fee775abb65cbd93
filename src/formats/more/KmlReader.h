#pragma once
// Reading KML and KMZ files into the two row-aligned lists of a reader
// (FormatFrame.h): every placemark as one point, or the points of a track
// thinned to a limit.
//
// A KML file is searched as text, never parsed as XML, so nothing in it can
// make the reader expand entities or fetch anything:
//   - it must hold "<?xml version=" within its first 10 characters (M21);
//   - it must hold "<placemark" and "<coordinates" (any case); a file with
//     neither but with a "<link" and "<href>" is a web-map link (result 2,
//     its whole text left in OnthoudInhoud for GetWayPointsFromLink), any
//     other gets M22;
//   - points: one a placemark, the first coordinate of its point (or of its
//     line or polygon), named by its "<name>" (exactly these letters, a
//     CDATA name taken from inside), "WayPoint" without one; the placemark
//     named "Path" (the route line of the program's own KML) is no point;
//   - track points: the "<gx:coord>" elements of the tracks (limit 1000), or
//     else the line strings (limit Options/MaxWayPointsG, below 1: 250),
//     thinned to the limit unless an overlay route is being made
//     (CreatingFixedRoutes), which keeps every point and sets
//     CreatingFixedTrack.
// A file offering track points asks which kind to read (the import choice in
// layout 5) unless Options/OpenRouteTypeFromFile says (2 points, 3 track
// points) and Ctrl is not held. The last point becomes a destination.

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// 1 read; 0 refused (after its message), nothing chosen, cancelled or no KML
// in the archive; 2 the file holds only a web-map link.
int ImportKML(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);
// The first KML inside the archive, unpacked into PadDocCaption + "tmp_tmp/"
// for the reading and removed afterwards.
int ImportKMZ(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);

// Writes the first entry of the archive whose name ends in ".kml" (any case)
// into ZipTo (a folder ending in "/") under its bare name and answers that
// name: an entry at the archive's top level as it is stored, one inside a
// folder as UTF-8 text with a byte-order mark. A missing file, a damaged
// archive, one without a KML entry, and an entry whose name climbs out
// ("..", an absolute name) or that is a link give M22 and the empty text; an
// entry larger than MaxKmzKmlBytes (Options/MaxKmzKmlMB) gives the message
// of a file too large to open, with its size and the bound.
QString ExtractFromZip(const QString &ZipFile, const QString &ZipTo);

// Thins the rows of both lists from row `first` on to at most `limit` rows:
// the rows kept are spread evenly from the first one, and the last row read
// goes (the reader's last-point rule makes the new last row a destination).
// 251 rows with the limit 250 keep 250; 3000 with the limit 1000 keep every
// third row from the first.
void ThinKmlTrack(TListView &L1, TListView &L2, int first, int limit);
