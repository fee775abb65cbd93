#pragma once
// Reading and writing the zip archives that carry the page resources.
//
// Extraction is deliberately narrow: the page archives hold plain file names
// only, so an entry whose name carries a folder, an absolute path or ".." is
// refused rather than written somewhere outside the target folder.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

    // Writes entry index into folder under its stored name, replacing an
    // existing file (also a read-only one). The file appears complete or not
    // at all. Refuses names that are not plain file names.
    bool extract(int index, const QString &folder, QString *error = nullptr) const;
    // The whole content of entry index; false when it cannot be read whole.
    bool read(int index, QByteArray *data, QString *error = nullptr) const;

    // Largest entry that is extracted; anything bigger is refused as damage.
    static constexpr qint64 MaxEntrySize = qint64(256) * 1024 * 1024;

private:
    struct zip *m_zip = nullptr;
    QStringList m_names;
};

// True for a plain file name: not empty, no folder separator, not "." or "..",
// no drive prefix and no control characters.
bool IsSafeEntryName(const QString &name);

// Writes a new archive at path (replacing an existing one only when complete)
// holding the entries in the given order, compressed.
bool WriteZipArchive(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                     QString *error = nullptr);
