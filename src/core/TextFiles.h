#pragma once
// Text files and encodings: reading whole files with encoding detection,
// writing them in the chosen encoding, and binary fields held as text.

#include <QString>

// Binary fields as text: one Windows-1252 character a byte.
// CharToInt reads up to four such characters as a little-endian 32-bit
// integer (shorter texts are padded with NUL); IntToChar writes the four bytes
// of n, least significant first.
qint32 CharToInt(const QString &text);
QString IntToChar(qint32 n);
