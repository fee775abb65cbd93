#pragma once
// Undo and redo of the current document. Before a change the changing code
// takes a snapshot of the whole document (MaakUndoPunt); DoUndo and DoRedo put
// an earlier or later snapshot back and let the map follow. Each tab keeps
// its own snapshots (TTabEntries::myUndoActions, copied to UndoAction for the
// active tab): at most kUndoSnapshots ordinary ones, the oldest dropped first.
// The snapshots an undo records of the state it leaves (UNDO_ITSELF) are not
// counted until the next ordinary one.
//
// Snapshots share the lists that did not change with the snapshots before
// them (Qt's implicit sharing), so undoing and redoing back and forth keeps
// one copy of each state's lists.

#include "UndoActions.h"

#include <QString>

struct FormVexaState;
class Services;
class TFormMaps;
struct TMapView;

// Records the current document's state before a change (the action is
// UNDO_ADD, UNDO_RENAME, UNDO_DELETE or UNDO_KIND). Waits first for a route
// calculation of the page to end. False, with nothing recorded, without a
// current document or when another document is current after the wait (the
// user showed another tab meanwhile): the change must then not be made.
bool MaakUndoPunt(FormVexaState &FormVexa, Services &services, int action);
// Restores the previous state of the current document; nothing when there is
// none, or when another document became current during the wait for the
// page's calculation.
void DoUndo(FormVexaState &FormVexa, Services &services);
// Restores the state the last undo left; nothing when there is none (or, as
// for undo, when the current document changed during the wait).
void DoRedo(FormVexaState &FormVexa, Services &services);

// --- The parts of the above, apart from the page.

// The snapshot of the document in the state's visible point list and the
// document window, with the map view given. Lists equal to those of one of
// the newest snapshots of `earlier` share that snapshot's data.
TUndoData TakeUndoData(const FormVexaState &FormVexa, const TFormMaps &form, int action, const TMapView &view,
                       const TUndoActions &earlier);
// Puts the snapshot back into the document and the visible point list, sets
// the kind-dependent controls and hands the snapshot's map view to the next
// repaint.
void RestoreUndoData(FormVexaState &FormVexa, TFormMaps &form, const TUndoData &snapshot);
// The controls of the main window and the document window that follow the
// document's kind (route or POI list, by its extension).
void ShowKindControls(FormVexaState &FormVexa, TFormMaps &form, const QString &extension);
