/*
 * Decides where new points go and puts them into the visible list and the document's lists in one
 * step. Settings, or the list question, become a row index, and InsertPointRows then changes all
 * the lists together, because rows belong together only by index. InsertTransferList runs the
 * whole path for the points waiting in ListBox3: place, undo snapshot, change of the old last
 * point, insertion, and finally the same points for the map page.
 */
#include "PointInsertion.h"

#include "DocumentRows.h"
#include "FormLijstVraag.h"
#include "PointLine.h"
#include "WaypointCommands.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Settings.h"

#include <utility>

namespace {

const QString kOptionsSection = QStringLiteral("Options");

int OptionsInt(const char *key, int fallback)
{
    return GetMyProfileInt(kOptionsSection, QLatin1String(key), fallback);
}

// The list with the new items before row at, rebuilt in one pass.
void InsertItemsInto(TListView &list, int at, const QList<TListItem> &items)
{
    // The caller must have checked that at lies between 0 and Count(). The old items are moved
    // out, so the list is whole again only after the refill.
    QList<TListItem> all;
    all.reserve(list.Count() + items.size());
    for (int i = 0; i < at; ++i)
        all.append(std::move(list.Items(i)));
    all.append(items);
    for (int i = at; i < list.Count(); ++i)
        all.append(std::move(list.Items(i)));
    list.Clear();
    for (TListItem &item : all)
        list.Add() = std::move(item);
}

// The rows come in ascending order; InsertPlace relies on that when it takes the first or last
// one.
QList<int> SelectedInsertRows(const FormVexaState &F)
{
    QList<int> rows;
    for (int i = 0; i < F.ListView1.Count(); ++i) {
        if (F.ListView1.Items(i).Selected)
            rows.append(i);
    }
    return rows;
}

// The swap flags of a type (1100 both, 1000 toll roads, 100 highways) and
// what is left of it.
int InsertSwapFlags(int type)
{
    // The largest value must be tested first: 1101 gives 1100, but would give only 1000 if that
    // were tried earlier. 1002 gives 1000, 105 gives 100 and 7 gives 0.
    for (int part : {1100, 1000, 100}) {
        if (type >= part)
            return part;
    }
    return 0;
}

} // namespace

// Inserts rows before row at, where -1 means the end. Differing list counts or a place outside the
// list give false before anything has changed.
bool InsertPointRows(FormVexaState &F, TFormMaps &form, int at, const QList<TNewPointRow> &rows, bool select)
{
    const int count = F.ListView1.Count();
    if (form.ListView1.Count() != count || form.ListView2.Count() != count ||
        form.ListViewNotes.Count() != count)
        return false;
    if (at == -1)
        at = count;
    if (at < 0 || at > count)
        return false;
    // The sounds list may be unused or shorter than the others, so it takes part only when it is
    // in use.
    const bool sounds = form.ListViewSounds.Tag == 1 || form.ListViewSounds.Count() > 0;
    QList<TListItem> names, lines, notes, soundRows;
    names.reserve(rows.size());
    lines.reserve(rows.size());
    notes.reserve(rows.size());
    for (const TNewPointRow &row : rows) {
        names.append(TListItem{row.name, row.icon, select, false});
        lines.append(TListItem{row.line, row.icon, select, false});
        notes.append(TListItem{row.note, 0, select, false});
    }
    // GetOut is 1 just while the lists are rebuilt one after another and their rows do not yet
    // match.
    F.GetOut = 1;
    InsertItemsInto(F.ListView1, at, names);
    InsertItemsInto(form.ListView2, at, names);
    InsertItemsInto(form.ListView1, at, lines);
    InsertItemsInto(form.ListViewNotes, at, notes);
    if (sounds) {
        // Filled up to the old row count first, so that the blank rows land at the same index as
        // in the other lists.
        while (form.ListViewSounds.Count() < count)
            form.ListViewSounds.Add();
        soundRows.resize(rows.size());
        InsertItemsInto(form.ListViewSounds, at, soundRows);
    }
    F.GetOut = 0;
    return true;
}

void ShowDocumentNames(FormVexaState &F, const TFormMaps &form)
{
    const int count = qMin(F.ListView1.Count(), form.ListView2.Count());
    for (int i = 0; i < count; ++i)
        F.ListView1.Items(i).Caption = form.ListView2.Items(i).Caption;
}

// Place 1 is the top and 3 goes by the selection; any other value is the end. With rows 2 and 5
// selected, afterSelected 1 gives 6 and any other value gives 3. Without a selection, place 3
// falls back to the top.
int InsertPlace(const FormVexaState &F, int whereToAdd, int afterSelected)
{
    switch (whereToAdd) {
    case 1:
        return 0;
    case 3: {
        const QList<int> selected = SelectedInsertRows(F);
        if (selected.isEmpty())
            return 0;
        return (afterSelected == 1 ? selected.last() : selected.first()) + 1;
    }
    default:
        return F.ListView1.Count();
    }
}

// The answer shows in the tag: if it still has the value set here once the dialog has closed, the
// question counts as cancelled and the result is false.
bool AskListQuestion(FormVexaState &F, int tag)
{
    F.LijstImporteren.Tag = tag;
    const QString extension = F.ActiveEnding();
    const bool poi =
        !F.DefaultExt2.isEmpty() && extension.trimmed().toLower() == F.DefaultExt2.trimmed().toLower();
    TFormLijstVraag dialog(F.LijstImporteren, poi);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    return F.LijstImporteren.Tag != tag;
}

// False means only that the question was cancelled. True with place -1 means adding at the end,
// which is also the result when InsertOrAdd is not 1.
bool TransferListPlace(FormVexaState &F, int count, int *place)
{
    *place = -1;
    if (OptionsInt("InsertOrAdd", 0) != 1)
        return true;
    int where = 0, after = 0;
    if (OptionsInt("AskList", 1) == 1 && F.ListView1.Count() > 0 && count >= 2) {
        if (!AskListQuestion(F, 10))
            return false;
        where = OptionsInt("WhereToAddNow", 2);
        after = OptionsInt("AddAfterSelectedNow", 1);
    } else {
        where = OptionsInt("WhereToAdd", 2);
        after = OptionsInt("AddAfterSelected", 1);
    }
    *place = InsertPlace(F, where, after);
    return true;
}

bool InsertTransferList(FormVexaState &F, Services &services, bool iconFromLine)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || form->ListBox3.isEmpty())
        return false;
    const QStringList transfer = form->ListBox3;
    int place = -1;
    if (!TransferListPlace(F, int(transfer.size()), &place))
        return false;
    services.MapPage->SetPageField(form, QStringLiteral("insertoradd"), QString::number(place));
    if (!services.Editing->MaakUndoPunt(UNDO_ADD))
        return false;
    services.MainWindow->ShowHourglass(true);

    const int count = F.ListView1.Count();
    // The end can arrive as -1 or as the row count itself, and both must be treated alike.
    const bool atEnd = place == -1 || place == count;
    // The old last point becomes a plain waypoint, its swaps kept.
    if (atEnd && count > 0 && form->ListView1.Count() == count) {
        const int last = count - 1;
        TPointLine point;
        if (ReadPointLine(form->ListView1.Items(last).Caption, &point)) {
            // Type 1101 splits into 1100 and 1 and stays 1101; type 1002 splits into 1000 and 2,
            // the 2 becomes 0, and 1000 is stored.
            const int flags = InsertSwapFlags(point.Type);
            int rest = point.Type - flags;
            if (rest != 0 && rest != 1)
                rest = 0;
            for (TListView *l : {&F.ListView1, &form->ListView1, &form->ListView2, &form->ListViewNotes})
                l->Items(last).ImageIndex = rest;
            form->ListView1.Items(last).Caption =
                MakePointLine(point.Lon, point.Lat, point.Name, rest + flags);
        }
    }
    F.ListView1.setItemIndex(-1);
    NumberingScope numbering(F, *services.Editing, true);

    QList<TNewPointRow> rows;
    QStringList pageEntries;
    rows.reserve(transfer.size());
    pageEntries.reserve(transfer.size());
    for (qsizetype k = 0; k < transfer.size(); ++k) {
        TPointLine point;
        if (!ReadPointLine(transfer[k], &point))
            continue;
        // Only points added at the end can supply a new last point; before existing rows the old
        // last point keeps its role.
        const bool newLast = atEnd && k == transfer.size() - 1;
        QString line = transfer[k];
        int icon = iconFromLine ? BasicWayPointType(point.Type) : 0;
        if (newLast) {
            const TWPType kind = DecodeWPType(point.Type);
            // The base type is 2, with the swaps added on top: a point with both highway and toll
            // becomes 1102.
            line = MakePointLine(point.Lon, point.Lat, point.Name,
                                 2 + (kind.highway ? 100 : 0) + (kind.toll ? 1000 : 0));
            icon = 2;
        }
        rows.append(TNewPointRow{point.Name, line, QString(), icon});
        // The page gets latitude before longitude, the reverse of the order in MakePointLine. Both
        // lists grow in the same pass, so a skipped line is missing from both.
        pageEntries.append(TomTom2Google(point.Lat) + u'|' + TomTom2Google(point.Lon) + u'|' + point.Name +
                           u'|');
    }
    const int at = place == -1 ? count : place;
    const bool added = !rows.isEmpty() && InsertPointRows(F, *form, at, rows, true);
    if (added)
        F.ListView1.setItemFocused(at + int(rows.size()) - 1);
    numbering.End();
    ShowDocumentNames(F, *form);
    if (added) {
        services.MainWindow->MakePointVisible(F.ListView1.Count() - 1);
        MarkPointsChanged(F, *form);
        // The points are handed over before the action is named, so they are in place when the
        // page acts on it.
        services.MapPage->SetPageForm(form, QStringLiteral("frmFromFile"),
                                      pageEntries.join(QStringLiteral("|_|_|_|_|")));
        services.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("fromfile"));
    }
    // The hourglass goes on after the last early return, so this call is reached whether or not
    // rows were added.
    services.MainWindow->ShowHourglass(false);
    return added;
}
