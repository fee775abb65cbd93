#pragma once
// The per-user registry (the tree under HKEY_CURRENT_USER) kept in one file.
//
// Keys form a tree addressed by paths such as "Software\Vexa\Options" ("/"
// separates too); key and value names compare without regard to case and keep
// the spelling they were created with. Values are typed byte strings: text
// values (RegSz) hold UTF-16LE code units and a terminating NUL, numbers
// (RegDword) four little-endian bytes.
//
// Every call looks at the file again when another program or instance
// replaced or changed it, and every change is saved at once, atomically. A
// missing or damaged file reads as an empty tree; a damaged file is moved
// aside before the first change replaces it. An unreadable file is never
// replaced: changes then fail.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

#include "SafeFile.h"

namespace platform {

class Registry
{
public:
    enum ValueType : quint32 {
        RegNone = 0,
        RegSz = 1,
        RegExpandSz = 2,
        RegBinary = 3,
        RegDword = 4,
        RegMultiSz = 7,
        RegQword = 11,
    };

    struct Value
    {
        quint32 type = RegNone;
        QByteArray data;
        bool operator==(const Value &) const = default;
    };

    explicit Registry(QString filePath);

    // The user's registry file: the config folder + "/Vexa/registry".
    static QString DefaultFilePath();
    // The user's registry, kept in DefaultFilePath().
    static Registry &CurrentUser();

    const QString &FilePath() const { return m_filePath; }

    // The tree's root (an empty path) always exists.
    bool KeyExists(const QString &keyPath) const;
    // Creates the key and its missing parents; true when it exists afterwards.
    bool CreateKey(const QString &keyPath);
    // Removes the key with all its sub-keys and values; false for the root
    // or a missing key.
    bool DeleteKey(const QString &keyPath);
    QStringList SubKeyNames(const QString &keyPath) const;
    QStringList ValueNames(const QString &keyPath) const;

    // The value, or nothing when the key or the value is missing.
    std::optional<Value> QueryValue(const QString &keyPath, const QString &name) const;
    // Stores the value, creating the key and its parents when needed. The
    // root holds no values.
    bool SetValue(const QString &keyPath, const QString &name, const Value &value);
    // False when the value is missing or the change cannot be saved.
    bool DeleteValue(const QString &keyPath, const QString &name);

    // Data of a text value: the code units in UTF-16LE and a terminating NUL.
    static QByteArray TextData(const QString &text);
    // The text of value data read as UTF-16LE up to the first NUL (data
    // without one end with their last code unit; an odd last byte counts as
    // the low byte of a code unit).
    static QString TextOf(const QByteArray &data);
    // Data of a DWORD value: four little-endian bytes.
    static QByteArray DwordData(quint32 value);

private:
    struct Key
    {
        QString path;                      // as first spelled
        QMap<QString, QString> valueNames; // folded name -> name as first spelled
        QMap<QString, Value> values;       // folded name -> value
    };
    using Tree = QMap<QString, Key>; // folded path -> key (the root has none)
    enum class FileState { Good, Missing, Damaged, Unreadable };

    static QByteArray Serialize(const Tree &tree);
    static std::optional<Tree> Parse(const QByteArray &bytes);
    // Adds the key and its missing parents; true when one was added.
    static bool AddKey(Tree &tree, const QString &keyPath);

    const Tree &Current() const;
    bool Save(const Tree &tree);

    QString m_filePath;
    mutable Tree m_tree;
    mutable FileState m_state = FileState::Missing;
    mutable std::optional<FileStamp> m_stamp; // of the file m_tree was read from
};

} // namespace platform
