/*
 * Turns the text of two small data files into lists of lines and picks entries from them. Both
 * readers go through ListText and then a line filter, so a file that cannot be read comes back as
 * an empty list with found left false. The map functions work on whole "|"-separated lines:
 * MapsOfProvider takes the names out, ChosenMap picks an index among those names, and MapInfoOf
 * leads from a name back to its line.
 */
#include "MapAndDeviceLists.h"

#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMapFields = 4;

// The text of a small list file; nullopt when it is missing, unreadable or
// too large.
std::optional<QString> ListText(const QString &path)
{
    const QFileInfo info(path);
    // A directory fails isFile, and the size is tested before anything is loaded. A file of
    // exactly the limit is still read.
    if (!info.isFile() || info.size() > kListFileLimit)
        return std::nullopt;
    try {
        return OpenFileAsText(path);
    } catch (const FileError &) {
        return std::nullopt;
    }
}

} // namespace

QStringList MapLinesOf(const QString &text)
{
    QStringList lines;
    for (const QString &line : SplitLines(text)) {
        const QStringList fields = line.split(u'|');
        // Empty fields count, so "A|t|18|" passes with four fields while "A|t|18" has three and is
        // dropped.
        if (fields.size() >= kMapFields && !fields.first().trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

MapListFile ReadMapList(const QString &path)
{
    const std::optional<QString> text = ListText(path);
    if (!text)
        return {};
    return {MapLinesOf(*text), true};
}

bool IsGoogleMap(const QString &name)
{
    return name.startsWith(QLatin1String("google"), Qt::CaseInsensitive);
}

bool IsOsmGoogleMap(const QString &name)
{
    return name.startsWith(QLatin1String("OSM Google Map"));
}

QStringList MapsOfProvider(const QStringList &lines, bool google)
{
    QStringList maps;
    for (const QString &line : lines) {
        const QString name = line.section(u'|', 0, 0);
        if (!name.isEmpty() && IsGoogleMap(name) == google)
            maps.append(name);
    }
    return maps;
}

int ChosenMap(const QStringList &maps, const QString &stored, bool google)
{
    if (maps.isEmpty())
        return -1;
    const int equal = int(maps.indexOf(stored));
    if (equal >= 0)
        return equal;
    // A name such as "OSM Google Map" does not start with "google" and so can be in this list; it
    // is passed over as the default while another map exists.
    if (!google) {
        for (int i = 0; i < maps.size(); ++i)
            if (!maps[i].contains(QLatin1String("google"), Qt::CaseInsensitive))
                return i;
    }
    return 0;
}

QString MapInfoOf(const QStringList &lines, const QString &name)
{
    QString info;
    // The loop runs on after a match so that a later duplicate wins. The added "|" keeps "Map"
    // from matching the line of "Map 2".
    for (const QString &line : lines)
        if (line.startsWith(name + u'|'))
            info = line;
    return info;
}

OsmGoogleOptions ReadOsmGoogleOptions(const QString &stored)
{
    OsmGoogleOptions options;
    const QChar first = stored.isEmpty() ? QChar(u'm') : stored.at(0);
    // "y,traffic" gives type y with traffic on and bike off. An empty text gives m with both
    // layers off, because the two flags below overwrite the defaults of the struct.
    options.type = QStringLiteral("myps").contains(first) ? first : QChar(u'm');
    options.traffic = stored.contains(QLatin1String("traffic"));
    options.bike = stored.contains(QLatin1String("bike"));
    return options;
}

QString OsmGoogleOptionsText(const OsmGoogleOptions &options)
{
    QString text(options.type);
    if (options.traffic)
        text += QStringLiteral(",traffic");
    if (options.bike)
        text += QStringLiteral(",bike");
    return text;
}

QStringList DeviceLinesOf(const QString &text)
{
    QStringList devices;
    for (const QString &line : SplitLines(text))
        if (!line.trimmed().isEmpty())
            devices.append(line.trimmed());
    return devices;
}

DeviceListFile ReadGarminDeviceList(const QString &path)
{
    const std::optional<QString> text = ListText(path);
    if (!text)
        return {};
    return {DeviceLinesOf(*text), true};
}

std::optional<GarminLimits> BuiltInGarminLimits(int position)
{
    switch (position) {
    case 1:
    case 3:
    case 4:
        return GarminLimits{29, 125, 1000};
    case 2:
        return GarminLimits{0, 0, 200};
    case 5:
        return GarminLimits{50, 125, 1000};
    default:
        return std::nullopt;
    }
}

int GarminListPosition(int stored, int count)
{
    if (count <= 0)
        return -1;
    // With five entries 4 is kept, while 5 and -1 both give 0.
    return stored < 0 || stored >= count ? 0 : stored;
}
