// The overlay set-up at start with 20 overlay archives already in the data
// folder (no server, so no downloads), each a POI file of 2,000 POIs switched
// on; and one POI file of 100,000 POIs installed as an overlay. Targets:
// 0.5 s and 1 s.
#include "ServerOverlays.h"
#include "ToolsServices.h"

#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"
#include "ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

// Times two ways of bringing POI overlays in, on generated files in a throw-away folder. Ov2
// builds the bytes of a POI file, and Setting points the global PadDocCaption at its own temporary
// folder and registers the two services. Both benchmarks write their input before the timed loop,
// then call the planning service repeatedly on the same folder and state, with no reset between
// passes.
QByteArray Ov2(int count)
{
    QByteArray bytes;
    bytes.reserve(count * 30);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "Place " + QByteArray::number(i);
        bytes.append(char(2));
        // The first field is the length of the whole record: 1 type byte, three 4-byte fields, the
        // name and its closing zero, so 14 plus the name. "Place 7" has 7 characters and gives 21.
        for (qint32 field : {qint32(14 + name.size()), qint32(500000 + i), qint32(4500000 + i)}) {
            char le[4];
            qToLittleEndian(field, le);
            bytes.append(le, 4);
        }
        bytes.append(name).append('\0');
    }
    return bytes;
}

struct Setting
{
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    Setting()
    {
        // The slash is needed because file names are joined on directly.
        PadDocCaption = dir.path() + u'/';
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        services.Planning.replace(std::make_unique<ToolsServices>(state, services));
    }
};

void BM_DisplayOverlays20(benchmark::State &state)
{
    Setting setting;
    setting.state.myOVLFiles << QStringLiteral("-----");
    const QByteArray pois = Ov2(2000);
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("Overlay%1").arg(i);
        WriteZipArchive(PadDocCaption + name + QStringLiteral(".vxa"), {{name + QStringLiteral(".ov2"), pois}});
        setting.state.myOVLFiles << QStringLiteral("1 ") + name;
    }
    for (auto _ : state)
        setting.services.Planning->DisplayOverlays();
}
BENCHMARK(BM_DisplayOverlays20)->Unit(benchmark::kMillisecond);

void BM_AddThesePOI2Overlay100k(benchmark::State &state)
{
    Setting setting;
    const QString file = PadDocCaption + QStringLiteral("Large.ov2");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(Ov2(100000));
    // Closing flushes the buffered bytes, so the file is complete before the loop hands over its
    // path.
    out.close();
    for (auto _ : state)
        setting.services.Planning->AddThesePOI2Overlay(file);
}
BENCHMARK(BM_AddThesePOI2Overlay100k)->Unit(benchmark::kMillisecond);

} // namespace
