/*
 * Builds a whole GPI file in memory from point lines, an icon and an optional sound, then hands
 * the bytes to WriteFormatFile. SaveGPI picks the icon and sound and collects the list's captions;
 * SaveGPI_ chooses one text encoding for the file and joins the records. Lengths stand before the
 * data they count, so inner records are built first and measured for the header around them. Any
 * change to a record's fields must therefore be matched in the length given to its RecordHeader,
 * which counts main data plus nested records.
 */
#include "GpiWriter.h"

#include "FormatFrame.h"
#include "GarminBytes.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "SafeFile.h"
#include "TFormMaps.h"
#include "TListView.h"
#include "UtcClock.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Bound of the image a caller leaves for the POI installer.
constexpr qint64 kLeftImageLimit = 16 << 20;

struct PointFields
{
    // Views into the caller's line, so they hold only while that text lives unchanged.
    QStringView lon, lat, name;
};

// Splits at the first three bars and ignores the rest. A short line gives what it has:
// "900000|4800000" fills lon and lat and leaves name empty.
PointFields FieldsOf(QStringView line)
{
    PointFields fields;
    const qsizetype first = line.indexOf(u'|');
    fields.lon = first < 0 ? line : line.first(first);
    if (first < 0)
        return fields;
    line = line.sliced(first + 1);
    const qsizetype second = line.indexOf(u'|');
    fields.lat = second < 0 ? line : line.first(second);
    if (second < 0)
        return fields;
    line = line.sliced(second + 1);
    const qsizetype third = line.indexOf(u'|');
    fields.name = third < 0 ? line : line.first(third);
    return fields;
}

// Text that is not a number counts as 0 here, which then takes part in the bounding box.
qint64 PointLineValue(QStringView text)
{
    return text.trimmed().toLongLong();
}

QByteArray AlertRecord(int distance)
{
    QByteArray out = RecordHeader(3, 12);
    AppendInt16(out, distance);
    // The explicit size is needed because the first byte is zero. These ten bytes and the two of
    // the distance make the 12 in the header, and the closing 0x20 is the byte ReadGpiPoints
    // checks before it takes the distance.
    out += QByteArray("\x00\x00\x00\x01\x00\x01\x01\x01\x01\x20", 10);
    return out;
}

// The bytes of a text in the file's code page: UTF-8 or Windows-1252.
QByteArray GpiText(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : GarminText(text);
}

// At most count bytes of a text, never half a UTF-8 character.
QByteArray CutText(const QByteArray &text, qsizetype count, bool utf8)
{
    if (text.size() <= count)
        return text;
    // text[count] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
    // would split a character, so it moves back: with count 231 and a two-byte character at 230
    // and 231, the cut ends at 230 and the character goes whole.
    while (utf8 && count > 0 && (uchar(text[count]) & 0xC0) == 0x80)
        --count;
    return text.left(count);
}

QByteArray WaypointRecord(const PointFields &fields, const GpiSound &sound, bool utf8)
{
    QStringView name = fields.name;
    QByteArray phone;
    const qsizetype arrow = name.indexOf(u'>');
    if (arrow >= 0) {
        // The "+" is what FindPhoneInText looks for when the file is read again; it returns the
        // number without it, so a phone does not gain a sign with each save.
        phone = '+' + GpiText(name.sliced(arrow + 1).toString(), utf8);
        name = name.first(arrow);
    }
    const bool withSound = !sound.bytes.isEmpty();
    // The record holds latitude before longitude, the reverse of the point line.
    QByteArray main = GarminLatLonToChar(fields.lat.toString()) + GarminLatLonToChar(fields.lon.toString());
    main += '\x01';
    main += '\x00';
    main += char(withSound ? 1 : 0);
    // The text is encoded before it is cut, as the limit counts bytes, not characters.
    main += CreateNamebits(CutText(GpiText(name.toString(), utf8), kGpiMaxNameBytes, utf8));

    QByteArray nested;
    if (arrow >= 0)
        nested += CreatePhoneNumber(phone);
    nested += RecordHeader(4, 2);
    AppendInt16(nested, 0);
    if (withSound)
        nested += AlertRecord(sound.alertDistance);
    // For the name "Cafe" the main data is 4 + 4 + 3 + 12 = 23 bytes. Without phone or sound only
    // the 10-byte record 4 is nested, so the length is 33.
    return RecordHeader(2, main.size() + nested.size(), main.size()) + main + nested;
}

// A stored icon as the writer takes it: the picture upside down in a BMP
// with 8-bit pixels. Pictures that cannot be used give the default icon.
BmpImage IconOf(const QImage &upsideDown)
{
    if (upsideDown.isNull() || upsideDown.width() > 32767 || upsideDown.height() > 32767)
        return Bmp8Bit(DefaultPoiPicture().mirrored(false, true));
    return Bmp8Bit(upsideDown);
}

// The image a caller of the POI installer left in the staging folder, turned
// upside down, or the default icon as it stands; the left file goes.
BmpImage TakeLeftImage()
{
    const QString left = PadDocCaption + QStringLiteral("Garmin/MyGPI.bmp");
    if (!QFileInfo::exists(left))
        return Bmp8Bit(DefaultPoiPicture());
    QByteArray bytes;
    QImage picture;
    if (platform::ReadSmallFile(left, kLeftImageLimit, &bytes) == platform::ReadResult::Read)
        picture = QImage::fromData(bytes);
    // Reached also when the picture could not be read or decoded, so that a bad file is not met
    // again at the next save.
    platform::RemoveLeftover(left);
    return IconOf(picture.isNull() ? QImage() : picture.mirrored(false, true));
}

} // namespace

QByteArray CreateTimeStamp()
{
    // The local clock's reading taken as if it were UTC counts the seconds
    // the way the local clock shows them.
    const QDateTime local = CurrentUtcTime().toLocalTime();
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    const QDateTime start(QDate(1989, 12, 31), QTime(0, 0), Qt::UTC);
    const qint64 ms = start.msecsTo(wall);
    QByteArray out;
    // Half a second is added before the division, which cuts toward zero; the negative branch
    // mirrors this for a clock before the start date. 1500 ms gives 2 and -1500 ms gives -2.
    AppendInt32(out, ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000));
    return out;
}

bool GpiNeedsUtf8(const QString &baseName, const QStringList &pointLines)
{
    if (!IsAnsiRepresentable(baseName))
        return true;
    // The name field is tested whole, so a phone after ">" counts too. One such character turns
    // the whole file to UTF-8.
    for (const QString &line : pointLines)
        if (!IsAnsiRepresentable(FieldsOf(line).name.toString()))
            return true;
    return false;
}

QByteArray CreateGPIFileStart(const QByteArray &baseName, bool utf8)
{
    const qint64 n = baseName.size();
    // Main data is 8 + 4 + 2 + 2 + n bytes and nested record 15 takes 8 + 5, hence 16 + n and 29 +
    // n. n counts encoded bytes, not characters.
    QByteArray out = RecordHeader(0, 29 + n, 16 + n);
    out += "GRMREC01";
    out += CreateTimeStamp();
    out += QByteArray("\x03\x00", 2);
    AppendInt16(out, n);
    out += baseName;
    out += RecordHeader(15, 5);
    out += QByteArray(5, '\0');

    // Main data is 12 bytes; nested record 17 takes 8 + 16 + n, which gives 36 + n.
    out += RecordHeader(1, 36 + n, 12);
    // The literal is split because a hex escape takes in all hex digits after it: "\x0001" would
    // be read as one character.
    out += QByteArray("POI\x00\x00\x00"
                      "01",
                      8);
    AppendInt16(out, utf8 ? kGpiUtf8 : kGpiWindows1252);
    AppendInt16(out, 17);
    out += RecordHeader(17, 16 + n);
    out += QByteArray("\x04\x04\x00\x00\x00\x00\x00\x00", 8);
    out += CreateNamebits(baseName);
    return out;
}

QByteArray CreatePhoneNumber(const QByteArray &phone)
{
    QByteArray out = RecordHeader(12, 4 + phone.size());
    AppendInt16(out, 1);
    AppendInt16(out, phone.size());
    out += phone;
    return out;
}

QByteArray CreateListOfWP(const QStringList &pointLines, const GpiSound &sound, bool utf8)
{
    QByteArray waypoints;
    waypoints.reserve(pointLines.size() * 48);
    // Starting at the opposite extremes makes the first point set all four bounds. The tests are
    // separate, without else, since one point can be both maximum and minimum.
    qint64 latMax = std::numeric_limits<qint64>::min(), lonMax = latMax;
    qint64 latMin = std::numeric_limits<qint64>::max(), lonMin = latMin;
    QString latMaxText, lonMaxText, latMinText, lonMinText;
    for (const QString &line : pointLines) {
        const PointFields fields = FieldsOf(line);
        const qint64 lat = PointLineValue(fields.lat), lon = PointLineValue(fields.lon);
        // The text is kept beside the number because GarminLatLonToChar takes text; the comma
        // keeps both assignments under the if.
        if (lat > latMax)
            latMax = lat, latMaxText = fields.lat.toString();
        if (lat < latMin)
            latMin = lat, latMinText = fields.lat.toString();
        if (lon > lonMax)
            lonMax = lon, lonMaxText = fields.lon.toString();
        if (lon < lonMin)
            lonMin = lon, lonMinText = fields.lon.toString();
        waypoints += WaypointRecord(fields, sound, utf8);
    }
    QByteArray out = RecordHeader(8, 23 + waypoints.size(), 23);
    // The corners go north, east, south, west. With these and the seven bytes below, the main data
    // is 23 bytes.
    out += GarminLatLonToChar(latMaxText) + GarminLatLonToChar(lonMaxText) + GarminLatLonToChar(latMinText) +
           GarminLatLonToChar(lonMinText);
    out += QByteArray(4, '\0');
    out += QByteArray("\x01\x00", 2);
    out += char(sound.bytes.isEmpty() ? 0 : 1);
    out += waypoints;
    return out;
}

QByteArray CreateSNDbits(const GpiSound &sound)
{
    if (sound.bytes.isEmpty())
        return {};
    const qint64 size = sound.bytes.size();
    // Three main bytes, then 4 + 2 + 4 + size: a sound of 1000 bytes gives 1013. GetSoundData
    // reads the format at offset 14, the size at 21 and the bytes from 25.
    QByteArray out = RecordHeader(18, 13 + size, 3);
    out += '\x01';
    out += '\x20';
    out += char(sound.mp3 ? 1 : 0);
    AppendInt32(out, size + 10);
    out += "EN";
    AppendInt32(out, size);
    out += sound.bytes;
    return out;
}

QString GpiBaseName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // QString::left returns the whole string for a negative count, so the bound makes a name
    // shorter than four characters give an empty base name.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QByteArray SaveGPI_(const QString &baseName, const QStringList &pointLines, const BmpImage &icon,
                    const GpiSound &sound)
{
    // Decided once, before any text is encoded, because the header states a single code page for
    // all of them.
    const bool utf8 = GpiNeedsUtf8(baseName, pointLines);
    const QByteArray base = GpiText(baseName, utf8);
    const QByteArray waypoints = CreateListOfWP(pointLines, sound, utf8);
    const QByteArray bitmap = CreateBMPbits(icon);
    const QByteArray soundRecord = CreateSNDbits(sound);
    const QByteArray groupName = CreateNamebits(base);

    QByteArray out = CreateGPIFileStart(base, utf8);
    out.reserve(out.size() + 12 + groupName.size() + waypoints.size() + bitmap.size() + soundRecord.size() +
                8);
    // The group name and the area are main data; the bitmap and sound are nested. They must follow
    // the waypoints, as the reader searches for them only after the last one.
    out += RecordHeader(9, groupName.size() + waypoints.size() + bitmap.size() + soundRecord.size(),
                        groupName.size() + waypoints.size());
    out += groupName;
    out += waypoints;
    out += bitmap;
    out += soundRecord;
    out += RecordHeader(0xFFFF, 0);
    return out;
}

bool SaveGPI(FormatFrame &frame, const QString &file, bool OriginalGPI, const TListView &list)
{
    return SaveGPI(frame, frame.FormVexa.CurrentFormMaps, file, OriginalGPI, list);
}

bool SaveGPI(FormatFrame &frame, const TFormMaps *form, const QString &file, bool OriginalGPI,
             const TListView &list)
{
    FormVexaState &FormVexa = frame.FormVexa;
    BmpImage icon;
    GpiSound sound;
    if (OriginalGPI && form) {
        icon = IconOf(form->ImgGPI1.Picture);
        // Must come before PerTab is indexed with the form's Tag.
        FormVexa.growPerTabArrays(form->Tag);
        const TTabEntries &tab = FormVexa.PerTab[form->Tag];
        // The stored sound is three letters of format and then one character a byte, so three
        // characters or fewer hold no sound. Any format other than "wav" is written as MP3.
        if (tab.myGPIdataSND.size() > 3) {
            sound.mp3 = tab.myGPIdataSND.left(3).compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0;
            sound.bytes = StringToAnsi(tab.myGPIdataSND.mid(3));
            sound.alertDistance = tab.myGPIdataSND_Dist;
        }
    } else if (OriginalGPI) {
        // The null image makes IconOf choose the default icon.
        icon = IconOf(QImage());
    } else {
        icon = TakeLeftImage();
    }
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines += list.Items(i).Caption;
    return WriteFormatFile(file, SaveGPI_(GpiBaseName(file), lines, icon, sound));
}
