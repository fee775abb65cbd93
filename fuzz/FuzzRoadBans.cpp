// The prohibited roads of a road-ban GPX as the web site may send it: the
// input is the GPX text (UTF-8); every route becomes an itinerary overlay.
#include "FuzzSupport.h"

#include "ClosedRoads.h"

#include "OverlayFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString gpx = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const OverlayTrack &track : RoadBanTracks(gpx)) {
        const std::optional<OverlayTrack> back = ParseOverlayTrack(OverlayTrackBytes(track));
        if (!back || back->points != track.points)
            __builtin_trap();
        for (const OverlayPoint &point : OverlayTrackPoints(track.points))
            if (point.lat < -90 || point.lat > 90 || point.lng < -180 || point.lng > 180)
                __builtin_trap();
    }
    return 0;
}
