// Reads one GPX file headless, as opening it in a tab would, but without a
// window or a question: the kind is chosen without asking (route points,
// then favourites, then track points) and the points are thinned as usual.
// A TomTom POI file (".ov2") is read by the POI reader, its icon lookup
// included.
//
//   vexa_bench_gpx_read FILE.gpx|FILE.ov2
//
// Prints the number of points kept. Used by bench/formats_read.sh.
#include "GpxReader.h"
#include "PoiFile.h"

#include "FormVexaState.h"

#include "DriverStart.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    DriverStart<QCoreApplication> start(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.gpx\n", argv[0]);
        return 2;
    }
    FormVexaState state;
    bool openPart = false;
    GpxImportUi headless;
    TFormMaps doc(1);
    const QString file = QString::fromLocal8Bit(argv[1]);
    GpxReader reader(state, openPart, headless);
    const bool read = file.endsWith(QLatin1String(".ov2"))
                          ? ImportPOI(state, file, doc.ListView1, doc.ListView2, &doc)
                          : reader.ImportGPX(file, doc.ListView1, doc.ListView2, &doc, false);
    std::printf("%d points\n", doc.ListView1.Count());
    return read ? 0 : 1;
}
