#pragma once
// The arrow keys in the program's lists. A list that takes the keyboard with
// nothing chosen stands on its first entry without choosing it; the first Down
// or Up (or Home there) then chooses the entry it stands on, as on the
// desktop the program comes from, instead of passing it by (and a list of one
// entry could not be chosen with the keys at all).

// Installs the application-wide filter once; the main window does so.
void InstallListKeys();
