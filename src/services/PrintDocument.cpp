/*
 * Turns the current document into finished page text by filling a template, as HTML or as rich
 * text. PrintSourceOf takes a snapshot of the document, and FillPrintTemplate works from that
 * snapshot alone: it escapes the texts, counts the points, builds the point table, and chooses the
 * marker sections before any placeholder is replaced. That order matters, because text coming from
 * the document must not be read as a marker or placeholder. Three variants come out of one call,
 * all filled with the same values and differing only in the sections they keep.
 */
#include "PrintDocument.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Language.h"
#include "WaypointListServices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

const QString kRtfLineEnd = QStringLiteral("\r\n");

QString WithoutTrailingColon(QString text)
{
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

// One pass over the template: text put in is never searched again, so a
// name that happens to spell a placeholder stays as it is.
QString ReplaceAll(const QString &text, const std::vector<std::pair<QString, QString>> &words)
{
    // The names become one pattern of alternatives, tried in list order, so a placeholder that
    // begins with another one's full name would have to be listed before it.
    QStringList names;
    for (const auto &word : words)
        names << QRegularExpression::escape(word.first);
    // Compiled patterns are kept for the life of the program. The key holds only the placeholder
    // names, so changed replacement texts need no new pattern.
    static QHash<QString, QRegularExpression> patterns;
    const QString key = names.join(u'|');
    auto found = patterns.find(key);
    if (found == patterns.end())
        found = patterns.insert(key, QRegularExpression(key));
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    auto hits = found->globalMatch(text);
    while (hits.hasNext()) {
        const QRegularExpressionMatch hit = hits.next();
        // Copies the template text between the previous hit and this one; "at" marks the end of
        // what has been copied so far.
        result += QStringView(text).mid(at, hit.capturedStart() - at);
        for (const auto &word : words) {
            if (word.first == hit.capturedView()) {
                result += word.second;
                break;
            }
        }
        at = hit.capturedEnd();
    }
    // The rest after the last hit, or the whole text when there was no hit.
    result += QStringView(text).mid(at);
    return result;
}

struct PointRow
{
    QString name, coordinates, note;
    int base = 0;
};

} // namespace

QString KeepMarkerSections(const QString &text, const QString &marker)
{
    QString result = text;
    // An empty marker would be found at position 0 for ever, so the loop condition rules it out.
    // Each search starts again from the beginning, which also catches a marker formed by the
    // removal of another.
    for (qsizetype at = result.indexOf(marker); at >= 0 && !marker.isEmpty(); at = result.indexOf(marker))
        result.remove(at, marker.size());
    return result;
}

QString CutMarkerSections(const QString &text, const QString &marker)
{
    if (marker.isEmpty())
        return text;
    QString result = text;
    // With the marker "+X+", "a+X+b+X+c" has its first marker at 1 and the partner at 5, so 5 + 3
    // - 1 = 7 characters go and "ac" remains. The next search starts at the cut, and pairs are
    // therefore matched strictly from left to right, without nesting.
    for (qsizetype at = result.indexOf(marker); at >= 0; at = result.indexOf(marker, at)) {
        const qsizetype partner = result.indexOf(marker, at + marker.size());
        if (partner < 0) {
            result.remove(at, marker.size());
            break;
        }
        result.remove(at, partner + marker.size() - at);
    }
    return result;
}

QString RichTextEscape(const QString &text)
{
    QString result;
    result.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            result += u'\\';
            result += c;
        } else if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The carriage return of a CR LF pair is dropped, so that the line feed after it gives
            // one line break and not two.
            continue;
        } else if (unit == u'\r' || unit == u'\n') {
            result += QStringLiteral("\\line ");
        } else if (unit == u'\t') {
            // The space ends the control word; without it, letters that follow would be read as
            // part of the word.
            result += QStringLiteral("\\tab ");
        } else if (unit < 0x20 || unit == 0x7f) {
            // Other control characters are left out of the result.
            continue;
        } else if (unit < 0x80) {
            result += c;
        } else {
            result += QStringLiteral("\\u%1?").arg(int(qint16(unit)));
        }
    }
    return result;
}

QString HtmlEscape(const QString &text)
{
    // Qt's escaping leaves the apostrophe alone, so it is replaced afterwards; done earlier, the
    // "&" of its entity would be escaped again.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

const QString &PrintVariants::variant(int choice) const
{
    // Any choice other than 2 or 3 gives the full variant.
    return choice == 2 ? fileInfoOnly : choice == 3 ? listOnly : withList;
}

PrintSource PrintSourceOf(const FormVexaState &state, Services &services)
{
    PrintSource source;
    const TFormMaps *form = state.CurrentFormMaps;
    if (!form)
        return source;
    source.poi = IsFileOfPOI(form->Identity.ending);
    source.garmin = services.Navigator->CurrentGarminMode() != 0;
    // An unnamed document keeps an empty path, and that emptiness also decides below where the
    // creator's name is taken from.
    if (!form->Identity.unnamed())
        source.filePath = form->Identity.baseName + form->Identity.ending;
    source.creator = source.filePath.isEmpty() ? state.CurrentCreator.Caption : form->Auteur.Caption;
    source.fileInfo = form->MemoFileInfo.Text;
    source.lines = form->ListView1.Captions();
    source.notes = form->ListViewNotes.Captions();
    return source;
}

PrintVariants FillPrintTemplate(const QString &templateText, const PrintSource &source, TemplateKind kind)
{
    const bool rtf = kind == TemplateKind::RichText;
    auto escape = [rtf](const QString &text) { return rtf ? RichTextEscape(text) : HtmlEscape(text); };
    // Notes carry "<br>" for their line breaks.
    auto note = [&](const QString &text) {
        static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                                  QRegularExpression::CaseInsensitiveOption);
        QString plain = text;
        // The breaks must become newlines before escaping, or the tags would be printed as text.
        // In rich text the escaping turns each newline into "\line "; in HTML the tags are put
        // back afterwards.
        plain.replace(lineBreak, QStringLiteral("\n"));
        QString result = escape(plain);
        return rtf ? result : result.replace(u'\n', QStringLiteral("<br>"));
    };

    // Labels.
    const QString poiLabel = GetText("Strings", "S36", "Points Of Interest").trimmed();
    const QString waypointLabel = GetText("FormProperties", "Label3", "Waypoints:");
    QString waypoints1 = source.poi ? poiLabel + u':' : waypointLabel;
    // "Waypoints:" becomes "Waypoints (Shaping Points):"; the colon is taken off first so that it
    // ends up behind the addition.
    if (!source.poi && source.garmin)
        waypoints1 = WithoutTrailingColon(waypoints1) + QStringLiteral(" (Shaping Points):");
    QString destinations1 = GetText("FormProperties", "Label4", "Destinations:");
    if (source.garmin)
        destinations1 = WithoutTrailingColon(destinations1) + QStringLiteral(" (Via Points):");
    const QFileInfo file(source.filePath);
    // The empty path is tested separately so that an unnamed document gets an empty folder and not
    // a lone slash.
    const QString fileName = source.filePath.isEmpty() ? QString() : file.fileName();
    const QString folder = source.filePath.isEmpty() ? QString() : file.path() + u'/';

    // Points.
    std::vector<PointRow> rows;
    int waypointCount = 0, destinationCount = 0;
    for (int i = 0; i < source.lines.size(); ++i) {
        TPointLine point;
        ReadPointLine(source.lines.at(i), &point);
        PointRow row;
        row.base = BasicWayPointType(point.Type);
        row.name = escape(point.Name);
        row.coordinates = TomTom2Google(point.Lat) + u',' + TomTom2Google(point.Lon);
        // value() gives an empty note when the list of notes is shorter than the list of points.
        row.note = note(source.notes.value(i));
        // Basic types 2 and 3 count as destinations, and every other type counts as a waypoint.
        if (row.base == 2 || row.base == 3)
            ++destinationCount;
        else
            ++waypointCount;
        rows.push_back(row);
    }
    // A POI list counts every point.
    if (source.poi)
        waypointCount = int(rows.size());

    QString noteHeader = WithoutTrailingColon(GetText("FormWaypointNotes", "Label2", "Note"));
    // Takes the shortcut mark out of a label such as "&Note". Without a mark the length is 0 and
    // nothing is removed.
    noteHeader.remove(noteHeader.indexOf(u'&'), noteHeader.contains(u'&') ? 1 : 0);
    const QStringList headers = {escape(GetText("FormLibrary", "Name", "Name")),
                                 escape(GetText("Strings", "S155", "Coordinates")),
                                 escape(GetText("FormLibrary", "Type", "Type")), escape(noteHeader)};

    QString table;
    if (rtf) {
        // Right edges of the cells in twips (1440 to the inch), measured from the left, so 9000 is
        // 6.25 inches. There must be as many edges as cells passed to tableRow: three for a POI
        // list, four otherwise.
        const QStringList edges = source.poi ? QStringList{"2250", "4500", "9000"}
                                             : QStringList{"2000", "4000", "5000", "9000"};
        // Builds one row. Rich text needs the borders and edge of every cell before the first
        // cell's content, hence the two loops.
        auto tableRow = [&](const QStringList &cells) {
            QString text = QStringLiteral("\\trowd\\trgaph50 ") + kRtfLineEnd;
            for (const QString &edge : edges)
                text += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs ") + kRtfLineEnd +
                        QStringLiteral("\\cellx") + edge + u' ' + kRtfLineEnd;
            for (int c = 0; c < cells.size(); ++c) {
                // A POI list has no type column, so its third cell is the note and stays
                // left-aligned.
                const bool typeColumn = !source.poi && c == 2;
                text += cells.at(c) + kRtfLineEnd +
                        (typeColumn ? QStringLiteral("\\intbl\\qc\\cell ") : QStringLiteral("\\intbl\\ql\\cell ")) +
                        kRtfLineEnd;
            }
            return text + QStringLiteral("\\row ") + kRtfLineEnd;
        };
        // The heading leaves out the type at index 2 for a POI list, in step with the edges and
        // the rows below.
        table = tableRow(source.poi ? QStringList{headers[0], headers[1], headers[3]} : headers);
        for (const PointRow &row : rows) {
            table += kRtfLineEnd;
            table += tableRow(source.poi ? QStringList{row.name, row.coordinates, row.note}
                                         : QStringList{row.name, row.coordinates,
                                                       row.base == 0 ? QStringLiteral("I") : QStringLiteral("X"),
                                                       row.note});
        }
    } else {
        const QString cell = QStringLiteral("<td valign=\"top\">");
        const QString typeCell = QStringLiteral("<td style=\"text-align:center;\" valign=\"top\">");
        table = cell + headers[0] + QStringLiteral("</td>") + cell + headers[1] + QStringLiteral("</td>");
        if (!source.poi)
            table += typeCell + headers[2] + QStringLiteral("</td>");
        table += QStringLiteral("<td width=\"400px\" valign=\"top\">") + headers[3] + QStringLiteral("</td>");
        for (const PointRow &row : rows) {
            table += QStringLiteral("<tr>") + cell + row.name + QStringLiteral("</td>") + cell + row.coordinates +
                     QStringLiteral("</td>");
            // The picture names are relative, so the browser looks for them beside the saved page.
            if (!source.poi)
                table += typeCell +
                         (row.base == 0 ? QStringLiteral("<img src=\"List_WP.gif\">")
                                        : QStringLiteral("<img src=\"List_DT.gif\">")) +
                         QStringLiteral("</td>");
            table += cell + row.note + QStringLiteral("</td></tr>");
        }
    }

    // The values must be ready for the template's language at this point, because ReplaceAll puts
    // them in unchanged. The table is already markup made from escaped cells and must not be
    // escaped again; the counts are plain digits.
    const std::vector<std::pair<QString, QString>> words = {
        {QStringLiteral("THIS_FILE"), escape(WithoutTrailingColon(GetText("Strings", "S65", "File:")))},
        {QStringLiteral("FILE_NAME_1"), escape(GetText("FormProperties", "Label1", "File Name:"))},
        {QStringLiteral("FILE_PATH_1"), escape(GetText("FormProperties", "Label2", "File Path:"))},
        {QStringLiteral("WAYPOINTS_1"), escape(waypoints1)},
        {QStringLiteral("DESTINATIONS_1"), escape(destinations1)},
        {QStringLiteral("CREATOR_1"), escape(GetText("FormProperties", "Label5", "Created by:"))},
        {QStringLiteral("FILE_INFO_1"), escape(source.poi ? GetText("Strings", "S114", "POI Information")
                                                          : GetText("Strings", "S113", "Route Information"))},
        {QStringLiteral("CREATOR_2"), escape(source.creator)},
        {QStringLiteral("FILE_NAME_2"), escape(fileName)},
        {QStringLiteral("FILE_PATH_2"), escape(folder)},
        {QStringLiteral("WAYPOINTS_2"), QString::number(waypointCount)},
        {QStringLiteral("DESTINATIONS_2"), QString::number(destinationCount)},
        {QStringLiteral("FILE_INFO_2"), note(source.fileInfo)},
        {QStringLiteral("WP_LIST"), escape(source.poi ? poiLabel : WithoutTrailingColon(waypointLabel))},
        {QStringLiteral("LIST_OF_WPS"), table},
    };

    // The sections are chosen on the template itself, so no text put in can
    // act as a marker.
    const QString poiOnly = QStringLiteral("+POIONLY+");
    // Sections between these markers are cut for a POI list and kept for any other document. All
    // three variants start from this result.
    const QString base = source.poi ? CutMarkerSections(templateText, poiOnly)
                                    : KeepMarkerSections(templateText, poiOnly);
    const QString fileInfo = QStringLiteral("+FILE_INFO+"), separator = QStringLiteral("+SEPARATOR+"),
                  list = QStringLiteral("+LIST_INFO+");
    PrintVariants variants;
    // The separator sections stay only in this variant, where both the file information and the
    // list are present.
    variants.withList =
        ReplaceAll(KeepMarkerSections(KeepMarkerSections(KeepMarkerSections(base, fileInfo), separator), list), words);
    variants.fileInfoOnly =
        ReplaceAll(CutMarkerSections(CutMarkerSections(KeepMarkerSections(base, fileInfo), separator), list), words);
    variants.listOnly =
        ReplaceAll(KeepMarkerSections(CutMarkerSections(CutMarkerSections(base, fileInfo), separator), list), words);
    return variants;
}
