/*
 * Collects the favourites sets of a folder into a list of named byte blocks and writes that list
 * as one zip archive. The command asks its questions first and touches the disk only after the
 * last of them, and any refusal or empty folder choice ends it early. The entries are built apart
 * from the dialogs, from a folder and a set name alone. The active set name is read from the
 * settings at the moment of the backup.
 */
#include "FavouritesBackup.h"

#include "FavouritesStore.h"
#include "FavouritesText.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFileInfo>

QList<QPair<QString, QByteArray>> FavouritesBackupEntries(const QString &folder, const QString &setName)
{
    QList<QPair<QString, QByteArray>> entries;
    const QDir dir(folder);
    const QStringList sets =
        dir.entryList({QStringLiteral("*.vxl")}, QDir::Files | QDir::Readable, QDir::Name);
    // The sets come sorted by name and "favorites.txt" is put after them, so the order of the
    // entries does not depend on the file system.
    QStringList names = sets;
    if (QFileInfo(dir.filePath(QStringLiteral("favorites.txt"))).isFile())
        names.append(QStringLiteral("favorites.txt"));
    for (const QString &name : names) {
        QByteArray bytes;
        // A name that is unfit for an archive entry, or a file that cannot be read, is passed over
        // and the others still go in.
        if (!IsSafeEntryName(name) ||
            platform::ReadWholeFile(dir.filePath(name), &bytes) != platform::ReadResult::Read)
            continue;
        entries.append({name, bytes});
    }
    // The marker is made in memory: nothing of the user's is written over
    // and nothing is left behind in the favourites folder.
    QString marker = setName + QStringLiteral(".act");
    // An empty set name would give the marker ".act", so that case falls back to "Default.act".
    // The set "Holiday" gives an entry "Holiday.act" whose content is that same name, encoded like
    // the sets.
    if (setName.isEmpty() || !IsSafeEntryName(marker) || marker.startsWith(u'.'))
        marker = QStringLiteral("Default.act");
    entries.append({marker, Favourites::EncodeFile(marker)});
    return entries;
}

void BackupFavourites(FormVexaState &state, Services &services)
{
    if (myMessageBox(
            GetText(QStringLiteral("Questions"), QStringLiteral("Q54"),
                    QStringLiteral("This command will backup all your favorites groups.____Do you want to "
                                   "continue?")),
            MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    QString folder = CurrentDialogSeam()->existingFolder(
        GetText(QStringLiteral("Strings"), QStringLiteral("S141"),
                QStringLiteral("Select the folder where the backup of all favorites should be saved:")),
        QString());
    if (folder.isEmpty())
        return;
    // The archive name is joined on directly, so the folder must end in a slash.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString archive = folder + QStringLiteral("VexaFavorites.zip");
    if (QFileInfo::exists(archive) &&
        myMessageBox(
            GetText(QStringLiteral("Questions"), QStringLiteral("Q7"),
                    QStringLiteral("This file name already exists.__Do you want to replace the file?")),
            MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;

    services.MainWindow->ShowHourglass(true);
    const FavouritesStore store(state, services);
    const QString setName =
        GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), QStringLiteral("Default"));
    QString error;
    // The old archive stays until the new one is complete.
    const bool written = WriteZipArchive(archive, FavouritesBackupEntries(store.Folder(), setName), &error);
    // The hourglass goes off before either message is shown, on success and on failure alike.
    services.MainWindow->ShowHourglass(false);
    if (!written) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                             QStringLiteral("An error has occurred trying to save the file:")) +
                         QStringLiteral("\r\n") + archive,
                     MsgBox::IconInformation);
        return;
    }
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S143"),
                         QStringLiteral("This is the file that contains your backup:")) +
                     u' ' + archive,
                 MsgBox::IconInformation);
}
