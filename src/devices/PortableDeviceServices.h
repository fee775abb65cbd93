#pragma once
// The navigator service's access-layer operations: the portable devices, the
// handheld and the navigator reached over the network answer theirs; the
// service's other operations keep their recording defaults until their
// subsystems are built.

#include "PortableDevices.h"
#include "ServicesNavigator.h"

#include <memory>

class PortableDeviceServices : public ServicesNavigator
{
public:
    // The back end of this run (CreatePortableBackend) unless one is given.
    PortableDeviceServices(FormVexaState &state, Services &services,
                           std::unique_ptr<PortableBackend> backend = nullptr);

    PortableDevices &Wpd() { return wpd_; }

    bool WPD_IsConnected(const QString &deviceId) override;
    bool WPD_FileExists(const QString &deviceId, const QString &path) override;
    bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target) override;
    QStringList WPD_IsWPDattached(int kind) override;
    QStringList WPD_FindAllFilesFullNames(const QString &deviceId, const QString &fileName) override;
    bool IsFileOnWPD(const QString &path) override;
    QString NewNameInCaseFromWPD(const QString &fileName) override;

    bool PDA_FileExists(const QString &path) override;
    bool PDA_RetrieveFile(const QString &handheldPath, const QString &computerPath) override;
    bool PDA_DirectoryExists(const QString &path) override;
    QString PDA_ListFilesInDir(const QString &folder, const QString &type) override;
    bool NAV3_FileExists(const QString &name, bool useList) override;

private:
    PortableDevices wpd_;
};
