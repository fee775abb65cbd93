// The Garmin device list "GarminMaxWaypointsItems.vxa" as the waypoint-limits
// window reads it: any file gives non-blank trimmed lines, and the chosen
// position always lies in the list.
#include "FuzzSupport.h"
#include "MapAndDeviceLists.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (QuietProcess(), true);
    (void)quiet;
    const DeviceListFile list = ReadGarminDeviceList(FuzzFile(QStringLiteral("GarminMaxWaypointsItems.vxa"), data, size));
    if (!list.found)
        std::abort();
    for (const QString &device : list.devices)
        if (device.isEmpty() || device != device.trimmed())
            std::abort();
    const int count = int(list.devices.size());
    for (const int stored : {-1, 0, 2, count, 1000}) {
        const int position = GarminListPosition(stored, count);
        if (count == 0 ? position != -1 : position < 0 || position >= count)
            std::abort();
    }
    return 0;
}
