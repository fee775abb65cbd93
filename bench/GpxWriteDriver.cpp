// Writes one route document of COUNT points headless, as Save as would: a
// GPX 1.0 route ("gpx10"), a GPX 1.1 route with Garmin's extensions
// ("gpx11"), a GPX track of a coordinate text ("track", the writer of the
// map search's tracks) or an itinerary ("itn"). Every tenth point has a
// note, names carry an accented letter. No window, no question.
//
//   vexa_bench_gpx_write gpx10|gpx11|track|itn COUNT OUT
//
// Used by bench/gpx_write.sh, which times it and reads its peak memory.
#include "GpxWriter.h"
#include "ItineraryFile.h"
#include "WriteDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    WriteArguments arguments;
    if (!ReadWriteArguments(argc, argv, "gpx10|gpx11|track|itn", &arguments))
        return 2;
    const QByteArray &kind = arguments.kind;
    const int count = arguments.count;
    const QString &out = arguments.out;
    WriteDocument route(out);
    FormVexaState &state = route.state;
    route.state.CheckNumber = 10;
    route.doc.lblGPXFormat.Tag = 1; // the version question was settled
    QString track;
    for (int i = 0; i < count; ++i) {
        if (kind != "track") {
            route.AddPoint(i, count);
            continue;
        }
        int lon = 0, lat = 0, type = 0;
        WriteDocument::Point(i, count, &lon, &lat, &type);
        track += QString::number(lat / 1e5, 'f', 5) + u',' + QString::number(lon / 1e5, 'f', 5) + u'|';
    }

    GpxWriter writer(state, route.services);
    bool written = false;
    if (kind == "gpx10") {
        written = writer.SaveGPX(route.doc, GpxWriteOptionsOf(state), out, true, true);
    } else if (kind == "gpx11") {
        written = writer.SaveGPX_New(route.doc, GpxWriteOptionsOf(state), out, true, true);
    } else if (kind == "track") {
        written = writer.SaveGPX_TrackOnly(out, track);
    } else if (kind == "itn") {
        SaveITN(state, out, true, false);
        written = QFileInfo::exists(out);
    } else {
        std::fprintf(stderr, "unknown writer %s\n", argv[1]);
        return 2;
    }
    std::printf("%s %d points %s\n", argv[1], count, written ? "written" : "NOT written");
    return written ? 0 : 1;
}
