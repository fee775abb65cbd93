#pragma once
// The TomTom HOME commands of the navigator menu: the current route or POI
// list written as an itinerary or POI file and packed as a HOME package
// (HomePackageFiles.h); and the start of HOME, asking it to import when a
// package was added since its last start.

#include "HomePackageFiles.h"

#include <QString>

class FormVexaState;
class Services;

// The name the document is staged under: for a POI list the document's file
// name with ".ov2"; for a route its file name with the extension replaced by
// ".itn" unless it already ends in ".itn" (any case). An unnamed document
// (empty documentPath) takes its tab caption, made safe as a file name.
// documentPath is the path without its extension, extension the document's
// extension with its dot.
QString HomeStagedName(bool poi, const QString &documentPath, const QString &extension,
                       const QString &tabCaption);

// "Copy to TomTom HOME": builds and places the package of the current
// document; the outcome is shown.
void M_TomTom_CopyHOMEClick(FormVexaState &state, Services &services);

// "Run TomTom HOME": starts HOME, with "-i" when a package was added since
// its last start.
void M_TomTom_RunHOMEClick(Services &services);
