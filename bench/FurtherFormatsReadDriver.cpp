// Reads one file of a further format headless into a document, as opening it
// in a tab would, without a window: an OziExplorer route (".rte"), handheld
// route (".rt2"), track (".plt") or waypoint file (".wpt").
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
    bool read = false;
    if (ending == u".rte")
        read = formats.ImportOZI(file, &doc.ListView1, &doc.ListView2, &doc);
    else if (ending == u".rt2")
        read = formats.ImportOZI_CE(file, &doc.ListView1, &doc.ListView2, &doc);
    else if (ending == u".plt")
        read = formats.ImportOZI_PLT(file, &doc.ListView1, &doc.ListView2, &doc);
    else
        read = formats.ImportPCX(file, &doc.ListView1, &doc.ListView2, &doc);
    std::printf("%d points\n", doc.ListView1.Count());
    return read ? 0 : 1;
}
