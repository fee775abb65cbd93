#pragma once
// The favourites panel of the main window and the commands that work on
// favourites: the selection rules of the list (ListView2) and what they send
// to the map, the in-place rename, the info tip, the removal, the notes, the
// sets dialog, the copy to the navigator or the cloud account, and the
// adding of the current document's selected points.
//
// The panel keeps no state of its own: it works on the main window's
// widgets (reached through the main-window service by their names), the
// hidden list ListView3 of the state and the favourites files, so the
// window, the devices service and tests each make one when they need it.
//
// While Main/SyncFavs and Main/Nav4Only are both 1 (synchronisation on),
// every add, rename and removal is repeated on the cloud account.

#include "DeviceFavourites.h"
#include "FavouritesStore.h"

#include <QList>
#include <QString>

struct FormVexaState;
class Services;
class QTreeWidget;

class FavouritesPanel
{
public:
    FavouritesPanel(FormVexaState &state, Services &services);

    // The list's Tag: kTagQuiet while the program selects rows itself (the
    // selection handler does nothing), kTagFromMap while it selects the
    // favourite the map reported (the handler sends nothing back).
    static constexpr int kTagQuiet = 1;
    static constexpr int kTagFromMap = 100;
    int ListTag() const;
    void SetListTag(int tag);

    static bool SyncOn();

    // The rows selected in the list, in list order, and a row's favourite
    // line (the text after the first no-break space of its ListView3 row).
    QList<int> SelectedRows() const;
    QString LineOf(int row) const;

    void ListView2SelectItem();
    void ListView2Click();
    void ListView2DblClick();
    // Delete removes, F2 renames (Qt key codes); true when handled.
    bool ListView2KeyDown(int key);
    QString ListView2InfoTip(int row) const;

    // Selects one row (the map reported it) or every row of that name; the
    // row, or the last row of that name (-1 for none).
    bool SelectFavouriteRow(int row);
    int SelectFavouritesNamed(const QString &name);

    // Rename: opens the in-place edit of the one selected row.
    void FavButton1Click();
    void ListView2Editing(int row);
    // The end of the edit with the typed text; the row's caption is set to
    // the name kept. false when the name was refused.
    bool ListView2Edited(int row, const QString &text);
    // The edit was left without a new text.
    void ListView2EditCancelled();

    void FavButton0Click(); // notes of the one selected favourite
    void FavButton2Click(); // remove the selected favourites
    void FavButton3Click(); // the sets dialog
    void FavButton4Click(); // copy to the navigator or the cloud account
    void FavButton4MouseEnter();
    void ButtonAddFavClick();
    void M_Waypoint_AddToFavoritesClick();

    // The notes dialog's OK: row becomes the favourite with that note (line
    // breaks become "<br>", "|" becomes "_"); the files follow, the map pages
    // and the cloud account are not told.
    void SaveNote(int row, const QString &lat, const QString &lon, const QString &name, const QString &text);
    // A favourite line's note as the dialog shows it ("<br>" as line breaks).
    static QString NoteOf(const QString &line);

private:
    QTreeWidget *List() const;
    void SetEnabled(const char *button, bool on);
    bool Enabled(const char *button) const;
    void ClosePopUp();
    void SendToPage(const QString &command);
    // The favourites file from ListView3's lines; false (M48 shown) when it
    // could not be written.
    bool WriteFromListView3();
    bool NumberingApplies() const;
    void Inform(const QString &key, const QString &englishDefault, bool myDrive);

    FormVexaState &state_;
    Services &services_;
    FavouritesStore store_;
    DeviceFavourites device_;
};
