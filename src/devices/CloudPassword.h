#pragma once
// The cloud account's password, kept between runs: on the user's keyring
// (Secret Service) where one answers; else in a private file of the user's
// config folder (mode 0600); in portable mode without a keyring only in
// memory for the run, since a stick is read on other computers. Never in the
// settings, "Vexa.ini", the data folder, logs or messages.
//
// Older versions kept it scrambled in the setting Options/MDig or in the data
// folder's "TTNC.vxa"; the first read takes it over into the store and erases
// both.

#include <QString>

#include <memory>

class CloudPasswordStore
{
public:
    virtual ~CloudPasswordStore() = default;
    // The stored password; empty when none. login is the account it belongs to.
    virtual QString load(const QString &login) = 0;
    // Stores the password (the empty text removes it); false when it failed.
    virtual bool save(const QString &login, const QString &password) = 0;
};

// The file store: GenericConfigLocation + "/Vexa/cloud-account".
std::unique_ptr<CloudPasswordStore> MakeFilePasswordStore();
QString CloudPasswordFile();
// Memory for this run only.
std::unique_ptr<CloudPasswordStore> MakeMemoryPasswordStore();
// The keyring: schema "org.vexa.CloudAccount", attribute "login".
std::unique_ptr<CloudPasswordStore> MakeKeyringPasswordStore();

// Puts a store in place of the one chosen for this run (tests); nullptr goes
// back to choosing.
void InstallCloudPasswordStore(std::unique_ptr<CloudPasswordStore> store);

// Stores the password of the account in Main/TomTomAccount; the older
// stores are erased.
void SaveTTPW(const QString &password);
// The stored password; empty when none.
QString GetTTPW();

// The older scrambled forms, as the data of earlier versions hold them.
QString ScrambleMDig(const QString &password);
QString UnscrambleMDig(const QString &scrambled); // empty for a value that is no such form
QString ReadLegacyPasswordFile(const QByteArray &bytes);
QByteArray WriteLegacyPasswordFile(const QString &password);
