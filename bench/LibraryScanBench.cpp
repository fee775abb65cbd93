// Scans one folder as the route library's computer scan does and prints the
// number of files found and the wall time in milliseconds;
// bench/library_scan.sh drives it.
//
//   vexa_bench_library_scan <folder>

#include "ComputerScan.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const QStringList found = ScanComputerFolder(args.at(1), {});
    std::printf("%lld files %lld ms\n", static_cast<long long>(found.size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
