/*
 * Reads verdicts, item lists, coordinates and addresses out of the companion's text by plain
 * searches, without parsing its structure. The list readers drop everything before their marker
 * and then walk the rest with a cursor that ValueAfter moves on, so the values must come in the
 * order in which a reader asks for them. ItemList and FavouritesList build the ":::" and "***"
 * form that IdentifierOf and FavouriteIdentifierOf search, so the separators must stay the same on
 * both sides. No state is kept between calls.
 */
#include "CompanionReply.h"

#include "Coordinates.h"
#include "InetFile.h"

#include <QUrl>

namespace CompanionReply {

namespace {

// The text after key (found from `from` on, case as given) up to the next
// "}"; `from` moves past that "}". False when the key or the "}" is missing.
bool ValueAfter(const QString &text, const QString &key, Qt::CaseSensitivity cs, qsizetype *from,
                QString *value)
{
    // On failure neither `from` nor `value` is touched, so a caller's loop simply ends there and
    // keeps what it has gathered.
    const qsizetype at = text.indexOf(key, *from, cs);
    if (at < 0)
        return false;
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(u'}', start);
    if (end < 0)
        return false;
    *value = text.mid(start, end - start);
    *from = end + 1;
    return true;
}

// The reply from the first occurrence of marker on; empty without it.
QString From(const QString &reply, const QString &marker, Qt::CaseSensitivity cs)
{
    const qsizetype at = reply.indexOf(marker, 0, cs);
    return at < 0 ? QString() : reply.mid(at);
}

bool IsWholeNumber(const QString &text)
{
    // A lone "-" and an empty text both fail the length test below; "-12" passes, "+12" does not.
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

} // namespace

bool HasSuccess(const QString &reply)
{
    // Only the reply is lower-cased, so kSuccess itself must stay in lower case to be found.
    return reply.toLower().contains(kSuccess);
}

CheckReading ReadCheck(const QString &reply)
{
    // The two named exceptions are tested before success and before the general "exception"
    // search, which would match them too and lose the distinction.
    if (reply.contains(QLatin1String("credentialexception"), Qt::CaseInsensitive))
        return {Verdict::BadCredentials, {}};
    if (reply.contains(QLatin1String("navcloudconnectionexception"), Qt::CaseInsensitive))
        return {Verdict::NoConnection, reply};
    if (HasSuccess(reply))
        return {Verdict::Passed, {}};
    const qsizetype at = reply.indexOf(QLatin1String("exception"), 0, Qt::CaseInsensitive);
    return {Verdict::Failed, at < 0 ? reply : reply.mid(at)};
}

QString ItemList(const QString &reply, const QString &listMarker)
{
    // Cutting at the marker keeps an "id=" printed earlier in the reply from being taken for an
    // item.
    const QString text = From(reply, listMarker, Qt::CaseSensitive);
    QString list = QStringLiteral(":::");
    qsizetype from = 0;
    QString id, name;
    // An item counts only when its identifier and then its name are found; the first incomplete
    // one ends the list. "{id=7}{name=Shops}" after the marker gives ":::Shops***7:::".
    while (ValueAfter(text, QStringLiteral("id="), Qt::CaseInsensitive, &from, &id) &&
           ValueAfter(text, QStringLiteral("name="), Qt::CaseInsensitive, &from, &name)) {
        list += name.trimmed() + QStringLiteral("***") + id.trimmed() + QStringLiteral(":::");
    }
    // The lone opening separator means that no item was read.
    return list == u":::" ? QString() : list;
}

QString FavouritesList(const QString &reply, bool namesOnly)
{
    const QString text = From(reply, kFavourites, Qt::CaseSensitive);
    QString list = QStringLiteral(":::");
    qsizetype from = 0;
    QString id, name, lat, lon;
    const auto ci = Qt::CaseInsensitive;
    // All four values are needed even with namesOnly, because the cursor has to pass the whole
    // item before the next "id=" is looked for.
    while (ValueAfter(text, QStringLiteral("id="), ci, &from, &id) &&
           ValueAfter(text, QStringLiteral("name="), ci, &from, &name) &&
           ValueAfter(text, QStringLiteral("lat="), ci, &from, &lat) &&
           ValueAfter(text, QStringLiteral("lon="), ci, &from, &lon)) {
        name = name.trimmed();
        // Undoes the reply's escapes: "\/" becomes "/", then a doubled backslash becomes a single
        // one.
        name.replace(QStringLiteral("\\/"), QStringLiteral("/"));
        name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        if (namesOnly) {
            list += name + QStringLiteral(":::");
            continue;
        }
        // Coordinates are trimmed first because IncomingCoordinate cuts the last character, which
        // must be a digit and not a blank.
        list += name + QStringLiteral("***") + id.trimmed() + QStringLiteral("***") +
                IncomingCoordinate(lat.trimmed()) + QStringLiteral("***") +
                IncomingCoordinate(lon.trimmed()) + QStringLiteral(":::");
    }
    return list == u":::" ? QString() : list;
}

QString Place(const QString &reply)
{
    if (!reply.contains(kFavourites) || reply.contains(kNoFavourites))
        return {};
    const QString text = From(reply, kFavourites, Qt::CaseSensitive);
    // The latitude is looked for after the name's key, the longitude after
    // the latitude's key; the values end at the next "}".
    QString name, lat, lon;
    qsizetype from = 0;
    // This is the same first match that ValueAfter finds below, so nameAt is valid once that call
    // succeeds.
    const qsizetype nameAt = text.indexOf(QStringLiteral("{name="));
    if (!ValueAfter(text, QStringLiteral("{name="), Qt::CaseSensitive, &from, &name))
        return {};
    // Sets the cursor back from behind the "}" to just after the key; 6 is the length of "{name=",
    // as 5 is that of "{lat=" further down.
    from = nameAt + 6;
    const qsizetype latAt = text.indexOf(QStringLiteral("{lat="), from);
    if (!ValueAfter(text, QStringLiteral("{lat="), Qt::CaseSensitive, &from, &lat))
        return {};
    from = latAt + 5;
    if (!ValueAfter(text, QStringLiteral("{lon="), Qt::CaseSensitive, &from, &lon))
        return {};
    return name + u'|' + IncomingCoordinate(lat) + u'|' + IncomingCoordinate(lon) + u'|';
}

QString ActiveRoute(const QString &reply)
{
    if (reply.contains(kNoRoute, Qt::CaseInsensitive))
        return {};
    const qsizetype at = reply.indexOf(kRoute, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + kRoute.size();
    const qsizetype end = reply.indexOf(u']', start);
    if (end < 0)
        return {};
    // Gives the last point the same ending as the others. The content "52370000,4890000" in its
    // quotes gets a comma and a quote appended and loses its first quote, so the loop finds
    // kPointSeparator after every point, the last included.
    QString points = reply.mid(start, end - start) + QStringLiteral(",\"");
    points.remove(0, 1);
    QString route;
    qsizetype from = 0;
    for (;;) {
        const qsizetype sep = points.indexOf(kPointSeparator, from);
        if (sep < 0)
            break;
        const QString point = points.mid(from, sep - from);
        from = sep + kPointSeparator.size();
        const qsizetype comma = point.indexOf(u',');
        // A point without a comma is taken as a latitude with an empty longitude.
        const QString lat = comma < 0 ? point : point.left(comma);
        const QString lon = comma < 0 ? QString() : point.mid(comma + 1);
        route += IncomingCoordinate(lat) + u',' + IncomingCoordinate(lon) + u';';
    }
    return route;
}

QList<QPair<QString, QString>> RoutePoints(const QString &reply)
{
    const QString text = From(reply, kRoute, Qt::CaseSensitive);
    QList<QPair<QString, QString>> points;
    qsizetype from = 0;
    QString lat, lon;
    while (ValueAfter(text, QStringLiteral("lat="), Qt::CaseSensitive, &from, &lat) &&
           ValueAfter(text, QStringLiteral("lon="), Qt::CaseSensitive, &from, &lon)) {
        // Cutting the last digit turns millionths into 1/100000 degree without rounding:
        // "52370009" becomes "5237000".
        lat.chop(1);
        lon.chop(1);
        if (IsWholeNumber(lat) && IsWholeNumber(lon))
            points.append({lon, lat});
    }
    return points;
}

QString DownloadAddress(const QString &reply)
{
    const qsizetype at = reply.indexOf(kAddress, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + kAddress.size();
    // The value runs to the next "}"; without one the address counts as missing, not as the rest
    // of the reply.
    const qsizetype end = reply.indexOf(u'}', start);
    QString address = (end < 0 ? QString() : reply.mid(start, end - start)).trimmed();
    // The companion may print the address as a quoted text.
    if (address.size() >= 2 && address.startsWith(u'"') && address.endsWith(u'"'))
        address = address.mid(1, address.size() - 2).trimmed();
    if (address.isEmpty() || address == u"null")
        return {};
    // Strict mode rejects a malformed address where the default mode would try to repair it. The
    // text itself is returned, not a form rebuilt by QUrl.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !IsAcceptableConfiguredAddress(url))
        return {};
    return address;
}

QString RouteLimitError(const QString &reply)
{
    if (!reply.contains(QLatin1String("maximum number"), Qt::CaseInsensitive) ||
        !reply.contains(QLatin1String("exceeded"), Qt::CaseInsensitive))
        return {};
    // The message starts at the first quote after "false", quote included, and ends before the
    // next "}" or with the reply.
    const qsizetype f = reply.indexOf(QLatin1String("false"));
    if (f < 0)
        return {};
    const qsizetype quote = reply.indexOf(u'"', f);
    if (quote < 0)
        return {};
    const qsizetype end = reply.indexOf(u'}', quote);
    return (end < 0 ? reply.mid(quote) : reply.mid(quote, end - quote)).trimmed();
}

QString IdentifierOf(const QString &itemList, const QString &name)
{
    // The separators on both sides make the whole name match: "Fuel" does not find "My Fuel". Of
    // two items with one name the first is taken.
    const QString key = QStringLiteral(":::") + name + QStringLiteral("***");
    const qsizetype at = itemList.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = itemList.indexOf(QStringLiteral(":::"), start);
    return end < 0 ? itemList.mid(start) : itemList.mid(start, end - start);
}

QString FavouriteIdentifierOf(const QString &favouritesList, const QString &name)
{
    const QString key = QStringLiteral(":::") + name + QStringLiteral("***");
    const qsizetype at = favouritesList.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    // The identifier ends at "***" because the coordinates follow it, so this needs the full
    // favourites list; one made with namesOnly holds no "***" and gives nothing.
    const qsizetype end = favouritesList.indexOf(QStringLiteral("***"), start);
    return end < 0 ? QString() : favouritesList.mid(start, end - start);
}

QString IncomingCoordinate(const QString &millionths)
{
    // An empty text stays empty, since left() with a negative count returns the whole string.
    return TomTom2Google(millionths.left(millionths.size() - 1));
}

QString OutgoingCoordinate(const QString &degrees)
{
    // The integer form counts 1/100000 degree, so one more zero gives millionths: 5237000 becomes
    // "52370000".
    return Google2TomTom(degrees) + u'0';
}

} // namespace CompanionReply
