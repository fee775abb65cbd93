// The elevation profile of a long track in track mode (all three pictures)
// and the track text taken from a current page that holds a 1 MB
// "separatedtracks" (the page answers at once here, so only the program's
// own work is timed). Targets: 100 ms and 20 ms.
#include "ElevationProfile.h"
#include "PageChannel.h"
#include "RouteTracks.h"

#include "FormVexaState.h"
#include "Services.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// A track of n points wandering north-east, with its elevations and legs.
ElevationProfileInput LongTrack(int n)
{
    ElevationProfileInput input;
    input.trackMode = true;
    QString track, elevations;
    track.reserve(n * 24);
    for (int i = 0; i < n; ++i) {
        const double lat = 45.0 + i * 0.0001;
        const double lon = 7.0 + i * 0.00013;
        track += QString("(%1, %2)").arg(lat, 0, 'f', 5).arg(lon, 0, 'f', 5) + (i + 1 < n ? "," : ",");
        elevations += QString::number(500 + (i * 37) % 1800) + (i + 1 < n ? "," : "");
    }
    input.separatedTracks = track;
    input.elevations = elevations;
    for (int i = 0; i < 20; ++i)
        input.pointLines << QString("%1|%2|P|%3|").arg(700000 + i * 325).arg(4500000 + i * 250).arg(i == 19 ? 2 : 0);
    QStringList legs;
    for (int i = 0; i < 19; ++i)
        legs << "3500";
    input.distancesElevation = legs.join('|');
    input.routeColour = 0xFF0000;
    return input;
}

void BM_ElevationProfile50k(benchmark::State &state)
{
    const ElevationProfileInput input = LongTrack(50000);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawElevationProfile(input));
}
BENCHMARK(BM_ElevationProfile50k)->Unit(benchmark::kMillisecond);

// A current page that answers every read at once.
class InstantPage final : public PageChannelStandIn
{
public:
    QString separated;
    std::optional<QString> exchange(ChromiumBrowser *, const QString &name, int, bool write, const QString &) override
    {
        if (write)
            return QString();
        return name == QLatin1String("separatedtracks") ? separated : QString();
    }
};

void BM_GetMyTracksFromPage1MB(benchmark::State &state)
{
    InstantPage page;
    while (page.separated.size() < 1000000)
        page.separated += "(52.12345, 4.12345),";
    PageChannelStandIn *previous = InstallPageChannelStandIn(&page);
    FormVexaState vexa;
    Services services;
    TFormMaps doc(1);
    doc.Chromium1 = reinterpret_cast<ChromiumBrowser *>(quintptr(64));
    doc.ListView1.Add().Caption = "0|0|A|0|";
    doc.ListView1.Add().Caption = "1|1|B|2|";
    vexa.UseOSM = 1;
    vexa.PageControl1.Visible = true;
    vexa.PageControl1.Pages.append(TTabSheet{1, &doc});
    vexa.PageControl1.ActivePageIndex = 0;
    vexa.CurrentFormMaps = &doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(getMyTracks(vexa, services, doc.ListView1, true));
    InstallPageChannelStandIn(previous);
}
BENCHMARK(BM_GetMyTracksFromPage1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The labels need a GUI application's fonts; no settings of the user's
    // are read.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
