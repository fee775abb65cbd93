/*
 * Both functions share one slot, selected by the OnlineServices type.
 */
#include "OnlineServices.h"

#include "ServiceSlot.h"

void RegisterOnlineServices(OnlineServices *services)
{
    SlotOf<OnlineServices>().set(services);
}

OnlineServices &Online()
{
    return SlotOf<OnlineServices>().get();
}
