#pragma once
// The operation set through which the portable-device layer reaches MTP
// devices (phones, MTP navigators). One back end speaks to real devices
// through libmtp; the other serves folders laid out like devices, for tests
// and runs without hardware. CreatePortableBackend chooses between them; the
// layer above never asks which one it holds.
//
// Object identifiers are the back end's own texts. The device object, whose
// children are the storages, is always "DEVICE".

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Why the last operation failed.
enum class WpdError {
    None,
    DeviceGone, // not attached any more, or cannot be opened
    NoSpace,    // the storage cannot take the file
    Refused,    // the device (or this program) refused the request
    TimedOut,   // the device did not answer in time
    LocalFile,  // a file on this computer could not be read or written
    Busy,       // another device operation is running
};

// A user-facing sentence for the reason; empty for WpdError::None.
QString WpdErrorText(WpdError error);

struct PortableDeviceInfo
{
    QString id;           // identifier; holds no blank, usable as a settings key
    QString friendlyName; // may be empty
    QString description;  // the model's description
};

struct PortableObject
{
    QString id;
    QString name;
    bool isFolder = false; // folders and storages
    qint64 size = 0;       // bytes of a file
};

class PortableBackend
{
public:
    virtual ~PortableBackend() = default;

    // The attached devices in a stable order; false when the device service
    // itself cannot be reached.
    virtual bool listDevices(QList<PortableDeviceInfo> &devices) = 0;

    // One device is open at a time; open closes the previous one.
    virtual bool open(const QString &deviceId) = 0;
    virtual void close() = 0;

    // The children of an object of the open device ("DEVICE" gives the
    // storages); false when the device refuses to enumerate them.
    virtual bool children(const QString &parentId, QList<PortableObject> &objects) = 0;

    // Free bytes of the storage that holds the object; -1 when unknown.
    virtual qint64 freeSpace(const QString &objectId) = 0;

    // Called with the bytes done and the whole; answering false stops the
    // transfer.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Writes the file object into the local file (created or replaced).
    virtual bool getFile(const QString &objectId, const QString &localPath, const Progress &progress) = 0;
    // Sends the local file as a new object under the parent; newId gets its
    // identifier.
    virtual bool sendFile(const QString &localPath, const QString &parentId, const QString &name,
                          QString *newId, const Progress &progress) = 0;
    // renamedId gets the object's identifier under its new name (which
    // may differ from the old one).
    virtual bool rename(const QString &objectId, const QString &newName, QString *renamedId) = 0;
    virtual bool remove(const QString &objectId) = 0;
    virtual bool createFolder(const QString &parentId, const QString &name, QString *newId) = 0;

    // The reason for the last failure.
    virtual WpdError lastError() const = 0;
};

// The back end of this run: the folder back end on VEXA_MTP_DEVICES when that
// names a folder, otherwise libmtp.
std::unique_ptr<PortableBackend> CreatePortableBackend();

// The identifier of an MTP device from its USB vendor and product numbers and
// serial number: "usb#vid_xxxx&pid_yyyy&mtp#<serial>#" in small letters, the
// serial's blanks, "\" and "/" replaced by "_"; Samsung devices (vendor 04e8)
// carry "&samsung_android" after "mtp".
QString MtpDeviceIdentifier(quint16 vendorId, quint16 productId, const QString &serial);

// Whether a name read from a device may become the name of a local file:
// not empty, not "." or "..", without "/", NUL or other control characters.
bool IsSafeLocalName(const QString &name);
