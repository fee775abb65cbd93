#pragma once
// The portable-device layer: one small operation set on MTP devices (phones
// with the navigation app, MTP navigators), reached by the device's
// identifier and paths of names separated by "\" ("\Internal storage\Garmin\gpx"),
// and the enumeration that finds and classifies the attached devices
// and learns its verdicts in the settings.
//
// Paths: a missing leading "\" is supplied, a trailing one is optional, names
// compare upper-cased. The first name is a storage of the device, or, with
// the setting WPD_SD/<identifier> non-zero, a folder on the memory card.
//
// Every operation opens the device, works and closes it. The event loop runs
// while folders are walked and files are read; an operation or enumeration
// started from an event served meanwhile is refused (WpdError::Busy).

#include "PortableBackend.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct FormVexaState;
class Services;

// An object of a device as the layer hands it out.
struct PortableDeviceObject
{
    QString id;
    QString name;
};

// Enumeration modes of WPD_IsWPDattached.
enum WpdMode {
    WPD_FRIENDLY_NAME = -1,
    WPD_USB_DEVICE = 0,
    WPD_ANYWPD_DEVICE = 1,
    WPD_GARMIN_DEVICE = 2,
    WPD_TOMTOM_DEVICE = 3,
    WPD_TOMTOM_RIDER_400 = 4,
};

class PortableDevices
{
public:
    PortableDevices(FormVexaState &state, Services &services, std::unique_ptr<PortableBackend> backend);
    ~PortableDevices();

    // --- Connection
    bool WPD_Open(const QString &deviceId);
    bool WPD_Close();
    bool WPD_IsConnected(const QString &deviceId);
    // The display name (friendly name, else description); "Portable Device"
    // when the device is not listed.
    QString WPD_FriendlyName(const QString &deviceId);

    // --- Storages and the start folder of paths
    bool WPD_GetNameAndId(const QString &deviceId, QString &name, QString &objectId);
    QString WPD_GetRootFolderOnDevice(const QString &deviceId, QString &objectId);
    QString WPD_GetMainFolder(const QString &deviceId);
    QString WPD_GetRootFolderOnCard(const QString &deviceId, QString &objectId);

    // --- Lookups
    bool WPD_DirectoryExists(const QString &deviceId, const QString &path);
    bool WPD_FileExists(const QString &deviceId, const QString &path);
    std::optional<PortableDeviceObject> WPD_GetFolder(const QString &deviceId, const QString &path);
    std::optional<PortableDeviceObject> WPD_GetFile(const QString &deviceId, const QString &path);
    // The path of the first folder of that name (depth first), ending in "\";
    // "" when none.
    QString WPD_GetFolderPath(const QString &deviceId, const QString &folderName);
    // Paths of the files ending in "." + extension / named exactly so, at any
    // depth; also left in FilesFound.
    QStringList WPD_FindAllFilesWithExt(const QString &deviceId, const QString &extension);
    QStringList WPD_FindAllFilesFullNames(const QString &deviceId, const QString &fileName);

    // --- Changes
    // The direction follows from the source: a local path ("/…" or a drive
    // token path "E:…") goes to the device, any other path comes from it.
    bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target);
    // Replaces an existing file only once the new one arrived whole.
    bool WPD_CopyFileTo(const QString &deviceId, const QString &localSource, const QString &deviceTarget);
    // Replaces the local file only once the device's file arrived whole.
    bool WPD_CopyFileFrom(const QString &deviceId, const QString &deviceSource, const QString &localTarget);
    bool WPD_DeleteFile(const QString &deviceId, const QString &path);
    // Creates the last name of the path when its parent exists.
    bool WPD_MkDir(const QString &deviceId, const QString &path);

    // Why the last failed operation failed.
    WpdError WPD_LastError() const { return lastError_; }
    // An operation is under way and serving events while it waits: any
    // operation started now is refused.
    bool busy() const { return pumping_ > 0; }

    // --- Files picked on a device in a file dialog
    // The local copy ("<data folder>WPD/<name>") of a file that the dialog's
    // folder (MyDialogPath) places on an attached device, setting
    // mySourceFile to "<identifier> <device path>"; otherwise the name
    // unchanged (and mySourceFile empty unless the name is a local path).
    QString NewNameInCaseFromWPD(const QString &fileName);
    bool IsFileOnWPD(const QString &path) const;

    // --- Enumeration and classification
    // Selects the attached devices of the mode's kind; false (outputs and
    // lists untouched) when no device is listed at all.
    bool WPD_IsWPDattached(QStringList &deviceIds, int &count, int mode);

    // Device-wide search for a folder by name below the parent, depth first;
    // sets fullFolderPath. The device must be open.
    QString FindParticularFolder(const QString &deviceId, const QString &parentId, const QString &wantedName,
                                 const QString &pathSoFar);

    QStringList FilesFound;
    QString fullFolderPath;
    // Filled by WPD_IsWPDattached: display names (mode -1), friendly names
    // of the selected Garmins (mode 2), the last motorcycle navigator's
    // display name (mode 4).
    QStringList myFriendlyNames;
    QStringList myGarminNamesTMP;
    QString rememFriendlyName;

    PortableBackend &backend() { return *backend_; }

private:
    // Refuses an operation that an event served during another one started.
    class Entry
    {
    public:
        explicit Entry(PortableDevices &wpd) : refused_(wpd.refuseNested())
        {
            if (!refused_)
                wpd.lastError_ = WpdError::None;
        }
        bool refused() const { return refused_; }

    private:
        bool refused_;
    };

    bool refuseNested();
    void pump();
    // A back end may run the event loop while it waits for a device.
    template <typename F> auto viaBackend(F &&call)
    {
        struct Scope
        {
            int &depth;
            explicit Scope(int &d) : depth(d) { ++depth; }
            ~Scope() { --depth; }
        } scope(pumping_);
        return call(*backend_);
    }
    bool fail(WpdError error);
    bool failFromBackend();

    PortableDeviceObject startFolder(const QString &deviceId);
    QString firstStorage(const QString &deviceId, const QString &other, QString &objectId);
    bool openDevice(const QString &deviceId);
    void closeDevice();
    // The children of an object of the open device. A replace of a file
    // that was cut off (a device pulled between its steps) is finished first:
    // "<name>.vexa-new" without "<name>" takes the name, else
    // "<name>.vexa-old" comes back.
    bool listChildren(const QString &parentId, QList<PortableObject> &objects);
    bool finishReplaces(const QString &parentId, const QList<PortableObject> &objects);
    // Renames the file, or on a device that refuses renames copies it under
    // the name through this computer and then deletes it.
    bool giveName(const QString &parentId, const PortableObject &file, const QString &name);
    void removeFileNamed(const QString &parentId, const QString &name);
    // The replace on a device that refused to move the old file aside; the
    // new one is there whole under its temporary name.
    bool replaceWithoutRename(const QString &parentId, const QString &oldId, const QString &name,
                              const QString &temporaryId,
                              const std::function<bool(const QString &, QString *)> &send);
    std::optional<PortableDeviceObject> walk(const PortableDeviceObject &start, const QString &path);
    std::optional<PortableObject> findChild(const PortableDeviceObject &folder, const QString &name,
                                            bool folders);
    std::optional<PortableObject> lookUpFile(const QString &deviceId, const QString &path, bool rider,
                                             PortableDeviceObject *parent);
    QString riderName(const QString &deviceId, const QString &fileName) const;
    // The paths of the files whose upper-cased names match, from the start
    // folder down.
    QStringList findAllFiles(const QString &deviceId, const std::function<bool(const QString &)> &match);
    void listFiles(const QString &parentId, const QString &prefix,
                   const std::function<bool(const QString &)> &match);
    void armDeviceCheck(const QString &deviceId);
    bool classify(const PortableDeviceInfo &device, const QString &firstObjectId, bool phone, int mode);

    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<PortableBackend> backend_;
    bool open_ = false;
    int pumping_ = 0;
    qint64 lastPumpMs_ = 0;
    WpdError lastError_ = WpdError::None;
    QHash<QString, qint64> deviceCheckArmed_;
};

// Whether the identifier names a phone: Samsung devices by their identifier,
// others by their USB identifier in the settings section Mobiles.
bool isPhone(const QString &deviceId);

// Rewrites the learned device lists without gaps.
void FixListOfDevicesInRegistry();

// The values of a learned list ("myGarmin0", "myGarmin1", …) up to the first
// missing or empty entry, and the number of that entry.
QStringList ReadLearnedList(const QString &section, const QString &prefix, int *firstFree = nullptr);

// A friendly name as the learned lists keep it: line breaks and other control
// characters taken out.
QString LearnedName(const QString &friendlyName);
