// The tips as the maps receive them, read from a tip folder the input lays
// out: its parts, split at NUL bytes, are the kinds list, the list of tips
// every kind shares, and the texts of those tips in list order.
#include "FuzzSupport.h"

#include "OverlayTips.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

namespace {

// A file of the input at its place under the data folder.
void Put(const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(FuzzFolder() + u'/' + relative).path());
    FuzzFile(relative, bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + QStringLiteral("/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    Put(QStringLiteral("Tip/read.txt"), parts.value(0));
    for (const QString &kind : ReadTipList(TipKindsFile())) {
        const QString folder = TipKindFolder(kind);
        if (folder.isEmpty())
            continue;
        const QString list = folder.mid(PadDocCaption.size()) + QStringLiteral("read.txt");
        Put(list, parts.value(1));
        const QStringList tips = ReadTipList(PadDocCaption + list);
        for (int i = 0; i < tips.size() && i + 2 < parts.size(); ++i)
            if (IsSafeEntryName(tips[i] + QStringLiteral(".txt")))
                Put(folder.mid(PadDocCaption.size()) + tips[i] + QStringLiteral(".txt"), parts[i + 2]);
    }
    AllTipsContent();
    return 0;
}
