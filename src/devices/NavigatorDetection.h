#pragma once
// The navigator search: which navigators are attached and through which
// access layer each is reached (the device token: a drive "E:", "PDA" for
// the handheld, "AND" for the phone app, "NAV"/"NA4" for the network
// navigator, "N4A" for the motorcycle navigator, "NA4" also for the cloud
// account), what their marker files say (label, serial, maps, current map,
// favourites), the Garmin and BMW navigators, and the device family.
//
// Every probe of another layer is bounded by that layer, so a search with
// silent devices always ends.

#include <QString>
#include <QStringList>

#include <functional>

struct FormVexaState;
class Services;
class PortableDevices;
class QWidget;

class NavigatorDetection
{
public:
    // The questions asked of the other access layers; tests put their own in.
    struct Layers
    {
        std::function<QStringList(int kind)> wpdAttached; // identifiers of a WpdMode kind
        std::function<QString(const QString &id)> wpdFriendlyName;
        std::function<bool(bool raiseMessage)> cloudConnected;
        std::function<bool(bool raiseMessage)> checkJava;
        std::function<bool(const QString &address)> urlValid;
        std::function<int()> navCore;
        std::function<QString()> navSerial;
        std::function<QString(const QString &serial)> navName;
        std::function<QString()> rememFriendlyName;
        std::function<QStringList()> garminNamesTmp;
    };

    NavigatorDetection(FormVexaState &state, Services &services, PortableDevices *wpd);

    Layers layers;
    // True during the search of a command the user gave: with several
    // navigators attached it asks, even where its flags would take the last
    // answer without a question.
    bool commandSearch = false;

    // --- The search
    QString ZoekTomTom(bool allowPDA, bool raiseMessage, bool findSDCard, bool showBusy, bool doNav4Only);
    bool IsTomTomAttached(bool allowPDA);
    QStringList AttachedTomToms(bool allowPDA);

    // --- Marker files and maps of a TomTom
    QString GetTTDriveLabel(const QString &device);
    // The navigator as the question which one to use names it (the same
    // line, without the no-break spaces that tell NAV and NA4 apart).
    QString NavigatorShownName(const QString &token);
    QString GetTomTomMUID(const QString &drive);
    QString GetTomTomMap(const QString &device);
    QString GetCurrentTTMap(const QString &device);
    bool GetMapSettingsCFG(const QString &device, const QString &map);
    QStringList ReadMapSettingsCFG();

    // --- Garmin, BMW and the family
    bool IsDriveGarmin(const QString &device, bool checkWhenWPD);
    bool IsGarminAttached();
    void SelectGarminDevice(int menuTag = 0);
    int CurrentGarminMode();
    QString FindDeviceBMW();
    bool IsGarminNewDevice(const QString &device);
    bool IsThisDeviceGarminWPD(const QString &description);

    // The main window's wording for the family, on the window's own items
    // (found by name); the library window's copy buttons follow while it is
    // open.
    void Vexa2Garmin(bool useGarmin, QWidget *mainWindow, QWidget *libraryWindow);

private:
    // Whether the drive holds a TomTom marker file that names a device.
    bool HasTomTomMarker(const QString &drive);
    QStringList MapFoldersOnDrive(const QString &drive);
    void NormalCursor();
    // The steps of the search.
    QString CloudAccountOnly(bool raiseMessage);
    QStringList TomTomDrives(bool findSDCard);
    void AddPhoneAndHandheld(QStringList &found);
    bool UseIpaqFolders(const QString &ipaq);
    bool FindHandheldFolders();
    void AddNetworkAndRider(QStringList &found);
    QString ChooseAmong(const QStringList &found, bool raiseMessage, bool doNav4Only);
    bool PrepareDrive(const QString &choice);
    // The navigator's line in the question which navigator to use.
    QString ChoiceLine(const QString &entry, const QString &remembered);

    FormVexaState &state_;
    Services &services_;
    PortableDevices *wpd_;
    // The last choice among several navigators, with the lines it was made
    // from: kept while the same navigators stay attached.
    QStringList keptLines_;
    QString keptChoice_;
    // What the last search found, before any choice.
    QStringList attached_;
    bool answerWithoutQuestion_ = false;
};

// A file or folder on a drive ("E:\ttgo.bif"), names matched in any case.
bool DriveFileExists(const QString &drivePath);
bool DriveDirectoryExists(const QString &drivePath);
