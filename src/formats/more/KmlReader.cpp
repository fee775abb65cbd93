#include "KmlReader.h"

#include "FormatFrame.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "KmlTrackText.h"
#include "OverlayFiles.h"
#include "Settings.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr int kGxTrackLimit = 1000;
constexpr int kDefaultLineStringLimit = 250;

// The text with A-Z made a-z and nothing else changed, so that every place
// in it is the same place in the text: the search texts are all ASCII.
QString AsciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return lower;
}

// The part of the text from `from` up to (not including) `to`; an end
// before `from` (not found) runs to the text's end.
QStringView Between(QStringView text, qsizetype from, qsizetype to)
{
    if (from < 0 || from > text.size())
        return {};
    if (to < from)
        to = text.size();
    return text.sliced(from, to - from);
}

// The text after the first `after` (searched in `in` from `from`) up to the
// next `to`, or to the end without one; empty without `after`.
QStringView TextAfter(QStringView in, QLatin1StringView after, QChar to, qsizetype from = 0)
{
    const qsizetype at = in.indexOf(after, from);
    if (at < 0)
        return {};
    const qsizetype start = at + after.size();
    return Between(in, start, in.indexOf(to, start));
}

// The placemark's point text (step 4 of the placemark rule): its "<point"
// element, or the first line (or first blank-separated item) from its
// "<coordinates"; empty when it has neither.
QStringView PointText(QStringView placemark, QStringView lowerPlacemark)
{
    const qsizetype point = lowerPlacemark.indexOf(QLatin1StringView("<point"));
    if (point >= 0)
        return Between(placemark, point, lowerPlacemark.indexOf(QLatin1StringView("</point>"), point));
    const qsizetype coordinates = lowerPlacemark.indexOf(QLatin1StringView("<coordinates"));
    if (coordinates < 0)
        return {};
    const QChar stop = placemark.indexOf(u'\r', coordinates) >= 0 ? QChar(u'\r') : QChar(u' ');
    qsizetype end = placemark.indexOf(stop, coordinates);
    if (end >= 0)
        end = placemark.indexOf(stop, end + 1);
    return Between(placemark, coordinates, end);
}

// The placemark's name: its "<name>" content, a CDATA name taken from
// inside, the default name without "<name>".
QString PlacemarkName(QStringView placemark)
{
    const QLatin1StringView open("<name>");
    const qsizetype at = placemark.indexOf(open);
    if (at < 0)
        return DefaultPointName();
    QString name = TextAfter(placemark, open, u'<', at).toString();
    if (name.isEmpty()) {
        const QStringView after = placemark.sliced(at + open.size());
        const QLatin1StringView cdata("<![CDATA[");
        const qsizetype c = after.indexOf(cdata, 0, Qt::CaseInsensitive);
        if (c >= 0) {
            QString inside = after.sliced(c + cdata.size()).toString();
            const qsizetype close = inside.indexOf(QLatin1StringView("]]>"));
            if (close >= 0)
                inside.remove(close, 3);
            const qsizetype end = inside.indexOf(u'<');
            name = end < 0 ? inside : inside.left(end);
        }
    }
    return CleanImportName(name);
}

enum class PlacemarkPoint { Added, Skipped, StopReading };

PlacemarkPoint ReadPlacemark(FormatFrame &frame, QStringView placemark, QStringView lowerPlacemark,
                             TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    const QStringView pointText = PointText(placemark, lowerPlacemark);
    if (pointText.isEmpty())
        return PlacemarkPoint::Skipped;
    const qsizetype coordinates =
        pointText.indexOf(QLatin1StringView("<coordinates"), 0, Qt::CaseInsensitive);
    if (coordinates < 0)
        return PlacemarkPoint::Skipped;
    QString values = TextAfter(pointText, QLatin1StringView(">"), u'<', coordinates).toString();
    values.remove(u'\r');
    values.remove(u'\n');
    values.remove(u' ');
    const qsizetype comma = values.indexOf(u',');
    if (comma < 0)
        return PlacemarkPoint::StopReading;
    const QString lon = Google2TomTom(values.left(comma));
    const qsizetype latEnd = values.indexOf(u',', comma + 1);
    const QString lat = Google2TomTom(Between(values, comma + 1, latEnd).toString());
    const QString name = PlacemarkName(placemark);
    if (name.compare(QLatin1StringView("path"), Qt::CaseInsensitive) == 0)
        return PlacemarkPoint::Skipped;
    AddImportedPoint(frame.FormVexa, L1, L2, FormIndex, lon, lat, name, u"0");
    return PlacemarkPoint::Added;
}

// Every placemark a point; false when cancelled.
bool ReadPlacemarks(FormatFrame &frame, ImportProgress &progress, const QString &text, const QString &lower,
                    TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    const QLatin1StringView open("<placemark"), close("</placemark>");
    qsizetype rest = 0;
    for (;;) {
        const qsizetype start = lower.indexOf(open, rest);
        if (start < 0)
            return true;
        if (!progress.Next())
            return false;
        qsizetype end = lower.indexOf(close, start);
        if (end < 0)
            end = lower.size();
        rest = qMin(end + close.size(), lower.size());
        const QStringView placemark = QStringView(text).sliced(start, end - start);
        const QStringView lowerPlacemark = QStringView(lower).sliced(start, end - start);
        if (ReadPlacemark(frame, placemark, lowerPlacemark, L1, L2, FormIndex) == PlacemarkPoint::StopReading)
            return true;
    }
}

// The track points, not yet thinned; false when cancelled. *limit is the
// limit of the kind read.
bool ReadTrackPoints(FormatFrame &frame, ImportProgress &progress, const QString &text, const QString &lower,
                     TListView &L1, TListView &L2, TFormMaps *FormIndex, int *limit)
{
    const QString unnamed = DefaultPointName();
    const qsizetype track = lower.indexOf(QLatin1StringView("<gx:track>"));
    const QLatin1StringView coord("<gx:coord>"), coordEnd("</gx:coord>");
    if (track >= 0 && lower.indexOf(coord, track) >= 0) {
        *limit = kGxTrackLimit;
        qsizetype at = track;
        while ((at = lower.indexOf(coord, at)) >= 0) {
            if (!progress.Next())
                return false;
            const qsizetype start = at + coord.size();
            const qsizetype end = lower.indexOf(coordEnd, start);
            const QStringView content = Between(text, start, end).trimmed();
            at = end < 0 ? lower.size() : end + coordEnd.size();
            const qsizetype blank = content.indexOf(u' ');
            const QStringView lon = (blank < 0 ? content : content.first(blank)).trimmed();
            const QStringView afterLon = blank < 0 ? QStringView() : content.sliced(blank + 1).trimmed();
            const qsizetype nextBlank = afterLon.indexOf(u' ');
            const QStringView lat = (nextBlank < 0 ? afterLon : afterLon.first(nextBlank)).trimmed();
            AddImportedPoint(frame.FormVexa, L1, L2, FormIndex, Google2TomTom(lon.toString()),
                             Google2TomTom(lat.toString()), unnamed, u"0");
        }
        return true;
    }
    *limit =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), kDefaultLineStringLimit);
    if (*limit < 1)
        *limit = kDefaultLineStringLimit;
    const QStringList points = TrackTextPoints(GPXTracksVanKML(text));
    for (const QString &point : points) {
        if (!progress.Next())
            return false;
        const qsizetype comma = point.indexOf(u',');
        const QString lat = (comma < 0 ? point : point.left(comma)).trimmed();
        const QString lon = comma < 0 ? QString() : point.sliced(comma + 1).trimmed();
        AddImportedPoint(frame.FormVexa, L1, L2, FormIndex, Google2TomTom(lon), Google2TomTom(lat), unnamed,
                         u"0");
    }
    return true;
}

// The choice between points and track points; false when nothing was chosen.
bool ChooseKmlKind(FormatFrame &frame, const QString &text)
{
    FormVexaState &s = frame.FormVexa;
    s.CanImportFavorites = 0;
    s.CanImportRoutePoints = 1;
    s.CanImportTrackPoints = CheckForTracks(text) ? 1 : 0;
    s.ImportFavorites = s.ImportRoutePoints = s.ImportTrackPoints = 0;
    s.lblImportGPX.Tag = 5;
    if (s.CanImportTrackPoints == 0) {
        s.ImportRoutePoints = 1;
        return true;
    }
    int type = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OpenRouteTypeFromFile"), 0);
    if (frame.services.RouteFiles->ImportCtrlHeld())
        type = 0;
    if (type == 2)
        s.ImportRoutePoints = 1;
    else if (type == 3)
        s.ImportTrackPoints = 1;
    else {
        TImportChoice choice;
        choice.layout = 5;
        choice.routePoints = true;
        choice.trackPoints = true;
        choice.preselected = TImportChoice::RoutePoints;
        frame.services.RouteFiles->ShowFormImportGPX(choice);
    }
    return s.ImportRoutePoints == 1 || s.ImportTrackPoints == 1;
}

} // namespace

void ThinKmlTrack(TListView &L1, TListView &L2, int first, int limit)
{
    limit = qMax(limit, 1);
    // Each pass keeps rows spread evenly and stops taking rows out once one
    // more than the limit is left (the last row then goes too).
    while (L1.Count() - first > limit) {
        const int N = L1.Count() - first;
        const int D = (N + limit - 1) / limit;
        QList<bool> marks(L1.Count(), false);
        int next = 1, removed = 0;
        bool marking = true;
        for (int i = 1; i < N; ++i) {
            if (i / D == next) {
                ++next;
            } else if (marking) {
                if (N - removed == limit + 1) {
                    marking = false;
                    continue;
                }
                marks[first + i] = true;
                ++removed;
            }
        }
        marks[first + N - 1] = true;
        L1.DeleteRows(marks);
        L2.DeleteRows(marks);
    }
}

int ImportKML(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    FormVexaState &s = frame.FormVexa;
    QString text;
    if (!ReadFormatText(Naam, &text)) {
        RefuseFile(FormatMessage::M22);
        return 0;
    }
    const QString lower = AsciiLower(text);
    const qsizetype declaration = lower.indexOf(QLatin1StringView("<?xml version="));
    if (declaration < 0 || declaration >= 10) {
        RefuseFile(FormatMessage::M21);
        return 0;
    }
    if (!lower.contains(QLatin1StringView("<placemark")) ||
        !lower.contains(QLatin1StringView("<coordinates"))) {
        if (lower.contains(QLatin1StringView("<link")) && lower.contains(QLatin1StringView("<href>"))) {
            frame.OnthoudInhoud = text;
            return 2;
        }
        RefuseFile(FormatMessage::M22);
        return 0;
    }
    if (!ChooseKmlKind(frame, text))
        return 0;

    const int focused = s.ListView1.ItemFocused();
    const bool lastFocused = focused >= 0 && focused == s.ListView1.Count() - 1;
    int result = 1;
    {
        ImportProgress progress(frame);
        if (FormIndex) {
            s.GPXTracks.clear();
            s.growPerTabArrays(FormIndex->Tag);
            s.PerTab[FormIndex->Tag].myGPXTracks.clear();
        }
        if (s.ImportRoutePoints == 1) {
            ReserveRows(L1, L2, text.size(), lower.count(QLatin1StringView("<placemark")));
            if (!ReadPlacemarks(frame, progress, text, lower, L1, L2, FormIndex))
                result = 0;
        } else {
            if (s.CreatingFixedRoutes == 1)
                s.CreatingFixedTrack = 1;
            const int first = L1.Count();
            int limit = kGxTrackLimit;
            if (!ReadTrackPoints(frame, progress, text, lower, L1, L2, FormIndex, &limit))
                result = 0;
            if (s.CreatingFixedRoutes != 1)
                ThinKmlTrack(L1, L2, first, limit);
        }
        if (L1.Count() > 0) {
            MakeLastPointDestination(L1, L2);
            if (FormIndex && lastFocused && s.ListView1.Count() > 0)
                s.ListView1.setItemFocused(s.ListView1.Count() - 1);
        }
    }
    return result;
}

int ImportKMZ(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    const QString folder = PadDocCaption + QStringLiteral("tmp_tmp/");
    QDir().mkpath(folder);
    const QString name = ExtractFromZip(Naam, folder);
    if (name.isEmpty()) {
        QDir().rmdir(folder);
        return 0;
    }
    const int result = ImportKML(frame, folder + name, L1, L2, FormIndex);
    QFile::remove(folder + name);
    // A folder something else left files in stays.
    QDir().rmdir(folder);
    return result;
}

QString ExtractFromZip(const QString &ZipFile, const QString &ZipTo)
{
    ZipArchive archive;
    if (!QFileInfo(ZipFile).isFile() || !archive.open(ZipFile)) {
        RefuseFile(FormatMessage::M22);
        return QString();
    }
    const QStringList names = archive.entryNames();
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names[i].endsWith(QLatin1StringView(".kml"), Qt::CaseInsensitive))
            index = i;
    if (index < 0) {
        RefuseFile(FormatMessage::M22);
        return QString();
    }
    const QString stored = names[index];
    const qsizetype slash = stored.lastIndexOf(u'/');
    const QString bare = stored.sliced(slash + 1);
    // Only the bare name is ever written, and only from an entry whose name
    // stays inside the archive's folders.
    const bool climbs = stored.startsWith(u'/') || stored.contains(u'\\') ||
                        stored.split(u'/').contains(QStringLiteral(".."));
    QByteArray bytes;
    QString error;
    if (climbs || !IsSafeEntryName(bare) || archive.isLink(index) ||
        !archive.read(index, &bytes, &error, kMaxKmzKmlBytes)) {
        if (!error.isEmpty())
            qWarning("KMZ entry refused: %s", qPrintable(error));
        RefuseFile(FormatMessage::M22);
        return QString();
    }
    bool written = false;
    if (slash < 0) {
        written = WriteFormatFile(ZipTo + bare, bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8.decode(bytes);
        if (decoded.startsWith(QChar(0xFEFF)))
            decoded.remove(0, 1);
        written = SaveFileInProperFormat(ZipTo + bare, decoded, 1);
    }
    if (!written) {
        RefuseFile(FormatMessage::M22);
        return QString();
    }
    return bare;
}
