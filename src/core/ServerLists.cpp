/*
 * Limits how much of a server's list is used. Both cutting functions, one for split entries and
 * one for raw text, take their limit from MaxServerListEntries, which lets the user's setting
 * replace the built-in default.
 */
#include "ServerLists.h"

#include "Settings.h"

ServerListBound DefaultServerListBound(ServerList list)
{
    switch (list) {
    case ServerList::Overlays:
        return {"MaxOverlayListEntries", 100};
    case ServerList::TipKinds:
        return {"MaxTipListEntries", 50};
    case ServerList::Catalogue:
        return {"MaxCatalogueEntries", 10000};
    case ServerList::LibraryRoutes:
        return {"MaxLibraryListEntries", 10000};
    case ServerList::Videos:
        return {"MaxVideoListEntries", 1000};
    case ServerList::DeviceNames:
        return {"MaxDeviceListEntries", 10000};
    }
    return {"", 1};
}

int MaxServerListEntries(ServerList list)
{
    const ServerListBound bound = DefaultServerListBound(list);
    const int entries = GetMyProfileInt(QStringLiteral("Options"), QLatin1String(bound.key), bound.entries);
    return entries < 1 ? bound.entries : entries;
}

QStringList WithinServerListBound(QStringList entries, ServerList list)
{
    const int bound = MaxServerListEntries(list);
    if (entries.size() > bound)
        entries.resize(bound);
    return entries;
}

QString FirstLinesWithinServerListBound(const QString &text, ServerList list)
{
    // The limit is at least 1, so the loop sets end before it is used. With a limit of 2,
    // "a\nb\nc" has its feeds at 1 and 3 and gives "a\nb", without the closing feed.
    qsizetype end = -1;
    for (int lines = MaxServerListEntries(list); lines > 0; --lines) {
        end = text.indexOf(u'\n', end + 1);
        if (end < 0)
            return text;
    }
    return text.left(end);
}
