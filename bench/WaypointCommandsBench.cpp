// The Waypoint commands on a 10,000-point route with notes and sounds, model
// only (the page is a recording stand-in): reverse, make first and the
// removal of 5,000 selected rows.
#include "WaypointCommands.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWaypointBenchPoints = 10000;

const bool kWaypointBenchTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

struct Route
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    Route()
    {
        state.growPerTabArrays(1);
        state.PerTab[1].myExtNameCaption = ExtNameCaption = QStringLiteral(".itn");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        doc.ListViewSounds.Tag = 1;
        for (int i = 0; i < kWaypointBenchPoints; ++i) {
            const QString name = QStringLiteral("Point number %1").arg(i);
            const int type = i == kWaypointBenchPoints - 1 ? 2 : (i % 7 == 0 ? 1105 : 0);
            TListItem &line = doc.ListView1.Add();
            line.Caption =
                QStringLiteral("%1|%2|%3|%4|").arg(430000 + i).arg(5210000 - i).arg(name).arg(type);
            line.ImageIndex = type == 2 ? 2 : 0;
            doc.ListView2.Add() = line;
            doc.ListView2.Items(i).Caption = name;
            doc.ListViewNotes.Add().Caption = QStringLiteral("A note<br>on point %1").arg(i);
            doc.ListViewSounds.Add().Caption = QStringLiteral("sound%1.wav").arg(i % 50);
            state.ListView1.Add() = doc.ListView2.Items(i);
        }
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
