#pragma once
// The icon of the current POI list: a bitmap the user chooses (or the Garmin
// sound dialog chose) becomes the icon of the map page, the visible list and
// the POI file writers. Refused bitmaps change nothing.

#include <QString>

struct FormVexaState;
class Services;

// The largest icon a TomTom or own POI list takes, in pixels each way.
inline constexpr int kPoiIconMaxSide = 44;

// The command: fromMenu asks for the bitmap (with the Garmin hint first for a
// ".gpi" list), otherwise FormVexa.NaamOnthouden names it.
void M_Waypoint_ImageClick(FormVexaState &FormVexa, Services &services, bool fromMenu);

// Makes the bitmap file the current document's icon; false, with a message
// and nothing changed, when it is refused or a file cannot be written.
bool SetPoiIcon(FormVexaState &FormVexa, Services &services, const QString &bitmapFile);
