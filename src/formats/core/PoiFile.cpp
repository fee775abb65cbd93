#include "PoiFile.h"

#include "FileMessages.h"
#include "PointsOnEarth.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "PointLine.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FileFormats.h"
#include "Language.h"
#include "NameCharacters.h"
#include "NumberText.h"
#include "Prefault.h"
#include "SafeFile.h"
#include "TextFiles.h"
#include "TomTomNames.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// A skipper record's fixed size: type, length and a bounding box.
constexpr qsizetype kSkipperSize = 21;
// Type, length, longitude, latitude: the bytes before a POI's name.
constexpr qsizetype kPoiHeader = 13;

qint32 PoiInt(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

void AppendPoiInt(QByteArray &bytes, qint32 value)
{
    const quint32 v = quint32(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((v >> shift) & 0xFF);
}

// A coordinate as a point line writes it: the sign, then at least `digits`
// digits.
class PoiCoordinateText
{
public:
    PoiCoordinateText(qint32 value, int digits)
    {
        char16_t reversed[10];
        int count = 0;
        quint32 rest = value < 0 ? 0u - quint32(value) : quint32(value);
        do {
            reversed[count++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0)
            text_[size_++] = u'-';
        for (int i = count; i < digits; ++i)
            text_[size_++] = u'0';
        while (count > 0)
            text_[size_++] = reversed[--count];
    }

    qsizetype size() const { return size_; }
    QStringView view() const { return QStringView(text_, size_); }
    char16_t *CopyTo(char16_t *at) const
    {
        std::copy_n(text_, size_, at);
        return at + size_;
    }

private:
    char16_t text_[12];
    int size_ = 0;
};

QImage LoadPoiBitmap(const QString &file)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(file, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Shows the icon file in ImagePOI when limit allows its size; the default
// icon otherwise and when it cannot be read. With loadReal the file also
// becomes the icon kept for writing. Returns the picture read (null when
// none).
QImage ShowPoiIcon(TFormMaps &form, const QString &file, bool limit, bool loadReal)
{
    const QImage picture = LoadPoiBitmap(file);
    if (picture.isNull())
        return picture;
    if (loadReal) {
        form.ImagePOIreal.Picture = picture;
        form.ImagePOIreal.Tag = 1;
    }
    form.ImagePOI.Picture = !limit || PoiIconFitsDisplay(picture) ? picture : form.ImagePOIoriginal.Picture;
    return picture;
}

// The icon files beside the file and whether the size limit applies to the
// first of them (POI files and own POI files show only small icons).
struct PoiIconFiles
{
    QString bmp, x2;
    bool limitBmp = false;
};

PoiIconFiles IconFilesOf(const QString &Naam)
{
    const QString stem = PoiFileStem(Naam);
    const QString ending = Naam.right(4).toLower();
    return {stem + QStringLiteral(".bmp"), stem + QStringLiteral("_x2.bmp"),
            HasNavigatorSizedIcon(ending)};
}

// Shows the icon of the first icon file that exists; the picture read, null
// when there is none or it cannot be read.
QImage ShowIconBeside(TFormMaps &form, const QString &Naam, bool loadReal, bool *found)
{
    const PoiIconFiles files = IconFilesOf(Naam);
    *found = true;
    if (QFileInfo::exists(files.bmp))
        return ShowPoiIcon(form, files.bmp, files.limitBmp, loadReal);
    if (QFileInfo::exists(files.x2))
        return ShowPoiIcon(form, files.x2, true, loadReal);
    *found = false;
    return QImage();
}

bool WritePoiBitmap(const QString &file, const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return false;
    return platform::WriteFileAtomically(file, bytes, platform::NewFile::Document);
}

// At most how many POI records the file holds: the records are hopped over
// by their lengths, so the lists can take them without moving their rows.
int PoiRecordCount(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int count = 0;
    while (pos + 5 <= size) {
        const int type = quint8(bytes[pos]);
        if (type == 1) {
            pos += kSkipperSize;
            continue;
        }
        if (type != 0 && type != 2 && type != 3 && type != 100)
            break;
        const qint32 length = PoiInt(bytes, pos + 1);
        if (length < 1)
            break;
        if (type == 2 || type == 3) {
            // As the reader: a record too short for its coordinates ends it.
            if (length < kPoiHeader + 1)
                break;
            ++count;
        }
        pos += length;
    }
    return count;
}

} // namespace

QString PoiFileStem(const QString &Naam)
{
    return Naam.left(qMax(qsizetype(0), Naam.size() - 4));
}

namespace {

// The reading of ImportPOI: each point's line and display name go to
// add(line, shown), after reserve(records) with the most points the file can
// hold.
template <typename Reserve, typename Add>
bool ReadPoiPoints(FormVexaState &FormVexa, const QString &Naam, TFormMaps *Form, Reserve reserve, Add add)
{
    QByteArray bytes;
    switch (platform::ReadWholeFile(Naam, &bytes, MaxOpenFileBytes())) {
    case platform::ReadResult::Read:
        break;
    case platform::ReadResult::Missing:
    case platform::ReadResult::Unreadable:
        bytes.clear();
        break;
    }
    const auto first = bytes.isEmpty() ? 255 : int(quint8(bytes[0]));
    if (bytes.isEmpty() || (first > 3 && first != 100)) {
        ShowNotAValidPoiFile();
        return false;
    }

    const qsizetype size = bytes.size();
    reserve(PoiRecordCount(bytes));
    int added = 0;
    qsizetype pos = 0;
    while (pos < size) {
        const int type = quint8(bytes[pos]);
        const qsizetype left = size - pos;
        if (type == 1) {
            // A skipper record cut short holds no complete box.
            if (left < kSkipperSize)
                break;
            pos += kSkipperSize;
            continue;
        }
        if (type != 0 && type != 2 && type != 3 && type != 100)
            break;
        if (left < 5)
            break;
        const qint32 length = PoiInt(bytes, pos + 1);
        if (length < 1)
            break;
        if (type == 0 || type == 100) {
            pos += qMin<qsizetype>(length, left);
            continue;
        }
        // A POI shorter than its fixed part would put its coordinates outside
        // the record: the reading ends there.
        const qsizetype recordSize = qMin<qsizetype>(length, left);
        if (length < kPoiHeader + 1 || recordSize < kPoiHeader)
            break;
        const qint32 lon = PoiInt(bytes, pos + 5);
        const qint32 lat = PoiInt(bytes, pos + 9);
        const PoiCoordinateText lonText(lon, 6), latText(lat, 5);
        // A point off the earth is left out; the records after it are read.
        if (!PointOnEarth(FormVexa, latText.view(), lonText.view())) {
            if (length > left)
                break;
            pos += length;
            continue;
        }
        const char *nameStart = bytes.constData() + pos + kPoiHeader;
        const qsizetype nameRoom = recordSize - kPoiHeader;
        const void *zero = memchr(nameStart, 0, size_t(nameRoom));
        const qsizetype nameSize = zero ? static_cast<const char *>(zero) - nameStart : nameRoom;
        QString raw(nameSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < nameSize; ++i)
            raw[i] = AnsiToChar(static_cast<unsigned char>(nameStart[i]));
        const QString name = ConvertFromTTNaming(raw);
        // The line is made at its final size: a large file has many records.
        QString line(lonText.size() + latText.size() + name.size() + 5, Qt::Uninitialized);
        char16_t *at = reinterpret_cast<char16_t *>(line.data());
        at = lonText.CopyTo(at);
        *at++ = u'|';
        at = latText.CopyTo(at);
        *at++ = u'|';
        for (const QChar c : name)
            *at++ = c == u'|' ? u'_' : c.unicode();
        std::copy_n(u"|0|", 3, at);
        add(std::move(line), DisplayNameOf(name));
        ++added;
        if (length > left)
            break;
        pos += length;
    }

    if (Form)
        Form->Auteur.Caption.clear();
    if (added == 0) {
        ShowNotAValidPoiFile();
        return false;
    }
    if (Form) {
        // The document is a POI list.
        FormVexa.M_File_Convert1.Tag = 1;
        FormVexa.M_File_Convert1.Visible = false;
        FormVexa.M_File_Convert2.Visible = true;
    }
    PlaatjeOpenenBijPOI(FormVexa, Naam, Form);
    return true;
}

} // namespace

bool ImportPOI(FormVexaState &FormVexa, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form)
{
    const auto reserve = [&](int records) {
        L1.ReserveToFill(L1.Count() + records);
        L2.ReserveToFill(L2.Count() + records);
    };
    const auto add = [&](QString line, QString shown) {
        TListItem &row = L1.Add();
        row.Caption = std::move(line);
        row.ImageIndex = 0;
        TListItem &name = L2.Add();
        name.Caption = std::move(shown);
        name.ImageIndex = 0;
    };
    return ReadPoiPoints(FormVexa, Naam, Form, reserve, add);
}

bool ImportPOILines(FormVexaState &FormVexa, const QString &Naam, QStringList *lines, QStringList *names,
                    TFormMaps *Form)
{
    lines->clear();
    names->clear();
    const auto reserve = [&](int records) {
        for (QStringList *list : {lines, names}) {
            list->reserve(records);
            platform::PrefaultForWriting(list->data(), std::size_t(list->capacity()) * sizeof(QString));
        }
    };
    const auto add = [&](QString line, QString shown) {
        lines->append(std::move(line));
        names->append(std::move(shown));
    };
    return ReadPoiPoints(FormVexa, Naam, Form, reserve, add);
}

bool SavePOI(FormVexaState &FormVexa, const QString &Naam, bool ForceImage)
{
    return SavePOI(FormVexa, FormVexa.CurrentFormMaps, Naam, ForceImage);
}

bool SavePOI(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool ForceImage)
{
    if (!doc)
        return false;
    QByteArray out;
    QStringList fields;
    for (int i = 0; i < doc->ListView1.Count(); ++i) {
        Split(u'|', doc->ListView1.Items(i).Caption, &fields);
        auto coordinate = [&](int index) {
            qint32 value = 0;
            if (!ReadInt32Text(TrimBlanks(fields.value(index)), &value))
                value = 0;
            return value;
        };
        const QByteArray name =
            StringToAnsi(ConvertToTTNaming(HeldName(fields.value(2), NameCharacters::TomTomPairs)));
        out += char(2);
        AppendPoiInt(out, qint32(kPoiHeader + 1 + name.size()));
        AppendPoiInt(out, coordinate(0));
        AppendPoiInt(out, coordinate(1));
        out += name;
        out += char(0);
    }
    QString error;
    if (!platform::WriteFileAtomically(Naam, out, platform::NewFile::Document, &error)) {
        NoteFileWriteFailure(Naam, error);
        return false;
    }
    if (!QFileInfo::exists(PoiFileStem(Naam) + QStringLiteral(".bmp")) || ForceImage)
        return PlaatjeOpslaanBijPOI(FormVexa, doc, Naam, ForceImage);
    return true;
}

void PlaatjeOpenenBijPOI(FormVexaState &FormVexa, const QString &Naam, TFormMaps *Form)
{
    if (!Form)
        return;
    Form->ImagePOI.Picture = Form->ImagePOIoriginal.Picture;
    Form->ImagePOIreal.Tag = 0;
    bool found = false;
    const QImage loaded = ShowIconBeside(*Form, Naam, true, &found);
    Form->ImagePOI.Picture = PoiIcon24Bit(Form->ImagePOI.Picture);
    FillPoiImageList(FormVexa, Form->ImagePOI.Picture);
    if (found && !loaded.isNull())
        SetPoiGarminCopies(*Form, loaded);
}

bool PlaatjeOpslaanBijPOI(FormVexaState &FormVexa, const QString &Naam, bool force)
{
    return PlaatjeOpslaanBijPOI(FormVexa, FormVexa.CurrentFormMaps, Naam, force);
}

bool PlaatjeOpslaanBijPOI(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool force)
{
    if (!doc)
        return true;
    doc->ImagePOI.Picture = doc->ImagePOIoriginal.Picture;
    const PoiIconFiles files = IconFilesOf(Naam);
    const bool deviceCopy = FormVexa.lblSavePOIimage.Tag == 1;
    bool written = true;
    const bool missing = !QFileInfo::exists(files.bmp) && !QFileInfo::exists(files.x2);
    if (force || deviceCopy || missing) {
        QImage icon;
        if ((doc->ImagePOIreal.Tag == 1 || deviceCopy) && !doc->ImagePOIreal.Picture.isNull()) {
            doc->ImagePOIreal.Picture = PoiIcon24Bit(doc->ImagePOIreal.Picture);
            icon = doc->ImagePOIreal.Picture;
        } else if (missing) {
            // A list without an icon of its own gets the default one beside
            // it: the navigator shows its points with it.
            icon = PoiIcon24Bit(doc->ImagePOIoriginal.Picture);
        }
        if (!icon.isNull())
            written = WritePoiBitmap(files.bmp, icon) && WritePoiBitmap(files.x2, icon);
    }
    bool found = false;
    ShowIconBeside(*doc, Naam, false, &found);
    doc->ImagePOIreal.Picture = PoiIcon24Bit(doc->ImagePOIreal.Picture);
    FillPoiImageList(FormVexa, doc->ImagePOI.Picture);
    return written;
}

void LoadPoiIconFile(FormVexaState &FormVexa, TFormMaps &form, const QString &file)
{
    form.ImagePOI.Picture = form.ImagePOIoriginal.Picture;
    form.ImagePOIreal.Tag = 0;
    const QImage loaded = file.isEmpty() ? QImage() : ShowPoiIcon(form, file, true, true);
    if (!loaded.isNull())
        SetPoiGarminCopies(form, loaded);
    form.ImagePOI.Picture = PoiIcon24Bit(form.ImagePOI.Picture);
    FillPoiImageList(FormVexa, form.ImagePOI.Picture);
}
