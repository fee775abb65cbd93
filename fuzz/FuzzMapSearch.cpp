// What the map search reads from outside: the search history file, the
// itinerary overlay whose points line it hands to the page, and the text the
// user typed; the input is the file, and its text the typed search.
#include "FuzzSupport.h"

#include "PlaceSearch.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"
#include "SearchHistory.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + u'/';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<OverlayTrack> track = ParseOverlayTrack(bytes))
        OverlayDisplayAction(track->points);
    const QString text = QString::fromUtf8(bytes);
    OverlayDisplayAction(text);
    const QString line = SearchHistoryLine(text);
    SearchPlaceText(line);
    FuzzFile(QStringLiteral("search.vxa"), bytes);
    SearchHistoryAfter(LoadSearchHistory(), line);
    return 0;
}
