#pragma once
// Where POI sets go on the attached navigator, as the navigator menu's
// install command and the installation run find it (the main window's
// LabelTomTom caption).

#include <QString>

struct FormVexaState;
class ServicesNavigator;

// In Garmin mode: "WPD" for the chosen Garmin over MTP, else its drive root
// ("E:\"), its POI folder made when missing. Otherwise the TomTom the search
// of a command finds (handhelds allowed, no message, storage cards searched,
// busy window shown; several attached: the user is asked): its token "PDA",
// "AND", "NAV", "NA4" or "N4A", else its drive root. Empty when no navigator
// is attached.
QString FindPOIInstallTarget(FormVexaState &state, ServicesNavigator &nav);

// The folder proposed when no navigator is attached: the setting
// InstallPOI/Path, else the documents' "POI" folder; ending in "/" (empty
// when neither can be had).
QString ProposedPOIFolder();
