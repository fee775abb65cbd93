// Writes one route document of COUNT points headless, as Save as would: a
// GPX 1.0 route ("gpx10"), a GPX 1.1 route with Garmin's extensions
// ("gpx11"), a GPX track of a coordinate text ("track", the writer of the
// map search's tracks) or an itinerary ("itn"). Every tenth point has a
// note, names carry an accented letter. No window, no question.
//
//   vexa_bench_gpx_write gpx10|gpx11|track|itn COUNT OUT
//
// Used by bench/gpx_write.sh, which times it and reads its peak memory.
#include "GpxWriter.h"
#include "ItineraryFile.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s gpx10|gpx11|track|itn COUNT OUT\n", argv[0]);
        return 2;
    }
    const QByteArray kind = argv[1];
    const int count = QByteArray(argv[2]).toInt();
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    PadDocCaption = QFileInfo(out).absolutePath() + u'/';
    // As the program reads it from its data folder at start.
    UTF8PreAmbule = AnsiToString(QByteArray(kUtf8Bom));

    FormVexaState state;
    Services services;
    TFormMaps doc(1);
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &doc;
    state.CheckNumber = 10;
    doc.lblGPXFormat.Tag = 1; // the version question was settled
    QString track;
    for (int i = 0; i < count; ++i) {
        const int lon = 400000 + (i % 1000) * 300, lat = 5100000 + (i / 1000) * 250;
        const int type = i == 0 ? 4 : (i == count - 1 ? 2 : (i % 50 == 0 ? 2 : 0));
        if (kind == "track") {
            track += QString::number(lat / 1e5, 'f', 5) + u',' + QString::number(lon / 1e5, 'f', 5) + u'|';
            continue;
        }
        const QString name = QStringLiteral("Caf\u00E9 %1").arg(i + 1);
        TListItem &line = doc.ListView1.Add();
        line.Caption = QString::number(lon) + u'|' + QString::number(lat) + u'|' + name + u'|' +
                       QString::number(type) + u'|';
        line.ImageIndex = type == 4 ? 0 : type;
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add().Caption = i % 10 == 0 ? QStringLiteral("Stop %1<br>fuel & food").arg(i) : QString();
    }

    GpxWriter writer(state, services);
    bool written = false;
    if (kind == "gpx10") {
        written = writer.SaveGPX(out, true, true);
    } else if (kind == "gpx11") {
        written = writer.SaveGPX_New(out, true, true);
    } else if (kind == "track") {
        written = writer.SaveGPX_TrackOnly(out, track);
    } else if (kind == "itn") {
        SaveITN(state, out, true, false);
        written = QFileInfo::exists(out);
    } else {
        std::fprintf(stderr, "unknown writer %s\n", argv[1]);
        return 2;
    }
    std::printf("%s %d points %s\n", argv[1], count, written ? "written" : "NOT written");
    return written ? 0 : 1;
}
