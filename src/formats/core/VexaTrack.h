#pragma once
// The track of an own route file ("track.txt"): "<creator>author</creator>"
// and GPX track points, each with lat="…" and lon="…" (decimal degrees, the
// latitude first). When the user chooses it, the track takes the place of
// the file's own points, thinned to about one point a kilometre.

#include <QString>
#include <QStringList>

struct FormVexaState;
class GpxImportUi;

// The track's points as point lines "lon|lat|<S32 name>|0|", the last one a
// destination ("|2|"), in FormVexa.myNewTrackList (returned as well);
// DezeAuteur gets the author. thisTrack is consumed (lower-cased). The
// progress window counts the points; Cancel gives an empty list. A track
// longer than Options/MaxWayPointsG points (below 1: 250) is thinned to one
// point a kilometre, at least 5 and at most that maximum (the maximum itself
// with Ctrl held or when the track has no length), keeping its first and its
// last point. While the overlay-route dialog reads (CreatingFixedRoutes) no
// point goes and CreatingFixedTrack becomes 1.
QStringList ConvertVexaTrack(FormVexaState &FormVexa, GpxImportUi &ui, QString &thisTrack,
                             QString &DezeAuteur);
