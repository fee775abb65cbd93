#pragma once
// The page event pump: every 500 ms the main window reads the event fields of
// the current document's page and acts on what the page reported.

#include <QString>

struct FormVexaState;
class Services;
class TFormMaps;

// One tick. Does nothing while a busy dialog is up, a file is being imported
// or the previous tick still runs (the pump timer's Tag is 1), and reads only
// the page of the current document once that page is verified. The fields are
// read in a fixed order, a table of one handler per field; many events end
// the tick, so the rest waits for the next one. Events of point edits, favourites and the page's other requests
// go to Services::MapEvents.
//
// A tick leaves the page alone while it would find nothing new: the page has
// not said that it changed a value since the last tick that read every
// field, the Ctrl key is as that tick wrote it, and no work of the program
// (a restart of backed-up documents, the check for a backup, a repaint of
// the other routes, an elevation profile, a job whose Escape key is watched,
// the new-tip mode) waits for a tick.
void TimerReceiveDataTimer(FormVexaState &FormVexa, Services &services);

// The page of a document window reported "mapLoaded" or "panelWait" on its
// own: what a tick does for that field (the hand-over; the loading cover
// goes) runs now instead of on the next tick, where a tick could run now
// and for the current document only. Whatever it leaves, the next tick
// finds and does, and what it did the tick finds done. False when the report could not be
// answered now (a tick, busy dialog, import or nested wait runs, the window
// is disabled, or a file being opened hands its page over itself): the
// caller may try again shortly.
bool PageReported(FormVexaState &FormVexa, Services &services, TFormMaps *form, const QString &field);

// What a value of the page's "savedata" field is: dropped (no closing "|"),
// the whole list ("0|7|"), one of the command records ("0|" and 19, 24, 16, 6,
// 8, 23, 22 or 20), or a point edit or favourite record.
enum class SaveDataKind { Dropped, WholeList, Command, Edit };
SaveDataKind ClassifySaveData(const QString &value);

// A calculation-state record of the page ("0|20|" …) applied to the
// document's result buttons, travel-mode image and calculation mark;
// fromButtonsField: it came from "myButtonsField", which has a few codes of
// its own.
void ApplyCalculationState(const FormVexaState &FormVexa, TFormMaps &form, const QString &record,
                           bool fromButtonsField);

// The text a permanent or other route's coordinates ("LatLng(52.1, 5.2),
// LatLng(52.3, 5.4)") become for the page's "myFixedRoute2": "52.1,5.2|52.3,5.4".
QString FixedRouteCoordinates(const QString &coordinates);

// A video route's preview in the route library: the library opens on its
// page of routes with video, at the route of that name (without "[VR] ").
// The page's "gotoVideoRoutes" and the route menu's video command end here.
void ShowVideoRouteInLibrary(Services &services, const QString &name);
