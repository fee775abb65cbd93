// The page-form parser of web-map links: the input's first line is the link,
// the rest the downloaded page. The route-line hook answers the encoded line
// itself as its decoding, so the input reaches the reading of decoded
// positions too; the route-line question is answered both ways.
#include "FuzzSupport.h"

#include "WebMapPage.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString link = lineEnd < 0 ? input : input.left(lineEnd);
    const QString page = lineEnd < 0 ? QString() : input.sliced(lineEnd + 1);
    for (const bool routeLines : {true, false}) {
        WebMapPageHooks hooks;
        hooks.decodeRouteLine = [](const QString &encoded) { return encoded; };
        hooks.readRouteLines = [routeLines] { return routeLines; };
        const WebMapPageResult result = ReadWebMapPage(page, link, QStringLiteral("WayPoint"), hooks);
        for (const WebMapPoint &p : result.points)
            if (p.type != 0 && p.type != 2)
                __builtin_trap();
    }
    ReadDirectionLink(link, QStringLiteral("WayPoint"));
    FetchWebMapLink(WebMapLinkOfKml(input));
    return 0;
}
