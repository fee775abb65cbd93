// The settings registry file: read as a tree, walked, changed and read back.
// A file must end in the checksum of its lines; the input is tried as it
// stands and with its checksum line added, so the fuzzer reaches the lines
// behind the checksum.
#include "FuzzSupport.h"

#include "Registry.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstdint>

namespace {

void Walk(const platform::Registry &registry, const QString &path, int depth)
{
    for (const QString &name : registry.ValueNames(path))
        if (const auto value = registry.QueryValue(path, name))
            platform::Registry::TextOf(value->data);
    if (depth < 8)
        for (const QString &sub : registry.SubKeyNames(path))
            Walk(registry, path.isEmpty() ? sub : path + "\\" + sub, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

static void ReadAndChange(const QByteArray &bytes)
{
    ClearFuzzFolder();
    const QString path = FuzzFile("registry", bytes);
    {
        const platform::Registry registry(path);
        Walk(registry, QString(), 0);
        registry.KeyExists("Software\\Vexa\\Options");
    }
    platform::Registry registry(path);
    if (registry.SetValue("Software\\Vexa\\Options", "Fuzz",
                          {platform::Registry::RegDword, platform::Registry::DwordData(1)})) {
        const platform::Registry again(path);
        Walk(again, QString(), 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadAndChange(bytes);
    if (bytes.endsWith('\n'))
        ReadAndChange(bytes + "S " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() +
                      '\n');
    return 0;
}
