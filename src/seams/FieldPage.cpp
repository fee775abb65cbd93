/*
 * Keeps one page factory in a function-local static, built on first use, so registration does not
 * depend on the initialisation order of statics.
 */
#include "FieldPage.h"

namespace {
FieldPageFactory &FieldFactory()
{
    static FieldPageFactory factory;
    return factory;
}
} // namespace

void RegisterFieldPageFactory(FieldPageFactory factory)
{
    FieldFactory() = std::move(factory);
}

bool CanCreateFieldPages()
{
    return bool(FieldFactory());
}

std::unique_ptr<FieldPage> CreateFieldPage(QWidget *host, const FieldPageRequest &request)
{
    return host && FieldFactory() ? FieldFactory()(host, request) : nullptr;
}
