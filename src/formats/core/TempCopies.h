#pragma once
// Files that reach the program as copies: an attachment saved in the
// temporary folder or a file in the web cache must not be edited in place.
// Such a copy is staged in the data folder's "TomTom/" folder under a clean
// name, and the attached navigators are searched for a file of the same
// name, which becomes the document's origin (Save then writes back there).

#include <QString>

struct FormVexaState;
class Services;

// Where the file being opened came from; filled anew by every lookup.
struct TFileOrigin
{
    // The file lies in the temporary folder or the cache and no origin on a
    // device was found: Save acts as Save as.
    bool FileInTempFolder = false;
    QString SetPDA; // path on the handheld
    QString SetWPD; // path on the Garmin reached as a portable device
    QString SetAND; // path on the phone with the navigation app
    QString SetNAV; // POI file on the navigator reached over the network
    QString SetNA4; // item of the cloud account
};

// The name to open: the staged copy for a temporary or cache copy, else Naam
// itself; empty when a cache copy could not be read (reported). Fills
// origin. A file counts as a copy when it lies inside the temporary or
// cache folder, links resolved; never while the backup's copies are
// reopened (FormVexaState::ReopeningBackup).
QString LookupTempFolder(FormVexaState &FormVexa, Services &services, const QString &Naam,
                         TFileOrigin &origin);

// Lets the user change the file: gives its owner write permission. Errors
// are ignored.
void ReadOnlyHiddenFile(const QString &Naam);
