#pragma once
// Names in TomTom files. Those files hold names as single Windows-1252 bytes;
// a name with characters outside that code page is written escaped, so that
// it survives the trip: ">>" and then two characters for every character of
// the name. A pair is either a plain pair (the character itself and "!") or a
// digit pair that spells the character's value in base 213, low digit first.
// Names count UTF-16 code units, one character a unit.

#include <QString>

// The name as a TomTom file holds it: unchanged when every character has a
// Windows-1252 byte, otherwise the whole name escaped. Characters from U+A000
// to U+EFFF (among them the halves of characters beyond the basic plane) have
// no value in the scheme; they are written as a plain "?".
QString ConvertToTTNaming(const QString &name);

// A name read from a TomTom file: a text beginning with ">>" is decoded pair
// by pair (a lone last character is dropped); any other text is returned
// unchanged. A pair holding a character that is no digit, or spelling a
// value beyond the last character (U+FFFF), gives "?".
QString ConvertFromTTNaming(const QString &text);

// The escaped form of a name: ">>" and one pair a character.
QString ConvertUTF8ToDoubleStrings(const QString &name);
// One pair of an escaped name as the character it stands for.
QChar ConvertDoubleStringsToUTF8(QChar first, QChar second);

// Names in Navigon route files, which hold single Windows-1252 bytes as well
// (the writers take them from HeldName of NameCharacters.h); the reader takes
// an escaped TomTom name and keeps only its plain characters.

// A text read from a Navigon file: a text beginning with ">>" is read pair by
// pair, each plain pair giving its character and every other pair nothing (a
// lone last character is dropped); any other text is returned unchanged.
QString ConvertFromNavigonNaming(const QString &text);

// One pair of an escaped name: the plain character, or the empty text.
QString ConvertDoubleStringsNavigonToUTF8(QChar first, QChar second);
