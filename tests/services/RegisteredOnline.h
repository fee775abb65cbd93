#pragma once
// The online services registered on Services::Online as the main window
// does, so the windows and senders reach each other through the seam.
#include "HelpAndOnlineServices.h"

#include "Services.h"

#include <memory>

inline HelpAndOnlineServices &Registered(FormVexaState &state, Services &services)
{
    auto service = std::make_unique<HelpAndOnlineServices>(state, services);
    HelpAndOnlineServices &registered = *service;
    services.Online.replace(std::move(service));
    return registered;
}
