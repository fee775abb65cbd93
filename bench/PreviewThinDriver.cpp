// The thinning of a long track for the library's preview map, timed on a GPX
// file (bench/preview.sh): its track points as point lines (not timed), then
// the length in whole kilometres and the thinning to that many points, at
// most 1000. Prints the best of five runs in milliseconds of the thread's
// processor time and the number of points kept.
//   build/bench/vexa_bench_preview track.gpx
#include "LibraryPages.h"

#include "Coordinates.h"

#include "ThreadTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.gpx\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList points;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"trkpt") {
            const auto a = xml.attributes();
            points.append(Google2TomTom(a.value(QStringLiteral("lon")).toString()) + u'|' +
                          Google2TomTom(a.value(QStringLiteral("lat")).toString()) + QStringLiteral("|P|0|"));
        }
    }
    qint64 best = -1;
    qsizetype kept = 0;
    for (int run = 0; run < 5; ++run) {
        QStringList lines = points;
        const qint64 start = ThreadNanoseconds();
        ThinPreviewPoints(lines, PreviewMaximum(PreviewKilometres(lines), int(lines.size())));
        const qint64 ns = ThreadNanoseconds() - start;
        kept = lines.size();
        if (best < 0 || ns < best)
            best = ns;
    }
    std::printf("%.1f %lld\n", double(best) / 1e6, static_cast<long long>(kept));
    return 0;
}
