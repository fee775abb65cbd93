#pragma once
// The private-profile (INI) service: settings in a text file of sections
// ("[name]") and entries ("key=value").
//
// Rules, as programs written against the service expect them:
// - section and key names compare without regard to case, blanks around
//   them ignored; the first section of a name counts;
// - a value is read without the blanks around it and without one pair of
//   enclosing quotes ('…' or "…");
// - writing adds the section (at the end of the file) and the key (after the
//   section's last entry) when missing, creates the file, and keeps every
//   other line as it was; an empty value is written as an empty entry;
// - a file that begins with a UTF-8 byte-order mark, or whose bytes are all
//   valid UTF-8, reads as UTF-8; one with a UTF-16 byte-order mark as UTF-16;
//   any other as Windows-1252. A write keeps the file's encoding, except that
//   a Windows-1252 file that must take a character that code page lacks
//   becomes UTF-8 with a byte-order mark, so no character is lost.
//
// A file holding NUL bytes outside UTF-16 is damaged: it reads as empty, and
// a write first moves it aside (see KeepDamagedFileAside). Writes replace the
// file atomically; names and values that hold a line break (or a key that
// holds "=" or begins with "[") are refused, so no value can add lines of
// its own.

#include <QString>

namespace platform {

// The value of key in section of file, or defaultValue when the file, the
// section or the key is missing. maxChars >= 0 cuts the result to that many
// characters, as a caller's buffer one character longer would.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file, int maxChars = -1);

// The value read as the service reads a number: blanks, an optional sign,
// then the decimal digits up to the first other character ("12abc" is 12,
// "abc" is 0), modulo 2^32; a negative number comes back as its two's
// complement. defaultValue (as unsigned) when the key is missing or empty.
quint32 GetPrivateProfileInt(const QString &section, const QString &key, qint32 defaultValue,
                             const QString &file);

// Writes key=value into section of file; true when the file holds it now.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file);

// Removes every section of that name (header and entries) from file, keeping
// every other line as it was; true when the file holds no such section now
// (a missing file holds none).
bool DeletePrivateProfileSection(const QString &section, const QString &file);

} // namespace platform
