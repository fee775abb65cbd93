#include "Language.h"

namespace {

QString ResolveEscapes(QString text)
{
    text.replace(QLatin1String("__"), QLatin1String("\n"));
    text.replace(u'_', u' ');
    return text;
}

} // namespace

QString GetText(const QString &, const QString &, const QString &englishDefault, bool)
{
    // Until language files are loaded every text is its English default.
    return ResolveEscapes(englishDefault);
}
