#pragma once
// The file types the program opens, registered for the user alone through
// the desktop's own means (no administrator rights):
// - the shared-MIME package "vexa.xml" in $XDG_DATA_HOME/mime/packages, with
//   the descriptions of the active language, then update-mime-database;
// - the launcher "vexa.desktop" in $XDG_DATA_HOME/applications (the types it
//   opens in MimeType=), its icons under the hicolor theme;
// - the default program of each type through xdg-mime.
// The own route and POI types are always registered; the four types of the
// General page's boxes (.itn, .ov2, .gpx, .gpi) as the boxes say. A type is
// taken back only when the launcher is its default, so another program's
// association stays.
//
// And the repair of Google Earth's own association with KML and KMZ files,
// which the program needs to hand tracks to Google Earth.
//
// Every outside command starts with an argument list (never a shell) and is
// bounded by the setting Options/DesktopCommandSeconds (30).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What an outside command did: ok when it ended by itself with code 0; its
// standard output (trimmed); why it failed, in words for the user.
struct DesktopCommandResult
{
    bool ok = false;
    QString output;
    QString why;
};

// Runs the program (looked up on PATH) with the arguments and waits for it,
// at most Options/DesktopCommandSeconds; a program that does not end by then
// is killed.
DesktopCommandResult RunDesktopCommand(const QString &program, const QStringList &arguments);

// The user's XDG data and configuration folders ($XDG_DATA_HOME, else
// ~/.local/share; $XDG_CONFIG_HOME, else ~/.config), without a final "/".
QString XdgDataHome();
QString XdgConfigHome();

// The launcher's file name.
inline const QString kLauncherName = QStringLiteral("vexa.desktop");

// The MIME type of a box of the General page (0 .itn, 1 .ov2, 2 .gpx, 3 .gpi).
QString FileTypeOfBox(int box);
// The MIME types of the own route (".vxr") and POI (".vxp") files.
QStringList OwnFileTypes();

// A description of the own files: the text with its first "tomtom" (any
// case) replaced by "Vexa".
QString OwnTypeDescription(const QString &text);

// The shared-MIME package of the types the program defines, described in
// the active language.
QByteArray MimePackageText();

// The launcher for the program, opening the given MIME types.
QByteArray LauncherText(const QString &program, const QStringList &mimeTypes);

// The program of a desktop entry's Exec key (its first word, unquoted and
// unescaped); empty when the entry has none.
QString DesktopEntryProgram(const QByteArray &entry);

// The text of a "mimeapps.list" without the launcher as the default of the
// MIME type (the other entries of the line stay); unchanged when it is not
// listed there.
QByteArray WithoutDefault(const QByteArray &mimeApps, const QString &mimeType, const QString &launcher);

class DesktopFileTypes
{
public:
    // program: the executable the launcher starts.
    explicit DesktopFileTypes(QString program);

    // Whether this desktop can register types (xdg-mime is there).
    bool Available() const;
    // Per box, whether the launcher is the type's default program.
    QList<bool> Registered() const;
    // Registers the own types and the checked boxes' types, takes back the
    // unchecked ones the launcher is default of. A failure is told once,
    // with its type; the rest still runs. False when one failed.
    bool Register(const QList<bool> &boxes);

private:
    QString program_;
};

// The two MIME types of Google Earth's files.
QStringList GoogleEarthTypes();

// Makes the launcher of the Google Earth program (its own one among the
// desktop's launchers; one of the user's own, "vexa-googleearth.desktop",
// when it has none) the default for KML and KMZ files. False when a command
// failed.
bool WriteRegistryGoogle(const QString &earthProgram);
