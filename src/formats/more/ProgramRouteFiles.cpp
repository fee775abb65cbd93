/*
 * Reads route files of three programs into the two point lists and writes two of these formats
 * from a document. Each reader loads the whole text, refuses it with M21 when its marks are
 * missing, passes the points one by one to AddImportedPoint and calls MakeLastPointDestination
 * once the last one is in. The helpers hand out views into the loaded text, which must therefore
 * stay unchanged until the reader returns. The writers build the complete text in memory and write
 * nothing when there is no document.
 */
#include "ProgramRouteFiles.h"

#include "FormatFrame.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "Coordinates.h"
#include "Extra.h"
#include "Language.h"
#include "Settings.h"
#include "UtmMercator.h"

#include <QHash>
#include <QStringEncoder>

#include <vector>

namespace {

bool HoldsFolded(QStringView text, QLatin1StringView what)
{
    return text.contains(what, Qt::CaseInsensitive);
}

// A whole number of a file; false for anything else.
bool WholeNumber(QStringView text, qint32 *value)
{
    // Surrounding blanks are allowed, but "12.5" or a number beyond 32 bits fails. A failed toInt
    // yields 0, and ImportXML relies on that when it ignores the result.
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

// The value between the quotation marks after the key (which ends with its
// opening mark), searched from *from on, letters in any case; *from then
// stands after the closing mark. False when there is none.
bool QuotedValue(QStringView text, qsizetype *from, QLatin1StringView key, QStringView *value)
{
    // In city="Bonn" the value starts right after the key's own mark and ends before the next one.
    // The search only moves forward, so callers must ask for the attributes in the order the file
    // has them. On failure *from and *value stay as they were.
    const qsizetype at = text.indexOf(key, *from, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(u'"', start);
    if (end < 0)
        return false;
    *value = text.sliced(start, end - start);
    *from = end + 1;
    return true;
}

// The value of a "Key=" line (the key in any case) up to the line's end;
// false for a line of another key.
bool KeyValue(QStringView line, QLatin1StringView key, QStringView *value)
{
    // A key with nothing behind it still succeeds, with an empty value.
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return false;
    *value = line.sliced(key.size());
    return true;
}

// The values of one CoPilot stop, each from the first line of its key: the
// city names the stop only when it follows the address (or there is none).
struct TTripStop
{
    // Stays false until the first longitude line, so that the trip's header is not taken for a
    // stop.
    bool started = false;
    QStringView lon, lat, address, city, show;
    // Kept apart from the values because an empty first value counts too: after "Show=" a later
    // "Show=1" is ignored.
    bool latSeen = false, addressSeen = false, citySeen = false, showSeen = false;

    // A repeated key fails its own test, matches none of the others and is dropped. Longitude is
    // missing here because ImportTRP uses that line to begin a new stop.
    void take(QStringView line)
    {
        QStringView value;
        if (!latSeen && KeyValue(line, QLatin1StringView("latitude="), &value)) {
            latSeen = true;
            lat = value;
        } else if (!addressSeen && KeyValue(line, QLatin1StringView("address="), &value)) {
            addressSeen = true;
            address = value.trimmed();
            // With City=A, Address=B, City=C the stop ends up with city C; without the last line
            // its city is empty.
            citySeen = false; // only a city after the address counts
            city = QStringView();
        } else if (!citySeen && KeyValue(line, QLatin1StringView("city="), &value)) {
            citySeen = true;
            city = value.trimmed();
        } else if (!showSeen && KeyValue(line, QLatin1StringView("show="), &value)) {
            showSeen = true;
            show = value.trimmed();
        }
    }
};

// A CoPilot coordinate (millionths of a degree) as a point-line coordinate:
// the value without its last digit; false when it is no whole number.
bool TripCoordinate(QStringView value, QString *coordinate)
{
    value = value.trimmed();
    // "8682130" becomes "868213", the reverse of the "0" SaveTRP appends. A single digit leaves
    // nothing and is refused below; qMax keeps the length from going negative for an empty value.
    value = value.first(qMax<qsizetype>(0, value.size() - 1));
    qint32 number = 0;
    if (value.isEmpty() || !WholeNumber(value, &number))
        return false;
    *coordinate = value.toString();
    return true;
}

// Only the value 1 gives "0"; any other value, and the default 0, gives "1".
QString SettingFlag(const char *key)
{
    // A road kind the route avoids is switched off in the tour.
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), 0) == 1 ? QStringLiteral("0")
                                                                                  : QStringLiteral("1");
}

// A coordinate that cannot be read is thus written by SaveXML as the position of 0 and does not
// stop the file.
qint32 IntegerOr0(const QString &text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// --- Marco Polo

bool ImportBCR(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QString text;
    if (!ReadFormatText(Naam, &text) || !HoldsFolded(text, QLatin1StringView("[client]")) ||
        !HoldsFolded(text, QLatin1StringView("[coordinates]")) ||
        !HoldsFolded(text, QLatin1StringView("[description]")))
        return RefuseFile(FormatMessage::M21);
    const QStringView all(text);

    // The names: the first "KEY=" line of each key from the description
    // section on, the key's case as written.
    QHash<QStringView, QStringView> names;
    {
        // The check above has found the mark, so indexOf cannot return -1 here and the slice is
        // valid.
        TextLines lines(all.sliced(all.indexOf(QLatin1StringView("[description]"), 0, Qt::CaseInsensitive)));
        QStringView line;
        while (lines.next(&line)) {
            const qsizetype equals = line.indexOf(u'=');
            // The first "=" splits the line, so a name may itself contain one. Keys are not
            // trimmed here or in the coordinates section, so blanks before the "=" must match as
            // well.
            if (equals >= 0 && !names.contains(line.first(equals)))
                names.insert(line.first(equals), line.sliced(equals + 1));
        }
    }

    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    bool read = true;
    {
        ImportProgress progress(frame);
        TextLines lines(all);
        QStringView line;
        // compare gives 0 on a match, so this skips lines up to and including the section's
        // heading. If the mark stands only inside a longer line, the loop uses up the text and the
        // import succeeds without points.
        while (lines.next(&line) &&
               line.trimmed().compare(QLatin1StringView("[coordinates]"), Qt::CaseInsensitive))
            ;
        // Goes on with the same reader right behind the heading and stops at the next section or
        // the end of the text.
        while (lines.next(&line) && !line.trimmed().startsWith(u'[')) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                continue; // an empty line
            const QStringView key = line.first(equals);
            const QStringView value = line.sliced(equals + 1).trimmed();
            const qsizetype comma = value.indexOf(u',');
            qint32 x = 0, y = 0;
            // Without a comma x and y keep their 0. "1,2,3" is dropped, because "2,3" behind the
            // first comma is no whole number.
            if (comma >= 0 &&
                (!WholeNumber(value.first(comma), &x) || !WholeNumber(value.sliced(comma + 1), &y)))
                continue; // no position: no point
            // Asked only for lines that give a point, before the point is added. When it says
            // stop, the points already added stay in the lists and the function returns false.
            if (!progress.Next()) {
                read = false;
                break;
            }
            const auto named = names.constFind(key);
            const QStringView name = named == names.cend() ? key : *named;
            AddImportedPoint(frame, L1, L2, FormIndex, MercatorToLon(x), MercatorToLat(y),
                             CleanImportName(name.toString()), u"0");
        }
        // Also runs after a stop, so a partly read route still ends in a destination.
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

// --- Medion

bool ImportXML(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QString text;
    // The blank at the end of "<dest " keeps the first loop from matching "<destination>"
    // elements.
    const QLatin1StringView dest("<dest "), destination("<destination>");
    if (!ReadFormatText(Naam, &text) || !HoldsFolded(text, QLatin1StringView("<?xml version=\"1.0\"")) ||
        !HoldsFolded(text, QLatin1StringView("<tour>")) || !HoldsFolded(text, QLatin1StringView("</tour>")) ||
        (!HoldsFolded(text, dest) && !HoldsFolded(text, destination)))
        return RefuseFile(FormatMessage::M21);
    const QStringView all(text);
    {
        // The window shows while the points are added; it counts nothing and
        // has no Cancel.
        ImportProgress progress(frame);
        qsizetype at = 0;
        QStringView lon, lat, name;
        // Mercator metres; a value that is no whole number counts as 0.
        while ((at = all.indexOf(dest, at, Qt::CaseInsensitive)) >= 0) {
            // Steps past the tag so that the next search cannot find the same element again;
            // QuotedValue then moves the position on through the attributes.
            at += dest.size();
            // This order is the one SaveXML writes; Country between latitude and city is passed
            // over. A missing attribute ends the loop, and the points found before it stay.
            if (!QuotedValue(all, &at, QLatin1StringView("longitude=\""), &lon) ||
                !QuotedValue(all, &at, QLatin1StringView("latitude=\""), &lat) ||
                !QuotedValue(all, &at, QLatin1StringView("city=\""), &name))
                break;
            qint32 x = 0, y = 0;
            WholeNumber(lon, &x);
            WholeNumber(lat, &y);
            AddImportedPoint(frame, L1, L2, FormIndex, MercatorToLon(x), MercatorToLat(y),
                             CleanImportName(name.toString()), u"0");
        }
        // Decimal degrees.
        at = 0;
        // Searches from the start of the text again, so in a file with both kinds of element these
        // points follow all those of the first loop.
        while ((at = all.indexOf(destination, at, Qt::CaseInsensitive)) >= 0) {
            at += destination.size();
            if (!QuotedValue(all, &at, QLatin1StringView("city name=\""), &name) ||
                !QuotedValue(all, &at, QLatin1StringView("latitude=\""), &lat) ||
                !QuotedValue(all, &at, QLatin1StringView("longitude=\""), &lon))
                break;
            AddImportedPoint(frame, L1, L2, FormIndex, Google2TomTomChecked(lon.trimmed().toString()),
                             Google2TomTomChecked(lat.trimmed().toString()), CleanImportName(name.toString()), u"0");
        }
        // One call after both loops, so that only the last point of the whole file is made the
        // destination.
        MakeLastPointDestination(L1, L2);
    }
    return true;
}

bool SaveXML(const FormatFrame &, const TFormMaps *doc, const QString &Naam)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + crlf +
                   QStringLiteral("<tour>") + crlf +
                   QStringLiteral("<options VehicleSpeedNonMotorway=\"27\" VehicleSpeedMotorway=\"33\" "
                                  "VehicleSpeedInPedestrianArea=\"2\" Type=\"3\" Tunnels=\"1\" TollRoad=\"") +
                   SettingFlag("MAvoidTollRoads") +
                   QStringLiteral("\" TTIMode=\"0\" PedestrianSpeed=\"1\" MotorWays=\"") +
                   SettingFlag("MAvoidHighways") +
                   QStringLiteral("\" Mode=\"2\" Ferries=\"1\" CyclistSpeed=\"4\"/>") + crlf;
    // The result tells whether there was a document. It is kept until the end, where a false one
    // prevents the write.
    const bool document = ForEachDocumentPoint(doc, [&](int, const TPointLine &point) {
        text += QStringLiteral("<dest Longitude=\"") + MercatorFromLon(IntegerOr0(point.Lon)) +
                QStringLiteral("\" Latitude=\"") + MercatorFromLat(IntegerOr0(point.Lat)) +
                QStringLiteral("\" Country=\"0\" City=\"") +
                BijzondereTekensTerugZetten(WithoutForbiddenXmlCharacters(DisplayNameOf(point.Name))) +
                QStringLiteral("\"/>") + crlf;
    });
    text += QStringLiteral("</tour>") + crlf;
    // toUtf8 adds no byte-order mark, so its three bytes are put in front by hand.
    return document && WriteFormatFile(Naam, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

// --- CoPilot

bool ImportTRP(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QString text;
    if (!ReadFormatText(Naam, &text) || !HoldsFolded(text, QLatin1StringView("data version:")))
        return RefuseFile(FormatMessage::M21);
    const QString unnamed =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("Waypoint"));
    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    {
        // The window shows while the points are added; it counts nothing and
        // has no Cancel.
        ImportProgress progress(frame);
        // Counts the points really added, not the blocks of the file, so a first block without a
        // position does not use up the place of the starting point.
        int stops = 0;
        bool creatorSeen = false;
        // A stop's lines run from its longitude to the next one.
        TTripStop stop;
        // Uses the stop as collected so far, so it must run before the stop is reset. It does
        // nothing before the first longitude line.
        auto addStop = [&] {
            QString lon, lat;
            if (!stop.started || !TripCoordinate(stop.lon, &lon) || !TripCoordinate(stop.lat, &lat))
                return; // no position: no point
            // The address names the stop; the city stands in only when the address is empty or
            // missing.
            const QStringView name = !stop.address.isEmpty() ? stop.address : stop.city;
            // Three stops with Show 1, 0, 1 get the types 0, 0, 2: the first added one never
            // becomes a destination here, whatever its Show says.
            const int type = stop.show == u"1" && stops > 0 ? 2 : 0;
            if (!AddImportedPoint(frame, L1, L2, FormIndex, lon, lat,
                                  CleanImportName(name.isEmpty() ? unnamed : name.toString()),
                                  type == 2 ? QStringView(u"2") : QStringView(u"0"), type))
                return;
            // The point line's row keeps the waypoint image.
            L1.Items(L1.Count() - 1).ImageIndex = 0;
            // Reached only when the point was added; a refused one leaves the count alone.
            ++stops;
        };
        TextLines lines(text);
        QStringView line, value;
        while (lines.next(&line)) {
            // Nothing but the next longitude line closes a stop, so the finished one is added
            // first and then replaced by a fresh one with all its seen flags cleared.
            if (KeyValue(line, QLatin1StringView("longitude="), &value)) {
                addStop();
                stop = TTripStop();
                stop.started = true;
                stop.lon = value;
            } else if (!stop.started) {
                // The author is looked for only ahead of the first longitude line, and the first
                // "Creator=" wins even when it is empty.
                if (!creatorSeen && KeyValue(line, QLatin1StringView("creator="), &value)) {
                    creatorSeen = true;
                    if (FormIndex)
                        FormIndex->Auteur.Caption = value.toString();
                }
            } else {
                stop.take(line);
            }
        }
        // No further longitude line follows the last stop, so it is added here.
        addStop();
        MakeLastPointDestination(L1, L2);
    }
    return true;
}

bool SaveTRP(const FormatFrame &frame, TFormMaps *doc, const QString &Naam, bool NieuwBestand)
{
    // The points are collected first because the header needs the first name and the loop has to
    // know which point is last.
    std::vector<TPointLine> points;
    if (!ForEachDocumentPoint(doc, [&](int, const TPointLine &point) { points.push_back(point); }))
        return false;
    const QString author = frame.services.RouteFiles->NaamVanAuteur(*doc, NieuwBestand);
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Data Version:2.14.6.1") + crlf + QStringLiteral("Start Trip=") +
                   (points.empty() ? QString() : DisplayNameOf(points.front().Name)) + crlf +
                   QStringLiteral("Creator=") + author + crlf + QStringLiteral("TollClosed=0") + crlf +
                   QStringLiteral("End Trip") + crlf + crlf;
    // Signed, so that a document without points gives -1 and the loop is skipped; the file then
    // holds just the trip header.
    const qsizetype last = qsizetype(points.size()) - 1;
    for (qsizetype n = 0; n <= last; ++n) {
        const TPointLine &point = points[size_t(n)];
        const int kind = BasicWayPointType(point.Type);
        // Four points of a kind outside 2 to 4 give Show 1, 0, 0, 1. When read back, the last of
        // them becomes a destination and the first does not.
        const bool shown = n == 0 || n == last || kind == 2 || kind == 3 || kind == 4;
        const QString number = QString::number(n);
        // The appended "0" turns hundred-thousandths of a degree into millionths: 868213 is
        // written as 8682130.
        text += QStringLiteral("Start Stop=Stop ") + number + crlf + QStringLiteral("Longitude=") +
                point.Lon + u'0' + crlf + QStringLiteral("Latitude=") + point.Lat + u'0' + crlf +
                QStringLiteral("Address=") + DisplayNameOf(point.Name) + crlf + QStringLiteral("City=") +
                crlf + QStringLiteral("Show=") + (shown ? u'1' : u'0') + crlf + QStringLiteral("Sequence=") +
                number + crlf + QStringLiteral("End Stop") + crlf + crlf +
                QStringLiteral("Start StopOpt=Stop ") + number + crlf + QStringLiteral("Loaded=1") + crlf +
                QStringLiteral("End StopOpt") + crlf + crlf;
    }
    // The encoder writes no byte-order mark by default, so the two bytes are added in front below.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    return WriteFormatFile(Naam, QByteArray("\xFF\xFE", 2) + QByteArray(utf16(text)));
}
