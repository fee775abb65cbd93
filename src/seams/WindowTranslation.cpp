/*
 * Keeps the callbacks that translate the open windows, one main translator plus a map of keyed
 * ones, and runs them on request.
 */
#include "WindowTranslation.h"

#include <map>

namespace {

// Built on first use, so a registration made during static initialisation of another source file
// already finds it.
std::function<void()> &Translator()
{
    static std::function<void()> translator;
    return translator;
}

std::map<QString, std::function<void()>> &Others()
{
    static std::map<QString, std::function<void()>> others;
    return others;
}

} // namespace

void RegisterWindowTranslator(std::function<void()> translator)
{
    Translator() = std::move(translator);
}

void RegisterWindowTranslator(const QString &key, std::function<void()> translator)
{
    if (translator)
        Others()[key] = std::move(translator);
    else
        Others().erase(key);
}

void TranslateOpenWindows()
{
    if (Translator())
        Translator()();
    // A copy: a translator may register or unregister meanwhile.
    const auto others = Others();
    for (const auto &[key, translate] : others)
        translate();
}
