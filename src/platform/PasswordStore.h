#pragma once
// Passwords kept between runs, one store a use (the cloud account, the
// logins of POI catalogue sites, …): on the user's keyring (Secret Service)
// where one answers; else in a private file of the user's config folder
// (mode 0600); in portable mode without a keyring only in memory for the
// run, since a stick is read on other computers. Never in the settings,
// "Vexa.ini", the data folder, logs or messages.
//
// A password belongs to a key within its use (the account's login, the
// site's address).

#include <QString>

#include <memory>

namespace platform {

// One use of the store.
struct PasswordUse
{
    QString schema;    // the keyring's schema name, "org.vexa.CloudAccount"
    QString attribute; // the keyring attribute that holds the key, "login"
    QString label;     // what the keyring shows beside the key
    QString fileName;  // the private file without a keyring, in the config folder's "Vexa"
};

class PasswordStore
{
public:
    virtual ~PasswordStore() = default;
    // The password of the key; empty when none is stored.
    virtual QString load(const QString &key) = 0;
    // Stores the password of the key (the empty text removes it); false
    // when it failed.
    virtual bool save(const QString &key, const QString &password) = 0;
};

// The private file of a use: GenericConfigLocation + "/Vexa/" + fileName.
QString PasswordFile(const PasswordUse &use);

// The file store: one file a use holding every key's password (a JSON
// object); a file of an earlier form holding one bare password gives it for
// every key until the next save. The file goes when its last key does.
std::unique_ptr<PasswordStore> MakeFilePasswordStore(const PasswordUse &use);
// Memory for this run only.
std::unique_ptr<PasswordStore> MakeMemoryPasswordStore();
// The keyring: the use's schema, the key in its attribute.
std::unique_ptr<PasswordStore> MakeKeyringPasswordStore(const PasswordUse &use);

// The store of a use for this run, chosen at its first use: the keyring
// where one answers, else memory in portable mode, else the file.
PasswordStore &PasswordStoreFor(const PasswordUse &use, bool portable);

// Puts a store in place of the one chosen for the use (tests); nullptr goes
// back to choosing.
void InstallPasswordStore(const PasswordUse &use, std::unique_ptr<PasswordStore> store);

} // namespace platform
