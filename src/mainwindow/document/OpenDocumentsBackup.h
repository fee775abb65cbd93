#pragma once
// The backup of the open documents: every tab with points is kept as a copy
// in its own format ("XRESX_<position>" and its extension in the data
// folder) with its companion pictures and GPX text, and the window state of
// all of them in one text file, "VEXA_RESTORE_.VXA". The backup timer writes
// it every interval, the start after a crash or a forced restart reads it
// back. A normal close deletes it (ShutDown.h).
//
// The file (UTF-8 with byte-order mark, CR LF after every line): the number
// of empty documents, then one block a document with points, each starting
// with a line "^^^^^", then two lines "^^^^^".
//
// The copies are the program's own files (0600, whatever their format's
// writer makes of a user's file), and they are the documents they stand for
// wherever the data folder lies, also inside the temporary folder.

#include "BackupCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// The start of the companion files' names.
inline constexpr char kBackupCopyPrefix[] = "XRESX_";

// One document of the backup, by the lines of its block.
struct BackupBlock
{
    int position = 0; // the tab's position on the strip, 0 for the leftmost
    QString options;  // written: the options line of an own route, "<NONE>" for others; read: "" for "<NONE>"
    QString ownPath;  // the document's path, only the extension while unnamed
    QString copyPath; // the copy in the data folder
    bool modified = false;
    QString device, devicePath; // where the document was opened from
    int openFromPDA = 0, openFromNA4 = 0, openFromNAV = 0, openFromAND = 0, openFromWPD = 0;
    int realPoiIcon = 0; // the document has its own POI icon
    int gpxPart = 0;     // 0 whole file, 1 waypoints, 2 route, 3 track
    QString gpxFileName, gpxPartName;
    int itnAsOwnRoute = 0; // an itinerary opened as an own route, and its name
    QString itnAsOwnRouteName;
    QString soundFile;
    int soundDistance = 0;
    // The list sections: point lines, display names, the point lines as last
    // loaded or saved, notes and sounds.
    QStringList points, names, original, notes, sounds;
    // An unnamed document made from another file (imported, or converted
    // between route and POI list): the mark and name Save as offers
    // (ConvertFileName) and the tab's caption. A section of its own after the
    // lists, written only for such a document; older readers skip it.
    int convertedTag = 0;
    QString convertedName, convertedCaption;
    // The route's distance the tab shows after the document's name ("" for
    // none); a section of its own, written only when there is one, each part
    // between the text's tab characters a row.
    QString tabDistance;
};

struct BackupContents
{
    int emptyDocuments = 0;
    QList<BackupBlock> blocks;
};

// The backup file's bytes. Tab, CR and LF inside a value become blanks, so
// no value can shift the fields of the reading.
QByteArray BackupText(const BackupContents &contents);
// Reads the file's text (a byte-order mark is ignored). A text that does not
// start with a number has no empty documents; a block with too few lines is
// left out.
BackupContents ParseBackupText(const QString &text);

// True when the path is a copy the backup itself writes: the data folder,
// "XRESX_", digits (and "_" with digits) and an extension, nothing else.
bool IsBackupCopyPath(const QString &path);

// Writes the backup of the open tabs; with no tab open, deletes the backup
// file and every copy instead. Nothing while the start-up check still offers
// the backup on disk (BackupCheck.h). The documents of a restored backup that
// could not be reopened keep their blocks and copies in every backup. The copies go under names the backup file on
// disk does not name ("XRESX_<position>", else with "_<k>" added), the backup
// file last and atomically, and only then does every other "XRESX_" file go
// (the copies it named before, those of a backup cut off half-way, pictures
// of earlier backups): a crash at any moment leaves a backup whose every copy
// is there, and the data folder holds only what the backup on disk names.
void CollectDataFromCurrentSituation(FormVexaState &state, Services &services);

// Reopens the documents of the backup: the empty ones first, then the
// copies in their earlier order, with their window state. A copy is opened
// from its file (a Navigon route's ends in ".rte", the ending the document
// is recorded with being ".rt3") as the document it stands for: nothing is
// asked, nothing staged, and a format that holds a name only in a
// replacement ("Moskva 3" for "Москва 3") gives the names of the block back.
// A document staged from the temporary folder keeps Save asking where to
// write it; every other one is marked restored (TFormMaps::lblRestored), so
// its first Save looks at what stands at the path the backup names before
// it writes there. A tab shows the distance after its name as before. Its
// pictures and GPX text are read whole, never a special file. A termination
// during the reopen leaves the backup and every copy as they are. Otherwise,
// with deleteBackup the backup file and every "XRESX_" file go; without, the
// start-up check is over, a fresh backup is written at once, and the copies
// that were reopened go once it is in place, with any other copy it does not
// name.
void ReOpenOldFiles(FormVexaState &state, Services &services, bool deleteBackup);

// The Yes of the restart offered after a map page error: writes the backup
// and starts the executable with "/GoOnRestartAfterBrowserError", which
// reopens the documents without asking. While the start-up check still offers
// the backup on disk, it is left as it is and the executable starts with
// "/GoOn", which asks about it again. False when it could not start. The
// caller then ends this process without its close handler, which would
// delete the backup.
bool RestartWithBackup(FormVexaState &state, Services &services, const QString &executable);

// Deletes the backup file and every plain file "XRESX_*.*" of the data folder.
void DeleteBackupFiles();

// The map key kept across a reset of the installation: the first line of
// "VexaTmp/AdditionalInfo.txt" beside the data folder becomes Google/APIKey
// with Google/UseGMaps "1"; the file is deleted either way.
void RestartAfterReset();
