#pragma once
// Sections and keys in an INI-style text held in memory: "[name]" lines open a
// section, "key=value" lines hold its texts. The language files and the UTF-8
// INI files share these rules: a section is found wherever "[name]" stands,
// and runs to the line break before the next line that begins with "["; a key
// must begin its line and be followed directly by "="; names compare without
// regard to the case of the letters A-Z.

#include <QString>

#include <optional>

// The line break of INI texts.
inline const QString kIniCrLf = QStringLiteral("\r\n");

// The text with the letters A-Z lower-cased and every other character kept,
// so positions in it are positions in the original.
QString FoldAscii(QString text);

// The text with every line break (CR LF, lone CR, lone LF) made CR LF.
QString ToCrLf(const QString &text);

// In a text with CR LF line ends, folded with FoldAscii:
// the position of the "[" of the first "[section]", or -1;
qsizetype FindSection(const QString &foldedText, const QString &section);
// the end of the section whose text begins at start: just after the line
// break that precedes the next line beginning with "[", or the end of the text;
qsizetype SectionEnd(const QString &text, qsizetype start);
// the start of the first line in [from, to) that begins with key + "=", or -1.
qsizetype FindKeyLine(const QString &foldedText, const QString &key, qsizetype from, qsizetype to);

// The value of key in section of a text with CR LF line ends: everything after
// the "=" up to the line break, unchanged. Nothing when the section or the
// key is missing.
std::optional<QString> FindIniValue(const QString &text, const QString &section, const QString &key);
