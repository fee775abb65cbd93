#pragma once
// Program-wide state that the main window decides at start-up and the
// foundation services read at every call.

#include <QString>

// Portable mode: 1 keeps the settings in the data folder's "Vexa.ini" instead
// of the registry; any other value selects the registry. Starts at 0.
extern quint8 RemovableDevice;

// The data folder; always ends with "/".
extern QString PadDocCaption;
