#pragma once
// Program-wide state that the main window decides at start-up and the
// foundation services read at every call.

#include <QString>
#include <QStringList>

// Portable mode: 1 keeps the settings in the data folder's "Vexa.ini" instead
// of the registry; any other value selects the registry. Starts at 0.
extern quint8 RemovableDevice;

// The data folder; always ends with "/".
extern QString PadDocCaption;

// --- Language
// Display name of the current language ("Français") and the base name of its
// file in the data folder, accents folded ("Francais" for "Francais.kxl").
extern QString Taal;
extern QString TaalBestand;
// The loaded language file, line breaks as CR LF; empty when none is loaded.
extern QString myLanguageContent;
// 1: texts name one navigator family only (TomTom-only mode).
extern quint8 TTOnly;
// The web-shop address for the current language, chosen from the three
// addresses of the server configuration file.
extern QString WebShopLink;
extern QString WebShop0;
extern QString WebShop0_nl;
extern QString WebShop0_de;

// --- Default point names of all language files, each "|" + name + "|" per
// file ("|WayPoint|Wegpunt|"); "|" when there is no language file.
extern QString All_WP_Names;     // a point without a name
extern QString All_WP_New_Names; // a point added on the map
extern QString All_POI_Names;    // a point of interest added on the map

// --- Documents

// The proxy server the start-up set for the process; empty when none was set.
// The end of the process clears that proxy again.
extern QString ProxyServer;

// The navigation click sound saved at start-up; empty when none was saved.
extern QString NavigateSound;

// The folder shown by the file dialog whose folder changed last.
extern QString MyDialogPath;
