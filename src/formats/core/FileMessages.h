#pragma once
// The information boxes with which opening a file reports a file it cannot
// use; each in the current language.

#include <QString>

// "The file "path" cannot be found."
void ShowFileNotFound(const QString &path);
// "An error has occurred trying to open the file:" and the path; with a
// reason (a line of its own after the path) when one is given.
void ShowOpenError(const QString &path, const QString &reason = QString());
// The reason line of the open error for a file that is no ordinary file
// ("It is not an ordinary file (a device, a pipe or a folder).").
QString NotOrdinaryFileText();
// The reason line of the save error for a document reopened after a crash
// whose path is a link ("It is a link to another file: a document reopened
// after a crash is not saved through a link.").
QString RestoredThroughLinkText();
// The reason line for a file whose bytes are not what its size says ("It
// does not hold what its size says: a system file, or a file still being
// written.").
QString FileSizeDiffersText();
// "This file type is not supported!"
void ShowUnsupportedType();

// The file held more points than a GPX document keeps (Options/MaxWayPointsG,
// and for a track one point a kilometre): how many it holds, how many the
// document keeps and which setting decides.
void ShowGpxThinned(const QString &path, int inFile, int kept, int maximum);
// The file ends before its GPX text does: it is damaged or cut short, and
// the document holds the points before the damage.
void ShowGpxIncomplete(const QString &path, int kept);
// Save would replace the file the document was thinned from: Yes writes
// over it, No chooses another name. True for Yes.
bool AskSaveOverThinnedFile(const QString &path, int inFile, int kept);
// "This is not a valid TomTom File!"; for an own route file (ownFile) it
// names the program rather than the navigator.
QString NotAnItineraryText(bool ownFile);
// Points of the file lie off the earth (a latitude beyond 90 degrees or a
// longitude beyond 180) and were left out: how many, once for the file.
void ShowPointsOffTheEarth(const QString &path, int count);
// "This is not a valid POI file or the file is encrypted!"
void ShowNotAValidPoiFile();
