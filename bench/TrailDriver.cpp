// Turns a track text file into the five trail files of a POI trail, as the
// route-track command does, and tells how long thinning and filling took
// (bench/trail.sh).
//
//   vexa_bench_trail TRACK.txt OUTPUT-FOLDER

#include "PoiTrail.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexa_bench_trail TRACK.txt OUTPUT-FOLDER\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QList<TrailPoint> points = TrailTrackPoints(QString::fromUtf8(in.readAll()));

    QElapsedTimer clock;
    clock.start();
    const QList<TrailPoint> thinned = ThinTrail(points);
    const QList<TrailPoint> trail = FillTrail(thinned);
    const double ms = double(clock.nsecsElapsed()) / 1e6;

    for (int n = 1; n <= 5; ++n) {
        QFile out(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/trail-%1.ov2").arg(n));
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(TrailFileRecords(trail, n, QStringLiteral("WayPoint"))) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    std::printf("%lld %lld %lld %.1f\n", qlonglong(points.size()), qlonglong(thinned.size()),
                qlonglong(trail.size()), ms);
    return 0;
}
