#include "DeviceDialogLanguage.h"

#include "FormVexaState.h"
#include "Services.h"

DeviceDialogLanguage::DeviceDialogLanguage(FormVexaState &state, Services &services)
{
    // The Preferences are asked only while their dialog is open.
    if (state.BezigMetVoorkeuren == 1)
        Begin(true, services.Preferences->ChosenLanguage());
}
