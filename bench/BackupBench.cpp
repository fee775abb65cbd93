// The backup text of the open documents, written and read back without the
// route files' writers: five documents of 10,000 points each. The backup
// timer does this every minute on the user-interface thread, so each way
// must stay well under 100 ms.
#include "document/OpenDocumentsBackup.h"

#include <benchmark/benchmark.h>

namespace {

BackupContents FiveLargeDocuments()
{
    BackupContents contents;
    contents.emptyDocuments = 1;
    for (int d = 0; d < 5; ++d) {
        BackupBlock block;
        block.position = d + 1;
        block.options = QStringLiteral("<NONE>");
        block.ownPath = QStringLiteral("/home/rider/routes/Tour %1.itn").arg(d);
        block.copyPath = QStringLiteral("/home/rider/.local/share/Vexa/XRESX_%1.itn").arg(d + 1);
        for (int i = 0; i < 10000; ++i) {
            const QString name = QStringLiteral("Waypoint %1 on tour %2").arg(i).arg(d);
            const QString line = QStringLiteral("%1|%2|%3|4|").arg(500000 + i).arg(5200000 + i).arg(name);
            block.points.append(line);
            block.names.append(name);
            block.original.append(line);
            block.notes.append(i % 10 == 0 ? QStringLiteral("Fuel<br>and coffee") : QString());
            block.sounds.append(QString());
        }
        contents.blocks.append(block);
    }
    return contents;
}

void BM_WriteBackupText(benchmark::State &state)
{
    const BackupContents contents = FiveLargeDocuments();
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupText(contents));
    state.SetLabel("5 documents x 10,000 points");
}
BENCHMARK(BM_WriteBackupText)->Unit(benchmark::kMillisecond);

void BM_ParseBackupText(benchmark::State &state)
{
    const QString text = QString::fromUtf8(BackupText(FiveLargeDocuments()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseBackupText(text));
    state.SetLabel("5 documents x 10,000 points");
}
BENCHMARK(BM_ParseBackupText)->Unit(benchmark::kMillisecond);

} // namespace
