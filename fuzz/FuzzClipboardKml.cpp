// The KML text the Google Earth capture takes from the clipboard: the track
// test, the line strings as a track text and its thinned points, and the
// placemarks, alone and as a list.
#include "FuzzSupport.h"

#include "EarthCapture.h"
#include "KmlTrackText.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString kml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckForTracks(kml);
    CapturedTrackLines(GPXTracksVanKML(kml));
    CapturedTrackLines(kml); // a text that is no track text
    TrackTextPoints(kml);
    CapturedPlacemarkLines(kml);
    QString line;
    CapturedPlacemarkLine(kml, &line);
    return 0;
}
