/*
 * Builds the addresses, file names and page data for the library's browser pages and its preview.
 * For the preview, PreviewKilometres measures the point lines, PreviewMaximum turns that length
 * into a point limit, ThinPreviewPoints applies the limit in place and PreviewPageData writes out
 * what is left. For a description, GetThisCountry gives the page's name and ExtractDescription
 * cuts the text out of the page. The functions that return text mostly use an empty result for a
 * refusal or for nothing found.
 */
#include "LibraryPages.h"

#include "LibraryFiles.h"

#include "PointLine.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Extra.h"
#include "FileFormats.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

// --- Routes page ------------------------------------------------------------

QString RoutesPageAddress(const QString &base, const QString &language, const QString &routeName)
{
    const QString page = language == u"de"                     ? QStringLiteral("vexa_de.php")
                         : language == u"nl" || language == u"fy" ? QStringLiteral("vexa_nl.php")
                                                                : QStringLiteral("vexa_en.php");
    QString address = base + QStringLiteral("routes/") + page;
    // The encoding keeps spaces and a "#" in the route name from breaking the address.
    if (!routeName.isEmpty())
        address += u'#' + QString::fromLatin1(QUrl::toPercentEncoding(routeName));
    return address;
}

// --- Downloads --------------------------------------------------------------

QString TakenOverDownload(const QString &address, const QString &suggestedName)
{
    QString taken = address;
    const qsizetype getFile = address.toLower().indexOf(QLatin1String("/get_file.php?"));
    // The "/" itself is kept: "x/get_file.php?id=7" with the name "Tour.itn" becomes "x/Tour.itn".
    // The encoding also covers any "/" in the suggested name, so the name stays the last part of
    // the address.
    if (getFile >= 0)
        taken = address.left(getFile + 1) + QString::fromLatin1(QUrl::toPercentEncoding(suggestedName));
    // Tested on the final address, so for a "get_file.php" download the suggested name decides. An
    // address with a query after its file name fails here, as its last four characters are not the
    // ending.
    if (!IsRouteOrPoiFileEnding(taken.right(4).toLower()))
        return {};
    return taken;
}

QString DownloadFileName(const QString &address)
{
    // The cut comes before the decoding, so an encoded "/" does not shorten the name; if one is
    // still there after MakeValidFileName, LibrarySafeFileName refuses the name.
    const QString last = address.mid(address.lastIndexOf(u'/') + 1);
    return LibrarySafeFileName(MakeValidFileName(QUrl::fromPercentEncoding(last.toUtf8())));
}

QPoint PlaceDownloadPanel(QPoint pointer, QSize panel, QSize area)
{
    QPoint at = pointer;
    if (at.y() + panel.height() > area.height())
        at.setY(area.height() - panel.height());
    if (at.x() + panel.width() > area.width())
        at.setX(area.width() - panel.width());
    // Comes last because a panel larger than the area got a negative position above; its top left
    // corner then stays visible. Otherwise a 30 by 20 panel at (90, 95) in a 100 by 100 area goes
    // to (70, 80).
    return QPoint(std::max(0, at.x()), std::max(0, at.y()));
}

// --- Preview map ------------------------------------------------------------

int PreviewMaximum(qint64 km, int n)
{
    // ThinPreviewPoints takes 0 as "leave the lines alone". 250 km with 4000 points gives 250, and
    // 3000 km with 5000 points gives 1000.
    if (km >= n || km <= 10)
        return 0;
    return int(std::min<qint64>(km, 1000));
}

bool ThinPreviewPoints(QStringList &lines, int maximum)
{
    if (maximum < 1 || lines.size() <= maximum)
        return false;
    const QString last = lines.constLast();
    bool stoppedEarly = false;
    // One pass, then more while too many points remain.
    do {
        const int n = int(lines.size());
        // The step is rounded up: 10 points with a maximum of 4 give 3, so the points 0, 3, 6 and
        // 9 are the ones to keep.
        int step = n / maximum;
        if (step * maximum < n)
            ++step;
        QList<bool> marked(n, false);
        int markedCount = 0;
        for (int i = 1, r = 1; i < n; ++i) {
            if (i / step == r) {
                ++r;
                continue;
            }
            marked[i] = true;
            // Marking ends once only maximum + 1 points are unmarked; the points after that stay.
            // With 10 points and a maximum of 4 this happens at point 7, which leaves 8 and 9
            // unmarked.
            if (n - ++markedCount == maximum + 1) {
                stoppedEarly = true;
                break;
            }
        }
        // The last point is taken out of every pass, as it is appended once after the loop.
        marked[n - 1] = true;
        QStringList kept;
        kept.reserve(n - markedCount);
        for (int i = 0; i < n; ++i)
            if (!marked.at(i))
                kept.append(lines.at(i));
        lines.swap(kept);
    } while (lines.size() > maximum + 1);
    lines.append(last);
    // Makes room for the last point by dropping the one before it: 0, 3, 6, 8, 9 becomes 0, 3, 6,
    // 9 for a maximum of 4.
    if (lines.size() == maximum + 1)
        lines.removeAt(lines.size() - 2);
    return stoppedEarly;
}

namespace {

// The whole number of a point line's field: an optional "-" and digits up to
// the next "|"; false for anything else. *at moves past the "|".
bool ReadField(const QChar *text, qsizetype size, qsizetype *at, qint64 *value)
{
    qsizetype i = *at;
    const bool negative = i < size && text[i] == u'-';
    if (negative)
        ++i;
    const qsizetype digits = i;
    qint64 number = 0;
    for (; i < size && text[i] != u'|'; ++i) {
        const char16_t c = text[i].unicode();
        // At most 16 digits pass, which keeps number well inside 64 bits.
        if (c < u'0' || c > u'9' || i - digits > 15)
            return false;
        number = number * 10 + (c - u'0');
    }
    // Refuses a field without digits, such as a lone "-", and one that no "|" closes. *at and
    // *value are then left unchanged.
    if (i == digits || i >= size)
        return false;
    *value = negative ? -number : number;
    *at = i + 1;
    return true;
}

} // namespace

qint64 PreviewKilometres(const QStringList &lines)
{
    // The distance counts each coordinate to four decimals (the integer form
    // divided by ten, cut toward zero) and rounds each leg to whole metres.
    qint64 metres = 0;
    TLocationReading previous;
    bool havePrevious = false;
    for (const QString &line : lines) {
        qsizetype at = 0;
        qint64 lng = 0, lat = 0;
        // Longitude comes before latitude in a point line, and a third "|" must close the field
        // after them. A skipped line leaves previous as it was, so the next leg starts at the last
        // readable point.
        if (!ReadField(line.constData(), line.size(), &at, &lng) ||
            !ReadField(line.constData(), line.size(), &at, &lat) || line.indexOf(u'|', at) < 0)
            continue; // a point without a readable position adds no distance
        // The cosine once a point, as a reading of its texts has it.
        const TLocationReading here{lat / 10, lng / 10, std::cos(double(lat / 10) * M_PI / 1800000)};
        if (havePrevious)
            metres += GetDistanceBetween(previous, here);
        previous = here;
        havePrevious = true;
    }
    return metres / 1000;
}

QString PreviewPageData(const QStringList &lines)
{
    QString data = QStringLiteral("_____\r\n");
    data.reserve(lines.size() * 48 + 16);
    for (const QString &line : lines) {
        // Has to run before the next statement, which reads the my...FromWP values this call
        // leaves behind.
        const int type = GetWPTypeFromWP(line);
        data += TomTom2Google(myLatFromWP) + u'|' + TomTom2Google(myLonFromWP) + u'|' + myNameFromWP + u'|' +
                QString::number(type) + QStringLiteral("|\r\n");
    }
    return data + QStringLiteral("_____");
}

// --- Country and description ------------------------------------------------

QString CountryFromPlace(const QString &place, const QString &unknown)
{
    QString text = place.trimmed();
    if (text.isEmpty() || text == u"fout")
        return unknown;
    // Each turn drops the text up to the first comma: "Town, Region, Country" ends as "Country".
    while (text.contains(u','))
        text = text.mid(text.indexOf(u',') + 1).trimmed();
    return text;
}

QString GetThisCountry(const QString &country)
{
    const QString name = country.toLower();
    if (name == u"czech republic")
        return QStringLiteral("czech");
    if (name == u"great britain")
        return QStringLiteral("britain");
    if (name == u"united states")
        return QStringLiteral("usa");
    return name;
}

QString ExtractDescription(const QString &page, const QString &routeName)
{
    const QString lower = page.toLower();
    const QString name = routeName.toLower();
    // An empty name would be found at position 0 and give the description of some other route.
    if (name.isEmpty())
        return {};
    qsizetype at = lower.indexOf(name);
    if (at < 0)
        at = lower.indexOf(QString(name).replace(u' ', QLatin1String("%20")));
    if (at < 0)
        return {};
    // The searches use lower-case copies while the cuts are made in the page's own text, so the
    // description keeps its capitals. "Tour Region:", a line break and "Nice ride</td>" give "Nice
    // ride" for the route "Tour".
    QString text = page.mid(at + 1);
    const qsizetype region = text.toLower().indexOf(QLatin1String("region:"));
    if (region < 0)
        return {};
    text = text.mid(region);
    // The line after the marker's (CR LF or LF alike).
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (lineEnd < 0)
        return {};
    text = text.mid(lineEnd + 1);
    const qsizetype cell = text.toLower().indexOf(QLatin1String("</td"));
    if (cell < 0)
        return {};
    return text.left(cell).trimmed();
}

QString DescriptionHtml(const QString &description)
{
    return QStringLiteral("<html><head></head><body>"
                          "<font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"2\">") +
           description + QStringLiteral("</font></body></html>");
}
