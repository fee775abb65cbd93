/*
 * Carries out the menu commands that open, fetch or delete things on an attached navigator or in
 * its cloud account. The open commands first find the device, then bring its data into a local
 * file and open that file in a tab; what the tab may write back depends on the source. Favourites
 * from a network navigator stay linked to the device, while other favourites and the active route
 * open as plain copies. Ordinary failures are told to the user in a message, but a local file that
 * cannot be written throws FileError. Several commands hold a DfBusyClosed so that the busy window
 * closes on each return.
 */
#include "DeviceFiles.h"

#include "DeviceFavourites.h"
#include "FavouritesText.h"

#include "BusyScope.h"
#include "POIInstallTarget.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "Coordinates.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "TomTomNames.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <cmath>
#include <optional>

namespace {

// How long a command waits for the modal windows of the detection to close.
constexpr int kDfModalWaitMs = 60000;

const QString kDfWorkFile = QStringLiteral("TomTom [temporary].itn");
const QString kDfActiveRoute = QStringLiteral("temporary.iti");
const QString kDfFavourites = QStringLiteral("Favorites.ov2");

void DfInform(const QString &text)
{
    myMessageBox(text, MsgBox::IconInformation);
}

void DfNotFound()
{
    DfInform(Text2Garmin(GetText("Messages", "M24",
                                 "Your TomTom cannot be found!__Make sure it is properly attached to__your "
                                 "computer and try again!"),
                         false));
}

// Gives the text instead of showing it, because callers have to end their EnvironmentPause first
// or pass the text through Text2Garmin.
QString DfNoFavourites()
{
    return GetText("Messages", "M62", "The favorites on your TomTom cannot be found!");
}

// Pumps messages (with the polling timers paused) until no modal window is
// up, at most kDfModalWaitMs.
void DfWaitForModalWindows()
{
    // Without a QApplication there are no widgets, so there is no modal window to wait for.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    ProcessMessagesPause pause;
    WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, kDfModalWaitMs);
}

// Closes the busy window that the detection may have left open, on every way
// out of a command.
class DfBusyClosed
{
public:
    explicit DfBusyClosed(Services &services) : services_(services) {}
    ~DfBusyClosed()
    {
        try {
            if (FormBusyActive)
                services_.MainWindow->ShowBusyMsg(false);
        } catch (...) {
            // A destructor stays silent; the busy window's own timer ends it.
        }
    }
    // A copy would close the busy window at the end of its own scope, while the command is still
    // running.
    DfBusyClosed(const DfBusyClosed &) = delete;
    DfBusyClosed &operator=(const DfBusyClosed &) = delete;

private:
    Services &services_;
};

// Decimal degrees to the integer form of a POI record; text that gives no 32-bit integer becomes
// 0.
qint32 DfCoordinate(const QString &degrees)
{
    bool ok = false;
    const qint32 value = Google2TomTom(degrees.trimmed()).toInt(&ok);
    return ok ? value : 0;
}

// The document that opening the file left current. The open answers false
// also when the document is there but its page did not take the points yet;
// the current document is then the file's when its tab carries its name.
TFormMaps *DfOpenedDocument(FormVexaState &state, bool opened, const QString &file)
{
    TFormMaps *form = state.CurrentFormMaps;
    if (!form || opened)
        return form;
    // Only the file name is compared, without its folder and without regard to case. Any other
    // current document gives null, so callers never change a document that was open before.
    const QString shown = QFileInfo(form->Identity.baseName + form->Identity.ending).fileName();
    return shown.compare(QFileInfo(file).fileName(), Qt::CaseInsensitive) == 0 ? form : nullptr;
}

// The fields of each favourite line (latitude, longitude, name, …); frame
// lines and other lines without "|" are no favourites.
QList<QStringList> DfFavouriteFields(const QStringList &favourites)
{
    QList<QStringList> out;
    for (const QString &line : favourites) {
        if (line.contains(u'|'))
            out.append(line.split(u'|'));
    }
    return out;
}

} // namespace

DeviceFiles::DeviceFiles(FormVexaState &state, Services &services, DeviceFavourites &favourites)
    : state_(state), services_(services), favourites_(favourites)
{
}

// --- Pure parts ------------------------------------------------------------

QString DeviceFiles::FavouritesFolder()
{
    return PrivateRunFolder();
}

// Favourite lines hold the latitude first and PoiRecord takes the longitude first, hence fields 1
// and 0 in that order. A list without favourites gives an empty file.
QByteArray DeviceFiles::FavouritesPoiFile(const QStringList &favourites)
{
    QByteArray bytes;
    for (const QStringList &fields : DfFavouriteFields(favourites)) {
        bytes += DeviceFavourites::PoiRecord(DfCoordinate(fields.value(1)), DfCoordinate(fields.value(0)),
                                             ConvertToTTNaming(fields.value(2)));
    }
    return bytes;
}

// Each favourite becomes longitude, latitude, quoted name and an empty quoted field, closed by CR
// LF: "52.1|4.9|Home|" gives 4.9,52.1,"Home","".
QString DeviceFiles::FavouritesCsvText(const QStringList &favourites)
{
    QString text;
    for (const QStringList &fields : DfFavouriteFields(favourites)) {
        // A quotation mark inside the name is doubled, as CSV readers expect.
        QString name = fields.value(2);
        name.replace(u'"', QStringLiteral("\"\""));
        text += fields.value(1) + u',' + fields.value(0) + QStringLiteral(",\"") + name +
                QStringLiteral("\",\"\"\r\n");
    }
    return text;
}

QString DeviceFiles::CloudRouteItinerary(const QString &route, const QString &pointName)
{
    QStringList points = route.split(u';');
    // Splitting gives at least one part even for an empty route, so there is something to remove
    // here.
    points.removeLast(); // the text after the last ";" closes no point
    QStringList lines;
    QString lastLat, lastLon;
    for (const QString &point : std::as_const(points)) {
        if (!point.contains(u','))
            continue;
        const QString lat = Google2TomTom(point.section(u',', 0, 0).trimmed());
        const QString lon = Google2TomTom(point.section(u',', 1, 1).trimmed());
        // Only a repeat directly after its twin is dropped, compared after conversion to integers.
        // A round trip A, B, A keeps both visits to A.
        if (!lines.isEmpty() && lat == lastLat && lon == lastLon)
            continue;
        lines.append(lon + u'|' + lat + u'|' + pointName + QStringLiteral("|0|"));
        lastLat = lat;
        lastLon = lon;
    }
    if (lines.isEmpty())
        return {};
    QString &last = lines.last();
    // Each line ends in "|0|", so the character at size - 2 is the flag; the last point of the
    // route ends in "|2|" instead.
    last.replace(last.size() - 2, 1, u'2');
    return lines.join(QStringLiteral("\r\n"));
}

QImage DeviceFiles::FavouritesIcon()
{
    QImage icon(22, 22, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius 10 and the inner radius
    // 4.2. Corner 0 points straight up at (11, 1.5); corner 5 lies straight below the centre at
    // (11, 15.7).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 10.0 : 4.2;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(11 + radius * std::cos(angle), 11.5 + radius * std::sin(angle));
    }
    painter.setPen(QColor(176, 120, 0));
    painter.setBrush(QColor(255, 204, 0));
    painter.drawPolygon(star);
    return icon;
}

// --- Commands --------------------------------------------------------------

bool DeviceFiles::GarminReachable()
{
    // Outside mode 1 a tag of 1 settles the question without asking the navigator service.
    // Otherwise the two checks run in turn, the second only when the first fails.
    if (state_.DefaultMode != 1 && state_.lblGarmin.Tag == 1)
        return true;
    return services_.Navigator->IsDriveGarmin(lblGarminCaption, true) || services_.Navigator->IsGarminAttached();
}

void DeviceFiles::M_TomTom_OpenClick(QObject *)
{
    DfBusyClosed busy(services_);
    if (state_.lblInterphone.Tag > 0) {
        services_.Library->ShowFormOpenTomTom();
        return;
    }
    if (services_.Navigator->CurrentGarminMode() == 1) {
        if (!GarminReachable()) {
            DfNotFound();
            return;
        }
    } else {
        const QString token = services_.Navigator->ZoekTomTom(true, true, true, true, true);
        if (token.isEmpty())
            return;
        // Only a cloud account needs this further test. The detection's own windows must be gone
        // before the connection is checked.
        if (IsCloudAccountDevice(token)) {
            DfWaitForModalWindows();
            if (!services_.Navigator->Nav4_IsConnected(false)) {
                DfNotFound();
                return;
            }
        }
    }
    services_.Library->ShowFormOpenTomTom();
}

void DeviceFiles::M_TomTom_OpenFavClick(QObject *)
{
    DfBusyClosed busy(services_);
    const bool garmin = services_.Navigator->CurrentGarminMode() == 1;
    bool done = false;
    // A true done means that the command is finished, either by a message, by opening the document
    // itself or because no map was found; nothing may follow it.
    const QStringList favourites = ReadDeviceFavourites(&done);
    if (done)
        return;
    if (DfFavouriteFields(favourites).isEmpty()) {
        DfInform(Text2Garmin(DfNoFavourites(), false));
        return;
    }
    OpenFavouritesDocument(favourites, garmin);
}

QStringList DeviceFiles::ReadDeviceFavourites(bool *done)
{
    ServicesNavigator &nav = *services_.Navigator;
    *done = false;
    if (nav.CurrentGarminMode() == 1) {
        if (!GarminReachable()) {
            DfNotFound();
            *done = true;
            return {};
        }
        // In Garmin mode without a caption the method goes on to the map lookup below.
        if (!lblGarminCaption.isEmpty()) {
            EnvironmentPause pause(services_);
            return favourites_.GetGarminFavorites();
        }
    }

    // Every way out enables the window again before a message shows.
    std::optional<EnvironmentPause> pause(std::in_place, services_);
    // The answer selects the source: empty ends the command silently, NAV_NAV3 is the network
    // navigator, NA4_NAV3 the cloud account, and anything else is a drive and a map folder.
    const QString map = nav.GetTomTomMap(QString());
    if (map.isEmpty()) {
        *done = true;
        return {};
    }
    if (map == u"NAV_NAV3") {
        *done = true;
        OpenNetworkNavigatorFavourites();
        return {};
    }
    if (map == u"NA4_NAV3") {
        if (nav.Nav4_FAV_GetList(false).isEmpty()) {
            pause.reset();
            DfInform(DfNoFavourites());
            *done = true;
            return {};
        }
        const QStringList list = favourites_.GetNav4Favorites(true);
        return list;
    }
    // Only the first underscore separates, so "E:_West_Europe" gives the drive "E:" and the folder
    // "West_Europe".
    const qsizetype at = map.indexOf(u'_');
    const QString drive = at < 0 ? map : map.left(at);
    const QString folder = at < 0 ? QString() : map.mid(at + 1);
    if (!nav.GetMapSettingsCFG(drive, folder)) {
        pause.reset();
        DfInform(DfNoFavourites());
        *done = true;
        return {};
    }
    pause.reset();
    return nav.ReadMapSettingsCFG();
}

void DeviceFiles::OpenNetworkNavigatorFavourites()
{
    ServicesNavigator &nav = *services_.Navigator;
    const QString folder = PadDocCaption + QStringLiteral("TomTom/");
    const QString local = folder + kDfFavourites;
    // The order matters: the folder is made only when the device has the file, and the download
    // needs that folder.
    if (!nav.NAV3_FileExists(kDfFavourites, false) ||
        !platform::MakeFolder(folder, platform::NewFile::Private) ||
        !nav.NAV3_CopyFileFrom(kDfFavourites, local)) {
        DfInform(DfNoFavourites());
        return;
    }
    TFormMaps *opened = DfOpenedDocument(state_, services_.RouteFiles->BestandOpenenInTab(local), local);
    if (!opened)
        return;
    // Saving the document uploads it back as the navigator's favourites;
    // copying it to the navigator as well would make no sense.
    TFormMaps &form = *opened;
    FormVexaState::SetDocumentOrigin(form, {DeviceKind::Network, kDfFavourites, true});
    state_.SpeedButton15.Enabled = false;
    state_.M_TomTom_Copy.Enabled = false;
    state_.M_TomTom_Tracks_Copy.Enabled = false;
}

void DeviceFiles::OpenFavouritesDocument(const QStringList &favourites, bool garmin)
{
    const QString folder = FavouritesFolder();
    // A Garmin's favourites open as the GPX waypoints the device gives them.
    const QString file = folder + (garmin ? QStringLiteral("Favorites.gpx") : kDfFavourites);
    // Tested before anything is written, since file would otherwise be a bare name without a
    // folder.
    if (folder.isEmpty())
        throw FileError(file, QStringLiteral("The private folder cannot be made"));
    bool written = false;
    if (garmin) {
        BusyScope hourglass(*services_.MainWindow);
        // Two steps on the same path: the favourites go in as list text first, then SaveFAVsInGPX
        // works on that file. The second runs only if the first succeeded.
        written = SaveFileInProperFormat(file, favourites.join(QStringLiteral("\r\n")), 1) &&
                  services_.RouteFiles->SaveFAVsInGPX(file);
    } else {
        written = platform::WriteFileAtomically(file, FavouritesPoiFile(favourites));
    }
    if (!written)
        throw FileError(file, QStringLiteral("File cannot be written"));

    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    // Both possible endings are four characters long, so "Favorites.ov2" and "Favorites.gpx" both
    // lead to "Favorites.bmp". A missing icon is only logged and does not stop the opening.
    if (!FavouritesIcon().save(&buffer, "BMP") ||
        !platform::WriteFileAtomically(file.left(file.size() - 4) + QStringLiteral(".bmp"), icon))
        qWarning("The favourites icon beside %s cannot be written", qPrintable(file));

    if (TFormMaps *form = DfOpenedDocument(state_, services_.RouteFiles->BestandOpenenInTab(file), file)) {
        // A document that exists only in the temporary folder: closing it
        // asks to save it.
        state_.DataGewijzigd = 1;
        state_.PerTab[form->Tag].myDataGewijzigd = 1;
    }
}

void DeviceFiles::M_TomTom_RouteActive_OpenClick(QObject *)
{
    DfBusyClosed busy(services_);
    const QString token = services_.Navigator->ZoekTomTom(true, true, false, false, true);
    if (token.isEmpty())
        return;
    const QString work = PadDocCaption + kDfWorkFile;
    if (!FetchActiveRoute(token, work) || !QFileInfo(work).isFile())
        return;
    TFormMaps *form = DfOpenedDocument(state_, services_.RouteFiles->BestandOpenenInTab(work), work);
    // The work file goes as soon as the opening has returned, even when no document came of it.
    QFile::remove(work);
    if (!form)
        return;
    // The document is a copy: saving it must not write to any device file
    // nor upload it to the account.
    for (const DeviceKind kind : {DeviceKind::Handheld, DeviceKind::Portable, DeviceKind::PhoneApp,
                                  DeviceKind::Network, DeviceKind::CloudAccount})
        FormVexaState::SetOriginWritesBack(*form, kind, false);
    form->lblActiveRoute.Tag = 1;
    services_.MainWindow->SetTabCaption(
        form->Tag, QStringLiteral("/ ") + GetText("Strings", "S42", "Active Route") + QStringLiteral(" \\"));
}

// Leaves the active route in workFile by one of three ways: built from the text of the account,
// retrieved from a handheld, or copied from a drive. Network devices are turned down. A false
// result has already been explained to the user, so the caller just stops.
bool DeviceFiles::FetchActiveRoute(const QString &token, const QString &workFile)
{
    ServicesNavigator &nav = *services_.Navigator;
    if (IsPhoneLikeOrCloudDevice(token)) {
        const QString route = nav.Nav4_GetActiveRoute();
        const QString text =
            route.isEmpty() ? QString() : CloudRouteItinerary(route, GetText("Strings", "S32", "WayPoint"));
        // Covers both an account without a route and a route in which no usable point was found.
        if (text.isEmpty()) {
            DfInform(GetText("Messages", "M68", "No route found!"));
            return false;
        }
        if (!SaveFileInProperFormat(workFile, text, 1))
            throw FileError(workFile, QStringLiteral("File cannot be written"));
        return true;
    }
    if (DeviceKindOf(token) == DeviceKind::Network) {
        DfWaitForModalWindows();
        DfInform(GetText("Messages", "M65", "This function is not supported by your TomTom."));
        return false;
    }
    bool fetched = false;
    if (DeviceKindOf(token) == DeviceKind::Handheld) {
        const QString source = state_.StorageCardITN + kDfActiveRoute;
        fetched = nav.PDA_FileExists(source) && nav.PDA_RetrieveFile(source, workFile);
    } else {
        const QString local = nav.DriveLocalPath(token.left(2) + QStringLiteral("\\itn\\") + kDfActiveRoute);
        QByteArray bytes;
        // Each step runs only if the one before succeeded, so the work file is written only from a
        // source that was read completely.
        fetched = !local.isEmpty() && QFileInfo(local).isFile() &&
                  platform::ReadWholeFile(local, &bytes) == platform::ReadResult::Read &&
                  platform::WriteFileAtomically(workFile, bytes);
    }
    // One message serves handhelds and drives alike, whichever step failed.
    if (!fetched)
        DfInform(GetText("Messages", "M7A", "The file") + QStringLiteral(" \"") + kDfActiveRoute +
                 QStringLiteral("\" ") + GetText("Messages", "M7B", "cannot be found!"));
    return fetched;
}

void DeviceFiles::M_TomTom_RouteActive_DeleteClick(QObject *)
{
    // Asks the account directly, without any device detection, and deletes only when a route is
    // there.
    if (services_.Navigator->Nav4_GetActiveRoute().isEmpty())
        DfInform(GetText("Messages", "M68", "No route found!"));
    else
        services_.Navigator->Nav4_DeleteActiveRoute();
}

void DeviceFiles::M_TomTom_POI_InstallClick(QObject *)
{
    ServicesPOIs &pois = *services_.POIs;
    if (pois.FormInstallPOIShown()) {
        pois.ShowFormInstallPOI(state_.LabelTomTom.Caption);
        return;
    }
    if (!QFileInfo::exists(PadDocCaption + QStringLiteral("pois.txt"))) {
        myMessageBox(
            GetText("Messages", "M44", "Cannot find the list of POI sites or files. Cannot continue."),
            MsgBox::IconError);
        return;
    }
    DfBusyClosed busy(services_);
    QString target = FindPOIInstallTarget(state_, *services_.Navigator);
    if (target.isEmpty()) {
        state_.LabelTomTom.Caption.clear();
        QString folder = ProposedPOIFolder();
        if (pois.ShowFormSavePOIsTo(folder) == 0 || folder.isEmpty()) {
            state_.LabelTomTom.Caption.clear();
            return;
        }
        // The leading "*" marks a folder chosen by the user, as opposed to a target found on a
        // device.
        target = u'*' + folder;
    }
    state_.LabelTomTom.Caption = target;
    // The label holds the target only while the form runs. Clearing it in a destructor covers an
    // exception from the form as well as the normal return.
    struct TargetCleared
    {
        FormVexaState &state;
        ~TargetCleared() { state.LabelTomTom.Caption.clear(); }
    } cleared{state_};
    pois.ShowFormInstallPOI(target);
}

void DeviceFiles::M_TomTom_POI_UpdateClick(QObject *)
{
    // The tag is reset before the call, so POIsInstalleren starts with it at 0.
    state_.LabelTomTom.Tag = 0;
    services_.POIs->POIsInstalleren();
}

void DeviceFiles::M_TomTom_GarminSelectClick(QObject *)
{
    SetTag(services_.MainWindow->Component(QStringLiteral("M_TomTom_GarminSelect")), 1);
    services_.Navigator->SelectGarminDevice(1);
}

void DeviceFiles::M_TomTom_NavCloudClick(QObject *)
{
    services_.Devices->ShowFormNavCloud(true);
}
