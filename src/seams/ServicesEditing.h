#pragma once
// What the main window asks of the editing of a document's point list.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include <Qt>

class ServicesEditing : public ServiceCalls
{
public:
    ~ServicesEditing() override;

    // Inserts one point (position -1 appends) into the main point list and the
    // active document's lists; pointLine may carry "$^$^$" and a note.
    virtual void AddThisItem(int position, const QString &displayName, const QString &pointLine, bool select)
    {
        record("AddThisItem", position, displayName, pointLine, select);
    }
    virtual void RemoveThisItem(int position) { record("RemoveThisItem", position); }
    // True for the extension of a POI document.
    virtual bool IsFileOfPOI(const QString &extension)
    {
        record("IsFileOfPOI", extension);
        return false;
    }
    // Takes an undo snapshot of the current document (UNDO_ADD, UNDO_RENAME, …)
    // once the page has finished calculating. False when the document that
    // was current is no longer (the user showed another tab or closed it
    // during that wait): the caller then drops its edit, so that no change
    // lands in another document.
    virtual bool MaakUndoPunt(int action)
    {
        record("MaakUndoPunt", action);
        return true;
    }
    virtual void DoUndo() { record("DoUndo"); }
    virtual void DoRedo() { record("DoRedo"); }
    // Numbers (or, forced in mode 0, un-numbers) the active document's points.
    virtual void DoAutoNumbering(bool forced, bool fileIsOpening)
    {
        record("DoAutoNumbering", forced, fileIsOpening);
    }
    virtual void AutoNumberingToAll() { record("AutoNumberingToAll"); }
    // Renames row Locatie in the document's lists (AutoNum 1: with its
    // position number); returns the new display name.
    virtual QString NaamWijzigen(int row, const QString &name, int autoNum)
    {
        record("NaamWijzigen", row, name, autoNum);
        return name;
    }
    // The rename dialog, filled by the caller: the old name shown (label),
    // the name and telephone edits, and whether the telephone row shows.
    // The answer goes into the main window's lblRename (Tag 1 and the new
    // text on OK; untouched otherwise).
    virtual void ShowRenameDialog(const QString &label, const QString &name, const QString &phone, bool phoneRow)
    {
        record("ShowRenameDialog", label, name, phone, phoneRow);
    }
    // The visible point list's row was selected (or deselected): the map and
    // the per-point controls follow.
    virtual void ListView1SelectItem(int row, bool selected) { record("ListView1SelectItem", row, selected); }
    // Sets the per-point controls for a row (-1: the focused row).
    virtual void Knoppen_Weergeven(int pointIndex) { record("Knoppen_Weergeven", pointIndex); }
    // Non-zero while a text box edits: the editing shortcuts go to the box.
    virtual void SetClipBoardMode(int mode) { record("SetClipBoardMode", mode); }
    // The point clipboard: cut, copy and paste of the selected points.
    virtual void M_Waypoint_CutClick(QObject *sender) { record("M_Waypoint_CutClick", sender); }
    virtual void M_Waypoint_CopyClick(QObject *sender) { record("M_Waypoint_CopyClick", sender); }
    virtual void M_Waypoint_PasteClick(QObject *sender) { record("M_Waypoint_PasteClick", sender); }
    // Adds points picked from another route or POI file.
    virtual void M_Waypoint_Add_FromFileClick(QObject *sender)
    {
        record("M_Waypoint_Add_FromFileClick", sender);
    }
    // Adds the placemarks Google Earth copied to the clipboard.
    virtual void LeesDezeIn() { record("LeesDezeIn"); }
    // Starts a drag of the main point list.
    virtual void ListView1MouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)
    {
        record("ListView1MouseMove", sender, int(shift), x, y);
    }
    // Handlers of the main window's editing timers.
    virtual void Timer_EditTimer() { record("Timer_EditTimer"); }
    virtual void TimerFocusAfterPasteTimer() { record("TimerFocusAfterPasteTimer"); }
    virtual void TimerSelectTimer() { record("TimerSelectTimer"); }
    // Waypoint menu commands.
    virtual void M_Waypoint_RemoveClick(QObject *sender) { record("M_Waypoint_RemoveClick", sender); }
    virtual void M_Waypoint_MoveupClick(QObject *sender) { record("M_Waypoint_MoveupClick", sender); }
    virtual void M_Waypoint_MovedownClick(QObject *sender) { record("M_Waypoint_MovedownClick", sender); }
    virtual void M_Waypoint_ClosePopUpClick(QObject *sender) { record("M_Waypoint_ClosePopUpClick", sender); }
    virtual void M_Waypoint_FirstClick(QObject *sender) { record("M_Waypoint_FirstClick", sender); }
    virtual void M_Waypoint_TurnClick(QObject *sender) { record("M_Waypoint_TurnClick", sender); }
    virtual void M_Waypoint_SelectallClick(QObject *sender) { record("M_Waypoint_SelectallClick", sender); }
    virtual void M_Waypoint_SoundClick(QObject *sender) { record("M_Waypoint_SoundClick", sender); }
    // The coordinate editor of the one selected point.
    virtual void M_Waypoint_EditClick(QObject *sender) { record("M_Waypoint_EditClick", sender); }
    // The leg toggles beside the point list: 1 skip, 2 avoid highways, 3
    // avoid toll roads.
    virtual void ToggleLegFlag(int kind) { record("ToggleLegFlag", kind); }
    virtual void M_Waypoint_SearchInListClick(QObject *sender)
    {
        record("M_Waypoint_SearchInListClick", sender);
    }
    // Geocodes the lines of FileContent and adds them as points.
    virtual void M_Waypoint_Add_ManuallyClick(QObject *sender)
    {
        record("M_Waypoint_Add_ManuallyClick", sender);
    }
    virtual void M_Waypoint_Add_FromPictureClick(QObject *sender)
    {
        record("M_Waypoint_Add_FromPictureClick", sender);
    }
    virtual void MM_SimpleTabsClick(QObject *sender) { record("MM_SimpleTabsClick", sender); }
    // The icon of the current POI list: from the item M_Waypoint_Image it asks
    // for the bitmap, from any other sender it takes NaamOnthouden.
    virtual void M_Waypoint_ImageClick(QObject *sender) { record("M_Waypoint_ImageClick", sender); }
    // Sorts the current POI list alphabetically (File menu "Sort").
    virtual void SortPOIs() { record("SortPOIs"); }
    // Asks up to how many points Expand may fill the route; the answer goes
    // into the main window's MyMaxWayPoints (0: cancelled).
    virtual void ShowFormMaxWaypoints() { record("ShowFormMaxWaypoints"); }
    // Asks how many points Reduce keeps; the answer goes into the Tag of
    // M_File_Reduce (0: cancelled or unchanged).
    virtual void ShowFormReduceWaypoints() { record("ShowFormReduceWaypoints"); }
};
