#pragma once
// A simulated Windows CE handheld: a folder that plays its root "\", put in
// place of the Remote API for the life of the object.

#include "RapiBinding.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class SimulatedHandheld
{
public:
    explicit SimulatedHandheld(const FolderRapiOptions &options = {});
    ~SimulatedHandheld();

    // The local path of a handheld path such as "\Program Files\a.txt".
    QString local(const QString &handheldPath) const;
    void addFolder(const QString &handheldPath) const;
    void addFile(const QString &handheldPath, const QByteArray &bytes = {}) const;

    QTemporaryDir root;
};
