#pragma once
// The operation set of a TomTom navigator reached as a network device (device
// token "NAV"): its personal POI files with their icons and sounds, and its
// settings page with navigation-core version, serial number and name. The
// requests go through the back end of NavigatorBackend.h. No operation shows
// a message; each answers no, the empty text, 0 or an empty list when the
// navigator does not answer as expected.

#include <QString>
#include <QStringList>

#include <functional>

// The ".ov2" names of the last listing, in their own case.
extern QStringList FilesFound;

// Whether GET /personal/pois answers with status 200.
bool NAV3_IsConnected();
// Whether the navigator's folder at path ("/personal/", "/personal/sounds/")
// answers. A navigator played by a folder (VEXA_NAVIGATOR) is asked through
// its back end; over HTTP, probe asks for address, the folder's address.
bool NAV3_FolderAnswers(const QString &path, const QString &address,
                        const std::function<bool(const QString &)> &probe);
// Whether detection and the USB handling take the network navigator as
// attached: a navigator played by a folder when its POI folder answers; one
// over HTTP once a TomTom arrived (Main/Nav3Found 1) and its personal folder
// (personalAddress) answers the probe.
bool NAV3_IsPresent(const QString &personalAddress, const std::function<bool(const QString &)> &probe);
// Whether a file of that name (exact case) lies in /personal/pois; with
// useList the names of the last NAV3_FindAllPOIFiles are tested instead,
// without a request.
bool NAV3_FileExists(const QString &name, bool useList = false);
// Copies /personal/pois/<name> to the PC file, which only a complete copy
// replaces.
bool NAV3_CopyFileFrom(const QString &name, const QString &localPath);
// Uploads the PC files in one form; withCompanions adds the ".bmp" and then
// the ".ogg" of each ".ov2" when they exist, after all given files.
bool NAV3_CopyFilesTo(const QStringList &paths, bool withCompanions);
// Posts the files to the path on the navigator as a multipart form, each in
// its field; yes for a 2xx answer whose body holds "200" or "201".
bool NAV3_UploadFiles(const QString &path, const QStringList &fileFieldNames, const QStringList &filePaths);
// Deletes a POI file, then its ".bmp" and ".ogg" once the POI file is gone.
bool NAV3_DeleteFile(const QString &name);
// The names of all ".ov2" files in /personal/pois (also kept in FilesFound).
QStringList NAV3_FindAllPOIFiles();
// The major number of the navigation core; 0 when it cannot be read.
int NAV3_GetDeviceNavcore();
// The serial number; empty when it cannot be read.
QString NAV3_GetDeviceSerial();
// The display name, "TomTom Nav" when none is found. storedSerial is the
// serial that detection stored; region the user's locale ("en-GB"), by
// default the system's.
QString NAV3_GetDeviceName(const QString &storedSerial, const QString &region = QString());

// The name conversion of the form: each character of Windows-1252 byte 192 or
// more becomes U+00C3 and the character of code (byte - 64) — the UTF-8 bytes
// of that character read as single bytes. Names are sent as their UTF-8
// bytes, which equal this conversion for every name it handles.
QString ANSIOmzetten(const QString &name);

// The names of the files a listing reply holds (the last segment of each
// href, percent-decoded); folders and names that cannot be local file names
// are left out.
QStringList ListedNames(const QString &reply);

// Whether a name read from a navigator may become a local file name: not
// empty, not "." or "..", no "/" or "\", no control characters.
bool IsSafeDeviceFileName(const QString &name);

// The user's region as the device-type directory names it ("en-GB").
QString SystemRegion();

// The directory's addresses: Options/DeviceTypeDirectory1 (production) and
// Options/DeviceTypeDirectory2 (test), each followed by "/csl/devicetypes".
QString DeviceTypeDirectoryAddress(int which);
