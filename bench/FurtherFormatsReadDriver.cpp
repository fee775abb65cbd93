// Reads one file of a further format headless into a document, as opening it
// in a tab would, without a window: an OziExplorer route (".rte", or else a
// Navigon route text), handheld route (".rt2"), track (".plt"), a PCX5 or
// OziExplorer waypoint file (".wpt", ".trk"), a Navigon freshroute, a Marco
// Polo route (".bcr"), a Medion tour (".xml") or a CoPilot trip (".trp").
//
//   vexa_bench_more_read FILE
//
// Prints the number of points read. Used by bench/formats_read.sh.
#include "FormatsServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FormVexaState state;
    Services services;
    FormatsServices formats(state, services);
    TFormMaps doc(1);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString ending = file.right(4).toLower();
    TListView *L1 = &doc.ListView1, *L2 = &doc.ListView2;
    bool read = false;
    if (ending == u".rte")
        read = formats.ImportOZI(file, L1, L2, &doc) || formats.ImportNavigonRTE(file, L1, L2, &doc);
    else if (ending == u".rt2")
        read = formats.ImportOZI_CE(file, L1, L2, &doc);
    else if (ending == u".plt")
        read = formats.ImportOZI_PLT(file, L1, L2, &doc);
    else if (file.endsWith(QLatin1String(".freshroute"), Qt::CaseInsensitive))
        read = formats.ImportNavigonFreshroute(file, L1, L2, &doc);
    else if (ending == u".bcr")
        read = formats.ImportBCR(file, L1, L2, &doc);
    else if (ending == u".xml")
        read = formats.ImportXML(file, L1, L2, &doc);
    else if (ending == u".trp")
        read = formats.ImportTRP(file, L1, L2, &doc);
    else
        read = formats.ImportPCX(file, L1, L2, &doc);
    std::printf("%d points\n", doc.ListView1.Count());
    return read ? 0 : 1;
}
