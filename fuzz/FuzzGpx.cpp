// The converter's GPX loader and the thinning of every list it reads.
#include "Console.h"
#include "GpxLoader.h"
#include "Thinning.h"
#include "Trailpress.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietMode = true;
    // The loader reports on standard output; the fuzzer's findings go to standard error.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CTrailpress converter;
    if (!LoadGpxText(std::string(reinterpret_cast<const char *>(data), size), converter))
        return 0;
    // Both the default maximum and a tight one, which thins hardest.
    for (int i = 0; i < converter.Lists.Count(); ++i) {
        CList<TPoint> points = *converter.Lists.Item(i);
        ThinPoints(*converter.Lists.Item(i), kDefaultMaxPoints);
        ThinPoints(points, 2);
    }
    return 0;
}
