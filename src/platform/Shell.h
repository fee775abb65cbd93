#pragma once
// The shell's folders and program links as this platform has them: folders
// through the XDG locations of QStandardPaths, program links as XDG desktop
// entries (".desktop" launchers).

#include <QString>
#include <QStringList>

namespace platform {

// Shell folder identifiers, numbered as the program knows them.
namespace ShellFolder {
enum : int {
    Programs = 2,       // the menu of programs: the user's applications folder
    Documents = 5,      // the user's documents
    AppData = 26,       // roaming application data: the user's data folder
    InternetCache = 32, // the user's cache folder
    CommonAppData = 35, // data shared by all users: the first system data folder
    Windows = 36,       // where the program's machine-wide text files live: the config folder
    ProgramFiles = 38,  // where add-on programs are installed: /opt
    Pictures = 39,
    Profile = 40, // the home folder
};
} // namespace ShellFolder

// The folder's path without a final "/"; empty for an unknown identifier.
QString ShellFolderPath(int folder);

// The root of the mounted volume that holds path (the "drive" of a path),
// ending with "/"; empty when the path is on no mounted volume.
QString VolumeRoot(const QString &path);

// A launcher: Name is the link file's own name, Comment the description.
struct ShellLink
{
    QString target;
    QString description;
    QString workingFolder;
    QStringList arguments;
    QString iconFile; // empty: no icon
};

// Writes the launcher file (replacing one that exists); true when it was saved.
bool WriteShellLink(const QString &linkFile, const ShellLink &link);

// The Exec value of a desktop entry for the program and its arguments, quoted
// and escaped so that every argument reaches the program unchanged.
QString DesktopExecValue(const QString &program, const QStringList &arguments);

// Marks every open descriptor of this process but standard input, output and
// error close-on-exec, so a program started next inherits none of them. The
// browser engine's helper processes end only when the last copy of their
// sockets closes: a program that inherited one (the restarted instance, a web
// browser) would keep them alive after this process ended.
void KeepDescriptorsFromChildren();

} // namespace platform
