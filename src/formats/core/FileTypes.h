#pragma once
// The file endings the program opens in a tab, and how an ending is taken
// from a name.

#include <QString>

// The ending of a file name as the program tells file types apart: the last
// four characters, lower-cased, except for the two longer endings
// ".freshroute" and ".tar.gz".
QString OpenableEnding(const QString &Naam);

// True when the ending is one of the 21 that the program opens: ".vxr",
// ".vxp", ".itn", ".ov2", ".gpi", ".csv", ".kml", ".kmz", ".gpx", ".trk",
// ".wpt", ".rte", ".rt2", ".plt", ".gdb", ".mps", ".bcr", ".freshroute",
// ".tar.gz", ".xml" and ".trp".
bool GeldigBestandsType(const QString &Naam);

// True for the endings whose files become a new, unnamed document instead of
// keeping their name (".trk", ".wpt", ".plt", ".gdb", ".mps", ".bcr").
bool IsImportedType(const QString &ending);

// The check before any reader takes a user's or a device's file: it exists,
// is an ordinary file (a FIFO would hold the reading up for ever), is no
// larger than MaxOpenFileBytes (TextFiles.h) and ends where its size says (a
// system file such as /proc/self/pagemap claims no size and reads without
// end). False when it is not, the reason shown in the box File > Open shows.
bool CheckReadableFile(const QString &path);
