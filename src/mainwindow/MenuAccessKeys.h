#pragma once
// The access keys of a menu bar's top-level menus. Qt gives every menu of
// the bar its key, shown or hidden: a hidden menu whose key a shown one has
// too (the Interphone's Device menu beside the TomTom's) takes every second
// press of Alt and that key, which then opens nothing. So a hidden menu keeps
// its text without the access key, and gets the key back when it shows.

#include <QSet>
#include <QString>

class QMenuBar;

void KeepAccessKeysForShownMenus(QMenuBar *bar);

// The text without its access key mark ("&&", a literal ampersand, stays).
QString WithoutAccessKey(const QString &text);

// The access key of a text, in lower case ("&x"); a null character when it
// has none.
QChar AccessKeyOf(const QString &text);

// The text with an access key that none of `taken` (lower case) is: its own
// key when that is free, else the first free letter that begins a word, else
// the first free letter; without a key when every letter is taken. For a
// caption made of other texts (a menu item worded like a dialog's check box)
// whose key another item of the menu has.
QString WithFreeAccessKey(const QString &text, const QSet<QChar> &taken);
