#include "TransferServices.h"

#include "ui/CloudAccountDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

TransferServices::TransferServices(FormVexaState &state, Services &services)
    : state_(state), services_(services), store_(state, services), device_(state, services, store_),
      flow_(state, services, store_, device_), copy_(state, services)
{
}

void TransferServices::ShowFormNavCloud(bool independent)
{
    ::ShowFormNavCloud(flow_, independent);
}

void TransferServices::ShowFormDevice()
{
    const bool preferencesOpen = state_.BezigMetVoorkeuren == 1;
    ::ShowFormDevice(flow_, preferencesOpen,
                     preferencesOpen ? services_.Preferences->ChosenLanguage() : QString());
}
