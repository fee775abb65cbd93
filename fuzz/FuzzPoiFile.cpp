// The TomTom POI reader with a document window (its icon lookup included),
// and the save of what it read read back.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "PoiFile.h"

#include "AppGlobals.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile("in.ov2", data, size);
    FormVexaState state;
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    if (!ImportPOI(state, in, doc.ListView1, doc.ListView2, &doc))
        return 0;
    const QString out = FuzzFolder() + "/out.ov2";
    if (!SavePOI(state, out, true))
        return 0;
    TListView lines, names;
    ImportPOI(state, out, lines, names, nullptr);
    return 0;
}
