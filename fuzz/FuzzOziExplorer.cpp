// One OziExplorer reader, chosen when the harness is built (OZI_ENDING: the
// file ending it reads), into a document window and into scratch lists; the
// routes it read are saved and read back.
#include "FuzzSupport.h"

#include "FormatFrame.h"
#include "OziExplorerFiles.h"

#include "FormVexaState.h"
#include "Services.h"

#include <cstdint>

namespace {

using Reader = bool (*)(FormatFrame &, const QString &, TListView &, TListView &, TFormMaps *);

const QString kEnding = QStringLiteral(OZI_ENDING);

Reader ReaderOf(const QString &ending)
{
    if (ending == u".rte")
        return ImportOZI;
    if (ending == u".rt2")
        return ImportOZI_CE;
    if (ending == u".plt")
        return ImportOZI_PLT;
    return ImportOZI_WPT;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile("in" + kEnding, data, size);
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    const Reader read = ReaderOf(kEnding);
    TListView lines, names;
    read(frame, in, lines, names, nullptr);
    if (!read(frame, in, doc.ListView1, doc.ListView2, &doc) || doc.ListView1.Count() == 0)
        return 0;
    const QString route = FuzzFolder() + "/out.rte";
    const QString handheld = FuzzFolder() + "/out.rt2";
    TListView again, againNames;
    if (SaveOZI(frame, route))
        ImportOZI(frame, route, again, againNames, nullptr);
    if (SaveOZI_CE(frame, handheld))
        ImportOZI_CE(frame, handheld, again, againNames, nullptr);
    return 0;
}
