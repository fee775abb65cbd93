#include "PhotoPosition.h"

#include "SafeFile.h"
#include "TextFiles.h"

#include <QByteArray>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <libexif/exif-utils.h>

#include <limits>
#include <memory>

namespace {

struct LoaderFree
{
    void operator()(ExifLoader *l) const { exif_loader_unref(l); }
};
struct DataFree
{
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

// Value i of a rational triple (degrees, minutes, seconds); 0 when it is
// missing or its denominator is 0.
double RationalAt(const ExifEntry *e, unsigned i, ExifByteOrder order)
{
    if (e->format != EXIF_FORMAT_RATIONAL || i >= e->components || (i + 1) * 8 > e->size || !e->data)
        return 0;
    const ExifRational r = exif_get_rational(e->data + 8 * i, order);
    return r.denominator == 0 ? 0 : double(r.numerator) / double(r.denominator);
}

double Degrees(const ExifEntry *e, ExifByteOrder order)
{
    if (!e)
        return 0;
    return RationalAt(e, 0, order) + RationalAt(e, 1, order) / 60 + RationalAt(e, 2, order) / 3600;
}

// The GPS tag numbers are plain macros in the library's header.
const ExifEntry *GpsEntry(ExifContent *gps, int tag)
{
    return exif_content_get_entry(gps, ExifTag(tag));
}

bool RefIs(const ExifEntry *e, char letter)
{
    return e && e->format == EXIF_FORMAT_ASCII && e->size > 0 && e->data && e->data[0] == letter;
}

} // namespace

QString GetImageGpsLocation(const QString &path)
{
    std::unique_ptr<ExifLoader, LoaderFree> loader(exif_loader_new());
    if (!loader)
        return {};
    // The photo as every file the user opens is read: an ordinary file that
    // gives what its size says, within the bound.
    QByteArray bytes;
    if (platform::ReadWholeFile(path, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read ||
        bytes.size() > std::numeric_limits<unsigned int>::max())
        return {};
    exif_loader_write(loader.get(), reinterpret_cast<unsigned char *>(bytes.data()), unsigned(bytes.size()));
    const unsigned char *buf = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &buf, &size);
    if (!buf || size == 0)
        return {};

    // Load as stored: no entries added or dropped to follow the standard.
    std::unique_ptr<ExifData, DataFree> data(exif_data_new());
    if (!data)
        return {};
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), buf, size);

    ExifContent *gps = data->ifd[EXIF_IFD_GPS];
    if (!gps)
        return {};
    const ExifEntry *lat = GpsEntry(gps, EXIF_TAG_GPS_LATITUDE);
    if (!lat || lat->components == 0 || lat->size == 0)
        return {};
    const ExifEntry *lng = GpsEntry(gps, EXIF_TAG_GPS_LONGITUDE);
    const ExifByteOrder order = exif_data_get_byte_order(data.get());

    // QString::number always writes "." whatever the locale.
    QString out;
    if (RefIs(GpsEntry(gps, EXIF_TAG_GPS_LATITUDE_REF), 'S'))
        out += u'-';
    out += QString::number(Degrees(lat, order), 'f', 5);
    out += u',';
    if (RefIs(GpsEntry(gps, EXIF_TAG_GPS_LONGITUDE_REF), 'W'))
        out += u'-';
    out += QString::number(Degrees(lng, order), 'f', 5);
    return out;
}
