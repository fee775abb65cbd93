#pragma once
// Text files and encodings: reading whole files with encoding detection,
// writing them in the chosen encoding, and binary fields held as text.
//
// Reading a file ends each line at CR LF, a lone CR or a lone LF; the text of
// a list of lines is every line followed by CR LF (LinesText).

#include "SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A file that could not be opened, read or created.
class FileError : public std::runtime_error
{
public:
    FileError(const QString &path, const QString &reason);
    const QString &path() const { return path_; }

private:
    QString path_;
};

// --- Shared line lists. Each reading function refills its own list, so a
// caller that keeps one file's lines while reading another uses a second
// variant. OpenFileForText and OpenFileForLines share myFileOpenLines.
extern QStringList myFileOpenLines;
extern QStringList myFileOpenLines2;
extern QStringList myFileOpenLines3;
extern QStringList myFileOpenLines4;
extern QStringList myFileOpenLines5;

// The UTF-8 byte-order mark as it reads in the ANSI code page ("ï»¿" unless
// the data folder's "UTF8Code.txt" says otherwise); empty until
// GetUTF8PreAmbule ran.
extern QString UTF8PreAmbule;

// The lines of a text; a final line break adds no empty line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF.
QString LinesText(const QStringList &lines);

// --- Encoding detection
// Yes when the file is to be read as UTF-8: it begins with a byte-order mark
// (UTF-8, UTF-16 LE or BE), its bytes are UTF-8 with at least one character
// outside ASCII, or it declares encoding="utf-8". No for a missing file.
bool IsUtf8Encoded(const QString &fileName);
// Yes when the bytes are valid UTF-8 and hold at least one multi-byte
// sequence; no for pure ASCII (either reading gives the same text), for
// bytes that are not UTF-8 and for no bytes at all.
bool IsUTF8Memory(const char *bytes, qsizetype count);
// Length of the UTF-8 sequence that the byte begins (1 to 4), -1 for a byte
// that begins none.
int UTF8CharLength(quint8 byte);
// Yes for a continuation byte (10xxxxxx).
bool UTF8IsTrailChar(quint8 byte);

// The largest file the program reads whole, in bytes: the setting
// Options/MaxOpenFileMB (default 256 MB; 1 at least). Real route and POI
// files are far smaller; a larger one would hold the window up for minutes
// and take gigabytes of memory. Every reading function below keeps to it.
inline constexpr int kDefaultMaxOpenFileMB = 256;
qint64 MaxOpenFileBytes();
// "The file is too large to open:", the path, its size and the limit (in MB):
// the message of every reader that refuses a file beyond its bound.
void ShowFileTooLarge(const QString &path, qint64 size, qint64 limit);

// --- Reading. All throw FileError when the file is missing or unreadable:
// also when it is no ordinary file, is larger than MaxOpenFileBytes or gives
// other bytes than its size says (platform::ReadWholeFile).
// The whole text, every line followed by CR LF, and one more CR LF at the end.
// With forceUtf8 (or a file that IsUtf8Encoded accepts, declares UTF-8 or is
// named "*.xml") the file is read as UTF-8; bytes that are no valid UTF-8 are
// read by their byte-order mark, else in the ANSI code page.
QString OpenFileForText(const QString &fileName, bool forceUtf8 = false);  // fills myFileOpenLines
QString OpenFileForText3(const QString &fileName, bool forceUtf8 = false); // fills myFileOpenLines3
QString OpenFileForText4(const QString &fileName, bool forceUtf8 = false); // fills myFileOpenLines4
// The same text, without filling a shared list of lines (for readers that
// walk the text itself).
QString OpenFileAsText(const QString &fileName, bool forceUtf8 = false);
// The text OpenFileAsText gives for a file named fileName holding bytes (an
// archive's entry read in memory, say).
QString BytesAsOpenedText(QByteArray bytes, const QString &fileName, bool forceUtf8 = false);
// The lines of the file, in the shared list itself (valid until the next call
// that fills the same list).
QStringList &OpenFileForLines(const QString &fileName);  // myFileOpenLines
QStringList &OpenFileForLines2(const QString &fileName); // myFileOpenLines2
QStringList &OpenFileForLines5(const QString &fileName); // myFileOpenLines5
// One Windows-1252 character for each byte of the file; empty for a missing
// file. Throws FileError when the file exists but cannot be read.
QString OpenFileForBinary(const QString &fileName);

// The text of a file's bytes as the functions above read a file not forced
// to UTF-8: by its byte-order mark (UTF-8, UTF-16 LE or BE), else as UTF-8
// when the bytes are UTF-8, else in the ANSI code page. Every reading takes
// the mark in front as the file's and drops it; a U+FEFF right after it is
// text (a name's own first character) and stays.
QString DecodeFileBytes(const QByteArray &bytes);

// --- Writing
// Writes the text exactly as given: mode 1 as UTF-8 with a byte-order mark,
// mode 2 in the ANSI code page (characters it lacks become "?"), mode 0 as
// the setting Options/UTF8 (default 1) says (1: mode 1, else mode 2). The old
// file is replaced only by a complete new one; false when the write failed
// (the old file then stays as it was) or the mode is unknown. A new file is
// made as kind says (the program's own unless it is the user's document).
bool SaveFileInProperFormat(const QString &fileName, const QString &text, int mode,
                            platform::NewFile kind = platform::NewFile::Private);

// Why the last write that answers only yes or no failed, for the message
// that tells the user: the writer notes it where it fails, the message takes
// it (and so forgets it). Empty when no writer said.
void NoteWriteFailure(const QString &reason);
QString TakeWriteFailure();
// Notes the failed write of a file as every writer tells it: the file, ":",
// and what the system said ("/r/Trip.gpx: No space left on device").
void NoteFileWriteFailure(const QString &fileName, const QString &error);
// Tells the user that the file at place was not written (message M48, "An
// error has occurred trying to save the file:", and the place) and, when the
// writer noted it, why (TakeWriteFailure).
void ShowWriteFailure(const QString &place);

// Sets UTF8PreAmbule from the data folder's "UTF8Code.txt" (the first three
// characters of its first line, read in the ANSI code page) and returns it;
// when the file is missing it says so in an information box and keeps "ï»¿".
// Throws FileError when the file exists but cannot be read.
QString GetUTF8PreAmbule();

// Yes when the text holds a character that Windows-1252 cannot hold.
bool isStringUTF8(const QString &text);

// --- Code-page conversions
// An 8-bit string together with the code page of its bytes.
struct CodePageString
{
    static constexpr int Utf8 = 65001;
    static constexpr int Ansi = 1252;
    QByteArray bytes;
    int codePage = Ansi;
    // The bytes decoded in their code page (invalid UTF-8 becomes U+FFFD).
    QString toString() const;
};
// The text (composed characters folded into precomposed ones) in the given
// code page (65001 UTF-8, any other Windows-1252, the one single-byte table of
// the program), marked as UTF-8 or as ANSI. So WideStringToUTF8String(text,
// 1252).toString() turns characters that stand for UTF-8 bytes into the text
// those bytes encode.
CodePageString WideStringToUTF8String(const QString &text, int codePage);
CodePageString WideStringToAnsiString(const QString &text, int codePage);

// --- Binary fields as text: one Windows-1252 character a byte.
// CharToInt reads up to four such characters as a little-endian 32-bit
// integer (shorter texts are padded with NUL); IntToChar writes the four bytes
// of n, least significant first.
qint32 CharToInt(const QString &text);
QString IntToChar(qint32 n);

// --- XML
// The content of the first element named tag (ASCII case ignored), without
// line breaks: for "<tag attributes ..." the text from the attributes up to
// the first "/>" that follows (else up to "</tag>"); for "<tag>" the text up
// to "</tag>". Empty when there is no such element or it is not closed.
QString GetSection(const QString &tag, const QString &text);
