#include "OziExplorerFiles.h"

#include "FormatFrame.h"
#include "AnsiLines.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "TListView.h"

#include "Coordinates.h"
#include "FileLineViews.h"
#include "NameCharacters.h"
#include "TextFiles.h"

#include <QFileInfo>

#include <limits>
#include <optional>

namespace {

// A point line of a route file begins with "W," in either case.
bool IsPointRecord(QStringView line)
{
    return line.size() >= 2 && (line[0] == u'W' || line[0] == u'w') && line[1] == u',';
}

// Where the n-th "," counted from the end stands; -1 when there are fewer.
qsizetype CommaFromEnd(QStringView text, int n)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == u',' && --n == 0)
            return i;
    }
    return -1;
}

// The text after the first count fields, each closed by ","; false when
// the text has fewer.
bool DropFields(QStringView *text, int count)
{
    for (int i = 0; i < count; ++i) {
        const qsizetype comma = text->indexOf(u',');
        if (comma < 0)
            return false;
        *text = text->sliced(comma + 1);
    }
    return true;
}

// A point of a route record: its name, then the latitude and the longitude
// (each trimmed), then what follows the longitude's ",".
struct TRoutePoint
{
    QStringView name, lat, lon, tail;
    bool lastField = false; // the line ends right after the longitude
};

// Splits the text after the fixed fields; the name ends at the n-th ","
// from the end, or at the first when there are fewer. False when the line
// holds no longitude.
bool SplitRoutePoint(QStringView rest, int nameCommaFromEnd, TRoutePoint *point)
{
    qsizetype nameEnd = CommaFromEnd(rest, nameCommaFromEnd);
    if (nameEnd < 0)
        nameEnd = rest.indexOf(u',');
    if (nameEnd < 0)
        return false;
    point->name = rest.first(nameEnd);
    QStringView after = rest.sliced(nameEnd + 1);
    const qsizetype latEnd = after.indexOf(u',');
    if (latEnd < 0)
        return false;
    point->lat = after.first(latEnd).trimmed();
    after = after.sliced(latEnd + 1);
    const qsizetype lonEnd = after.indexOf(u',');
    point->lastField = lonEnd < 0;
    point->lon = (point->lastField ? after : after.first(lonEnd)).trimmed();
    point->tail = point->lastField ? QStringView() : after.sliced(lonEnd + 1);
    return true;
}

// Adds a point: the default name for an empty one, the name clean-up, the
// coordinate clean-up.
void AddRecord(FormatFrame &frame, TListView &L1, TListView &L2, TFormMaps *FormIndex, const QString &unnamed,
               QStringView name, QStringView lat, QStringView lon, QStringView type)
{
    const QString shown = CleanImportName(name.isEmpty() ? unnamed : name.toString());
    AddImportedPoint(frame, L1, L2, FormIndex, ImportCoordinate(lon), ImportCoordinate(lat), shown,
                     type);
}

// How the two route formats lay out their point lines.
struct TRouteGrammar
{
    int fieldsBeforeName; // after "W,"
    int nameCommaFromEnd;
    bool typeFromFile; // else every point is a waypoint
};

// Reads the point lines of a route file's text; false after Cancel.
bool ReadRoutePoints(FormatFrame &frame, FileTextPieces &text, TListView &L1, TListView &L2,
                     TFormMaps *FormIndex, const TRouteGrammar &grammar)
{
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text.byteCount(), text.lineCount());
    ImportProgress progress(frame);
    bool read = true;
    ForEachTextLine(text, 0, [&](QStringView line, qsizetype) {
        if (!IsPointRecord(line))
            return true;
        if (!progress.Next()) {
            read = false;
            return false;
        }
        QStringView rest = line.sliced(2);
        TRoutePoint point;
        if (!DropFields(&rest, grammar.fieldsBeforeName) ||
            !SplitRoutePoint(rest, grammar.nameCommaFromEnd, &point))
            return true; // no coordinates: no point
        const QStringView type = !grammar.typeFromFile ? QStringView(u"0")
                                 : point.lastField     ? QStringView(u"0")
                                                       : point.tail;
        AddRecord(frame, L1, L2, FormIndex, unnamed, point.name, point.lat, point.lon, type);
        return !point.lastField;
    });
    return read;
}

// The file's text a piece at a time, when the file can be read and its text
// holds the signature (letters in any case).
std::optional<FileTextPieces> SignedText(const QString &Naam, QLatin1StringView signature)
{
    std::optional<FileTextPieces> text;
    try {
        text.emplace(Naam);
    } catch (const FileError &) {
        return std::nullopt;
    }
    if (!text->holds(signature))
        text.reset();
    return text;
}

bool ContainsFolded(const QString &text, QLatin1String what)
{
    return text.contains(what, Qt::CaseInsensitive);
}

// The route name of a file: its name without folder and ending, upper-cased.
QString RouteNameOf(const QString &Naam)
{
    const QString name = QFileInfo(Naam).fileName();
    return HeldName(name.left(qMax<qsizetype>(0, name.size() - 4)).toUpper(), NameCharacters::Windows1252);
}

// The bytes of a route file begun with its header lines, with room for a
// line of about 64 bytes a point of the document.
AnsiLines RouteFileBytes(const TFormMaps *doc, std::initializer_list<QString> header)
{
    AnsiLines bytes;
    const TListView *points = DocumentPoints(doc);
    bytes.reserve(qsizetype(points ? points->Count() : 0) * 64 + 256);
    for (const QString &line : header)
        bytes.add(line);
    return bytes;
}

} // namespace

bool ImportOZI(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    std::optional<FileTextPieces> text = SignedText(Naam, QLatin1StringView("oziexplorer route file"));
    if (!text)
        return false;
    const bool read = ReadRoutePoints(frame, *text, L1, L2, FormIndex, TRouteGrammar{3, 11, false});
    MakeLastPointDestination(L1, L2);
    return read;
}

bool ImportOZI_CE(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    std::optional<FileTextPieces> text = SignedText(Naam, QLatin1StringView("h1,oziexplorer"));
    if (!text)
        return RefuseFile(FormatMessage::M21);
    return ReadRoutePoints(frame, *text, L1, L2, FormIndex, TRouteGrammar{0, 3, true});
}

bool ImportOZI_PLT(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                   TFormMaps *FormIndex)
{
    std::optional<FileTextPieces> text = SignedText(Naam, QLatin1StringView("oziexplorer track point file"));
    if (!text)
        return RefuseFile(FormatMessage::M21);
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text->byteCount(), text->lineCount());
    bool read = true;
    {
        ImportProgress progress(frame);
        int number = 0;
        ForEachTextLine(*text, 10, [&](QStringView line, qsizetype fromEnd) {
            if (++number <= 6)
                return true;
            // The last line of the text is the extra line break.
            if (fromEnd < 10)
                return false;
            if (!progress.Next()) {
                read = false;
                return false;
            }
            // The date and time fields name the point, as the file has them
            // (in the language of the computer that wrote it).
            qsizetype nameAt = CommaFromEnd(line, 2);
            if (nameAt < 0)
                nameAt = line.indexOf(u',');
            if (nameAt < 0)
                return true;
            QStringView name = line.sliced(nameAt + 1).trimmed();
            if (name == u",")
                name = QStringView();
            QStringView before = line.first(nameAt);
            const qsizetype latEnd = before.indexOf(u',');
            if (latEnd < 0)
                return true; // no longitude: no point
            const QStringView lat = before.first(latEnd).trimmed();
            before = before.sliced(latEnd + 1);
            const qsizetype lonEnd = before.indexOf(u',');
            const QStringView lon = (lonEnd < 0 ? before : before.first(lonEnd)).trimmed();
            AddRecord(frame, L1, L2, FormIndex, unnamed, name, lat, lon, u"0");
            return true;
        });
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

bool IsOziWaypointText(const QString &text)
{
    return ContainsFolded(text, QLatin1String("oziexplorer waypoint file"));
}

bool ImportOZI_WPT(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                   TFormMaps *FormIndex)
{
    // The file's lines, walked as views.
    std::optional<FileLineWalk> lines;
    try {
        lines.emplace(Naam);
    } catch (const FileError &) {
        return RefuseFile(FormatMessage::M21);
    }
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, std::numeric_limits<qsizetype>::max(), lines->lineCount());
    ImportProgress progress(frame);
    qsizetype index = 0;
    bool stopped = false;
    lines->forEach([&](QStringView line) {
        if (index++ < 4)
            return true;
        if (!progress.Next()) {
            stopped = true;
            return false;
        }
        // Fields 2, 3, 4 and 11 are read; a line without coordinates is no point.
        QStringView fields[11];
        qsizetype count = 0, from = 0;
        while (count < 11) {
            const qsizetype comma = line.indexOf(u',', from);
            fields[count++] = line.sliced(from, (comma < 0 ? line.size() : comma) - from);
            if (comma < 0)
                break;
            from = comma + 1;
        }
        if (count < 4)
            return true;
        QString name = fields[1].trimmed().toString();
        if (const QStringView description = fields[10].trimmed(); !description.isEmpty()) {
            name += QLatin1String("; ");
            name += description;
        }
        AddRecord(frame, L1, L2, FormIndex, unnamed, name, fields[2].trimmed(), fields[3].trimmed(), u"0");
        return true;
    });
    return !stopped;
}


bool SaveOZI(const FormatFrame &, const TFormMaps *doc, const QString &Naam)
{
    AnsiLines bytes = RouteFileBytes(doc, {QStringLiteral("OziExplorer Route File Version 1.0"),
                                             QStringLiteral("WGS 84"), QStringLiteral("Reserved 1"),
                                             QStringLiteral("Reserved 2"),
                                             QStringLiteral("R,0,") + RouteNameOf(Naam) + QStringLiteral(",,")});
    const bool document = ForEachDocumentPoint(doc, [&](int n, const TPointLine &point) {
        const QString number = QString::number(n);
        bytes.add(QStringLiteral("W,0,") + number + u',' + number + u',' +
                  HeldName(point.Name, NameCharacters::Windows1252) + u',' + TomTom2Google(point.Lat) + u',' +
                  TomTom2Google(point.Lon) + QStringLiteral(",,0,1,3,0,65535,,0,0"));
    });
    return document && WriteFormatFile(Naam, bytes.bytes());
}

bool SaveOZI_CE(const FormatFrame &, const TFormMaps *doc, const QString &Naam)
{
    AnsiLines bytes = RouteFileBytes(doc, {QStringLiteral("H1,OziExplorer CE Route2 File Version 1.0"),
                                             QStringLiteral("H2,WGS 84"),
                                             QStringLiteral("H3,") + RouteNameOf(Naam) + QStringLiteral(",,65535")});
    const bool document = ForEachDocumentPoint(doc, [&](int, const TPointLine &point) {
        // Only waypoints and visited waypoints are known to the handheld.
        const int type = BasicWayPointType(point.Type) == 1 ? 1 : 0;
        bytes.add(QStringLiteral("W,") + HeldName(point.Name, NameCharacters::Windows1252) + u',' +
                  TomTom2Google(point.Lat) + u',' + TomTom2Google(point.Lon) + u',' + QString::number(type));
    });
    return document && WriteFormatFile(Naam, bytes.bytes());
}
