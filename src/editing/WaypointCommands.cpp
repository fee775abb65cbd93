/*
 * Changes the points of the current document: removing, moving, rotating to a new start,
 * reversing, and toggling a leg's skip, highway and toll flags. A change first checks its rows
 * against the document's lists, then normally records an undo snapshot and gives up when that
 * fails. After that the lists are edited, the document is marked as modified and the page is told,
 * by a short command for one row or by a repaint. Moves also hold a lock in the Tags of UpDown1_
 * and UpDown2_.
 */
#include "WaypointCommands.h"

#include "DocumentRows.h"
#include "PointLine.h"
#include "PointList.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"
#include "UndoActions.h"

#include "Dialogs.h"
#include "Language.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>

namespace {

const QString kWaypointAction = QStringLiteral("thisaction");

// The page gets its commands as texts in one field, for example delete_3 or move_3_4.
void WaypointPageAction(Services &services, TFormMaps &form, const QString &text)
{
    services.MapPage->SetPageField(&form, kWaypointAction, text);
}

bool AskWaypointQuestion(const QString &key, const QString &english)
{
    return myMessageBox(GetText(QStringLiteral("Questions"), key, english),
                        MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

// The rows come in ascending order. RemoveWaypointRows and both directions of MoveSelectedPoints
// depend on that, and callers take first() and last() as the lowest and highest row.
QList<int> SelectedWaypointRows(const FormVexaState &F)
{
    QList<int> rows;
    for (int i = 0; i < F.ListView1.Count(); ++i) {
        if (F.ListView1.Items(i).Selected)
            rows.append(i);
    }
    return rows;
}

// The document's lists and the visible list hold the same rows.
bool WaypointListsAligned(const FormVexaState &F, const TFormMaps &form)
{
    const int n = F.ListView1.Count();
    return form.ListView1.Count() == n && form.ListView2.Count() == n && form.ListViewNotes.Count() == n;
}

bool WaypointSoundsInUse(const TFormMaps &form)
{
    // Tag 1 is set by PrepareSounds and counts even while the list has no rows.
    return form.ListViewSounds.Tag == 1 || form.ListViewSounds.Count() > 0;
}

// The type without its swaps (the first of 1100, 1000, 100 that fits).
int WaypointTypeWithoutSwaps(int type)
{
    // The largest part has to be tried first: 1102 less 1100 is 2, while taking 100 first would
    // leave 1002. A skip stays in the result, 1107 becoming 7.
    for (int part : {1100, 1000, 100}) {
        if (type >= part)
            return type - part;
    }
    return type;
}

// The list icon of a type: the type less 5 while skipped.
int WaypointIconOf(int type)
{
    // Expects a type without swaps: 6 gives icon 1 and 8 gives icon 3.
    return type > 4 ? type - 5 : type;
}

void SetRowIcon(FormVexaState &F, TFormMaps &form, int row, int icon)
{
    for (TListView *l : {&F.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes})
        l->Items(row).ImageIndex = icon;
}

void EmptyWaypointLists(FormVexaState &F, TFormMaps &form, bool sounds)
{
    F.ListView1.Clear();
    form.ListView1.Clear();
    form.ListView2.Clear();
    form.ListViewNotes.Clear();
    if (sounds)
        form.ListViewSounds.Clear();
}

// One saved row, put back with AddThisItem at the end.
struct TSavedWaypoint
{
    QString name, line, note, sound;
};

TSavedWaypoint SaveWaypointRow(const TFormMaps &form, int row)
{
    TSavedWaypoint saved{form.ListView2.Items(row).Caption, form.ListView1.Items(row).Caption,
                         form.ListViewNotes.Items(row).Caption, QString()};
    if (row < form.ListViewSounds.Count())
        saved.sound = form.ListViewSounds.Items(row).Caption;
    return saved;
}

// The row number is taken before AddThisItem adds the name and the line, so it is the new row's
// index; note, sound and icon are filled in afterwards. Rows go in unselected, and a caller that
// wants one selected does so after the rebuild.
void AppendWaypointRow(FormVexaState &F, TFormMaps &form, const TSavedWaypoint &saved, bool sounds)
{
    const int row = F.ListView1.Count();
    AddThisItem(F, -1, saved.name, saved.line, false);
    if (row >= form.ListView1.Count())
        return;
    form.ListViewNotes.Items(row).Caption = saved.note;
    if (sounds) {
        // Empty sound rows are added until the list reaches this row, so that a sound stays at its
        // point's index.
        while (form.ListViewSounds.Count() <= row)
            form.ListViewSounds.Add();
        form.ListViewSounds.Items(row).Caption = saved.sound;
    }
    F.ListView1.Items(row).Selected = false;
    for (TListView *l : {&form.ListView1, &form.ListView2, &form.ListViewNotes})
        l->Items(row).Selected = false;
    SetRowIcon(F, form, row, GetBasicWayPointType(saved.line));
}

QString RewriteWaypointType(const QString &line, int type)
{
    TPointLine point;
    return ReadPointLine(line, &point) ? MakePointLine(point.Lon, point.Lat, point.Name, type) : line;
}

// When each main window's move lock was taken (monotonic ms).
QHash<const FormVexaState *, qint64> &MoveLockTimes()
{
    static QHash<const FormVexaState *, qint64> times;
    return times;
}

// Removes the rows (ascending) from every list in one pass per list, as
// removing them one by one from the last to the first would, so thousands of
// rows go at once.
void RemoveWaypointRows(FormVexaState &F, TFormMaps &form, const QList<int> &rows)
{
    if (rows.size() == 1) {
        RemoveThisItem(F, rows.first());
        return;
    }
    // Walks the list and the ascending rows side by side, so each is passed once. The lists may
    // differ in length: for a shorter sounds list the row numbers past its end are simply not
    // reached.
    auto filter = [&rows](TListView &list) {
        QList<TListItem> kept;
        kept.reserve(list.Count());
        int newFocus = -1;
        qsizetype next = 0;
        for (int i = 0; i < list.Count(); ++i) {
            while (next < rows.size() && rows[next] < i)
                ++next;
            if (next < rows.size() && rows[next] == i)
                continue;
            // The focus follows its item to the new index, or becomes -1 when that item goes.
            // Removing rows 1 and 3 of five with the focus on 4 leaves rows 0 and 2 before it, so
            // the new focus is 2.
            if (i == list.ItemFocused())
                newFocus = int(kept.size());
            kept.append(std::move(list.Items(i)));
        }
        list.Clear();
        for (TListItem &item : kept)
            list.Add() = std::move(item);
        list.setItemFocused(newFocus);
    };
    for (TListView *l :
         {&F.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes, &form.ListViewSounds})
        filter(*l);
}

qint64 WaypointMonotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // Never 0, so a lock taken at once still reads as taken.
    return clock.elapsed() + 1;
}

} // namespace

// --- Shared steps ---------------------------------------------------------

void MarkPointsChanged(FormVexaState &F, TFormMaps &form)
{
    SetModified(F, form);
    // Road geometry kept for the old points no longer fits once rows are removed or reordered, so
    // it is dropped along with setting the modified mark.
    ForgetRoadGeometry(F, &form);
}

void RepaintPoints(Services &services, TFormMaps &form)
{
    services.MapPage->RepaintMap(&form, 2, form.lblCalc.Tag);
}

void CheckRouteSize(Services &services)
{
    if (!services.MainWindow->BestandsGrootteOK(false))
        services.MainWindow->ActieBijTeGrootBestand(false);
}

// --- Remove -----------------------------------------------------------------

bool RemoveSelectedPoints(FormVexaState &F, Services &services, bool fromHousekeeping, bool ask)
{
    TFormMaps *form = F.CurrentFormMaps;
    const QList<int> rows = SelectedWaypointRows(F);
    if (!form || rows.isEmpty() || !WaypointListsAligned(F, *form))
        return false;
    const int highest = rows.last();
    if (ask && F.ConfirmDelete == 1) {
        const bool poi = IsDocumentOfPOI(*form);
        const bool one = rows.size() == 1;
        const bool yes =
            one ? (poi ? AskWaypointQuestion(
                             QStringLiteral("Q2_"),
                             QStringLiteral("Are you sure you want to remove the selected point "
                                            "of interest?"))
                       : AskWaypointQuestion(QStringLiteral("Q2"),
                                             QStringLiteral("Are you sure you want to remove "
                                                            "the selected waypoint?")))
                : (poi ? AskWaypointQuestion(
                             QStringLiteral("Q3_"),
                             QStringLiteral("Are you sure you want to remove the selected points "
                                            "of interest?"))
                       : AskWaypointQuestion(QStringLiteral("Q3"),
                                             QStringLiteral("Are you sure you want to remove "
                                                            "the selected waypoints?")));
        if (!yes)
            return false;
    }
    // Housekeeping removals leave no undo snapshot. Otherwise a failed snapshot stops the removal,
    // because the rows were read from a document that may no longer be the current one.
    if (!fromHousekeeping && !services.Editing->MaakUndoPunt(UNDO_DELETE))
        return false;

    NumberingScope numbering(F, *services.Editing, true);
    RemoveWaypointRows(F, *form, rows);
    F.ListView1.setItemIndex(-1);
    services.MainWindow->EnDisAble(false);
    MarkPointsChanged(F, *form);
    numbering.End();

    // The new last point becomes a destination of its kind.
    const int left = F.ListView1.Count();
    if (left > 1 && F.ListView1.Items(left - 1).ImageIndex < 2 && form->ListView1.Count() == left) {
        const QString line = form->ListView1.Items(left - 1).Caption;
        int type = GetWPTypeFromWP(line);
        if (type != NO_POINT_LINE) {
            // The swaps go, as the last point starts no leg; then 2 is added to the types 0, 1, 5
            // and 6. So 1101 becomes 1 and then 3, and 106 becomes 6 and then 8, whose icon is 3.
            type = WaypointTypeWithoutSwaps(type);
            if (type == 0 || type == 1 || type == 5 || type == 6)
                type += 2;
            form->ListView1.Items(left - 1).Caption =
                MakePointLine(myLonFromWP, myLatFromWP, myNameFromWP, type);
            SetRowIcon(F, *form, left - 1, WaypointIconOf(type));
        }
    }
    services.MainWindow->FocusPointList();
    if (rows.size() == 1)
        WaypointPageAction(services, *form, QStringLiteral("delete_%1").arg(rows.first()));
    else
        RepaintPoints(services, *form);
    // Of ten rows with 7 and 9 removed, eight are left and the highest was 9, so row 7, the new
    // last one, is shown. Short lists and removals near the top do not scroll.
    if (left > 5 && highest > 5)
        services.MainWindow->MakePointVisible(qMin(highest, left - 1));
    CheckRouteSize(services);
    return true;
}

// --- Move up and down ---------------------------------------------------------

void ReleaseMoveLock(FormVexaState &F)
{
    // The lock is both Tags plus its time, and the three are cleared together so that a later lock
    // is not measured from an old time.
    F.UpDown1_.Tag = 0;
    F.UpDown2_.Tag = 0;
    MoveLockTimes().remove(&F);
}

bool MoveSelectedPoints(FormVexaState &F, Services &services, bool down)
{
    return MoveSelectedPoints(F, services, down, WaypointMonotonicMs());
}

bool MoveSelectedPoints(FormVexaState &F, Services &services, bool down, qint64 nowMs)
{
    if (F.UpDown1_.Tag == 1 || F.UpDown2_.Tag == 1) {
        // A page that never confirms must not block moving for good.
        if (!MoveLockTimes().contains(&F))
            MoveLockTimes().insert(&F, nowMs);
        // A lock whose time was not known starts counting at this attempt, which is then refused;
        // one that has lasted kMoveLockTimeoutMs or longer is released and the move goes on.
        if (nowMs - MoveLockTimes().value(&F) < kMoveLockTimeoutMs)
            return false;
        ReleaseMoveLock(F);
    }
    TFormMaps *form = F.CurrentFormMaps;
    const int n = F.ListView1.Count();
    if (!form || n == 0)
        return false;
    const QList<int> rows = SelectedWaypointRows(F);
    if (rows.isEmpty() || !WaypointListsAligned(F, *form))
        return false;
    // Taken before the snapshot, whose wait runs the event loop: a second move asked for in that
    // time finds the lock and is refused. The refusals from here on release it again.
    F.UpDown1_.Tag = F.UpDown2_.Tag = 1;
    MoveLockTimes().insert(&F, nowMs);
    // The selection moves as a whole or not at all: one selected row at the edge refuses the move
    // for the others as well.
    if ((down && rows.last() == n - 1) || (!down && rows.first() == 0)) {
        ReleaseMoveLock(F);
        return false;
    }
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME)) {
        ReleaseMoveLock(F);
        return false;
    }
    NumberingScope numbering(F, *services.Editing, true);
    // Going down starts with the last row. For rows 2 and 3, the exchanges 3-4 and 2-3 shift both
    // by one; the other order would carry old row 2 to 4 and leave old row 3 at 2. Going up
    // mirrors this from the first row.
    if (down) {
        for (int k = int(rows.size()) - 1; k >= 0; --k)
            ListViewExchange(F, rows[k], rows[k] + 1);
    } else {
        for (int r : rows)
            ListViewExchange(F, r - 1, r);
    }
    numbering.End();
    services.MainWindow->FocusPointList();
    const QList<int> now = SelectedWaypointRows(F);
    if (!now.isEmpty())
        services.MainWindow->MakePointVisible(now.last());
    MarkPointsChanged(F, *form);
    // After a single move the lock stays, and further moves are refused until ReleaseMoveLock is
    // called or the timeout passes. Several rows are shown by a repaint instead of a move command,
    // and the lock goes at once.
    if (rows.size() == 1) {
        const int from = rows.first();
        WaypointPageAction(services, *form,
                           QStringLiteral("move_%1_%2").arg(from).arg(down ? from + 1 : from - 1));
    } else {
        RepaintPoints(services, *form);
        ReleaseMoveLock(F);
    }
    return true;
}

// --- Make first ---------------------------------------------------------------

bool MakeFirstPoint(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    const int n = F.ListView1.Count();
    const QList<int> rows = SelectedWaypointRows(F);
    if (!form || rows.size() != 1 || n < 2 || !WaypointListsAligned(F, *form))
        return false;
    if (!AskWaypointQuestion(
            QStringLiteral("Q27"),
            QStringLiteral("This action will reorganize your itinerary: the selected waypoint will "
                           "be marked as the start of your route.____Do you want to continue?")))
        return false;
    RotatePointsToFirst(F, services, rows.first());
    return true;
}

// Row k comes first and the rows before it follow the old end. With five rows and k = 2 the new
// order is old rows 2, 3, 4, 0, 1, and the old end stands at 5 - 1 - 2 = 2. k = 0 keeps the order
// and the types but still rebuilds the lists and selects the first row.
void RotatePointsToFirst(FormVexaState &F, Services &services, int k)
{
    TFormMaps *form = F.CurrentFormMaps;
    const int n = F.ListView1.Count();
    if (!form || k < 0 || k >= n || !WaypointListsAligned(F, *form))
        return;
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    NumberingScope numbering(F, *services.Editing, true);
    const bool sounds = WaypointSoundsInUse(*form);
    QList<TSavedWaypoint> saved;
    saved.reserve(n);
    for (int i = 0; i < n; ++i)
        saved.append(SaveWaypointRow(*form, (k + i) % n));
    // The old row before the selected one ends the route now; the old end
    // is on the way now, a waypoint (its leg's choices stay).
    if (k > 0) {
        TSavedWaypoint &formerEnd = saved[n - 1 - k];
        TPointLine point;
        if (ReadPointLine(formerEnd.line, &point)) {
            TWPType kind = DecodeWPType(point.Type);
            if (kind.base == 2 || kind.base == 3) {
                kind.base -= 2; // a destination (visited or not) becomes such a waypoint
                formerEnd.line = RewriteWaypointType(formerEnd.line, EncodeWPType(kind));
            }
        }
        // A plain 2 without flags, since the new end starts no leg.
        saved.last().line = RewriteWaypointType(saved.last().line, 2);
    }
    EmptyWaypointLists(F, *form, sounds);
    for (const TSavedWaypoint &row : std::as_const(saved))
        AppendWaypointRow(F, *form, row, sounds);
    numbering.End();
    F.ListView1.setItemIndex(0);
    F.ListView1.setItemFocused(0);
    for (TListView *l : {&form->ListView1, &form->ListView2, &form->ListViewNotes})
        l->Items(0).Selected = true;
    // As the list's selection event: the page and the buttons follow the new
    // first point, the selected one now.
    ListView1SelectItem(F, services, 0, true);
    MarkPointsChanged(F, *form);
    RepaintPoints(services, *form);
}

// --- Reverse ------------------------------------------------------------------

bool ReverseRoute(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || !WaypointListsAligned(F, *form))
        return false;
    const int n = F.ListView1.Count();
    // A list of points of interest is reversed without a question, and one with fewer than two
    // points is refused silently; only a route gets the message and the question.
    if (!IsDocumentOfPOI(*form)) {
        if (n < 2) {
            myMessageBox(
                GetText(QStringLiteral("Messages"), QStringLiteral("M13"),
                        QStringLiteral("You must have at least two waypoints in the list to reverse the "
                                       "route!")),
                MsgBox::IconInformation);
            return false;
        }
        if (!AskWaypointQuestion(QStringLiteral("Q11"),
                                 QStringLiteral("Are you sure you want to reverse the route, "
                                                "i.e. to change its direction the other way?")))
            return false;
    } else if (n < 2) {
        return false;
    }
    ReversePoints(F, services);
    return true;
}

// Flags belong to the leg that starts at a row, so they cannot simply travel with their point. For
// A 0, B 100, C 1000, D 2 the result is D 1000, C 100, B 0, A 2: the toll leg between C and D now
// starts at D, and the highway leg between B and C starts at C.
void ReversePoints(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    const int n = F.ListView1.Count();
    if (!form || n < 2 || !WaypointListsAligned(F, *form))
        return;
    services.MainWindow->ShowHourglass(true);
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME)) {
        // Each way out after the hourglass is shown has to switch it off again.
        services.MainWindow->ShowHourglass(false);
        return;
    }
    NumberingScope numbering(F, *services.Editing, true);
    const bool sounds = WaypointSoundsInUse(*form);

    // Each line read once; the flags of each leg: F(i) = 1000 toll + 100
    // highway + 5 skip.
    QList<TPointLine> points(n);
    QList<bool> readable(n);
    QList<int> flags(n);
    for (int i = 0; i < n; ++i) {
        readable[i] = ReadPointLine(form->ListView1.Items(i).Caption, &points[i]);
        const TWPType t = DecodeWPType(points[i].Type);
        flags[i] = (t.toll ? 1000 : 0) + (t.highway ? 100 : 0) + (t.skip ? 5 : 0);
    }

    QList<TSavedWaypoint> saved;
    saved.reserve(n);
    for (int j = 0; j < n; ++j) {
        const int old = n - 1 - j;
        saved.append(SaveWaypointRow(*form, old));
        // New row j starts the leg that old row n-2-j ended, with that leg's
        // flags; the new last point has no leg.
        const int g = j < n - 1 ? flags[n - 2 - j] : 0;
        // The point keeps its basic kind and takes the leg's flags. The ends are set apart below:
        // the first row gets flags only, which drops the old destination kind, and the last row
        // gets 2.
        int type = BasicWayPointType(points[old].Type) + g;
        if (j == n - 1)
            type = 2;
        else if (j == 0)
            type = g;
        if (readable[old])
            saved[j].line = MakePointLine(points[old].Lon, points[old].Lat, points[old].Name, type);
    }
    EmptyWaypointLists(F, *form, sounds);
    for (const TSavedWaypoint &row : std::as_const(saved))
        AppendWaypointRow(F, *form, row, sounds);
    numbering.End();
    services.MainWindow->MakePointVisible(0);
    MarkPointsChanged(F, *form);
    services.MainWindow->ShowHourglass(false);
    RepaintPoints(services, *form);
}

// --- Leg toggles ----------------------------------------------------------------

bool SwapAndSkip(FormVexaState &F, Services &services, int kind)
{
    // Kind 1 toggles the skip, 2 the highway flag and 3 the toll flag of the leg that starts at
    // the one selected row. The line is read before the snapshot, so an unreadable one leaves no
    // undo step behind.
    TFormMaps *form = F.CurrentFormMaps;
    const QList<int> rows = SelectedWaypointRows(F);
    if (!form || rows.size() != 1 || kind < 1 || kind > 3 || rows.first() >= form->ListView1.Count())
        return false;
    const int row = rows.first();
    TPointLine point;
    if (!ReadPointLine(form->ListView1.Items(row).Caption, &point))
        return false;
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    TWPType t = DecodeWPType(point.Type);
    QString command;
    switch (kind) {
    case 1:
        // A skipped leg carries no avoid choices, and one that is calculated
        // again starts from the route's defaults: both flags go either way.
        if (!t.skip && t.base == 4)
            t.base = 0;
        // So 1100 becomes 5 when skipped, and 0 rather than 1100 when the skip is taken off again.
        t.skip = !t.skip;
        t.highway = t.toll = false;
        command = QStringLiteral("skipWaypoint_");
        break;
    case 2:
        t.highway = !t.highway;
        command = QStringLiteral("swapHW_");
        break;
    default:
        t.toll = !t.toll;
        command = QStringLiteral("swapTR_");
        break;
    }
    const int type = EncodeWPType(t);
    form->ListView1.Items(row).Caption = MakePointLine(point.Lon, point.Lat, point.Name, type);
    WaypointPageAction(services, *form, command + QString::number(row) + u'_' + QString::number(type));
    SetModified(F, *form);
    return true;
}

// The controls are shown again even when the toggle was refused, so they follow what the row's
// line holds.
void ToggleLegFlag(FormVexaState &F, Services &services, int kind)
{
    SwapAndSkip(F, services, kind);
    Knoppen_Weergeven(F, services, F.ListView1.ItemIndex());
}

// --- Small commands -------------------------------------------------------------

void ClosePopUp(FormVexaState &F, Services &services)
{
    if (F.CurrentFormMaps)
        WaypointPageAction(services, *F.CurrentFormMaps, QStringLiteral("CloseInfoWindow"));
}

bool SelectAllPoints(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || F.ListView1.Count() == 0)
        return false;
    // Without a current document the selection handlers ignore the rows.
    F.CurrentFormMaps = nullptr;
    for (TListView *l : {&F.ListView1, &form->ListView1, &form->ListView2}) {
        for (int i = 0; i < l->Count(); ++i)
            l->Items(i).Selected = true;
    }
    // Put back before the single call to ListView1SelectItem below, which needs the document. The
    // buttons and the page then follow once for the whole selection instead of once per row.
    F.CurrentFormMaps = form;
    F.ListView1.setItemFocused(0);
    services.MainWindow->MakePointVisible(0);
    ListView1SelectItem(F, services, 0, true);
    return true;
}

// Adds one empty row per visible point, so that a sound can be stored at its point's index. A list
// that already has rows is left alone; with no points at all, only Tag 1 records that sounds are
// in use.
void PrepareSounds(FormVexaState &F)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || form->ListViewSounds.Count() > 0)
        return;
    for (int i = 0; i < F.ListView1.Count(); ++i)
        form->ListViewSounds.Add();
    form->ListViewSounds.Tag = 1;
}

bool SearchOnMap(FormVexaState &F, Services &services)
{
    const TFormMaps *form = F.CurrentFormMaps;
    if (!form || !form->SpeedButtonSearch.Enabled)
        return false;
    // The search window opens once; an open one only comes to the front.
    services.Planning->ShowFormSearch();
    return true;
}
