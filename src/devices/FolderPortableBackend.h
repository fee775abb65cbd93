#pragma once
// Portable devices simulated by folders: every sub-folder of the root that
// holds a "device.ini" is one device, and every sub-folder of a device is one
// of its storages (in name order). "device.ini":
//
//   [device]
//   id=usb#vid_091e&pid_4cb4&mtp#0000abcd#
//   friendly=zumo 660
//   description=Garmin
//   [free]
//   Internal Storage=1048576   (optional: the storage's free bytes)
//
// Objects are named by their path below the device folder. Removing a device
// folder while it is open behaves as a device pulled from its cable.

#include "PortableBackend.h"

#include <QHash>

class FolderPortableBackend : public PortableBackend
{
public:
    explicit FolderPortableBackend(QString root);

    bool listDevices(QList<PortableDeviceInfo> &devices) override;
    bool open(const QString &deviceId) override;
    void close() override;
    bool children(const QString &parentId, QList<PortableObject> &objects) override;
    qint64 freeSpace(const QString &objectId) override;
    bool getFile(const QString &objectId, const QString &localPath, const Progress &progress) override;
    bool sendFile(const QString &localPath, const QString &parentId, const QString &name, QString *newId,
                  const Progress &progress) override;
    bool rename(const QString &objectId, const QString &newName, QString *renamedId) override;
    bool remove(const QString &objectId) override;
    bool createFolder(const QString &parentId, const QString &name, QString *newId) override;
    WpdError lastError() const override { return error_; }

    // The folder of the open device; empty when none is open.
    QString deviceFolder() const { return device_; }

protected:
    // Bytes per chunk of a transfer; each chunk reports progress.
    static constexpr qint64 kChunk = 8 << 20;

    bool fail(WpdError error);
    // The local path of an object of the open device; empty (with the error
    // set) when the device is gone or the identifier leaves the device.
    QString pathOf(const QString &objectId);
    bool copyChunks(const QString &from, const QString &to, const Progress &progress);

private:
    QString root_;
    QString device_;
    WpdError error_ = WpdError::None;
};
