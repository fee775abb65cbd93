#pragma once
// The track text of a KML text: whether it holds a track at all, and the
// line strings of its placemarks as a track text ("(lat,lon)" points joined
// by ","). Both search the text; no XML parser reads it, so a text from
// outside (the clipboard, a file) cannot make them expand entities or fetch
// anything.

#include <QString>
#include <QStringList>

// True when a placemark ("<placemark>" exactly, without attributes) holds a
// "<linestring>", or a "<gx:track>" is followed by a "<gx:coord>"; any case.
bool CheckForTracks(const QString &kml);
// The same for the text as UTF-8 bytes.
bool CheckForTracksUtf8(QByteArrayView kml);

// The coordinates of the first line string of every placemark (a placemark
// tag with attributes counts) as a track text, in text order: each tuple
// "lon,lat[,alt]" becomes "(lat,lon)"; the empty text when there is none.
QString GPXTracksVanKML(const QString &kml);

// The points of a track text one by one, each "lat,lon" as it stood (the
// separators "," and "_" between points both count).
QStringList TrackTextPoints(const QString &trackText);
