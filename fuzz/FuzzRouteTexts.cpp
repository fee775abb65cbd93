// One reader of the OziExplorer, PCX5, Navigon, Marco Polo, Medion and
// CoPilot files, chosen when the harness is built (ROUTE_READER reads files
// named with ROUTE_ENDING), into a document window and into scratch lists;
// what it read is written in every one of these formats that has a writer
// and read back.
#include "FuzzSupport.h"

#include "FormatFrame.h"
#include "NavigonFiles.h"
#include "OziExplorerFiles.h"
#include "PcxFiles.h"
#include "ProgramRouteFiles.h"

#include "FormVexaState.h"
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
    const QString in = FuzzFile(QStringLiteral("in" ROUTE_ENDING), data, size);
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    TListView lines, names;
    ROUTE_READER(frame, in, lines, names, nullptr);
    if (!ROUTE_READER(frame, in, doc.ListView1, doc.ListView2, &doc) || doc.ListView1.Count() == 0)
        return 0;
    const QString out = FuzzFolder() + "/out";
    TListView again, againNames;
    if (SaveOZI(frame, &doc, out + ".rte"))
        ImportOZI(frame, out + ".rte", again, againNames, nullptr);
    if (SaveOZI_CE(frame, &doc, out + ".rt2"))
        ImportOZI_CE(frame, out + ".rt2", again, againNames, nullptr);
    if (SaveNavigonRTE(frame, &doc, out + ".rt3"))
        ImportNavigonRTE(frame, out + ".rte", again, againNames, nullptr);
    if (SaveNavigonFreshroute(frame, &doc, out + ".freshroute"))
        ImportNavigonFreshroute(frame, out + ".freshroute", again, againNames, nullptr);
    if (SaveXML(frame, &doc, out + ".xml"))
        ImportXML(frame, out + ".xml", again, againNames, nullptr);
    if (SaveTRP(frame, &doc, out + ".trp", true))
        ImportTRP(frame, out + ".trp", again, againNames, nullptr);
    return 0;
}
