#include "OverlayFiles.h"

#include "AppGlobals.h"
#include "ServerLists.h"
#include "Settings.h"
#include "TextFiles.h"
#include "TouristInfoFiles.h"

#include "SafeFile.h"
#include "Utf8.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <functional>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kLineEnd("\r\n");
const QLatin1String kTxtEnding(".txt");
const QLatin1String kTrackStart("+++++");
const QLatin1String kTrackEnd("+_+_+end");
const QLatin1String kPoiStart("*****");
const QLatin1String kPoiEnd("*_*_*end");
const QLatin1String kListFrame("*****");
const QLatin1String kSeparator("-----");

// Bounds of what a reader takes in: an itinerary of some million points, a
// POI overlay of some hundred thousand POIs, lists and tips far beyond any
// real one.
constexpr qint64 kMaxOverlayBytes = qint64(64) * 1024 * 1024;
constexpr qint64 kMaxListBytes = qint64(4) * 1024 * 1024;
constexpr qint64 kMaxTipBytes = qint64(1) * 1024 * 1024;

// The bytes of an ordinary file of at most maxBytes. Archives leave files in
// these folders, so a link is not followed.
std::optional<QByteArray> ReadOverlayBytes(const QString &path, qint64 maxBytes)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
        result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

QString OnOneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString OverlayPath(const QString &folder, const QString &name, QLatin1String ending)
{
    return IsUsableOverlayName(name) ? folder + name + ending : QString();
}

bool WriteOverlayText(const QString &path, const QString &text, int mode)
{
    if (path.isEmpty() || !platform::MakeFolder(QFileInfo(path).absolutePath(), platform::NewFile::Private))
        return false;
    return SaveFileInProperFormat(path, text, mode);
}

// Parses a decimal degree text into whole 1e-5 degrees; false for anything
// that is no finite number within the globe's range.
bool OverlayE5FromText(QStringView text, qint32 *e5)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !(value >= -360.0 && value <= 360.0))
        return false;
    *e5 = qint32(qRound64(value * 100000.0));
    return true;
}

// A decimal degree text ("-52.37403") as the nearest double, as strtod gives
// it: the digits make one exact integer, divided once by an exact power of
// ten. Other forms (exponents, blanks, long fractions) take the slow road.
bool OverlayDegrees(QStringView text, double *value)
{
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    qint64 digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count <= 15)
                digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == text.size() && count > 0 && count <= 15) {
        const double magnitude = double(digits) / kPowers[qMax(decimals, 0)];
        *value = negative ? -magnitude : magnitude;
        return true;
    }
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && qIsFinite(*value);
}

} // namespace

QString OverlayTracksFolder()
{
    return PadDocCaption + QStringLiteral("DPTracks/");
}
QString OverlayPoisFolder()
{
    return PadDocCaption + QStringLiteral("DPPois/");
}
QString UserPoiOverlayList()
{
    return PadDocCaption + QStringLiteral("DPPois.vxa");
}
QString ServerPoiOverlayList()
{
    return PadDocCaption + QStringLiteral("DPPois2.vxa");
}
QString TipFolder()
{
    return PadDocCaption + QStringLiteral("Tip/");
}

bool IsUsableOverlayName(const QString &name)
{
    // The name alone also names the overlay's folder.
    return IsSafeEntryName(name) && IsSafeEntryName(name + kTxtEnding);
}

// --- Itinerary overlays

OverlayTrackKind OverlayTrackKindOf(const QString &name)
{
    if (name.startsWith(QLatin1String("sperrung"), Qt::CaseInsensitive))
        return OverlayTrackKind::Prohibited;
    if (name.startsWith(QLatin1String("closedroads"), Qt::CaseInsensitive))
        return OverlayTrackKind::Closed;
    if (name.startsWith(QLatin1String("[vr] "), Qt::CaseInsensitive))
        return OverlayTrackKind::Video;
    if (name.startsWith(QLatin1String("AP -"), Qt::CaseInsensitive))
        return OverlayTrackKind::AlpinePass;
    return OverlayTrackKind::Own;
}

bool IsListedOverlayTrack(const QString &name)
{
    const OverlayTrackKind kind = OverlayTrackKindOf(name);
    return kind == OverlayTrackKind::Own || kind == OverlayTrackKind::AlpinePass;
}

namespace {

// DegreesFromE5's characters written from `text` on (24 bytes are room
// enough); the end of what was written.
char *WriteDegrees(char *text, qint32 e5)
{
    const qint64 value = e5;
    const qint64 magnitude = qAbs(value);
    char *end = text;
    if (value < 0)
        *end++ = '-';
    end = std::to_chars(end, text + 16, magnitude / 100000).ptr;
    *end++ = '.';
    qint64 fraction = magnitude % 100000;
    for (int i = 4; i >= 0; --i, fraction /= 10)
        end[i] = char('0' + fraction % 10);
    return end + 5;
}

} // namespace

QString DegreesFromE5(qint32 e5)
{
    // Written by hand: point lists of many thousand points pass through here.
    char text[24];
    return QString::fromLatin1(text, WriteDegrees(text, e5) - text);
}

QString OverlayPointFromE5(qint32 latE5, qint32 lngE5)
{
    return DegreesFromE5(latE5) + u'*' + DegreesFromE5(lngE5) + u'|';
}

QList<OverlayPoint> OverlayTrackPoints(const QString &points)
{
    QList<OverlayPoint> result;
    result.reserve(points.count(u'|') + 1);
    for (QStringView pair : QStringView(points).tokenize(u'|', Qt::SkipEmptyParts)) {
        const qsizetype star = pair.indexOf(u'*');
        if (star < 0)
            continue;
        OverlayPoint point;
        if (OverlayDegrees(pair.first(star), &point.lat) && OverlayDegrees(pair.sliced(star + 1), &point.lng))
            result.append(point);
    }
    return result;
}

QString OverlayTrackFile(const QString &name)
{
    return OverlayPath(OverlayTracksFolder(), name, kTxtEnding);
}

static QString OverlayTrackText(const OverlayTrack &track)
{
    return kTrackStart + kLineEnd + OnOneLine(track.points) + kLineEnd + OnOneLine(track.name) + kLineEnd +
           kTrackEnd;
}

QByteArray OverlayTrackBytes(const OverlayTrack &track)
{
    return QByteArray("\xEF\xBB\xBF") + OverlayTrackText(track).toUtf8();
}

bool WriteOverlayTrack(const QString &fileName, const OverlayTrack &track)
{
    return WriteOverlayText(OverlayTrackFile(fileName), OverlayTrackText(track), 1);
}

std::optional<OverlayTrack> ParseOverlayTrack(const QByteArray &bytes)
{
    const QStringList lines = SplitLines(DecodeFileBytes(bytes));
    if (lines.size() < 3 || lines[0].trimmed() != kTrackStart)
        return std::nullopt;
    return OverlayTrack{lines[2], lines[1].trimmed()};
}

std::optional<OverlayTrack> ReadOverlayTrack(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(path, kMaxOverlayBytes);
    return bytes ? ParseOverlayTrack(*bytes) : std::nullopt;
}

QStringList OverlayTrackNames()
{
    platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private);
    QDir folder(OverlayTracksFolder());
    QStringList names =
        folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (QString &name : names)
        name.chop(4);
    return names;
}

// --- POI overlays

QString PoiOverlayName(const QString &poiFile)
{
    const QString name = QFileInfo(poiFile).fileName();
    return name.left(name.size() - 4);
}

QString PoiOverlaysFolder(PoiOverlayPlace place)
{
    return place == PoiOverlayPlace::TouristInfo ? PadDocCaption + QLatin1String(kTouristInfoOverlayFolder)
                                                 : OverlayPoisFolder();
}

QString TouristInfoPoiOverlayList()
{
    return PoiOverlaysFolder(PoiOverlayPlace::TouristInfo) + QStringLiteral("DPPois.vxa");
}

QString PoiOverlayTextFile(const QString &name, PoiOverlayPlace place)
{
    return OverlayPath(PoiOverlaysFolder(place), name, kTxtEnding);
}

QString PoiOverlayFolder(const QString &name, PoiOverlayPlace place)
{
    return OverlayPath(PoiOverlaysFolder(place), name, QLatin1String("/"));
}

QString PoiOverlayTextFile(const QString &name)
{
    return PoiOverlayTextFile(name, PoiOverlayPlace::User);
}

QString PoiOverlayFolder(const QString &name)
{
    return PoiOverlayFolder(name, PoiOverlayPlace::User);
}

namespace {

// A POI's name as UTF-8 on one line, "|" as a blank, written from `p` on
// (room for three bytes a UTF-16 unit); the end of what was written. Names
// without surrogates (nearly all) are encoded here character by character;
// any other goes through the text conversion.
char *WritePoiName(char *p, const QString &name)
{
    char *const start = p;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = u == u'\r' || u == u'\n' || u == u'|' ? ' ' : char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | u >> 6);
            *p++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | u >> 12);
            *p++ = char(0x80 | (u >> 6 & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            QString line = OnOneLine(name);
            line.replace(u'|', u' ');
            const QByteArray bytes = line.toUtf8();
            std::memcpy(start, bytes.constData(), size_t(bytes.size()));
            return start + bytes.size();
        }
    }
    return p;
}

} // namespace

namespace {

// The file's text (UTF-8 with a byte-order mark) in pieces of whole lines,
// each given to put(data, size) as it is full, so that a POI file of many
// thousand points never stands in memory twice. The points come from
// next(&poi) until it answers false. Returns put's first non-zero answer,
// else 0.
template <typename Next, typename Put>
int EmitPoiOverlay(const QString &name, PoiOverlayPlace place, Next &&next, Put &&put)
{
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray head = "\xEF\xBB\xBF";
    head.append(kPoiStart.data(), kPoiStart.size());
    if (place == PoiOverlayPlace::TouristInfo)
        head += "TIM/";
    head += OnOneLine(name).toUtf8();
    head += "\r\n";
    QByteArray piece(qMax(kPiece, head.size() + kPoiEnd.size()), Qt::Uninitialized);
    char *p = piece.data();
    std::memcpy(p, head.constData(), size_t(head.size()));
    p += head.size();
    PoiOverlayEntry poi;
    while (next(&poi)) {
        // Room for the longest form of the line.
        const qsizetype room = 2 * 24 + 4 + 3 * poi.name.size();
        if (piece.constData() + piece.size() - p < room) {
            if (const int code = put(piece.constData(), p - piece.constData()))
                return code;
            if (piece.size() < room)
                piece = QByteArray(room, Qt::Uninitialized);
            p = piece.data();
        }
        p = WriteDegrees(p, poi.latE5);
        *p++ = '|';
        p = WriteDegrees(p, poi.lngE5);
        *p++ = '|';
        p = WritePoiName(p, poi.name);
        std::memcpy(p, "|\r\n", 3);
        p += 3;
    }
    if (piece.constData() + piece.size() - p < kPoiEnd.size()) {
        if (const int code = put(piece.constData(), p - piece.constData()))
            return code;
        p = piece.data();
    }
    std::memcpy(p, kPoiEnd.data(), size_t(kPoiEnd.size()));
    p += kPoiEnd.size();
    return put(piece.constData(), p - piece.constData());
}

// The points of an overlay one by one.
class PoisOfOverlay
{
public:
    explicit PoisOfOverlay(const PoiOverlay &overlay) : pois_(overlay.pois) {}
    bool operator()(PoiOverlayEntry *poi)
    {
        if (at_ == pois_.size())
            return false;
        *poi = pois_[at_++];
        return true;
    }

private:
    const QList<PoiOverlayEntry> &pois_;
    qsizetype at_ = 0;
};

} // namespace

QByteArray PoiOverlayBytes(const PoiOverlay &overlay, PoiOverlayPlace place)
{
    QByteArray out;
    EmitPoiOverlay(overlay.name, place, PoisOfOverlay(overlay), [&](const char *data, qsizetype size) {
        out.append(data, size);
        return 0;
    });
    return out;
}

QByteArray PoiOverlayBytes(const PoiOverlay &overlay)
{
    return PoiOverlayBytes(overlay, PoiOverlayPlace::User);
}

bool WritePoiOverlay(const QString &name, PoiOverlayPlace place, const PoiOverlaySource &next)
{
    const QString path = PoiOverlayTextFile(name, place);
    if (path.isEmpty() || !platform::MakeFolder(QFileInfo(path).absolutePath(), platform::NewFile::Private))
        return false;
    platform::ReplacingFile file(path, platform::NewFile::Private);
    int code = QFileInfo(file.TargetPath()).isDir() ? EISDIR : file.Open();
    if (code == 0)
        code = EmitPoiOverlay(name, place, next,
                              [&](const char *data, qsizetype size) { return file.Write(data, size); });
    if (code == 0)
        code = file.Commit();
    if (code != 0) {
        qWarning("%s cannot be written: %s", qPrintable(path), std::strerror(code));
        return false;
    }
    return QFileInfo::exists(path);
}

bool WritePoiOverlay(const PoiOverlay &overlay, PoiOverlayPlace place)
{
    return WritePoiOverlay(overlay.name, place, PoisOfOverlay(overlay));
}

bool WritePoiOverlay(const PoiOverlay &overlay)
{
    return WritePoiOverlay(overlay, PoiOverlayPlace::User);
}

std::optional<PoiOverlay> ParsePoiOverlay(const QByteArray &bytes)
{
    const QStringList lines = SplitLines(DecodeFileBytes(bytes));
    if (lines.isEmpty() || !lines[0].startsWith(kPoiStart))
        return std::nullopt;
    PoiOverlay overlay{lines[0].mid(kPoiStart.size()), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line == kPoiEnd)
            break;
        const QList<QStringView> fields = QStringView(line).split(u'|');
        PoiOverlayEntry poi;
        if (fields.size() < 3 || !OverlayE5FromText(fields[0], &poi.latE5) ||
            !OverlayE5FromText(fields[1], &poi.lngE5))
            continue;
        poi.name = fields[2].toString();
        overlay.pois.append(poi);
    }
    return overlay;
}

std::optional<PoiOverlay> ReadPoiOverlay(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(path, kMaxOverlayBytes);
    return bytes ? ParsePoiOverlay(*bytes) : std::nullopt;
}

// --- Name lists

QStringList ReadOverlayNameList(const QString &listFile)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(listFile, kMaxListBytes);
    if (!bytes)
        return {};
    QStringList names;
    for (const QString &line : SplitLines(DecodeFileBytes(*bytes)))
        if (IsUsableOverlayName(line))
            names.append(line);
    return names;
}

bool WriteOverlayNameList(const QString &listFile, const QStringList &names)
{
    return WriteOverlayText(listFile, LinesText(names), 1);
}

bool AddToOverlayNameList(const QString &listFile, const QString &name)
{
    if (!IsUsableOverlayName(name))
        return false;
    QStringList names = ReadOverlayNameList(listFile);
    if (names.contains(name))
        return true;
    names.append(name);
    return WriteOverlayNameList(listFile, names);
}

bool RemoveFromOverlayNameList(const QString &listFile, const QString &name)
{
    QStringList names = ReadOverlayNameList(listFile);
    if (names.removeAll(name) == 0)
        return true;
    return WriteOverlayNameList(listFile, names);
}

// --- The overlay list

OverlayList ParseOverlayList(const QStringList &lines)
{
    OverlayList list;
    bool body = false;
    for (const QString &line : lines) {
        if (!body && line == kSeparator) {
            body = true;
            continue;
        }
        const bool removal = line.startsWith(u';');
        const QString archive = OverlayListArchive(line);
        if (archive.isEmpty())
            continue;
        if (!list.fetch.contains(archive))
            list.fetch.append(archive);
        if (body)
            list.items.append({archive, line.mid(removal ? 1 : 0, 1) == QLatin1String("1"), removal});
    }
    return list;
}

QString OverlayListArchive(const QString &line)
{
    const QString archive = line.mid(line.startsWith(u';') ? 3 : 2);
    if (archive.trimmed().isEmpty() || !IsSafeEntryName(archive + QLatin1String(".vxa")))
        return {};
    return archive;
}

QStringList ReadOverlayListLines(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(path, kMaxListBytes);
    return bytes ? WithinServerListBound(SplitLines(DecodeFileBytes(*bytes)), ServerList::Overlays)
                 : QStringList{};
}

OverlayList ReadOverlayList(const QString &path)
{
    return ParseOverlayList(ReadOverlayListLines(path));
}

// --- Tips

bool IsValidTipKind(const QString &kind)
{
    if (kind.trimmed().isEmpty() || kind.size() > 100)
        return false;
    for (const QChar c : kind)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            return false;
    return true;
}

QString TipKindsFile()
{
    return TipFolder() + QStringLiteral("read.txt");
}

QString TipKindFolder(const QString &kind)
{
    return IsValidTipKind(kind) ? TipFolder() + kind + u'/' : QString();
}

QString TipListText(const QStringList &names)
{
    return (QStringList{kListFrame} + names + QStringList{kListFrame}).join(kLineEnd);
}

bool WriteTipList(const QString &listFile, const QStringList &names)
{
    return WriteOverlayText(listFile, TipListText(names), 2);
}

QStringList ReadTipList(const QString &listFile)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(listFile, kMaxListBytes);
    if (!bytes)
        return {};
    QStringList names;
    for (const QString &line : SplitLines(DecodeFileBytes(*bytes))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && name != kListFrame)
            names.append(name);
    }
    return names;
}

std::optional<QString> ReadTipText(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadOverlayBytes(path, kMaxTipBytes);
    if (!bytes)
        return std::nullopt;
    QString text = DecodeUtf8(*bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), kLineEnd);
    return text;
}

// --- Unpacking only what changed

namespace {

const QLatin1String kUnpackRecord("Unpacked.txt");
// The record of a data folder with some ten thousand files unpacked, far
// beyond what the data server's archives hold.
constexpr qint64 kMaxUnpackRecordBytes = qint64(16) * 1024 * 1024;
constexpr int kMaxUnpackRecordFiles = 100000;
constexpr int kDefaultUnpackPerStartMB = 256;

// What a file was made from: "z <size> <crc>" for an archive entry, "f <size>
// <time> <device> <inode>" for another file.
QByteArray EntryOrigin(qint64 size, std::optional<quint32> crc)
{
    return crc ? "z " + QByteArray::number(size) + ' ' + QByteArray::number(*crc, 16) : QByteArray();
}

QByteArray FileOrigin(const platform::FileStamp &stamp)
{
    if (!stamp.exists)
        return {};
    return "f " + QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modifiedNs) + ' ' +
           QByteArray::number(stamp.device) + ' ' + QByteArray::number(stamp.inode);
}

QString RecordKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A folder as the record's paths begin with it, ending in "/".
QString RecordFolder(const QString &folder)
{
    return RecordKey(folder + QStringLiteral("/x")).chopped(1);
}

// The name of a recorded file that lies directly in the folder; empty for any
// other.
QString NameInFolder(const QString &file, const QString &recordFolder)
{
    if (!file.startsWith(recordFolder))
        return {};
    const QString name = file.mid(recordFolder.size());
    return name.contains(u'/') ? QString() : name;
}

// A data server's archive in the record: "s <bytes it may unpack> <the list
// that named it, or nothing>".
QByteArray ServerArchiveOrigin(qint64 unpackBytes, const QString &list)
{
    return "s " + QByteArray::number(unpackBytes) + ' ' + list.toUtf8();
}

bool IsServerArchiveOrigin(const QByteArray &origin)
{
    return origin.startsWith("s ");
}

// What a server archive's origin says it may unpack.
qint64 ServerArchiveUnpackBytes(const QByteArray &origin)
{
    return origin.mid(2, origin.indexOf(' ', 2) - 2).toLongLong();
}

QString ServerArchiveList(const QByteArray &origin)
{
    const qsizetype gap = origin.indexOf(' ', 2);
    return gap < 0 ? QString() : QString::fromUtf8(origin.mid(gap + 1));
}

// The record of the data folder, kept in memory while the file does not
// change behind it; one line a file: origin, then size, time, device and
// inode of the file as made, then its path and, for a file unpacked from an
// archive, the archive's path, separated by tabs.
class UnpackRecord
{
public:
    struct Made
    {
        QByteArray origin;
        platform::FileStamp stamp;
        QString owner; // the archive it was unpacked from
    };

    static UnpackRecord &Current()
    {
        static UnpackRecord record;
        record.Load();
        return record;
    }

    bool Holds(const QString &target, const QByteArray &origin) const
    {
        const auto made = files_.constFind(target);
        return !origin.isEmpty() && made != files_.cend() && made->origin == origin &&
               platform::StampOfOrdinaryFile(target) == made->stamp;
    }

    void Note(const QString &target, const QByteArray &origin, const QString &owner = QString())
    {
        if (path_.isEmpty() || origin.isEmpty() || target.contains(u'\t') || target.contains(u'\n') ||
            owner.contains(u'\t') || owner.contains(u'\n'))
            return;
        const Made made{origin, platform::StampOfOrdinaryFile(target), owner};
        const auto known = files_.constFind(target);
        if (known != files_.cend() && known->origin == made.origin && known->stamp == made.stamp &&
            known->owner == made.owner)
            return; // a start with nothing new writes nothing
        files_.insert(target, made);
        dirty_ = true;
    }

    // The files recorded, each as it was made; a file changed or gone since
    // is still among them until the record is saved.
    const QHash<QString, Made> &Files() const { return files_; }

    // Deletes every file for which pick(path, made) holds, as Remove does.
    void RemoveAll(const std::function<bool(const QString &, const Made &)> &pick)
    {
        QStringList picked;
        for (auto made = files_.cbegin(); made != files_.cend(); ++made) {
            if (pick(made.key(), *made))
                picked.append(made.key());
        }
        for (const QString &file : std::as_const(picked))
            Remove(file);
    }

    // Deletes the file when it still stands as recorded, and forgets it.
    void Remove(const QString &target)
    {
        const auto made = files_.constFind(target);
        if (made == files_.cend())
            return;
        if (platform::StampOfOrdinaryFile(target) == made->stamp)
            QFile::remove(target);
        files_.remove(target);
        dirty_ = true;
    }

    // Writes the record when it changed, without the files that are gone or
    // changed since.
    void Save()
    {
        if (!dirty_)
            return;
        dirty_ = false;
        QByteArray text;
        int kept = 0;
        for (auto made = files_.cbegin(); made != files_.cend() && kept < kMaxUnpackRecordFiles; ++made) {
            if (platform::StampOfOrdinaryFile(made.key()) != made->stamp)
                continue;
            const platform::FileStamp &stamp = made->stamp;
            text += made->origin + '\t' + QByteArray::number(stamp.size) + '\t' +
                    QByteArray::number(stamp.modifiedNs) + '\t' + QByteArray::number(stamp.device) + '\t' +
                    QByteArray::number(stamp.inode) + '\t' + made.key().toUtf8();
            if (!made->owner.isEmpty())
                text += '\t' + made->owner.toUtf8();
            text += '\n';
            ++kept;
        }
        platform::WriteFileAtomically(path_, text);
        seen_ = platform::StampOf(path_);
    }

private:
    // The record of the data folder as it is now on disk, unless notes not
    // yet written are held for it.
    void Load()
    {
        const QString path = PadDocCaption.isEmpty() ? QString() : PadDocCaption + kUnpackRecord;
        if (path != path_)
            Save();
        else if (dirty_ || platform::StampOf(path) == seen_)
            return;
        path_ = path;
        files_.clear();
        dirty_ = false;
        seen_ = platform::StampOf(path);
        QByteArray bytes;
        if (path.isEmpty() ||
            platform::ReadSmallFile(path, kMaxUnpackRecordBytes, &bytes) != platform::ReadResult::Read)
            return;
        for (const QByteArray &line : bytes.split('\n')) {
            // A record of an earlier version names no archive of a file.
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() < 6 || fields.size() > 7 || files_.size() >= kMaxUnpackRecordFiles)
                continue;
            Made made{fields[0], {}, fields.size() == 7 ? QString::fromUtf8(fields[6]) : QString()};
            bool ok[4] = {};
            made.stamp.exists = true;
            made.stamp.size = fields[1].toLongLong(&ok[0]);
            made.stamp.modifiedNs = fields[2].toLongLong(&ok[1]);
            made.stamp.device = fields[3].toULongLong(&ok[2]);
            made.stamp.inode = fields[4].toULongLong(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3] && !made.origin.isEmpty())
                files_.insert(QString::fromUtf8(fields[5]), made);
        }
    }

    QString path_;
    platform::FileStamp seen_;
    QHash<QString, Made> files_;
    bool dirty_ = false;
};

struct UnpackBudget
{
    int scopes = 0;
    qint64 left = 0;
};

UnpackBudget &StartBudget()
{
    static UnpackBudget budget;
    return budget;
}

// Takes bytes from what the start may still unpack; false, taking nothing,
// when they do not fit. Outside a start everything fits.
bool TakeFromBudget(qint64 bytes)
{
    UnpackBudget &budget = StartBudget();
    if (budget.scopes == 0)
        return true;
    if (bytes > budget.left)
        return false;
    budget.left -= bytes;
    return true;
}

} // namespace

StartUnpacking::StartUnpacking()
{
    if (StartBudget().scopes++ == 0)
        StartBudget().left = UnpackBudgetBytes();
}

StartUnpacking::~StartUnpacking()
{
    --StartBudget().scopes;
}

qint64 UnpackBudgetBytes()
{
    const int mb = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxUnpackPerStartMB"),
                                   kDefaultUnpackPerStartMB);
    return qint64(mb < 1 ? kDefaultUnpackPerStartMB : mb) * 1024 * 1024;
}

bool IsMadeFrom(const QString &target, const QString &source)
{
    return UnpackRecord::Current().Holds(RecordKey(target),
                                         FileOrigin(platform::StampOfOrdinaryFile(source)));
}

void NoteMadeFrom(const QString &target, const QString &source)
{
    UnpackRecord &record = UnpackRecord::Current();
    record.Note(RecordKey(target), FileOrigin(platform::StampOfOrdinaryFile(source)));
    record.Save();
}

bool IsMadeFrom(const QString &target, const OverlayArchive &source)
{
    return UnpackRecord::Current().Holds(RecordKey(target), source.contentOrigin());
}

void NoteMadeFrom(const QString &target, const OverlayArchive &source)
{
    UnpackRecord &record = UnpackRecord::Current();
    record.Note(RecordKey(target), source.contentOrigin());
    record.Save();
}

// --- The data server's share of the data folder

namespace {

constexpr int kDefaultServerDataMB = 1024;

} // namespace

qint64 ServerDataBoundBytes()
{
    const int mb =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxServerDataMB"), kDefaultServerDataMB);
    return qint64(mb < 1 ? kDefaultServerDataMB : mb) * 1024 * 1024;
}

qint64 UnpackBytesAtMost(const QString &archivePath)
{
    ZipArchive zip;
    if (!QFileInfo(archivePath).isFile() || !zip.open(archivePath))
        return 0;
    qint64 total = 0;
    const QStringList names = zip.entryNames();
    for (int i = 0; i < names.size(); ++i) {
        if (IsSafeEntryName(names.at(i)) && !zip.isLink(i))
            total += qMax<qint64>(0, zip.entrySize(i));
    }
    return total;
}

qint64 ServerDataBytes(const QString &leaving)
{
    const QString left = leaving.isEmpty() ? QString() : RecordKey(leaving);
    const QHash<QString, UnpackRecord::Made> &files = UnpackRecord::Current().Files();
    qint64 total = 0;
    for (auto made = files.cbegin(); made != files.cend(); ++made) {
        if (made.key() == left || (!left.isEmpty() && made->owner == left) ||
            platform::StampOfOrdinaryFile(made.key()) != made->stamp)
            continue;
        if (IsServerArchiveOrigin(made->origin)) {
            // The archive and everything it may unpack.
            total += made->stamp.size + ServerArchiveUnpackBytes(made->origin);
        } else if (!made->owner.isEmpty()) {
            // Unpacked from an archive the record does not count as the
            // server's: counted as it stands.
            const auto archive = files.constFind(made->owner);
            if (archive == files.cend() || !IsServerArchiveOrigin(archive->origin))
                total += made->stamp.size;
        }
    }
    return total;
}

bool ServerArchiveFits(const QString &target, const QString &archive)
{
    const qint64 size = QFileInfo(archive).size();
    return ServerDataBytes(target) + size + UnpackBytesAtMost(archive) <= ServerDataBoundBytes();
}

void NoteServerArchive(const QString &path, const QString &list)
{
    if (list.contains(u'\t') || list.contains(u'\n'))
        return;
    UnpackRecord &record = UnpackRecord::Current();
    record.Note(RecordKey(path), ServerArchiveOrigin(UnpackBytesAtMost(path), list));
    record.Save();
}

QStringList ServerArchivesOfList(const QString &list)
{
    QStringList archives;
    const QHash<QString, UnpackRecord::Made> &files = UnpackRecord::Current().Files();
    for (auto made = files.cbegin(); made != files.cend(); ++made) {
        if (IsServerArchiveOrigin(made->origin) && ServerArchiveList(made->origin) == list &&
            QFileInfo::exists(made.key()))
            archives.append(made.key());
    }
    archives.sort();
    return archives;
}

void RemoveServerArchive(const QString &path)
{
    const QString archive = RecordKey(path);
    UnpackRecord &record = UnpackRecord::Current();
    record.RemoveAll([&archive](const QString &, const UnpackRecord::Made &made) { return made.owner == archive; });
    if (record.Files().contains(archive))
        record.Remove(archive);
    else
        QFile::remove(archive);
    record.Save();
}

void RemoveFilesOfUnknownArchives(const QString &folder)
{
    const QString inFolder = RecordFolder(folder);
    UnpackRecord &record = UnpackRecord::Current();
    record.RemoveAll([&inFolder](const QString &file, const UnpackRecord::Made &made) {
        return made.origin.startsWith("z ") && made.owner.isEmpty() && !NameInFolder(file, inFolder).isEmpty();
    });
    record.Save();
}

// --- Archives

bool IsAllowedArchiveEntry(OverlayArchiveKind kind, const QString &entryName)
{
    static const QStringList overlay{".ov2", ".png", ".bmp", ".otl"};
    static const QStringList itinerary{".txt"};
    static const QStringList tips{".txt", ".png", ".jpg", ".jpeg", ".gif", ".bmp"};
    if (!IsSafeEntryName(entryName))
        return false;
    if (kind == OverlayArchiveKind::TouristInfo)
        return true;
    // A kind's tip folder keeps its list of tips in "read.txt".
    if (kind == OverlayArchiveKind::Tips &&
        entryName.compare(QLatin1String("read.txt"), Qt::CaseInsensitive) == 0)
        return false;
    const QStringList &endings = kind == OverlayArchiveKind::Overlay     ? overlay
                                 : kind == OverlayArchiveKind::Itinerary ? itinerary
                                                                         : tips;
    for (const QString &ending : endings)
        if (entryName.size() > ending.size() && entryName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

ArchiveBounds ArchiveBoundsOf(OverlayArchiveKind kind)
{
    constexpr qint64 MB = 1024 * 1024;
    switch (kind) {
    case OverlayArchiveKind::Overlay:
        // Every download is first opened as an overlay: as many entries as
        // an itinerary archive may hold.
        return {10000, 64 * MB};
    case OverlayArchiveKind::Itinerary:
        return {10000, kMaxOverlayBytes};
    case OverlayArchiveKind::Tips:
        return {4096, 8 * MB};
    case OverlayArchiveKind::TouristInfo:
        return {4096, 32 * MB};
    }
    return {0, 0};
}

qint64 ArchiveEntryBound(OverlayArchiveKind kind, const QString &entryName)
{
    constexpr qint64 MB = 1024 * 1024;
    const auto endsWith = [&](const char *ending) {
        return entryName.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
    };
    const bool picture = endsWith(".png") || endsWith(".bmp") || endsWith(".jpg") || endsWith(".jpeg") ||
                         endsWith(".gif");
    qint64 bound = ArchiveBoundsOf(kind).totalBytes;
    if (kind == OverlayArchiveKind::Tips)
        bound = picture ? 4 * MB : kMaxTipBytes;
    else if (kind == OverlayArchiveKind::Overlay && endsWith(".otl"))
        bound = kMaxListBytes;
    else if (kind == OverlayArchiveKind::TouristInfo && endsWith(".tim"))
        bound = 1 * MB;
    else if (picture)
        bound = 16 * MB;
    return qMin(bound, ZipArchive::MaxEntrySize);
}

OverlayArchive::~OverlayArchive()
{
    UnpackRecord::Current().Save();
}

bool OverlayArchive::open(const QString &path)
{
    names_.clear();
    indexes_.clear();
    sizes_.clear();
    ids_.clear();
    path_.clear();
    zip_.close();
    if (!QFileInfo(path).isFile() || !zip_.open(path))
        return false;
    const ArchiveBounds bounds = ArchiveBoundsOf(kind_);
    const QStringList stored = zip_.entryNames();
    bool within = stored.size() <= bounds.entries;
    qint64 total = 0;
    for (int i = 0; within && i < stored.size(); ++i) {
        const QString &name = stored[i];
        if (!IsAllowedArchiveEntry(kind_, name) || zip_.isLink(i))
            continue;
        // The declared size is all that is ever read of an entry.
        const qint64 size = zip_.entrySize(i);
        if (size < 0)
            continue;
        total += size;
        within = size <= ArchiveEntryBound(kind_, name) && total <= bounds.totalBytes;
        names_.append(name);
        indexes_.append(i);
        sizes_.append(size);
        ids_.append(EntryOrigin(size, zip_.entryCrc(i)));
    }
    if (!within) {
        names_.clear();
        indexes_.clear();
        sizes_.clear();
        ids_.clear();
        zip_.close();
        return false;
    }
    path_ = RecordKey(path);
    return true;
}

int OverlayArchive::indexOf(const QString &entry) const
{
    const qsizetype at = names_.indexOf(entry);
    return at < 0 ? -1 : indexes_.at(at);
}

QString OverlayArchive::find(const QString &name) const
{
    for (const QString &entry : names_)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

bool OverlayArchive::inPlace(int at, const QString &folder) const
{
    return UnpackRecord::Current().Holds(RecordKey(folder + u'/' + names_.at(at)), ids_.at(at));
}

bool OverlayArchive::unpack(int at, const QString &folder) const
{
    if (!zip_.extract(indexes_.at(at), folder, nullptr, ArchiveEntryBound(kind_, names_.at(at))))
        return false;
    UnpackRecord::Current().Note(RecordKey(folder + u'/' + names_.at(at)), ids_.at(at), path_);
    return true;
}

void OverlayArchive::removeFormerFiles(const QString &folder) const
{
    if (path_.isEmpty())
        return;
    const QString inFolder = RecordFolder(folder);
    UnpackRecord::Current().RemoveAll([&](const QString &file, const UnpackRecord::Made &made) {
        const QString name = NameInFolder(file, inFolder);
        return made.owner == path_ && !name.isEmpty() && !names_.contains(name);
    });
}

bool OverlayArchive::extract(const QString &name, const QString &folder) const
{
    const qsizetype at = names_.indexOf(find(name));
    if (at < 0 || !platform::MakeFolder(folder, platform::NewFile::Private))
        return false;
    return inPlace(int(at), folder) || (TakeFromBudget(sizes_.at(at)) && unpack(int(at), folder));
}

QStringList OverlayArchive::extractAll(const QString &folder) const
{
    QStringList written;
    if (!platform::MakeFolder(folder, platform::NewFile::Private))
        return written;
    QList<bool> current;
    qint64 changedBytes = 0;
    for (int at = 0; at < names_.size(); ++at) {
        current.append(inPlace(at, folder));
        if (!current.last())
            changedBytes += sizes_.at(at);
    }
    const bool fits = TakeFromBudget(changedBytes);
    for (int at = 0; at < names_.size(); ++at) {
        if (current.at(at) || (fits && unpack(at, folder)))
            written.append(names_.at(at));
    }
    // What an earlier copy of it gave goes once this one is in place.
    if (fits)
        removeFormerFiles(folder);
    return written;
}

QByteArray OverlayArchive::contentOrigin() const
{
    if (!zip_.isOpen())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int at = 0; at < names_.size(); ++at) {
        if (ids_.at(at).isEmpty())
            return {};
        hash.addData(names_.at(at).toUtf8() + '\t' + ids_.at(at) + '\n');
    }
    return "a " + hash.result().toHex();
}

std::optional<QByteArray> OverlayArchive::read(const QString &name) const
{
    const QString entry = find(name);
    QByteArray data;
    if (entry.isEmpty() || !zip_.read(indexOf(entry), &data, nullptr, ArchiveEntryBound(kind_, entry)))
        return std::nullopt;
    return data;
}
