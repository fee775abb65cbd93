// Reads one GPX file headless, as opening it in a tab would, but without a
// window or a question: the kind is chosen without asking (route points,
// then favourites, then track points) and the points are thinned as usual.
// A TomTom POI file (".ov2") is read by the POI reader, its icon lookup
// included. An itinerary (".itn") is read as opening it in a tab reads it.
//
//   vexa_bench_gpx_read FILE.gpx|FILE.ov2|FILE.itn [--lines]
//
// Prints the number of points kept and the number read ("250 points, 20000
// read": a GPX reading keeps at most a maximum of points, a track one a
// kilometre; the benchmarks check the number read against GPSBabel's), with
// --lines every point line and display name after it (to check that a
// faster reader reads the same points). Used by bench/formats_read.sh,
// bench/formats_peer.sh and bench/growth.sh.
#include "GpxReader.h"
#include "ItineraryFile.h"
#include "PoiFile.h"

#include "FormVexaState.h"

#include "DriverStart.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    DriverStart<QCoreApplication> start(argc, argv);
    const bool lines = argc == 3 && QByteArrayView(argv[2]) == "--lines";
    if (argc != 2 && !lines) {
        std::fprintf(stderr, "usage: %s FILE.gpx|FILE.ov2|FILE.itn [--lines]\n", argv[0]);
        return 2;
    }
    FormVexaState state;
    bool openPart = false;
    GpxImportUi headless;
    TFormMaps doc(1);
    const QString file = QString::fromLocal8Bit(argv[1]);
    GpxReader reader(state, openPart, headless);
    const bool gpx = !file.endsWith(QLatin1String(".ov2")) && !file.endsWith(QLatin1String(".itn"));
    bool read = false;
    if (file.endsWith(QLatin1String(".ov2")))
        read = ImportPOI(state, file, doc.ListView1, doc.ListView2, &doc);
    else if (file.endsWith(QLatin1String(".itn")))
        read = ImportITN(state, file, doc.ListView1, doc.ListView2, &doc, false);
    else
        read = reader.ImportGPX(file, doc.ListView1, doc.ListView2, &doc, false);
    std::printf("%d points, %d read\n", doc.ListView1.Count(), gpx ? reader.pointsInFile : doc.ListView1.Count());
    for (int i = 0; lines && i < doc.ListView1.Count(); ++i)
        std::printf("%s\t%s\t%d\n", qUtf8Printable(doc.ListView1.Items(i).Caption),
                    qUtf8Printable(doc.ListView2.Items(i).Caption), doc.ListView1.Items(i).ImageIndex);
    return read ? 0 : 1;
}
