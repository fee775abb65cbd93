#pragma once
// What the other subsystems ask of the main window's own operations (its
// state they read and set directly: FormVexaState).

#include "ServiceCalls.h"
#include "ServiceTypes.h"
#include "TFormMaps.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QUrl>

// How long adding a tab, or opening a file in one, waits for a busy operation
// (the hourglass cursor) to end: the setting Options/BusyWaitMs, 60000 by
// default (0: no wait).
int BusyCursorWaitMs();
// The busy operations whose hourglass a scope holds (BusyScope, an open)
// count while they run. Whatever runs while one is open runs inside it, from
// the event loop its waits run, so it could never see that hourglass go and
// does not wait for it.
void NoteHourglassScope(bool open);
bool HourglassHeldBeneath();

class ServicesMainWindow : public ServiceCalls
{
public:
    ~ServicesMainWindow() override;

    // Makes the sheet's document current and shows it: refills the visible
    // point list from the document's names, copies the tab's entries into the
    // current-document values and sets the controls.
    // Recorded with the sheet's tab number (0 for none).
    virtual void ActivateTab(TTabSheet *sheet) { record("ActivateTab", sheet ? sheet->Tag : 0); }
    // Adds and shows a tab with an empty document window (the new current
    // document); its tab number, 0 when no tab could be added.
    virtual int AddTab(bool wait)
    {
        record("AddTab", wait);
        return 0;
    }
    // Brings the tab to the front: it becomes the active sheet and its
    // document the current one.
    virtual void ShowTab(int tabNumber) { record("ShowTab", tabNumber); }
    // Removes the tab and its document window at once, without a question.
    virtual void RemoveTab(int tabNumber) { record("RemoveTab", tabNumber); }
    // Sets the caption of the tab.
    virtual void SetTabCaption(int tabNumber, const QString &caption)
    {
        record("SetTabCaption", tabNumber, caption);
    }
    // Puts the current document first in the recent-files list and rebuilds
    // the menu items.
    virtual void WriteRecentFilesMenu() { record("WriteRecentFilesMenu"); }
    // Brings the main window to the foreground; windowState 2 maximises it
    // first, 1 shows it normal, other values leave its state.
    virtual void BringToFront(int windowState) { record("BringToFront", windowState); }
    // Enables or disables the per-point buttons and Waypoint menu items.
    virtual void EnDisAble(bool on) { record("EnDisAble", on); }
    // true repaints the main window and shows the hourglass; false restores
    // the normal cursor.
    virtual void ShowHourglass(bool on) { record("ShowHourglass", on); }
    // Opens (true) the busy window without Cancel and progress bar, or
    // closes it (false).
    virtual void ShowBusyMsg(bool show) { record("ShowBusyMsg", show); }
    // Opens the busy window saying what the program is doing (closed with
    // ShowBusyMsg(false)).
    virtual void ShowBusyMsgSaying(const QString &text)
    {
        Q_UNUSED(text);
        ShowBusyMsg(true);
    }
    // Shows the busy window's progress bar at position of maximum.
    virtual void SetBusyProgress(int position, int maximum) { record("SetBusyProgress", position, maximum); }
    // The progress panel of a long operation (Panel7): the title (Label6),
    // the item in hand (Label9, empty at first) and the bar (ProgressBar1,
    // at 0 of maximum), placed centred over window (the main window when
    // nullptr), shown in front and repainted.
    virtual void ShowProgressPanel(QWidget *window, const QString &title, int maximum)
    {
        record("ShowProgressPanel", window, title, maximum);
    }
    virtual void SetProgressPanelItem(const QString &item) { record("SetProgressPanelItem", item); }
    // The bar one step further.
    virtual void StepProgressPanel() { record("StepProgressPanel"); }
    // Hides the panel and gives it back to the main window.
    virtual void HideProgressPanel() { record("HideProgressPanel"); }
    // The panel's Cancel: ResetProgressPanelCancel sets btnCancel's Tag to 0,
    // its click to 1; ProgressPanelCancelled is true while it is 1.
    virtual void ResetProgressPanelCancel() { record("ResetProgressPanelCancel"); }
    virtual bool ProgressPanelCancelled() { return false; }
    // Enables or disables the whole window around a long operation; with
    // exceptMap the tab strip and the point list stay enabled.
    virtual void EnableEnvironment(bool on, bool exceptMap) { record("EnableEnvironment", on, exceptMap); }
    // Whether the main window takes input now (not disabled around a long
    // operation).
    virtual bool WindowEnabled() { return true; }
    // Sets the document commands and the point-list buttons for the kind of
    // the current document.
    virtual void Menu_Weergeven() { record("Menu_Weergeven"); }
    // Resets the window to an empty document.
    virtual void ZetOmgevingOpNul(bool clearLists) { record("ZetOmgevingOpNul", clearLists); }
    // True when the current document is within the point limit (or its
    // overrun was reported).
    virtual bool BestandsGrootteOK(bool forceProperFormat)
    {
        record("BestandsGrootteOK", forceProperFormat);
        return true;
    }
    // Acts on a document over the point limit as the settings say.
    virtual bool ActieBijTeGrootBestand(bool always)
    {
        record("ActieBijTeGrootBestand", always);
        return true;
    }
    // The window's resize layout.
    virtual void FormResize() { record("FormResize"); }
    // Gives the visible point list the keyboard focus when its panel is
    // enabled and shown.
    virtual void FocusPointList() { record("FocusPointList"); }
    // Makes a row of the visible point list fully visible.
    virtual void MakePointVisible(int row) { record("MakePointVisible", row); }
    // The shortcut text of a main-menu item ("Ctrl+F"), empty for none.
    virtual QString MenuShortCutText(const QString &itemName)
    {
        record("MenuShortCutText", itemName);
        return {};
    }
    // Shows or hides the hints of every window as the user's hint setting
    // says.
    virtual void HintsChange() { record("HintsChange"); }
    // Closes the search-results window and the search window when they show.
    virtual void CloseSearchWindows() { record("CloseSearchWindows"); }

    // Closes the document window through its close query (with the save
    // question of a modified document) and returns once its tab is gone;
    // false when the question stopped the close.
    virtual bool CloseDocument(TFormMaps *window)
    {
        record("CloseDocument", window);
        return true;
    }
    // Reopens the documents of the backup of the open documents; deletes the
    // backup files afterwards when asked.
    virtual void ReOpenOldFiles(bool deleteBackupFiles) { record("ReOpenOldFiles", deleteBackupFiles); }
    // Deletes the backup of the open documents: its file and its copies.
    virtual void DeleteBackupFiles() { record("DeleteBackupFiles"); }
    // Runs the command bound to a key pressed inside a map page ("ctrl+z",
    // "shift+alt+s", "ESC", "113" for F2 …).
    virtual void ActivateShortCut(const QString &keyText) { record("ActivateShortCut", keyText); }
    // Pops up a menu of the current document window ("PopupMenuRightMouseClick",
    // "PopupMenuPermanentRoute") at a screen position; the window shows the
    // items as the document's state says (TFormMaps).
    virtual void PopupMapMenu(const QString &menuName, QPoint at)
    {
        record("PopupMapMenu", menuName, at.x(), at.y());
    }
    // Opens the document window's elevation panel when it is closed and
    // closes it when it is open (its button).
    virtual void btnElevationClick(TFormMaps *window) { record("btnElevationClick", window); }
    // Shows the street view of the data folder's "SVData.txt" in a modal
    // full-screen window with the main window disabled, and deletes the file
    // afterwards.
    virtual void ShowStreetView() { record("ShowStreetView"); }
    // The Tools menu's home and work items: show or hide the home (work)
    // marker on the maps.
    virtual void M_Extra_HomeClick() { record("M_Extra_HomeClick"); }
    virtual void M_Extra_WorkClick() { record("M_Extra_WorkClick"); }
    // The map's pop-up item "new tip": the tip-suggestion dialog for the
    // place in myLatLng, at myTPoint.
    virtual void Map_M_NewVexaTipClick() { record("Map_M_NewVexaTipClick"); }
    // Ends the new-tip mode of the document window: its TimerNewTip stops
    // with Tag 0 and its PanelNewTip hides. Nothing for nullptr.
    virtual void EndNewTipMode(TFormMaps *window) { record("EndNewTipMode", window); }
    // Shows or hides a menu or menu item of the main window by its name
    // ("M_View_Tips").
    virtual void SetMenuVisible(const QString &itemName, bool visible)
    {
        record("SetMenuVisible", itemName, visible);
    }
    // Brings View > Overlays in line with FormVexaState::OverlayMenu: the
    // rebuilt brand and overlay items replace the old ones, the designed
    // items take the changes noted there, and the notes are cleared.
    virtual void MirrorOverlayMenus() { record("MirrorOverlayMenus"); }
    // Rebuilds the recent-file items from the stored list.
    virtual void ReadRecentFilesMenu() { record("ReadRecentFilesMenu"); }
    // The main window is the foreground window.
    virtual bool IsForegroundWindow() { return true; }
    // The mouse position on the screen.
    virtual QPoint CursorPos() { return QPoint(); }
    // The Ctrl key is down now; Escape is down or was pressed since the last
    // question. Both handle pending events, as polling inside a long job must.
    virtual bool CtrlPressed() { return false; }
    virtual bool ShiftPressed() { return false; }
    virtual bool EscapePressed() { return false; }
    // The Alt key is down now or was pressed since the last question.
    virtual bool AltPressed() { return false; }
    // Opens an http(s) address in the user's web browser; false when it is
    // no web address or could not be handed over.
    virtual bool OpenWebAddress(const QString &address)
    {
        record("OpenWebAddress", address);
        return false;
    }
    // Opens a "mailto:" link in the user's mail program; false when it is no
    // such link or could not be handed over.
    virtual bool OpenMailLink(const QString &link)
    {
        record("OpenMailLink", link);
        return false;
    }
    // Opens an ordinary file of this computer with the desktop's program for
    // its kind; false when it is no such file or could not be handed over.
    virtual bool OpenLocalFile(const QString &path)
    {
        record("OpenLocalFile", path);
        return false;
    }
    // Switches the default navigator family (Ctrl+T); the device wizard passes
    // itself as sender after it set the family, and no question follows.
    virtual void M_File_SwitchClick(QObject *sender) { record("M_File_SwitchClick", sender); }
    // Adds points along the track of a round trip, up to maxPoints.
    virtual void ExpandWaypoints(const QString &track, int maxPoints)
    {
        record("ExpandWaypoints", track, maxPoints);
    }
    // Paints the menu picture of the track colour (Menu37) in the colour, a
    // web colour text, and gives its menu item the new icon.
    virtual void PaintTrackColour(const QString &colour) { record("PaintTrackColour", colour); }
    // The system's default beep.
    virtual void Beep() { record("Beep"); }
    // Files dropped on the drop window: the window comes back in its state
    // before minimising (myWS), then they take the road of files dropped on
    // the logo (ignored while a file is being opened).
    virtual void FilesDropped(const QList<QUrl> &items)
    {
        QStringList texts;
        for (const QUrl &item : items)
            texts.append(item.toString());
        record("FilesDropped", texts);
    }

    // The File menu's maximised map: shows or hides the tab, the close glyph
    // of a tab, and lays the window out with the map over all of it
    // (MainMenu2 as the menu, no tool buttons, no list panel) or normally.
    virtual void SetTabVisible(int tabNumber, bool visible) { record("SetTabVisible", tabNumber, visible); }
    virtual void SetCloseGlyphVisible(int tabNumber, bool visible)
    {
        record("SetCloseGlyphVisible", tabNumber, visible);
    }
    virtual void ShowMaximisedLayout(bool maximised) { record("ShowMaximisedLayout", maximised); }
    // The road-book button of a document window (TFormMaps::SpeedButton7).
    virtual void SpeedButton7Click(TFormMaps *window)
    {
        record("SpeedButton7Click", window);
        ReportFeatureNotAvailable(QStringLiteral("Road book"));
    }
    // A menu item or other component of the main window by its name, the
    // main window itself by "FormVexa" (senders of commands run from code);
    // nullptr when there is none. Not recorded.
    virtual QObject *Component(const QString &) { return nullptr; }
    // Finds the Google Earth program again (with force the user is asked
    // for it when it is not found) and keeps it in PlekGoogle; its path,
    // empty when there is none.
    virtual QString WaarIsGE(bool force)
    {
        record("WaarIsGE", force);
        return {};
    }

    // The window's timers by component name ("Timer1", "TimerReceiveData",
    // "TimerEnvironment"): whether they run, and their Tag. These defaults
    // only remember what they were told (and are not recorded as calls).
    virtual bool TimerEnabled(const QString &name) { return timers_.value(name).enabled; }
    virtual void SetTimerEnabled(const QString &name, bool on) { timers_[name].enabled = on; }
    virtual int TimerTag(const QString &name) { return timers_.value(name).tag; }
    virtual void SetTimerTag(const QString &name, int tag) { timers_[name].tag = tag; }
    // A running timer ticks on the next pass of the event loop and keeps its
    // interval from there; a stopped one is left alone.
    virtual void TickTimerSoon(const QString &name) { record("TickTimerSoon", name); }
    // The interval of a timer in milliseconds (a running timer starts its
    // count again).
    virtual void SetTimerInterval(const QString &name, int ms) { record("SetTimerInterval", name, ms); }

private:
    struct Timer
    {
        bool enabled = false;
        int tag = 0;
    };
    QHash<QString, Timer> timers_;
};
