#pragma once
// Point names in files that cannot hold every character. Each file format
// holds its names in a character set; a name with characters outside it is
// written in a replacement that the user is told about before the file is
// written, and never with a character that reads back as another letter.
//
// A character the set lacks becomes, the first that applies: nothing when it
// is invisible (a combining mark, a joiner, a variation selector), its usual
// Latin spelling (Cyrillic and Greek letters, a few Latin letters and marks
// of punctuation: "Москва" gives "Moskva", "Ł" "L", "€" "EUR"), the letters
// it is made of, accents left out ("ő" gives "o", "ﬁ" "fi"), or else "?". A
// name is composed (accents joined to their letters) before anything is
// replaced, so an accented letter the set holds stays.

#include <QList>
#include <QString>
#include <QStringList>

enum class NameCharacters {
    Any,          // UTF-8 and UTF-16 files: every name as it is
    Windows1252,  // one Windows-1252 byte a character (OziExplorer, itineraries in ANSI)
    Latin1,       // ISO-8859-1 (Navigon freshroutes)
    PlainLetters, // Windows-1252 with Latin-1 letters folded by LetterWissel (Navigon route texts)
    TomTomPairs,  // TomTom POI files: Windows-1252 and the ">>" pairs, which spell every
                  // character up to U+9FFF and from U+F000 to U+FFFF
    Tour,         // motorcycle navigator tours: every character, "&" shown as "+"
};

// The set of a format by the ending the Save commands record (lower case;
// ".rt3" is the Navigon route text, ".rte" OziExplorer's, ".tar.gz" a tour),
// as the format table (FileFormats.h) gives it; an itinerary's follows
// itineraryInAnsi: "Always save in ANSI format" is checked.
NameCharacters NameCharactersOf(const QString &ending, bool itineraryInAnsi);

// The name as a file of that set holds it, and gives it back when read.
QString HeldName(const QString &name, NameCharacters characters);

struct NameChange
{
    QString name;
    QString held;
    bool operator==(const NameChange &) const = default;
};
// The names that a file of that set changes (a name whose letters are only
// composed or decomposed otherwise, "é" for "e" and its accent, does not),
// each once, in order; count (when given) gets the number of names that
// change, repeats included. cutAtPhoneMark: the file keeps a name only up to
// its first ">" (FileFormat::cutAtPhoneMark), so "A > B" reads "A ".
QList<NameChange> ChangedNames(const QStringList &names, NameCharacters characters, int *count = nullptr,
                               bool cutAtPhoneMark = false);

// Before a file is written: when names change, one question says how many,
// shows the first few as "name → held name" and asks whether to write the
// file with them. True when nothing changes or the user goes on (OK); false
// for Cancel, and then nothing may be written.
bool AskBeforeNamesChange(const QString &file, const QStringList &names, NameCharacters characters,
                          bool cutAtPhoneMark = false);
