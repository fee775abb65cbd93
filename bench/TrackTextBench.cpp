// The track text's file forms and the device thinning over tracks of growing
// length: both walks are linear, so the time per point stays flat.
//   build/bench/vexa_bench_track_text
#include "TrackText.h"

#include "FormVexaState.h"
#include "GpxWriter.h"
#include "Services.h"

#include <benchmark/benchmark.h>

namespace {

// Times two walks over the same kind of generated track text, at lengths that grow tenfold. Track
// writes the points as comma-separated "(lat, lon)" pairs, once per length and outside the timed
// loop. Both benchmarks report points as items processed, so the rates of different lengths can be
// compared directly.
QString Track(int points)
{
    QString text;
    // A point takes at most 23 characters with its comma, so the text never has to grow.
    text.reserve(points * 24);
    for (int i = 0; i < points; ++i)
        text += QStringLiteral("%1(%2, %3)")
                    .arg(i ? "," : "")
                    .arg(50 + i / 1e5, 0, 'f', 6)
                    .arg(5 + i / 1e5, 0, 'f', 6);
    return text;
}

void ConvertTracksGpx(benchmark::State &state)
{
    const QString track = Track(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertTracks(track, false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConvertTracksGpx)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ReduceTracksForTomTom(benchmark::State &state)
{
    const QString track = Track(int(state.range(0)));
    FormVexaState vexa;
    Services services;
    GpxWriter writer(vexa, services);
    for (auto _ : state) {
        // The writer works on this shared field, so each pass must put the full track back;
        // otherwise it would start from the previous result.
        vexa.GPXTracks = track;
        writer.ReduceTracksForTomTom();
        benchmark::DoNotOptimize(vexa.GPXTracks);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReduceTracksForTomTom)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
