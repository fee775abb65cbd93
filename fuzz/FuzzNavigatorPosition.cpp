// The position readers of a navigator's files and of the geolocation answer:
// the record of a TomTom map's "MapSettings.cfg", a Garmin's "Position.gpx"
// and the service's plain lines. Whatever the bytes, a position found is two
// plain decimal numbers within the earth's range.
#include "FuzzSupport.h"

#include "NavigatorPosition.h"

#include "Coordinates.h"

#include <cstdint>
#include <cstdlib>

namespace {

void CheckPosition(const std::optional<TPosition> &position)
{
    if (position && !IsDecimalLatLon(position->lat, position->lon))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckPosition(MapSettingsPosition(bytes));
    CheckPosition(GarminPosition(bytes));
    CheckPosition(GeolocationPosition(bytes));
    // Every number of the record, read on from each place.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype from = at;
        if (!MapSettingsNumber(bytes, &at))
            break;
        if (at <= from || at > bytes.size())
            std::abort();
    }
    return 0;
}
