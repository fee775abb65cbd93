#pragma once
// The lists the program takes from the data server (and the catalogue sites),
// each read only up to a number of entries: a setting in section Options
// whose default a real list stays far below. Entries past the bound are left
// out as if the list ended there, so a list of a million lines costs no more
// than its first entries and, where an entry names an archive to fetch, no
// more downloads.

#include <QStringList>

enum class ServerList {
    Overlays,      // "M_VexaOVL.vxa": its lines, each naming an archive to fetch
    TipKinds,      // "Vexa_Tip.vxa": the tip kinds, one archive each
    Catalogue,     // a POI catalogue: the sets it offers
    LibraryRoutes, // the route library's list of the website's routes
    Videos,        // the index of the instruction videos
    DeviceNames,   // the Garmin device lists: their lines
};

struct ServerListBound
{
    const char *key; // in section Options
    int entries;     // the default
};
ServerListBound DefaultServerListBound(ServerList list);

// The setting; its default when it is missing or below 1.
int MaxServerListEntries(ServerList list);

// The first entries of a list, as many as its bound allows.
QStringList WithinServerListBound(QStringList entries, ServerList list);
// The first lines of a text, as many as the list's bound allows (without
// splitting the rest).
QString FirstLinesWithinServerListBound(const QString &text, ServerList list);
