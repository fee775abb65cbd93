#pragma once
// Coordinate texts. Points travel in two forms: the integer form of the point
// line (degrees times 100000, truncated toward zero) and the decimal-degree
// form of pages, GPX/KML files, links and settings. The conversions work on
// the digits of the text, so they are exact and never depend on the locale;
// their truncation and padding rules are part of the file formats.

#include <QString>

// Integer form to decimal form with exactly five decimals ("-512345" ->
// "-5.12345", "12" -> "0.00012"). Any text is cut the same way, unchecked.
QString TomTom2Google(const QString &text);

// Decimal form to integer form: decimals truncated to five, at least six
// digits with leading zeros ("0.1" -> "010000"); "0" for zero, exponent forms
// and texts that do not give a 32-bit integer.
QString Google2TomTom(const QString &text);

// Google2TomTom for a coordinate read from a file, whose point is left out
// when it lies off the earth (IsOffTheEarth): where Google2TomTom gives "0"
// for a number, written with or without an exponent, that lies beyond 180
// degrees ("30000", which the 32-bit integer cannot hold, "1e3", "1e400")
// or for no finite number ("nan", "inf"), this gives "nan", which
// IsOffTheEarth reads as off the earth, so that such a point is left out
// rather than put at 0. Any other text converts as Google2TomTom converts it.
QString Google2TomTomChecked(const QString &text);

// The text with exactly five decimals after its first "." (padded or cut);
// a text without "." stays as it is unless force, which adds ".00000".
// A "(" before and a ")" after the number are dropped.
QString decimalCount5(const QString &text, bool force);

// Both integer-form texts read as integers within -9,000,000..9,000,000
// (latitude) and -18,000,000..18,000,000 (longitude).
bool IsValidLatLon(const QString &lat, const QString &lon);

// Either integer-form text reads as a number off the earth: beyond
// -9,000,000..9,000,000 (latitude) or -18,000,000..18,000,000 (longitude), or
// no finite number ("nan", "inf"). A text that reads as no number at all is
// not off the earth (the readers count it as 0).
bool IsOffTheEarth(QStringView lat, QStringView lon);

// An integer-form longitude beyond -18,000,000..18,000,000 taken back by whole
// turns into that range: the same meridian, as a map that shows the world
// more than once gives it east or west of the date line ("19000000" ->
// "-17000000"). Any other text comes back unchanged.
QString WrappedLongitude(const QString &lon);

// The same test for two Garmin binary coordinates: four Windows-1252
// characters each, the bytes of a little-endian 32-bit integer whose unit is
// 180 / 2,147,483,000 degree.
bool IsValidGarminLatLon(const QString &lat, const QString &lon);

// Latitude and longitude, each in decimal or integer form, lie within
// -90..90 and -180..180 degrees.
bool IsThisAValidPoint(const QString &lat, const QString &lon);

// Both texts are plain decimal numbers (an optional sign, digits, at most one
// "." with digits on at least one side; no blanks, no exponent) within
// -90..90 (latitude) and -180..180 (longitude): coordinates that may go into
// a file as they stand.
bool IsDecimalLatLon(const QString &lat, const QString &lon);

// The text is a plain decimal number as IsDecimalLatLon reads it, whatever
// its size.
bool IsPlainDecimal(QStringView text);

// One such plain decimal number within -limit..limit, read as whole 1/10000
// degree (further decimals cut off toward zero, as the distances count them)
// in one pass over the text, for long point lists. False for any other text.
bool ReadPlainDecimal(QStringView text, int limit, qint64 *tenThousandths);

// Degrees, minutes and seconds of a decimal-form text: 52° 7' 24.42" N.
// kind 0 writes N/S, any other kind E/W.
QString ConvertToDMS(const QString &text, int kind);

// Tidies a typed degrees-minutes-seconds pair ("52°7'24.42\"N, 4°24'24.42\"E")
// into the form the map search reads ("N52 7 24.42 E4 24 24.42"); any text
// that is not such a pair comes back unchanged.
QString ProperDMS(const QString &text);

// A position "lat,lng" (split at the first ",", each trimmed) for a web
// query: both parts plain decimal numbers as IsDecimalLatLon reads them,
// written with "." and at most six decimals, trailing zeros dropped
// ("52.370000" -> "52.37"). False (and nothing written) for any other text.
bool ReadQueryPosition(const QString &position, QString *lat, QString *lng);
