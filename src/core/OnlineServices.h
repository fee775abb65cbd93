#pragma once
// What the foundation asks of the help and online services. The main window
// registers the real implementation; without one the program has no version
// text and the video-routes button is left alone.

#include <QString>

class OnlineServices
{
public:
    virtual ~OnlineServices() = default;

    // The program's version text ("Version 6.1" or, complete, with the build
    // number); empty when the program carries no version information.
    virtual QString GetMyVersion(bool /*capitalised*/, bool /*complete*/) { return {}; }

    // Relabels and places the main window's video-routes button.
    virtual void btnAdvertizeCaption() {}
};

void RegisterOnlineServices(OnlineServices *services); // nullptr unregisters
OnlineServices &Online();
