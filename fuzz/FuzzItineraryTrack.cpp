// The road geometry a page computes for a route file, turned into the points
// line of an itinerary overlay: the line has no blanks or line breaks, ends in "|" and
// reads back from the overlay file as written.
#include "ItineraryOverlays.h"

#include "OverlayFiles.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString line = PointsLineOfTrackText(text);
    if (line.isEmpty())
        return 0;
    if (!line.endsWith(u'|'))
        std::abort();
    for (const QChar c : line) {
        if (c.isSpace())
            std::abort();
    }
    const std::optional<OverlayTrack> back = ParseOverlayTrack(OverlayTrackBytes({QStringLiteral("Route"), line}));
    if (!back || back->points != line)
        std::abort();
    const QString name = ItineraryNameOfFile(text);
    if (name.contains(u'/'))
        std::abort();
    return 0;
}
