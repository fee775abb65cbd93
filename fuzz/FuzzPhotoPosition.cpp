// The GPS position of a photo: the input is the picture file.
#include "FuzzSupport.h"

#include "PhotoPosition.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GetImageGpsLocation(FuzzFile(QStringLiteral("photo.jpg"), data, size));
    return 0;
}
