#include "PcxFiles.h"

#include "FormatFrame.h"
#include "OziExplorerFiles.h"

#include "FormVexaState.h"
#include "TListView.h"

namespace {

// True when the text holds what at one of its first `within` characters,
// letters in any case.
bool BeginsWithin(QStringView text, QLatin1StringView what, qsizetype within)
{
    return text.first(qMin(text.size(), within - 1 + what.size())).contains(what, Qt::CaseInsensitive);
}

// The 1-based column at which the title begins, counted from the column
// line's start; 0 when the title is not found.
qsizetype ColumnOf(QStringView text, qsizetype lineStart, QLatin1StringView title)
{
    const qsizetype at = text.indexOf(title, lineStart, Qt::CaseInsensitive);
    return at < 0 ? 0 : at - lineStart + 1;
}

// The record's text from the 1-based column on; empty beyond its end.
QStringView FromColumn(QStringView record, qsizetype column)
{
    return column <= record.size() ? record.sliced(column - 1) : QStringView();
}

// A coordinate of a record: the text from its column to the next blank,
// the hemisphere letter (positive, negative) as a sign, then the
// coordinate clean-up. Empty when the record holds no value there.
QString PcxCoordinate(QStringView record, qsizetype column, QChar positive, QChar negative)
{
    QStringView value = FromColumn(record, column);
    if (const qsizetype blank = value.indexOf(u' '); blank >= 0)
        value = value.first(blank);
    if (value.isEmpty())
        return QString();
    const QChar hemisphere = value[0].toLower();
    if (hemisphere == positive)
        return ImportCoordinate(value.sliced(1));
    if (hemisphere == negative)
        return ImportCoordinate(u'-' + value.sliced(1).toString());
    return ImportCoordinate(value);
}

// A coordinate of the tab-separated layout: a hemisphere letter (positive,
// negative), then degrees, or degrees "°" minutes "'", or degrees "°"
// minutes "'" seconds, as a point-line coordinate; empty when it is none.
QString TabbedCoordinate(QStringView value, QChar positive, QChar negative)
{
    value = value.trimmed();
    if (value.isEmpty())
        return QString();
    double sign = 1;
    const QChar hemisphere = value[0].toLower();
    if (hemisphere == positive || hemisphere == negative) {
        sign = hemisphere == negative ? -1 : 1;
        value = value.sliced(1).trimmed();
    }
    double degrees = 0;
    int part = 0;
    bool ok = true;
    for (QStringView rest = value; ok && !rest.isEmpty(); ++part) {
        qsizetype end = 0;
        while (end < rest.size() && (rest[end].isDigit() || rest[end] == u'.' || rest[end] == u'-'))
            ++end;
        if (end == 0 || part > 2)
            return QString();
        const double number = rest.first(end).toDouble(&ok);
        degrees += number / (part == 0 ? 1 : part == 1 ? 60 : 3600);
        rest = rest.sliced(end);
        // The unit sign after the number (°, ', ", or blanks) is passed over.
        while (!rest.isEmpty() && !rest[0].isDigit())
            rest = rest.sliced(1);
    }
    if (!ok || degrees < 0 || degrees > 180)
        return QString();
    return ImportCoordinate(QString::number(sign * degrees, 'f', 7));
}

// Reads the tab-separated layout; the column line starts at `columns`.
bool ImportTabbedPcx(FormatFrame &frame, const QString &text, qsizetype columns, QChar kind, TListView &L1,
                     TListView &L2, TFormMaps *FormIndex)
{
    const QStringView all(text);
    const qsizetype columnsEnd = all.indexOf(u'\r', columns);
    const QList<QStringView> titles = all.sliced(columns, columnsEnd - columns).split(u'\t');
    qsizetype lat = -1, lon = -1, comment = -1, ident = -1;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QStringView title = titles[i].trimmed();
        if (title.compare(u"latitude", Qt::CaseInsensitive) == 0)
            lat = i;
        else if (title.compare(u"longitude", Qt::CaseInsensitive) == 0)
            lon = i;
        else if (title.compare(u"comment", Qt::CaseInsensitive) == 0 ||
                 title.compare(u"description", Qt::CaseInsensitive) == 0)
            comment = i;
        else if (title.startsWith(u"id", Qt::CaseInsensitive))
            ident = i;
    }
    if (lat < 0 || lon < 0)
        return RefuseFile(FormatMessage::M22);
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    bool read = true;
    {
        ImportProgress progress(frame);
        TextLines lines(all);
        QStringView line;
        while (lines.next(&line)) {
            if (line.size() < 2 || line[0].toLower() != kind || line[1] != u'\t')
                continue;
            if (!progress.Next()) {
                read = false;
                break;
            }
            const QList<QStringView> fields = line.split(u'\t');
            const QString pointLon = TabbedCoordinate(fields.value(lon), u'e', u'w');
            const QString pointLat = TabbedCoordinate(fields.value(lat), u'n', u's');
            if (pointLon.isEmpty() || pointLat.isEmpty())
                continue; // no coordinates: no point
            QString name = fields.value(comment).trimmed().toString();
            if (name.isEmpty())
                name = fields.value(ident).trimmed().toString();
            AddImportedPoint(frame, L1, L2, FormIndex, pointLon, pointLat,
                             CleanImportName(name.isEmpty() ? unnamed : name), u"0");
        }
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

// A data line of a "#tms-marker" list.
bool IsMarkerListData(QStringView line)
{
    if (line.isEmpty())
        return false;
    if (line[0].isDigit())
        return true;
    return (line[0] == u'-' || line[0] == u'+') && line.size() > 1 && line[1].isDigit();
}

} // namespace

bool ImportPCX(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QString text;
    if (!ReadFormatText(Naam, &text))
        return RefuseFile(FormatMessage::M21);
    if (IsOziWaypointText(text)) {
        // That reader reads the file its own way: this text goes first.
        text = QString();
        return ImportOZI_WPT(frame, Naam, L1, L2, FormIndex);
    }
    if (BeginsWithin(text, QLatin1StringView("#tms-marker"), 4))
        return SpecialPCX(frame, Naam, L1, L2, FormIndex);
    if (!BeginsWithin(text, QLatin1StringView("h  software name & version"), 10))
        return RefuseFile(FormatMessage::M21);
    // The layout with tabs: an "F" column line.
    if (const qsizetype tabbed = FindAtLineStart(text, QLatin1StringView("F\t"), 0); tabbed >= 0)
        return ImportTabbedPcx(frame, text, tabbed, Naam.right(4).toLower() == u".trk" ? u't' : u'w', L1, L2,
                               FormIndex);
    if (!text.contains(QLatin1StringView("\r\nt "), Qt::CaseInsensitive) &&
        !text.contains(QLatin1StringView("\r\nw "), Qt::CaseInsensitive))
        return RefuseFile(FormatMessage::M22);

    // The column line names where each value begins.
    qsizetype columns = FindAtLineStart(text, QLatin1StringView("H  IDNT"), 0);
    if (columns < 0)
        columns = FindAtLineStart(text, QLatin1StringView("H  LATITUDE"), 0);
    if (columns < 0)
        columns = 1;
    const qsizetype lonColumn = ColumnOf(text, columns, QLatin1StringView("LONGITUDE"));
    const qsizetype latColumn = ColumnOf(text, columns, QLatin1StringView("LATITUDE"));
    const qsizetype nameColumn = ColumnOf(text, columns, QLatin1StringView("DESCRIPTION"));
    if (lonColumn == 0 || latColumn == 0)
        return RefuseFile(FormatMessage::M22);

    const QLatin1StringView marker(Naam.right(4).toLower() == u".trk" ? "\r\nt  " : "\r\nw  ");
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    bool read = true;
    {
        ImportProgress progress(frame);
        const QStringView all(text);
        for (qsizetype at = all.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
             at = all.indexOf(marker, at + 2, Qt::CaseInsensitive)) {
            if (!progress.Next()) {
                read = false;
                break;
            }
            const qsizetype start = at + 2;
            const qsizetype end = all.indexOf(u'\r', start);
            const QStringView record = all.sliced(start, (end < 0 ? all.size() : end) - start);
            const QString lon = PcxCoordinate(record, lonColumn, u'e', u'w');
            const QString lat = PcxCoordinate(record, latColumn, u'n', u's');
            if (lon.isEmpty() || lat.isEmpty())
                continue; // no coordinates: no point
            QStringView name = nameColumn == 0 ? QStringView() : FromColumn(record, nameColumn);
            name = name.first(qMin<qsizetype>(41, name.size())).trimmed();
            AddImportedPoint(frame, L1, L2, FormIndex, lon, lat,
                             CleanImportName(name.isEmpty() ? unnamed : name.toString()), u"0");
        }
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

bool SpecialPCX(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    QStringList lines;
    if (!ReadFormatLines(Naam, &lines))
        return RefuseFile(FormatMessage::M21);
    int added = 0, dropped = 0;
    {
        // The window shows while the points are added; it counts nothing and
        // has no Cancel.
        ImportProgress progress(frame);
        for (const QString &line : std::as_const(lines)) {
            if (!IsMarkerListData(line))
                continue;
            const qsizetype first = line.indexOf(u',');
            const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
            if (second < 0) {
                ++dropped;
                continue;
            }
            const QStringView view(line);
            if (AddImportedPoint(frame, L1, L2, FormIndex, ImportCoordinate(view.first(first)),
                                 ImportCoordinate(view.sliced(first + 1, second - first - 1)),
                                 CleanImportName(line.sliced(second + 1)), u"0"))
                ++added;
            else
                ++dropped;
        }
        MakeLastPointDestination(L1, L2);
    }
    if (added == 0 && dropped > 0)
        return RefuseFile(FormatMessage::M22);
    return true;
}
