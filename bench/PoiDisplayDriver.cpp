// Puts one POI file on every map headless, as the window "Display POI files"
// adds it: the copy, the icon, the POI reader and the point list, in a data
// folder of its own.
//
//   vexa_bench_poi_display FILE.ov2 DATAFOLDER
//
// Prints the number of points and the milliseconds the read took. Used by
// bench/poi_display.sh.
#include "POIsOnMap.h"
#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.ov2 DATAFOLDER\n", argv[0]);
        return 2;
    }
    PadDocCaption = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    QDir().mkpath(PadDocCaption);
    FormVexaState state;
    Services services;
    services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    QStringList names, points;
    QElapsedTimer clock;
    clock.start();
    const QString name =
        ReadPoiFileForMaps(state, services, QString::fromLocal8Bit(argv[1]), &names, &points, true, false);
    std::printf("%lld points in %lld ms\n", qint64(points.size()), clock.elapsed());
    return name.isEmpty() ? 1 : 0;
}
