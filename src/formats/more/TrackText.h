#pragma once
// The track text: the road geometry of a document as one text, points
// "(lat,lon)" in decimal degrees joined by "," (the map page writes a blank
// after the inner comma); "_" in place of a joining "," starts a further leg.
// The empty text means no track.

#include <QString>

// The track points of the track text: as GPX track points (GoogleTracks
// false), each after a CR LF on a line of its own with elevation 0.000000 and
// the current UTC time, or as the coordinates of a KML line string
// ("lon,lat,0 " a point). Coordinates are written with exactly five
// decimals. Repeated points are written once; a track of more than 9,999
// points is sampled evenly down to at most 10,000 (the first and the last
// point always kept). A pair that is not two decimal coordinates within
// range is left out, so nothing of the text but numbers reaches the file.
QString ConvertTracks(const QString &GPXTracks, bool GoogleTracks);
