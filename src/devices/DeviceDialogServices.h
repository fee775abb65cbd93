#pragma once
// The device dialogs of the devices service: the device wizard, the learned
// device lists and the device family switch. Each Show… function is the whole
// of its call; the service the main window registers forwards to them.

#include "ServicesDevices.h"

struct FormVexaState;
class Services;
class QWidget;

// The main window ("FormVexa"), owner of the device dialogs; null without one.
QWidget *DeviceDialogOwner();

// The wizard, shown modally. When the main window's item
// "M_TomTom_DeviceSelect" carries Tag 1 or 2 (the Preferences dialog's "..."
// buttons), TomTom or Garmin is checked and the wizard opens on the brand
// page; the Tag is cleared.
void ShowDeviceWizard(FormVexaState &state, Services &services);
void ShowLearnedDeviceLists(FormVexaState &state, Services &services);
void ShowDeviceFamilySwitch(FormVexaState &state, Services &services);
// The Garmin app option, shown modally. Run from the main window's item
// "M_TomTom_GarminDrive" its first button reads FormOptions/Button1 ("OK");
// other senders keep the button's own caption.
void ShowGarminAppOption(FormVexaState &state, Services &services, QObject *sender);
// Whether any of the four learned device lists has an entry.
bool AnyLearnedDeviceList();
