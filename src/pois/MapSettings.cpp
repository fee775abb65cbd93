/*
 * Reads, changes and writes the warning list inside a map's settings file, and finds the map
 * folders of a navigator. Split cuts the content into head, records and tail, AddNew collects new
 * records, Merge or RemoveCategory changes the record list, and Content joins the parts again for
 * WriteMapSettings. The program version decides which marker is looked for first, and the serial
 * number changes the distance code. The two working sets are static objects that live for the
 * whole program, so what one call leaves in them is there for the next.
 */
#include "MapSettings.h"

#include "FormVexaState.h"
#include "ServicesNavigator.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kMarkerFE10 = QByteArray::fromHex("08fe10");
const QByteArray kMarkerF410 = QByteArray::fromHex("08f410");
const QByteArray kMarker0811 = QByteArray::fromHex("080811");
const QByteArray kMarker1211 = QByteArray::fromHex("081211");

constexpr char kRecordStart = 0x02;

QByteArray LittleEndian(quint32 value, int bytes)
{
    // The lowest byte goes out first: 0x09C4 in two bytes becomes C4 09.
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

int VersionNumber(const QString &text)
{
    // Text that is no number, and a missing entry, give 0; WarningListMarkers then uses the order
    // for versions below 9000.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool ReadMapSettings(const QString &path, QByteArray *content)
{
    return platform::ReadSmallFile(path, kMapSettingsLimit, content) == platform::ReadResult::Read;
}

bool WriteMapSettings(const QString &path, const QByteArray &content)
{
    return platform::WriteFileAtomically(path, content, nullptr, platform::LinkAtTarget::Replace);
}

quint32 HashFunction(const QString &text)
{
    quint32 h = 0;
    for (const QChar c : text) {
        h = (h << 4) + c.unicode();
        // The top four bits are folded into bits 4 to 7 and then cleared, so the hash stays below
        // 2^28 after each character. Without this step early characters would be shifted out and
        // lost.
        const quint32 g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h ^= g;
        }
    }
    return h;
}

quint32 MakePoiTypeCode(const QString &category)
{
    QString name = category;
    // "A_B" and "A B" therefore share one code. A short name shows the raise below: "A" hashes to
    // 65 and becomes 20065.
    name.replace(u'_', u' ');
    quint32 code = HashFunction(name) & 0x7FFFFFFFu;
    if (code < 20000)
        code += 20000;
    return code;
}

QByteArray GetTeleAtlasID(const QString &category)
{
    return LittleEndian(MakePoiTypeCode(category), 4);
}

QByteArray MapSettingsDistance(qint64 metres, bool serialK4)
{
    // 250 m gives 2500, or 0x09C4, stored as 08 C4 09; with a K4 serial number it is 3500, or
    // 0x0DAC, stored as 08 AC 0D. A distance of 0 stays 0 on both.
    qint64 value = metres * 10;
    if (metres != 0 && serialK4)
        value += 1000;
    // The largest distance that fits is 6553 m, or 6453 m with the K4 addition. The call with 250
    // fits either way, so it goes no deeper.
    if (metres < 0 || value > 0xFFFF)
        return MapSettingsDistance(250, serialK4);
    return QByteArray(1, char(0x08)) + LittleEndian(quint32(value), 2);
}

QList<QByteArray> WarningListMarkers(int applicationVersion)
{
    if (applicationVersion >= 9500)
        return {kMarker1211, kMarker0811, kMarkerFE10, kMarkerF410};
    if (applicationVersion >= 9000)
        return {kMarker0811, kMarker1211, kMarkerFE10, kMarkerF410};
    return {kMarkerFE10, kMarkerF410, kMarker0811, kMarker1211};
}

int ApplicationVersionOf(ServicesNavigator &navigator, const FormVexaState &state, const QString &token)
{
    const QString key = QStringLiteral("ApplicationVersionVersionNumber");
    if (DeviceKindOf(token) == DeviceKind::Handheld) {
        const QString copy = PadDocCaption + QStringLiteral("tt_tmp.bif");
        QString value;
        if (navigator.PDA_RetrieveFile(state.MyStorageCardFolder + QStringLiteral("ttnavigator.bif"), copy))
            value = navigator.GetTomProfileString(QStringLiteral("TomTom NAVIGATOR"), key, QString(), copy);
        // The copy goes whether or not it was fetched; a failed fetch leaves value empty and the
        // version 0.
        QFile::remove(copy);
        return VersionNumber(value);
    }
    const QString drive = token.left(2);
    QString value = navigator.GetTomProfileString(QStringLiteral("TomTomGo"), key, QString(),
                                                  navigator.DriveLocalPath(drive + QStringLiteral("\\ttgo.bif")));
    if (value.isEmpty())
        value = navigator.GetTomProfileString(QStringLiteral("TomTom NAVIGATOR"), key, QString(),
                                              navigator.DriveLocalPath(drive + QStringLiteral("\\ttnavigator.bif")));
    return VersionNumber(value);
}

bool SerialNumberIsK4(ServicesNavigator &navigator, const QString &token)
{
    // The length is tested first because at(1) needs a second character.
    if (token.size() < 2 || token.at(1) != u':')
        return false;
    return navigator.GetTomTomMUID(token.left(2)).startsWith(QStringLiteral("K4"), Qt::CaseInsensitive);
}

qsizetype WarningRecordLength(const QByteArray &content, qsizetype start)
{
    // Past the end this gives -1, which matches none of the codes below, so a record cut short
    // needs no separate tests.
    const auto byteAt = [&](qsizetype at) { return at < content.size() ? quint8(content.at(at)) : -1; };
    // The key takes 6 bytes and the distance code 3. For a record written here the trace is 9,
    // then 10 after 1B, 11 after 1A, and 14 after the last three bytes.
    qsizetype at = start + 6 + 3;
    switch (byteAt(at)) {
    case 0x1B:
        at += 1;
        break;
    case 0x08:
    case 0x0B:
        at += 3;
        break;
    case 0x09:
    case 0x0C:
        at += 4;
        break;
    case 0x0A:
        at += 5;
        break;
    default:
        break;
    }
    at += byteAt(at) == 0x1A ? 1 : 5;
    at += 1 + 2;
    // The cut at the end keeps the length at least 1 for any start inside the content, so the loop
    // in Split always moves on.
    return qMin(at, content.size()) - start;
}

bool POIWarningList::Split(const QByteArray &content, const QList<QByteArray> &markers)
{
    // This drops the new records too, so AddNew has to come after Split.
    Clear();
    qsizetype found = -1;
    for (const QByteArray &marker : markers) {
        // The order of the markers decides, not their place in the file: a marker later in the
        // list is not used even if it occurs earlier in the content.
        found = content.indexOf(marker);
        if (found >= 0) {
            found += marker.size();
            break;
        }
    }
    if (found < 0)
        return false;
    head_ = content.left(found);
    qsizetype at = found;
    while (at < content.size() && content.at(at) == kRecordStart) {
        const qsizetype length = WarningRecordLength(content, at);
        records_.append(content.mid(at, length));
        at += length;
    }
    tail_ = content.mid(at);
    return true;
}

bool POIWarningList::Split(const QByteArray &content, ServicesNavigator &navigator, const FormVexaState &state,
                           const QString &token)
{
    return Split(content, WarningListMarkers(ApplicationVersionOf(navigator, state, token)));
}

void POIWarningList::Clear()
{
    head_.clear();
    tail_.clear();
    records_.clear();
    fresh_.clear();
}

void POIWarningList::Merge(const QByteArray &ending)
{
    QList<QByteArray> merged;
    QList<QByteArray> keys;
    for (const QByteArray &record : std::as_const(fresh_)) {
        merged.append(record + ending);
        keys.append(record.left(6));
    }
    for (const QByteArray &record : std::as_const(records_)) {
        // The key leaves out the distance, so a new record replaces an old one for the same
        // category at another distance. Two new records with one key would both stay, as only the
        // old ones are compared.
        if (!keys.contains(record.left(6)))
            merged.append(record);
    }
    records_ = merged;
    fresh_.clear();
}

bool POIWarningList::RemoveCategory(const QString &category, bool serialK4)
{
    // The whole record is compared, distance included, so a category stored with a distance
    // outside these five stays in the list. One call removes one record at most.
    for (const int metres : {250, 500, 100, 50, 10}) {
        const QByteArray record = NewSoundWarning(category, metres, serialK4) + kWarningRecordEnd;
        const qsizetype at = records_.indexOf(record);
        if (at >= 0) {
            records_.removeAt(at);
            return true;
        }
    }
    return false;
}

QByteArray POIWarningList::Content() const
{
    QByteArray out = head_;
    for (const QByteArray &record : records_)
        out += record;
    return out + tail_;
}

POIWarningList &RouteSoundWarnings()
{
    static POIWarningList list;
    return list;
}

POIWarningList &TouristInfoWarnings()
{
    static POIWarningList list;
    return list;
}

QByteArray NewSoundWarning(const QString &category, qint64 metres, bool serialK4)
{
    return QByteArray::fromHex("020a") + GetTeleAtlasID(category) + MapSettingsDistance(metres, serialK4);
}

bool GetMyPOIWarnings(const QByteArray &content, const QString &token, ServicesNavigator &navigator,
                      const FormVexaState &state)
{
    return RouteSoundWarnings().Split(content, navigator, state, token);
}

void ReplaceOrAddMyPOIWarnings()
{
    // Works on what GetMyPOIWarnings split and AddNew added; without a split before it, head and
    // tail are empty.
    RouteSoundWarnings().Merge(kWarningRecordEnd);
}

QStringList MapFoldersOnNavigator(ServicesNavigator &navigator, const FormVexaState &state,
                                  const QString &disk)
{
    QStringList maps;
    if (DeviceKindOf(disk) == DeviceKind::Handheld) {
        const QStringList names = navigator.PDA_ListFilesInDir(state.StorageCardPOI, QStringLiteral("[]"))
                                      .split(u';', Qt::SkipEmptyParts);
        // A name counts as a map only when its folder holds "cline.dat".
        for (const QString &name : names)
            if (navigator.PDA_FileExists(state.StorageCardPOI + name + QStringLiteral("\\cline.dat")))
                maps.append(name);
        return maps;
    }
    const QString root = navigator.DriveLocalPath(disk + u'\\');
    if (root.isEmpty())
        return maps;
    for (const QFileInfo &folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (folder.isSymLink())
            continue;
        // Names on the drive are matched without regard to case.
        if (!QDir(folder.filePath())
                 .entryList({QStringLiteral("cline.dat")}, QDir::Files | QDir::NoSymLinks)
                 .isEmpty())
            maps.append(folder.fileName());
    }
    return maps;
}
