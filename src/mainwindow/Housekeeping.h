#pragma once
// The housekeeping tick of Timer1 (every 500 ms), the post-start check of
// Timer2 and the handlers of the main window's other timers. The decisions
// are plain functions over the main-window state, the services and a small
// view of the window (HousekeepingView), so they run without a window; the
// main window binds them to its timers and implements the view.
//
// The documents of the start (StartUpDocuments) open on the event that the
// start-up is over, not on a tick. The first tick that passes the guards
// finishes the start-up: the messages to users, the "what is new" question
// and Timer2. Every later tick keeps the window's controls consistent, drives
// the set-up of a touristic round trip, opens the download hand-over
// "VexaWeb3.get", picks up a hand-over file that waited for a modal window or
// an open to end, and warns once per document about a route beyond the limits
// of a Garmin navigator.

#include "HandOver.h"

#include <QDate>
#include <QRect>
#include <QString>

class Services;
class TFormMaps;
struct FormVexaState;

// The sizes of the list panel that the tick keeps usable: the width of the
// list panel (the position of Splitter1), the height of the locations panel
// (the position of Splitter2) and the height of the window's client area.
struct ListLayout
{
    int clientHeight = 0;
    int listWidth = 0;
    int splitter1Left = 0;
    int locationsHeight = 0;
    int splitter2Top = 0;
    bool favouritesVisible = false;
    int favouritesHeight = 0;
    bool operator==(const ListLayout &) const = default;
};

// What the tick and the timers need of the main window beyond the state.
class HousekeepingView : public HandOverWindow
{
public:
    // --- The window
    virtual bool Minimised() const = 0;
    virtual bool Maximised() const = 0;
    // The window's bounds in its normal (not maximised) state.
    virtual QRect Bounds() const = 0;
    // The main window is the foreground window.
    virtual bool IsForeground() const = 0;
    // Milliseconds since the user last used keyboard or mouse in the program.
    virtual qint64 MsSinceUserInput() const = 0;
    // The main window itself takes input (no modal window over it).
    virtual bool FormEnabled() const = 0;
    // Closes the main window (the close request runs).
    virtual void CloseWindow() = 0;

    // --- Controls of the main window by component name. A command is
    // enabled only once it is built; each is changed only when it differs.
    virtual void SetControlEnabled(const QString &name, bool enabled) = 0;
    virtual void SetControlVisible(const QString &name, bool visible) = 0;
    virtual bool ControlEnabled(const QString &name) const = 0;
    virtual bool ControlDown(const QString &name) const = 0;

    // --- The list panel
    virtual ListLayout Layout() const = 0;
    virtual void SetLayout(const ListLayout &layout) = 0;
    // The main window's point list (1) or favourites list (2): being dragged,
    // ending the drag without a drop, and an open in-place editor.
    virtual bool ListDragging(int list) const = 0;
    virtual void EndListDrag(int list) = 0;
    virtual bool ListEditing() const = 0;
    // The logical left mouse button is down now.
    virtual bool LeftButtonDown() const = 0;

    // --- The search panel of the current document window
    virtual bool SearchPanelVisible() const = 0;
    // The mouse pointer lies within the component of the current document
    // window ("SearchPanel", "SpeedButtonSearch"); its borders count as inside.
    virtual bool PointerInside(const QString &documentComponent) const = 0;
    virtual bool SearchComboDroppedDown() const = 0;
    virtual void HideSearchPanel() = 0;

    // --- The set-up panel of a touristic round trip in the current document
    // RadioButton1 ("Round trip") is checked.
    virtual bool RoundTripChosen() const = 0;
    // pnlTR2 (waiting for the end location) shows.
    virtual bool EndLocationPanelShown() const = 0;
    // pnlTR2 shown, pnlTR1 hidden.
    virtual void ShowEndLocationPanel() = 0;
    // Panel1 enabled, PanelHideBrowser2 and panelTouristicRoute hidden.
    virtual void CloseTouristicSetUp() = 0;
    // Back to the choice of the type: the map and its panels disabled, the
    // cover over the map, pnlTR0 shown and focused.
    virtual void RestartTouristicSetUp() = 0;
    // The hidden browser window that the round-trip dialog draws with.
    virtual void ShowHiddenBrowsers(bool show) = 0;

    // --- Others
    // The clipboard holds data of the private type of copied points; a
    // clipboard the desktop will not read counts as empty.
    virtual bool ClipboardHasPoints() const = 0;
    // Writes a field of the document's map page.
    virtual void SetPageField(TFormMaps *form, const QString &field, const QString &text) = 0;
    // The interval of a timer of the window.
    virtual int TimerInterval(const QString &name) const = 0;
    virtual void SetTimerInterval(const QString &name, int ms) = 0;
    // The connectivity probe address can be opened.
    virtual bool ProbeAddressOpens() = 0;
    // The path of the running executable.
    virtual QString ExecutablePath() const = 0;
    // Hands a verified installer to the desktop's opener; false when it
    // could not be started.
    virtual bool OpenInstaller(const QString &path) = 0;
    // The Tools menu's Preferences and Select my Navigation Device, as their
    // items run them: the dialog and what follows it.
    virtual void M_Extra_OptionsClick() = 0;
    virtual void M_TomTom_DeviceSelectClick() = 0;
};

// --- The deferred start-up, run by the window on the event that its start-up
// is over: the switches "/library", "/tim" and "/pois", a file handed over
// meanwhile, the file named on the command line or else an empty "New File"
// document. False when the window was busy then (a nested wait, lists out of
// step); the housekeeping tick then runs it once the window is free. Runs
// once: BestandOpstartenTag becomes 1.
bool StartUpDocuments(FormVexaState &state, Services &services, HousekeepingView &view);

// --- Timer1: the housekeeping tick.
void HousekeepingTick(FormVexaState &state, Services &services, HousekeepingView &view);

// --- The data server's tips and overlays of the start (StartDownloadsDue),
// run by the tick once the window shows and the restore question was
// settled: every archive fetched within one bound (Options/
// ArchiveDeadlineSeconds for all of them together) under the busy sign, whose
// Cancel, like a termination signal, fetches nothing more; what is at hand is
// then shown on the maps. Archives that did not come are fetched at a later
// start.
void StartDownloads(FormVexaState &state, Services &services);

// --- Timer2: the post-start check (runs once, 10 ms after the first tick).
void PostStartCheck(FormVexaState &state, Services &services, HousekeepingView &view);

// --- The other timers of the main window.
void TimerWindowStateTimer(FormVexaState &state, HousekeepingView &view);
void TimerBackupTimer(FormVexaState &state, Services &services);
// today: the date whose ISO week counts.
void TimerCheckUpdateTimer(FormVexaState &state, Services &services, HousekeepingView &view,
                           const QDate &today);
void TimerDoUpdateNowTimer(FormVexaState &state, Services &services, HousekeepingView &view);
void TimerDragDropTimer(FormVexaState &state, Services &services, HousekeepingView &view);
void TimerCheckNavCloudTimer(FormVexaState &state, Services &services, HousekeepingView &view);
void TimerErrorCountTimer(Services &services);
void TimerUSBTimer(FormVexaState &state, Services &services);
void TimerAdvertizeTimer(Services &services, HousekeepingView &view);
// The pointer entering the blinking button stops it in whatever phase it is;
// leaving it starts it again.
void btnAdvertizeMouseEnter(Services &services);
void btnAdvertizeMouseLeave(Services &services);
void TimerGeluidAfspelenTimer(FormVexaState &state, Services &services);
void TimerOpenFileTimer(Services &services);
void TimerEnvironmentTimer(FormVexaState &state, Services &services, HousekeepingView &view);

// The value CheckUpdate/Week takes for the date: ISO year and week,
// "2026-W10", so that the same week of another year checks again.
QString IsoWeekText(const QDate &date);

// The installer download: its smallest acceptable size in bytes.
inline constexpr qint64 kSmallestInstaller = 5000;
