#pragma once
// The binary databases of Garmin's desktop planners, read only: ".gdb"
// (signature "MsRcf" or "MsRce") and ".mps" ("MsRcd"). The reader does not
// decode them completely: it walks their records and finds the fields it
// needs by fixed skips, with fall-back positions where the versions differ.
//
// Layout (integers little-endian):
//   signature   five letters and a zero byte;
//   records     int32 length L, one type byte, L bytes of data;
//   the first record gives the version: its type byte and its data up to the
//   first zero byte, lower-cased ("dk" 1, "dl" 2, "dm" 3); the second record
//   is skipped, and in a ".gdb" the zero-terminated text after it too. Data
//   records follow: "W" waypoint, "R" route, "T" track (any case).
//
//   waypoint    name\0, 4 bytes, text\0, 22 bytes, latitude, longitude
//   route       name\0, the point count 20, 28 or 36 bytes after the name's
//               zero byte (the first of these in 1..10,000), then the points
//   route point name\0, 4 bytes, text\0, 41 bytes, int32 link count N, N link
//               points of 9 bytes (latitude, longitude, one byte) and one
//               byte, 18 bytes; then a run of FF bytes that ends the point,
//               and in version 3 the zero bytes after it. The first link
//               point is the point's position; a point without link points
//               (a route's last) lies at the last link point before it
//   track       name\0, 5 bytes, int32 count, the points
//   track point latitude, longitude, then flag bytes: at the stride base
//               (17, or 9 when 17 runs out of data) a flag that adds 4 bytes,
//               then two flags that add 8 bytes each
// Coordinates in units of 180 / 2,147,483,000 degree. Names are UTF-8 in a
// ".gdb" (Windows-1252 where they are no UTF-8, as older versions may write
// them), Windows-1252 in an ".mps"; a "|" in a name becomes "_".
//
// Every length, count and skip is checked against the bytes read: a record
// that does not fit ends the walk, a route point that does not fit ends its
// route, a track that runs out is read again with the shorter stride.

#include <QByteArrayView>
#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// Files larger than this are refused (M21).
constexpr qint64 kGarminDatabaseLimit = qint64(256) << 20;

// Whether a record of the type ("w", "r" or "t") follows, walking the
// records from the byte offset `from` (of the first data record) until one
// is found, a record does not fit or the content ends: 1 or 0.
int CheckGDBforFavorites(QByteArrayView content, qsizetype from);
int CheckGDBforRoutes(QByteArrayView content, qsizetype from);
int CheckGDBforTracks(QByteArrayView content, qsizetype from);

// Reads the database into point lines and display names (FormatFrame.h).
// The file-opening dispatch passes mainWaypointsOnly false and an empty kind
// and name: the file's kinds are found, the user chooses one (unless only
// one is present or Options/OpenRouteTypeFromFile chooses, Ctrl setting it
// aside), routes and tracks are offered by name in a list window, and the
// waypoints come in the order the routes reference them. More waypoints
// than Options/MaxWayPointsG (a route's count included) ask whether to keep
// only the main ones: a yes reads the file again without the waypoints
// named by a positive whole number. The last point becomes a destination.
// False after a message (M21, M22), a cancel or when nothing was chosen;
// a cancel keeps what was read.
bool ImportGarmin(FormatFrame &frame, const QString &Naam, bool mainWaypointsOnly, const QString &kind,
                  const QString &selectedName, TListView &L1, TListView &L2, TFormMaps *FormIndex);
