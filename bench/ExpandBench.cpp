// Expanding a 51-point route along 50 legs of 400 track vertices each
// (20,000 shaping points), without the reduce: the target is under 100 ms.
#include "ExpandWaypoints.h"

#include "FormVexaState.h"
#include "Services.h"

#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLegs = 50;
constexpr int kVerticesPerLeg = 400;

// The initialiser runs before main, so test mode is already on when the benchmark builds its first
// FormVexaState.
const bool kExpandTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

class NoCancel : public ExpandProgress
{
public:
    bool Cancelled() override { return false; }
};

// Joins the vertices of a leg with commas and ends every leg, the last included, with an
// underscore. Leg 1, vertex 2 becomes "(52.010020, 4.000040)".
QString Tracks()
{
    QString tracks;
    for (int leg = 0; leg < kLegs; ++leg) {
        for (int v = 0; v < kVerticesPerLeg; ++v) {
            if (v > 0)
                tracks += u',';
            tracks += QStringLiteral("(%1, %2)")
                          .arg(52.0 + leg * 0.01 + v * 0.00001, 0, 'f', 6)
                          .arg(4.0 + v * 0.00002, 0, 'f', 6);
        }
        tracks += u'_';
    }
    return tracks;
}

void BM_ExpandWaypoints(benchmark::State &st)
{
    const QString tracks = Tracks();
    for (auto _ : st) {
        // Expanding adds points to the document, so each round builds a fresh one while the clock
        // is stopped.
        st.PauseTiming();
        FormVexaState state;
        Services services;
        TFormMaps doc{1};
        state.CurrentFormMaps = &doc;
        // The bound is inclusive because 50 legs need 51 end points.
        for (int i = 0; i <= kLegs; ++i) {
            const QString name = QStringLiteral("Point %1").arg(i + 1);
            doc.ListView1.Add().Caption =
                QStringLiteral("%1|%2|%3|2|").arg(400000 + i).arg(5200000 + i * 1000).arg(name);
            doc.ListView2.Add().Caption = name;
            // An empty note still takes a row, which keeps the notes in step with the points and
            // names.
            doc.ListViewNotes.Add();
            state.ListView1.Add().Caption = name;
        }
        NoCancel progress;
        st.ResumeTiming();
        ExpandWaypoints(state, services, tracks, 250, progress);
        benchmark::DoNotOptimize(doc.ListView1.Count());
    }
}
BENCHMARK(BM_ExpandWaypoints)->Unit(benchmark::kMillisecond);

} // namespace
