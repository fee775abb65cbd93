// Undo snapshots of a 10,000-point document with notes and sounds: the time
// of a snapshot and of a restore of the model (without the page), and the
// memory the snapshots hold after 100 undo/redo cycles, against the memory
// of the document's own lists (counter "times_document", to stay below 2).
#include "UndoRedo.h"

#include "BenchDocument.h"
#include "FormVexaState.h"
#include "LatLonZoom.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QSet>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 10000;

struct Document : BenchDocument
{
    Document() : BenchDocument(kPoints) {}
};

// The heap bytes of a text (its characters and the header of its data).
qint64 TextBytes(const QString &text)
{
    return text.isEmpty() ? 0 : qint64(text.capacity() + 1) * 2 + 16;
}

qint64 DocumentListBytes(const TFormMaps &doc)
{
    qint64 bytes = 0;
    for (const TListView *list : {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &doc.ListViewSounds}) {
        bytes += qint64(list->Count()) * qint64(sizeof(TListItem));
        for (int i = 0; i < list->Count(); ++i)
            bytes += TextBytes(list->Items(i).Caption);
    }
    return bytes;
}

// The bytes the snapshots hold beyond the document: each list and each text
// counted once however many snapshots share it, texts the document holds
// too not at all.
qint64 SnapshotBytes(const TUndoActions &record, const TFormMaps &doc)
{
    QSet<const void *> seen;
    for (const TListView *list : {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &doc.ListViewSounds}) {
        for (int i = 0; i < list->Count(); ++i)
            seen.insert(list->Items(i).Caption.constData());
    }
    qint64 bytes = 0;
    auto texts = [&](const QStringList &list) {
        if (seen.contains(list.constData()))
            return;
        seen.insert(list.constData());
        bytes += qint64(list.capacity()) * qint64(sizeof(QString));
        for (const QString &text : list) {
            if (!seen.contains(text.constData())) {
                seen.insert(text.constData());
                bytes += TextBytes(text);
            }
        }
    };
    auto values = [&](const auto &list) {
        if (seen.contains(list.constData()))
            return;
        seen.insert(list.constData());
        bytes += qint64(list.capacity()) * qint64(sizeof(list[0]));
    };
    for (const TUndoData &snapshot : record.Data) {
        texts(snapshot.list1);
        texts(snapshot.list2);
        texts(snapshot.listnotes);
        texts(snapshot.listsound);
        values(snapshot.imageindex);
        values(snapshot.selection);
    }
    return bytes;
}

// A snapshot before an edit of the last row, with ten earlier snapshots
// that the new one is compared with.
void BM_UndoSnapshot(benchmark::State &bench)
{
    Document d;
    int edit = 0;
    for (auto _ : bench) {
        d.doc.ListView1.Items(kPoints - 1).Caption = QStringLiteral("1|2|Edit %1|0|").arg(++edit);
        MaakUndoPunt(d.state, d.services, UNDO_RENAME);
    }
    bench.SetLabel("ms per snapshot, 5 at most");
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

// A restore of the whole document from a snapshot, without the page.
void BM_UndoRestore(benchmark::State &bench)
{
    Document d;
    const TUndoData snapshot = TakeUndoData(d.state, d.doc, UNDO_RENAME, TMapView{"52.1", "4.3", "12"}, {});
    for (auto _ : bench)
        RestoreUndoData(d.state, d.doc, snapshot);
    bench.SetLabel("ms per restore, 20 at most");
}
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMillisecond);

// One edit, then 100 undo/redo cycles.
void BM_UndoRedoMemory(benchmark::State &bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        Document d;
        bench.ResumeTiming();
        MaakUndoPunt(d.state, d.services, UNDO_RENAME);
        d.doc.ListView1.Items(0).Caption = QStringLiteral("1|2|Renamed|0|");
        d.doc.ListView2.Items(0).Caption = d.state.ListView1.Items(0).Caption = QStringLiteral("Renamed");
        for (int cycle = 0; cycle < 100; ++cycle) {
            DoUndo(d.state, d.services);
            DoRedo(d.state, d.services);
        }
        bench.PauseTiming();
        const qint64 snapshots = SnapshotBytes(d.state.PerTab[1].myUndoActions, d.doc);
        const qint64 document = DocumentListBytes(d.doc);
        bench.counters["snapshot_bytes"] = double(snapshots);
        bench.counters["document_bytes"] = double(document);
        bench.counters["times_document"] = double(snapshots) / double(document);
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_UndoRedoMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
