/*
 * Searches the text of a web-map page, or a direction link, for places and returns them as
 * numbered or named points. ReadWebMapPage first takes the map centres out of the page and its
 * lower-cased copy, then tests which known text forms occur and lets the readers of PageReader try
 * them in a fixed order until one sets done. The readers share one working text whose place only
 * moves forward, so what one reader has passed is gone for the next. Searches run in the
 * lower-cased text while encoded route lines are cut from the page as downloaded, which works only
 * while both texts match place for place. A page with none of the forms falls back to the
 * coordinates in a direction link. The last point found becomes type 2, the destination.
 */
#include "WebMapPage.h"

#include "Coordinates.h"
#include "Extra.h"

#include <QHash>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Latin = QLatin1StringView;

// These forms are compared with the lower-cased page, so they must be written in lower case
// themselves; a capital here would never match.
const Latin kFormGlatlng("glatlng(");
// This form and the next both end in "{id:'route"; routeLines counts back from the end of the
// match by that length.
const Latin kFormLine("{line:{id:'route");
const Latin kFormPolylines("polylines:[{id:'route");
const Latin kFormMapsLatlng("google.maps.latlng(");
const Latin kFormLat(",lat:");
const Latin kFormLatlng("latlng:{");
const Latin kFormLaddr("laddr:\"");
const Latin kFormMarkers("markers:[{");
const Latin kDirectionPath("/maps/dir/");

// A quoted name belongs to a coordinate call when its quote opens within
// this many characters of the call.
constexpr qsizetype kNamedQuoteWithin = 99;

QString Numbered(const QString &word, int n)
{
    return word + u' ' + QString::number(n);
}

// A coordinate of the page as the point line holds it; one off the earth
// (Google2TomTomChecked) stays so, for the one check of every reader.
QString Coordinate(QStringView text)
{
    return Google2TomTomChecked(text.trimmed().toString());
}

// Both coordinates are given and other than 0 (a page's 0 places nothing).
bool NonZero(const QString &lon, const QString &lat)
{
    // The comparison is with the text "0", so it fits coordinates that went through Coordinate and
    // not a decimal such as "0.0".
    return !lon.isEmpty() && !lat.isEmpty() && lon != u"0" && lat != u"0";
}

// The working text: the page, lower-cased, read from a place that only moves
// on. Searches remember where they found their text, so a text searched for
// again and again (or missing) is not looked for through the whole rest of
// the page each time.
class WorkText
{
public:
    explicit WorkText(QString text) : text_(std::move(text)) {}

    const QString &text() const { return text_; }
    QStringView view() const { return text_; }
    qsizetype at() const { return at_; }
    // A place before the present one changes nothing and one past the end stops at the end, so no
    // caller can move the reading back.
    void cutTo(qsizetype place) { at_ = qBound(at_, place, text_.size()); }
    void empty() { at_ = text_.size(); }

    // Where the text stands at or after `from`; -1 when nowhere.
    qsizetype find(Latin needle, qsizetype from)
    {
        for (Search &s : searches_) {
            if (s.needle != needle)
                continue;
            // A remembered find answers for every start between its own start and the place found,
            // and a miss for every later start. Searched from 10 and found at 50, a question from
            // 30 gives 50 at once, while one from 60 or from 5 searches anew.
            if (s.from > from || (s.found >= 0 && s.found < from)) {
                s.from = from;
                s.found = text_.indexOf(needle, from);
            }
            return s.found;
        }
        // The needle is kept as a view, so its characters must outlive this object; the callers
        // pass string literals.
        searches_.push_back({needle, from, text_.indexOf(needle, from)});
        return searches_.back().found;
    }
    qsizetype find(Latin needle) { return find(needle, at_); }
    // The text from..to; empty when to is -1.
    QStringView between(qsizetype from, qsizetype to) const
    {
        // An unclosed piece, whose end was searched for and came back as -1, thus reads as empty
        // text.
        return to < from ? QStringView() : view().sliced(from, to - from);
    }

private:
    struct Search
    {
        Latin needle;
        qsizetype from;
        qsizetype found;
    };
    // The text does not change after construction. The remembered places and the views handed out
    // rely on that; moving on changes at_ alone.
    QString text_;
    qsizetype at_ = 0;
    std::vector<Search> searches_;
};

// The page in lower case, one character for one, so that every place in it
// is the same place in the page as downloaded.
QString LowerCase(const QString &page)
{
    QString lower = page;
    // QString::toLower may turn one character into several, which would shift every place behind
    // it; lowering each QChar keeps the length.
    for (QChar &c : lower)
        c = c.toLower();
    return lower;
}

// Every ".setcenter(" call up to its first ")" taken out of the lower-cased
// page and of the page alike, so that map centres set by a page script never
// become points.
void RemoveMapCentres(QString *lower, QString *page)
{
    const Latin centre(".setcenter(");
    qsizetype at = lower->indexOf(centre);
    if (at < 0)
        return;
    QString lowerOut, pageOut;
    lowerOut.reserve(lower->size());
    pageOut.reserve(page->size());
    qsizetype from = 0;
    while (at >= 0) {
        lowerOut += QStringView(*lower).sliced(from, at - from);
        pageOut += QStringView(*page).sliced(from, at - from);
        // The first ")" ends the cut even when it closes an inner call: "x.setcenter(new
        // glatlng(5.1,6.2),13);y" becomes "x,13);y". The inner coordinates are gone, which is what
        // counts.
        const qsizetype close = lower->indexOf(u')', at);
        // A call without ")" takes the rest of both texts with it.
        from = close < 0 ? lower->size() : close + 1;
        at = close < 0 ? -1 : lower->indexOf(centre, from);
    }
    lowerOut += QStringView(*lower).sliced(from);
    pageOut += QStringView(*page).sliced(from);
    *lower = std::move(lowerOut);
    *page = std::move(pageOut);
}

// The position of a "lat,lon" text: latitude before the first ",", longitude
// after it.
std::pair<QString, QString> LatLon(QStringView text)
{
    const qsizetype comma = text.indexOf(u',');
    // Without a "," the whole text counts as longitude and the latitude stays empty, which NonZero
    // refuses.
    if (comma < 0)
        return {QString(), Coordinate(text)};
    return {Coordinate(text.first(comma)), Coordinate(text.sliced(comma + 1))};
}

// Positions already taken: a position is a duplicate of a point whose
// longitude text begins with the new longitude less its last digit and whose
// line holds "|" and the new latitude less its last digit.
class TakenPlaces
{
public:
    explicit TakenPlaces(const QList<WebMapPoint> &points) : points_(points) {}

    bool isDuplicate(const QString &lon, const QString &lat) const
    {
        // With a point at longitude 512345 and latitude 5012345, the new position 512349, 5012340
        // is a duplicate: "51234" begins the longitude and "|501234" stands in the line. So
        // positions that differ in their last digit alone count as one place.
        const QString latPart = u'|' + lat.chopped(lat.isEmpty() ? 0 : 1);
        const auto rows = byPrefix_.constFind(lon.chopped(lon.isEmpty() ? 0 : 1));
        if (rows == byPrefix_.constEnd())
            return false;
        for (const qsizetype row : *rows) {
            const WebMapPoint &p = points_[row];
            const QString line = p.lon + u'|' + p.lat + u'|' + p.name + u'|' + QString::number(p.type) + u'|';
            if (line.contains(latPart))
                return true;
        }
        return false;
    }
    void add(qsizetype row)
    {
        // The row is filed under each beginning of its longitude, for "512" under "", "5", "51"
        // and "512", so that isDuplicate needs one lookup instead of a walk over all points.
        const QString &lon = points_[row].lon;
        for (qsizetype n = 0; n <= lon.size(); ++n)
            byPrefix_[lon.left(n)].append(row);
    }

private:
    // Rows are indexes into this list, which belongs to the caller: points may be appended while
    // this object is in use, but not removed or reordered.
    const QList<WebMapPoint> &points_;
    QHash<QString, QList<qsizetype>> byPrefix_;
};

// Holds one reader for each family of text forms. The word, the hooks and the result are held by
// reference and must outlive the reader.
class PageReader
{
public:
    PageReader(QString lower, QString page, const QString &word, const WebMapPageHooks &hooks,
               WebMapPageResult &result)
        : work_(std::move(lower)), page_(std::move(page)), word_(word), hooks_(hooks), result_(result),
          taken_(result.points)
    {
    }

    WorkText &work() { return work_; }
    // Taken from the working text, so a name read this way comes out in lower case.
    QString text(qsizetype from, qsizetype to) const { return work_.between(from, to).toString(); }

    void routeLines(Latin form, bool startAgain);
    void markers();
    void calls(Latin form);
    void addresses();
    void positions();

private:
    void pass()
    {
        if (hooks_.pass)
            hooks_.pass();
    }
    // Adds the point unless it is a duplicate; false for a duplicate.
    bool addPlace(const QString &lon, const QString &lat, const QString &name)
    {
        // On false each caller takes back the number it had given, so a repeated place leaves no
        // gap in the numbering.
        if (taken_.isDuplicate(lon, lat))
            return false;
        result_.points.append({lon, lat, name, 0});
        // The point must already be in the list, since add reads its longitude from there.
        taken_.add(result_.points.size() - 1);
        return true;
    }
    // The "lat:…,lng:…" record after `from`: the text between the first
    // "latlng:{" and the next "}", split at its first ",", each part from
    // after its first ":"; nothing without such a record or ",".
    std::optional<std::pair<QStringView, QStringView>> latLngRecord(qsizetype from);

    WorkText work_;
    // The page as downloaded, place for place: encoded route lines are read
    // from it, since their letter case is part of their code.
    QString page_;
    const QString &word_;
    const WebMapPageHooks &hooks_;
    WebMapPageResult &result_;
    TakenPlaces taken_;
};

// Looks ahead without moving the place. "latlng:{lat:50.1,lng:5.2}" gives "50.1" and "5.2"; the
// views point into the working text and stay valid when the place moves on.
std::optional<std::pair<QStringView, QStringView>> PageReader::latLngRecord(qsizetype from)
{
    const qsizetype record = work_.find(kFormLatlng, from);
    if (record < 0)
        return std::nullopt;
    const qsizetype start = record + kFormLatlng.size();
    const QStringView body = work_.between(start, work_.find(Latin("}"), start));
    const qsizetype comma = body.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // A part without ":" is taken whole, because indexOf gives -1 and the cut then starts at 0.
    auto value = [](QStringView part) { return part.sliced(part.indexOf(u':') + 1); };
    return std::pair{value(body.first(comma)), value(body.sliced(comma + 1))};
}

void PageReader::routeLines(Latin form, bool startAgain)
{
    const qsizetype match = work_.find(form);
    if (match < 0)
        return;
    const Latin id("{id:'route");
    const QString &text = work_.text();
    // Steps back to the "{id:'route" that ends the matched form, so that the search for route 0
    // can find this very record.
    qsizetype at = match + form.size() - id.size();
    // The readers that follow find nothing after this, whether or not a line can be decoded. The
    // searches below are not affected, since they use the full text with a place of their own.
    work_.empty();
    QStringList decoded;
    for (int n = 0;; ++n) {
        pass();
        qsizetype found = text.indexOf(QString(id) + QString::number(n), at);
        // Some pages number their lines from 0 more than once. With the ids route0, route1, route0
        // the search for route2 fails, n goes back to 0 and the third record is found. The loop
        // ends when route0 is missing too.
        if (found < 0 && startAgain && n > 0) {
            n = 0;
            found = text.indexOf(QString(id) + u'0', at);
        }
        if (found < 0)
            break;
        const qsizetype points = text.indexOf(Latin("points"), found);
        if (points < 0)
            break;
        // Moving behind "points" uses the record up; without it a new start at route0 would find
        // the same record again.
        at = points + 6;
        const qsizetype open = text.indexOf(u'\'', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'\'', open + 1);
        if (close < 0)
            break;
        // The places come from the lower-cased text and the characters from the downloaded page,
        // as lower-casing would spoil the code.
        QString line = page_.sliced(open + 1, close - open - 1);
        // Inside the quoted text of the page two backslashes stand for one of the encoded line.
        line.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        const QString track = hooks_.decodeRouteLine ? hooks_.decodeRouteLine(line) : QString();
        if (!track.isEmpty())
            decoded << track;
    }
    if (decoded.isEmpty())
        return;
    QString joined = decoded.join(u',');
    // A "," also stands between latitude and longitude, so the joints between points get a sign of
    // their own before the split: "(50.1,5.2),(50.3,5.4)" becomes "(50.1,5.2)*(50.3,5.4)".
    joined.replace(QStringLiteral("),("), QStringLiteral(")*("));
    int number = 0;
    for (const QStringView item : QStringView(joined).split(u'*')) {
        // Both brackets are cut off next, which needs at least two characters.
        if (item.size() < 2)
            continue;
        const auto [lat, lon] = LatLon(item.sliced(1, item.size() - 2));
        // The page decodes what the page gave it: a position off the earth
        // is no point.
        if (!IsValidLatLon(lat, lon))
            continue;
        ++number;
        // Added without the duplicate check, so a line that passes a place twice keeps both
        // points.
        result_.points.append({lon, lat, Numbered(word_, number), 0});
    }
    // Tells the caller that these are points of a line and not single places; GetWayPointsFromLink
    // thins them and numbers them again.
    result_.routeLines = true;
    result_.done = true;
}

void PageReader::markers()
{
    const qsizetype match = work_.find(kFormMarkers);
    if (match < 0)
        return;
    // Keeps the "{" that ends the form, because it also opens the first "{id:" record.
    work_.cutTo(match + kFormMarkers.size() - 1);
    int number = 0;
    for (;;) {
        pass();
        // This test only tells that a "ddw" record still lies ahead; the step after it takes the
        // next "{id:" with the same kind of quote, whatever its id. Double quotes go first as long
        // as such a record remains.
        const bool doubleQuote = work_.find(Latin("{id:\"ddw")) >= 0;
        if (!doubleQuote && work_.find(Latin("{id:'ddw")) < 0)
            return;
        const Latin quote = doubleQuote ? Latin("\"") : Latin("'");
        const qsizetype id = work_.find(doubleQuote ? Latin("{id:\"") : Latin("{id:'"));
        // Five characters are "{id:" and its quote. This step moves the place on in every round,
        // so the loop comes to an end.
        work_.cutTo(id + 5);
        if (work_.find(quote) < 0)
            return;
        const auto record = latLngRecord(work_.at());
        Latin nameKey = doubleQuote ? Latin("sxti:\"") : Latin("sxti:'");
        qsizetype nameAt = work_.find(nameKey);
        // The "sxti" text is preferred as the name; "laddr" is used when no "sxti" follows.
        if (nameAt < 0) {
            nameKey = doubleQuote ? Latin("laddr:\"") : Latin("laddr:'");
            nameAt = work_.find(nameKey);
        }
        QString name;
        if (nameAt >= 0) {
            const qsizetype start = nameAt + nameKey.size();
            const qsizetype end = work_.find(quote, start);
            if (end < 0)
                return;
            name = text(start, end);
        }
        ++number;
        if (nameAt < 0)
            name = Numbered(word_, number);
        const QString lat = record ? Coordinate(record->first) : QString();
        const QString lon = record ? Coordinate(record->second) : QString();
        // A marker without a usable position keeps its number: if the second of three unnamed
        // markers has none, the third is still number 3.
        if (!NonZero(lon, lat))
            continue;
        if (!addPlace(lon, lat, name)) {
            --number;
            continue;
        }
        result_.done = true;
    }
}

void PageReader::calls(Latin form)
{
    int number = 0;
    for (;;) {
        pass();
        const qsizetype match = work_.find(form);
        if (match < 0)
            return;
        // One character past the match is enough to keep the same call from being found again. The
        // "(" is still ahead and is cut off below: "latlng(50.1" gives "50.1".
        work_.cutTo(match + 1);
        const qsizetype at = work_.at();
        const QStringView call = work_.between(at, work_.find(Latin(")"))).trimmed();
        const qsizetype comma = call.indexOf(u',');
        // A call without "," or without ")" ends this reader; the points already taken stay.
        if (comma < 0)
            return;
        QStringView latText = call.first(comma);
        latText = latText.sliced(latText.indexOf(u'(') + 1);
        const QStringView lonText = call.sliced(comma + 1);
        // Calls with variables or whole numbers, such as "glatlng(a,b)", are passed over and the
        // search goes on.
        if (!latText.contains(u'.') || !lonText.contains(u'.'))
            continue;
        const QString lat = Coordinate(latText), lon = Coordinate(lonText);
        if (!NonZero(lon, lat))
            continue;
        // A name follows the call as its next argument, in single or double
        // quotes, close behind it.
        auto near = [&](Latin key) {
            // Measured from one character behind the start of the call. In
            // "glatlng(50.12,5.34),'cafe')" the "),'" stands 17 characters on, so "cafe" becomes
            // the name.
            const qsizetype found = work_.find(key);
            return found >= 0 && found - at < kNamedQuoteWithin;
        };
        Latin quote;
        if (near(Latin("),'")) || near(Latin("), '")))
            quote = Latin("'");
        else if (near(Latin("),\"")) || near(Latin("), \"")))
            quote = Latin("\"");
        QString name;
        if (!quote.isEmpty()) {
            const qsizetype first = work_.find(quote);
            const qsizetype second = work_.find(quote, first + 1);
            // Without a closing quote the name stays empty and the point is named by its number.
            if (second >= 0)
                name = text(first + 1, second);
            work_.cutTo(first + 1);
        }
        ++number;
        if (name.isEmpty())
            name = Numbered(word_, number);
        if (!addPlace(lon, lat, name)) {
            --number;
            continue;
        }
        result_.done = true;
    }
}

void PageReader::addresses()
{
    int number = 0;
    for (;;) {
        pass();
        const qsizetype match = work_.find(kFormLaddr);
        if (match < 0)
            break;
        const qsizetype start = match + kFormLaddr.size();
        work_.cutTo(start);
        const qsizetype end = work_.find(Latin("\""));
        if (end < 0)
            break;
        const QStringView value = work_.between(start, end);
        QString name, lat, lon;
        const qsizetype atSign = value.indexOf(u'@');
        if (atSign >= 0) {
            name = value.first(atSign).trimmed().toString();
            const QStringView coordinates = value.sliced(atSign + 1).trimmed();
            ++number;
            if (name.isEmpty())
                name = Numbered(word_, number);
            if (!coordinates.contains(u','))
                break;
            std::tie(lat, lon) = LatLon(coordinates);
        } else {
            name = value.toString();
            const auto record = latLngRecord(start);
            ++number;
            // An address without a record behind it ends the reader, as does an "@" value without
            // ",".
            if (!record)
                break;
            lat = Coordinate(record->first);
            lon = Coordinate(record->second);
        }
        if (!NonZero(lon, lat))
            continue;
        if (!addPlace(lon, lat, name))
            --number;
    }
    if (number > 0)
        result_.done = true;
}

void PageReader::positions()
{
    int number = 0;
    for (;;) {
        pass();
        const qsizetype record = work_.at();
        const qsizetype match = work_.find(kFormLatlng);
        // The loop is left by break and not by return, so that done is still set below for the
        // points already taken.
        if (match < 0)
            break;
        work_.cutTo(match + 1);
        const qsizetype close = work_.find(Latin("}"));
        if (close < 0)
            break;
        QStringView body = work_.between(work_.at(), close).trimmed();
        // Drops what is left of the form: "atlng:{lat:50.1,lng:5.2" becomes "lat:50.1,lng:5.2".
        body = body.sliced(body.indexOf(u'{') + 1);
        const qsizetype comma = body.indexOf(u',');
        if (comma < 0)
            break;
        const QStringView latPart = body.first(comma).trimmed();
        const QStringView lonPart = body.sliced(comma + 1).trimmed();
        const qsizetype latColon = latPart.indexOf(u':'), lonColon = lonPart.indexOf(u':');
        // Stricter than latLngRecord: here each part must have its ":", or the reading ends.
        if (latColon < 0 || lonColon < 0)
            break;
        const QString lat = Coordinate(latPart.sliced(latColon + 1));
        const QString lon = Coordinate(lonPart.sliced(lonColon + 1));
        if (!NonZero(lon, lat))
            continue;
        // A record inside a list ("[") may name its place.
        QString name;
        // The "[" must stand between the place where this round began and the record itself.
        const qsizetype bracket = work_.find(Latin("["), record);
        if (bracket >= 0 && bracket <= match) {
            // The name is searched for behind the start of the record; a double-quoted one goes
            // before a single-quoted one. Both keys are six characters long, hence the + 6.
            const qsizetype dq = work_.find(Latin("name:\""), match);
            const qsizetype end = dq < 0 ? -1 : work_.find(Latin("\""), dq + 6);
            if (end >= 0) {
                name = text(dq + 6, end);
            } else {
                const qsizetype sq = work_.find(Latin("name:'"), match);
                const qsizetype sqEnd = sq < 0 ? -1 : work_.find(Latin("'"), sq + 6);
                if (sqEnd >= 0)
                    name = text(sq + 6, sqEnd);
            }
        }
        ++number;
        if (name.isEmpty())
            name = Numbered(word_, number);
        if (!addPlace(lon, lat, name))
            --number;
    }
    if (number > 0)
        result_.done = true;
}

} // namespace

// Reads two kinds of link. With "!1d" fields behind "/data=" the first two path segments are
// origin and destination and the fields give the points between them; otherwise each "lat,lon"
// segment is a point in path order.
QList<WebMapPoint> ReadDirectionLink(const QString &link, const QString &pointWord)
{
    QList<WebMapPoint> points;
    const qsizetype dir = link.indexOf(kDirectionPath, 0, Qt::CaseInsensitive);
    if (dir < 0)
        return points;
    const QStringList segments = link.sliced(dir + kDirectionPath.size()).split(u'/');
    const qsizetype data = link.indexOf(Latin("/data="), 0, Qt::CaseInsensitive);
    auto placed = [](const QString &lat, const QString &lon) {
        return IsValidLatLon(lat, lon) && lat != u"0" && lon != u"0";
    };
    if (data >= 0 && link.indexOf(Latin("!1d"), data) >= 0) {
        int number = 1;
        // A missing segment reads as empty text through value(), so a short link needs no check of
        // its own. An origin given as a place name is left out, and the numbering then starts with
        // the first point of the data.
        const auto [originLat, originLon] = LatLon(segments.value(0));
        if (placed(originLat, originLon)) {
            points.append({originLon, originLat, Numbered(pointWord, 1), 0});
            number = 2;
        }
        const auto [destinationLat, destinationLon] = LatLon(segments.value(1));
        // Found here but added after the loop, so that the destination stands last and gets the
        // last number.
        const bool destination = placed(destinationLat, destinationLon);
        // "!1d<lon>!2d<lat>" pairs; a pair off the earth may stand one field
        // later. A pair that is neither, or lacks its fields, ends the block.
        const QStringList fields = link.sliced(data + 6).split(u'!');
        auto field = [&](qsizetype i) {
            // Cuts the two-character tag, "1d5.2" to "5.2"; qMin covers a field shorter than that.
            return Coordinate(QStringView(fields[i]).sliced(qMin<qsizetype>(2, fields[i].size())));
        };
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (!fields[i].startsWith(u"1d"))
                continue;
            if (i + 1 >= fields.size())
                break;
            // Longitude comes first here, the other way round from the path segments:
            // "!1d5.2!2d50.1" is latitude 50.1, longitude 5.2.
            QString lon = field(i), lat = field(i + 1);
            if (!IsValidLatLon(lat, lon)) {
                // The second try uses the two fields right behind the refused pair, so both must
                // exist.
                if (i + 3 >= fields.size())
                    break;
                lon = field(i + 2);
                lat = field(i + 3);
                if (!IsValidLatLon(lat, lon))
                    break;
            }
            points.append({lon, lat, Numbered(pointWord, number), 0});
            ++number;
        }
        if (destination)
            points.append({destinationLon, destinationLat, Numbered(pointWord, number), 2});
    } else {
        for (const QString &segment : segments) {
            // Place names without "," are passed over. The map view, as in "@50.1,5.2,15z", and
            // the data segment may hold commas too and must not be read as points.
            if (!segment.contains(u',') || segment.startsWith(u'@') || segment.left(4) == u"data")
                continue;
            const auto [lat, lon] = LatLon(segment);
            // A segment with "," that is no position, such as an address, ends the reading; the
            // points before it are kept.
            if (!placed(lat, lon) || !NonZero(lon, lat))
                break;
            points.append({lon, lat, Numbered(pointWord, int(points.size()) + 1), 0});
        }
    }
    // Also covers a link whose destination is no coordinate pair: its last point then becomes the
    // destination.
    if (!points.isEmpty())
        points.last().type = 2;
    return points;
}

WebMapPageResult ReadWebMapPage(const QString &page, const QString &plainLink, const QString &pointWord,
                                const WebMapPageHooks &hooks)
{
    WebMapPageResult result;
    QString lower = LowerCase(page), original = page;
    // Must come before the reader is made, since it would shift the places that the working text
    // remembers.
    RemoveMapCentres(&lower, &original);
    PageReader reader(std::move(lower), std::move(original), pointWord, hooks, result);
    WorkText &work = reader.work();
    // All forms are tested from the start of the text, before any reader moves the place on.
    const bool glatlng = work.find(kFormGlatlng) >= 0;
    const bool line = work.find(kFormLine) >= 0;
    const bool polylines = work.find(kFormPolylines) >= 0;
    const bool mapsLatlng = work.find(kFormMapsLatlng) >= 0;
    // This form has no reader of its own; it counts for recognising the page and for the question
    // below.
    const bool lat = work.find(kFormLat) >= 0;
    const bool latlng = work.find(kFormLatlng) >= 0;
    const bool laddr = work.find(kFormLaddr) >= 0;
    const bool markers = work.find(kFormMarkers) >= 0;
    const bool anyForm = glatlng || line || polylines || mapsLatlng || lat || latlng || laddr || markers;
    if (!anyForm) {
        // Left unrecognised, the page is refused by GetWayPointsFromLink.
        if (!plainLink.contains(kDirectionPath, Qt::CaseInsensitive))
            return result;
        result.recognised = true;
        result.points = ReadDirectionLink(plainLink, pointWord);
        result.done = true;
        return result;
    }
    result.recognised = true;

    // Without a hook the route lines are read. With one, the question is left out only when the
    // page holds markers and "google.maps.latlng(" calls and none of the other position forms; the
    // answer false leaves the lines and goes on to the positions.
    bool routeLines = true;
    if ((polylines || line) && (glatlng || lat || latlng || laddr || !markers || !mapsLatlng) &&
        hooks.readRouteLines)
        routeLines = hooks.readRouteLines();
    if (polylines && routeLines)
        reader.routeLines(kFormPolylines, false);
    if (line && routeLines && !result.done)
        reader.routeLines(kFormLine, true);
    if (markers && !result.done)
        reader.markers();
    if (!result.done) {
        // A page with "glatlng(" calls is read by them alone; the other position forms are tried
        // only where it has none.
        if (glatlng) {
            reader.calls(kFormGlatlng);
        } else {
            if (mapsLatlng)
                reader.calls(kFormMapsLatlng);
            // Reached without a point from the calls, the next reader goes on from the place they
            // stopped at, not from the start of the page.
            if (!result.done) {
                if (laddr)
                    reader.addresses();
                else if (latlng)
                    reader.positions();
            }
        }
    }
    // The readers add each point with type 0, so the destination is marked here, once the order is
    // final.
    if (!result.points.isEmpty())
        result.points.last().type = 2;
    return result;
}

// Gives the text between the first "<href>" and the next "</href>" as it stands, or empty text
// when either is missing.
QString WebMapLinkOfKml(const QString &kml)
{
    const Latin open("<href>");
    const qsizetype at = kml.indexOf(open, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype start = at + open.size();
    const qsizetype end = kml.indexOf(Latin("</href>"), start, Qt::CaseInsensitive);
    return end < 0 ? QString() : kml.sliced(start, end - start);
}

QString PlainWebMapLink(const QString &link)
{
    const Latin output("&output=kml");
    QString plain = link.trimmed();
    if (plain.endsWith(output, Qt::CaseInsensitive))
        plain.chop(output.size());
    return plain;
}

QString FetchWebMapLink(const QString &link)
{
    // The ending is cut after the conversion, so an "&output=kml" that takes this form only
    // through it is removed as well.
    return PlainWebMapLink(BijzondereTekensOmZetten(link, true));
}
