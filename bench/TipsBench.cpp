// The tips browser's range filter: which of 20,000 tips lie within 10 km of a
// search position (bar: under 30 ms for the whole list).
#include "Tips.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

void BM_TipRangeFilter(benchmark::State &state)
{
    QStringList positions;
    for (int i = 0; i < 20000; ++i)
        positions << QString("%1, %2").arg(50.0 + (i % 400) * 0.01, 0, 'f', 5).arg(3.0 + (i / 400) * 0.05, 0, 'f', 5);
    const TLocationReading at = *ReadTipPosition(QStringLiteral("52.0,4.0"));
    for (auto _ : state) {
        int inRange = 0;
        for (const QString &position : positions)
            inRange += TipInRange(position, at) ? 1 : 0;
        benchmark::DoNotOptimize(inRange);
    }
    state.SetItemsProcessed(state.iterations() * positions.size());
}
BENCHMARK(BM_TipRangeFilter)->Unit(benchmark::kMillisecond);

} // namespace
