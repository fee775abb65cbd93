// The route library's cache files as a damaged disk or another program may
// leave them ("LibFiles_Com.txt", "LibFiles_Web.txt", "LibFolders.vxa"), and
// a cloud account's list read the same way, by the library and by the
// navigator's file picker (which stops at a piece without its closing mark),
// and the picker's entries built from and split back into the names.
#include "FuzzSupport.h"

#include "LibraryFiles.h"
#include "OpenFromNavigator.h"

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
    const QString list = lines.join(QString());
    CloudListNames(list);
    for (const QString &name : OpenFromNavigator::CloudNames(list)) {
        if (name.isEmpty() || name.contains(QLatin1String(":::")))
            __builtin_trap();
        QString shown, folder;
        OpenFromNavigator::SplitEntry(OpenFromNavigator::EntryText(name, list.left(40)), &shown, &folder);
        if (!name.startsWith(shown))
            __builtin_trap();
        LibrarySafeFileName(name);
    }
    return 0;
}
