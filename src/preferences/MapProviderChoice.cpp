/*
 * Applies the key-dialog and backup rules directly to the clipboard, the settings and the data
 * folder, keeping no state between calls. IsFreshMapKey compares two texts supplied by its caller,
 * which therefore has to take the opening text before it starts watching.
 */
#include "MapProviderChoice.h"

#include "Settings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kGoogle = QStringLiteral("Google");

} // namespace

QString GetClipText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText() ? data->text() : QString();
}

bool IsFreshMapKey(const QString &clipText, const QString &textAtOpening)
{
    return clipText != textAtOpening && clipText.size() == kMapKeyLength;
}

void MapKeyDialogClosed()
{
    if (GetMyProfileString(kGoogle, QStringLiteral("Selecting"), QString()) != u"1")
        return;
    // The request is cleared before the key is looked at, so it ends whether or not a key was
    // entered.
    WriteMyProfileString(kGoogle, QStringLiteral("Selecting"), QString());
    if (GetMyProfileString(kGoogle, QStringLiteral("APIKey"), QString()).isEmpty())
        WriteMyProfileString(kGoogle, QStringLiteral("UseGMaps"), QStringLiteral("0"));
}

QStringList BackupIntervals()
{
    return {QStringLiteral("30"),  QStringLiteral("60"),  QStringLiteral("90"), QStringLiteral("120"),
            QStringLiteral("180"), QStringLiteral("240"), QStringLiteral("300")};
}

QString ShownBackupInterval(const QString &stored)
{
    // Blanks around the stored number are ignored: " 90 " shows as 90, while 45 falls back to 60.
    return BackupIntervals().contains(stored.trimmed()) ? stored.trimmed() : QStringLiteral("60");
}

QStringList DeleteOpenDocumentsBackup(const QString &dataFolder)
{
    QStringList kept;
    const QDir folder(dataFolder);
    QStringList names = folder.entryList({QStringLiteral("XRESX_*")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    names.prepend(QStringLiteral("VEXA_RESTORE_.VXA"));
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        // The exists test follows a link and is false when its target is gone, so the link itself
        // is tested too; a dangling link would otherwise stay behind unreported.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        if (!QFile::remove(path)) {
            qWarning("The backup file %s could not be deleted", qPrintable(path));
            kept.append(name);
        }
    }
    return kept;
}
