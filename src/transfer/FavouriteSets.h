#pragma once
// The favourite sets as the sets dialog manages them: the list of sets (row 0
// the default set, then one row a ".vxl" file of the favourites folder), the
// active set (Options/MFavSet), and every command of the dialog: create,
// remove, rename, import the device's favourites, open a set file or a GPX
// file as a set, save a set as a set file or as GPX, move the sets to another
// folder and restore a backup. The dialog window only shows `rows` and
// `selected` and calls these.
//
// Set names become file names in the favourites folder, so a typed or
// restored name is accepted only when it cannot name a file elsewhere
// (IsAcceptableSetName). Every file this writes replaces the old one only
// when complete; a failed write is reported with the path.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class FavouritesStore;
class DeviceFavourites;

class FavouriteSets
{
public:
    FavouriteSets(FormVexaState &state, Services &services, FavouritesStore &store, DeviceFavourites &device);

    // The rows of the list and the selected one (-1: none). The dialog sets
    // `selected` when the user picks a row.
    QStringList rows;
    int selected = -1;
    // The favourites folder was changed while the dialog is open (Button1's
    // Tag): the default set is then the active one.
    bool folderChanged = false;
    // The active set changed: the caller reloads the favourites.
    bool activeChanged = false;

    // Opening: makes sure the default set exists and fills the list.
    void Open();
    // Fills the list and selects the named set (empty: the active one).
    void VulLijst(const QString &select);

    // OK: the selected set becomes active; false (nothing changed) without a
    // selected row.
    bool Ok();
    void Create();
    void Remove();
    void Rename();
    // Imports the favourites of the attached navigator, a Garmin or the cloud
    // account as a new set.
    void ImportDevice();
    // Opens a set file or a GPX file as a new set.
    void OpenFileAsSet();
    // Saves the selected set as a set file or as GPX.
    void SaveSetAs();
    // Moves the sets to another favourites folder.
    void ChangeFolder();
    // Restores every set from a backup archive and reloads the favourites.
    void Restore();

    // The title of the device the import reads: Strings/S103 in the
    // single-family wording, else "Garmin".
    static QString DeviceTitle();
    // The import button's caption for Garmin transfers: its first "&" dropped
    // and its first "tomtom" (any case) replaced by "&" and the device title.
    static QString GarminImportCaption(const QString &caption);

    // The favourites folder, ending in "/".
    QString Folder() const;

private:
    QString SetFile(int row) const;
    // A name that a row (but exceptRow) or a set file holds already, in any
    // case.
    bool NameTaken(const QString &name, int exceptRow) const;
    // Asks for a set name until the answer is usable; empty when cancelled.
    QString AskSetName(const QString &prompt, const QString &start, int exceptRow);
    bool WriteSetFile(const QString &path, const QByteArray &bytes);
    bool CopySetFile(const QString &from, const QString &to);
    QString FreeSetFile(const QString &base) const;
    void MakeActive(const QString &name);

    FormVexaState &state_;
    Services &services_;
    FavouritesStore &store_;
    DeviceFavourites &device_;
};

// A set name that names a file in the favourites folder and nowhere else: not
// empty, none of / \ : * ? " < > | and no control character, not beginning
// with ".", at most 200 characters.
bool IsAcceptableSetName(const QString &name);

// The favourite lines of a GPX text's waypoints (latitude "|" longitude "|"
// name "|" and, when there is one, the note and "|"), frames not included.
// A numbering that every waypoint so far carries ("1 Start", "2 Lunch") is
// cut from the names; waypoints without both coordinates are left out.
QStringList FavouriteLinesFromGpx(const QString &text, const QString &defaultName);
