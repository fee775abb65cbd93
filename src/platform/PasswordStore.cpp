/*
 * Keeps passwords by key behind one interface with three backends: a JSON file, a map in memory
 * and the keyring. The first request for a use picks a backend and puts it in a table shared by
 * the process, where later requests find it. In each backend, saving an empty password means
 * removing the key, and loading an unknown key normally gives an empty text.
 */
#include "PasswordStore.h"

#include "SafeFile.h"
#include "SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStandardPaths>

#include <map>

namespace platform {

namespace {

class FileStore : public PasswordStore
{
public:
    explicit FileStore(const PasswordUse &use) : path_(PasswordFile(use)) {}

    QString load(const QString &key) override
    {
        QByteArray bytes;
        if (ReadWholeFile(path_, &bytes) != ReadResult::Read)
            return {};
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return QString::fromUtf8(bytes); // one bare password, as first kept
        return document.object().value(key).toString();
    }

    bool save(const QString &key, const QString &password) override
    {
        // The file holds all keys of the use, so its present object is read first and written back
        // with the one change. A bare password is no JSON object and is dropped here.
        QJsonObject passwords;
        QByteArray bytes;
        if (ReadWholeFile(path_, &bytes) == ReadResult::Read) {
            const QJsonDocument document = QJsonDocument::fromJson(bytes);
            if (document.isObject())
                passwords = document.object();
        }
        if (password.isEmpty())
            passwords.remove(key);
        else
            passwords.insert(key, password);
        // Removing "a" from {"a":"x"} leaves {}, so the file itself is deleted; a file that is
        // already absent counts as success.
        if (passwords.isEmpty())
            return !QFileInfo::exists(path_) || QFile::remove(path_);
        if (!MakeFolder(QFileInfo(path_).absolutePath(), NewFile::Private))
            return false;
        // The temporary file is made with mode 0600 before a byte is written,
        // whatever an earlier file allowed.
        return WritePrivateFileAtomically(path_, QJsonDocument(passwords).toJson(QJsonDocument::Compact));
    }

private:
    QString path_;
};

class MemoryStore : public PasswordStore
{
public:
    QString load(const QString &key) override { return passwords_.value(key); }
    bool save(const QString &key, const QString &password) override
    {
        if (password.isEmpty())
            passwords_.remove(key);
        else
            passwords_.insert(key, password);
        return true;
    }

private:
    QMap<QString, QString> passwords_;
};

class KeyringStore : public PasswordStore
{
public:
    explicit KeyringStore(const PasswordUse &use) : use_(use) {}

    QString load(const QString &key) override
    {
        // No value from the lookup becomes the empty text, as the interface expects.
        return LookupSecret(use_.schema, use_.attribute, key).value_or(QString());
    }
    bool save(const QString &key, const QString &password) override
    {
        if (password.isEmpty())
            return ClearSecret(use_.schema, use_.attribute, key);
        return StoreSecret(use_.schema, use_.attribute, key, use_.label, password);
    }

private:
    PasswordUse use_;
};

std::unique_ptr<PasswordStore> &Installed(const PasswordUse &use)
{
    // Keyed by schema alone, so uses with the same schema share a store. The index makes a null
    // entry at first use, and references to entries stay valid as others are added.
    static std::map<QString, std::unique_ptr<PasswordStore>> stores;
    return stores[use.schema];
}

} // namespace

QString PasswordFile(const PasswordUse &use)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexa/") + use.fileName;
}

std::unique_ptr<PasswordStore> MakeFilePasswordStore(const PasswordUse &use)
{
    return std::make_unique<FileStore>(use);
}

std::unique_ptr<PasswordStore> MakeMemoryPasswordStore()
{
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<PasswordStore> MakeKeyringPasswordStore(const PasswordUse &use)
{
    return std::make_unique<KeyringStore>(use);
}

PasswordStore &PasswordStoreFor(const PasswordUse &use, bool portable)
{
    // A reference into the table, so assigning to it below installs the choice. Once set, neither
    // portable nor the keyring's availability is looked at again.
    std::unique_ptr<PasswordStore> &store = Installed(use);
    if (!store) {
        if (SecretServiceAvailable())
            store = MakeKeyringPasswordStore(use);
        else if (portable)
            store = MakeMemoryPasswordStore();
        else
            store = MakeFilePasswordStore(use);
    }
    return *store;
}

void InstallPasswordStore(const PasswordUse &use, std::unique_ptr<PasswordStore> store)
{
    // The previous store is destroyed here, so a reference obtained earlier from PasswordStoreFor
    // must not be used afterwards.
    Installed(use) = std::move(store);
}

} // namespace platform
