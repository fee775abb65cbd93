/*
 * Puts one object behind both foundation interfaces for its lifetime and forwards their calls to
 * the registry.
 */
#include "FoundationLink.h"

#include "Services.h"

FoundationLink::FoundationLink(Services &services) : services_(services)
{
    RegisterOnlineServices(this);
    RegisterNavigatorServices(this);
}

FoundationLink::~FoundationLink()
{
    // Withdraws both registrations before the object is gone, so the foundation is not left
    // pointing at a dead link.
    RegisterOnlineServices(nullptr);
    RegisterNavigatorServices(nullptr);
}

QString FoundationLink::GetMyVersion(bool capitalised, bool complete)
{
    // Online is read from the registry at call time, so a replaced service takes effect at the
    // next call.
    return services_.Online->GetMyVersion(capitalised, complete);
}

void FoundationLink::btnAdvertizeCaption()
{
    services_.Online->btnAdvertizeCaption();
}

int FoundationLink::CurrentGarminMode()
{
    return services_.Navigator->CurrentGarminMode();
}

bool FoundationLink::IsTomTomAttached(bool allowHandheld)
{
    return services_.Navigator->IsTomTomAttached(allowHandheld);
}

bool FoundationLink::IsGarminAttached()
{
    return services_.Navigator->IsGarminAttached();
}

void FoundationLink::Vexa2Garmin(bool garminWording, bool tomTomAttached)
{
    services_.Navigator->Vexa2Garmin(garminWording, tomTomAttached);
}
