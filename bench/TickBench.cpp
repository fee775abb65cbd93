// The housekeeping tick over a 50,000-point document in Garmin mode, whose
// shaping-point check walks every point on each tick (every 500 ms); it
// should stay well under 2 ms.

#include "Housekeeping.h"

#include "FakeHousekeepingView.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class GarminNavigator : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

void BM_TickGarminDocument(benchmark::State &run)
{
    QTemporaryDir data;
    PadDocCaption = data.path() + "/";
    FormVexaState state;
    Services services;
    services.Navigator.replace(std::make_unique<GarminNavigator>());
    FakeHousekeepingView view;
    TFormMaps form(1);
    constexpr int kPoints = 50000;
    for (int i = 0; i < kPoints; ++i) {
        // A via point every tenth point: no shaping-point overrun, so the
        // whole list is walked each time.
        const int icon = i % 10 == 9 ? 2 : 0;
        form.ListView1.Add().ImageIndex = icon;
        form.ListView2.Add().Caption = QString("P%1").arg(i);
        form.ListViewNotes.Add();
    }
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &form;
    // The warnings that fire once were given already.
    form.WarningDoneAll1.Tag = form.WarningDoneAll2.Tag = form.WarningDoneVP.Tag = 1;
    state.BestandOpstartenTag = 1;
    state.NewMessageChecked = 1;
    state.NieuweVersie.Tag = 1;
    state.GoogleGecontroleerd = 1;
    state.RestoreAfterReset = 1;
    WriteMyProfileString("Main", "OptionsDone", "1");
    for (auto _ : run)
        HousekeepingTick(state, services, view);
}
BENCHMARK(BM_TickGarminDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The settings of a throw-away home, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
