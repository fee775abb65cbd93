#pragma once
// Open from the navigator without a window: the route, POI, GPI and
// database files of the current navigator in three lists, read afresh from
// the device state the navigator search left behind, and the opening of one
// entry in a document tab with the origin its document saves back to.
//
// Every entry carries the device path (or name) it was listed with and the
// local file name it is fetched to; the opener never rebuilds a path from
// the shown text, so a name with "(" or ")" opens all the same, and a name
// that cannot be a local file name is never written anywhere.
// The window (ui/FormOpenTomTom) shows the lists and passes the choice here.

#include "DeviceOwnFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct FormVexaState;
class Services;

// How the listed files are reached.
enum class PickerLayer {
    None,        // no navigator: empty lists
    Intercom,    // an NDrive or Navigon phone's route folder, on its drive
    TomTomDrive, // a TomTom as a drive ("E:")
    GarminDrive, // a Garmin as a drive
    GarminMtp,   // a Garmin over MTP (lblGarminCaption)
    PhoneApp,    // the phone app over MTP (lblDevIdCaption)
    Handheld,    // the handheld ("PDA")
    Network,     // the network navigator's POI store ("NAV")
    Cloud,       // the cloud account ("NA4", "N4A")
};

struct PickerEntry
{
    QString text;   // as shown: the name, or name U+00A0 "(" folder ")"
    QString name;   // the entry name: the file name less its ending
    QString folder; // the folder it lies in (drive and handheld paths end in "\"); empty without one
    QString device; // the device path (drive path "E:\ITN\a.itn"), or the name in the store or account
    QString local;  // the local file name it is fetched to; empty when the name cannot be one
};

class OpenFromNavigator
{
public:
    static constexpr int kTabs = 3; // routes, POI files or databases, Garmin GPI files

    OpenFromNavigator(FormVexaState &state, Services &services);

    // Finds the layer from the device state and fills the lists, with the
    // busy window up and the main window off meanwhile (unless a modal
    // window is up). Sorted by text without regard to case.
    void Read();

    PickerLayer layer = PickerLayer::None;
    bool garmin = false; // Garmin mode: ".gpx", ".gdb", ".gpi"
    std::array<QList<PickerEntry>, kTabs> lists;
    std::array<bool, kTabs> tabVisible{true, true, false};

    // The ending the entries of a tab open with; empty for a hidden tab.
    QString Extension(int tab) const;
    // The first tab that has entries, of routes, POI files, GPI files; the
    // routes tab when all are empty.
    int FirstTab() const;

    enum class Outcome {
        NothingSelected, // a beep
        Opened,
        NotFetched, // the user was told which file
        NotOpened,  // the route files said why
    };
    // Opens entry row of a tab (-1: none chosen).
    Outcome Open(int tab, int row);

    // The shown text of an entry with its folder.
    static QString EntryText(const QString &name, const QString &folder);
    // The entry name and folder of a shown text, split at its first U+00A0
    // (the folder between "(" and the final ")"; empty without one).
    static void SplitEntry(const QString &text, QString *name, QString *folder);
    // The names of a cloud account's list ":::name***id:::…", up to the
    // first piece that is not closed by ":::".
    static QStringList CloudNames(const QString &list);

private:
    void ReadLayer();
    void ReadDriveFolder(int tab, const QString &folder, const QString &extension,
                         DeviceFileLayer own = DeviceFileLayer::Other);
    void ReadMtp(int tab, const QString &extension, DeviceFileLayer own = DeviceFileLayer::Other);
    void Add(int tab, const QString &device, const QString &folder, const QString &name = QString());
    bool Exists(const QString &device);
    bool Fetch(const QString &device, const QString &target);
    Outcome OpenDrive(const PickerEntry &entry);
    Outcome OpenFetched(const PickerEntry &entry, int tab);
    bool OpenFile(const QString &file);

    FormVexaState &state_;
    Services &services_;
    QString mtpDevice_; // the portable device of the MTP layers
};
