#pragma once
// Real MTP devices through libmtp. Every libmtp call runs on one worker
// thread that owns the opened devices; the calling (user-interface) thread
// waits with its event loop running until the call ends or its deadline
// passes: 30 s per call, transfers 30 s plus 1 s per MB, each progress report
// of a transfer starting the 30 s anew.
//
// Opening an MTP device takes seconds, so an opened device stays open across
// the operations of one command; it is released once no call came for 10 s,
// when it disappears from the list of attached devices, or when
// ReleaseDevices() is called (USB removal).
// A device that another program (a desktop's MTP file system) already holds
// cannot be opened and counts as not connected; the reason is logged once.
//
// Object identifiers: "<storage>:<object>" in hexadecimal; the top folder of
// a storage is "<storage>:root".

#include "PortableBackend.h"

#include <functional>
#include <memory>

class MtpWorker;
struct MtpCall;

class MtpPortableBackend : public PortableBackend
{
public:
    MtpPortableBackend();
    ~MtpPortableBackend() override;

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

    // Lets go of every opened device (after a USB removal).
    void ReleaseDevices();

private:
    // Runs the task on the worker and waits for it; false with TimedOut when
    // its deadline passed first. transferBytes > 0 makes it a transfer
    // (longer deadline, progress reported through progress).
    bool run(const std::function<WpdError(MtpWorker &, MtpCall &)> &task, qint64 transferBytes = 0,
             const Progress &progress = {});

    // The pieces of an identifier of the open device; false (Refused) for a
    // text that is none, or for a storage's top folder unless rootAllowed.
    bool objectOf(const QString &objectId, bool rootAllowed, quint32 *storage, quint32 *object, bool *root);

    std::unique_ptr<MtpWorker> worker_;
    QString current_; // identifier of the device opened by open()
    WpdError error_ = WpdError::None;
};

// The pieces of an object identifier; false when the text is not one.
bool ParseMtpObjectId(const QString &id, quint32 *storage, quint32 *object, bool *isStorageRoot);
QString MtpObjectId(quint32 storage, quint32 object);
QString MtpStorageRootId(quint32 storage);
