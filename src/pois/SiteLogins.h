#pragma once
// The logins of POI catalogue sites. The user name of a site is kept in
// "login.vxa" in the data folder (an INI file in the ANSI code page, section
// "LN", key = the site address exactly as the catalogue lists hold it); its
// password in the password store (PasswordStore.h) under the same key, never
// in a file of the data folder. Earlier versions kept the passwords in the
// section "WW" of "login.vxa" in plain text: they are moved into the store
// once and erased from the file.

#include "PasswordStore.h"

#include <QString>

// PadDocCaption + "login.vxa".
QString SiteLoginsFile();

// The sites' use of the password store: schema "org.vexa.POISite",
// attribute "site", file "poi-sites".
const platform::PasswordUse &SitePasswordUse();

// The user name stored for the site; empty when none.
QString SiteUserName(const QString &site);

// The password stored for the site; empty when none. Passwords of the
// earlier form are moved into the store first.
QString SitePassword(const QString &site);

// Stores the login of a site: the password in the store (an empty one
// removes it), the user name in "login.vxa". False when either failed.
bool StoreSiteLogin(const QString &site, const QString &userName, const QString &password);

// Moves the passwords of the section "WW" of "login.vxa" into the store and
// erases every one that the store took (the section goes with its last
// entry); the rest of the file stays as it was.
void TakeOverSitePasswords();
