#pragma once
// The language preview of the device dialogs: opened while the Preferences
// dialog is open, a device dialog speaks the language chosen there, and the
// language that was active comes back when it closes. Made before the dialog
// translates itself and kept for the dialog's life.

#include "Language.h"

struct FormVexaState;
class Services;

class DeviceDialogLanguage : public LanguagePreview
{
public:
    DeviceDialogLanguage(FormVexaState &state, Services &services);
};
