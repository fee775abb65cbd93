// The itineraries window with its heaviest inputs: a GPX track of 200,000
// points read and added as an itinerary (compare with reading it alone), and
// the window filled with 500 itineraries. Targets: 1 s beyond reading, and
// 0.3 s.
#include "ItineraryOverlays.h"
#include "ui/FormTracksDisplay.h"

#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the reading of a long GPX track, the adding of the same track as an itinerary, and the
// filling of the itineraries window. Setting gives each benchmark its own temporary data folder,
// state and file service. The first two benchmarks write an identical file, so the difference
// between their times is the cost of adding beyond reading. The third stores its itineraries first
// and then refills one window.
struct Setting
{
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    QString gpx;
    Setting()
    {
        PadDocCaption = dir.path() + u'/';
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    }
    // Sets gpx as well as writing the file, so it must run before gpx is used.
    void WriteTrack(int points)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\">"
                          "<trk><name>Long</name><trkseg>\n";
        // A point line is 59 bytes, such as the one with 45.000000 and 7.000000, so 60 per point
        // also leaves room for the header and the closing tags.
        text.reserve(points * 60);
        for (int i = 0; i < points; ++i)
            text += "<trkpt lat=\"" + QByteArray::number(45 + i * 1e-5, 'f', 6) + "\" lon=\"" +
                    QByteArray::number(7 + i * 1e-5, 'f', 6) + "\"><ele>1</ele></trkpt>\n";
        text += "</trkseg></trk></gpx>\n";
        gpx = dir.filePath(QStringLiteral("Long.gpx"));
        QFile file(gpx);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
};

void BM_ReadGpxTrack200k(benchmark::State &state)
{
    Setting setting;
    setting.WriteTrack(200000);
    for (auto _ : state) {
        // New lists for each pass keep the points of earlier reads out of the count.
        TListView points, names;
        // The flag is raised just for this read and lowered again, so it does not stay set in the
        // shared state.
        setting.state.CreatingFixedRoutes = 1;
        setting.services.RouteFiles->BestandOpenen(setting.gpx, &points, &names, nullptr);
        setting.state.CreatingFixedRoutes = 0;
        benchmark::DoNotOptimize(points.Count());
    }
}
BENCHMARK(BM_ReadGpxTrack200k)->Unit(benchmark::kMillisecond);

void BM_AddGpxTrack200k(benchmark::State &state)
{
    Setting setting;
    setting.WriteTrack(200000);
    for (auto _ : state) {
        ItineraryAdder adder(setting.state, setting.services);
        benchmark::DoNotOptimize(adder.Add({setting.gpx}));
    }
}
BENCHMARK(BM_AddGpxTrack200k)->Unit(benchmark::kMillisecond);

void BM_Fill500Itineraries(benchmark::State &state)
{
    Setting setting;
    for (int i = 0; i < 500; ++i) {
        const QString name = QStringLiteral("Route %1").arg(i);
        WriteOverlayTrack(name, {name, QStringLiteral("45.00000*7.00000|45.10000*7.10000|")});
    }
    // Built once, after the itineraries are on disk and outside the loop, so the cost of making
    // the window is not timed.
    TFormTracksDisplay window(setting.state, setting.services, 0, nullptr);
    for (auto _ : state) {
        window.FillListBoxWithTracks();
        benchmark::DoNotOptimize(window.Names().size());
    }
}
BENCHMARK(BM_Fill500Itineraries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform when constructed; offscreen
    // lets the window be made without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
