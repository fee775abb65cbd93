/*
 * Connects the ServicesEditing interface to the free functions that edit the waypoint list. Many
 * members only add the stored state and, where the function wants them, the services, and pass the
 * call on. Others do a little work first: they turn the sending object into a flag, test whether a
 * command may run, or build a dialog on the stack, fill it and run it through CurrentDialogSeam().
 * The sender of a menu handler may be null; where it is used it is tested first, and several
 * handlers ignore it.
 */
#include "EditingServices.h"

#include "AddFromFile.h"
#include "AddManually.h"
#include "DocumentRows.h"
#include "EarthCapture.h"
#include "FormEditWayPoint.h"
#include "FormPointCount.h"
#include "FormRename.h"
#include "FormVexaState.h"
#include "MainWindowFields.h"
#include "PoiIcon.h"
#include "PointClipboard.h"
#include "PointFromPhoto.h"
#include "PointLine.h"
#include "PointList.h"
#include "Services.h"
#include "UndoRedo.h"
#include "WaypointCommands.h"

#include "Dialogs.h"
#include "WaypointListServices.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

// The leading :: is needed in these forwarders: inside the class the bare name finds the member
// and hides the free function, so a call with state_ in front would not compile.
void EditingServices::AddThisItem(int position, const QString &displayName, const QString &pointLine,
                                  bool select)
{
    ::AddThisItem(state_, position, displayName, pointLine, select);
}

void EditingServices::RemoveThisItem(int position)
{
    ::RemoveThisItem(state_, position);
}

bool EditingServices::IsFileOfPOI(const QString &extension)
{
    // Here the free function takes the same single argument as the member, so without the :: this
    // would compile and call itself without end.
    return ::IsFileOfPOI(extension);
}

void EditingServices::DoAutoNumbering(bool forced, bool fileIsOpening)
{
    ::DoAutoNumbering(state_, services_, forced, fileIsOpening);
}

void EditingServices::AutoNumberingToAll()
{
    ::AutoNumberingToAll(state_, services_);
}

bool EditingServices::MaakUndoPunt(int action)
{
    // The result has to reach the caller: on false the coordinate editor leaves its point line
    // unchanged and closes without OK.
    return ::MaakUndoPunt(state_, services_, action);
}

void EditingServices::DoUndo()
{
    ::DoUndo(state_, services_);
}

void EditingServices::DoRedo()
{
    ::DoRedo(state_, services_);
}

QString EditingServices::NaamWijzigen(int row, const QString &name, int autoNum)
{
    return ::NaamWijzigen(state_, row, name, autoNum);
}

void EditingServices::ShowRenameDialog(const QString &label, const QString &name, const QString &phone,
                                       bool phoneRow)
{
    TFormRename dialog(state_.lblRename);
    dialog.Label2->setText(label);
    dialog.Edit1->setText(name);
    dialog.Edit2->setText(phone);
    if (!phoneRow)
        dialog.HidePhoneRow();
    // Label and texts are set before this call, which returns only when the dialog closes; its
    // result is not passed on.
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void EditingServices::ListView1SelectItem(int row, bool selected)
{
    ::ListView1SelectItem(state_, services_, row, selected);
}

void EditingServices::Knoppen_Weergeven(int pointIndex)
{
    ::Knoppen_Weergeven(state_, services_, pointIndex);
}

void EditingServices::TimerSelectTimer()
{
    ::TimerSelectTimer(state_, services_);
}

void EditingServices::MM_SimpleTabsClick(QObject *sender)
{
    // The sender's mark goes in as the wish, a null sender counting as unchecked; what
    // ToggleSimpleTabs returns is written back, so the mark follows the outcome.
    const bool checked = sender && sender->property("checked").toBool();
    const bool now = ToggleSimpleTabs(checked);
    if (sender)
        sender->setProperty("checked", now);
}

// Passes true only when the item M_Waypoint_Image itself sent the call; another sender or none
// gives false.
void EditingServices::M_Waypoint_ImageClick(QObject *sender)
{
    ::M_Waypoint_ImageClick(state_, services_,
                            sender && sender->objectName() == QLatin1String("M_Waypoint_Image"));
}

// The housekeeping timer empties the list of a touristic route without a
// snapshot; every other caller takes one.
void EditingServices::M_Waypoint_RemoveClick(QObject *sender)
{
    ::RemoveSelectedPoints(state_, services_, sender && sender->objectName() == QLatin1String("Timer1"));
}

// Moving up and down share one function; the last argument is false for up and true for down.
void EditingServices::M_Waypoint_MoveupClick(QObject *)
{
    ::MoveSelectedPoints(state_, services_, false);
}

void EditingServices::M_Waypoint_MovedownClick(QObject *)
{
    ::MoveSelectedPoints(state_, services_, true);
}

void EditingServices::M_Waypoint_ClosePopUpClick(QObject *)
{
    ::ClosePopUp(state_, services_);
}

void EditingServices::M_Waypoint_FirstClick(QObject *)
{
    ::MakeFirstPoint(state_, services_);
}

void EditingServices::M_Waypoint_TurnClick(QObject *)
{
    ::ReverseRoute(state_, services_);
}

void EditingServices::M_Waypoint_SelectallClick(QObject *)
{
    ::SelectAllPoints(state_, services_);
}

void EditingServices::M_Waypoint_SoundClick(QObject *)
{
    // Both tests stand before PrepareSounds, so nothing is prepared without a current document or
    // an available sound window.
    if (!state_.CurrentFormMaps || !services_.POIs->SoundWindowAvailable())
        return;
    ::PrepareSounds(state_);
    services_.POIs->ShowFormSounds();
}

void EditingServices::ToggleLegFlag(int kind)
{
    ::ToggleLegFlag(state_, services_, kind);
}

void EditingServices::M_Waypoint_EditClick(QObject *)
{
    // The editor works on a single point, so nothing opens unless exactly one row is selected and
    // the menu item is enabled.
    if (!state_.CurrentFormMaps || state_.ListView1.SelCount() != 1 || !state_.M_Waypoint_Edit.Enabled)
        return;
    TFormEditWayPoint dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void EditingServices::M_Waypoint_SearchInListClick(QObject *)
{
    ::ToggleSearchBox(state_, services_);
}

void EditingServices::SortPOIs()
{
    ::SortPOIs(state_, services_);
}

void EditingServices::ShowFormMaxWaypoints()
{
    TFormMaxWaypoints dialog(state_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void EditingServices::ShowFormReduceWaypoints()
{
    TFormReduceWaypoints dialog(state_);
    const int rows = state_.ListView1.Count();
    // The maximum is set before the value because a spin box clamps its value to its range:
    // against an old maximum of 100, setValue(250) would end at 100. std::max keeps the maximum
    // from dropping below the minimum when the list is short or empty.
    dialog.UpDown1->setMaximum(std::max(rows, dialog.UpDown1->minimum()));
    dialog.UpDown1->setValue(rows);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

// The Waypoint menu's clipboard items give their keys to a text box while it
// edits, and take them back afterwards.
void EditingServices::SetClipBoardMode(int mode)
{
    state_.ClipBoardMode = mode;
    const struct
    {
        const char *item;
        QKeyCombination keys;
    } items[] = {{"M_Waypoint_Undo", Qt::CTRL | Qt::Key_Z},
                 {"M_Waypoint_Redo", Qt::CTRL | Qt::Key_Y},
                 {"M_Waypoint_Cut", Qt::CTRL | Qt::Key_X},
                 {"M_Waypoint_Copy", Qt::CTRL | Qt::Key_C},
                 {"M_Waypoint_Paste", Qt::CTRL | Qt::Key_V}};
    for (const auto &i : items) {
        // Any non-zero mode gives the item an empty key sequence, mode 0 the keys from the table.
        // An item that the main window does not have is skipped.
        if (QObject *item = services_.MainWindow->Component(QLatin1String(i.item)))
            item->setProperty("shortcut", mode != 0 ? QKeySequence() : QKeySequence(i.keys));
    }
}

void EditingServices::M_Waypoint_CutClick(QObject *)
{
    ::CutPoints(state_, services_);
}

void EditingServices::M_Waypoint_CopyClick(QObject *)
{
    ::CopyPoints(state_, services_);
}

void EditingServices::M_Waypoint_PasteClick(QObject *)
{
    ::PastePoints(state_, services_);
}

void EditingServices::M_Waypoint_Add_FromFileClick(QObject *)
{
    ::AddPointsFromFile(state_, services_);
}

void EditingServices::M_Waypoint_Add_FromPictureClick(QObject *)
{
    ::AddPointFromPhoto(state_, services_);
}

void EditingServices::M_Waypoint_Add_ManuallyClick(QObject *sender)
{
    // Run by the file opening (no sender, or the main window) the dialog
    // starts with the text of the file.
    const bool fromFile = !sender || sender == services_.MainWindow->Component(QStringLiteral("FormVexa"));
    ::AddManually(state_, services_, fromFile);
}

void EditingServices::LeesDezeIn()
{
    ::LeesDezeIn(state_, services_);
}
