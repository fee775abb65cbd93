#pragma once
// Strict UTF-8 reading: a text is taken as UTF-8 only when all of its bytes
// are, so that a reader can fall back to Windows-1252 (Ansi.h) for the rest.

#include <QByteArray>
#include <QString>

// The UTF-8 byte-order mark.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// True when bytes begin with the UTF-8 byte-order mark.
bool HasUtf8Bom(const QByteArray &bytes);

// Both decoders below take the byte-order mark in front of the bytes as the
// file's and drop it; a U+FEFF right after it is text (a name's own first
// character) and stays.

// Decodes bytes as UTF-8. Returns false (and leaves text empty) when the
// bytes are not valid UTF-8, a sequence cut off at the end included.
bool DecodeUtf8Strictly(const QByteArray &bytes, QString *text);

// The same for a piece of a file's bytes cut at a character's end: only the
// piece at the file's start has the file's mark to drop.
bool DecodeUtf8PieceStrictly(QByteArrayView bytes, bool atFileStart, QString *text);

// Decodes bytes as UTF-8, each sequence that is not valid UTF-8 read as the
// replacement character U+FFFD.
QString DecodeUtf8(QByteArrayView bytes);
// The same for a piece of a file's bytes cut at a line feed.
QString DecodeUtf8Piece(QByteArrayView bytes, bool atFileStart);
