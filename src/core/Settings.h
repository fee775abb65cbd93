#pragma once
// The settings store: every user setting is one text under a section and a
// key. It lives in the registry (HKEY_CURRENT_USER\Software\Vexa\<section>,
// one text value a key) or, in portable mode (RemovableDevice 1), in the data
// folder's "Vexa.ini"; the flag is looked at on every call and nothing is
// cached, so another instance's changes are seen at once.

#include <QString>

// The setting as a whole number ("-12", "+7", leading blanks allowed), or
// defaultValue when it is missing or no whole number. In portable mode the
// number is read as the profile service reads one ("12abc" gives 12).
int GetMyProfileInt(const QString &section, const QString &key, int defaultValue);

// The setting's value, or defaultValue when it is missing. An existing empty
// value gives an empty text.
QString GetMyProfileString(const QString &section, const QString &key, const QString &defaultValue);

// Stores the value; true when it was stored (or, for an empty value, removed).
// An empty value removes the setting from the registry but is kept as an
// empty entry in "Vexa.ini".
bool WriteMyProfileString(const QString &section, const QString &key, const QString &value);

// Whether a name (a menu item's, taken from a server's archive) can be a
// settings key: not blank, no line break, no "=" and no leading "[" (such a
// key would not read back as one entry).
bool UsableAsSettingsKey(const QString &key);

// The DWORD under HKEY_CURRENT_USER\<keyPath>; 0 when the key or the value
// is missing or the value holds more than 4 bytes (shorter data are read as
// if padded with zero bytes).
int Read_Reg_DWORD(const QString &keyPath, const QString &name);

// Stores value as a DWORD under HKEY_CURRENT_USER\<keyPath>, creating the key
// when needed; nothing is written when the value already reads as value
// (so 0 for a missing value writes nothing). True on success.
bool Write_Reg_DWORD(const QString &keyPath, const QString &name, int value);

// True when the key HKEY_CURRENT_USER\<keyPath> exists.
bool RegKeyExists(const QString &keyPath);

// The user's route folder, created when needed: the folder named by the
// setting Main/VexaDocs when that exists, else the documents folder, followed
// by "Vexa"; in portable mode PadDocCaption + "VexaDocs". With a sub-folder
// ("POI") that folder below it, also created. No final "/". Empty when a
// folder cannot be made.
QString MaakMyDocLocatie(const QString &subFolder);
