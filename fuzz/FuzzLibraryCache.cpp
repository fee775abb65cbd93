// The route library's cache files as a damaged disk or another program may
// leave them ("LibFiles_Com.txt", "LibFiles_Web.txt", "LibFolders.vxa"), and
// a cloud account's list read the same way.
#include "FuzzSupport.h"

#include "LibraryFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString file = FuzzFile(QStringLiteral("LibFiles_Com.txt"), data, size);
    bool damaged = false;
    const QStringList lines = ReadLibraryFile(file, &damaged);
    if (damaged && !lines.isEmpty())
        __builtin_trap();
    for (const QString &line : lines)
        LibraryFileNameOf(line);
    CloudListNames(lines.join(QString()));
    return 0;
}
