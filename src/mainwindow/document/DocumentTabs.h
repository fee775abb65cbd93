#pragma once
// The tab strip of the documents: adding a tab with a fresh document window,
// handing out tab numbers, showing a tab (the current-document values follow
// it), closing a document window and removing its tab, the close glyphs and
// reordering by dragging.
//
// The logic works on the main-window state (its tab strip model PageControl1,
// the per-tab entries, the current-document values) and reaches the visible
// tab strip through DocumentTabsView, so it runs without a window in tests.
// The main window's own operations and timers are reached through
// Services::MainWindow.

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

struct FormVexaState;
class Services;
class TFormMaps;

// The visible tab strip with its document windows.
class DocumentTabsView
{
public:
    virtual ~DocumentTabsView() = default;

    // Shows the tab strip filling the client area and hides the logo panel,
    // or the other way round.
    virtual void ShowTabStrip(bool shown) = 0;
    // Appends a sheet with the caption (with a close glyph when asked) and
    // creates its document window: named "FormMaps_" and the number, its
    // browser set up without a page, its wait panel showing. The window's
    // document, owned by the sheet.
    virtual TFormMaps *AddSheet(int tabNumber, const QString &caption, bool closeGlyph) = 0;
    // Destroys the sheet with its document window and close glyph.
    virtual void RemoveSheet(int tabNumber) = 0;
    virtual void SetActiveSheet(int tabNumber) = 0;
    virtual void SetCaption(int tabNumber, const QString &caption) = 0;
    // The tab's tool tip: the document's file, whole.
    virtual void SetToolTip(int tabNumber, const QString &toolTip)
    {
        (void)tabNumber;
        (void)toolTip;
    }
    virtual void SetTabVisible(int tabNumber, bool visible) = 0;
    virtual void SetCloseGlyphVisible(int tabNumber, bool visible) = 0;
    // Hides the sheet's document window and frees its browser (the
    // document's Chromium1 and CEFWindowParent1 become nullptr).
    virtual void FreeBrowser(int tabNumber) = 0;
    // Starts the 500 ms one-shot timer TimerRemoveTab carrying the tab number;
    // when it fires, TimerRemoveTabTimer is to run with that number.
    virtual void StartTimerRemoveTab(int tabNumber) = 0;
    // Repaints the tab strip.
    virtual void Repaint() = 0;
    // Shows at once what the tab's document holds now (its scale ruler).
    virtual void ShowDocument(int tabNumber) { (void)tabNumber; }
};

// How long a close through a glyph waits for its tab to go (BusyCursorWaitMs(),
// AddTab's wait for a busy operation: ServicesMainWindow.h).
inline constexpr int kTabRemovalWaitMs = 5000;
// How long a close waits for a running tick of the page event pump.
inline constexpr int kPumpTickWaitMs = 5000;

class DocumentTabs
{
public:
    DocumentTabs(FormVexaState &state, Services &services, DocumentTabsView &view);

    // Adds and shows a tab with an empty document window and returns its tab
    // number. wait lets a busy operation (hourglass) end first.
    int AddTab(bool wait);
    // Makes the tab's document current and shows it.
    void ActivateTab(int tabNumber);
    // Removes the tab, its document window and close glyph at once, without
    // a question, and clears its entries. A number no sheet carries removes
    // nothing but still clears its entries.
    void RemoveTab(int tabNumber);
    // The handler of TimerRemoveTab.
    void TimerRemoveTabTimer(int tabNumber);
    // The close glyph of the tab was clicked: closes that document and brings
    // the tab that was active before back to the front.
    void SPClose1Click(int glyphTag);

    // A close request on a document window: the close query (with its save
    // question), then the close. False when the query refused.
    bool CloseDocument(TFormMaps &form);
    void FormCloseQuery(TFormMaps &form, bool &CanClose);
    void FormClose(TFormMaps &form);
    // Cancel of the round-trip panel: the window closes, the close query
    // ending the round trip (all tabs show again; points placed for it are
    // asked about, and Cancel there goes back to the set-up).
    void Button2Click(TFormMaps &form);

    // Brings the tab to the front: it becomes the active sheet and its
    // document the current one.
    void ShowTab(int tabNumber);
    // The user picked the tab (the sheet's show event).
    void TabShown(int tabNumber);
    // The user dragged the sheet at index from to index to.
    void TabMoved(int from, int to);
    // Sets the caption of the tab, in the model and on the strip.
    void SetCaption(int tabNumber, const QString &caption);
    // What each tab shows: its caption (the document's name) with the
    // extension where another tab shows the same name, and the route's
    // distance after it; its tool tip the document's file. Only what changed
    // goes to the strip.
    void RefreshTabTexts();

    // The smallest positive number that no sheet and no close glyph carries.
    static int FreeTabNumber(const FormVexaState &state);

private:
    // While a round trip is set up only its tab shows: the other tabs and
    // their close glyphs show or hide.
    void ShowRoundTripsOtherTabs(const TFormMaps &form, bool shown);
    void SetActive(int index);
    void ClearEntries(int tabNumber);
    QString DistanceZero() const;

    FormVexaState &state_;
    Services &services_;
    DocumentTabsView &view_;
    // What the strip shows of each tab: its text and tool tip.
    std::map<int, std::pair<QString, QString>> shown_;
};

// The names of a tab's temporary files in the data folder.
QStringList TabTemporaryFiles(int tabNumber);
