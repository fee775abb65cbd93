/*
 * Keeps the visible point list F.ListView1, the document's parallel lists (lines, names, notes,
 * sounds) and the map page in step while points are selected, renamed, dragged or dropped in. A
 * selection is copied to the document's lists and then passed to the page by a timer, with
 * F.ListView1.Tag recording who is driving the selection. Changes to the rows take an undo point
 * first, run with the number prefixes stripped, and end by fixing point types and telling the
 * page. An in-place rename spans several calls and is finished on a later tick through fields of
 * F.
 */
#include "PointList.h"

#include "DocumentRows.h"
#include "PointLine.h"
#include "WaypointCommands.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

// The page field that carries commands; row numbers are written into the text itself, as in
// move_2_5 or selectWP_3.
const QString kThisAction = QStringLiteral("thisaction");

void SendToPage(Services &services, TFormMaps *form, const QString &field, const QString &text)
{
    services.MapPage->SetPageField(form, field, text);
}

// The ending is compared with its dot and in any letter case, so ".GPX" counts as well.
bool TakesNotes(const QString &extension)
{
    const QString e = extension.toLower();
    return e == u".vxr" || e == u".vxp" || e == u".gpx";
}

// Mode 2 numbers every document, mode 1 leaves out documents of POI, and any other mode numbers
// nothing.
bool PointListNumbered(const FormVexaState &F, const TFormMaps &form)
{
    const int mode = F.AutoNumbering.Tag;
    return mode == 2 || (mode == 1 && !IsDocumentOfPOI(form));
}

// The sounds list takes part while the document carries sounds or it has rows.
bool PointSoundsInUse(const TFormMaps &form)
{
    return form.ListViewSounds.Tag == 1 || form.ListViewSounds.Count() > 0;
}

// The route's avoid defaults: fields 5 and 6 of the options line of an own
// route file, else the settings.
void AvoidDefaults(const TFormMaps &form, bool *highways, bool *tolls)
{
    const QString options = form.lblMyOptions.Caption;
    if (form.Identity.ending.toLower() == u".vxr" && !options.isEmpty()) {
        // Fields count from 0. A short options line is no problem: value() gives an empty string
        // for a field that is not there, which reads as not avoiding.
        const QStringList fields = options.split(u'|');
        *highways = fields.value(5).trimmed() == u"1";
        *tolls = fields.value(6).trimmed() == u"1";
        return;
    }
    const QString section = QStringLiteral("Options");
    *highways = GetMyProfileInt(section, QStringLiteral("MAvoidHighways"), 0) == 1;
    *tolls = GetMyProfileInt(section, QStringLiteral("MAvoidTollRoads"), 0) == 1;
}

// Gives 0 for a row outside the list and for a line that cannot be read, so a caller cannot tell
// these from a point whose type really is 0.
int LineType(const TFormMaps &form, int row)
{
    if (row < 0 || row >= form.ListView1.Count())
        return 0;
    TPointLine point;
    return ReadPointLine(form.ListView1.Items(row).Caption, &point) ? point.Type : 0;
}

// Strips the number prefixes around an edit that reorders rows or changes
// their set, and numbers again afterwards.
template <class Edit> void WithoutNumbers(FormVexaState &F, Services &services, Edit edit)
{
    // The scope object lives until this function returns, so the whole edit runs inside it. Row
    // work that relies on bare names belongs in the edit, not after the call.
    NumberingScope numbering(F, *services.Editing, true);
    edit();
}

// The visible list as a copy of the document's names (captions and images);
// the selection is the caller's.
void MirrorNames(FormVexaState &F, const TFormMaps &form)
{
    // The row count is matched first so that both lists can be walked with one index. Surplus rows
    // go from the end, which leaves the index and selected state of the remaining rows alone: with
    // 5 rows and 3 names, row 4 goes and then row 3.
    TListView &list = F.ListView1;
    while (list.Count() > form.ListView2.Count())
        list.Delete(list.Count() - 1);
    while (list.Count() < form.ListView2.Count())
        list.Add();
    for (int i = 0; i < list.Count(); ++i) {
        list.Items(i).Caption = form.ListView2.Items(i).Caption;
        list.Items(i).ImageIndex = form.ListView2.Items(i).ImageIndex;
    }
}

// Rows not named in `rows` are deselected, and an index outside a list simply matches nothing. The
// sounds list takes no part in the selection.
void SelectOnly(FormVexaState &F, TFormMaps &form, const QList<int> &rows)
{
    for (TListView *l : {&F.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes}) {
        for (int i = 0; i < l->Count(); ++i)
            l->Items(i).Selected = rows.contains(i);
    }
}

// The end of a drop: types fixed, then the controls and the page.
void FinishDrop(FormVexaState &F, Services &services, TFormMaps &form, int movedFrom, int movedTo)
{
    // Types come first, because Knoppen_Weergeven reads the type from the document's line to set
    // the buttons.
    FixTypesAfterDrop(F);
    if (F.ListView1.SelCount() == 1) {
        Knoppen_Weergeven(F, services, F.ListView1.ItemIndex());
        // A drop of favourites passes -1 here: the page has already received those points and
        // needs no move command.
        if (movedFrom >= 0)
            SendToPage(services, &form, kThisAction,
                       QStringLiteral("move_%1_%2").arg(movedFrom).arg(movedTo));
    } else {
        // One from-and-to pair cannot describe a move of several rows, so the map is repainted
        // instead.
        services.MapPage->RepaintMap(&form, 2, form.lblCalc.Tag);
    }
}

} // namespace

// --- Selection ---------------------------------------------------------------

void ListView1SelectItem(FormVexaState &F, Services &services, int row, bool selected)
{
    // Runs for each row whose selected state changes, so one user action can bring several calls.
    // F.ListView1.Tag decides how far a call goes: 2 stops it early because the timer is handing
    // the selection to the page, 1 skips the timer and List1Sel, and 3 sets List1Sel but starts no
    // timer.
    F.mbLeftDown1 = 0;
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    TListView &list = F.ListView1;
    const int count = list.SelCount();
    // The page gets the row when exactly one is selected, -2 for several and -1 for none.
    SendToPage(services, form, QStringLiteral("inserthere"),
               count == 1 ? QString::number(list.ItemIndex()) : QString::number(count > 1 ? -2 : -1));
    if (count == 1 && selected) {
        // Sounds are matched to points by row, so the sounds list is consulted only when it is as
        // long as the visible list.
        const bool sound = form->ListViewSounds.Count() == list.Count() && row >= 0 &&
                           row < form->ListViewSounds.Count() &&
                           !form->ListViewSounds.Items(row).Caption.isEmpty();
        F.SpeedButtonSound.Glyph = sound ? QStringLiteral("ImageSounds2") : QStringLiteral("ImageSounds1");
    }
    SendToPage(services, form, QStringLiteral("firstselwp"), QString::number(list.ItemIndex()));
    // Stopped at every change and started again further down, so that a run of quick changes leads
    // to one timer tick for the last of them.
    services.MainWindow->SetTimerEnabled(QStringLiteral("TimerSelect"), false);

    // A selection of several rows cannot be the single row the timer sent, so it ends that state
    // and is handled normally.
    if (list.Tag == 2 && count > 1)
        list.Tag = 0;
    if (list.Tag == 2)
        return;
    // Holds the row selected last. Deselecting one of several rows leaves it as it is; only an
    // empty selection sets it to -1.
    if (selected)
        form->ListView1.Tag = row;
    else if (count == 0)
        form->ListView1.Tag = -1;

    if (F.ListUpdate == 0)
        return;
    if (selected)
        Knoppen_Weergeven(F, services, row);
    // The drops set GetOut while they rebuild the lists and then set the selection in all of them
    // through SelectOnly, so nothing may be copied row by row in the meantime.
    if (F.GetOut == 1)
        return;

    // Each list is checked against its own length, since the lists may differ in length for a
    // moment during an edit.
    for (TListView *l : {&form->ListView1, &form->ListView2, &form->ListViewNotes}) {
        if (row >= 0 && row < l->Count())
            l->Items(row).Selected = selected;
    }
    // Marks and coordinates are emptied here and filled again by Knoppen_Weergeven below. That
    // call shows coordinates for a single selected point only, so they stay empty for several rows
    // or none.
    F.M_Waypoint_Mark_W1.Checked = false;
    F.M_Waypoint_Mark_B1.Checked = false;

    const bool off = form->lblPreview.Tag == 1 || form->lblReadOnly.Tag == 1 || count == 0;
    services.MainWindow->EnDisAble(!off);
    F.PanelLat.Caption.clear();
    F.PanelLon.Caption.clear();

    if (count > 0) {
        Knoppen_Weergeven(F, services, row);
        if (list.Tag != 1) {
            // On a deselection `row` is the row that was left, not the one that remains: with rows
            // 2 and 5 selected and 5 deselected, ItemIndex() gives 2. The value -1 for several
            // rows makes the timer close the info window.
            if (count == 1)
                F.List1Sel = selected ? row : list.ItemIndex();
            else
                F.List1Sel = -1;
            form->SpeedButton5.Enabled = count > 1 && !form->SpeedButton18.Down;
            // Reading the Alt key here discards an earlier press, so the timer reacts only to one
            // made after this selection.
            if (list.Tag != 3) {
                services.MainWindow->AltPressed(); // clears its pressed-since mark
                services.MainWindow->SetTimerEnabled(QStringLiteral("TimerSelect"), true);
            }
        }
    } else if (!selected && list.Tag == 0) {
        // With nothing left selected there is no row to send, so the info window is closed at once
        // without waiting for the timer.
        SendToPage(services, form, kThisAction, QStringLiteral("CloseInfoWindow"));
    }
}

void TimerSelectTimer(FormVexaState &F, Services &services)
{
    // Stopping itself makes the timer fire once for each start; ListView1SelectItem starts it
    // again.
    services.MainWindow->SetTimerEnabled(QStringLiteral("TimerSelect"), false);
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    // A value of 1 drops each tick for as long as it stands, while 2 drops just this one and is
    // then reset.
    if (form->lblBrowserTag.Tag == 1)
        return;
    if (form->lblBrowserTag.Tag == 2) {
        form->lblBrowserTag.Tag = 0;
        return;
    }
    if (F.List1Sel == -1) {
        SendToPage(services, form, kThisAction, QStringLiteral("CloseInfoWindow"));
        return;
    }
    // Must be set before the page is addressed: a selection that the page sends back then ends
    // early in ListView1SelectItem and does not start the timer again.
    F.ListView1.Tag = 2;
    ProcessMessagesPause pause;
    const QString row = QString::number(F.List1Sel);
    // A page that stops answering is offered the selection a few times only;
    // then no echo will come, and the list takes selections again.
    for (int attempt = 0; attempt < kSelectTries; ++attempt) {
        const bool taken =
            services.MapPage->SetPageField(form, kThisAction, QStringLiteral("selectWP_") + row);
        // Alt pressed since the selection also centres the map on the point. It is asked on each
        // attempt, whether or not the page took the selection.
        if (services.MainWindow->AltPressed())
            SendToPage(services, form, kThisAction, QStringLiteral("waypointcenter_") + row);
        if (taken)
            return;
    }
    // Reached only when no attempt was taken; after a successful one the Tag stays 2.
    F.ListView1.Tag = 0;
}

void ListView1Click(FormVexaState &F, Services &services)
{
    F.mbLeftDown1 = 0;
    TFormMaps *form = F.CurrentFormMaps;
    if (F.busyEditing == 1 || !form)
        return;
    // Clicking a row that is already selected changes no selection, so the handling is run here by
    // hand to send the point to the page again. A click with several rows selected is left alone.
    if (F.ListView1.SelCount() == 1 && services.MapPage->MapPageLoaded(form)) {
        ListView1SelectItem(F, services, F.ListView1.ItemIndex(), true);
        SendToPage(services, form, kThisAction, QStringLiteral("noCtrl"));
    }
}

void Knoppen_Weergeven(FormVexaState &F, Services &, int index)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    TListView &list = F.ListView1;
    // With -1 the caller asks for the current row; if there is none either, index stays -1 and the
    // type counts as 0.
    if (index == -1)
        index = list.ItemIndex();
    bool avoidHighways = false, avoidTolls = false;
    AvoidDefaults(*form, &avoidHighways, &avoidTolls);
    const int type = index == -1 ? 0 : LineType(*form, index);
    const bool single = list.SelCount() == 1;
    const bool locked = form->lblReadOnly.Tag == 1 || form->lblPreview.Tag == 1;

    int value = type;
    if (single) {
        const TWPType t = DecodeWPType(type);
        if (!t.skip) {
            F.SpeedButtonSkip.Down = false;
            F.SpeedButtonHW.Enabled = F.SpeedButtonTR.Enabled = !locked;
            // The flags in a point's type reverse the route's default and are not absolute. If the
            // route avoids highways, a point without the flag shows the button down and a point
            // with it shows the button up.
            F.SpeedButtonHW.Down = avoidHighways != t.highway;
            F.SpeedButtonTR.Down = avoidTolls != t.toll;
        } else {
            F.SpeedButtonSkip.Down = true;
            // A skipped point has no avoid choice of its own, so both buttons are closed.
            F.SpeedButtonHW.Enabled = F.SpeedButtonTR.Enabled = false;
        }
        // The marks know only the basic values, so the avoid flags are taken off first.
        value = WithoutAvoidFlags(type);
    }
    // Comes after the block above so that it overrides what was enabled there for the last point.
    // The test for index >= 0 matters with an empty list, where -1 would equal Count() - 1.
    if (index >= 0 && index == list.Count() - 1)
        F.SpeedButtonHW.Enabled = F.SpeedButtonTR.Enabled = F.SpeedButtonSkip.Enabled = false;

    // Values above 4 repeat the basic kinds five higher: 5 becomes 0, a waypoint, and 7 becomes 2,
    // a destination. A value in neither group leaves both marks off.
    auto setMarks = [&](int v) {
        if (v > 4)
            v -= 5;
        const bool waypoint = v == 0 || v == 1 || v == 4;
        const bool destination = v == 2 || v == 3;
        F.MarkW1.Down = waypoint;
        F.M_Waypoint_Mark_W1.Checked = waypoint;
        F.MarkB1.Down = destination;
        F.M_Waypoint_Mark_B1.Checked = destination;
    };
    setMarks(value);

    if (single && index >= 0 && index < form->ListView1.Count()) {
        TPointLine point;
        ReadPointLine(form->ListView1.Items(index).Caption, &point);
        const QString lat = TomTom2Google(point.Lat);
        const QString lon = TomTom2Google(point.Lon);
        // The panel's Tag chooses degrees, minutes and seconds; the arrows are shown only with
        // decimal degrees. The second argument of ConvertToDMS is 0 for the latitude and 1 for the
        // longitude.
        const bool dms = F.PanelLat.Tag == 1;
        for (StateControl *arrow : {&F.Image2, &F.Image3, &F.Image4, &F.Image5})
            arrow->Visible = !dms;
        F.PanelLat.Caption = dms ? ConvertToDMS(lat, 0) : lat;
        F.PanelLon.Caption = dms ? ConvertToDMS(lon, 1) : lon;
    }

    // For several rows a mark stays only if all their types are equal. Whole types are compared,
    // so 0 and 1 differ although both are waypoints. The loop stops at the first difference.
    if (list.SelCount() > 1) {
        int first = -1;
        bool equal = true;
        for (int i = 0; i < list.Count() && equal; ++i) {
            if (!list.Items(i).Selected)
                continue;
            const int t = LineType(*form, i);
            if (first == -1)
                first = t;
            else
                equal = t == first;
        }
        if (!equal) {
            F.MarkW1.Down = F.MarkB1.Down = false;
            F.M_Waypoint_Mark_W1.Checked = F.M_Waypoint_Mark_B1.Checked = false;
        }
    }

    if (IsDocumentOfPOI(*form)) {
        // Cleared first, so that no number of an earlier point remains when several rows are
        // selected or the name holds no ">".
        F.Label10.Caption.clear();
        if (single && index >= 0 && index < form->ListView1.Count()) {
            TPointLine point;
            ReadPointLine(form->ListView1.Items(index).Caption, &point);
            if (point.Name.contains(u'>'))
                F.Label10.Caption = u'+' + PhoneOf(point.Name);
        }
    }
}

// --- In-place rename -----------------------------------------------------------

bool ListView1Editing(FormVexaState &F, Services &services, int row)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || row < 0 || row >= F.ListView1.Count())
        return false;
    // Editing starts in two steps. The first call refuses it, stores the caption without its
    // number and starts Timer_Edit with the row as its tag; the next call, with hereEditing at 1,
    // lets the edit begin.
    if (F.hereEditing == 0) {
        F.hereEditing = 1;
        const QString caption = F.ListView1.Items(row).Caption;
        bool isNumber = false;
        // Only a whole number before the first blank counts: "12 Hotel" gives 12, "3rd Street"
        // gives none.
        const int blank = int(caption.indexOf(u' '));
        int number = blank > 0 ? caption.left(blank).toInt(&isNumber) : 0;
        if (!isNumber)
            number = 0;
        QString shown = caption;
        // In a list without numbering a leading number belongs to the name, so the caption is kept
        // whole and the number is set to 0.
        if (PointListNumbered(F, *form) && number > 0)
            shown = caption.mid(blank + 1);
        else
            number = 0;
        // The number and the bare name are stored apart, with 0 for no number;
        // EndInPlaceEditOnTick puts them together again if the edit ends without a result.
        F.lblEditCaption.Tag = number;
        F.lblEditCaption.Caption = shown;
        services.MainWindow->SetTimerTag(QStringLiteral("Timer_Edit"), row);
        services.MainWindow->SetTimerEnabled(QStringLiteral("Timer_Edit"), true);
        return false;
    }
    F.hereEditing = 0;
    // From here until the edit ends, clicks and point keys are ignored and the page control is
    // closed. ListView1Edited or EndInPlaceEditOnTick must undo this.
    F.busyEditing = 1;
    F.itemMayHaveChanged = 1;
    services.Editing->SetClipBoardMode(1);
    F.PageControl1.Enabled = false;
    return true;
}

void ListView1Edited(FormVexaState &F, Services &services, int row, const QString &text)
{
    // The editing state is released before any check, so that an early return cannot leave the
    // page control closed. Clearing busyEditing also tells EndInPlaceEditOnTick that there is
    // nothing to restore.
    F.busyEditing = 0;
    services.Editing->SetClipBoardMode(0);
    F.PageControl1.Enabled = true;
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || F.ListView1.SelCount() == 0 || row < 0 || row >= F.ListView1.Count())
        return;
    const int autoNum = PointListNumbered(F, *form) ? 1 : 0;
    // A "|" would end the name field early and shift the fields after it.
    QString name = PointLineName(text);
    if (autoNum == 1) {
        const int blank = int(name.indexOf(u' '));
        bool isNumber = false;
        const int number = blank > 0 ? name.left(blank).toInt(&isNumber) : 0;
        // A typed number is dropped only if it is the row's own. In row 4 (counted from 0) "5
        // Hotel" becomes "Hotel", but "7 Hills" keeps its 7 as part of the name.
        if (isNumber && number - 1 == row)
            name = name.mid(blank + 1);
    }
    // The undo point has to be taken before the name changes; if it is refused, the rename is
    // given up.
    if (F.MakeUndo == 1 && !services.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    // The caption for the visible list is not set here but left with its row for
    // WriteBackRenameOnTick. The page receives the name without a number.
    F.ItemRename = row;
    F.ItemCaption = services.Editing->NaamWijzigen(row, name, autoNum);
    SetModified(F, *form);
    F.JustEdited = 1;
    SendToPage(services, form, kThisAction, QStringLiteral("rename_%1_").arg(row) + name);
}

void EndInPlaceEditOnTick(FormVexaState &F, Services &services, bool listsEditing)
{
    // Catches an edit that closed without passing through ListView1Edited, which would have
    // cleared busyEditing. The caption is rebuilt from the stored parts, so 12 and "Hotel" give
    // "12 Hotel" again.
    if (F.busyEditing != 1 || listsEditing)
        return;
    F.busyEditing = 0;
    F.PageControl1.Enabled = true;
    services.Editing->SetClipBoardMode(0);
    if (F.itemMayHaveChanged == 1) {
        F.itemMayHaveChanged = 0;
        if (F.ListView1.SelCount() == 1) {
            const QString caption = F.lblEditCaption.Tag > 0 ? QString::number(F.lblEditCaption.Tag) + u' ' +
                                                                   F.lblEditCaption.Caption
                                                             : F.lblEditCaption.Caption;
            F.ListView1.Items(F.ListView1.ItemIndex()).Caption = caption;
        }
    }
}

void WriteBackRenameOnTick(FormVexaState &F)
{
    if (F.ItemRename < 0)
        return;
    // Taking the row and setting -1 in one step makes the write happen once. The row is checked
    // again because the list may have become shorter since the rename.
    const int row = std::exchange(F.ItemRename, -1);
    if (row < F.ListView1.Count())
        F.ListView1.Items(row).Caption = F.ItemCaption;
    F.ItemCaption.clear();
}

void PointListEditTick(FormVexaState &F, Services &services, bool listsEditing)
{
    EndInPlaceEditOnTick(F, services, listsEditing);
    WriteBackRenameOnTick(F);
}

// --- Drag and drop -------------------------------------------------------------

bool DropFavourites(FormVexaState &F, Services &services, const QList<int> &favouriteRows,
                    const QStringList &names, int target)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    // Makes ListView1SelectItem stop early while rows go in. The guard covers the early returns;
    // on success the flag is lowered sooner, before the new point is brought into view.
    F.GetOut = 1;
    const auto clearGetOut = qScopeGuard([&] { F.GetOut = 0; });

    // The points are gathered here before anything is inserted, so an undo point is taken only
    // when there is something to add.
    form->ListBox3.clear();
    QStringList pageEntries;
    int offTheEarth = 0;
    for (int k = 0; k < favouriteRows.size(); ++k) {
        const int i = favouriteRows[k];
        if (i < 0 || i >= F.ListView3.Count())
            continue;
        // The row is the favourite's name, a blank and its line; the name
        // may hold blanks itself.
        const QString row = F.ListView3.Items(i).Caption;
        // Names and rows are paired by position. The name is needed to find where the line begins:
        // with "Cafe Zuid 52.1|4.3|Cafe" a split at the first blank would cut the name in two. A
        // row that does not start with its name is passed over.
        const QString name = names.value(k);
        if (!row.startsWith(name + u' '))
            continue;
        const QStringList fields = row.mid(name.size() + 1).split(u'|');
        if (fields.size() < 3)
            continue;
        const QString lat = fields[0].trimmed(), lon = fields[1].trimmed();
        const QString pointName = PointLineName(fields[2]);
        // A favourite off the earth (from a device or a restored set) never
        // becomes a point that a file could not hold.
        const QString pointLon = Google2TomTomChecked(lon), pointLat = Google2TomTomChecked(lat);
        if (!services.RouteFiles->PointOnEarth(pointLat, pointLon)) {
            ++offTheEarth;
            continue;
        }
        form->ListBox3.append(MakePointLine(pointLon, pointLat, pointName, 0));
    }
    if (offTheEarth > 0) {
        myMessageBox(offTheEarth == 1
                         ? GetText(QStringLiteral("Messages"), QStringLiteral("FavouriteOffTheEarth"),
                                   QStringLiteral("One favourite lies off the earth (a latitude beyond 90 degrees "
                                                  "or a longitude beyond 180) and has not been added."))
                         : GetText(QStringLiteral("Messages"), QStringLiteral("FavouritesOffTheEarth"),
                                   QStringLiteral("%1 favourites lie off the earth (a latitude beyond 90 degrees "
                                                  "or a longitude beyond 180) and have not been added."))
                               .arg(offTheEarth),
                     MsgBox::IconWarning);
    }
    if (form->ListBox3.isEmpty() || !services.Editing->MaakUndoPunt(UNDO_ADD))
        return false;

    int at = 0;
    WithoutNumbers(F, services, [&] {
        // `at` keeps the first new row for the selection and the page, while `place` moves on with
        // each insertion. A target outside the list means the end.
        at = target < 0 || target > F.ListView1.Count() ? F.ListView1.Count() : target;
        int place = at;
        for (const QString &line : std::as_const(form->ListBox3)) {
            TPointLine point;
            ReadPointLine(line, &point);
            // A line that is refused does not move `place`, so the following points still join up
            // and the page gets only those really inserted.
            if (!AddThisItem(F, place, point.Name, line, false))
                continue;
            for (TListView *l : {&F.ListView1, &form->ListView2, &form->ListView1})
                l->Items(place).ImageIndex = 0;
            pageEntries.append(TomTom2Google(point.Lat) + u'|' + TomTom2Google(point.Lon) + u'|' +
                               point.Name + u'|');
            ++place;
        }
    });
    // Done after the edit, when the numbering has been put back, so that the visible names show
    // the new numbers.
    MirrorNames(F, *form);
    // If nothing went in at the end of the list, `at` equals the row count; the focus then falls
    // on the last row.
    const int focus = std::min(at, F.ListView1.Count() - 1);
    SelectOnly(F, *form, {focus});
    F.ListView1.setItemFocused(focus);
    MarkPointsChanged(F, *form);
    F.GetOut = 0;
    services.MainWindow->MakePointVisible(focus);

    // The place and the points go to the page before the command "fromfile", which has to find
    // both there.
    SendToPage(services, form, QStringLiteral("insertoradd"), QString::number(at));
    services.MapPage->SetPageForm(form, QStringLiteral("frmFromFile"),
                                  pageEntries.join(QStringLiteral("|_|_|_|_|")));
    SendToPage(services, form, kThisAction, QStringLiteral("fromfile"));
    F.ListView1.Tag = 0;
    FinishDrop(F, services, *form, -1, -1);
    return true;
}

bool MoveSelectedRows(FormVexaState &F, Services &services, int target)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    TListView &list = F.ListView1;
    QList<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i).Selected)
            rows.append(i);
    }
    const int count = list.Count();
    // Rows are reordered by index in all these lists, so a difference in length would tie names or
    // notes to the wrong point. The sounds list is not tested, as it is filled up below.
    if (rows.isEmpty() || form->ListView1.Count() != count || form->ListView2.Count() != count ||
        form->ListViewNotes.Count() != count)
        return false;
    F.GetOut = 1;
    const auto clearGetOut = qScopeGuard([&] { F.GetOut = 0; });

    if (!services.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    const bool sounds = PointSoundsInUse(*form);
    QList<int> moved;
    WithoutNumbers(F, services, [&] {
        if (sounds) {
            // Empty sounds are added up to the row count, so that the same order can be applied to
            // this list.
            while (form->ListViewSounds.Count() < count)
                form->ListViewSounds.Add();
        }
        // The new order: the rows that stay, with the moved ones in list
        // order before the target (dragged upwards) or after it (dragged
        // below the first of them); below the last row they go to the end.
        QList<int> rest;
        for (int i = 0; i < count; ++i) {
            if (!rows.contains(i))
                rest.append(i);
        }
        int insertAt = int(rest.size());
        if (target >= 0 && target < count) {
            // Dropped on one of the moved rows, the selection closes up at its first row. Rows 1
            // and 3 of five dropped on 3 give the order 0, 1, 3, 2, 4.
            if (rows.contains(target)) {
                insertAt =
                    int(std::count_if(rest.begin(), rest.end(), [&](int r) { return r < rows.first(); }));
            } else {
                // The position is looked up among the rows that stay. Rows 1 and 2 of six dropped
                // on 4: the rest is 0, 3, 4, 5, where 4 stands at 2; dragged down, it becomes 3,
                // and the order is 0, 3, 4, 1, 2, 5.
                insertAt = int(rest.indexOf(target));
                if (target > rows.first())
                    ++insertAt;
            }
        }
        QList<int> order = rest;
        for (int k = 0; k < rows.size(); ++k)
            order.insert(insertAt + k, rows[k]);
        for (int k = 0; k < rows.size(); ++k)
            moved.append(insertAt + k);

        // The items are copied out in the new order before any is written back, because writing
        // directly would overwrite rows that are still to be moved.
        auto reorder = [&](TListView &l) {
            QList<TListItem> items;
            for (int r : std::as_const(order))
                items.append(l.Items(r));
            for (int i = 0; i < items.size(); ++i)
                l.Items(i) = items[i];
        };
        for (TListView *l : {&list, &form->ListView1, &form->ListView2, &form->ListViewNotes})
            reorder(*l);
        if (sounds)
            reorder(form->ListViewSounds);
        for (int i = 0; i < count; ++i) {
            // The icons of the visible list are the ones that count; the other lists take them
            // over, and notes carry icon 0.
            form->ListView1.Items(i).ImageIndex = list.Items(i).ImageIndex;
            form->ListView2.Items(i).ImageIndex = list.Items(i).ImageIndex;
            form->ListViewNotes.Items(i).ImageIndex = 0;
        }
    });
    MirrorNames(F, *form);
    SelectOnly(F, *form, moved);
    list.setItemFocused(moved.last());
    MarkPointsChanged(F, *form);
    F.GetOut = 0;
    services.MainWindow->MakePointVisible(moved.last());
    // Only a move of one row is passed on as a from-and-to pair.
    FinishDrop(F, services, *form, rows.size() == 1 ? rows.first() : -1, moved.first());
    return true;
}

void FixTypesAfterDrop(FormVexaState &F)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    TListView &lines = form->ListView1;
    // Looks at the whole list, not just the dropped rows. A type that is still above 4 without its
    // avoid flags is brought back to its basic value; other lines keep their flags.
    for (int i = 0; i < lines.Count(); ++i) {
        TPointLine point;
        if (!ReadPointLine(lines.Items(i).Caption, &point))
            continue;
        if (WithoutAvoidFlags(point.Type) > 4)
            lines.Items(i).Caption =
                MakePointLine(point.Lon, point.Lat, point.Name, BasicWayPointType(point.Type));
    }
    const int last = F.ListView1.Count() - 1;
    // The last of two or more points has to be a destination. If its icon is below 2, both type
    // and icon become 2, in each list that has the row; an icon of 2 or higher is left as it is.
    if (last >= 1 && last < lines.Count() && F.ListView1.Items(last).ImageIndex < 2) {
        TPointLine point;
        if (ReadPointLine(lines.Items(last).Caption, &point))
            lines.Items(last).Caption = MakePointLine(point.Lon, point.Lat, point.Name, 2);
        for (TListView *l : {&F.ListView1, &form->ListView1, &form->ListView2, &form->ListViewNotes}) {
            if (last < l->Count())
                l->Items(last).ImageIndex = 2;
        }
    }
}

// --- Tips and keys -------------------------------------------------------------

QString ListView1InfoTip(const FormVexaState &F, int row)
{
    const TFormMaps *form = F.CurrentFormMaps;
    if (!form || !TakesNotes(form->Identity.ending) || row < 0 || row >= form->ListViewNotes.Count())
        return QString();
    // Works on a copy, so the stored note keeps its "<br>" marks and only the tip gets real line
    // breaks.
    QString note = form->ListViewNotes.Items(row).Caption;
    return note.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
}

bool PointKeysAllowed(const FormVexaState &F)
{
    const TFormMaps *form = F.CurrentFormMaps;
    return form && F.ListView1.SelCount() > 0 && form->lblPreview.Tag != 1 && form->lblReadOnly.Tag != 1 &&
           F.busyEditing == 0;
}

bool TypeToSearchAllowed(const FormVexaState &F, bool listPanelUsable, bool altOrCtrl, bool editing,
                         const QString &text)
{
    // The key text must be a single QChar, so a character that needs two of them starts no search.
    if (!listPanelUsable || altOrCtrl || editing || F.ListView1.Count() == 0 || text.size() != 1)
        return false;
    const QChar c = text.front();
    return c != u'\r' && c != u'\n' && c != QChar(27) && c != u' ' && c.isPrint();
}

// --- The pop-up menu and the extras ---------------------------------------------

bool ChooseNameDetail(FormVexaState &F, Services &services, int detail, bool checked)
{
    if (checked)
        return false;
    const QString value = QString::number(detail);
    // The choice is stored even with no document open; the page is told only when there is one.
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("NameDetails"), value);
    if (F.CurrentFormMaps)
        SendToPage(services, F.CurrentFormMaps, QStringLiteral("namedetails"), value);
    return true;
}

bool ToggleSimpleTabs(bool checked)
{
    // `checked` is the state before the click, so the opposite is stored and returned.
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("SimpleTabs"),
                         checked ? QStringLiteral("0") : QStringLiteral("1"));
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S112"),
                         QStringLiteral("Restart Vexa for the changes to take effect.")),
                 MsgBox::IconInformation);
    return !checked;
}

bool DragDropToggle(FormVexaState &F, Services &services, bool down)
{
    // Tested before the setting is written, so a window that cannot be opened is not remembered as
    // wanted. The result is the state the button should show.
    if (down && F.lblDragDrop.Tag == 0 && !services.Library->DragDropWindowAvailable())
        return false;
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("DragDropWindow"),
                         down ? QStringLiteral("1") : QStringLiteral("0"));
    // The Tag tells whether the window is open, so it is neither opened nor closed twice.
    if (down && F.lblDragDrop.Tag == 0)
        services.Library->ShowFormDragDrop();
    else if (!down && F.lblDragDrop.Tag == 1)
        services.Library->CloseFormDragDrop();
    return down;
}

void OpenDonationPage(FormVexaState &F, Services &services)
{
    // The caption must end in a slash, because "donate/" is joined to it directly.
    services.MainWindow->OpenWebAddress(F.lblInternetPagina.Caption + QStringLiteral("donate/"));
}

void OpenWebShop(Services &services)
{
    if (!WebShopLink.isEmpty())
        services.MainWindow->OpenWebAddress(WebShopLink);
}
