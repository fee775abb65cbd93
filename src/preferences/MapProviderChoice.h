#pragma once
// The rules of the map-key and map-provider dialogs and of the automatic
// backup option, without their windows.

#include <QString>
#include <QStringList>

// --- Map key (Google/APIKey)

// The clipboard's plain text; empty when it holds none.
QString GetClipText();
// The clipboard watch takes a text that differs from the one found when the
// dialog opened and is exactly as long as a map key (39 characters).
bool IsFreshMapKey(const QString &clipText, const QString &textAtOpening);
inline constexpr int kMapKeyLength = 39;
// Every close of the key dialog: while the start-up asks for a key
// (Google/Selecting "1"), the request ends and, without a key, OpenStreetMap
// becomes the provider. From the menu nothing changes.
void MapKeyDialogClosed();

// --- Automatic backup (Options/BackupIntervalActive, Options/BackupInterval)

// The intervals offered, in seconds.
QStringList BackupIntervals();
// The entry shown for a stored interval: itself when offered, else "60".
QString ShownBackupInterval(const QString &stored);
// Deletes the backup of the open documents from the data folder: the backup
// file and every companion file. A file that cannot be deleted stays (and is
// logged). Returns the names that could not be deleted.
QStringList DeleteOpenDocumentsBackup(const QString &dataFolder);
