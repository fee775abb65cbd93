/*
 * Backs the Preferences dialog's pages with real data and actions: the map lines, the
 * waypoint-limits dialog and the Google Earth repair. LoadMapList keeps its lines in memory, so it
 * has to run before MapLines has anything to give.
 */
#include "PreferencesPages.h"

#include "MapAndDeviceLists.h"
#include "ui/FormOptions.h"
#include "ui/MapDialogs.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "OsWrappers.h"
#include "Services.h"

PreferencesPages::PreferencesPages(const QString &program) : fileTypes_(program.isEmpty() ? ExeName() : program)
{
}

void PreferencesPages::LoadMapList()
{
    // The lines are taken over whether or not the file was found, so a failed reload also replaces
    // the list read earlier.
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

void PreferencesPages::RepairGoogleEarth(Services &services)
{
    // With RemovableDevice at 1 the search is skipped. An empty path, from this or from a search
    // without result, also skips the registry write and ends in M32.
    const QString earth = RemovableDevice == 1 ? QString() : services.MainWindow->WaarIsGE(true);
    const bool repaired = !earth.isEmpty() && WriteRegistryGoogle(earth);
    if (repaired)
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M33"),
                             QStringLiteral("Repairing the Google Earth installation has been finished succesfully!")),
                     MsgBox::Ok | MsgBox::IconInformation);
    else
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M32"),
                             QStringLiteral("Repairing the Google Earth installation could not be finished!")),
                     MsgBox::Ok | MsgBox::IconInformation);
}
