// The favourites store with a set of 20,000 favourites: adding one (read,
// unique name, order, write), the sort-and-clean pass, and the load that
// fills both favourites lists (the visible list a real widget, offscreen).
#include "FavouritesStore.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFavourites = 20000;

class BenchWindow : public ServicesMainWindow
{
public:
    QTreeWidget list;
    // Only the visible favourites list is offered; a request for another component gets null. The
    // list is a real widget, so a BenchWindow can be created only once QApplication exists.
    QObject *Component(const QString &name) override { return name == u"ListView2" ? &list : nullptr; }
};

// The store is built from state and services and therefore has to be declared after them. The
// folder comes first, so it is removed last.
struct Store
{
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    FavouritesStore store{state, services};

    Store()
    {
        PadDocCaption = dir.path() + QStringLiteral("/");
        state.FavoritesPath = PadDocCaption;
        services.MainWindow.replace(std::make_unique<BenchWindow>());
        QByteArray text = "\xEF\xBB\xBF_____\r\n";
        // The fraction is padded to five digits, so row 41 reads 52.00041 and not 52.41. Names
        // count down from Place 20000 to Place 1, which leaves the sort real work.
        for (int i = 0; i < kFavourites; ++i)
            text += QStringLiteral("52.%1|4.%1|Place %2 near the river|a note|\r\n")
                        .arg(i % 100000, 5, 10, QLatin1Char('0'))
                        .arg(kFavourites - i)
                        .toUtf8();
        text += "_____";
        QFile file(PadDocCaption + QStringLiteral("Default.vxl"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        // Closing flushes the buffered text to disk before the store loads the set.
        file.close();
        store.FavorietenBestand();
    }
};

void BM_Add2FavFile(benchmark::State &bench)
{
    Store s;
    int n = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        // Back to 20,000 favourites for every round.
        QFile::remove(s.store.WorkingList());
        // QFile::copy does not overwrite an existing file, so it depends on the removal just
        // before it.
        QFile::copy(s.state.mySetOfFav, s.store.WorkingList());
        bench.ResumeTiming();
        // The first round adds Place 1, a name the set already has, so the search for a unique
        // name meets a clash.
        benchmark::DoNotOptimize(
            s.store.Add2FavFile(QStringLiteral("420000|5210000|Place %1 near the river|0|").arg(++n), QString()));
    }
}
BENCHMARK(BM_Add2FavFile)->Unit(benchmark::kMillisecond);

void BM_SortMyFavs(benchmark::State &bench)
{
    Store s;
    for (auto _ : bench)
        s.store.SortMyFavs();
}
BENCHMARK(BM_SortMyFavs)->Unit(benchmark::kMillisecond);

void BM_FavorietenBestand(benchmark::State &bench)
{
    Store s;
    for (auto _ : bench)
        s.store.FavorietenBestand();
}
BENCHMARK(BM_FavorietenBestand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform on construction; unlike a default,
    // this replaces whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
