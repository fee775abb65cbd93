// The own route and POI file readers: the input read as an own route file and
// as an own POI file into a document window, then saved again, so that
// whatever an archive names reaches the writers too. Nothing may be written
// outside the harness's folder.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "GpxReader.h"
#include "OwnContainers.h"
#include "Services.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    UTF8PreAmbule = QStringLiteral("\u00ef\u00bb\u00bf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    PadDocCaption = FuzzFolder() + "/data/";
    QDir().mkpath(PadDocCaption + "TomTom/Sounds");
    for (const char *name : {"in.vxr", "in.vxp"}) {
        const QString in = FuzzFile(name, data, size);
        FormVexaState state;
        Services services;
        GpxImportUi ui;
        OwnContainers containers(state, services, ui);
        TFormMaps doc{1};
        state.CurrentFormMaps = &doc;
        state.growPerTabArrays(1);
        const bool poi = QString(name).endsWith("vxp");
        const bool read = poi ? containers.ImportVXP(in, doc.ListView1, doc.ListView2, &doc)
                              : containers.ImportVXR(in, doc.ListView1, doc.ListView2, &doc);
        if (!read)
            continue;
        const QString out = FuzzFolder() + (poi ? "/out.vxp" : "/out.vxr");
        if (poi ? containers.SaveVXP(out) : containers.SaveVXR(out, false, false)) {
            TFormMaps again{2};
            poi ? containers.ImportVXP(out, again.ListView1, again.ListView2, &again)
                : containers.ImportVXR(out, again.ListView1, again.ListView2, &again);
        }
    }
    return 0;
}
