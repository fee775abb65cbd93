// The road geometry a page computes for a route file, turned into the points
// line of an itinerary overlay: the line holds only what the page writes
// (numbers, signs, "*", "|"), ends in "|" and reads back from the overlay file
// as written.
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
    // Only what the page writes: digits, ".", signs, "*" and "|".
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'*' || u == u'|'))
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
