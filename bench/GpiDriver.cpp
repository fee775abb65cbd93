// Writes a Garmin POI file of COUNT generated POIs (every tenth with a phone,
// the default icon) and reads it back into a document as opening it in a tab
// would, image included.
//
//   vexa_bench_gpi write COUNT FILE.gpi
//   vexa_bench_gpi read FILE.gpi
//
// Prints the number of points. Used by bench/gpi.sh.
#include "GpiReader.h"
#include "GpiWriter.h"

#include "AppGlobals.h"
#include "FormVexaState.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!((mode == u"write" && argc == 4) || (mode == u"read" && argc == 3))) {
        std::fprintf(stderr, "usage: %s write COUNT FILE.gpi | read FILE.gpi\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[argc - 1]);
    PadDocCaption = QDir::tempPath() + QStringLiteral("/");
    FormVexaState state;
    TFormMaps doc(1);
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &doc;
    if (mode == u"write") {
        const int count = QString::fromLocal8Bit(argv[2]).toInt();
        for (int i = 0; i < count; ++i) {
            const int lon = 400000 + (i * 7919) % 1000000, lat = 5000000 + (i * 104729) % 500000;
            QString name = QStringLiteral("POI %1 Caf\u00e9").arg(i);
            if (i % 10 == 0)
                name += QStringLiteral(">31201234%1").arg(i % 100);
            doc.ListView1.Add().Caption = QStringLiteral("%1|%2|%3|0|").arg(lon).arg(lat).arg(name);
        }
        if (!SaveGPI(state, file, true, doc.ListView1))
            return 1;
    } else if (!ImportGPI(state, file, doc.ListView1, doc.ListView2, &doc)) {
        return 1;
    }
    std::printf("%d points\n", doc.ListView1.Count());
    return 0;
}
