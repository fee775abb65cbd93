#pragma once
// The device dialogs of the devices service: the device wizard, the learned
// device lists and the device family switch. The Show… functions are the
// whole of each call, so that another implementation of the service can
// forward to them.

#include "ServicesDevices.h"

struct FormVexaState;
class Services;

// The wizard, shown modally. When the main window's item
// "M_TomTom_DeviceSelect" carries Tag 1 or 2 (the Preferences dialog's "..."
// buttons), TomTom or Garmin is checked and the wizard opens on the brand
// page; the Tag is cleared.
void ShowDeviceWizard(FormVexaState &state, Services &services);
void ShowLearnedDeviceLists(FormVexaState &state, Services &services);
void ShowDeviceFamilySwitch(FormVexaState &state, Services &services);
// Whether any of the four learned device lists has an entry.
bool AnyLearnedDeviceList();

class DeviceDialogServices : public ServicesDevices
{
public:
    DeviceDialogServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    void ShowFormDeviceSelect() override { ShowDeviceWizard(state_, services_); }
    void ShowFormDeviceSelect2() override { ShowLearnedDeviceLists(state_, services_); }
    void ShowFormSwitch() override { ShowDeviceFamilySwitch(state_, services_); }

private:
    FormVexaState &state_;
    Services &services_;
};
