/*
 * Reads and edits translation files, which are INI-like text, as one string in memory, and
 * supplies what an editor for them needs. LanguageTextOf brings file bytes into the form the rest
 * relies on, with CR LF as the line break, because sections and keys are found by searching for
 * that break. SetPrivateProfileStringUTF8 changes the string in place, and LanguageFileBytes turns
 * it back into the bytes of a file. In stored values "__" means a line break and "_" a blank:
 * GetPrivateProfileStringUTF8 decodes this and StoredTranslation encodes it. The remaining
 * functions list entries with their hints, list the languages to edit and check the name of a new
 * one.
 */
#include "LanguageFileText.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "Language.h"
#include "SafeFile.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QString kTextBreak = QStringLiteral("\r\n");

// Pairs are reduced to LF first; otherwise the step for a lone CR would make two breaks out of
// one. Mixed input "a\\r\\nb\\rc" ends up with a CR LF after a and after b.
QString TextWithCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), kTextBreak);
    return text;
}

// The end of the section that starts at start: the line break followed by
// the next "[", or the end of the buffer.
qsizetype TextSectionEnd(const QString &buffer, qsizetype start)
{
    // A "[" counts at the start of a line and not inside a value. The position returned is that of
    // the break before the next header, so that break is not part of the section.
    const qsizetype next = buffer.indexOf(kTextBreak + u'[', start + 1);
    return next < 0 ? buffer.size() : next;
}

// The line break that starts key's line inside [start, end), or -1.
qsizetype TextEntryIn(const QString &buffer, const QString &key, qsizetype start, qsizetype end)
{
    // The break before and the "=" after make the key match as a whole: "S1" finds neither "S12="
    // nor "XS1=". The search runs through the whole buffer, so a first hit at or after end belongs
    // to a later section and counts as missing.
    const QString needle = kTextBreak + key + u'=';
    const qsizetype at = buffer.indexOf(needle, start, Qt::CaseInsensitive);
    return at >= 0 && at < end ? at : -1;
}

qsizetype TextLineEnd(const QString &buffer, qsizetype from)
{
    const qsizetype end = buffer.indexOf(kTextBreak, from);
    return end < 0 ? buffer.size() : end;
}

} // namespace

QString LanguageTextOf(const QByteArray &bytes)
{
    return TextWithCrLf(DecodeUtf8(bytes));
}

// The bytes begin with the UTF-8 byte order mark and end with a line break. An empty buffer gives
// the mark alone. Line breaks are made uniform again, as an edited value may have brought in
// others.
QByteArray LanguageFileBytes(const QString &buffer)
{
    QString text = TextWithCrLf(buffer);
    if (!text.isEmpty() && !text.endsWith(kTextBreak))
        text += kTextBreak;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

// Files above MaxOpenFileBytes are refused. The refusal is turned into words here, so both callers
// can hand the error on as it is.
bool ReadLanguageBytes(const QString &path, QByteArray *bytes, QString *error)
{
    platform::ReadRefusal why = platform::ReadRefusal::None;
    if (platform::ReadWholeFile(path, bytes, MaxOpenFileBytes(), &why) != platform::ReadResult::Read) {
        *error = platform::RefusalText(why);
        return false;
    }
    return true;
}

} // namespace

bool ReadLanguageFile(const QString &path, QString *text, QString *error)
{
    QByteArray bytes;
    if (!ReadLanguageBytes(path, &bytes, error))
        return false;
    *text = LanguageTextOf(bytes);
    return true;
}

// Copies the bytes as they are, without decoding, so the encoding and line breaks of the source
// survive. Nothing is written when reading fails.
bool CopyLanguageFile(const QString &from, const QString &to, QString *error)
{
    QByteArray bytes;
    return ReadLanguageBytes(from, &bytes, error) &&
           platform::WriteFileAtomically(to, bytes, platform::NewFile::Private, error);
}

// The default is returned when the section or the key is missing. A key that is there with nothing
// after "=" gives an empty text instead. The default itself isn't decoded.
QString GetPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &defaultValue,
                                    const QString &buffer)
{
    if (buffer.trimmed().isEmpty())
        return defaultValue;
    const qsizetype start = buffer.indexOf(u'[' + section + u']', 0, Qt::CaseInsensitive);
    if (start < 0)
        return defaultValue;
    // The section's text takes its closing line break in, so the key of its
    // last line is still found there.
    const qsizetype end = std::min(TextSectionEnd(buffer, start) + kTextBreak.size(), buffer.size());
    const qsizetype entry = TextEntryIn(buffer, key, start, end);
    if (entry < 0)
        return defaultValue;
    // Skips the break, the key and the "=": an entry at 10 with key "S1" has its value at 10 + 2 +
    // 2 + 1 = 15.
    const qsizetype value = entry + kTextBreak.size() + key.size() + 1;
    QString text = buffer.mid(value, TextLineEnd(buffer, value) - value);
    // The pairs must go first, or each would become two blanks. "One__two_three" reads as "One", a
    // line break, then "two three".
    text.replace(QLatin1String("__"), QLatin1String("\n"));
    text.replace(u'_', u' ');
    return text;
}

// Looks for the places a line can go in turn: an empty buffer, a new section, the existing key,
// then the end of the section. The value is stored as given, so it must hold no line break;
// StoredTranslation makes such a value.
void SetPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                 QString &buffer)
{
    const QString line = key + u'=' + value;
    const QString header = u'[' + section + u']';
    if (buffer.isEmpty()) {
        buffer = header + kTextBreak + line + kTextBreak;
        return;
    }
    const qsizetype start = buffer.indexOf(header, 0, Qt::CaseInsensitive);
    if (start < 0) {
        // The break in front leaves a blank line before the new section when the buffer already
        // ends with one.
        buffer += kTextBreak + header + kTextBreak + line + kTextBreak;
        return;
    }
    const qsizetype end = TextSectionEnd(buffer, start);
    const qsizetype entry = TextEntryIn(buffer, key, start, end);
    if (entry >= 0) {
        // The key keeps its spelling in the file.
        const qsizetype from = entry + kTextBreak.size() + key.size() + 1;
        // Replaces what stands between "=" and the line break, so the rest of the line and its
        // place in the file stay.
        buffer.replace(from, TextLineEnd(buffer, from) - from, value);
        return;
    }
    // A blank line that closes the section stays behind the new entry: it is inserted after the
    // first of the two breaks. When the next header follows that blank line, the second break is
    // itself the section end, so the test has to allow equality.
    const qsizetype empty = buffer.indexOf(kTextBreak + kTextBreak, start);
    if (empty >= 0 && empty + kTextBreak.size() <= end) {
        buffer.insert(empty + kTextBreak.size(), line + kTextBreak);
        return;
    }
    // At the end of a buffer that closes with a break, the line goes after that break and brings
    // its own. Before a following header, end lies in front of the break, so the new line needs a
    // break ahead of it and uses the existing one as its end.
    if (end >= start + kTextBreak.size() && QStringView(buffer).mid(end - kTextBreak.size(), kTextBreak.size()) == kTextBreak)
        buffer.insert(end, line + kTextBreak);
    else
        buffer.insert(end, kTextBreak + line);
}

// The buffer is changed before the file is written and keeps the change when writing fails. The
// whole file is rewritten each time.
bool WritePrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                   QString &buffer, const QString &path, QString *error)
{
    SetPrivateProfileStringUTF8(section, key, value, buffer);
    return platform::WriteFileAtomically(path, LanguageFileBytes(buffer), error);
}

QList<LanguageEntry> LanguageEntries(const QString &buffer)
{
    QList<LanguageEntry> entries;
    QString section;
    for (const QString &line : buffer.split(kTextBreak)) {
        const qsizetype open = line.indexOf(u'[');
        if (open >= 0 && line.endsWith(u']'))
            section = line.mid(open + 1).chopped(1);
        // The key ends at the first "=", so a value may contain more of them. The full line goes
        // along undecoded, since EntryNoteKey looks for marks in it.
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0)
            entries.append({section, line.left(equals), line});
    }
    return entries;
}

// The tests run from weak to strong and a later one replaces the note of an earlier one. A key
// ending in "A" whose line holds "&" gets S23, and a line with "|*" gets S26 whatever its key is.
QString EntryNoteKey(const LanguageEntry &entry)
{
    QString note;
    // A line counts here when it has an "&" but no "&&" anywhere.
    if (entry.line.contains(u'&') && !entry.line.contains(QLatin1String("&&")))
        note = QStringLiteral("S22");
    if (entry.key.endsWith(u'A'))
        note = QStringLiteral("S23");
    if (entry.key.endsWith(u'B'))
        note = QStringLiteral("S24");
    if (entry.key.compare(QLatin1String("Country"), Qt::CaseInsensitive) == 0 &&
        entry.section.compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0)
        note = QStringLiteral("S25");
    if (entry.line.contains(QLatin1String("|*")))
        note = QStringLiteral("S26");
    return note;
}

QString EntryNote(const LanguageEntry &entry)
{
    // The English texts, built once, serve as defaults for GetText under the same keys. They use
    // "__" for a line break, as the language files do.
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("S22"), QStringLiteral("Use \u2018&&\u2019 to assign a hotkey.")},
        {QStringLiteral("S23"),
         QStringLiteral("This string and the next one belong together.__The space between these two text "
                        "strings will be used for a number or a file name.")},
        {QStringLiteral("S24"),
         QStringLiteral("This string and the previous one belong together.__The space between these two text "
                        "strings will be used for a number or a file name.")},
        {QStringLiteral("S25"),
         QStringLiteral("These are the codes belonging to the country/countries where the language is "
                        "spoken.__Use \u2018;\u2019 between the codes, if you enter more than one.")},
        {QStringLiteral("S26"),
         QStringLiteral("This string is used to open or save files.__It is very important that all characters "
                        "are put in the right place, especially the \u2018|\u2019.")},
    };
    const QString key = EntryNoteKey(entry);
    return key.isEmpty() ? QString() : GetText(QStringLiteral("Strings"), key, defaults.value(key), false);
}

QString StoredTranslation(const QString &translation, const QString &example)
{
    QString text = translation;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // The example decides the form. If it has one line, breaks in the translation become blanks;
    // if it has several, they are stored as "__", so "a", break, "b" becomes "a__b".
    if (!example.contains(u'\n'))
        text.replace(u'\n', u' ');
    else
        text.replace(QLatin1String("\n"), QLatin1String("__"));
    // The reader turns "_" into a blank: a framing blank written as "_"
    // comes back, one written as a blank is lost. Never beside another "_",
    // which would make a line break of the pair.
    if (text.startsWith(u' ') && !text.mid(1).startsWith(u'_'))
        text[0] = u'_';
    // " km " is stored as "_km_". Two blanks become "_ ", because "__" would read back as a line
    // break. A single blank was already handled as the first character, and an empty text has last
    // = -1, so both skip this step.
    const qsizetype last = text.size() - 1;
    if (last > 0 && text[last] == u' ' && text[last - 1] != u'_')
        text[last] = u'_';
    return text;
}

QList<EditableLanguage> EditableLanguages()
{
    // The files as they are spelt in the data folder, by their base names.
    QHash<QString, QString> files;
    // Cuts the four characters of the ending and lowers the case for the lookup, but keeps the
    // file's own spelling as the value, since the path must match it where file names are
    // case-sensitive.
    for (const QString &file : LanguageFiles())
        files.insert(file.chopped(4).toLower(), file);
    QList<EditableLanguage> languages;
    for (const LanguageChoice &choice : AvailableLanguages()) {
        const QString file = files.value(choice.fileName.toLower());
        // Leaves out a choice that has no file in the folder, and the language whose file
        // TaalBestand names.
        if (file.isEmpty() || file.chopped(4).compare(TaalBestand, Qt::CaseInsensitive) == 0)
            continue;
        languages.append({choice.displayName, PadDocCaption + file});
    }
    return languages;
}

NewLanguageName CheckNewLanguageName(const QString &typed)
{
    NewLanguageName result;
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return result;
    // The verdict is set ahead of the tests it belongs to, so each early return carries the right
    // one. An empty name has already left with the initial verdict.
    result.verdict = NewLanguageName::Current;
    if (name.compare(TaalBestand, Qt::CaseInsensitive) == 0 || name.compare(Taal, Qt::CaseInsensitive) == 0)
        return result;
    // "=" would end the key of its line in "Languages.vxa"; control
    // characters have no place in a file name.
    QString file = MakeValidFileName(StringZonderAccenten(name, false));
    for (QChar &c : file) {
        if (c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    result.fileName = file;
    // Compared a second time, because removing accents and replacing characters can turn a
    // different name into the current one. fileName is filled by now, path is not.
    if (file.compare(TaalBestand, Qt::CaseInsensitive) == 0)
        return result;
    result.verdict = NewLanguageName::Invalid;
    if (file == QLatin1String(".") || file == QLatin1String(".."))
        return result;
    result.path = PadDocCaption + file + QStringLiteral(".kxl");
    // The finished path must lie directly in the data folder. A name that still led into another
    // folder would have a different parent and stays Invalid.
    const QString folder = QDir::cleanPath(QFileInfo(PadDocCaption).absoluteFilePath());
    if (QFileInfo(result.path).absolutePath() != folder)
        return result;
    result.verdict = NewLanguageName::Ok;
    return result;
}

// Returns plain text with CR LF breaks; a caller that puts it into a mail link has to encode it.
QString LanguageMailBody(const QString &displayName)
{
    return QStringLiteral("You have been sent a Vexa Language File.\r\n\r\nThe language of this file is: ") +
           displayName + u'.';
}
