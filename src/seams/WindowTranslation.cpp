#include "WindowTranslation.h"

namespace {

std::function<void()> &Translator()
{
    static std::function<void()> translator;
    return translator;
}

} // namespace

void RegisterWindowTranslator(std::function<void()> translator)
{
    Translator() = std::move(translator);
}

void TranslateOpenWindows()
{
    if (Translator())
        Translator()();
}
