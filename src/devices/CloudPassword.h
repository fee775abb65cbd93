#pragma once
// The cloud account's password, kept between runs in the password store
// (PasswordStore.h) under the account's login.
//
// Older versions kept it scrambled in the setting Options/MDig or in the data
// folder's "TTNC.vxa"; the first read takes it over into the store and erases
// both.

#include "PasswordStore.h"

#include <QString>

#include <memory>

// The cloud account's use of the password store: schema
// "org.vexa.CloudAccount", attribute "login", file "cloud-account".
const platform::PasswordUse &CloudPasswordUse();
QString CloudPasswordFile();

// Puts a store in place of the one chosen for this run (tests); nullptr goes
// back to choosing.
void InstallCloudPasswordStore(std::unique_ptr<platform::PasswordStore> store);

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
