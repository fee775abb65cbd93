#pragma once
// The language preview of the device dialogs: opened while the Preferences
// dialog is open, a device dialog speaks the language chosen there, and the
// language that was active comes back when it closes. Made before the dialog
// translates itself and kept for the dialog's life.

#include <QString>

struct FormVexaState;
class Services;

class DeviceDialogLanguage
{
public:
    DeviceDialogLanguage(FormVexaState &state, Services &services);
    ~DeviceDialogLanguage();
    DeviceDialogLanguage(const DeviceDialogLanguage &) = delete;
    DeviceDialogLanguage &operator=(const DeviceDialogLanguage &) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    QString taal_, taalBestand_;
};
