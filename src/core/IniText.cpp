/*
 * Values are found by position: FindIniValue searches a folded copy for the section, then the key
 * line, and cuts the value from the original text, whose positions match.
 */
#include "IniText.h"

QString FoldAscii(QString text)
{
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

QString ToCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Skips the LF of a pair, which would otherwise give a second break.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += kIniCrLf;
        } else {
            out += text[i];
        }
    }
    return out;
}

qsizetype FindSection(const QString &foldedText, const QString &section)
{
    return foldedText.indexOf(u'[' + FoldAscii(section) + u']');
}

qsizetype SectionEnd(const QString &text, qsizetype start)
{
    const qsizetype next = text.indexOf(kIniCrLf + u'[', start);
    // Steps over the CR LF: in "[a]\r\n[b]" section a ends at 5.
    return next < 0 ? text.size() : next + 2;
}

qsizetype FindKeyLine(const QString &foldedText, const QString &key, qsizetype from, qsizetype to)
{
    // The leading break ties the key to a line start, so a key on the text's very first line is
    // not found.
    const QString needle = kIniCrLf + FoldAscii(key) + u'=';
    const qsizetype at = foldedText.indexOf(needle, from);
    // A match reaching past to belongs to a later section.
    return at < 0 || at + needle.size() > to ? -1 : at + 2;
}

std::optional<QString> FindIniValue(const QString &text, const QString &section, const QString &key)
{
    const QString folded = FoldAscii(text);
    const qsizetype start = FindSection(folded, section);
    if (start < 0)
        return std::nullopt;
    const qsizetype line = FindKeyLine(folded, key, start + 1, SectionEnd(text, start + 1));
    if (line < 0)
        return std::nullopt;
    const qsizetype valueStart = text.indexOf(u'=', line) + 1;
    const qsizetype lineEnd = text.indexOf(kIniCrLf, valueStart);
    // Length -1 takes the rest when the last line has no break.
    return text.mid(valueStart, lineEnd < 0 ? -1 : lineEnd - valueStart);
}
