/*
 * Changes the current document's rows while keeping its parallel lists aligned by index.
 * Inserting, deleting and exchanging test the place against the four row lists before they write,
 * so a refusal leaves those untouched; the sounds list may be shorter and is tested on its own.
 * Numbering writes the position into the display name and into the name field of the point line.
 * The work is done on CurrentFormMaps, which AutoNumberingToAll points at one document after
 * another and then puts back.
 */
#include "DocumentRows.h"

#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Language.h"

#include <array>
#include <utility>

namespace {

// The sounds list takes part while the document carries sounds or the list
// has rows.
bool SoundsInUse(const TFormMaps &form)
{
    return form.ListViewSounds.Tag == 1 || form.ListViewSounds.Count() > 0;
}

// The four lists that always hold every row.
std::array<TListView *, 4> RowLists(FormVexaState &FormVexa, TFormMaps &form)
{
    // Two of these share a member name: the main window's ListView1 shows the names, the
    // document's own ListView1 holds the point lines.
    return {&FormVexa.ListView1, &form.ListView2, &form.ListView1, &form.ListViewNotes};
}

// True when row is a row of each of the four lists.
bool IsRowOfAll(FormVexaState &FormVexa, TFormMaps &form, int row)
{
    for (const TListView *list : RowLists(FormVexa, form)) {
        if (row < 0 || row >= list->Count())
            return false;
    }
    return true;
}

// The line with only its name field changed (a text that is no point line
// stays as it is).
QString WithNameField(const QString &line, const QString &nameField)
{
    TPointLine point;
    if (!ReadPointLine(line, &point))
        return line;
    return MakePointLine(point.Lon, point.Lat, nameField, point.Type);
}

QString DefaultPointName()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
}

// Row i of the current document numbered (mode 1 and 2) or stripped (mode 0);
// true when it changed. The name field of the line takes the same change as
// the display name, so coordinates and type are never touched.
bool NumberRow(TFormMaps &form, int i, bool numbered)
{
    // A prefix is known only by the row it stands in, so rows must not move while numbered: "12
    // Home" from row 11 moved to row 3 does not start with "4 " and would become "4 12 Home".
    const QString prefix = NumberPrefix(i);
    TListItem &name = form.ListView2.Items(i);
    TListItem &line = form.ListView1.Items(i);
    TPointLine point;
    const bool isLine = ReadPointLine(line.Caption, &point);

    if (numbered) {
        if (name.Caption.startsWith(prefix))
            return false;
        name.Caption = prefix + name.Caption;
        if (isLine && !point.Name.startsWith(prefix))
            line.Caption = WithNameField(line.Caption, prefix + point.Name);
        return true;
    }

    if (!name.Caption.startsWith(prefix))
        return false;
    name.Caption = name.Caption.mid(prefix.size());
    if (name.Caption.isEmpty())
        name.Caption = DefaultPointName();
    if (isLine && point.Name.startsWith(prefix)) {
        QString field = point.Name.mid(prefix.size());
        // The rest of a field can hold text and still give no display name, so the default name
        // goes in front of it and nothing is dropped.
        if (DisplayNameOf(field).isEmpty())
            field = DefaultPointName() + field;
        line.Caption = WithNameField(line.Caption, field);
    }
    return true;
}

} // namespace

QString NumberPrefix(int row)
{
    // Rows count from 0: row 0 gives "1 " and row 9 gives "10 ". The blank keeps the prefix of row
    // 0 from matching "10 Home".
    return QString::number(row + 1) + u' ';
}

bool AddThisItem(FormVexaState &FormVexa, int PlekInLijst, const QString &Naam, const QString &Tekst,
                 bool select)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form)
        return false;
    QString line = Tekst;
    QString note;
    const QString separator = QString::fromUtf16(kNoteSeparator);
    const qsizetype at = line.indexOf(separator);
    if (at >= 0) {
        note = line.mid(at + separator.size());
        line.truncate(at);
    }
    const int image = GetBasicWayPointType(line);
    if (image == NO_POINT_LINE)
        return false;

    // -1 appends to each list at its own end.
    auto placeIn = [PlekInLijst](const TListView &list) {
        return PlekInLijst == -1 ? list.Count() : PlekInLijst;
    };
    for (const TListView *list : RowLists(FormVexa, *form)) {
        if (placeIn(*list) < 0 || placeIn(*list) > list->Count())
            return false;
    }

    // Taken before the insertion: with five rows -1 means row 5, the new row, while afterwards it
    // would mean 6.
    const int visibleRow = placeIn(FormVexa.ListView1);
    // Raised only after the last refusal, so no early return can leave it at 1.
    FormVexa.GetOut = 1;
    const struct
    {
        TListView *list;
        const QString &caption;
        int image;
    } rows[] = {{&FormVexa.ListView1, Naam, image},
                {&form->ListView2, Naam, image},
                {&form->ListView1, line, image},
                {&form->ListViewNotes, note, 0}};
    for (const auto &r : rows) {
        TListItem &item = r.list->Insert(placeIn(*r.list));
        item.Caption = r.caption;
        item.ImageIndex = r.image;
        item.Selected = select;
    }
    FormVexa.ListView1.setItemFocused(visibleRow);
    // A shorter sounds list gets its row at its own end: place 7 with three rows becomes 3.
    if (SoundsInUse(*form))
        form->ListViewSounds.Insert(qMin(placeIn(form->ListViewSounds), form->ListViewSounds.Count()));
    FormVexa.GetOut = 0;
    return true;
}

// Unlike insertion, -1 has no meaning here and is refused, as is the row count.
bool RemoveThisItem(FormVexaState &FormVexa, int PlekInLijst)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || !IsRowOfAll(FormVexa, *form, PlekInLijst))
        return false;
    for (TListView *list : RowLists(FormVexa, *form))
        list->Delete(PlekInLijst);
    if (form->ListViewSounds.Count() >= PlekInLijst + 1)
        form->ListViewSounds.Delete(PlekInLijst);
    return true;
}

bool ListViewExchange(FormVexaState &FormVexa, int L1, int L2)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || L1 == L2 || !IsRowOfAll(FormVexa, *form, L1) || !IsRowOfAll(FormVexa, *form, L2))
        return false;
    TListView &visible = FormVexa.ListView1;
    TListView &names = form->ListView2;
    TListView &lines = form->ListView1;
    TListView &notes = form->ListViewNotes;

    // The kinds of the rows after the exchange; the line of each point is
    // rebuilt with the kind of the row it lands in, its flags dropped.
    const int kind1 = 0;
    // Only L2 is tested for being the last row, which is why L1 must be the upper one. With five
    // rows, exchanging 3 and 4 gives the point from 3 kind 2 and the point from 4 kind 0.
    const int kind2 = L2 == lines.Count() - 1 ? 2 : 0;
    auto rebuilt = [](const QString &line, int kind) {
        TPointLine point;
        return ReadPointLine(line, &point) ? MakePointLine(point.Lon, point.Lat, point.Name, kind) : line;
    };
    const QString name1 = names.Items(L1).Caption, name2 = names.Items(L2).Caption;
    const QString line1 = lines.Items(L1).Caption, line2 = lines.Items(L2).Caption;
    const QString note1 = notes.Items(L1).Caption, note2 = notes.Items(L2).Caption;
    const bool selected1 = visible.Items(L1).Selected, selected2 = visible.Items(L2).Selected;

    visible.Items(L1).Caption = names.Items(L1).Caption = name2;
    visible.Items(L2).Caption = names.Items(L2).Caption = name1;
    lines.Items(L1).Caption = rebuilt(line2, kind1);
    lines.Items(L2).Caption = rebuilt(line1, kind2);
    notes.Items(L1).Caption = note2;
    notes.Items(L2).Caption = note1;
    TListView &sounds = form->ListViewSounds;
    if (sounds.Count() > qMax(L1, L2))
        std::swap(sounds.Items(L1).Caption, sounds.Items(L2).Caption);

    // Icons follow the row's new kind, not the point. The notes list stays out, its rows having
    // icon 0 from insertion.
    for (TListView *list : {&visible, &names, &lines}) {
        list->Items(L1).ImageIndex = kind1;
        list->Items(L2).ImageIndex = kind2;
    }
    for (TListView *list : RowLists(FormVexa, *form)) {
        list->Items(L1).Selected = selected2;
        list->Items(L2).Selected = selected1;
    }

    // Flags belong to the leg that leaves a point; a new order makes them
    // meaningless everywhere.
    for (int i = 0; i < lines.Count(); ++i) {
        TPointLine point;
        if (ReadPointLine(lines.Items(i).Caption, &point) && BasicWayPointType(point.Type) != point.Type)
            lines.Items(i).Caption =
                MakePointLine(point.Lon, point.Lat, point.Name, BasicWayPointType(point.Type));
    }

    const int focused = visible.ItemFocused();
    if (focused == L1 || focused == L2) {
        const int now = focused == L2 ? L1 : L2;
        visible.setItemFocused(now);
        lines.Tag = now;
    }
    return true;
}

// The name is returned even when the row does not exist and nothing was written. The visible list
// is not touched here, so the caller has to show the returned name.
QString NaamWijzigen(FormVexaState &FormVexa, int Locatie, const QString &Naam, int AutoNum)
{
    QString name = PointLineName(Naam);
    if (AutoNum == 1)
        name = NumberPrefix(Locatie) + name;
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || Locatie < 0 || Locatie >= form->ListView2.Count() || Locatie >= form->ListView1.Count())
        return name;

    form->ListView2.Items(Locatie).Caption = name;
    QString nameField = name;
    const QString phone = FormVexa.Label10.Caption;
    // Label10 starts with "+", which mid(1) drops: the name "Home" with "+123" gives the field
    // "Home>123".
    if (IsDocumentOfPOI(*form) && !phone.trimmed().isEmpty())
        nameField += u'>' + phone.mid(1);
    TListItem &line = form->ListView1.Items(Locatie);
    line.Caption = WithNameField(line.Caption, nameField);
    return name;
}

void DoAutoNumbering(FormVexaState &FormVexa, Services &services, bool Forceren, bool fileIsOpening)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    const int mode = FormVexa.AutoNumbering.Tag;
    if (!form || (mode == 0 && !Forceren) || form->ListView2.Count() == 0)
        return;

    const bool poi = IsDocumentOfPOI(*form);
    // A POI list is numbered only in mode 2; otherwise a forced run strips.
    const bool number = mode != 0 && (!poi || mode == 2);
    // In mode 1 a POI list is stripped when forced and left alone otherwise.
    if (number || Forceren) {
        const int rows = qMin(form->ListView2.Count(), form->ListView1.Count());
        for (int i = 0; i < rows; ++i) {
            // A row that is already right reports no change, so a repeated numbering run does not
            // mark the document modified.
            if (NumberRow(*form, i, number))
                SetModified(FormVexa, *form);
        }
    }

    if (!fileIsOpening) {
        if (TTabSheet *sheet = FormVexa.PageControl1.ActivePage())
            services.MainWindow->ActivateTab(sheet);
    }
}

void AutoNumberingToAll(FormVexaState &FormVexa, Services &services)
{
    if (!FormVexa.PageControl1.Visible)
        return;
    services.MainWindow->ShowHourglass(true);
    const TTabSheet *active = FormVexa.PageControl1.ActivePage();
    TFormMaps *remembered = active ? active->Form : FormVexa.CurrentFormMaps;
    for (const TTabSheet &sheet : FormVexa.PageControl1.Pages) {
        TFormMaps *form = sheet.Form;
        // Only tabs whose form is named after the tab's Tag take part, such as formmaps_3 for Tag
        // 3, whatever the case of the form's name.
        if (!form || form->Name().toLower() != QStringLiteral("formmaps_") + QString::number(sheet.Tag))
            continue;
        FormVexa.CurrentFormMaps = form;
        // Other documents pass true for fileIsOpening, which keeps their tabs from being activated
        // one after another.
        DoAutoNumbering(FormVexa, services, true, form != remembered);
    }
    // The loop has left CurrentFormMaps on the last document it handled; without this, later edits
    // would go to that one instead of the active one.
    FormVexa.CurrentFormMaps = remembered;
    DoAutoNumbering(FormVexa, services, true, false);
    services.MainWindow->ShowHourglass(false);
}
