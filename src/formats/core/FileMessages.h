#pragma once
// The information boxes with which opening a file reports a file it cannot
// use; each in the current language.

#include <QString>

// "The file "path" cannot be found."
void ShowFileNotFound(const QString &path);
// "An error has occurred trying to open the file:" and the path.
void ShowOpenError(const QString &path);
// "This file type is not supported!"
void ShowUnsupportedType();
// "This is not a valid TomTom File!"; for an own route file (ownFile) it
// names the program rather than the navigator.
QString NotAnItineraryText(bool ownFile);
// "This is not a valid POI file or the file is encrypted!"
void ShowNotAValidPoiFile();
// "The file is too large to open:", the path, its size and the limit (in MB).
void ShowFileTooLarge(const QString &path, qint64 size, qint64 limit);
