#pragma once
// The access keys of a menu bar's top-level menus. Qt gives every menu of
// the bar its key, shown or hidden: a hidden menu whose key a shown one has
// too (the Interphone's Device menu beside the TomTom's) takes every second
// press of Alt and that key, which then opens nothing. So a hidden menu keeps
// its text without the access key, and gets the key back when it shows.

#include <QString>

class QMenuBar;

void KeepAccessKeysForShownMenus(QMenuBar *bar);

// The text without its access key mark ("&&", a literal ampersand, stays).
QString WithoutAccessKey(const QString &text);
