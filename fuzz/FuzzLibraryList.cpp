// The website's library list "files.vxa" as the website serves it: its
// lines, the entries left after the hidden ones (the first half of the list
// read as hidden lines), and the row texts and addresses of each entry.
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = LibraryLinesFromBytes(bytes);
    for (const WebListEntry &entry : ParseWebList(lines, lines.mid(0, lines.size() / 2))) {
        const QString name = LibrarySafeFileName(entry.fileName);
        if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
            __builtin_trap();
        LibraryRowName(name);
        LibraryRowType(name);
        LibraryWebFileAddress(QStringLiteral("https://server/krux/"), name);
    }
    return 0;
}
