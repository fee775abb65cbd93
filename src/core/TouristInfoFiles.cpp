/*
 * Clears a set's leftovers under one cleaned, absolute root: first the listed paths one by one,
 * then the two fixed folders, whatever the list held.
 */
#include "TouristInfoFiles.h"

#include "OsWrappers.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder of the data folder, unless it or a folder above it is a link.
void RemoveFolder(const QString &dataFolder, const char *relative)
{
    QString folder = dataFolder + QLatin1String(relative);
    // The closing "/" has to go first: with it the system would follow a link to its target, and
    // the link test below would not see the link itself.
    folder.chop(1);
    const QFileInfo entry(folder);
    if (entry.isSymLink()) {
        QFile::remove(folder);
        return;
    }
    if (!entry.isDir() || !platform::LiesInside(dataFolder, folder))
        return;
    DeleteDirectory(folder, true);
}

} // namespace

void RemoveTouristInfoFiles(const QStringList &listed, const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return;
    const QString root = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    for (const QString &file : listed) {
        // Without a full path an entry would depend on the working directory, so it is skipped.
        if (file.isEmpty() || !QDir::isAbsolutePath(file))
            continue;
        const QString path = QDir::cleanPath(file);
        if (!platform::LiesInside(root, path))
            continue;
        platform::RemoveLeftover(path);
    }
    const QString withSlash = root + u'/';
    RemoveFolder(withSlash, kTouristInfoOverlayFolder);
    RemoveFolder(withSlash, kTouristInfoStagingFolder);
}
