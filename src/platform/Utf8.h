#pragma once
// Strict UTF-8 reading: a text is taken as UTF-8 only when all of its bytes
// are, so that a reader can fall back to Windows-1252 (Ansi.h) for the rest.

#include <QByteArray>
#include <QString>

// The UTF-8 byte-order mark.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// True when bytes begin with the UTF-8 byte-order mark.
bool HasUtf8Bom(const QByteArray &bytes);

// Decodes bytes as UTF-8, a leading byte-order mark skipped. Returns false
// (and leaves text empty) when the bytes are not valid UTF-8, a sequence cut
// off at the end included.
bool DecodeUtf8Strictly(const QByteArray &bytes, QString *text);
