// The reduction of a 50,000-point route to 250 points through the real
// converter, names and notes restored (at most 2 s), and a 5,000-point
// motorcycle tour written and read back (at most 0.5 s).
#include "FormatsServices.h"
#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The three lists keep the full route as a master copy, and Refill puts it back into the document
// before each round. Since state holds pointers to doc, an object of this type must stay where it
// was built.
struct BenchDocument
{
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    FormatsServices *formats = nullptr;
    TFormMaps doc{1};
    TListView lines, names, notes;

    explicit BenchDocument(int rows)
    {
        // Other code appends file names straight to this path, hence the closing slash; the
        // temporary folder keeps the benchmark's files out of the user's data.
        PadDocCaption = folder.path() + QStringLiteral("/");
        auto f = std::make_unique<FormatsServices>(state, services);
        // The plain pointer is taken before the move, because f is empty afterwards. The services
        // own the object, so the pointer holds only until Formats is replaced.
        formats = f.get();
        services.Formats.replace(std::move(f));
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        formats->converter().program = QStringLiteral(TRAILPRESS_EXE);
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
        doc.Identity.ending = QStringLiteral(".itn");
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("Point %1").arg(i);
            // The remainder keeps the second coordinate in a narrow band while the first keeps
            // growing: row 1000 gives 467000 and, with 1000 % 997 = 3, 5209841.
            lines.Add().Caption = QStringLiteral("%1|%2|%3|0|").arg(430000 + i * 37).arg(5210000 - (i % 997) * 53).arg(name);
            names.Add().Caption = name;
            notes.Add().Caption = QStringLiteral("Note %1").arg(i);
        }
    }
    void Refill()
    {
        doc.ListView1 = lines;
        doc.ListView2 = names;
        doc.ListViewNotes = notes;
    }
};

void BM_ReduceThroughTheConverter(benchmark::State &run)
{
    BenchDocument d(50000);
    for (auto _ : run) {
        // The previous round left at most 250 points, so the full route is copied back with the
        // clock stopped.
        run.PauseTiming();
        d.Refill();
        run.ResumeTiming();
        if (!d.formats->TRAILPRESS(250, false, false) || d.doc.ListView1.Count() > 250)
            run.SkipWithError("not reduced");
    }
}
BENCHMARK(BM_ReduceThroughTheConverter)->Unit(benchmark::kMillisecond);

void BM_TourWrittenAndRead(benchmark::State &run)
{
    BenchDocument d(5000);
    d.formats->BMWDirExists();
    const QString path = d.folder.filePath(QStringLiteral("tour.tar.gz"));
    for (auto _ : run) {
        d.Refill();
        TListView L1, L2;
        // The read runs only after a successful write, and the count shows that no point was lost
        // on the way.
        if (!d.formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = true}) ||
            !d.formats->Read(FileFormatRow(".tar.gz"), path, &L1, &L2, nullptr) || L1.Count() != 5000)
            run.SkipWithError("not written and read");
    }
}
BENCHMARK(BM_TourWrittenAndRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // The platform is chosen when QApplication is constructed, so the default must be set before
    // it; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
