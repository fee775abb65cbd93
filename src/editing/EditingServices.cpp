#include "EditingServices.h"

#include "DocumentRows.h"
#include "FormRename.h"
#include "FormVexaState.h"
#include "PoiIcon.h"
#include "PointList.h"
#include "PointLine.h"
#include "UndoRedo.h"

#include "Dialogs.h"
#include "WaypointListServices.h"

#include <QLabel>
#include <QLineEdit>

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

void EditingServices::MaakUndoPunt(int action)
{
    ::MaakUndoPunt(state_, services_, action);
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
    const bool checked = sender && sender->property("checked").toBool();
    const bool now = ToggleSimpleTabs(checked);
    if (sender)
        sender->setProperty("checked", now);
}

void EditingServices::M_Waypoint_ImageClick(QObject *sender)
{
    ::M_Waypoint_ImageClick(state_, services_,
                            sender && sender->objectName() == QLatin1String("M_Waypoint_Image"));
}
