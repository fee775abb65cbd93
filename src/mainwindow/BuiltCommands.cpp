/*
 * Keeps the built mark as a dynamic property on the command object itself, so it lasts as long as
 * the command, and looks for it through nested menus by recursion.
 */
#include "BuiltCommands.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

const char *const kBuilt = "vexaBuilt";

} // namespace

void MarkBuilt(QObject *command)
{
    if (command)
        command->setProperty(kBuilt, true);
}

bool IsBuiltCommand(const QObject *command)
{
    if (!command)
        return false;
    if (command->property(kBuilt).toBool())
        return true;
    const auto *menu = qobject_cast<const QMenu *>(command);
    if (!menu) {
        if (const auto *action = qobject_cast<const QAction *>(command))
            menu = action->menu();
    }
    // An empty menu, or one without a marked item, falls through to false.
    if (menu) {
        for (const QAction *item : menu->actions()) {
            if (IsBuiltCommand(item->menu() ? static_cast<const QObject *>(item->menu()) : item))
                return true;
        }
    }
    return false;
}
