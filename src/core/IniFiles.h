#pragma once
// INI files of the system's own that are not the settings store.
//
// The ANSI family goes through the platform's profile service (its rules of
// syntax, case and encoding). The UTF-8 family is the system's own reader and
// writer of INI texts kept in UTF-8 with CR LF line ends; both of its
// functions work on one cached file, which is read again when another file
// is asked for or when the file changed on disk since it was read. Section
// and key names of the UTF-8 family compare without regard to the case of
// the letters A-Z.

#include <QString>

// The service's number for the key (see platform::GetPrivateProfileInt), the
// default when it is missing. Throws std::range_error when the number does
// not fit 0 .. 2,147,483,647.
int GetMyPrivateProfileIntANSI(const QString &section, const QString &key, int defaultValue,
                               const QString &file);

// The service's text for the key, at most 259 characters; the default when
// it is missing.
QString GetMyPrivateProfileStringANSI(const QString &section, const QString &key, const QString &defaultValue,
                                      const QString &file);

// Writes key=value into the section (file, section and key created as
// needed; an empty value as an empty entry). True on success.
bool WriteMyPrivateProfileStringANSI(const QString &section, const QString &key, const QString &value,
                                     const QString &file);

// The value of the key in the section of the UTF-8 INI file, unchanged
// (blanks kept); the default when the file, the section or the key is
// missing. The key must begin its line and be followed directly by "=".
QString GetMyPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &defaultValue,
                                      const QString &file);

// Sets the key in the section to the value, adding key and section when
// missing, and saves the whole file as UTF-8 with a byte-order mark. A file
// that is not valid UTF-8 is read as Windows-1252, so its other entries stay.
// False (the file untouched) when the file cannot be read or written, or when
// section, key or value holds a line break, which would add lines of its own.
bool WriteMyPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                     const QString &file);
