#pragma once
// Expanding a route along its computed course: a shaping point at every
// vertex of each leg's track, then the reduce command thins the list to the
// number of points the user allows.

#include "ExpandProgress.h"

#include <QString>

struct FormVexaState;
class Services;

enum class ExpandResult {
    Expanded,            // the lists were rebuilt and the reduce ran
    CancelledReading,    // Cancel while the legs were read: nothing changed
    CancelledRebuilding, // Cancel while the lists were rebuilt: lists restored
    NoDocument,          // no document or no points
};

// The track text: one piece per leg of the route, each closed by "_", a piece
// being the leg's points "(lat, lon)" joined by ",", its first point the
// leg's start. The current document gets a shaping point (type 0, named
// "*****") at every vertex after each leg's start, except a vertex on the
// position of the next point (a leg's track ends there), then
// MyMaxWayPoints := maxPoints and the File menu's reduce runs with
// M_File_Expand as sender.
//
// A track with fewer legs than point pairs keeps every point after the last
// leg; with more legs the extra legs are ignored. The sound list, when the
// document carries sounds, stays row-aligned (shaping points get none).
ExpandResult ExpandWaypoints(FormVexaState &FormVexa, Services &services, const QString &tracks,
                             int maxPoints, ExpandProgress &progress);

// The same with the busy window: its phase bar, row bar and Cancel.
void ExpandWaypointsWithBusyWindow(FormVexaState &FormVexa, Services &services, const QString &tracks,
                                   int maxPoints);
