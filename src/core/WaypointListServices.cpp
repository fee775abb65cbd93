#include "WaypointListServices.h"

#include "ServiceSlot.h"

void RegisterWaypointListServices(WaypointListServices *services)
{
    SlotOf<WaypointListServices>().set(services);
}

WaypointListServices &WaypointLists()
{
    return SlotOf<WaypointListServices>().get();
}

bool IsFileOfPOI(const QString &extension)
{
    const QString ext = extension.trimmed().toLower();
    if (ext == u".vxp" || ext == u".ov2" || ext == u".gpi" || ext == u".csv")
        return true;
    return ext == u".gpx" && WaypointLists().CurrentDocumentHoldsGpxWaypoints();
}
