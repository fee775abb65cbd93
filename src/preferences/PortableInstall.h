#pragma once
// Installation on a removable drive: a plain folder "Vexa/" (or "Vexa_1/",
// "Vexa_2/" … when taken) on the drive's volume that starts in portable mode
// (its data folder is its own folder, its settings are its "Vexa.ini").
//
// It holds the program and the programs beside it, the shared files the
// program reads ("share/vexa/"), the data folder's files (not its folders;
// "DPPois.vxa" and files that hold logins or passwords stay behind), the
// direction arrows in the default colour, the folder "RemovableDevice" and,
// on request, "Vexa.ini" with the user's settings (one section a settings
// group; paths and secrets stay behind, the copy asks for them again).
//
// At the root of the volume it leaves the start script "Start-Vexa.sh" and
// the icon "Extra/Vexa.ico", by which a copy knows it runs from a stick
// made this way. A volume mounted without exec rights (vfat, "showexec")
// gives the program no exec bit: the script starts it through the system's
// dynamic loader ("sh Start-Vexa.sh"). A volume mounted noexec as a whole
// cannot run it at all.
//
// The Windows launch platforms of sticks (U3, PortableApps) are recognised,
// but their launchers run only Windows programs: such a stick gets the plain
// folder too, and no launcher is started or ended.

#include <QString>
#include <QStringList>

#include <functional>

class Services;

// Free space of volumes; tests make up their own.
class StorageProvider
{
public:
    virtual ~StorageProvider();
    // The free bytes of the volume that holds path; -1 when unknown.
    virtual qint64 FreeBytes(const QString &path);
};

// The mount point of a line of the drive list ("<mount point> (<label>)").
QString DriveOfLine(const QString &line);

// The launch platform a stick carries (its files found without regard to
// case, as on FAT).
enum class StickPlatform { None, U3, PortableApps };
StickPlatform PlatformOfDrive(const QString &root);

// Whether the free space is enough: at least 250 MiB, counted in whole MiB
// (rounded).
bool EnoughSpace(qint64 freeBytes);

// "Vexa/" on the volume, or the first of "Vexa_1/", "Vexa_2/" … that does
// not exist yet; the whole path, ending in "/".
QString PortableTargetFolder(const QString &root);

// The marks of a stick installation at its volume's root.
inline const QString kStickStartScript = QStringLiteral("Start-Vexa.sh");
inline const QString kStickIcon = QStringLiteral("Extra/Vexa.ico");

// The start script for the program file in the folder, both named relative
// to the volume's root.
QByteArray StartScriptText(const QString &folderName, const QString &programName);

// Whether a setting is carried into the portable copy's "Vexa.ini": neither
// a path (a "\", an absolute or home path) nor a secret (a password, login
// token or key).
bool TransferableSetting(const QString &key, const QString &value);

// Copies the text settings of each settings group (one level below
// "Software\Vexa" of the user's registry; values directly there and deeper
// groups are not carried) that TransferableSetting allows into the UTF-8
// INI file, one section a group. The number of values that could not be
// written.
int TransferAllVexaRegKeys(const QString &settingsFile);

// Whether the program is installed by the system (below /usr): such a
// program is no folder of its own to copy.
bool IsSystemInstalled(const QString &program);

// What an installation copies.
struct PortableSources
{
    QString program;      // the executable
    QString sharedFolder; // the shared files the program reads ("…/share/vexa/"), may be empty
    QString dataFolder;   // the data folder, ending in "/"
};

// How an installation went: how many files or folders failed and the first
// of them; the folder made ("/media/stick/Vexa/").
struct PortableResult
{
    int failed = 0;
    QString firstFailure;
    QString targetFolder;
    QString startScript; // the start script at the volume's root
};

class PortableInstallation
{
public:
    PortableInstallation(Services &services, PortableSources sources);

    // Files to copy plus 80: the progress bar's maximum.
    int ProgressTotal() const;
    // Called after each file with the number done so far (the window moves
    // its bar and lets events run).
    std::function<void(int)> progress;

    // Installs into a new folder on the volume. The free space is checked
    // by the caller (EnoughSpace).
    PortableResult Install(const QString &root, bool transferSettings);

private:
    // The files of the data folder that go along, and the program's files.
    QStringList DataFiles() const;
    QStringList ProgramFiles() const;
    QStringList SharedFiles() const;
    void Copy(const QString &from, const QString &to, bool program = false);
    void Failed(const QString &path);
    void CopyArrows(const QString &target);
    void Step();

    Services &services_;
    PortableSources sources_;
    PortableResult result_;
    int done_ = 0;
};
