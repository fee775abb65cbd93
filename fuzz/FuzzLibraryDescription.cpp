// The website's country page as the library reads it for a route's
// description: the description of a route named by the first line, cut from
// the rest, and the page written around it.
#include "FuzzSupport.h"

#include "LibraryPages.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString name = lineEnd < 0 ? text : text.left(lineEnd);
    const QString page = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    const QString description = ExtractDescription(page, name);
    if (description.size() > page.size())
        __builtin_trap();
    DescriptionHtml(description);
    CountryFromPlace(name, QStringLiteral("[unknown]"));
    GetThisCountry(name);
    return 0;
}
