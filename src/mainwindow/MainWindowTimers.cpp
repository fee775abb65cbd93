// The handlers of the main window's timers other than the housekeeping tick
// and the post-start check (Housekeeping.h).

#include "Housekeeping.h"

#include "FormVexaState.h"
#include "Services.h"
#include "document/OpenDocumentsBackup.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"
#include "StageLog.h"
#include "UpdateDownload.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

namespace {

// Serves both as the timer's name and as the component name handed to CheckForUpdates.
const QString kTimerCheckUpdate = QStringLiteral("TimerCheckUpdate");
// The tick and the two pointer handlers share this name, so they stop and start the same timer.
const QString kAdvertTimerName = QStringLiteral("TimerAdvertize");

// The installer's published SHA-256, the first 64 hexadecimal digits of the
// ".sha256" file beside it; empty when there is none.
QString PublishedChecksum(const QString &installerAddress)
{
    QUrl url(installerAddress);
    // The suffix goes on the path and not on the whole address, so a query stays behind it:
    // setup.exe?x=1 becomes setup.exe.sha256?x=1.
    url.setPath(url.path() + QStringLiteral(".sha256"));
    const QString folder = PrivateRunFolder();
    if (folder.isEmpty())
        return {};
    // The name is appended directly, so the folder text has to end in a separator.
    const QString local = folder + QStringLiteral("installer.sha256");
    // Set before the download, so the file is removed on every way out, a partial download
    // included.
    const auto gone = qScopeGuard([&local] { QFile::remove(local); });
    // An exception and a plain failure both give an empty text, which the caller counts as a
    // failed check.
    try {
        if (!TFormOptionsBase::GetInetFile(url.toString(QUrl::FullyEncoded), local, false, SmallFileLimit))
            return {};
    } catch (const std::exception &) {
        return {};
    }
    QByteArray bytes;
    if (platform::ReadWholeFile(local, &bytes) != platform::ReadResult::Read)
        return {};
    // Accepts the digest alone or followed by white space and a file name. A run of 65 hexadecimal
    // digits does not match, because the 64th must be followed by white space or the end.
    static const QRegularExpression digest(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
    const QRegularExpressionMatch match = digest.match(QString::fromLatin1(bytes));
    // Lower case, to match what toHex produces in FileChecksum.
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Returns the SHA-256 in lower-case hexadecimal, or an empty text when the file cannot be opened
// or read. The hash reads from the open file itself, so the installer is not first loaded into a
// byte array here.
QString FileChecksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Downloads the installer and checks it: https (http only on the loopback),
// at least kSmallestInstaller bytes, and the SHA-256 published beside it.
// A file that fails any check is deleted.
bool DownloadVerifiedInstaller(Services &S, const QString &address, const QString &local)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !IsAcceptableConfiguredAddress(url))
        return false;
    S.Online->ShowFormDownload();
    bool fetched = false;
    // The exception is caught here so that CloseFormDownload runs after a failed download too.
    try {
        fetched = GetMyInetFile(address, local);
    } catch (const std::exception &) {
        fetched = false;
    }
    S.Online->CloseFormDownload();
    // The tests run from cheap to costly, and the checksum is fetched only when the others pass.
    // The state must still be Downloading, so a change of it during the download makes the result
    // fail.
    const bool verified = fetched && MyFileSize(local) >= kSmallestInstaller &&
                          CurrentUpdateDownload().DoUpdate() == UpdateState::Downloading && [&] {
                              const QString published = PublishedChecksum(address);
                              // The empty test matters: with no published digest and an unreadable
                              // file, both texts would be empty and compare equal.
                              return !published.isEmpty() && published == FileChecksum(local);
                          }();
    if (!verified)
        QFile::remove(local);
    return verified;
}

} // namespace

// The year is that of the ISO week, not of the date: 1 January 2021 gives 2020-W53. The week is
// padded to two digits, so 29 January 2024 gives 2024-W05.
QString IsoWeekText(const QDate &date)
{
    int year = 0;
    const int week = date.weekNumber(&year);
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

// Records the window's placement. A minimised window changes nothing, and a maximised one sets
// only myState to 2, so the four bounds keep the last normal placement.
void TimerWindowStateTimer(FormVexaState &F, HousekeepingView &V)
{
    if (V.Minimised())
        return;
    if (V.Maximised()) {
        F.myState = 2;
        return;
    }
    F.myState = 0;
    const QRect bounds = V.Bounds();
    F.myStateL = bounds.left();
    F.myStateT = bounds.top();
    F.myStateW = bounds.width();
    F.myStateH = bounds.height();
}

void TimerBackupTimer(FormVexaState &F, Services &S)
{
    const QString name = QStringLiteral("TimerBackup");
    // Not before the start-up check for a backup is over: a backup now would
    // replace the one it offers (BackupCheck.h). A save that waits lets the
    // timer through: the backup comes at the next tick, not inside the save.
    if (BackupCheckState(*S.MainWindow) == BackupCheck::Running)
        StageLog(QStringLiteral("backup held while the start-up check asks"));
    else if (BackupCheckState(*S.MainWindow) == BackupCheck::PutOff)
        StageLog(QStringLiteral("backup held: the start-up question was put off"));
    // These returns leave the timer running, so the conditions are tested again at the next tick.
    // The interval backup counts as active when the setting is absent.
    if (BackupCheckState(*S.MainWindow) != BackupCheck::Over || F.BusySaving == 1 ||
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("BackupIntervalActive"), 1) == 0)
        return;
    // The interval counts from the end of the write.
    S.MainWindow->SetTimerEnabled(name, false);
    // The guard restarts the timer even if the backup throws. While it is stopped, no tick can
    // begin a second backup inside the first.
    const auto again = qScopeGuard([&S, &name] { S.MainWindow->SetTimerEnabled(name, true); });
    CollectDataFromCurrentSituation(F, S);
}

void TimerCheckUpdateTimer(FormVexaState &F, Services &S, HousekeepingView &V, const QDate &today)
{
    // Tag 1 only postpones: the timer keeps running and looks again at the next tick. Every later
    // path stops it.
    if (S.MainWindow->TimerTag(kTimerCheckUpdate) == 1)
        return;
    // A portable copy checks only from an installation on a USB stick,
    // tested at the mount point of the executable's volume.
    if (RemovableDevice == 1 && !S.Online->IsUSBStickVexa(platform::VolumeRoot(V.ExecutablePath()))) {
        S.MainWindow->SetTimerEnabled(kTimerCheckUpdate, false);
        return;
    }
    S.MainWindow->SetTimerEnabled(kTimerCheckUpdate, false);
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("AutoCheckUpdate"), 1) != 1)
        return;
    // An old bare week number never equals the year-and-week text, so it
    // reads as "not checked this week".
    const QString week = IsoWeekText(today);
    if (GetMyProfileString(QStringLiteral("CheckUpdate"), QStringLiteral("Week"), QStringLiteral("0")) ==
        week)
        return;
    // The week is stored before the check, so a check that fails is not repeated by this timer
    // until the next ISO week.
    WriteMyProfileString(QStringLiteral("CheckUpdate"), QStringLiteral("Week"), week);
    // The tag is 1 only during the call below, and the guard clears it even when the call throws.
    F.AutoUpdate.Tag = 1;
    const auto reset = qScopeGuard([&F] { F.AutoUpdate.Tag = 0; });
    S.Online->CheckForUpdates(V.component(kTimerCheckUpdate));
}

// Runs once per start of the timer and acts only on InstallRequested. The state goes to
// Downloading and back to Idle whether the install works or not; in any other state just the
// setting is written and the state reset.
void TimerDoUpdateNowTimer(FormVexaState &F, Services &S, HousekeepingView &V)
{
    S.MainWindow->SetTimerEnabled(QStringLiteral("TimerDoUpdateNow"), false);
    UpdateDownloadHost &update = CurrentUpdateDownload();
    bool started = false;
    bool paused = false;
    if (update.DoUpdate() == UpdateState::InstallRequested) {
        PrepareProcessMessages(true);
        // Remembers that the pause was begun here, so that only then is it ended below.
        paused = true;
        const bool x64Beta = F.VersionHtmlFile == u"beta/version0_x64beta.html";
        // The x64 beta counts as a beta too; the two differ in the setup name.
        const bool beta = x64Beta || F.VersionHtmlFile == u"beta/version0beta.html";
        // With a lblBetaCaption of _b2 the x64 beta name is beta/VexaSetup_x64_b2.exe; the other
        // beta uses the plain name.
        const QString setupName =
            x64Beta ? QStringLiteral("beta/VexaSetup_x64") + F.lblBetaCaption + QStringLiteral(".exe")
                    : QStringLiteral("VexaSetup_x64.exe");
        if (F.DownloadLinkSetupAlgemeen.isEmpty()) {
            // host() is empty for a text without a scheme, such as a bare host name, so the second
            // caption and then a fixed name stand in.
            QString host = QUrl(F.WebsitePagina.Caption).host();
            if (host.isEmpty())
                host = QUrl(F.lblInternetPagina.Caption).host();
            if (host.isEmpty())
                host = QStringLiteral("www.vexa-route.example");
            myMessageBox(QStringLiteral("Go to our website ") + host + QStringLiteral(" to download Vexa."),
                         MsgBox::IconInformation);
            update.SetDoUpdate(UpdateState::Idle);
        } else {
            // Must be set before the download, because DownloadVerifiedInstaller rejects the file
            // unless the state is Downloading.
            update.SetDoUpdate(UpdateState::Downloading);
            WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("DoUpdate"), QStringLiteral("2"));
            const QString address = beta ? F.lblUpdate.Caption + setupName : F.DownloadLinkSetupAlgemeen;
            const QString local = PadDocCaption + QStringLiteral("VexaSetup_x64.exe");
            // An installer left from an earlier run has the same local name, so it is removed
            // before the new download.
            DeleteFileIfExists(local);
            if (!DownloadVerifiedInstaller(S, address, local)) {
                myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M3"),
                                     QStringLiteral("An error has occurred trying to download Setup!__"
                                                    "Try downloading the update again!")),
                             MsgBox::IconInformation);
                update.SetDoUpdate(UpdateState::Idle);
            } else if (!V.OpenInstaller(local)) {
                myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M2"),
                                     QStringLiteral("An error has occurred trying to run Setup!__"
                                                    "The file may have been currupted.__"
                                                    "Try downloading the update again!")),
                             MsgBox::IconInformation);
                update.SetDoUpdate(UpdateState::Idle);
            } else {
                update.SetDoUpdate(UpdateState::Idle);
                WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("DoUpdate"),
                                     QStringLiteral("0"));
                // Set only once the installer has been opened; after any failure the window stays
                // open.
                started = true;
            }
        }
    }
    // Every path ends here, so the stored setting follows the state in memory, including the 2
    // written before the download.
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("DoUpdate"),
                         QString::number(update.DoUpdate()));
    if (paused)
        PrepareProcessMessages(false);
    update.SetDoUpdate(UpdateState::Idle);
    // Closing comes last, after the setting is written and the pause has ended.
    if (started)
        V.CloseWindow();
}

// Ends a list drag once the left button is no longer down. While it is held, or when neither list
// is dragging, the timer goes on; ending a drag stops it and clears that list's button flag.
void TimerDragDropTimer(FormVexaState &F, Services &S, HousekeepingView &V)
{
    for (int list : {1, 2}) {
        if (!V.ListDragging(list) || V.LeftButtonDown())
            continue;
        S.MainWindow->SetTimerEnabled(QStringLiteral("TimerDragDrop"), false);
        (list == 1 ? F.mbLeftDown1 : F.mbLeftDown2) = 0;
        V.EndListDrag(list);
    }
}

void TimerCheckNavCloudTimer(FormVexaState &F, Services &S, HousekeepingView &V)
{
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 0)
        return;
    // As long as the probe succeeds the timer keeps testing; the first failure stops it and goes
    // on to Nav4_IsConnected.
    if (V.ProbeAddressOpens())
        return;
    // Set before the call below, so that the flag is already 1 while Nav4_IsConnected runs.
    F.TestConnectionNow = 1;
    S.MainWindow->SetTimerEnabled(QStringLiteral("TimerCheckNavCloud"), false);
    S.Navigator->Nav4_IsConnected(true);
}

void TimerErrorCountTimer(Services &S)
{
    const QString name = QStringLiteral("TimerErrorCount");
    // With a tag of 0 or less nothing happens and the timer runs on; a positive tag is cleared and
    // the timer stopped.
    if (S.MainWindow->TimerTag(name) <= 0)
        return;
    S.MainWindow->SetTimerEnabled(name, false);
    S.MainWindow->SetTimerTag(name, 0);
}

void TimerUSBTimer(FormVexaState &F, Services &S)
{
    const QString name = QStringLiteral("TimerUSB");
    // CancelTime is a moment in milliseconds since 1970, not a duration: for a limit of 5 s it has
    // to hold the current time plus 5000. Tag 1 then records that the wait ended by Escape or by
    // time.
    if (S.MainWindow->EscapePressed() || QDateTime::currentMSecsSinceEpoch() > F.CancelTime) {
        S.MainWindow->SetTimerTag(name, 1);
        S.MainWindow->SetTimerEnabled(name, false);
    }
}

void TimerAdvertizeTimer(Services &S, HousekeepingView &V)
{
    // Stopped first and restarted only by the blinking paths, so with ButtonInternalAd1 at 0 the
    // button stays shown and the timer stays off.
    S.MainWindow->SetTimerEnabled(kAdvertTimerName, false);
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("ButtonInternalAd1"), 1) == 0) {
        V.SetControlVisible(QStringLiteral("btnAdvertize"), true);
        return;
    }
    // Visible for 2 s, hidden for 0.5 s, while someone uses the program. When
    // nobody has touched keyboard or mouse for a while the button stays shown
    // and still: each blink redraws the whole window (the map is drawn by the
    // graphics card's compositor), which a user who is away does not need.
    // The next input starts the blinking again within 2 s.
    if (V.MsSinceUserInput() >= GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("BlinkRestAfterMs"), 10000)) {
        // The interval of 2000 also marks the button as shown, so the first tick after new input
        // hides it and the blinking resumes in step.
        V.SetTimerInterval(kAdvertTimerName, 2000);
        V.SetControlVisible(QStringLiteral("btnAdvertize"), true);
        S.MainWindow->SetTimerEnabled(kAdvertTimerName, true);
        return;
    }
    // The interval is the only record of the phase. At 2000 the button was shown, so it is hidden
    // and 500 set; at 500 it is shown again and 2000 set. Any other starting interval counts as
    // hidden, so the first tick shows the button.
    const bool wasShown = V.TimerInterval(kAdvertTimerName) == 2000;
    V.SetTimerInterval(kAdvertTimerName, wasShown ? 500 : 2000);
    V.SetControlVisible(QStringLiteral("btnAdvertize"), !wasShown);
    S.MainWindow->SetTimerEnabled(kAdvertTimerName, true);
}

// Only the timer stops; visibility and interval stay as they are, so the blinking can continue
// from the same phase.
void btnAdvertizeMouseEnter(Services &S)
{
    S.MainWindow->SetTimerEnabled(kAdvertTimerName, false);
}

void btnAdvertizeMouseLeave(Services &S)
{
    // This restarts the timer even when blinking is switched off in the settings; the next tick
    // then stops it again.
    S.MainWindow->SetTimerEnabled(kAdvertTimerName, true);
}

void TimerGeluidAfspelenTimer(FormVexaState &F, Services &S)
{
    S.MainWindow->SetTimerEnabled(QStringLiteral("TimerGeluidAfspelen"), false);
    // Cleared before the pause ends, so whatever runs from then on finds it 0.
    F.BezigMetGeluidAfspelen = 0;
    // Ends the pause the sound player began when it started the sound.
    PrepareProcessMessages(false);
}

void TimerOpenFileTimer(Services &S)
{
    S.MainWindow->SetTimerEnabled(QStringLiteral("TimerOpenFile"), false);
    if (FileFromDragDropOnBrowser.isEmpty())
        return;
    // The name is taken and cleared before the file is opened, so a later tick cannot open it
    // twice and a name that arrives meanwhile is not wiped.
    const QString file = std::exchange(FileFromDragDropOnBrowser, QString());
    S.RouteFiles->BestandOpenenInTab(file);
}

void TimerEnvironmentTimer(FormVexaState &F, Services &S, HousekeepingView &V)
{
    const QString name = QStringLiteral("TimerEnvironment");
    // A touristic route in the making cancels the wait altogether: the tag is cleared, the timer
    // stopped and the controls left alone.
    if (F.CreatingTouristicRoute == 1) {
        S.MainWindow->SetTimerTag(name, 0);
        S.MainWindow->SetTimerEnabled(name, false);
        return;
    }
    TFormMaps *form = F.CurrentFormMaps;
    // Not ready yet: the timer keeps running and tries again at the next tick. The test for null
    // also protects the uses of form below.
    if (!V.FormEnabled() || !V.PageControl1Visible() || !form)
        return;
    // From here the wait is over, so the timer is stopped before the window is enabled again and
    // the focus goes to the point list.
    S.MainWindow->SetTimerTag(name, 0);
    S.MainWindow->SetTimerEnabled(name, false);
    S.MainWindow->EnableEnvironment(true, false);
    V.SetPageField(form, QStringLiteral("myButtonsField2"), QString());
    S.MainWindow->FocusPointList();
    // The page never said it was ready: its route counts as not calculated.
    for (StateControl *button :
         {&form->SpeedButton8, &form->SpeedButton11, &form->SpeedButton12, &form->SpeedButton13,
          &form->SpeedButton14, &form->SpeedButton7, &form->SpeedButton9, &form->SpeedButton10})
        button->Enabled = false;
    form->lblCalc.Tag = 0;
    // Unlike the eight buttons above, this one is left usable.
    form->ImgRide.Enabled = true;
}
