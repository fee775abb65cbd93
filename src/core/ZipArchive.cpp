#include "ZipArchive.h"

#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Why libzip could not open the archive at path, as the system says it: a
// folder in the file's place is "Is a directory" (libzip itself says only
// that the operation is not supported), anything else libzip's text.
QString OpenFailure(const QString &path, int code)
{
    if (QFileInfo(path).isDir())
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&reason));
    zip_error_fini(&reason);
    return text;
}

// Fixed time stamp for written entries, so that the same input always gives
// the same archive bytes.
constexpr time_t EntryTime = 1577880000; // 2020-01-01 12:00 UTC

// The most bytes that compSize compressed bytes can give with the method:
// stored data as it is, deflate at most 1032 to 1 (one 258-byte match a two
// bits). Methods whose ratio has no useful bound are held by MaxEntrySize alone.
zip_uint64_t MostExpandedSize(zip_uint16_t method, zip_uint64_t compSize)
{
    switch (method) {
    case ZIP_CM_STORE:
        return compSize;
    case ZIP_CM_DEFLATE:
        return compSize > zip_uint64_t(ZipArchive::MaxEntrySize) ? compSize : compSize * 1032;
    default:
        return zip_uint64_t(ZipArchive::MaxEntrySize);
    }
}

// An archive the writer began and never finished: empty, or the local
// header's signature first and no end record of the central directory in
// its last 64 KiB (the longest comment) and 22 bytes.
bool UnfinishedArchive(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool unfinished = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size == 0) {
            unfinished = true;
        } else {
            char head[4] = {};
            const off_t tailSize = std::min<off_t>(st.st_size, 65535 + 22);
            QByteArray tail(qsizetype(tailSize), '\0');
            unfinished = ::pread(fd, head, 4, 0) == 4 && std::memcmp(head, "PK\3\4", 4) == 0 &&
                         ::pread(fd, tail.data(), size_t(tailSize), st.st_size - tailSize) == tailSize &&
                         !tail.contains(QByteArray("PK\5\6", 4));
        }
    }
    ::close(fd);
    return unfinished;
}

} // namespace

int RemoveKilledArchiveWrites(const QString &path)
{
    const QFileInfo archive(path);
    return platform::RemoveOwnLeftovers(archive.absolutePath(),
                                        QRegularExpression::escape(archive.fileName()) +
                                            QStringLiteral("\\.[A-Za-z0-9]{6}"),
                                        UnfinishedArchive);
}

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open(const QString &path, QString *error)
{
    close();
    // The library reads the file where its directory says, so its size need
    // be no bound; but a FIFO would hold the opening up and a file that is
    // not what its size says is no archive.
    const platform::ReadRefusal refusal = platform::CheckFileToRead(path, std::numeric_limits<qint64>::max());
    if (refusal != platform::ReadRefusal::None) {
        setError(error, QString("%1: %2").arg(path, platform::RefusalText(refusal)));
        return false;
    }
    int code = 0;
    struct zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        setError(error, QString("%1: %2").arg(path, QString::fromUtf8(zip_error_strerror(&ze))));
        zip_error_fini(&ze);
        return false;
    }
    m_zip = archive;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        m_names << (name ? QString::fromUtf8(name) : QString());
    }
    return true;
}

void ZipArchive::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_names.clear();
}

int ZipArchive::find(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 ZipArchive::entrySize(int index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || index < 0 || index >= m_names.size() ||
        zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(st.size);
}

std::optional<quint32> ZipArchive::entryCrc(int index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || index < 0 || index >= m_names.size() ||
        zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_CRC))
        return std::nullopt;
    return quint32(st.crc);
}

bool ZipArchive::isLink(int index) const
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (!m_zip || index < 0 || index >= m_names.size() ||
        zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) != 0)
        return false;
    constexpr zip_uint32_t kTypeMask = 0170000, kLink = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLink;
}

bool ZipArchive::read(int index, QByteArray *data, QString *error, qint64 maxBytes) const
{
    data->clear();
    if (!m_zip || index < 0 || index >= m_names.size()) {
        setError(error, "no such entry");
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        setError(error, QString("%1: unreadable entry").arg(m_names[index]));
        return false;
    }
    // The declared sizes are the archive's word, not yet the data's: an entry
    // may not claim more than the limit nor more than its compressed bytes
    // could give, and the buffer grows only with what is actually read.
    if (st.size > zip_uint64_t(std::clamp(maxBytes, qint64(0), MaxEntrySize))) {
        setError(error, QString("%1: entry too large").arg(m_names[index]));
        return false;
    }
    if ((st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_COMP_METHOD) &&
        st.size > MostExpandedSize(st.comp_method, st.comp_size)) {
        setError(error, QString("%1: damaged entry").arg(m_names[index]));
        return false;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        setError(error, QString("%1: %2").arg(m_names[index], QString::fromUtf8(zip_strerror(m_zip))));
        return false;
    }
    QByteArray &bytes = *data;
    constexpr zip_uint64_t Chunk = 64 * 1024;
    zip_uint64_t done = 0;
    while (done < st.size) {
        const zip_uint64_t want = std::min(Chunk, st.size - done);
        bytes.resize(qsizetype(done + want));
        const zip_int64_t got = zip_fread(file, bytes.data() + done, want);
        if (got <= 0)
            break;
        done += zip_uint64_t(got);
    }
    bytes.resize(qsizetype(done));
    // A damaged archive can stop short or fail its checksum at the end.
    char extra;
    const bool trailing = zip_fread(file, &extra, 1) != 0;
    zip_fclose(file);
    if (done != st.size || trailing) {
        setError(error, QString("%1: damaged entry").arg(m_names[index]));
        bytes.clear();
        return false;
    }
    return true;
}

bool ZipArchive::extract(int index, const QString &folder, QString *error, qint64 maxBytes) const
{
    const QString name = m_names.value(index);
    if (!IsSafeEntryName(name)) {
        setError(error, QString("refused entry name \"%1\"").arg(name));
        return false;
    }
    QByteArray data;
    if (!read(index, &data, error, maxBytes))
        return false;
    const QString target = QDir(folder).filePath(name);
    // Never follow a link placed where the file goes; a read-only copy is
    // replaced all the same (the rename needs only the folder).
    QString why;
    if (!platform::WriteFileAtomically(target, data, platform::NewFile::Private, &why,
                                       platform::LinkAtTarget::Replace)) {
        setError(error, QString("%1: %2").arg(target, why));
        return false;
    }
    return true;
}

bool ZipArchive::refresh(int index, const QString &folder, QString *error) const
{
    const QString name = m_names.value(index);
    if (!IsSafeEntryName(name)) {
        setError(error, QString("refused entry name \"%1\"").arg(name));
        return false;
    }
    QByteArray data;
    if (!read(index, &data, error))
        return false;
    const QFileInfo target(QDir(folder).filePath(name));
    if (target.isFile() && !target.isSymLink() && target.size() == data.size()) {
        QFile present(target.filePath());
        if (present.open(QIODevice::ReadOnly) && present.readAll() == data)
            return true;
    }
    QString why;
    if (!platform::WriteRunFileAtomically(target.filePath(), data, &why)) {
        setError(error, QString("%1: %2").arg(target.filePath(), why));
        return false;
    }
    return true;
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (const QChar c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

bool WriteZipArchive(const QString &path, const QList<QPair<QString, QByteArray>> &entries, QString *error)
{
    int code = 0;
    // libzip writes into a temporary file beside the target and renames it on
    // close, so a failure leaves an older archive untouched.
    RemoveKilledArchiveWrites(path);
    struct zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        setError(error, QString("%1: %2").arg(path, OpenFailure(path, code)));
        return false;
    }
    for (const auto &entry : entries) {
        const QByteArray name = entry.first.toUtf8();
        zip_source_t *source =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            setError(error, QString("%1: %2").arg(entry.first, QString::fromUtf8(zip_strerror(archive))));
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, zip_uint64_t(index), EntryTime, 0);
    }
    if (zip_close(archive) != 0) {
        setError(error, QString("%1: %2").arg(path, QString::fromUtf8(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    return true;
}

bool AddToZip(const QString &ZipFile, const QString &ThisFile, bool Overwrite, QString *error)
{
    const QFileInfo source(ThisFile);
    if (!source.isFile() || !source.isReadable()) {
        setError(error, QString("%1: cannot be read").arg(ThisFile));
        return false;
    }
    const QString entryName = source.fileName().endsWith(QLatin1String(".kml"), Qt::CaseInsensitive)
                                  ? QStringLiteral("doc.kml")
                                  : source.fileName();
    int code = 0;
    RemoveKilledArchiveWrites(ZipFile);
    struct zip *archive = zip_open(QFile::encodeName(ZipFile).constData(),
                                   Overwrite ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE, &code);
    if (!archive) {
        setError(error, QString("%1: %2").arg(ZipFile, OpenFailure(ZipFile, code)));
        return false;
    }
    zip_source_t *data = zip_source_file(archive, QFile::encodeName(ThisFile).constData(), 0, 0);
    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index =
        data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        if (data)
            zip_source_free(data);
        setError(error, QString("%1: %2").arg(ThisFile, QString::fromUtf8(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, zip_uint64_t(index), EntryTime, 0);
    if (zip_close(archive) != 0) {
        setError(error, QString("%1: %2").arg(ZipFile, QString::fromUtf8(zip_strerror(archive))));
        zip_discard(archive);
        return false;
    }
    return true;
}
