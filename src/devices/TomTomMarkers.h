#pragma once
// What a TomTom navigator's files say about it, read from their bytes: the
// marker files in its root ("ttgo.bif", "ttnavigator.bif": INI-like text in
// Windows-1252), the favourite records of a map's "mapsettings.cfg", and the
// model description in a Garmin's "GarminDevice.xml". The readers take any
// bytes and never read past their end.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The most that is read of a marker file ("ttgo.bif": real ones hold a few
// hundred bytes) and of a map's settings or a Garmin's device description.
// Larger files, and anything that is not an ordinary file (a FIFO, a link to
// a device), are not read at all: the navigator then counts as not there.
inline constexpr qint64 kMarkerFileLimit = 64 * 1024;
inline constexpr qint64 kDeviceDescriptionLimit = 1024 * 1024;

// The bytes of a navigator's file, read by the rules above (ReadSmallFile);
// empty when it is missing or refused.
QByteArray ReadNavigatorFile(const QString &path, qint64 limit);

// The value of key in the first [section] of a marker file, or defaultValue.
// Sections are found in lines lower-cased and trimmed (";" and "rem "
// comment lines skipped); keys are matched lower-cased at the start of the
// untrimmed line, and the value is everything behind the first "=", in its
// own case and untrimmed. A missing or refused file gives defaultValue.
QString GetTomProfileString(const QString &section, const QString &key, const QString &defaultValue,
                            const QString &file);
// The same on the text of the file.
QString TomProfileValue(const QString &text, const QString &section, const QString &key,
                        const QString &defaultValue);

// The favourites of "mapsettings.cfg" bytes as favourites list lines
// ("lat|lon|name|"), equal lines once, in file order. A record is the marker
// 00 08 00 preceded by a byte above 0x28, two 32-bit coordinates and three
// length-prefixed fields (length byte − 27 bytes each; the third is the
// name). A record whose length byte is below 27 or that runs past the end is
// skipped, and the search goes on three bytes after its marker.
QStringList MapSettingsFavourites(const QByteArray &bytes);

// The text of a Garmin's device description file: UTF-8, or Windows-1252
// when the bytes are no valid UTF-8.
QString DeviceDescriptionText(const QByteArray &bytes);

// The model description of a Garmin's device description text, lower-cased
// and beginning with "description>"; empty when a tag is missing.
QString GarminModelDescription(const QString &deviceXml);
