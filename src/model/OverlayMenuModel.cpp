/*
 * Joins a prefix and a cleaned base; the prefix itself is not cleaned.
 */
#include "OverlayMenuModel.h"

QString OverlayMenuItemName(const QString &prefix, const QString &base)
{
    QString name = base;
    for (QChar &c : name) {
        if (c == u' ' || c == u'(' || c == u')')
            c = u'_';
    }
    return prefix + name;
}
