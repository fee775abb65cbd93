// A POI catalogue as a site serves it: the fresh download split into lines,
// the maps, groups and sets queries and the set details of every set, and an
// entry added to it as the publish window adds one.
#include "FuzzSupport.h"

#include "Catalogue.h"
#include "CatalogueLists.h"
#include "CatalogueWriter.h"

#include "TextFiles.h"

#include <cstdint>

namespace {

// Each query over a bounded number of its answers, so one input stays quick.
constexpr int kAnswersTried = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString copy = FuzzFile("catalogue.xml", data, size);
    try {
        NormaliseDownloadedCatalogue(copy);
        const POICatalogue catalogue(OpenFileForLines(copy));
        const GroupTable table = ReadGroupTable(catalogue);
        const QString site = QStringLiteral("https://site/folder");
        for (const QString &map : MapsQuery(catalogue).mid(0, kAnswersTried)) {
            for (const QString &group : GroupsQuery(catalogue, map, table).mid(0, kAnswersTried)) {
                for (const CatalogueSet &set : SetsQuery(catalogue, map, group, table, site).mid(0, kAnswersTried))
                    FindSetDetails(catalogue, set.description, map, group, table, site);
            }
        }
        AppendCatalogueEntry(copy, {QStringLiteral("A & B"), QStringLiteral("note"), QStringLiteral("g"),
                                    QStringLiteral("https://h/x"), QStringLiteral("Tab"), QStringLiteral("M"),
                                    QString()});
    } catch (const FileError &) {
        // The copy vanished or cannot be read: the chooser reports it.
    }
    return 0;
}
