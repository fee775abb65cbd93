/*
 * Works with a user's TomTom account by running a companion command for each request and reading
 * the text it prints. Actions go as argument lists through run to the runner, and CompanionReply
 * interprets the replies. The cloud operations depend on Nav4_IsConnected, which remembers a
 * passed check in the shared state. Deletes and downloads first fetch a list to turn a name into
 * the account's identifier. File operations are split by ending: ".ov2" is a POI set, anything
 * else a route. The old way of uploading a route bypasses the account and copies files to a
 * connected device.
 */
#include "CloudAccount.h"

#include "CloudPassword.h"
#include "Companion.h"
#include "CompanionReply.h"
#include "PortableBackend.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

bool EndsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// The name less a final ".gpx" or ".itn".
QString RouteName(const QString &name)
{
    // Both endings are four characters long: "Tour.GPX" becomes "Tour", while "Tour.ov2" stays
    // whole.
    return EndsWith(name, ".gpx") || EndsWith(name, ".itn") ? name.left(name.size() - 4) : name;
}

// A decimal-degree point "lat,lon" in millionths for the command line.
QString OutgoingPoint(const QString &point)
{
    // "52.1,4.9" splits into "52.1" and "4.9"; without a comma the whole text counts as latitude
    // and the longitude is empty.
    const qsizetype comma = point.indexOf(u',');
    const QString lat = comma < 0 ? point : point.left(comma);
    const QString lon = comma < 0 ? QString() : point.mid(comma + 1);
    return CompanionReply::OutgoingCoordinate(lat) + u',' + CompanionReply::OutgoingCoordinate(lon);
}

QString AccountLogin()
{
    return GetMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString());
}

// A text of the companion as it may be shown: without login and password.
QString Shown(const QString &reply)
{
    // Reply text goes through here before it reaches a message box, because the companion may
    // repeat the credentials it was given.
    return HideCredentials(reply, AccountLogin(), GetTTPW());
}

// The name is an entry of the list (exact case).
bool Listed(const QString &list, const QString &name)
{
    // The marks on both sides make this a whole-name test: "Tour" is not found in ":::Tour 2***".
    return !list.isEmpty() && list.contains(QStringLiteral(":::") + name + QStringLiteral("***"));
}

// Text for an XML element or attribute: a character XML 1.0 forbids (a
// control character in a name from the account) is left out.
QString Xml(const QString &text)
{
    return BijzondereTekensTerugZetten(WithoutForbiddenXmlCharacters(text));
}

} // namespace

// An empty runner falls back to CaptureConsoleOutput. The clock gives the UTC time written into
// created GPX files.
CloudAccount::CloudAccount(FormVexaState &state, Services &services, PortableDevices *wpd, Runner runner)
    : state_(state), services_(services), wpd_(wpd), runner_(runner ? std::move(runner) : CaptureConsoleOutput),
      clock_([] { return QDateTime::currentDateTimeUtc(); })
{
}

QString CloudAccount::run(const QStringList &action)
{
    return runner_(action);
}

bool CloudAccount::runForSuccess(const QStringList &action)
{
    // The verdict comes from the text of the reply; the runner hands back nothing else.
    return CompanionReply::HasSuccess(run(action));
}

QString CloudAccount::stagingFolder() const
{
    // The folder is made on each call, so callers can write to it at once. The returned path ends
    // in "/", and they append a bare file name.
    const QString folder = PadDocCaption + QStringLiteral("TomTom/");
    platform::MakeFolder(folder, platform::NewFile::Private);
    return folder;
}

// --- The account check

bool CloudAccount::Nav4_IsConnected(bool raiseMessage)
{
    // 0 means an earlier check passed, so the companion is not run again until something sets the
    // value back.
    if (state_.TestConnectionNow == 0)
        return true;
    // The check is an ordinary request for the favourites, judged by its reply.
    const CompanionReply::CheckReading reading = CompanionReply::ReadCheck(run({QStringLiteral("retrieve-favs")}));
    if (reading.verdict == CompanionReply::Verdict::Passed) {
        // From here on, later calls return at the top. The timer is started along with it.
        state_.TestConnectionNow = 0;
        services_.MainWindow->SetTimerEnabled(QStringLiteral("TimerCheckNavCloud"), true);
        return true;
    }
    // The calls in this code pass false, so a failed check makes them fail without a message of
    // its own.
    if (raiseMessage) {
        const QString m66 =
            GetText(QStringLiteral("Messages"), QStringLiteral("M66"), QStringLiteral("Connection with MyDrive not possible!"), false);
        QString message;
        // Wrong credentials get advice on which account to use; other failures show the
        // companion's own reason, with the credentials hidden.
        if (reading.verdict == CompanionReply::Verdict::BadCredentials) {
            message = m66 + kCrLf +
                      GetText(QStringLiteral("Messages"), QStringLiteral("M67"),
                              QStringLiteral("Check your user name and password. Enter the user name and the "
                                             "password of your TomTom account. (Not the ones that belong to your "
                                             "Vexa account.)"),
                              false);
        } else {
            message = m66 + kCrLf + kCrLf +
                      GetText(QStringLiteral("Strings"), QStringLiteral("S120"), QStringLiteral("Reason:"), false) +
                      kCrLf + Shown(reading.reason);
        }
        myMessageBox(message, MsgBox::IconInformation);
    }
    return false;
}

// --- Dispatch by file kind

bool CloudAccount::Nav4_Upload(const QString &fileName, bool oldWay)
{
    return EndsWith(fileName, ".ov2") ? Nav4_POI_Upload(fileName) : Nav4_ITN_Upload(fileName, oldWay);
}

bool CloudAccount::Nav4_UploadGpxFile(const QString &gpxFile)
{
    // The file is tested first, so a missing one costs no run of the companion. The absolute path
    // keeps the command independent of the working folder.
    const QFileInfo file(gpxFile);
    if (!file.isFile() || !Nav4_IsConnected(false))
        return false;
    return runForSuccess({QStringLiteral("upload-track"), Quoted(file.absoluteFilePath())});
}

bool CloudAccount::Nav4_Download(const QString &name, const QString &targetFile)
{
    return EndsWith(name, ".ov2") ? Nav4_POI_Download(name, targetFile) : Nav4_ITN_Download(name, targetFile);
}

bool CloudAccount::Nav4_Delete(const QString &name)
{
    // Routes are looked up in the account without their ending, so it is cut off here.
    // Nav4_POI_Delete gets the full name and deals with the ending itself.
    return EndsWith(name, ".ov2") ? Nav4_POI_Delete(name) : Nav4_ITN_Delete(RouteName(name));
}

bool CloudAccount::Nav4_FileExists(const QString &name)
{
    return EndsWith(name, ".ov2") ? Nav4_POI_FileExists(name) : Nav4_GPX_FileExists(RouteName(name));
}

// --- POI sets

bool CloudAccount::Nav4_POI_Upload(const QString &fileName)
{
    if (!Nav4_IsConnected(false))
        return false;
    const QFileInfo file(fileName);
    if (!file.isFile())
        return false;
    const QString plain = StringZonderAccenten(file.fileName(), false);
    // A name that has no accents needs no copy, and the user's own file goes up directly.
    if (plain == file.fileName())
        return runForSuccess({QStringLiteral("upload-poi"), Quoted(file.absoluteFilePath())});
    // The account takes names without accents: an accent-free copy goes up
    // from the staging folder, where it can replace none of the user's
    // files, and is removed afterwards.
    const QString copy = stagingFolder() + plain;
    // A copy left by an interrupted upload must not stand in the way of the new one.
    QFile::remove(copy);
    if (!platform::CopyFileAtomically(file.absoluteFilePath(), copy, platform::NewFile::Private, nullptr,
                                      MaxOpenFileBytes()))
        return false;
    const bool uploaded = runForSuccess({QStringLiteral("upload-poi"), Quoted(copy)});
    // The copy goes whether or not the upload succeeded, hence the result kept in a variable.
    QFile::remove(copy);
    return uploaded;
}

bool CloudAccount::Nav4_POI_Download(const QString &name, const QString &targetFile)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The reply to this command holds an address, not the set itself; the file is fetched from
    // there in a second step.
    const QString reply = listedReply(Nav4_POI_GetFilesList(), name, QStringLiteral("download-poi"));
    const QString target = targetOf(name, targetFile);
    if (reply.isEmpty() || target.isEmpty())
        return false;
    const QString address = CompanionReply::DownloadAddress(reply);
    return !address.isEmpty() && GetMyInetFile(address, target);
}

bool CloudAccount::Nav4_POI_Delete(const QString &name)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The account may list a set without its ending.
    const QString list = Nav4_POI_GetFilesList();
    // When "Cameras.ov2" is not in the list, "Cameras" is tried; a listed full name is used as it
    // is.
    const QString listed = !Listed(list, name) && EndsWith(name, ".ov2") ? name.chopped(4) : name;
    return deleteListed(list, listed, QStringLiteral("delete-poi"));
}

QString CloudAccount::Nav4_POI_GetFilesList()
{
    return itemList(QStringLiteral("retrieve-pois"), CompanionReply::kPoiList);
}

bool CloudAccount::Nav4_POI_FileExists(const QString &name)
{
    // Uploads store the name without accents, so the same conversion is needed to find it again.
    return Listed(Nav4_POI_GetFilesList(), StringZonderAccenten(name, false));
}

// --- Routes and tracks

bool CloudAccount::Nav4_ITN_Upload(const QString &fileName, bool oldWay)
{
    // The old way needs no account, only the connected device; the other way needs the account and
    // an open document.
    return oldWay ? copyToMotorcycleNavigator(fileName) : uploadToCloud(fileName);
}

bool CloudAccount::uploadToCloud(const QString &fileName)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The upload is made from the open document, not from the contents of fileName, which only
    // supplies the name.
    TFormMaps *document = state_.CurrentFormMaps;
    if (!document)
        return false;
    // This system keeps no short names, so the staging file keeps its name.
    const QString staging =
        stagingFolder() + ExtractFileNameWithoutExt(QFileInfo(fileName).fileName()) + QStringLiteral(".gpx");
    // A reference, so that the assignment below stores the tracks for this tab and the next upload
    // need not ask for them again.
    QString &tracks = state_.PerTab[document->Tag].myGPXTracks;
    if (tracks.isEmpty()) {
        state_.GPXTracks = services_.MapPage->getMyTracks(document->ListView1, false);
        state_.CancelCreatingTracks = 0;
        tracks = state_.GPXTracks;
    }
    // With tracks present, a list of 101 points uses them whatever the settings say; one of 100 or
    // fewer does so only when ForceMyTracks or the UseTracks option, on by default, is 1.
    const bool useTracks =
        !tracks.isEmpty() && (document->ListView1.Count() > 100 || state_.ForceMyTracks == 1 ||
                              GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseTracks"), 1) == 1);
    // The file is checked as well as the result, since the companion needs a real file to upload.
    if (!services_.RouteFiles->SaveGPX_TomTom(staging, false, useTracks) || !QFileInfo(staging).isFile())
        return false;
    return runForSuccess({QStringLiteral("upload-track"), Quoted(staging)});
}

bool CloudAccount::copyToMotorcycleNavigator(const QString &fileName)
{
    // The device is addressed by the name held in this caption, and the connection is tested
    // before its folder is asked for.
    const QString device = state_.lblRider400Caption;
    if (!wpd_ || !wpd_->WPD_IsConnected(device))
        return false;
    QString target = wpd_->WPD_GetMainFolder(device);
    // The file name is appended directly, so the folder needs a backslash at both ends: "ITN"
    // becomes "\ITN\".
    if (!target.startsWith(u'\\'))
        target.prepend(u'\\');
    if (!target.endsWith(u'\\'))
        target.append(u'\\');
    // 1 sends only the track, 2 only the file itself and 3 both, the file first.
    const int choice = state_.lblSaveInFormat.Tag;
    const QFileInfo file(fileName);
    if (choice == 2 || choice == 3) {
        if (!wpd_->WPD_CopyFile(device, file.absoluteFilePath(), target + file.fileName()))
            return false;
    }
    if (choice != 1 && choice != 3)
        return true;
    TFormMaps *document = state_.CurrentFormMaps;
    if (!document)
        return false;
    // Takes a three-letter ending for granted: "Alps.itn" gives "T-Alps.gpx".
    const QString trackName =
        QStringLiteral("T-") + file.fileName().left(file.fileName().size() - 4) + QStringLiteral(".gpx");
    const QString track = file.absolutePath() + u'/' + trackName;
    // JustTRK is shared state that must be set only around this one save; left at 1, it would
    // still be in force for later saves.
    state_.JustTRK = 1;
    services_.RouteFiles->SaveGPX(track, document->Identity.unnamed(),
                                  document->SpeedButton18.Down);
    state_.JustTRK = 0;
    // The result of SaveGPX is not used here; the existence of the file decides.
    if (!QFileInfo(track).isFile() || !wpd_->WPD_CopyFile(device, track, target + trackName))
        return false;
    QFile::remove(track);
    return true;
}

bool CloudAccount::Nav4_ITN_Download(const QString &name, const QString &targetFile)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The name must come with its four-character ending, since the last four characters are cut
    // unconditionally: "Alps.itn" is looked up as "Alps".
    const QString routeName = name.left(name.size() - 4);
    const QString reply = listedReply(Nav4_ITN_GetFilesList(), routeName, QStringLiteral("download-track"));
    const QString target = targetOf(name, targetFile);
    // A route without points gives no file: a GPX route needs one.
    const auto points = CompanionReply::RoutePoints(reply);
    if (points.isEmpty() || target.isEmpty())
        return false;
    const QString pointName = GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
    QStringList lines;
    // Each point becomes "lon|lat|name|0|", longitude first, the field order that GpxText expects.
    for (const auto &[lon, lat] : points)
        lines.append(lon + u'|' + lat + u'|' + pointName + QStringLiteral("|0|"));
    // This call leaves the parts of the last line in the myLonFromWP, myLatFromWP and myNameFromWP
    // globals. The line is rebuilt from them with 2 in the fourth field, where the other points
    // have 0. The list is not empty here, as a route without points has already returned.
    GetWPTypeFromWP(lines.last());
    lines.last() = myLonFromWP + u'|' + myLatFromWP + u'|' + myNameFromWP + QStringLiteral("|2|");
    return Nav4_GPX_Create(lines, routeName, target);
}

bool CloudAccount::Nav4_ITN_Delete(const QString &name)
{
    // The check stands before && so that no list is fetched and nothing is deleted without a
    // connection.
    return Nav4_IsConnected(false) && deleteListed(Nav4_ITN_GetFilesList(), name, QStringLiteral("delete-track"));
}

QString CloudAccount::Nav4_ITN_GetFilesList()
{
    return itemList(QStringLiteral("retrieve-tracks"), CompanionReply::kTrackList);
}

bool CloudAccount::Nav4_ITN_FileExists(const QString &name)
{
    return Listed(Nav4_ITN_GetFilesList(), name);
}

QString CloudAccount::itemList(const QString &action, const QString &marker)
{
    if (!Nav4_IsConnected(false))
        return {};
    // The marker tells which kind of list to read from the reply, as POI sets and tracks share
    // this method.
    return CompanionReply::ItemList(run({action}), marker);
}

bool CloudAccount::deleteListed(const QString &list, const QString &name, const QString &action)
{
    // listedReply hands back only replies that report success, so a non-empty one means the item
    // was deleted.
    return !listedReply(list, name, action).isEmpty();
}

QString CloudAccount::listedReply(const QString &list, const QString &name, const QString &action)
{
    // The commands take the account's identifier, not the name. A name missing from the list gives
    // no identifier, and the command is not run.
    const QString id = CompanionReply::IdentifierOf(list, name);
    if (id.isEmpty())
        return {};
    const QString reply = run({action, id});
    return CompanionReply::HasSuccess(reply) ? reply : QString();
}

QString CloudAccount::targetOf(const QString &name, const QString &targetFile) const
{
    // A target given by the caller is taken as it is. Otherwise the file goes to the staging
    // folder, and an empty result tells the caller to give up.
    if (!targetFile.isEmpty())
        return targetFile;
    // A name from the account's list becomes a file name only when it is one.
    return IsSafeLocalName(name) ? stagingFolder() + name : QString();
}

// --- The GPX file of a downloaded route

QString CloudAccount::GpxText(const QStringList &pointLines, const QString &name, const QDateTime &time)
{
    // The time is converted to UTC before formatting because the "Z" after it is fixed text.
    QStringList out{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<gpx version=\"1.0\" creator=\"TomTom MyDrive - https://mydrive.tomtom.com\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/0\" "
                       "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
                       "http://www.topografix.com/GPX/1/0/gpx.xsd\">"),
        QStringLiteral("<time>") + time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
            QStringLiteral("Z</time>"),
    };
    // 101 lines make a track and 100 still make a route. Lines are counted before those without a
    // position are dropped, so a track can end up with fewer than 101 points.
    const bool track = pointLines.size() > 100;
    out.append(track ? QStringLiteral("<trk>") : QStringLiteral("<rte>"));
    out.append((track ? QString() : QStringLiteral("  ")) + QStringLiteral("<name>") + Xml(name) +
               QStringLiteral("</name>"));
    if (track)
        out.append(QStringLiteral("<trkseg>"));
    for (const QString &line : pointLines) {
        const QStringList fields = line.split(u'|');
        // A line from the account that holds no position gives no point.
        if (!IsValidLatLon(fields.value(1), fields.value(0)))
            continue;
        const QString lat = TomTom2Google(fields.value(1));
        const QString lon = TomTom2Google(fields.value(0));
        const QString at = QStringLiteral(" lat=\"") + lat + QStringLiteral("\" lon=\"") + lon + u'"';
        if (track) {
            // Track points carry a fixed elevation and no name; only route points keep theirs.
            out.append(QStringLiteral("<trkpt") + at + QStringLiteral("><ele>0.000000</ele></trkpt>"));
        } else {
            out.append(QStringLiteral("  <rtept") + at + u'>');
            out.append(QStringLiteral("    <name>") + Xml(fields.value(2)) + QStringLiteral("</name>"));
            out.append(QStringLiteral("  </rtept>"));
        }
    }
    // Closes the elements in the reverse order of their opening; both tests of track must agree
    // for the XML to be well formed.
    if (track) {
        out.append(QStringLiteral("</trkseg>"));
        out.append(QStringLiteral("</trk>"));
    } else {
        out.append(QStringLiteral("</rte>"));
    }
    out.append(QStringLiteral("</gpx>"));
    return out.join(kCrLf);
}

bool CloudAccount::Nav4_GPX_Create(const QStringList &pointLines, const QString &name, const QString &targetFile)
{
    // The time is passed in, so the text depends on nothing but the arguments of GpxText.
    return SaveFileInProperFormat(targetFile, GpxText(pointLines, name, clock_()), 0,
                                  platform::NewFile::Document);
}

// --- Favourites, home and work

bool CloudAccount::Nav4_FAV_Upload(const QString &name, const QString &lat, const QString &lon, bool doLogin)
{
    // With doLogin false the connection check is left to the caller.
    if (doLogin && !Nav4_IsConnected(false))
        return false;
    return runForSuccess({QStringLiteral("add-fav"), Quoted(StringZonderAccenten(name, false)),
                          CompanionReply::OutgoingCoordinate(lat), CompanionReply::OutgoingCoordinate(lon)});
}

bool CloudAccount::Nav4_FAV_Delete(const QString &favName)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The full list is asked for because the identifier is looked up in it. An unknown favourite
    // gives an empty identifier, and no delete command is run.
    const QString id = CompanionReply::FavouriteIdentifierOf(Nav4_FAV_GetList(false), favName);
    return !id.isEmpty() && runForSuccess({QStringLiteral("delete-fav"), id});
}

QString CloudAccount::Nav4_FAV_GetList(bool namesOnly)
{
    // An empty result can mean no connection as well as no favourites; Nav4_FAV_ReadList tells the
    // two apart.
    if (!Nav4_IsConnected(false))
        return {};
    return CompanionReply::FavouritesList(run({QStringLiteral("retrieve-favs")}), namesOnly);
}

bool CloudAccount::Nav4_FAV_ReadList(QString *list)
{
    // Cleared before the check, so a failed call never leaves old entries in the caller's list.
    list->clear();
    if (!Nav4_IsConnected(false))
        return false;
    const QString reply = run({QStringLiteral("retrieve-favs")});
    // A reply without the favourites marker is a failure, not an empty list; true with an empty
    // list means that none were found.
    if (!reply.contains(CompanionReply::kFavourites))
        return false;
    *list = CompanionReply::FavouritesList(reply, false);
    return true;
}

bool CloudAccount::Nav4_FAV_Exists(const QString &name)
{
    return Listed(Nav4_FAV_GetList(false), name);
}

QString CloudAccount::place(const QString &action)
{
    if (!Nav4_IsConnected(false))
        return {};
    // Home and work differ only in the action, so both are read through here, just as setPlace
    // writes both.
    return CompanionReply::Place(run({action}));
}

QString CloudAccount::Nav4_FAV_getHOME()
{
    return place(QStringLiteral("retrieve-home"));
}

QString CloudAccount::Nav4_FAV_getWORK()
{
    return place(QStringLiteral("retrieve-work"));
}

bool CloudAccount::setPlace(const QString &action, const QString &name, const QString &lat, const QString &lon)
{
    if (!Nav4_IsConnected(false))
        return false;
    // The order is fixed: name, latitude, longitude, with both coordinates converted for the
    // command line.
    return runForSuccess({action, Quoted(name), CompanionReply::OutgoingCoordinate(lat),
                          CompanionReply::OutgoingCoordinate(lon)});
}

bool CloudAccount::Nav4_FAV_setHOME(const QString &name, const QString &lat, const QString &lon)
{
    return setPlace(QStringLiteral("set-home"), name, lat, lon);
}

bool CloudAccount::Nav4_FAV_setWORK(const QString &name, const QString &lat, const QString &lon)
{
    return setPlace(QStringLiteral("set-work"), name, lat, lon);
}

bool CloudAccount::Nav4_FAV_deleteHOME()
{
    return Nav4_IsConnected(false) && runForSuccess({QStringLiteral("delete-home")});
}

bool CloudAccount::Nav4_FAV_deleteWORK()
{
    return Nav4_IsConnected(false) && runForSuccess({QStringLiteral("delete-work")});
}

// --- The active route

QString CloudAccount::Nav4_GetActiveRoute()
{
    if (!Nav4_IsConnected(false))
        return {};
    const QString reply = run({QStringLiteral("retrieve-route")});
    // A failed command gives the same empty text as a missing connection.
    if (!CompanionReply::HasSuccess(reply))
        return {};
    return CompanionReply::ActiveRoute(reply);
}

bool CloudAccount::Nav4_SetActiveRoute(const QString &destination, const QString &origin,
                                       const QString &waypoints)
{
    if (!Nav4_IsConnected(false))
        return false;
    QString from = origin, points = waypoints;
    // An origin that holds several points is really a waypoint list: "52.1,4.9;52.2,5.0" without
    // waypoints becomes two waypoints and no origin. When waypoints are given too, the origin is
    // left as it is.
    if (points.isEmpty() && from.contains(u';')) {
        points = from;
        from.clear();
    }
    QStringList converted;
    // Empty parts are skipped, so a doubled or trailing ";" adds no point.
    for (const QString &point : points.split(u';', Qt::SkipEmptyParts))
        converted.append(OutgoingPoint(point));
    const QString list = converted.join(u';');

    // The action name tells the companion which arguments follow: set-route1 has only the
    // destination, set-route2 adds the origin, set-route3 adds the waypoints instead, and
    // set-route4 has destination, origin and waypoints in that order.
    QStringList action;
    if (from.isEmpty() && list.isEmpty())
        action = {QStringLiteral("set-route1"), Quoted(OutgoingPoint(destination))};
    else if (list.isEmpty())
        action = {QStringLiteral("set-route2"), Quoted(OutgoingPoint(destination)), Quoted(OutgoingPoint(from))};
    else if (from.isEmpty())
        action = {QStringLiteral("set-route3"), Quoted(OutgoingPoint(destination)), Quoted(list)};
    else
        action = {QStringLiteral("set-route4"), Quoted(OutgoingPoint(destination)), Quoted(OutgoingPoint(from)),
                  Quoted(list)};
    const QString reply = run(action);
    if (CompanionReply::HasSuccess(reply))
        return true;
    // Unlike the other operations, a refused route is reported to the user here, so callers need
    // no message for it. A missing connection returned earlier without one.
    QString message = Text2MyDrive(GetText(QStringLiteral("Messages"), QStringLiteral("M26"),
                                           QStringLiteral("An error occurred copying the file to your TomTom!\r\n"
                                                          "The file could not be copied to your TomTom.")));
    const QString error = CompanionReply::RouteLimitError(reply);
    // The companion's own explanation is added only when the reply holds a route limit error, and
    // with the credentials hidden.
    if (!error.isEmpty())
        message += kCrLf + kCrLf + QStringLiteral("Error message: ") + kCrLf + Shown(error);
    myMessageBox(message, MsgBox::IconInformation);
    return false;
}

bool CloudAccount::Nav4_DeleteActiveRoute()
{
    return Nav4_IsConnected(false) && runForSuccess({QStringLiteral("delete-route")});
}
