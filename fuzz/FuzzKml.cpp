// The KML and KMZ readers: the input read as a KML file and as a KMZ
// archive, once taking points and once track points, into a document window
// and into scratch lists.
#include "FuzzSupport.h"

#include "FormatFrame.h"
#include "KmlReader.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <cstdint>
#include <memory>

namespace {

// The import choice answered without a window: track points when asked for.
class ChoosingRouteFiles : public ServicesRouteFiles
{
public:
    explicit ChoosingRouteFiles(FormVexaState &state) : state_(state) {}
    bool tracks = false;
    void ShowFormImportGPX(const TImportChoice &) override
    {
        state_.ImportRoutePoints = tracks ? 0 : 1;
        state_.ImportTrackPoints = tracks ? 1 : 0;
    }

private:
    FormVexaState &state_;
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
    const QString kml = FuzzFile(QStringLiteral("in.kml"), data, size);
    const QString kmz = FuzzFile(QStringLiteral("in.kmz"), data, size);
    FormVexaState state;
    Services services;
    auto files = std::make_unique<ChoosingRouteFiles>(state);
    ChoosingRouteFiles &choice = *files;
    services.RouteFiles.replace(std::move(files));
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.growPerTabArrays(1);
    for (const bool tracks : {false, true}) {
        choice.tracks = tracks;
        TListView lines, names;
        ImportKML(frame, kml, lines, names, nullptr);
        ImportKMZ(frame, kmz, lines, names, nullptr);
        ImportKML(frame, kml, doc.ListView1, doc.ListView2, &doc);
    }
    return 0;
}
