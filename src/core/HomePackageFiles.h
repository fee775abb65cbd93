#pragma once
// The TomTom HOME package, as every part of the program writes it: a file
// (an itinerary or a POI file, with its icons) packed into a zip archive,
// beside it a table of contents (".toc", an XML text), both placed in a
// folder of their own under HOME's download folder:
//     <download folder>Vexa/<archive name less ".zip">/<archive name>
// The archive and the table of contents are first written in a staging
// folder and then copied into the package folder.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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

// Where the files of one package go.
struct HomePackage
{
    QString stagedName;  // the packed file's name, extension included
    QString archive;     // in the staging folder
    QString toc;         // in the staging folder
    QString folder;      // the package folder, ending in "/"
    QString archiveCopy; // in the package folder
    QString tocCopy;     // in the package folder
};

// The package of stagedName; both folders end in "/".
HomePackage HomePackagePaths(const QString &stagingFolder, const QString &downloadFolder,
                             const QString &stagedName);

// Writes the archive of the entries (name, bytes) and the table of contents
// (size: the packed file's size) in the staging folder and makes the package
// folder. False when any of it fails.
bool BuildHomePackage(const HomePackage &package, bool poi, const QList<QPair<QString, QByteArray>> &entries,
                      qint64 size);

// Copies the staged archive and table of contents into the package folder,
// each replacing a file of its name whole or not at all. When that fails, a
// new archive without its table of contents is removed again (it would be no
// package); a replaced one stays. False on failure.
bool PlaceHomePackage(const HomePackage &package);
