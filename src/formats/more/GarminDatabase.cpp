#include "GarminDatabase.h"

#include "FormatFrame.h"
#include "GarminBytes.h"

#include "Ansi.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "FormVexaState.h"
#include "Language.h"
#include "PointLine.h"
#include "Prefault.h"
#include "SafeFile.h"
#include "Services.h"
#include "Settings.h"
#include "TFormMaps.h"
#include "TListView.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace {

struct Record
{
    char type;      // lower case
    qsizetype data; // first data byte
    qsizetype end;  // just after the data
};

// The record at `at`, when its header and all its data lie within the bytes.
std::optional<Record> RecordAt(const GarminBytes &b, qsizetype at)
{
    const auto length = b.Int32(at);
    const auto type = b.Byte(at + 4);
    if (!length || !type || *length < 0 || !b.Has(at + 5, *length))
        return std::nullopt;
    const char lower = char(*type >= 'A' && *type <= 'Z' ? *type + ('a' - 'A') : *type);
    return Record{lower, at + 5, at + 5 + *length};
}

// Whether every record from `from` on lies within the bytes: false for a
// file cut short, whose last record runs past its end.
bool RecordsComplete(const GarminBytes &b, qsizetype from)
{
    for (qsizetype at = from; at < b.size();) {
        const std::optional<Record> record = RecordAt(b, at);
        if (!record)
            return false;
        at = record->end;
    }
    return true;
}

int CheckFor(QByteArrayView content, qsizetype from, char wanted)
{
    const GarminBytes b(content);
    for (qsizetype at = from; at < b.size();) {
        const std::optional<Record> record = RecordAt(b, at);
        if (!record)
            return 0;
        if (record->type == wanted)
            return 1;
        at = record->end; // at least 5 bytes on
    }
    return 0;
}

bool IsPositiveWholeNumber(const QString &name)
{
    if (name.isEmpty())
        return false;
    bool nonZero = false;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

QString Shown(QString name)
{
    name.replace(u'|', u'_');
    return name;
}

int WaypointLimit()
{
    const int limit = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), 250);
    return limit < 1 ? 250 : limit;
}

// Question Q30 with the limit in place of its first "500": yes keeps only
// the main waypoints.
bool AskMainWaypointsOnly(int limit)
{
    QString text = GetText(QStringLiteral("Messages"), QStringLiteral("Q30"),
                           QStringLiteral("This file contains over 500 waypoints. Do you want to select the "
                                          "main waypoints only?"));
    const qsizetype at = text.indexOf(QLatin1String("500"));
    if (at >= 0)
        text.replace(at, 3, QString::number(limit));
    return myMessageBox(text, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

// Where a route's header puts its number of route points, in bytes after
// its name's zero byte: a byte; a byte that is 0 when the route's bounds
// follow; the highest corner (latitude, longitude); a byte that is 1 when
// the highest altitude (8 bytes) follows it; the lowest corner; the same for
// the lowest altitude. So 20, 28 or 36 bytes on, as the two altitudes are
// there or not. Nothing when the header holds no such flags.
std::optional<int> HeaderCountPosition(const GarminBytes &b, qsizetype zero, qsizetype end)
{
    const auto flag = [&](int offset) { return zero + 1 + offset < end ? b.Byte(zero + 1 + offset) : std::nullopt; };
    const auto bounds = flag(1);
    const auto highest = flag(10);
    if (!bounds || *bounds != 0 || !highest || *highest > 1)
        return std::nullopt;
    const int lowestAt = 19 + 8 * *highest;
    const auto lowest = flag(lowestAt);
    if (!lowest || *lowest > 1)
        return std::nullopt;
    return lowestAt + 1 + 8 * *lowest;
}

// GarminCharToLatLon(value) as a whole number: 1/100000 degrees, cut toward
// zero (at most 18,000,005 either way).
qint32 PointLineUnits(qint32 value)
{
    return qint32(std::trunc(double(value) * kGarminUnit * 100000.0));
}

// Writes the number's decimal digits (a "-" before a negative one) ending
// just before `end`; answers where they begin. Room for 11 characters. Two
// digits a step: a track's rows are made by the hundred thousand.
char16_t *WriteDigitsBefore(char16_t *end, qint32 value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    quint32 rest = value < 0 ? 0 - quint32(value) : quint32(value);
    while (rest >= 100) {
        const char *pair = kPairs + 2 * (rest % 100);
        rest /= 100;
        *--end = char16_t(pair[1]);
        *--end = char16_t(pair[0]);
    }
    if (rest >= 10) {
        *--end = char16_t(kPairs[2 * rest + 1]);
        *--end = char16_t(kPairs[2 * rest]);
    } else {
        *--end = char16_t(u'0' + rest);
    }
    if (value < 0)
        *--end = u'-';
    return end;
}

// The row "lon|lat" + tail, made at its final size; the coordinates are
// given as PointLineUnits.
QString TrackRow(qint32 lon, qint32 lat, const QString &tail)
{
    char16_t digits[24];
    char16_t *const latEnd = digits + std::size(digits);
    char16_t *const latBegins = WriteDigitsBefore(latEnd, lat);
    char16_t *lonEnd = latBegins;
    *--lonEnd = u'|';
    char16_t *const begins = WriteDigitsBefore(lonEnd, lon);
    const qsizetype n = latEnd - begins;
    QString line(n + tail.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    std::memcpy(out, begins, size_t(n) * sizeof(char16_t));
    std::memcpy(out + n, tail.utf16(), size_t(tail.size()) * sizeof(char16_t));
    return line;
}

// 90 and 180 degrees in point-line units.
constexpr qint32 kMaxLatUnits = 9000000;
constexpr qint32 kMaxLonUnits = 18000000;

void KeepRows(TListView &list, int rows)
{
    while (list.Count() > rows)
        list.Delete(list.Count() - 1);
}

// One reading of a database: a pass over its bytes. A pass may end by
// starting another (a picked route or track, the main waypoints only).
class DatabaseReader
{
public:
    DatabaseReader(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
        : frame_(frame), state_(frame.FormVexa), naam_(Naam), L1_(L1), L2_(L2), form_(FormIndex),
          gdb_(Naam.right(4).compare(QLatin1String(".gdb"), Qt::CaseInsensitive) == 0), rows_(L1.Count()),
          offTheEarth_(frame.FormVexa.PointsOffTheEarth)
    {
    }

    bool Read(bool mainOnly, QString kind, const QString &selected);
    // Whether the file ended before its records did.
    bool cut() const { return cut_; }
    // The rows the reading added.
    int added() const { return L1_.Count() - rows_; }

private:
    struct Point
    {
        QString lon, lat, name;
    };
    enum class Route { Read, GivenUp, Restarted };

    bool ReadHeader(const GarminBytes &b);
    bool ChooseKind(QByteArrayView bytes, QString *kind);
    // A ".gdb" holds UTF-8 names; one of the older versions may hold
    // Windows-1252 names, as an ".mps" does.
    QString Decode(QByteArrayView bytes) const
    {
        if (gdb_) {
            // A name's own leading U+FEFF is a character of it.
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            QString name = utf8(bytes);
            if (!utf8.hasError())
                return name.trimmed();
        }
        return AnsiToString(bytes.toByteArray()).trimmed();
    }
    void Add(const Point &point);
    // The rows of this reading go, and with them the count of the points
    // it left out off the earth: the next pass counts its own.
    void ClearRows()
    {
        KeepRows(L1_, rows_);
        KeepRows(L2_, rows_);
        state_.PointsOffTheEarth = offTheEarth_;
    }
    Route ReadRoute(const GarminBytes &b, const Record &record, qsizetype zero);
    void ReadTrack(const GarminBytes &b, const Record &record, qsizetype zero);
    bool PickAndReadAgain(const QStringList &names);
    void OrderByReferences(const GarminBytes &b, qsizetype stoppedAt);
    bool Finish();
    void Restart(bool mainOnly, const QString &kind, const QString &selected);

    FormatFrame &frame_;
    FormVexaState &state_;
    const QString naam_;
    TListView &L1_, &L2_;
    TFormMaps *form_;
    const bool gdb_;
    const int rows_; // rows the lists held before the reading
    const int offTheEarth_; // points left out off the earth before the reading
    QByteArray bytes_; // the file, read once for all passes

    // The pass.
    bool mainOnly_ = false;
    QString kind_, selected_;
    int version_ = 0;
    qsizetype firstData_ = 0;
    std::optional<ImportProgress> progress_;
    bool asked_ = false;
    bool cancelled_ = false;
    int limit_ = 250;
    QString lastLon_ = QStringLiteral("0"), lastLat_ = QStringLiteral("0");
    // Waypoints read, with their raw names (zero byte included).
    std::vector<Point> waypoints_;
    std::vector<QByteArray> rawNames_;
    QStringList names_; // route or track names collected
    std::optional<bool> restarted_;
    bool cut_ = false;
};

bool DatabaseReader::ReadHeader(const GarminBytes &b)
{
    const QByteArrayView signature = b.Slice(0, 6);
    const bool valid = gdb_ ? signature == QByteArrayView("MsRcf\0", 6) || signature == QByteArrayView("MsRce\0", 6)
                            : signature == QByteArrayView("MsRcd\0", 6);
    if (!valid)
        return false;
    const std::optional<Record> version = RecordAt(b, 6);
    if (!version || version->end == version->data)
        return false;
    const std::optional<Record> second = RecordAt(b, version->end);
    if (!second || second->end == second->data)
        return false;
    QByteArray text(1, version->type);
    const qsizetype zero = b.Find(QByteArrayView("\0", 1), version->data, version->end);
    text += b.Span(version->data, zero < 0 ? version->end : zero).toByteArray().toLower();
    version_ = text == "dk" ? 1 : text == "dl" ? 2 : text == "dm" ? 3 : 0;
    firstData_ = second->end;
    if (gdb_) {
        const qsizetype end = b.Find(QByteArrayView("\0", 1), firstData_);
        if (end < 0 || end + 1 >= b.size())
            return false;
        firstData_ = end + 1;
    }
    return true;
}

bool DatabaseReader::ChooseKind(QByteArrayView bytes, QString *kind)
{
    state_.CanImportFavorites = quint8(CheckGDBforFavorites(bytes, firstData_));
    state_.CanImportRoutePoints = quint8(CheckGDBforRoutes(bytes, firstData_));
    state_.CanImportTrackPoints = quint8(CheckGDBforTracks(bytes, firstData_));
    const bool favourites = state_.CanImportFavorites == 1;
    const bool routes = state_.CanImportRoutePoints == 1;
    const bool tracks = state_.CanImportTrackPoints == 1;
    if (!favourites && !routes && !tracks)
        return RefuseFile(FormatMessage::M22);

    state_.ImportFavorites = state_.ImportRoutePoints = state_.ImportTrackPoints = 0;
    state_.lblImportGPX.Tag = 2;
    if (int(favourites) + int(routes) + int(tracks) == 1) {
        state_.ImportFavorites = favourites;
        state_.ImportRoutePoints = routes;
        state_.ImportTrackPoints = tracks;
    } else {
        int type = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OpenRouteTypeFromFile"), 0);
        if (frame_.services.RouteFiles->ImportCtrlHeld())
            type = 0;
        state_.ImportFavorites = type == 1 && favourites;
        state_.ImportRoutePoints = type == 2 && routes;
        state_.ImportTrackPoints = type == 3 && tracks;
        if (!state_.ImportFavorites && !state_.ImportRoutePoints && !state_.ImportTrackPoints) {
            TImportChoice choice;
            choice.layout = 2;
            choice.favourites = favourites;
            choice.routePoints = routes;
            choice.trackPoints = tracks;
            choice.preselected = routes       ? TImportChoice::RoutePoints
                                 : favourites ? TImportChoice::Favourites
                                              : TImportChoice::TrackPoints;
            frame_.services.RouteFiles->ShowFormImportGPX(choice);
        }
    }
    if (state_.ImportRoutePoints == 1)
        *kind = QStringLiteral("r");
    else if (state_.ImportFavorites == 1)
        *kind = QStringLiteral("w");
    else if (state_.ImportTrackPoints == 1)
        *kind = QStringLiteral("t");
    return !kind->isEmpty();
}

void DatabaseReader::Add(const Point &point)
{
    AddImportedPoint(frame_, L1_, L2_, form_, point.lon, point.lat, point.name, u"0");
    lastLon_ = point.lon;
    lastLat_ = point.lat;
}

void DatabaseReader::Restart(bool mainOnly, const QString &kind, const QString &selected)
{
    ClearRows();
    progress_.reset();
    DatabaseReader again(frame_, naam_, L1_, L2_, form_);
    again.bytes_ = bytes_;
    restarted_ = again.Read(mainOnly, kind, selected);
}

DatabaseReader::Route DatabaseReader::ReadRoute(const GarminBytes &b, const Record &record, qsizetype zero)
{
    static constexpr qsizetype kCountAt[] = {20, 28, 36};
    const QByteArrayView nul("\0", 1);
    const auto plausibleCount = [&](qsizetype position) {
        const qsizetype at = zero + 1 + position;
        const auto value = at + 4 <= record.end ? b.Int32(at) : std::nullopt;
        return value && *value >= 1 && *value <= 10000;
    };
    // The count lies where the header's altitude flags put it. A header
    // without them leaves a guess: the first position with a plausible count,
    // given up for the next when a route point's position is off the earth.
    // Where the header tells, such a point is a bad one: it is left out and
    // counted as every reader counts it, the others come.
    const std::optional<int> told = HeaderCountPosition(b, zero, record.end);
    const bool known = told && plausibleCount(*told);
    int choice = 2;
    for (int i = 0; i < 3; ++i) {
        if (known ? kCountAt[i] == *told : plausibleCount(kCountAt[i])) {
            choice = i;
            break;
        }
    }
    // Each try starts at a later count position: at most three tries.
    for (; choice < 3; ++choice) {
        const qsizetype countAt = zero + 1 + kCountAt[choice];
        const auto count = countAt + 4 <= record.end ? b.Int32(countAt) : std::nullopt;
        if (!count)
            return Route::GivenUp;
        if (*count > limit_ && !mainOnly_ && !asked_) {
            asked_ = true;
            if (AskMainWaypointsOnly(limit_)) {
                Restart(true, kind_, selected_);
                return Route::Restarted;
            }
        }
        bool retry = false;
        qsizetype p = countAt + 4;
        Point arrival{lastLon_, lastLat_, QString()};
        for (qint32 i = 0; i < *count; ++i) {
            // name\0, 4 bytes, text\0, 41 bytes, link count N.
            const qsizetype nameEnd = b.Find(nul, p, record.end);
            if (nameEnd < 0)
                break;
            const qsizetype textEnd = b.Find(nul, nameEnd + 5, record.end);
            if (textEnd < 0)
                break;
            const qsizetype linksAt = textEnd + 1 + 41;
            const auto links = linksAt + 4 <= record.end ? b.Int32(linksAt) : std::nullopt;
            if (!links || *links < 0)
                break;
            // A point without link points (the route's last) lies where the
            // link points of the point before it end.
            Point point{arrival.lon, arrival.lat, Shown(Decode(b.Span(p, nameEnd)))};
            bool placed = true;
            if (*links > 0) {
                const qsizetype first = linksAt + 4;
                if (first + 8 > record.end)
                    break;
                point.lat = GarminCharToLatLon(*b.Int32(first));
                point.lon = GarminCharToLatLon(*b.Int32(first + 4));
                placed = IsValidLatLon(point.lat, point.lon);
                if (!placed && !known) {
                    ClearRows();
                    retry = true;
                    break;
                }
                const qint64 lastLink = qint64(first) + (qint64(*links) - 1) * 9;
                if (placed)
                    arrival = {point.lon, point.lat, QString()};
                if (lastLink + 8 <= record.end) {
                    const Point end{GarminCharToLatLon(*b.Int32(qsizetype(lastLink) + 4)),
                                    GarminCharToLatLon(*b.Int32(qsizetype(lastLink))), QString()};
                    if (IsValidLatLon(end.lat, end.lon))
                        arrival = end;
                }
            }
            // A point off the earth is left out (and counted); the last
            // position stays the last one on the earth.
            if (!(mainOnly_ && IsPositiveWholeNumber(point.name))) {
                AddImportedPoint(frame_, L1_, L2_, form_, point.lon, point.lat, point.name, u"0");
            }
            if (placed) {
                lastLon_ = point.lon;
                lastLat_ = point.lat;
            }
            if (!progress_->Next()) {
                cancelled_ = true;
                return Route::Read;
            }
            // The link points and one byte, 18 bytes, then the run of FF
            // bytes that ends the point and, in version 3, zero bytes.
            const qint64 next = qint64(linksAt) + 4 + qint64(*links) * 9 + 1 + 18;
            if (next >= record.end)
                break;
            p = qsizetype(next);
            qsizetype run = p;
            while (run < record.end && b.Byte(run) == 0xFF)
                ++run;
            if (run - p >= 8)
                p = run;
            if (version_ == 3) {
                while (p < record.end && b.Byte(p) == 0)
                    ++p;
            }
        }
        if (!retry)
            return Route::Read;
    }
    return Route::GivenUp;
}

void DatabaseReader::ReadTrack(const GarminBytes &b, const Record &record, qsizetype zero)
{
    const qsizetype countAt = zero + 1 + 5;
    const auto count = countAt + 4 <= record.end ? b.Int32(countAt) : std::nullopt;
    if (!count)
        return;
    // Every row as AddImportedPoint makes it ("lon|lat|name|0|"), each line
    // built once, straight from the coordinates.
    QString name = DefaultPointName();
    name.replace(u'|', u'_');
    const QString tail = u'|' + name + QStringLiteral("|0|");
    // A point takes 12 bytes at least.
    const qint64 most = std::min<qint64>(*count, (record.end - countAt) / 12);
    // Each row's text is a block of its own (a 16-byte header, the text with
    // its end, the heap's 8 bytes, in steps of 16), with some 15 digits and
    // signs before the tail: the heap makes room for them at once.
    std::optional<platform::HeapRoomAhead> textRoom;
    if (most > 0) {
        L1_.ReserveToFill(int(rows_ + most));
        L2_.ReserveToFill(int(rows_ + most));
        const std::size_t textBlock = (16 + 2 * std::size_t(15 + tail.size() + 1) + 8 + 15) & ~std::size_t(15);
        textRoom.emplace(std::size_t(most) * textBlock);
    }
    const auto flag = [&](qsizetype at) { return at < record.end ? b.Byte(at) : std::nullopt; };
    for (const qsizetype base : {17, 9}) {
        ClearRows();
        bool ranOut = false;
        // The last point added in this pass: the destination's position.
        std::optional<std::pair<qint32, qint32>> last;
        const auto keepLast = [&] {
            if (last) {
                lastLon_ = GarminCharToLatLon(last->first);
                lastLat_ = GarminCharToLatLon(last->second);
                if (form_)
                    state_.DataGewijzigd = 1;
            }
        };
        qsizetype p = countAt + 4;
        for (qint32 i = 0; i < *count; ++i) {
            if (p + 8 > record.end) {
                ranOut = true;
                break;
            }
            if (!progress_->Next()) {
                cancelled_ = true;
                keepLast();
                return;
            }
            const qint32 lat = *b.Int32(p), lon = *b.Int32(p + 4);
            const qint32 latUnits = PointLineUnits(lat), lonUnits = PointLineUnits(lon);
            // A point within 90 and 180 degrees lies on the earth by the
            // check's own rule; only one beyond is put to the check, which
            // counts it.
            const bool within = latUnits >= -kMaxLatUnits && latUnits <= kMaxLatUnits &&
                                lonUnits >= -kMaxLonUnits && lonUnits <= kMaxLonUnits;
            if (within || frame_.services.RouteFiles->PointOnEarth(QString::number(latUnits),
                                                                   QString::number(lonUnits))) {
                TListItem &row = L1_.Add();
                row.Caption = TrackRow(lonUnits, latUnits, tail);
                row.ImageIndex = 0;
                TListItem &shown = L2_.Add();
                shown.Caption = name;
                shown.ImageIndex = 0;
                last = {lon, lat};
            }
            // A flag byte 0 stands alone; otherwise 4 (the first) or 8 bytes
            // of data follow it. A flag beyond the data ends the track.
            qsizetype offset = base;
            for (int f = 0; f < 3; ++f) {
                const auto value = flag(p + offset);
                if (!value) {
                    offset = record.end - p + 1;
                    break;
                }
                offset += *value == 0 ? 1 : f == 0 ? 5 : 9;
            }
            p += offset;
        }
        keepLast();
        if (!ranOut)
            return;
    }
}

bool DatabaseReader::PickAndReadAgain(const QStringList &found)
{
    QStringList names = found;
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    ClearRows();
    progress_.reset();
    state_.GeselecteerdeTracks.clear();
    state_.GeselecteerdeRoute.clear();
    const bool tracks = kind_ == u"t";
    const QString caption = tracks ? GetText(QStringLiteral("Forms"), QStringLiteral("FormCreateTracks"),
                                             QStringLiteral("Route tracks"))
                                   : GetText(QStringLiteral("Form1"), QStringLiteral("GroupBox1"),
                                             QStringLiteral("Route"));
    frame_.services.RouteFiles->ShowFormImportTracksGDB(caption, names, false);
    const QString picked = tracks ? state_.GeselecteerdeTracks : state_.GeselecteerdeRoute;
    if (picked.isEmpty() || !names.contains(picked))
        return false;
    // In an ".mps" the routes reference the file's waypoints: those are read.
    const QString kind = tracks || gdb_ ? kind_ : QStringLiteral("w");
    DatabaseReader again(frame_, naam_, L1_, L2_, form_);
    again.bytes_ = bytes_;
    return again.Read(mainOnly_, kind, picked);
}

void DatabaseReader::OrderByReferences(const GarminBytes &b, qsizetype stoppedAt)
{
    if (stoppedAt >= b.size() || waypoints_.empty())
        return;
    // Where the rest of the file names each waypoint (its raw name with the
    // zero byte): the first occurrence must follow a zero or FF byte; it and
    // every later one count. A name runs to the first zero byte after its
    // start, so one walk over the rest finds every occurrence: at each byte,
    // the bytes up to the next zero byte are looked up.
    QHash<QByteArray, int> byRaw;       // raw name -> first waypoint with it
    QHash<QString, std::vector<int>> byName;
    qsizetype longest = 0;
    for (int i = 0; i < int(waypoints_.size()); ++i) {
        byRaw.insert(rawNames_[i], byRaw.value(rawNames_[i], i));
        byName[waypoints_[i].name].push_back(i);
        longest = std::max(longest, rawNames_[i].size());
    }
    const QByteArrayView bytes = b.View();
    std::vector<qsizetype> nextZero(size_t(bytes.size() - stoppedAt));
    qsizetype zero = -1;
    for (qsizetype at = bytes.size() - 1; at >= stoppedAt; --at) {
        if (bytes[at] == '\0')
            zero = at;
        nextZero[size_t(at - stoppedAt)] = zero;
    }
    QHash<int, bool> counts; // waypoint -> whether its occurrences count
    std::vector<int> entries;
    for (qsizetype at = stoppedAt; at < bytes.size(); ++at) {
        const qsizetype end = nextZero[size_t(at - stoppedAt)];
        if (end < 0)
            break;
        if (end - at + 1 > longest)
            continue;
        const auto found = byRaw.constFind(QByteArray::fromRawData(bytes.data() + at, end - at + 1));
        if (found == byRaw.cend())
            continue;
        auto decided = counts.find(*found);
        if (decided == counts.end()) {
            const char before = bytes[at - 1];
            decided = counts.insert(*found, before == '\0' || before == '\xFF');
        }
        if (*decided)
            entries.push_back(*found);
    }
    if (entries.empty())
        return;
    // The same points in another order: those left out stay counted.
    KeepRows(L1_, rows_);
    KeepRows(L2_, rows_);
    for (const int entry : entries) {
        for (const int i : byName.value(waypoints_[entry].name))
            AddImportedPoint(frame_, L1_, L2_, form_, waypoints_[i].lon, waypoints_[i].lat, waypoints_[i].name,
                             u"0");
    }
    // The last row keeps its own position as the destination.
    TPointLine last;
    if (L1_.Count() > 0 && ReadPointLine(L1_.Items(L1_.Count() - 1).Caption, &last)) {
        lastLon_ = last.Lon;
        lastLat_ = last.Lat;
    }
}

bool DatabaseReader::Finish()
{
    if (L1_.Count() > rows_) {
        const int last = L1_.Count() - 1;
        TListItem &line = L1_.Items(last);
        line.Caption = MakePointLine(lastLon_, lastLat_, L2_.Items(last).Caption, 2);
        line.ImageIndex = 2;
        L2_.Items(last).ImageIndex = 2;
    }
    progress_.reset();
    if (form_)
        form_->Auteur.Caption.clear();
    return !cancelled_;
}

bool DatabaseReader::Read(bool mainOnly, QString kind, const QString &selected)
{
    mainOnly_ = mainOnly;
    selected_ = selected;
    state_.GeselecteerdeRoute = state_.GeselecteerdeTracks = selected;
    if (bytes_.isNull() &&
        platform::ReadSmallFile(naam_, kGarminDatabaseLimit, &bytes_) != platform::ReadResult::Read)
        return RefuseFile(FormatMessage::M21);
    const QByteArray bytes = bytes_;
    const GarminBytes b(bytes);
    if (!ReadHeader(b))
        return RefuseFile(FormatMessage::M21);
    cut_ = !RecordsComplete(b, firstData_);
    if (kind.isEmpty() && selected.isEmpty() && !ChooseKind(bytes, &kind))
        return false;
    kind_ = kind;
    limit_ = WaypointLimit();
    const char k = kind == u"w" ? 'w' : kind == u"r" ? 'r' : kind == u"t" ? 't' : 0;
    if (!k)
        return false;

    progress_.emplace(frame_);
    const QByteArrayView nul("\0", 1);
    qsizetype pos = firstData_;
    qsizetype stoppedAt = b.size();
    while (pos < b.size()) {
        const std::optional<Record> record = RecordAt(b, pos);
        if (!record || (k == 'w' && record->type != 'w')) {
            stoppedAt = pos;
            break;
        }
        pos = record->end;
        if (k != 'w' && record->type != k)
            continue;
        const qsizetype zero = b.Find(nul, record->data, record->end);
        if (zero < 0)
            continue;
        const QString name = Decode(b.Span(record->data, zero));
        if (mainOnly_ && IsPositiveWholeNumber(name))
            continue;
        if (k != 'w' && !selected_.isEmpty()) {
            if (name != selected_)
                continue;
            if (k == 't') {
                ReadTrack(b, *record, zero);
                return Finish();
            }
            const Route route = ReadRoute(b, *record, zero);
            if (route == Route::Restarted)
                return *restarted_;
            if (route == Route::Read)
                return Finish();
            continue;
        }

        // A waypoint, or the name of a route or track.
        Point point{QStringLiteral("0"), QStringLiteral("0"), Shown(name)};
        const qsizetype textEnd = b.Find(nul, zero + 5, record->end);
        const qsizetype at = textEnd < 0 ? -1 : textEnd + 1 + 22;
        const bool placed = at >= 0 && at + 8 <= record->end;
        if (placed) {
            point.lat = GarminCharToLatLon(*b.Int32(at));
            point.lon = GarminCharToLatLon(*b.Int32(at + 4));
        }
        if (k == 'w' && (!placed || !frame_.services.RouteFiles->PointOnEarth(point.lat, point.lon)))
            continue;
        if (L1_.Count() - rows_ >= limit_ && !mainOnly_ && !asked_) {
            asked_ = true;
            if (AskMainWaypointsOnly(limit_)) {
                Restart(true, kind_, QString());
                return *restarted_;
            }
        }
        if (k == 'w') {
            waypoints_.push_back(point);
            rawNames_.push_back(b.Span(record->data, zero + 1).toByteArray());
        } else {
            names_ += name;
        }
        Add(point);
        if (!progress_->Next()) {
            cancelled_ = true;
            break;
        }
    }

    if (k != 'w' && selected_.isEmpty()) {
        if (cancelled_ || names_.isEmpty()) {
            ClearRows();
            progress_.reset();
            return false;
        }
        return PickAndReadAgain(names_);
    }
    if (!cancelled_)
        OrderByReferences(b, stoppedAt);
    return Finish();
}

} // namespace

int CheckGDBforFavorites(QByteArrayView content, qsizetype from)
{
    return CheckFor(content, from, 'w');
}

int CheckGDBforRoutes(QByteArrayView content, qsizetype from)
{
    return CheckFor(content, from, 'r');
}

int CheckGDBforTracks(QByteArrayView content, qsizetype from)
{
    return CheckFor(content, from, 't');
}

bool ImportGarmin(FormatFrame &frame, const QString &Naam, bool mainWaypointsOnly, const QString &kind,
                  const QString &selectedName, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    DatabaseReader reader(frame, Naam, L1, L2, FormIndex);
    const bool read = reader.Read(mainWaypointsOnly, kind, selectedName);
    // A cut-short file opens what it holds before the cut, and says so.
    if (read && FormIndex && reader.cut())
        ShowFileCutShort(Naam, reader.added(), false);
    return read;
}
