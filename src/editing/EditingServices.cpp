#include "EditingServices.h"

#include "DocumentRows.h"
#include "PointLine.h"
#include "UndoRedo.h"

#include "WaypointListServices.h"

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
