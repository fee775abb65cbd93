#pragma once
// The logic of a document window that needs no window: what its creation
// sets on the document, its first exchange with the map page ("newSize" until
// the page takes it, then "changeSizes"), the fallback that removes the wait
// panel, and the local notice page shown without an internet connection.

#include <QString>
#include <QStringList>

struct FormVexaState;
class TFormMaps;

// The document's part of the window's creation: the provider marks, the
// zoom bar and ruler, the map list (the data folder's "Vexa_ShowMap.vxa"),
// the emptied extras, the distance and wait texts and the wait panel shown.
void PrepareDocumentWindow(const FormVexaState &FormVexa, TFormMaps &form);

// "0 " and the distance unit of the settings (Options/MDisplayMiles 1:
// miles, any other value: kilometres, with the given default text).
QString ZeroDistanceText(const QString &kilometresDefault);

// The page's main document is available: the map size (Options/MapSize,
// default 2) that the first exchange writes; the browser zoom level is
// MapSize - 2.
int DocumentAvailableMapSize();
// The browser's zoom factor for a zoom level (each level 20 % larger).
double ZoomFactorForLevel(double level);

// One tick of the window's SizeTimer: writes the size into "newSize" of the
// active document's page and, when the page took it, "changeSizes" into
// "thisaction". True when done; false when the write must be repeated.
// A window that shows the notice page has no map page to size: done.
bool SizeTimerTick(FormVexaState &FormVexa, int mapSize);

// One tick of TimerPanelWait: false while an import or the busy dialog is
// showing (look again in 2 s); otherwise tells the active page that its wait
// is over, hides the document's wait panel and answers true.
bool TimerPanelWaitTick(FormVexaState &FormVexa, TFormMaps &form);
inline constexpr int kPanelWaitMs = 15000;
inline constexpr int kPanelWaitAgainMs = 2000;

// The maximum of the progress bar for a document of that many points.
int ProgressBarMaximum(int rows);

// Writes the data folder's "noserverfound.html" (UTF-8 with byte-order
// mark) and returns its path.
QString WriteNoServerPage();
// Its text.
QString NoServerPageText();
