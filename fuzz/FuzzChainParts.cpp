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
    // The first and third parts lose or gain text where their values are
    // replaced (a long stylesheet address makes the page shorter than part 1),
    // and the lists go in only after their forms; the second part keeps its
    // length, and stays whole unless a form ends inside it or its image marker
    // was set.
    if (page.size() < parts.part2.size())
        __builtin_trap();
    const qsizetype formEnd = parts.part2.indexOf(u'>');
    const bool marker = parts.part2.contains(QLatin1String("var myimgtype = 0"), Qt::CaseInsensitive);
    if (!marker && (formEnd < 0 || formEnd == parts.part2.size() - 1) && !page.contains(parts.part2))
        __builtin_trap();
    return 0;
}
