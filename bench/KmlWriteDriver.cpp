// Writes a route of POINTS points with the road geometry of a track text file
// as KML, as Save as ".kml" does, and tells how long the writing took
// (bench/kml_write.sh): the point count, then wall-clock and processor
// milliseconds.
//
//   vexa_bench_kml_write POINTS TRACK.txt OUTPUT.kml

#include "BenchDocument.h"
#include "KmlWriter.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexa_bench_kml_write POINTS TRACK.txt OUTPUT.kml\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    BenchDocument bench(QString::fromLocal8Bit(argv[1]).toInt());
    // The tab holds its geometry already, as after the map page drew it.
    bench.state.GPXTracks = bench.state.PerTab[1].myGPXTracks = QString::fromUtf8(in.readAll());
    bench.state.ElevationWaypoints = bench.state.PerTab[1].myElevationWaypoints = QStringLiteral("10");
    bench.state.KMLStyles = BuiltInKmlStyles();
    KmlWriter writer(bench.state, bench.services);

    const auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    const bool written = writer.KMLFileMaken(&bench.doc, false, QString::fromLocal8Bit(argv[3]));
    const double ms = double(clock.nsecsElapsed()) / 1e6, cpu = cpuMs() - cpuStart;
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%d %.1f %.1f\n", bench.doc.ListView1.Count(), ms, cpu);
    return 0;
}
