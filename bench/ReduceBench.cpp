// The reduce of a 100,000-point route to 250 points in place (the unattended
// reduce the web-map link reader runs): the whole command on the document's
// four lists, and the grid of kept rows alone. The command stays well below
// 50 ms.
#include "SizeCommands.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QObject>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
constexpr int kTarget = 250;

// No settings of the user's are read.
const bool kReduceTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

struct ReduceDocument
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    TFormMaps full{2};

    ReduceDocument()
    {
        state.growPerTabArrays(1);
        state.CurrentMaxWayPoints = kTarget;
        doc.Identity.ending = QStringLiteral(".itn");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
        full.ListViewSounds.Tag = 1;
        for (int i = 0; i < kRows; ++i) {
            const QString name = QStringLiteral("Point number %1").arg(i);
            TListItem &line = full.ListView1.Add();
            line.Caption = QStringLiteral("%1|%2|%3|0|").arg(430000 + i).arg(5210000 - i).arg(name);
            full.ListView2.Add().Caption = name;
            full.ListViewNotes.Add().Caption = QStringLiteral("A note on point %1").arg(i);
            full.ListViewSounds.Add().Caption = QStringLiteral("sound%1.wav").arg(i % 50);
        }
    }
    void Refill()
    {
        doc.ListView1 = full.ListView1;
        doc.ListView2 = full.ListView2;
        doc.ListViewNotes = full.ListViewNotes;
        doc.ListViewSounds = full.ListViewSounds;
        doc.ListViewSounds.Tag = 1;
    }
};

void BM_ReduceCommand(benchmark::State &run)
{
    ReduceDocument d;
    SizeCommands commands(d.state, d.services);
    QObject mainWindow;
    mainWindow.setObjectName(QStringLiteral("FormVexa"));
    for (auto _ : run) {
        run.PauseTiming();
        d.Refill();
        run.ResumeTiming();
        commands.M_File_ReduceClick(&mainWindow);
        if (d.doc.ListView1.Count() != kTarget)
            run.SkipWithError("not thinned to the target");
    }
}
BENCHMARK(BM_ReduceCommand)->Unit(benchmark::kMillisecond);

void BM_ReduceGrid(benchmark::State &run)
{
    for (auto _ : run)
        benchmark::DoNotOptimize(ReduceKeptRows(kRows, kTarget));
}
BENCHMARK(BM_ReduceGrid)->Unit(benchmark::kMillisecond);

} // namespace
