#include "GpiReader.h"

#include "FormatFrame.h"
#include "GarminBytes.h"
#include "PoiBitmap.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "FormVexaState.h"
#include "Language.h"
#include "NumberText.h"
#include "PoiIconCopies.h"
#include "SafeFile.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include <QStringDecoder>

namespace {

// Files larger than this are not read: a GPI of a hundred thousand POIs with
// a sound stays far below it.
constexpr qint64 kGpiReadLimit = qint64(256) << 20;

const QByteArray kWaypoint("\x02\x00\x08\x00", 4);
const QByteArray kContact("\x0C\x00\x00\x00", 4);
const QByteArray kComment("\x0A\x00\x00\x00", 4);
const QByteArray kAlert("\x03\x00\x00\x00", 4);
const QByteArray kBitmap("\x05\x00\x00\x00", 4);
const QByteArray kSound("\x12\x00\x08\x00", 4);

// Resolution of the BMP files made from a GPI image, in pixels a metre.
int BmpResolution(int bitsPerPixel)
{
    return bitsPerPixel == 8 ? 2851 : 2800;
}

QString Text(QByteArrayView bytes)
{
    return AnsiToString(bytes.toByteArray());
}

// The texts of a file as its POI header record's code page says: UTF-8
// (65001), another Windows code page where the system knows it, else
// Windows-1252.
class GpiTexts
{
public:
    explicit GpiTexts(int codePage) : codePage_(codePage)
    {
        if (codePage_ != 65001 && codePage_ != 1252 && codePage_ > 0) {
            decoder_ = QStringDecoder(QByteArray("windows-" + QByteArray::number(codePage_)).constData(),
                                      QStringDecoder::Flag::Stateless);
        }
    }
    QString operator()(QByteArrayView bytes) const
    {
        if (codePage_ == 65001)
            return QString::fromUtf8(bytes);
        if (decoder_.isValid())
            return decoder_.decode(bytes);
        return Text(bytes);
    }

private:
    int codePage_;
    mutable QStringDecoder decoder_;
};

// The language of the program as a GPI language code ("EN", "DE" ...).
QByteArray ProgramLanguage()
{
    return GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"), false)
        .left(2)
        .toUpper()
        .toLatin1();
}

// One language of the localised text at `at` (int32 total, then entries of
// two letters, int16 n and n bytes), the text ending at `end` at the
// latest: the entry in `language` when there is one, else the first.
QByteArrayView LocalisedText(const GarminBytes &b, qsizetype at, qsizetype end, QByteArrayView language)
{
    const auto total = b.Int32(at);
    if (!total || *total < 4)
        return {};
    end = std::min<qint64>(end, qint64(at) + 4 + *total);
    QByteArrayView first;
    bool any = false;
    for (qsizetype entry = at + 4; entry + 4 <= end;) {
        const QByteArrayView code = b.Slice(entry, 2);
        const qint64 length = quint16(b.Int16(entry + 2).value_or(0));
        const QByteArrayView text = b.Span(entry + 4, std::min<qint64>(end, entry + 4 + length));
        if (code.compare(language, Qt::CaseInsensitive) == 0)
            return text;
        if (!any) {
            first = text;
            any = true;
        }
        entry += 4 + qsizetype(length);
    }
    return first;
}

// The phone number of the waypoint record from at to end: in its contact
// record, or without one in its comment record. The search starts at the
// record's length field, so a localised text whose length reads like a
// record header is taken as one.
QString PhoneOf(const GarminBytes &b, qsizetype at, qsizetype end, const GpiTexts &Text,
                QByteArrayView language)
{
    const auto clipped = [&](qsizetype from, qint64 length) {
        return from + std::clamp<qint64>(length, 0, std::max<qint64>(0, end - from));
    };
    const qsizetype contact = b.Find(kContact, at + 4, end);
    if (contact >= 0) {
        const qsizetype data = contact + 8;
        const qsizetype dataEnd = clipped(data, b.Int32(contact + 4).value_or(0));
        return FindPhoneInText(Text(b.Span(data + 4, dataEnd)));
    }
    const qsizetype comment = b.Find(kComment, at + 4, end);
    if (comment < 0)
        return {};
    const qsizetype data = comment + 8;
    const qsizetype dataEnd = clipped(data, b.Int32(comment + 4).value_or(0));
    return FindPhoneInText(Text(LocalisedText(b, data, dataEnd, language)));
}

void AppendName(QString &line, const QString &name)
{
    // A "|" would end the field: it stands as "_", as in the other POI files.
    for (const QChar c : name)
        line += c == u'|' ? QChar(u'_') : c;
}

// Gives the document the image of a BMP that stands upside down; the default
// image is shown when it cannot be read.
void TakeImage(FormVexaState &FormVexa, TFormMaps &form, const QByteArray &bmp)
{
    const QImage upsideDown = LoadBmp(bmp);
    if (upsideDown.isNull()) {
        form.ImagePOI.Picture = form.ImagePOIoriginal.Picture;
        return;
    }
    SetPoiIconCopies(FormVexa, form, upsideDown.mirrored(false, true));
    form.ImagePOIreal.Tag = 1;
    if (!PoiIconFitsDisplay(form.ImagePOI.Picture))
        form.ImagePOI.Picture = form.ImagePOIoriginal.Picture;
}

QString DisplayName(const QString &line, int number)
{
    const QStringView view(line);
    qsizetype start = 0;
    for (int field = 0; field < 2 && start >= 0; ++field) {
        start = view.indexOf(u'|', start);
        if (start >= 0)
            ++start;
    }
    QStringView name = start < 0 ? QStringView() : view.sliced(start);
    const qsizetype end = name.indexOf(u'|');
    if (end >= 0)
        name = name.first(end);
    const qsizetype arrow = name.indexOf(u'>');
    if (arrow >= 0)
        name = name.first(arrow);
    if (!name.isEmpty())
        return name.toString();
    return DefaultPointName() + u' ' + QString::number(number);
}

} // namespace

QByteArray ReadGPI(const QString &path)
{
    // Only ordinary files (a FIFO would hold the reading up), within the bound.
    QByteArray bytes;
    if (platform::ReadWholeFile(path, &bytes, kGpiReadLimit) != platform::ReadResult::Read)
        return {};
    if (bytes.size() < 2 || bytes[0] != '\0' || bytes[1] != '\0')
        return {};
    return bytes;
}

bool ReadGpiPoints(const QByteArray &bytes, GpiPoints *points)
{
    *points = GpiPoints();
    const QByteArray lower = bytes.toLower();
    const qsizetype poi = lower.indexOf(QByteArrayView("poi\x00\x00\x00", 6));
    if (poi < 0 || !lower.contains("grmrec"))
        return false;
    const GarminBytes b(bytes);
    // The code page follows "POI", three zero bytes and "01".
    const GpiTexts Text(quint16(b.Int16(poi + 8).value_or(1252)));
    const QByteArray language = ProgramLanguage();
    // The end of the last waypoint record: the bitmap and the sound follow.
    qsizetype pos = poi + 6;
    for (qsizetype from = pos;;) {
        const qsizetype at = b.Find(kWaypoint, from);
        if (at < 0)
            break;
        // The four bytes also stand inside other records (a coordinate of a
        // category ending in 02 00 before a name's length 8): a place whose
        // lengths make no waypoint record is passed over, not the end.
        from = at + 1;
        const auto length = b.Int32(at + 4);
        const auto mainLength = b.Int32(at + 8);
        // A nameless point has main length 19; the record must hold its
        // main data and lie within the file.
        if (!length || !mainLength || *mainLength < 19 || *length < *mainLength ||
            !b.Has(at, 12 + qint64(*length)))
            continue;
        const auto nameLength = b.Int32(at + 23);
        if (!nameLength || *nameLength < 4 ||
            27 + qint64(*nameLength) > 12 + *mainLength)
            continue;
        const QString lat = GarminCharToLatLon(*b.Int32(at + 12));
        const QString lon = GarminCharToLatLon(*b.Int32(at + 16));
        const qsizetype end = at + 12 + *length;
        // A name in several languages gives the program's, else the first.
        const QString name = Text(LocalisedText(b, at + 23, at + 12 + *mainLength, language));
        const QString phone = PhoneOf(b, at, end, Text, language);

        QString line;
        line.reserve(lon.size() + lat.size() + name.size() + phone.size() + 6);
        line += lon;
        line += u'|';
        line += lat;
        line += u'|';
        AppendName(line, name);
        if (!phone.isEmpty()) {
            line += u'>';
            line += phone;
        }
        line += QLatin1String("|0|");
        points->lines += line;

        const qsizetype alert = b.Find(kAlert, at + 4, end);
        if (alert >= 0 && alert + 19 < end && b.Byte(alert + 19) == 0x20)
            points->alertDistance = b.Int16(alert + 8).value_or(0);
        pos = end;
        from = end;
    }
    points->rest = pos;
    points->complete = GpiFileComplete(b);
    return true;
}

bool GpiFileComplete(const GarminBytes &b)
{
    qsizetype at = 0;
    while (at < b.size()) {
        const auto type = b.Int16(at);
        const auto flags = b.Int16(at + 2);
        const auto length = b.Int32(at + 4);
        if (!type || !flags || !length || *length < 0)
            return false;
        if (quint16(*type) == 0xFFFF)
            return true;
        const qint64 size = (*flags & 8 ? 12 : 8) + qint64(*length);
        if (!b.Has(at, size))
            return false;
        at += qsizetype(size);
    }
    return true;
}

QByteArray GetBitMapData(const GarminBytes &bytes, qsizetype from)
{
    const qsizetype record = bytes.Find(kBitmap, from);
    if (record < 0)
        return {};
    const std::optional<BmpImage> bmp = BmpFromGpiBitmap(bytes, record);
    if (!bmp)
        return {};
    return EncodeBmp(*bmp, BmpResolution(bmp->bitsPerPixel));
}

QString GetSoundData(const GarminBytes &bytes, qsizetype from)
{
    const qsizetype record = bytes.Find(kSound, from);
    if (record < 0 || bytes.Int32(record + 4).value_or(0) == 0)
        return {};
    const auto format = bytes.Byte(record + 14);
    const auto size = bytes.Int32(record + 21);
    if (!format || !size || !bytes.Has(record + 25, *size))
        return {};
    return (*format == 1 ? QStringLiteral("MP3") : QStringLiteral("WAV")) +
           Text(bytes.Slice(record + 25, *size));
}

QString FindPhoneInText(const QString &text)
{
    const auto number = [](QStringView found) {
        return CheckNumbers(found.toString()) ? found.toString() : QString();
    };
    const qsizetype plus = text.indexOf(u'+');
    if (plus >= 0)
        return number(TrimBlanks(QStringView(text).sliced(plus + 1)));
    const qsizetype phone = text.indexOf(QLatin1String("phone"), 0, Qt::CaseInsensitive);
    if (phone < 0)
        return {};
    const QStringView after = TrimBlanks(QStringView(text).sliced(phone + 5));
    const qsizetype colon = after.indexOf(u':');
    if (colon < 0)
        return {};
    return number(TrimBlanks(after.sliced(colon + 1)));
}

bool CheckNumbers(const QString &text)
{
    for (const QChar c : text) {
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u' ')
            return false;
    }
    return true;
}

bool ImportGPI_(FormatFrame &frame, const QString &path, TFormMaps *form, QStringList *lines, bool *complete)
{
    FormVexaState &FormVexa = frame.FormVexa;
    lines->clear();
    if (form) {
        FormVexa.growPerTabArrays(form->Tag);
        FormVexa.PerTab[form->Tag].myGPIdataSND_Dist = 0;
    }
    const QByteArray bytes = ReadGPI(path);
    GpiPoints points;
    if (!ReadGpiPoints(bytes, &points))
        return false;
    // A point off the earth is left out; the points after it stay.
    for (QString &line : points.lines) {
        const QStringView view(line);
        const qsizetype lonEnd = view.indexOf(u'|');
        const qsizetype latEnd = view.indexOf(u'|', lonEnd + 1);
        if (frame.services.RouteFiles->PointOnEarth(view.sliced(lonEnd + 1, latEnd - lonEnd - 1),
                                                    view.first(lonEnd)))
            lines->append(std::move(line));
    }
    if (lines->isEmpty())
        return false;
    if (complete)
        *complete = points.complete;
    if (form) {
        const GarminBytes b(bytes);
        const QByteArray bmp = GetBitMapData(b, points.rest);
        if (!bmp.isEmpty())
            TakeImage(FormVexa, *form, bmp);
        TTabEntries &tab = FormVexa.PerTab[form->Tag];
        tab.myGPIdataSND = GetSoundData(b, points.rest);
        tab.myGPIdataSND_File = path;
        tab.myGPIdataSND_Dist = tab.myGPIdataSND.isEmpty() ? 0 : points.alertDistance;
    }
    return true;
}

bool ImportGPI(FormatFrame &frame, const QString &path, TListView &L1, TListView &L2, TFormMaps *form)
{
    QStringList lines;
    bool complete = true;
    if (!ImportGPI_(frame, path, form, &lines, &complete)) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M39"),
                             QStringLiteral("This is not a valid POI file or the file is encrypted!")),
                     MsgBox::IconInformation);
        return false;
    }
    L1.Reserve(int(L1.Count() + lines.size()));
    L2.Reserve(int(L2.Count() + lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        TListItem &line = L1.Add();
        line.Caption = lines[i];
        line.ImageIndex = 0;
        TListItem &shown = L2.Add();
        shown.Caption = DisplayName(lines[i], i + 1);
        shown.ImageIndex = 0;
    }
    if (form) {
        form->Auteur.Caption.clear();
        if (!complete)
            ShowFileCutShort(path, int(lines.size()), true);
    }
    return true;
}

QByteArray ImportGPI_Bitmap(const QString &path)
{
    const QByteArray bytes = ReadGPI(path);
    GpiPoints points;
    if (!ReadGpiPoints(bytes, &points))
        return {};
    const QByteArray bmp = GetBitMapData(GarminBytes(bytes), points.rest);
    const std::optional<BmpImage> parts = DecodeBmp(bmp);
    if (!parts)
        return {};
    const QString beside = path.left(path.size() - 4) + QStringLiteral(".bmp");
    if (!WriteFormatFile(beside, EncodeBmp(RowsReversed(*parts), BmpResolution(parts->bitsPerPixel))))
        return {};
    return bmp;
}
