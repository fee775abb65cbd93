#include "Housekeeping.h"

#include "OverlayMenus.h"
#include "PointList.h"

#include "BackupCheck.h"
#include "DataFolder.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "ProgramStart.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "OsWrappers.h"
#include "PrivateProfile.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "StageLog.h"
#include "Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <exception>
#include <functional>
#include <utility>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kOptions = QStringLiteral("Options");

bool OptionsDone()
{
    return GetMyProfileInt(kMain, QStringLiteral("OptionsDone"), 0) == 1;
}

// An edit in progress leaves the document's lists unequal for a moment; the
// tick then does nothing at all.
bool ListsInStep(const TFormMaps &form)
{
    const int rows = form.ListView1.Count();
    return form.ListView2.Count() == rows && form.ListViewNotes.Count() == rows;
}

// Timer1 is stopped around the steps that open a file or download, whose
// nested message pumps would otherwise run further ticks; it runs again on
// every way out.
class Timer1Pause
{
public:
    explicit Timer1Pause(HousekeepingView &view) : view_(view) { view_.setTimer1Enabled(false); }
    ~Timer1Pause() { view_.setTimer1Enabled(true); }
    Timer1Pause(const Timer1Pause &) = delete;
    Timer1Pause &operator=(const Timer1Pause &) = delete;

private:
    HousekeepingView &view_;
};

void MarkModified(FormVexaState &F, const TFormMaps &form, bool modified)
{
    const quint8 flag = modified ? 1 : 0;
    if (form.Tag > 0 && form.Tag < F.PerTab.length())
        F.PerTab[form.Tag].myDataGewijzigd = flag;
    F.DataGewijzigd = flag;
}

void MarkUnmodified(FormVexaState &F, const TFormMaps &form)
{
    MarkModified(F, form, false);
}

// --- The set-up of a touristic round trip. True when the tick ends.
bool TouristicRoundTrip(FormVexaState &F, Services &S, HousekeepingView &V, TFormMaps &form)
{
    const int needed = V.RoundTripChosen() ? 1 : 2;
    const int points = F.ListView1.Count();
    if (points == 1 && needed == 2 && !V.EndLocationPanelShown()) {
        MarkUnmodified(F, form);
        V.ShowEndLocationPanel();
    }
    if (points < needed)
        return false;

    F.CreatingTouristicRoute = 0;
    F.lblAbort.Tag = 1;
    V.SetPageField(&form, QStringLiteral("busyTouristicRoutes"), QString());
    V.CloseTouristicSetUp();
    V.ShowHiddenBrowsers(true);
    S.Planning->ShowFormTouristicRoutes(needed == 1);
    V.ShowHiddenBrowsers(false);

    switch (F.lblAbort.Tag) {
    case 0:
        S.MainWindow->ExpandWaypoints(F.selectedRoute, F.RememMaxAantalW);
        break;
    case 2: {
        for (int i = 0; i < F.ListView1.Count(); ++i)
            F.ListView1.Items(i).Selected = true;
        const quint8 confirm = F.ConfirmDelete;
        F.ConfirmDelete = 0;
        const auto restore = qScopeGuard([&F, confirm] { F.ConfirmDelete = confirm; });
        // The housekeeping timer is the caller: no snapshot of the list it empties.
        S.Editing->M_Waypoint_RemoveClick(V.component(QStringLiteral("Timer1")));
        V.SetPageField(&form, QStringLiteral("busyTouristicRoutes"), QStringLiteral("1"));
        V.RestartTouristicSetUp();
        F.CreatingTouristicRoute = 1;
        return true;
    }
    default:
        break;
    }
    // The tool has ended, accepted or not: the other tabs come back.
    for (const TTabSheet &sheet : F.PageControl1.Pages)
        S.MainWindow->SetTabVisible(sheet.Tag, true);
    if (F.PageControl1.OwnerDraw) {
        for (int tab : F.MyCloseButtons) {
            if (tab >= 0 && tab != form.Tag)
                S.MainWindow->SetCloseGlyphVisible(tab, true);
        }
    }
    S.MainWindow->EnableEnvironment(true, false);
    if (F.lblAbort.Tag == 1) {
        // The tab goes; the points placed for the tool are asked about like
        // any change (Cancel there keeps the tab as an ordinary document).
        MarkModified(F, form, form.ListView1.Count() > 0);
        S.MainWindow->CloseDocument(&form);
    }
    return false;
}

// --- The search panel of the document.
void SearchPanelStep(Services &S, HousekeepingView &V, TFormMaps &form)
{
    if (V.SearchPanelVisible()) {
        if (V.SearchComboDroppedDown())
            form.SearchCombo.Tag = 1;
        const bool away = !V.PointerInside(QStringLiteral("SearchPanel")) || !V.IsForeground();
        if (away && form.SearchCombo.Tag != 1) {
            V.HideSearchPanel();
            form.SearchPanel.Visible = false;
            S.MainWindow->FocusPointList();
        }
        return;
    }
    form.SearchCombo.Tag = 0;
    if (form.SearchPanel.Tag == 1 || V.ControlDown(QStringLiteral("SpeedButton23"))) {
        if (!V.PointerInside(QStringLiteral("SpeedButtonSearch")) || !V.IsForeground())
            form.SearchPanel.Tag = 0;
    }
}

// --- The list panel keeps a usable size.
void RepairLayout(HousekeepingView &V)
{
    const ListLayout before = V.Layout();
    ListLayout L = before;
    constexpr int kListWidth = 263, kLocationsHeight = 363, kFavouritesHeight = 170, kTallEnough = 540;
    if (L.listWidth < kListWidth) {
        L.listWidth = kListWidth;
        L.splitter1Left = kListWidth;
    }
    if (L.locationsHeight < kLocationsHeight && L.clientHeight > kTallEnough) {
        L.locationsHeight = kLocationsHeight;
        L.splitter2Top = kLocationsHeight;
    }
    if (L.favouritesVisible && L.favouritesHeight < kFavouritesHeight && L.clientHeight > kTallEnough) {
        L.locationsHeight = L.clientHeight - kFavouritesHeight;
        L.splitter2Top = L.locationsHeight;
    }
    if (L.splitter1Left < 10) {
        L.listWidth = kListWidth;
        L.splitter1Left = kListWidth;
    }
    if (L.favouritesVisible && L.splitter2Top < 10) {
        L.locationsHeight = L.clientHeight - kFavouritesHeight;
        L.splitter2Top = kLocationsHeight;
    }
    if (!(L == before))
        V.SetLayout(L);
}

// --- A command-line switch, only once the Preferences were confirmed on an
// earlier run. True when it ran.
bool RunStartSwitch(Services &S, HousekeepingView &V, CommandLineSwitch which)
{
    if (!OptionsDone())
        return false;
    switch (which) {
    case CommandLineSwitch::Library:
        S.RouteFiles->M_File_LibraryClick(V.component(QStringLiteral("M_File_Library")));
        return true;
    case CommandLineSwitch::Tim:
        V.M_Extra_TIMClick(V.component(QStringLiteral("M_Extra_TIM")));
        return true;
    case CommandLineSwitch::Pois:
        S.Devices->M_TomTom_POI_InstallClick(V.component(QStringLiteral("M_TomTom_POI_Install")));
        return true;
    default:
        return false;
    }
}

// --- The "what is new" question after a version change.
void WhatIsNew(FormVexaState &F, Services &S)
{
    if (F.NieuweVersie.Tag != 0)
        return;
    F.NieuweVersie.Tag = 1;
    if (GetMyProfileInt(QStringLiteral("CheckUpdate"), QStringLiteral("NewVersion"), 0) != 1)
        return;
    F.GeenTimer1 = 1;
    const auto ticksAgain = qScopeGuard([&F] { F.GeenTimer1 = 0; });
    MaakExtraLinks();
    // Written before the question, so that neither answer brings it back.
    WriteMyProfileString(QStringLiteral("CheckUpdate"), QStringLiteral("NewVersion"), QStringLiteral("0"));
    const int answer =
        myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q16"),
                             QStringLiteral("Do you want to see what is new in this version?")),
                     MsgBox::YesNo | MsgBox::IconQuestion);
    if (answer != MsgBox::IdYes)
        return;
    const bool beta =
        F.VersionHtmlFile == u"beta/version0beta.html" || F.VersionHtmlFile == u"beta/version0_x64beta.html";
    S.MainWindow->OpenWebAddress(F.lblInternetPagina.Caption + (beta ? QStringLiteral("beta/betaversion.html")
                                                                     : QStringLiteral("history.html")));
}

// --- The data server's tips and overlays, after the window.

// Nothing else is under way: the window shows, no question is open, nothing
// waits in a nested loop (the restore of the backup, a command), the
// post-start check ran, and the start-up check for a backup of the open
// documents is over (the question answered and the documents reopened, or no
// question) or was put off, or no document is open.
bool StartDownloadsMayRun(const FormVexaState &F, Services &S)
{
    return F.StartDownloadsDue == 1 && F.ModalWindowActive == 0 && F.GoogleGecontroleerd == 1 &&
           !S.MainWindow->TimerEnabled(QStringLiteral("Timer2")) &&
           QThread::currentThread()->loopLevel() <= 1 &&
           (BackupCheckState(*S.MainWindow) == BackupCheck::Over ||
            BackupCheckState(*S.MainWindow) == BackupCheck::PutOff || F.PageControl1.Pages.isEmpty());
}

// --- The routes of a GPX file joined into one new document.
// False when the tick ends.
bool OneRouteFromAll(FormVexaState &F, Services &S, HousekeepingView &V)
{
    if (F.CreateOneRTE != 1)
        return true;
    F.CreateOneRTE = 0;
    const QString target =
        PadDocCaption + GetText(QStringLiteral("Strings"), QStringLiteral("S8"), QStringLiteral("New File")) +
        QStringLiteral(".gpx");
    if (!S.RouteFiles->ImportGPXHD(F.BestandAlsnogOpenen, target))
        return false;
    Timer1Pause pause(V);
    if (!S.RouteFiles->BestandOpenenInTab(target))
        return true;
    // Saving asks for a name; the document counts as modified.
    F.DataGewijzigd = 1;
    if (TFormMaps *form = F.CurrentFormMaps) {
        F.SetDocumentBaseName(*form, QString());
        if (form->Tag > 0 && form->Tag < F.PerTab.length())
            F.PerTab[form->Tag].myDataGewijzigd = 1;
    }
    return true;
}

// --- A file that the web page asked to open, handed over as its
// address in "VexaWeb3.get". Only http and https addresses are fetched, into
// the run's private folder, under a safe name with an ending the program
// opens, and opened at once; the hand-over file is deleted in every case.
// True when a document was opened.
bool DownloadHandOver(Services &S, HousekeepingView &V)
{
    const QString handOver = PadDocCaption + QStringLiteral("VexaWeb3.get");
    if (!QFileInfo::exists(handOver))
        return false;
    Timer1Pause pause(V);
    QByteArray bytes;
    const platform::ReadResult read = platform::ReadWholeFile(handOver, &bytes);
    QFile::remove(handOver);
    if (read != platform::ReadResult::Read)
        return false;
    QString text;
    if (!DecodeUtf8Strictly(bytes, &text))
        text = AnsiToString(bytes);
    const QString address = text.section(u'\n', 0, 0).trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    const QString name = MakeValidFileName(url.fileName(QUrl::FullyDecoded));
    if (name.isEmpty() || name == u"." || name == u".." || !S.RouteFiles->GeldigBestandsType(name))
        return false;
    const QString folder = PrivateRunFolder();
    if (folder.isEmpty())
        return false;
    const QString local = folder + name;
    try {
        if (!TFormOptionsBase::GetInetFile(url.toString(QUrl::FullyEncoded), local, true, RouteFileLimit))
            return false;
    } catch (const std::exception &) {
        // A file that cannot be written leaves nothing to open.
        return false;
    }
    return S.RouteFiles->BestandOpenenInTab(local);
}

// --- The limits of a Garmin navigator, each warned about once.
QString Limited(QString text, int limit)
{
    const qsizetype at = text.indexOf(QLatin1String("XXX"));
    if (at >= 0)
        text.replace(at, 3, QString::number(limit));
    return text;
}

void WarnOrSplit(FormVexaState &F, Services &S, HousekeepingView &V, int mode, const QString &message,
                 const QString &question)
{
    if (mode == 2) {
        myMessageBox(message, MsgBox::IconInformation);
        return;
    }
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconWarning) != MsgBox::IdYes)
        return;
    F.VraagOverslaan = 1;
    const auto reset = qScopeGuard([&F] { F.VraagOverslaan = 0; });
    S.RouteFiles->M_File_SplitClick(V.component(QStringLiteral("M_File")));
}

void GarminLimits(FormVexaState &F, Services &S, HousekeepingView &V, TFormMaps &form)
{
    // Only a route has via and shaping points; a POI list is no route.
    if (S.Navigator->CurrentGarminMode() != 1 || IsDocumentOfPOI(form))
        return;
    const int mode = GetMyProfileInt(kOptions, QStringLiteral("LargeFileGarmin"), 2);
    if (mode != 2 && mode != 3)
        return;
    const TListView &list = form.ListView1;
    const int rows = list.Count();
    const QString tooManyPoints = QStringLiteral("This route contains too many waypoints!____");
    const QString tooManyVia = QStringLiteral("This route contains too many Via Points (destinations)!____");
    const QString split = QStringLiteral("Do you want to split the route?");
    const QString reduce =
        QStringLiteral("If you want to use this route in your Garmin device, you must reduce the number of ");
    auto message = [](const char *key, const QString &text, int limit) {
        return Limited(GetText(QStringLiteral("Messages"), QLatin1String(key), text), limit);
    };
    auto question = [](const char *key, const QString &text, int limit) {
        return Limited(GetText(QStringLiteral("Questions"), QLatin1String(key), text), limit);
    };
    auto countCheck = [&](StateLabel &mark, int limit, int count, const QString &info, const QString &ask) {
        if (limit <= 0)
            return;
        if (count <= limit) {
            mark.Tag = 0;
            return;
        }
        if (mark.Tag != 0)
            return;
        mark.Tag = 1;
        WarnOrSplit(F, S, V, mode, Limited(info, limit), Limited(ask, limit));
    };

    int allLimit = GetMyProfileInt(kOptions, QStringLiteral("MaxWayPointsG"), 250);
    if (allLimit < 1)
        allLimit = 250;
    countCheck(form.WarningDoneAll1, allLimit, rows,
               message("M4__", tooManyPoints + reduce + QStringLiteral("waypoints to XXX."), allLimit),
               question("Q5", tooManyPoints + split, allLimit));
    const int allLimit2 = GetMyProfileInt(kOptions, QStringLiteral("GarminMaxWaypointsItemsIndex_All"), 1000);
    countCheck(form.WarningDoneAll2, allLimit2, rows,
               message("M4__", tooManyPoints + reduce + QStringLiteral("waypoints to XXX"), allLimit2),
               question("Q5", tooManyPoints + split, allLimit2));
    const int viaLimit = GetMyProfileInt(kOptions, QStringLiteral("GarminMaxWaypointsItemsIndex_VP"), 29);
    if (viaLimit > 0) {
        int via = 0;
        for (int i = 0; i < rows; ++i)
            via += list.Items(i).ImageIndex == 2;
        countCheck(form.WarningDoneVP, viaLimit, via,
                   message("M4_", tooManyVia + reduce + QStringLiteral("Via Points to XXX."), viaLimit),
                   question("Q5_", tooManyVia + split, viaLimit));
    }

    const int shapingLimit = GetMyProfileInt(kOptions, QStringLiteral("GarminMaxWaypointsItemsIndex_SP"), 29);
    if (shapingLimit <= 0)
        return;
    StateLabel &mark = form.WarningDoneSP;
    if (mark.Tag > 0 && mark.Tag != rows)
        mark.Tag = 0;
    if (mark.Tag != 0)
        return;
    int count = 0, noted = -1;
    for (int i = 0; i < rows; ++i) {
        const int icon = list.Items(i).ImageIndex;
        if (icon == 0)
            ++count;
        if (count > shapingLimit) {
            noted = i;
            mark.Tag = rows;
            break;
        }
        if (icon == 2)
            count = 0;
    }
    if (noted < 0)
        return;
    int named = rows - 1;
    for (int i = noted; i < rows; ++i) {
        if (list.Items(i).ImageIndex == 2) {
            named = i;
            break;
        }
    }
    const QString name = named < form.ListView2.Count() ? form.ListView2.Items(named).Caption : QString();
    const QString which = QString::number(named + 1) + QStringLiteral(" (") + name + QStringLiteral(") ");
    const QString head = QStringLiteral(
        "This route contains too many Shaping Points between Via Point #YYY and the previous one!____");
    QString info =
        GetText(QStringLiteral("Messages"), QStringLiteral("M4___"),
                head + QStringLiteral("If you want to use this route in your Garmin device, you must "
                                      "reduce that number of Shaping Points to XXX."));
    QString ask = GetText(QStringLiteral("Questions"), QStringLiteral("Q5___"), head + split);
    info.replace(QLatin1String("YYY"), which);
    ask.replace(QLatin1String("YYY"), which);
    WarnOrSplit(F, S, V, mode, Limited(info, shapingLimit), Limited(ask, shapingLimit));
}

// --- Files kept across a reset come back into the data folder.
void ResetRestore(FormVexaState &F)
{
    if (F.RestoreAfterReset != 0)
        return;
    F.RestoreAfterReset = 1;
    QString data = PadDocCaption;
    if (data.endsWith(u'/'))
        data.chop(1);
    const QString kept = QFileInfo(data).absolutePath() + QStringLiteral("/VexaTmp/");
    const QFileInfo keptInfo(kept);
    if (!keptInfo.isDir() || keptInfo.isSymLink())
        return;
    const QFileInfoList files = QDir(kept).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        // Plain files only: a link could point anywhere.
        if (file.isSymLink() || !file.isFile())
            continue;
        const QString target = PadDocCaption + file.fileName();
        QByteArray bytes;
        if (platform::ReadWholeFile(file.absoluteFilePath(), &bytes) == platform::ReadResult::Read)
            platform::WriteFileAtomically(target, bytes);
    }
    for (const char *name : {"VexaNewSetup.exe", "CleanVexa.exe"})
        DeleteFileIfExists(PadDocCaption + QLatin1String(name));
    WriteMyProfileString(kMain, QStringLiteral("RemoveTmpFolder"), kept);
}

} // namespace

bool StartUpDocuments(FormVexaState &F, Services &S, HousekeepingView &V)
{
    if (F.BestandOpstartenTag != 0)
        return true;
    if (F.GeenTimer1 == 1 || FormBusyActive > 0)
        return false;
    if (const TFormMaps *form = F.CurrentFormMaps; form && !ListsInStep(*form))
        return false;
    // The command line's text, which waited for the window, is handled here
    // once: its switch runs, or its file opens before any file handed over.
    const QString commandLine = std::exchange(F.BestandOpstartenCaption, QString());
    const bool switchRan = RunStartSwitch(S, V, SwitchOf(commandLine));
    if (F.ModalWindowActive == 0 && (commandLine.isEmpty() || switchRan))
        OpenThisFile(F, S, V);
    if (!switchRan)
        OpenStartUpFile(F, S, V, commandLine);
    if (F.BestandOpstartenTag == 0) {
        F.BestandOpstartenTag = 1;
        if (OptionsDone()) {
            Timer1Pause pause(V);
            S.RouteFiles->M_File_NewClick(V.component(QStringLiteral("M_File_New")));
        }
        // A New of the user's own says again why it cannot open a tab.
        F.StartToldNoConnection = 0;
    }
    return true;
}

void HousekeepingTick(FormVexaState &F, Services &S, HousekeepingView &V)
{
    if (F.GeenTimer1 == 1 || FormBusyActive > 0)
        return;
    TFormMaps *form = F.CurrentFormMaps;
    // Lists out of step for longer than a tick (an edit that never ended)
    // keep the tick skipping; nothing is repaired behind the editor's back.
    if (form && !ListsInStep(*form))
        return;

    // The drag guard ends with the drag.
    if (S.MainWindow->TimerEnabled(QStringLiteral("TimerDragDrop")) && !V.ListDragging(1) &&
        !V.ListDragging(2))
        S.MainWindow->SetTimerEnabled(QStringLiteral("TimerDragDrop"), false);

    // A touristic round trip being set up.
    if (F.CreatingTouristicRoute == 1 && form) {
        if (TouristicRoundTrip(F, S, V, *form))
            return;
        form = F.CurrentFormMaps;
    }

    // The document's search panel.
    if (form && !S.Planning->FormSearchShown())
        SearchPanelStep(S, V, *form);

    // The end of an in-place edit (Escape): the caption goes back and the
    // Waypoint menu gets its shortcuts back.
    EndInPlaceEditOnTick(F, S, V.ListEditing());

    // Calculation switched off for this document: the page stops once.
    if (form && form->SpeedButton4.Tag == 0 && S.MapPage->SkipCalculation(form)) {
        form->SpeedButton4.Tag = 1;
        V.SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("stopcalculate"));
    }

    // The list panel's sizes.
    if (!V.Minimised())
        RepairLayout(V);

    // Save follows the modified flag.
    F.SpeedButton3.Enabled = F.DataGewijzigd == 1;
    F.M_File_Save.Enabled = F.DataGewijzigd == 1;

    // The window-state recorder.
    if (!S.MainWindow->TimerEnabled(QStringLiteral("TimerWindowState")))
        S.MainWindow->SetTimerEnabled(QStringLiteral("TimerWindowState"), true);

    // The deferred start-up, when its event found the window busy; a file
    // handed over while a modal window or an open held its pick-up back.
    if (F.BestandOpstartenTag == 0)
        StartUpDocuments(F, S, V);
    else if (F.ModalWindowActive == 0)
        OpenThisFile(F, S, V);

    // Messages to users; a new user sees none in the first run.
    if (!OptionsDone()) {
        F.NewMessageChecked = 1;
        F.lblNewMessage2NewUsers.Tag = 1;
    }
    if (F.lblNewMessage.Tag == 1) {
        F.lblNewMessage.Tag = 0;
        S.Online->IsNewMessageAvailable();
    }
    if (F.NewMessageChecked == 0) {
        F.NewMessageChecked = 1;
        if (S.Online->IsNewMessageAvailable()) {
            F.GeenTimer1 = 1;
            S.MainWindow->SetTimerTag(QStringLiteral("TimerCheckUpdate"), 1);
            const auto reset = qScopeGuard([&] {
                F.GeenTimer1 = 0;
                S.MainWindow->SetTimerTag(QStringLiteral("TimerCheckUpdate"), 0);
            });
            S.Online->DisplayMessage();
            return;
        }
    }

    // The start is over: the "what is new" question, and the second timer
    // started once.
    F.BusyOpeningApp = 0;
    WhatIsNew(F, S);
    if (F.GoogleGecontroleerd == 0) {
        F.GoogleGecontroleerd = 1;
        S.MainWindow->SetTimerEnabled(QStringLiteral("Timer2"), true);
    }
    if (StartDownloadsMayRun(F, S)) {
        Timer1Pause pause(V);
        StartDownloads(F, S);
        return;
    }
    form = F.CurrentFormMaps;

    // A clipboard file whose points the clipboard no longer holds.
    const bool clipboardHasPoints = V.ClipboardHasPoints();
    if (!clipboardHasPoints)
        DeleteFileIfExists(PadDocCaption + QStringLiteral("{CLP}TMP.VXA"));

    // Saving in ANSI applies to itineraries only.
    V.SetControlVisible(QStringLiteral("M_File_AlwaysAsANSI"), F.ActiveEnding().right(4).toLower() == u".itn");

    // The line renamed in place gets its new text.
    WriteBackRenameOnTick(F);

    // Search and paste.
    V.SetControlEnabled(QStringLiteral("SpeedButton23"), V.PageControl1Visible());
    const bool paste = form && form->lblPreview.Tag != 1 && form->lblReadOnly.Tag != 1 && clipboardHasPoints;
    V.SetControlEnabled(QStringLiteral("SpeedButton18"), paste);
    V.SetControlEnabled(QStringLiteral("M_Waypoint_Paste"), paste);

    // The routes of a GPX file joined into one, Reduce, and the retrieval
    // of data from Google Earth.
    if (!OneRouteFromAll(F, S, V))
        return;
    form = F.CurrentFormMaps;
    F.M_File_Reduce.Enabled = V.PageControl1Visible() && F.ListView1.Count() >= 3;
    if (V.ControlEnabled(QStringLiteral("M_Waypoint_Retrieve")))
        S.Editing->LeesDezeIn();

    // A file the page asked to open, the navigator's limits and the files
    // kept across a reset.
    // The document opened from the page has its limits checked on the next tick.
    if (DownloadHandOver(S, V))
        return;
    if (form && ListsInStep(*form))
        GarminLimits(F, S, V, *form);
    ResetRestore(F);
}

void StartDownloads(FormVexaState &F, Services &S)
{
    F.StartDownloadsDue = 0;
    {
        // The user waits for them under the busy sign, whose Cancel leaves
        // the archives not yet fetched for a later start; all of them
        // together last no longer than one archive may.
        const CommandWait wait("StartDownloads");
        const DownloadBatch batch(DownloadBounds(DownloadDeadline::Archive).deadlineMs);
        try {
            if (F.ServerAvailable == 1)
                S.Planning->DownloadOverlayFiles();
            S.Planning->DisplayOverlays();
        } catch (const std::exception &error) {
            qWarning("The overlays were left out: %s", error.what());
        }
    }
    StageLog(QStringLiteral("start downloads ended"));
    if (!WaitsEndForProgramEnd())
        RefreshMapsWithNewOptions(F, S);
}

// --- Timer2 --------------------------------------------------------------

namespace {

// The sample route of a first run, copied into the data folder; the file to
// open, empty when there is none.
QString SampleRoute(const QString &programFolder)
{
    const QString tmpl = programFolder + QStringLiteral("Somewhere on earth.itn");
    const QString target =
        PadDocCaption +
        GetText(QStringLiteral("Strings"), QStringLiteral("S10"), QStringLiteral("Somewhere on earth")) +
        QStringLiteral(".itn");
    QString value = platform::GetPrivateProfileString(QStringLiteral("routes"), TaalBestand, QString(),
                                                      programFolder + QStringLiteral("Somewhere.txt"), 260);
    // A value that would lead out of the program folder names no sample.
    const bool unsafe = value.contains(u'/') || value.contains(u'\\') || value.contains(QLatin1String(".."));
    auto copy = [&target](const QString &source) {
        QByteArray bytes;
        return platform::ReadWholeFile(source, &bytes) == platform::ReadResult::Read &&
               platform::WriteFileAtomically(target, bytes);
    };
    bool copied = true;
    if (!value.isEmpty()) {
        const QString localised = programFolder + value + QStringLiteral(".itn");
        copied = copy(!unsafe && QFileInfo(localised).isFile() ? localised : tmpl);
    } else if (!QFileInfo::exists(target)) {
        copied = copy(tmpl);
    }
    return copied ? target : tmpl;
}

} // namespace

void PostStartCheck(FormVexaState &F, Services &S, HousekeepingView &V)
{
    S.MainWindow->SetTimerEnabled(QStringLiteral("Timer2"), false);
    {
        F.CheckAfterStartUp = 1;
        const auto reset = qScopeGuard([&F] { F.CheckAfterStartUp = 0; });
        S.Navigator->DeviceAttached(QString(), QString());
    }
    auto deviceChosen = [] {
        return GetMyProfileInt(QStringLiteral("Device"), QStringLiteral("Selected"), 0) != 0;
    };
    // The Tools menu's commands, so the learned device lists and the
    // Preferences' aftermath follow their dialogs.
    if (OptionsDone()) {
        if (!deviceChosen())
            V.M_TomTom_DeviceSelectClick();
        S.MainWindow->SetTimerEnabled(QStringLiteral("TimerCheckUpdate"), true);
        return;
    }
    MaakExtraLinks();
    V.M_Extra_OptionsClick();
    if (!deviceChosen())
        V.M_TomTom_DeviceSelectClick();

    if (RemovableDevice == 1 &&
        GetMyProfileString(kMain, QStringLiteral("TomTomRef1"), QStringLiteral("XXX")) == u"XXX") {
        S.RouteFiles->M_File_NewClick(V.component(QStringLiteral("M_File_New")));
        return;
    }
    // The template lies in the program folder or, for an installation, in
    // its shared data folder.
    QString folder;
    for (const QString &candidate : {F.PadCaption, SharedDataFolder(V.ExecutablePath())}) {
        if (!candidate.isEmpty() &&
            QFileInfo(candidate + QStringLiteral("Somewhere on earth.itn")).isFile()) {
            folder = candidate;
            break;
        }
    }
    if (folder.isEmpty())
        return;
    const QString sample = SampleRoute(folder);
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M5"),
                         QStringLiteral("Since this is the first time you run Vexa,__a small file will be "
                                        "opened.____With this route file and the waypoints in it,__you can "
                                        "explore the possibilities of Vexa.")),
                 MsgBox::IconInformation);
    S.RouteFiles->BestandOpenenInTab(sample);
    if (F.ListView1.Count() > 0) {
        for (int i = 0; i < F.ListView1.Count(); ++i)
            F.ListView1.Items(i).Selected = i == 0;
        F.List1Sel = 0;
        S.Editing->ListView1SelectItem(0, true);
        S.MainWindow->FocusPointList();
    }
}
