/*
 * Keeps the tab strip, the open documents and the main window's shared state in step. A tab is
 * known by its number, which stays the same while its index in PageControl1.Pages shifts; AddTab
 * takes a free number, and ActivateTab copies the document's data into the main window's list,
 * buttons and undo state. Closing runs in stages: FormCloseQuery saves or refuses, FormClose frees
 * the browser and starts a timer, and that timer's RemoveTab takes the tab away. The timers are
 * stopped around these changes, so that no tick meets a half-changed tab strip.
 */
#include "DocumentTabs.h"
#include "DocumentOrigin.h"

#include "DocumentWindow.h"
#include "TFormMaps.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "Language.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace {

const QString kTimer1 = QStringLiteral("Timer1");
const QString kPump = QStringLiteral("TimerReceiveData");
const QString kWatchdog = QStringLiteral("TimerEnvironment");

QGuiApplication *GuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

bool HourglassShowing()
{
    if (!GuiApplication())
        return false;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Placemarks copied from Google Earth are taken by the housekeeping tick;
// a new document must not receive them.
void ForgetCopiedPlacemarks()
{
    if (!GuiApplication())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->text().toLower().contains(QLatin1String("<placemark")))
        clipboard->clear();
}

bool StartsWithPOI()
{
    return GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("StartWithPOI"), 0) == 1;
}

// The entries a new tab starts with and a removed tab leaves behind. The
// undo state is the close handler's, the map view and page data the map
// page's, the name and ending the document's identity.
void ResetEntries(TTabEntries &entries)
{
    entries.myDataGewijzigd = 0;
    entries.myGPXTracks.clear();
    entries.myElevationTracks.clear();
    entries.myElevationWaypoints.clear();
    entries.myGPIdataSND.clear();
    entries.myGPIdataSND_Dist = 0;
    entries.myGPIdataSND_File.clear();
    entries.myBMWPlaatje.clear();
}

bool IsOwnRouteGpxOrPoiExtension(const QString &extension)
{
    const QString lower = extension.toLower();
    return lower == QLatin1String(".vxr") || lower == QLatin1String(".vxp") || lower == QLatin1String(".gpx");
}

// Steps of the close that must not stop it: a failure in one is dropped.
template <typename Step> void Tolerant(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

// FormClose puts PadDocCaption before these names and deletes the files. The tab number is part of
// each name, so the files of other open tabs are left alone; tab 2 gives Route2.kml to
// PoiImage_2.bmp.
QStringList TabTemporaryFiles(int tabNumber)
{
    const QString n = QString::number(tabNumber);
    return {QStringLiteral("Route") + n + QStringLiteral(".kml"),
            QStringLiteral("Route") + n + QStringLiteral(".kmz"),
            QStringLiteral("Route") + n + QStringLiteral(".ico"),
            QStringLiteral("Vexa_") + n + QStringLiteral(".html"),
            QStringLiteral("data_") + n + QStringLiteral(".txt"),
            QStringLiteral("wpts_") + n + QStringLiteral(".txt"),
            QStringLiteral("optlang_") + n + QStringLiteral(".txt"),
            QStringLiteral("PoiImage_") + n + QStringLiteral(".bmp")};
}

DocumentTabs::DocumentTabs(FormVexaState &state, Services &services, DocumentTabsView &view)
    : state_(state), services_(services), view_(view)
{
}

int DocumentTabs::FreeTabNumber(const FormVexaState &state)
{
    // The lowest number that neither a tab nor a close glyph holds: with tabs 1 and 3 open it is
    // 2. RemoveTab sets a removed tab's glyph to -1, which frees the number again.
    for (int n = 1;; ++n) {
        if (state.PageControl1.IndexOfTab(n) < 0 && !state.MyCloseButtons.contains(n))
            return n;
    }
}

QString DocumentTabs::DistanceZero() const
{
    return ZeroDistanceText(QStringLiteral("km"));
}

// Moves the selection in the state and on the strip, but loads no document; callers follow it with
// ActivateTab. With no active page the view is told nothing.
void DocumentTabs::SetActive(int index)
{
    state_.PageControl1.ActivePageIndex = index;
    if (const TTabSheet *sheet = state_.PageControl1.ActivePage())
        view_.SetActiveSheet(sheet->Tag);
}

void DocumentTabs::ClearEntries(int tabNumber)
{
    if (tabNumber < 0 || tabNumber >= state_.PerTab.length())
        return;
    ResetEntries(state_.PerTab[tabNumber]);
}

// Returns the new tab's number. The sheet has its entries, name and caption before ActivateTab
// looks it up in the page list and reads them, so the order of the steps matters.
int DocumentTabs::AddTab(bool wait)
{
    ServicesMainWindow &window = *services_.MainWindow;
    if (wait) {
        // Let a running operation end first (it shows the hourglass).
        ProcessMessagesPause pause;
        QCoreApplication::processEvents();
        // The limit is 0 when HourglassHeldBeneath answers true, else BusyCursorWaitMs. The result
        // of the wait is not used: the new tab opens even if the hourglass still shows.
        WaitUntil([] { return !HourglassShowing(); }, HourglassHeldBeneath() ? 0 : BusyCursorWaitMs());
    }
    window.SetTimerEnabled(kTimer1, false);
    // The pump may have been off already, so its state is noted and put back at the end; Timer1 is
    // simply started again.
    const bool pumpRan = window.TimerEnabled(kPump);
    window.SetTimerEnabled(kPump, false);

    ForgetCopiedPlacemarks();
    state_.lblDistance.Caption = DistanceZero();
    state_.saveCurrentDistance.clear();
    if (!state_.PageControl1.Visible) {
        state_.PageControl1.Visible = true;
        view_.ShowTabStrip(true);
    }

    const QString caption =
        GetText(QStringLiteral("Strings"), QStringLiteral("S8"), QStringLiteral("New File"));
    const int n = FreeTabNumber(state_);
    const bool glyph = state_.PageControl1.OwnerDraw;
    if (glyph)
        state_.MyCloseButtons.append(n);

    // The arrays must reach n before PerTab[n] is written. The number may have belonged to an
    // earlier tab, so its entries start anew.
    state_.growPerTabArrays(n);
    const bool poi = StartsWithPOI();
    const QString extension = poi ? state_.DefaultExt2 : state_.DefaultExt1;
    ResetEntries(state_.PerTab[n]);
    state_.lblDistance.Visible = !poi;

    TFormMaps *form = view_.AddSheet(n, caption, glyph);
    state_.SetDocumentName(*form, QString(), extension);
    // Notes the text the sheet was added with, so that RefreshTabTexts sends the strip a caption
    // only once it differs.
    shown_[n] = {caption, QString()};
    TTabSheet sheet(n, form);
    sheet.Caption = caption;
    state_.PageControl1.Pages.append(sheet);
    state_.CurrentTab = n;
    form->Tag = n;
    form->ListView1.Tag = -1;

    if (IsInternetConnected()) {
        form->lblBrowserTag.Tag = 0;
    } else {
        form->lblBrowserTag.Tag = 1;
        myLoadURL(WriteNoServerPage(), form->Chromium1, form->CEFWindowParent1);
    }

    view_.SetTabVisible(n, true);
    for (StateControl *control :
         {&state_.SpeedButton9, &state_.SpeedButton4, &state_.M_Waypoint_Undo, &state_.M_Waypoint_Redo})
        control->Enabled = false;

    SetActive(int(state_.PageControl1.Pages.size()) - 1);
    ActivateTab(n);

    window.SetTimerEnabled(kTimer1, true);
    window.SetTimerEnabled(kPump, pumpRan);
    window.SetTimerTag(kWatchdog, 1);
    window.SetTimerEnabled(kWatchdog, true);
    return n;
}

// Makes the tab's document the current one; the strip's selection is set by the callers. First the
// list and the shared state are filled from the document, then the old page is left and the menus
// follow, and last the map page gets what was put off while its tab was hidden. It may also run
// for the document that is current already, which then reloads.
void DocumentTabs::ActivateTab(int tabNumber)
{
    const int index = state_.PageControl1.IndexOfTab(tabNumber);
    if (index < 0 || !state_.PageControl1.Pages[index].Form)
        return;
    TFormMaps &form = *state_.PageControl1.Pages[index].Form;
    ServicesMainWindow &window = *services_.MainWindow;
    // A page of this tab that was let go loads again before the fields below
    // are written to it.
    services_.MapPage->WakePage(&form);
    // Null when the document was current already, so that LeavePage is not called for the page
    // that is about to be shown.
    TFormMaps *const left = state_.CurrentFormMaps != &form ? state_.CurrentFormMaps : nullptr;
    state_.CurrentFormMaps = &form;
    state_.growPerTabArrays(tabNumber);

    if (state_.SearchPanel.Visible)
        services_.Editing->M_Waypoint_SearchInListClick(nullptr);

    // The visible list becomes a copy of the document's names, selection
    // included, before anything waits on a page: a key typed in the list
    // meanwhile acts on this tab's points, never on those of the tab left.
    state_.ListUpdate = 0;
    TListView &list = state_.ListView1;
    list.Tag = 1;
    list.Clear();
    for (int i = 0; i < form.ListView2.Count(); ++i)
        list.Add() = form.ListView2.Items(i);
    list.Tag = 0;
    if (list.Count() > 0) {
        int top = form.lblScrollPos.Tag;
        if (top > list.Count() - 1) {
            top = state_.ListView1TopRow;
            form.lblScrollPos.Tag = top;
        }
        state_.ListView1TopRow = top;
    }
    if (form.ListView1.Count() > 0) {
        int focused = form.ListView1.Tag;
        if (focused > form.ListView1.Count() - 1)
            focused = form.ListView1.Tag = -1;
        if (focused < list.Count()) {
            list.setItemFocused(focused);
            list.setItemIndex(focused);
        }
    }
    state_.ListUpdate = 1;

    const TTabEntries &entries = state_.PerTab[tabNumber];
    const DocumentIdentity &identity = form.Identity;
    state_.DataGewijzigd = entries.myDataGewijzigd;
    state_.GPXTracks = entries.myGPXTracks;
    state_.ElevationTracks = entries.myElevationTracks;
    state_.ElevationWaypoints = entries.myElevationWaypoints;
    state_.UndoAction = entries.myUndoActions;
    state_.BMWPlaatje = entries.myBMWPlaatje;

    // With UndoPos 2 and CanRedoTotHier 3 both ways are open; at UndoPos 0 nothing can be undone,
    // and at 3 nothing can be redone.
    const bool canUndo = state_.UndoAction.UndoPos >= 1;
    const bool canRedo = state_.UndoAction.UndoPos < state_.UndoAction.CanRedoTotHier;
    state_.SpeedButton9.Enabled = state_.M_Waypoint_Undo.Enabled = canUndo;
    state_.SpeedButton4.Enabled = state_.M_Waypoint_Redo.Enabled = canRedo;

    // The tab shown so far notes what its page shows (an older page may be
    // let go).
    if (left)
        services_.MapPage->LeavePage(left);
    const QString options = QStringLiteral("Options");
    mySetFieldValue(form.MapPage(), QStringLiteral("DMS"),
                    QString::number(GetMyProfileInt(options, QStringLiteral("DisplayDMS"), 0)));

    state_.lblDistance.Caption = form.Label7.Caption;
    state_.saveCurrentDistance = form.Label7.Caption;

    if (IsFileOfPOI(identity.ending)) {
        state_.M_File_Convert2.Visible = true;
        state_.M_File_Convert1.Visible = false;
        state_.M_File_Convert1.Tag = 1;
        state_.BitBtn1_.Visible = false;
        // The icon must be loaded before the picture is copied below, since ImageList3 is filled
        // from it.
        if (form.ImagePOIreal.Tag == 0)
            services_.RouteFiles->PlaatjeOpenenBijPOI(identity.baseName + identity.ending, &form);
        const QImage &icon = form.ImagePOI.Picture;
        state_.ImageList3 = QList<QImage>(4, icon);
        state_.ListView1POIIcons = true;
        state_.lblDistance.Visible = false;
    } else {
        state_.M_File_Convert1.Visible = true;
        state_.M_File_Convert1.Tag = 0;
        state_.M_File_Convert2.Visible = false;
        state_.BitBtn1_.Visible = true;
        state_.ListView1POIIcons = false;
        state_.lblDistance.Visible = true;
    }
    form.SpeedButton20.Enabled = IsOwnRouteGpxOrPoiExtension(identity.ending);
    form.SpeedButton25.Enabled = true;

    if (list.Count() == 0) {
        window.EnDisAble(false);
    } else {
        services_.Editing->Knoppen_Weergeven(-1);
        window.Menu_Weergeven();
    }
    if (form.ListView1.Count() > 0)
        window.FocusPointList();

    if (form.lblPreview.Tag == 1)
        services_.MapPage->EnableMapEnvironment(false, false);
    else if (form.lblReadOnly.Tag == 1)
        services_.MapPage->EnableMapEnvironment(false, true);
    else
        services_.MapPage->EnableMapEnvironment(true, false);

    form.SpeedButton5.Enabled = !(list.SelCount() < 2 || form.SpeedButton18.Down);
    RefreshTabTexts(); // the document's name and ending may be new
    services_.Editing->SetClipBoardMode(form.SearchPanel.Visible && form.SearchComboActive ? 1 : 0);
    // A document that Save writes back to a navigator or the account is
    // no copy to send there.
    if (identity.writesBackTo(DeviceKind::Handheld) || identity.writesBackTo(DeviceKind::Portable) ||
        identity.writesBackTo(DeviceKind::Network) || identity.writesBackTo(DeviceKind::CloudAccount)) {
        state_.SpeedButton15.Enabled = false;
        state_.M_TomTom_Copy.Enabled = false;
    }
    window.FormResize();

    // A page that was let go gets its document back, as it showed it.
    services_.MapPage->RebuildPage(&form);
    // What the rebuild set (the scale ruler) shows with the map.
    view_.ShowDocument(tabNumber);
    if (form.lblNewOptions.Tag == 1)
        services_.MapPage->ApplyNewOptionsNow();
    if (form.lblPermanentRoutes.Tag == 1)
        services_.MapPage->repaintPermanentRoutes();
    if (form.lblHomeWork.Tag == 1) {
        const QString map = QStringLiteral("Map");
        for (const QString &which : {QStringLiteral("Home"), QStringLiteral("Work")}) {
            // With Home on and its position stored as 52.1,5.3 the page gets
            // showhome_true|52.1,5.3; a position that was not stored is sent as 0,0.
            const bool shown = GetMyProfileInt(map, which, 0) == 1;
            mySetFieldValue(
                form.MapPage(), QStringLiteral("thisaction"),
                QStringLiteral("show") + which.toLower() +
                    (shown ? QStringLiteral("_true|") : QStringLiteral("_false|")) +
                    GetMyProfileString(map, which + QStringLiteral("Pos"), QStringLiteral("0,0")));
        }
        form.lblHomeWork.Tag = 0;
    }
    mySetFieldValue(form.MapPage(), QStringLiteral("namedetails"),
                    QString::number(GetMyProfileInt(options, QStringLiteral("NameDetails"), 0)));

    if (form.lblNoSizeCheck.Tag == 0 && !window.BestandsGrootteOK(false))
        window.ActieBijTeGrootBestand(false);
    const int selected = form.ListView1.ItemIndex();
    // Up to index 5 no scrolling is asked for. The index is capped at the last row, so 9 in a list
    // of 8 points becomes 7.
    if (list.Count() > 5 && selected > 5)
        window.MakePointVisible(std::min(selected, list.Count() - 1));

    // The busy mark a closed document's pump left must not block the pump;
    // a tick that runs (this tab may be shown from inside it) keeps its mark.
    if (state_.PumpTickRunning != 1)
        window.SetTimerTag(kPump, 0);
}

// For a change that starts in the program: the strip is told through SetActive, then the document
// loads. A number without a tab is ignored.
void DocumentTabs::ShowTab(int tabNumber)
{
    const int index = state_.PageControl1.IndexOfTab(tabNumber);
    if (index < 0)
        return;
    SetActive(index);
    ActivateTab(tabNumber);
}

// For a change the strip has made itself: the index is taken over without calling SetActiveSheet,
// which would send the strip its own selection back.
void DocumentTabs::TabShown(int tabNumber)
{
    const int index = state_.PageControl1.IndexOfTab(tabNumber);
    if (index < 0)
        return;
    state_.PageControl1.ActivePageIndex = index;
    ActivateTab(tabNumber);
}

void DocumentTabs::TabMoved(int from, int to)
{
    QList<TTabSheet> &pages = state_.PageControl1.Pages;
    if (from < 0 || to < 0 || from >= pages.size() || to >= pages.size() || from == to)
        return;
    // The move shifts the indexes, so the active tab is remembered by its number. With tabs 1, 2,
    // 3 and 3 active, moving index 0 to 2 gives 2, 3, 1 and the active index goes from 2 to 1.
    const TTabSheet *active = state_.PageControl1.ActivePage();
    const int activeTab = active ? active->Tag : 0;
    pages.move(from, to);
    state_.PageControl1.ActivePageIndex = state_.PageControl1.IndexOfTab(activeTab);
}

void DocumentTabs::SetCaption(int tabNumber, const QString &caption)
{
    const int index = state_.PageControl1.IndexOfTab(tabNumber);
    if (index < 0)
        return;
    state_.PageControl1.Pages[index].Caption = caption;
    shown_.erase(tabNumber); // the strip shows it anew
    RefreshTabTexts();
}

// Works out the text of every tab anew, since one changed name can make or end a clash with
// others, and tells the view only of differences from shown_. Two files named Alps show as
// Alps.vxr and Alps.gpx; if both end in .gpx and one was fetched from a Portable device, that one
// can show as Alps.gpx [Garmin].
void DocumentTabs::RefreshTabTexts()
{
    const QList<TTabSheet> &pages = state_.PageControl1.Pages;
    const auto ending = [](const TTabSheet &sheet) { return sheet.Form ? sheet.Form->Identity.ending : QString(); };
    const auto fileOf = [](const TTabSheet &sheet) { return sheet.Form ? sheet.Form->Identity.file() : QString(); };
    for (const TTabSheet &sheet : pages) {
        QString text = sheet.Caption;
        const QString file = fileOf(sheet);
        if (!file.isEmpty()) {
            // Tabs of one name show their endings; of one name and ending,
            // the one that is no file of the computer says where it is from.
            bool sameName = false, sameEnding = false;
            for (const TTabSheet &other : pages) {
                if (other.Tag == sheet.Tag || fileOf(other).isEmpty() ||
                    other.Caption.compare(sheet.Caption, Qt::CaseInsensitive) != 0)
                    continue;
                sameName = true;
                sameEnding =
                    sameEnding || ending(other).compare(ending(sheet), Qt::CaseInsensitive) == 0;
            }
            if (sameName)
                text += ending(sheet);
            if (sameEnding && sheet.Form) {
                if (const QString origin = DocumentOrigin(services_, *sheet.Form); !origin.isEmpty())
                    text += QStringLiteral(" [") + origin + u']';
            }
        }
        // A full-screen tab carries its distance in its caption already.
        if (!sheet.Distance.isEmpty() && !sheet.Caption.contains(QChar(0x00A0)))
            text += QStringLiteral(" (") + sheet.Distance + u')';
        const auto known = shown_.find(sheet.Tag);
        if (known == shown_.end() || known->second.first != text)
            view_.SetCaption(sheet.Tag, text);
        if (known == shown_.end() || known->second.second != file)
            view_.SetToolTip(sheet.Tag, file);
        shown_[sheet.Tag] = {text, file};
    }
}

// The removal timer ends here by way of TimerRemoveTabTimer. The tab leaves the state first and
// the view next, then a neighbour is activated if it was the active one or, with no tab left, the
// window is emptied.
void DocumentTabs::RemoveTab(int tabNumber)
{
    ServicesMainWindow &window = *services_.MainWindow;
    state_.myActiveMouseTab = -1;
    window.SetTimerEnabled(kTimer1, false);
    const bool pumpRan = window.TimerEnabled(kPump);
    window.SetTimerEnabled(kPump, false);

    if (state_.PageControl1.OwnerDraw) {
        for (int &glyph : state_.MyCloseButtons) {
            // The place in the list is kept and its value replaced, so the number is free for
            // FreeTabNumber while the positions of the other glyphs stay.
            if (glyph == tabNumber)
                glyph = -1;
        }
    }
    window.FocusPointList();
    window.EnDisAble(false);

    TPageControl &tabs = state_.PageControl1;
    const int index = tabs.IndexOfTab(tabNumber);
    if (index >= 0) {
        const bool wasActive = index == tabs.ActivePageIndex;
        // Cleared before the neighbour is activated; otherwise ActivateTab would take the removed
        // document for the tab left and hand it to LeavePage.
        if (state_.CurrentFormMaps == tabs.Pages[index].Form)
            state_.CurrentFormMaps = nullptr;
        tabs.Pages.removeAt(index);
        view_.RemoveSheet(tabNumber);
        shown_.erase(tabNumber);
        if (tabs.Pages.isEmpty()) {
            tabs.ActivePageIndex = -1;
        } else if (wasActive) {
            // The tab that moves into the place is shown, or the last one.
            SetActive(std::min(index, int(tabs.Pages.size()) - 1));
            ActivateTab(tabs.ActivePage()->Tag);
        } else if (index < tabs.ActivePageIndex) {
            // A tab before the active one went, so the active document now stands one place lower;
            // it stays shown and needs no ActivateTab.
            --tabs.ActivePageIndex;
        }
    }

    if (tabs.Pages.isEmpty()) {
        tabs.Visible = false;
        view_.ShowTabStrip(false);
        state_.ListView1.Clear();
        state_.CurrentFormMaps = nullptr;
        window.ZetOmgevingOpNul(true);
        state_.DataGewijzigd = 0;
        ForgetRoadGeometry(state_, nullptr);
        window.CloseSearchWindows();
    }
    ClearEntries(tabNumber);
    RefreshTabTexts();

    window.FormResize();
    window.SetTimerEnabled(kTimer1, true);
    window.SetTimerEnabled(kPump, pumpRan);
    window.FocusPointList();
}

void DocumentTabs::TimerRemoveTabTimer(int tabNumber)
{
    RemoveTab(tabNumber);
}

void DocumentTabs::SPClose1Click(int glyphTag)
{
    if (!GetCurrentFormMaps(state_))
        return;
    const int before = int(state_.PageControl1.Pages.size());
    // The number, not the index, is kept: the removal shifts indexes, and a number whose tab is
    // gone is simply not found.
    const int remembered = state_.PageControl1.ActivePage()->Tag;
    const int index = state_.PageControl1.IndexOfTab(glyphTag);
    if (index < 0)
        return;
    // The document is made current before it is closed, so that its save question is asked with
    // its own points on show.
    if (index != state_.PageControl1.ActivePageIndex) {
        SetActive(index);
        ActivateTab(glyphTag);
    }
    TFormMaps *form = GetCurrentFormMaps(state_);
    // A refused close (its save question cancelled) leaves the tab: there
    // is nothing to wait for then.
    if (form && CloseDocument(*form)) {
        ProcessMessagesPause pause;
        // FormClose only starts the timer that removes the tab, so this waits until the page count
        // changes or the time limit is reached.
        WaitUntil([&] { return int(state_.PageControl1.Pages.size()) != before; }, kTabRemovalWaitMs);
    }
    if (GetCurrentFormMaps(state_)) {
        const int back = state_.PageControl1.IndexOfTab(remembered);
        if (back >= 0 && back != state_.PageControl1.ActivePageIndex) {
            SetActive(back);
            ActivateTab(remembered);
        }
    }
    view_.Repaint();
}

// True means the close is under way, not done: the tab goes when the removal timer fires.
bool DocumentTabs::CloseDocument(TFormMaps &form)
{
    bool canClose = true;
    FormCloseQuery(form, canClose);
    if (!canClose)
        return false;
    FormClose(form);
    return true;
}

void DocumentTabs::FormCloseQuery(TFormMaps &form, bool &CanClose)
{
    if (state_.ClosingMap == 1)
        return;
    ServicesMainWindow &window = *services_.MainWindow;
    // Marks a close in progress, so that a second request meanwhile returns at once. A refusal
    // clears it here; a close that goes on leaves that to FormClose.
    state_.ClosingMap = 1;
    services_.MapPage->SaveMapLocation();
    PrepareProcessMessages(true);
    try {
        // A running tick of the page event pump ends first.
        QCoreApplication::processEvents();
        WaitUntil([&] { return window.TimerTag(kPump) == 0; }, kPumpTickWaitMs);
        window.SetTimerEnabled(kTimer1, false);
        window.SetTimerEnabled(kPump, false);
        // The mark holds the pump as busy for the rest of the close. A refusal clears it below;
        // otherwise the next ActivateTab does, unless a tick is running.
        window.SetTimerTag(kPump, 1);

        if (form.SpeedButton2.Tag == 1)
            services_.RouteFiles->M_File_MaximizeClick(nullptr);
        if (form.lblPreview.Tag == 1)
            services_.Planning->RemoveTIMFiles();
        // A round trip being set up ends; the points the user placed for it
        // are asked about like any change, and Cancel there goes back to it.
        const bool roundTrip = state_.CreatingTouristicRoute == 1;
        if (roundTrip) {
            state_.CreatingTouristicRoute = 0;
            // Placed points count as a change and an empty list as none. The value goes to PerTab
            // and, for the current document, to DataGewijzigd as well, so that the two agree when
            // SaveCurrentFile runs.
            const quint8 changed = form.ListView1.Count() > 0 ? 1 : 0;
            state_.growPerTabArrays(form.Tag);
            state_.PerTab[form.Tag].myDataGewijzigd = changed;
            if (state_.CurrentFormMaps == &form)
                state_.DataGewijzigd = changed;
            ShowRoundTripsOtherTabs(form, true);
            window.EnableEnvironment(true, false);
        }
        if (services_.RouteFiles->SaveCurrentFile(&form) == 2) {
            // The result 2 is a cancelled save question. The other tabs are hidden again, the
            // window goes back to its set-up mode and the round trip can go on.
            if (roundTrip) {
                ShowRoundTripsOtherTabs(form, false);
                window.EnableEnvironment(false, true);
                state_.CreatingTouristicRoute = 1;
            }
            PrepareProcessMessages(false);
            window.SetTimerTag(kPump, 0);
            state_.ClosingMap = 0;
            CanClose = false;
            return;
        }
    } catch (...) {
    }
    PrepareProcessMessages(false);
}

// Used both ways by FormCloseQuery: the tabs are shown before the save question and hidden again
// when that is cancelled. Glyphs of removed tabs hold -1 and are passed over.
void DocumentTabs::ShowRoundTripsOtherTabs(const TFormMaps &form, bool shown)
{
    for (TTabSheet &sheet : state_.PageControl1.Pages) {
        if (sheet.Tag == form.Tag)
            continue;
        sheet.TabVisible = shown;
        view_.SetTabVisible(sheet.Tag, shown);
    }
    if (state_.PageControl1.OwnerDraw) {
        for (int glyph : state_.MyCloseButtons) {
            if (glyph > 0 && glyph != form.Tag)
                view_.SetCloseGlyphVisible(glyph, shown);
        }
    }
}

void DocumentTabs::FormClose(TFormMaps &form)
{
    const int n = form.Tag;
    state_.LabelTomTom.Tag = 0;
    Tolerant([&] {
        {
            const EnvironmentPause pause(services_);
            // ResetEntries leaves the undo steps alone, so they are dropped here; otherwise the
            // next tab with this number would start with them.
            if (n >= 0 && n < state_.PerTab.length())
                state_.PerTab[n].myUndoActions = TUndoActions();
            services_.POIs->StopPlaying();
            services_.MapPage->RemoveOtherTracks(state_.CurrentFormMaps);
            for (const QString &file : TabTemporaryFiles(n))
                DeleteFileIfExists(PadDocCaption + file);
            // Switched off before the browser is freed, so that it does not fire for one that is
            // gone.
            form.TimerHideBrowser.Enabled = false;
            view_.FreeBrowser(n);
        }
        view_.StartTimerRemoveTab(n);
    });
    // Cleared outside the tolerant part, so a failed step does not leave later closes blocked.
    state_.ClosingMap = 0;
}

void DocumentTabs::Button2Click(TFormMaps &form)
{
    CloseDocument(form);
}
