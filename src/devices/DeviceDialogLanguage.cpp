#include "DeviceDialogLanguage.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "Language.h"

DeviceDialogLanguage::DeviceDialogLanguage(FormVexaState &state, Services &services)
{
    if (state.BezigMetVoorkeuren != 1)
        return;
    const QString chosen = services.Preferences->ChosenLanguage();
    if (chosen.isEmpty())
        return;
    active_ = true;
    taal_ = Taal;
    taalBestand_ = TaalBestand;
    Taal = chosen;
    TaalBestand = StringZonderAccenten(chosen, false);
    ActivateLanguage(TaalBestand);
}

DeviceDialogLanguage::~DeviceDialogLanguage()
{
    if (!active_)
        return;
    Taal = taal_;
    TaalBestand = taalBestand_;
    ActivateLanguage(TaalBestand);
}
