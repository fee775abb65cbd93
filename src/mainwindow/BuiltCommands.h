#pragma once
// A command counts as built once the wiring connects its action or button to
// a real handler: the wiring marks it there. The control state enables only
// built commands, whatever its rules say, so commands whose part of the
// program is not built yet stay disabled.

class QObject;

// Marks the action or button as connected to its real handler.
void MarkBuilt(QObject *command);
// Whether the action or button is marked; a submenu counts as built when one
// of its items is.
bool IsBuiltCommand(const QObject *command);
