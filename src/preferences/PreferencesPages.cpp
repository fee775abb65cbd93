#include "PreferencesPages.h"

#include "MapAndDeviceLists.h"
#include "ui/FormOptions.h"
#include "ui/MapDialogs.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"

void PreferencesPages::LoadMapList()
{
    const MapListFile list = ReadMapList(PadDocCaption + QLatin1String(kMapListFile));
    mapLines_ = list.lines;
    if (!list.found)
        myMessageBox(GetText(QStringLiteral("FormOptions"), QStringLiteral("NoMapList"),
                             QStringLiteral("The list of maps (%s) could not be read; the map stays as it is."))
                         .replace(QStringLiteral("%s"), QLatin1String(kMapListFile)),
                     MsgBox::Ok | MsgBox::IconWarning);
}

void PreferencesPages::ShowGarminLimits(TFormOptions &options)
{
    TFormGarminWaypoints dialog(options, &options);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
