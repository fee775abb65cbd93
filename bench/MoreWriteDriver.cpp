// Writes one route document of COUNT points headless, as Save as would, in a
// further format: an OziExplorer route ("ozi"), a TomTom POI file ("ov2") or
// a Garmin CSV POI file ("csv"). The points are those of
// vexa_bench_gpx_write (WriteDocument.h). No window, no question.
//
//   vexa_bench_more_write ozi|ov2|csv COUNT OUT
//
// Used by bench/formats_peer.sh, which times it and reads its peak memory.
#include "FormatFrame.h"
#include "GarminCsv.h"
#include "OziExplorerFiles.h"
#include "PoiFile.h"
#include "WriteDocument.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    WriteArguments arguments;
    if (!ReadWriteArguments(argc, argv, "ozi|ov2|csv", &arguments))
        return 2;
    const QString &out = arguments.out;
    WriteDocument route(out);
    for (TListView *list : {&route.doc.ListView1, &route.doc.ListView2, &route.doc.ListViewNotes})
        list->Reserve(arguments.count);
    for (int i = 0; i < arguments.count; ++i)
        route.AddPoint(i, arguments.count);

    FormatFrame frame{route.state, route.services, {}};
    bool written = false;
    if (arguments.kind == "ozi") {
        written = SaveOZI(frame, &route.doc, out);
    } else if (arguments.kind == "ov2") {
        written = SavePOI(route.state, out, false);
    } else if (arguments.kind == "csv") {
        written = SaveCSV(frame, &route.doc, out, false, route.doc.ListView1);
    } else {
        std::fprintf(stderr, "unknown writer %s\n", argv[1]);
        return 2;
    }
    std::printf("%s %d points %s\n", argv[1], arguments.count, written ? "written" : "NOT written");
    return written ? 0 : 1;
}
