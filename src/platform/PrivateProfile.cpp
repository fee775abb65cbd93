/*
 * Reads and edits settings held as INI text. Each call reads the file whole, decodes it while
 * remembering its encoding, splits it into lines that keep their own breaks, and looks for the
 * section and key by line index. An edit touches the line list alone, which is then joined,
 * encoded and written over the file in one step. Nothing is kept between calls, so the file on
 * disk is the one shared state.
 */
#include "PrivateProfile.h"

#include "Ansi.h"
#include "SafeFile.h"
#include "Utf8.h"

#include <QList>
#include <QtDebug>

#include <optional>

namespace platform {

namespace {

// Ansi is also the label of a pure ASCII file and of a new one, so these stay without a byte-order
// mark until a character outside the code page is written.
enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16Le, Utf16Be };

struct IniText
{
    QString text;
    Encoding encoding = Encoding::Ansi;
};

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass as
// below 0x80.
bool IsAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

// Nothing for a damaged file.
std::optional<IniText> Decode(const QByteArray &bytes)
{
    // The UTF-16 marks are looked for first, because such text normally holds zero bytes, which
    // the check further down takes as damage.
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        if (bytes.size() % 2)
            return std::nullopt;
        QString text;
        text.reserve(bytes.size() / 2);
        // Starts behind the two mark bytes. The bytes 41 00 in little-endian order and 00 41 in
        // big-endian order both give 0x0041, the letter A.
        for (qsizetype i = 2; i < bytes.size(); i += 2) {
            const quint8 a = quint8(bytes[i]), b = quint8(bytes[i + 1]);
            text += QChar(char16_t(le ? a | b << 8 : a << 8 | b));
        }
        return IniText{text, le ? Encoding::Utf16Le : Encoding::Utf16Be};
    }
    if (bytes.contains('\0'))
        return std::nullopt;
    const bool bom = HasUtf8Bom(bytes);
    QString text;
    // ASCII bytes are valid UTF-8 too, but are labelled Ansi: an "é" written later then becomes a
    // single code page byte, as older programs reading the file expect.
    if (DecodeUtf8Strictly(bytes, &text))
        return IniText{text, bom ? Encoding::Utf8Bom : IsAscii(bytes) ? Encoding::Ansi : Encoding::Utf8};
    // A mark followed by bytes that are not valid UTF-8: the mark is cut off so that it does not
    // turn into three characters of text, and the next write gives real UTF-8.
    return IniText{AnsiToString(bom ? bytes.mid(3) : bytes), bom ? Encoding::Utf8Bom : Encoding::Ansi};
}

QByteArray Encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Ansi:
        if (IsAnsiRepresentable(text))
            return StringToAnsi(text);
        return kUtf8Bom + text.toUtf8();
    case Encoding::Utf8Bom:
        return kUtf8Bom + text.toUtf8();
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    const bool le = encoding == Encoding::Utf16Le;
    QByteArray out = le ? "\xFF\xFE" : "\xFE\xFF";
    // Works on code units, so both halves of a surrogate pair pass through one after the other and
    // need no special case.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += le ? lo : hi;
        out += le ? hi : lo;
    }
    return out;
}

// The break is stored with each line, so a file that mixes "\r\n" and "\n" is joined again exactly
// as it was.
struct Line
{
    QString text;
    QString end; // "\r\n", "\n", or empty for a last line without a break
};

// "a\r\nb" gives the line "a" with "\r\n" and the line "b" with no break. A text that ends in a
// break yields no extra empty line, and a lone "\r" stays part of its line.
QList<Line> SplitLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            lines.append({text.mid(start), {}});
            break;
        }
        // The comparison with start keeps the look-back inside this line; for a text that begins
        // with "\n" it would otherwise read index -1.
        const bool crlf = lf > start && text[lf - 1] == u'\r';
        lines.append({text.mid(start, lf - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return lines;
}

QString JoinLines(const QList<Line> &lines)
{
    QString text;
    for (const Line &line : lines)
        text += line.text + line.end;
    return text;
}

bool IsIniSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x1A); // ^Z: the end mark of old text files
}

QString Trim(QStringView text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && IsIniSpace(text[from]))
        ++from;
    while (to > from && IsIniSpace(text[to - 1]))
        --to;
    return text.mid(from, to - from).toString();
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a header line "[name]"; the last "]" closes it.
std::optional<QString> SectionOf(const QString &line)
{
    const QString t = Trim(line);
    const qsizetype close = t.lastIndexOf(u']');
    // close is -1 without a "]". "[]" passes with an empty name, and "[a]b] x" gives the name
    // "a]b".
    if (!t.startsWith(u'[') || close < 1)
        return std::nullopt;
    return Trim(QStringView(t).mid(1, close - 1));
}

// The key of an entry line; nothing for a line without "=".
std::optional<QString> KeyOf(const QString &line)
{
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return Trim(QStringView(line).left(eq));
}

// Indexes into the line list, -1 for what was not found. lastEntry is set together with section,
// so it is usable whenever section is; in an empty section it is the header line.
struct Place
{
    qsizetype section = -1;   // header line of the first section of the name
    qsizetype key = -1;       // entry line of the key in that section
    qsizetype lastEntry = -1; // last line of that section that is not blank
};

// One pass finds both the entry and the spot for a new one. For the lines "[A]", "x=1", "", "[B]"
// and the missing key y in A it returns section 0, key -1 and lastEntry 1, so the new entry goes
// above the blank line.
Place Find(const QList<Line> &lines, const QString &section, const QString &key)
{
    Place place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const std::optional<QString> name = SectionOf(lines[i].text)) {
            // The next header ends the section, even one that repeats the same name.
            if (place.section >= 0)
                break;
            if (SameName(*name, section))
                place.section = place.lastEntry = i;
            continue;
        }
        if (place.section < 0 || Trim(lines[i].text).isEmpty())
            continue;
        place.lastEntry = i;
        // The first entry of a key wins; the loop still goes on, as lastEntry must reach the
        // section's end.
        if (place.key < 0) {
            const std::optional<QString> name = KeyOf(lines[i].text);
            if (name && SameName(*name, key))
                place.key = i;
        }
    }
    return place;
}

// Expects a line in which KeyOf found a key. Blanks inside the quotes survive, since trimming
// comes before the quotes are taken off; the size check leaves a single quote character alone.
QString ValueOf(const QString &line)
{
    QString value = Trim(QStringView(line).mid(line.indexOf(u'=') + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file, int maxChars)
{
    // Every failure below falls through with this value, so maxChars cuts the default as well.
    QString result = defaultValue;
    QByteArray bytes;
    const QString s = Trim(section), k = Trim(key);
    if (!s.isEmpty() && !k.isEmpty() && ReadWholeFile(file, &bytes) == ReadResult::Read) {
        if (const std::optional<IniText> ini = Decode(bytes)) {
            const QList<Line> lines = SplitLines(ini->text);
            const Place place = Find(lines, s, k);
            if (place.key >= 0)
                result = ValueOf(lines[place.key].text);
        }
    }
    return maxChars >= 0 ? result.left(maxChars) : result;
}

quint32 GetPrivateProfileInt(const QString &section, const QString &key, qint32 defaultValue,
                             const QString &file)
{
    // The service reads the number through a buffer of 30 characters.
    const QString text = GetPrivateProfileString(section, key, QString(), file, 29);
    // A missing key and an empty value look the same here, because the default passed above is
    // empty.
    if (text.isEmpty())
        return quint32(defaultValue);
    qsizetype i = 0;
    // Blanks can still lead the text when the value was quoted.
    while (i < text.size() && text[i].unicode() <= u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Unsigned arithmetic wraps by definition: "4294967297" gives 1, and "-1" gives 4294967295.
    quint32 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + quint32(text[i].unicode() - u'0');
    return negative ? 0u - value : value;
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file)
{
    const QString s = Trim(section), k = Trim(key);
    // A key that begins with "[" could turn its line into a header: "[k" with the value "v]" would
    // read back as the section "k=v".
    if (s.isEmpty() || k.isEmpty() || HasLineBreak(s) || HasLineBreak(k) || HasLineBreak(value) ||
        k.contains(u'=') || k.startsWith(u'[')) {
        qWarning("Refused to write the entry [%s] %s of %s: it would not read back as one entry",
                 qPrintable(s), qPrintable(k), qPrintable(file));
        return false;
    }

    QByteArray bytes;
    IniText ini;
    bool damaged = false;
    // A missing file leaves ini empty, and the code below builds the new file from that. A damaged
    // one does the same but is remembered, so that it is moved aside before the write.
    switch (ReadWholeFile(file, &bytes)) {
    case ReadResult::Unreadable:
        qWarning("The settings file %s cannot be read, so it is not written either", qPrintable(file));
        return false;
    case ReadResult::Missing:
        break;
    case ReadResult::Read:
        if (std::optional<IniText> decoded = Decode(bytes))
            ini = std::move(*decoded);
        else
            damaged = true;
        break;
    }

    QList<Line> lines = SplitLines(ini.text);
    const Place place = Find(lines, s, k);
    const QString entry = k + u'=' + value;
    if (place.key >= 0) {
        QString &text = lines[place.key].text;
        // Everything up to the "=" stays as typed: "Size = 3" set to 5 becomes "Size =5".
        const QString replaced = text.left(text.indexOf(u'=') + 1) + value;
        if (replaced == text)
            return true;
        text = replaced;
    } else if (place.section >= 0) {
        // A last line without a break needs one first, or the new entry would run on in the same
        // line.
        if (lines[place.lastEntry].end.isEmpty())
            lines[place.lastEntry].end = "\r\n";
        lines.insert(place.lastEntry + 1, {entry, "\r\n"});
    } else {
        if (!lines.isEmpty() && lines.back().end.isEmpty())
            lines.back().end = "\r\n";
        lines.append({u'[' + s + u']', "\r\n"});
        lines.append({entry, "\r\n"});
    }

    // Comes before the write, and stops it on failure, so the damaged content is not overwritten
    // while it has no other copy.
    if (damaged && KeepDamagedFileAside(file).isEmpty())
        return false;
    QString error;
    if (!WriteFileAtomically(file, Encode(JoinLines(lines), ini.encoding), &error)) {
        qWarning("The settings file %s cannot be written: %s", qPrintable(file), qPrintable(error));
        return false;
    }
    return true;
}

bool DeletePrivateProfileSection(const QString &section, const QString &file)
{
    const QString s = Trim(section);
    QByteArray bytes;
    switch (ReadWholeFile(file, &bytes)) {
    case ReadResult::Unreadable:
        return false;
    case ReadResult::Missing:
        return true;
    case ReadResult::Read:
        break;
    }
    const std::optional<IniText> ini = Decode(bytes);
    if (!ini)
        return false;
    QList<Line> lines = SplitLines(ini->text);
    QList<Line> kept;
    bool inSection = false, removed = false;
    for (const Line &line : std::as_const(lines)) {
        // Each header decides for the lines up to the next one. Lines above the first header are
        // kept, since inSection starts out false.
        if (const std::optional<QString> name = SectionOf(line.text))
            inSection = SameName(*name, s);
        if (inSection)
            removed = true;
        else
            kept.append(line);
    }
    // Without a match the file is not rewritten, so its time and bytes stay as they are.
    if (!removed)
        return true;
    return WriteFileAtomically(file, Encode(JoinLines(kept), ini->encoding));
}

} // namespace platform
