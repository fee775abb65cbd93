/*
 * Switches route points between to visit and visited by rewriting their type numbers, and keeps
 * the icons in step. Both entry points take the selection from the main window's list, go on only
 * if the document's two lists have as many rows, and take an undo snapshot before the points are
 * changed. They then decode, alter and rewrite one point line at a time. The press handler may
 * call the click handler, and the two share MarkW1's Tag: the press sets it, the click reads and
 * clears it.
 */
#include "NavigationMarks.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "UndoActions.h"

#include <QList>
#include <QObject>

namespace {

// The icon a type shows.
int IconOf(const TWPType &t)
{
    return t.base;
}

// Puts the skip mark back into the number, so kind 3 with a skipped leg gives 8. Kind 4 gives 4 or
// 9, which neither test below accepts, so such points are left alone.
int BaseOf(const TWPType &t)
{
    return t.base + (t.skip ? 5 : 0);
}

bool IsVisitedBase(int base)
{
    return base == 1 || base == 3 || base == 6 || base == 8;
}

bool IsToVisitBase(int base)
{
    return base == 0 || base == 2 || base == 5 || base == 7;
}

QList<int> SelectedRows(const FormVexaState &F)
{
    QList<int> rows;
    for (int i = 0; i < F.ListView1.Count(); ++i) {
        if (F.ListView1.Items(i).Selected)
            rows.append(i);
    }
    return rows;
}

// The document and the visible list stand for the same rows.
bool RowsInStep(const FormVexaState &F, const TFormMaps &form)
{
    // Row numbers taken from one list index the other two, so unequal counts would reach wrong or
    // absent rows.
    const int n = F.ListView1.Count();
    return form.ListView1.Count() == n && form.ListView2.Count() == n;
}

// The row with the new type: its line rewritten from the old line's fields
// and its icon set in the visible list and the document's lists.
void Rewrite(FormVexaState &F, TFormMaps &form, int row, const TPointLine &point, const TWPType &type)
{
    form.ListView1.Items(row).Caption = MakePointLine(point.Lon, point.Lat, point.Name, EncodeWPType(type));
    const int icon = IconOf(type);
    F.ListView1.Items(row).ImageIndex = icon;
    form.ListView2.Items(row).ImageIndex = icon;
    form.ListView1.Items(row).ImageIndex = icon;
}

void ShowKind(FormVexaState &F, int kind)
{
    F.M_Waypoint_Mark_W1.Checked = F.MarkW1.Down = kind == 0;
    F.M_Waypoint_Mark_B1.Checked = F.MarkB1.Down = kind == 2;
}

void ReleaseMarks(FormVexaState &F)
{
    F.M_Waypoint_Mark_W1.Checked = F.M_Waypoint_Mark_B1.Checked = false;
    F.MarkW1.Down = F.MarkB1.Down = false;
}

} // namespace

void WaypointOrDestinationToVisit(FormVexaState &F, Services &services, int kind)
{
    TFormMaps *form = F.CurrentFormMaps;
    const QList<int> selected = SelectedRows(F);
    if (!form || selected.isEmpty() || !RowsInStep(F, *form) || (kind != 0 && kind != 2))
        return;
    // The press has already changed the points, so the click must stop here; going on would make
    // the selected point one to visit again.
    if (F.MarkW1.Tag == 1) {
        ShowKind(F, kind);
        F.MarkW1.Tag = 0;
        return;
    }
    if (F.MarkW1.Tag >= 2) {
        ReleaseMarks(F);
        F.MarkW1.Tag = 0;
        return;
    }
    if (!services.Editing->MaakUndoPunt(UNDO_RENAME))
        return;

    ReleaseMarks(F);
    int singleType = 0;
    for (const int row : selected) {
        TPointLine point;
        if (!ReadPointLine(form->ListView1.Items(row).Caption, &point))
            continue;
        // Set before the icon test, so that a point left as it is still reports its present type
        // to the page.
        singleType = point.Type;
        TWPType type = DecodeWPType(point.Type);
        if (F.ListView1.Items(row).ImageIndex == kind)
            continue;
        // A skipped point stays skipped.
        type.base = kind;
        Rewrite(F, *form, row, point, type);
        singleType = EncodeWPType(type);
    }
    ShowKind(F, kind);

    // Visited points from the first selected one on are to visit again.
    for (int row = selected.first(); row < form->ListView1.Count(); ++row) {
        TPointLine point;
        if (!ReadPointLine(form->ListView1.Items(row).Caption, &point))
            continue;
        TWPType type = DecodeWPType(point.Type);
        if (!IsVisitedBase(BaseOf(type)))
            continue;
        // Kind and skip mark are stored apart, so 8 (kind 3, skipped) becomes kind 2, skipped,
        // which is 7.
        type.base -= 1;
        Rewrite(F, *form, row, point, type);
    }

    SetModified(F, *form);
    if (selected.size() == 1)
        services.MapPage->SetPageField(form, QStringLiteral("thisaction"),
                                       QStringLiteral("switch_%1_%2").arg(selected.first()).arg(singleType));
    else
        services.MapPage->RepaintMap(form, 2, form->lblCalc.Tag);
}

void WaypointOrDestinationVisited(FormVexaState &F, Services &services, const QObject *pressedButton)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    const QList<int> selected = SelectedRows(F);
    F.MarkW1.Tag = int(selected.size());
    if (selected.size() != 1 || !RowsInStep(F, *form))
        return;
    const int pressed = pressedButton && pressedButton->objectName() == u"MarkB1" ? 2 : 0;
    const int last = selected.first();

    // The other kind to visit first becomes the pressed kind.
    F.MarkW1.Tag = 0;
    // The Tag has to be 0 during this call, because the click handler returns early on any higher
    // value. It becomes 1 only afterwards, for the real click.
    const int icon = F.ListView1.Items(last).ImageIndex;
    if ((pressed == 0 && icon == 2) || (pressed == 2 && icon == 0))
        WaypointOrDestinationToVisit(F, services, pressed);
    F.MarkW1.Tag = 1;

    if (!services.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    for (int row = last; row >= 0; --row) {
        TPointLine point;
        if (!ReadPointLine(form->ListView1.Items(row).Caption, &point))
            continue;
        TWPType type = DecodeWPType(point.Type);
        if (!IsToVisitBase(BaseOf(type)))
            continue;
        type.base += 1;
        Rewrite(F, *form, row, point, type);
    }
    SetModified(F, *form);
}
