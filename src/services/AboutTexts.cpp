/*
 * Shortens or frames the complete version text for display.
 */
#include "AboutTexts.h"

QString SplashVersion(const QString &complete)
{
    if (complete.size() <= 4)
        return complete;
    QString shown = complete.left(4);
    // One zero goes, not more: "9.0012" is cut to "9.00" and shown as "9.0".
    if (shown.endsWith(u'0'))
        shown.chop(1);
    return shown;
}

QString BuildLabel(const QString &complete)
{
    const QString bits = QStringLiteral("64 bits");
    return complete.isEmpty() ? bits : u'(' + complete + QStringLiteral(") ") + bits;
}
