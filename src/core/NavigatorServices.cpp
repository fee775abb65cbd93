/*
 * Keeps the registered navigator implementation in a slot chosen by its interface type.
 */
#include "NavigatorServices.h"

#include "ServiceSlot.h"

QString lblGarminCaption;

void RegisterNavigatorServices(NavigatorServices *services)
{
    SlotOf<NavigatorServices>().set(services);
}

NavigatorServices &Navigators()
{
    return SlotOf<NavigatorServices>().get();
}
