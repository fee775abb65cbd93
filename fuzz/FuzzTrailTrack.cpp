// The route track as the map page gives it, turned into a POI trail: any
// text read as track points, thinned, filled and written as trail records.
// The ends stay, the filling never gives a list shorter than the thinning,
// and below the size limit no piece but the last is longer than the filling
// allows.
#include "FuzzSupport.h"

#include "PoiTrail.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString track = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<TrailPoint> points = TrailTrackPoints(track);
    const QList<TrailPoint> thinned = ThinTrail(points);
    const QList<TrailPoint> trail = FillTrail(thinned);
    if (!points.isEmpty() &&
        (thinned.front() != points.front() || thinned.back() != points.back() ||
         trail.front() != points.front() || trail.back() != points.back() || trail.size() < thinned.size()))
        std::abort();
    for (qsizetype i = 0; trail.size() < kTrailMaxPoints && i + 2 < trail.size(); ++i)
        if (TrailDistance(trail[i], trail[i + 1]) > kTrailFillMetres)
            std::abort();
    for (int n = 1; n <= 5; ++n)
        TrailFileRecords(trail, n, QStringLiteral("WayPoint"));
    return 0;
}
