// Marking 5,000 selected points of a 10,000-point route as destinations and
// back, with the real undo snapshot (the page is a recording stand-in: one
// repaint a marking). The bar: 0.1 s a marking, besides the repaint.
#include "NavigationMarks.h"

#include "BenchDocument.h"
#include "EditingServices.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_MarkHalfTheRoute(benchmark::State &bench)
{
    BenchDocument route(10000, [](int i) { return i % 9 == 0 ? 1106 : (i % 5 == 0 ? 3 : 0); });
    route.services.Editing.replace(std::make_unique<EditingServices>(route.state, route.services));
    for (int i = 0; i < route.state.ListView1.Count(); i += 2)
        route.state.ListView1.Items(i).Selected = true;
    int kind = 2;
    for (auto _ : bench) {
        WaypointOrDestinationToVisit(route.state, route.services, kind);
        kind = 2 - kind;
    }
}
BENCHMARK(BM_MarkHalfTheRoute)->Unit(benchmark::kMillisecond);

} // namespace
