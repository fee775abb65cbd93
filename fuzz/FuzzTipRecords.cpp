// A tip file and a kinds list as the tip archives leave them in the data
// folder: the kinds, the tip record, its round trip through the browser's
// record text, the range test and the links.
#include "FuzzSupport.h"

#include "Tips.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString copy = FuzzFile("tip.txt", data, size);
    const QStringList lines = TipFileLines(copy);
    ReadTipKinds(lines);
    const TipRecord tip = ReadTipRecord(lines);
    const TipRecord again = ParseTipRecordText(TipRecordText(tip));
    const TLocationReading origin = *ReadTipPosition(QStringLiteral("52.1,4.3"));
    TipInRange(again.position, origin);
    if (const auto position = ReadTipPosition(tip.position))
        TipInRange(QStringLiteral("0,0"), *position);
    IsWebLink(again.infoLink);
    IsWebLink(again.bookLink);
    return 0;
}
