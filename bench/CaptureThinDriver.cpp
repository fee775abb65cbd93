// The thinning of a track that the Google Earth capture took from the
// clipboard, timed on a KML file (bench/capture_thin.sh): the line strings
// read as a track text, the candidate points and their thinning to one a
// whole kilometre. Prints the best of five runs in milliseconds of the
// thread's processor time (so that other work on the machine does not count)
// and the number of points kept.
//   build/bench/vexa_bench_capture_thin track.kml
#include "EarthCapture.h"

#include "KmlTrackText.h"

#include "ThreadTime.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.kml\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString kml = QString::fromUtf8(file.readAll());
    qint64 best = -1;
    qsizetype kept = 0;
    for (int run = 0; run < 5; ++run) {
        const qint64 start = ThreadNanoseconds();
        kept = CapturedTrackLines(GPXTracksVanKML(kml)).size();
        const qint64 ns = ThreadNanoseconds() - start;
        if (best < 0 || ns < best)
            best = ns;
    }
    std::printf("%.1f %lld\n", double(best) / 1e6, static_cast<long long>(kept));
    return 0;
}
