// The data server's archives in the data folder: which entries an archive
// may hold and how large, the record of what was unpacked from what (so a
// start unpacks only what changed, within its bound), and the data server's
// share of the data folder. The overlay files themselves are OverlayFiles.cpp's.
#include "OverlayBounds.h"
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

    // Whether the file is one of the data folder's, reached without a link.
    bool Inside(const QString &file) const
    {
        return !path_.isEmpty() && platform::LiesInside(QFileInfo(path_).path(), file);
    }

    // Deletes the file when it still stands as recorded, and forgets it.
    void Remove(const QString &target)
    {
        const auto made = files_.constFind(target);
        if (made == files_.cend())
            return;
        if (Inside(target) && platform::StampOfOrdinaryFile(target) == made->stamp)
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
            // A name of a file outside the data folder, or reached through a
            // link, is no file the program unpacked.
            const QString file = QString::fromUtf8(fields[5]);
            Made made{fields[0], {}, fields.size() == 7 ? QString::fromUtf8(fields[6]) : QString()};
            if (!Inside(file) || (!made.owner.isEmpty() && !Inside(made.owner)))
                continue;
            bool ok[4] = {};
            made.stamp.exists = true;
            made.stamp.size = fields[1].toLongLong(&ok[0]);
            made.stamp.modifiedNs = fields[2].toLongLong(&ok[1]);
            made.stamp.device = fields[3].toULongLong(&ok[2]);
            made.stamp.inode = fields[4].toULongLong(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3] && !made.origin.isEmpty())
                files_.insert(file, made);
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
    else if (record.Inside(archive))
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

qint64 MaxKmzKmlBytes()
{
    const int megabytes =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxKmzKmlMB"), kDefaultMaxKmzKmlMB);
    return qint64(qMax(1, megabytes)) << 20;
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
