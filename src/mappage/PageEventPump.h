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
// read in a fixed order; many events end the tick, so the rest waits for the
// next one. Events of point edits, favourites and the page's other requests
// go to Services::MapEvents.
void TimerReceiveDataTimer(FormVexaState &FormVexa, Services &services);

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
