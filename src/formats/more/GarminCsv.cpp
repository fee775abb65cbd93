#include "GarminCsv.h"

#include "FormatFrame.h"

#include "Coordinates.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= u' ';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The view without one double quote at its start and one at its end, and
// without blanks around.
QStringView Unquoted(QStringView field)
{
    field = field.trimmed();
    if (field.startsWith(u'"'))
        field = field.sliced(1);
    if (field.endsWith(u'"'))
        field.chop(1);
    return field.trimmed();
}

// The phone field: up to its first ",", only digits and "-".
QString PhoneDigits(QStringView field)
{
    const qsizetype comma = field.indexOf(u',');
    if (comma >= 0)
        field = field.first(comma);
    QString phone;
    phone.reserve(field.size());
    for (const QChar c : field) {
        if ((c >= u'0' && c <= u'9') || c == u'-')
            phone += c;
    }
    return phone;
}

// A quoted name from just after its opening quote: "" stands for one double
// quote. Sets *end just after the closing quote, or at stop when there is
// none (the name then runs to stop).
QString QuotedName(QStringView text, qsizetype from, qsizetype stop, qsizetype *end)
{
    QString name;
    name.reserve(std::max<qsizetype>(0, text.indexOf(u'"', from) - from));
    qsizetype at = from;
    for (;;) {
        const qsizetype quote = text.indexOf(u'"', at);
        if (quote < 0) {
            name += text.sliced(at, stop - at);
            *end = stop;
            return name;
        }
        name += text.sliced(at, quote - at);
        if (quote + 1 < text.size() && text[quote + 1] == u'"') {
            name += u'"';
            at = quote + 2;
            continue;
        }
        *end = quote + 1;
        return name;
    }
}

} // namespace

bool ReadCsvPoints(QStringView whole, std::vector<CsvPoint> *points)
{
    points->clear();
    // The text without blanks and control characters at both ends, closed
    // by a CR.
    qsizetype first = 0;
    qsizetype last = whole.size();
    while (first < last && IsBlankOrControl(whole[first]))
        ++first;
    while (last > first && IsBlankOrControl(whole[last - 1]))
        --last;
    // A text read by ReadFormatText has that CR already: it is read in place.
    QString closed;
    const QStringView text = last < whole.size() && whole[last] == u'\r'
                                 ? whole.sliced(first, last + 1 - first)
                                 : QStringView(closed = whole.sliced(first, last - first).toString() + u'\r');
    points->reserve(std::size_t(text.count(u'\r')));

    qsizetype pos = 0;
    int record = 0;
    for (;;) {
        ++record;
        // Longitude and latitude, each up to its ",". Only blanks after a
        // "," are passed over: a line break there would join the next line
        // to this record.
        const qsizetype lonEnd = text.indexOf(u',', pos);
        if (lonEnd < 0)
            break;
        qsizetype latStart = lonEnd + 1;
        while (latStart < text.size() && IsBlank(text[latStart]))
            ++latStart;
        const qsizetype latEnd = text.indexOf(u',', latStart);
        if (latEnd < 0)
            break;
        const QString lon = Unquoted(text.sliced(pos, lonEnd - pos)).toString();
        const QString lat = Unquoted(text.sliced(latStart, latEnd - latStart)).toString();
        // Coordinates that are no numbers make the file no CSV file; a
        // position off the earth is the reader's to leave out.
        if (!IsPlainDecimal(lat) || !IsPlainDecimal(lon))
            break;
        qsizetype rest = latEnd + 1;
        while (rest < text.size() && IsBlank(text[rest]))
            ++rest;

        // The name, quoted or up to the separator, then the phone field.
        CsvPoint point{ImportCoordinate(lon), ImportCoordinate(lat), QString(), QString()};
        const bool quoted = rest < text.size() && text[rest] == u'"';
        qsizetype tail = rest;
        if (quoted) {
            const qsizetype lineEnd = text.indexOf(u'\r', rest);
            point.name = QuotedName(text, rest + 1, lineEnd, &tail);
        }
        const qsizetype cr = text.indexOf(u'\r', tail);
        QStringView tailText = text.sliced(tail, cr - tail);
        qsizetype separator = -1;
        if (tailText.contains(u'>')) {
            const qsizetype comma = tailText.indexOf(u',');
            if (comma >= 0)
                tailText = tailText.first(comma);
            separator = tailText.indexOf(u'>');
        } else {
            separator = tailText.indexOf(u',');
        }
        if (separator >= 0) {
            if (!quoted)
                point.name = tailText.first(separator).toString();
            point.phone = PhoneDigits(tailText.sliced(separator + 1).trimmed());
        } else if (!quoted) {
            point.name = tailText.toString();
        }
        point.name.replace(u'\r', u'/');
        point.name.replace(u'\n', u'/');
        if (point.name.isEmpty())
            point.name = DefaultPointName() + u' ' + QString::number(record);
        points->push_back(std::move(point));

        // The next record starts after the line's CR and any line breaks.
        pos = cr + 1;
        while (pos < text.size() && (text[pos] == u'\r' || text[pos] == u'\n'))
            ++pos;
        if (text.indexOf(u'\r', pos) < 0 || text.size() - pos < 10)
            return true;
    }
    points->clear();
    return false;
}

bool ImportCSV(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QString text;
    std::vector<CsvPoint> points;
    if (!ReadFormatText(Naam, &text) || !ReadCsvPoints(text, &points))
        return RefuseFile(FormatMessage::M21);
    text.clear();
    ReserveRows(L1, L2, qsizetype(points.size()) * 16, qsizetype(points.size()));
    int added = 0;
    // Each point's texts go as its rows come, so the two are never held whole
    // side by side.
    for (CsvPoint &point : points) {
        // A point off the earth is left out; the records after it stay.
        if (!frame.services.RouteFiles->PointOnEarth(point.lat, point.lon))
            continue;
        ++added;
        QString line;
        line.reserve(point.lon.size() + point.lat.size() + point.name.size() + point.phone.size() + 6);
        line += point.lon;
        line += u'|';
        line += point.lat;
        line += u'|';
        for (const QChar c : point.name)
            line += c == u'|' ? QChar(u'_') : c;
        if (!point.phone.isEmpty()) {
            line += u'>';
            line += point.phone;
        }
        line += QLatin1String("|0|");
        TListItem &row = L1.Add();
        row.Caption = std::move(line);
        row.ImageIndex = 0;
        TListItem &shown = L2.Add();
        shown.Caption = std::move(point.name);
        shown.ImageIndex = 0;
        point = CsvPoint();
    }
    // Every point off the earth: nothing to open.
    if (added == 0 && !points.empty())
        return RefuseFile(FormatMessage::M22);
    if (FormIndex) {
        if (added > 0)
            frame.FormVexa.DataGewijzigd = 1;
        FormIndex->Auteur.Caption.clear();
        frame.services.RouteFiles->PlaatjeOpenenBijPOI(Naam, FormIndex);
    }
    return true;
}

bool SaveCSV(FormatFrame &frame, const QString &Naam, bool ForceImage, const TListView &list)
{
    QString text = QStringLiteral("\r\n");
    text.reserve(list.Count() * 48);
    for (int i = 0; i < list.Count(); ++i) {
        const QStringView caption(list.Items(i).Caption);
        const qsizetype lonEnd = caption.indexOf(u'|');
        const qsizetype latEnd = lonEnd < 0 ? -1 : caption.indexOf(u'|', lonEnd + 1);
        if (latEnd < 0)
            continue;
        const qsizetype nameEnd = caption.indexOf(u'|', latEnd + 1);
        QStringView field = caption.sliced(latEnd + 1, (nameEnd < 0 ? caption.size() : nameEnd) - latEnd - 1);
        QStringView phone;
        const qsizetype arrow = field.indexOf(u'>');
        if (arrow >= 0) {
            phone = field.sliced(arrow + 1);
            field = field.first(arrow);
        }
        text += TomTom2Google(caption.first(lonEnd).toString());
        text += u',';
        text += TomTom2Google(caption.sliced(lonEnd + 1, latEnd - lonEnd - 1).toString());
        text += QLatin1String(",\"");
        // A double quote in the name is doubled, as CSV readers expect.
        for (const QChar c : field) {
            text += c;
            if (c == u'"')
                text += c;
        }
        text += u'"';
        if (arrow >= 0) {
            text += QLatin1String(",\"Phone: +");
            text += phone;
            text += u'"';
        }
        text += QLatin1String("\r\n");
    }
    if (!SaveFileInProperFormat(Naam, text, 1, platform::NewFile::Document))
        return false;
    const QString stem = Naam.left(Naam.size() - 4);
    if (ForceImage || !QFileInfo::exists(stem + QStringLiteral(".bmp"))) {
        frame.services.RouteFiles->PlaatjeOpslaanBijPOI(Naam, true);
        const QString x2 = stem + QStringLiteral("_x2.bmp");
        if (QFileInfo::exists(x2))
            QFile::remove(x2);
    }
    return true;
}
