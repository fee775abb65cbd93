/*
 * Turns a road book that arrives as HTML into the form the user chose, for showing, printing or
 * saving. Option flags, kept in the settings between sessions, decide which marked sections of the
 * list are cut and which are kept; the remaining list can then be framed as a page, given a title
 * and numbered waypoint pictures, or converted to CSV. Nothing but the settings is remembered
 * between calls: texts are passed in and returned. The CSV path depends on its order: entities are
 * marked, delimiters turned, tags stripped, entities decoded, and the finished text is turned into
 * bytes last.
 */
#include "RoadBook.h"

#include "PrintDocument.h"

#include "Extra.h"
#include "Settings.h"

#include "Ansi.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Describes how one option is stored and which way its flag works on the sections between its
// markers.
struct OptionInfo
{
    const char *key;
    const char *marker;
    bool byDefault;
    bool cutWhenSet; // else kept when set
};
// Indexed by RoadBookOption, so the rows must stand in the order of the enum; with two rows
// swapped, a tick on one option would change the key and the marker of the other.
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
// In lower case because it is searched in lowered text, and cut off before the rest of the name so
// that it also finds "waypoint_first" and "waypoint_last".
const QString kWaypointTag = QStringLiteral("<img src=\"waypoint");

qsizetype FindNoCase(const QString &text, const QString &what, qsizetype from = 0)
{
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// The entities of a cell's text as characters; a delimiter they give is
// turned like any other.
QString DecodeEntities(const QString &text, QChar delimiter)
{
    // Finds only entities whose ";" RoadBookToCsv has already replaced by the mark; an entity
    // still ending in ";" stays as it is.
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
            // Seven decimal or six hex digits can exceed the last Unicode code point, so the range
            // is checked here; zero and the surrogate range stand for no character either. A
            // refused number leaves the character null.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t unit = code;
                character = QString::fromUcs4(&unit, 1);
            }
        } else {
            static const QHash<QString, QString> named = {{"amp", "&"},  {"lt", "<"},   {"gt", ">"},
                                                          {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
            // An unknown name also gives a null string, which sends it to the fallback below.
            character = named.value(name.toLower());
        }
        // What could not be decoded is put back in its written form, for example "&copy;", rather
        // than lost from the cell.
        if (character.isNull())
            character = u'&' + name + u';';
        // Decoding can bring a delimiter back after RoadBookToCsv has turned the others: with ";"
        // as delimiter, "&#59;" becomes " -" here, so the column count holds.
        result += character == QString(delimiter) ? QStringLiteral(" -") : character;
        at = hit.capturedEnd();
    }
    result += QStringView(text).mid(at);
    // Drops marks that no longer follow a complete entity, so that the private character does not
    // reach the CSV.
    result.remove(kEntityEnd);
    return result;
}

// The tags go first and the entities after them, so that a "<" decoded from "&lt;" is not taken
// for the start of a tag.
QString Cell(const QString &html, QChar delimiter)
{
    return DecodeEntities(VerwijderCodes(html), delimiter);
}

} // namespace

RoadBookOptions ReadRoadBookOptions()
{
    RoadBookOptions options{};
    // Only the value 1 counts as set; another number in the settings reads as not set.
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
    // Clearing a tick affects no other option.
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
        // The flag and its direction decide together: WaypointTotals false equals cutWhenSet false
        // and is cut, NoWaypoints true equals true and is cut, while NoWaypoints false differs and
        // is kept.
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
    // The end of the first GIF tag is the anchor; a page without one is returned unchanged.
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
    // Counts the pictures beforehand, as the count bounds the numbering loop below.
    for (qsizetype at = lower.indexOf(kWaypointTag); at >= 0; at = lower.indexOf(kWaypointTag, at + 1))
        ++count;
    if (count == 0)
        return page;
    QString text = page;
    const qsizetype head = FindNoCase(text, QStringLiteral("</head>"));
    if (head >= 0)
        text.insert(head, RoadBookNumberStyle());
    const QString last = kWaypointTag + QStringLiteral("_last"), first = kWaypointTag + QStringLiteral("_first");
    // Each round takes the first waypoint tag still left. Its replacement names a "WP..." picture,
    // which the tag search does not match, so the next round moves on to the next picture.
    for (int i = 1; i <= count; ++i) {
        const QString now = text.toLower();
        const qsizetype at = now.indexOf(kWaypointTag);
        if (at < 0)
            break;
        QString picture = QStringLiteral("WP0.png");
        // The length of the plain tag: 10 characters up to the quote, 12 for "waypoint.png" and 2
        // to close it. "_last" adds 5 and "_first" 6. These lengths count only when no ">" follows
        // the tag.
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
    // The real picture names come back only after the loop; restored earlier, they would be found
    // and numbered again.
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
    // Must come before the delimiter turn. With ";" as delimiter, "A&amp;B;C" keeps its entity and
    // ends as "A&B -C"; in the other order the entity would be broken.
    text.replace(entity, QStringLiteral("\\1") + kEntityEnd);
    text.replace(delim, QStringLiteral(" -"));
    // Keeps the text before and after this line break apart once the tags are gone.
    text.replace(QStringLiteral("</b></i><br>"), QStringLiteral(" - </b></i><br>"));

    // Every line holds one cell per column, each followed by the delimiter,
    // so that the header stands over the cells of its column.
    QString csv;
    const auto addLine = [&csv, &delim](const QStringList &cells) {
        for (const QString &cell : cells)
            csv += cell + delim;
        csv += kCsvLineEnd;
    };

    // The header line.
    QStringList header;
    const QString headerCell = QStringLiteral("align=\"center\" valign=\"top\"><b>");
    // The search goes on from the start of the cell just read, so each header cell is taken once
    // and in page order; a cell without "</td>" runs to the end of the text.
    for (qsizetype at = FindNoCase(text, headerCell); at >= 0; at = FindNoCase(text, headerCell, at)) {
        at += headerCell.size();
        const qsizetype end = text.indexOf(QLatin1String("</td>"), at);
        header << Cell(end < 0 ? text.mid(at) : text.mid(at, end - at), delimiter);
    }
    if (!header.isEmpty())
        addLine(header);

    // The rows of the table body: the cells of each row, then any text
    // that stands between the rows and the end of the page on a line of
    // its own.
    const qsizetype body = FindNoCase(text, QStringLiteral("<tbody>"));
    // Skips the 7 characters of "<tbody>"; without a table body the whole text is searched for
    // rows.
    text = body < 0 ? text : text.mid(body + 7);
    const qsizetype pageEnd = FindNoCase(text, QStringLiteral("</body>"));
    if (pageEnd >= 0)
        text.truncate(pageEnd);
    // A row ends at its closing tag, before the next "<tr" or at the end of the text, so a missing
    // "</tr>" does not swallow the next row.
    static const QRegularExpression row(QStringLiteral("<tr\\b[^>]*>(.*?)(</tr\\s*>|(?=<tr\\b)|$)"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    // Cells end in the same way: "<td>A<td>B" gives "A" and "B". The word boundary keeps "<thead>"
    // from passing as a "<th>".
    static const QRegularExpression cell(QStringLiteral("<t[dh]\\b[^>]*>(.*?)(</t[dh]\\s*>|(?=<t[dh]\\b)|$)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const auto addLooseText = [&](QStringView html) {
        const QString loose = Cell(html.toString(), delimiter);
        if (!loose.isEmpty())
            addLine({loose});
    };
    qsizetype from = 0;
    auto rows = row.globalMatch(text);
    while (rows.hasNext()) {
        const QRegularExpressionMatch hit = rows.next();
        // The text between the end of the previous row and the start of this one, so that lines
        // stay in page order.
        addLooseText(QStringView(text).mid(from, hit.capturedStart() - from));
        from = hit.capturedEnd();
        QStringList cells;
        auto cellHits = cell.globalMatch(hit.captured(1));
        while (cellHits.hasNext())
            cells << Cell(cellHits.next().captured(1), delimiter);
        // A row without any text is dropped, but empty cells in other rows stay to hold their
        // column: an empty cell and "B" give ";B;".
        if (!cells.join(QString()).isEmpty())
            addLine(cells);
    }
    addLooseText(QStringView(text).mid(from));
    return csv;
}

QByteArray CsvBytes(const QString &csv)
{
    // Tested before converting, because a character outside the ANSI set could not survive
    // StringToAnsi; the byte-order mark tells a reader which of the two encodings it has.
    if (IsAnsiRepresentable(csv))
        return StringToAnsi(csv);
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}
