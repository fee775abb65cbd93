/*
 * Carries out the main window's search box, telephone field, coordinate panels and POI sort on the
 * state in FormVexaState. F.ListView1 is the visible list, while the current form's lists hold the
 * document: ListView1 the full lines, ListView2 the names and ListViewNotes the notes, matched by
 * row number. Searches move the selection and hand a found row to ListView1SelectItem. Changing a
 * number and sorting first ask MaakUndoPunt for an undo point and give up without one, then edit
 * the document's lists and mark the change.
 */
#include "MainWindowFields.h"

#include "DocumentRows.h"
#include "PointList.h"
#include "WaypointCommands.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "FileFormats.h"
#include "Settings.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

const QString kFieldsOptions = QStringLiteral("Options");

// The part of a caption after its first blank (all of it without a blank).
QStringView FieldsAfterFirstBlank(QStringView caption)
{
    const qsizetype blank = caption.indexOf(u' ');
    return blank < 0 ? caption : caption.mid(blank + 1);
}

// Clears every selection of the visible list and the document's lists.
void FieldsClearSelection(FormVexaState &F)
{
    QList<TListView *> lists{&F.ListView1};
    if (TFormMaps *form = F.CurrentFormMaps)
        lists << &form->ListView1 << &form->ListView2 << &form->ListViewNotes;
    for (TListView *list : lists) {
        for (int i = 0; i < list->Count(); ++i)
            list->Items(i).Selected = false;
    }
}

// The program empties Edit1 without its change handler searching.
void FieldsEmptySearchText(FormVexaState &F)
{
    // SearchInList returns at once while this Tag is 1. It has to go back to 0, or later typing
    // would find nothing.
    F.Edit1.Tag = 1;
    F.Edit1.Caption.clear();
    F.Edit1.Tag = 0;
}

void FieldsCloseSearchBox(FormVexaState &F)
{
    F.SearchPanel.Visible = false;
    F.SpeedButton23.Down = false;
    FieldsEmptySearchText(F);
}

// Selects the row found by a search (the selection handler runs for it).
void FieldsSelectFound(FormVexaState &F, Services &services, int row)
{
    F.ListView1.Items(row).Selected = true;
    F.ListView1.setItemFocused(row);
    F.ListView1TopRow = row;
    ListView1SelectItem(F, services, row, true);
}

// The place of a character of a position text in the locale's order
// (punctuation, then symbols, then digits, each with its own weight), 0
// for any other character.
int FieldsPositionWeight(QChar c)
{
    switch (c.unicode()) {
    case u'-':
        return 1;
    case u'.':
        return 2;
    case u'|':
        return 3;
    default:
        return c >= u'0' && c <= u'9' ? 4 + (c.unicode() - u'0') : 0;
    }
}

// Compares two position parts ("lon|lat|") as the collator does; texts of
// only digits, "-", "." and "|" are compared character by character, which
// gives the collator's order for them without its cost.
int FieldsComparePositions(const QCollator &collator, QStringView a, QStringView b)
{
    // For "4.9|" and "4.85|" the third character decides: 9 weighs 13 and 8 weighs 12, so the
    // first text comes later. The order is that of text, not of numbers: "10|" comes before "9|".
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = FieldsPositionWeight(a[i]), wb = FieldsPositionWeight(b[i]);
        if (wa == 0 || wb == 0)
            return collator.compare(a, b);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // One text now begins with the whole of the other. A character without a weight in the surplus
    // also calls for the collator; otherwise the shorter text comes first.
    for (QStringView rest : {a.mid(n), b.mid(n)}) {
        for (QChar c : rest) {
            if (FieldsPositionWeight(c) == 0)
                return collator.compare(a, b);
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Puts the list's rows in the order given (row k becomes the old row
// order[k]), moving each row once.
void FieldsApplyOrder(TListView &list, const QList<int> &order)
{
    // order has to hold each row number from 0 to n - 1 once, or a cycle would not close. With
    // rows A, B, C and order 2, 0, 1, A is set aside, row 0 takes C, row 2 takes B and row 1 gets
    // A from first, giving C, A, B.
    const int n = list.Count();
    QList<bool> done(n, false);
    for (int start = 0; start < n; ++start) {
        if (done[start])
            continue;
        TListItem first = std::move(list.Items(start));
        int k = start;
        while (true) {
            done[k] = true;
            const int from = order[k];
            if (from == start) {
                list.Items(k) = std::move(first);
                break;
            }
            list.Items(k) = std::move(list.Items(from));
            k = from;
        }
    }
    list.setItemFocused(-1);
}

} // namespace

// --- Search box -------------------------------------------------------------------

bool SearchCaptionMatches(const QString &caption, const QString &text, bool fromLeft, bool afterNumber)
{
    // startsWith and contains accept an empty text for any caption, so without this an empty box
    // would find the first row.
    if (text.isEmpty())
        return false;
    // With afterNumber, "12 harbour" is compared from "harbour" on. Case counts here; the callers
    // pass both texts in lower case.
    const QStringView candidate = afterNumber ? FieldsAfterFirstBlank(caption) : QStringView(caption);
    return fromLeft ? candidate.startsWith(text) : candidate.contains(text);
}

bool SearchSkipsNumber(int numberingMode, const QString &extension)
{
    if (numberingMode == 2)
        return true;
    return numberingMode == 1 && !KeepsNamesUnnumbered(extension);
}

int SearchInList(FormVexaState &F, Services &services)
{
    TListView &list = F.ListView1;
    if (F.Edit1.Tag == 1 || list.Count() == 0)
        return -1;
    const QString text = F.Edit1.Caption.toLower();
    // The old selection goes even when nothing will match, so an empty or unknown text leaves no
    // row selected. The guard above returns earlier and keeps it.
    FieldsClearSelection(F);
    if (TFormMaps *form = F.CurrentFormMaps)
        form->ListView1.Tag = -1;
    list.setItemFocused(-1);

    const bool fromLeft = F.SpeedButton22.Down;
    // A search anywhere in the caption looks at the number too: "12" finds "12 harbour" then, but
    // not from the left with the number skipped.
    const bool afterNumber = fromLeft && SearchSkipsNumber(F.AutoNumbering.Tag, F.ActiveEnding().toLower());
    for (int i = 0; i < list.Count(); ++i) {
        if (SearchCaptionMatches(list.Items(i).Caption.toLower(), text, fromLeft, afterNumber)) {
            FieldsSelectFound(F, services, i);
            return i;
        }
    }
    return -1;
}

int SearchNextInList(FormVexaState &F, Services &services, bool down)
{
    TListView &list = F.ListView1;
    const QString text = F.Edit1.Caption.toLower();
    const int start = list.ItemIndex();
    const bool fromLeft = F.SpeedButton22.Down;
    // The next and previous search skip the number whether or not the box
    // searches from the left, and compare the extension as it is written.
    const bool afterNumber = SearchSkipsNumber(F.AutoNumbering.Tag, F.ActiveEnding());
    const int step = down ? 1 : -1;
    // The starting row itself is not tested and the search does not wrap round. From -1, down
    // begins at row 0, while up begins at -2 and finds nothing.
    for (int i = start + step; i >= 0 && i < list.Count(); i += step) {
        if (!SearchCaptionMatches(list.Items(i).Caption.toLower(), text, fromLeft, afterNumber))
            continue;
        // The old row is released only once a match exists, so a failed search keeps the
        // selection. Its handler runs before the one for the new row.
        if (start >= 0) {
            list.Items(start).Selected = false;
            ListView1SelectItem(F, services, start, false);
        }
        FieldsSelectFound(F, services, i);
        return i;
    }
    return -1;
}

bool ToggleSearchBox(FormVexaState &F, Services &services)
{
    // The result tells whether the box is open afterwards. An open box is also closed when there
    // is no document or the list panel is disabled or hidden.
    if (!F.CurrentFormMaps || !F.PanelList.Enabled || !F.PanelList.Visible) {
        if (F.SearchPanel.Visible)
            FieldsCloseSearchBox(F);
        return false;
    }
    if (F.SearchPanel.Visible) {
        FieldsCloseSearchBox(F);
        return false;
    }
    FieldsEmptySearchText(F);
    // The text has just been emptied, so this call finds nothing and serves to clear the selection
    // before the box appears.
    SearchInList(F, services);
    F.SearchPanel.Visible = true;
    F.SpeedButton23.Down = true;
    return true;
}

int SearchFromLeftToggled(FormVexaState &F, Services &services, bool down)
{
    F.SpeedButton22.Down = down;
    WriteMyProfileString(kFieldsOptions, QStringLiteral("SearchFromLeft"),
                         down ? QStringLiteral("1") : QStringLiteral("0"));
    return SearchInList(F, services);
}

void SearchBoxEntered(Services &services)
{
    services.Editing->SetClipBoardMode(1);
}

void SearchBoxKey(FormVexaState &F, Services &services)
{
    services.MainWindow->FocusPointList();
    FieldsCloseSearchBox(F);
}

void SearchBoxLeft(FormVexaState &F, Services &services)
{
    FieldsCloseSearchBox(F);
    services.Editing->SetClipBoardMode(0);
    TListView &list = F.ListView1;
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.Items(i).Selected) {
            list.setItemFocused(i);
            break;
        }
    }
}

// --- Phone field ------------------------------------------------------------------

QString NameWithPhone(const QString &name, const QString &number)
{
    // "Cafe>12" with "34" becomes "Cafe>34" and with an empty number "Cafe"; "Cafe" with "34"
    // becomes "Cafe>34". The first ">" is taken as the separator.
    const qsizetype mark = name.indexOf(u'>');
    if (number.isEmpty())
        return mark < 0 ? name : name.left(mark);
    return mark < 0 ? name + u'>' + number : name.left(mark + 1) + number;
}

bool PhoneButtonClick(FormVexaState &F, Services &services)
{
    if (F.Edit2.Visible) {
        PhoneCommit(F, services);
        return false;
    }
    if (F.ListView1.SelCount() != 1)
        return false;
    F.Edit2.Caption = F.Label10.Caption.mid(1);
    F.Edit2.Visible = true;
    F.Label10a.Visible = true;
    return true;
}

void PhoneCommit(FormVexaState &F, Services &services)
{
    F.Label10.Caption = u'+' + F.Edit2.Caption;
    services.MainWindow->FocusPointList();
    // PhoneCancel only hides the field and its label and keeps the text, which NewPhoneNumber
    // reads afterwards.
    PhoneCancel(F);
    NewPhoneNumber(F, services);
}

void PhoneCancel(FormVexaState &F)
{
    F.Edit2.Visible = false;
    F.Label10a.Visible = false;
}

bool NewPhoneNumber(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    const int row = form->ListView1.ItemIndex();
    if (row < 0)
        return false;
    const QString old = form->ListView1.Items(row).Caption;
    const QStringList fields = old.split(u'|');
    if (fields.size() < 4)
        return false;
    const QString number = F.Edit2.Caption.trimmed();
    // The line is rebuilt from its first four fields with a closing bar. For a line already of
    // that form an unchanged number gives the same text, and the test below ends before an undo
    // point is made.
    const QString line =
        fields[0] + u'|' + fields[1] + u'|' + NameWithPhone(fields[2], number) + u'|' + fields[3] + u'|';
    // The undo point has to come before the caption changes; if it is refused, the line stays as
    // it was.
    if (line == old || !services.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    SetModified(F, *form);
    form->ListView1.Items(row).Caption = line;
    F.JustEdited = 1;
    // Row 3 and number 34 give "renamephone_3_34". The number is appended after arg has run, so a
    // "%" in it is not taken for a placeholder.
    services.MapPage->SetPageField(form, QStringLiteral("thisaction"),
                                   QStringLiteral("renamephone_%1_").arg(row) + number);
    return true;
}

// --- Coordinate panels ---------------------------------------------------------------

void PanelLatMouseUp(FormVexaState &F, Services &services, bool rightButton)
{
    if (!rightButton) {
        services.Editing->M_Waypoint_EditClick(services.MainWindow->Component(QStringLiteral("PanelLat")));
        return;
    }
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || F.ListView1.SelCount() != 1)
        return;
    const bool toDms = F.PanelLat.Tag != 1;
    F.PanelLat.Tag = toDms ? 1 : 0;
    for (StateControl *image : {&F.Image2, &F.Image3, &F.Image4, &F.Image5})
        image->Visible = !toDms;
    if (toDms) {
        F.PanelLat.Caption = ConvertToDMS(F.PanelLat.Caption, 0);
        F.PanelLon.Caption = ConvertToDMS(F.PanelLon.Caption, 1);
    } else {
        const int row = F.ListView1.ItemIndex();
        ListView1SelectItem(F, services, row, true);
    }
    const QString value = toDms ? QStringLiteral("1") : QStringLiteral("0");
    WriteMyProfileString(kFieldsOptions, QStringLiteral("DisplayDMS"), value);
    services.MapPage->SetPageField(form, QStringLiteral("DMS"), value);
    services.Editing->M_Waypoint_ClosePopUpClick(nullptr);
}

// --- Sort -------------------------------------------------------------------------

void SortPOIs(FormVexaState &F, Services &services)
{
    TFormMaps *form = F.CurrentFormMaps;
    const int n = F.ListView1.Count();
    // The sort addresses a point by one row number in all these lists, so unequal counts would mix
    // up points or run past an end.
    if (!form || n == 0 || form->ListView1.Count() != n || form->ListView2.Count() != n ||
        form->ListViewNotes.Count() != n)
        return;
    services.MainWindow->ShowHourglass(true);
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME)) {
        services.MainWindow->ShowHourglass(false);
        return;
    }
    NumberingScope numbering(F, *services.Editing, true);

    // The order: name and type, then the position, then the note, in the
    // user's locale without regard to case, as a sorted list of the texts
    // "name|type|*^*^*position*_*_*note" would have it. Each distinct name
    // and type gets one sort key and, through them, a rank; rows compare by
    // rank, and position and note are compared only within a rank.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<qsizetype> cuts(n);
    QList<int> ranks(n);
    QHash<QStringView, int> distinct;
    distinct.reserve(n);
    QList<QCollatorSortKey> keys;
    for (int i = 0; i < n; ++i) {
        const QString &line = form->ListView1.Items(i).Caption;
        const qsizetype first = line.indexOf(u'|');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u'|', first + 1);
        // For "5.1|52.3|Cafe|2|" the cut is 9: "5.1|52.3|" is the position and "Cafe|2|" the name
        // and type. With fewer than two bars the whole line counts as position.
        cuts[i] = second < 0 ? line.size() : second + 1;
        // The hash stores views into the captions, not copies, so no line may change while it is
        // in use.
        const QStringView rest = QStringView(line).mid(cuts[i]);
        const auto found = distinct.constFind(rest);
        if (found != distinct.constEnd()) {
            ranks[i] = found.value();
        } else {
            ranks[i] = int(keys.size());
            distinct.insert(rest, ranks[i]);
            keys.append(collator.sortKey(rest.toString()));
        }
    }
    // So far ranks holds key numbers in order of first appearance. If Zoo came first and Bar
    // second, byKey is 1, 0 and rankOfKey turns Zoo's 0 into 1 and Bar's 1 into 0.
    QList<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    QList<int> rankOfKey(keys.size());
    for (int k = 0; k < byKey.size(); ++k)
        rankOfKey[byKey[k]] = k;
    for (int &rank : ranks)
        rank = rankOfKey[rank];
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // A stable sort leaves points that compare equal in rank, position and note in their present
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (ranks[a] != ranks[b])
            return ranks[a] < ranks[b];
        const QString &lineA = form->ListView1.Items(a).Caption, &lineB = form->ListView1.Items(b).Caption;
        if (const int c = FieldsComparePositions(collator, QStringView(lineA).left(cuts[a]),
                                                 QStringView(lineB).left(cuts[b]));
            c != 0)
            return c < 0;
        return collator.compare(form->ListViewNotes.Items(a).Caption, form->ListViewNotes.Items(b).Caption) <
               0;
    });

    // The rows move to their places (in place, one cycle of the order at a
    // time): each point keeps its line, its note and, in a document that
    // carries sounds, its sound. Its name is the line's name without the
    // telephone number.
    QList<TListView *> moved{&form->ListView1, &form->ListView2, &form->ListViewNotes};
    if (form->ListViewSounds.Count() == n)
        moved.append(&form->ListViewSounds);
    // The cuts were measured for the old rows and have to follow the lines to their new places
    // before the names are read with them.
    QList<qsizetype> oldCuts = cuts;
    for (int k = 0; k < n; ++k)
        cuts[k] = oldCuts[order[k]];
    for (TListView *list : std::as_const(moved))
        FieldsApplyOrder(*list, order);
    for (int k = 0; k < n; ++k) {
        const QStringView rest = QStringView(form->ListView1.Items(k).Caption).mid(cuts[k]);
        // In "Cafe>34|2|" end is first 7, then 4 at the ">", which leaves "Cafe". Without a bar
        // the name is empty.
        qsizetype end = rest.indexOf(u'|');
        if (end < 0)
            end = 0;
        if (const qsizetype phone = rest.left(end).indexOf(u'>'); phone >= 0)
            end = phone;
        TListItem &name = form->ListView2.Items(k);
        if (name.Caption != rest.left(end))
            name.Caption = rest.left(end).toString();
        for (TListView *list : {&form->ListView1, &form->ListView2, &form->ListViewNotes}) {
            TListItem &row = list->Items(k);
            row.ImageIndex = 0;
            row.Selected = false;
        }
    }
    numbering.End();

    TListView &list = F.ListView1;
    // Tag is 1 only while the visible list is refilled from the sorted names. An empty list was
    // turned away at the start, so there is a row 0 to select below.
    list.Tag = 1;
    list.Clear();
    for (int i = 0; i < form->ListView2.Count(); ++i)
        list.Add() = form->ListView2.Items(i);
    list.Tag = 0;
    services.MainWindow->FocusPointList();
    F.ListView1TopRow = 0;
    list.setItemIndex(0);
    list.setItemFocused(0);
    ListView1SelectItem(F, services, 0, true);
    MarkPointsChanged(F, *form);
    services.MainWindow->ShowHourglass(false);
    RepaintPoints(services, *form);
}
