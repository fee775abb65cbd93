// Launchers and "mimeapps.list" of the user's desktop as the file-type
// registration reads them: any bytes give a program (or none) without a
// fault, and taking the launcher back as a default never adds it anywhere
// and changes nothing where it is not listed.
#include "DesktopFileTypes.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)DesktopEntryProgram(bytes);
    const QString type = QStringLiteral("application/x-tomtom-itinerary");
    const QByteArray changed = WithoutDefault(bytes, type, QStringLiteral("vexa.desktop"));
    if (changed.count("vexa.desktop") > bytes.count("vexa.desktop"))
        std::abort();
    if (!bytes.contains("vexa.desktop") && changed != bytes)
        std::abort();
    if (WithoutDefault(changed, type, QStringLiteral("vexa.desktop")) != changed)
        std::abort();
    return 0;
}
