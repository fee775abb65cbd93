/*
 * Turns clicks, keys and buttons of the favourites list into changes of the favourites files,
 * commands to the map page and uploads to a navigator or cloud account. The visible list shows
 * names only, while ListView3 holds the full favourite line at the same row number, so the two
 * must stay in step. Edits change ListView3 or the file's lines first, then write through the
 * store, and most then have the map pages reloaded. The list's tag tells the selection handler who
 * made a selection, and busyEditing keeps clicks and keys away from a running rename. Favourite
 * lines put latitude first, but the point lines of a document put longitude first, so the order
 * changes wherever one becomes the other.
 */
#include "FavouritesPanel.h"

#include "FavouritesText.h"
#include "ui/FormFavoriteNotes.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "FileFormats.h"
#include "InetFile.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QVariant>

using namespace Favourites;

namespace {

// The tag is kept as a property on the widget itself, so each panel object made for the same
// window sees the same value.
const char kFavListTag[] = "Tag";

// The cloud account's favourite of that name as a favourites line, empty
// when the account does not list it.
QString FavPanelCloudLine(Services &services, const QString &name)
{
    QString list;
    // A list that cannot be read gives the same empty result as a name that is not in it.
    if (!services.Navigator->Nav4_FAV_ReadList(&list))
        return {};
    for (const QString &line : DeviceFavourites::CloudFavouriteLines(list, true)) {
        // The field count is tested before the name is taken, so lines too short to hold a third
        // field are passed over. The first exact match wins.
        if (FieldCount(line) >= 3 && NameOf(line) == name)
            return line;
    }
    return {};
}

} // namespace

// device_ is given a reference to store_, so store_ must stay declared before device_ in the
// class, because members are built in the order of declaration.
FavouritesPanel::FavouritesPanel(FormVexaState &state, Services &services)
    : state_(state), services_(services), store_(state, services), device_(state, services, store_)
{
}

// Gives null when the window has no such component or it is not a tree widget, so callers have to
// test the result.
QTreeWidget *FavouritesPanel::List() const
{
    return qobject_cast<QTreeWidget *>(services_.MainWindow->Component(QStringLiteral("ListView2")));
}

int FavouritesPanel::ListTag() const
{
    const QTreeWidget *list = List();
    // A list whose tag was never set counts as 0, which is neither of the two special tags.
    return list ? list->property(kFavListTag).toInt() : 0;
}

void FavouritesPanel::SetListTag(int tag)
{
    if (QTreeWidget *list = List())
        list->setProperty(kFavListTag, tag);
}

// The settings are read at each call, so a change takes effect with the next command. A setting
// that is absent counts as off.
bool FavouritesPanel::SyncOn()
{
    return GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("SyncFavs"), 0) == 1 &&
           GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1;
}

QList<int> FavouritesPanel::SelectedRows() const
{
    QList<int> rows;
    if (const QTreeWidget *list = List()) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected())
                rows.append(i);
        }
    }
    return rows;
}

// The caption "Home", a no-break space and "52.1|4.9|Home||" gives "52.1|4.9|Home||". A row out of
// range or a caption without the no-break space gives an empty string, whose fields then all read
// as empty.
QString FavouritesPanel::LineOf(int row) const
{
    if (row < 0 || row >= state_.ListView3.Count())
        return {};
    const QString caption = state_.ListView3.Items(row).Caption;
    const qsizetype split = caption.indexOf(QChar(0x00A0));
    return split < 0 ? QString() : caption.mid(split + 1);
}

// Works through the property system, so the control may be of any class that has an "enabled"
// property. A control that is not there is skipped.
void FavouritesPanel::SetEnabled(const char *button, bool on)
{
    if (QObject *control = services_.MainWindow->Component(QLatin1String(button)))
        control->setProperty("enabled", on);
}

bool FavouritesPanel::Enabled(const char *button) const
{
    QObject *control = services_.MainWindow->Component(QLatin1String(button));
    return control && control->property("enabled").toBool();
}

void FavouritesPanel::ClosePopUp()
{
    services_.Editing->M_Waypoint_ClosePopUpClick(List());
}

// Without a current map the command is dropped, not kept for later.
void FavouritesPanel::SendToPage(const QString &command)
{
    if (state_.CurrentFormMaps)
        services_.MapPage->SetPageField(state_.CurrentFormMaps, QStringLiteral("thisaction"), command);
}

// The default text is used as the fallback for the language lookup. With myDrive the found text,
// translated or not, goes through Text2MyDrive before it is shown.
void FavouritesPanel::Inform(const QString &key, const QString &englishDefault, bool myDrive)
{
    const QString text = GetText(QStringLiteral("Messages"), key, englishDefault);
    myMessageBox(myDrive ? Text2MyDrive(text) : text, MsgBox::IconInformation);
}

bool FavouritesPanel::NumberingApplies() const
{
    const int mode = state_.AutoNumbering.Tag;
    const QString ext = state_.ActiveEnding().toLower();
    // Mode 2 numbers every document, mode 1 leaves out those with a points-of-interest ending, and
    // other modes number nothing.
    return mode == 2 || (mode == 1 && !IsPoiEnding(ext));
}

void FavouritesPanel::ListView2SelectItem()
{
    state_.mbLeftDown2 = 0;
    const int tag = ListTag();
    // The quiet tag stops everything here, even the update of the buttons. The tag for a selection
    // from the map stops only further down, so the buttons still follow it.
    if (tag == kTagQuiet)
        return;
    const QList<int> rows = SelectedRows();
    SetEnabled("FavButton2", !rows.isEmpty());
    // Notes and rename work on one favourite, so two selected rows leave only the buttons that can
    // take several.
    SetEnabled("FavButton0", rows.size() == 1);
    SetEnabled("FavButton1", rows.size() == 1);
    SetEnabled("FavButton4", !rows.isEmpty() && !SyncOn() && services_.Navigator->CurrentGarminMode() == 0);
    if (tag == kTagFromMap || !state_.PageControl1.Visible)
        return;
    if (rows.size() == 1) {
        const TFormMaps *form = state_.CurrentFormMaps;
        // The page is told only when none of these three labels of the form is marked. Row 3 is
        // sent as "selectFAV_3", counted from zero.
        if (form && form->lblBrowserTag.Tag != 1 && form->lblPreview.Tag != 1 && form->lblReadOnly.Tag != 1)
            SendToPage(QStringLiteral("selectFAV_") + QString::number(rows.first()));
    } else {
        // With no row or several rows selected there is no single favourite to point at, so the
        // pop-up on the map is closed.
        ClosePopUp();
    }
}

// A click on a row that is already selected changes no selection, so the selection handler is
// called by hand to send the favourite to the map again. The "noCtrl" command must come after the
// selection command.
void FavouritesPanel::ListView2Click()
{
    state_.mbLeftDown2 = 0;
    if (state_.busyEditing == 1 || !state_.CurrentFormMaps)
        return;
    if (SelectedRows().size() == 1) {
        ListView2SelectItem();
        SendToPage(QStringLiteral("noCtrl"));
    }
}

void FavouritesPanel::ListView2DblClick()
{
    state_.mbLeftDown2 = 0;
    // The state of the notes button stands in for the test that exactly one row is selected, so
    // both ways into the notes follow the same rule.
    if (Enabled("FavButton0"))
        FavButton0Click();
}

bool FavouritesPanel::ListView2KeyDown(int key)
{
    // During a rename the keys belong to the edit field. Without this test Delete would remove the
    // favourite instead of a character.
    if (state_.busyEditing == 1 || SelectedRows().isEmpty())
        return false;
    if (key == Qt::Key_Delete) {
        // The removal is started through the devices service and not by this panel's own method of
        // the same name.
        services_.Devices->FavButton2Click();
        return true;
    }
    if (key == Qt::Key_F2) {
        FavButton1Click();
        return true;
    }
    return false;
}

QString FavouritesPanel::ListView2InfoTip(int row) const
{
    const QStringList fields = LineOf(row).split(u'|');
    // A whole line ends in "|", so "52.1|4.9|Home|Ring twice|" splits into five parts, the last
    // one empty. Another count means the line is missing or malformed and gets no tip.
    if (fields.size() != 5)
        return {};
    return QString(fields[3]).replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
}

bool FavouritesPanel::SelectFavouriteRow(int row)
{
    QTreeWidget *list = List();
    if (!list || row < 0 || row >= list->topLevelItemCount())
        return false;
    // The tag is saved and put back at the end, not set to 0, so a caller that already set a tag
    // of its own keeps it.
    const int before = ListTag();
    SetListTag(kTagFromMap);
    list->clearSelection();
    QTreeWidgetItem *item = list->topLevelItem(row);
    // NoUpdate moves the current row without changing the selection, which the next line then sets
    // by itself.
    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
    list->scrollToItem(item);
    // The buttons follow even when the widget tells nobody.
    ListView2SelectItem();
    SetListTag(before);
    return true;
}

int FavouritesPanel::SelectFavouritesNamed(const QString &name)
{
    QTreeWidget *list = List();
    if (!list)
        return -1;
    const int before = ListTag();
    // Each setSelected below may call the selection handler. The quiet tag keeps a half-made
    // selection from reaching the buttons or the map.
    SetListTag(kTagQuiet);
    list->clearSelection();
    int last = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // Names are compared exactly, with case and blanks, unlike the test for a taken name at
        // the end of a rename.
        if (list->topLevelItem(i)->text(0) == name) {
            list->topLevelItem(i)->setSelected(true);
            last = i;
        }
    }
    if (last >= 0)
        list->scrollToItem(list->topLevelItem(last));
    SetListTag(before);
    return last;
}

void FavouritesPanel::FavButton1Click()
{
    const QList<int> rows = SelectedRows();
    QTreeWidget *list = List();
    if (rows.size() != 1 || !list)
        return;
    // The pop-up is closed before the editor opens, and only when the map pages are visible.
    if (state_.PageControl1.Visible)
        ClosePopUp();
    QTreeWidgetItem *item = list->topLevelItem(rows.first());
    // Tree items are not editable by default and editItem would open nothing, so the flag is added
    // to this one row when a rename is asked for.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    list->editItem(item, 0);
}

// Marks the rename as running: keys and clicks on the list are ignored, the pages are disabled,
// and ListView3's tag holds the row being edited. Either end of the edit has to undo all of this,
// or the window stays locked.
void FavouritesPanel::ListView2Editing(int row)
{
    state_.busyEditing = 1;
    services_.Editing->SetClipBoardMode(1);
    state_.ListView3.Tag = row;
    state_.PageControl1.Enabled = false;
}

void FavouritesPanel::ListView2EditCancelled()
{
    services_.Editing->SetClipBoardMode(0);
    state_.busyEditing = 0;
    state_.PageControl1.Enabled = true;
    // A tag of -1 means that no row is being edited, as 0 is a valid row.
    state_.ListView3.Tag = -1;
}

bool FavouritesPanel::ListView2Edited(int row, const QString &text)
{
    QTreeWidget *list = List();
    // The lists may have been rebuilt while the editor was open, so the row must still exist in
    // both of them. If not, the edit ends as if it had been cancelled.
    if (!list || row < 0 || row >= list->topLevelItemCount() || row >= state_.ListView3.Count()) {
        ListView2EditCancelled();
        return false;
    }
    services_.Editing->SetClipBoardMode(0);
    QTreeWidgetItem *item = list->topLevelItem(row);
    const QString oldName = item->text(0);
    // A "|" would split the favourite's fields and a line break its line.
    const QString name = CleanName(text);
    // Case and outer blanks do not count, so " home " is refused while another row is called
    // "Home".
    const QString folded = name.trimmed().toLower();
    bool taken = false;
    for (int i = 0; i < list->topLevelItemCount() && !taken; ++i)
        taken = i != row && list->topLevelItem(i)->text(0).trimmed().toLower() == folded;
    if (taken) {
        Inform(QStringLiteral("M57"), QStringLiteral("This name already exists! Enter a unique name."),
               false);
        // The item may already show the typed text, so the old name is put back.
        item->setText(0, oldName);
    }
    // The lock is lifted before the early returns below, so a refused name leaves the window
    // usable too.
    state_.busyEditing = 0;
    state_.PageControl1.Enabled = true;
    if (taken) {
        state_.ListView3.Tag = -1;
        return false;
    }
    if (name.trimmed().isEmpty()) {
        // A favourite without a name could not be told apart on any map.
        item->setText(0, oldName);
        state_.ListView3.Tag = -1;
        return false;
    }

    // Position and note are taken from the old caption before it is replaced. Renaming
    // "52.1|4.9|Home|Gate|" to "Work" gives "52.1|4.9|Work|Gate|", with "Work" and a no-break
    // space in front.
    const QStringList fields = LineOf(row).split(u'|');
    const QString lat = fields.value(0), lon = fields.value(1);
    const QString line = lat + u'|' + lon + u'|' + name + u'|' + fields.value(3) + u'|';
    state_.ListView3.Items(row).Caption = name + QChar(0x00A0) + line;
    item->setText(0, name);
    // The file is written first, because the reload below hands the pages the text of the working
    // list on disk.
    WriteFromListView3();
    state_.ListView3.Tag = -1;
    store_.FavorietenOpnieuwInlezen();

    // The rename on the account is a delete followed by an upload. An unchanged name is left out,
    // as is one the account could not delete. A failed upload leads to a second one under the old
    // name.
    if (SyncOn() && name != oldName && services_.Navigator->Nav4_FAV_Delete(oldName) &&
        !services_.Navigator->Nav4_FAV_Upload(name, lat, lon, false)) {
        // The account keeps the favourite under its old name rather than
        // losing it.
        services_.Navigator->Nav4_FAV_Upload(oldName, lat, lon, false);
    }
    return true;
}

// Writes the whole list in row order, so a changed caption must be in ListView3 before this is
// called.
bool FavouritesPanel::WriteFromListView3()
{
    QStringList lines;
    for (int i = 0; i < state_.ListView3.Count(); ++i)
        lines.append(LineOf(i));
    return store_.WriteFavourites(lines);
}

QString FavouritesPanel::NoteOf(const QString &line)
{
    qsizetype at = -1;
    // Steps to the third "|", behind which the note begins. A line with fewer bars has no note.
    for (int i = 0; i < 3; ++i) {
        at = line.indexOf(u'|', at + 1);
        if (at < 0)
            return {};
    }
    QString note = line.mid(at + 1);
    // Drops the "|" that closes the line. From "52.1|4.9|Home|Gate<br>left|" the text
    // "Gate<br>left" remains, which becomes two lines.
    note.chop(1);
    return note.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
}

void FavouritesPanel::FavButton0Click()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.first();
    const QString line = LineOf(row);
    const QStringList fields = line.split(u'|');
    // The dialog is headed by the name as the list shows it. Without a list widget the name in the
    // line is used.
    TFormFavoriteNotes dialog(List() ? List()->topLevelItem(row)->text(0) : fields.value(2), NoteOf(line),
                              services_.MainWindow->CursorPos());
    // Position and name travel through the dialog and are read back on OK, so the line can be
    // rebuilt without reading the row again.
    dialog.myFavLat = fields.value(0);
    dialog.myFavLon = fields.value(1);
    dialog.myFavNaam = fields.value(2);
    if (CurrentDialogSeam()->execModal(&dialog, dialog.objectName()) == QDialog::Accepted)
        SaveNote(row, dialog.myFavLat, dialog.myFavLon, dialog.myFavNaam, dialog.NoteText());
}

// Rebuilds the whole caption, with the name both before the no-break space and as the third field.
// A row that is gone by now is ignored, and the visible list needs no change because it shows
// names only.
void FavouritesPanel::SaveNote(int row, const QString &lat, const QString &lon, const QString &name,
                               const QString &text)
{
    if (row < 0 || row >= state_.ListView3.Count())
        return;
    state_.ListView3.Items(row).Caption =
        name + QChar(0x00A0) + lat + u'|' + lon + u'|' + name + u'|' + CleanNote(text) + u'|';
    WriteFromListView3();
}

void FavouritesPanel::FavButton2Click()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The question depends on the user's setting. With any value but 1 the removal starts at once.
    if (state_.ConfirmDelete == 1) {
        const QString question =
            rows.size() == 1
                ? GetText(QStringLiteral("Questions"), QStringLiteral("Q2__"),
                          QStringLiteral("Are you sure you want to remove the selected favorite?"))
                : GetText(QStringLiteral("Questions"), QStringLiteral("Q3__"),
                          QStringLiteral("Are you sure you want to remove the selected favorites?"));
        if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return;
    }
    QByteArray bytes;
    if (platform::ReadWholeFile(FavouritesStore::WorkingList(), &bytes) != platform::ReadResult::Read)
        return; // nothing to remove from, and nothing is written over it
    QStringList lines = FavouriteLines(DecodeLines(bytes));
    for (int row : rows) {
        // The line is found by its content and not by its row number, since the file need not have
        // the order of the list. One equal line goes for each selected row, so an identical line
        // that is not selected stays.
        lines.removeOne(LineOf(row));
        if (SyncOn())
            services_.Navigator->Nav4_FAV_Delete(List()->topLevelItem(row)->text(0));
    }
    // The write must come before the reload: FavorietenBestand copies the set file over the
    // working list and would bring the removed lines back. The pages come last, as they get the
    // working list that results.
    store_.WriteFavourites(lines);
    store_.FavorietenBestand();
    store_.FavorietenOpnieuwInlezen();
}

void FavouritesPanel::FavButton3Click()
{
    // Cleared first, so that a value other than 0 afterwards was set while the dialog was open.
    // Either that or the dialog's own result causes the reload.
    state_.FavButton3.Tag = 0;
    const bool changed = services_.Devices->ShowFormSelFavSet();
    if (changed || state_.FavButton3.Tag != 0) {
        store_.FavorietenBestand();
        store_.FavorietenOpnieuwInlezen();
    }
}

void FavouritesPanel::FavButton4MouseEnter()
{
    if (QObject *button = services_.MainWindow->Component(QStringLiteral("FavButton4")))
        button->setProperty("toolTip", GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton15.Hint"),
                                               QStringLiteral("Copy to TomTom")));
}

// Sends the selected favourites to the device that is found. A network device gets one line
// through device_. A cloud account gets the rows one by one, with a question for each name it
// already holds. Other devices get a message only.
void FavouritesPanel::FavButton4Click()
{
    const QString token = services_.Navigator->ZoekTomTom(true, true, false, false, true);
    if (token.isEmpty())
        return;
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    ServicesMainWindow &window = *services_.MainWindow;

    if (!IsCloudAccountDevice(token)) {
        // More than one favourite is refused as long as the lblRider400Caption text is empty.
        if (rows.size() >= 2 && state_.lblRider400Caption.isEmpty()) {
            Inform(QStringLiteral("M63"),
                   QStringLiteral("Only one favorite at a time can be copied to your TomTom!"), false);
            return;
        }
        if (DeviceKindOf(token) != DeviceKind::Network) {
            Inform(QStringLiteral("M72"),
                   QStringLiteral("This action is no longer supported for your device."), false);
            window.ShowHourglass(false);
            window.SetTimerEnabled(QStringLiteral("TimerReceiveData"), true);
            return;
        }
        window.ShowHourglass(true);
        // The window is disabled for the length of the transfer, and each path that disables it
        // enables it again before it returns.
        window.EnableEnvironment(false, false);
        const QStringList fields = LineOf(rows.first()).split(u'|');
        // The device line starts with the longitude, so the second field goes first:
        // "52.1|4.9|Home||" becomes the converted 4.9, the converted 52.1, then "Home" and "0".
        device_.Add2TTFavNAV3(Google2TomTom(fields.value(1)) + u'|' + Google2TomTom(fields.value(0)) + u'|' +
                              fields.value(2) + QStringLiteral("|0|"));
        window.EnableEnvironment(true, false);
        window.ShowHourglass(false);
        return;
    }

    if (!services_.Navigator->Nav4_IsConnected(false)) {
        Inform(QStringLiteral("M26"),
               QStringLiteral("An error occurred copying the file to your TomTom!\r\nThe file could not be "
                              "copied to your TomTom."),
               true);
        return;
    }
    window.ShowBusyMsg(true);
    window.SetBusyProgress(1, int(rows.size()));
    window.ShowHourglass(true);
    window.EnableEnvironment(false, false);
    bool failed = false;
    {
        // The pause object lives until the end of this block, so it is gone again before the
        // window is enabled below.
        ProcessMessagesPause pause;
        int position = 1;
        for (int row : rows) {
            // Lets the window repaint between uploads. The rows were collected before the loop, so
            // the loop does not depend on the selection staying as it was.
            QCoreApplication::processEvents();
            const QStringList fields = LineOf(row).split(u'|');
            const QString lat = fields.value(0), lon = fields.value(1), name = fields.value(2);
            // Stays true when the user declines to replace a favourite, so that row is left alone
            // and the next one follows.
            bool ok = true;
            if (services_.Navigator->Nav4_FAV_Exists(name)) {
                const QString question =
                    Text2MyDrive(
                        GetText(QStringLiteral("Questions"), QStringLiteral("Q10"),
                                QStringLiteral("This file name already exists on your TomTom.\r\nDo you "
                                               "want to replace the file?"))) +
                    QStringLiteral("\r\n\r\n") + name;
                if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
                    // Remembered so that a failed upload does not lose the
                    // account's favourite.
                    const QString old = FavPanelCloudLine(services_, name);
                    ok = services_.Navigator->Nav4_FAV_Delete(name);
                    if (ok) {
                        ok = services_.Navigator->Nav4_FAV_Upload(name, lat, lon, false);
                        if (!ok && !old.isEmpty()) {
                            // Lines from the account have latitude and longitude as their first
                            // two fields, so they can be uploaded again without conversion.
                            const QStringList was = old.split(u'|');
                            services_.Navigator->Nav4_FAV_Upload(name, was.value(0), was.value(1), false);
                        }
                    }
                }
            } else {
                ok = services_.Navigator->Nav4_FAV_Upload(name, lat, lon, false);
            }
            if (!ok) {
                failed = true;
                Inform(
                    QStringLiteral("M26"),
                    QStringLiteral("An error occurred copying the file to your TomTom!\r\nThe file could not "
                                   "be copied to your TomTom."),
                    true);
                // The first failure ends the copy. Favourites already uploaded stay on the
                // account.
                break;
            }
            window.SetBusyProgress(++position, int(rows.size()));
        }
    }
    if (!failed)
        Inform(QStringLiteral("M25"), QStringLiteral("The file has been copied to your TomTom!"), true);
    window.EnableEnvironment(true, false);
    window.ShowHourglass(false);
    window.ShowBusyMsg(false);
}

// Adds each selected point of the current document to the favourites. The selection is read from
// the state's list and the data from the form's lists, matched by row number, so rows beyond the
// form's list are skipped.
void FavouritesPanel::ButtonAddFavClick()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const bool sync = SyncOn();
    for (int i = 0; i < state_.ListView1.Count(); ++i) {
        if (!state_.ListView1.Items(i).Selected || i >= form->ListView1.Count())
            continue;
        const QString line = form->ListView1.Items(i).Caption;
        const QString note =
            i < form->ListViewNotes.Count() ? form->ListViewNotes.Items(i).Caption : QString();
        const QString name = store_.Add2FavFile(line, note);
        // An empty name means that nothing was added, because the same favourite was already there
        // or the file could not be written. The account then gets nothing either.
        if (!name.isEmpty() && sync) {
            const QStringList fields = line.split(u'|');
            // The upload uses the name the store settled on, which can differ from the point's
            // own, so file and account agree.
            services_.Navigator->Nav4_FAV_Upload(name, TomTom2Google(fields.value(1)),
                                                 TomTom2Google(fields.value(0)), false);
        }
    }
    // The set is loaded once after the loop and not per point. The list is rebuilt first, then the
    // pages get the result.
    store_.FavorietenBestand();
    store_.FavorietenOpnieuwInlezen();
    store_.SelNewFavs();
}

void FavouritesPanel::M_Waypoint_AddToFavoritesClick()
{
    if (state_.ListView1.SelCount() != 1)
        return;
    // With synchronisation on the point goes into the favourites file and the account. Otherwise
    // it goes straight to the device and the local files are not changed.
    if (SyncOn()) {
        ButtonAddFavClick();
        return;
    }
    const QString token = services_.Navigator->ZoekTomTom(true, true, false, false, true);
    if (token.isEmpty())
        return;
    const int row = state_.ListView1.ItemIndex();
    TFormMaps *form = state_.CurrentFormMaps;
    const QString line =
        form && row < form->ListView1.Count() ? form->ListView1.Items(row).Caption : QString();
    ServicesMainWindow &window = *services_.MainWindow;
    if (DeviceKindOf(token) == DeviceKind::Network) {
        window.ShowHourglass(true);
        window.EnableEnvironment(false, false);
        // The device takes the document's point line as it stands, with longitude first, so
        // nothing is converted here.
        device_.Add2TTFavNAV3(line);
        window.EnableEnvironment(true, false);
        window.ShowHourglass(false);
    } else if (IsCloudAccountDevice(token)) {
        window.ShowHourglass(true);
        window.EnableEnvironment(false, false);
        const QStringList fields = line.split(u'|');
        QString name = fields.value(2);
        if (NumberingApplies()) {
            // The number in front of the name is cut at the first blank: "12 Depot" becomes
            // "Depot". A name without a blank stays whole.
            const qsizetype blank = name.indexOf(u' ');
            if (blank >= 0)
                name = name.mid(blank + 1);
        }
        services_.Navigator->Nav4_FAV_Upload(name, TomTom2Google(fields.value(1)),
                                             TomTom2Google(fields.value(0)), false);
        window.EnableEnvironment(true, false);
        window.ShowHourglass(false);
    } else if (CheckInternetConnection()) {
        // For the remaining devices the map page is asked to do the transfer. It is told the row
        // in the document, such as "add2ttfav_4", not the point itself.
        SendToPage(QStringLiteral("add2ttfav_") + QString::number(row));
    }
}
