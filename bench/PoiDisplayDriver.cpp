// Puts one POI file on every map headless, as the window "Display POI files"
// adds it: the copy, the icon, the POI reader and the point list, in a data
// folder of its own.
//
//   vexa_bench_poi_display FILE.ov2 DATAFOLDER
//
// Prints the number of points and the milliseconds the read took. Used by
// bench/poi_display.sh.
//
// The route files are the program's file check and POI reader alone: the
// whole route-files service would bring its windows and writers (and the
// libraries they need) into a process that only reads.
#include "POIsOnMap.h"

#include "FileTypes.h"
#include "PoiFile.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include "DriverStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace {

// What putting a TomTom POI file on the maps asks of the route files: the
// same functions RouteFilesServices answers with for such a file.
class PoiFileRouteFiles : public ServicesRouteFiles
{
public:
    explicit PoiFileRouteFiles(FormVexaState &state) : state_(state) {}

    bool ReadableFileCheck(const QString &path) override { return CheckReadableFile(path); }
    bool ImportPOI2(const QString &file, QStringList *names, QStringList *lines, TFormMaps *window) override
    {
        return ImportPOILines(state_, file, lines, names, window);
    }

private:
    FormVexaState &state_;
};

} // namespace

int main(int argc, char **argv)
{
    DriverStart<QGuiApplication> start(argc, argv);
    if (argc != 3 || !QString::fromLocal8Bit(argv[1]).endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "usage: %s FILE.ov2 DATAFOLDER\n", argv[0]);
        return 2;
    }
    PadDocCaption = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    QDir().mkpath(PadDocCaption);
    FormVexaState state;
    Services services;
    services.RouteFiles.replace(std::make_unique<PoiFileRouteFiles>(state));
    QStringList names, points;
    QElapsedTimer clock;
    clock.start();
    const QString name =
        ReadPoiFileForMaps(state, services, QString::fromLocal8Bit(argv[1]), &names, &points, true, false);
    std::printf("%lld points in %lld ms\n", qint64(points.size()), clock.elapsed());
    return name.isEmpty() ? 1 : 0;
}
