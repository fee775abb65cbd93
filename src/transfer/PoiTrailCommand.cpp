#include "PoiTrailCommand.h"

#include "DeviceFileName.h"
#include "PoiTrail.h"

#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ColourDialog.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "NumberText.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace {

const QString kTrailColourDefault = QStringLiteral("#0000ff");

QString TrailMessageText(const char *key, const char *englishDefault)
{
    return GetText("Messages", key, englishDefault, true);
}

// The copy failed; why, when it is known, follows on a line of its own.
void TrailCopyFailed(const QString &reason = QString())
{
    const QString failed =
        Text2Garmin(TrailMessageText("M26", "An error occurred copying the file to your TomTom!\r\n"
                                            "The file could not be copied to your TomTom."),
                    false);
    myMessageBox(reason.isEmpty() ? failed : failed + QStringLiteral("\r\n\r\n") + reason,
                 MsgBox::IconInformation);
}

// The fewest points along the route that make a trail (one in each of its
// five files).
constexpr int kTrailLeastPoints = 5;

QString TrailTooShort(int points)
{
    return TrailMessageText("TrailTooShort",
                            "A route trail needs at least %1 points along the route; this route gives %2.")
        .replace(QStringLiteral("%1"), QString::number(kTrailLeastPoints))
        .replace(QStringLiteral("%2"), QString::number(points));
}

// A drive token names a mounted volume ("E:"); every other token is a kind
// of navigator and never part of a path.
bool IsTrailDriveToken(const QString &token)
{
    return token.size() == 2 && token[0].isLetter() && token[1] == u':';
}

// The map folder from GetTomTomMap's "<token>_<map>" (or "NAV_NAV3"); a
// marker file's current map is a folder name as it stands, which may hold
// "_" itself.
QString TrailMapFolder(const QString &token, const QString &map)
{
    const QString prefix = token + u'_';
    return map.startsWith(prefix) ? map.mid(prefix.size()) : map;
}

void WriteTrailStagingFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!platform::WriteFileAtomically(path, bytes, &error))
        throw std::runtime_error(QStringLiteral("The file %1 could not be written: %2")
                                     .arg(QDir::toNativeSeparators(path), error)
                                     .toStdString());
}

QByteArray TrailBitmap(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// The end of every run once a document is open: no forced tracks, no
// staging files, no busy window, and the document without the name the run
// gave it.
class TrailRunEnd
{
public:
    TrailRunEnd(FormVexaState &state, Services &services) : state_(state), services_(services) {}
    ~TrailRunEnd()
    {
        state_.ForceMyTracks = 0;
        if (!stagingFolder.isEmpty())
            for (const QString &file : TrailStagingNames(name))
                QFile::remove(stagingFolder + file);
        if (busyShown) {
            services_.MainWindow->ShowBusyMsg(false);
            if (!state_.ModalWindowActive)
                services_.MainWindow->EnableEnvironment(true, false);
            state_.HideCancelButton = 0;
        }
        if (namedDocument)
            state_.SetDocumentBaseName(*namedDocument, QString());
    }
    TrailRunEnd(const TrailRunEnd &) = delete;
    TrailRunEnd &operator=(const TrailRunEnd &) = delete;

    QString stagingFolder, name;
    bool busyShown = false;
    TFormMaps *namedDocument = nullptr; // the document given a name for this run

private:
    FormVexaState &state_;
    Services &services_;
};

// --- The steps of CopyTrail

// The colour the trail's icons take.
QColor TrailColour()
{
    QColor colour(
        GetMyProfileString(QStringLiteral("Options"), QStringLiteral("TrackTTColor"), kTrailColourDefault));
    if (!colour.isValid())
        colour = QColor(kTrailColourDefault);
    return colour;
}

// The document's file name; a document without one is given the name the
// user is asked for (taken back at the end of the run). Empty when the user
// gave none.
QString TrailDocumentName(FormVexaState &state, Services &services, TFormMaps &document, TrailRunEnd &end)
{
    if (QFileInfo(document.Identity.baseName).fileName().isEmpty()) {
        const int page = state.PageControl1.IndexOfTab(document.Tag);
        const QString given =
            AskDeviceFileName(state, services, page < 0 ? QString() : state.PageControl1.Pages[page].Caption);
        if (given.isEmpty())
            return {};
        state.SetDocumentBaseName(document, given);
        end.namedDocument = &document;
    }
    return QFileInfo(document.Identity.baseName).fileName();
}

// Where the navigator stands to the trail: it has one of this name, it has
// none, it takes routes through the route copy, or it cannot take a trail.
enum class TrailOnNavigator { Absent, Present, ThroughRouteCopy, Unreachable };

TrailOnNavigator FindTrailOnNavigator(FormVexaState &state, Services &services, const QString &token,
                                      DeviceKind kind, const QString &onMap, const QString &name,
                                      const QString &ending)
{
    const QString startAndEnd = name + QStringLiteral("-VexaRoute-.ov2");
    const auto present = [](bool exists) {
        return exists ? TrailOnNavigator::Present : TrailOnNavigator::Absent;
    };
    if (kind == DeviceKind::Network)
        return present(services.Navigator->NAV3_FileExists(startAndEnd, false));
    if (kind == DeviceKind::Handheld)
        return present(services.Navigator->PDA_FileExists(state.StorageCardPOI + onMap + startAndEnd));
    if (IsRouteSentToCloudAccount(kind))
        return present(services.Navigator->Nav4_FileExists(name + ending));
    if (kind == DeviceKind::MotorcycleNavigator)
        return TrailOnNavigator::ThroughRouteCopy;
    if (IsTrailDriveToken(token)) {
        const QString local = services.Navigator->DriveLocalPath(token + u'\\' + onMap + startAndEnd);
        return present(!local.isEmpty() && QFileInfo::exists(local));
    }
    return TrailOnNavigator::Unreachable;
}

// The trail's points: the route's own points when the document shows them
// as lines, else its track; thinned and filled. None (the failure shown)
// when there are too few.
std::optional<QList<TrailPoint>> TrailPointsOf(FormVexaState &state, Services &services, TFormMaps &document)
{
    QList<TrailPoint> points;
    if (document.SpeedButton18.Down) {
        for (int row = 0; row < document.ListView1.Count(); ++row) {
            const QStringList fields = document.ListView1.Items(row).Caption.split(u'|');
            TrailPoint point;
            if (ReadInt32Text(fields.value(1), &point.lat) && ReadInt32Text(fields.value(0), &point.lon))
                points.append(point);
        }
    } else {
        const QString track = services.MapPage->getMyTracks(document.ListView1, true);
        state.CancelCreatingTracks = 0;
        points = TrailTrackPoints(track);
        if (points.size() < 2) {
            TrailCopyFailed();
            return std::nullopt;
        }
    }

    ProcessMessagesPause timersOff;
    if (points.size() < kTrailLeastPoints) {
        TrailCopyFailed(TrailTooShort(int(points.size())));
        return std::nullopt;
    }
    return FillTrail(ThinTrail(points));
}

// The trail's files in the staging folder: five files of points with their
// icons, the route's start and end with theirs, and the route's own points.
void WriteTrailFiles(Services &services, const TFormMaps &document, const QString &stem,
                     const QList<TrailPoint> &points, const QColor &colour)
{
    const QString waypoint =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"), true);
    for (int n = 1; n <= 5; ++n) {
        WriteTrailStagingFile(stem + QString::number(n) + QStringLiteral(".bmp"),
                              TrailBitmap(RecolouredTrailIcon(TrailIcon(n), colour)));
        WriteTrailStagingFile(stem + QString::number(n) + QStringLiteral(".ov2"),
                              TrailFileRecords(points, n, waypoint));
    }
    const TListView &route = document.ListView1;
    QByteArray ends;
    for (const int row : {0, route.Count() - 1}) {
        const QStringList fields = route.Items(row).Caption.split(u'|');
        TrailPoint point;
        ReadInt32Text(fields.value(1), &point.lat);
        ReadInt32Text(fields.value(0), &point.lon);
        ends += TrailPoiRecord(point, fields.value(2));
    }
    WriteTrailStagingFile(stem + QStringLiteral(".ov2"), ends);
    WriteTrailStagingFile(stem + QStringLiteral(".bmp"), TrailBitmap(TrailIcon(0)));
    if (!services.RouteFiles->SavePOI(stem + QStringLiteral("0.bmp"), false))
        throw std::runtime_error(QStringLiteral("The file %1 could not be written.")
                                     .arg(QDir::toNativeSeparators(stem + QStringLiteral("0.bmp")))
                                     .toStdString());
}

// Copies the staged files to the navigator's map folder; true when all arrived.
bool SendTrailFiles(FormVexaState &state, Services &services, const QString &token, DeviceKind kind,
                    const QString &staging, const QString &onMap, const QString &name)
{
    bool failed = false;
    if (kind == DeviceKind::Network) {
        QStringList files;
        for (const QString &file : TrailStagingNames(name))
            files << staging + file;
        return services.Navigator->NAV3_CopyFilesTo(files, true);
    }
    for (const QString &file : TrailCopyOrder(name)) {
        if (kind == DeviceKind::Handheld) {
            failed |= !services.Navigator->PDA_CopyFile(staging + file, state.StorageCardPOI + onMap + file);
            continue;
        }
        const QString target = services.Navigator->DriveLocalPath(token + u'\\' + onMap + file);
        QByteArray bytes;
        failed |= target.isEmpty() ||
                  platform::ReadWholeFile(staging + file, &bytes) != platform::ReadResult::Read ||
                  !platform::WriteFileAtomically(target, bytes, platform::NewFile::Document, nullptr,
                                                 platform::LinkAtTarget::Replace);
    }
    return !failed;
}

} // namespace

PoiTrailCommand::PoiTrailCommand(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

void PoiTrailCommand::CopyTrail(QObject *sender, const QString &foundToken)
{
    TFormMaps *document = state_.CurrentFormMaps;
    if (!document)
        return;
    TrailRunEnd end(state_, services_);
    if (state_.ListView1.Count() < 2) {
        myMessageBox(
            Text2Garmin(TrailMessageText("M23", "You cannot copy an empty file to your TomTom!"), false),
            MsgBox::IconInformation);
        return;
    }
    state_.ForceMyTracks = 1;
    const QString staging = PadDocCaption + QStringLiteral("TomTom/");
    platform::MakeFolder(staging, platform::NewFile::Private);

    QString token = foundToken;
    if (token.isEmpty()) {
        EnvironmentPause pause(services_);
        token = services_.Navigator->ZoekTomTom(true, true, true, false, true);
    }
    if (token.isEmpty())
        return;
    const DeviceKind kind = DeviceKindOf(token);

    QString map = services_.Navigator->GetCurrentTTMap(token);
    if (map.isEmpty())
        map = services_.Navigator->GetTomTomMap(token);
    if (map.isEmpty()) {
        TrailCopyFailed();
        return;
    }
    const QString onMap = TrailMapFolder(token, map) + u'\\';

    const QString name = TrailDocumentName(state_, services_, *document, end);
    if (name.isEmpty())
        return;
    end.stagingFolder = staging;
    end.name = name;

    state_.HideCancelButton = 1;
    services_.MainWindow->ShowBusyMsgSaying(BusyCopyingText());
    if (!state_.ModalWindowActive)
        services_.MainWindow->EnableEnvironment(false, false);
    end.busyShown = true;

    switch (FindTrailOnNavigator(state_, services_, token, kind, onMap, name, document->Identity.ending)) {
    case TrailOnNavigator::ThroughRouteCopy:
        services_.Devices->M_TomTom_CopyClick(sender);
        return;
    case TrailOnNavigator::Unreachable:
        TrailCopyFailed();
        return;
    case TrailOnNavigator::Present:
        if (myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q10"),
                                 QStringLiteral("This file name already exists on your TomTom.\r\n"
                                                "Do you want to replace the file?"),
                                 true),
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return;
        break;
    case TrailOnNavigator::Absent:
        break;
    }

    // The cloud account and the phone app take the route itself, with its
    // track, from the route copy.
    if (IsRouteSentToCloudAccount(kind)) {
        services_.Devices->M_TomTom_CopyClick(sender);
        return;
    }

    const QColor colour = TrailColour();
    const std::optional<QList<TrailPoint>> points = TrailPointsOf(state_, services_, *document);
    if (!points)
        return;
    WriteTrailFiles(services_, *document, staging + name + QStringLiteral("-VexaRoute-"), *points, colour);

    if (SendTrailFiles(state_, services_, token, kind, staging, onMap, name))
        myMessageBox(Text2Garmin(TrailMessageText("M25", "The file has been copied to your TomTom!"), false),
                     MsgBox::IconInformation);
    else
        TrailCopyFailed();
}

void PoiTrailCommand::M_TomTom_Tracks_ColorClick(QObject *)
{
    const QString token = services_.Navigator->ZoekTomTom(true, false, false, false, true);
    if (IsCloudAccountDevice(token)) {
        {
            ProcessMessagesPause timersOff;
            // The modal windows of the detection close first; a window that
            // stays up does not hold the message back for ever.
            WaitUntil([this] { return state_.ModalWindowActive == 0; }, 30000);
        }
        myMessageBox(TrailMessageText("M65", "This function is not supported by your TomTom."),
                     MsgBox::IconInformation);
        return;
    }
    const std::optional<QColor> chosen = AskColour(TrailColour());
    if (!chosen)
        return;
    const QString text = TrailColourText(*chosen);
    services_.MainWindow->PaintTrackColour(text);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("TrackTTColor"), text);
}
