// The close of the main window (ShutDown.h).

#include "ShutDown.h"

#include "document/DocumentTabs.h"
#include "document/OpenDocumentsBackup.h"

#include "BackupCheck.h"
#include "FormVexaState.h"
#include "PageResources.h"
#include "Services.h"

#include "AppGlobals.h"
#include "MyProxy.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "UpdateDownload.h"
#include "WindowPlacement.h"

#include <QFileInfo>

namespace {

// Deletes a file of the data folder; a missing one or an error is ignored.
void DeleteDataFile(const QString &name)
{
    if (!PadDocCaption.isEmpty())
        DeleteFileIfExists(PadDocCaption + name);
}

// A document of a tab holds changes that are not saved.
bool AnyDocumentModified(const FormVexaState &state)
{
    for (const TTabSheet &sheet : state.PageControl1.Pages) {
        const int n = sheet.Tag;
        if (n >= 0 && n < state.PerTab.length() && state.PerTab[n].myDataGewijzigd == 1)
            return true;
    }
    return false;
}

// A termination signal ends the program with changes unsaved: they stay in
// the backup of the open documents, as after a crash.
bool KeepBackupAtProgramEnd(const FormVexaState &state)
{
    return ProgramEndRequested() && AnyDocumentModified(state);
}

// A name relative to the data folder that stays inside it.
bool InsideDataFolder(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(u'/') && !name.contains(QLatin1String(".."));
}

} // namespace

bool FormCloseQuery(FormVexaState &state, Services &services)
{
    if (state.CloseAndReset == 1)
        return true;
    ServicesMainWindow &window = *services.MainWindow;

    if (TFormMaps *form = state.CurrentFormMaps) {
        if (form->SpeedButton2.Tag == 1)
            services.RouteFiles->M_File_MaximizeClick(nullptr);
        services.MapPage->SaveMapLocation();
    }

    // A termination signal (the session ends, a kill): nobody is there to
    // answer a question, and no update download starts. Changes not saved
    // go into the backup of the open documents, which the close keeps, so
    // the next start offers them again.
    if (ProgramEndRequested()) {
        if (AnyDocumentModified(state))
            CollectDataFromCurrentSituation(state, services);
        if (!IsActiveInWine())
            SaveMyMonitor();
        return true;
    }

    // A round trip being set up is abandoned: its document closes; the
    // document's own close ends the round trip, shows the other tabs and
    // their close glyphs again, enables the window and asks about the points
    // placed for it. Cancel there keeps the program running.
    if (state.CreatingTouristicRoute == 1 && state.CurrentFormMaps) {
        if (!window.CloseDocument(state.CurrentFormMaps))
            return false;
        state.CreatingTouristicRoute = 0;
    }

    PrepareProcessMessages(true);
    const QList<TTabSheet> sheets = state.PageControl1.Pages;
    for (const TTabSheet &sheet : sheets) {
        const int n = sheet.Tag;
        if (n >= state.PerTab.length() || state.PerTab[n].myDataGewijzigd != 1)
            continue;
        window.ShowTab(n);
        if (sheet.Form)
            state.CurrentFormMaps = sheet.Form;
        if (services.RouteFiles->SaveCurrentFile(state.CurrentFormMaps) == 2) {
            PrepareProcessMessages(false);
            return false;
        }
    }

    if (!IsActiveInWine())
        SaveMyMonitor();

    if (CurrentUpdateDownload().DoUpdate() == UpdateState::InstallRequested) {
        // The update downloads while the program goes on; its timer closes
        // the window again once the installer runs. Should the download be
        // cancelled, the program keeps working, so the timers run again.
        PrepareProcessMessages(false);
        window.SetTimerEnabled(QStringLiteral("TimerDoUpdateNow"), true);
        return false;
    }
    return true;
}

void FormClose(FormVexaState &state, Services &services, int listSplitH, int listSplitV)
{
    NavigateSoundOnOff(1);
    RemovePrivateRunFolder();
    services.Navigator->FreeUsbWatcher();
    services.POIs->ReleaseAudio();
    if (!ProxyServer.isEmpty()) {
        ProxyServer.clear();
        SetProxy(QString());
    }

    for (const TTabSheet &sheet : state.PageControl1.Pages) {
        for (const QString &file : TabTemporaryFiles(sheet.Tag))
            DeleteDataFile(file);
    }
    DeleteDataFile(QStringLiteral("PrintInfo.html"));
    services.Planning->RemoveTIMFiles();
    if (!PadDocCaption.isEmpty()) {
        KillDir(PadDocCaption + QStringLiteral("Tip/"));
        KillDir(PadDocCaption + QStringLiteral("WPD/"));
    }
    for (const QString &mail : {state.MailBestand1, state.MailBestand2, state.MailBestand3}) {
        if (!mail.isEmpty() && QFileInfo(mail).isFile())
            DeleteFileIfExists(mail);
    }
    if (RemovableDevice == 0) {
        for (const QString &name : FilesToDelete) {
            if (InsideDataFolder(name))
                DeleteDataFile(name);
        }
    }
    for (int n = 100; n >= 1; --n) {
        const QString number = QString::number(n);
        DeleteDataFile(QStringLiteral("Vexa_") + number + QStringLiteral(".html"));
        DeleteDataFile(QStringLiteral("data_") + number + QStringLiteral(".txt"));
        DeleteDataFile(QStringLiteral("optlang_") + number + QStringLiteral(".txt"));
        DeleteDataFile(QStringLiteral("PoiImage_") + number + QStringLiteral(".bmp"));
    }
    DeleteDataFile(QStringLiteral("description.html"));
    DeleteDataFile(QStringLiteral("noserverfound.html"));
    // A normal close leaves no backup of the open documents behind, so the
    // next start does not offer to reopen them; one the start-up check still
    // offers stays for the next start.
    if (!KeepBackupAtProgramEnd(state) && !BackupHeldForStartUpCheck(*services.MainWindow))
        DeleteBackupFiles();
    DeleteDataFile(QStringLiteral("VideoIndex.vxa"));

    if (state.lblDragDrop.Tag == 1)
        services.Library->CloseFormDragDrop();

    const QString main = QStringLiteral("Main");
    WriteMyProfileString(main, QStringLiteral("ListSplitH"), QString::number(listSplitH));
    WriteMyProfileString(main, QStringLiteral("ListSplitV"), QString::number(listSplitV));
    WriteMyProfileString(main, QStringLiteral("WindowLeft"), QString::number(state.myStateL));
    WriteMyProfileString(main, QStringLiteral("WindowTop"), QString::number(state.myStateT));
    WriteMyProfileString(main, QStringLiteral("WindowWidth"), QString::number(state.myStateW));
    WriteMyProfileString(main, QStringLiteral("WindowHeight"), QString::number(state.myStateH));
    WriteMyProfileString(main, QStringLiteral("WindowState"), QString::number(state.myState));
}
