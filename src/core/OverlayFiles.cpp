/*
 * Builds, parses, reads and writes the text files for itinerary overlays, POI overlays, name
 * lists, the overlay list and tips, in folders whose paths begin with PadDocCaption. Reads go
 * through ReadOverlayBytes with a size bound, and the bytes are then decoded and mostly split into
 * lines for a parser. Names become paths through OverlayPath, which answers an unusable name with
 * an empty path that the writers refuse. Short texts are saved whole by WriteOverlayText, while
 * POI overlays are streamed piece by piece through EmitPoiOverlay. POI positions are held as whole
 * 1e-5 degrees, itinerary points as one text that is turned into doubles on demand.
 */
#include "OverlayFiles.h"
#include "OverlayBounds.h"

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
// Same characters as kPoiStart but another role: this mark fills a line of its own before and
// after a tip list, while kPoiStart shares its line with the overlay's name.
const QLatin1String kListFrame("*****");
const QLatin1String kSeparator("-----");

// The bytes of an ordinary file of at most maxBytes. Archives leave files in
// these folders, so a link is not followed.
std::optional<QByteArray> ReadOverlayBytes(const QString &path, qint64 maxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test below
    // then turns it down. O_NOFOLLOW concerns only the last component of the path.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<QByteArray> result;
    // Type and size are asked of the open descriptor, so they belong to the very file that is
    // read. A file over the bound gives no result rather than a shortened one, while an empty file
    // gives an empty array, which callers can tell from nullopt.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        // read may deliver less than asked for, so it is repeated until the size from fstat is
        // reached. If the file has become shorter meanwhile, n is 0, and the truncate below cuts
        // off the part of the buffer that was never filled.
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

// Each break character becomes one blank, so a CR LF pair leaves two. The formats here are read by
// line, and a break inside a name or a point list would push the rest onto a line with another
// meaning.
QString OnOneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The three parts are simply joined, so the folder must end in a slash. An empty result means the
// name was refused.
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
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The bound of 360 degrees gives at most 36000000, which fits a qint32. Rounding
    // matters because the product may fall just beside the whole number: "-52.37403" must become
    // -5237403.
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
    // Powers of ten up to 1e15 are exact in a double, and so is an integer of 15 digits, being
    // below 2^53. The division is then the only step that rounds.
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    // For "-52.37403" digits ends as 5237403 and decimals as 5, and 5237403 / 1e5 is negated at
    // the end. decimals stays -1 until a point is met, so a second point ends the loop.
    qint64 digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Digits after the fifteenth are counted but not added, which keeps the integer from
            // overflowing; the count then sends the text to the slow road.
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
    // Reaching the end of the text proves that nothing foreign was in it, and count > 0 refuses a
    // lone "-" or ".". As decimals cannot exceed count, the index stays within kPowers; a text
    // without a point is divided by 1.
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
// This list and the server's lie beside the DPPois folder, not in it.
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

// OverlayPath lets only such names into a path, and ReadOverlayNameList drops lines that fail
// here.
bool IsUsableOverlayName(const QString &name)
{
    // The name alone also names the overlay's folder.
    return IsSafeEntryName(name) && IsSafeEntryName(name + kTxtEnding);
}

// --- Itinerary overlays

OverlayTrackKind OverlayTrackKindOf(const QString &name)
{
    // Only the beginning counts, in either case: "ap -Stelvio" is an AlpinePass. The blank in
    // "[vr] " is part of the prefix, so "[VR]Alps" falls through to Own.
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
    // Widened first, because the magnitude of the lowest qint32 does not fit in 32 bits.
    const qint64 value = e5;
    const qint64 magnitude = qAbs(value);
    char *end = text;
    if (value < 0)
        *end++ = '-';
    // A qint32 has at most 21474 whole degrees, so sign, five digits, point and five decimals make
    // 12 characters at most.
    end = std::to_chars(end, text + 16, magnitude / 100000).ptr;
    *end++ = '.';
    qint64 fraction = magnitude % 100000;
    // The decimals are filled from the last to the first, which keeps leading zeros: 5 becomes
    // "0.00005" and -5237403 becomes "-52.37403". The sign comes from the whole value, so it
    // survives when the degrees are 0.
    for (int i = 4; i >= 0; --i, fraction /= 10)
        end[i] = char('0' + fraction % 10);
    return end + 5;
}

} // namespace

QString DegreesFromE5(qint32 e5)
{
    // Written by hand: point lists of many thousand points pass through here.
    char text[24];
    // WriteDegrees adds no terminating zero, so the length has to come from the returned end.
    return QString::fromLatin1(text, WriteDegrees(text, e5) - text);
}

QString OverlayPointFromE5(qint32 latE5, qint32 lngE5)
{
    // 5237403 and 489000 give "52.37403*4.89000|". The closing "|" lets points be strung together
    // as they are; OverlayTrackPoints skips the empty part after the last one.
    return DegreesFromE5(latE5) + u'*' + DegreesFromE5(lngE5) + u'|';
}

QList<OverlayPoint> OverlayTrackPoints(const QString &points)
{
    QList<OverlayPoint> result;
    // One more than the number of separators is the most pairs there can be, so the list does not
    // grow while it is filled.
    result.reserve(points.count(u'|') + 1);
    for (QStringView pair : QStringView(points).tokenize(u'|', Qt::SkipEmptyParts)) {
        const qsizetype star = pair.indexOf(u'*');
        if (star < 0)
            continue;
        OverlayPoint point;
        // A pair that lacks a star or has an unreadable half is left out and the others are kept,
        // so the result may be shorter than the text suggests. "52.1*4.2*7" is dropped, since its
        // second half is "4.2*7".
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
    // The points stand before the name, the order ParseOverlayTrack relies on. Both are forced
    // onto one line, as that parser finds them by line number.
    return kTrackStart + kLineEnd + OnOneLine(track.points) + kLineEnd + OnOneLine(track.name) + kLineEnd +
           kTrackEnd;
}

QByteArray OverlayTrackBytes(const OverlayTrack &track)
{
    return QByteArray("\xEF\xBB\xBF") + OverlayTrackText(track).toUtf8();
}

bool WriteOverlayTrack(const QString &fileName, const OverlayTrack &track)
{
    // Only fileName decides the path and is checked. track.name goes into the text and may differ
    // from it.
    return WriteOverlayText(OverlayTrackFile(fileName), OverlayTrackText(track), 1);
}

std::optional<OverlayTrack> ParseOverlayTrack(const QByteArray &bytes)
{
    const QStringList lines = SplitLines(DecodeFileBytes(bytes));
    // Start mark, points and name are required; the end mark is not looked for. The name is taken
    // as it stands, while the points are trimmed.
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
    // The filter assures an ending of four characters, which the loop cuts off. Every kind of
    // itinerary is returned; IsListedOverlayTrack is not applied here.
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
    // Cuts the last four characters whatever they are, so the path must carry an ending such as
    // ".txt": "x/Cafes.txt" gives "Cafes".
    return name.left(name.size() - 4);
}

QString PoiOverlaysFolder(PoiOverlayPlace place)
{
    return place == PoiOverlayPlace::TouristInfo ? PadDocCaption + QLatin1String(kTouristInfoOverlayFolder)
                                                 : OverlayPoisFolder();
}

QString TouristInfoPoiOverlayList()
{
    // Unlike the user's and the server's lists, this one lies inside the folder of its overlays.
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
        // "|" parts the fields of a POI line, so one within a name would cut the name short on
        // reading.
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
            // Starts again from the beginning of the name and overwrites what was already written.
            // The three bytes a unit still suffice, since a surrogate pair is two units and takes
            // four bytes.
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
    // The prefix becomes part of the first line, and ParsePoiOverlay gives it back as part of the
    // name.
    if (place == PoiOverlayPlace::TouristInfo)
        head += "TIM/";
    head += OnOneLine(name).toUtf8();
    head += "\r\n";
    // A long name can make the head larger than a usual piece. Counting the end mark in as well
    // guarantees that it fits an emptied piece later on.
    QByteArray piece(qMax(kPiece, head.size() + kPoiEnd.size()), Qt::Uninitialized);
    char *p = piece.data();
    std::memcpy(p, head.constData(), size_t(head.size()));
    p += head.size();
    PoiOverlayEntry poi;
    while (next(&poi)) {
        // Room for the longest form of the line.
        const qsizetype room = 2 * 24 + 4 + 3 * poi.name.size();
        // A line is never split: if the rest of the piece is below room, the content goes to put
        // and writing starts again at the front. A name of 10 units asks for 48 + 4 + 30 = 82
        // bytes. The buffer is replaced only after it was handed over, and only for a line longer
        // than the whole piece. As it is reused, put must be done with the data when it returns.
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
    // There is always a last piece, so an overlay without POIs still gets its head and end mark.
    // No line break follows the end mark.
    return put(piece.constData(), p - piece.constData());
}

// The points of an overlay one by one.
class PoisOfOverlay
{
public:
    // Keeps a reference to the overlay's list, so the overlay must outlive this object and stay
    // unchanged meanwhile. It runs through the list once; another pass needs a new object.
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
    // The receiver always answers 0, so the emission runs to its end and the whole file gathers in
    // memory, unlike in WritePoiOverlay.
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
    // The codes are errno values, as strerror below expects. Each step runs only if the one before
    // gave 0, so Commit is reached only after all pieces, end mark included, were written.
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
    // "52.37403|4.89000|Cafe|" splits into four fields, the last one empty; only the first three
    // are used. Lines with too few fields or a bad coordinate are skipped. Reading stops at the
    // end mark, but a text without one is accepted as well.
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
    // A missing, oversized or unreadable list looks the same to the caller as an empty one.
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
    // A missing file reads as empty, so the first name creates it. Since the list is rewritten
    // from the filtered names, lines that are no usable names vanish from the file with the next
    // addition.
    QStringList names = ReadOverlayNameList(listFile);
    if (names.contains(name))
        return true;
    names.append(name);
    return WriteOverlayNameList(listFile, names);
}

bool RemoveFromOverlayNameList(const QString &listFile, const QString &name)
{
    QStringList names = ReadOverlayNameList(listFile);
    // Takes out duplicates as well. A name that is not listed counts as success and leaves the
    // file untouched.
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
        // The first separator parts the list: archives above it go only to fetch, those below it
        // to items too.
        if (!body && line == kSeparator) {
            body = true;
            continue;
        }
        const bool removal = line.startsWith(u';');
        const QString archive = OverlayListArchive(line);
        if (archive.isEmpty())
            continue;
        // An archive named both above and below the separator is fetched once, at its first place
        // in the order; items keeps repeats.
        if (!list.fetch.contains(archive))
            list.fetch.append(archive);
        if (body)
            list.items.append({archive, line.mid(removal ? 1 : 0, 1) == QLatin1String("1"), removal});
    }
    return list;
}

QString OverlayListArchive(const QString &line)
{
    // Two characters precede the archive, or three with a leading ";". "1 Alps" gives "Alps" with
    // the flag set, and ";0 Alps" gives "Alps" as a removal with the flag unset. The character
    // after the flag is not examined. A line that is too short leaves an empty name and is
    // refused.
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
    // The kind becomes a folder name. Since neither "/" nor "." is allowed, it cannot lead out of
    // the tip folder. Blanks are allowed, but not a kind made of nothing else.
    if (kind.trimmed().isEmpty() || kind.size() > 100)
        return false;
    for (const QChar c : kind)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            return false;
    return true;
}

QString TipKindsFile()
{
    // The dot keeps this name apart from the folders of the kinds, as IsValidTipKind refuses dots.
    return TipFolder() + QStringLiteral("read.txt");
}

QString TipKindFolder(const QString &kind)
{
    return IsValidTipKind(kind) ? TipFolder() + kind + u'/' : QString();
}

QString TipListText(const QStringList &names)
{
    // Names go in as they are, so each must be a single line. An empty list still gives the two
    // frame lines, and no line break follows the last.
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
        // Frame lines are dropped wherever they stand, so a list without a frame reads just as
        // well, but a tip called "*****" could not be listed.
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
    // The order matters: CR LF pairs are reduced first, or the step for single CRs would turn each
    // pair into two breaks. Once only LF is left, each one becomes CR LF, so texts with mixed
    // breaks come out uniform.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), kLineEnd);
    return text;
}
