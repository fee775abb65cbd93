/*
 * Steps the current document back and forth through snapshots of its whole state. MaakUndoPunt
 * appends a snapshot built by TakeUndoData; DoUndo first appends the state it is about to leave,
 * then lowers UndoPos and restores; DoRedo only raises UndoPos. Both end in Finish, which stores
 * the moved position, shows the tab again and updates the map. Waiting for the page runs the event
 * loop, so the current document is compared again after such a wait before it is changed.
 */
#include "UndoRedo.h"

#include "DocumentRows.h"
#include "PointList.h"

#include "FormVexaState.h"
#include "LatLonZoom.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <algorithm>

namespace {

// A list of a new snapshot is compared with the same list of at most this
// many of the newest snapshots before it, so that a snapshot never costs
// more than a few comparisons however many undos were recorded.
constexpr int kSharingCandidates = kUndoSnapshots;

// Equal texts; texts that share their data are equal without a look at it.
bool SameText(const QString &a, const QString &b)
{
    // Qt copies of one string point at the same characters, so unchanged captions are recognised
    // without comparing their contents.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Overload resolution prefers this to the template below for lists of strings, so each pair of
// texts gets the pointer check of SameText first.
bool SameList(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!SameText(a[i], b[i]))
            return false;
    }
    return true;
}

template <typename T> bool SameList(const QList<T> &a, const QList<T> &b)
{
    return a.constData() == b.constData() || a == b;
}

// Replaces the list by the equal list of one of the newest snapshots, which
// then holds one copy of it for both.
template <typename List>
void ShareWithEarlier(List &list, const TUndoActions &earlier, List TUndoData::*member)
{
    const QList<TUndoData> &data = earlier.Data;
    const qsizetype oldest = std::max<qsizetype>(0, data.size() - kSharingCandidates);
    for (qsizetype i = data.size() - 1; i >= oldest; --i) {
        const List &other = data[i].*member;
        if (SameList(list, other)) {
            list = other;
            return;
        }
    }
}

// Row i's caption of a document list; empty for a row the list lacks.
QString CaptionOf(const TListView &list, int i)
{
    return i < list.Count() ? list.Items(i).Caption : QString();
}

// The document window of the active tab, when it is the current document.
TFormMaps *CurrentDocument(FormVexaState &FormVexa)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    // Tag is the document's index in PerTab, so a document returned from here can index PerTab
    // until the event loop runs again.
    if (!form || form->Tag < 0 || form->Tag >= FormVexa.PerTab.length())
        return nullptr;
    return form;
}

// Waits until the page has finished a route calculation. The wait runs the
// event loop, in which the user may show another tab or close this one: the
// document that was current before is returned only when it still is.
TFormMaps *AfterCalculation(FormVexaState &FormVexa, Services &services)
{
    TFormMaps *before = CurrentDocument(FormVexa);
    if (!before)
        return nullptr;
    services.MapPage->BerekenenMoetKlaarZijn();
    // The old pointer is only compared, not followed: the document behind it may have been closed
    // while the event loop ran.
    return CurrentDocument(FormVexa) == before ? before : nullptr;
}

void EnableUndo(FormVexaState &FormVexa, bool on)
{
    FormVexa.SpeedButton9.Enabled = on;
    FormVexa.M_Waypoint_Undo.Enabled = on;
}

void EnableRedo(FormVexaState &FormVexa, bool on)
{
    FormVexa.SpeedButton4.Enabled = on;
    FormVexa.M_Waypoint_Redo.Enabled = on;
}

// Everything that follows a restore: numbering, the tab shown again, the
// list scrolled, the map rebuilt or repainted at the restored view, the size
// check and the modified mark.
void Finish(FormVexaState &FormVexa, Services &services, TFormMaps &form, const TUndoActions &record,
            const QString &extensionBefore)
{
    // The reference points into record, the caller's own copy, so it stays valid when the tab's
    // stored record is overwritten below.
    const TUndoData &snapshot = record.Data[record.UndoPos];
    const int calculated = snapshot.calculated;
    const QString kind = snapshot.kind;

    DoAutoNumbering(FormVexa, services, false, false);
    // Until here the stored record still has the old UndoPos. The tab's entry and the active copy
    // are written together, so the next undo or redo starts from the new position.
    FormVexa.PerTab[form.Tag].myUndoActions = record;
    FormVexa.UndoAction = record;
    if (kind.toLower() != extensionBefore.toLower()) {
        // A change of kind (Convert) made the document unnamed; going back
        // over it gives the document the name and tab it had.
        FormVexa.SetDocumentBaseName(form, snapshot.fileName);
        if (!snapshot.fileName.isEmpty())
            form.ConvertFileName = StateLabel();
        if (!snapshot.tabCaption.isEmpty())
            services.MainWindow->SetTabCaption(form.Tag, snapshot.tabCaption);
    }
    if (TTabSheet *sheet = FormVexa.PageControl1.ActivePage())
        services.MainWindow->ActivateTab(sheet);
    // When another document is current after the tab was shown, the visible list no longer belongs
    // to this form and the rest is left out.
    if (FormVexa.CurrentFormMaps != &form)
        return;

    const TListView &list = FormVexa.ListView1;
    for (int row = list.Count() - 1; row >= 0; --row) {
        if (list.Items(row).Selected) {
            services.MainWindow->MakePointVisible(row);
            break;
        }
    }
    // As the list's selection event: the buttons, the menu and the page
    // follow the row the snapshot had selected.
    if (list.SelCount() == 1)
        ListView1SelectItem(FormVexa, services, list.ItemIndex(), true);

    form.lblCalc.Tag = calculated;
    if (kind.toLower() != extensionBefore.toLower())
        services.MapPage->OpenMap(&form, calculated);
    else
        services.MapPage->RepaintMap(&form, 2, calculated);
    // The page writes run the event loop, in which the document may close.
    if (FormVexa.CurrentFormMaps != &form)
        return;

    if (!services.MainWindow->BestandsGrootteOK(false))
        services.MainWindow->ActieBijTeGrootBestand(false);
    if (FormVexa.CurrentFormMaps == &form)
        SetModified(FormVexa, form);
}

} // namespace

// The visible list sets the number of rows; a shorter document list gives empty texts, so list1,
// list2 and listnotes have one entry per visible row. listsound stays empty when the document has
// no sounds, and RestoreUndoData then adds no sound rows. The lists are filled first and only then
// replaced by equal earlier ones.
TUndoData TakeUndoData(const FormVexaState &FormVexa, const TFormMaps &form, int action, const TMapView &view,
                       const TUndoActions &earlier)
{
    TUndoData snapshot;
    snapshot.action = action;
    const TListView &visible = FormVexa.ListView1;
    const int rows = visible.Count();
    const bool sounds = form.ListViewSounds.Count() > 0;
    snapshot.list1.reserve(rows);
    snapshot.list2.reserve(rows);
    snapshot.listnotes.reserve(rows);
    if (sounds)
        snapshot.listsound.reserve(rows);
    snapshot.imageindex.reserve(rows);
    snapshot.selection.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        snapshot.list1.append(CaptionOf(form.ListView1, i));
        snapshot.list2.append(CaptionOf(form.ListView2, i));
        snapshot.listnotes.append(CaptionOf(form.ListViewNotes, i));
        if (sounds)
            snapshot.listsound.append(CaptionOf(form.ListViewSounds, i));
        const TListItem &row = visible.Items(i);
        snapshot.imageindex.append(row.ImageIndex);
        snapshot.selection.append(row.Selected);
    }
    ShareWithEarlier(snapshot.list1, earlier, &TUndoData::list1);
    ShareWithEarlier(snapshot.list2, earlier, &TUndoData::list2);
    ShareWithEarlier(snapshot.listnotes, earlier, &TUndoData::listnotes);
    ShareWithEarlier(snapshot.listsound, earlier, &TUndoData::listsound);
    ShareWithEarlier(snapshot.imageindex, earlier, &TUndoData::imageindex);
    ShareWithEarlier(snapshot.selection, earlier, &TUndoData::selection);

    const int focused = visible.ItemFocused();
    snapshot.itemindex = rows == 0 || focused < 0 ? visible.ItemIndex() : focused;
    const TTabEntries &entries = FormVexa.PerTab[form.Tag];
    snapshot.kind = form.Identity.ending;
    snapshot.tracks = entries.myGPXTracks;
    snapshot.elevationtracks = entries.myElevationTracks;
    snapshot.elevationpoints = entries.myElevationWaypoints;
    snapshot.calculated = form.lblCalc.Tag;
    snapshot.lat = view.lat;
    snapshot.lon = view.lon;
    snapshot.zoom = view.zoom;
    snapshot.routenotes = form.MemoFileInfo.Text;
    snapshot.fileName = form.Identity.baseName;
    // For a tab that is not found the caption stays empty, and Finish then leaves the tab's
    // caption alone.
    if (const int index = FormVexa.PageControl1.IndexOfTab(form.Tag); index >= 0)
        snapshot.tabCaption = FormVexa.PageControl1.Pages[index].Caption;
    return snapshot;
}

// Each branch sets the visibility of the controls of both kinds, because a restore can arrive from
// either one.
void ShowKindControls(FormVexaState &FormVexa, TFormMaps &form, const QString &extension)
{
    if (IsFileOfPOI(extension)) {
        FormVexa.M_File_Convert1.Visible = false;
        FormVexa.M_File_Convert1.Tag = 1;
        FormVexa.M_File_Convert2.Visible = true;
        FormVexa.BitBtn1_.Visible = false;
        FormVexa.ImageList3 = QList<QImage>(4, form.ImagePOI.Picture);
        FormVexa.ListView1POIIcons = true;
        form.PanelButtonsOnTop.Visible = false;
        form.PanelElevation.Visible = false;
        form.lblClickOnMap.Left = 5;
    } else {
        FormVexa.M_File_Convert1.Visible = true;
        FormVexa.M_File_Convert1.Tag = 0;
        FormVexa.M_File_Convert2.Visible = false;
        FormVexa.BitBtn1_.Visible = true;
        FormVexa.ListView1POIIcons = false;
        form.PanelButtonsOnTop.Visible = true;
        form.PanelElevation.Visible =
            form.lblThisMapOSM.Tag == 0 &&
            GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("useElevationData"), 0) == 1;
        // 0: the window places it 2 pixels right of PanelButtonsOnTop.
        form.lblClickOnMap.Left = 0;
    }
}

// UNDO_SELECT keeps the present rows and restores the selection; UNDO_KIND keeps both rows and
// selection; any other action rebuilds the rows first and then selects. Kind, tracks, view and
// route notes are put back for every action. The undo record itself is not touched here; Finish
// stores it.
void RestoreUndoData(FormVexaState &FormVexa, TFormMaps &form, const TUndoData &snapshot)
{
    const int n = form.Tag;
    TListView &visible = FormVexa.ListView1;
    const int rows = int(snapshot.list1.size());
    auto image = [&](int i) { return i < snapshot.imageindex.size() ? snapshot.imageindex[i] : -1; };
    auto text = [](const QStringList &list, int i) { return i < list.size() ? list[i] : QString(); };

    if (snapshot.action != UNDO_SELECT && snapshot.action != UNDO_KIND) {
        form.ListView1.Clear();
        form.ListView2.Clear();
        form.ListViewNotes.Clear();
        form.ListViewSounds.Clear();
        visible.Clear();
        for (int i = 0; i < rows; ++i) {
            TListItem &line = form.ListView1.Add();
            line.Caption = snapshot.list1[i];
            line.ImageIndex = image(i);
            TListItem &name = form.ListView2.Add();
            name.Caption = text(snapshot.list2, i);
            name.ImageIndex = image(i);
            TListItem &note = form.ListViewNotes.Add();
            note.Caption = text(snapshot.listnotes, i);
            note.ImageIndex = 0;
            if (!snapshot.listsound.isEmpty())
                form.ListViewSounds.Add().Caption = text(snapshot.listsound, i);
            // The visible list shows the names, so it gets a copy of the name row with its icon;
            // the selection follows after the rebuild.
            visible.Add() = name;
        }
    }

    if (snapshot.action != UNDO_KIND) {
        // Without a rebuild the visible list can differ in length from the snapshot, so only rows
        // that exist in both are set.
        const int selectable = std::min(rows, visible.Count());
        for (int i = 0; i < selectable; ++i)
            visible.Items(i).Selected = i < snapshot.selection.size() && snapshot.selection[i];
        // An index past the end becomes -1, for example 4 in a list of 3 rows.
        const int index = snapshot.itemindex < visible.Count() ? snapshot.itemindex : -1;
        form.ListView1.Tag = snapshot.itemindex;
        visible.setItemIndex(index);
        if (visible.Count() > 0)
            visible.setItemFocused(index);
    }

    TTabEntries &entries = FormVexa.PerTab[n];
    FormVexa.SetDocumentEnding(form, snapshot.kind);
    ShowKindControls(FormVexa, form, snapshot.kind);

    FormVexa.GPXTracks = entries.myGPXTracks = snapshot.tracks;
    FormVexa.ElevationTracks = entries.myElevationTracks = snapshot.elevationtracks;
    FormVexa.ElevationWaypoints = entries.myElevationWaypoints = snapshot.elevationpoints;

    // Clears the stored views of every tab, this one included, so the snapshot's view has to be
    // filled in afterwards.
    for (int tab = 0; tab < FormVexa.PerTab.length(); ++tab) {
        FormVexa.PerTab[tab].myLats.clear();
        FormVexa.PerTab[tab].myLons.clear();
        FormVexa.PerTab[tab].myZooms.clear();
    }
    entries.myLats = snapshot.lat;
    entries.myLons = snapshot.lon;
    entries.myZooms = snapshot.zoom;

    form.MemoFileInfo.Text = snapshot.routenotes;
}

// UndoPos counts the snapshots that can still be undone: 3 means that Data[2] is restored next. An
// ordinary snapshot moves it and CanRedoTotHier to the end, which leaves DoRedo nothing until
// another undo. UNDO_ITSELF leaves both alone, since DoUndo is about to step down from there.
bool MaakUndoPunt(FormVexaState &FormVexa, Services &services, int action)
{
    TFormMaps *form = AfterCalculation(FormVexa, services);
    if (!form)
        return false;

    TMapView view;
    if (services.MapPage->MapPageLoaded(form))
        ParseLatLonZoom(services.MapPage->GetLatLonZoom(form), &view);
    else
        view = TMapView{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    if (CurrentDocument(FormVexa) != form)
        return false;

    // The work is done on a copy; the tab's record changes only once the new snapshot is complete.
    TUndoActions record = FormVexa.PerTab[form->Tag].myUndoActions;
    record.Data.append(TakeUndoData(FormVexa, *form, action, view, record));
    record.UndoCount = int(record.Data.size());
    if (action != UNDO_ITSELF) {
        EnableUndo(FormVexa, true);
        record.UndoPos = record.CanRedoTotHier = record.UndoCount;
        if (record.UndoCount >= kUndoSnapshots) {
            // Data can be over the limit by more than one, because the snapshots recorded by undos
            // were added without trimming. With two too many, the two oldest go and the count and
            // both positions become kUndoSnapshots.
            record.Data.remove(0, record.UndoCount - kUndoSnapshots);
            record.UndoCount = record.UndoPos = record.CanRedoTotHier = kUndoSnapshots;
        }
    }
    FormVexa.PerTab[form->Tag].myUndoActions = record;
    FormVexa.UndoAction = record;
    return true;
}

// With three ordinary snapshots UndoPos is 3. The state being left is added as Data[3], UndoPos
// drops to 2 and Data[2] is restored. DoRedo then goes back to 3 and finds the left state there. A
// second undo instead adds Data[4] and restores Data[1].
void DoUndo(FormVexaState &FormVexa, Services &services)
{
    TFormMaps *form = AfterCalculation(FormVexa, services);
    if (!form)
        return;
    const QString extensionBefore = form->Identity.ending;
    {
        // The reference is confined to this block, as MaakUndoPunt replaces the record it refers
        // to.
        const TUndoActions &record = FormVexa.PerTab[form->Tag].myUndoActions;
        if (record.UndoCount == 0 || record.UndoPos == 0)
            return;
    }

    if (!MaakUndoPunt(FormVexa, services, UNDO_ITSELF))
        return;
    TUndoActions record = FormVexa.PerTab[form->Tag].myUndoActions;
    if (record.UndoPos <= 0 || record.UndoPos > record.Data.size())
        return;
    record.UndoPos -= 1;
    RestoreUndoData(FormVexa, *form, record.Data[record.UndoPos]);
    EnableRedo(FormVexa, true);
    if (record.UndoPos == 0)
        EnableUndo(FormVexa, false);
    Finish(FormVexa, services, *form, record, extensionBefore);
}

void DoRedo(FormVexaState &FormVexa, Services &services)
{
    TFormMaps *form = AfterCalculation(FormVexa, services);
    if (!form)
        return;
    const QString extensionBefore = form->Identity.ending;
    TUndoActions record = FormVexa.PerTab[form->Tag].myUndoActions;
    // Nothing is recorded here, since an undo has already stored the states to go to. After one
    // undo from position 3, UndoPos 2 is below CanRedoTotHier 3, and index 3 exists among the four
    // entries, so the redo goes ahead; at 3 it stops.
    if (record.UndoPos >= record.CanRedoTotHier || record.UndoPos + 1 >= record.Data.size())
        return;
    record.UndoPos += 1;
    RestoreUndoData(FormVexa, *form, record.Data[record.UndoPos]);
    if (record.UndoPos == record.CanRedoTotHier)
        EnableRedo(FormVexa, false);
    if (record.UndoPos > 0)
        EnableUndo(FormVexa, true);
    Finish(FormVexa, services, *form, record, extensionBefore);
}
