#pragma once
// The map view a page reports in its field "latlonzoom": five leading
// characters, the centre in parentheses ("(lat, lon)"), a "_" and the zoom
// followed by one closing character. Undo snapshots, the repaint and the
// re-application of changed preferences all take the reply apart here.

#include <QString>

struct TMapView
{
    QString lat, lon, zoom;
};

// Takes the reply apart: the first five characters are dropped; the zoom is
// the text after the first "_" less its last character; the text before it,
// less its first and last character, is split at its first "," into the
// trimmed latitude and longitude. A reply without "_" or without "," gives
// three empty parts. False (and an empty view) for an empty reply.
bool ParseLatLonZoom(const QString &reply, TMapView *view);
