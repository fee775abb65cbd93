// The alphabetical sort of a 100,000-point POI list with notes under German
// collation, model only (the page is a recording stand-in): the target is
// 300 ms or less. With VEXA_SORT_BENCH_CSV set, the list is also written
// there in GPSBabel's unicsv form, so bench/sort_pois.sh can time GPSBabel's
// sort of the same list.
#include "MainWindowFields.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

// Times SortPOIs on a generated list whose content is the same on every run. PoiList keeps master
// copies of the rows, names and notes, and Restore copies them into the document's lists and the
// main window's list. The benchmark sorts those live lists in place, then restores them with the
// clock stopped, so every pass starts from the same unsorted order. The optional CSV is written
// from the master copies before the first pass.
constexpr int kSortBenchPoints = 100000;

// Initialising this constant runs the set-up before main, so the test paths and the German default
// locale are in place before a PoiList exists.
const bool kSortBenchSetUp = [] {
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    return true;
}();

// A German-looking name: three syllables from a fixed pseudo-random walk.
QString SortBenchName(quint32 &seed)
{
    static const char16_t *const syllables[] = {
        u"Bä", u"ren",  u"Müh",  u"le",   u"Ober", u"dorf", u"Straß", u"Ärz",   u"te",   u"haus",
        u"Öl", u"berg", u"Schü", u"tzen", u"Gast", u"hof",  u"Kirch", u"platz", u"Zoll", u"brück"};
    QString name;
    for (int k = 0; k < 3; ++k) {
        // The product wraps modulo 2^32, and the index comes from the upper bits because the low
        // bits of such a generator repeat quickly. Seed 7 becomes 1025555898; shifted by 16 that
        // is 15648, and modulo 20 it is 8, "te". Three picks from 20 syllables give at most 8,000
        // names, so 100,000 points hold many equal ones.
        seed = seed * 1664525u + 1013904223u;
        name += QString::fromUtf16(syllables[(seed >> 16) % 20]);
    }
    return name;
}

struct PoiList
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    QList<TListItem> lines, names, notes;

    PoiList()
    {
        state.growPerTabArrays(1);
        doc.Identity.ending = QStringLiteral(".ov2");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        quint32 seed = 7;
        for (int i = 0; i < kSortBenchPoints; ++i) {
            const QString name = SortBenchName(seed);
            TListItem line;
            // The second number differs in every row, the first repeats after 9,000: row 9001 gets
            // 430001 and 5200999.
            line.Caption = QStringLiteral("%1|%2|%3|0|").arg(430000 + i % 9000).arg(5210000 - i).arg(name);
            lines.append(line);
            TListItem shown;
            shown.Caption = name;
            names.append(shown);
            TListItem note;
            note.Caption = QStringLiteral("Geöffnet 9-18 Uhr<br>Punkt %1").arg(i);
            notes.append(note);
        }
        Restore();
    }
    // Row i must be the same point in all four lists, so they are emptied and refilled together.
    void Restore()
    {
        for (TListView *l : {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &state.ListView1})
            l->Clear();
        for (int i = 0; i < kSortBenchPoints; ++i) {
            doc.ListView1.Add() = lines[i];
            doc.ListView2.Add() = names[i];
            doc.ListViewNotes.Add() = notes[i];
            state.ListView1.Add() = names[i];
        }
    }
    void WriteCsv(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QTextStream out(&file);
        out << "lat,lon,name,notes\n";
        for (int i = 0; i < kSortBenchPoints; ++i) {
            // The row holds longitude before latitude, both times 100,000, while the CSV wants
            // latitude first: 430000|5210000 is written as 52.10000,4.30000. Names and notes
            // contain no commas, so nothing is quoted.
            const QStringList f = lines[i].Caption.split(u'|');
            out << QString::number(f[1].toInt() / 100000.0, 'f', 5) << ','
                << QString::number(f[0].toInt() / 100000.0, 'f', 5) << ',' << f[2] << ','
                << QString(notes[i].Caption).replace(QStringLiteral("<br>"), QStringLiteral(" ")) << '\n';
        }
    }
};

void BM_SortPOIs(benchmark::State &bench)
{
    PoiList list;
    if (const QByteArray csv = qgetenv("VEXA_SORT_BENCH_CSV"); !csv.isEmpty())
        list.WriteCsv(QString::fromLocal8Bit(csv));
    for (auto _ : bench) {
        SortPOIs(list.state, list.services);
        bench.PauseTiming();
        list.Restore();
        list.services.MapPage->calls.clear();
        list.services.MainWindow->calls.clear();
        list.services.Editing->calls.clear();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_SortPOIs)->Unit(benchmark::kMillisecond);

} // namespace
