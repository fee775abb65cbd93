// The map list "Vexa_ShowMap.vxa" as the Preferences read it: any file gives
// lines of at least four fields with a name, and every rule of the map choice
// answers within the list.
#include "FuzzSupport.h"
#include "MapAndDeviceLists.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (QuietProcess(), true);
    (void)quiet;
    const MapListFile list = ReadMapList(FuzzFile(QStringLiteral("Vexa_ShowMap.vxa"), data, size));
    if (!list.found)
        std::abort();
    for (const QString &line : list.lines)
        if (line.split(u'|').size() < 4 || line.section(u'|', 0, 0).trimmed().isEmpty())
            std::abort();
    for (const bool google : {false, true}) {
        const QStringList maps = MapsOfProvider(list.lines, google);
        const int chosen = ChosenMap(maps, QStringLiteral("Topo"), google);
        if (chosen < -1 || chosen >= maps.size() || (chosen == -1) != maps.isEmpty())
            std::abort();
        if (chosen >= 0 && !MapInfoOf(list.lines, maps[chosen]).startsWith(maps[chosen] + u'|'))
            std::abort();
    }
    const QString options = list.lines.value(0);
    if (OsmGoogleOptionsText(ReadOsmGoogleOptions(options)).isEmpty())
        std::abort();
    return 0;
}
