/*
 * Holds the small steps that the branches of one copy share: naming files, asking and telling the
 * user, and moving a finished file to a drive or a portable device. The caller fills the run's
 * fields first, since messages read garmin, numbered names read caption and the portable copy
 * reads device. A copy comes back as a DeviceCopyResult, which ReportCopy turns into the message
 * shown.
 */
#include "CopyRun.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "DriveWriteTest.h"
#include "Extra.h"
#include "Language.h"
#include "WaypointListServices.h"

#include <QFileInfo>

namespace {

// The Garmin wording follows the family the copy goes to.
QString CopyWorded(const QString &text, CopyWording wording, bool garmin)
{
    switch (wording) {
    case CopyWording::None:
        return text;
    case CopyWording::Garmin:
        // Callers may pass Garmin for either family: a copy to a TomTom has garmin false and keeps
        // the text as it is.
        return garmin ? Text2Garmin(text, true) : text;
    case CopyWording::MyDrive:
        return Text2MyDrive(text);
    case CopyWording::BMW:
        return Text2BMW(text);
    case CopyWording::Interphone:
        return Text2Interphone(text);
    }
    return text;
}

} // namespace

QString CopyNameWithExt(const QString &name, const QString &ext)
{
    // For ".gpx", "Trip.GPX" comes back unchanged with its capitals, while "Trip.itn" becomes
    // "Trip.gpx".
    if (name.endsWith(ext, Qt::CaseInsensitive))
        return name;
    return ExtractFileNameWithoutExt(name) + ext;
}

bool CopyRun::Write(const std::function<void()> &writer)
{
    // Only exceptions derived from std::exception count as a failed write; anything else thrown
    // passes on to the caller.
    try {
        writer();
        return true;
    } catch (const std::exception &error) {
        qWarning("The copy's file could not be written: %s", error.what());
        return false;
    }
}

QString CopyRun::StagingFolder()
{
    return PadDocCaption + QStringLiteral("TomTom/");
}

QString CopyRun::WorkFile()
{
    return PadDocCaption + QStringLiteral("TomTom [temporary].itn");
}

QString CopyRun::FileName() const
{
    return QFileInfo(path + ext).fileName();
}

bool CopyRun::ActiveRouteSender() const
{
    return sender == u"M_TomTom_RouteActive_Save" || sender == u"MM_TomTom_RouteActive_Save";
}

bool CopyRun::ActiveRouteTab() const
{
    return form && form->lblActiveRoute.Tag == 1;
}

bool CopyRun::PoiList() const
{
    // A GPX file can hold either kind, so its content tag decides: only 1 makes it a POI list, and
    // without a form it is none. Other extensions decide by themselves.
    const QString lower = ext.trimmed().toLower();
    if (lower == u".gpx")
        return form && form->MemoGpxContent.Tag == 1;
    return IsFileOfPOI(lower);
}

QString CopyRun::Text(const QString &section, const QString &key, const QString &english, CopyWording wording,
                      const QString &fileForLibrary) const
{
    QString text = GetText(section, key, english);
    // The wording runs before the file name is added, so a name that holds "TomTom" reaches the
    // user as it is.
    text = CopyWorded(text, wording, garmin);
    if (F.LibActive == 1 && !fileForLibrary.isEmpty())
        text += QStringLiteral("\r\n\r\n") + QFileInfo(fileForLibrary).fileName();
    return text;
}

int CopyRun::Tell(const QString &section, const QString &key, const QString &english, CopyWording wording,
                  int flags, const QString &fileForLibrary) const
{
    return myMessageBox(Text(section, key, english, wording, fileForLibrary), flags);
}

bool CopyRun::ReplaceExisting(CopyWording wording, const QString &file) const
{
    return Tell(QStringLiteral("Questions"), QStringLiteral("Q10"),
                QStringLiteral(
                    "This file name already exists on your TomTom.\r\nDo you want to replace the file?"),
                wording, MsgBox::YesNo | MsgBox::IconQuestion, file) == MsgBox::IdYes;
}

void CopyRun::ReportCopy(DeviceCopyResult result, CopyWording wording, const QString &file) const
{
    if (result == DeviceCopyResult::Copied) {
        Tell(QStringLiteral("Messages"), QStringLiteral("M25"),
             QStringLiteral("The file has been copied to your TomTom!"), wording, MsgBox::IconInformation,
             file);
        return;
    }
    QString text = GetText(QStringLiteral("Messages"), QStringLiteral("M26"),
                           QStringLiteral("An error occurred copying the file to your TomTom!\r\n"
                                          "The file could not be copied to your TomTom."));
    if (result == DeviceCopyResult::Disconnected)
        text +=
            QStringLiteral("\r\n") + GetText(QStringLiteral("Messages"), QStringLiteral("M26Disconnected"),
                                             QStringLiteral("The device was disconnected during the copy. "
                                                            "The file on the device was not changed."));
    else if (result == DeviceCopyResult::NoSpace)
        text +=
            QStringLiteral("\r\n") + GetText(QStringLiteral("Messages"), QStringLiteral("M26NoSpace"),
                                             QStringLiteral("There is not enough free space on the device. "
                                                            "The file on the device was not changed."));
    // The cause is joined on before this point so that the device wording covers it too; the file
    // name again follows after.
    text = CopyWorded(text, wording, garmin);
    if (F.LibActive == 1 && !file.isEmpty())
        text += QStringLiteral("\r\n\r\n") + QFileInfo(file).fileName();
    myMessageBox(text, MsgBox::IconInformation);
}

bool CopyRun::ReplaceOrNumber(bool taken, QString &name, const QString &newExt, CopyWording wording,
                              const std::function<bool(const QString &)> &exists) const
{
    if (!taken)
        return true;
    // A document saved before keeps its name, so the user is asked about replacing. A new one gets
    // a free number without a question, and only then is name changed.
    if (hasOwnPath)
        return ReplaceExisting(wording, name);
    name = NumberedName(newExt, exists);
    return true;
}

QString CopyRun::NumberedName(const QString &newExt, const std::function<bool(const QString &)> &exists) const
{
    // The count has no upper limit, so exists must turn false at some point. With caption "New"
    // and "New_1.itn" taken, ".itn" gives "New_2.itn".
    for (int n = 1;; ++n) {
        const QString name = caption + u'_' + QString::number(n) + newExt;
        if (!exists(name))
            return name;
    }
}

QString CopyRun::Local(const QString &drivePath)
{
    // Only a drive path ("E:\…") names a place on a drive; anything else (a
    // portable device's identifier) must not become a path on this computer.
    if (drivePath.size() < 3 || !drivePath.at(0).isLetter() || drivePath.at(1) != u':')
        return {};
    return LocalPathOf(drivePath);
}

bool CopyRun::DriveFileExists(const QString &drivePath)
{
    const QString local = Local(drivePath);
    // A refused path counts as free here; CopyToDrive refuses the same path again and returns
    // Failed, so nothing is written.
    return !local.isEmpty() && QFileInfo(local).isFile();
}

DeviceCopyResult CopyRun::CopyToDrive(const QString &source, const QString &drivePath) const
{
    const QString local = Local(drivePath);
    if (local.isEmpty())
        return DeviceCopyResult::Failed;
    return drives.copy(source, local);
}

DeviceCopyResult CopyRun::CopyToPortable(const QString &source, const QString &devicePath) const
{
    if (S.Navigator->WPD_CopyFile(device, source, devicePath))
        return DeviceCopyResult::Copied;
    // The cause is asked for only after a failed copy. Codes other than 1 and 2 become Failed,
    // which ReportCopy shows without a cause.
    switch (S.Navigator->WPD_LastFailure()) {
    case 1:
        return DeviceCopyResult::Disconnected;
    case 2:
        return DeviceCopyResult::NoSpace;
    default:
        return DeviceCopyResult::Failed;
    }
}
