// Zip extraction: the input is the page archive (and the marker set) of the
// data folder, unpacked as at start-up, then every entry by its stored name.
#include "FuzzSupport.h"

#include "PageResources.h"
#include "ZipArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    PageResourceContext context;
    context.PadDocCaption = FuzzFolder() + "/";
    const QString archivePath = FuzzFile("Vexa_6.vxa", data, size);
    FuzzFile("Vexa_wp_1.vxa", data, size);
    UnZipAll(context);
    ZipArchive archive;
    if (archive.open(archivePath))
        for (const QString &name : archive.entryNames())
            UnZipDeze(context, archive, name);
    return 0;
}
