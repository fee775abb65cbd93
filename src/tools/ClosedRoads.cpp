/*
 * Installs and removes road overlays made of markers and line files, and builds line files from a
 * GPX of road bans. Switch leads to Install, which fetches and unpacks the marker archive and then
 * the line archive, or to Remove, which deletes the files again. MakeSperrungenFiles takes another
 * path: it downloads the GPX, has RoadBanTracks turn its routes into tracks, writes these as
 * numbered files and opens the GPX in a tab. Remove finds line files by counting up from 1, so the
 * writers must number them without gaps.
 */
#include "ClosedRoads.h"

#include "ServerOverlays.h"

#include "FormVexaState.h"

#include "BusyScope.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <system_error>

const RoadOverlayNames ClosedRoadNames{"M_ClosedRoads1", "ClosedRoads", "M_ClosedRoads2", "ClosedRoads"};
const RoadOverlayNames ProhibitedRoadNames{"M_Sperrungen1", "Sperrungen", "M_Sperrungen2", "Sperrung"};

namespace {

const QLatin1String kRoadArchiveEnding(".vxa");
const QLatin1String kRoadBanCopy("Vexa_NoBikesGermany.gpx");
constexpr DownloadLimit kRoadBanLimit{64 * 1024 * 1024};

// The fixed text of the command, as it always read.
void ReportRoadBansMissing()
{
    myMessageBox(QStringLiteral("Bestand voor Sperrungen niet gevonden/gedownload."), MsgBox::IconInformation);
}

// The value of attribute (" lat=\"") from position from in the lower-cased
// route; from moves past it. Nothing when it is not there.
std::optional<QString> AttributeValue(const QString &lowerRoute, const QString &route, QLatin1String attribute,
                                      qsizetype &from)
{
    // In ' lat="50.1" lon="8.2"' the value of lat starts at 6 and its closing quote is at 10, so
    // from becomes 11, where the search for lon begins. When nothing is found, from stays as it
    // was.
    const qsizetype start = lowerRoute.indexOf(attribute, from);
    if (start < 0)
        return std::nullopt;
    const qsizetype value = start + attribute.size();
    const qsizetype end = lowerRoute.indexOf(u'"', value);
    if (end < 0)
        return std::nullopt;
    from = end + 1;
    return route.mid(value, end - value);
}

bool IsCoordinate(const QString &text, double limit)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The limits themselves are valid. Text such as "nan" or "inf" may convert to a number but
    // fails the comparisons, so it is refused too.
    return ok && value >= -limit && value <= limit;
}

} // namespace

QList<OverlayTrack> RoadBanTracks(const QString &gpx)
{
    QList<OverlayTrack> tracks;
    const QString lower = gpx.toLower();
    qsizetype at = 0;
    while (true) {
        const qsizetype open = lower.indexOf(QLatin1String("<rte>"), at);
        if (open < 0)
            break;
        const qsizetype start = open + 5;
        qsizetype end = lower.indexOf(QLatin1String("</rte>"), start);
        // A route without its end tag runs to the end of the text. The next search then starts
        // there, finds nothing and ends the loop.
        if (end < 0)
            end = gpx.size();
        at = end;
        const QString route = gpx.mid(start, end - start);
        const QString lowerRoute = lower.mid(start, end - start);

        OverlayTrack track{QStringLiteral("[Sperrung]"), {}};
        const qsizetype name = lowerRoute.indexOf(QLatin1String("<name>"));
        if (name >= 0) {
            const qsizetype nameEnd = lowerRoute.indexOf(QLatin1String("</name>"), name + 6);
            // Both 6s are the length of "<name>". For "<name>B 1</name>" the end tag is at 9, so 9
            // - 0 - 6 gives the 3 characters "B 1". Without an end tag, -1 takes the rest of the
            // route.
            QString text = route.mid(name + 6, nameEnd < 0 ? -1 : nameEnd - name - 6);
            text.replace(u'|', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            track.name = QStringLiteral("[Sperrung] ") + text;
        }
        qsizetype from = 0;
        while (true) {
            const std::optional<QString> lat = AttributeValue(lowerRoute, route, QLatin1String(" lat=\""), from);
            if (!lat)
                break;
            const std::optional<QString> lon = AttributeValue(lowerRoute, route, QLatin1String(" lon=\""), from);
            if (!lon)
                break;
            // A pair that is out of range is skipped and the loop goes on, as from already stands
            // behind it. A good pair is added as "50.1*8.2|".
            if (IsCoordinate(*lat, 90) && IsCoordinate(*lon, 180))
                track.points += lat->trimmed() + u'*' + lon->trimmed() + u'|';
        }
        // A route without any usable point is still added, with empty points, so the file numbers
        // follow the routes of the GPX.
        tracks.append(track);
    }
    return tracks;
}

bool ClosedRoads::Switch(const RoadOverlayNames &names, bool on)
{
    if (on)
        return Install(names);
    Remove(names);
    return true;
}

bool ClosedRoads::Install(const RoadOverlayNames &names)
{
    // The user may give up on the fetches (the busy sign's Cancel): nothing
    // more is fetched or drawn then.
    const WaitInterruption cancel;
    BusyScope busy(*services_.MainWindow);
    ServerOverlays overlays(state_, services_);
    const QString poiName = QLatin1String(names.poiName);
    platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private);
    platform::MakeFolder(PoiOverlayFolder(poiName), platform::NewFile::Private);

    const QString poiArchive = QLatin1String(names.poiArchive);
    // The result is not looked at: whether there is an archive to work with, new or from before,
    // shows when it is opened below.
    overlays.FetchServerArchive(poiArchive, ServerOverlays::ArchiveWait::Command);
    if (cancel.Interrupted())
        return false;
    const QString markerArchive = PadDocCaption + poiArchive + kRoadArchiveEnding;
    OverlayArchive markers(OverlayArchiveKind::Overlay);
    if (!markers.open(markerArchive))
        return false;
    // The markers' overlay made from this archive as it stands is there
    // already; otherwise it is made anew (the unpacked files go again).
    const QString markerText = PoiOverlayTextFile(poiName);
    // The name goes into the overlay list only when the marker text was made from this very
    // archive. If either step fails, the overlay is made anew.
    bool written = IsMadeFrom(markerText, markers) && AddToOverlayNameList(ServerPoiOverlayList(), poiName);
    if (!written) {
        // A file that could not be written is no success.
        written = markers.extractAll(PadDocCaption).size() == markers.entryNames().size();
        // AddOverlay stands before the "&&" so that it runs even when some files could not be
        // unpacked; the result still ends up false.
        written = overlays.AddOverlay(poiArchive, true) && written;
        for (const char *ending : {".ov2", ".bmp"})
            QFile::remove(PadDocCaption + poiName + QLatin1String(ending));
        // Noted only after full success. Otherwise the next Install would take an incomplete
        // overlay for a finished one and not make it again.
        if (written)
            NoteMadeFrom(markerText, markers);
    }

    const QString lineArchive = QLatin1String(names.lineArchive);
    overlays.FetchServerArchive(lineArchive, ServerOverlays::ArchiveWait::Command);
    if (cancel.Interrupted())
        return false;
    OverlayArchive lines(OverlayArchiveKind::Itinerary);
    if (!lines.open(PadDocCaption + lineArchive + kRoadArchiveEnding))
        return false;
    // The extraction stands first, so the road sections are unpacked even when the markers failed.
    // The result is true only if both worked.
    return lines.extractAll(OverlayTracksFolder()).size() == lines.entryNames().size() && written;
}

void ClosedRoads::Remove(const RoadOverlayNames &names)
{
    // With files 1, 2 and 4 the loop deletes 1 and 2 and stops at 3, so 4 stays. A file that
    // cannot be deleted does not hold up the loop, as n goes on regardless.
    for (int n = 1;; ++n) {
        const QString file = OverlayTrackFile(QLatin1String(names.linePrefix) + QString::number(n));
        if (!QFileInfo::exists(file))
            break;
        QFile::remove(file);
    }
    const QString poiName = QLatin1String(names.poiName);
    const QString folder = PoiOverlayFolder(poiName);
    QFile::remove(PoiOverlayTextFile(poiName));
    QFile::remove(folder + poiName + QStringLiteral(".ov2"));
    QFile::remove(folder + poiName + QStringLiteral(".bmp"));
    // rmdir removes an empty folder only, so one that holds other files stays with them.
    QDir().rmdir(folder);
}

bool ClosedRoads::MakeSperrungenFiles()
{
    const QString local = PadDocCaption + kRoadBanCopy;
    const QString host = GetMyProfileString(QStringLiteral("Options"), QStringLiteral("RoadBanAddress"), QString())
                             .trimmed();
    QString address = host;
    // RoadBanPath begins with "/", so slashes at the end of the setting would be doubled.
    while (address.endsWith(u'/'))
        address.chop(1);
    address += QLatin1String(RoadBanPath);
    bool fetched = false;
    // The host is tested by itself because address already holds the path and is never empty here.
    if (!host.isEmpty() && IsAcceptableConfiguredAddress(QUrl(address, QUrl::StrictMode))) {
        try {
            fetched = TFormOptionsBase::GetInetFile(address, local, true, kRoadBanLimit);
        } catch (const std::system_error &) {
            fetched = false;
        }
    }
    if (!fetched) {
        ReportRoadBansMissing();
        return false;
    }
    QString text;
    try {
        text = OpenFileAsText(local);
    } catch (const FileError &) {
        ReportRoadBansMissing();
        return false;
    }
    const QList<OverlayTrack> tracks = RoadBanTracks(text);
    bool written = true;
    // The write stands before the "&&", so one failure does not keep the later routes from being
    // written. Numbers start at 1, as Remove expects.
    for (int n = 0; n < tracks.size(); ++n)
        written = WriteOverlayTrack(QStringLiteral("Sperrung%1").arg(n + 1), tracks[n]) && written;
    if (!written)
        return false;
    state_.DoSperrungen = 1;
    try {
        services_.RouteFiles->BestandOpenenInTab(local);
    } catch (...) {
        // The flag must not outlast the opening, so it is cleared here before the exception goes
        // on to the caller.
        state_.DoSperrungen = 0;
        throw;
    }
    state_.DoSperrungen = 0;
    return true;
}
