#pragma once
// The route library's data files in the data folder:
// - "files.vxa", the website's library list: one entry a line, the file
//   name with its ending, "|", the country;
// - "LibFiles_Web.txt", the website entries the user hid (lines of the same
//   form, compared without regard to case);
// - "LibFiles_Com.txt", the cache of the computer rows: one full path a line;
// - "LibFolders.vxa", the folders searched besides the profile folder.
// Each is read as UTF-8 when it starts with a byte-order mark, else as ANSI;
// the program writes them as UTF-8 with a byte-order mark, atomically.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline constexpr const char *kLibraryWebList = "files.vxa";
inline constexpr const char *kLibraryHiddenWeb = "LibFiles_Web.txt";
inline constexpr const char *kLibraryComputerCache = "LibFiles_Com.txt";
inline constexpr const char *kLibraryFolders = "LibFolders.vxa";

// The largest library file read; a longer one reads as damaged.
inline constexpr qint64 kLibraryFileLimit = 16 * 1024 * 1024;

// The lines of a library file's bytes. Damaged (a NUL byte, or a byte-order
// mark followed by bytes that are no UTF-8) gives no lines and sets *damaged.
QStringList LibraryLinesFromBytes(const QByteArray &bytes, bool *damaged = nullptr);
// The lines of a file of the data folder; a missing, unreadable, oversized
// or damaged file gives none (*damaged set for the last three).
QStringList ReadLibraryFile(const QString &path, bool *damaged = nullptr);
// Writes the lines as UTF-8 with a byte-order mark, atomically: every line
// followed by CR LF (lastLineBreak), or CR LF between lines only.
bool WriteLibraryFile(const QString &path, const QStringList &lines, bool lastLineBreak = true);

// One entry of the website list.
struct WebListEntry
{
    QString fileName; // a safe local file name, with its ending
    QString country;
};

// The entries of "files.vxa" lines that are neither blank nor hidden (equal
// to a hidden line, both in lower case). A name that could leave its folder
// or is no file name ("", ".", "..", shorter than an ending) is left out, and
// so is every entry past Options/MaxLibraryListEntries (ServerLists.h).
QList<WebListEntry> ParseWebList(const QStringList &lines, const QStringList &hiddenLines);

// The names of a cloud account's list ":::name***id:::name***id:::".
QStringList CloudListNames(const QString &list);

// The row texts of a file name: the name less its last four characters, and
// its last three in upper case.
QString LibraryRowName(const QString &fileName);
QString LibraryRowType(const QString &fileName);
// The file name of a path with "/" or "\" separators.
QString LibraryFileNameOf(const QString &path);
// A name from the website or a device as a file name of a local folder:
// empty when it cannot be one.
QString LibrarySafeFileName(const QString &name);
// The address of a website file: base + "download/files/" + the name,
// percent-encoded.
QString LibraryWebFileAddress(const QString &base, const QString &fileName);
