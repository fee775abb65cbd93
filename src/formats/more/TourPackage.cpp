/*
 * Builds the text of a delivery package from a tour's points and picks the points back out of such
 * a text by plain searching, without an XML parser. PackageText only appends, so the order of
 * calls in DeliveryPackageText is the order of the elements. Reading searches a folded copy of the
 * text and cuts the values from the original at the same positions, so folding must not change the
 * length. It looks at the origin marker, the routes element and five fields of each way point, and
 * passes over the rest of what is written.
 */
#include "TourPackage.h"

#include "Coordinates.h"
#include "Extra.h"
#include "IniText.h"
#include "NameCharacters.h"
#include "PointLine.h"

#include <QRandomGenerator>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

// Start tag, content and end tag; attributes as name/value pairs in order.
class PackageText
{
public:
    // Values go in as they are, so a caller must pass text that is already fit for XML. Nothing
    // checks that each opened element is closed; the calls have to pair up by themselves.
    void open(QLatin1StringView name, std::initializer_list<std::pair<const char *, QString>> attributes = {})
    {
        text_ += u'<';
        text_ += name;
        for (const auto &[attribute, value] : attributes) {
            text_ += u' ';
            text_ += QLatin1StringView(attribute);
            text_ += QStringLiteral("=\"");
            text_ += value;
            text_ += u'"';
        }
        text_ += u'>';
    }
    void close(QLatin1StringView name)
    {
        text_ += QStringLiteral("</");
        text_ += name;
        text_ += u'>';
    }
    // Empty content still gives a start tag and an end tag, never the short form with a slash. The
    // content is not escaped here.
    void element(QLatin1StringView name, const QString &content = QString(),
                 std::initializer_list<std::pair<const char *, QString>> attributes = {})
    {
        open(name, attributes);
        text_ += content;
        close(name);
    }
    void raw(QStringView text) { text_ += text; }
    // Hands out the buffer itself, so that space can be reserved in it before the first element.
    QString &text() { return text_; }

private:
    QString text_;
};

QString TourName(const QString &name)
{
    // A character XML 1.0 forbids (a control character) would make the
    // whole package unreadable; it is left out.
    QString text = WithoutForbiddenXmlCharacters(HeldName(name, NameCharacters::Tour));
    // The brackets are replaced last, so that the name rules above see the characters themselves
    // and not their entities.
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// The place, postal and country elements are written without content. The point's type is not
// written either: after a round trip only the importance tells destinations from other points.
void WriteWayPoint(PackageText &xml, const TourPoint &point, int number, bool always)
{
    xml.open("WayPoint"_L1);
    xml.element("Id"_L1, QString::number(number));
    xml.open("Locations"_L1);
    xml.open("Location"_L1);
    xml.open("Address"_L1);
    xml.open("ParsedAddress"_L1);
    xml.open("ParsedStreetAddress"_L1);
    xml.open("ParsedStreetName"_L1);
    xml.element("StreetName"_L1, TourName(point.name));
    xml.close("ParsedStreetName"_L1);
    xml.close("ParsedStreetAddress"_L1);
    xml.open("ParsedPlace"_L1);
    xml.element("PlaceLevel2"_L1);
    xml.element("PlaceLevel3"_L1);
    xml.element("PlaceLevel4"_L1);
    xml.close("ParsedPlace"_L1);
    xml.open("PostalCode"_L1);
    xml.element("NT_Postal"_L1);
    xml.close("PostalCode"_L1);
    xml.element("CountryCode"_L1);
    xml.close("ParsedAddress"_L1);
    xml.close("Address"_L1);
    xml.open("GeoPosition"_L1);
    xml.element("Latitude"_L1, TomTom2Google(point.lat));
    xml.element("Longitude"_L1, TomTom2Google(point.lon));
    xml.close("GeoPosition"_L1);
    xml.close("Location"_L1);
    xml.close("Locations"_L1);
    xml.element("Importance"_L1, always ? QStringLiteral("always") : QStringLiteral("optional"));
    xml.close("WayPoint"_L1);
}

// Finds "<tag" followed by ">" or a blank in [from, to); -1 when none.
qsizetype FindStartTag(const QString &folded, QStringView tag, qsizetype from, qsizetype to)
{
    // The character after the tag decides, since a shorter name may begin a longer one. Looking
    // for "<route" in "<routes><route>" meets an "s" after the hit at 0, goes on from 1 and
    // answers 8.
    while (from < to) {
        const qsizetype at = folded.indexOf(tag, from);
        // The character after the tag must lie inside the range too, which also keeps the access
        // below within the text.
        if (at < 0 || at + tag.size() >= to)
            return -1;
        const QChar next = folded.at(at + tag.size());
        if (next == u'>' || next == u' ' || next == u'\t' || next == u'\r' || next == u'\n')
            return at;
        from = at + 1;
    }
    return -1;
}

// The content of the first element named tag within [from, to) of the text
// (tag lower-case, without "<"); empty when there is none or it is not
// closed there. *end (when given) goes to just after its end tag.
QString ElementContent(const QString &text, const QString &folded, QStringView name, qsizetype from,
                       qsizetype to, qsizetype *end = nullptr)
{
    const QString open = u'<' + name.toString();
    const qsizetype at = FindStartTag(folded, open, from, to);
    if (at < 0)
        return {};
    // The next ">" ends the start tag, so attributes are skipped. An element closed in its own
    // start tag counts as empty and leaves *end alone.
    const qsizetype contentStart = folded.indexOf(u'>', at);
    if (contentStart < 0 || contentStart >= to || folded.at(contentStart - 1) == u'/')
        return {};
    // The first matching end tag is taken and nesting is not counted, so this suits only elements
    // that do not contain their own name. In "<id>7</id>" the start tag ends at 3 and the end tag
    // begins at 5: the content is the one character at 4, and *end becomes 10.
    const QString close = QStringLiteral("</") + name.toString() + u'>';
    const qsizetype contentEnd = folded.indexOf(close, contentStart + 1);
    if (contentEnd < 0 || contentEnd + close.size() > to)
        return {};
    // Set for an element with empty content too, so *end tells a closed empty element from a
    // missing one, which the result alone cannot.
    if (end)
        *end = contentEnd + close.size();
    return text.mid(contentStart + 1, contentEnd - contentStart - 1).trimmed();
}

} // namespace

QString TourId(const QDateTime &localNow)
{
    // The local wall-clock time counted as if it were UTC, to the nearest second.
    const QDateTime wall(localNow.date(), localNow.time(), Qt::UTC);
    // Adding 500 before the division rounds to the nearest second: 1499 milliseconds give 1, 1500
    // give 2.
    const qint64 seconds = (wall.toMSecsSinceEpoch() + 500) / 1000;
    // Seeded from the same clock value, so one moment always yields the same id.
    QRandomGenerator random(quint32(localNow.toMSecsSinceEpoch()));
    QString id = QString::number(seconds);
    // Three digits from 0 to 8 follow the seconds, as bounded(9) leaves out its upper limit.
    for (int i = 0; i < 3; ++i)
        id += QChar(u'0' + int(random.bounded(9)));
    return id;
}

bool TourCountryOf(const QString &twoLetterCode, QString *code, QString *name)
{
    static const struct
    {
        // Both code arrays have room for the letters and the closing zero that the conversions
        // below rely on.
        char two[3];
        char three[4];
        // A hex escape takes in every hex digit that follows it. A literal must therefore be split
        // where the next letter is one of a to f, as in the entry for "fo".
        const char *german; // UTF-8
    } kCountries[] = {
        {"ad", "AND", "Andorra"},      {"al", "ALB", "Albanien"},
        {"at", "AUT", "\xC3\x96sterreich"}, {"ba", "BIH", "Bosnien und Herzegowina"},
        {"be", "BEL", "Belgien"},      {"bg", "BGR", "Bulgarien"},
        {"by", "BLR", "Belarus"},      {"ch", "CHE", "Schweiz"},
        {"cy", "CYP", "Zypern"},       {"cz", "CZE", "Tschechien"},
        {"de", "DEU", "Deutschland"},  {"dk", "DNK", "D\xC3\xA4nemark"},
        {"ee", "EST", "Estland"},      {"es", "ESP", "Spanien"},
        {"fi", "FIN", "Finnland"},     {"fo", "FRO", "F\xC3\xA4r\xC3\xB6" "er"},
        {"fr", "FRA", "Frankreich"},   {"gb", "GBR", "Vereinigtes K\xC3\xB6nigreich"},
        {"gi", "GIB", "Gibraltar"},    {"gr", "GRC", "Griechenland"},
        {"hr", "HRV", "Kroatien"},     {"hu", "HUN", "Ungarn"},
        {"ie", "IRL", "Irland"},       {"is", "ISL", "Island"},
        {"it", "ITA", "Italien"},      {"li", "LIE", "Liechtenstein"},
        {"lt", "LTU", "Litauen"},      {"lu", "LUX", "Luxemburg"},
        {"lv", "LVA", "Lettland"},     {"ma", "MAR", "Marokko"},
        {"mc", "MCO", "Monaco"},       {"md", "MDA", "Moldau"},
        {"me", "MNE", "Montenegro"},   {"mk", "MKD", "Nordmazedonien"},
        {"mt", "MLT", "Malta"},        {"nl", "NLD", "Niederlande"},
        {"no", "NOR", "Norwegen"},     {"pl", "POL", "Polen"},
        {"pt", "PRT", "Portugal"},     {"ro", "ROU", "Rum\xC3\xA4nien"},
        {"rs", "SRB", "Serbien"},      {"ru", "RUS", "Russland"},
        {"se", "SWE", "Schweden"},     {"si", "SVN", "Slowenien"},
        {"sk", "SVK", "Slowakei"},     {"sm", "SMR", "San Marino"},
        {"tn", "TUN", "Tunesien"},     {"tr", "TUR", "T\xC3\xBCrkei"},
        {"ua", "UKR", "Ukraine"},      {"va", "VAT", "Vatikanstadt"},
        {"xk", "XKX", "Kosovo"},
    };
    // Blanks and letter case do not matter: " DE " finds "de".
    const QString wanted = twoLetterCode.trimmed().toLower();
    for (const auto &country : kCountries) {
        if (wanted == QLatin1StringView(country.two)) {
            *code = QString::fromLatin1(country.three);
            *name = QString::fromUtf8(country.german);
            return true;
        }
    }
    // Both outputs are still as the caller set them; SaveBMW counts on that to keep its defaults.
    return false;
}

bool IsTourEntryPoint(const TourWriting &tour, const TourPoint &point, int index, int count)
{
    // The ends of the route are entry points whatever their type; a single point is both.
    if (tour.own || index == 0 || index == count - 1)
        return true;
    // The avoid flags are taken off first, so a destination that carries one is still recognised.
    // Three points of types 0, 0 and 0 give entry points 1 and 3; with type 2 in the middle all
    // three count.
    const int base = WithoutAvoidFlags(point.type);
    return base == 2 || base == 3 || base == 7 || base == 8;
}

QString DeliveryPackageText(const TourWriting &tour, const QList<TourPoint> &points)
{
    PackageText xml;
    // An estimate that spares regrowing the buffer; longer names just make it grow.
    xml.text().reserve(1500 + points.size() * 520);
    xml.raw(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    // The creation time holds only the day: its clock part and offset are fixed text, whatever the
    // local zone.
    xml.open("DeliveryPackage"_L1,
             {{"xmlns", QLatin1StringView(kTourNamespace)},
              {"MinorVersion", "1"},
              {"MajorVersion", "1"},
              {"Category", "1100"},
              {"Coverage", "EU"},
              {"UpdateType", "BulkUpdate"},
              {"Char_Set", "UTF-8"},
              {"Category_Code_Desc", "../definitions/category.xml"},
              {"XY_Type", "WGS84"},
              {"Supplier_Code_Desc", "../definitions/supplier.xml"},
              {"Country_Code_Desc", "../definitions/country.xml"},
              {"Language_Code_Desc", "../definitions/language.xml"},
              {"MapVersion", "PTV City Map"},
              {"CreationTime", tour.creationDay.toString(u"yyyy-MM-dd") + QStringLiteral("T00:00:00.000+01:00")},
              {"VersionNo", "1.3.15"}});
    // ReadTourPoints searches for this element as one unbroken string, so an attribute or blank
    // added here would stop own tours from being recognised.
    if (tour.own)
        xml.element("Origin"_L1, QStringLiteral("Vexa"));
    xml.open("GuidedTour"_L1, {{"use", "MOTORCAR"}, {"access", "EVERYDAY"}});
    xml.element("Id"_L1, tour.id);
    xml.element("TripType"_L1, QStringLiteral("6"));
    xml.open("Countries"_L1);
    xml.open("Country"_L1);
    xml.element("CountryCode"_L1, tour.countryCode);
    xml.element("Name"_L1, tour.countryName, {{"Language_Code", "DEU"}});
    xml.close("Country"_L1);
    xml.close("Countries"_L1);
    // Made fit for XML once and used for both the name and the description.
    const QString title = TourName(tour.title);
    xml.open("Names"_L1);
    xml.open("Name"_L1, {{"Language_Code", "DEU"}});
    xml.element("Text"_L1, title);
    xml.close("Name"_L1);
    xml.close("Names"_L1);
    xml.element("Length"_L1, QString(), {{"Unit", "km"}});
    xml.element("Duration"_L1, QString(), {{"Unit", "h"}});
    xml.open("Descriptions"_L1);
    xml.open("Description"_L1, {{"Language_Code", "DEU"}});
    xml.element("Text"_L1, title);
    xml.close("Description"_L1);
    xml.close("Descriptions"_L1);
    xml.open("Pictures"_L1);
    xml.open("Picture"_L1);
    // Must match the bare name under which the picture is packed, which is why SaveBMW takes it
    // from the picture's path.
    xml.element("Reference"_L1, QStringLiteral("./") + TourName(tour.pictureName));
    xml.element("Encoding"_L1, QStringLiteral("PNG"));
    xml.element("Width"_L1, QStringLiteral("252"));
    xml.element("Height"_L1, QStringLiteral("172"));
    xml.close("Picture"_L1);
    xml.close("Pictures"_L1);

    const int count = int(points.size());
    xml.open("EntryPoints"_L1);
    for (int i = 0; i < count; ++i) {
        // Entry points refer to way points by number, counted from 1 like the Id elements below.
        if (IsTourEntryPoint(tour, points[i], i, count))
            xml.element("EntryPoint"_L1, QString::number(i + 1), {{"Route", "1"}});
    }
    xml.close("EntryPoints"_L1);
    xml.open("Routes"_L1);
    xml.open("Route"_L1);
    // The number of points less one: three points give 2.
    xml.element("Destination"_L1, QString::number(count - 1));
    // The same test with the same arguments as for the entry points, so exactly the points listed
    // there get the importance "always".
    for (int i = 0; i < count; ++i)
        WriteWayPoint(xml, points[i], i + 1, IsTourEntryPoint(tour, points[i], i, count));
    xml.element("Criteria"_L1, QString::number(tour.criteria));
    xml.close("Route"_L1);
    xml.close("Routes"_L1);
    xml.close("GuidedTour"_L1);
    xml.close("DeliveryPackage"_L1);
    return xml.text();
}

QList<TourPointRead> ReadTourPoints(const QString &text, bool *own)
{
    // Tags are searched in the folded copy in lower case, while names keep their own letters
    // because they are cut from the original.
    const QString folded = FoldAscii(text);
    *own = folded.contains(u"<origin>vexa</origin>");
    QList<TourPointRead> points;
    qsizetype routesEnd = 0;
    const QString routes = ElementContent(text, folded, u"routes", 0, folded.size(), &routesEnd);
    // The origin answer is already set here, so it holds for a tour without points too.
    if (routes.isEmpty())
        return points;
    // Positions within the routes element itself.
    const qsizetype start = folded.indexOf(u'>', FindStartTag(folded, u"<routes", 0, folded.size())) + 1;
    // Both bounds are positions in the whole text, needed because the content returned above is
    // trimmed and no longer tells where it came from. The end lies just after the end tag of the
    // routes.
    const qsizetype end = routesEnd;
    qsizetype at = start;
    while (true) {
        qsizetype pointEnd = -1;
        const qsizetype open = FindStartTag(folded, u"<waypoint", at, end);
        if (open < 0)
            break;
        // Called only for pointEnd; the content is not used. It stays -1 when no end tag comes
        // before the end of the routes.
        ElementContent(text, folded, u"waypoint", open, end, &pointEnd);
        // A point element that is not closed ends the walk.
        if (pointEnd < 0)
            break;
        TourPointRead point;
        // Each search stops at this point's end, so a field that is missing stays empty and is
        // never taken from the next point. Without a street name the point is called by its Id,
        // such as "3".
        point.name = ElementContent(text, folded, u"streetname", open, pointEnd);
        if (point.name.isEmpty())
            point.name = ElementContent(text, folded, u"id", open, pointEnd);
        // Coordinates stay text here and may be empty; the point is added all the same, and
        // ImportBMW converts them.
        point.latitude = ElementContent(text, folded, u"latitude", open, pointEnd);
        point.longitude = ElementContent(text, folded, u"longitude", open, pointEnd);
        point.importance = ElementContent(text, folded, u"importance", open, pointEnd);
        points.append(point);
        // Going on after the end tag moves the walk forward with every point, so it must come to
        // an end.
        at = pointEnd;
    }
    return points;
}

bool LooksLikeDeliveryPackage(const QString &text)
{
    // The declaration may begin at positions 0 to 9, which leaves room for a few characters before
    // it, such as a byte-order mark. Such a text passes even without the package element, so
    // ImportBMW asks HoldsDeliveryPackage as well.
    const qsizetype declaration = text.indexOf(QLatin1StringView("<?xml version="), 0, Qt::CaseInsensitive);
    return (declaration >= 0 && declaration < 10) || HoldsDeliveryPackage(text);
}

bool HoldsDeliveryPackage(const QString &text)
{
    // The bracket that ends the tag is left out because attributes may follow the name. A hit
    // anywhere in the text is enough; whether the element is complete is not tested.
    return text.contains(QLatin1StringView("<deliverypackage"), Qt::CaseInsensitive);
}
