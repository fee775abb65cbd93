#pragma once
// The foundation asks for the version text and the navigators through its own
// small interfaces (OnlineServices, NavigatorServices), since it cannot see the
// registry. While a FoundationLink lives, those questions go to the registry's
// current online and navigator services, whichever implementation they hold.

#include "NavigatorServices.h"
#include "OnlineServices.h"

class Services;

class FoundationLink : public OnlineServices, public NavigatorServices
{
public:
    explicit FoundationLink(Services &services);
    ~FoundationLink() override;
    FoundationLink(const FoundationLink &) = delete;
    FoundationLink &operator=(const FoundationLink &) = delete;

    QString GetMyVersion(bool capitalised, bool complete) override;
    void btnAdvertizeCaption() override;
    int CurrentGarminMode() override;
    bool IsTomTomAttached(bool allowHandheld) override;
    bool IsGarminAttached() override;
    void Vexa2Garmin(bool garminWording, bool tomTomAttached) override;

private:
    Services &services_;
};
