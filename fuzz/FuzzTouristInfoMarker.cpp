// The marker of a tourist-information set as a navigator holds it: whatever
// its bytes, only plain file names come out, which can name nothing outside
// the map or itinerary folder.
#include "FuzzSupport.h"

#include "TouristInfo.h"

#include "ZipArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &name : ParseTouristInfoMarker(bytes)) {
        if (!IsSafeEntryName(name) || name.contains(u'/') || name.contains(u'\\') || name == u".." ||
            name != name.trimmed() || name.isEmpty())
            std::abort();
    }
    return 0;
}
