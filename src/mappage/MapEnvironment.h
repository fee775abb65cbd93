#pragma once
// Small routines that keep the main window and the document window in step
// with the current document's map page: the commands of preview and read-only
// documents, the wait for a route calculation, the guard on reading pages,
// large files skipping calculation, miles or kilometres, the stored map
// position, the zoom bar in both directions, the scale ruler, Google layers in
// the OpenStreetMap provider and the map preview of the Preferences.
//
// The current page is the page of the current document (CurrentFormMaps).

#include "StateControls.h"

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class TFormMaps;
class ChromiumBrowser;

// Switches the commands that change or save the current document: on for a
// normal document, off for a preview, off with keepSaving for a read-only one
// (it can still be saved, sent and copied to a device).
void EnableMapEnvironment(FormVexaState &FormVexa, Services &services, bool on, bool keepSaving);

// Returns once the current page reports no running calculation ("calcmessage"
// 0, empty or no answer), with the polling timers paused meanwhile; at the
// latest after kCalculationWaitMs. Returns at once without a current document.
void BerekenenMoetKlaarZijn(const FormVexaState &FormVexa);
inline constexpr int kCalculationWaitMs = 5 * 60 * 1000;

// True when a document is current and not closing: pages may be read.
bool AllowedToReadMapContent(const FormVexaState &FormVexa);

// True when the document is too large to calculate on a Google map (more than
// 250 points while Options/CalcOnlySmallFiles is on).
bool SkipCalculation(const FormVexaState &FormVexa, const TFormMaps *form);

// Whether the current document shows miles and feet: an own route file by its
// per-file options line, any other by Options/MDisplayMiles.
bool UseMilesAndFeet(FormVexaState &FormVexa);

// Stores the current page's centre and zoom as Map/LastLat, Map/LastLng and
// Map/LastZoom; nothing without a current document.
void SaveMapLocation(const FormVexaState &FormVexa);

// The user moved the zoom slider to p: clamps it to the track, shows the
// percentage and tells the current page the slider's offset.
void ZoomAfrondenVanuitProgramma(const FormVexaState &FormVexa, int p, StateControl &LabelZFactor,
                                 StateControl &ImageSlider, const StateControl &LabelZoom,
                                 StateControl &LabelPercentage);
// The page zoomed to offset d: moves the slider only (nothing goes back to
// the page).
void ZoomAfrondenVanuitJavaScript(int d, StateControl &LabelZFactor, StateControl &ImageSlider,
                                  const StateControl &LabelZoom, StateControl &LabelPercentage);

// Shows the page's scale ruler ("zoom,distance,pixels") on the current
// document window, or hides it at zoom 2 and below.
void RulerInstellen(FormVexaState &FormVexa, const QString &text);

// A map line of a Google layer inside the OpenStreetMap provider ("OSM
// Google…") in the user's map language and layers; other lines unchanged.
QString Google_In_OSM(const QString &line);

// The map preview of the Preferences: its map list (one map a line: name,
// first tile template, maximum zoom, second template, each closed by "|"),
// the chosen map, the preview button (Tag 0 until the preview was first
// shown) and the two preview pages (tile map, Google map).
class FieldPage;

struct TMapPreview
{
    QStringList MapList;
    QString MapName;
    StateControl PreviewButton;
    ChromiumBrowser *Chromium1 = nullptr;
    ChromiumBrowser *Chromium2 = nullptr;
};
// Shows the chosen map in both previews.
void MyMapPreview(const FormVexaState &FormVexa, TMapPreview &preview);
// The same on the Preferences' own preview pages (field pages); shownBefore
// as the preview button's Tag.
void MyMapPreview(const FormVexaState &FormVexa, const QStringList &mapList, const QString &mapName,
                  bool shownBefore, FieldPage *osmPage, FieldPage *googlePage);
