#pragma once
// The computer part of the route library's scan: the route and POI files of
// a folder and all its sub-folders.

#include <QString>
#include <QStringList>

// The endings the library lists, in the order their files are listed.
inline const QStringList &LibraryFileEndings()
{
    static const QStringList endings{QStringLiteral("vxr"), QStringLiteral("vxp"), QStringLiteral("itn"),
                                     QStringLiteral("gpx"), QStringLiteral("ov2"), QStringLiteral("gpi"),
                                     QStringLiteral("kml")};
    return endings;
}

// The full paths of the files in folder and below whose ending is one of
// LibraryFileEndings (without regard to case): all files of the first
// ending, then of the second, and so on; within one ending folder by folder
// (a folder's own files by name, then its sub-folders by name). The tree is
// walked once. Sub-folders whose name begins with "." and links to folders
// are not entered (a link loop cannot hold the scan up); links to files are
// listed. A path that contains one of the excluded folders (compared in
// lower case) is left out, unless folder lies inside that one (but is not
// that one itself).
QStringList ScanComputerFolder(const QString &folder, const QStringList &excludedFolders);
