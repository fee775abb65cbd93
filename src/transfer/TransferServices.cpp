#include "TransferServices.h"

#include "ui/CloudAccountDialogs.h"

#include "FormVexaState.h"

TransferServices::TransferServices(FormVexaState &state, Services &services)
    : state_(state), store_(state, services), device_(state, services, store_),
      flow_(state, services, store_, device_)
{
}

void TransferServices::ShowFormNavCloud(bool independent)
{
    ::ShowFormNavCloud(flow_, independent);
}

void TransferServices::ShowFormDevice()
{
    ::ShowFormDevice(flow_, state_.BezigMetVoorkeuren == 1);
}
