/*
 * Carries edits made on the map page into the current document and its lists. A single-point
 * record is parsed by ReadEditRecord, checked against the lists by EditRecord and passed to one
 * handler; a whole-list record rebuilds all rows, and the list requests rename or select one.
 * Handlers ask for an undo point before they change points and stop when it is refused.
 * GetWPTypeFromWP leaves the fields of the line it read in myLonFromWP, myLatFromWP and
 * myNameFromWP, so they must be used before another line is read. The Tag of the visible list
 * tells page echoes and program selections from the user's own.
 */
#include "MapEdits.h"

#include "Browser.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "NumberingScope.h"
#include "Services.h"
#include "TFormMaps.h"
#include "UndoActions.h"

#include "Coordinates.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "NumberText.h"

#include <QHash>

#include <algorithm>

namespace {

// A coordinate from the page in 1/100000 degree; the page's text when it
// does not convert.
QString PageCoordinate(const QString &text)
{
    const QString converted = Google2TomTom(text);
    return converted == QLatin1String("0") ? text : converted;
}

// A longitude from the page in 1/100000 degree. The map shows the world
// more than once side by side: a click or a drag beyond the date line gives
// a longitude beyond 180 degrees, which is the same meridian within them.
QString PageLongitude(const QString &text)
{
    return WrappedLongitude(PageCoordinate(text));
}

// Takes off one line ending, "\n" or "\r\n", before the special characters are converted. The
// order matters: the "\r" is at the end only once the "\n" has gone.
QString DecodedName(QString name)
{
    if (name.endsWith(u'\n'))
        name.chop(1);
    if (name.endsWith(u'\r'))
        name.chop(1);
    return BijzondereTekensOmZetten(name, true);
}

// Rows count from 0 and the numbers shown from 1, so row 4 gives "5 ".
QString NumberPrefix(int row)
{
    return QString::number(row + 1) + u' ';
}

QString Quoted(const QString &name)
{
    return u'"' + name + QStringLiteral("\":");
}

// Takes the number off a numbered name: "5 Harbour" gives "Harbour". A name without a number would
// lose its first word, so callers check the numbering first.
QString AfterFirstBlank(const QString &text)
{
    const qsizetype at = text.indexOf(u' ');
    return at < 0 ? text : text.mid(at + 1);
}

// The line's first three fields (longitude, latitude, name), which name a
// point whatever its type.
QString PointKey(const QString &line)
{
    TPointLine point;
    if (!ReadPointLine(line, &point))
        return QString();
    return point.Lon + u'|' + point.Lat + u'|' + point.Name;
}

// Counts a line that is no point as type 0. The call also fills myLonFromWP, myLatFromWP and
// myNameFromWP, which Moved and Deleted read straight afterwards.
int TypeOf(const QString &line)
{
    const int type = GetWPTypeFromWP(line);
    return type == NO_POINT_LINE ? 0 : type;
}

void ClearSelection(TListView &list)
{
    for (int r = 0; r < list.Count(); ++r)
        list.Items(r).Selected = false;
}

// No row selected in the visible list nor in the document's lists, whose
// selection the visible list takes over when the tab is shown again.
void ClearSelection(FormVexaState &state, TFormMaps &form)
{
    for (TListView *list : {&state.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes})
        ClearSelection(*list);
}

} // namespace

// Reads "index|action|longitude|latitude|name|type|". The closing separator is required, so a
// record cut short inside a field is refused. Fields that are absent come out empty, and an action
// that is no number becomes -1, which passes here but matches no case in EditRecord.
std::optional<TEditRecord> ReadEditRecord(const QString &value)
{
    if (!value.contains(u'|') || !value.endsWith(u'|'))
        return std::nullopt;
    const QStringList fields = value.split(u'|');
    TEditRecord r;
    r.index = IntOr(fields.value(0), -1);
    r.action = IntOr(fields.value(1), -1);
    if (r.index == -1 || r.action == 0)
        return std::nullopt;
    r.lon = PageLongitude(fields.value(2));
    r.lat = PageCoordinate(fields.value(3));
    r.name = DecodedName(fields.value(4));
    r.type = fields.value(5);
    return r;
}

// A favourite's caption has five parts between "|" and the fourth is the note. A caption with
// another number of parts, or a row outside the list, gives an empty note.
QString FavouriteNote(const FormVexaState &FormVexa, const QString &selectedFav)
{
    const int row = IntOr(selectedFav, -1);
    if (row < 0 || row >= FormVexa.ListView3.Count())
        return QString();
    const QStringList parts = FormVexa.ListView3.Items(row).Caption.split(u'|');
    return parts.size() == 5 ? parts[3] : QString();
}

// --- Helpers -------------------------------------------------------------

template <class Edit> void MapEditEvents::RenumberAround(Edit edit)
{
    // The scope lives until edit() has returned, so names written without a number inside the edit
    // get one when it ends.
    NumberingScope numbering(state_, *services_.Editing, false);
    edit();
}

// Mode 2 numbers the points of every document, mode 1 those of documents that are not POI
// documents, and other modes none. Mode 1 looks at the current document, so there must be one.
bool MapEditEvents::Numbering() const
{
    const int mode = state_.AutoNumbering.Tag;
    return mode == 2 || (mode == 1 && !IsDocumentOfPOI(*state_.CurrentFormMaps));
}

// Marks the document modified and drops the texts derived from its points.
void MapEditEvents::Changed()
{
    TFormMaps &form = *state_.CurrentFormMaps;
    SetModified(state_, form);
    ForgetRoadGeometry(state_, &form);
}

// The row is checked against each list separately, because the lists can differ in length; a list
// without the row is passed over.
void MapEditEvents::SetIcon(int row, int icon)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    for (TListView *list : {&state_.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes}) {
        if (row >= 0 && row < list->Count())
            list->Items(row).ImageIndex = icon;
    }
}

// Changes the stored point line alone, without a range check: callers pass a row that exists and
// update the display name and icon themselves.
void MapEditEvents::ReplaceLine(int row, const QString &line)
{
    state_.CurrentFormMaps->ListView1.Items(row).Caption = line;
}

// --- Edit records --------------------------------------------------------

void MapEditEvents::EditRecord(MapEventPage &page, const QString &text)
{
    const std::optional<TEditRecord> r = ReadEditRecord(text);
    if (!r || !state_.CurrentFormMaps)
        return;
    const int rows = state_.CurrentFormMaps->ListView1.Count();
    // A row outside the lists drops the record before anything changes.
    const bool namesRow = r->action == 1 || r->action == 2 || r->action == 18 || r->action == 28 || r->action == 29;
    // An insertion may name the row just past the end: with 3 rows, index 3 is valid for action 10
    // but not for action 1. Action 3 appends, so its index only has to be 0 or more.
    if ((namesRow && r->index >= rows) || (r->action == 10 && r->index > rows) || r->index < 0)
        return;
    // The handlers index the visible list and ListView2 directly as well, so the row has to exist
    // in all three.
    if (namesRow && (r->index >= state_.ListView1.Count() || r->index >= state_.CurrentFormMaps->ListView2.Count()))
        return;

    switch (r->action) {
    case 28:
        Moved(page, *r);
        break;
    case 1:
        Renamed(*r);
        break;
    case 18:
        KindChanged(page, *r, false);
        break;
    case 29:
        KindChanged(page, *r, true);
        break;
    case 30:
        MadeDestination();
        break;
    case 2:
        Deleted(*r);
        break;
    case 3:
        Added(page, *r);
        break;
    case 10:
        Inserted(page, *r);
        break;
    case 9:
    case 17:
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M72"),
                             QStringLiteral("This action is no longer supported for your device.")),
                     MsgBox::IconInformation);
        services_.MainWindow->ShowHourglass(false);
        break;
    case 11:
    case 12:
    case 26:
        FavouriteRecord(page, *r);
        break;
    default:
        break;
    }
}

// Takes only the coordinates from the record; name and type come from the line already stored.
void MapEditEvents::Moved(MapEventPage &page, const TEditRecord &r)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int i = r.index;
    if (form.SpeedButton17.Down)
        page.Write(QStringLiteral("popuphideafterrelocate"), QStringLiteral("1"));
    if (!services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    // The point keeps its name (and telephone number) and its whole type,
    // avoid choices included.
    const QString old = form.ListView1.Items(i).Caption;
    // Has to come before the telephone number is read, because this call fills myNameFromWP from
    // the old line.
    const int type = TypeOf(old);
    const QString phone = PhoneOf(myNameFromWP);
    const QString display = form.ListView2.Items(i).Caption;
    // Rebuilds the stored name field: "Cafe" alone, or "Cafe>123" when the point has the telephone
    // number 123.
    const QString nameField = phone.isEmpty() ? display : display + u'>' + phone;
    ReplaceLine(i, MakePointLine(r.lon, r.lat, nameField, type));
    state_.ListView1.Items(i).Caption = display;
    Changed();
    services_.MainWindow->MakePointVisible(i);
    services_.Editing->Knoppen_Weergeven(i);
}

void MapEditEvents::Renamed(const TEditRecord &r)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int i = r.index;
    // The page's echo of a rename made in the list took its snapshot there.
    if (state_.JustEdited != 1 && !services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    // The mark counts for one record only, so the next rename that begins on the page takes a
    // snapshot again.
    state_.JustEdited = 0;
    RenumberAround([&] {
        // The record's own type is not used: a rename leaves the kind of the point as it was.
        const int type = TypeOf(form.ListView1.Items(i).Caption);
        ReplaceLine(i, MakePointLine(r.lon, r.lat, r.name, type));
        if (r.name.contains(u'>'))
            state_.Label10.Caption = u'+' + PhoneOf(r.name);
        // The display names change inside the renumbering, so they get
        // their numbers back with the rest.
        const QString display = PointLineName(DisplayNameOf(r.name));
        form.ListView2.Items(i).Caption = display;
        state_.ListView1.Items(i).Caption = display;
    });
    Changed();
    services_.MainWindow->MakePointVisible(i);
}

// Serves two actions. With nameAsSent (action 29) the name is stored as it came, inside a
// renumbering, and the save question may follow. Without it (action 18) the number is put in front
// here, and the elevation display may be refreshed instead.
void MapEditEvents::KindChanged(MapEventPage &page, const TEditRecord &r, bool nameAsSent)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int i = r.index;
    if (!services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    const int type = IntOr(r.type, 0);
    const int icon = BasicWayPointType(type);
    if (nameAsSent) {
        RenumberAround([&] {
            ReplaceLine(i, MakePointLine(r.lon, r.lat, r.name, type));
            SetIcon(i, icon);
        });
        if (state_.ListView1.SelCount() == 1)
            services_.Editing->Knoppen_Weergeven(state_.ListView1.ItemIndex());
    } else {
        // With numbering on, row 2 and the name "Home" are stored as "3 Home", because no
        // renumbering runs in this branch.
        const QString name = Numbering() ? NumberPrefix(i) + r.name : r.name;
        ReplaceLine(i, MakePointLine(r.lon, r.lat, name, type));
        SetIcon(i, icon);
        // Each assignment sets a menu item and its button together; a kind with an icon other than
        // 0 or 2 leaves both pairs off.
        state_.M_Waypoint_Mark_W1.Checked = state_.MarkW1.Down = icon == 0;
        state_.M_Waypoint_Mark_B1.Checked = state_.MarkB1.Down = icon == 2;
    }
    Changed();
    if (!nameAsSent) {
        // The elevation pictures mark destinations, so a changed kind can change them too.
        if (form.PanelElevation.Tag == 1)
            page.Write(QStringLiteral("thisaction"), QStringLiteral("ReDisPlayElevData"));
        return;
    }
    // Only the own route format keeps the kinds the map can set: the user is
    // told so once per document and may save in that format now.
    if (form.lblSwapSaveWarning.Tag != 1 && TabExtName(form).toLower() != QLatin1String(".vxr")) {
        // Set before the question is asked, so either answer counts and the document is not asked
        // about again.
        form.lblSwapSaveWarning.Tag = 1;
        const QString q49 = GetText(
            QStringLiteral("Questions"), QStringLiteral("Q49"),
            QStringLiteral("ATTENTION: the changes made will only be kept if the route is saved in the Vexa format "
                           "(*.vxr).____If you let Vexa copy the route to your navigation device, you can do that "
                           "without any problems.____Do you want to do that now?"));
        if (myMessageBox(q49, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
            state_.OpslaanIndexAlsVXR = 1;
            services_.RouteFiles->M_File_SaveAsClick(nullptr);
        }
    }
}

void MapEditEvents::MadeDestination()
{
    TFormMaps &form = *state_.CurrentFormMaps;
    if (!services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return;
    // This is -1 for an empty list, and the loop then has nothing to do.
    const int last = form.ListView1.Count() - 1;
    for (int r = 0; r <= last; ++r) {
        TPointLine point;
        if (!ReadPointLine(form.ListView1.Items(r).Caption, &point))
            continue;
        int type = point.Type;
        if (r == last) {
            // Only the base and the skip mark change; whatever else the type holds is encoded
            // again as it was.
            TWPType t = DecodeWPType(type);
            t.base = 2;
            t.skip = false;
            type = EncodeWPType(t);
        }
        ReplaceLine(r, MakePointLine(point.Lon, point.Lat, point.Name, type));
        SetIcon(r, r == last ? 2 : BasicWayPointType(type));
    }
}

void MapEditEvents::Deleted(const TEditRecord &r)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int i = r.index;
    if (!services_.Editing->MaakUndoPunt(UNDO_DELETE))
        return;
    // Filled inside the edit and used after the renumbering. It stays -1 when no point is left.
    int selected = -1;
    RenumberAround([&] {
        services_.Editing->RemoveThisItem(i);
        ClearSelection(state_, form);
        // Counted after the removal. The row before the deleted one is selected next: deleting row
        // 4 selects row 3, while deleting row 0 or 1 selects row 0.
        const int left = state_.ListView1.Count();
        if (left == 1)
            selected = 0;
        else if (left > 1)
            selected = i <= 1 ? 0 : i - 1;
        if (selected >= 0)
            state_.ListView1.setItemIndex(selected);
        // The route must still end in a destination, so the point that is now last changes kind: 0
        // or 1 becomes 2, and 5 or 6 becomes 7. Other kinds stay as they are. The avoid flags are
        // left out of the rewritten line.
        if (left > 1) {
            const int last = form.ListView1.Count() - 1;
            const int type = TypeOf(form.ListView1.Items(last).Caption);
            int kind = WithoutAvoidFlags(type);
            if (kind == 0 || kind == 1)
                kind = 2;
            else if (kind == 5 || kind == 6)
                kind = 7;
            // The three fields were filled by the TypeOf call above, so no other line may be read
            // in between.
            ReplaceLine(last, MakePointLine(myLonFromWP, myLatFromWP, myNameFromWP, kind));
            SetIcon(last, 2);
        }
    });
    state_.List1Sel = selected;
    if (selected >= 0)
        services_.MainWindow->MakePointVisible(selected);
    Changed();
}

void MapEditEvents::Added(MapEventPage &page, const TEditRecord &r)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    if (!services_.Editing->MaakUndoPunt(UNDO_ADD))
        return;
    // The first point of an empty list starts as type 0; a later one is appended as the new
    // destination, type 2. The count is read before the point is added.
    const int type = state_.ListView1.Count() > 0 ? 2 : 0;
    ClearSelection(state_, form);
    services_.Editing->AddThisItem(-1, PointLineName(DisplayNameOf(r.name)),
                                   MakePointLine(r.lon, r.lat, r.name, type), true);
    const int count = state_.ListView1.Count();
    const int last = count - 1;
    form.ListView1.Tag = last; // the row a refill of the list selects
    if (last > 0)
        SetIcon(last, 2);
    if (count > 1 && count - 2 < form.ListView1.Count()) {
        // The previous destination becomes a waypoint; its avoid choices stay.
        const int previous = count - 2;
        TPointLine point;
        if (ReadPointLine(form.ListView1.Items(previous).Caption, &point)) {
            // The remainder is the last decimal digit, which holds the kind, so taking it off
            // leaves the higher digits: 32 becomes 30.
            ReplaceLine(previous, MakePointLine(point.Lon, point.Lat, point.Name, point.Type - point.Type % 10));
            SetIcon(previous, 0);
        }
    }
    services_.MainWindow->MakePointVisible(last);
    Changed();
    if (state_.PanelList.Enabled && state_.PanelList.Visible && last >= 0) {
        form.lblBrowserTag.Tag = 2;
        services_.Editing->ListView1SelectItem(state_.ListView1.ItemIndex(), true);
        services_.MainWindow->FocusPointList();
    }
    NoteFromFavourite(page, last);
}

void MapEditEvents::Inserted(MapEventPage &page, const TEditRecord &r)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int i = r.index;
    if (!services_.Editing->MaakUndoPunt(UNDO_ADD))
        return;
    // The kind comes from the record, and a text that is no number gives 0. Unlike in Added, the
    // neighbouring points keep theirs.
    const int type = IntOr(r.type, 0);
    // Only the new point is selected afterwards, also when the renumbering
    // fills the list again from the document.
    RenumberAround([&] {
        ClearSelection(state_, form);
        services_.Editing->AddThisItem(i, PointLineName(DisplayNameOf(r.name)),
                                       MakePointLine(r.lon, r.lat, r.name, type), true);
        // Set inside the edit, because the renumbering may refill the list as it ends and selects
        // the row named here.
        form.ListView1.Tag = i;
    });
    services_.MainWindow->MakePointVisible(i);
    Changed();
    page.Write(QStringLiteral("thisaction"), QStringLiteral("renamenow_") + QString::number(i));
    // The pop-up's name field takes the keys the user types next.
    if (form.CEFWindowParent1)
        form.CEFWindowParent1->setFocus(Qt::OtherFocusReason);
    NoteFromFavourite(page, i);
}

// Gives a point made from a favourite that favourite's note. The row must already be in the lists,
// so callers come here after AddThisItem.
void MapEditEvents::NoteFromFavourite(MapEventPage &page, int row)
{
    const QString fav = page.Read(QStringLiteral("mySelectedFav"));
    if (fav.isEmpty())
        return;
    // Emptied as soon as it is read, otherwise the next point added would get the same note.
    page.Write(QStringLiteral("mySelectedFav"), QString());
    if (IntOr(fav, -1) == -1)
        return;
    TListView &notes = state_.CurrentFormMaps->ListViewNotes;
    if (row >= 0 && row < notes.Count())
        notes.Items(row).Caption = FavouriteNote(state_, fav);
}

// --- The whole list ------------------------------------------------------

void MapEditEvents::WholeListRecord(MapEventPage &page, const QString &text)
{
    // Replaces all points by those in the page's "savelist" field; text itself only tells which
    // row to select. The entries carry no sounds, so these are set aside by point first and handed
    // back at the end.
    if (!state_.CurrentFormMaps)
        return;
    TFormMaps &form = *state_.CurrentFormMaps;

    // 1. The sounds, by the point they belong to (longitude, latitude, name).
    QList<std::pair<QString, QString>> sounds;
    const bool hadSounds = form.ListViewSounds.Count() > 0;
    for (int r = 0; r < form.ListViewSounds.Count() && r < form.ListView1.Count(); ++r) {
        const QString sound = form.ListViewSounds.Items(r).Caption;
        if (!sound.isEmpty())
            sounds.append({PointKey(form.ListView1.Items(r).Caption), sound});
    }

    // The snapshot has to hold the old points, so it comes before the lists are cleared; a refusal
    // leaves everything as it was.
    if (!services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return;

    // The entries: the text after the last separator is no entry, and an
    // empty entry ends the list.
    QStringList entries = page.Read(QStringLiteral("savelist")).split(QStringLiteral("/*/*/*/"));
    entries.removeLast();
    if (const qsizetype end = entries.indexOf(QString()); end >= 0)
        entries.resize(end);

    state_.ListView1.Clear();
    form.ListView1.Clear();
    form.ListView2.Clear();
    form.ListViewNotes.Clear();
    // When there were sounds, the Tag is 1 from the clearing until the refill has ended, and then
    // gets its old value back.
    const int soundsTag = form.ListViewSounds.Tag;
    if (hadSounds)
        form.ListViewSounds.Tag = 1;
    form.ListViewSounds.Clear();

    for (const QString &entry : std::as_const(entries)) {
        // Besides the type, this call supplies the longitude, latitude and name used below, so it
        // must run first for each entry.
        const int type = GetWPTypeFromWP(entry);
        if (type == NO_POINT_LINE)
            continue; // a broken entry adds no point
        const QString name = BijzondereTekensOmZetten(myNameFromWP, true);
        const QString line =
            MakePointLine(WrappedLongitude(Google2TomTom(myLonFromWP)), Google2TomTom(myLatFromWP), name, type);
        services_.Editing->AddThisItem(-1, PointLineName(DisplayNameOf(name)), line, false);
    }
    form.ListViewSounds.Tag = hadSounds ? soundsTag : 0;
    Changed();

    // The row to select.
    const QStringList fields = text.split(u'|');
    // The third field names the row; a field that is absent or no number gives -1, and then no row
    // is selected.
    const int sel = IntOr(fields.value(2), -1);
    state_.List1Sel = sel;
    // 3 marks a selection made by the program, which is not sent back to the page, as in
    // StartRenaming.
    state_.ListView1.Tag = 3;
    if (sel >= 0 && sel < state_.ListView1.Count()) {
        state_.ListView1.setItemIndex(sel);
        services_.MainWindow->MakePointVisible(sel);
    }
    state_.ListView1.Tag = 0;

    // The sounds back to their points: the first point with the same key.
    if (!sounds.isEmpty()) {
        QHash<QString, int> firstRow;
        // Goes from the bottom up because insert replaces an earlier value: a key found in rows 5
        // and 2 ends up with row 2.
        for (int r = form.ListView1.Count() - 1; r >= 0; --r)
            firstRow.insert(PointKey(form.ListView1.Items(r).Caption), r);
        for (const auto &[key, sound] : std::as_const(sounds)) {
            const auto it = firstRow.constFind(key);
            // A point that was removed, moved or renamed has no matching key any more, and its
            // sound is dropped.
            if (it == firstRow.constEnd())
                continue;
            // The sounds list may be shorter than the points: to reach row 4 from 2 rows, three
            // empty rows are added.
            while (form.ListViewSounds.Count() <= *it)
                form.ListViewSounds.Add();
            form.ListViewSounds.Items(*it).Caption = sound;
        }
    }

    // Sent last, when points, selection and sounds are all in place.
    page.Write(QStringLiteral("thisaction"), QStringLiteral("readyReadingList"));
}

// --- List requests -------------------------------------------------------

void MapEditEvents::StartRemoving(MapEventPage &)
{
    services_.Editing->M_Waypoint_RemoveClick(nullptr);
}

// Asks for a new name in the dialog and passes it to the list, the document and the page. The
// dialog shows the bare name, and the number is put back for the list afterwards. True means the
// page has been told; a row outside the lists, a dialog without an answer or a refused undo point
// gives false.
bool MapEditEvents::StartRenaming(MapEventPage &page, int row, const QString &name)
{
    if (!state_.CurrentFormMaps)
        return false;
    TFormMaps &form = *state_.CurrentFormMaps;
    if (row < 0 || row >= state_.ListView1.Count() || row >= form.ListView1.Count())
        return false;
    const bool numbering = Numbering();
    const bool poi = IsDocumentOfPOI(form);
    const int mode = state_.AutoNumbering.Tag;

    // The row the dialog renames is the one selected, chosen by the program:
    // the selection is not sent back to the page.
    state_.ListView1.Tag = 3;
    ClearSelection(state_.ListView1);
    state_.ListView1.setItemIndex(row);
    services_.MainWindow->MakePointVisible(row);
    state_.ListView1.Tag = 0;
    const QString proposed = numbering ? NumberPrefix(row) + name : name;

    // The dialog answers through this label. Both parts are cleared first, so a Tag that is still
    // 0 afterwards means that no name was given.
    state_.lblRename.Caption.clear();
    state_.lblRename.Tag = 0;
    QString label, edit1, edit2;
    if (poi) {
        // Called for what it leaves behind: myNameFromWP then holds the stored name with its
        // telephone number, which the dialog shows in two separate fields.
        GetWPTypeFromWP(form.ListView1.Items(row).Caption);
        const QString nameField = myNameFromWP;
        edit1 = DisplayNameOf(nameField);
        edit2 = PhoneOf(nameField);
        label = Quoted(edit1);
        // Mode 2 numbers these documents as well, so the name is taken from the proposal without
        // its number: "3 Cafe" gives "Cafe".
        if (mode == 2 && proposed.contains(u' ')) {
            edit1 = AfterFirstBlank(proposed);
            label = Quoted(edit1);
        }
    } else {
        const QString caption = state_.ListView1.Items(row).Caption;
        if (mode == 0 || !numbering) {
            edit1 = proposed;
            label = Quoted(caption);
        } else {
            // Both the proposal and the caption in the list carry a number here, so both lose
            // their first word.
            edit1 = AfterFirstBlank(proposed);
            label = Quoted(AfterFirstBlank(caption));
        }
    }
    services_.Editing->ShowRenameDialog(label, edit1, edit2, poi);
    if (state_.lblRename.Tag == 0) {
        services_.MainWindow->SetTimerEnabled(QStringLiteral("TimerSelect"), true);
        return false;
    }

    const QString answer = state_.lblRename.Caption;
    QString newName = answer, phone;
    if (poi) {
        newName = DisplayNameOf(answer);
        phone = PhoneOf(answer);
    }
    newName = PointLineName(newName);
    phone = PointLineName(phone);
    // Comes after the dialog, so a cancelled rename leaves no undo point, and before the first
    // change to the list.
    if (!form.SpeedButton17.Down && state_.MakeUndo == 1 && !services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    state_.ListView1.Items(row).Caption = numbering ? NumberPrefix(row) + newName : newName;
    state_.Label10.Caption = phone.isEmpty() ? QString() : u'+' + phone;
    services_.Editing->NaamWijzigen(row, newName, numbering ? 1 : 0);
    state_.DataGewijzigd = 1;
    if (form.Tag >= 0 && form.Tag < state_.PerTab.length())
        state_.PerTab[form.Tag].myDataGewijzigd = 1;
    // The page answers the rename with a rename record of its own, which
    // takes no second snapshot.
    state_.JustEdited = 1;
    // Row 2 with the name "Cafe" gives "rename_2_Cafe". A POI document adds the separator even
    // without a telephone number, so the page gets "rename_2_Cafe>" or "rename_2_Cafe>123".
    QString reply = QStringLiteral("rename_") + QString::number(row) + u'_' + newName;
    if (poi)
        reply += u'>' + phone;
    page.Write(QStringLiteral("thisaction"), reply);
    return true;
}

void MapEditEvents::SelectThisWP(MapEventPage &, int row, const QString &)
{
    if (row < 0 || row >= state_.ListView1.Count())
        return;
    ClearSelection(state_.ListView1);
    state_.ListView1.setItemIndex(row);
}

// Treats a click on a point of the map like a click in the list: plain selects one row, Ctrl
// switches a row on or off, and Shift selects a range.
void MapEditEvents::SelWaypoint(MapEventPage &, int n)
{
    TListView &list = state_.ListView1;
    if (list.Tag == 2) {
        list.Tag = 0; // the page only echoed the list's own selection
        return;
    }
    if (n < 0 || n >= list.Count() || !state_.CurrentFormMaps)
        return;
    TFormMaps &form = *state_.CurrentFormMaps;
    const std::array<TListView *, 4> lists{&list, &form.ListView1, &form.ListView2, &form.ListViewNotes};
    // Gives the row the same state in the visible list and the document's lists, passing over a
    // list too short to have it.
    auto select = [&](int row, bool on) {
        for (TListView *l : lists) {
            if (row < l->Count())
                l->Items(row).Selected = on;
        }
    };
    enum { None, Shift, Ctrl } modifier = None;
    if (services_.MainWindow->CtrlPressed())
        modifier = Ctrl;
    else if (services_.MainWindow->ShiftPressed())
        modifier = Shift;

    // The Tag stays 1 while the rows change and goes back to 0 after the switch, so no case may
    // return early.
    list.Tag = 1;
    const int focused = list.ItemFocused();
    // A range needs a starting row other than the clicked one. Without a selection or a focused
    // row, or on the focused row itself, Shift works as a plain click.
    if (modifier == Shift && (list.SelCount() == 0 || focused == n || focused == -1))
        modifier = None;
    switch (modifier) {
    case Shift:
        for (TListView *l : lists)
            ClearSelection(*l);
        // The clicked row may lie above or below the focused one: focus on 6 and a click on 3
        // selects 3 to 6.
        for (int r = std::min(focused, n); r <= std::max(focused, n); ++r)
            select(r, true);
        services_.MainWindow->MakePointVisible(focused);
        services_.MainWindow->MakePointVisible(n);
        // The focus stays on the starting row, so another Shift click measures its range from
        // there.
        list.setItemFocused(focused);
        services_.MainWindow->FocusPointList();
        break;
    case Ctrl:
        services_.MainWindow->MakePointVisible(n);
        // The visible list decides the new state and the other lists follow it, even if they
        // differed before.
        select(n, !list.Items(n).Selected);
        list.setItemFocused(n);
        services_.MainWindow->FocusPointList();
        break;
    case None:
        for (TListView *l : lists)
            ClearSelection(*l);
        select(n, true);
        list.setItemFocused(n);
        services_.MainWindow->MakePointVisible(n);
        break;
    }
    list.Tag = 0;
    // The document remembers the focused row, as a click in the list does:
    // the next refill of the list (a rename, a renumbering) selects that row
    // and no other.
    const int focusedNow = list.ItemFocused();
    // Ctrl can leave the focus on a row it has just switched off; the list's own selected row is
    // remembered in that case.
    form.ListView1.Tag = focusedNow >= 0 && focusedNow < list.Count() && list.Items(focusedNow).Selected
                             ? focusedNow
                             : list.ItemIndex();
    // The pop-up belongs to a single point, so it closes when none or several are selected. After
    // Ctrl the one row left need not be n, which is why ItemIndex is used below.
    if (list.SelCount() != 1) {
        services_.Editing->M_Waypoint_ClosePopUpClick(nullptr);
    } else {
        if (modifier == None)
            services_.MainWindow->MakePointVisible(n);
        // The coordinates below the list follow the point, as for a click in the list.
        services_.Editing->Knoppen_Weergeven(list.ItemIndex());
    }
}

// Clears the selection even for a row outside the list, so -1 leaves nothing selected;
// SelectThisWP ignores such a row instead.
void MapEditEvents::PrepSelWaypoint(MapEventPage &, int row)
{
    ClearSelection(state_.ListView1);
    if (row >= 0 && row < state_.ListView1.Count())
        state_.ListView1.setItemIndex(row);
}
