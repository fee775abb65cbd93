#pragma once
// Folders laid out like attached devices, for tests that must never touch a
// real one. SimulatedMtpDevices makes the layout that FolderPortableBackend
// (VEXA_MTP_DEVICES) serves: one sub-folder a device with its "device.ini"
// and one sub-folder a storage.

#include "FolderPortableBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SimulatedMtpDevices
{
public:
    SimulatedMtpDevices();

    // The folder that VEXA_MTP_DEVICES names.
    QString root() const { return dir_.path(); }

    // Adds a device with its storages (folders, in name order); returns its
    // folder. Devices are listed in folder-name order.
    QString addDevice(const QString &folderName, const QString &id, const QString &friendlyName,
                      const QStringList &storages, const QString &description = QString());
    // Creates a file (and its folders) below the device folder; the path uses "/".
    void addFile(const QString &deviceFolder, const QString &path, const QByteArray &bytes = {});
    void addFolder(const QString &deviceFolder, const QString &path);
    // The storage reports this many free bytes.
    void setFreeSpace(const QString &deviceFolder, const QString &storage, qint64 bytes);
    // The bytes of a file of the device; empty when it is missing.
    QByteArray fileBytes(const QString &deviceFolder, const QString &path) const;
    // Names of the entries of a folder of the device.
    QStringList entries(const QString &deviceFolder, const QString &path) const;

private:
    QTemporaryDir dir_;
};

// The folder back end with the faults of real devices and cables.
class FaultyFolderBackend : public FolderPortableBackend
{
public:
    using FolderPortableBackend::FolderPortableBackend;

    // A transfer in either direction stops after this many bytes (-1: never).
    qint64 failAfterBytes = -1;
    // This many files are sent whole before failAfterBytes applies to sends.
    int sendsBeforeFailure = 0;
    // With failAfterBytes: the device folder vanishes at that moment, as a
    // device pulled from its cable.
    bool unplugOnFailure = false;
    bool refuseRename = false;
    // The device folder vanishes after this many renames (-1: never).
    int renamesBeforeUnplug = -1;
    // Folders with this name refuse to list their children.
    QString refuseChildrenOf;
    int filesSent = 0;
    // The identifiers of the devices opened, in order.
    QStringList opened;

    bool open(const QString &deviceId) override;
    bool children(const QString &parentId, QList<PortableObject> &objects) override;

    bool getFile(const QString &objectId, const QString &localPath, const Progress &progress) override;
    bool sendFile(const QString &localPath, const QString &parentId, const QString &name, QString *newId,
                  const Progress &progress) override;
    bool rename(const QString &objectId, const QString &newName, QString *renamedId) override;

    // Puts an unplugged device folder back.
    void replug();

private:
    bool stopHalfway(const QString &from, const QString &to);
    void unplug();
    QString unplugged_;
};
