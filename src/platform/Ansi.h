#pragma once
// The one Windows-1252 ("ANSI") conversion of the system. Files, device names
// and binary fields that the system treats as single-byte text all go through
// these functions, so every byte value survives a round trip: the five bytes
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the control characters of the same number.

#include <QByteArray>
#include <QChar>
#include <QString>

// The character that byte b stands for.
QChar AnsiToChar(unsigned char b);

// The byte that stands for c, or -1 when Windows-1252 has no byte for it.
int CharToAnsi(QChar c);

// Bytes to text, one character a byte.
QString AnsiToString(const QByteArray &bytes);

// Text to bytes; characters without a byte become '?' (the code page's
// replacement character), as the system's own conversion does.
QByteArray StringToAnsi(const QString &text);

// True when every character of the text has a Windows-1252 byte.
bool IsAnsiRepresentable(const QString &text);
