/*
 * Reads and changes the files and settings of a TomTom reached over the network, with requests
 * that go through Navigator(). POI operations work on one folder: a PROPFIND listing supplies the
 * names, and downloads and deletions first check the wanted name against a fresh listing. The last
 * full listing is kept in two globals, so NAV3_FileExists with useList is meaningful only after
 * NAV3_FindAllPOIFiles. The settings functions each fetch the page anew and cut values out of its
 * text by searching for quotes, without a parser. The display name may also need a device-type
 * directory fetched from another server.
 */
#include "NetworkNavigator.h"

#include "PortableBackend.h"

#include "Ansi.h"
#include "NavigatorBackend.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "Utf8.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

// Rewritten together with g_lastListing by NAV3_FindAllPOIFiles. Both are emptied before the
// request, so a failed listing leaves no names from an earlier one.
QStringList FilesFound;

namespace {

const QString PoisPath = QStringLiteral("/personal/pois");
const QString SettingsPath = QStringLiteral("/mpnd/settings");
const QString DefaultName = QStringLiteral("TomTom Nav");
const char *const DefaultDirectories[] = {"https://devicetypes.vexa-route.example",
                                          "https://devicetypes-test.vexa-route.example"};

// Every name of the last listing (FilesFound holds only the ".ov2" ones).
QStringList g_lastListing;

QString PoiPath(const QString &name)
{
    return PoisPath + u'/' + name;
}

// Lower case one character at a time, so that positions found in the copy
// hold in the original.
QString LowerSameLength(const QString &text)
{
    QString lower = text;
    // QString::toLower could lengthen the text, as one capital may become two code units (U+0130
    // does). That would shift every position after it.
    for (QChar &c : lower)
        c = c.toLower();
    return lower;
}

QString DecodeText(const QByteArray &bytes)
{
    QString text;
    // Strict decoding comes first because ANSI text with accents is seldom valid UTF-8, while the
    // ANSI reading would accept UTF-8 bytes and garble them.
    return DecodeUtf8Strictly(bytes, &text) ? text : AnsiToString(bytes);
}

// The settings page, or nothing when it cannot be read.
std::optional<QString> SettingsPage()
{
    const NavigatorReply reply = Navigator().Get(SettingsPath, NavigatorPageLimit);
    if (!reply.success())
        return std::nullopt;
    return DecodeText(reply.body);
}

// The value of a key: the key is sought in quotes in the lower-cased text,
// its value is the text between the next two double quotes after it.
std::optional<QString> KeyValue(const QString &text, const QString &key)
{
    // The key must be given in lower case, since only the page text is lowered. In
    // "device_serial":"AB12" the search for the opening quote starts after the key's own closing
    // quote, so the result is AB12 in its original case. An empty pair of quotes gives an empty
    // text, not nullopt; callers test for both.
    const QString lower = LowerSameLength(text);
    const QString quoted = u'"' + key + u'"';
    const qsizetype at = lower.indexOf(quoted);
    if (at < 0)
        return std::nullopt;
    const qsizetype open = text.indexOf(u'"', at + quoted.size());
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
    if (close < 0)
        return std::nullopt;
    return text.mid(open + 1, close - open - 1);
}

bool BeginsWithK(const QString &serial)
{
    return serial.startsWith(u'k', Qt::CaseInsensitive);
}

// The image type: after the key image_type, after the next "value=" that is
// followed by a double quote and "[", the text between the next two single
// quotes.
std::optional<QString> ImageType(const QString &text)
{
    const QString lower = LowerSameLength(text);
    const qsizetype key = lower.indexOf(QLatin1String("\"image_type\""));
    if (key < 0)
        return std::nullopt;
    // For value="['abc','def']" the result is abc: only the first entry of the bracketed list is
    // taken.
    const qsizetype value = lower.indexOf(QLatin1String("value=\"["), key);
    const qsizetype open = value < 0 ? -1 : text.indexOf(u'\'', value);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'\'', open + 1);
    if (close < 0)
        return std::nullopt;
    return text.mid(open + 1, close - open - 1);
}

// The product short name: after the key nav_productshortname, after the next
// "value=" and a double quote, the text up to the next double quote.
QString ProductShortName(const QString &text)
{
    const QString lower = LowerSameLength(text);
    const qsizetype key = lower.indexOf(QLatin1String("\"nav_productshortname\""));
    const qsizetype value = key < 0 ? -1 : lower.indexOf(QLatin1String("value=\""), key);
    if (value < 0)
        return {};
    // The 7 is the length of value=" including its quote, so start is the first character of the
    // name.
    const qsizetype start = value + 7;
    const qsizetype end = text.indexOf(u'"', start);
    return end < 0 ? QString() : text.mid(start, end - start);
}

// The display name of a device type in the directory, searched in a
// lower-cased copy and cut from the original; empty when not found.
QString DirectoryName(const QString &directory, const QString &shortName, const QString &imageType,
                      const QString &region)
{
    const QString lower = LowerSameLength(directory);
    qsizetype at = -1;
    // The short name is tried first, and the image type only when no element carries it. An empty
    // short name looks for an empty id, so it normally falls through to the image type.
    for (const QString &id : {shortName, imageType}) {
        at = lower.indexOf(QStringLiteral("device-type id=\"") + LowerSameLength(id) + u'"');
        if (at >= 0)
            break;
    }
    if (at < 0)
        return {};
    // The end of this device type's names bounds the search. Without it, a region missing here
    // could be matched in the next device type.
    const qsizetype end = directory.indexOf(QLatin1String("</ns2:names>"), at);
    if (end < 0)
        return {};
    const QString names = lower.mid(at, end - at);
    // The exact region wins; the entry for region "default" is the fallback.
    qsizetype name = names.indexOf(QStringLiteral("name region=\"") + LowerSameLength(region) + u'"');
    if (name < 0)
        name = names.indexOf(QLatin1String("name region=\"default\""));
    const qsizetype open = name < 0 ? -1 : names.indexOf(u'>', name);
    const qsizetype close = open < 0 ? -1 : names.indexOf(u'<', open + 1);
    if (close < 0)
        return {};
    // The positions open and close count from at, because names was cut out there. With at 500,
    // open 40 and close 52, the 11 characters from 541 are taken from the original text, which
    // keeps its capitals.
    return directory.mid(at + open + 1, close - open - 1);
}

// The PROPFIND listing of the POI folder; nothing when it did not answer.
std::optional<QStringList> ListPois()
{
    const NavigatorReply reply = Navigator().Propfind(PoisPath);
    if (!reply.success())
        return std::nullopt;
    return ListedNames(DecodeText(reply.body).trimmed());
}

bool DeleteOne(const QString &name)
{
    // A success status alone is not enough: the body must also contain 200.
    const NavigatorReply reply = Navigator().Delete(PoiPath(name));
    return reply.success() && reply.body.trimmed().contains("200");
}

} // namespace

QString ANSIOmzetten(const QString &name)
{
    QString converted;
    converted.reserve(name.size() * 2);
    for (const QChar c : name) {
        const int byte = CharToAnsi(c);
        // For example "é" is byte 233, and 233 - 64 = 169, giving U+00C3 U+00A9, the two UTF-8
        // bytes of "é". Characters below 192 pass unchanged.
        if (byte >= 192) {
            converted += QChar(0x00C3);
            converted += QChar(char16_t(byte - 64));
        } else {
            converted += c;
        }
    }
    return converted;
}

bool IsSafeDeviceFileName(const QString &name)
{
    // The local-name rule of every device layer, and no "\" either: the
    // navigator's own paths use it.
    return IsSafeLocalName(name) && !name.contains(u'\\');
}

QStringList ListedNames(const QString &reply)
{
    // An href element with or without a namespace prefix.
    static const QRegularExpression href(
        QStringLiteral("<(?:[\\w.-]+:)?href(?:\\s[^>]*)?>([^<]*)</(?:[\\w.-]+:)?href\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = href.globalMatch(reply); it.hasNext();) {
        QString target = it.next().captured(1).trimmed();
        if (target.endsWith(u'/')) // a folder
            continue;
        // The path is split before percent-decoding, so an encoded slash stays inside the segment
        // and the name check then rejects it. Without any slash, lastIndexOf gives -1 and the
        // whole target is the segment. "/personal/pois/My%20Shop.ov2" yields "My Shop.ov2".
        const qsizetype slash = target.lastIndexOf(u'/');
        const QString segment = target.mid(slash + 1);
        QString name;
        // A segment whose decoded bytes are not UTF-8 is kept in its percent-encoded form instead
        // of being dropped.
        if (!DecodeUtf8Strictly(QByteArray::fromPercentEncoding(segment.toUtf8()), &name))
            name = segment;
        if (IsSafeDeviceFileName(name))
            names.append(name);
    }
    return names;
}

bool NAV3_IsConnected()
{
    const NavigatorReply reply = Navigator().Get(PoisPath, NavigatorPageLimit);
    return reply.ok && reply.status == 200;
}

bool NAV3_FolderAnswers(const QString &path, const QString &address,
                        const std::function<bool(const QString &)> &probe)
{
    // A folder back end has no address to probe, so path is used here and address only over HTTP.
    // An empty address answers no without calling probe.
    if (Navigator().IsFolder())
        return Navigator().Get(path, NavigatorPageLimit).status == 200;
    return !address.isEmpty() && probe(address);
}

bool NAV3_IsPresent(const QString &personalAddress, const std::function<bool(const QString &)> &probe)
{
    if (Navigator().IsFolder())
        return NAV3_IsConnected();
    // The stored flag is tested first, so no probe is sent until a TomTom has been recorded. The
    // path can stay empty because the HTTP branch does not use it.
    return GetMyProfileInt("Main", "Nav3Found", 0) == 1 &&
           NAV3_FolderAnswers(QString(), personalAddress, probe);
}

bool NAV3_FileExists(const QString &name, bool useList)
{
    // Before the first listing, or after a failed one, the kept list is empty and every name is
    // answered with no.
    if (useList)
        return g_lastListing.contains(name);
    const std::optional<QStringList> names = ListPois();
    return names && names->contains(name);
}

bool NAV3_CopyFileFrom(const QString &name, const QString &localPath)
{
    // The order matters: an unsuitable name is refused before any request, and a missing file
    // before the download starts.
    return IsSafeDeviceFileName(name) && NAV3_FileExists(name) &&
           Navigator().Download(PoiPath(name), localPath, PoiFileLimit);
}

bool NAV3_UploadFiles(const QString &path, const QStringList &fileFieldNames, const QStringList &filePaths)
{
    QList<UploadFile> files;
    // Only the file name is sent as the upload name, not the PC folder. A field list shorter than
    // the file list is filled up with "file".
    for (qsizetype i = 0; i < filePaths.size(); ++i)
        files.append({QFileInfo(filePaths[i]).fileName(), filePaths[i],
                      fileFieldNames.value(i, QStringLiteral("file"))});
    const NavigatorReply reply = Navigator().Upload(path, files);
    return reply.success() && (reply.body.contains("200") || reply.body.contains("201"));
}

bool NAV3_CopyFilesTo(const QStringList &paths, bool withCompanions)
{
    // Companions are appended to a copy, so the loop over paths is not disturbed by the growing
    // list. For "Shop.ov2" the stem is "Shop", and "Shop.bmp" and "Shop.ogg" are added if they
    // exist on the PC.
    QStringList files = paths;
    if (withCompanions)
        for (const QString &path : paths) {
            if (!path.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive))
                continue;
            const QString stem = path.chopped(4);
            for (const char *companion : {".bmp", ".ogg"})
                if (QFileInfo::exists(stem + QLatin1String(companion)))
                    files.append(stem + QLatin1String(companion));
        }
    // Lives until the function returns, so it spans the whole upload.
    ProcessMessagesPause pause;
    return NAV3_UploadFiles(PoisPath, QStringList(files.size(), QStringLiteral("file")), files);
}

bool NAV3_DeleteFile(const QString &name)
{
    // The existence check makes a listing request of its own, and so does the check for each
    // companion below.
    if (!IsSafeDeviceFileName(name) || !NAV3_FileExists(name))
        return false;
    if (!DeleteOne(name))
        return false;
    // The icon and the sound go only with their POI file.
    const QString stem = name.chopped(qMin<qsizetype>(4, name.size()));
    // The result tells only of the POI file: a companion that cannot be deleted does not turn it
    // into a failure. Companions are matched in exact case, so "Shop.BMP" is left in place.
    for (const char *companion : {".bmp", ".ogg"}) {
        const QString other = stem + QLatin1String(companion);
        if (NAV3_FileExists(other))
            DeleteOne(other);
    }
    return true;
}

QStringList NAV3_FindAllPOIFiles()
{
    FilesFound.clear();
    g_lastListing.clear();
    const std::optional<QStringList> names = ListPois();
    if (!names)
        return {};
    g_lastListing = *names;
    for (const QString &name : *names)
        if (name.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive))
            FilesFound.append(name);
    return FilesFound;
}

int NAV3_GetDeviceNavcore()
{
    const std::optional<QString> page = SettingsPage();
    const std::optional<QString> value =
        page ? KeyValue(*page, QStringLiteral("version_navcore")) : std::nullopt;
    if (!value || value->trimmed().isEmpty())
        return 0;
    // "18.150.1" gives 18. Text that is not a number gives 0 as well, because toInt returns 0 on
    // failure.
    return value->section(u'.', 0, 0).trimmed().toInt();
}

QString NAV3_GetDeviceSerial()
{
    const std::optional<QString> page = SettingsPage();
    const std::optional<QString> value =
        page ? KeyValue(*page, QStringLiteral("device_serial")) : std::nullopt;
    // Blanks only decide whether the serial counts as empty; a serial that is returned keeps any
    // blanks around it.
    return value && !value->trimmed().isEmpty() ? *value : QString();
}

// Finds the name in stages: the page's device_name, then the directory entry, which replaces it
// when found. A stored serial beginning with K ends the search early, without the directory.
// Whatever fails on the way, the best name known so far is returned.
QString NAV3_GetDeviceName(const QString &storedSerial, const QString &region)
{
    const std::optional<QString> page = SettingsPage();
    const std::optional<QString> deviceName =
        page ? KeyValue(*page, QStringLiteral("device_name")) : std::nullopt;
    if (!deviceName)
        return DefaultName;
    QString result = DefaultName;
    if (!deviceName->trimmed().isEmpty()) {
        result = *deviceName;
        if (BeginsWithK(storedSerial))
            return result;
    } else if (BeginsWithK(storedSerial)) {
        return QStringLiteral("TomTom Rider 40/400/500/550");
    }

    // The page is certainly present here, since deviceName could only be read from it.
    const std::optional<QString> imageType = ImageType(*page);
    if (!imageType)
        return result;
    const QString shortName = ProductShortName(*page);
    const QString wantedRegion = region.isEmpty() ? SystemRegion() : region;
    // The second address is asked only when the first fails or does not know the device. The first
    // name found wins.
    for (int which : {1, 2}) {
        const NavigatorReply reply = FetchBounded(DeviceTypeDirectoryAddress(which), DirectoryLimit);
        if (!reply.success())
            continue;
        const QString name = DirectoryName(DecodeText(reply.body), shortName, *imageType, wantedRegion);
        if (name.isEmpty())
            continue;
        // A directory name without the brand gets it in front, so "Rider" becomes "TomTom Rider".
        return name.contains(QLatin1String("tomtom"), Qt::CaseInsensitive) ? name
                                                                           : QStringLiteral("TomTom ") + name;
    }
    return result;
}

QString SystemRegion()
{
    // Qt writes the locale as "en_GB", while the directory search needs "en-GB".
    return QLocale::system().name().replace(u'_', u'-');
}

QString DeviceTypeDirectoryAddress(int which)
{
    const QString key = QStringLiteral("DeviceTypeDirectory%1").arg(which);
    // Any number other than 2 takes the first default host, but the settings key still carries the
    // number given.
    QString host =
        GetMyProfileString("Options", key, QLatin1String(DefaultDirectories[which == 2 ? 1 : 0])).trimmed();
    // Trailing slashes are removed so that the joined address does not get a double slash before
    // "csl".
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QStringLiteral("/csl/devicetypes");
}
