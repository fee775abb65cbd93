#pragma once
// What the foundation asks of the navigator access and detection. The main
// window registers the real implementation; without one no navigator is
// attached and the wording stays TomTom.

#include <QString>

class NavigatorServices
{
public:
    virtual ~NavigatorServices() = default;

    // 1 while transfers go to a Garmin, 0 while they go to a TomTom.
    virtual int CurrentGarminMode() { return 0; }

    // Looks for an attached TomTom without messages (sets lblTomTom).
    virtual bool IsTomTomAttached(bool /*allowHandheld*/) { return false; }

    // Collects the attached Garmins and makes one current (sets lblGarmin).
    virtual bool IsGarminAttached() { return false; }

    // Relabels the main window's device menus for Garmin (yes) or TomTom
    // wording.
    virtual void Vexa2Garmin(bool /*useGarminWording*/, bool /*tomTomAttached*/) {}
};

void RegisterNavigatorServices(NavigatorServices *services); // nullptr unregisters
NavigatorServices &Navigators();

// Drive or portable-device identifier of the chosen Garmin; empty when none.
extern QString lblGarminCaption;
