#pragma once
// Text helpers used by every part of the program: 1-based cutting and
// searching on UTF-16 code units, field splitting, character codes, web
// address parts, percent escapes, replacement, file-name helpers, number texts
// with "." and markup reduction; character folding and the XML entities.

#include <QByteArray>
#include <QString>
#include <QStringList>

// --- Cutting and searching (positions count UTF-16 code units from 1; 0 = not found)
QString Linker(const QString &text, int count);
QString Rechter(const QString &text, int count);
QString Midden(const QString &text, int position);
int Instr(int start, const QString &text, const QString &sub);

// --- Character codes
// The byte (0..255) of the first code unit in the ANSI code page, or -1.
int Asc(const QString &text);
// The same for Windows-1252, whatever the system's code page.
int AscEur(const QString &text);

// --- Splitting: fills list with the fields of text (see Extra.cpp for the rules).
void Split(QChar delimiter, const QString &text, QStringList *list);

// --- Single-byte string: the text in the ANSI code page, zero-terminated.
QByteArray myPChar(const QString &text);

// --- Web addresses
QString GetFileNameFromURL(const QString &address);
QString GetWebSiteFromURL(const QString &address);

// --- Hexadecimal texts and percent escapes
int HexStrToInt(const QString &text);       // -1 when not a hexadecimal number
int HexToInt(const QString &text);          // throws std::invalid_argument
QString HexStringToString(const QString &text);
QString StringToHexString(const QString &text); // throws std::range_error over 8,192 bytes

// --- Replacement; an empty old text leaves the text unchanged
QString MyStringReplace(const QString &text, const QString &oldText, const QString &newText);
QString MyStringReplaceFast(const QString &text, const QString &oldText, const QString &newText);
QString MyStringReplaceFaster(const QString &text, const QString &oldText, const QString &newText);

// --- File names
QString MakeValidFileName(const QString &name);
QString ExtractFileNameWithoutExt(const QString &name);

// --- Number texts with "." whatever the locale
QString RealToStringWithDot(double value); // throws std::range_error
double StringToRealFromDot(const QString &text); // throws std::invalid_argument

// --- Markup to plain text
QString VerwijderCodes(const QString &html);

// --- Character folding and markup entities
QString StringZonderAccenten(const QString &text, bool blanksToo);
QString LetterWissel(const QString &text);
QString BijzondereTekensOmZetten(const QString &text, bool lineBreaksToo);
QString BijzondereTekensTerugZetten(const QString &text);
// The text without characters that XML 1.0 forbids: control characters other
// than tab, LF and CR, lone surrogates, U+FFFE and U+FFFF.
QString WithoutForbiddenXmlCharacters(const QString &text);

// Replaces the first occurrence of oldText, then searches again from the start
// of the changed text, until none is left: a replacement that forms oldText
// anew is replaced again. Linear in practice: the search resumes where a new
// occurrence could begin at the earliest.
QString ReplaceRepeatedly(const QString &text, const QString &oldText, const QString &newText);
