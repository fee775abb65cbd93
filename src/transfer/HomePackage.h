#pragma once
// The TomTom HOME package: the current route or POI list written as an
// itinerary or POI file, packed into a zip archive with a table of contents
// (".toc", an XML text) and placed in a folder of its own under HOME's
// download folder; and the start of HOME, asking it to import when a package
// was added since its last start.

#include <QByteArray>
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

// The archive's name: the staged name with every blank made "_" and its last
// four characters (the extension) replaced by ".zip".
QString HomeArchiveName(const QString &stagedName);

// The table of contents of a package, ten CR LF-ended rows in UTF-8: kind
// "Poi" or "Itinerary", the Id (the staged name without its extension, also
// the Name) escaped for XML, the Location the file URL of the archive's copy
// in the package folder, Size the staged file's size in bytes.
QByteArray HomeTableOfContents(bool poi, const QString &id, const QString &archiveCopy, qint64 size);

// Copies source over target through a temporary file beside the target, so
// the target is either the old file or a complete copy. False when either
// file cannot be read or written.
bool CopyFileReplacing(const QString &source, const QString &target);

// "Copy to TomTom HOME": builds and places the package of the current
// document; the outcome is shown.
void M_TomTom_CopyHOMEClick(FormVexaState &state, Services &services);

// "Run TomTom HOME": starts HOME, with "-i" when a package was added since
// its last start.
void M_TomTom_RunHOMEClick(Services &services);
