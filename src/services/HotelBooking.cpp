/*
 * Guesses a hotel's page on a booking site from its name, and builds the addresses of the fallback
 * search and of the web map's directions. FindHotelPage folds the name, derives page names from it
 * in a fixed order and asks the caller's probe about them until one exists. An empty result sends
 * the caller to HotelSearchQuery and HotelSearchAddress instead. The probe supplies the answers
 * and the stop signal; the functions here only build text and keep nothing between calls.
 */
#include "HotelBooking.h"

#include "Coordinates.h"
#include "TListView.h"

#include <QSet>
#include <QUrl>

namespace {

QString SpacesToHyphens(QString text)
{
    text = text.trimmed();
    // Taking a word out of the middle of a name leaves two blanks, which become one here: "grand
    // hotel paris" without "hotel" gives "grand-paris", not "grand--paris".
    text.replace(QLatin1String("  "), QLatin1String(" "));
    text.replace(u' ', u'-');
    return text;
}

// Walks the name from its last character to its first, removing every "-"
// it meets (the removals add up), and tests each shortened name.
QString HyphenWalk(const QString &pageName, const std::function<bool(const QString &)> &test)
{
    QString name = pageName;
    // Counting down keeps i valid after a removal, since only characters already passed move.
    // "a-b-c" is tried as "a-bc" and then as "abc"; "ab-c" is not tried.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name.at(i) != u'-')
            continue;
        name.remove(i, 1);
        if (test(name))
            return name;
    }
    return {};
}

QString TextAfterComma(const QString &text)
{
    const qsizetype comma = text.indexOf(u',');
    return comma < 0 ? QString() : text.mid(comma + 1).trimmed();
}

} // namespace

QString FoldHotelName(const QString &name)
{
    static const struct
    {
        const char16_t *letters;
        QChar to;
    } folds[] = {{u"äáàâã", u'a'}, {u"ëéèê", u'e'}, {u"ïíìî", u'i'}, {u"öóòôõ", u'o'}, {u"üúùû", u'u'}};
    QString out;
    // Lower case comes first because the table lists small letters only: "L'Été" becomes
    // "l-39-ete".
    for (const QChar c : name.toLower()) {
        if (c == u'\'') {
            out += QLatin1String("-39-");
            continue;
        }
        QChar folded = c;
        for (const auto &fold : folds)
            if (QStringView(fold.letters).contains(c))
                folded = fold.to;
        out += folded;
    }
    return out;
}

QString HotelPageSegment(const QString &pageName)
{
    // Unreserved characters but "-" are encoded as well, so "." and ".."
    // stay part of the name.
    return QString::fromLatin1(QUrl::toPercentEncoding(pageName, QByteArray(), "._~")) + QStringLiteral(".html");
}

QString FindHotelPage(const QString &base, const QString &name, const HotelPageProbe &probe)
{
    if (name.trimmed().isEmpty())
        return {};
    // An answer does not change while the search runs: each address is asked
    // once.
    QSet<QString> asked;
    // Once set, each later test fails without asking, so the search runs through its remaining
    // names and ends with an empty result.
    bool stopped = false;
    const auto address = [&base](const QString &pageName) { return base + HotelPageSegment(pageName); };
    const auto test = [&](const QString &pageName) {
        if (stopped || (probe.stop && probe.stop())) {
            stopped = true;
            return false;
        }
        const QString a = address(pageName);
        // A repeated address can count as a miss, because a hit would have ended the search
        // already.
        if (asked.contains(a))
            return false;
        asked.insert(a);
        return probe.pageExists(a);
    };

    const QString full = FoldHotelName(name);
    // The part before the first comma. "Hotel De Zon, Utrecht" gives "hotel de zon", which is
    // tried as "hotel-de-zon", then without its common word as "de-zon", then by the walk as
    // "dezon".
    const QString shortName = full.left(full.indexOf(u',') < 0 ? full.size() : full.indexOf(u','));

    // The short name as it stands.
    QString pageName = shortName;
    pageName.replace(u' ', u'-');
    if (test(pageName))
        return address(pageName);

    // Without the words "hotel", "cafe" and "restaurant".
    QString bare = shortName;
    // Folding has already turned "é" into "e", so "Café" is dropped here as well.
    for (const char *word : {"hotel", "cafe", "restaurant"})
        bare.remove(QLatin1String(word));
    pageName = SpacesToHyphens(bare);
    if (pageName.contains(QLatin1String("-39-"))) {
        // "l'europe" has become "l-39-europe" by now and is tried as "l-europe" first.
        QString hyphen = pageName;
        hyphen.replace(QLatin1String("-39-"), QLatin1String("-"));
        if (test(hyphen)) {
            // The site answering both forms says nothing about either.
            if (probe.pageExists(address(pageName)))
                return {};
            return address(hyphen);
        }
    }
    if (test(pageName))
        return address(pageName);
    if (const QString walked = HyphenWalk(pageName, test); !walked.isEmpty())
        return address(walked);

    // The full name, with the chains' own page names.
    for (const auto &[chain, prefix] : {std::pair{"tulip inn", "tulip-inn-"}, std::pair{"best western", "bw"}}) {
        // The chain rule needs a comma too: "tulip inn plaza, utrecht" gives "tulip-inn-utrecht"
        // and "best western plaza, utrecht" gives "bwutrecht". Names of neither chain are tried
        // whole, and the second round then meets only addresses that were asked before.
        QString chainName = full;
        if (full.contains(QLatin1String(chain)) && full.contains(u','))
            chainName = QLatin1String(prefix) + TextAfterComma(full);
        pageName = SpacesToHyphens(chainName);
        if (test(pageName))
            return address(pageName);
        if (const QString walked = HyphenWalk(pageName, test); !walked.isEmpty())
            return address(walked);
    }
    return {};
}

QString HotelSearchQuery(const QString &partnerId, const QString &position)
{
    QString lat, lng;
    if (!ReadQueryPosition(position, &lat, &lng))
        return {};
    return QStringLiteral("?aid=") + QString::fromLatin1(QUrl::toPercentEncoding(partnerId)) +
           QStringLiteral("&latitude=") + lat + QStringLiteral("&longitude=") + lng +
           QStringLiteral("&radius=10&order=distance");
}

QString HotelSearchAddress(const QString &hotelPagesBase, const QString &query)
{
    const QUrl base(hotelPagesBase);
    QUrl site;
    // Just the scheme, host and port of the base are taken over, so its folders drop out.
    site.setScheme(base.scheme().isEmpty() ? QStringLiteral("https") : base.scheme());
    site.setHost(base.host());
    // A base without a port reports -1, which setPort takes as "no port".
    site.setPort(base.port());
    return site.toString() + QStringLiteral("/searchresults.html") + query;
}

QString WebMapDirectionsAddress(const TListView &points, bool avoidHighways, const QString &language)
{
    QString address = QStringLiteral("https://www.google.com/maps/?ie=UTF8");
    if (avoidHighways)
        address += QStringLiteral("&dirflg=h");
    address += QStringLiteral("&t=h&hl=") + QString::fromLatin1(QUrl::toPercentEncoding(language));
    for (int i = 0; i < qMin(points.Count(), 10); ++i) {
        // A caption holds the longitude before the latitude, while the address wants the latitude
        // first. value() gives an empty text for a missing field instead of reading past the list.
        const QStringList fields = points.Items(i).Caption.split(u'|');
        const QString lon = TomTom2Google(fields.value(0));
        const QString lat = TomTom2Google(fields.value(1));
        address += (i == 0 ? QStringLiteral("&saddr=") : i == 1 ? QStringLiteral("&daddr=") : QStringLiteral("+to:")) +
                   lat + u',' + lon;
    }
    return address + QStringLiteral("&f=q&om=1");
}
