// The overlay files at their largest: the tips every map page receives, read
// from 50 kinds of 200 tips each, and an itinerary overlay of 200,000 points
// read with its points. Targets: 200 ms each.
#include "OverlayTips.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    // The file is closed, and its bytes flushed, when this local goes out of scope.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void BM_AllTipsContent50x200(benchmark::State &state)
{
    QTemporaryDir dir;
    // Set before the first tip path is asked for, so that the files land in the temporary folder.
    PadDocCaption = dir.path() + u'/';
    QStringList kinds;
    for (int k = 0; k < 50; ++k) {
        const QString kind = QStringLiteral("Kind %1").arg(k);
        kinds << kind;
        QStringList tips;
        // QFile creates no folders, so this one must exist before the tips are written.
        QDir().mkpath(TipKindFolder(kind));
        for (int t = 0; t < 200; ++t) {
            tips << QStringLiteral("Tip %1").arg(t);
            // The text starts with the UTF-8 byte order mark. A hex escape takes in every hex
            // digit after it, so a first word beginning with A to F would need a split literal.
            Write(TipKindFolder(kind) + tips.last() + QStringLiteral(".txt"),
                  "\xEF\xBB\xBFHeader\nBy someone\nA fine place to stop\n52.1,4.3\nOpen daily\nCoffee and "
                  "cake\n");
        }
        // The list holds the file names without .txt, in the order written.
        WriteTipList(TipKindFolder(kind) + QStringLiteral("read.txt"), tips);
    }
    WriteTipList(TipKindsFile(), kinds);
    for (auto _ : state)
        benchmark::DoNotOptimize(AllTipsContent());
}
BENCHMARK(BM_AllTipsContent50x200)->Unit(benchmark::kMillisecond);

void BM_ReadOverlayTrack200k(benchmark::State &state)
{
    QTemporaryDir dir;
    PadDocCaption = dir.path() + u'/';
    OverlayTrack track{QStringLiteral("Long"), {}};
    // The last point is made from 4699999 and 1099998; both values rise at each step, so no point
    // repeats.
    for (int i = 0; i < 200000; ++i)
        track.points += OverlayPointFromE5(4500000 + i, 700000 + i * 2);
    WriteOverlayTrack(QStringLiteral("Long"), track);
    const QString file = OverlayTrackFile(QStringLiteral("Long"));
    // The file is written once, outside the timing; each pass reads it again and then expands its
    // points.
    for (auto _ : state) {
        const std::optional<OverlayTrack> read = ReadOverlayTrack(file);
        benchmark::DoNotOptimize(OverlayTrackPoints(read->points));
    }
}
BENCHMARK(BM_ReadOverlayTrack200k)->Unit(benchmark::kMillisecond);

} // namespace
