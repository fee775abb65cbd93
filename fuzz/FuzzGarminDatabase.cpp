// The reader of Garmin's planner databases (DATABASE_ENDING names the
// files), as the file dispatch calls it: each kind chosen in turn in the
// import choice, the first name picked in the list window; and once in
// main-waypoints-only mode.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "FormatFrame.h"
#include "GarminDatabase.h"
#include "Services.h"
#include "ServicesRouteFiles.h"

#include <cstdint>

namespace {

// Import windows that answer as a user would: the kind the harness asks
// for, the first name offered.
class AnsweringWindows final : public ServicesRouteFiles
{
public:
    explicit AnsweringWindows(FormVexaState &state) : state_(state) {}
    int kind = 0;

    void ShowFormImportGPX(const TImportChoice &choice) override
    {
        state_.ImportFavorites = kind == 0 && choice.favourites;
        state_.ImportRoutePoints = kind == 1 && choice.routePoints;
        state_.ImportTrackPoints = kind == 2 && choice.trackPoints;
    }
    void ShowFormImportTracksGDB(const QString &, const QStringList &names, bool) override
    {
        if (!names.isEmpty())
            state_.GeselecteerdeTracks = state_.GeselecteerdeRoute = names.first();
    }

private:
    FormVexaState &state_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString in = FuzzFile(QStringLiteral("in" DATABASE_ENDING), data, size);
    FormVexaState state;
    Services services;
    auto windows = std::make_unique<AnsweringWindows>(state);
    AnsweringWindows &answers = *windows;
    services.RouteFiles.replace(std::move(windows));
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    for (int kind = 0; kind < 3; ++kind) {
        answers.kind = kind;
        TListView lines, names;
        ImportGarmin(frame, in, false, QString(), QString(), lines, names, kind == 0 ? &doc : nullptr);
    }
    TListView lines, names;
    ImportGarmin(frame, in, true, QStringLiteral("w"), QString(), lines, names, nullptr);
    return 0;
}
