// The Garmin POI reader with a document window (image and sound included),
// the image alone, and the save of what it read read back.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "FormatFrame.h"
#include "GpiReader.h"
#include "GpiWriter.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QDir>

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
    QDir().mkpath(PadDocCaption + "Garmin");
    const QString in = FuzzFile("in.gpi", data, size);
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.CurrentFormMaps = &doc;
    ImportGPI_Bitmap(in);
    if (!ImportGPI(frame, in, doc.ListView1, doc.ListView2, &doc))
        return 0;
    const QString out = FuzzFolder() + "/out.gpi";
    if (!SaveGPI(frame, out, true, doc.ListView1))
        return 0;
    TListView lines, names;
    ImportGPI(frame, out, lines, names, nullptr);
    return 0;
}
