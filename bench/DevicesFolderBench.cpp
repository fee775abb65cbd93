// Runs one portable-device operation on the folder back end and prints its
// wall time in milliseconds; bench/devices_folder.sh drives it.
//
//   vexa_bench_devices list <devices folder> <device id> <extension>
//   vexa_bench_devices to   <devices folder> <device id> <local file> <device path>
//   vexa_bench_devices from <devices folder> <device id> <device path> <local file>

#include "FolderPortableBackend.h"
#include "FormVexaState.h"
#include "PortableDevices.h"
#include "Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: %s list|to|from <devices folder> <device id> <argument> [argument]\n",
                     argv[0]);
        return 2;
    }
    FormVexaState state;
    Services services;
    PortableDevices wpd(state, services, std::make_unique<FolderPortableBackend>(args.at(2)));
    const QString &op = args.at(1);
    const QString &id = args.at(3);
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    qsizetype found = 0;
    if (op == u"list") {
        found = wpd.WPD_FindAllFilesWithExt(id, args.at(4)).size();
        ok = found > 0;
    } else if (op == u"to" && args.size() > 5) {
        ok = wpd.WPD_CopyFileTo(id, args.at(4), args.at(5));
    } else if (op == u"from" && args.size() > 5) {
        ok = wpd.WPD_CopyFileFrom(id, args.at(4), args.at(5));
    }
    const qint64 ms = timer.elapsed();
    if (!ok) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(op),
                     qPrintable(WpdErrorText(wpd.WPD_LastError())));
        return 1;
    }
    if (op == u"list")
        std::printf("%lld ms (%lld files)\n", static_cast<long long>(ms), static_cast<long long>(found));
    else
        std::printf("%lld ms\n", static_cast<long long>(ms));
    return 0;
}
