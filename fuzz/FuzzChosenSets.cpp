// The chosen POI sets as the installation reads them: the sections of a
// "DLPOIs.vxa" with their keys (through the private-profile reader), each
// set's address moved to the secure path, its DisplayName made a file name,
// and the first block of a download checked.
#include "FuzzSupport.h"

#include "POIInstallation.h"

#include "AppGlobals.h"
#include "IniFiles.h"
#include "TextFiles.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    PadDocCaption = FuzzFolder() + u'/';
    const QString file = FuzzFile(QStringLiteral("DLPOIs.vxa"), data, size);
    POIFileCheck(QByteArray(reinterpret_cast<const char *>(data), qMin<qsizetype>(qsizetype(size), 8192)));
    for (const QString &raw : OpenFileForLines(file)) {
        const QString line = raw.trimmed();
        if (line.size() < 2 || !line.startsWith(u'[') || !line.endsWith(u']'))
            continue;
        const QString section = line.mid(1, line.size() - 2);
        bool moved = false;
        SecureSetAddress(section, QStringLiteral("http://site.example/"), &moved);
        const QString name = SafeSetFileName(
            GetMyPrivateProfileStringANSI(section, QStringLiteral("DisplayName"), QString(), file));
        // A name that passes never leaves its folder.
        if (!name.isEmpty() && QDir::cleanPath(QStringLiteral("/f/") + name).section(u'/', 0, 1) != u"/f")
            __builtin_trap();
        GetMyPrivateProfileStringANSI(section, QStringLiteral("Image"), QString(), file);
    }
    return 0;
}
