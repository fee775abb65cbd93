#pragma once
// The update check: the program's own version, the version page of the
// update server, the comparison of the two and the check the Help menu and
// the weekly timer start. A copy on a removable drive is only checked when
// the drive holds a stick installation, and is then repaired through the
// server's repair page instead of the installer.

#include <QString>

#include <functional>
#include <optional>

struct FormVexaState;
class Services;

// A file version: major, minor, release, build.
struct FileVersion
{
    int major = 0, minor = 0, release = 0, build = 0;
    friend bool operator==(const FileVersion &, const FileVersion &) = default;
};

// The version compiled into the program.
FileVersion CompiledVersion();
// The version of a file: the compiled one for the running executable; other
// files carry no version here.
std::optional<FileVersion> GetThisFileVersion(const QString &file);
// The running executable's version text: complete "3.952" for 3.9.5.2,
// otherwise Strings/S2 ("Version", lower-cased unless capitalised), a blank
// and "3.95". Empty without a version.
QString VersionText(const std::optional<FileVersion> &version, bool capitalised, bool complete);
QString GetMyVersion(bool capitalised, bool complete);

// A downloaded page's text: by its byte-order mark, else in the ANSI code
// page; empty when it cannot be read.
QString ReadMarkedOrAnsi(const QString &file);

// The version text of a page: line breaks and tags removed ("<" without a
// later ">" stops the removal there), blanks trimmed.
QString VersionOfPageText(QString text);
// The same read from a downloaded file (a byte-order mark is honoured, else
// the ANSI code page); the file is deleted afterwards.
QString GetNewVersionInfo(const QString &localFile);

// The server's version as the page text gives it: one digit each for major,
// minor and release, the rest the build ("3.95" is 3.9.5.0, "3.10" 3.1.0.0).
FileVersion VersionOfServerText(const QString &text);
// 1 when the server's text is newer than running, 2 when not, 3 when the text
// has no "." or there is no running version.
int UpdateAvailable(const QString &text, const std::optional<FileVersion> &running);
int UpdateAvailable(const QString &text);

// True when the root holds a stick installation: "Start-Vexa.sh" or
// "Run.exe", with "Extra/Vexa.ico". A two-character drive name ("E:") gets a
// separator first; shorter paths are none.
bool IsUSBStickVexa(const QString &path);

// Pages of the update server.
QString RepairPageAddress(const FormVexaState &state);

// One check. fromTimer: the weekly check, quiet when there is no update.
// offerUpdate shows the update dialog; executable is the program's path
// (its volume root is asked whether it is a stick installation in portable
// mode).
void CheckForUpdates(FormVexaState &state, Services &services, bool fromTimer,
                     const std::function<void()> &offerUpdate, const QString &executable);

// The update dialog's answer. Yes: the update state becomes "install at the
// next close" (Options/DoUpdate "1"), an open Preferences window and then the
// main window are closed; No: the shop page, or the website, opens in the
// web browser.
void AcceptUpdateOffer(FormVexaState &state, Services &services);
void DeclineUpdateOffer(const FormVexaState &state, Services &services);
// Sets the update state and mirrors it into Options/DoUpdate.
void SetUpdateState(int updateState);
