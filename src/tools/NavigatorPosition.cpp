/*
 * Finds the present position and centres the map page on it, and sends the current route to a
 * navigator. The position passes through staging files: each device step leaves a file only if it
 * got one, and the existence of those files decides which source is parsed. The geolocation
 * service is asked only when neither device left a file. Each parser ends in the same coordinate
 * check and gives no value for unusable input, so the page is told nothing unless a valid position
 * was found.
 */
#include "NavigatorPosition.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "DeviceKinds.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <system_error>

namespace {

const QString kGarminStaging = QStringLiteral("MyPosG.dat");
const QString kTomTomStaging = QStringLiteral("MyPosTT.dat");
const QString kGeolocationStaging = QStringLiteral("MyPosW.dat");

// Position files and map settings are small; anything larger is no such file.
constexpr qint64 kDeviceFileLimit = 8 * 1024 * 1024;
// The geolocation answer is a few short lines.
constexpr DownloadLimit kGeolocationLimit{64 * 1024};

// The common last step of the three parsers. An empty text stands for a missing value and is
// refused before the format and range checks see it.
std::optional<TPosition> Checked(const QString &lat, const QString &lon)
{
    if (lat.isEmpty() || lon.isEmpty() || !IsDecimalLatLon(lat, lon) || !IsThisAValidPoint(lat, lon))
        return std::nullopt;
    return TPosition{lat, lon};
}

// The name is joined on directly, so PadDocCaption has to end with its own separator.
QString Staging(const QString &name)
{
    return PadDocCaption + name;
}

// Copies a file of a drive (its local path) into a staging file, which keeps
// the source's modification time. Links, special files and files beyond the
// bound are not copied; a failed copy leaves no staging file.
bool StageDriveFile(const QString &local, const QString &staging)
{
    QByteArray bytes;
    if (local.isEmpty() || platform::ReadSmallFile(local, kDeviceFileLimit, &bytes) != platform::ReadResult::Read)
        return false;
    const QDateTime written = QFileInfo(local).lastModified();
    if (!platform::WriteFileAtomically(staging, bytes))
        return false;
    QFile copy(staging);
    // Qt sets a file time only on an open file. ReadWrite keeps the bytes just written, where
    // WriteOnly would empty the file. If the time cannot be set, the copy still counts.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(written, QFileDevice::FileModificationTime);
    return true;
}

// The result of the read is not passed on; the parsers give no position for empty bytes.
QByteArray ReadStaging(const QString &name)
{
    QByteArray bytes;
    platform::ReadSmallFile(Staging(name), kDeviceFileLimit, &bytes);
    return bytes;
}

void ShowNoPosition()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M7A"), QStringLiteral("The file")) + u' ' +
                     GetText(QStringLiteral("Messages"), QStringLiteral("M7B"), QStringLiteral("cannot be found!")),
                 MsgBox::IconInformation);
}

// Neither a navigator nor a position service could be asked: which service
// is missing, and where it is set.
void ShowNoPositionService()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("NoPositionService"),
                         QStringLiteral("No navigator gave its position, and no position service is set up to "
                                        "find the position of this computer.____Enter the address of a position "
                                        "service in the Preferences, on the Map page under \"Position service\" "
                                        "(it begins with https://, or with http:// for a service on this "
                                        "computer).")),
                 MsgBox::IconInformation);
}

// The Garmin's "Position.gpx" into "MyPosG.dat".
void StageGarminPosition(FormVexaState &F, Services &services)
{
    ServicesNavigator &navigator = *services.Navigator;
    // Looks for the device again in mode 1 or while the label's Tag is not 1; otherwise the
    // caption already held is used. When no Garmin drive is found but one is attached another way,
    // the first listed device is selected.
    if (F.DefaultMode == 1 || F.lblGarmin.Tag != 1) {
        if (!navigator.IsDriveGarmin(lblGarminCaption, true)) {
            if (!navigator.IsGarminAttached())
                return;
            if (!F.myGarmins.isEmpty())
                navigator.SelectGarminDevice(0);
        }
    }
    const QString garmin = lblGarminCaption;
    if (garmin.isEmpty())
        return;
    // Only a leading separator is added, so the folder setting must bring its own trailing one:
    // "Garmin\GPX\" becomes "\Garmin\GPX\Position.gpx".
    QString folder = F.GarminGPXFolder;
    if (!folder.startsWith(u'\\') && !folder.startsWith(u'/'))
        folder.prepend(u'\\');
    const QString source = folder + QStringLiteral("Position.gpx");
    // A caption such as "E:" with a colon in second place is a drive and is copied through its
    // local path. Any other caption names a device reached through the WPD calls.
    if (garmin.size() >= 2 && garmin[1] == u':') {
        StageDriveFile(navigator.DriveLocalPath(garmin.left(2) + source), Staging(kGarminStaging));
    } else if (navigator.WPD_FileExists(garmin, source)) {
        // A failed copy must leave no file behind, since the caller takes an existing staging file
        // as proof that the device answered.
        if (!navigator.WPD_CopyFile(garmin, source, Staging(kGarminStaging)))
            QFile::remove(Staging(kGarminStaging));
    }
}

// The map settings of the TomTom's maps into "MyPosTT.dat": on a drive the
// most recently written of all its maps, on a handheld the first map's.
void StageTomTomPosition(FormVexaState &F, Services &services)
{
    ServicesNavigator &navigator = *services.Navigator;
    const QString token = navigator.ZoekTomTom(true, false, true, false, true);
    if (token.isEmpty() || IsReachedWithoutFolders(token))
        return;
    if (DeviceKindOf(token) == DeviceKind::Handheld) {
        QString card = F.StorageCardPOI;
        if (!card.endsWith(u'\\'))
            card += u'\\';
        const QStringList folders =
            navigator.PDA_ListFilesInDir(F.StorageCardPOI, QStringLiteral("[]")).split(u';', Qt::SkipEmptyParts);
        for (const QString &folder : folders) {
            // A folder counts as a map when it holds cline.dat. The search ends at the first such
            // folder, even if copying its settings fails.
            if (navigator.PDA_FileExists(card + folder + QStringLiteral("\\cline.dat"))) {
                if (!navigator.PDA_RetrieveFile(card + folder + QStringLiteral("\\MapSettings.cfg"),
                                                Staging(kTomTomStaging)))
                    QFile::remove(Staging(kTomTomStaging));
                break;
            }
        }
        return;
    }
    if (token.size() < 2 || token[1] != u':')
        return;
    const QString drive = token.left(2);
    const QString root = navigator.DriveLocalPath(drive + u'\\');
    if (root.isEmpty())
        return;
    QString newest;
    QDateTime newestTime;
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        const QString cline = navigator.DriveLocalPath(drive + u'\\' + folder + QStringLiteral("\\cline.dat"));
        const QString settings =
            navigator.DriveLocalPath(drive + u'\\' + folder + QStringLiteral("\\MapSettings.cfg"));
        // Both paths must resolve and cline.dat must be a real file, so folders that are not maps
        // cannot win by a recent settings file.
        if (cline.isEmpty() || settings.isEmpty() || !QFileInfo(cline).isFile())
            continue;
        const QFileInfo info(settings);
        if (!info.isFile() || info.isSymLink())
            continue;
        // The comparison is strict, so of two settings files with the same time the one met first
        // is kept.
        if (newest.isEmpty() || info.lastModified() > newestTime) {
            newest = settings;
            newestTime = info.lastModified();
        }
    }
    if (!newest.isEmpty())
        StageDriveFile(newest, Staging(kTomTomStaging));
}

} // namespace

// Reads one number of variable length at *at and moves *at behind it. Leads 8 to 12 announce 2 to
// 4 bytes, lowest first; any other lead is itself the value, less 27. Bytes 08 10 27 give 0x2710,
// or 10000. At the end of the data, or when it is cut short, there is no value and *at stays put.
std::optional<qint32> MapSettingsNumber(const QByteArray &bytes, qsizetype *at)
{
    if (*at >= bytes.size())
        return std::nullopt;
    const quint8 lead = quint8(bytes[*at]);
    int count = 0;
    // Leads 11 and 12 carry negative numbers without their high bytes. Bytes 0B F0 D8 give 0xD8F0,
    // and the fill makes that 0xFFFFD8F0, or -10000.
    quint32 fill = 0; // the high bytes a negative number leaves out
    switch (lead) {
    case 8: count = 2; break;
    case 9: count = 3; break;
    case 10: count = 4; break;
    case 11: count = 2; fill = 0xFFFF0000u; break;
    case 12: count = 3; fill = 0xFF000000u; break;
    default:
        ++*at;
        // The cast to quint8 keeps the result within 0 to 255: lead 28 gives 1, while lead 0 wraps
        // round to 229.
        return qint32(quint8(lead - 27));
    }
    // Compares with the bytes left after the lead, so the loop below cannot read past the end.
    if (bytes.size() - (*at + 1) < count)
        return std::nullopt;
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(quint8(bytes[*at + 1 + i])) << (8 * i);
    *at += 1 + count;
    return qint32(value | fill);
}

std::optional<TPosition> MapSettingsPosition(const QByteArray &bytes)
{
    // The length is given explicitly, so exactly three bytes are searched for. Only the first
    // occurrence is used.
    static const QByteArray marker("\x08\xEC\x13", 3);
    const qsizetype found = bytes.indexOf(marker);
    if (found < 0)
        return std::nullopt;
    qsizetype at = found + marker.size();
    // The file holds longitude before latitude, and the second read starts where the first one
    // stopped. Checked takes them the other way round.
    const std::optional<qint32> lon = MapSettingsNumber(bytes, &at);
    const std::optional<qint32> lat = lon ? MapSettingsNumber(bytes, &at) : std::nullopt;
    if (!lat)
        return std::nullopt;
    return Checked(TomTom2Google(QString::number(*lat)), TomTom2Google(QString::number(*lon)));
}

// Uses the first wpt tag only. Its attributes may stand in any order and in either kind of quotes;
// a missing one comes back empty and is refused by Checked.
std::optional<TPosition> GarminPosition(const QByteArray &bytes)
{
    static const QRegularExpression wpt(QStringLiteral("<wpt(\\s[^>]*)?/?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps every byte to one character, so odd bytes elsewhere in the file cannot spoil
    // the decoding, and the tag and its numbers are plain ASCII.
    const QString text = QString::fromLatin1(bytes);
    const QRegularExpressionMatch tag = wpt.match(text);
    if (!tag.hasMatch())
        return std::nullopt;
    const QString attributes = tag.captured(1);
    auto attribute = [&attributes](const char *name) {
        // The name must follow a space or the start of the text, so "lat" is not found inside a
        // longer attribute name.
        const QRegularExpression re(QStringLiteral("(?:^|\\s)%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')")
                                        .arg(QLatin1String(name)));
        const QRegularExpressionMatch m = re.match(attributes);
        if (!m.hasMatch())
            return QString();
        // An unmatched group starts at -1. Testing the start rather than the text tells an empty
        // double-quoted value from a single-quoted one.
        return (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2)).trimmed();
    };
    return Checked(attribute("lat"), attribute("lon"));
}

std::optional<TPosition> GeolocationPosition(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // The answer needs at least nine lines, the first being "success" in any case; latitude is on
    // the eighth and longitude on the ninth.
    if (lines.size() < 9 || lines[0].trimmed().toLower() != u"success")
        return std::nullopt;
    return Checked(lines[7].trimmed(), lines[8].trimmed());
}

QString GeolocationLineAddress()
{
    // The environment variable wins over the setting whenever it is set, even to an empty text,
    // which then means no service.
    QString address = qEnvironmentVariableIsSet("VEXA_GEOLOCATION")
                          ? qEnvironmentVariable("VEXA_GEOLOCATION")
                          : GetMyProfileString(QStringLiteral("Options"), QStringLiteral("GeolocationAddress"),
                                               QString());
    address = address.trimmed();
    // Trailing slashes go first so that "/line" is joined with exactly one: "host/geo//" becomes
    // "host/geo/line".
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.isEmpty())
        return {};
    address += QStringLiteral("/line");
    const QUrl url(address, QUrl::StrictMode);
    // A bare scheme with no host is refused here, as is an address that the program's rule for
    // configured addresses does not accept.
    if (!url.isValid() || url.host().isEmpty() || !IsAcceptableConfiguredAddress(url))
        return {};
    return address;
}

void DisplayGPSPosition(FormVexaState &F, Services &services)
{
    // Files of an earlier run must go first, or an old position would pass for a fresh one when no
    // device answers now.
    for (const QString &name : {kGarminStaging, kTomTomStaging, kGeolocationStaging})
        QFile::remove(Staging(name));

    StageGarminPosition(F, services);
    StageTomTomPosition(F, services);
    services.MainWindow->EnableEnvironment(true, false);

    const bool garminFile = QFileInfo::exists(Staging(kGarminStaging));
    const bool tomTomFile = QFileInfo::exists(Staging(kTomTomStaging));
    std::optional<TPosition> position;
    if (!garminFile && !tomTomFile) {
        const QString address = GeolocationLineAddress();
        if (address.isEmpty()) {
            ShowNoPositionService();
            return;
        }
        bool fetched = false;
        try {
            // A system error while fetching counts as a failed fetch, so the user gets the
            // ordinary message instead of an exception leaving this function.
            fetched =
                TFormOptionsBase::GetInetFile(address, Staging(kGeolocationStaging), false, kGeolocationLimit);
        } catch (const std::system_error &) {
            fetched = false;
        }
        if (fetched)
            position = GeolocationPosition(ReadStaging(kGeolocationStaging));
    } else {
        // With both files present, Garmin mode 1 picks the Garmin and any other mode the TomTom.
        // With one file, that one is used whatever the mode. If the chosen file does not parse,
        // the other is not tried.
        const bool useGarmin = services.Navigator->CurrentGarminMode() == 1 ? garminFile : !tomTomFile;
        position = useGarmin ? GarminPosition(ReadStaging(kGarminStaging))
                             : MapSettingsPosition(ReadStaging(kTomTomStaging));
    }
    if (!position) {
        ShowNoPosition();
        return;
    }
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || !services.MapPage->MapPageLoaded(form))
        return;
    const QString text = position->lat + QStringLiteral(", ") + position->lon;
    services.MapPage->SetPageField(form, QStringLiteral("flytoheretext"), text);
    services.MapPage->SetPageField(form, QStringLiteral("newpointname"), text);
    // The action is set last, after both texts it goes with are in their fields.
    services.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("btn_search_center"));
}

bool SendActiveRoute(FormVexaState &F, Services &services)
{
    const TFormMaps *form = F.CurrentFormMaps;
    if (!form || form->ListView1.Count() == 0)
        return false;
    const int count = form->ListView1.Count();
    // Tested before the active route is deleted, so a route that is too long leaves the one on the
    // navigator untouched.
    if (count > F.MaxWaypointsMyDrive) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M76"),
                             QStringLiteral("Too many waypoints. The maximum allowed number for this action is:")) +
                         u' ' + QString::number(F.MaxWaypointsMyDrive) + u'.',
                     MsgBox::IconInformation);
        return false;
    }
    services.Navigator->Nav4_DeleteActiveRoute();
    QStringList points;
    for (int i = 0; i < count; ++i) {
        TPointLine point;
        ReadPointLine(form->ListView1.Items(i).Caption, &point);
        points.append(TomTom2Google(point.Lat) + u',' + TomTom2Google(point.Lon));
    }
    QString origin, via;
    // The last point is the destination. For points A, B and C the origin is A and via is "A;B",
    // so the origin heads the via list too. A single point is sent with both empty.
    if (count >= 2) {
        origin = points.first();
        via = QStringList(points.mid(0, count - 1)).join(u';');
    }
    return services.Navigator->Nav4_SetActiveRoute(points.last(), origin, via);
}
