#pragma once
// Reading and writing zip archives: the page resources and the own route and
// POI files.
//
// Extraction is deliberately narrow: these archives hold plain file names
// only, so an entry whose name carries a folder, an absolute path or ".." is
// refused rather than written somewhere outside the target folder.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct zip;

class ZipArchive
{
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Opens an existing archive for reading; false (with a reason) when it is
    // missing or not a zip archive.
    bool open(const QString &path, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    // Entry names as stored, in archive order.
    QStringList entryNames() const { return m_names; }
    // The index of the first entry whose stored name equals name, ignoring
    // letter case; -1 when there is none.
    int find(const QString &name) const;
    QString entryName(int index) const { return m_names.value(index); }
    // The size entry index declares for its content; -1 when it cannot be
    // told. Reading never gives more (read() refuses an entry whose data
    // runs on).
    qint64 entrySize(int index) const;
    // The CRC-32 entry index declares for its content, which reading checks;
    // nothing when it declares none.
    std::optional<quint32> entryCrc(int index) const;
    // True when the archive marks entry index as a symbolic link (its
    // content is then the link's target, not file data).
    bool isLink(int index) const;

    // Largest entry that is extracted; anything bigger is refused as damage.
    static constexpr qint64 MaxEntrySize = qint64(256) * 1024 * 1024;

    // Writes entry index into folder under its stored name, replacing an
    // existing file (also a read-only one). The file appears complete or not
    // at all. Refuses names that are not plain file names, and entries of
    // more than maxBytes.
    bool extract(int index, const QString &folder, QString *error = nullptr,
                 qint64 maxBytes = MaxEntrySize) const;
    // As extract, for a file the program unpacks for its own run: a plain
    // file there that already holds exactly the entry's bytes is left as it
    // is, and what is written is not synced to disk.
    bool refresh(int index, const QString &folder, QString *error = nullptr) const;
    // The whole content of entry index; false when it cannot be read whole or
    // holds more than maxBytes (MaxEntrySize at most).
    bool read(int index, QByteArray *data, QString *error = nullptr, qint64 maxBytes = MaxEntrySize) const;

private:
    struct zip *m_zip = nullptr;
    QStringList m_names;
};

// True for a plain file name: not empty, no folder separator, not "." or "..",
// no drive prefix and no control characters.
bool IsSafeEntryName(const QString &name);

// Both writers first remove what killed writes of the same archive left
// beside it (RemoveKilledArchiveWrites).

// Writes a new archive at path (replacing an existing one only when complete)
// holding the entries in the given order, compressed.
bool WriteZipArchive(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                     QString *error = nullptr);

// Adds the file ThisFile to the archive ZipFile under its bare file name; a
// file whose name ends in ".kml" (any case) is stored as "doc.kml". Overwrite
// starts a new archive in place of ZipFile; otherwise the entry joins the
// existing archive (replacing an entry of the same name). The changed archive
// is written beside ZipFile and renamed over it only when complete, so a
// failure leaves ZipFile as it was. False (with a reason) on failure.
bool AddToZip(const QString &ZipFile, const QString &ThisFile, bool Overwrite, QString *error = nullptr);

// The archive writer (libzip) writes into "<name>.<six letters or digits>"
// beside the archive and renames that over it; a write that was killed leaves
// it there. Removes those of path that are ordinary files (never a link nor
// what it names), older than this process and unfinished archives (empty, or
// begun without the end record of their directory, which a finished copy of
// the user's has); how many went.
int RemoveKilledArchiveWrites(const QString &path);
