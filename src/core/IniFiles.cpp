#include "IniFiles.h"

#include "Ansi.h"
#include "IniText.h"
#include "PrivateProfile.h"
#include "SafeFile.h"
#include "Utf8.h"

#include <QFileInfo>
#include <QtDebug>

#include <limits>
#include <optional>
#include <stdexcept>

using platform::FileStamp;

int GetMyPrivateProfileIntANSI(const QString &section, const QString &key, int defaultValue,
                               const QString &file)
{
    const quint32 value = platform::GetPrivateProfileInt(section, key, defaultValue, file);
    if (value > quint32(std::numeric_limits<int>::max()))
        throw std::range_error("profile number out of range");
    return int(value);
}

QString GetMyPrivateProfileStringANSI(const QString &section, const QString &key, const QString &defaultValue,
                                      const QString &file)
{
    return platform::GetPrivateProfileString(section, key, defaultValue, file, 259);
}

bool WriteMyPrivateProfileStringANSI(const QString &section, const QString &key, const QString &value,
                                     const QString &file)
{
    return platform::WritePrivateProfileString(section, key, value, file);
}

namespace {

// The one cached UTF-8 INI file: its path, its text with CR LF line ends, and
// the version of the file that text was read from (or last saved as).
struct Utf8IniCache
{
    std::optional<QString> path;
    QString text;
    FileStamp stamp;
};

Utf8IniCache &Cache()
{
    static Utf8IniCache cache;
    return cache;
}

// Makes the cache hold file as it is on disk now (a missing file as an empty
// text). False, with the cache emptied, when the file cannot be read.
bool LoadIntoCache(const QString &file)
{
    Utf8IniCache &cache = Cache();
    const FileStamp stamp = platform::StampOf(file);
    if (cache.path == file && cache.stamp == stamp)
        return true;
    QByteArray bytes;
    if (platform::ReadWholeFile(file, &bytes) == platform::ReadResult::Unreadable) {
        cache = {};
        return false;
    }
    QString text;
    if (!DecodeUtf8Strictly(bytes, &text))
        text = AnsiToString(bytes);
    cache.path = file;
    cache.text = ToCrLf(text);
    cache.stamp = stamp;
    return true;
}

bool IsBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > u' ')
            return false;
    return true;
}

QString Entry(const QString &key, const QString &value)
{
    return key + u'=' + value + kIniCrLf;
}

// The text with key=value set in section, by the rules of the writer.
QString WithEntry(const QString &text, const QString &section, const QString &key, const QString &value)
{
    const QString header = u'[' + section + u']' + kIniCrLf;
    if (text.isEmpty())
        return header + Entry(key, value);
    const QString folded = FoldAscii(text);
    const qsizetype start = FindSection(folded, section);
    if (start < 0)
        return text + kIniCrLf + header + Entry(key, value);

    const qsizetype end = SectionEnd(text, start);
    const qsizetype line = FindKeyLine(folded, key, start, end);
    if (line >= 0) {
        // Keep the key as the file spells it; replace what follows its "=".
        const qsizetype valueStart = text.indexOf(u'=', line) + 1;
        qsizetype lineEnd = text.indexOf(kIniCrLf, valueStart);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        return text.left(valueStart) + value + text.mid(lineEnd);
    }
    // A new key goes in front of the section's first blank line, so that a
    // blank line before the next section stays after it.
    for (qsizetype at = text.indexOf(kIniCrLf, start); at >= 0 && at + 2 < end;
         at = text.indexOf(kIniCrLf, at + 2)) {
        const qsizetype next = text.indexOf(kIniCrLf, at + 2);
        const qsizetype lineStop = next < 0 || next > end ? end : next;
        if (next >= 0 && next < end && IsBlank(text.mid(at + 2, lineStop - at - 2)))
            return text.left(at + 2) + Entry(key, value) + text.mid(at + 2);
    }
    const QString lead = text.left(end).endsWith(kIniCrLf) ? QString() : kIniCrLf;
    return text.left(end) + lead + Entry(key, value) + text.mid(end);
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QString GetMyPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &defaultValue,
                                      const QString &file)
{
    if (!QFileInfo::exists(file) || !LoadIntoCache(file))
        return defaultValue;
    const QString &text = Cache().text;
    if (IsBlank(text))
        return defaultValue;
    return FindIniValue(text, section, key).value_or(defaultValue);
}

bool WriteMyPrivateProfileStringUTF8(const QString &section, const QString &key, const QString &value,
                                     const QString &file)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        qWarning("Refused to write the entry [%s] %s of %s: it would not read back as one entry",
                 qPrintable(section), qPrintable(key), qPrintable(file));
        return false;
    }
    if (!LoadIntoCache(file)) {
        qWarning("The INI file %s cannot be read, so it is not written either", qPrintable(file));
        return false;
    }
    Utf8IniCache &cache = Cache();
    const QString text = WithEntry(cache.text, section, key, value);
    QString error;
    if (!platform::WriteFileAtomically(file, kUtf8Bom + text.toUtf8(), &error)) {
        qWarning("The INI file %s cannot be written: %s", qPrintable(file), qPrintable(error));
        return false;
    }
    cache.text = text;
    cache.stamp = platform::StampOf(file);
    return true;
}
