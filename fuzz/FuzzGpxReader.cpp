// The route files' GPX reader: the three kinds read from the text, the whole
// file with its choices answered by the first container, and the joined route
// file written from it.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "GpxReader.h"
#include "TFormMaps.h"

#include "AppGlobals.h"

#include <cstdint>

namespace {

// Answers every question as a user who takes the first offer would.
class FirstChoiceUi : public GpxImportUi
{
public:
    void AskImportKind(FormVexaState &FormVexa, const TGpxKindChoice &) override
    {
        FormVexa.ImportRoutePoints = 1;
    }
    void PickContainer(FormVexaState &FormVexa, const QString &, const QStringList &names, bool) override
    {
        FormVexa.GeselecteerdeRoute = names.value(0);
        FormVexa.GeselecteerdeTracks = names.value(0);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile("in.gpx", data, size);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FirstChoiceUi ui;
    {
        FormVexaState state;
        TFormMaps doc{1};
        state.CurrentFormMaps = &doc;
        bool part = false;
        GpxReader reader(state, part, ui);
        reader.ImportGPXFavorites(text, doc.ListView1, doc.ListView2, &doc);
        reader.ImportGPXRoutepoints(text, doc.ListView1, doc.ListView2, &doc);
        reader.ImportGPXTrackpoints(text, doc.ListView1, doc.ListView2, &doc);
    }
    {
        FormVexaState state;
        TFormMaps doc{1};
        state.CurrentFormMaps = &doc;
        bool part = false;
        GpxReader reader(state, part, ui);
        reader.ImportGPX(in, doc.ListView1, doc.ListView2, &doc, true);
    }
    ImportGPXHD(in, FuzzFolder() + "/joined.gpx");
    return 0;
}
