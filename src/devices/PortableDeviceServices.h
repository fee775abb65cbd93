/*
 * Defines one object that answers the navigator service for several kinds of device, mostly by
 * passing the arguments on unchanged. Detection, portable devices, cloud account and USB handling
 * are members, while handheld, network navigator and Java calls end in free functions. Callers
 * work through the virtual methods of ServicesNavigator; the accessors open the members to code
 * that knows the concrete class. The members depend on each other, so their order of declaration
 * is part of the design.
 */
#pragma once
// The navigator service's access-layer operations: the portable devices, the
// handheld, the navigator reached over the network and the cloud account
// answer theirs; the
// service's other operations keep their recording defaults until their
// subsystems are built.

#include "CloudAccount.h"
#include "NavigatorDetection.h"
#include "PortableDevices.h"
#include "ServicesNavigator.h"
#include "TomTomMarkers.h"
#include "UsbArrival.h"

#include <memory>

// A declaration is enough for the unique_ptr member, as long as the constructor and destructor are
// defined where the full type is known.
class TUsbClass;

// The unique_ptr member rules out copying and the declared destructor suppresses the implicit
// move. The object therefore stays at its address, which the callbacks that capture this and the
// pointers to wpd_ rely on.
class PortableDeviceServices : public ServicesNavigator
{
public:
    // The back end of this run (CreatePortableBackend) unless one is given.
    PortableDeviceServices(FormVexaState &state, Services &services,
                           std::unique_ptr<PortableBackend> backend = nullptr);

    // These four return references to members, valid no longer than this object. They are not
    // virtual, so they cannot be reached through the ServicesNavigator interface.
    PortableDevices &Wpd() { return wpd_; }
    CloudAccount &Cloud() { return cloud_; }
    NavigatorDetection &Detection() { return detection_; }
    UsbArrival &Usb() { return usb_; }
    ~PortableDeviceServices() override;

    // --- USB arrival and removal
    void StartUsbWatcher() override;
    // Stops the USB callbacks before this object itself goes away; UsbIN and UsbOUT can still be
    // called directly afterwards.
    void FreeUsbWatcher() override;
    // The watcher's callback arrives here by way of services.Navigator, provided this object is
    // the one registered there.
    void UsbIN(const QString &type, const QString &driver, const QString &friendlyName, const QString &id1,
               const QString &id2) override
    {
        usb_.UsbIN(type, driver, friendlyName, id1, id2);
    }
    void UsbOUT(const QString &type, const QString &driver, const QString &friendlyName, const QString &id1,
                const QString &id2) override
    {
        usb_.UsbOUT(type, driver, friendlyName, id1, id2);
    }
    void DeviceAttached(const QString &id1, const QString &id2) override { usb_.DeviceAttached(id1, id2); }
    // PortableDevices::armDeviceCheck enables the main window timer Timer_WPD_Err when a folder
    // search cannot list a folder.
    void Timer_WPD_ErrTimer() override { usb_.Timer_WPD_ErrTimer(); }

    // --- The navigator search, TomTom markers, Garmin and the family
    QString ZoekTomTom(bool allowPDA, bool raiseMessage, bool findSDCard, bool showBusy, bool doNav4Only) override
    {
        return detection_.ZoekTomTom(allowPDA, raiseMessage, findSDCard, showBusy, doNav4Only);
    }
    // Runs the same search as ZoekTomTom, with raiseMessage false and doNav4Only true, while
    // detection_.commandSearch is set.
    QString ZoekTomTomForCommand(bool allowPDA, bool findSDCard, bool showBusy) override;
    bool IsTomTomAttached(bool allowHandheld) override { return detection_.IsTomTomAttached(allowHandheld); }
    QStringList AttachedTomToms(bool allowPDA) override { return detection_.AttachedTomToms(allowPDA); }
    bool IsGarminAttached() override { return detection_.IsGarminAttached(); }
    int CurrentGarminMode() override { return detection_.CurrentGarminMode(); }
    bool IsGarminNewDevice(const QString &device) override { return detection_.IsGarminNewDevice(device); }
    // Finds the two windows itself before it calls the detection; the value of tomTomAttached has
    // no effect.
    void Vexa2Garmin(bool garminWording, bool tomTomAttached) override;
    bool DiskInDrive(QChar driveLetter) override;
    QString GetTTDriveLabel(const QString &device) override { return detection_.GetTTDriveLabel(device); }
    QString NavigatorShownName(const QString &token) override { return detection_.NavigatorShownName(token); }
    bool ProbeerSchijf(const QString &path, const QString &alsoFile) override;
    QString DriveLocalPath(const QString &drivePath) override;
    // Gives just the token of the drive that holds the path, not the whole path in drive form, so
    // it does not undo DriveLocalPath by itself.
    QString DriveOfLocalPath(const QString &path) override;
    QString GetTomProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file) override
    {
        // The :: is needed here too: the unqualified name would find this method first and
        // recurse.
        return ::GetTomProfileString(section, key, defaultValue, file);
    }
    QString GetTomTomMUID(const QString &drive) override { return detection_.GetTomTomMUID(drive); }
    QString GetTomTomMap(const QString &device) override { return detection_.GetTomTomMap(device); }
    QString GetCurrentTTMap(const QString &device) override { return detection_.GetCurrentTTMap(device); }
    bool GetMapSettingsCFG(const QString &device, const QString &map) override
    {
        return detection_.GetMapSettingsCFG(device, map);
    }
    QStringList ReadMapSettingsCFG() override { return detection_.ReadMapSettingsCFG(); }
    bool IsDriveGarmin(const QString &device, bool checkWhenWPD) override
    {
        return detection_.IsDriveGarmin(device, checkWhenWPD);
    }
    void SelectGarminDevice(int busyWindow) override { detection_.SelectGarminDevice(busyWindow); }
    QString FindDeviceBMW() override { return detection_.FindDeviceBMW(); }

    // The WPD_ calls go to wpd_, which turns a call away while it is itself processing events
    // during a device walk. A false or empty answer can thus mean busy as well as not found;
    // WPD_LastFailure does not tell these two apart.
    bool WPD_IsConnected(const QString &deviceId) override;
    bool WPD_FileExists(const QString &deviceId, const QString &path) override;
    bool WPD_DirectoryExists(const QString &deviceId, const QString &path) override
    {
        return wpd_.WPD_DirectoryExists(deviceId, path);
    }
    // The side that is a local path decides the direction, so one method copies both to and from
    // the device.
    bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target) override;
    // Returns 1 when the device is gone, 2 when it has no space, and 0 for anything else.
    int WPD_LastFailure() override;
    QStringList WPD_IsWPDattached(int kind) override;
    QStringList WPD_FindAllFilesFullNames(const QString &deviceId, const QString &fileName) override;
    bool IsFileOnWPD(const QString &path) override;
    // Despite its name this can copy a file: one picked on a device is fetched to a local folder
    // and the local path is returned. Any other name comes back as it was.
    QString NewNameInCaseFromWPD(const QString &fileName) override;

    // The PDA_ and NAV3_ calls use no member of this object; whatever state they need lives behind
    // the free functions.
    bool PDA_IsConnected() override;
    bool PDA_FileExists(const QString &path) override;
    bool PDA_RetrieveFile(const QString &handheldPath, const QString &computerPath) override;
    bool PDA_CopyFile(const QString &source, const QString &handheldPath) override;
    bool PDA_DirectoryExists(const QString &path) override;
    QString PDA_ListFilesInDir(const QString &folder, const QString &type) override;
    bool NAV3_FileExists(const QString &name, bool useList) override;
    bool NAV3_CopyFilesTo(const QStringList &files, bool withExtras) override;
    bool NAV3_CopyFileFrom(const QString &name, const QString &localPath) override;
    bool PDA_DeleteFile(const QString &path) override;
    bool WPD_DeleteFile(const QString &deviceId, const QString &path) override;
    QStringList WPD_FindAllFilesWithExt(const QString &deviceId, const QString &extension) override;
    bool NAV3_IsConnected() override;
    QStringList NAV3_FindAllPOIFiles() override;
    bool NAV3_DeleteFile(const QString &name) override;

    bool CheckJava(bool showMessages) override;
    bool IsJavaInstalled() override;
    bool IsJavaInPath() override;
    void SaveTTPW(const QString &password) override;
    QString GetTTPW() override;
    // The Nav4_ calls all end in cloud_, which was given the address of wpd_ at construction.
    bool Nav4_IsConnected(bool showMessages) override { return cloud_.Nav4_IsConnected(showMessages); }
    bool Nav4_FileExists(const QString &name) override { return cloud_.Nav4_FileExists(name); }
    bool Nav4_Upload(const QString &fileName, bool oldWay) override { return cloud_.Nav4_Upload(fileName, oldWay); }
    bool Nav4_UploadGpxFile(const QString &gpxFile) override { return cloud_.Nav4_UploadGpxFile(gpxFile); }
    bool Nav4_Download(const QString &name, const QString &targetFile) override
    {
        return cloud_.Nav4_Download(name, targetFile);
    }
    bool Nav4_Delete(const QString &name) override { return cloud_.Nav4_Delete(name); }
    QString Nav4_POI_GetFilesList() override { return cloud_.Nav4_POI_GetFilesList(); }
    QString Nav4_ITN_GetFilesList() override { return cloud_.Nav4_ITN_GetFilesList(); }
    bool Nav4_FAV_Upload(const QString &name, const QString &lat, const QString &lon, bool doLogin) override
    {
        return cloud_.Nav4_FAV_Upload(name, lat, lon, doLogin);
    }
    bool Nav4_FAV_Delete(const QString &favName) override { return cloud_.Nav4_FAV_Delete(favName); }
    QString Nav4_FAV_GetList(bool namesOnly) override { return cloud_.Nav4_FAV_GetList(namesOnly); }
    bool Nav4_FAV_Exists(const QString &name) override { return cloud_.Nav4_FAV_Exists(name); }
    // The pointer is handed on unchecked, so what a null list does is up to CloudAccount.
    bool Nav4_FAV_ReadList(QString *list) override { return cloud_.Nav4_FAV_ReadList(list); }
    QString Nav4_FAV_getHOME() override { return cloud_.Nav4_FAV_getHOME(); }
    QString Nav4_FAV_getWORK() override { return cloud_.Nav4_FAV_getWORK(); }
    bool Nav4_FAV_setHOME(const QString &name, const QString &lat, const QString &lon) override
    {
        return cloud_.Nav4_FAV_setHOME(name, lat, lon);
    }
    bool Nav4_FAV_setWORK(const QString &name, const QString &lat, const QString &lon) override
    {
        return cloud_.Nav4_FAV_setWORK(name, lat, lon);
    }
    bool Nav4_FAV_deleteHOME() override { return cloud_.Nav4_FAV_deleteHOME(); }
    bool Nav4_FAV_deleteWORK() override { return cloud_.Nav4_FAV_deleteWORK(); }
    QString Nav4_GetActiveRoute() override { return cloud_.Nav4_GetActiveRoute(); }
    bool Nav4_SetActiveRoute(const QString &destination, const QString &origin, const QString &waypoints) override
    {
        return cloud_.Nav4_SetActiveRoute(destination, origin, waypoints);
    }
    bool Nav4_DeleteActiveRoute() override { return cloud_.Nav4_DeleteActiveRoute(); }

private:
    // Both references are borrowed, not owned: the state and the services must outlive this
    // object.
    FormVexaState &state_;
    Services &services_;
    // Must stay ahead of cloud_ and detection_. Members are built in this order and destroyed in
    // reverse, so the pointers to wpd_ held by those two stay valid for their whole lives.
    PortableDevices wpd_;
    CloudAccount cloud_;
    NavigatorDetection detection_;
    // Declared after wpd_ and so destroyed before it; its portableBusy callback reads wpd_.
    UsbArrival usb_;
    // Null until StartUsbWatcher. As the last member it is destroyed first, while everything its
    // callbacks reach in this object still exists.
    std::unique_ptr<TUsbClass> watcher_; // FUsb
};
