/*
 * Keeps one names-page factory in a function-local static; a later registration replaces it for
 * the pages created afterwards.
 */
#include "NamesPage.h"

namespace {
NamesPageFactory &Factory()
{
    static NamesPageFactory factory;
    return factory;
}
} // namespace

void RegisterNamesPageFactory(NamesPageFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<NamesPage> CreateNamesPage(QWidget *host)
{
    return Factory() ? Factory()(host) : nullptr;
}
