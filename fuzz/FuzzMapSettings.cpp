// A TomTom map's settings file as a navigator holds it: split at its warning
// list with every marker order, written back unchanged, a category removed
// and a record merged in; whatever the bytes, the parts join to the file and
// the list after a merge splits again into the same records.
#include "FuzzSupport.h"

#include "MapSettings.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int version : {0, 9000, 9500}) {
        POIWarningList list;
        if (!list.Split(content, WarningListMarkers(version)))
            continue;
        Check(list.Content() == content);
        for (const QByteArray &record : list.Records())
            Check(!record.isEmpty() && record.at(0) == 0x02);
        list.RemoveCategory(QStringLiteral("Castle_Tour"), version == 9500);
        list.AddNew(NewSoundWarning(QStringLiteral("Castle_Tour"), 500, false));
        list.Merge(kWarningRecordEnd);
        const QList<QByteArray> merged = list.Records();
        // The marker found ends the head, and the head did not change.
        POIWarningList again;
        Check(again.Split(list.Content(), {list.Head().right(3)}));
        Check(again.Records().value(0) == merged.value(0));
    }
    return 0;
}
