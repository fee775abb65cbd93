// The split window and the touristic proposals at size: the window for a
// route of 10,000 points (40 parts of 250) made offscreen, a ">" whose
// overflow runs over all 40 parts, and proposals of 5,000 points each
// converted and measured. Prints each time beside the bound it was made for;
// the exit status does not depend on a time (a loaded machine is slower).
//   QT_QPA_PLATFORM=offscreen build/bench/vexa_bench_split_touristic
#include "SplitRoute.h"
#include "TouristicRoutes.h"
#include "ui/FormSplitRoute.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

QString Line(int i)
{
    return QString::number(500000 + (i % 1000) * 100) + u'|' + QString::number(5200000 + (i / 1000) * 100) +
           QStringLiteral("|P%1|0|").arg(i);
}

void Report(const char *what, qint64 ns, double boundMs)
{
    const double ms = ns / 1e6;
    std::printf("%-48s %9.3f ms (bound %g ms) %s\n", what, ms, boundMs, ms <= boundMs ? "ok" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int points = 10000;

    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.PageControl1.Pages.append(TTabSheet(1, &doc));
    state.CurrentFormMaps = &doc;
    state.CurrentMaxWayPoints = 250;
    doc.Identity.ending = QStringLiteral(".vxr");
    for (int i = 0; i < points; ++i) {
        doc.ListView1.Add().Caption = Line(i);
        doc.ListView2.Add().Caption = QStringLiteral("P%1").arg(i);
    }
    QElapsedTimer clock;
    clock.start();
    {
        TFormSplitRoute window(state, services, doc);
        Report("split window, 10,000 points in 40 parts", clock.nsecsElapsed(), 1000);
    }

    QList<TSplitRow> rows;
    for (int i = 0; i < points; ++i)
        rows.append({Line(i), QStringLiteral("P%1").arg(i), 0});
    TSplitModel model(rows, 250);
    model.Click(0, 10);
    clock.restart();
    model.MoveToNext(0);
    Report("\">\" with an overflow over 40 parts", clock.nsecsElapsed(), 50);

    QStringList track;
    for (int i = 0; i < 5000; ++i)
        track.append(
            QStringLiteral("(%1, %2)").arg(52 + i / 10000.0, 0, 'f', 5).arg(5 + i / 20000.0, 0, 'f', 5));
    const QString text = track.join(u',') + QStringLiteral("*****");
    clock.restart();
    const QStringList proposals = SplitProposals(text + text);
    qint64 metres = 0;
    for (const QString &proposal : proposals)
        metres += ConvertRoute(proposal).metres;
    Report("2 proposals of 5,000 points converted, measured", clock.nsecsElapsed() / 2, 100);
    std::printf("(%lld m)\n", static_cast<long long>(metres));
    return 0;
}
