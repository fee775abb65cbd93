#pragma once
// The backup of every favourites set into one zip archive,
// "VexaFavorites.zip", in a folder the user chooses: every "*.vxl" of the
// favourites folder, "favorites.txt" when that folder holds one, and a
// marker "<active set>.act" holding its own file name, which tells a restore
// which set was active. The archive holds those entries under their bare
// names and nothing else.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct FormVexaState;
class Services;

// The entries of the backup of the favourites folder with the active set
// setName (a name that is no plain file name counts as "Default").
QList<QPair<QString, QByteArray>> FavouritesBackupEntries(const QString &folder, const QString &setName);

// The command, with its questions: asks, lets the user choose the folder,
// asks before an existing archive is replaced and writes the new archive
// beside it, renamed over it only when complete.
void BackupFavourites(FormVexaState &state, Services &services);
