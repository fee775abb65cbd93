#pragma once
// The favourites store: the working list "favorites.txt" in the data folder,
// always a copy of the active set (a ".vxl" file in the favourites folder,
// named by Options/MFavSet), the adding of one favourite, the sort-and-clean
// pass, the loading of the active set into the main window's favourites
// lists and the hand-over of the list to the map pages.
//
// Every write goes to the working list first and is then copied over the set
// file; both replace a file only by a complete new one, and a failed write is
// reported (M48) with the old files left as they were.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

class FavouritesStore
{
public:
    FavouritesStore(FormVexaState &state, Services &services);

    // The working list and the favourites folder (ending in "/").
    static QString WorkingList();
    QString Folder() const;
    // The cloud account's mirror set.
    QString MirrorSet() const { return Folder() + QStringLiteral("TomTom MyDrive.vxl"); }

    // Adds a point line (longitude "|" latitude "|" name "|" type "|", integer
    // coordinates) with its note; the name it was stored under, empty when
    // the same favourite was there already or the write failed.
    QString Add2FavFile(const QString &pointLine, const QString &note);
    // Adds a point line as Add2FavFile does and shows the new list as a load
    // of the active set would: cleaned, written once to the working list and
    // the set, shown in the favourites lists and handed to every open map
    // page, none of them reading the file back. Without an active set the
    // set is loaded after the add. The name stored, empty when the same
    // favourite was there already (nothing changes) or the write failed.
    QString AddFavourite(const QString &pointLine, const QString &note);
    // Sorts and cleans the working list and copies it over the active set.
    void SortMyFavs();
    // Loads the active set into the working list, both lists and the label.
    void FavorietenBestand();
    // Hands the working list to the map page of every open document.
    void FavorietenOpnieuwInlezen();
    // The current document's page reloads its favourites.
    void SelNewFavs();

    // Writes the favourite lines to the working list and copies it over the
    // active set; false (M48 shown) when either write failed.
    bool WriteFavourites(const QStringList &lines);

private:
    // The working list's favourite lines; empty when it cannot be read.
    QStringList ReadFavourites() const;
    // Adds the point line to the lines; the name stored, empty when the same
    // favourite is there already.
    QString AddTo(QStringList &lines, const QString &pointLine, const QString &note) const;
    // Renames later duplicate names (not in the cloud account's mirror set)
    // and sorts, as the load does.
    void Clean(QStringList &lines) const;
    // Hands the favourites file's text to every open map page.
    void HandToPages(const QString &text);
    bool WriteWorkingList(const QString &text);
    // The favourites file's bytes to the working list and the active set.
    bool WriteFavouriteBytes(const QByteArray &bytes);
    bool WriteFile(const QString &path, const QByteArray &bytes);
    // The sort-and-clean pass; the lines it wrote.
    QStringList SortAndClean();
    // Loads the set once; false when a line holding only the byte-order mark
    // was taken out and the load has to run again.
    bool LoadOnce(bool mayRepair);
    void ShowList(const QStringList &setLines, const QString &setFile);
    bool NumberingApplies() const;

    FormVexaState &state_;
    Services &services_;
};
