/*
 * Decodes navigator files from raw bytes. Marker text goes from GetTomProfileString through
 * TomProfileValue and MarkerLines, favourite records from MapSettingsFavourites through
 * LittleEndian32, and DeviceDescriptionText prepares the text that GarminModelDescription
 * searches. The functions share no changing state, and what cannot be read or found comes back as
 * an empty result or the caller's default, not as an error.
 */
#include "TomTomMarkers.h"

#include "Ansi.h"
#include "Coordinates.h"
#include "TomTomNames.h"

#include "SafeFile.h"
#include "Utf8.h"

namespace {

// Pairs are replaced before lone CRs; the other way round each CR LF would become two breaks and
// add an empty line.
QStringList MarkerLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

// The caller makes sure that four bytes can be read from at. The bytes 10 27 00 00 (hex) give
// 0x2710, which is 10000.
qint32 LittleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return qint32(value);
}

} // namespace

QString TomProfileValue(const QString &text, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    const QStringList lines = MarkerLines(text);
    const QString header = u'[' + section.toLower() + u']';
    // The "=" is part of the comparison, so a key does not match a longer one that begins with it.
    const QString wanted = key.toLower() + u'=';
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].toLower().trimmed();
        if (line.startsWith(u';') || line.startsWith(QStringLiteral("rem ")))
            continue;
        if (line.contains(header))
            break;
    }
    // When the section was not found, i already stands at the end, so this loop does not run and
    // the default is returned.
    for (++i; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(u'[') && line.endsWith(u']'))
            break;
        if (line.left(wanted.size()).toLower() == wanted)
            return line.mid(line.indexOf(u'=') + 1);
    }
    return defaultValue;
}

QByteArray ReadNavigatorFile(const QString &path, qint64 limit)
{
    QByteArray bytes;
    if (path.isEmpty() || platform::ReadSmallFile(path, limit, &bytes) != platform::ReadResult::Read)
        return {};
    return bytes;
}

QString GetTomProfileString(const QString &section, const QString &key, const QString &defaultValue,
                            const QString &file)
{
    QByteArray bytes;
    if (file.isEmpty() || platform::ReadSmallFile(file, kMarkerFileLimit, &bytes) != platform::ReadResult::Read)
        return defaultValue;
    return TomProfileValue(AnsiToString(bytes), section, key, defaultValue);
}

QStringList MapSettingsFavourites(const QByteArray &bytes)
{
    static const QByteArray marker("\x00\x08\x00", 3);
    QStringList lines;
    for (qsizetype p = bytes.indexOf(marker); p >= 0; p = bytes.indexOf(marker, p + 3)) {
        if (p == 0 || quint8(bytes[p - 1]) <= 0x28)
            continue;
        // Three marker bytes and eight coordinate bytes put the first length byte at p + 11. Later
        // markers have even less room, so the search ends here.
        if (p + 11 > bytes.size() - 1)
            break; // the coordinates or the first length byte are cut off
        const qint32 lon = LittleEndian32(bytes, p + 3);
        const qint32 lat = LittleEndian32(bytes, p + 7);
        qsizetype q = p + 11;
        QByteArray field;
        bool whole = true;
        for (int f = 0; f < 3 && whole; ++f) {
            // A length byte of 32 means 5 bytes of text, so q moves on by 6; 27 is an empty field.
            const int length = q < bytes.size() ? quint8(bytes[q]) - 27 : -1;
            whole = length >= 0 && q + 1 + length <= bytes.size();
            if (whole) {
                field = bytes.mid(q + 1, length);
                q += 1 + length;
            }
        }
        // A damaged record is no favourite; the search goes on after its marker.
        if (!whole)
            continue;
        const QString name = AnsiToString(field);
        if (name.isEmpty())
            continue;
        // The record holds the longitude first, the line the latitude.
        const QString line = TomTom2Google(QString::number(lat)) + u'|' + TomTom2Google(QString::number(lon)) +
                             u'|' + ConvertFromTTNaming(name) + u'|';
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines;
}

QString DeviceDescriptionText(const QByteArray &bytes)
{
    QString text;
    if (!DecodeUtf8Strictly(bytes, &text))
        text = AnsiToString(bytes);
    return text;
}

QString GarminModelDescription(const QString &deviceXml)
{
    QString text = deviceXml.toLower();
    // Each cut drops the tag's opening bracket, so the next search starts behind it and the tags
    // must come in this order.
    for (const char *tag : {"<device", "<model", "<description"}) {
        const qsizetype at = text.indexOf(QLatin1String(tag));
        if (at < 0)
            return {};
        text = text.mid(at + 1);
    }
    const qsizetype end = text.indexOf(QStringLiteral("</description"));
    return end < 0 ? QString() : text.left(end);
}
