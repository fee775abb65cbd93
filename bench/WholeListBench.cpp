// The whole-list replacement the map page sends after it rebuilt the route:
// 5,000 points, half of them with sounds, replaced by the same points (every
// sound is found again). Expected well under 100 ms; the sounds are matched
// through a hash of the points' keys, so the time grows linearly.
#include "EditingServices.h"
#include "MapEdits.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QHash>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

// Times WholeListRecord on a document and a page text that both come from one loop in the Document
// constructor, so the two describe the same rows. That set-up runs once, ahead of the timed loop,
// and each pass sends the same text to the same document. After the loop the rows that have a
// sound are counted and reported beside the time.
constexpr int kPoints = 5000;

// Set during static initialisation, so QStandardPaths gives its test locations before the
// benchmark runs.
const bool kTestMode = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

class FieldsPage : public MapEventPage
{
public:
    QHash<QString, QString> fields;
    QString Read(const QString &field) override { return fields.value(field); }
    void Write(const QString &field, const QString &text) override { fields[field] = text; }
};

struct Document
{
    // Declared before services, so it is destroyed after the EditingServices that is built on it.
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    FieldsPage page;

    Document()
    {
        state.growPerTabArrays(1);
        doc.Identity.ending = QStringLiteral(".itn");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        QString list;
        for (int i = 0; i < kPoints; ++i) {
            const QString name = QStringLiteral("Point number %1").arg(i);
            doc.ListView1.Add().Caption = QStringLiteral("%1|%2|%3|%4|").arg(430000 + i).arg(5210000 - i).arg(name).arg(
                i == kPoints - 1 ? 2 : 1100);
            doc.ListView2.Add().Caption = name;
            doc.ListViewNotes.Add();
            // Even rows get an empty caption rather than no row, so row i stands for point i in
            // every list.
            doc.ListViewSounds.Add().Caption = i % 2 ? QStringLiteral("sound%1.wav").arg(i) : QString();
            state.ListView1.Add().Caption = name;
            // The same place as the line above, in degrees: for i = 1, 5209999 becomes 52.09999.
            // Without the zero padding it would read 52.9999, a different place.
            list += QStringLiteral("4.%1|52.%2|%3|%4|/*/*/*/")
                        .arg(30000 + i, 5, 10, QChar(u'0'))
                        .arg(10000 - i, 5, 10, QChar(u'0'))
                        .arg(name)
                        .arg(i == kPoints - 1 ? 2 : 1100);
        }
        page.fields[QStringLiteral("savelist")] = list;
    }
};

void BM_WholeListReplacement(benchmark::State &run)
{
    Document d;
    MapEditEvents events(d.state, d.services);
    for (auto _ : run) {
        events.WholeListRecord(d.page, QStringLiteral("0|7|0|"));
        benchmark::DoNotOptimize(d.doc.ListView1.Count());
    }
    // Counted outside the timing; the odd rows carry a sound, so 2,500 is the full count.
    int kept = 0;
    for (int r = 0; r < d.doc.ListViewSounds.Count(); ++r)
        kept += !d.doc.ListViewSounds.Items(r).Caption.isEmpty();
    run.counters["sounds_kept"] = kept;
}
BENCHMARK(BM_WholeListReplacement)->Unit(benchmark::kMillisecond);

} // namespace
