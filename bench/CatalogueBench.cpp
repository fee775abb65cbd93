// The queries of the POI set chooser over a catalogue of 20,000 entries on
// 50 maps: the maps query from the catalogue's lines (split into blocks and
// queried) must take under 30 ms, a sets query of one map on the catalogue
// the chooser keeps under 20 ms. The maps query from the file (read as well)
// is what bench/catalogue.sh compares with xmllint's count of one map's
// entries on the same file (written to VEXA_CATALOGUE_BENCH_XML when set).
#include "Catalogue.h"

#include "Settings.h"
#include "TextFiles.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCatalogueEntries = 20000;
constexpr int kCatalogueMaps = 50;
const char *const kBenchMap = "Region 17";

QByteArray CatalogueFile()
{
    QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<pois>\r\n";
    for (int i = 0; i < kCatalogueEntries; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "  <poi>\r\n    <description>Set " + n + " &amp; more</description>\r\n"
                "    <note>Points of interest of set " + n + "</note>\r\n"
                "    <group>group " + QByteArray::number(i % 7) + "</group>\r\n"
                "    <url>/sets/set-" + n + ".ov2</url>\r\n"
                "    <map>Region " + QByteArray::number(i % kCatalogueMaps) + "</map>\r\n"
                "    <image>/icons/set-" + n + ".bmp</image>\r\n  </poi>\r\n";
    }
    text += "  <groups>\r\n";
    for (int g = 0; g < 7; ++g)
        text += "    <group><name>group " + QByteArray::number(g) + "</name><description>Group " +
                QByteArray::number(g) + "</description></group>\r\n";
    return text + "  </groups>\r\n</pois>\r\n";
}

struct BenchCatalogue
{
    QTemporaryDir dir;
    QString path;
    BenchCatalogue()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The chooser reads 10,000 entries unless the setting allows more: a
        // user with a catalogue this large raises it.
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MaxCatalogueEntries"),
                             QString::number(kCatalogueEntries));
        const QString wanted = qEnvironmentVariable("VEXA_CATALOGUE_BENCH_XML");
        path = wanted.isEmpty() ? dir.filePath(QStringLiteral("catalogue.xml")) : wanted;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(CatalogueFile());
    }
};

BenchCatalogue &Catalogue()
{
    static BenchCatalogue catalogue;
    return catalogue;
}

void MapsOf(benchmark::State &bench, const QStringList &lines)
{
    const POICatalogue catalogue(lines);
    const QStringList maps = MapsQuery(catalogue);
    if (maps.size() != kCatalogueMaps)
        bench.SkipWithError("wrong number of maps");
    benchmark::DoNotOptimize(maps);
}

void BM_MapsQuery(benchmark::State &bench)
{
    const QStringList lines = OpenFileForLines(Catalogue().path);
    for (auto _ : bench)
        MapsOf(bench, lines);
}
BENCHMARK(BM_MapsQuery)->Unit(benchmark::kMillisecond);

void BM_MapsQueryFromTheFile(benchmark::State &bench)
{
    for (auto _ : bench)
        MapsOf(bench, OpenFileForLines(Catalogue().path));
}
BENCHMARK(BM_MapsQueryFromTheFile)->Unit(benchmark::kMillisecond);

void BM_SetsQueryOfOneMap(benchmark::State &bench)
{
    const POICatalogue catalogue(OpenFileForLines(Catalogue().path));
    const GroupTable table = ReadGroupTable(catalogue);
    for (auto _ : bench) {
        const QList<CatalogueSet> sets =
            SetsQuery(catalogue, QLatin1String(kBenchMap), AllGroupsText(), table, QStringLiteral("https://h/d"));
        if (sets.size() != kCatalogueEntries / kCatalogueMaps)
            bench.SkipWithError("wrong number of sets");
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_SetsQueryOfOneMap)->Unit(benchmark::kMillisecond);

} // namespace
