#pragma once
// The navigator's own files: files a navigator keeps for itself (the map's
// POI file, the favourites, where it is and where it was), which lists of
// the navigator's files leave out so the user cannot delete or open them by
// mistake. One rule per access layer; the delete window and the route
// library differ where each needs to.

#include <QString>

// The access layer a file was listed through.
enum class DeviceFileLayer {
    TomTomDrive, // a TomTom as a drive
    Network,     // the navigator reached as a network device
    GarminMtp,   // a Garmin over MTP
    PhoneApp,    // the phone app over MTP
    Other,       // handheld, cloud account, a Garmin drive, an intercom
};

// Who lists the files.
enum class DeviceFileLister {
    DeleteWindow, // the navigator menu's delete window
    Library,      // the route library (a drive is scanned like a computer folder there)
    Picker,       // the navigator's file picker ("Open from TomTom"): the delete window's rules
};

// True when the file (a bare name or a device path with "\" or "/"
// separators) is one of the navigator's own files and stays out of the list:
// - a TomTom drive: "default.ov2" (not in the library);
// - the network navigator: "favorites.ov2";
// - a Garmin over MTP: the delete window hides every name ending in
//   "current.gpx", "currenttracklog.gpx" or "position.gpx" (so does the
//   picker), the library
//   only "current.gpx" and "position.gpx" themselves;
// - the phone app: "default.ov2".
// Names are compared without regard to case.
bool IsDeviceOwnFile(DeviceFileLayer layer, DeviceFileLister lister, const QString &file);

// True when a POI file name (or a path, or a list entry) holds one of the
// five parts of a route trail ("-vexaroute-1" to "-vexaroute-5", any case):
// lists show a route trail once, by its start-and-end file "-vexaroute-".
bool IsRouteTrailPart(const QString &name);

// Tells the user that a file of the navigator could not be fetched (so
// nothing of it was opened).
void ReportFileNotFetched(const QString &file);
