// A POI file put on every map: copied with its icon, read by the POI reader
// and written as a POI overlay. Whatever the bytes, a file that is read leaves
// an overlay that reads back with no more points than the reader gave, and
// no file leaves a staging folder behind.
#include "FuzzSupport.h"

#include "POIsOnMap.h"
#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/data/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    QDir().mkpath(PadDocCaption);
    const QString in = FuzzFile("Speed.ov2", data, size);
    FormVexaState state;
    Services services;
    services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    QStringList names, points;
    const QString name = ReadPoiFileForMaps(state, services, in, &names, &points, true, false);
    const QStringList left =
        QDir(OverlayPoisFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (name.isEmpty()) {
        if (!left.isEmpty())
            std::abort();
        return 0;
    }
    const std::optional<PoiOverlay> overlay = ReadPoiOverlay(PoiOverlayTextFile(name));
    if (!overlay || overlay->name != name || overlay->pois.size() > points.size() ||
        ReadOverlayNameList(UserPoiOverlayList()) != QStringList{name})
        std::abort();
    return 0;
}
