// A downloaded splash screen: the check that decides whether the bytes the
// website sent may go onto a navigator's drive.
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
    if (IsSplashBitmap(bytes) && (bytes.size() < SplashMinimumSize || !bytes.startsWith("BM")))
        __builtin_trap();
    return 0;
}
