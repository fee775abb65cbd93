/*
 * Copies the document of the current tab to a navigator or hands it over by mail.
 * M_TomTom_CopyClick fills a CopyRun, finds the device and asks for a name where there is none;
 * dispatch then picks the branch by device and format. Routes go through routePath, which writes a
 * staging or work file first and passes it to the layer that fits the device. The later methods
 * rely on the device, token and path set by the click handler, whose CopyEndSteps object ends the
 * busy state on whichever return the command takes.
 */
#include "CopyToNavigator.h"

#include "CopyRun.h"
#include "DeviceFileName.h"
#include "PoiListCopy.h"
#include "ui/FormSaveInFormatOnTomTom.h"

#include "BusyTexts.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "FileFormats.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// Runs the end steps of the command however it is left.
class CopyEndSteps
{
public:
    // Holds references only, so run and prompted must be declared before this object and outlive
    // it; prompted is read at the end, as the name is asked for later.
    CopyEndSteps(CopyRun &run, bool &prompted) : run_(run), prompted_(prompted) {}
    ~CopyEndSteps()
    {
        FormVexaState &F = run_.F;
        // The branches here set removeStaging once a transfer has been tried, so earlier returns
        // leave the staging file where it is.
        if (run_.removeStaging && !run_.staging.isEmpty())
            QFile::remove(run_.staging);
        // The work file of the active route never outlives the run that wrote it.
        if (run_.workFileWritten)
            QFile::remove(CopyRun::WorkFile());
        F.CopyingToDevice = 0;
        F.forceNewFormatGPX = 0;
        run_.S.MainWindow->ShowBusyMsg(false);
        if (F.ModalWindowActive == 0)
            run_.S.MainWindow->EnableEnvironment(true, false);
        F.HideCancelButton = 0;
        // A prompted name was lent to the document for this run; with the base name emptied again,
        // the next copy asks anew.
        if (prompted_)
            F.SetDocumentBaseName(*run_.form, QString());
    }
    CopyEndSteps(const CopyEndSteps &) = delete;
    CopyEndSteps &operator=(const CopyEndSteps &) = delete;

private:
    CopyRun &run_;
    bool &prompted_;
};

} // namespace

void CopyToNavigator::M_TomTom_CopyClick(QObject *sender)
{
    FormVexaState &F = state_;
    Services &S = services_;
    if (F.GeenTweedeOpdracht == 1 || !F.CurrentFormMaps)
        return;

    CopyRun run(F, S, drives_);
    run.sender = sender ? sender->objectName() : QString();
    run.form = F.CurrentFormMaps;
    run.tab = run.form->Tag;
    // PerTab[run.tab] is written further down once an active route is sent, so the arrays must
    // reach this tab first.
    F.growPerTabArrays(run.tab);
    const int page = F.PageControl1.IndexOfTab(run.tab);
    run.caption = page < 0 ? QString() : F.PageControl1.Pages[page].Caption;
    run.path = run.form->Identity.baseName;
    // Fixed before the user can be asked for a name, so it stays false for a prompted one: such a
    // copy is numbered when its name is taken, while a saved document leads to the replace
    // question.
    run.hasOwnPath = !run.path.isEmpty();
    run.ext = run.form->Identity.ending;
    run.garmin = CopyGoesToGarmin();

    // Preparation.
    platform::MakeFolder(CopyRun::StagingFolder(), platform::NewFile::Private);
    for (const QString *mail : {&F.MailBestand1, &F.MailBestand2, &F.MailBestand3})
        if (!mail->isEmpty() && QFileInfo::exists(*mail))
            QFile::remove(*mail);
    F.HideCancelButton = 1;
    S.MainWindow->ShowBusyMsgSaying(BusyCopyingText());
    F.CopyingToDevice = 1;
    if (F.ModalWindowActive == 0)
        S.MainWindow->EnableEnvironment(false, false);
    QFile::remove(CopyRun::WorkFile());
    bool prompted = false;
    const CopyEndSteps endSteps(run, prompted);

    if (F.ListView1.Count() == 0) {
        run.Tell(QStringLiteral("Messages"), QStringLiteral("M23"),
                 QStringLiteral("You cannot copy an empty file to your TomTom!"),
                 F.lblInterphone.Tag > 0 ? CopyWording::Interphone : CopyWording::Garmin,
                 MsgBox::IconInformation);
        return;
    }

    // The device, first rule that applies.
    bool mail = false, bmw = false;
    // The order decides: an intercom wins over a BMW, a BMW over the mail way, and a TomTom is
    // searched for only when the copy does not go to a Garmin. Once a rule applies, the searches
    // after it do not run.
    if (F.lblInterphone.Tag >= 1) {
        run.device = F.lblInterphone.Caption;
    } else if (const QString drive = S.Navigator->FindDeviceBMW(); !drive.isEmpty()) {
        run.device = drive;
        bmw = true;
    } else if (run.garmin &&
               GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"), 0) == 1) {
        // Must be set while SaveGPX writes the file; routePath clears it before the mail is made,
        // and the end steps clear it on other returns.
        F.forceNewFormatGPX = 1;
        mail = true;
    } else if (!run.garmin) {
        run.token = S.Navigator->ZoekTomTom(true, true, run.ext.toLower() == u".ov2", false, true);
        // On a tab that holds the active route, a plain copy is treated as the active-route
        // command, so the next test succeeds. The MM_ name also skips the wait for modal windows,
        // which is kept for the M_ name.
        if (IsPhoneLikeOrCloudDevice(run.token) && run.ActiveRouteTab())
            run.sender = QStringLiteral("MM_TomTom_RouteActive_Save");
        if (IsPhoneLikeOrCloudDevice(run.token) && run.ActiveRouteSender()) {
            if (run.sender == u"M_TomTom_RouteActive_Save") {
                const ProcessMessagesPause pause;
                while (F.ModalWindowActive != 0)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            }
            if (S.Planning->SendActiveRoute()) {
                if (run.ActiveRouteTab()) {
                    // The navigator's active route is saved by its copy.
                    F.DataGewijzigd = 0;
                    F.PerTab[run.tab].myDataGewijzigd = 0;
                }
                run.Tell(QStringLiteral("Messages"), QStringLiteral("M25"),
                         QStringLiteral("The file has been copied to your TomTom!"), CopyWording::MyDrive,
                         MsgBox::IconInformation);
            }
            return;
        }
        run.device = run.token;
    } else {
        // With DefaultMode 1, or with lblGarmin.Tag other than 1, the drive is checked again. If
        // that fails but a Garmin is attached, the first entry of myGarmins is selected, and the
        // caption is read only after that.
        if (F.DefaultMode == 1 || F.lblGarmin.Tag != 1) {
            if (!S.Navigator->IsDriveGarmin(lblGarminCaption, true)) {
                if (!S.Navigator->IsGarminAttached()) {
                    run.Tell(QStringLiteral("Messages"), QStringLiteral("M24"),
                             QStringLiteral("Your TomTom cannot be found!__Make sure it is properly attached "
                                            "to__your computer and try again!"),
                             CopyWording::Garmin, MsgBox::IconInformation);
                    return;
                }
                if (!F.myGarmins.isEmpty())
                    S.Navigator->SelectGarminDevice(0);
            }
        }
        run.device = lblGarminCaption;
    }

    // The mail way has no device and is let through. GeenTweedeOpdracht at 1 makes a further click
    // return at once for as long as it stays set.
    if (!mail && run.device.isEmpty()) {
        QFile::remove(CopyRun::WorkFile());
        F.GeenTweedeOpdracht = 1;
        // The search of a TomTom has told the user; no Garmin chosen is told here.
        if (run.garmin)
            run.Tell(QStringLiteral("Messages"), QStringLiteral("M24"),
                     QStringLiteral("Your TomTom cannot be found!__Make sure it is properly attached "
                                    "to__your computer and try again!"),
                     CopyWording::Garmin, MsgBox::IconInformation);
        return;
    }

    // The name of a document that has none yet, for this command only.
    if (run.path.isEmpty()) {
        const QString name = AskDeviceFileName(F, S, run.caption);
        // prompted is still false here, so an empty answer leaves the document's base name
        // untouched.
        if (name.isEmpty())
            return;
        F.SetDocumentBaseName(*run.form, name);
        run.path = name;
        prompted = true;
    }

    dispatch(run, mail, bmw);
}

bool CopyToNavigator::CopyGoesToGarmin()
{
    FormVexaState &F = state_;
    ServicesNavigator &nav = *services_.Navigator;
    const bool garmin = nav.CurrentGarminMode() == 1;
    if (F.lblInterphone.Tag >= 1)
        return garmin;
    // The family mode lets a navigator of the other family take over when it
    // is attached; with navigators of both families attached the copy goes
    // to the family the user chose.
    if (garmin && F.DefaultMode != 1 && !GarminFamilyActive(F.DefaultMode, true, nav.IsTomTomAttached(false)))
        return false;
    // In TomTom mode with DefaultMode 1, an attached Garmin takes the copy; with another
    // DefaultMode, or with no Garmin attached, the copy stays with the TomTom.
    if (!garmin && F.DefaultMode == 1 && nav.IsGarminAttached())
        return true;
    return garmin;
}

void CopyToNavigator::dispatch(CopyRun &run, bool mail, bool bmw)
{
    FormVexaState &F = state_;
    // The mail way comes first because it ran no TomTom search and so has no token, on which the
    // tests below depend.
    if (mail) {
        routePath(run, true);
        return;
    }
    // The network navigator and the cloud take a GPX file's waypoint part as
    // a route too; only the POI formats are no routes for them.
    const QString lower = run.ext.toLower();
    const bool routeFormat = !IsPoiEnding(lower);
    const bool route = !run.PoiList();
    if (routeFormat && DeviceKindOf(run.token) == DeviceKind::Network) {
        if (run.ActiveRouteSender()) {
            run.Tell(QStringLiteral("Messages"), QStringLiteral("M65"),
                     QStringLiteral("This function is not supported by your TomTom."), CopyWording::None,
                     MsgBox::IconInformation);
            F.GeenTweedeOpdracht = 1;
        } else {
            QObject trailSender;
            trailSender.setObjectName(run.sender);
            services_.Devices->CopyRouteAsTrail(&trailSender, run.token);
        }
        return;
    }
    if (routeFormat && IsRouteSentToCloudAccount(DeviceKindOf(run.token))) {
        toCloud(run);
        return;
    }
    // The format the copy writes: names it cannot hold are told first.
    const QString written = bmw                        ? QStringLiteral(".tar.gz")
                            : F.lblInterphone.Tag >= 1 ? QStringLiteral(".kml")
                            : run.garmin               ? QStringLiteral(".gpx")
                            : route                    ? QStringLiteral(".itn")
                                                       : QStringLiteral(".ov2");
    // The ending was chosen in the order of the branches below, and the two must stay in step:
    // "Trip.gpx" is checked as "Trip.tar.gz" for a BMW and as "Trip.itn" for a TomTom route. A
    // refusal ends the copy before a branch starts.
    if (!AskBeforeNamesChange(F, *run.form, CopyNameWithExt(run.FileName(), written), written)) {
        F.GeenTweedeOpdracht = 1;
        return;
    }
    PoiListCopy branches(run);
    if (bmw) {
        branches.BmwTour();
        return;
    }
    if (F.lblInterphone.Tag >= 1) {
        branches.IntercomRoute();
        return;
    }
    if (!route) {
        branches.PoiList();
        return;
    }
    routePath(run, false);
}

void CopyToNavigator::routePath(CopyRun &run, bool mail)
{
    FormVexaState &F = state_;
    Services &S = services_;
    if (!S.MainWindow->BestandsGrootteOK(true) && S.MainWindow->ActieBijTeGrootBestand(true))
        return;

    if (DeviceKindOf(run.token) == DeviceKind::MotorcycleNavigator) {
        if (run.sender == u"M_TomTom_Tracks_Copy") {
            F.lblSaveInFormat.Tag = 1;
        } else {
            // The tag carries the answer out of the window: it is cleared first, so that 0
            // afterwards means nothing was chosen and the copy ends. The tracks command sets 1 and
            // skips the window.
            F.lblSaveInFormat.Tag = 0;
            ShowFormSaveInFormatOnTomTom(F, F.LibActive == 1 ? run.FileName() : QString());
            if (F.lblSaveInFormat.Tag == 0)
                return;
        }
    }

    QString name =
        CopyNameWithExt(run.FileName(), run.garmin ? QStringLiteral(".gpx") : QStringLiteral(".itn"));
    // Only a Garmin copy can meet this test, as the name ends in ".itn" otherwise. With a content
    // tag above 1 the file is named after the GPX part and not after the document.
    if (run.form->MemoGpxContent.Tag > 1 && name.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive))
        name = run.form->LabelGpxPartName.Caption + QStringLiteral(".gpx");
    run.staging = CopyRun::StagingFolder() + name;

    // A writer that fails leaves no file, so nothing old is sent in its place.
    const bool activeTab = run.ActiveRouteTab();
    // An active-route tab is written as an ITN work file even for a Garmin; the staging name is
    // still set, because the messages use it.
    const QString source = activeTab ? CopyRun::WorkFile() : run.staging;
    QFile::remove(source);
    // Set before the writer runs, so that a half-written work file is removed as well.
    run.workFileWritten = activeTab;
    const bool written = CopyRun::Write([&] {
        if (activeTab)
            S.RouteFiles->SaveITN(CopyRun::WorkFile(), true, false);
        else if (run.garmin)
            S.RouteFiles->SaveGPX(run.staging, false, false);
        else
            S.RouteFiles->SaveITN(run.staging, false, false);
    });
    // Looked at only after SaveGPX has run: the flag goes back to 0 for the next copy, and the run
    // ends without an error message.
    if (written && run.garmin && !activeTab && F.CancelCreatingTracks == 1) {
        F.CancelCreatingTracks = 0;
        return;
    }
    if (!QFileInfo(source).isFile()) {
        run.ReportCopy(DeviceCopyResult::Failed, CopyWording::Garmin, run.staging);
        return;
    }

    if (mail) {
        F.forceNewFormatGPX = 0;
        PoiListCopy(run).MailToGarminApp();
        return;
    }
    if (DeviceKindOf(run.token) == DeviceKind::MotorcycleNavigator) {
        S.MainWindow->ShowHourglass(true);
        const bool uploaded = S.Navigator->Nav4_Upload(run.staging, true);
        S.MainWindow->ShowHourglass(false);
        run.ReportCopy(uploaded ? DeviceCopyResult::Copied : DeviceCopyResult::Failed, CopyWording::None,
                       run.staging);
        QFile::remove(CopyRun::WorkFile());
        run.removeStaging = true;
    } else if (DeviceKindOf(run.token) == DeviceKind::Handheld) {
        toHandheld(run, source);
    } else {
        toDriveOrPortable(run, source);
    }
}

// Works out the target path, copies source there, runs successSteps and reports the result. The
// device may be a drive such as "E:" or a portable device's identifier; only a Garmin copy that is
// not an active route can go the portable way, the others build drive paths.
void CopyToNavigator::toDriveOrPortable(CopyRun &run, const QString &source)
{
    FormVexaState &F = state_;
    Services &S = services_;
    QString target;
    bool portable = false;
    if (run.ActiveRouteSender() || run.ActiveRouteTab()) {
        target = run.device + QStringLiteral("\\itn\\temporary.iti");
        if (CopyRun::DriveFileExists(target) &&
            run.Tell(QStringLiteral("Questions"), QStringLiteral("Q14"),
                     QStringLiteral("Do you want to replace the currently active route in your TomTom?"),
                     CopyWording::None, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes) {
            QFile::remove(CopyRun::WorkFile());
            return;
        }
    } else {
        QString folder = QStringLiteral("\\itn\\");
        if (run.garmin) {
            // 2 stands for a choice still to be made: the menu command is run, and the setting is
            // read again because the answer comes back through it. A second 2 ends the copy.
            int use = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"), 2);
            if (use == 2) {
                QObject asking;
                asking.setObjectName(run.sender);
                S.Devices->M_TomTom_GarminDriveClick(&asking);
                use = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"), 2);
                if (use == 2)
                    return;
            }
            // A setting of 1 was handled before a Garmin was looked for, so 1 here comes from the
            // answer just given.
            if (use == 1) {
                F.forceNewFormatGPX = 0;
                PoiListCopy(run).MailToGarminApp();
                return;
            }
            // A colon as second character marks a drive, as in "E:"; an identifier without it, or
            // one shorter than two characters, goes through the portable calls.
            portable = run.device.size() < 2 || run.device.at(1) != u':';
            folder = F.GarminGPXFolder;
        }
        const QString root = portable ? QString() : run.device;
        const auto exists = [&](const QString &name) {
            return portable ? S.Navigator->WPD_FileExists(run.device, folder + name)
                            : CopyRun::DriveFileExists(root + folder + name);
        };
        QString name = QFileInfo(run.staging).fileName();
        if (!run.ReplaceOrNumber(exists(name), name,
                                 run.garmin ? QStringLiteral(".gpx") : QStringLiteral(".itn"),
                                 CopyWording::Garmin, exists))
            return;
        target = root + folder + name;
    }

    DeviceCopyResult result = portable ? run.CopyToPortable(source, target) : run.CopyToDrive(source, target);
    // successSteps runs only after a copy that was made. Its failure turns the result into Failed,
    // so M26 can appear although the route itself is already on the device.
    if (result == DeviceCopyResult::Copied &&
        !successSteps(run, portable ? DeviceToken(DeviceKind::Portable) : QStringLiteral("COM"), source,
                      target))
        result = DeviceCopyResult::Failed;
    run.ReportCopy(result, CopyWording::Garmin, run.staging);
    QFile::remove(CopyRun::WorkFile());
    run.removeStaging = true;
}

// Takes the same course as toDriveOrPortable through the PDA calls. StorageCardITN must end in a
// separator, because file names are joined straight to it.
void CopyToNavigator::toHandheld(CopyRun &run, const QString &source)
{
    Services &S = services_;
    const QString folder = state_.StorageCardITN;
    QString target;
    S.MainWindow->ShowHourglass(true);
    if (run.ActiveRouteSender() || run.ActiveRouteTab()) {
        target = folder + QStringLiteral("temporary.iti");
        if (S.Navigator->PDA_FileExists(target)) {
            // The hourglass is taken away before the user is asked, and it is not shown again for
            // the copy after a Yes.
            S.MainWindow->ShowHourglass(false);
            if (run.Tell(QStringLiteral("Questions"), QStringLiteral("Q14"),
                         QStringLiteral("Do you want to replace the currently active route in your TomTom?"),
                         CopyWording::None, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes) {
                QFile::remove(CopyRun::WorkFile());
                return;
            }
        }
    } else {
        QString name = QFileInfo(run.staging).fileName();
        const auto exists = [&](const QString &n) { return S.Navigator->PDA_FileExists(folder + n); };
        const bool taken = exists(name);
        if (taken)
            S.MainWindow->ShowHourglass(false);
        if (!run.ReplaceOrNumber(taken, name, QStringLiteral(".itn"), CopyWording::None, exists))
            return;
        target = folder + name;
    }
    const bool copied = S.Navigator->PDA_CopyFile(source, target) &&
                        successSteps(run, DeviceToken(DeviceKind::Handheld), source, target);
    S.MainWindow->ShowHourglass(false);
    run.ReportCopy(copied ? DeviceCopyResult::Copied : DeviceCopyResult::Failed, CopyWording::None,
                   run.staging);
    QFile::remove(CopyRun::WorkFile());
    run.removeStaging = true;
}

// Called once the file has arrived. Only the work file, thus an active-route tab, marks the
// document as saved; a staged copy leaves the changed flags alone. The result is that of AddSounds
// and decides between M25 and M26.
bool CopyToNavigator::successSteps(CopyRun &run, const QString &layer, const QString &source,
                                   const QString &target)
{
    FormVexaState &F = state_;
    if (source == CopyRun::WorkFile()) {
        // The navigator's active route is saved by its copy.
        F.DataGewijzigd = 0;
        F.PerTab[run.tab].myDataGewijzigd = 0;
        run.form->ListViewOriginal.Clear();
        for (int i = 0; i < run.form->ListView1.Count(); ++i)
            run.form->ListViewOriginal.Add() = run.form->ListView1.Items(i);
    }
    return services_.POIs->AddSounds(layer, run.garmin ? QStringLiteral("GPX") : QStringLiteral("ITN"),
                                     source, target, !run.hasOwnPath);
}

// Replaces a route in the account while holding on to the earlier one: download it, delete it,
// upload the new one, and upload the old one again if that fails. kept stays empty as long as
// there is nothing to put back.
void CopyToNavigator::toCloud(CopyRun &run)
{
    Services &S = services_;
    const QString gpx = run.path + QStringLiteral(".gpx");
    const QString name = QFileInfo(gpx).fileName();
    // M26 with what became of the account's earlier route.
    const auto failed = [&](const QString &what) {
        QString text = run.Text(QStringLiteral("Messages"), QStringLiteral("M26"),
                                QStringLiteral("An error occurred copying the file to your TomTom!\r\n"
                                               "The file could not be copied to your TomTom."),
                                CopyWording::MyDrive);
        if (!what.isEmpty())
            text += QStringLiteral("\r\n") + what;
        if (state_.LibActive == 1)
            text += QStringLiteral("\r\n\r\n") + name;
        myMessageBox(text, MsgBox::IconInformation);
    };
    QString kept; // the account's earlier route, put back when the new one fails
    if (S.Navigator->Nav4_FileExists(name)) {
        if (!run.ReplaceExisting(CopyWording::MyDrive, gpx))
            return;
        // Downloaded under its own name, so that an upload puts it back as it was.
        const QString copy = CopyRun::StagingFolder() + QStringLiteral("previous/") + name;
        // The folder "previous/" keeps the download apart from a staging file of the same name. An
        // older copy is removed first, so that the isFile test speaks for this download.
        platform::MakeFolder(QFileInfo(copy).path(), platform::NewFile::Private);
        QFile::remove(copy);
        if (!S.Navigator->Nav4_Download(name, copy) || !QFileInfo(copy).isFile()) {
            // Without a copy a failed upload would lose the route: it stays.
            QFile::remove(copy);
            failed(GetText(QStringLiteral("Messages"), QStringLiteral("M26NotReplaced"),
                           QStringLiteral("The earlier version could not be read from the account to keep a "
                                          "copy, so it was kept and not replaced.")));
            return;
        }
        kept = copy;
        if (!S.Navigator->Nav4_Delete(name)) {
            QFile::remove(kept);
            run.ReportCopy(DeviceCopyResult::Failed, CopyWording::MyDrive, gpx);
            return;
        }
    }
    if (S.Navigator->Nav4_Upload(gpx, false)) {
        QFile::remove(kept);
        run.ReportCopy(DeviceCopyResult::Copied, CopyWording::MyDrive, gpx);
        return;
    }
    // A failed upload ends in one of three ways: there was no earlier route, so the message has no
    // extra line; the earlier one is uploaded again; or that fails too, and its file stays on this
    // computer for the user.
    if (kept.isEmpty()) {
        failed({});
    } else if (S.Navigator->Nav4_UploadGpxFile(kept)) {
        QFile::remove(kept);
        failed(GetText(QStringLiteral("Messages"), QStringLiteral("M26Restored"),
                       QStringLiteral("The earlier version was put back.")));
    } else {
        failed(GetText(QStringLiteral("Messages"), QStringLiteral("M26KeptCopy"),
                       QStringLiteral("The earlier version could not be put back; a copy is kept in:")) +
               QStringLiteral("\r\n") + QDir::toNativeSeparators(kept));
    }
}
