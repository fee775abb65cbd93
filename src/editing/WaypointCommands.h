#pragma once
// The Waypoint menu and the buttons beside the visible point list, as plain
// logic over the main-window state: remove, move up and down, make first,
// reverse, the leg toggles, close pop-up and select all. The commands change
// the document's row-aligned lists through the row primitives, take their
// undo snapshot, mark the document changed and then tell the map page what
// changed (one "thisaction" command or a repaint). Page writes are
// fire-and-forget: a failed one leaves the page out of step until the next
// repaint.

#include <QtGlobal>

struct FormVexaState;
class TFormMaps;
class Services;

// --- Steps shared by the commands that edit the point list
// (The number prefixes come off around an edit through NumberingScope.)
// Marks the document and the main window changed and drops the texts derived
// from the points (tracks and elevation texts, also the tab's copies).
void MarkPointsChanged(FormVexaState &FormVexa, TFormMaps &form);
// Repaints the document's page (mode 2, with its calculate flag).
void RepaintPoints(Services &services, TFormMaps &form);
// The route-size check: a route too large for its format gets the action
// for a too large file.
void CheckRouteSize(Services &services);

// --- Commands
// Removes the selected points. With ConfirmDelete 1 the user confirms first.
// fromHousekeeping: the housekeeping timer empties the list; no snapshot is
// taken. A new last point that is a (visited) waypoint becomes a (visited)
// destination, its skip kept and its swaps dropped. One row: "delete_" +
// its old index; several: a repaint. Returns whether anything was removed.
// ask false: no question whatever ConfirmDelete says (cut).
bool RemoveSelectedPoints(FormVexaState &FormVexa, Services &services, bool fromHousekeeping,
                          bool ask = true);

// How long the move lock waits for the page's "moveInListDone" before it
// frees itself.
inline constexpr qint64 kMoveLockTimeoutMs = 3000;
// Moves every selected point one row down (or up); a block of selected rows
// moves together. Nothing happens while the move lock is held (younger than
// kMoveLockTimeoutMs at nowMs, a monotonic clock in ms) or when the last
// (first) row is selected. One row: "move_" + from + "_" + to, and the lock
// stays until the page reports "moveInListDone"; several: a repaint, and the
// lock is freed at once, since a repaint brings no such report.
bool MoveSelectedPoints(FormVexaState &FormVexa, Services &services, bool down, qint64 nowMs);
bool MoveSelectedPoints(FormVexaState &FormVexa, Services &services, bool down);
// The page's "moveInListDone": frees the move lock.
void ReleaseMoveLock(FormVexaState &FormVexa);

// The selected point becomes the start of the route; the rows before it go
// to the end, the old row before it becomes the destination. Every re-added
// row's icon follows its line's type. Asks first (Q27).
bool MakeFirstPoint(FormVexaState &FormVexa, Services &services);
// The same without the question, for row k.
void RotatePointsToFirst(FormVexaState &FormVexa, Services &services, int k);

// Reverses the route (asks first; a POI list is reversed without a
// question). The skip and swap flags of each leg move to the point that
// starts that leg in the new direction; notes and sounds stay with their
// points.
bool ReverseRoute(FormVexaState &FormVexa, Services &services);
// The same without the questions (at least two rows).
void ReversePoints(FormVexaState &FormVexa, Services &services);

// Leg toggles of the selected point (exactly one selected row): kind 1 skip,
// 2 avoid highways, 3 avoid toll roads. Takes the snapshot, rewrites the
// line, sends "skipWaypoint_", "swapHW_" or "swapTR_" + row + "_" + the new
// type and marks the document modified. False when nothing changed.
bool SwapAndSkip(FormVexaState &FormVexa, Services &services, int kind);
// A toggle button: SwapAndSkip, then the per-point controls.
void ToggleLegFlag(FormVexaState &FormVexa, Services &services, int kind);

// Closes the marker pop-up of the current page ("CloseInfoWindow").
void ClosePopUp(FormVexaState &FormVexa, Services &services);
// Selects every row of the point list; the selection handler runs once, for
// the first row.
bool SelectAllPoints(FormVexaState &FormVexa, Services &services);
// Gives the document one empty sound row per point when it carries no
// sounds yet (from then on it does).
void PrepareSounds(FormVexaState &FormVexa);
// Search on the map: with a document whose map search button is enabled,
// brings the map search window to the front, or opens it. False when the
// document has no map search.
bool SearchOnMap(FormVexaState &FormVexa, Services &services);
