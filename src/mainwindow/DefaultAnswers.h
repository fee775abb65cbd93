#pragma once
// Dialogs of neighbouring subsystems that the start-up opens, answered as a
// user who accepts what each dialog offers would answer them, for as long as
// the subsystem that owns the dialog has not put its own in place. Each still
// records its call.

#include "ServicesPreferences.h"

class DefaultAnswersPreferences : public ServicesPreferences
{
public:
    // The map-provider window offers OpenStreetMap while no Google Maps key
    // is stored, else Google Maps; Continue stores that choice.
    void ShowFormSelectMap() override;
    // (The map-key dialog offers the stored key and OK keeps it: the
    // recording stand-in already answers so.)
    // The Preferences dialog's OK with every setting as offered.
    void ShowFormOptions() override;
};
