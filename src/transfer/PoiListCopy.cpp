/*
 * Sends the current document to a navigation device by way of a staging file: the format is
 * chosen, the file written, a clash of names put to the user, the copy made and its outcome
 * reported. The shared CopyRun holds the device, the staging path and the flag for removing that
 * file, so the methods work on the same run. BmwTour and IntercomRoute turn down POI lists, while
 * PoiList picks both format and route by the kind of device. MailToGarminApp writes nothing itself
 * and needs the staging path filled beforehand.
 */
#include "PoiListCopy.h"

#include "CopyRun.h"

#include "FormVexaState.h"
#include "Services.h"

#include "DeviceKinds.h"
#include "Dialogs.h"
#include "Extra.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kPoiMessages = QStringLiteral("Messages");

} // namespace

// True means the user has been told and the caller must stop. The flag is set before the test, so
// it is 1 whether or not the list is refused.
bool PoiListCopy::refusePoiList()
{
    run_.F.GeenTweedeOpdracht = 1;
    if (!run_.PoiList())
        return false;
    run_.Tell(kPoiMessages, QStringLiteral("M20"), QStringLiteral("This file type is not supported!"),
              CopyWording::None, MsgBox::IconInformation);
    return true;
}

void PoiListCopy::BmwTour()
{
    if (refusePoiList())
        return;
    QString name = run_.FileName();
    // "Alps.itn" becomes "Alps.tar.gz"; a name that already has the double ending is left whole.
    if (!name.endsWith(QLatin1String(".tar.gz"), Qt::CaseInsensitive))
        name = ExtractFileNameWithoutExt(name) + QStringLiteral(".tar.gz");
    const QString first = run_.device + QStringLiteral("\\BMWData\\Nav\\");
    const QString second = run_.device + QStringLiteral("\\BMWData\\Navigation\\Routes\\");
    // The name is settled here, before the staging path and both targets are built from it. A file
    // in either folder is enough to raise the question.
    if (!run_.ReplaceOrNumber(CopyRun::DriveFileExists(first + name) ||
                                  CopyRun::DriveFileExists(second + name),
                              name, QStringLiteral(".tar.gz"), CopyWording::BMW,
                              [&](const QString &n) { return CopyRun::DriveFileExists(first + n); }))
        return;
    run_.staging = CopyRun::StagingFolder() + name;
    run_.removeStaging = true;
    // An archive left from an earlier run would otherwise pass the isFile test below.
    QFile::remove(run_.staging);
    // Starts as failed, so a write that goes wrong or leaves no file is reported without a branch
    // of its own.
    DeviceCopyResult result = DeviceCopyResult::Failed;
    if (CopyRun::Write(
            [&] { run_.S.Formats->Write(FileFormatRow(".tar.gz"), run_.staging, {.madeBySystem = true}); }) &&
        QFileInfo(run_.staging).isFile()) {
        result = run_.CopyToDrive(run_.staging, first + name);
        // The second copy is tried only after the first worked, and its result takes the first
        // one's place: Copied therefore means that both folders have the archive.
        if (result == DeviceCopyResult::Copied)
            result = run_.CopyToDrive(run_.staging, second + name);
    }
    run_.ReportCopy(result, CopyWording::BMW, run_.staging);
}

void PoiListCopy::IntercomRoute()
{
    if (refusePoiList())
        return;
    // The tag picks the folder layout: 1 is the NDrive one, any other value the MobileNavigator
    // one.
    const QString folder =
        run_.device + (run_.F.lblInterphone.Tag == 1
                           ? QStringLiteral("\\NDrive\\itineraries\\")
                           : QStringLiteral("\\MobileNavigator\\content\\userdata\\route\\"));
    QString name = CopyNameWithExt(run_.FileName(), QStringLiteral(".kml"));
    // One test serves both for the name as it stands and for the names tried in its place.
    const auto exists = [&](const QString &n) { return CopyRun::DriveFileExists(folder + n); };
    if (!run_.ReplaceOrNumber(exists(name), name, QStringLiteral(".kml"), CopyWording::Interphone, exists))
        return;
    run_.staging = CopyRun::StagingFolder() + name;
    run_.removeStaging = true;
    QFile::remove(run_.staging);
    DeviceCopyResult result = DeviceCopyResult::Failed;
    // Both must hold, a write without failure and a file on disk, before anything is sent to the
    // device.
    if (CopyRun::Write([&] { run_.S.Formats->IntercomKMLFileMaken(run_.staging); }) &&
        QFileInfo(run_.staging).isFile())
        result = run_.CopyToDrive(run_.staging, folder + name);
    run_.ReportCopy(result, CopyWording::Interphone, run_.staging);
}

void PoiListCopy::PoiList()
{
    FormVexaState &F = run_.F;
    Services &S = run_.S;
    const QString fileName = run_.FileName();
    // All three are needed: a Garmin device, the tag at 1 and a name ending in ".gpx". Otherwise a
    // Garmin device gets ".gpi", and other devices get ".ov2" whatever the name, so "Cafes.gpx"
    // goes to them as "Cafes.ov2".
    const bool gpx = run_.garmin && run_.form->MemoGpxContent.Tag == 1 &&
                     fileName.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive);
    const QString ext = !run_.garmin ? QStringLiteral(".ov2")
                        : gpx        ? QStringLiteral(".gpx")
                                     : QStringLiteral(".gpi");
    const QString name = CopyNameWithExt(fileName, ext);
    run_.staging = CopyRun::StagingFolder() + name;

    // A writer that fails leaves no file, so nothing old is sent in its place.
    QFile::remove(run_.staging);
    S.MainWindow->ShowHourglass(true);
    // The result of the write is not used; the isFile test further down decides.
    CopyRun::Write([&] {
        if (gpx) {
            S.RouteFiles->SaveGPX(run_.staging, true, false);
        } else if (run_.garmin) {
            S.Formats->Write(FileFormatRow(".gpi"), run_.staging, {.points = &run_.form->ListView1});
        } else {
            F.lblSavePOIimage.Tag = 1;
            S.RouteFiles->SavePOI(run_.staging, true);
        }
    });
    // Cleared whichever branch ran, so that the 1 set for SavePOI does not outlast this write.
    F.lblSavePOIimage.Tag = 0;
    S.MainWindow->ShowHourglass(false);
    const CopyWording garminWording = CopyWording::Garmin;
    if (!QFileInfo(run_.staging).isFile()) {
        run_.ReportCopy(DeviceCopyResult::Failed,
                        IsPhoneLikeOrCloudDevice(run_.token) ? CopyWording::MyDrive : garminWording,
                        run_.staging);
        return;
    }

    if (run_.garmin) {
        const QString folder = gpx ? F.GarminGPXFolder : F.GarminGPIFolder;
        // A drive has a colon as its second character, as in "E:"; anything else is taken for a
        // portable device. The length is tested first because at(1) needs two characters.
        const bool portable = run_.device.size() < 2 || run_.device.at(1) != u':';
        // On a drive the device is part of the path; for a portable device it is passed
        // separately, so the target begins with the folder.
        const QString target = (portable ? QString() : run_.device) + folder + name;
        const bool exists =
            portable ? S.Navigator->WPD_FileExists(run_.device, target) : CopyRun::DriveFileExists(target);
        // Unlike the two route copies, this one offers no other name: without a yes to replacing,
        // nothing is sent.
        if (exists && !run_.ReplaceExisting(garminWording, run_.staging))
            return;
        DeviceCopyResult result;
        if (portable) {
            result = run_.CopyToPortable(run_.staging, target);
        } else {
            result = run_.CopyToDrive(run_.staging, target);
            const QString bitmap = ExtractFileNameWithoutExt(run_.staging) + QStringLiteral(".bmp");
            // The bitmap follows only a list that arrived, and its own result is not used, so the
            // report speaks for the list alone. Cutting 4 characters takes off ".gpi" or ".gpx":
            // "Cafes.gpi" gets "Cafes.bmp" beside it.
            if (result == DeviceCopyResult::Copied && QFileInfo(bitmap).isFile())
                run_.CopyToDrive(bitmap, target.left(target.size() - 4) + QStringLiteral(".bmp"));
        }
        run_.ReportCopy(result, garminWording, run_.staging);
        return;
    }

    if (DeviceKindOf(run_.token) == DeviceKind::Network) {
        const bool copied = S.Navigator->NAV3_CopyFilesTo({run_.staging}, true);
        run_.ReportCopy(copied ? DeviceCopyResult::Copied : DeviceCopyResult::Failed, garminWording,
                        run_.staging);
        return;
    }
    if (IsPhoneLikeOrCloudDevice(run_.token)) {
        // The question is asked only when the name is already there; a refusal ends the copy
        // before the upload.
        if (S.Navigator->Nav4_FileExists(name) && !run_.ReplaceExisting(CopyWording::MyDrive, run_.staging))
            return;
        const bool uploaded = S.Navigator->Nav4_Upload(run_.staging, false);
        run_.ReportCopy(uploaded ? DeviceCopyResult::Copied : DeviceCopyResult::Failed, CopyWording::MyDrive,
                        run_.staging);
        return;
    }
    // A drive or the handheld: the POI copy dialog chooses the map folders.
    run_.removeStaging = true;
    // The second argument is true for the handheld and false for a drive. No outcome is reported
    // from here on this path.
    S.POIs->ShowFormCopyPOI(run_.staging, DeviceKindOf(run_.token) == DeviceKind::Handheld);
}

void PoiListCopy::MailToGarminApp()
{
    const bool sent = run_.S.Online->CopyFile2GarminDrive(run_.staging);
    if (sent)
        run_.Tell(kPoiMessages, QStringLiteral("M61"), QStringLiteral("Your e-mail has been sent!"),
                  CopyWording::None, MsgBox::IconInformation, run_.staging);
    else {
        // Why it did not leave (no mail server set, say) follows the message.
        QString text = run_.Text(kPoiMessages, QStringLiteral("M16"),
                                 QStringLiteral("An error occurred creating your email.__Your email has been cancelled."),
                                 CopyWording::None, run_.staging);
        // The reason is fetched only after a failed send; when it is empty, the standard text
        // stands alone.
        if (const QString reason = run_.S.Online->TakeMailFailure(); !reason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + reason;
        myMessageBox(text, MsgBox::IconInformation);
    }
}
