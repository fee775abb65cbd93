#include "RoadBook.h"

#include "PrintDocument.h"

#include "Extra.h"
#include "Settings.h"

#include "Ansi.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct OptionInfo
{
    const char *key;
    const char *marker;
    bool byDefault;
    bool cutWhenSet; // else kept when set
};
constexpr OptionInfo kOptions[RoadBookOptionCount] = {
    {"WaypointTotals", "+WTOTALS+", false, false}, {"DestinationTotals", "+DTOTALS+", false, false},
    {"AllTotals", "+TOTALS+", true, false},        {"NoWaypoints", "+NOWPS+", false, true},
    {"NoDestinations", "+NODES+", false, true},    {"NoDescriptions", "+STEP+", false, true},
};

const QString kCsvLineEnd = QStringLiteral("\r\n");
// Stands for the ";" of an entity while the delimiter is turned (a private
// character, so that trimming a cell keeps it).
constexpr QChar kEntityEnd = QChar(0xE000);
// An entity's "&" and name, the name captured.
const QString kEntityName = QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6})");
const QString kWaypointTag = QStringLiteral("<img src=\"waypoint");

qsizetype FindNoCase(const QString &text, const QString &what, qsizetype from = 0)
{
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// Puts the insertion before every hit of what; each next search starts at
// the first ">" at or after the previous hit.
QString InsertBeforeEach(const QString &text, const QString &what, const QString &insertion)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(what); at >= 0;) {
        result += QStringView(text).mid(copied, at - copied);
        result += insertion;
        copied = at;
        const qsizetype close = text.indexOf(u'>', at);
        if (close < 0)
            break;
        at = text.indexOf(what, close);
    }
    result += QStringView(text).mid(copied);
    return result;
}

// The entities of a cell's text as characters; a delimiter they give is
// turned like any other.
QString DecodeEntities(const QString &text, QChar delimiter)
{
    static const QRegularExpression entity(kEntityName + kEntityEnd);
    QString result;
    qsizetype at = 0;
    auto hits = entity.globalMatch(text);
    while (hits.hasNext()) {
        const QRegularExpressionMatch hit = hits.next();
        result += QStringView(text).mid(at, hit.capturedStart() - at);
        const QString name = hit.captured(1);
        QString character;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t unit = code;
                character = QString::fromUcs4(&unit, 1);
            }
        } else {
            static const QHash<QString, QString> named = {{"amp", "&"},  {"lt", "<"},   {"gt", ">"},
                                                          {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
            character = named.value(name.toLower());
        }
        if (character.isNull())
            character = u'&' + name + u';';
        result += character == QString(delimiter) ? QStringLiteral(" -") : character;
        at = hit.capturedEnd();
    }
    result += QStringView(text).mid(at);
    result.remove(kEntityEnd);
    return result;
}

QString Cell(const QString &html, QChar delimiter)
{
    return DecodeEntities(VerwijderCodes(html), delimiter);
}

} // namespace

RoadBookOptions ReadRoadBookOptions()
{
    RoadBookOptions options{};
    for (int i = 0; i < RoadBookOptionCount; ++i)
        options[i] = GetMyProfileInt(QStringLiteral("Map"), QLatin1String(kOptions[i].key), kOptions[i].byDefault) == 1;
    return options;
}

void WriteRoadBookOptions(const RoadBookOptions &options)
{
    for (int i = 0; i < RoadBookOptionCount; ++i)
        WriteMyProfileString(QStringLiteral("Map"), QLatin1String(kOptions[i].key),
                             options[i] ? QStringLiteral("1") : QStringLiteral("0"));
}

void TickRoadBookOption(RoadBookOptions &options, RoadBookOption option, bool ticked)
{
    options[option] = ticked;
    if (!ticked)
        return;
    if (option == NoDescriptions) {
        for (RoadBookOption other : {WaypointTotals, DestinationTotals, NoWaypoints, NoDestinations})
            options[other] = false;
    } else if (option != RouteTotals) {
        options[NoDescriptions] = false;
    }
}

QString ApplyRoadBookOptions(const QString &full, const QString &locationsOnly, const RoadBookOptions &options)
{
    QString text = options[NoDescriptions] ? locationsOnly : full;
    for (int i = 0; i < RoadBookOptionCount; ++i) {
        const QString marker = QLatin1String(kOptions[i].marker);
        text = options[i] == kOptions[i].cutWhenSet ? CutMarkerSections(text, marker)
                                                    : KeepMarkerSections(text, marker);
    }
    return text;
}

QString RoadBookPage(const QString &list, bool print)
{
    return QStringLiteral("<html><head><title>Vexa</title></head><body onload=\"window.focus();") +
           (print ? QStringLiteral(" window.print();") : QString()) + QStringLiteral("\">") + list +
           QStringLiteral("<form id=\"frmDoAction\" name=\"frmDoAction\" width=\"300\" height=\"300\" "
                          "style=\"display:none\"></form></body></html>");
}

QString MapPicturePage()
{
    return RoadBookPage(QStringLiteral("<img src=\"VexaPrintRoute.bmp\">"), true);
}

QString WithRoadBookTitle(const QString &page, const QString &documentName, const QString &distance)
{
    const QString pictureEnd = QStringLiteral(".gif\">");
    const qsizetype at = FindNoCase(page, pictureEnd);
    if (at < 0)
        return page;
    QString result = page;
    result.insert(at + pictureEnd.size(), QStringLiteral("<br><br><b>") + HtmlEscape(documentName) +
                                              QStringLiteral("<br>") + HtmlEscape(distance) + QStringLiteral("</b>"));
    return result;
}

QString RoadBookNumberStyle()
{
    return QStringLiteral("<style type=\"text/css\">.container{position: relative;}.text-block{"
                          "position:absolute;left:0px;top:-4px;width:24px;height:28px;background-color:none;"
                          "color:white;padding-left:0px;padding-right:0px;font-size:12px;font-weight:bold;"
                          "font-family:'Arial';text-align:center;}</style>");
}

QString ImagesWithNumbers(const QString &page)
{
    const QString lower = page.toLower();
    int count = 0;
    for (qsizetype at = lower.indexOf(kWaypointTag); at >= 0; at = lower.indexOf(kWaypointTag, at + 1))
        ++count;
    if (count == 0)
        return page;
    QString text = page;
    const qsizetype head = FindNoCase(text, QStringLiteral("</head>"));
    if (head >= 0)
        text.insert(head, RoadBookNumberStyle());
    const QString last = kWaypointTag + QStringLiteral("_last"), first = kWaypointTag + QStringLiteral("_first");
    for (int i = 1; i <= count; ++i) {
        const QString now = text.toLower();
        const qsizetype at = now.indexOf(kWaypointTag);
        if (at < 0)
            break;
        QString picture = QStringLiteral("WP0.png");
        qsizetype covered = 24;
        if (at == now.indexOf(last)) {
            picture = QStringLiteral("WPL.png");
            covered = 29;
        } else if (at == now.indexOf(first)) {
            picture = QStringLiteral("WPF.png");
            covered = 30;
        }
        // Only a plain picture tag is numbered; one with more attributes is
        // taken whole.
        const qsizetype close = text.indexOf(u'>', at);
        if (close >= 0 && close + 1 - at != covered)
            covered = close + 1 - at;
        text.replace(at, covered,
                     QStringLiteral("<div class=\"container\"><img src=\"") + picture +
                         QStringLiteral("\"><div class=\"text-block\"><p style=\"color:yellow\">") +
                         QString::number(i) + QStringLiteral("</p></div></div>"));
    }
    text.replace(QStringLiteral("WP0.png"), QStringLiteral("waypoint.png"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("WPF.png"), QStringLiteral("waypoint_first.png"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("WPL.png"), QStringLiteral("waypoint_last.png"), Qt::CaseInsensitive);
    return text;
}

QString RoadBookToCsv(const QString &page, QChar delimiter)
{
    const QString delim(delimiter);
    // Entities keep their ";" apart from the delimiter turn; a marked
    // entity is read back into its character in each cell.
    static const QRegularExpression entity(u'(' + kEntityName + QStringLiteral(");"));
    QString text = page;
    text.replace(entity, QStringLiteral("\\1") + kEntityEnd);
    text.replace(delim, QStringLiteral(" -"));

    // The header line.
    QString lines;
    const QString headerCell = QStringLiteral("align=\"center\" valign=\"top\"><b>");
    for (qsizetype at = FindNoCase(text, headerCell); at >= 0; at = FindNoCase(text, headerCell, at)) {
        at += headerCell.size();
        const qsizetype end = text.indexOf(QLatin1String("</td>"), at);
        const QString cell = Cell(end < 0 ? text.mid(at) : text.mid(at, end - at), delimiter);
        lines = lines.isEmpty() ? delim + delim + cell : lines + delim + cell;
    }
    lines = VerwijderCodes(lines) + delim + kCsvLineEnd;

    // The rows of the table body.
    const qsizetype body = FindNoCase(text, QStringLiteral("<tbody>"));
    text = (body < 0 ? text : text.mid(body + 7)) + QStringLiteral("</body>");
    text = InsertBeforeEach(text, QStringLiteral("</td><td"), delim);
    text = InsertBeforeEach(text, QStringLiteral("</b></i><br>"), QStringLiteral(" - "));
    const QString rowStart = QStringLiteral("<tr>"), bodyEnd = QStringLiteral("</body>");
    for (qsizetype from = 0;;) {
        qsizetype at = FindNoCase(text, rowStart, from);
        if (at < 0)
            at = FindNoCase(text, bodyEnd, from);
        if (at < 0)
            break;
        const QString row = text.mid(from, at - from);
        from = at + 4;
        if (VerwijderCodes(row).isEmpty())
            continue;
        for (QString piece : row.split(u'\n')) {
            if (piece.contains(QLatin1String("<div")) && !VerwijderCodes(piece).isEmpty()) {
                piece = VerwijderCodes(piece);
                piece = piece.mid(piece.indexOf(delim) + 1);
            }
            piece = VerwijderCodes(piece);
            if (piece == QLatin1String("dy>"))
                piece.clear();
            if (!piece.isEmpty())
                lines += DecodeEntities(piece, delimiter) + delim;
        }
        lines += kCsvLineEnd;
    }

    // Each line but the header: no leading delimiters (the last line gets
    // one), no blanks beside a delimiter, nothing for a lone delimiter.
    QStringList rows = lines.split(kCsvLineEnd);
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    for (int i = 1; i < rows.size(); ++i) {
        QString line = rows[i];
        while (line.startsWith(delim))
            line = line.mid(1).trimmed();
        if (i == rows.size() - 1)
            line.prepend(delim);
        line.replace(delim + u' ', delim, Qt::CaseInsensitive);
        line.replace(u' ' + delim, delim, Qt::CaseInsensitive);
        if (line == delim)
            line.clear();
        rows[i] = line;
    }
    QString csv;
    for (const QString &row : rows)
        csv += row + kCsvLineEnd;
    return csv;
}

QByteArray CsvBytes(const QString &csv)
{
    if (IsAnsiRepresentable(csv))
        return StringToAnsi(csv);
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}
