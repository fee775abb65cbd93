/*
 * Packs a tour's package file and an optional picture into a gzip-compressed tar, and unpacks such
 * an archive again. All work is done in memory: CreateTARGZ writes its file once the archive is
 * closed, and OpenTARGZ writes the first file only after the gzip members have been counted and
 * the entries checked. libarchive is reached through a table of functions that TourLibrary
 * supplies, and without it both directions fail. OpenTARGZ removes the archive it was given
 * whether or not it can be used.
 */
#include "TourArchive.h"

#include "ArchiveLibrary.h"
#include "SafeFile.h"
#include "TextFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <zlib.h>

#include <memory>

namespace {

using platform::ArchiveLibrary;

// libarchive, or nullptr with the reason logged: the tour is then neither
// packed nor unpacked.
const ArchiveLibrary *TourLibrary()
{
    QString why;
    const ArchiveLibrary *library = platform::Archive(&why);
    if (!library)
        qWarning("Motorcycle tours cannot be packed or unpacked: %s", qUtf8Printable(why));
    return library;
}

// The free functions live in the library's table, so each deleter carries a pointer to it. Handles
// for writing, reading and entries each need their own free function.
struct ArchiveWriteDeleter
{
    const ArchiveLibrary *tar;
    void operator()(archive *a) const { tar->write_free(a); }
};
struct ArchiveReadDeleter
{
    const ArchiveLibrary *tar;
    void operator()(archive *a) const { tar->read_free(a); }
};
struct EntryDeleter
{
    const ArchiveLibrary *tar;
    void operator()(archive_entry *e) const { tar->entry_free(e); }
};

// libarchive calls this with packed data as it is produced; the second argument is the byte array
// given to write_open2. Returning the full length reports that everything was taken.
la_ssize_t AppendToBytes(archive *, void *bytes, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(bytes)->append(static_cast<const char *>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

// Adds one ordinary file under its bare name.
bool AddFile(const ArchiveLibrary &lib, archive *tar, const QString &path, const QByteArray &bytes)
{
    std::unique_ptr<archive_entry, EntryDeleter> entry(lib.entry_new(), EntryDeleter{&lib});
    lib.entry_set_pathname(entry.get(), QFile::encodeName(QFileInfo(path).fileName()).constData());
    lib.entry_set_filetype(entry.get(), AE_IFREG);
    lib.entry_set_perm(entry.get(), 0644);
    // The tar header states the size in front of the data, so it must be set before write_header
    // and match the bytes written below.
    lib.entry_set_size(entry.get(), bytes.size());
    lib.entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    if (lib.write_header(tar, entry.get()) != ARCHIVE_OK)
        return false;
    return lib.write_data(tar, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

// at may equal the size, as it does behind the last member; the length test then fails before a
// byte is read.
bool StartsMember(const QByteArray &bytes, qsizetype at)
{
    return bytes.size() - at >= 2 && quint8(bytes[at]) == 0x1f && quint8(bytes[at + 1]) == 0x8b;
}

// The name an entry is written under: its last part, or empty when the
// stored name is absolute or climbs out with "..".
QString BareEntryName(const QByteArray &stored)
{
    const QString name = QFile::decodeName(stored);
    if (name.isEmpty() || name.startsWith(u'/'))
        return {};
    // "a/tour.xml" gives "tour.xml" and "../tour.xml" gives nothing. Whole parts are compared, so
    // a name such as "a..b.xml" is accepted.
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    return parts.last();
}

struct TarEntry
{
    QString name;
    QByteArray bytes;
};

// The entries of the one tar inside the gzip bytes; false when it is refused.
bool ReadTourEntries(const QByteArray &packed, QList<TarEntry> *entries)
{
    const ArchiveLibrary *lib = TourLibrary();
    if (!lib)
        return false;
    std::unique_ptr<archive, ArchiveReadDeleter> tar(lib->read_new(), ArchiveReadDeleter{lib});
    lib->read_support_filter_gzip(tar.get());
    lib->read_support_format_tar(tar.get());
    // The library reads from packed directly while the entries are walked, so those bytes must
    // outlive the handle.
    if (lib->read_open_memory(tar.get(), packed.constData(), size_t(packed.size())) != ARCHIVE_OK)
        return false;
    qint64 total = 0;
    archive_entry *entry = nullptr;
    int result;
    while ((result = lib->read_next_header(tar.get(), &entry)) == ARCHIVE_OK) {
        // A third entry, a folder or a link refuses the whole archive, not just that entry.
        if (entries->size() == 2 || lib->entry_filetype(entry) != AE_IFREG)
            return false;
        const char *stored = lib->entry_pathname(entry);
        const QString name = BareEntryName(QByteArray(stored ? stored : ""));
        const la_int64_t size = lib->entry_size(entry);
        // Compares with what is left of the limit before any memory is taken; written this way the
        // sum of the sizes cannot overflow.
        if (name.isEmpty() || size < 0 || size > kTourArchiveMaxBytes - total)
            return false;
        total += size;
        // Left unfilled because read_data has to deliver exactly this many bytes or the archive is
        // refused.
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (size > 0 && lib->read_data(tar.get(), bytes.data(), size_t(size)) != size)
            return false;
        entries->append({name, bytes});
    }
    // The loop also ends on damage or a warning; only a proper end of the archive with at least
    // one entry counts.
    return result == ARCHIVE_EOF && !entries->isEmpty();
}

} // namespace

QString TourBaseName(const QString &archive)
{
    // "/t/Alps.tar.gz" loses 7 characters and gives "/t/Alps". For other names the last ending
    // goes, but a dot in a folder's name is left alone: "/t.d/alps" stays as it is.
    if (archive.endsWith(QLatin1String(".tar.gz"), Qt::CaseInsensitive))
        return archive.chopped(7);
    const qsizetype dot = archive.lastIndexOf(u'.');
    return dot > archive.lastIndexOf(u'/') ? archive.left(dot) : archive;
}

bool CreateTARGZ(const QString &Bestand, const QString &Plaatje)
{
    // Bestand must end in a dot and three letters: "/t/Alps.xml" leads to "/t/Alps.tar.gz".
    const QString tarFile = Bestand.chopped(4) + QStringLiteral(".tar");
    const QString packedFile = tarFile + QStringLiteral(".gz");
    // Earlier results go first, so a failure further down does not leave an old archive that looks
    // like the new one.
    QFile::remove(tarFile);
    QFile::remove(packedFile);

    QByteArray package, picture;
    if (platform::ReadWholeFile(Bestand, &package, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return false;
    // A picture that does not exist is left out without an error, while one that exists but cannot
    // be read makes the call fail.
    const bool withPicture = !Plaatje.isEmpty() && QFileInfo(Plaatje).isFile();
    if (withPicture &&
        platform::ReadWholeFile(Plaatje, &picture, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return false;

    const ArchiveLibrary *lib = TourLibrary();
    if (!lib)
        return false;
    QByteArray packed;
    {
        // The handle writes into packed and so is declared after it and freed before it. The value
        // 1 for the last block keeps the output from being padded.
        std::unique_ptr<archive, ArchiveWriteDeleter> tar(lib->write_new(), ArchiveWriteDeleter{lib});
        // One gzip member around a plain ustar tar, as the navigators read it.
        if (lib->write_set_format_ustar(tar.get()) != ARCHIVE_OK ||
            lib->write_add_filter_gzip(tar.get()) != ARCHIVE_OK ||
            lib->write_set_bytes_in_last_block(tar.get(), 1) != ARCHIVE_OK ||
            lib->write_open2(tar.get(), &packed, nullptr, AppendToBytes, nullptr, nullptr) != ARCHIVE_OK)
            return false;
        // The package goes in first, then the picture. write_close sends out the end of the tar
        // and of the gzip member, so packed is complete only when it has succeeded.
        if (!AddFile(*lib, tar.get(), Bestand, package) || (withPicture && !AddFile(*lib, tar.get(), Plaatje, picture)) ||
            lib->write_close(tar.get()) != ARCHIVE_OK)
            return false;
    }
    return platform::WriteFileAtomically(packedFile, packed, platform::NewFile::Document, nullptr,
                                         platform::LinkAtTarget::Replace) &&
           QFileInfo(packedFile).isFile();
}

bool OpenTARGZ(const QString &Bestand, QString *picture)
{
    picture->clear();
    QByteArray packed;
    const bool read =
        platform::ReadSmallFile(Bestand, kTourArchiveMaxBytes, &packed) == platform::ReadResult::Read;
    // The content is already in memory. The removal comes before the checks, so a refused archive
    // is gone too.
    QFile::remove(Bestand);
    QList<TarEntry> entries;
    // The members are counted first, which also limits the unpacked size before the tar reader
    // sees the bytes.
    if (!read || GzipMemberCount(packed, kTourArchiveMaxBytes) != 1 || !ReadTourEntries(packed, &entries))
        return false;

    const QString folder = QFileInfo(Bestand).absolutePath() + u'/';
    // Named after the archive and not after the entry: "/t/Alps.tar.gz" gives "/t/Alps.xml"
    // whatever the tar calls it. Pictures keep their own names.
    const QString package = TourBaseName(Bestand) + QStringLiteral(".xml");
    for (const TarEntry &entry : entries) {
        const QString ending = entry.name.right(4).toLower();
        QString target;
        if (ending == u".xml")
            target = package;
        else if (ending == u".png" || ending == u".jpg")
            target = folder + entry.name;
        else
            continue;
        // A failed write ends the call, but a file written for an earlier entry stays.
        if (!platform::WriteFileAtomically(target, entry.bytes, nullptr, platform::LinkAtTarget::Replace))
            return false;
        if (target != package)
            *picture = target;
    }
    return true;
}

// Gives -1 for bytes that are no gzip, are damaged or cut short, or unpack to more than
// maxUnpacked.
int GzipMemberCount(const QByteArray &bytes, qint64 maxUnpacked)
{
    if (!StartsMember(bytes, 0))
        return -1;
    z_stream stream{};
    // 16 + 15: gzip wrapping only, the largest window.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return -1;
    // Each round overwrites this buffer, since only the number of unpacked bytes matters.
    QByteArray out(64 * 1024, Qt::Uninitialized);
    // Not reset between members, so the limit holds for all of them together.
    qint64 unpacked = 0;
    int members = 0;
    qsizetype at = 0;
    int result = Z_OK;
    while (result != Z_STREAM_ERROR) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData() + at));
        stream.avail_in = uInt(bytes.size() - at);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            result = inflate(&stream, Z_NO_FLUSH);
            unpacked += out.size() - qsizetype(stream.avail_out);
        } while (result == Z_OK && unpacked <= maxUnpacked && (stream.avail_in > 0 || stream.avail_out == 0));
        // Input that runs out in the middle of a member leaves the loop without Z_STREAM_END and
        // is refused here.
        if (result != Z_STREAM_END || unpacked > maxUnpacked) {
            members = -1;
            break;
        }
        ++members;
        // avail_in is what the finished member left over: with 1000 bytes and 200 left, the next
        // member would start at 800. Bytes there that do not start a member end the count without
        // an error.
        at = bytes.size() - qsizetype(stream.avail_in);
        if (!StartsMember(bytes, at))
            break;
        // Keeps the gzip setting and the window; the next round sets the input again from at.
        inflateReset(&stream);
    }
    inflateEnd(&stream);
    return members;
}

bool UTF8FileNoCode(const QString &Naam)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(Naam, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return false;
    // Drops the first three bytes, the length of a UTF-8 byte-order mark, without looking at them,
    // so the caller must know that the file begins with one. A file of three bytes or fewer
    // becomes empty.
    return platform::WriteFileAtomically(Naam, bytes.mid(3));
}
