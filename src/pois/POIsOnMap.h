#pragma once
// POI files shown on every map: a POI file (".vxp", ".ov2", ".gpi") is copied
// with a 22 by 22 icon into the data folder and its points written as a POI
// overlay that every map page's data takes in (OverlayFiles.h holds the
// layout: "DPPois/<name>/", "DPPois/<name>.txt", "DPPois.vxa"). The POI files
// of a tourist-information set go the same way under "DPPois/TIM/".
//
// A file is read into a new folder beside the old copy, which replaces the
// old one only when the file could be read: a source that became unreadable
// leaves the copy that the maps show as it was.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// The icon side a POI overlay's icon has.
inline constexpr int kPoiOverlayIconSize = 22;

// Reads poiFile for the maps (ReadMyPOIS). names and points receive the
// display names and point lines read (either may be nullptr). With addToList
// (and not touristInformation) the name joins "DPPois.vxa". Returns the
// overlay name, empty when the file could not be read; then nothing changed
// in the data folder. On success the main window's lblOptionsChanged and
// lblOverlaysChanged get Tag 1.
QString ReadPoiFileForMaps(FormVexaState &state, Services &services, const QString &poiFile,
                           QStringList *names, QStringList *points, bool addToList, bool touristInformation);

// Takes a listed POI file off the maps: its point list, its folder with the
// copy and icons, its line in "DPPois.vxa" (the file deleted when no line is
// left) and its settings section "POIsOnMap\<name>".
void RemovePoiFileFromMaps(const QString &name);

// The source a listed POI file was copied from (settings "POIsOnMap\<name>",
// key <name>), and storing it.
QString PoiFileSource(const QString &name);
void SetPoiFileSource(const QString &name, const QString &path);
