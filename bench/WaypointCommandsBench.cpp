// The Waypoint commands on a 10,000-point route with notes and sounds, model
// only (the page is a recording stand-in): reverse, make first and the
// removal of 5,000 selected rows.
#include "WaypointCommands.h"

#include "BenchDocument.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWaypointBenchPoints = 10000;

struct Route : BenchDocument
{
    Route()
        : BenchDocument(kWaypointBenchPoints,
                        [](int i) { return i == kWaypointBenchPoints - 1 ? 2 : (i % 7 == 0 ? 1105 : 0); })
    {
    }
};

void BM_ReverseRoute(benchmark::State &bench)
{
    Route route;
    for (auto _ : bench)
        ReversePoints(route.state, route.services);
}
BENCHMARK(BM_ReverseRoute)->Unit(benchmark::kMillisecond);

void BM_MakeFirst(benchmark::State &bench)
{
    Route route;
    for (auto _ : bench)
        RotatePointsToFirst(route.state, route.services, kWaypointBenchPoints / 2);
}
BENCHMARK(BM_MakeFirst)->Unit(benchmark::kMillisecond);

void BM_RemoveHalf(benchmark::State &bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        auto route = std::make_unique<Route>();
        for (int i = 0; i < kWaypointBenchPoints; i += 2)
            route->state.ListView1.Items(i).Selected = true;
        bench.ResumeTiming();
        RemoveSelectedPoints(route->state, route->services, false);
        bench.PauseTiming();
        route.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveHalf)->Unit(benchmark::kMillisecond);

} // namespace
