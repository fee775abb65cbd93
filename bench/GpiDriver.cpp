// Writes a Garmin POI file of COUNT generated POIs (every tenth with a phone,
// the default icon) and reads it back into a document as opening it in a tab
// would, image included.
//
//   vexa_bench_gpi write COUNT FILE.gpi
//   vexa_bench_gpi read FILE.gpi
//   vexa_bench_gpi both COUNT FILE.gpi
//
// Prints the number of points; "both" writes and reads back in one run and
// prints the milliseconds each took, without the start of the process. Used
// by bench/gpi.sh.
#include "GpiReader.h"
#include "GpiWriter.h"

#include "AppGlobals.h"
#include "FormVexaState.h"
#include "FormatFrame.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!(((mode == u"write" || mode == u"both") && argc == 4) || (mode == u"read" && argc == 3))) {
        std::fprintf(stderr, "usage: %s write|both COUNT FILE.gpi | read FILE.gpi\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[argc - 1]);
    PadDocCaption = QDir::tempPath() + QStringLiteral("/");
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc(1);
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &doc;
    QElapsedTimer clock;
    clock.start();
    qint64 written = 0;
    if (mode != u"read") {
        const int count = QString::fromLocal8Bit(argv[2]).toInt();
        for (int i = 0; i < count; ++i) {
            const int lon = 400000 + (i * 7919) % 1000000, lat = 5000000 + (i * 104729) % 500000;
            QString name = QStringLiteral("POI %1 Caf\u00e9").arg(i);
            if (i % 10 == 0)
                name += QStringLiteral(">31201234%1").arg(i % 100);
            doc.ListView1.Add().Caption = QStringLiteral("%1|%2|%3|0|").arg(lon).arg(lat).arg(name);
        }
        clock.restart();
        if (!SaveGPI(frame, file, true, doc.ListView1))
            return 1;
        written = clock.restart();
    }
    if (mode != u"write") {
        TListView lines, names;
        if (!ImportGPI(frame, file, lines, names, &doc))
            return 1;
        std::printf("%d points read\n", lines.Count());
    }
    if (mode == u"both")
        std::printf("write %lld ms, read %lld ms\n", written, clock.elapsed());
    return 0;
}
