#pragma once
// PCX5 text files: waypoint files (".wpt") and track files (".trk"), read
// through the frame of the further formats (FormatFrame.h). There is no
// writer. A ".wpt" file may also be an OziExplorer waypoint file or a
// "#tms-marker" point list; ImportPCX hands those to their readers.
//
// PCX5 file, as read:
//     H  SOFTWARE NAME & VERSION                   (within the first 10 characters)
//     ...                                          (datum, units: ignored)
//     H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION
//     W  001    N38.8761158 W077.0343018 01-JAN-99 00:00:00 -9999 WASHINGTON
// Track files have "H  LATITUDE ..." as their column line and "T" records.
// Each value starts in the column where its title starts; a coordinate runs
// to the next blank (a hemisphere letter, then decimal degrees); the
// description is the 41 characters from its column, trimmed. The ending
// chooses the records: "W  " lines for ".wpt", "T  " lines for ".trk".
//
// The same file as GPS utilities write it, read too: the column line is an
// "F" line and every line's values are separated by tabs; the coordinates
// may be in degrees and minutes, or degrees, minutes and seconds:
//     F	ID----	Latitude    	Longitude    	T	O 	Comment
//     W	GCEBB  	N35°58.3220'	W087°08.0820'	I	E 	Mountain Bike Heaven
// A point is named by its comment, else by its identifier.
//
// "#tms-marker" point list, as read: the marker within the first 4
// characters; a data line begins with a digit, or with "-" or "+" and a
// digit, and holds "lon,lat,name" in decimal degrees, the name running to the
// end of the line ("," included). Other lines are ignored.

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// A PCX5 file; M21 without its header line, M22 without records or without
// the longitude or latitude column. Unnamed points get the default name; the
// last point becomes a destination. An OziExplorer waypoint file and a
// "#tms-marker" list are read by their own readers.
bool ImportPCX(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);

// A "#tms-marker" point list. A data line without its two "," gives no point;
// when such lines leave no point at all, M22 and false. The last point becomes
// a destination.
bool SpecialPCX(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);
