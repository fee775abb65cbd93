// Adding points in bulk, model and page text only (the page is the recording
// stand-in): pasting a block of 10,000 points into a 1,000-point route, and
// adding the 10,000 points of an itinerary at the top of a 1,000-point route
// (the file read by the itinerary reader, then the shared insertion).
#include "AddFromFile.h"
#include "EditingServices.h"
#include "ItineraryFile.h"
#include "PointClipboard.h"
#include "PointInsertion.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBulkPoints = 10000;
constexpr int kBulkRoutePoints = 1000;

// Runs during static initialisation, before main, so QStandardPaths already gives its test
// locations when a benchmark stores settings. The constant exists only to make the call happen.
const bool kBulkBenchTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

// A route whose lists run in parallel: row i of the lines, names, notes and visible list belongs
// to the same point. The object stores pointers and references to its own members, so it must stay
// at one address; the benchmarks hold it by unique_ptr.
struct BulkRoute
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    BulkRoute()
    {
        state.growPerTabArrays(1);
        doc.Identity.ending = QStringLiteral(".itn");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        state.AutoNumbering.Tag = 1;
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        for (int i = 0; i < kBulkRoutePoints; ++i) {
            // One arg fills both places: i = 0 gives "1 Point 1".
            const QString name = QStringLiteral("%1 Point %1").arg(i + 1);
            TListItem &line = doc.ListView1.Add();
            // The first line is 430000|5210000|1 Point 1|0| and the last 430999|5209001|1000 Point
            // 1000|2|; only the last row gets the 2.
            line.Caption = QStringLiteral("%1|%2|%3|%4|")
                               .arg(430000 + i)
                               .arg(5210000 - i)
                               .arg(name)
                               .arg(i == kBulkRoutePoints - 1 ? 2 : 0);
            doc.ListView2.Add().Caption = name;
            // An empty note still needs its row, or the notes would no longer line up with the
            // points.
            doc.ListViewNotes.Add();
            state.ListView1.Add().Caption = name;
        }
    }
};

void BM_PasteTenThousand(benchmark::State &bench)
{
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("PasteMode"), QStringLiteral("0"));
    QStringList lines;
    // The number in the name and note is the first coordinate, not the index, as all three %1
    // places take the same value: i = 0 gives 440000|5220000|Pasted 440000|0|$^$^$note 440000.
    for (int i = 0; i < kBulkPoints; ++i)
        lines.append(QStringLiteral("%1|%2|Pasted %1|0|$^$^$note %1").arg(440000 + i).arg(5220000 + i));
    const QString block = MakePointBlock(lines);
    for (auto _ : bench) {
        // Each pass needs a new route, as the paste changes it. Building it is kept out of the
        // timing.
        bench.PauseTiming();
        auto route = std::make_unique<BulkRoute>();
        route->state.ListView1.Items(kBulkRoutePoints / 2).Selected = true;
        bench.ResumeTiming();
        PastePointBlock(route->state, route->services, block);
        bench.PauseTiming();
        // Freed while the clock stands still; left to the end of the scope, the destruction would
        // be timed.
        route.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_PasteTenThousand)->Unit(benchmark::kMillisecond);

void BM_AddTenThousandFromItineraryAtTheTop(benchmark::State &bench)
{
    const QString options = QStringLiteral("Options");
    WriteMyProfileString(options, QStringLiteral("InsertOrAdd"), QStringLiteral("1"));
    WriteMyProfileString(options, QStringLiteral("AskList"), QStringLiteral("0"));
    WriteMyProfileString(options, QStringLiteral("WhereToAdd"), QStringLiteral("1"));
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/tour.itn");
    {
        // The inner scope closes the file, so its last bytes are on disk before ImportITN opens
        // it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // The first row reads 450000|5230000|1 Stop 1|0| and ends in CR LF.
        for (int i = 0; i < kBulkPoints; ++i)
            file.write(QStringLiteral("%1|%2|%3 Stop %3|0|\r\n")
                           .arg(450000 + i)
                           .arg(5230000 + i)
                           .arg(i + 1)
                           .toUtf8());
    }
    for (auto _ : bench) {
        bench.PauseTiming();
        auto route = std::make_unique<BulkRoute>();
        bench.ResumeTiming();
        TListView lines, names;
        ImportITN(route->state, path, lines, names, nullptr, false);
        // InsertTransferList is handed no lines, so ListBox3 of the current document has to be
        // filled first. This copying is timed together with the reading and the insertion.
        for (int i = 0; i < lines.Count(); ++i)
            route->doc.ListBox3.append(LineWithoutRowNumber(lines.Items(i).Caption, i));
        InsertTransferList(route->state, route->services, true);
        bench.PauseTiming();
        route.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_AddTenThousandFromItineraryAtTheTop)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main for the whole benchmark program, so no other source linked into it may define one.
BENCHMARK_MAIN();
