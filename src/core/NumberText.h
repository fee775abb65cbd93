#pragma once
// Small, locale-independent number-text primitives shared by the coordinate,
// distance and colour conversions. They never allocate except where they
// return a new text, since they run for every point of every file read.

#include <QString>
#include <QStringView>

#include <optional>

// Reads an optional "+" or "-" followed by one or more ASCII digits as a signed
// 32-bit integer; false for anything else (blanks, other characters, overflow).
bool ReadInt32Text(QStringView text, qint32 *value);

// A whole number as the map page writes one, read as QString::toInt reads a
// decimal number; nothing when the text is none. IntOr gives the fallback
// instead.
std::optional<int> StrictInt(const QString &text);
int IntOr(const QString &text, int fallback);

// The text without leading and trailing blanks and control characters.
QStringView TrimBlanks(QStringView text);

// The general floating-point form with up to 15 significant digits and "." as
// decimal separator: fixed notation from 0.0001 up to 1e15, otherwise a
// mantissa, "E", an optional "-" and the exponent ("1E-5", "2.5E20").
QString GeneralFloatText(double value);
