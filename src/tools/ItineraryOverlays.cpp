/*
 * Turns route files into itinerary overlays, keeps their colours, and finds, unpacks and deletes
 * the overlay files. ItineraryAdder reads a route file, makes one line of "lat*lng|" points from
 * it, either from the points themselves or from the geometry the map page computes, and writes it
 * under the file's base name. The file helpers compare names without regard to letter case, and
 * the alpine passes and the video routes share them. The reading is steered by flags in the shared
 * state, which must be reset after use.
 */
#include "ItineraryOverlays.h"

#include "ServerOverlays.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "FileFormats.h"
#include "OverlayFiles.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kColours = QStringLiteral("RouteColors");
const QString kVideoSection = QStringLiteral("VideoRoutes");
const QLatin1String kVideoPrefix("[VR] ");
const QLatin1String kItineraryEnding(".txt");

} // namespace

QString ItineraryNameOfFile(const QString &path)
{
    return SplitFileName(QFileInfo(path).fileName()).base;
}

// "(52.1,4.3),(52.2,4.4)" becomes "52.1*4.3|52.2*4.4|". The separators between points must be
// replaced before the single commas, or "),(" would no longer be found.
QString PointsLineOfTrackText(const QString &trackText)
{
    QString text = trackText;
    text.replace(QLatin1String("),("), QLatin1String("|"));
    text.replace(QLatin1String(")_("), QLatin1String("|"));
    if (text.startsWith(u','))
        text.remove(0, 1);
    // The outer parentheses go only where they are: dropping whatever stands
    // there could cut a character in two.
    if (text.startsWith(u'('))
        text.remove(0, 1);
    if (text.endsWith(u')'))
        text.chop(1);
    text.replace(u',', u'*');
    // Only what the page writes stays: numbers, signs, the "*" inside a point
    // and the "|" between points.
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return !((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'*' || u == u'|');
    });
    // Text without any usable character gives an empty line and not a lone "|", so AddOne can tell
    // that there is no track.
    if (text.isEmpty())
        return QString();
    return text + u'|';
}

QString PointsLineOfPointLines(const TListView &pointLines)
{
    QString line;
    line.reserve(qsizetype(pointLines.Count()) * 20);
    for (int i = 0; i < pointLines.Count(); ++i) {
        const QString &caption = pointLines.Items(i).Caption;
        const qsizetype first = caption.indexOf(u'|');
        const qsizetype second = first < 0 ? -1 : caption.indexOf(u'|', first + 1);
        // A caption needs two "|" to hold both coordinates. It has the longitude first, while the
        // line built here wants the latitude first.
        if (second < 0)
            continue;
        const QString lng = caption.left(first).trimmed();
        const QString lat = caption.mid(first + 1, second - first - 1).trimmed();
        if (lng.isEmpty() || lat.isEmpty())
            continue;
        line += TomTom2Google(lat);
        line += u'*';
        line += TomTom2Google(lng);
        line += u'|';
    }
    return line;
}

QStringList ListedItineraries()
{
    QStringList names = OverlayTrackNames();
    names.removeIf([](const QString &name) { return !IsListedOverlayTrack(name); });
    return names;
}

QString ItineraryColour(const QString &name, const QString &fallback)
{
    if (!UsableAsSettingsKey(name))
        return fallback;
    return GetMyProfileString(kColours, name, fallback);
}

bool SetItineraryColour(const QString &name, const QString &colour)
{
    return UsableAsSettingsKey(name) && WriteMyProfileString(kColours, name, colour);
}

QString FindOverlayTrackFile(const QString &fileName)
{
    const QString folder = OverlayTracksFolder();
    // The exact name is tried first, which saves reading the folder. The search without letter
    // case follows only when that fails.
    if (QFileInfo(folder + fileName).isFile())
        return folder + fileName;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        if (file.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + file;
    }
    return QString();
}

void RemoveOverlayTrackFile(const QString &fileName, const QString &keep)
{
    if (!IsSafeEntryName(fileName))
        return;
    const QString folder = OverlayTracksFolder();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        // Deletes all spellings of the name that differ in letter case. The comparison with keep
        // is exact, so just that one spelling is spared; with an empty keep none is.
        if (file.compare(fileName, Qt::CaseInsensitive) == 0 && file != keep)
            QFile::remove(folder + file);
    }
}

bool UnpackOverlayTrack(const OverlayArchive &archive, const QString &fileName)
{
    // The archive may spell the name in another letter case, so the extraction and the clean-up
    // below use the stored spelling.
    const QString stored = archive.find(fileName);
    if (stored.isEmpty() || !archive.extract(stored, OverlayTracksFolder()))
        return false;
    // Runs after a successful extraction only. Other spellings of the same name go, so that no
    // second file of the overlay remains; after a failure the old file is still there.
    RemoveOverlayTrackFile(fileName, stored);
    return true;
}

// Deletes the overlay's file and empties its colour setting. For an alpine pass it also sets the
// pass and its countries to "0".
void RemoveItinerary(const QString &name)
{
    if (OverlayTrackKindOf(name) == OverlayTrackKind::AlpinePass) {
        const QString upper = name.toUpper();
        const struct
        {
            const char *key, *code;
        } countries[] = {{"APC1", "A"}, {"APC2", "F"}, {"APC3", "D"}, {"APC4", "I"}, {"APC5", "SLO"}, {"APC6", "CH"}};
        for (const auto &country : countries) {
            const QString code = QLatin1String(country.code);
            // "AP - RESCHEN (A-I)" holds "(A" and "I)", so APC1 and APC4 are set to "0": a country
            // with a removed pass no longer counts as chosen. The parenthesis keeps letters in the
            // pass's own name from matching.
            if (upper.contains(u'(' + code) || upper.contains(code + u')'))
                WriteMyProfileString(QStringLiteral("Options"), QLatin1String(country.key), QStringLiteral("0"));
        }
        WriteMyProfileString(QStringLiteral("AlpinePasses"), name + kItineraryEnding, QStringLiteral("0"));
    }
    if (IsUsableOverlayName(name))
        RemoveOverlayTrackFile(name + kItineraryEnding);
    if (UsableAsSettingsKey(name))
        WriteMyProfileString(kColours, name, QString());
}

// --- Adding route files

QStringList ItineraryAdder::Add(const QStringList &files)
{
    // The readers go back to their usual ways on every way out.
    struct FixedRoutes
    {
        FormVexaState &state;
        explicit FixedRoutes(FormVexaState &s) : state(s) { state.CreatingFixedRoutes = 1; }
        ~FixedRoutes()
        {
            // Both flags are cleared, as the last file read may have left CreatingFixedTrack at 1.
            state.CreatingFixedRoutes = 0;
            state.CreatingFixedTrack = 0;
        }
    } reading(state_);
    QStringList failed;
    for (const QString &file : files) {
        // A file that fails is noted and the rest are still tried.
        if (!AddOne(file))
            failed << file;
    }
    return failed;
}

bool ItineraryAdder::AddOne(const QString &file)
{
    TListView points, names;
    // Reading the file can set this flag, and it decides below how the line is made. A 1 left from
    // the previous file would send a route down the wrong branch.
    state_.CreatingFixedTrack = 0;
    if (!services_.RouteFiles->BestandOpenen(file, &points, &names, nullptr) || points.Count() < 2)
        return false;
    if (afterRead)
        afterRead();
    QString line;
    if (state_.CreatingFixedTrack == 1) {
        line = PointsLineOfPointLines(points);
    } else {
        // The page computes the road geometry into the active document's
        // track text, which must stay as it was.
        const QString kept = state_.GPXTracks;
        const QString track = services_.MapPage->getMyTracks(points, true);
        const bool cancelled = state_.CancelCreatingTracks == 1;
        // The cancel flag is used up here, or the next file would count as cancelled too. The
        // track text is put back before the return, so a cancelled file leaves it unchanged as
        // well.
        state_.CancelCreatingTracks = 0;
        state_.GPXTracks = kept;
        if (cancelled)
            return false;
        line = PointsLineOfTrackText(track);
    }
    const QString name = ItineraryNameOfFile(file);
    if (line.isEmpty() || !IsUsableOverlayName(name))
        return false;
    // Must be asked before the write, after which the file exists in any case.
    const bool replaced = QFileInfo::exists(OverlayTrackFile(name));
    if (!WriteOverlayTrack(name, {name, line}))
        return false;
    if (added)
        added({name, replaced});
    return true;
}

// --- Routes with video

QString VideoRouteKey(const QString &name)
{
    return kVideoPrefix + name + kItineraryEnding;
}

QList<VideoRoute> VideoRoutes(FormVexaState &state, Services &services)
{
    const QString path = PadDocCaption + QStringLiteral("Videoroutes.vxa");
    // Fetched only when there is no local copy. If none arrives, the archive does not open and the
    // list is empty.
    if (!QFileInfo(path).isFile())
        ServerOverlays(state, services).FetchServerArchive(QStringLiteral("Videoroutes"));
    QList<VideoRoute> routes;
    OverlayArchive archive(OverlayArchiveKind::Itinerary);
    if (!archive.open(path))
        return routes;
    for (const QString &entry : archive.entryNames()) {
        // The prefix "[VR] " has 5 characters and ".txt" has 4, so an entry of 9 or fewer holds no
        // name.
        if (!entry.startsWith(kVideoPrefix, Qt::CaseInsensitive) || entry.size() <= 9)
            continue;
        // The keys start with "[VR] " as the start-up's unpacking reads them.
        VideoRoute route{entry.mid(5).chopped(4), true};
        // A route without a stored choice counts as shown.
        route.shown = GetMyProfileString(kVideoSection, VideoRouteKey(route.name), QStringLiteral("1")) == u"1";
        routes << route;
    }
    return routes;
}

void UpdateVideoRoutes(const QList<VideoRoute> &routes)
{
    OverlayArchive archive(OverlayArchiveKind::Itinerary);
    const bool open = archive.open(PadDocCaption + QStringLiteral("Videoroutes.vxa"));
    for (const VideoRoute &route : routes) {
        const QString key = VideoRouteKey(route.name);
        if (!IsSafeEntryName(key))
            continue;
        // The choice is stored before the file is touched and whatever comes of the unpacking,
        // unlike ApplyAlpinePasses, which stores what is really there.
        WriteMyProfileString(kVideoSection, key, route.shown ? QStringLiteral("1") : QStringLiteral("0"));
        if (!route.shown)
            RemoveOverlayTrackFile(key);
        else if (open)
            UnpackOverlayTrack(archive, key);
    }
}
