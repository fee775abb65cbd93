// Reading KML files and web-map pages: a KML of 20,000 placemarks read as
// points, a gx:Track of 100,000 points thinned to 1,000, and a 5 MB map page
// with 10,000 markers searched for its places. Each is one pass over its
// text, so a second must not pass for any of them.
//   build/bench/vexa_bench_kml_read
#include "FormatFrame.h"
#include "KmlReader.h"
#include "WebMapPage.h"

#include "FormVexaState.h"
#include "Services.h"
#include "ServicesRouteFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The import choice answered as the benchmark needs it.
class Choice final : public ServicesRouteFiles
{
public:
    // The state passed in must be the one the import's frame holds, since the answer is written
    // into it rather than returned.
    Choice(FormVexaState &state, bool tracks) : state_(state), tracks_(tracks) {}
    void ShowFormImportGPX(const TImportChoice &) override
    {
        // Exactly one of the two flags ends up set: tracks true asks for track points, false for
        // route points.
        state_.ImportTrackPoints = tracks_;
        state_.ImportRoutePoints = !tracks_;
    }

private:
    FormVexaState &state_;
    bool tracks_;
};

// XML namespaces require the gx prefix to be declared before gx:Track may use it. Callers append
// the placemarks and the closing tags.
const char *const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns:gx=\"x\"><Document>\r\n";

void ReadKml(benchmark::State &bench, const QByteArray &kml, bool tracks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("bench.kml");
    QFile file(path);
    // A short write counts as a failure too. After SkipWithError the timed loop below runs no
    // passes.
    if (!file.open(QIODevice::WriteOnly) || file.write(kml) != kml.size())
        bench.SkipWithError("cannot write the KML file");
    // Closing flushes the buffered bytes, so the importer, which opens the file by its path, finds
    // the whole text.
    file.close();
    for (auto _ : bench) {
        // State, services and lists are new for each pass, so no rows carry over; building them is
        // part of the measured time. The state is declared first because Choice keeps a reference
        // to it, and locals are destroyed in reverse order.
        FormVexaState state;
        Services services;
        services.RouteFiles.replace(std::make_unique<Choice>(state, tracks));
        FormatFrame frame{state, services, {}};
        TListView L1, L2;
        benchmark::DoNotOptimize(ImportKML(frame, path, L1, L2, nullptr));
        // Assigned, not added up, so the report shows the rows of one import.
        bench.counters["rows"] = L1.Count();
    }
}

void KmlPlacemarks(benchmark::State &bench)
{
    // Longitude comes before latitude. For i = 19999 the text is 4.199990,52.199990; the step of
    // 0.00001 degree survives the six decimals, so no two places coincide.
    QByteArray kml = kHead;
    for (int i = 0; i < 20000; ++i)
        kml += "<Placemark><name>Place " + QByteArray::number(i) +
               "</name><description>x</description>"
               "<Point><coordinates>" +
               QByteArray::number(4 + i / 1e5, 'f', 6) + "," + QByteArray::number(52 + i / 1e5, 'f', 6) +
               ",0</coordinates></Point></Placemark>\r\n";
    ReadKml(bench, kml + "</Document></kml>\r\n", false);
}
BENCHMARK(KmlPlacemarks)->Unit(benchmark::kMillisecond);

void KmlTrackThinned(benchmark::State &bench)
{
    // One ordinary point placemark precedes the track. Its coordinates are split by commas, those
    // of gx:coord by spaces.
    QByteArray kml = QByteArray(kHead) +
                     "<Placemark><Point><coordinates>4,52</coordinates></Point></Placemark>\r\n"
                     "<Placemark><gx:Track>\r\n";
    // The step of 0.000001 degree is the last decimal printed: i = 99999 gives 4.099999 52.099999.
    // Fewer decimals would make neighbouring points equal.
    for (int i = 0; i < 100000; ++i)
        kml += "<gx:coord>" + QByteArray::number(4 + i / 1e6, 'f', 6) + " " +
               QByteArray::number(52 + i / 1e6, 'f', 6) + " 10</gx:coord>\r\n";
    ReadKml(bench, kml + "</gx:Track></Placemark></Document></kml>\r\n", true);
}
BENCHMARK(KmlTrackThinned)->Unit(benchmark::kMillisecond);

void WebMapPageMarkers(benchmark::State &bench)
{
    // The first arg(i) fills all three %1 places, then the coordinates fill %2 and %3. Marker 9999
    // lies at 50.999900, 4.999900.
    QString page = QStringLiteral("<html><script>var data = {markers:[");
    for (int i = 0; i < 10000; ++i)
        page += QStringLiteral("{id:\"ddw%1\",latlng:{lat:%2,lng:%3},sxti:\"Place %1\",laddr:\"Street %1\"},")
                    .arg(i)
                    .arg(50 + i / 1e4, 0, 'f', 6)
                    .arg(4 + i / 1e4, 0, 'f', 6);
    page += QStringLiteral("]};</script>");
    // Filler the page forms do not match, up to 5 MB.
    while (page.size() < 5 * 1024 * 1024)
        page += QStringLiteral("<div class=\"filler\">lorem ipsum dolor sit amet, latlng text</div>\n");
    for (auto _ : bench) {
        const WebMapPageResult result =
            ReadWebMapPage(page, QStringLiteral("https://maps.example/x"), "WayPoint");
        bench.counters["points"] = double(result.points.size());
    }
}
BENCHMARK(WebMapPageMarkers)->Unit(benchmark::kMillisecond);

} // namespace
