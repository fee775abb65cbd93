#pragma once
// Garmin CSV POI files: one point of interest a line, with an icon bitmap of
// the same base name beside the file (".bmp").
//
// As written: UTF-8 with a byte-order mark, CR LF line ends, an empty first
// line, then one line a point:
//     4.50000,51.50000,"Shop"
//     4.50000,51.50000,"Shop ""Corner""","Phone: +0612-345"
// Coordinates in decimal degrees with five decimals; a double quote inside
// the name is doubled. The phone is what follows the first ">" of the point
// line's name field.
//
// As read: longitude, latitude (each may stand in double quotes), then the
// name, quoted or not; a quoted name may hold "," and line breaks (each
// becomes "/"). After the name an optional phone field: what follows the
// first "," (or, when the rest of the line holds ">", what follows the ">"),
// kept as its digits and "-". An empty name field names the point
// "WayPoint n", n its record number. Any record whose coordinates are no
// plain decimal numbers makes the whole file invalid (M21, nothing kept); a
// point off the earth (beyond 90 or 180 degrees) is left out by the reader,
// which goes on with the records after it. Fewer than 10 characters after
// the last line are ignored. A large file is read a piece at a time, its
// points' rows made as they are read.

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// Reader (arguments and result as FormatFrame.h says). Point lines
// "lon|lat|name>phone|0|" (">phone" only with a phone), display names
// without the phone; with a document window the icon beside the file.
bool ImportCSV(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);

// Writes the point lines of the list; true when the whole file was written.
// The document doc's icon is written beside it when its ".bmp" is missing or
// ForceImage (Save as) asks, and then a "_x2.bmp" beside it goes.
bool SaveCSV(FormatFrame &frame, TFormMaps *doc, const QString &Naam, bool ForceImage, const TListView &list);
