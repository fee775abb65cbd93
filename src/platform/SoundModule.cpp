/*
 * Finds the sound plugin near the program and loads it through QPluginLoader. SoundModuleFolders()
 * gives the candidate folders in order, and LoadSoundModule() walks them until a file of the right
 * name turns up.
 */
#include "SoundModule.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace platform {

QStringList SoundModuleFolders(const QString &exePath)
{
    const QString exeFolder = QFileInfo(exePath).absolutePath();
    return {QDir::cleanPath(exeFolder + QStringLiteral("/lib/vexa")),
            QDir::cleanPath(exeFolder + QStringLiteral("/../lib/vexa")),
            QDir::cleanPath(exeFolder + QStringLiteral("/../../lib/vexa"))};
}

SoundModule *LoadSoundModule(const QStringList &folders, QString *error)
{
    const QString name = QString::fromLatin1(kSoundModuleFile);
    QString why = QStringLiteral("The sound library %1 was not found beside the program.").arg(name);
    for (const QString &folder : folders) {
        const QString path = folder + u'/' + name;
        if (!QFileInfo(path).isFile())
            continue;
        // The loader keeps the module for the run; it is never unloaded.
        QPluginLoader loader(path);
        // The cast gives null both when loading failed and when the plugin's object does not
        // implement the SoundModule interface.
        if (auto *module = qobject_cast<SoundModule *>(loader.instance()))
            return module;
        why = QStringLiteral("The sound library %1 could not be loaded (%2).").arg(path, loader.errorString());
        // The first file found decides: after a failed load no later folder is tried.
        break;
    }
    if (error)
        *error = why;
    return nullptr;
}

} // namespace platform
