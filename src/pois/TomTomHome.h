#pragma once
// The hand-over to TomTom HOME, the desktop program that manages a TomTom's
// content and installs the packages it finds in its download folder. HOME
// has no build for this system: it may run under Wine, and its download
// folder and program are settings (section TTHOME):
//     DownloadFolder  the download folder; when empty it is looked up in
//                     HOME's profile in the Wine prefix ($WINEPREFIX, else
//                     ~/.wine), else the documents folder's
//                     "TomTom/HOME/Downloads/"
//     Program         the program that starts HOME (an executable file, for
//                     example a Wine wrapper script); empty: none
//     Version         HOME's major version number; empty: unknown (0)

#include <QImage>
#include <QString>
#include <QStringList>

struct FormVexaState;

// The Wine prefix that may hold HOME: $WINEPREFIX, else ~/.wine; no final
// "/".
QString WinePrefix();

// A Windows path ("C:\Users\…") as a path of this system inside the prefix:
// drive C is the prefix's "drive_c", another drive letter its
// "dosdevices/<letter>:" link; "\" become "/". Empty for a path without a
// drive letter.
QString WinePath(const QString &windowsPath, const QString &prefix);

// The download folder that HOME's preferences ("Prefs.js") name: the last
// line holding user_pref("tomtom.localitems.download.folder" (any case), its
// value between the first two double quotes after the first ",", doubled
// backslashes made single, ending in "\". Empty when no line names one.
QString PrefsDownloadFolder(const QStringList &prefsLines);

// HOME's download folder in the prefix: [Profile0] Path of
// "drive_c/users/<user>/AppData/Roaming/TomTom/HOME/Profiles.ini" (relative
// to that "TomTom/HOME/" folder, or a full Windows path), then that
// profile's "Prefs.js". Empty when any of it is missing.
QString WineHomeDownloadFolder(const QString &prefix, const QString &user);

// HOME's download folder, ending in "/": the setting TTHOME/DownloadFolder,
// else the folder of HOME's profile in the Wine prefix, else the documents
// folder + "TomTom/HOME/Downloads/" ("Download/" for a HOME of version 2 or
// later); its sub-folder "complete/" when it holds one. The folder is made
// with its parents when missing; the caller checks that it exists.
QString GetHOMEDownLoadLocatie();

// With "version" (any case): HOME's major version (TTHOME/Version), 0 when
// unknown; nothing is started. Otherwise starts HOME's program once, with the
// parameter as its one argument (none when empty): 1 when it started, 0 when
// no program is set, the setting names no executable file, or the start
// failed. The callers report the failure.
int RunTTHOME(const QString &parameter);

// The icon picture for a POI file that has no icon beside it: the current
// document's POI picture, else the default POI picture.
QImage HomeIconPicture(const FormVexaState &state);

// Packs the POI file with its icon (the ".bmp" beside it, else picture as a
// bitmap) as a HOME package in HOME's download folder:
//     <download>Vexa/<name>/<name>.zip and <name>.toc
// with the blanks of the file's name made "_". The staging files in the data
// folder are gone afterwards. False when the POI file cannot be read or any
// part of the package cannot be written (the installer counts it as a failed
// copy).
bool POIs2TTHOME(const QString &poiFile, const QImage &picture);
