// The cloud account companion's output: decoded, read by every reply reader,
// and taken through the account operations (a downloaded route is written as
// GPX), as if the companion had printed it for every request.
#include "FuzzSupport.h"

#include "CloudAccount.h"
#include "Companion.h"
#include "CompanionReply.h"

#include "FormVexaState.h"
#include "Services.h"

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
    const QString reply =
        DecodeCompanionOutput(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    using namespace CompanionReply;
    ReadCheck(reply);
    ItemList(reply, kPoiList);
    ItemList(reply, kTrackList);
    FavouritesList(reply, false);
    FavouritesList(reply, true);
    Place(reply);
    ActiveRoute(reply);
    RoutePoints(reply);
    DownloadAddress(reply);
    RouteLimitError(reply);
    JavaVersionFromText(reply);

    FormVexaState state;
    Services services;
    CloudAccount account(state, services, nullptr, [&](const QStringList &) { return reply; });
    state.TestConnectionNow = 1;
    account.Nav4_IsConnected(true);
    state.TestConnectionNow = 0;
    account.Nav4_ITN_Download(QStringLiteral("Ride.gpx"), QString());
    account.Nav4_FAV_Delete(QStringLiteral("Home"));
    account.Nav4_FAV_getHOME();
    account.Nav4_GetActiveRoute();
    account.Nav4_SetActiveRoute(QStringLiteral("52.1,4.1"), QStringLiteral("51.1,4.0;51.2,4.2"), QString());
    return 0;
}
