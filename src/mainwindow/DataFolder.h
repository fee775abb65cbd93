#pragma once
// Where the program keeps its data: the portable decision, the data folder
// and its sub-folders, the shared folder an installation fills, and the
// program's own temporary folder beside the data folder.
//
// Portable means: the settings live in the data folder's "Vexa.ini" and the
// data folder is the executable's own folder. That is so when the executable
// lies on a removable volume and is not the installed copy, or when a folder
// "RemovableDevice" lies beside it; an executable on a network volume is
// never portable.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the portable decision looks at, taken from the machine by
// ProbeThisMachine and made up by tests.
struct PortableProbe
{
    QString exePath;                        // the executable's full path
    bool onNetworkVolume = false;           // the executable lies on a network file system
    bool onRemovableVolume = false;         // ... on a removable block device
    std::optional<QString> installedFolder; // the installed copy's folder, when it could be read
    bool removableDeviceFolder = false;     // a folder "RemovableDevice" lies beside the executable
    QString vexaPathNewPath;                // [Vexa] NewPath of "VexaPath.txt", trimmed
    QString appDataFolder;                  // the user's application data folder, ending in "/"
};

struct DataFolderDecision
{
    quint8 RemovableDevice = 0;
    QString PadDocCaption; // ends in "/"
    bool operator==(const DataFolderDecision &) const = default;
};

// The portable flag and the data folder for what the probe found.
DataFolderDecision DecideDataFolder(const PortableProbe &probe);

// The probe of this machine for the executable.
PortableProbe ProbeThisMachine(const QString &exePath);

// The file that may name another data folder: "VexaPath.txt" in the user's
// configuration folder.
QString VexaPathFile();

// The folder an installation leaves its shared data files in ("share/vexa/"
// of the installation, or of the build tree when run from there), ending in
// "/"; empty when there is none.
QString SharedDataFolder(const QString &exePath);

// The program's own temporary folder for a data folder: "VexaTmp/" beside it.
QString OwnTemporaryFolder(const QString &dataFolder);

// Removes the folder named by Main/RemoveTmpFolder, with everything in it,
// but only when it is the own temporary folder of one of the data folders and
// no symbolic link; links inside it are removed, never followed. True when
// the folder was removed.
bool RemoveOwnTemporaryFolder(const QString &folder, const QStringList &dataFolders);

// Creates the data folder when missing (with its parents) and the
// sub-folders "DPTracks", "Garmin", "WPD" and "TomTom"; failures are ignored.
// Returns whether "TomTom/" existed before: a data folder without it is one
// the program starts with for the first time.
bool MakeDataFolders(const QString &dataFolder);

// Removes what writes of a run that was killed left in the data folder: the
// temporary files of replaced files (".<name>.<6 letters>.vexa-new") there
// and in the configuration folder given, and the staged archives and
// extracted entries (".part", ".vx_", libzip's "<archive>.<6 letters>") in
// "TomTom/". Only ordinary files of those names, and only those older than
// this run.
void RemoveLeftoversOfKilledRuns(const QString &dataFolder, const QString &configFolder);

// Whether the block device ("/dev/sdb1") is removable, as the kernel says of
// its disk.
bool IsRemovableBlockDevice(const QByteArray &device);
