// The chain server's parts as the library assembles the chain page from
// them: the input split at lines "=====" into the country list, the three
// page parts and the route list, put together for the country named on the
// first line of the country list.
#include "FuzzSupport.h"

#include "ChainPage.h"

#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList pieces = text.split(QStringLiteral("\n=====\n"));
    ChainParts parts;
    QString *const targets[] = {&parts.countries, &parts.part1, &parts.part2, &parts.part3, &parts.files};
    for (qsizetype i = 0; i < pieces.size() && i < 5; ++i)
        *targets[i] = pieces.at(i);
    ChainChoices choices;
    choices.chainPath = QStringLiteral("https://chain/");
    choices.chainPathCss = QStringLiteral("https://chain/chain.css");
    choices.waypointImages = 2;
    choices.country = parts.countries.section(u'|', 1, 1);
    const QString page = AssembleChainPage(parts, choices);
    if (page.size() < parts.part1.size())
        __builtin_trap();
    return 0;
}
