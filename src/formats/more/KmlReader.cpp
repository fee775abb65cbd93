#include "KmlReader.h"

#include "FormatFrame.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "IniText.h"
#include "KmlTrackText.h"
#include "OverlayFiles.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "TextUnits.h"
#include "Utf8.h"
#include "ZipArchive.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

constexpr int kGxTrackLimit = 1000;
constexpr int kDefaultLineStringLimit = 250;

// The placemark rule reads either the file's text (UTF-16) or, when the file
// is UTF-8 (ASCII included), its bytes (TextUnits.h): a whole UTF-16 copy of a
// large file is then never made.
using Utf8View = QByteArrayView;

qsizetype IndexOfAscii(QStringView text, QLatin1StringView needle, qsizetype from)
{
    return text.indexOf(needle, from);
}

qsizetype IndexOfAscii(Utf8View text, QLatin1StringView needle, qsizetype from)
{
    return text.indexOf(QByteArrayView(needle.data(), needle.size()), from);
}

// The piece as text. Line breaks read as the text readers make them: each
// one CR LF (a piece never splits a CR LF, it ends before a tag).
QString TextOf(QStringView piece)
{
    return piece.toString();
}

QString TextOf(Utf8View piece)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                  QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(piece);
    if (piece.contains('\r') || piece.contains('\n'))
        text = ToCrLf(text);
    return text;
}

bool IsAscii(Utf8View bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) >= 0x80; });
}

// Where the needle (ASCII, lower case, starting with a character that is no
// letter) stands in the text from `from` on, the text's A-Z read as a-z and
// nothing else folded; -1 when nowhere. The text itself is searched, so no
// lower-cased copy of a large file is made.
template <typename View> qsizetype FindFolded(View text, QLatin1StringView needle, qsizetype from = 0)
{
    const char first = needle.front().toLatin1();
    const qsizetype n = needle.size();
    for (qsizetype at = IndexOfUnit(text, first, qMax<qsizetype>(from, 0)); at >= 0 && at + n <= text.size();
         at = IndexOfUnit(text, first, at + 1)) {
        qsizetype k = 1;
        for (; k < n; ++k) {
            char16_t c = UnitAt(text, at + k);
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
            if (c != char16_t(uchar(needle[k].toLatin1())))
                break;
        }
        if (k == n)
            return at;
    }
    return -1;
}

template <typename View> qsizetype CountFolded(View text, QLatin1StringView needle)
{
    qsizetype count = 0;
    for (qsizetype at = FindFolded(text, needle); at >= 0; at = FindFolded(text, needle, at + needle.size()))
        ++count;
    return count;
}

// The part of the text from `from` up to (not including) `to`; an end
// before `from` (not found) runs to the text's end.
template <typename View> View Between(View text, qsizetype from, qsizetype to)
{
    if (from < 0 || from > text.size())
        return {};
    if (to < from)
        to = text.size();
    return text.sliced(from, to - from);
}

// The text after the first `after` (searched in `in` from `from`) up to the
// next `to`, or to the end without one; empty without `after`.
template <typename View> View TextAfter(View in, QLatin1StringView after, char to, qsizetype from = 0)
{
    const qsizetype at = IndexOfAscii(in, after, from);
    if (at < 0)
        return {};
    const qsizetype start = at + after.size();
    return Between(in, start, IndexOfUnit(in, to, start));
}

// The first line break (CR or LF) from `from` on, -1 when none; and where the
// text goes on after the break at `at` (a CR LF is one break).
template <typename View> qsizetype IndexOfBreak(View text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        const char16_t c = UnitAt(text, at);
        if (c == u'\r' || c == u'\n')
            return at;
    }
    return -1;
}

template <typename View> qsizetype AfterBreak(View text, qsizetype at)
{
    return UnitAt(text, at) == u'\r' && at + 1 < text.size() && UnitAt(text, at + 1) == u'\n' ? at + 2 : at + 1;
}

// The placemark's point text: its "<point"
// element, or the first line (or first blank-separated item) from its
// "<coordinates"; empty when it has neither.
template <typename View> View PointText(View placemark)
{
    const qsizetype point = FindFolded(placemark, QLatin1StringView("<point"));
    if (point >= 0)
        return Between(placemark, point, FindFolded(placemark, QLatin1StringView("</point>"), point));
    const qsizetype coordinates = FindFolded(placemark, QLatin1StringView("<coordinates"));
    if (coordinates < 0)
        return {};
    // Up to the second line break after it, or without one the second blank.
    qsizetype end = IndexOfBreak(placemark, coordinates);
    if (end >= 0) {
        end = IndexOfBreak(placemark, AfterBreak(placemark, end));
    } else {
        end = IndexOfUnit(placemark, ' ', coordinates);
        if (end >= 0)
            end = IndexOfUnit(placemark, ' ', end + 1);
    }
    return Between(placemark, coordinates, end);
}

// The placemark's name: its "<name>" content, a CDATA name taken from
// inside, the default name without "<name>".
template <typename View> QString PlacemarkName(View placemark)
{
    const QLatin1StringView open("<name>");
    const qsizetype at = IndexOfAscii(placemark, open, 0);
    if (at < 0)
        return DefaultPointName();
    QString name = TextOf(TextAfter(placemark, open, '<', at));
    if (name.isEmpty()) {
        const View after = placemark.sliced(at + open.size());
        const QLatin1StringView cdata("<![cdata[");
        const qsizetype c = FindFolded(after, cdata);
        if (c >= 0) {
            // The rest of the placemark without its first "]]>", up to the
            // first "<" after that.
            const View inside = after.sliced(c + cdata.size());
            const qsizetype close = IndexOfAscii(inside, QLatin1StringView("]]>"), 0);
            const View head = close < 0 ? inside : inside.first(close);
            const qsizetype end = IndexOfUnit(head, '<', 0);
            if (end >= 0 || close < 0) {
                name = TextOf(end < 0 ? head : head.first(end));
            } else {
                const View tail = inside.sliced(close + 3);
                const qsizetype tailEnd = IndexOfUnit(tail, '<', 0);
                name = TextOf(head) + TextOf(tailEnd < 0 ? tail : tail.first(tailEnd));
            }
        }
    }
    return CleanImportName(name);
}

// Where "<coordinates" stands in a point text, letters in any case.
qsizetype CoordinatesIn(QStringView pointText)
{
    return pointText.indexOf(QLatin1StringView("<coordinates"), 0, Qt::CaseInsensitive);
}

qsizetype CoordinatesIn(Utf8View asciiPointText)
{
    return FindFolded(asciiPointText, QLatin1StringView("<coordinates"));
}

enum class PlacemarkPoint { Added, Skipped, StopReading };

template <typename View>
PlacemarkPoint ReadPlacemark(FormatFrame &frame, View placemark, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    const View pointText = PointText(placemark);
    if (pointText.isEmpty())
        return PlacemarkPoint::Skipped;
    if constexpr (std::is_same_v<View, Utf8View>) {
        // Letters beyond ASCII may fold onto the tag's in a search that
        // ignores case: such a placemark is read as text.
        if (!IsAscii(pointText)) {
            const QString text = TextOf(placemark);
            return ReadPlacemark(frame, QStringView(text), L1, L2, FormIndex);
        }
    }
    const qsizetype coordinates = CoordinatesIn(pointText);
    if (coordinates < 0)
        return PlacemarkPoint::Skipped;
    QString values = TextOf(TextAfter(pointText, QLatin1StringView(">"), '<', coordinates));
    values.remove(u'\r');
    values.remove(u'\n');
    values.remove(u' ');
    const qsizetype comma = values.indexOf(u',');
    if (comma < 0)
        return PlacemarkPoint::StopReading;
    const QString lon = Google2TomTomChecked(values.left(comma));
    const qsizetype latEnd = values.indexOf(u',', comma + 1);
    const QString lat = Google2TomTomChecked(Between(QStringView(values), comma + 1, latEnd).toString());
    const QString name = PlacemarkName(placemark);
    if (name.compare(QLatin1StringView("path"), Qt::CaseInsensitive) == 0)
        return PlacemarkPoint::Skipped;
    AddImportedPoint(frame, L1, L2, FormIndex, lon, lat, name, u"0");
    return PlacemarkPoint::Added;
}

// Every placemark a point; false when cancelled.
template <typename View>
bool ReadPlacemarks(FormatFrame &frame, ImportProgress &progress, View text, TListView &L1, TListView &L2,
                    TFormMaps *FormIndex)
{
    const QLatin1StringView open("<placemark"), close("</placemark>");
    qsizetype rest = 0;
    for (;;) {
        const qsizetype start = FindFolded(text, open, rest);
        if (start < 0)
            return true;
        if (!progress.Next())
            return false;
        qsizetype end = FindFolded(text, close, start);
        if (end < 0)
            end = text.size();
        rest = qMin(end + close.size(), text.size());
        const View placemark = text.sliced(start, end - start);
        if (ReadPlacemark(frame, placemark, L1, L2, FormIndex) == PlacemarkPoint::StopReading)
            return true;
    }
}

// The rows of `count` that ThinKmlTrack keeps with the limit, in order.
std::vector<int> ThinnedRows(int count, int limit)
{
    limit = qMax(limit, 1);
    std::vector<int> rows(count);
    for (int i = 0; i < count; ++i)
        rows[i] = i;
    // Each pass keeps rows spread evenly and stops taking rows out once one
    // more than the limit is left (the last row then goes too).
    while (int(rows.size()) > limit) {
        const int N = int(rows.size());
        const int D = (N + limit - 1) / limit;
        std::vector<char> marks(N, 0);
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
                marks[i] = 1;
                ++removed;
            }
        }
        marks[N - 1] = 1;
        std::vector<int> kept;
        kept.reserve(N - removed);
        for (int i = 0; i < N; ++i)
            if (!marks[i])
                kept.push_back(rows[i]);
        rows.swap(kept);
    }
    return rows;
}

// The track points; false when cancelled (the points read until then are
// kept). *limit is the limit of the kind read. Unless every point is kept
// (`keepAll`), only the rows that the thinning to the limit keeps are made:
// the same rows as making all and thinning them.
bool ReadTrackPoints(FormatFrame &frame, ImportProgress &progress, const QString &whole, TListView &L1,
                     TListView &L2, TFormMaps *FormIndex, bool keepAll, int *limit)
{
    const QStringView text(whole);
    const QString unnamed = DefaultPointName();
    // Longitude and latitude texts of every point read, then the rows.
    struct Texts
    {
        QStringView lon, lat;
    };
    std::vector<Texts> read;
    // A point off the earth is left out before the thinning counts the
    // points.
    const auto take = [&](QStringView lon, QStringView lat) {
        if (frame.services.RouteFiles->PointOnEarth(Google2TomTomChecked(lat.toString()), Google2TomTomChecked(lon.toString())))
            read.push_back({lon, lat});
    };
    bool complete = true;
    const auto addRows = [&] {
        const int count = int(read.size());
        const std::vector<int> kept = keepAll ? ThinnedRows(count, count) : ThinnedRows(count, *limit);
        for (const int i : kept)
            AddImportedPoint(frame, L1, L2, FormIndex, Google2TomTom(read[i].lon.toString()),
                             Google2TomTom(read[i].lat.toString()), unnamed, u"0");
        return complete;
    };
    const qsizetype track = FindFolded(text, QLatin1StringView("<gx:track>"));
    const QLatin1StringView coord("<gx:coord>"), coordEnd("</gx:coord>");
    if (track >= 0 && FindFolded(text, coord, track) >= 0) {
        *limit = kGxTrackLimit;
        qsizetype at = track;
        while ((at = FindFolded(text, coord, at)) >= 0) {
            if (!progress.Next()) {
                complete = false;
                break;
            }
            const qsizetype start = at + coord.size();
            const qsizetype end = FindFolded(text, coordEnd, start);
            const QStringView content = Between(text, start, end).trimmed();
            at = end < 0 ? text.size() : end + coordEnd.size();
            const qsizetype blank = content.indexOf(u' ');
            const QStringView lon = (blank < 0 ? content : content.first(blank)).trimmed();
            const QStringView afterLon = blank < 0 ? QStringView() : content.sliced(blank + 1).trimmed();
            const qsizetype nextBlank = afterLon.indexOf(u' ');
            const QStringView lat = (nextBlank < 0 ? afterLon : afterLon.first(nextBlank)).trimmed();
            take(lon, lat);
        }
        return addRows();
    }
    *limit =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), kDefaultLineStringLimit);
    if (*limit < 1)
        *limit = kDefaultLineStringLimit;
    const QStringList points = TrackTextPoints(GPXTracksVanKML(whole));
    read.reserve(points.size());
    for (const QString &point : points) {
        if (!progress.Next()) {
            complete = false;
            break;
        }
        const qsizetype comma = point.indexOf(u',');
        const QStringView lat = (comma < 0 ? QStringView(point) : QStringView(point).left(comma)).trimmed();
        const QStringView lon = comma < 0 ? QStringView() : QStringView(point).sliced(comma + 1).trimmed();
        take(lon, lat);
    }
    return addRows();
}

// The choice between points and track points; false when nothing was chosen.
bool ChooseKmlKind(FormatFrame &frame, bool holdsTracks)
{
    FormVexaState &s = frame.FormVexa;
    s.CanImportFavorites = 0;
    s.CanImportRoutePoints = 1;
    s.CanImportTrackPoints = holdsTracks ? 1 : 0;
    s.ImportFavorites = s.ImportRoutePoints = s.ImportTrackPoints = 0;
    s.lblImportGPX.Tag = 5;
    // A backup's copy holds the document's points as its placemarks, its
    // track beside them: those come back, unasked.
    if (s.CanImportTrackPoints == 0 || s.ReopeningBackup == 1) {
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
    const int count = L1.Count() - first;
    if (count <= qMax(limit, 1))
        return;
    QList<bool> marks(L1.Count(), true);
    for (int i = 0; i < first; ++i)
        marks[i] = false;
    for (const int kept : ThinnedRows(count, limit))
        marks[first + kept] = false;
    L1.DeleteRows(marks);
    L2.DeleteRows(marks);
}

namespace {

// A KML file as the reading searches it: its bytes when they are UTF-8 (ASCII
// included), else its text as the text readers decode it. Either way it ends
// with the line breaks those readers add (OpenFileAsText).
class KmlFile
{
public:
    // False when the file cannot be read.
    bool Read(const QString &Naam)
    {
        QByteArray bytes;
        if (platform::ReadWholeFile(Naam, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
            return false;
        return Take(std::move(bytes), Naam);
    }
    // The same for bytes read elsewhere (a KMZ's entry), as though they were
    // the file named Naam; false when they are more than a file may be.
    bool Take(QByteArray bytes, const QString &Naam)
    {
        if (bytes.size() > MaxOpenFileBytes())
            return false;
        bytes_ = std::move(bytes);
        from_ = HasUtf8Bom(bytes_) ? 3 : 0;
        utf8_ = from_ < bytes_.size() && IsUtf8(QByteArrayView(bytes_).sliced(from_));
        if (!utf8_) {
            text_ = BytesAsOpenedText(std::move(bytes_), Naam);
            bytes_.clear();
            return true;
        }
        const char last = bytes_.back();
        if (last != '\r' && last != '\n')
            bytes_ += "\r\n";
        bytes_ += "\r\n";
        return true;
    }
    bool utf8() const { return utf8_; }
    Utf8View bytes() const { return QByteArrayView(bytes_).sliced(from_); }
    QStringView text() const { return text_; }
    // The whole text, as the text readers give it.
    QString WholeText() const { return utf8_ ? TextOf(bytes()) : text_; }
    // The characters of the text before byte `at`.
    qsizetype CharactersBefore(qsizetype at) const { return utf8_ ? TextOf(bytes().first(at)).size() : at; }

private:
    // Valid UTF-8 as the strict decoder judges it, checked piece by piece
    // (each piece ends where a character starts), without
    // keeping the text.
    static bool IsUtf8(Utf8View bytes)
    {
        if (IsAscii(bytes))
            return true;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString room(qMin<qsizetype>(bytes.size(), kPiece + 4), Qt::Uninitialized);
        for (qsizetype at = 0; at < bytes.size() && !utf8.hasError();) {
            // A character has at most three continuation bytes.
            qsizetype end = qMin(at + kPiece, bytes.size());
            while (end < bytes.size() && end - at < kPiece + 3 && (quint8(bytes[end]) & 0xC0) == 0x80)
                ++end;
            utf8.appendToBuffer(room.data(), bytes.sliced(at, end - at));
            at = end;
        }
        return !utf8.hasError();
    }
    static constexpr qsizetype kPiece = 1 << 16;

    QByteArray bytes_;
    qsizetype from_ = 0;
    bool utf8_ = false;
    QString text_;
};

// The reading of the file's text or bytes.
template <typename View>
int ReadKml(FormatFrame &frame, const KmlFile &file, View text, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    FormVexaState &s = frame.FormVexa;
    const qsizetype declaration = FindFolded(text, QLatin1StringView("<?xml version="));
    // A character takes at most four bytes.
    if (declaration < 0 || declaration >= 40 || file.CharactersBefore(declaration) >= 10) {
        RefuseFile(FormatMessage::M21);
        return 0;
    }
    if (FindFolded(text, QLatin1StringView("<placemark")) < 0 ||
        FindFolded(text, QLatin1StringView("<coordinates")) < 0) {
        if (FindFolded(text, QLatin1StringView("<link")) >= 0 && FindFolded(text, QLatin1StringView("<href>")) >= 0) {
            frame.OnthoudInhoud = file.WholeText();
            return 2;
        }
        RefuseFile(FormatMessage::M22);
        return 0;
    }
    bool holdsTracks = false;
    if constexpr (std::is_same_v<View, Utf8View>)
        holdsTracks = CheckForTracksUtf8(text);
    else
        holdsTracks = CheckForTracks(file.WholeText());
    if (!ChooseKmlKind(frame, holdsTracks))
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
            ReserveRows(L1, L2, text.size(), CountFolded(text, QLatin1StringView("<placemark")));
            if (!ReadPlacemarks(frame, progress, text, L1, L2, FormIndex))
                result = 0;
        } else {
            if (s.CreatingFixedRoutes == 1)
                s.CreatingFixedTrack = 1;
            const int first = L1.Count();
            int limit = kGxTrackLimit;
            if (!ReadTrackPoints(frame, progress, file.WholeText(), L1, L2, FormIndex, s.CreatingFixedRoutes == 1,
                                 &limit))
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

// The points of a KML file read whole, by bytes or by text as it was read.
int ReadKmlFile(FormatFrame &frame, const KmlFile &file, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    return file.utf8() ? ReadKml(frame, file, file.bytes(), L1, L2, FormIndex)
                       : ReadKml(frame, file, file.text(), L1, L2, FormIndex);
}

} // namespace

int ImportKML(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    KmlFile file;
    if (!file.Read(Naam)) {
        RefuseFile(FormatMessage::M22);
        return 0;
    }
    return ReadKmlFile(frame, file, L1, L2, FormIndex);
}

namespace {

// The first KML document of a KMZ archive, as the file it once was unpacked
// to would hold it (an entry in a folder was saved as UTF-8 with a
// byte-order mark), and the entry's bare name; false, the refusal told, for
// an archive without one that may be read (one larger than MaxKmzKmlBytes is
// refused as too large).
bool KmlOfZip(const QString &ZipFile, QByteArray *kml, QString *bare)
{
    ZipArchive archive;
    if (!QFileInfo(ZipFile).isFile() || !archive.open(ZipFile)) {
        RefuseFile(FormatMessage::M22);
        return false;
    }
    const QStringList names = archive.entryNames();
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names[i].endsWith(QLatin1StringView(".kml"), Qt::CaseInsensitive))
            index = i;
    if (index < 0) {
        RefuseFile(FormatMessage::M22);
        return false;
    }
    const QString stored = names[index];
    const qsizetype slash = stored.lastIndexOf(u'/');
    *bare = stored.sliced(slash + 1);
    // Only an entry whose name stays inside the archive's folders is read,
    // and only its bare name is ever used.
    const bool climbs = stored.startsWith(u'/') || stored.contains(u'\\') ||
                        stored.split(u'/').contains(QStringLiteral(".."));
    if (climbs || !IsSafeEntryName(*bare) || archive.isLink(index)) {
        RefuseFile(FormatMessage::M22);
        return false;
    }
    // A document beyond the bound is refused before it is unpacked, with
    // the size it declares and the bound; one that holds more than it
    // declares is damaged.
    const qint64 limit = MaxKmzKmlBytes();
    if (const qint64 size = archive.entrySize(index); size > limit) {
        ShowFileTooLarge(ZipFile, size, limit);
        return false;
    }
    QString error;
    if (!archive.read(index, kml, &error, limit)) {
        if (!error.isEmpty())
            qWarning("KMZ entry refused: %s", qPrintable(error));
        RefuseFile(FormatMessage::M22);
        return false;
    }
    if (slash >= 0)
        *kml = QByteArrayLiteral("\xEF\xBB\xBF") + DecodeUtf8(*kml).toUtf8();
    return true;
}

} // namespace

// The KML is read where it was unpacked, in memory: no work file is written,
// so a KMZ opens also where the data folder cannot take one.
int ImportKMZ(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QByteArray kml;
    QString bare;
    if (!KmlOfZip(Naam, &kml, &bare))
        return 0;
    KmlFile file;
    if (!file.Take(std::move(kml), bare)) {
        RefuseFile(FormatMessage::M22);
        return 0;
    }
    return ReadKmlFile(frame, file, L1, L2, FormIndex);
}

QString ExtractFromZip(const QString &ZipFile, const QString &ZipTo)
{
    QByteArray kml;
    QString bare;
    if (!KmlOfZip(ZipFile, &kml, &bare))
        return QString();
    if (!WriteFormatFile(ZipTo + bare, kml)) {
        RefuseFile(FormatMessage::M22);
        return QString();
    }
    return bare;
}
