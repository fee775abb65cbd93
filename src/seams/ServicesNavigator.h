#pragma once
// What the other parts ask of the navigator access and detection. The
// questions the foundation itself asks are its NavigatorServices; this
// interface extends them.

#include "NavigatorServices.h"
#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesNavigator : public ServiceCalls, public NavigatorServices
{
public:
    ~ServicesNavigator() override;

    // 1 when transfers go to a Garmin, 0 when they go to a TomTom.
    int CurrentGarminMode() override
    {
        record("CurrentGarminMode");
        return 0;
    }
    bool IsTomTomAttached(bool allowHandheld) override
    {
        record("IsTomTomAttached", allowHandheld);
        return false;
    }
    bool IsGarminAttached() override
    {
        record("IsGarminAttached");
        return false;
    }
    // True when the Garmin on the drive or portable device is one of the
    // newer models (its device description says so); false without one.
    virtual bool IsGarminNewDevice(const QString &driveOrDevice)
    {
        record("IsGarminNewDevice", driveOrDevice);
        return false;
    }
    // Relabels the device menus for Garmin or TomTom wording.
    void Vexa2Garmin(bool garminWording, bool tomTomAttached) override
    {
        record("Vexa2Garmin", garminWording, tomTomAttached);
    }
    // Detects the attached navigators again and sets the device state.
    virtual void DeviceAttached(const QString &drive, const QString &second)
    {
        record("DeviceAttached", drive, second);
    }
    virtual bool DiskInDrive(QChar driveLetter)
    {
        record("DiskInDrive", driveLetter);
        return false;
    }
    virtual QString GetTTDriveLabel(const QString &driveOrDevice)
    {
        record("GetTTDriveLabel", driveOrDevice);
        return {};
    }
    // The navigator of the token (a drive, "AND", "PDA", "NAV", the cloud
    // tokens, or a portable device's identifier) as the question which
    // navigator to use names it.
    virtual QString NavigatorShownName(const QString &token)
    {
        record("NavigatorShownName", token);
        return token;
    }
    // The main window's handlers of USB arrival and removal.
    virtual void UsbIN(const QString &type, const QString &driver, const QString &friendlyName,
                       const QString &id1, const QString &id2)
    {
        record("UsbIN", type, driver, friendlyName, id1, id2);
    }
    virtual void UsbOUT(const QString &type, const QString &driver, const QString &friendlyName,
                        const QString &id1, const QString &id2)
    {
        record("UsbOUT", type, driver, friendlyName, id1, id2);
    }
    // Starts watching for navigators being plugged in or out (at the start).
    virtual void StartUsbWatcher() { record("StartUsbWatcher"); }
    // Stops watching for navigators being plugged in or out (at the close).
    virtual void FreeUsbWatcher() { record("FreeUsbWatcher"); }
    virtual void Timer_WPD_ErrTimer() { record("Timer_WPD_ErrTimer"); }
    // Whether the cloud account answers (at once yes while no test is due).
    virtual bool Nav4_IsConnected(bool showMessages)
    {
        record("Nav4_IsConnected", showMessages);
        return false;
    }
    // Whether a handheld answers.
    virtual bool PDA_IsConnected()
    {
        record("PDA_IsConnected");
        return false;
    }
    virtual bool PDA_FileExists(const QString &path)
    {
        record("PDA_FileExists", path);
        return false;
    }
    virtual bool PDA_RetrieveFile(const QString &handheldPath, const QString &computerPath)
    {
        record("PDA_RetrieveFile", handheldPath, computerPath);
        return false;
    }
    virtual bool WPD_IsConnected(const QString &deviceId)
    {
        record("WPD_IsConnected", deviceId);
        return false;
    }
    // A folder of the portable device (a device path).
    virtual bool WPD_DirectoryExists(const QString &deviceId, const QString &path)
    {
        record("WPD_DirectoryExists", deviceId, path);
        return false;
    }
    virtual bool WPD_FileExists(const QString &deviceId, const QString &path)
    {
        record("WPD_FileExists", deviceId, path);
        return false;
    }
    virtual bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target)
    {
        record("WPD_CopyFile", deviceId, source, target);
        return false;
    }
    // Why the last portable-device operation failed: 0 for any other cause
    // (or none), 1 the device was disconnected, 2 its storage lacked the
    // free space.
    virtual int WPD_LastFailure()
    {
        record("WPD_LastFailure");
        return 0;
    }
    // Copies a file of the computer to the handheld (replacing it there).
    virtual bool PDA_CopyFile(const QString &source, const QString &handheldPath)
    {
        record("PDA_CopyFile", source, handheldPath);
        return false;
    }
    // Copies files of the computer to the network navigator, with their
    // extra files (icons) when withExtras.
    virtual bool NAV3_CopyFilesTo(const QStringList &files, bool withExtras)
    {
        record("NAV3_CopyFilesTo", files, withExtras);
        return false;
    }
    // The device token of the attached TomTom ("X:" drive, "PDA", "AND",
    // "NAV", "NA4", "N4A"); empty when none.
    virtual QString ZoekTomTom(bool allowPDA, bool raiseMessage, bool findSDCard, bool showBusy,
                               bool doNav4Only)
    {
        record("ZoekTomTom", allowPDA, raiseMessage, findSDCard, showBusy, doNav4Only);
        return {};
    }
    // Every TomTom-family navigator attached now, by its token, for a search
    // the user did not ask for (a file opened from the temporary folder): no
    // choice among several is asked for, and the current navigator stays.
    virtual QStringList AttachedTomToms(bool allowPDA)
    {
        const QString token = ZoekTomTom(allowPDA, false, false, false, true);
        return token.isEmpty() ? QStringList() : QStringList{token};
    }
    // ZoekTomTom for a command the user gave that says nothing itself when
    // no navigator answers (the POI installation, which then offers a
    // folder): with several navigators attached it asks which one, the last
    // answer preselected, as every command does. A search the user did not
    // ask for takes the last answer without a question.
    virtual QString ZoekTomTomForCommand(bool allowPDA, bool findSDCard, bool showBusy)
    {
        return ZoekTomTom(allowPDA, false, findSDCard, showBusy, true);
    }
    // The write test of a drive ("E:") or folder, and of one target file
    // (opened without being changed); shows its own message on failure.
    virtual bool ProbeerSchijf(const QString &path, const QString &alsoFile)
    {
        record("ProbeerSchijf", path, alsoFile);
        return false;
    }
    // The local path of a drive path ("E:\itn\x.itn"); empty when refused.
    virtual QString DriveLocalPath(const QString &drivePath)
    {
        record("DriveLocalPath", drivePath);
        return {};
    }
    // The drive ("E:") whose folder holds the local path; empty for a path
    // on no drive (a folder of the computer).
    virtual QString DriveOfLocalPath(const QString &path)
    {
        record("DriveOfLocalPath", path);
        return {};
    }
    // A value of a TomTom marker file ("ttgo.bif", "ttnavigator.bif") at a
    // local path; defaultValue when the file, section or key is missing.
    virtual QString GetTomProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                        const QString &file)
    {
        record("GetTomProfileString", section, key, defaultValue, file);
        return defaultValue;
    }
    // The serial number of the TomTom on a drive; empty when none.
    virtual QString GetTomTomMUID(const QString &drive)
    {
        record("GetTomTomMUID", drive);
        return {};
    }
    // The map of a navigator as "<token>_<map folder>" (empty device: the
    // navigator the search finds); empty when none was chosen.
    virtual QString GetTomTomMap(const QString &device)
    {
        record("GetTomTomMap", device);
        return {};
    }
    virtual QString GetCurrentTTMap(const QString &device)
    {
        record("GetCurrentTTMap", device);
        return {};
    }
    // Copies the map's settings into the data folder's "TTMapsettings.dat".
    virtual bool GetMapSettingsCFG(const QString &device, const QString &map)
    {
        record("GetMapSettingsCFG", device, map);
        return false;
    }
    // The favourites of "TTMapsettings.dat" into myCFGLines (deleted after).
    virtual QStringList ReadMapSettingsCFG()
    {
        record("ReadMapSettingsCFG");
        return {};
    }
    // Whether the drive or portable device is a Garmin; with checkWhenWPD a
    // portable device is looked into too.
    virtual bool IsDriveGarmin(const QString &device, bool checkWhenWPD)
    {
        record("IsDriveGarmin", device, checkWhenWPD);
        return false;
    }
    // Lets the user choose the current Garmin; busyWindow 1 shows the busy
    // window around the choice.
    virtual void SelectGarminDevice(int busyWindow) { record("SelectGarminDevice", busyWindow); }
    // The drive of a BMW Motorrad navigator ("D:" to "Z:"); empty when none.
    virtual QString FindDeviceBMW()
    {
        record("FindDeviceBMW");
        return {};
    }
    // A POI file of that name on the navigator reached over the network.
    virtual bool NAV3_FileExists(const QString &name, bool useList)
    {
        record("NAV3_FileExists", name, useList);
        return false;
    }
    // Copies a file of the network navigator's personal POI store to the PC
    // (only a complete copy replaces the local file).
    virtual bool NAV3_CopyFileFrom(const QString &name, const QString &localPath)
    {
        record("NAV3_CopyFileFrom", name, localPath);
        return false;
    }
    // A POI set, track or route of that name in the cloud account.
    virtual bool Nav4_FileExists(const QString &name)
    {
        record("Nav4_FileExists", name);
        return false;
    }
    virtual bool PDA_DirectoryExists(const QString &path)
    {
        record("PDA_DirectoryExists", path);
        return false;
    }
    // The names in a handheld folder, each followed by ";": type "[]" lists
    // the sub-folders, another type the files with that ending.
    virtual QString PDA_ListFilesInDir(const QString &folder, const QString &type)
    {
        record("PDA_ListFilesInDir", folder, type);
        return {};
    }
    // The identifiers of the attached portable devices of a kind (3: phones
    // with the navigation app); empty when none is attached.
    virtual QStringList WPD_IsWPDattached(int kind)
    {
        record("WPD_IsWPDattached", kind);
        return {};
    }
    // The device paths whose names end with that name, in all folders.
    virtual QStringList WPD_FindAllFilesFullNames(const QString &deviceId, const QString &fileName)
    {
        record("WPD_FindAllFilesFullNames", deviceId, fileName);
        return {};
    }
    // True for a path in the local copy folder of portable-device files.
    virtual bool IsFileOnWPD(const QString &path)
    {
        record("IsFileOnWPD", path);
        return false;
    }
    // The local copy of a file picked on a portable device; empty when none.
    virtual QString NewNameInCaseFromWPD(const QString &fileName)
    {
        record("NewNameInCaseFromWPD", fileName);
        return {};
    }
    // --- The cloud account, reached through its companion program. Lists
    // are ":::"-separated texts (name "***" identifier ":::" …), places and
    // routes decimal-degree texts; every operation checks the account first
    // when a check is due and fails quietly.
    // True when a Java runtime can run the companion; with showMessages it
    // offers the Java download page when not.
    virtual bool CheckJava(bool showMessages)
    {
        record("CheckJava", showMessages);
        return false;
    }
    // A Java command is found and is recent enough; the search path leads to
    // a Java runtime.
    virtual bool IsJavaInstalled()
    {
        record("IsJavaInstalled");
        return false;
    }
    virtual bool IsJavaInPath()
    {
        record("IsJavaInPath");
        return false;
    }
    // The account's password: kept on the user's keyring (or in a private
    // file), never in the settings.
    virtual void SaveTTPW(const QString & /*password*/) { record("SaveTTPW"); }
    virtual QString GetTTPW()
    {
        record("GetTTPW");
        return {};
    }
    // A ".ov2" file goes to the POI sets, anything else as the current
    // document's route; oldWay copies the route to the motorcycle navigator
    // over MTP instead.
    virtual bool Nav4_Upload(const QString &fileName, bool oldWay)
    {
        record("Nav4_Upload", fileName, oldWay);
        return false;
    }
    // Uploads a route GPX file to the cloud account as it stands (the
    // route's earlier version put back after a failed replacement).
    virtual bool Nav4_UploadGpxFile(const QString &gpxFile)
    {
        record("Nav4_UploadGpxFile", gpxFile);
        return false;
    }
    virtual bool Nav4_Download(const QString &name, const QString &targetFile)
    {
        record("Nav4_Download", name, targetFile);
        return false;
    }
    virtual bool Nav4_Delete(const QString &name)
    {
        record("Nav4_Delete", name);
        return false;
    }
    virtual QString Nav4_POI_GetFilesList()
    {
        record("Nav4_POI_GetFilesList");
        return {};
    }
    virtual QString Nav4_ITN_GetFilesList()
    {
        record("Nav4_ITN_GetFilesList");
        return {};
    }
    virtual bool Nav4_FAV_Upload(const QString &name, const QString &lat, const QString &lon, bool doLogin)
    {
        record("Nav4_FAV_Upload", name, lat, lon, doLogin);
        return false;
    }
    virtual bool Nav4_FAV_Delete(const QString &favName)
    {
        record("Nav4_FAV_Delete", favName);
        return false;
    }
    virtual QString Nav4_FAV_GetList(bool namesOnly)
    {
        record("Nav4_FAV_GetList", namesOnly);
        return {};
    }
    // The favourites list as Nav4_FAV_GetList (names-only off) gives it, in
    // *list: false when the account could not be asked or gave no list, true
    // (and possibly an empty list) when it answered.
    virtual bool Nav4_FAV_ReadList(QString *list)
    {
        record("Nav4_FAV_ReadList");
        if (list)
            list->clear();
        return false;
    }
    virtual bool Nav4_FAV_Exists(const QString &name)
    {
        record("Nav4_FAV_Exists", name);
        return false;
    }
    // Home and work: name "|" latitude "|" longitude "|", empty when none.
    virtual QString Nav4_FAV_getHOME()
    {
        record("Nav4_FAV_getHOME");
        return {};
    }
    virtual QString Nav4_FAV_getWORK()
    {
        record("Nav4_FAV_getWORK");
        return {};
    }
    virtual bool Nav4_FAV_setHOME(const QString &name, const QString &lat, const QString &lon)
    {
        record("Nav4_FAV_setHOME", name, lat, lon);
        return false;
    }
    virtual bool Nav4_FAV_setWORK(const QString &name, const QString &lat, const QString &lon)
    {
        record("Nav4_FAV_setWORK", name, lat, lon);
        return false;
    }
    virtual bool Nav4_FAV_deleteHOME()
    {
        record("Nav4_FAV_deleteHOME");
        return false;
    }
    virtual bool Nav4_FAV_deleteWORK()
    {
        record("Nav4_FAV_deleteWORK");
        return false;
    }
    // The active route: latitude "," longitude ";" a point.
    virtual QString Nav4_GetActiveRoute()
    {
        record("Nav4_GetActiveRoute");
        return {};
    }
    virtual bool Nav4_SetActiveRoute(const QString &destination, const QString &origin,
                                     const QString &waypoints)
    {
        record("Nav4_SetActiveRoute", destination, origin, waypoints);
        return false;
    }
    virtual bool Nav4_DeleteActiveRoute()
    {
        record("Nav4_DeleteActiveRoute");
        return false;
    }
    // --- Deleting files on a navigator: true when the file is gone.
    // A handheld path, such as \Storage Card\x.ov2.
    virtual bool PDA_DeleteFile(const QString &path)
    {
        record("PDA_DeleteFile", path);
        return false;
    }
    // A device path of a portable device.
    virtual bool WPD_DeleteFile(const QString &deviceId, const QString &path)
    {
        record("WPD_DeleteFile", deviceId, path);
        return false;
    }
    // The device paths of every file of the portable device with that
    // extension ("gpx", no dot), in all folders.
    virtual QStringList WPD_FindAllFilesWithExt(const QString &deviceId, const QString &extension)
    {
        record("WPD_FindAllFilesWithExt", deviceId, extension);
        return {};
    }
    // Whether the network navigator answers for its personal POI store.
    virtual bool NAV3_IsConnected()
    {
        record("NAV3_IsConnected");
        return false;
    }
    // The names of the ".ov2" files of the network navigator's POI store.
    virtual QStringList NAV3_FindAllPOIFiles()
    {
        record("NAV3_FindAllPOIFiles");
        return {};
    }
    // Deletes a file of the network navigator's POI store with its icon and
    // sound.
    virtual bool NAV3_DeleteFile(const QString &name)
    {
        record("NAV3_DeleteFile", name);
        return false;
    }
};
