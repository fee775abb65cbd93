#include "PortableDeviceServices.h"

PortableDeviceServices::PortableDeviceServices(FormVexaState &state, Services &services,
                                               std::unique_ptr<PortableBackend> backend)
    : wpd_(state, services, backend ? std::move(backend) : CreatePortableBackend())
{
}

bool PortableDeviceServices::WPD_IsConnected(const QString &deviceId)
{
    return wpd_.WPD_IsConnected(deviceId);
}

bool PortableDeviceServices::WPD_FileExists(const QString &deviceId, const QString &path)
{
    return wpd_.WPD_FileExists(deviceId, path);
}

bool PortableDeviceServices::WPD_CopyFile(const QString &deviceId, const QString &source,
                                          const QString &target)
{
    return wpd_.WPD_CopyFile(deviceId, source, target);
}

QStringList PortableDeviceServices::WPD_IsWPDattached(int kind)
{
    QStringList ids;
    int count = 0;
    wpd_.WPD_IsWPDattached(ids, count, kind);
    return ids;
}

QStringList PortableDeviceServices::WPD_FindAllFilesFullNames(const QString &deviceId,
                                                              const QString &fileName)
{
    return wpd_.WPD_FindAllFilesFullNames(deviceId, fileName);
}

bool PortableDeviceServices::IsFileOnWPD(const QString &path)
{
    return wpd_.IsFileOnWPD(path);
}

QString PortableDeviceServices::NewNameInCaseFromWPD(const QString &fileName)
{
    return wpd_.NewNameInCaseFromWPD(fileName);
}
