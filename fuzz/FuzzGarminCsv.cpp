// The Garmin CSV POI reader into a document window and into scratch lists,
// and what it read written and read back.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "FormatFrame.h"
#include "GarminCsv.h"
#include "Services.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile(QStringLiteral("in.csv"), data, size);
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    TListView lines, names;
    ImportCSV(frame, in, lines, names, nullptr);
    if (!ImportCSV(frame, in, doc.ListView1, doc.ListView2, &doc))
        return 0;
    const QString out = FuzzFolder() + "/out.csv";
    if (!SaveCSV(frame, &doc, out, true, doc.ListView1))
        return 0;
    TListView again, againNames;
    ImportCSV(frame, out, again, againNames, nullptr);
    return 0;
}
