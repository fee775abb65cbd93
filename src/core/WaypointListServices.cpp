/*
 * Reaches the point-list editing through one shared slot, and decides by extension whether a file
 * is a POI list, with GPX content as the only other input.
 */
#include "WaypointListServices.h"

#include "FileFormats.h"
#include "ServiceSlot.h"

void RegisterWaypointListServices(WaypointListServices *services)
{
    SlotOf<WaypointListServices>().set(services);
}

WaypointListServices &WaypointLists()
{
    return SlotOf<WaypointListServices>().get();
}

bool IsFileOfPOI(const QString &extension, bool gpxHoldsWaypoints)
{
    const QString ext = extension.trimmed().toLower();
    if (const FileFormat *format = FileFormatOf(ext); format && format->poi)
        return true;
    return ext == u".gpx" && gpxHoldsWaypoints;
}

bool IsFileOfPOI(const QString &extension)
{
    // The && keeps the current document from being asked unless the extension is ".gpx".
    return IsFileOfPOI(extension, extension.trimmed().toLower() == u".gpx" &&
                                      WaypointLists().CurrentDocumentHoldsGpxWaypoints());
}
