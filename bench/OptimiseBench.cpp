// The waypoint-order optimiser without a road page: its speed on 1,000 and
// 5,000 points in each mode (and the longest gap between two pumps of the
// event loop), and its quality against the exact optimum (Held-Karp on the
// same whole-metre distances) for 1,000 random instances of 8 to 13 points.
// With a folder argument it also writes instances of 96 and 202 points as
// distance matrices with the mode-3 tour length, for bench/optimise_peers.py,
// and "tours.txt": a digest of every tour it made, which bench/optimise.sh
// compares with bench/optimise_tours.txt (speed work must not change one).
// With --speed first it only times the six large runs (for a side-by-side
// run beside the peer).
#include "OptimizeEntry.h"
#include "Optimizer.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// n points spread over a square of `km` kilometres around 47 N, 8 E.
QStringList Instance(QRandomGenerator &random, int n, double km)
{
    const double spread = km / 111.0 * 100000; // in 1e-5 degree
    QStringList rows;
    for (int i = 0; i < n; ++i) {
        const int lat = 4700000 + int(random.generateDouble() * spread);
        const int lng = 800000 + int(random.generateDouble() * spread * 1.45);
        rows.append(QString::number(lng) + u'|' + QString::number(lat) + QStringLiteral("|P%1|0|").arg(i));
    }
    return rows;
}

std::vector<std::vector<qint64>> Matrix(const QStringList &rows)
{
    TOptimizer o;
    o.PrepareLocations(0, rows, 1);
    const int n = int(rows.size());
    std::vector<std::vector<qint64>> d(n, std::vector<qint64>(n));
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            d[a][b] = o.Distance(a, b);
    return d;
}

// Held-Karp: the shortest path from 0 over all points, ending at `end` (-1:
// anywhere), or back at 0 with tour.
qint64 Exact(const std::vector<std::vector<qint64>> &d, int end, bool tour)
{
    const int n = int(d.size());
    const qint64 inf = std::numeric_limits<qint64>::max() / 4;
    std::vector<std::vector<qint64>> best(size_t(1) << n, std::vector<qint64>(n, inf));
    best[1][0] = 0;
    for (size_t set = 1; set < best.size(); ++set) {
        if (!(set & 1))
            continue;
        for (int last = 0; last < n; ++last) {
            const qint64 here = best[set][last];
            if (here >= inf)
                continue;
            for (int next = 1; next < n; ++next)
                if (!(set & (size_t(1) << next)))
                    best[set | (size_t(1) << next)][next] =
                        std::min(best[set | (size_t(1) << next)][next], here + d[last][next]);
        }
    }
    const size_t all = best.size() - 1;
    qint64 result = inf;
    for (int last = 1; last < n; ++last) {
        if (end >= 0 && last != end)
            continue;
        result = std::min(result, best[all][last] + (tour ? d[last][0] : 0));
    }
    return result;
}

qint64 Length(const QStringList &lines)
{
    TOptimizer o;
    o.PrepareLocations(0, lines, 1);
    QList<int> order;
    for (int i = 0; i < lines.size(); ++i)
        order.append(i);
    return o.OrderLength(order);
}

// The digests of the tours made, one line for each instance or set of them.
QByteArrayList tours;

void AddTour(QCryptographicHash &hash, const QStringList &lines)
{
    hash.addData(lines.join(u'\n').toUtf8());
    hash.addData(QByteArrayView("\n--\n"));
}

void Record(const QByteArray &what, const QCryptographicHash &hash)
{
    tours.append(what + ' ' + hash.result().toHex().left(16));
}

} // namespace

int main(int argc, char **argv)
{
    const bool speedOnly = argc > 1 && QByteArrayView(argv[1]) == "--speed";
    if (speedOnly) {
        --argc;
        ++argv;
    }
    QRandomGenerator random(2024);
    std::printf("speed (no road page)\n");
    for (const int n : {1000, 5000}) {
        const QStringList rows = Instance(random, n, 800);
        for (const int mode : {1, 2, 3}) {
            TOptimizer o;
            o.OptimizeStart = 0;
            o.OptimizeEnd = mode == 1 ? -1 : mode == 2 ? n - 1 : 0;
            QElapsedTimer sincePump, clock;
            qint64 longestGap = 0;
            sincePump.start();
            o.Pump = [&] {
                longestGap = std::max(longestGap, sincePump.elapsed());
                sincePump.restart();
            };
            clock.start();
            const QStringList tour = o.DoOptimize(0, rows, mode, false);
            longestGap = std::max(longestGap, sincePump.elapsed());
            QCryptographicHash hash(QCryptographicHash::Sha1);
            AddTour(hash, tour);
            Record(QByteArray::number(n) + " points mode " + QByteArray::number(mode), hash);
            std::printf("  %5d points mode %d: %6.2f s, longest gap between pumps %lld ms\n", n, mode,
                        clock.elapsed() / 1000.0, static_cast<long long>(longestGap));
        }
    }
    if (speedOnly)
        return 0;

    // The Optimise command's own work around the optimiser: the grouping of
    // close points (a dense 20 km square, so many groups form) and the
    // re-match of every point's note after a reorder (bar: 1 s together).
    {
        const int n = 5000;
        const QStringList rows = Instance(random, n, 20);
        QList<TRowSnapshot> snapshot;
        for (const QString &row : rows)
            snapshot.append({row, QStringLiteral("a note of some length for ") + row, QString()});
        QStringList reordered = rows;
        std::reverse(reordered.begin(), reordered.end());
        QElapsedTimer clock;
        clock.start();
        const QList<QStringList> groups = GroupClosePoints(rows);
        const QList<TRowSnapshot> matched = MatchRowSnapshots(reordered, snapshot);
        std::printf("grouping and note re-match of %d points: %.3f s (%lld groups, %lld notes)\n", n,
                    clock.elapsed() / 1000.0, static_cast<long long>(groups.size()),
                    static_cast<long long>(matched.size()));
    }

    std::printf("quality against the optimum, 1,000 instances of 8-13 points, 50-200 km\n");
    for (const int mode : {1, 2, 3}) {
        std::vector<double> ratios;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int run = 0; run < 1000; ++run) {
            const int n = 8 + random.bounded(6);
            const QStringList rows = Instance(random, n, 50 + random.bounded(151));
            TOptimizer o;
            o.OptimizeStart = 0;
            o.OptimizeEnd = mode == 1 ? -1 : mode == 2 ? n - 1 : 0;
            const QStringList tour = o.DoOptimize(0, rows, mode, false);
            AddTour(hash, tour);
            const qint64 got = Length(tour);
            const qint64 best = Exact(Matrix(rows), mode == 2 ? n - 1 : -1, mode == 3);
            ratios.push_back(best > 0 ? double(got) / double(best) : 1.0);
        }
        Record("1000 small instances mode " + QByteArray::number(mode), hash);
        std::sort(ratios.begin(), ratios.end());
        double mean = 0;
        for (const double r : ratios)
            mean += r;
        mean /= double(ratios.size());
        std::printf("  mode %d: mean %.3f, 95th percentile %.3f, worst %.3f\n", mode, mean,
                    ratios[size_t(ratios.size() * 0.95)], ratios.back());
    }

    if (argc > 1) {
        // Instances at the sizes of the classic TSP libraries, for the peers.
        int k = 0;
        for (const int n : {96, 202}) {
            for (int copy = 0; copy < 5; ++copy, ++k) {
                const QStringList rows = Instance(random, n, 600);
                TOptimizer o;
                o.OptimizeStart = 0;
                o.OptimizeEnd = 0;
                const QStringList lines = o.DoOptimize(0, rows, 3, false);
                QCryptographicHash hash(QCryptographicHash::Sha1);
                AddTour(hash, lines);
                Record("peer instance " + QByteArray::number(k), hash);
                const qint64 tour = Length(lines);
                QFile out(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/instance%1.txt").arg(k));
                if (!out.open(QIODevice::WriteOnly))
                    return 1;
                out.write(QByteArray::number(tour) + '\n');
                for (const auto &row : Matrix(rows)) {
                    QByteArrayList cells;
                    for (const qint64 v : row)
                        cells.append(QByteArray::number(v));
                    out.write(cells.join(' ') + '\n');
                }
            }
        }
        QFile digests(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/tours.txt"));
        if (!digests.open(QIODevice::WriteOnly))
            return 1;
        digests.write(tours.join('\n') + '\n');
    }
    return 0;
}
