// The itinerary reader, in both forms, and the save of what it read read back.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "ItineraryFile.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    // Three separate characters, one for each byte of the UTF-8 byte order mark, not the single
    // character U+FEFF.
    UTF8PreAmbule = QStringLiteral("\u00ef\u00bb\u00bf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile("in.itn", data, size);
    for (const bool ownFile : {false, true}) {
        // State and document are new for each form, so the second pass inherits no rows from the
        // first.
        FormVexaState state;
        TFormMaps doc{1};
        state.CurrentFormMaps = &doc;
        state.SetDocumentBaseName(doc, FuzzFolder() + "/route");
        if (!ImportITN(state, in, doc.ListView1, doc.ListView2, ownFile ? &doc : nullptr, ownFile))
            continue;
        const QString out = FuzzFolder() + "/out.itn";
        // A save that fails with FileError skips only this form's read-back.
        try {
            SaveITN(state, out, false, ownFile);
        } catch (const FileError &) {
            continue;
        }
        // Scratch lists and a null document keep the read-back apart from the rows just saved.
        TListView lines, names;
        ImportITN(state, out, lines, names, nullptr, ownFile);
    }
    return 0;
}
