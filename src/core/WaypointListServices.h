#pragma once
// What the foundation asks of the point-list editing: the kind of the current
// document and its point rows. The document windows register the real
// implementation; without one there is no current document.

#include <QString>
#include <QStringList>

class WaypointListServices
{
public:
    virtual ~WaypointListServices() = default;

    // A document window is current (CurrentFormMaps is set).
    virtual bool HasCurrentDocument() { return false; }

    // The current document window holds the waypoint part of a GPX file (the
    // Tag of its MemoGpxContent is 1).
    virtual bool CurrentDocumentHoldsGpxWaypoints() { return false; }

    // The point lines of the current document (rows of TFormMaps::ListView1):
    // longitude, latitude, name and type, each closed by "|".
    virtual QStringList CurrentPointLines() { return {}; }

    // Row `row` of the current document gets the point line (ListView1) and
    // the display name (ListView2); with toMainList also the main window's
    // visible point list gets the name.
    virtual void SetCurrentPoint(int /*row*/, const QString & /*line*/, const QString & /*name*/,
                                 bool /*toMainList*/)
    {
    }

    // The point lines as last loaded or saved (TFormMaps::ListViewOriginal).
    virtual QStringList CurrentOriginalPointLines() { return {}; }
    virtual void SetCurrentOriginalPointLine(int /*row*/, const QString & /*line*/) {}
};

void RegisterWaypointListServices(WaypointListServices *services); // nullptr unregisters
WaypointListServices &WaypointLists();

// Yes when the extension, trimmed and lower-cased, is a POI list's of the
// format table (".vxp", ".ov2", ".gpi" or ".csv", FileFormats.h), or is
// ".gpx" while the current document holds the waypoint part of a GPX file.
bool IsFileOfPOI(const QString &extension);
// The same for a document whose own GPX content is known: a ".gpx" file is
// a POI list when it holds waypoints.
bool IsFileOfPOI(const QString &extension, bool gpxHoldsWaypoints);
