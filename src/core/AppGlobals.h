#pragma once
// Program-wide state that the main window decides at start-up and the
// foundation services read at every call.

#include <QString>

// Portable mode: 1 keeps the settings in the data folder's "Vexa.ini" instead
// of the registry; any other value selects the registry. Starts at 0.
extern quint8 RemovableDevice;

// The data folder; always ends with "/".
extern QString PadDocCaption;

// The proxy server the start-up set for the process; empty when none was set.
// The end of the process clears that proxy again.
extern QString ProxyServer;

// The navigation click sound saved at start-up; empty when none was saved.
extern QString NavigateSound;

// The folder shown by the file dialog whose folder changed last.
extern QString MyDialogPath;
