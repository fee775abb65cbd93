#include "NavigonFiles.h"

#include "FormatFrame.h"

#include "FormVexaState.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "Coordinates.h"
#include "Extra.h"
#include "NameCharacters.h"
#include "TomTomNames.h"

#include <cmath>

namespace {

// The markers that may precede a record's coordinates, the first found wins.
constexpr QLatin1StringView kMarkers[] = {QLatin1StringView("[17]"), QLatin1StringView("[15]"),
                                          QLatin1StringView("[11]"), QLatin1StringView("[10]"),
                                          QLatin1StringView("[8]")};

// A coordinate of the route text: cut before a "[", trimmed, as a point-line
// coordinate; empty for an empty value.
QString RouteTextCoordinate(QStringView value)
{
    if (const qsizetype bracket = value.indexOf(u'['); bracket >= 0)
        value = value.first(bracket);
    value = value.trimmed();
    return value.isEmpty() ? QString() : Google2TomTomChecked(value.toString());
}

// Longitude and latitude after the record's marker; false when the record
// holds none or lacks one of them.
bool RecordCoordinates(QStringView record, QString *lon, QString *lat, bool *marked)
{
    qsizetype at = -1;
    qsizetype length = 0;
    for (const QLatin1StringView marker : kMarkers) {
        at = record.indexOf(marker);
        if (at >= 0) {
            length = marker.size();
            break;
        }
    }
    *marked = at >= 0;
    if (at < 0)
        return false;
    QStringView rest = record.sliced(at + length);
    // Three fields are skipped, each up to and including its "|".
    for (int field = 0; field < 3; ++field) {
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0)
            return false;
        rest = rest.sliced(bar + 1);
    }
    const qsizetype lonEnd = rest.indexOf(u'|');
    if (lonEnd < 0)
        return false;
    *lon = RouteTextCoordinate(rest.first(lonEnd));
    rest = rest.sliced(lonEnd + 1);
    const qsizetype latEnd = rest.indexOf(u'|');
    *lat = RouteTextCoordinate(latEnd < 0 ? rest : rest.first(latEnd));
    return !lon->isEmpty() && !lat->isEmpty();
}

// The fields of a point line of the older route text (fifteen, each closed
// by "|"); false for a line of another shape or without numbers in the
// coordinate fields.
bool OlderRouteLine(QStringView line, QList<QStringView> *fields)
{
    line = line.trimmed();
    if (line.count(u'|') != 15 || !line.endsWith(u'|'))
        return false;
    *fields = line.first(line.size() - 1).split(u'|');
    bool lon = false, lat = false;
    const double x = (*fields)[11].trimmed().toDouble(&lon);
    const double y = (*fields)[12].trimmed().toDouble(&lat);
    return lon && lat && std::abs(x) <= 180 && std::abs(y) <= 90;
}

// The name of an older point line: "street number, zip city" from the
// address fields that are not "-"; empty when none is.
QString OlderRouteName(const QList<QStringView> &fields)
{
    const auto field = [&](int i) {
        const QStringView value = fields[i].trimmed();
        return value == u"-" ? QString() : value.toString();
    };
    const auto joined = [](const QString &a, const QString &b, const QString &between) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + between + b;
    };
    QString zip = field(4);
    if (zip.isEmpty())
        zip = field(6);
    return joined(joined(field(7), field(8), QStringLiteral(" ")), joined(zip, field(5), QStringLiteral(" ")),
                  QStringLiteral(", "));
}

bool HasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A point line of the older layout for a point: its name split into the
// address fields the reader joins ("street number, zip city": the text
// before the first ", " is the street, its last word the number when that
// holds a digit; the text after it the city, its first word the zip when
// that holds a digit), so the name reads back as it was. The default point
// name stands for a point without an address, as it was read.
QString OlderRouteRecord(const TPointLine &point, const QString &unnamed)
{
    QString street, number, zip, city;
    const QString name = HeldName(point.Name, NameCharacters::Windows1252).trimmed();
    if (name != unnamed) {
        const qsizetype comma = name.indexOf(QLatin1StringView(", "));
        street = (comma < 0 ? name : name.left(comma)).trimmed();
        city = comma < 0 ? QString() : name.mid(comma + 2).trimmed();
        if (const qsizetype blank = street.lastIndexOf(u' ');
            blank > 0 && HasDigit(QStringView(street).sliced(blank))) {
            number = street.mid(blank + 1);
            street = street.left(blank).trimmed();
        }
        const qsizetype blank = city.indexOf(u' ');
        if (HasDigit(QStringView(city).first(blank < 0 ? city.size() : blank))) {
            zip = city.left(blank < 0 ? city.size() : blank);
            city = blank < 0 ? QString() : city.mid(blank + 1).trimmed();
        }
    }
    const auto field = [](const QString &value) {
        return (value.isEmpty() ? QStringLiteral("-") : value) + u'|';
    };
    return QStringLiteral("-|-|17|-|") + field(zip) + field(city) + field(zip) + field(street) +
           field(number) + QStringLiteral("-|-|") + TomTom2Google(point.Lon) + u'|' +
           TomTom2Google(point.Lat) + QStringLiteral("|-|-|");
}

// Reads a route text of the older layout, one point a line.
bool ImportOlderNavigonRTE(FormatFrame &frame, const QString &text, TListView &L1, TListView &L2,
                           TFormMaps *FormIndex)
{
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    bool read = true;
    {
        ImportProgress progress(frame);
        TextLines lines(text);
        QStringView line;
        while (lines.next(&line)) {
            QList<QStringView> fields;
            if (!OlderRouteLine(line, &fields))
                continue;
            if (!progress.Next()) {
                read = false;
                break;
            }
            const QString name = OlderRouteName(fields);
            AddImportedPoint(frame, L1, L2, FormIndex, Google2TomTomChecked(fields[11].trimmed().toString()),
                             Google2TomTomChecked(fields[12].trimmed().toString()),
                             CleanImportName(name.isEmpty() ? unnamed : name), u"0");
        }
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

// The text of the first element of that name in the body, from after its
// opening tag to its closing one (or the body's end); false without one.
bool ElementText(QStringView body, QLatin1StringView open, QLatin1StringView close, QStringView *text)
{
    const qsizetype at = body.indexOf(open, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const qsizetype from = at + open.size();
    const qsizetype end = body.indexOf(close, from, Qt::CaseInsensitive);
    *text = body.sliced(from, (end < 0 ? body.size() : end) - from);
    return true;
}

// A name as the freshroute holds it: in ISO-8859-1 (so the bytes match the
// declaration), XML entities for the special characters.
QString FreshrouteName(const QString &name)
{
    // A character XML 1.0 forbids (a control character) is left out.
    return BijzondereTekensTerugZetten(WithoutForbiddenXmlCharacters(HeldName(name, NameCharacters::Latin1)));
}

} // namespace

bool ImportNavigonRTE(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                      TFormMaps *FormIndex)
{
    QString text;
    if (!ReadFormatText(Naam, &text))
        return RefuseFile(FormatMessage::M21);
    // The document remembers the layout, so Save writes it again.
    const bool older = !text.startsWith(u'[');
    if (FormIndex)
        FormIndex->lblFileLayout.Tag = older ? 1 : 0;
    if (older) {
        QList<QStringView> fields;
        if (!OlderRouteLine(QStringView(text).first(qMax<qsizetype>(0, text.indexOf(u'\r'))), &fields))
            return RefuseFile(FormatMessage::M21);
        return ImportOlderNavigonRTE(frame, text, L1, L2, FormIndex);
    }
    const QString unnamed = DefaultPointName();
    ReserveRows(L1, L2, text.size(), text.count(u'\n'));
    bool read = true;
    {
        ImportProgress progress(frame);
        const QStringView all(text);
        for (qsizetype start = 0; start < all.size();) {
            const qsizetype next = all.indexOf(QLatin1StringView("\r\n["), start);
            const QStringView record = all.sliced(start, (next < 0 ? all.size() : next) - start);
            if (!progress.Next()) {
                read = false;
                break;
            }
            QString lon, lat;
            bool marked = false;
            if (RecordCoordinates(record, &lon, &lat, &marked)) {
                const qsizetype bar = record.indexOf(u'|');
                const QStringView name = bar < 0 ? QStringView() : record.sliced(1, bar - 1).trimmed();
                AddImportedPoint(frame, L1, L2, FormIndex, lon, lat,
                                 CleanImportName(name.isEmpty() ? unnamed : name.toString()), u"0");
            } else if (!marked) {
                break; // a record without a marker ends the route
            }
            if (next < 0)
                break;
            start = next + 2;
        }
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

bool ImportNavigonFreshroute(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2,
                             TFormMaps *FormIndex)
{
    QString text;
    if (!ReadFormatText(Naam, &text) ||
        !text.contains(QLatin1StringView("<?xml version="), Qt::CaseInsensitive) ||
        !text.contains(QLatin1StringView("<route>"), Qt::CaseInsensitive) ||
        !text.contains(QLatin1StringView("<point>"), Qt::CaseInsensitive))
        return RefuseFile(FormatMessage::M21);
    const QString unnamed = DefaultPointName();
    bool read = true;
    {
        ImportProgress progress(frame);
        const QStringView all(text);
        const QLatin1StringView open("<point>"), close("</point>");
        for (qsizetype at = all.indexOf(open, 0, Qt::CaseInsensitive); at >= 0;) {
            const qsizetype from = at + open.size();
            const qsizetype end = all.indexOf(close, from, Qt::CaseInsensitive);
            const QStringView body = all.sliced(from, (end < 0 ? all.size() : end) - from);
            at = end < 0 ? -1 : all.indexOf(open, end + close.size(), Qt::CaseInsensitive);
            if (!progress.Next()) {
                read = false;
                break;
            }
            QStringView x, y, name;
            if (!ElementText(body, QLatin1StringView("<x>"), QLatin1StringView("</x>"), &x) ||
                !ElementText(body, QLatin1StringView("<y>"), QLatin1StringView("</y>"), &y) ||
                x.trimmed().isEmpty() || y.trimmed().isEmpty())
                continue; // no coordinates: no point
            const bool named =
                ElementText(body, QLatin1StringView("<name>"), QLatin1StringView("</name>"), &name);
            QString shown =
                ConvertFromNavigonNaming(BijzondereTekensOmZetten(named ? name.toString() : unnamed, true));
            shown.replace(u'|', u'_');
            AddImportedPoint(frame, L1, L2, FormIndex, Google2TomTomChecked(x.trimmed().toString()),
                             Google2TomTomChecked(y.trimmed().toString()), shown, u"0");
        }
        MakeLastPointDestination(L1, L2);
    }
    return read;
}

bool SaveNavigonRTE(const FormatFrame &, const TFormMaps *doc, const QString &Naam)
{
    QStringList lines;
    const bool older = doc && doc->lblFileLayout.Tag == 1;
    const QString unnamed = older ? DefaultPointName() : QString();
    const bool document = ForEachDocumentPoint(doc, [&](int, const TPointLine &point) {
        lines.append(older ? OlderRouteRecord(point, unnamed)
                           : u'[' + HeldName(point.Name, NameCharacters::PlainLetters) +
                                 QStringLiteral("|][0][10]|||") + TomTom2Google(point.Lon) + u'|' +
                                 TomTom2Google(point.Lat) + QStringLiteral("||"));
    });
    return document && WriteAnsiLines(Naam.left(Naam.size() - 4) + QStringLiteral(".rte"), lines);
}

bool SaveNavigonFreshroute(const FormatFrame &, const TFormMaps *doc, const QString &Naam)
{
    if (!doc)
        return false;
    const TListView &names = doc->ListView2;
    const int last = names.Count() - 1;
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<Route>\n"
                       "    <Name>") +
        FreshrouteName(last < 0 ? QString() : names.Items(0).Caption) + QStringLiteral(" to ") +
        FreshrouteName(last < 0 ? QString() : names.Items(last).Caption) + QStringLiteral("</Name>\n");
    ForEachDocumentPoint(doc, [&](int, const TPointLine &point) {
        text += QStringLiteral("    <Point>\n        <Name>") + FreshrouteName(point.Name) +
                QStringLiteral("</Name>\n        <x>") + TomTom2Google(point.Lon) +
                QStringLiteral("</x>\n        <y>") + TomTom2Google(point.Lat) +
                QStringLiteral("</y>\n    </Point>\n");
    });
    text += QStringLiteral("</Route>\r\n");
    return WriteFormatFile(Naam, text.toLatin1());
}
