#pragma once
// The language-file editor's logic without its window: its own reader and
// writer of a whole language file held as one text, the entries of the
// current language, the notes shown beside an entry, the form a translation
// is stored in, the files that can be edited and the name of a new one.
//
// A text buffer holds the file with CR LF line breaks. A section is found as
// "[name]" anywhere in it and runs to the first line break followed by "[";
// an entry is found as a line break followed by key and "=", both without
// regard to case.

#include <QList>
#include <QString>

class QByteArray;

// The text of a language file's bytes: UTF-8 without its byte-order mark,
// every line break as CR LF.
QString LanguageTextOf(const QByteArray &bytes);

// The bytes a text buffer is saved as: a UTF-8 byte-order mark, then every
// line ended by CR LF.
QByteArray LanguageFileBytes(const QString &buffer);

// The value of key in section, "__" turned into a line break ("\n") and then
// "_" into a blank; the default when the buffer is blank or lacks the section
// or the key.
QString GetPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &defaultValue,
                                    const QString &buffer);

// Reads a language file into a text buffer (LanguageTextOf); false with the
// reason in error when it cannot be read.
bool ReadLanguageFile(const QString &path, QString *text, QString *error);
// Copies a language file over another, as a temporary file renamed over it
// (one of the program's own files of its data folder, as the others there);
// false with the reason in error.
bool CopyLanguageFile(const QString &from, const QString &to, QString *error);

// Puts key=value into section of the buffer: an existing line keeps its key
// as written and takes the value; a missing key goes before the section's
// first empty line or becomes its last line; a missing section is appended.
void SetPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                 QString &buffer);

// The same, then the buffer is saved whole to path (LanguageFileBytes), as a
// temporary file renamed over it. False with the reason in error when the
// file could not be written; the buffer keeps the change either way.
bool WritePrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                   QString &buffer, const QString &path, QString *error);

// One entry of a language file: a line holding "=", its key (the text before
// the first "=") and its section (named by the last line holding "[" and
// ending in "]" at or above it: the text after its first "[" without the
// final "]").
struct LanguageEntry
{
    QString section;
    QString key;
    QString line;
    bool operator==(const LanguageEntry &) const = default;
};

// The entries in file order; entry n of the editor is element n - 1.
QList<LanguageEntry> LanguageEntries(const QString &buffer);

// The key in section Strings of the note for an entry, each rule overriding
// the one before: "S22" for a "&" without "&&", "S23" for a key ending in
// "A", "S24" for one ending in "B", "S25" for Country in [Main], "S26" for a
// file filter ("|*"); empty for none.
QString EntryNoteKey(const LanguageEntry &entry);
// The note itself in the current language, empty for none.
QString EntryNote(const LanguageEntry &entry);

// A translation as it is stored for its example: line breaks become blanks
// when the example has one line, else "__"; a leading and a trailing blank
// are written as "_", so they survive the reader.
QString StoredTranslation(const QString &translation, const QString &example);

// A language file the editor can open: the name it is listed by and the file.
struct EditableLanguage
{
    QString displayName;
    QString path;
    bool operator==(const EditableLanguage &) const = default;
};

// Every "*.kxl" of the data folder but the current language's, listed by its
// "Languages.vxa" name (else its base name), each with the file it was
// listed from.
QList<EditableLanguage> EditableLanguages();

// What a typed name for a new language file comes to.
struct NewLanguageName
{
    enum Verdict { Ok, Empty, Current, Invalid };
    Verdict verdict = Empty;
    QString fileName; // the base name without accents, made a valid file name
    QString path;     // the data folder + fileName + ".kxl"
};
NewLanguageName CheckNewLanguageName(const QString &typed);

// The body of the mail that sends a language file.
QString LanguageMailBody(const QString &displayName);
