// A road book of 5,000 rows, as the map page composes it, made into CSV
// lines: the target is 50 ms or less.
#include "RoadBook.h"

#include <benchmark/benchmark.h>

namespace {

QString RoadBookOfRows(int rows)
{
    QString book = QStringLiteral("<p><img src=\"List_DT.gif\"></p><table><thead><tr>"
                                  "<td align=\"center\" valign=\"top\"><b>#</b></td>"
                                  "<td align=\"center\" valign=\"top\"><b>Waypoint</b></td>"
                                  "<td align=\"center\" valign=\"top\"><b>Route</b></td></tr></thead><tbody>\r\n");
    for (int i = 0; i < rows; ++i)
        book += QStringLiteral("<tr><td><img src=\"waypoint.png\"></td><td>Stop %1; B&amp;B</td>"
                               "<td>52.%1, 4.%1</td><td>%1.5 km ( %1 km)</td></tr>\r\n")
                    .arg(i);
    return RoadBookPage(book + QStringLiteral("</tbody></table><p><b>Route: 9 km</b></p>"), false);
}

void BM_RoadBookToCsv(benchmark::State &state)
{
    const QString page = RoadBookOfRows(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(RoadBookToCsv(page, u';'));
}
BENCHMARK(BM_RoadBookToCsv)->Unit(benchmark::kMillisecond);

} // namespace
