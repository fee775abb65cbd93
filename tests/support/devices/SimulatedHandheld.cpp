/*
 * Installs a RapiBinding whose factory serves a temporary folder, and removes it again on
 * destruction. Paths given with backslashes are mapped below that folder by local(), which
 * addFolder() and addFile() both use.
 */
#include "SimulatedHandheld.h"

#include "TestFiles.h"

#include <QDir>

SimulatedHandheld::SimulatedHandheld(const FolderRapiOptions &options)
{
    const QString folder = root.path();
    // The lambda captures copies, so the factory does not depend on the constructor's arguments
    // staying alive.
    SetRapiBinding(
        std::make_unique<RapiBinding>([folder, options] { return MakeFolderRapi(folder, options); }));
}

SimulatedHandheld::~SimulatedHandheld()
{
    SetRapiBinding(nullptr);
}

QString SimulatedHandheld::local(const QString &handheldPath) const
{
    QString path = handheldPath;
    path.replace(u'\\', u'/');
    // "\Program Files\a.txt" turns into "<root>//Program Files/a.txt", and cleanPath reduces the
    // double slash to one.
    return QDir::cleanPath(root.path() + u'/' + path);
}

void SimulatedHandheld::addFolder(const QString &handheldPath) const
{
    QDir().mkpath(local(handheldPath));
}

void SimulatedHandheld::addFile(const QString &handheldPath, const QByteArray &bytes) const
{
    WriteBytes(local(handheldPath), bytes);
}
