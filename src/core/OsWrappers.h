#pragma once
// Wrappers of operating-system services that the rest of the program needs:
// special folders and path forms, file and folder helpers, rights, ending the
// program, a few system settings and the program's menu launchers.
//
// Services that exist only on the system the program was first designed for
// (elevation, the browser's click sound and version, the Wine check) answer
// here as they do where the service is missing, and change nothing.

#include <QString>
#include <QStringList>

class QObject;

// Shell folder identifiers for SpecialDirectory.
namespace Csidl {
enum : int {
    Programs = 2,
    Personal = 5,
    AppData = 26,
    InternetCache = 32,
    CommonAppData = 35,
    Windows = 36,
    ProgramFiles = 38,
    MyPictures = 39,
    Profile = 40,
};
} // namespace Csidl

// --- Folders and path forms

// The folder's path ending in "/"; empty for a folder this system does not
// have. In portable mode the documents folder is "Documents/" at the root of
// the executable's volume (PortableDocumentsFolder).
QString SpecialDirectory(int folder);

// driveRoot + "Documents/", created when missing (a failure is ignored).
QString PortableDocumentsFolder(const QString &driveRoot);

// The executable's full path (also when the system's dynamic loader started
// it, as on a drive that gives no exec rights).
QString ExeName();
// How to start the program again: the executable, or the dynamic loader
// followed by the executable when the loader started this one.
QStringList ProgramStartCommand();

// The user's temporary folder, full path ending in "/". Throws like
// ShortToLongFileName when it cannot be resolved.
QString GetTempFolder();

// The full, absolute form of an existing path; empty for an empty or blank
// path. Throws std::runtime_error("Error in retrieving file name!") when the
// path does not exist.
QString ShortToLongFileName(const QString &path);

// This system keeps no short names: the full path itself, or empty when the
// path does not exist or would need more than 258 characters.
QString GetShortName(const QString &path);

// Another folder at which a file list is pointed for a moment so that it
// reads its folder anew: the drive root of a drive path ("D:/"), the root "/"
// of a local path, and for a network path ("//server/…") the part before the
// first folder whose name begins with "vexa" (the whole path when none does).
QString TijdelijkPadVoorFileListBox(const QString &path);

// --- Files and folders

// Whether two paths name one file. Where both exist: the same file on disk,
// whatever road each path takes to it (links, "..", a second slash, the
// letter case a drive ignores). Otherwise the same full path in any letter
// case. An empty path names no file.
bool SameFile(const QString &a, const QString &b);

// Appends to list the full paths of the files in folder matching mask
// (without regard to case; hidden files too), then does the same in each
// sub-folder whose name does not begin with "."; a folder's own files come
// first. Linked folders are not entered.
void FindFiles(QStringList *list, const QString &folder, const QString &mask);

// True when path is a folder (a symbolic link is followed).
bool IsDirectory(const QString &path);

// The size in bytes of the file; 0 when there is none (or it is a folder).
qint64 MyFileSize(const QString &file);

// True only when the file existed and was deleted.
bool DeleteFileIfExists(const QString &file);

// Removes the folder, with everything in it when withContent is true; stops
// at the first failure and answers false, leaving the rest in place. A link
// to a folder is removed as a link; what it points at is left alone.
bool DeleteDirectory(const QString &folder, bool withContent);

// Removes the folder with everything in it, ignoring every failure. The root
// folder and the home folder are never removed.
void KillDir(const QString &folder);

// A folder of this run that only the user may enter (mode 0700), made on the
// first call inside the temporary folder ("vexa-run-XXXXXX"); its path ends
// in "/", empty when it cannot be made. Downloads that must not lie in a
// folder other users can write go here. RemovePrivateRunFolder (the close)
// and the end of the process remove it with its content; a later call makes
// a new one. The process holds it while it lives (platform::HeldFolder).
QString PrivateRunFolder();
void RemovePrivateRunFolder();
// Removes the run folders of the user's earlier runs that no living process
// holds (a crash or a kill leaves its folder with what was staged in it);
// the number removed.
int RemoveLeftRunFolders();

// --- Rights and processes

// The program never runs elevated here: false.
bool IsAdmin();
// Starts nothing; answers the system's error code for an unsupported request.
int RunAsAdmin(QObject *owner, const QString &program, const QString &parameters);
inline constexpr int ErrorNotSupported = 50;
// No shield to show: does nothing.
void SetElevationRequiredState(QObject *button, bool required);

// The routine that ends what must not outlive the process: the browser
// engine (its views, pages and profile, whose helper processes would be left
// running) and then the application object. The engine installs it; every way
// the process ends runs it first (MyHalt, KillTask and the end of main). It
// runs at most once; nothing is installed in programs without the engine.
void SetProcessEndRoutine(void (*routine)());
void RunProcessEndRoutine();

// Ends the program itself when exeName names its own executable (file name or
// full path, without regard to case and to a ".exe" ending): the process ends
// at once with exit code 0, after the process-end routine. Other
// programs, other instances of this one included, are never ended: they may
// hold unsaved documents. Answers 0 (nothing ended) otherwise.
int KillTask(const QString &exeName);

// Clears a proxy the start-up set, runs the process-end routine, then ends
// the process with the exit code: the program's clean-up at exit runs, no
// further event is handled.
[[noreturn]] void MyHalt(int exitCode);

// Clears a proxy the start-up set, then asks the application to end: its
// event loop stops after the current event.
void MyTerminate();

// A termination signal (SIGTERM, SIGINT: the session ends, or a kill) came,
// so the program is ending: a question that closes meanwhile stores nothing,
// the start-up goes no further, and no new instance is started. The mark is
// platform::NoteProgramEnd's, which the signal's handler sets at once: a long
// file read or copy stops at its next piece.
void RequestProgramEnd();
bool ProgramEndRequested();

// --- System settings

// There is no navigation click sound to silence here: does nothing.
void NavigateSoundOnOff(int toggle);
// No system browser version is recorded here: an empty text.
QString GetIEVersion(bool mainOnly);
// False: the program runs natively.
bool IsActiveInWine();

// --- Menu launchers

// Writes a launcher (an XDG desktop entry) for target with the description,
// working folder, arguments (a command-line text) and icon; the icon is left
// out when iconFile is empty or iconIndex negative. True when it was saved.
bool CreateShellLink(const QString &linkFile, const QString &target, const QString &description,
                     const QString &workingFolder, const QString &arguments, const QString &iconFile,
                     int iconIndex);

// Outside portable mode, writes the launchers of the program's special modes
// (POI manager, tourist information, library, language editor) into "Vexa/"
// of the user's menu of programs.
void MaakExtraLinks();
