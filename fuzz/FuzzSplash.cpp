// A downloaded splash screen: the check that decides whether the bytes the
// website sent may go onto a navigator's drive. A splash screen is at least
// SplashMinimumSize bytes, so the harness takes inputs of that size
// (MAX_LEN in CMakeLists.txt) and its corpus holds a whole bitmap.
#include "FuzzSupport.h"

#include "SplashScreen.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The size the bitmap's header declares.
    const quint32 declared =
        size >= 6 ? quint32(data[2]) | quint32(data[3]) << 8 | quint32(data[4]) << 16 | quint32(data[5]) << 24 : 0;
    const bool whole = bytes.size() >= SplashMinimumSize && bytes.startsWith("BM") && declared == quint32(size);
    if (IsSplashBitmap(bytes) != whole)
        __builtin_trap();
    return 0;
}
